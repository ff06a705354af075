#pragma once
// Conversions between a field's text and a number.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Reads a decimal number: blanks (spaces only) in front, an optional sign, digits with an optional
// point, an optional exponent, and nothing after it. Returns nullopt when the text is not a
// number; throws FloatFault(Overflow) when it is one beyond the range of double. The decimal
// separator is always ".", whatever the locale.
std::optional<double> TextToNumber(std::string_view text);

// The number a field's text stands for whether it is valid or not: the value of TextToNumber for
// a valid text, and for an invalid one the digits read before the first offending character,
// taken together as one whole number (no point, sign or exponent applied). Throws
// FloatFault(Overflow) like TextToNumber.
double FieldValue(std::string_view text);

// Fixed-point text with two decimals ("4.00", "-0.00", "100.00"); magnitudes of 2^120 and more
// as " 1.3E+0036", infinities as "+Inf" and "-Inf".
std::string FixedText2(double value);

} // namespace platform
