#pragma once
// Watches for the progress dialog of a drawing: notes that it showed and what the view window
// painted while it stood, and cancels it when told to.

#include <QApplication>
#include <QImage>
#include <QProgressDialog>
#include <QTimer>

#include "Graph3d_2005.h"
#include "image_view.h"

class ProgressWatch {
public:
    explicit ProgressWatch(bool cancel) : cancel_(cancel) {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this] { Look(); });
        poll_.start();
    }
    int Shown() const { return shown_; }
    // The view window as it was painted while the dialog stood.
    const QImage& Painted() const { return painted_; }

private:
    void Look() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QProgressDialog*>(widget);
            if (!dialog || !dialog->isVisible() || dialog == seen_)
                continue;
            seen_ = dialog;
            ++shown_;
            painted_ = Draw3D->Image->grab().toImage();
            if (cancel_)
                dialog->cancel();
        }
    }

    bool cancel_;
    QTimer poll_;
    QProgressDialog* seen_ = nullptr;
    int shown_ = 0;
    QImage painted_;
};
