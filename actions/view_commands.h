#pragma once
// The commands of the view window's context menu: scenes and pictures to and from files, the
// picture to the clipboard, and how the view draws: the projection, smooth curves and guides. Each
// has its usual shortcut while the view window is active; Open and Save Scene also while the
// panel is.

#include <QObject>
#include <QString>
#include <functional>
#include <iterator>
#include <optional>

#include "picture_file.h"
#include "scene.h"

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

class ViewCommands : public QObject {
    Q_OBJECT
public:
    // Adds the commands to the view window and the panel, which must exist; owned by the view.
    ViewCommands();

    QAction* OpenSceneAction() const { return openScene_; }
    QAction* SaveSceneAction() const { return saveScene_; }
    QAction* SavePictureAction() const { return savePicture_; }
    QAction* CopyPictureAction() const { return copyPicture_; }
    QAction* ProjectionAction(TProjection projection) const {
        return projections_[static_cast<int>(projection)];
    }
    QAction* SmoothAction() const { return smooth_; }
    QAction* GuidesAction() const { return guides_; }
    QAction* ShowPanelAction() const { return showPanel_; }
    QMenu* ContextMenu() const { return menu_; }

    // Changes a scene before it is taken; returns why it cannot, if so.
    using SceneAdjustment = std::function<std::optional<QString>(Scene&)>;

    // Reads the scene (an empty path: the panel's own texts), adjusts it and, when all of it
    // passes, puts it in the panel, brings the panel back and draws as Start does; otherwise
    // shows why and changes nothing. Returns whether the scene was taken.
    bool OpenScene(const QString& path, const SceneAdjustment& adjust = {});
    // Write the panel's texts or the picture; a failure is shown and leaves the old file as it
    // was. Return whether the file was written.
    bool SaveScene(const QString& path);
    bool SavePicture(const QString& path, PictureFormat format);
    // Puts the picture on the clipboard as an image.
    void CopyPicture();
    // Puts undo and redo of the view's changes at the head of the menu.
    void AddUndo(QAction* undo, QAction* redo);

signals:
    // A scene was taken into the panel.
    void SceneOpened();

public:
    // Makes the menu's marks and the view window's title tell the view's projection, smooth
    // curves and guides.
    void ShowChoices();

    // The folder the file dialogs start in: the one last used.
    QString LastFolder() const { return lastFolder_; }

private:
    void AskOpenScene();
    void AskSaveScene();
    void AskSavePicture();
    void RememberFolder(const QString& path);
    void AddChoices();
    // Takes the menu's marks into the view and draws again as Start does.
    void ChooseFromMenu();
    QWidget* DialogParent() const;

    QAction* openScene_ = nullptr;
    QAction* saveScene_ = nullptr;
    QAction* savePicture_ = nullptr;
    QAction* copyPicture_ = nullptr;
    QAction* projections_[std::size(kProjections)] = {};
    QAction* smooth_ = nullptr;
    QAction* guides_ = nullptr;
    QAction* showPanel_ = nullptr;
    QMenu* menu_ = nullptr;
    QString lastFolder_;
};
