#pragma once
// The guard every event handler runs in: an exception stops at the handler's boundary and is
// shown in a modal error box, so none ever unwinds through Qt.

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "float_fault.h"

class QString;

namespace platform {

// The application title of the running program.
QString ApplicationTitleText();

// Shows the modal error box: the application title as caption, the message with its period,
// one OK button and the stop icon. Returns when the user has closed it.
void ShowErrorBox(std::string_view message) noexcept;

// Runs a handler and stops any exception at its boundary; returns the exception's message, or
// nothing when the handler ended normally. The fault flags are cleared before and after.
template <class Handler> std::optional<std::string> CatchError(Handler&& handler) noexcept {
    std::optional<std::string> message;
    try {
        ClearFaults();
        handler();
    } catch (const std::exception& error) {
        message = std::string(error.what());
    } catch (...) {
        message = std::string("Unknown error");
    }
    ClearFaults();
    return message;
}

// Runs a handler; returns false when it ended with an exception, which has then been shown.
template <class Handler> bool Guarded(Handler&& handler) noexcept {
    const std::optional<std::string> message = CatchError(std::forward<Handler>(handler));
    if (message)
        ShowErrorBox(*message);
    return !message;
}

} // namespace platform
