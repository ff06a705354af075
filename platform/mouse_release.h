#pragma once
// Waiting for the mouse: a modal box that pops up between a button's press and its release
// takes the release, and the button never gets its click.

#include <functional>

class QObject;

namespace platform {

// Runs the action from the event loop once no mouse button is held down: at the next turn of the
// loop when none is, else right after the release of the last one has been delivered. The action
// is dropped when the context object is destroyed first.
void AfterMouseRelease(QObject* context, std::function<void()> action);

} // namespace platform
