#include "view_commands.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QCursor>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <cmath>
#include <memory>
#include <optional>

#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "angle_of_view.h"
#include "box_commands.h"
#include "drawing_progress.h"
#include "error_box.h"
#include "field_text.h"
#include "file_dialog.h"
#include "fit_to_window.h"
#include "grid_commands.h"
#include "grid_dialog.h"
#include "image_view.h"
#include "lens_dial.h"
#include "number_text.h"
#include "picture_image.h"
#include "recent_scenes.h"
#include "scene_caption.h"
#include "scene_document.h"
#include "scene_drop.h"
#include "scene_file.h"
#include "scene_panel.h"
#include "view_gestures.h"
#include "whole_drawing.h"
#include "whole_sphere.h"
#include "window_action.h"

namespace {

const QString kSceneFilter = QStringLiteral("Spherebox scenes (*.spherebox)");
const QString kPngFilter = QStringLiteral("PNG images (*.png)");
const QString kJpegFilter = QStringLiteral("JPEG images (*.jpg *.jpeg)");
const QString kSvgFilter = QStringLiteral("SVG drawings (*.svg)");
const QString kPdfFilter = QStringLiteral("PDF documents (*.pdf)");
const QString kFolderKey = QStringLiteral("dialogs/folder");
const QString kFitKey = QStringLiteral("view/fit_to_window");
const QString kSharpKey = QStringLiteral("view/sharp_picture");
const QString kLineWidthKey = QStringLiteral("view/line_width");

QSettings Settings() {
    return QSettings(QStringLiteral("spherebox"), QStringLiteral("spherebox"));
}

void ShowError(const QString& message) {
    platform::ShowErrorBox(message.toStdString());
}

// Access keys of the projections' names in their submenu, each letter unique there.
constexpr const char* kProjectionMnemonics[] = {
    "&Orthographic", "Equi&solid",       "&Equidistant", "S&tereographic", "&Rectilinear",
    "&Cylindrical",  "E&quirectangular", "&Mercator",    "&Panini",        "Lens &Dial"};
static_assert(std::size(kProjectionMnemonics) == std::size(kProjections));

// The view window's title: the program's, and for a projection other than the default, which
// keeps the title it always had, the projection with its k or d and how wide the picture looks from
// the eye, in whole degrees, as the last drawing placed the eye and the world window.
QString ViewTitle(const TDraw3D& view) {
    QString title = QStringLiteral("Sphere Projection of Box");
    if (view.Projection == TProjection::Orthographic)
        return title;
    title += QStringLiteral(" - ") + ProjectionText(view.Projection, view.LensK, view.PaniniD);
    const double radius = std::hypot(view.Eye.x, view.Eye.y, view.Eye.z) - 1;
    const double degrees =
        HorizontalAngleOfView(view.Projection, radius, view.X1, view.X2, view.PaniniD, view.LensK);
    if (!std::isnan(degrees))
        title += QStringLiteral(", %1%2 wide").arg(std::lround(degrees)).arg(QChar(0x00B0));
    return title;
}

// The dial's k that draws the same picture as the radially symmetric projection, if it is one.
std::optional<double> LensKOf(TProjection projection) {
    switch (projection) {
    case TProjection::Rectilinear:
        return 1;
    case TProjection::Stereographic:
        return 0.5;
    case TProjection::Equidistant:
        return 0;
    case TProjection::Equisolid:
        return -0.5;
    case TProjection::Orthographic:
        return -1;
    default:
        return std::nullopt;
    }
}

// The colour the user picks in the colour dialog, starting from `now`; nothing when cancelled.
std::optional<QColor> AskColor(const QColor& now, QWidget* parent, const QString& title) {
    const QColor chosen = QColorDialog::getColor(now, parent, title);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

// Activates the window a command came from again, after the command brought the panel forward
// or a dialog took the keys: the window gives them to the control that had them.
void GiveKeysBack(const QPointer<QWidget>& origin) {
    if (!origin || !origin->isVisible() || QApplication::activeWindow() == origin)
        return;
    origin->raise();
    origin->activateWindow();
}

// A picture drawn anew in a view of its own, with every line it draws gathered.
struct DrawnAnew {
    std::unique_ptr<TDraw3D> view;
    std::unique_ptr<TWholeDrawing> whole; // ends before the view it gathers from
    bool cancelled = false;               // the user stopped the drawing: nothing to write
};

// Draws the panel's picture anew at `size`, with the top edge that keeps its proportions when
// `deriveTop`; returns the fault's text when it cannot.
std::optional<std::string> DrawAnew(QSize size, bool deriveTop, DrawnAnew& anew) {
    return platform::CatchError([&] {
        anew.view = std::make_unique<TDraw3D>();
        anew.whole = std::make_unique<TWholeDrawing>(anew.view->Drawn);
        anew.view->CopyChoices(*Draw3D);
        anew.view->SetImageSize(size.width(), size.height());
        TDrawingProgress progress(*anew.view, QStringLiteral("Drawing the picture..."), Draw3D);
        try {
            Control_Panel->DrawInto(*anew.view, deriveTop);
        } catch (const TDrawingCancelled&) {
            anew.cancelled = true;
        }
    });
}

} // namespace

ViewCommands::ViewCommands() : QObject(Draw3D) {
    // Before any drawing, whose title names the scene's file.
    document_ = new SceneDocument([this] { return SaveToFile(); }, this);
    recent_ = new RecentScenes(
        [this](const QString& path) {
            const QPointer<QWidget> origin = QApplication::activeWindow();
            OpenChosenScene(path);
            GiveKeysBack(origin);
        },
        this);
    openScene_ =
        platform::MakeWindowAction(QStringLiteral("&Open Scene..."), QKeySequence::Open, this);
    saveScene_ =
        platform::MakeWindowAction(QStringLiteral("Save Sce&ne..."), QKeySequence::Save, this);
    savePicture_ = platform::MakeWindowAction(QStringLiteral("Save &Picture..."),
                                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this);
    copyPicture_ =
        platform::MakeWindowAction(QStringLiteral("&Copy Picture"), QKeySequence::Copy, this);
    print_ = platform::MakeWindowAction(QStringLiteral("Pr&int..."),
                                        QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(print_, &QAction::triggered, this, &ViewCommands::AskPrint);
    connect(openScene_, &QAction::triggered, this, &ViewCommands::AskOpenScene);
    connect(saveScene_, &QAction::triggered, this, &ViewCommands::AskSaveScene);
    connect(savePicture_, &QAction::triggered, this, &ViewCommands::AskSavePicture);
    connect(copyPicture_, &QAction::triggered, this, &ViewCommands::CopyPicture);

    Draw3D->addActions({openScene_, saveScene_, savePicture_, copyPicture_, print_});
    // In the panel Ctrl+C stays the fields' copy.
    Control_Panel->addActions({openScene_, saveScene_});

    menu_ = new QMenu(Draw3D);
    menu_->addActions({openScene_, saveScene_, savePicture_});
    menu_->addSeparator();
    menu_->addActions({copyPicture_, print_});
    dial_ = new TLensDial(*Draw3D, this);
    connect(dial_, &TLensDial::Turned, this, &ViewCommands::ChooseDialValue);
    AddChoices();
    AddFitCommands();
    AddSharpCommands();
    AddWindowCommands();
    Draw3D->Image->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Draw3D->Image, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(Draw3D->Image->mapToGlobal(at)); });

    new SceneDrop(
        {Draw3D, Control_Panel},
        [this](const QString& path) {
            const QPointer<QWidget> origin = QApplication::activeWindow();
            OpenChosenScene(path);
            GiveKeysBack(origin);
        },
        this);

    // The title tells how wide the picture looks, which every drawing may change.
    connect(Control_Panel, &TControl_Panel::Drawn, this, &ViewCommands::ShowChoices);

    lastFolder_ = Settings().value(kFolderKey).toString();
    if (Settings().value(kFitKey, false).toBool())
        fit_->SetOn(true);
}

// The picture fitted to the window, and full screen; not part of a scene, but of the user's
// screen, and so kept in the user's settings rather than in scene files or the history.
void ViewCommands::AddFitCommands() {
    fit_ = new TFitToWindow(*Control_Panel, *Draw3D, this);
    fitToWindow_ =
        platform::MakeWindowChoice(QStringLiteral("&Fit to Window"), QKeySequence(Qt::Key_F), this);
    fullScreen_ =
        platform::MakeWindowChoice(QStringLiteral("Full Scr&een"), QKeySequence(Qt::Key_F11), this);
    connect(fitToWindow_, &QAction::triggered, this, &ViewCommands::ChooseFit);
    connect(fullScreen_, &QAction::triggered, this, &ViewCommands::ChooseFullScreen);
    // The window manager may change the window too: leave full screen by a key of its own, say.
    connect(fit_, &TFitToWindow::StateChanged, this, &ViewCommands::ShowFit);
    menu_->addSeparator();
    menu_->addActions({fitToWindow_, fullScreen_});
    Draw3D->addActions({fitToWindow_, fullScreen_});
    // Escape leaves full screen, as in every desktop program; otherwise it is left to others.
    QAction* leave =
        platform::MakeWindowAction(tr("Leave Full Screen"), QKeySequence(Qt::Key_Escape), this);
    connect(leave, &QAction::triggered, this, [this] {
        if (fit_->IsFullScreen())
            ChooseFullScreen(false);
    });
    Draw3D->addAction(leave);
    ShowFit();
}

void ViewCommands::ShowFit() {
    fitToWindow_->setChecked(fit_->IsOn());
    fullScreen_->setChecked(fit_->IsFullScreen());
}

void ViewCommands::ChooseFit(bool on) {
    fit_->SetOn(on);
    ShowFit();
    Settings().setValue(kFitKey, fit_->IsOn());
}

void ViewCommands::ChooseFullScreen(bool on) {
    fit_->SetFullScreen(on);
    ShowFit();
    Settings().setValue(kFitKey, fit_->IsOn());
}

// The sharp picture, like Fit to Window, belongs to the user's screen and settings, not to scenes
// or the history.
void ViewCommands::AddSharpCommands() {
    sharpPicture_ =
        platform::MakeWindowChoice(QStringLiteral("S&harp Picture"), QKeySequence(Qt::Key_H), this);
    QMenu* widthMenu = new QMenu(QStringLiteral("Line &Width"), menu_);
    auto* group = new QActionGroup(this);
    const QString names[] = {QStringLiteral("&Thinnest"), QStringLiteral("&1 Pixel"),
                             QStringLiteral("&2 Pixels"), QStringLiteral("&3 Pixels")};
    static_assert(std::size(names) == TSharpPicture::kMaxLineWidth + 1);
    for (int width = 0; width <= TSharpPicture::kMaxLineWidth; ++width) {
        lineWidths_[width] = new QAction(names[width], this);
        lineWidths_[width]->setCheckable(true);
        group->addAction(lineWidths_[width]);
        // Only the sharp picture has widths: a width chosen turns it on.
        connect(lineWidths_[width], &QAction::triggered, this, [this] {
            sharpPicture_->setChecked(true);
            ChooseSharp();
        });
    }
    widthMenu->addActions(group->actions());
    connect(sharpPicture_, &QAction::triggered, this, &ViewCommands::ChooseSharp);
    menu_->addAction(sharpPicture_);
    menu_->addMenu(widthMenu);
    Draw3D->addAction(sharpPicture_);

    const QSettings settings = Settings();
    sharpPicture_->setChecked(settings.value(kSharpKey, false).toBool());
    const int width = settings.value(kLineWidthKey, TSharpPicture::kDevicePixel).toInt();
    lineWidths_[width >= 0 && width <= TSharpPicture::kMaxLineWidth ? width : 0]->setChecked(true);
    if (sharpPicture_->isChecked())
        Control_Panel->SetSharp(true, width);
}

void ViewCommands::ChooseSharp() {
    int width = TSharpPicture::kDevicePixel;
    for (int w = 0; w <= TSharpPicture::kMaxLineWidth; ++w)
        if (lineWidths_[w]->isChecked())
            width = w;
    Control_Panel->SetSharp(sharpPicture_->isChecked(), width);
    QSettings settings = Settings();
    settings.setValue(kSharpKey, sharpPicture_->isChecked());
    settings.setValue(kLineWidthKey, width);
}

// The panel, the view and the end of the program, within reach of the keyboard from both
// windows: F9 goes from either window to the other.
void ViewCommands::AddWindowCommands() {
    menu_->addSeparator();
    // A closed panel only hides: this brings it back.
    showPanel_ = platform::MakeWindowAction(QStringLiteral("Show Control Pane&l"),
                                            QKeySequence(Qt::Key_F9), this);
    connect(showPanel_, &QAction::triggered, Control_Panel, &TControl_Panel::ShowPanel);
    showView_ = platform::MakeWindowAction(QStringLiteral("Show View Window"),
                                           QKeySequence(Qt::Key_F9), this);
    connect(showView_, &QAction::triggered, this, [] {
        Draw3D->setWindowState(Draw3D->windowState() & ~Qt::WindowMinimized);
        Draw3D->raise();
        Draw3D->activateWindow();
    });
    exit_ = platform::MakeWindowAction(QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_Q),
                                       this);
    // Exactly what the panel's Exit button does.
    connect(exit_, &QAction::triggered, Control_Panel->Exit_Button, &QPushButton::click);
    keyboardMenu_ = new QAction(QStringLiteral("Open the Menu"), this);
    keyboardMenu_->setShortcuts(
        {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)});
    keyboardMenu_->setShortcutContext(Qt::WindowShortcut);
    connect(keyboardMenu_, &QAction::triggered, this, &ViewCommands::PopUpMenuFromKeyboard);
    menu_->addActions({showPanel_, exit_});
    Draw3D->addActions({showPanel_, exit_, keyboardMenu_});
    Control_Panel->addActions({showView_, exit_});
}

void ViewCommands::PopUpMenuFromKeyboard() {
    QWidget* const picture = Draw3D->Image;
    const QPoint pointer = picture->mapFromGlobal(QCursor::pos());
    const QPoint at = picture->rect().contains(pointer) ? pointer : picture->rect().center();
    menu_->popup(picture->mapToGlobal(at));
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
    const Scene before = TakeScene(*Control_Panel, *Draw3D);
    const SceneDocument::Kept kept = document_->Keep();
    PutScene(*Control_Panel, *Draw3D, scene);
    // The scene as opened is the file's, clean; the panel's own texts have no file.
    document_->TakeAsClean(path);
    ShowChoices();
    Control_Panel->ShowPanel();
    // A step even when the drawing then fails: undo takes back an Open made by mistake.
    if (!DrawStep(QStringLiteral("Open Scene"), before,
                  [this, &kept] { document_->PutBack(kept); }))
        return false;
    // Only a file that stays open is recent.
    if (!path.isEmpty())
        recent_->Add(path);
    return true;
}

bool ViewCommands::DrawStep(const QString& step, const Scene& before,
                            const std::function<void()>& putBack) {
    if (gestures_)
        gestures_->DrawStep(step);
    else
        Control_Panel->RunStart();
    if (!Control_Panel->DrawingCancelled())
        return true;
    // The picture and what the drawing wrote are back already; the command's own changes follow.
    PutScene(*Control_Panel, *Draw3D, before);
    if (putBack)
        putBack();
    ShowChoices();
    return false;
}

bool ViewCommands::SaveScene(const QString& path) {
    if (const std::optional<QString> error =
            WriteSceneFile(path, TakeScene(*Control_Panel, *Draw3D))) {
        ShowError(QStringLiteral("The scene cannot be saved to \"%1\": %2").arg(path, *error));
        return false;
    }
    TakeFile(path);
    ShowChoices();
    return true;
}

void ViewCommands::TakeFile(const QString& path) {
    document_->TakeAsClean(path);
    recent_->Add(path);
}

bool ViewCommands::SaveToFile() {
    const QString path = document_->Path();
    if (path.isEmpty())
        return AskSaveScene();
    return SaveScene(path);
}

bool ViewCommands::SavePicture(const QString& path, PictureFormat format) {
    PictureChoice plain;
    plain.size = QSize(Draw3D->Image->Picture().Width(), Draw3D->Image->Picture().Height());
    plain.page = DefaultPageSize();
    return SavePicture(path, format, plain);
}

bool ViewCommands::SavePicture(const QString& path, PictureFormat format,
                               const PictureChoice& choice) {
    const QString failure = QStringLiteral("The picture cannot be saved to \"%1\": %2");
    const QSize shown(Draw3D->Image->Picture().Width(), Draw3D->Image->Picture().Height());
    // Another size is drawn anew there, in a view of its own, so that its curves are traced at
    // its own pixels; so is a drawing of more lines than the view window's record holds, gathered
    // whole. The view window stays as it is.
    DrawnAnew anew;
    if (choice.size != shown || Draw3D->Drawn.Overflowed()) {
        const bool otherProportions = static_cast<qint64>(choice.size.width()) * shown.height() !=
                                      static_cast<qint64>(choice.size.height()) * shown.width();
        // A large raster may not find its memory: that too is a failure to say, not to throw.
        if (const std::optional<std::string> fault =
                DrawAnew(choice.size, otherProportions, anew)) {
            ShowError(failure.arg(path, QString::fromStdString(*fault)));
            return false;
        }
        if (anew.cancelled)
            return false; // the old file, if any, stays
    }
    const PageOptions page{
        choice.page, choice.caption ? SceneCaption(TakeScene(*Control_Panel, *Draw3D)) : QString()};
    if (const std::optional<QString> error =
            anew.view
                ? WritePictureFile(path, format, *anew.view, choice.style, page, anew.whole.get())
                : WritePictureFile(path, format, *Draw3D, choice.style, page)) {
        ShowError(failure.arg(path, *error));
        return false;
    }
    return true;
}

void ViewCommands::AskPrint() {
    const platform::Raster& raster = Draw3D->Image->Picture();
    const PictureChoice choice = RememberedPictureChoice(QSize(raster.Width(), raster.Height()));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(PageLayoutFor(choice.page, raster.Width(), raster.Height()));
    QPrintDialog dialog(&printer, DialogParent());
    if (dialog.exec() == QDialog::Accepted)
        Print(printer);
}

bool ViewCommands::Print(QPrinter& printer) {
    const platform::Raster& raster = Draw3D->Image->Picture();
    const PictureChoice choice = RememberedPictureChoice(QSize(raster.Width(), raster.Height()));
    // A drawing of more lines than the view window's record holds is drawn anew, gathered whole.
    DrawnAnew anew;
    if (Draw3D->Drawn.Overflowed())
        if (const std::optional<std::string> fault =
                DrawAnew(QSize(raster.Width(), raster.Height()), false, anew)) {
            ShowError(QStringLiteral("The picture cannot be printed: %1")
                          .arg(QString::fromStdString(*fault)));
            return false;
        }
    if (anew.cancelled)
        return false;
    const TPathRecord& drawing =
        anew.whole ? static_cast<const TPathRecord&>(*anew.whole) : Draw3D->Drawn;
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowError(QStringLiteral("The picture cannot be printed: the printer did not start"));
        return false;
    }
    // The page as a PDF has it: lines as wide as on the picture, smooth, and the caption.
    PaintOnPage(painter, QRectF(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size()),
                drawing, raster.Width(), raster.Height(), {true, choice.style.lineWidth},
                choice.caption ? SceneCaption(TakeScene(*Control_Panel, *Draw3D)) : QString());
    if (!painter.end()) {
        ShowError(QStringLiteral("The picture could not be printed to the end"));
        return false;
    }
    return true;
}

void ViewCommands::AddSteps(TViewGestures& gestures) {
    gestures_ = &gestures;
    QAction* first = menu_->actions().value(0);
    menu_->insertActions(first, {gestures.UndoAction(), gestures.RedoAction()});
    menu_->insertSeparator(first);
    // Undo and redo may change the choices too.
    connect(&gestures.Steps(), &QUndoStack::indexChanged, this, &ViewCommands::ShowChoices);
    // A new size of the picture is no step.
    connect(fit_, &TFitToWindow::Refitted, &gestures, &TViewGestures::TakeNewWindow);
}

void ViewCommands::CopyPicture() {
    QApplication::clipboard()->setImage(PictureImage(Draw3D->Image->Picture()));
}

void ViewCommands::AddChoices() {
    menu_->addSeparator();
    QMenu* projectionMenu = menu_->addMenu(QStringLiteral("Pro&jection"));
    auto* group = new QActionGroup(this);
    for (const TProjection projection : kProjections) {
        const auto index = static_cast<std::size_t>(projection);
        // The keys 1 to 9 in the menu's order, and 0 for the tenth, as on the keyboard's row.
        const int key = index < 9 ? Qt::Key_1 + static_cast<int>(index) : Qt::Key_0;
        QAction* action = platform::MakeWindowChoice(
            QString::fromLatin1(kProjectionMnemonics[index]), QKeySequence(key), this);
        group->addAction(action);
        projections_[index] = action;
        connect(action, &QAction::triggered, this,
                [this] { ChooseFromMenu(QStringLiteral("Projection")); });
    }
    projectionMenu->addActions(group->actions());
    smooth_ =
        platform::MakeWindowChoice(QStringLiteral("S&mooth Curves"), QKeySequence(Qt::Key_S), this);
    guides_ = platform::MakeWindowChoice(QStringLiteral("&Guides"), QKeySequence(Qt::Key_G), this);
    // L is the panel's access key in this menu already.
    labels_ = platform::MakeWindowChoice(QStringLiteral("L&abels"), QKeySequence(Qt::Key_L), this);
    connect(smooth_, &QAction::triggered, this,
            [this] { ChooseFromMenu(QStringLiteral("Smooth Curves")); });
    connect(guides_, &QAction::triggered, this,
            [this] { ChooseFromMenu(QStringLiteral("Guides")); });
    connect(labels_, &QAction::triggered, this,
            [this] { ChooseFromMenu(QStringLiteral("Labels")); });
    for (QAction* flag : {smooth_, guides_, labels_})
        menu_->addAction(flag);
    // S is free in this menu: Smooth Curves, Sharp Picture and Save Scene take other letters.
    wholeSphere_ =
        platform::MakeWindowAction(QStringLiteral("Whole &Sphere"), QKeySequence(Qt::Key_W), this);
    connect(wholeSphere_, &QAction::triggered, this, &ViewCommands::ChooseWholeSphere);
    menu_->addAction(wholeSphere_);
    boxes_ = new BoxCommands(
        *menu_, [this](const QString& step, const Scene& before) { return DrawStep(step, before); },
        [this](const QColor& now) {
            return AskColor(now, DialogParent(), QStringLiteral("Box Colour"));
        },
        this);
    grids_ = new GridCommands(
        *menu_, [this](const QString& step, const Scene& before) { return DrawStep(step, before); },
        [this](const std::vector<SceneGrid>& grids) -> std::optional<std::vector<SceneGrid>> {
            TGridDialog dialog(
                grids, 0,
                [&dialog](const QColor& now) {
                    return AskColor(now, &dialog, QStringLiteral("Grid Colour"));
                },
                DialogParent());
            if (dialog.exec() != QDialog::Accepted)
                return std::nullopt;
            return dialog.Grids();
        },
        this);
    Draw3D->addActions(group->actions());
    Draw3D->addActions({smooth_, guides_, labels_, wholeSphere_});
    ShowChoices();
}

void ViewCommands::ShowChoices() {
    for (const TProjection projection : kProjections)
        ProjectionAction(projection)->setChecked(projection == Draw3D->Projection);
    smooth_->setChecked(Draw3D->Smooth);
    guides_->setChecked(Draw3D->Guides);
    labels_->setChecked(Draw3D->Labels);
    wholeSphere_->setEnabled(HasWholeSphereWindow(Draw3D->Projection));
    if (boxes_)
        boxes_->ShowState();
    if (grids_)
        grids_->ShowState();
    Draw3D->setWindowTitle(document_->Title(ViewTitle(*Draw3D)));
    document_->ShowModified();
    const int footer = dial_->Follow();
    // Before the fit commands exist, the view is the start-up one, without a dial.
    if (fit_)
        fit_->FollowFooter(Draw3D->HeaderHeight() + footer);
}

void ViewCommands::ChooseFromMenu(const QString& step) {
    const Scene scene = TakeScene(*Control_Panel, *Draw3D); // the marks have moved, the view not
    const TProjection before = Draw3D->Projection;
    for (const TProjection projection : kProjections)
        if (ProjectionAction(projection)->isChecked())
            Draw3D->Projection = projection;
    // From one of the five lenses the dial starts where that lens is: the picture stays, and
    // turning the dial goes on from there.
    if (Draw3D->Projection == TProjection::Lens && before != TProjection::Lens)
        if (const std::optional<double> k = LensKOf(before))
            Draw3D->LensK = *k;
    Draw3D->Smooth = smooth_->isChecked();
    Draw3D->Guides = guides_->isChecked();
    Draw3D->Labels = labels_->isChecked();
    ShowChoices();
    DrawStep(step, scene);
}

void ViewCommands::ChooseDialValue(double value, bool continuing) {
    const TProjection projection = Draw3D->Projection;
    if (!TLensDial::HasNumber(projection))
        return;
    const auto set = [projection, value](TDraw3D& view) {
        (projection == TProjection::Lens ? view.LensK : view.PaniniD) = value;
    };
    const QString step =
        projection == TProjection::Lens ? QStringLiteral("Lens k") : QStringLiteral("Panini d");
    if (!gestures_) {
        const Scene before = TakeScene(*Control_Panel, *Draw3D);
        set(*Draw3D);
        ShowChoices();
        DrawStep(step, before);
        return;
    }
    if (!continuing || dialRun_ == 0)
        dialRun_ = gestures_->NewRun();
    gestures_->ChangeChoices(step, dialRun_, set);
    // A failed drawing leaves no Drawn signal to show the new number by.
    ShowChoices();
}

void ViewCommands::ChooseWholeSphere() {
    // The distance the next Start reads; a text it refuses is its to report, and nothing changes.
    std::optional<double> distance;
    platform::CatchError([&distance] {
        distance = platform::TextToNumber(Control_Panel->EditD->text().toStdString());
    });
    if (!distance) {
        Control_Panel->RunStart();
        return;
    }
    // R = |Eye| - 1, and the eye lies at the distance from the origin.
    const double radius = std::fabs(*distance) - 1;
    const std::optional<TWorldWindow> window = WholeSphereWindow(
        Draw3D->Projection, radius, Draw3D->Image->width(), Draw3D->Image->height(), Draw3D->LensK);
    if (!window) {
        ShowError(QStringLiteral("Whole Sphere: the %1 projection has no whole image to show at "
                                 "the eye's distance %2")
                      .arg(QString::fromLatin1(ProjectionName(Draw3D->Projection)),
                           Control_Panel->EditD->text()));
        return;
    }
    // As a gesture writes an edge: six significant digits, which the field shows whole; the top
    // edge is derived from them for the picture, as leaving a field derives it.
    const Scene before = TakeScene(*Control_Panel, *Draw3D);
    const auto text = [](double value) {
        return QString::fromStdString(platform::RoundedText(value, 6));
    };
    platform::WriteFieldText(*Control_Panel->EditX1, text(window->x1));
    platform::WriteFieldText(*Control_Panel->EditX2, text(window->x2));
    platform::WriteFieldText(*Control_Panel->EditY1, text(window->y1));
    if (!platform::Guarded([] { Control_Panel->SetY2(); }))
        return;
    DrawStep(QStringLiteral("Whole Sphere"), before);
}

QWidget* ViewCommands::DialogParent() const {
    QWidget* active = QApplication::activeWindow();
    return active ? active : Draw3D;
}

QString ViewCommands::LastFolder() const {
    return platform::DialogStartFolder(lastFolder_);
}

// Called only once a file was read or written there: a folder the user merely looked into, or
// one that refused the file, is not where the next dialog should start.
void ViewCommands::RememberFolder(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!platform::IsOrdinaryFolder(folder))
        return;
    lastFolder_ = folder;
    Settings().setValue(kFolderKey, lastFolder_);
}

void ViewCommands::AskOpenScene() {
    const QPointer<QWidget> origin = QApplication::activeWindow();
    // Asked before the dialog: the question is about the scene now, not the one chosen.
    if (document_->MayDiscard()) {
        const QString path =
            platform::AskFileName(DialogParent(), platform::DialogPurpose::Open,
                                  QStringLiteral("Open Scene"), LastFolder(), kSceneFilter);
        if (!path.isEmpty())
            OpenSceneFile(path);
    }
    GiveKeysBack(origin);
}

void ViewCommands::OpenChosenScene(const QString& path) {
    if (document_->MayDiscard())
        OpenSceneFile(path);
}

void ViewCommands::OpenSceneFile(const QString& path) {
    // Reading a FIFO or a kernel file could wait for ever, with the program frozen meanwhile.
    if (!platform::IsOrdinaryFile(path)) {
        ShowError(QStringLiteral("The scene \"%1\" cannot be opened: it is not an ordinary file")
                      .arg(path));
        return;
    }
    if (OpenScene(path))
        RememberFolder(path);
}

bool ViewCommands::AskSaveScene() {
    QString path = platform::AskFileName(DialogParent(), platform::DialogPurpose::Save,
                                         QStringLiteral("Save Scene"), LastFolder(), kSceneFilter);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".spherebox");
    if (!SaveScene(path))
        return false;
    RememberFolder(path);
    return true;
}

void ViewCommands::AskSavePicture() {
    QString filter = kPngFilter;
    QString path = platform::AskFileName(
        DialogParent(), platform::DialogPurpose::Save, QStringLiteral("Save Picture"), LastFolder(),
        QStringList{kPngFilter, kJpegFilter, kSvgFilter, kPdfFilter}.join(QStringLiteral(";;")),
        &filter);
    if (path.isEmpty())
        return;
    // The name's extension wins; without one, the chosen filter gives it.
    std::optional<PictureFormat> format = PictureFormatOf(path);
    const QString suffix = QFileInfo(path).suffix();
    if (!format && !suffix.isEmpty()) {
        ShowError(QStringLiteral("The picture cannot be saved to \"%1\": .%2 names no format "
                                 "that a picture is saved in, which are %3")
                      .arg(path, suffix, PictureExtensions()));
        return;
    }
    if (!format) {
        format = filter == kSvgFilter    ? PictureFormat::Svg
                 : filter == kPdfFilter  ? PictureFormat::Pdf
                 : filter == kJpegFilter ? PictureFormat::Jpeg
                                         : PictureFormat::Png;
        path += PictureExtension(*format);
    }
    const platform::Raster& raster = Draw3D->Image->Picture();
    const std::optional<PictureChoice> choice = AskPictureChoice(
        DialogParent(), *format, RememberedPictureChoice(QSize(raster.Width(), raster.Height())));
    if (choice && SavePicture(path, *format, *choice))
        RememberFolder(path);
}
