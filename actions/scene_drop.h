#pragma once
// Opening a scene file dropped on either window.

#include <QObject>
#include <QString>
#include <functional>

class QMimeData;

// The first local scene file among the dropped data, if any.
QString DroppedSceneFile(const QMimeData* data);

// Watches drags over the given windows (their fields included) and hands a dropped scene file
// to `open`; other drags, such as text dragged into a field, go on as before.
class SceneDrop : public QObject {
public:
    SceneDrop(QList<QWidget*> windows, std::function<void(const QString&)> open, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QWidget*> windows_;
    std::function<void(const QString&)> open_;
};
