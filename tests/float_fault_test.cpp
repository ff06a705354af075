/*
 * These tests drive the platform's floating-point fault checks through real arithmetic on
 * extended-precision values. Faulting operations raise sticky processor flags; Store and
 * CheckFaults turn those flags into a FloatFault, and ClearFaults drops them. The flags, rounding
 * mode and precision are state shared by the whole thread, so a test clears leftover flags before
 * it relies on them. The last tests change the rounding mode and check that both an explicit reset
 * and a reported fault bring it back.
 */
#include <cfenv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "float_fault.h"

using platform::FaultKind;
using platform::FloatFault;

namespace {

// Volatile operands keep the compiler from folding the faulting operation away.
volatile long double gZero = 0;
volatile long double gOne = 1;
volatile long double gHuge = 1e308L;

// Clears the flags first, so the kind returned belongs to make() and not to an earlier operation.
// If nothing is thrown, the recorded failure fails the test even where the caller expects Invalid,
// the filler value returned.
FaultKind KindOf(long double (*make)()) {
    try {
        platform::ClearFaults();
        platform::Store(make());
    } catch (const FloatFault& fault) {
        return fault.kind();
    }
    ADD_FAILURE() << "no fault";
    return FaultKind::Invalid;
}

TEST(FloatFault, MessagesAreTheUsersTexts) {
    EXPECT_STREQ(FloatFault(FaultKind::Invalid).what(), "Invalid floating point operation");
    EXPECT_STREQ(FloatFault(FaultKind::DivideByZero).what(), "Floating point division by zero");
    EXPECT_STREQ(FloatFault(FaultKind::Overflow).what(), "Floating point overflow");
}

TEST(FloatFault, StoreDetectsEachFaultBeforeTheValueIsStored) {
    EXPECT_EQ(KindOf([] { return gOne / gZero; }), FaultKind::DivideByZero);
    EXPECT_EQ(KindOf([] { return gZero / gZero; }), FaultKind::Invalid);
    EXPECT_EQ(KindOf([] { return sqrtl(-gOne); }), FaultKind::Invalid);
    // Fine in extended precision, too large for double.
    EXPECT_EQ(KindOf([] { return gHuge * 10; }), FaultKind::Overflow);
    // Division by zero feeding an invalid operation reports the division, which came first.
    EXPECT_EQ(KindOf([] { return gOne / gZero - gOne / gZero; }), FaultKind::DivideByZero);
}

TEST(FloatFault, QuietResultsPass) {
    platform::ClearFaults();
    const long double infinity = std::numeric_limits<long double>::infinity();
    EXPECT_EQ(platform::Store(infinity), std::numeric_limits<double>::infinity());
    EXPECT_EQ(platform::Store(gOne / 3), 1.0 / 3.0);   // inexact
    // 1e-4000 fits the extended range, so it becomes zero only when narrowed to double, and that
    // underflow must not count as a fault.
    EXPECT_EQ(platform::Store(gOne * 1e-4000L), 0.0);  // underflow to zero
    EXPECT_GT(platform::Store(4.9e-324L * gOne), 0.0); // denormal result
    EXPECT_NO_THROW(platform::CheckFaults());
}

TEST(FloatFault, AFaultIsClearedOnceReported) {
    EXPECT_EQ(KindOf([] { return gOne / gZero; }), FaultKind::DivideByZero);
    EXPECT_NO_THROW(platform::CheckFaults());
}

TEST(FloatFault, ClearFaultsForgetsStaleFlags) {
    // The result never passes through Store, so the invalid flag stays raised with nothing thrown;
    // without the clearing below, the harmless 1 + 1 would report it.
    volatile long double stale = gZero / gZero;
    (void)stale;
    platform::ClearFaults();
    EXPECT_NO_THROW(platform::Store(gOne + 1));
}

TEST(RoundToInt32, HalvesGoToEvenAndTheRangeIsChecked) {
    struct Case {
        long double value;
        std::int32_t expected;
    };
    const Case cases[] = {
        {0.5L, 0},
        {1.5L, 2},
        {2.5L, 2},
        {-0.5L, 0},
        {-1.5L, -2},
        {-2.5L, -2},
        {2.4999999L, 2},
        {2147483647.0L, 2147483647},
        {2147483647.4L, 2147483647},
        {-2147483648.5L, -2147483648},
        {-2147483648.0L, std::numeric_limits<std::int32_t>::min()},
    };
    platform::ClearFaults();
    for (const Case& c : cases)
        EXPECT_EQ(platform::RoundToInt32(c.value), c.expected) << static_cast<double>(c.value);

    // The range applies after rounding: 2147483647.5 is a tie that goes to the even 2147483648,
    // one too large, while -2147483648.5 above goes to -2147483648 and still fits.
    const long double outside[] = {2147483647.5L,
                                   -2147483649.0L,
                                   1e19L,
                                   -1e30L,
                                   std::numeric_limits<long double>::infinity(),
                                   std::numeric_limits<long double>::quiet_NaN()};
    for (const long double value : outside) {
        try {
            platform::RoundToInt32(value);
            ADD_FAILURE() << "no fault for " << static_cast<double>(value);
        } catch (const FloatFault& fault) {
            EXPECT_EQ(fault.kind(), FaultKind::Invalid) << static_cast<double>(value);
        }
    }
}

// Volatile keeps 1/3 from being folded at compile time, in whatever precision.
volatile long double gThree = 3;

// Rounding to nearest and the 64-bit significand, as the arithmetic expects them.
void ExpectStartUpEnvironment() {
    // Both signs are needed: rounding downward would also give 2 here, but -3 for the negative
    // tie.
    EXPECT_EQ(platform::RoundToInt32(gOne * 2.5L), 2);
    EXPECT_EQ(platform::RoundToInt32(-gOne * 2.5L), -2);
    const long double third = gOne / gThree;
    // With a 64-bit significand, 1/3 loses bits when narrowed to double; at double precision the
    // two would be equal.
    EXPECT_NE(third, static_cast<long double>(static_cast<double>(third)));
}

TEST(FloatEnvironment, ResetRestoresRoundingToNearestAndExtendedPrecision) {
    const std::uint16_t doublePrecisionUpward = 0x0B7F;
    asm volatile("fldcw %0" : : "m"(doublePrecisionUpward));
    std::fesetround(FE_UPWARD);
    // Getting 3 instead of 2 proves that upward rounding is in force before the reset.
    EXPECT_EQ(platform::RoundToInt32(gOne * 2.5L), 3);
    platform::ResetFloatEnvironment();
    ExpectStartUpEnvironment();
}

TEST(FloatEnvironment, AFaultResetsTheEnvironment) {
    std::fesetround(FE_DOWNWARD);
    // No reset is called here; the fault thrown inside KindOf has to undo the downward rounding.
    EXPECT_EQ(KindOf([] { return gOne / gZero; }), FaultKind::DivideByZero);
    ExpectStartUpEnvironment();
}

} // namespace
