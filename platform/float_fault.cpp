#include "float_fault.h"

namespace platform {

const char* FaultText(FaultKind kind) {
    switch (kind) {
    case FaultKind::Invalid:
        return "Invalid floating point operation";
    case FaultKind::DivideByZero:
        return "Floating point division by zero";
    case FaultKind::Overflow:
        return "Floating point overflow";
    }
    return "Invalid floating point operation";
}

void ResetFloatEnvironment() {
    // x87: all exceptions masked, 64-bit significand, round to nearest. SSE: the same masks,
    // round to nearest, flush-to-zero and denormals-are-zero off.
    const std::uint16_t x87Control = 0x037F;
    const std::uint32_t sseControl = 0x1F80;
    asm volatile("fnclex\n\tfldcw %0\n\tldmxcsr %1"
                 :
                 : "m"(x87Control), "m"(sseControl)
                 : "memory");
}

namespace detail {
void Throw(std::uint16_t status) {
    ResetFloatEnvironment();
    if (status & kDivide)
        throw FloatFault(FaultKind::DivideByZero);
    if (status & kInvalid)
        throw FloatFault(FaultKind::Invalid);
    throw FloatFault(FaultKind::Overflow);
}
} // namespace detail

} // namespace platform
