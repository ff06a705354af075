#pragma once
// One change of the view as the undo stack keeps it: every text of the panel and the view's
// choices before and after. Undoing or redoing puts them back and draws as Start does. The
// scenes share the boxes and grids they have in common with each other and with other steps;
// the memory they hold is counted in a TStepMemory.

#include <QPointer>
#include <QUndoCommand>

#include "Graph3d_2005.h"
#include "scene.h"
#include "step_memory.h"

class TControl_Panel;

class TViewStep : public QUndoCommand {
public:
    // A step of the change numbered `run` that has already been written and drawn. Steps of one
    // run (the moves of a drag, a run of wheel notches, a held key) merge into one; run 0 stands
    // alone. What the step holds is counted in `memory`, which must outlive it.
    TViewStep(TControl_Panel& panel, TDraw3D& view, TStepMemory& memory, const QString& name,
              const Scene& before, const Scene& after, int run);
    ~TViewStep() override;
    TViewStep(const TViewStep&) = delete;
    TViewStep& operator=(const TViewStep&) = delete;

    // The same step, to push again: its first redo has no work.
    TViewStep* Copy() const;
    // Counts what the step holds in `memory` besides its own.
    void HoldIn(TStepMemory& memory) const;

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    void Show(const Scene& scene);

    QPointer<TControl_Panel> panel_;
    QPointer<TDraw3D> view_;
    TStepMemory* memory_;
    Scene before_;
    Scene after_;
    int run_;
    bool shown_ = true; // the change showed `after` itself: the stack's first redo has no work
};
