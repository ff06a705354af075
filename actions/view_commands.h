#pragma once
// The commands of the view window's context menu: scenes and pictures to and from files, the
// picture to the clipboard and the printer, how the view draws (the projection, smooth curves,
// guides and labels), the whole sphere in the world window, the picture fitted to the window, full
// screen and sharp, the boxes and grids of the scene, the panel and the end of the program. Each
// has its usual shortcut while the view window is active; Open and Save Scene, Exit and the switch
// between the windows also while the panel is. Shift+F10 and the Menu key open the menu from the
// keyboard.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <iterator>
#include <optional>

#include "picture_file.h"
#include "picture_options.h"
#include "scene.h"
#include "sharp_picture.h"

class BoxCommands;
class GridCommands;
class QAction;
class QActionGroup;
class QMenu;
class QPrinter;
class QWidget;
class RecentScenes;
class SceneDocument;
class TFitToWindow;
class TLensDial;
class TViewGestures;

class ViewCommands : public QObject {
    Q_OBJECT
public:
    // Adds the commands to the view window and the panel, which must exist; owned by the view.
    ViewCommands();

    QAction* OpenSceneAction() const { return openScene_; }
    QAction* SaveSceneAction() const { return saveScene_; }
    QAction* SavePictureAction() const { return savePicture_; }
    QAction* CopyPictureAction() const { return copyPicture_; }
    QAction* PrintAction() const { return print_; }
    QAction* ProjectionAction(TProjection projection) const {
        return projections_[static_cast<int>(projection)];
    }
    QAction* SmoothAction() const { return smooth_; }
    QAction* GuidesAction() const { return guides_; }
    QAction* LabelsAction() const { return labels_; }
    QAction* WholeSphereAction() const { return wholeSphere_; }
    // The Boxes submenu: boxes added, copied, deleted, made current and coloured.
    BoxCommands* Boxes() const { return boxes_; }
    // The Grids submenu: a floor and walls added, the grids edited and removed.
    GridCommands* Grids() const { return grids_; }
    QAction* FitToWindowAction() const { return fitToWindow_; }
    QAction* FullScreenAction() const { return fullScreen_; }
    QAction* SharpPictureAction() const { return sharpPicture_; }
    // The line widths of the sharp picture, thinnest first: one device pixel, then 1 to 3
    // logical pixels.
    QAction* LineWidthAction(int width) const { return lineWidths_[width]; }
    // The strip with the slider of the lens dial's k or Panini's d, and its keys [ and ].
    TLensDial* Dial() const { return dial_; }
    QAction* ShowPanelAction() const { return showPanel_; }
    QAction* ShowViewAction() const { return showView_; }
    QAction* ExitAction() const { return exit_; }
    QMenu* ContextMenu() const { return menu_; }
    TFitToWindow* Fit() const { return fit_; }
    // The scene's file and its unsaved changes, which Open, a drop, Exit and closing the view
    // window ask about before they are lost.
    SceneDocument* Document() const { return document_; }
    // The scenes last opened or saved.
    RecentScenes* Recent() const { return recent_; }

    // Changes a scene before it is taken; returns why it cannot, if so.
    using SceneAdjustment = std::function<std::optional<QString>(Scene&)>;

    // Reads the scene (an empty path: the panel's own texts), adjusts it and, when all of it
    // passes, puts it in the panel, brings the panel back and draws as Start does; otherwise
    // shows why and changes nothing. Returns whether the scene was taken.
    bool OpenScene(const QString& path, const SceneAdjustment& adjust = {});
    // Write the panel's texts or the picture; a failure is shown and leaves the old file as it
    // was. Return whether the file was written.
    bool SaveScene(const QString& path);
    // The picture as the view shows it, or drawn anew at the chosen size: a size of other
    // proportions gets the top edge that keeps them.
    bool SavePicture(const QString& path, PictureFormat format);
    bool SavePicture(const QString& path, PictureFormat format, const PictureChoice& choice);
    // Prints the picture on one page of the printer, as a PDF holds it; a failure is shown.
    // Returns whether the page was printed.
    bool Print(QPrinter& printer);
    // Puts the picture on the clipboard as an image.
    void CopyPicture();
    // Puts undo and redo of the gestures' steps at the head of the menu, and makes every scene
    // opened and every choice from the menu a step of theirs.
    void AddSteps(TViewGestures& gestures);

    // Makes the menu's marks and the view window's title tell the view's projection (with its
    // k or d), smooth curves, guides and labels, and the title how wide the last drawing's
    // picture looks; shows the dial for the lens and Panini, and hides it for the others; runs
    // after every drawing too.
    void ShowChoices();

    // The folder the file dialogs start in: the one last opened from or saved to, while it is
    // an ordinary folder.
    QString LastFolder() const;

    // Opens the menu as the keyboard asks for it: at the pointer when it is over the picture,
    // otherwise at the picture's centre.
    void PopUpMenuFromKeyboard();

private:
    void AskOpenScene();
    // Opens a scene file the user dropped or chose from Open Recent, once the changes of the
    // scene now may go.
    void OpenChosenScene(const QString& path);
    // Opens a scene file, if it is an ordinary file.
    void OpenSceneFile(const QString& path);
    // Save Scene: asks for the file and writes it; returns whether it was written.
    bool AskSaveScene();
    // Writes the scene to its file, or asks for one when it has none; returns whether it was
    // written.
    bool SaveToFile();
    // A file was opened from or saved to: it is the scene's file now, clean and recent.
    void TakeFile(const QString& path);
    void AskSavePicture();
    void AskPrint();
    void RememberFolder(const QString& path);
    void AddChoices();
    void AddFitCommands();
    // Turn Fit to Window on or off, or full screen, and remember Fit to Window in the user's
    // settings for the next start.
    void ChooseFit(bool on);
    void ChooseFullScreen(bool on);
    void AddSharpCommands();
    // Takes the menu's Sharp Picture and line width into the panel, which draws again, and
    // remembers them in the user's settings.
    void ChooseSharp();
    void AddWindowCommands();
    // Makes the marks of Fit to Window and Full Screen tell how the window stands.
    void ShowFit();
    // Takes the menu's marks into the view and draws again as Start does.
    void ChooseFromMenu(const QString& step);
    // Takes the dial's number into the view's lens or Panini and draws as Start does: a step,
    // which the later values of the same slider movement merge into.
    void ChooseDialValue(double value, bool continuing);
    // Writes the world window of the projection's whole image, for the eye's distance the panel
    // holds, into the window's fields and draws as Start does: one step.
    void ChooseWholeSphere();
    // Records the texts and choices put in the panel and the view since they held `before` as a
    // step named `step` and draws them as Start does. When the user cancels the drawing, puts
    // `before` back, runs `putBack` for the rest the command changed, shows the choices so again
    // and records nothing. Returns whether the change stays, drawn or failed.
    bool DrawStep(const QString& step, const Scene& before,
                  const std::function<void()>& putBack = {});
    QWidget* DialogParent() const;

    QAction* openScene_ = nullptr;
    QAction* saveScene_ = nullptr;
    QAction* savePicture_ = nullptr;
    QAction* copyPicture_ = nullptr;
    QAction* print_ = nullptr;
    QAction* projections_[std::size(kProjections)] = {};
    QAction* smooth_ = nullptr;
    QAction* guides_ = nullptr;
    QAction* labels_ = nullptr;
    QAction* wholeSphere_ = nullptr;
    BoxCommands* boxes_ = nullptr;
    GridCommands* grids_ = nullptr;
    QAction* fitToWindow_ = nullptr;
    QAction* fullScreen_ = nullptr;
    TFitToWindow* fit_ = nullptr;
    TLensDial* dial_ = nullptr;
    int dialRun_ = 0; // the run of undo steps that the slider's movement under way makes
    QAction* sharpPicture_ = nullptr;
    QAction* lineWidths_[TSharpPicture::kMaxLineWidth + 1] = {};
    QAction* showPanel_ = nullptr;
    QAction* showView_ = nullptr;
    QAction* exit_ = nullptr;
    QAction* keyboardMenu_ = nullptr;
    QMenu* menu_ = nullptr;
    SceneDocument* document_ = nullptr;
    RecentScenes* recent_ = nullptr;
    QString lastFolder_;
    QPointer<TViewGestures> gestures_;
};
