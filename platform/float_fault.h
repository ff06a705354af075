#pragma once
// Floating-point faults as C++ exceptions. The arithmetic runs on the x87 unit in long double;
// a fault is found by reading the sticky flags at the point where a value is stored, before the
// store, and never by a trap or a signal. Values of the drawing loop read the x87 status word only
// when they come out NaN or infinite (StoreResult), the others at every store (Store); MXCSR,
// where a C library routine may have done its work in SSE, is read only after such a routine.

#include <cstdint>
#include <limits>
#include <stdexcept>

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 extended format with a 64-bit significand");

namespace platform {

enum class FaultKind { Invalid, DivideByZero, Overflow };

// The text a fault of this kind carries, exactly as the user sees it in the error box.
const char* FaultText(FaultKind kind);

class FloatFault : public std::runtime_error {
public:
    explicit FloatFault(FaultKind kind) : std::runtime_error(FaultText(kind)), kind_(kind) {}
    FaultKind kind() const { return kind_; }

private:
    FaultKind kind_;
};

namespace detail {
// IE, ZE and OE sit at the same bits in the x87 status word and in MXCSR. Underflow, denormal
// operand and precision pass silently.
constexpr std::uint16_t kInvalid = 0x01;
constexpr std::uint16_t kDivide = 0x04;
constexpr std::uint16_t kOverflow = 0x08;
constexpr std::uint16_t kFaults = kInvalid | kDivide | kOverflow;

[[noreturn]] void Throw(std::uint16_t status);

inline std::uint16_t X87Status() {
    std::uint16_t x87;
    asm volatile("fnstsw %0" : "=am"(x87) : : "memory");
    return x87;
}

inline std::uint16_t SseStatus() {
    std::uint32_t sse;
    asm volatile("stmxcsr %0" : "=m"(sse) : : "memory");
    return static_cast<std::uint16_t>(sse);
}
} // namespace detail

// Sets the environment the arithmetic relies on: extended precision, rounding to nearest, every
// fault masked (reported through the flags, never trapped) and no flag raised. Called at start-up
// and after every fault.
void ResetFloatEnvironment();

// Forgets faults raised before this point: called where a guarded computation begins, since the
// flags are sticky and other code (the toolkit among it) may leave them set.
inline void ClearFaults() {
    std::uint32_t sse;
    asm volatile("fnclex\n\tstmxcsr %0" : "=m"(sse) : : "memory");
    sse &= ~0x3Fu;
    asm volatile("ldmxcsr %0" : : "m"(sse) : "memory");
}

// Throws the fault raised since the last ClearFaults, if any, and clears it. When several are
// pending, division by zero wins over invalid (its infinity may have fed the invalid operation,
// never the other way round: a NaN raises nothing further), and both over overflow.
inline void CheckFaults() {
    const std::uint16_t status = detail::X87Status();
    if (status & detail::kFaults) [[unlikely]]
        detail::Throw(status);
}

// CheckFaults after a C library routine, which may raise its fault in SSE.
inline void CheckAllFaults() {
    const std::uint16_t status = detail::X87Status() | detail::SseStatus();
    if (status & detail::kFaults) [[unlikely]]
        detail::Throw(status);
}

// Rounds an extended value to the 64-bit float that is stored; a finite value beyond the range
// of double faults with overflow, and so does any fault raised while forming the value.
inline double Store(long double value) {
    volatile double stored = static_cast<double>(value);
    CheckFaults();
    return stored;
}

// Store for a formula of +, -, *, / and square roots whose every fault leaves a NaN or an
// infinity in the value itself (no fault can be hidden, as an infinity divided into a finite
// value would be). The flags are read only when the value is not finite: reading them waits for
// the whole x87 pipeline, which in the drawing loop costs more than the arithmetic.
inline double StoreResult(long double value) {
    const double stored = static_cast<double>(value);
    if (!__builtin_isfinite(stored)) [[unlikely]]
        CheckFaults();
    return stored;
}

// Nearest 32-bit integer, halves to even (the x87 default rounding), without a look at the
// flags: out of range or NaN raises an invalid operation and gives the integer indefinite,
// INT32_MIN. One fistp in the current rounding mode: a plain cast would switch the control word
// to truncation and back, and lrintl is a call.
inline std::int32_t RoundToInt32Unchecked(long double value) {
    std::int32_t rounded;
    asm volatile("fistpl %0" : "=m"(rounded) : "t"(value) : "st");
    return rounded;
}

// RoundToInt32Unchecked, where out of range or NaN faults as an invalid operation.
inline std::int32_t RoundToInt32(long double value) {
    const std::int32_t rounded = RoundToInt32Unchecked(value);
    // Only the integer indefinite makes the flags worth reading.
    if (rounded == std::numeric_limits<std::int32_t>::min()) [[unlikely]]
        CheckFaults();
    return rounded;
}

} // namespace platform
