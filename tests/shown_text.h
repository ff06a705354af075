#pragma once
// Building and showing the texts of the conversion tests.

#include <cstdio>
#include <string>

// A text as failure messages show it: printable ASCII as it is, other bytes as \xNN, long texts
// cut with their length.
inline std::string Shown(const std::string& text) {
    std::string shown;
    for (const unsigned char c : text.substr(0, 200)) {
        if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        }
    }
    if (text.size() > 200)
        shown += "... (" + std::to_string(text.size()) + " bytes)";
    return "\"" + shown + "\"";
}

// The parts joined by appending, which keeps GCC 12 from the false -Wrestrict alarm that
// operator+ on temporaries raises.
template <class... Parts> inline std::string Cat(const Parts&... parts) {
    std::string s;
    (s.append(parts), ...);
    return s;
}
