#pragma once
// One change of the view as the undo stack keeps it: the view fields' texts before and after.
// Undoing or redoing writes the texts back and draws as Start does.

#include <QPointer>
#include <QUndoCommand>

#include "view_texts.h"

class TControl_Panel;

class TViewStep : public QUndoCommand {
public:
    // A step of the gesture numbered `run` that has already been written and drawn. Steps of one
    // run (the moves of a drag, a run of wheel notches, a held key) merge into one; run 0 stands
    // alone.
    TViewStep(TControl_Panel& panel, const QString& name, const TViewTexts& before,
              const TViewTexts& after, int run);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    void Show(const TViewTexts& texts);

    QPointer<TControl_Panel> panel_;
    TViewTexts before_;
    TViewTexts after_;
    int run_;
    bool shown_ = true; // the gesture showed `after` itself: the stack's first redo has no work
};
