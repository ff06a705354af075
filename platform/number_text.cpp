#include "number_text.h"

#include "float_fault.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

namespace {

// Beyond this many significant digits a 64-bit significand is long settled: later integer digits
// only shift the value and later fraction digits cannot change it. Stopping here keeps the
// accumulation of a long digit string from overflowing and its cost linear.
constexpr int kKeptDigits = 40;

// Powers of ten this far from zero are not scaled: the text types an infinity, the value is zero,
// or it is too large for any float.
constexpr std::int64_t kExponentRange = 5120;

// The exponent is read up to here and no further: far beyond kExponentRange plus the length of any
// text that fits in memory, and far from overflowing when that length is added to it.
constexpr std::int64_t kExponentCeiling = 100'000'000'000'000'000;

// 10^0..10^27 are exact in a 64-bit significand; 10^28..10^31 are the nearest extended values.
constexpr long double kSmallPowers[32] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,
                                          1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L,
                                          1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L,
                                          1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
constexpr int kExactPowers = 27;

// 10^(32 * 2^k), nearest extended values; together with kSmallPowers they reach 10^8191.
constexpr long double kBinaryPowers[8] = {1e32L,  1e64L,   1e128L,  1e256L,
                                          1e512L, 1e1024L, 1e2048L, 1e4096L};

// What the scan of a valid text found.
struct Reading {
    bool negative = false;
    // The significant digits read, as a whole number; at most kKeptDigits of them.
    long double digits = 0;
    int keptDigits = 0;              // significant digits held in `digits`
    std::int64_t keptFraction = 0;   // digits after the point held in `digits`, leading zeros too
    std::int64_t fractionDigits = 0; // every digit after the point
    std::int64_t droppedInteger = 0; // integer digits past kKeptDigits
    std::int64_t exponent = 0;       // the exponent's value, signed; stops growing past the ceiling
};

// Whether c is a decimal digit; the locale has no say.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Takes one mantissa digit into the reading.
void TakeDigit(Reading& r, int digit, bool inFraction) {
    if (inFraction)
        ++r.fractionDigits;
    if (r.keptDigits == kKeptDigits) {
        if (!inFraction)
            ++r.droppedInteger;
        return;
    }
    if (r.keptDigits > 0 || digit != 0)
        ++r.keptDigits;
    r.digits = r.digits * 10.0L + static_cast<long double>(digit);
    if (inFraction)
        ++r.keptFraction;
}

// Scans a text; nullopt when it is not a number.
std::optional<Reading> Scan(std::string_view text) {
    // Blanks a user leaves behind the number are as harmless as those in front of it. What is
    // left must still hold more than a sign: "-" and "- " are no number.
    const std::size_t last = text.find_last_not_of(' ');
    if (last == std::string_view::npos)
        return std::nullopt;
    text = text.substr(0, last + 1);
    Reading r;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (text[i] == ' ')
        ++i;
    if (text[i] == '+' || text[i] == '-') {
        r.negative = text[i] == '-';
        ++i;
    }
    if (i == n)
        return std::nullopt;
    for (; i < n && IsDigit(text[i]); ++i)
        TakeDigit(r, text[i] - '0', false);
    if (i < n && text[i] == '.') {
        for (++i; i < n && IsDigit(text[i]); ++i)
            TakeDigit(r, text[i] - '0', true);
    }
    if (i == n)
        return r;
    if (text[i] != 'e' && text[i] != 'E')
        return std::nullopt;
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negativeExponent = text[i] == '-';
        ++i;
    }
    if (i == n || !IsDigit(text[i]))
        return std::nullopt;
    std::int64_t exponent = 0;
    for (; i < n && IsDigit(text[i]); ++i) {
        if (exponent < kExponentCeiling)
            exponent = exponent * 10 + (text[i] - '0');
    }
    if (i != n)
        return std::nullopt;
    r.exponent = negativeExponent ? -exponent : exponent;
    return r;
}

// v * 10^e for |e| < kExponentRange, with the powers applied one after the other so that no
// intermediate power overflows where the product would not.
long double ScaleByPowerOfTen(long double v, std::int64_t e) {
    const bool up = e > 0;
    const auto magnitude = static_cast<std::uint64_t>(up ? e : -e);
    if (magnitude <= kExactPowers)
        return up ? v * kSmallPowers[magnitude] : v / kSmallPowers[magnitude];
    const long double rest = kSmallPowers[magnitude % 32];
    v = up ? v * rest : v / rest;
    std::uint64_t q = magnitude / 32;
    for (int k = 0; q != 0; ++k, q >>= 1) {
        if (q & 1)
            v = up ? v * kBinaryPowers[k] : v / kBinaryPowers[k];
    }
    return v;
}

// The value of a valid text.
double Value(const Reading& r) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // A zero mantissa stays zero whatever the exponent: 0e6000 is not infinite.
    if (r.digits == 0)
        return r.negative ? -0.0 : 0.0;
    // An exponent of 5120 or more over the text's own digits is the way to type an infinity.
    if (r.exponent - r.fractionDigits >= kExponentRange)
        return r.negative ? -kInfinity : kInfinity;
    // The power of ten the kept digits are scaled by: fraction digits past kKeptDigits are left
    // out of the value, integer ones shift it. Zero is judged on this exponent, not on the
    // text's own, or a long run of fraction zeros would push "7.000..." to zero.
    const std::int64_t scale = r.exponent - r.keptFraction + r.droppedInteger;
    if (scale <= -kExponentRange)
        return r.negative ? -0.0 : 0.0;
    // The kept digits are at least 1, so from here on the value is beyond even the extended
    // range: a very long integer, say, which is no infinity typed on purpose.
    if (scale >= kExponentRange)
        throw FloatFault(FaultKind::Overflow);
    const long double v = ScaleByPowerOfTen(r.digits, scale);
    return Store(r.negative ? -v : v);
}

// Splits |value| rounded to 18 significant digits into its digits and its decimal exponent.
struct Decimal18 {
    char digits[18];
    int exponent;
};

// The 18-digit decimal form of a finite, non-negative value.
Decimal18 ToDecimal18(double magnitude) {
    // to_chars rounds correctly and, unlike printf, never uses the locale's decimal point.
    char text[32];
    const auto end =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 17).ptr;
    Decimal18 d{};
    d.digits[0] = text[0];
    for (int k = 1; k < 18; ++k)
        d.digits[k] = text[k + 1];
    // text[19] is 'e', text[20] the exponent's sign.
    int exponent = 0;
    for (const char* p = text + 21; p != end; ++p)
        exponent = exponent * 10 + (*p - '0');
    d.exponent = text[20] == '-' ? -exponent : exponent;
    return d;
}

// Raises the decimal digit string by one in its last place; returns whether it carried out.
bool Increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

} // namespace

std::optional<double> TextToNumber(std::string_view text) {
    ClearFaults();
    const std::optional<Reading> r = Scan(text);
    if (!r)
        return std::nullopt;
    return Value(*r);
}

std::string FixedText2(double value) {
    if (std::isnan(value))
        return "Nan";
    if (std::isinf(value))
        return value > 0 ? "+Inf" : "-Inf";
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    Decimal18 d = ToDecimal18(magnitude);

    if (magnitude >= 0x1p120) {
        // Two significant digits, half up, from the 18.
        std::string lead(d.digits, 2);
        if (d.digits[2] >= '5' && Increment(lead)) {
            lead = "10";
            ++d.exponent;
        }
        const int e = d.exponent < 0 ? -d.exponent : d.exponent;
        std::string text = negative ? "-" : " ";
        text += lead[0];
        text += '.';
        text += lead[1];
        text += 'E';
        text += d.exponent < 0 ? '-' : '+';
        for (int unit = 1000; unit != 0; unit /= 10)
            text += static_cast<char>('0' + e / unit % 10);
        return text;
    }

    // Digit of weight 10^k in the 18-digit value; places past the 18th are zero.
    const auto digitAt = [&d](int k) {
        const int index = d.exponent - k;
        return index >= 0 && index < 18 ? d.digits[index] : '0';
    };
    const int top = d.exponent > 0 ? d.exponent : 0;
    std::string kept; // integer digits, then two decimals
    for (int k = top; k >= -2; --k)
        kept += digitAt(k);
    if (digitAt(-3) >= '5' && Increment(kept))
        kept.insert(kept.begin(), '1');
    const std::size_t integerDigits = kept.size() - 2;
    std::size_t first = 0;
    while (first + 1 < integerDigits && kept[first] == '0')
        ++first;

    std::string text = negative ? "-" : "";
    text.append(kept, first, integerDigits - first);
    text += '.';
    text.append(kept, integerDigits, 2);
    return text;
}

namespace {
// A whole number in the exponent form that the general notation gives it when its digits end in
// zeros ("2e+01", "1.5e+03") written out in full ("20", "1500") when that is no longer: the same
// decimal value, so it reads back the same.
std::string WrittenOut(const std::string& text) {
    const std::size_t e = text.find("e+");
    if (e == std::string::npos)
        return text;
    const std::size_t signLength = text[0] == '-' ? 1 : 0;
    std::string digits = text.substr(signLength, e - signLength);
    std::size_t fractionDigits = 0;
    if (const std::size_t point = digits.find('.'); point != std::string::npos) {
        fractionDigits = digits.size() - point - 1;
        digits.erase(point, 1);
    }
    const std::size_t exponent = std::stoul(text.substr(e + 2));
    if (exponent < fractionDigits ||
        exponent - fractionDigits + digits.size() + signLength > text.size())
        return text;
    return text.substr(0, signLength) + digits + std::string(exponent - fractionDigits, '0');
}

// Two digits fewer than the shortest text that reads back under correct rounding: where to begin
// the search for the shortest. The reader's last bit may differ from correct rounding, which can
// let a text of one digit less read back; texts of fewer digits lie too far off to.
int SearchStart(double value) {
    char buffer[64];
    const char* const end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    std::string digits;
    for (const char* c = buffer; c != end && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9')
            digits += *c;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return 1;
    const int least = static_cast<int>(digits.find_last_not_of('0') - first + 1);
    return least > 2 ? least - 2 : 1;
}
} // namespace

std::string ShortestText(double value) {
    if (std::isnan(value))
        return {};
    if (std::isinf(value))
        return value > 0 ? "1e5120" : "-1e5120";
    // The reader is correctly rounded for all but a few texts of 17 digits and more; asking it
    // back, rather than trusting the nearest decimal, keeps the round trip exact in those too.
    // to_chars, unlike printf, never writes the locale's decimal point.
    char buffer[64];
    std::string text;
    for (int precision = SearchStart(value); precision <= 21; ++precision) {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::general, precision)
                             .ptr;
        text.assign(buffer, end);
        std::optional<double> back;
        try {
            back = TextToNumber(text);
        } catch (const FloatFault&) {
            continue; // too few digits rounded the largest values up past the range
        }
        if (back && *back == value && std::signbit(*back) == std::signbit(value))
            break;
    }
    return WrittenOut(text);
}

std::string RoundedText(double value, int digits) {
    if (!std::isfinite(value))
        return ShortestText(value);
    char buffer[64];
    for (int precision = std::max(digits, 1); precision < 17; ++precision) {
        const char* const end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                              std::chars_format::general, precision)
                                    .ptr;
        const std::string text(buffer, static_cast<std::size_t>(end - buffer));
        try {
            if (TextToNumber(text))
                return WrittenOut(text);
        } catch (const FloatFault&) {
            // rounded up past the largest double: one more digit stays inside
        }
    }
    return ShortestText(value);
}

} // namespace platform
