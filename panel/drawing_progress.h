#pragma once
// A long drawing's progress in a dialog with Cancel, shown once the drawing has run half a
// second. Meanwhile the windows keep repainting, and input goes to the dialog alone.

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

#include "draw_progress.h"

class TDraw3D;

class TDrawingProgress final : public TDrawProgress {
public:
    // Told by `view`'s drawings while this lives; the dialog says `label`.
    TDrawingProgress(TDraw3D& view, const QString& label, QWidget* parent);
    ~TDrawingProgress();
    TDrawingProgress(const TDrawingProgress&) = delete;
    TDrawingProgress& operator=(const TDrawingProgress&) = delete;

    void Drawn(int done, int total) override;
    // How long a drawing runs before its dialog shows, half a second unless set: a test sets 0,
    // so that its drawing shows the dialog whatever the machine's speed.
    static void SetShowAfter(int milliseconds);
    // The dialog, for a test to find and cancel.
    QProgressDialog& Dialog() { return dialog_; }

private:
    TDraw3D& view_;
    QProgressDialog dialog_;
    QElapsedTimer clock_;
    qint64 toldMs_ = 0; // when the dialog was last told
    QPointer<QWidget> activeBefore_;
};
