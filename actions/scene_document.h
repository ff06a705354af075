#pragma once
// The scene as a document: the file it was last opened from or saved to, whether it has changed
// since, and the question asked before a change would be lost by opening another scene or ending
// the program.

#include <QObject>
#include <QString>
#include <functional>

#include "scene.h"

class QWidget;

class SceneDocument : public QObject {
    Q_OBJECT
public:
    enum class Answer { Save, Discard, Cancel };
    // Asks what to do with the changes of the scene in the file `name` (empty: never saved).
    using Asker = std::function<Answer(const QString& name)>;
    // Saves the scene, to its file or to one the user picks; returns whether it was written.
    using Saver = std::function<bool()>;

    // Takes the panel's scene now as the clean one, with no file. Guards the panel's Exit and the
    // view window's close; both windows must exist.
    SceneDocument(Saver save, QObject* parent);

    // The file last opened or saved, empty before the first.
    QString Path() const { return path_; }
    // Whether the panel's scene differs from the one last opened or saved, or at start-up.
    bool IsModified() const;
    // The panel's scene now is the one of the file at `path`; empty: no file, as at start-up.
    void TakeAsClean(const QString& path);
    // The file and the clean scene, as an opening that is taken back puts them back.
    struct Kept {
        Scene clean;
        QString path;
    };
    Kept Keep() const { return {clean_, path_}; }
    void PutBack(const Kept& kept);

    // Whether what the scene holds may go: it is clean, or the user saved it or chose to discard
    // its changes. Without an asker nothing is asked and it may always go.
    bool MayDiscard();
    void SetAsker(Asker asker) { ask_ = std::move(asker); }
    // The question as a modal box over `parent`: Save (the default), Discard or Cancel.
    static Answer AskInBox(QWidget* parent, const QString& name);

    // The view window's title made of `title`: once there is a file, its name and the place of
    // the mark of unsaved changes before it; `title` itself before.
    QString Title(const QString& title) const;
    // Makes the view window's mark of unsaved changes tell whether there are any.
    void ShowModified();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The scene as it counts for changes: the top edge is worked out from the others and the
    // picture's size, and a new size is no change of the user's.
    static Scene Compared(Scene scene);

    Saver save_;
    Asker ask_;
    Scene clean_;
    QString path_;
};
