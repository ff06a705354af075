#pragma once
// Open Recent: the last scenes opened or saved, newest first, remembered in the user's settings.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QMenu;

class RecentScenes : public QObject {
    Q_OBJECT
public:
    static constexpr int kMostScenes = 8;

    // Reads the list from the settings; a chosen item hands its file to `open`.
    RecentScenes(std::function<void(const QString&)> open, QObject* parent);

    // The files, newest first.
    QStringList Files() const { return files_; }
    // Puts the file first, once, and forgets the oldest beyond kMostScenes; remembered at once.
    void Add(const QString& path);
    // Forgets every file.
    void Clear();
    // The submenu: an item per file, with its number as access key, and Clear Menu.
    QMenu* Menu() const { return menu_; }

private:
    void Remember();
    void Rebuild();

    std::function<void(const QString&)> open_;
    QStringList files_;
    QMenu* menu_ = nullptr;
};
