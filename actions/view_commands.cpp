#include "view_commands.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "error_box.h"
#include "image_view.h"
#include "picture_image.h"
#include "scene_drop.h"
#include "scene_file.h"
#include "scene_panel.h"

namespace {

const QString kSceneFilter = QStringLiteral("Spherebox scenes (*.spherebox)");
const QString kPngFilter = QStringLiteral("PNG images (*.png)");
const QString kSvgFilter = QStringLiteral("SVG drawings (*.svg)");
const QString kFolderKey = QStringLiteral("dialogs/folder");

QSettings Settings() {
    return QSettings(QStringLiteral("spherebox"), QStringLiteral("spherebox"));
}

void ShowError(const QString& message) {
    platform::ShowErrorBox(message.toStdString());
}

QAction* MakeAction(const QString& text, const QKeySequence& shortcut, QObject* parent) {
    auto* action = new QAction(text, parent);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

} // namespace

ViewCommands::ViewCommands() : QObject(Draw3D) {
    openScene_ = MakeAction(QStringLiteral("Open Scene..."), QKeySequence::Open, this);
    saveScene_ = MakeAction(QStringLiteral("Save Scene..."), QKeySequence::Save, this);
    savePicture_ = MakeAction(QStringLiteral("Save Picture..."),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this);
    copyPicture_ = MakeAction(QStringLiteral("Copy Picture"), QKeySequence::Copy, this);
    connect(openScene_, &QAction::triggered, this, &ViewCommands::AskOpenScene);
    connect(saveScene_, &QAction::triggered, this, &ViewCommands::AskSaveScene);
    connect(savePicture_, &QAction::triggered, this, &ViewCommands::AskSavePicture);
    connect(copyPicture_, &QAction::triggered, this, &ViewCommands::CopyPicture);

    Draw3D->addActions({openScene_, saveScene_, savePicture_, copyPicture_});
    // In the panel Ctrl+C stays the fields' copy.
    Control_Panel->addActions({openScene_, saveScene_});

    menu_ = new QMenu(Draw3D);
    menu_->addActions({openScene_, saveScene_, savePicture_});
    menu_->addSeparator();
    menu_->addAction(copyPicture_);
    AddChoices();
    // A closed panel only hides: this brings it back.
    menu_->addSeparator();
    showPanel_ = menu_->addAction(QStringLiteral("Show Control Panel"));
    connect(showPanel_, &QAction::triggered, Control_Panel, &TControl_Panel::ShowPanel);
    Draw3D->Image->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Draw3D->Image, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(Draw3D->Image->mapToGlobal(at)); });

    new SceneDrop(
        {Draw3D, Control_Panel}, [this](const QString& path) { OpenScene(path); }, this);

    lastFolder_ = Settings().value(kFolderKey).toString();
    if (lastFolder_.isEmpty() || !QFileInfo(lastFolder_).isDir())
        lastFolder_ = QDir::currentPath();
}

bool ViewCommands::OpenScene(const QString& path, const SceneAdjustment& adjust) {
    Scene scene;
    if (path.isEmpty()) {
        scene = TakeScene(*Control_Panel, *Draw3D);
    } else {
        const SceneReading reading = ReadSceneFile(path);
        if (!reading.scene) {
            ShowError(
                QStringLiteral("The scene \"%1\" cannot be opened: %2").arg(path, reading.error));
            return false;
        }
        scene = *reading.scene;
    }
    if (adjust)
        if (const std::optional<QString> error = adjust(scene)) {
            ShowError(*error);
            return false;
        }
    PutScene(*Control_Panel, *Draw3D, scene);
    ShowChoices();
    Control_Panel->ShowPanel();
    emit SceneOpened();
    Control_Panel->RunStart();
    return true;
}

bool ViewCommands::SaveScene(const QString& path) {
    if (const std::optional<QString> error =
            WriteSceneFile(path, TakeScene(*Control_Panel, *Draw3D))) {
        ShowError(QStringLiteral("The scene cannot be saved to \"%1\": %2").arg(path, *error));
        return false;
    }
    return true;
}

bool ViewCommands::SavePicture(const QString& path, PictureFormat format) {
    if (const std::optional<QString> error = WritePictureFile(path, format, *Draw3D)) {
        ShowError(QStringLiteral("The picture cannot be saved to \"%1\": %2").arg(path, *error));
        return false;
    }
    return true;
}

void ViewCommands::AddUndo(QAction* undo, QAction* redo) {
    QAction* first = menu_->actions().value(0);
    menu_->insertActions(first, {undo, redo});
    menu_->insertSeparator(first);
}

void ViewCommands::CopyPicture() {
    QApplication::clipboard()->setImage(PictureImage(Draw3D->Image->Picture()));
}

void ViewCommands::AddChoices() {
    menu_->addSeparator();
    QMenu* projectionMenu = menu_->addMenu(QStringLiteral("Projection"));
    auto* group = new QActionGroup(this);
    int key = Qt::Key_1;
    for (const TProjection projection : kProjections) {
        QString name = QString::fromLatin1(ProjectionName(projection));
        name[0] = name[0].toUpper();
        QAction* action = MakeAction(name, QKeySequence(key++), this);
        action->setCheckable(true);
        group->addAction(action);
        projections_[static_cast<int>(projection)] = action;
        connect(action, &QAction::triggered, this, &ViewCommands::ChooseFromMenu);
    }
    projectionMenu->addActions(group->actions());
    smooth_ = MakeAction(QStringLiteral("Smooth Curves"), QKeySequence(Qt::Key_S), this);
    guides_ = MakeAction(QStringLiteral("Guides"), QKeySequence(Qt::Key_G), this);
    for (QAction* flag : {smooth_, guides_}) {
        flag->setCheckable(true);
        connect(flag, &QAction::triggered, this, &ViewCommands::ChooseFromMenu);
        menu_->addAction(flag);
    }
    Draw3D->addActions(group->actions());
    Draw3D->addActions({smooth_, guides_});
    ShowChoices();
}

void ViewCommands::ShowChoices() {
    for (const TProjection projection : kProjections)
        ProjectionAction(projection)->setChecked(projection == Draw3D->Projection);
    smooth_->setChecked(Draw3D->Smooth);
    guides_->setChecked(Draw3D->Guides);
    // The default keeps the title it always had.
    QString title = QStringLiteral("Sphere Projection of Box");
    if (Draw3D->Projection != TProjection::Orthographic)
        title += QStringLiteral(" - ") + QString::fromLatin1(ProjectionName(Draw3D->Projection));
    Draw3D->setWindowTitle(title);
}

void ViewCommands::ChooseFromMenu() {
    for (const TProjection projection : kProjections)
        if (ProjectionAction(projection)->isChecked())
            Draw3D->Projection = projection;
    Draw3D->Smooth = smooth_->isChecked();
    Draw3D->Guides = guides_->isChecked();
    ShowChoices();
    Control_Panel->RunStart();
}

QWidget* ViewCommands::DialogParent() const {
    QWidget* active = QApplication::activeWindow();
    return active ? active : Draw3D;
}

void ViewCommands::RememberFolder(const QString& path) {
    lastFolder_ = QFileInfo(path).absolutePath();
    Settings().setValue(kFolderKey, lastFolder_);
}

void ViewCommands::AskOpenScene() {
    const QString path = QFileDialog::getOpenFileName(DialogParent(), QStringLiteral("Open Scene"),
                                                      lastFolder_, kSceneFilter);
    if (path.isEmpty())
        return;
    RememberFolder(path);
    OpenScene(path);
}

void ViewCommands::AskSaveScene() {
    QString path = QFileDialog::getSaveFileName(DialogParent(), QStringLiteral("Save Scene"),
                                                lastFolder_, kSceneFilter);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".spherebox");
    RememberFolder(path);
    SaveScene(path);
}

void ViewCommands::AskSavePicture() {
    QString filter = kPngFilter;
    QString path =
        QFileDialog::getSaveFileName(DialogParent(), QStringLiteral("Save Picture"), lastFolder_,
                                     kPngFilter + QStringLiteral(";;") + kSvgFilter, &filter);
    if (path.isEmpty())
        return;
    // The name's extension wins; without one, the chosen filter gives it.
    std::optional<PictureFormat> format = PictureFormatOf(path);
    if (!format) {
        format = filter == kSvgFilter ? PictureFormat::Svg : PictureFormat::Png;
        path += *format == PictureFormat::Svg ? QStringLiteral(".svg") : QStringLiteral(".png");
    }
    RememberFolder(path);
    SavePicture(path, *format);
}
