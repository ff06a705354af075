// Randomised checks of the text-to-number conversion against an independent model: a table-driven
// recogniser of the grammar and, for the value, glibc's correctly rounded strtod fed a short
// canonical form of the text's decimal value.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include "shown_text.h"
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "float_fault.h"
#include "number_text.h"

namespace {

constexpr std::uint64_t kSeed = 0x5EB0C5'2005ULL;
constexpr int kCases = 200'000;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();

// ---------------------------------------------------------------------------------------------
// Model of the grammar: a transition table over character classes.

enum State : std::uint8_t {
    kBlanks,
    kSign,
    kInteger,
    kFraction,
    kExpMark,
    kExpSign,
    kExpDigits,
    kTrailing,
    kDead,
    kStates
};
enum Class : std::uint8_t { kBlank, kPlusMinus, kDigit, kPoint, kLetterE, kOther, kClasses };

constexpr State kNext[kStates][kClasses] = {
    // blank    +/-        digit       point      e/E        other
    {kBlanks, kSign, kInteger, kFraction, kExpMark, kDead},   // kBlanks
    {kDead, kDead, kInteger, kFraction, kExpMark, kDead},     // kSign
    {kTrailing, kDead, kInteger, kFraction, kExpMark, kDead}, // kInteger
    {kTrailing, kDead, kFraction, kDead, kExpMark, kDead},    // kFraction
    {kDead, kExpSign, kExpDigits, kDead, kDead, kDead},       // kExpMark
    {kDead, kDead, kExpDigits, kDead, kDead, kDead},          // kExpSign
    {kTrailing, kDead, kExpDigits, kDead, kDead, kDead},      // kExpDigits
    {kTrailing, kDead, kDead, kDead, kDead, kDead},           // kTrailing
    {kDead, kDead, kDead, kDead, kDead, kDead},               // kDead
};

Class ClassOf(char c) {
    switch (c) {
    case ' ':
        return kBlank;
    case '+':
    case '-':
        return kPlusMinus;
    case '.':
        return kPoint;
    case 'e':
    case 'E':
        return kLetterE;
    default:
        return c >= '0' && c <= '9' ? kDigit : kOther;
    }
}

struct Model {
    bool valid = false;
    bool negative = false;
    std::string integerDigits;  // mantissa digits before the point, as read
    std::string fractionDigits; // after it
    bool negativeExponent = false;
    std::string exponentDigits;
};

Model Recognise(const std::string& text) {
    Model m;
    State state = kBlanks;
    for (const char c : text) {
        const State next = kNext[state][ClassOf(c)];
        if (next == kDead)
            return m;
        if (next == kSign)
            m.negative = c == '-';
        else if (next == kExpSign)
            m.negativeExponent = c == '-';
        else if (next == kInteger)
            m.integerDigits += c;
        else if (next == kFraction && c != '.')
            m.fractionDigits += c;
        else if (next == kExpDigits)
            m.exponentDigits += c;
        state = next;
    }
    m.valid = state == kInteger || state == kFraction || state == kExpDigits || state == kTrailing;
    return m;
}

// ---------------------------------------------------------------------------------------------
// Model of the value.

// The exponent's value, clamped far outside anything that matters.
std::int64_t ExponentOf(const Model& m) {
    const std::size_t first = m.exponentDigits.find_first_not_of('0');
    if (first == std::string::npos)
        return 0;
    const std::string significant = m.exponentDigits.substr(first);
    const std::int64_t magnitude =
        significant.size() > 15 ? 1'000'000'000'000'000 : std::stoll(significant);
    return m.negativeExponent ? -magnitude : magnitude;
}

// Correctly rounded value of the whole number `digits` times 10^scale; the digits past the 80th
// are folded into one sticky digit, which keeps the rounding of all but contrived ties.
double Reference(const std::string& digits, std::int64_t scale) {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return 0.0;
    const std::string significant = digits.substr(first);
    std::string canonical = Cat("0.", significant.substr(0, 80));
    if (significant.size() > 80 && significant.find_first_not_of('0', 80) != std::string::npos)
        canonical += '1';
    canonical += Cat("e", std::to_string(static_cast<std::int64_t>(significant.size()) + scale));
    return std::strtod(canonical.c_str(), nullptr);
}

// What a conversion is expected to give: an exact value (zeros and infinities by rule), or a
// reference within one unit in the last place, or a fault where the reference is out of range.
struct Expected {
    bool exact;
    double value;
};

Expected ExpectedValid(const Model& m) {
    const double sign = m.negative ? -1.0 : 1.0;
    const std::string digits = m.integerDigits + m.fractionDigits;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return {true, std::copysign(0.0, sign)};
    // An exponent of 5120 or more over the text's own digits types an infinity.
    const std::int64_t combined =
        ExponentOf(m) - static_cast<std::int64_t>(m.fractionDigits.size());
    if (combined >= 5120)
        return {true, sign * kInf};
    // Zeros up to the first significant digit and 40 significant digits after it are kept; zero
    // looks at the power of ten those kept digits, read as a whole number, are scaled by, and
    // from 10^5120 on the value can only be too large.
    const std::size_t kept = first + std::min<std::size_t>(40, digits.size() - first);
    const std::int64_t shift = ExponentOf(m) + static_cast<std::int64_t>(m.integerDigits.size()) -
                               static_cast<std::int64_t>(kept);
    if (shift <= -5120)
        return {true, std::copysign(0.0, sign)};
    if (shift >= 5120)
        return {false, sign * kInf};
    return {false, sign * Reference(digits, combined)};
}

// Distance in units in the last place between two doubles of the same sign.
std::uint64_t UlpDistance(double a, double b) {
    const auto ia = std::bit_cast<std::uint64_t>(std::fabs(a));
    const auto ib = std::bit_cast<std::uint64_t>(std::fabs(b));
    return ia > ib ? ia - ib : ib - ia;
}

// Empty when a conversion result (or fault) agrees with the expectation, else what went wrong.
std::string Judge(const Expected& e, const std::optional<double>& got, bool overflowed) {
    std::ostringstream why;
    why.precision(17);
    const bool outOfRange = !e.exact && std::fabs(e.value) >= kMax;
    if (overflowed) {
        if (!outOfRange)
            why << "overflow fault, expected " << e.value;
        return why.str();
    }
    if (!got) {
        why << "no value";
        return why.str();
    }
    if (e.exact) {
        if (std::bit_cast<std::uint64_t>(*got) != std::bit_cast<std::uint64_t>(e.value))
            why << "got " << *got << ", expected exactly " << e.value;
        return why.str();
    }
    if (std::isinf(e.value)) {
        if (std::fabs(*got) != kMax || std::signbit(*got) != std::signbit(e.value))
            why << "got " << *got << ", expected an overflow fault";
        return why.str();
    }
    if (std::signbit(*got) != std::signbit(e.value) || UlpDistance(*got, e.value) > 1)
        why << "got " << *got << ", expected " << e.value << " within 1 ulp";
    return why.str();
}

// ---------------------------------------------------------------------------------------------
// Texts.

using Rng = std::mt19937_64;

int Below(Rng& rng, int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(rng);
}

std::string Digits(Rng& rng, std::size_t count) {
    std::string s(count, '0');
    for (char& c : s)
        c = static_cast<char>('0' + Below(rng, 10));
    return s;
}

std::string RandomBytes(Rng& rng) {
    std::string s(static_cast<std::size_t>(Below(rng, 24)), '\0');
    for (char& c : s)
        c = static_cast<char>(Below(rng, 256));
    return s;
}

// Mostly characters of the grammar, now and then a tab, comma, letter, NUL or non-ASCII byte.
std::string Soup(Rng& rng) {
    static const std::string kGrammar = " +-.eE0123456789";
    static const std::string kStrays = std::string("\t,xX\n_") + '\0';
    std::string s;
    const int length = Below(rng, 32);
    for (int i = 0; i < length; ++i) {
        const int pick = Below(rng, 40);
        if (pick == 0)
            s += kStrays[static_cast<std::size_t>(Below(rng, static_cast<int>(kStrays.size())))];
        else if (pick == 1)
            s += static_cast<char>(0x80 + Below(rng, 0x80));
        else
            s += kGrammar[static_cast<std::size_t>(Below(rng, static_cast<int>(kGrammar.size())))];
    }
    return s;
}

// A text shaped like a number, with its exponent near the edges that matter; then perhaps spoilt.
std::string NumberLike(Rng& rng) {
    std::string s(static_cast<std::size_t>(Below(rng, 4)), ' ');
    const char* const signs[] = {"", "", "-", "+", "--", "+-", " -", "- "};
    s += signs[Below(rng, 8)];
    s +=
        Digits(rng, static_cast<std::size_t>(Below(rng, 4) == 0 ? Below(rng, 60) : Below(rng, 20)));
    if (Below(rng, 2) == 0)
        s += Cat(".", Digits(rng, static_cast<std::size_t>(Below(rng, 20))));
    if (Below(rng, 3) != 0) {
        s += Below(rng, 2) == 0 ? "e" : "E";
        s += signs[Below(rng, 4)];
        static const int kEdges[] = {0,   1,   22,  27,   28,   31,   32,   300,  308,  309,
                                     320, 324, 330, 4930, 4950, 5100, 5119, 5120, 5121, 6000};
        const int exponent =
            Below(rng, 5) == 0 ? Below(rng, 6000) : kEdges[Below(rng, 20)] + Below(rng, 41) - 20;
        s += std::string(static_cast<std::size_t>(Below(rng, 3) == 0 ? Below(rng, 4) : 0), '0');
        s += std::to_string(std::abs(exponent));
        if (Below(rng, 20) == 0)
            s += Digits(rng, static_cast<std::size_t>(Below(rng, 30))); // a long exponent
    }
    if (Below(rng, 4) == 0) {
        // Spoil it: replace, insert or delete one character.
        static const std::string kAny = std::string(" +-.eE09\t,x\xB5") + '\0';
        const std::size_t at =
            s.empty() ? 0 : static_cast<std::size_t>(Below(rng, static_cast<int>(s.size())));
        const char c = kAny[static_cast<std::size_t>(Below(rng, static_cast<int>(kAny.size())))];
        switch (Below(rng, 3)) {
        case 0:
            if (!s.empty())
                s[at] = c;
            break;
        case 1:
            s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), c);
            break;
        default:
            if (!s.empty())
                s.erase(at, 1);
        }
    }
    if (Below(rng, 10) == 0)
        s += std::string(static_cast<std::size_t>(1 + Below(rng, 3)), ' ');
    return s;
}

std::string RandomText(Rng& rng) {
    switch (Below(rng, 4)) {
    case 0:
        return RandomBytes(rng);
    case 1:
        return Soup(rng);
    default:
        return NumberLike(rng);
    }
}

// A few texts of 10^5 to 10^6 characters.
std::vector<std::string> LongTexts(Rng& rng) {
    const std::size_t big = 1'000'000;
    const std::size_t mid = 100'000;
    return {
        Digits(rng, big),
        Cat("0.", std::string(big, '0'), Digits(rng, 30), "e", std::to_string(big)),
        Cat(std::string(big, '0'), Digits(rng, 25), ".", Digits(rng, mid), "e-10"),
        Cat(std::string(mid, ' '), "-", Digits(rng, 12), "e", std::string(mid, '0'), "7"),
        Cat("1e-", Digits(rng, big)),
        Cat(".", Digits(rng, big)),
        Cat(Digits(rng, mid), ".", Digits(rng, mid), "e-", std::to_string(2 * mid - 9)),
        Cat(Digits(rng, big), "x"),
        Cat(std::string(big, '-'), "1"),
        std::string(big, '.'),
        std::string(big, 'e'),
        Cat(std::string(mid, '5'), std::string(mid, ' ')),
        Cat("9", std::string(mid, '9'), "e-", std::to_string(mid)),
        // Around the cut-off, where the shift of the kept digits and the text's exponent differ.
        Cat("7.", std::string(6000, '0')),
        Cat("-1", std::string(5158 + static_cast<std::size_t>(Below(rng, 3)), '0'), "  "),
        Cat("0.", Digits(rng, 6000), "e", std::to_string(5150 + Below(rng, 30))),
        Cat(Digits(rng, 5000), ".", Digits(rng, 5000), "e", std::to_string(Below(rng, 240))),
    };
}

// Whether a fault flag is up; read straight after a conversion, since the model's own strtod
// raises flags of its own.
bool FaultFlagsSet() {
    try {
        platform::CheckFaults();
        return false;
    } catch (const platform::FloatFault&) {
        return true;
    }
}

// Everything wrong with the conversion of one text; empty when nothing is.
std::string CheckText(const std::string& text) {
    const Model model = Recognise(text);
    std::string problems;

    std::optional<double> number;
    try {
        number = platform::TextToNumber(text);
        if (FaultFlagsSet())
            problems += "TextToNumber left fault flags set; ";
    } catch (const platform::FloatFault& fault) {
        if (fault.kind() != platform::FaultKind::Overflow)
            return std::string("fault other than overflow: ") + fault.what();
        if (!model.valid)
            return "overflow fault, but the grammar refuses it";
        const std::string why = Judge(ExpectedValid(model), std::nullopt, true);
        return why.empty() ? why : "TextToNumber: " + why + "; ";
    }
    if (number.has_value() != model.valid)
        return model.valid ? "refused, but the grammar accepts it"
                           : "accepted, but the grammar refuses it";
    if (model.valid) {
        const std::string why = Judge(ExpectedValid(model), number, false);
        if (!why.empty())
            problems += "TextToNumber: " + why + "; ";
    }
    return problems;
}

// Raises the overflow flag without trapping, to check that stale flags are ignored.
void LeaveStaleOverflow() {
    volatile long double huge = std::numeric_limits<long double>::max();
    volatile long double product = huge * huge;
    (void)product;
}

TEST(TextToNumberProperty, AgreesWithTheModelOnRandomAndHostileTexts) {
    Rng rng(kSeed);
    int failures = 0;
    for (int i = 0; i < kCases && failures < 20; ++i) {
        const std::string text = RandomText(rng);
        if (i % 5 == 0)
            LeaveStaleOverflow();
        const std::string problems = CheckText(text);
        if (!problems.empty()) {
            ++failures;
            ADD_FAILURE() << "seed " << kSeed << ", case " << i << ", text " << Shown(text) << ": "
                          << problems;
        }
    }
}

TEST(TextToNumberProperty, AgreesWithTheModelOnLongTexts) {
    Rng rng(kSeed);
    for (const std::string& text : LongTexts(rng)) {
        const std::string problems = CheckText(text);
        EXPECT_TRUE(problems.empty())
            << "seed " << kSeed << ", text " << Shown(text) << ": " << problems;
    }
}

TEST(TextToNumberProperty, UpTo40DigitsFollowTheExtendedAccumulation) {
    // Ordinary texts keep every digit: the value is that of the digits accumulated one by one in
    // extended precision, scaled by one exact power of ten, stored once.
    Rng rng(kSeed);
    for (int i = 0; i < kCases / 10; ++i) {
        std::string digits = Digits(rng, static_cast<std::size_t>(20 + Below(rng, 21)));
        digits[0] = static_cast<char>('1' + Below(rng, 9));
        const int point = Below(rng, static_cast<int>(digits.size()) + 1);
        const int fraction = static_cast<int>(digits.size()) - point;
        const int e = Below(rng, 55) - 27;
        const std::string text =
            Cat(std::string_view(digits).substr(0, static_cast<std::size_t>(point)), ".",
                std::string_view(digits).substr(static_cast<std::size_t>(point)), "e",
                std::to_string(e + fraction));
        long double v = 0;
        for (const char c : digits)
            v = v * 10 + (c - '0');
        long double power = 1;
        for (int k = 0; k < std::abs(e); ++k)
            power *= 10;
        const double expected = platform::Store(e >= 0 ? v * power : v / power);
        const std::optional<double> got = platform::TextToNumber(text);
        ASSERT_TRUE(got.has_value()) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(expected))
            << "seed " << kSeed << ", case " << i << ", text " << text << ": got " << *got
            << ", expected " << expected;
    }
}

TEST(TextToNumberProperty, ModelRecognisesTheGrammar) {
    // The model is only worth trusting if it gets the plain cases right itself.
    for (const char* text : {".5", "5.", ".", "e5", "1E+2", "  -2.5", "+.e-7", "1e0", "2.5 ",
                             "  -2.5  ", "1e5 ", "5. ", ". "})
        EXPECT_TRUE(Recognise(text).valid) << text;
    for (const char* text : {"", " ", "-", " - ", "- ", "1.5e", "1e5x", "1,5", "--1", "1 2", "- 3",
                             "1 e5", "1e 5", "1e ", "1 \t", "\t1", "1e+", "e", "1..2"})
        EXPECT_FALSE(Recognise(text).valid) << text;
    const Model m = Recognise("  -12.50e-07x");
    EXPECT_FALSE(m.valid);
    EXPECT_EQ(m.integerDigits, "12");
    EXPECT_EQ(m.fractionDigits, "50");
    EXPECT_EQ(m.exponentDigits, "07");
}

// ---------------------------------------------------------------------------------------------
// Number to text, against integer arithmetic on the 18 digits that glibc's printf gives.

using Wide = unsigned __int128;

std::string WideText(Wide n) {
    std::string s;
    do {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
        n /= 10;
    } while (n != 0);
    return s;
}

Wide PowerOfTen(int k) {
    Wide p = 1;
    while (k-- > 0)
        p *= 10;
    return p;
}

std::string ExpectedFixedText(double value) {
    char printed[40];
    std::snprintf(printed, sizeof printed, "%.17e", std::fabs(value));
    std::uint64_t m = 0; // the 18 digits as a whole number
    const char* p = printed;
    for (; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            m = m * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    int exponent = std::atoi(p + 1);
    const bool negative = std::signbit(value);
    if (std::fabs(value) >= 0x1p120) {
        std::uint64_t two = m / 10'000'000'000'000'000ULL;
        if (m % 10'000'000'000'000'000ULL >= 5'000'000'000'000'000ULL)
            ++two;
        if (two == 100) {
            two = 10;
            ++exponent;
        }
        char text[32];
        std::snprintf(text, sizeof text, "%c%d.%dE%c%04d", negative ? '-' : ' ',
                      static_cast<int>(two / 10), static_cast<int>(two % 10),
                      exponent < 0 ? '-' : '+', std::abs(exponent));
        return text;
    }
    // Value in hundredths: m * 10^(exponent - 17 + 2), halves up.
    Wide cents;
    const int shift = exponent - 15;
    if (shift >= 0) {
        cents = static_cast<Wide>(m) * PowerOfTen(shift);
    } else if (shift < -19) {
        cents = 0;
    } else {
        const Wide divisor = PowerOfTen(-shift);
        cents = m / divisor + (m % divisor >= divisor / 2 ? 1 : 0);
    }
    const std::string hundredths = std::string(negative ? "-" : "") + WideText(cents / 100) + ".";
    const int rest = static_cast<int>(cents % 100);
    return hundredths + static_cast<char>('0' + rest / 10) + static_cast<char>('0' + rest % 10);
}

double RandomDouble(Rng& rng) {
    switch (Below(rng, 4)) {
    case 0: { // any finite bit pattern
        double x;
        do
            x = std::bit_cast<double>(rng());
        while (!std::isfinite(x));
        return x;
    }
    case 1: { // near a half hundredth, where the rounding decides
        const double x = (static_cast<double>(Below(rng, 2'000'000)) - 1'000'000.0 + 0.5) / 100.0;
        return std::nextafter(x, Below(rng, 2) == 0 ? -kInf : kInf);
    }
    case 2: // near 2^120, on both sides
        return std::ldexp(1.0 + static_cast<double>(Below(rng, 1000)) / 1e6, 119 + Below(rng, 2)) *
               (Below(rng, 2) == 0 ? 1 : -1);
    default: // moderate magnitudes
        return std::ldexp(std::uniform_real_distribution<double>(-1.0, 1.0)(rng),
                          Below(rng, 140) - 20);
    }
}

TEST(FixedText2Property, MatchesHalfUpRoundingOfThe18DigitValue) {
    Rng rng(kSeed);
    int failures = 0;
    for (int i = 0; i < kCases / 4 && failures < 20; ++i) {
        const double value = RandomDouble(rng);
        const std::string text = platform::FixedText2(value);
        const std::string expected = ExpectedFixedText(value);
        if (text != expected) {
            ++failures;
            ADD_FAILURE() << "seed " << kSeed << ", case " << i << ", value " << std::hexfloat
                          << value << ": got " << text << ", expected " << expected;
        }
    }
}

} // namespace
