#include "mouse_release.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>
#include <utility>

namespace platform {

namespace {

// Watches every event of the application for the moment the last button has come up. A move or
// a key with no button held also ends the wait, in case the release itself went elsewhere.
class ReleaseWatch : public QObject {
public:
    ReleaseWatch(QObject* context, std::function<void()> action)
        : QObject(context), action_(std::move(action)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
            break;
        default:
            return QObject::eventFilter(watched, event);
        }
        if (done_ || QGuiApplication::mouseButtons() != Qt::NoButton)
            return QObject::eventFilter(watched, event);
        // The event itself is still on its way to the widget: the action comes after it.
        done_ = true;
        QCoreApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(0, parent(), std::move(action_));
        deleteLater();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
    bool done_ = false;
};

} // namespace

void AfterMouseRelease(QObject* context, std::function<void()> action) {
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
        QTimer::singleShot(0, context, std::move(action));
    else
        new ReleaseWatch(context, std::move(action));
}

} // namespace platform
