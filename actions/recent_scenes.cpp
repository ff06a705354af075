#include "recent_scenes.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace {

const QString kRecentKey = QStringLiteral("files/recent_scenes");

QSettings Settings() {
    return QSettings(QStringLiteral("spherebox"), QStringLiteral("spherebox"));
}

} // namespace

RecentScenes::RecentScenes(std::function<void(const QString&)> open, QObject* parent)
    : QObject(parent), open_(std::move(open)) {
    // A hand-edited list may hold empty, repeated or too many names.
    for (const QString& path : Settings().value(kRecentKey).toStringList())
        if (!path.isEmpty() && !files_.contains(path) && files_.size() < kMostScenes)
            files_ << path;
    menu_ = new QMenu(tr("Open &Recent"));
    // The menu is shared by whoever shows it and lives as long as the list.
    connect(this, &QObject::destroyed, menu_, &QObject::deleteLater);
    menu_->setToolTipsVisible(true);
    Rebuild();
}

void RecentScenes::Add(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    files_.removeAll(absolute);
    files_.prepend(absolute);
    while (files_.size() > kMostScenes)
        files_.removeLast();
    Remember();
}

void RecentScenes::Clear() {
    files_.clear();
    Remember();
}

void RecentScenes::Remember() {
    Settings().setValue(kRecentKey, files_);
    Rebuild();
}

void RecentScenes::Rebuild() {
    menu_->clear();
    for (qsizetype i = 0; i < files_.size(); ++i) {
        const QString path = files_[i];
        // A name's own & is no access key; the folder tells apart two files of one name.
        QString name = QFileInfo(path).fileName();
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = menu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        item->setToolTip(QDir::toNativeSeparators(path));
        // Queued, as Clear Menu is: what they do rebuilds the menu, and so deletes the item
        // whose signal is running.
        connect(
            item, &QAction::triggered, this, [this, path] { open_(path); }, Qt::QueuedConnection);
    }
    if (!files_.isEmpty())
        menu_->addSeparator();
    QAction* clear = menu_->addAction(tr("&Clear Menu"));
    clear->setEnabled(!files_.isEmpty());
    connect(clear, &QAction::triggered, this, &RecentScenes::Clear, Qt::QueuedConnection);
}
