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

namespace detail {
void Throw(std::uint16_t status) {
    ClearFaults();
    if (status & kDivide)
        throw FloatFault(FaultKind::DivideByZero);
    if (status & kInvalid)
        throw FloatFault(FaultKind::Invalid);
    throw FloatFault(FaultKind::Overflow);
}
} // namespace detail

} // namespace platform
