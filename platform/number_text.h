#pragma once
// Conversions between a field's text and a number.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Reads a decimal number: an optional sign, digits with an optional point, an optional exponent,
// with blanks (spaces only) allowed in front of it and behind it but nowhere inside. Returns
// nullopt when the text is not a number; the caller refuses such a field. The decimal separator
// is always ".", whatever the locale. An exponent minus the count of fraction digits of 5120 or
// more types an infinity; a zero mantissa is zero whatever its exponent. Past the first 40
// significant digits, integer digits only shift the value and fraction digits are ignored; when
// the digits kept, read as a whole number, are scaled by 10^-5120 or less the value is zero. Any
// other number beyond the range of double throws FloatFault(Overflow).
std::optional<double> TextToNumber(std::string_view text);

// Fixed-point text with two decimals ("4.00", "-0.00", "100.00"); magnitudes of 2^120 and more
// as " 1.3E+0036", infinities as "+Inf" and "-Inf".
std::string FixedText2(double value);

// The shortest text that TextToNumber reads back as exactly this value ("37.5", "-0.1", "1e-07",
// "2.5e+20"); infinities as "1e5120" and "-1e5120", which type them. Empty for NaN, which no
// text gives.
std::string ShortestText(double value);

// The value rounded to at most `digits` significant digits, written as briefly as ShortestText
// writes ("8.18182" and "-2.90436" for 6 digits; "20", not "20.0000"); more digits where fewer
// would round past the range of double. Empty for NaN; infinities as ShortestText.
std::string RoundedText(double value, int digits);

} // namespace platform
