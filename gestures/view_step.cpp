#include "view_step.h"

#include "ControlPanel.h"
#include "scene_panel.h"

namespace {
constexpr int kViewStepId = 0x5642; // shared by every step that may merge
} // namespace

TViewStep::TViewStep(TControl_Panel& panel, TDraw3D& view, const QString& name, const Scene& before,
                     const Scene& after, int run)
    : QUndoCommand(name), panel_(&panel), view_(&view), before_(before), after_(after), run_(run) {}

void TViewStep::Show(const Scene& scene) {
    if (!panel_ || !view_)
        return;
    PutScene(*panel_, *view_, scene);
    panel_->RunStart();
}

void TViewStep::undo() {
    Show(before_);
}

void TViewStep::redo() {
    if (shown_) {
        shown_ = false;
        return;
    }
    Show(after_);
}

int TViewStep::id() const {
    return run_ == 0 ? -1 : kViewStepId;
}

// A gesture that comes back to where it began leaves nothing to undo: the stack drops the step.
bool TViewStep::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const TViewStep*>(other);
    if (next->run_ != run_)
        return false;
    after_ = next->after_;
    setObsolete(after_ == before_);
    return true;
}
