// libFuzzer target for the field text conversions: no input may crash them, the set of accepted
// texts is exactly the grammar's, blanks around a text do not matter, and every value read can be
// written back as text.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "float_fault.h"
#include "number_text.h"

namespace {

// Whether the text is a number: blanks, sign, digits with an optional point, optional exponent,
// blanks. Written as a regular expression walked by hand, apart from the scanner it checks.
bool GrammarAccepts(std::string_view s) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    std::size_t i = s.find_first_not_of(' ');
    if (i == std::string_view::npos)
        return false;
    if (s[i] == '+' || s[i] == '-')
        ++i;
    if (i == s.size())
        return false;
    const std::string_view rest = s.substr(i);
    const std::size_t mark = rest.find_first_of("eE");
    const std::string_view mantissa = rest.substr(0, mark);
    const std::size_t point = mantissa.find('.');
    for (std::size_t k = 0; k < mantissa.size(); ++k) {
        if (!digit(mantissa[k]) && k != point)
            return false;
    }
    if (mark == std::string_view::npos)
        return true;
    std::string_view exponent = rest.substr(mark + 1);
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-'))
        exponent.remove_prefix(1);
    if (exponent.empty())
        return false;
    for (const char c : exponent) {
        if (!digit(c))
            return false;
    }
    return true;
}

// A conversion's outcome: the number, none for a refused text, or an overflow.
struct Outcome {
    std::optional<double> number;
    bool overflowed = false;
};

Outcome Convert(std::string_view text) {
    Outcome outcome;
    try {
        outcome.number = platform::TextToNumber(text);
    } catch (const platform::FloatFault& fault) {
        if (fault.kind() != platform::FaultKind::Overflow)
            __builtin_trap();
        outcome.overflowed = true;
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto [number, overflowed] = Convert(text);
    if ((number.has_value() || overflowed) != GrammarAccepts(text))
        __builtin_trap();

    // Blanks around a text change nothing about it: not whether it is a number, not its value.
    const auto [paddedNumber, paddedOverflowed] = Convert(" " + std::string(text) + "  ");
    if (paddedOverflowed != overflowed || paddedNumber.has_value() != number.has_value())
        __builtin_trap();
    if (number && std::memcmp(&*paddedNumber, &*number, sizeof(double)) != 0)
        __builtin_trap();

    if (number && std::isfinite(*number)) {
        const std::string written = platform::FixedText2(*number);
        if (written.size() < 4)
            __builtin_trap();
        // What is written can be read again (though a value near the top of the range may then
        // round up beyond it).
        try {
            if (!platform::TextToNumber(written))
                __builtin_trap();
        } catch (const platform::FloatFault&) {
            if (std::fabs(*number) < 1e308)
                __builtin_trap();
        }
    }
    return 0;
}
