#pragma once
// A text as failure messages show it: printable ASCII as it is, other bytes as \xNN, long texts
// cut with their length.

#include <cstdio>
#include <string>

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
