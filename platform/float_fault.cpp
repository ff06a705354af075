#include "float_fault.h"

#include <cmath>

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

std::int32_t RoundToInt32(long double value) {
    const long rounded = lrintl(value);
    CheckFaults();
    if (rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max())
        throw FloatFault(FaultKind::Invalid);
    return static_cast<std::int32_t>(rounded);
}

} // namespace platform
