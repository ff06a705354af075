#include "drawing_progress.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <algorithm>

#include "Graph3d_2005.h"

namespace {
int gShowAfterMs = 500;             // a drawing shorter than this shows no dialog
constexpr qint64 kTellEveryMs = 20; // the dialog, and with it the windows, repaint this often
} // namespace

void TDrawingProgress::SetShowAfter(int milliseconds) {
    gShowAfterMs = milliseconds;
}

TDrawingProgress::TDrawingProgress(TDraw3D& view, const QString& label, QWidget* parent)
    : view_(view),
      dialog_(label, QCoreApplication::translate("TDrawingProgress", "Cancel"), 0, 1, parent) {
    dialog_.setWindowTitle(QCoreApplication::translate("TDrawingProgress", "Drawing"));
    dialog_.setWindowModality(Qt::ApplicationModal);
    dialog_.setMinimumDuration(gShowAfterMs);
    dialog_.setAutoReset(false);
    // Starts the dialog's clock: it shows itself once the drawing has run long enough.
    dialog_.setValue(0);
    clock_.start();
    activeBefore_ = QApplication::activeWindow();
    view_.Progress = this;
}

TDrawingProgress::~TDrawingProgress() {
    view_.Progress = nullptr;
    // The keys go back to the window that had them before the dialog took them.
    if (dialog_.isVisible()) {
        dialog_.hide();
        if (activeBefore_ && activeBefore_->isVisible())
            activeBefore_->activateWindow();
    }
}

// Between the told points the drawing goes on untouched; the dialog, once shown, runs the
// event loop when told.
void TDrawingProgress::Drawn(int done, int total) {
    const qint64 now = clock_.elapsed();
    if (now - toldMs_ < kTellEveryMs)
        return;
    toldMs_ = now;
    if (dialog_.maximum() != total)
        dialog_.setMaximum(total);
    dialog_.setValue(std::min(done, total - 1)); // the dialog closes at the end, not before
    if (dialog_.isVisible())
        QCoreApplication::processEvents();
    if (dialog_.wasCanceled())
        throw TDrawingCancelled();
}
