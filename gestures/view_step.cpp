#include "view_step.h"

#include "ControlPanel.h"
#include "scene_panel.h"

namespace {
constexpr int kViewStepId = 0x5642; // shared by every step that may merge
} // namespace

TViewStep::TViewStep(TControl_Panel& panel, TDraw3D& view, TStepMemory& memory, const QString& name,
                     const Scene& before, const Scene& after, int run)
    : QUndoCommand(name), panel_(&panel), view_(&view), memory_(&memory), before_(before),
      after_(after), run_(run) {
    // The scenes come from the panel, whose lists they share; they share with each other too.
    after_.boxes.ShareWith(before_.boxes);
    after_.grids.ShareWith(before_.grids);
    HoldIn(*memory_);
}

TViewStep::~TViewStep() {
    memory_->Remove(sizeof(TViewStep) + TextBytes(text()));
    memory_->Release(before_);
    memory_->Release(after_);
}

TViewStep* TViewStep::Copy() const {
    if (!panel_ || !view_)
        return nullptr;
    return new TViewStep(*panel_, *view_, *memory_, text(), before_, after_, run_);
}

void TViewStep::HoldIn(TStepMemory& memory) const {
    memory.Add(sizeof(TViewStep) + TextBytes(text()));
    memory.Hold(before_);
    memory.Hold(after_);
}

void TViewStep::Show(const Scene& scene) {
    if (!panel_ || !view_ || memory_->quiet)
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
    memory_->Release(after_);
    after_ = next->after_;
    memory_->Hold(after_);
    setObsolete(after_ == before_);
    return true;
}
