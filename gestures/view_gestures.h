#pragma once
// Direct manipulation of the view window. Dragging the picture turns the box, the wheel zooms
// the world window about the pointer (with Ctrl it moves the eye), and keys do either in steps.
// Every gesture only writes the panel's view fields and then draws as Start does, so the fields
// stay the one truth. Each change of what the view shows, by a gesture, by Start on typed texts
// or by a scene taken in, is a step that undo and redo walk through.

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QUndoStack>
#include <functional>

#include "scene.h"
#include "step_memory.h"
#include "view_texts.h"

class QAction;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QWidget;
class TControl_Panel;
class TDraw3D;
class TViewStep;

class TViewGestures : public QObject {
    Q_OBJECT
public:
    // Attaches the gestures to the panel's view window, which owns them from then on.
    static TViewGestures* Attach(TControl_Panel& panel, TDraw3D& view);

    // Undo and redo of the view's changes. Their shortcuts (Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y) act
    // while the view window is active; the actions can be put in its menus as they are.
    QAction* UndoAction() const { return undoAction_; }
    QAction* RedoAction() const { return redoAction_; }
    QUndoStack& Steps() { return steps_; }

    // The most memory the steps may hold: beyond it the oldest steps go, down to three quarters
    // of it, though never one that redo would walk back to. 256 MiB unless set.
    static constexpr std::size_t kDefaultHistoryBytes = std::size_t{256} << 20;
    void SetHistoryLimit(std::size_t bytes);
    // The memory the steps hold now.
    std::size_t HistoryBytes() const { return memory_.Bytes(); }

    // Draws the drag's latest pointer position, if one waits: what the event loop does once per
    // pass during a drag.
    void DrawPendingDrag();

    // Makes the panel's texts and the view's choices, when they differ from those of the last
    // step, a step of their own with this name. The panel's Start calls it once it has drawn.
    void Record(const QString& name);
    // Records the texts and choices that a command has put in the panel and the view as a step
    // with this name and draws them as Start does: a step even when the drawing fails, none when
    // the user cancels it (the panel then tells DrawingCancelled). Returns whether the picture
    // was drawn.
    bool DrawStep(const QString& name);

    // A run of changes that merge into one step, numbered apart from every run before.
    int NewRun() { return ++lastRun_; }
    // Changes the view's choices (not the panel's texts) and draws as Start does: a step named
    // `name` of the run, which merges with the run's step before it. Nothing happens while
    // another step runs. Returns whether the picture was drawn, or needed no drawing.
    using ChoiceChange = std::function<void(TDraw3D&)>;
    bool ChangeChoices(const QString& name, int run, const ChoiceChange& change);

    // The picture took a new size, and the world window's fields the window fitted to it: the
    // last step's view takes that window, so that a new size is no step of its own, nor makes
    // the next Start one. Texts typed and not yet drawn are left for the next Start to record.
    void TakeNewWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TViewGestures(TControl_Panel& panel, TDraw3D& view);

    // Turns the view fields' texts into new ones; returns false when a text it needs is one
    // that the panel refuses. May throw a fault.
    using Change = std::function<bool(TViewTexts&)>;
    bool RunStep(const QString& name, int run, bool deriveTop, const Change& change);

    bool OnMouse(QMouseEvent* event);
    bool OnWheel(QWheelEvent* event);
    bool OnKey(QKeyEvent* event);
    void BeginDrag(QPoint at);
    void EndDrag();
    void Undo();
    void Redo();
    // Undoes or redoes one whole step.
    void Walk(void (QUndoStack::*move)());

    // What the view shows now, as a scene, sharing the boxes and grids of the last step's
    // scene when they are equal.
    Scene Shown() const;
    // Record for the texts and choices `now`, which the view may no longer show.
    void RecordScene(const QString& name, const Scene& now);
    // Pushes the step and drops the oldest steps when the history is then beyond its limit.
    void Push(TViewStep* step);
    void KeepWithinLimit();

    QPointer<TControl_Panel> panel_;
    TDraw3D* view_;
    // The view window and its picture, kept as plain widgets: their events come to the filter
    // also while the window is being destroyed, when it is a TDraw3D no more.
    QWidget* window_;
    QWidget* picture_;
    TStepMemory memory_; // counts what steps_ holds: declared first, destroyed after it
    std::size_t historyLimit_ = kDefaultHistoryBytes;
    QUndoStack steps_;
    Scene shown_; // the texts and choices that the step at the stack's index left
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    int lastRun_ = 0;
    bool inStep_ = false; // a step runs; the error box's own event loop may be running inside it

    // The drag: the texts and the point at the press, the latest point and the last one drawn.
    bool dragging_ = false;
    bool dragPending_ = false; // a draw of the latest point is queued for the event loop
    int dragRun_ = 0;
    TViewTexts pressTexts_;
    QPoint pressAt_;
    QPoint latestAt_;
    QPoint drawnAt_;

    // The wheel: notches close together are one run; after a failure the wheel is still until
    // it pauses.
    QElapsedTimer clock_;
    qint64 lastWheelMs_ = 0;
    int wheelRun_ = 0;
    bool wheelMovesEye_ = false;
    bool wheelFailed_ = false;

    // The keys: a held key's repeats are one run; after a failure its repeats are ignored.
    int keyRun_ = 0;
    int lastKey_ = 0;
    bool keyFailed_ = false;
};
