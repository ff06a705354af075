#include "scene_drop.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

QString DroppedSceneFile(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() &&
            url.toLocalFile().endsWith(QLatin1String(".spherebox"), Qt::CaseInsensitive))
            return url.toLocalFile();
    return {};
}

SceneDrop::SceneDrop(QList<QWidget*> windows, std::function<void(const QString&)> open,
                     QObject* parent)
    : QObject(parent), windows_(std::move(windows)), open_(std::move(open)) {
    for (QWidget* window : windows_)
        window->setAcceptDrops(true);
    // The fields take drops of their own; the application sees the drag before they do.
    qApp->installEventFilter(this);
}

bool SceneDrop::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !windows_.contains(widget->window()))
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QString file = DroppedSceneFile(drop->mimeData());
    if (file.isEmpty())
        return false;
    drop->acceptProposedAction();
    // Opened once the drop is over: the drag's source is not kept waiting on an error box.
    if (type == QEvent::Drop)
        QTimer::singleShot(0, this, [this, file] { open_(file); });
    return true;
}
