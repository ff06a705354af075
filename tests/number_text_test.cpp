#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>

#include "shown_text.h"
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "float_fault.h"
#include "number_text.h"

using platform::FaultKind;
using platform::FixedText2;
using platform::FloatFault;
using platform::RoundedText;
using platform::ShortestText;
using platform::TextToNumber;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kTrueMin = std::numeric_limits<double>::denorm_min();

std::uint64_t Bits(double x) {
    return std::bit_cast<std::uint64_t>(x);
}

// Texts may hold NUL and bytes above 0x7F, so cases keep them as std::string.
struct ValueCase {
    std::string text;
    double value;
};

// Raises every fault flag without trapping, as code run before a conversion may have done.
void LeaveStaleFaults() {
    volatile long double zero = 0;
    volatile long double huge = std::numeric_limits<long double>::max();
    volatile long double a = 1 / zero;
    volatile long double b = zero / zero;
    volatile long double c = huge * huge;
    (void)a;
    (void)b;
    (void)c;
}

// Checks a conversion that must succeed: the value bit for bit, and no fault flag left behind.
void ExpectValue(const ValueCase& c) {
    SCOPED_TRACE(Shown(c.text));
    std::optional<double> got;
    ASSERT_NO_THROW(got = TextToNumber(c.text));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(Bits(*got), Bits(c.value)) << *got << " vs " << c.value;
    EXPECT_NO_THROW(platform::CheckFaults());
}

void ExpectOverflow(const std::string& text) {
    SCOPED_TRACE(Shown(text));
    try {
        const std::optional<double> got = TextToNumber(text);
        ADD_FAILURE() << "no fault, got " << (got ? std::to_string(*got) : "nothing");
    } catch (const FloatFault& fault) {
        EXPECT_EQ(fault.kind(), FaultKind::Overflow);
        EXPECT_STREQ(fault.what(), "Floating point overflow");
    }
    // The fault is reported once, not again by the next check.
    EXPECT_NO_THROW(platform::CheckFaults());
}

std::string Repeat(char c, std::size_t count) {
    return std::string(count, c);
}

TEST(TextToNumber, ValidTextsGiveTheirValue) {
    const std::vector<ValueCase> cases = {
        // Optional parts of the grammar.
        {".5", 0.5},
        {"5.", 5.0},
        {".", 0.0},
        {"e5", 0.0},
        {"E+1", 0.0},
        {"+.e-7", 0.0},
        {"1E+2", 100.0},
        {"1e+02", 100.0},
        {"+7", 7.0},
        {"2.5", 2.5},
        {"0.125", 0.125},
        {"007.50", 7.5},
        {"1e0000000000000000000000000000001", 10.0},
        // Blanks on either side.
        {"  -2.5", -2.5},
        {" 3", 3.0},
        {"2.5 ", 2.5},
        {"-3 ", -3.0},
        {"  -2.5  ", -2.5},
        {"1e5 ", 100000.0},
        {"1E+2   ", 100.0},
        {"5. ", 5.0},
        {". ", 0.0},
        {"-0 ", -0.0},
        {" +.5e-0 ", 0.5},
        // Signed zeros.
        {"-0", -0.0},
        {"-.", -0.0},
        {"-0.000e12", -0.0},
        {"+0", 0.0},
        // Ordinary values, the extended steps leaving the rounding to double correct.
        {"1e22", 1e22},
        {"123456789012345678", 123456789012345678.0},
        {"18446744073709551615", 18446744073709551615.0},
        {"0.1", 0.1},
        {"-1.5e-3", -0.0015},
        {"314159.26535e-5", 3.1415926535},
        {"1e308", 1e308},
        {"1.7976931348623157e308", kMax},
        {"-1.7976931348623157e308", -kMax},
        {"2.2250738585072014e-308", std::numeric_limits<double>::min()},
        // Below the range of double: nearest denormal or zero, no fault.
        {"4.9e-324", kTrueMin},
        {"3e-324", kTrueMin},
        {"2e-324", 0.0},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"1e-5119", 0.0},
        // A combined exponent of 5120 or more is infinity, of -5120 or less zero.
        {"1e5120", kInf},
        {"-1e5120", -kInf},
        {"12e5120", kInf},
        {"0.5e5121", kInf},
        {"1e-5120", 0.0},
        {"-1e-5120", -0.0},
        {"10e-5121", 0.0},
        {"1e99999999999999999999", kInf},
        {"-1e99999999999999999999", -kInf},
        {"1e-99999999999999999999", 0.0},
        // A zero mantissa is zero whatever its exponent.
        {"0e6000", 0.0},
        {"-0e6000", -0.0},
        {".000e5120", 0.0},
        {"0e9999999999999999999999", 0.0},
    };
    for (const ValueCase& c : cases)
        ExpectValue(c);
}

TEST(TextToNumber, SmallExponentsScaleWithOneRounding) {
    // With |e| <= 27 the power of ten is exact, so the only roundings are the one extended
    // multiplication or division and the store to double.
    const std::uint64_t mantissas[] = {
        1, 3, 7, 19, 123456789, 9007199254740993ULL, 18446744073709551615ULL};
    for (const std::uint64_t m : mantissas) {
        long double power = 1;
        for (int e = 0; e <= 27; ++e, power *= 10) {
            const long double v = static_cast<long double>(m);
            const std::string digits = std::to_string(m);
            ExpectValue({Cat(digits, "e", std::to_string(e)), platform::Store(v * power)});
            ExpectValue({Cat(digits, "e-", std::to_string(e)), platform::Store(v / power)});
            // The same exponent reached through fraction digits.
            ExpectValue({Cat(".", Repeat('0', static_cast<std::size_t>(e)), digits, "e",
                             std::to_string(digits.size())),
                         platform::Store(v / power)});
        }
    }
}

TEST(TextToNumber, InvalidTextsGiveNothing) {
    const std::vector<std::string> cases = {
        "",
        " ",
        "   ",
        "-",
        "+",
        " - ",
        "- ",
        "+  ",
        "   -   ",
        "abc",
        "1,5",
        "1.5e",
        "1e5x",
        "1e+",
        "1e-",
        "--1",
        "+-1",
        // Blanks inside the number, and blanks with something after them.
        "1 2",
        "1 2 ",
        " 1 2",
        "- 3",
        "-3 x",
        "1 e5",
        "1e 5",
        "1e5 5",
        "1. 5",
        ". 5",
        "1e ",
        "1e- ",
        // A tab is no blank.
        "\t1",
        "1\t",
        "1 \t",
        "1\t ",
        " \t 1",
        "1\t2",
        "1..2",
        "1.2.3",
        "1e2.5",
        "1e2e3",
        "e",
        "E",
        ".e",
        "1ee5",
        "1e+-5",
        "0x10",
        "inf",
        "nan",
        "1d5",
        "1f",
        "- 1",
        "+ 1",
        "1-",
        "1+",
        "1e5-",
        "1e5 -",
        "\xB5",
        "1\xC2",
        "\xEF\xBC\x91",
        "\x80\x31",
        "1\xFF",
        "1,",
        ",5",
        "1_000",
        "\n1",
        "1\n",
        "\r1",
        "\v1",
        "\f1",
        std::string{'1', '\0'},
        std::string{'\0', '1'},
        std::string{'1', 'e', '\0', '5'},
        std::string{'1', ' ', '\0'},
        std::string{'1', '\0', ' '},
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(Shown(text));
        std::optional<double> got;
        ASSERT_NO_THROW(got = TextToNumber(text));
        EXPECT_FALSE(got.has_value()) << *got;
    }
}

TEST(TextToNumber, ValuesBeyondDoubleFaultWithOverflow) {
    const std::vector<std::string> cases = {
        "1e400",
        "-1e309",
        "1.8e308",
        "1.7976931348623159e308",
        "1e5119",
        "-1e5119",
        "0.1e5120",
        "0.001e5122",
        "999e5116",
        "12e5119",
        "1e400 ",
        // Overflow of the value, not of an exponent: many digits with no exponent at all. The
        // digits past the 40 kept shift them by 10^360, 10^4960 and 10^5119.
        "1" + Repeat('0', 400),
        "1" + Repeat('0', 5000),
        Repeat('9', 5159),
        // The shift stays short of 10^5120, yet the value is far beyond double.
        "1" + Repeat('0', 6000) + ".5e-1000",
        "0." + Repeat('9', 1'000'000) + "e5100",
    };
    for (const std::string& text : cases)
        ExpectOverflow(text);
}

TEST(TextToNumber, StaleFaultFlagsAreForgotten) {
    LeaveStaleFaults();
    EXPECT_EQ(TextToNumber("1.5"), 1.5);
    EXPECT_NO_THROW(platform::CheckFaults());
    LeaveStaleFaults();
    EXPECT_EQ(TextToNumber("1e5120"), kInf);
    EXPECT_NO_THROW(platform::CheckFaults());
    LeaveStaleFaults();
    EXPECT_EQ(TextToNumber("1,5"), std::nullopt);
    EXPECT_NO_THROW(platform::CheckFaults());
}

TEST(TextToNumber, LongTextsNeitherOverflowNorStall) {
    const std::vector<ValueCase> cases = {
        // Digits past the kept ones only shift the value.
        {"1" + Repeat('0', 5000) + "e-5000", 1.0},
        {"-1" + Repeat('0', 5000) + "e-4999", -10.0},
        {"7." + Repeat('0', 5000), 7.0},
        {"3" + Repeat('3', 5000) + "e-5001", 1.0 / 3.0},
        {"1" + Repeat('0', 4000) + ".25e-3990", 1e10},
        // Leading zeros are not significant digits but do count as fraction digits.
        {"0." + Repeat('0', 300) + "1e300", 0.1},
        {"0." + Repeat('0', 6000) + "1", 0.0},
        {Repeat('0', 1'000'000) + "7", 7.0},
        {Repeat(' ', 1'000'000) + "-7", -7.0},
        {"0." + Repeat('0', 1'000'000) + "5e1000000", 0.5},
        {"1e" + Repeat('0', 1'000'000) + "5", 100000.0},
        {"1e-" + Repeat('9', 1'000'000), 0.0},
        {"1e" + Repeat('9', 1'000'000), kInf},
        {"7" + Repeat(' ', 1'000'000), 7.0},
        // Fraction zeros past the kept digits once counted into the cut-off and turned this into 0.
        {"7." + Repeat('0', 6000), 7.0},
        {"-7." + Repeat('0', 6000) + "e5", -700000.0},
    };
    for (const ValueCase& c : cases)
        ExpectValue(c);
    // Infinity is typed with an exponent of 5120 or more over the text's own digits; a long
    // integer, however long, is a number too large, as 1e400 is.
    for (const std::string& text :
         {"1" + Repeat('0', 5159), "1" + Repeat('0', 6000), "-1" + Repeat('0', 6000),
          "1" + Repeat('0', 6000) + ".5e-10", Repeat('9', 1'000'000),
          Repeat('5', 100'000) + Repeat(' ', 100'000), "0." + Repeat('9', 6000) + "e5200",
          "0." + Repeat('9', 1'000'000) + "e999990"})
        ExpectOverflow(text);
    // A megabyte of digits that is no number.
    EXPECT_FALSE(TextToNumber(Repeat('1', 1'000'000) + "x").has_value());
    EXPECT_FALSE(TextToNumber(Repeat('1', 1'000'000) + " x").has_value());
    EXPECT_FALSE(TextToNumber(Repeat('1', 1'000'000) + " 1").has_value());
}

struct TextCase {
    double value;
    const char* text;
};

TEST(FixedText2, Table) {
    const TextCase cases[] = {
        {4, "4.00"},
        {2.1666666666666665, "2.17"},
        {0.125, "0.13"},
        {99.999, "100.00"},
        {-0.001, "-0.00"},
        {-7, "-7.00"},
        {0, "0.00"},
        {-0.0, "-0.00"},
        {0.005, "0.01"}, // 5.00000000000000010e-03
        {0.004999, "0.00"},
        {0.995, "0.99"}, // 9.94999999999999996e-01: the 18 digits never reach the 5
        {2.675, "2.67"},
        {9.995, "9.99"}, // 9.99499999999999922e+00
        {-9.996, "-10.00"},
        {0.5, "0.50"},
        {1234.5678, "1234.57"},
        {kTrueMin, "0.00"},
        {-kTrueMin, "-0.00"},
        {1e17, "100000000000000000.00"},
        {123456789012345678.0, "123456789012345680.00"},
        {123456789012345678901234.0, "123456789012345686000000.00"},
        {0x1p100, "1267650600228229400000000000000.00"},
        {0x1p120 - 0x1p67, "1329227995784915730000000000000000000.00"},
        {-(0x1p120 - 0x1p67), "-1329227995784915730000000000000000000.00"},
        // From 2^120 up: two significant digits and a four-digit exponent.
        {0x1p120, " 1.3E+0036"},
        {-0x1p120, "-1.3E+0036"},
        {9.96e36, " 1.0E+0037"},
        {9.94e36, " 9.9E+0036"},
        {1.26e100, " 1.3E+0100"},
        {kMax, " 1.8E+0308"},
        {-kMax, "-1.8E+0308"},
        {kInf, "+Inf"},
        {-kInf, "-Inf"},
        {std::numeric_limits<double>::quiet_NaN(), "Nan"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(FixedText2(c.value), c.text) << std::hexfloat << c.value;
}

TEST(FixedText2, TextReadsBackAsTheRoundedNumber) {
    // The text SetY2 writes is read again by the next Start.
    for (const double value : {2.1666666666666665, -7.0, 99.999, 0.125, 1e17, 0x1p100}) {
        const std::string text = FixedText2(value);
        SCOPED_TRACE(text);
        const std::optional<double> back = TextToNumber(text);
        ASSERT_TRUE(back.has_value());
        EXPECT_NEAR(*back, value, 0.005 * (1 + 1e-12) + std::fabs(value) * 1e-17);
    }
    EXPECT_NEAR(TextToNumber(FixedText2(0x1p120)).value_or(0), 1.3e36, 1.3e36 * 1e-15);
    ExpectOverflow(FixedText2(kMax));
}

TEST(ShortestText, Table) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {37.5, "37.5"},
        {-0.1, "-0.1"},
        {0.0, "0"},
        {-0.0, "-0"},
        {1e-7, "1e-07"},
        {2.5e20, "2.5e+20"},
        {1.0 / 3, "0.3333333333333333"},
        {kInf, "1e5120"},
        {-kInf, "-1e5120"},
        {kMax, "1.7976931348623157e+308"},
        {kTrueMin, "5e-324"},
        // Whole numbers ending in zeros are written out while that is not longer.
        {20.0, "20"},
        {-1500.0, "-1500"},
        {10000.0, "10000"},
        {1e5, "1e+05"},
        {1.2e6, "1200000"},
        {1.2e7, "1.2e+07"},
        {9999999999999996.0, "9999999999999996"},
        {1e16, "1e+16"},
        // Correct rounding needs 17 digits here; the reader takes these 16 back exactly.
        {0x1.25737e240e686p+1, "2.292587058644872"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortestText(c.value), c.text) << std::hexfloat << c.value;
    EXPECT_EQ(ShortestText(std::numeric_limits<double>::quiet_NaN()), "");
}

// Every finite double comes back bit for bit, and no text of fewer significant digits would.
TEST(ShortestText, ReadsBackExactlyAndIsShortest) {
    std::mt19937_64 random(20261215);
    for (int i = 0; i < 20000; ++i) {
        // Half of them of the magnitudes people type, half from every bit pattern.
        const double value = i % 2 ? std::bit_cast<double>(random())
                                   : std::ldexp(static_cast<double>(random() >> 11),
                                                static_cast<int>(random() % 60) - 70);
        if (!std::isfinite(value))
            continue;
        const std::string text = ShortestText(value);
        SCOPED_TRACE(text);
        const std::optional<double> back = TextToNumber(text);
        ASSERT_TRUE(back.has_value());
        ASSERT_EQ(Bits(*back), Bits(value));
        // Shortest: as short as the correctly rounded shortest form for the magnitudes people
        // type; elsewhere the reader's last-bit error may cost a digit or two.
        char shortest[64];
        const char* end = std::to_chars(shortest, shortest + 64, value).ptr;
        const auto digits = [](std::string_view t) {
            const std::size_t e = t.find('e');
            std::size_t count = 0;
            for (char c : t.substr(0, e))
                count += c >= '0' && c <= '9';
            return count;
        };
        const std::size_t least = digits(std::string_view(shortest, end));
        if (std::fabs(value) >= 1e-5 && std::fabs(value) < 1e15)
            EXPECT_EQ(digits(text), least);
        else
            EXPECT_LE(digits(text), least + 2);
    }
}

// Six digits as a field shows them whole; a text of so many digits or fewer reads back to the
// value rounded to them.
TEST(RoundedText, Table) {
    const struct {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {8.181818181818182, 6, "8.18182"},
        {-2.904362481, 6, "-2.90436"},
        {20.0, 6, "20"},
        {0.1 + 0.2, 6, "0.3"},
        {-0.0, 6, "-0"},
        {1e-7, 6, "1e-07"},
        {123456789.0, 6, "123457000"},
        {9999999999999996.0, 6, "1e+16"},
        {99.999949, 6, "99.9999"},
        {99.999951, 6, "100"},
        {kMax, 6, "1.79769e+308"},
        // One to five digits would round past the largest double.
        {kMax, 1, "1.79769e+308"},
        {kInf, 6, "1e5120"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << c.value << " to " << c.digits);
        EXPECT_EQ(RoundedText(c.value, c.digits), c.text);
    }
    EXPECT_EQ(RoundedText(std::numeric_limits<double>::quiet_NaN(), 6), "");
}

} // namespace
