#include "ControlPanel.h"

#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVariant>
#include <QWindow>
#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "Graph3d_2005.h"
#include "app_title.h"
#include "box_marks.h"
#include "drawing_progress.h"
#include "error_box.h"
#include "field_text.h"
#include "float_fault.h"
#include "image_view.h"
#include "keep_on_screen.h"
#include "label_painter.h"
#include "mouse_release.h"
#include "number_text.h"
#include "picture_values.h"
#include "quoted_text.h"
#include "world_window.h"

TControl_Panel* Control_Panel = nullptr;
TBox Box;
double Alfa = 0;
double Beta = 0;

namespace {

using EditMember = QLineEdit* TControl_Panel::*;
using LabelMember = QLabel* TControl_Panel::*;

// The fonts the layout was drawn for are not on Linux; DejaVu Sans at these pixel heights keeps
// every text whole inside its fixed box.
constexpr const char* kFontFamily = "DejaVu Sans";
constexpr int kFieldFontPixels = 11;
constexpr int kLabelFontPixels = 11;
constexpr int kFieldHeight = 21;
constexpr int kLabelHeight = 20;
constexpr int kButtonHeight = 20;

struct EditLayout {
    EditMember field;
    const char* objectName;
    const char* userName; // how the user finds the field on the panel, for error messages
    int left, top, width;
    const char* text;
    int tab;
};

struct LabelLayout {
    LabelMember label;
    const char* objectName;
    int left, top, width;
    const char* text;
};

#define EDIT(member, user, left, top, width, text, tab)                                            \
    EditLayout {                                                                                   \
        &TControl_Panel::member, #member, user, left, top, width, text, tab                        \
    }
#define LABEL(member, left, top, width, text)                                                      \
    LabelLayout {                                                                                  \
        &TControl_Panel::member, #member, left, top, width, text                                   \
    }

const EditLayout kEdits[] = {
    EDIT(EditA1, "A x", 33, 33, 39, "0", 1),
    EDIT(EditA2, "A y", 78, 33, 40, "0", 2),
    EDIT(EditA3, "A z", 124, 33, 39, "-2.5", 5),
    EDIT(EditB1, "B x", 33, 59, 39, "5", 6),
    EDIT(EditB2, "B y", 78, 59, 40, "0", 7),
    EDIT(EditB3, "B z", 124, 59, 39, "-2.5", 8),
    EDIT(EditC1, "C x", 33, 85, 39, "5", 9),
    EDIT(EditC2, "C y", 78, 85, 40, "5", 10),
    EDIT(EditC3, "C z", 124, 85, 39, "-2.5", 11),
    EDIT(EditD1, "D x", 33, 111, 39, "0", 12),
    EDIT(EditD2, "D y", 78, 111, 40, "5", 13),
    EDIT(EditD3, "D z", 124, 111, 39, "-2.5", 14),
    EDIT(EditAc1, "A' x", 202, 33, 39, "0", 16),
    EDIT(EditAc2, "A' y", 247, 33, 40, "0", 17),
    EDIT(EditAc3, "A' z", 293, 33, 39, "2.5", 18),
    EDIT(EditBc1, "B' x", 202, 59, 39, "5", 19),
    EDIT(EditBc2, "B' y", 247, 59, 40, "0", 20),
    EDIT(EditBc3, "B' z", 293, 59, 39, "2.5", 21),
    EDIT(EditCc1, "C' x", 202, 85, 39, "5", 22),
    EDIT(EditCc2, "C' y", 247, 85, 40, "5", 23),
    EDIT(EditCc3, "C' z", 293, 85, 39, "2.5", 24),
    EDIT(EditDc1, "D' x", 202, 111, 39, "0", 25),
    EDIT(EditDc2, "D' y", 247, 111, 40, "5", 26),
    EDIT(EditDc3, "D' z", 293, 111, 39, "2.5", 27),
    EDIT(EditAlfa, "Horizont. Angle", 116, 158, 39, "20", 45),
    EDIT(EditBeta, "Vertical angle", 116, 184, 39, "30", 46),
    EDIT(EditD, "Center Dist.", 116, 212, 39, "9", 50),
    EDIT(EditX1, "Scale x (left)", 208, 163, 39, "-4", 37),
    EDIT(EditX2, "Scale x (right)", 254, 163, 39, "7", 38),
    EDIT(EditY1, "Scale y (bottom)", 208, 189, 39, "-7", 39),
    EDIT(EditY2, "Scale y (top)", 254, 189, 39, "4", 40),
};

const LabelLayout kLabels[] = {
    LABEL(StaticText4, 40, 7, 27, "Box"),
    LABEL(StaticText1, 7, 33, 23, "A ="),
    LABEL(StaticText3, 7, 59, 23, "B ="),
    LABEL(StaticText5, 7, 85, 23, "C ="),
    LABEL(StaticText6, 7, 111, 24, "D ="),
    LABEL(StaticText2, 170, 33, 26, "A' ="),
    LABEL(StaticText7, 170, 59, 26, "B' ="),
    LABEL(StaticText8, 170, 85, 26, "C' ="),
    LABEL(StaticText9, 170, 111, 27, "D' ="),
    LABEL(StaticText10, 38, 138, 76, "Perspective"),
    LABEL(StaticText11, 17, 158, 94, "Horizont. Angle"),
    LABEL(StaticText12, 17, 184, 86, "Vertical angle"),
    LABEL(StaticText18, 17, 212, 72, "Center Dist."),
    LABEL(StaticText14, 234, 137, 39, "Scale"),
    LABEL(StaticText15, 182, 163, 20, "x ="),
    LABEL(StaticText16, 182, 189, 21, "y ="),
};

#undef EDIT
#undef LABEL

// The panel's size includes its frame and title bar.
constexpr QSize kOuterSize(375, 280);

// The window property behind Qt::WA_ShowWithoutActivating.
constexpr const char* kShowWithoutActivating = "_q_showWithoutActivating";

constexpr int kStartTab = 0;
constexpr int kExitTab = 41;

QFont PixelFont(int pixels) {
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPixelSize(pixels);
    return font;
}

const EditLayout* FindEdit(const TControl_Panel& panel, const QLineEdit* field) {
    for (const EditLayout& layout : kEdits)
        if (panel.*layout.field == field)
            return &layout;
    return nullptr;
}

} // namespace

TControl_Panel::TControl_Panel(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Sphere Projection - Control Panel"));
    // The layout is fixed: no maximise button, and a fixed size so that no control is cut off.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    move(21, 88);
    setFixedSize(kOuterSize);
    // On a screen too small for this place, at a large scale factor say, the panel is moved just
    // far enough onto it.
    platform::KeepOnScreen(*this);
    // The view window is the main window: closing the panel only hides it.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(PixelFont(kFieldFontPixels));
    BuildControls();
    platform::Guarded([this] { SetDrawCaption(); });
}

void TControl_Panel::BuildControls() {
    struct Focusable {
        int tab;
        QWidget* widget;
    };
    std::vector<Focusable> tabOrder;

    const QFont labelFont = PixelFont(kLabelFontPixels);
    for (const LabelLayout& layout : kLabels) {
        auto* label = new QLabel(QString::fromLatin1(layout.text), this);
        label->setObjectName(QString::fromLatin1(layout.objectName));
        label->setFont(labelFont);
        label->setGeometry(layout.left, layout.top, layout.width, kLabelHeight);
        this->*layout.label = label;
    }
    for (const EditLayout& layout : kEdits) {
        auto* edit = new QLineEdit(QString::fromLatin1(layout.text), this);
        edit->setObjectName(QString::fromLatin1(layout.objectName));
        edit->setGeometry(layout.left, layout.top, layout.width, kFieldHeight);
        this->*layout.field = edit;
        tabOrder.push_back({layout.tab, edit});
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] { StartFromField(edit); });
    }
    EditY2->setEnabled(false);

    Start_Button = new QPushButton(QStringLiteral("Start"), this);
    Start_Button->setObjectName(QStringLiteral("Start_Button"));
    Start_Button->setGeometry(301, 163, 39, kButtonHeight);
    Exit_Button = new QPushButton(QStringLiteral("Exit"), this);
    Exit_Button->setObjectName(QStringLiteral("Exit_Button"));
    Exit_Button->setGeometry(301, 189, 39, kButtonHeight);
    tabOrder.push_back({kStartTab, Start_Button});
    tabOrder.push_back({kExitTab, Exit_Button});
    connect(Start_Button, &QPushButton::clicked, this, [this] { RunStart(); });
    connect(Exit_Button, &QPushButton::clicked, this, [this] { Run(&TControl_Panel::Exit); });

    std::sort(tabOrder.begin(), tabOrder.end(),
              [](const Focusable& a, const Focusable& b) { return a.tab < b.tab; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1].widget, tabOrder[i].widget);

    // Every field is watched for the user leaving it; the world window's also derive the top edge.
    for (const EditLayout& layout : kEdits)
        (this->*layout.field)->installEventFilter(this);
}

void TControl_Panel::SetDrawCaption() {
    Draw3D = new TDraw3D;
    Draw3D->installEventFilter(this);
    Draw3D->setWindowTitle(QStringLiteral("Sphere Projection of Box"));
    Draw3D->move(400, 90);
    Draw3D->resize(500, 500);
    // Its 500 x 500 picture runs off a small screen at a large scale factor: the window is then
    // moved just far enough onto the screen that its title bar's buttons can be reached.
    platform::KeepOnScreen(*Draw3D);
    Draw3D->SetImageSize(500, 500);
    Draw3D->ClearImage(255, 255, 255);
    Draw3D->setVisible(true);
}

double TControl_Panel::ReadField(QLineEdit* field) {
    const QString text = field->text();
    const EditLayout* layout = FindEdit(*this, field);
    const std::string named =
        std::string(layout ? layout->userName : "Field") + ": " + platform::QuotedText(text);
    std::optional<double> value;
    try {
        value = platform::TextToNumber(text.toStdString());
    } catch (const platform::FloatFault& fault) {
        // The fault's own text first, as the box always showed it, and the field under it.
        throw std::runtime_error(platform::ErrorBoxText(fault.what()) + "\n" + named);
    }
    if (!value) {
        refusedField_ = field;
        throw std::runtime_error(named + " is not a number");
    }
    return *value;
}

void TControl_Panel::ReadParameters(TDraw3D& view) {
    QLineEdit* const vertexFields[8][3] = {
        {EditA1, EditA2, EditA3},    {EditB1, EditB2, EditB3},    {EditC1, EditC2, EditC3},
        {EditD1, EditD2, EditD3},    {EditAc1, EditAc2, EditAc3}, {EditBc1, EditBc2, EditBc3},
        {EditCc1, EditCc2, EditCc3}, {EditDc1, EditDc2, EditDc3},
    };
    for (int v = 0; v < 8; ++v) {
        Box.vertex[v].x = ReadField(vertexFields[v][0]);
        Box.vertex[v].y = ReadField(vertexFields[v][1]);
        Box.vertex[v].z = ReadField(vertexFields[v][2]);
    }
    for (TPoint3D& vertex : Box.vertex)
        vertex.w = 1;
    view.Distance = ReadField(EditD);
    Alfa = ReadField(EditAlfa);
    Beta = ReadField(EditBeta);
    view.X1 = ReadField(EditX1);
    view.X2 = ReadField(EditX2);
    view.Y1 = ReadField(EditY1);
    view.Y2 = ReadField(EditY2);
}

void TControl_Panel::BoxConstruct() {
    cancelled_ = false;
    const BeforeDrawing before = SaveBeforeDrawing();
    ReadParameters(*Draw3D);
    // With Fit to Window the picture's size, which the user changes by resizing the window, sets
    // the top edge: a view put back by undo or opened from a file keeps the picture's proportions.
    if (Draw3D->FitsWindow()) {
        Draw3D->Y2 = ShownTop(*Draw3D, Draw3D->X1, Draw3D->X2, Draw3D->Y1);
        platform::WriteFieldText(*EditY2, QString::fromStdString(platform::FixedText2(Draw3D->Y2)));
    }
    // Another box or a grid whose text is not a number stops Start as a refused field does.
    if (!drawnShapes_->error.empty())
        throw std::runtime_error(drawnShapes_->error);
    drawn_ = {true,
              {Box, drawnShapes_, Alfa, Beta, Draw3D->Distance, Draw3D->X1, Draw3D->X2, Draw3D->Y1,
               Draw3D->Y2}};
    drawnTexts_ = FieldWindowTexts();
    set_ = {drawnTexts_.left, drawnTexts_.right, drawnTexts_.bottom, Draw3D->Y2,
            QSize(Draw3D->Image->width(), Draw3D->Image->height())};
    DrawShownView(before);
}

TControl_Panel::BeforeDrawing TControl_Panel::SaveBeforeDrawing() const {
    return {drawn_,           drawnTexts_,    set_,       EditX1->text(), EditX2->text(),
            EditY1->text(),   EditY2->text(), Box,        Alfa,           Beta,
            Draw3D->Distance, Draw3D->X1,     Draw3D->X2, Draw3D->Y1,     Draw3D->Y2,
            drawnPicture_};
}

void TControl_Panel::RestoreBeforeDrawing(const BeforeDrawing& before) {
    drawn_ = before.drawn;
    drawnTexts_ = before.drawnTexts;
    set_ = before.set;
    platform::WriteFieldText(*EditX1, before.x1);
    platform::WriteFieldText(*EditX2, before.x2);
    platform::WriteFieldText(*EditY1, before.y1);
    platform::WriteFieldText(*EditY2, before.y2);
    Box = before.box;
    Alfa = before.alfa;
    Beta = before.beta;
    Draw3D->Distance = before.distance;
    Draw3D->X1 = before.viewX1;
    Draw3D->X2 = before.viewX2;
    Draw3D->Y1 = before.viewY1;
    Draw3D->Y2 = before.viewY2;
    // The picture's points map to the directions of the view it shows, as they did.
    if (drawn_.read) {
        const TPictureValues& values = drawn_.values;
        Draw3D->SetWindow(values.x1, values.x2, values.y1, values.y2);
        Draw3D->SetViewpoint(Draw3D->Eye, values.alfa, values.beta, values.distance);
    }
}

std::array<QString, 3> TControl_Panel::SetWindowTexts() const {
    if (drawn_.read && WindowFieldsShowDrawing())
        return {set_.left, set_.right, set_.bottom};
    return {EditX1->text(), EditX2->text(), EditY1->text()};
}

TControl_Panel::WindowTexts TControl_Panel::FieldWindowTexts() const {
    return {EditX1->text(), EditX2->text(), EditY1->text()};
}

// At the size it was set for, the set window comes back text for text, however often the
// window was resized meanwhile.
TControl_Panel::WindowTexts TControl_Panel::FitSetWindow(TPictureValues& values) const {
    const auto number = [](const QString& text) {
        return platform::TextToNumber(text.toStdString()).value_or(0);
    };
    const int width = Draw3D->Image->width();
    const int height = Draw3D->Image->height();
    // Without Fit to Window the top edge is the one derived for the fixed picture.
    if (!Draw3D->FitsWindow()) {
        values.x1 = number(set_.left);
        values.x2 = number(set_.right);
        values.y1 = number(set_.bottom);
        values.y2 = ShownTop(*Draw3D, values.x1, values.x2, values.y1);
        return {set_.left, set_.right, set_.bottom};
    }
    if (set_.picture == QSize(width, height)) {
        values.x1 = number(set_.left);
        values.x2 = number(set_.right);
        values.y1 = number(set_.bottom);
        values.y2 = set_.top;
        return {set_.left, set_.right, set_.bottom};
    }
    const TWindowEdges fitted = FittedWindow(
        {number(set_.left), number(set_.right), number(set_.bottom), set_.top}, width, height);
    const long double across = static_cast<long double>(fitted.right) - fitted.left;
    const WindowTexts texts{QString::fromStdString(WorldEdgeText(fitted.left, across)),
                            QString::fromStdString(WorldEdgeText(fitted.right, across)),
                            QString::fromStdString(WorldEdgeText(fitted.bottom, across))};
    // As a Start from these texts would read them and derive the top.
    values.x1 = number(texts.left);
    values.x2 = number(texts.right);
    values.y1 = number(texts.bottom);
    values.y2 = ShownTop(*Draw3D, values.x1, values.x2, values.y1);
    return texts;
}

void TControl_Panel::SetShapes(const SceneShapes& shapes) {
    if (shapes.boxes.empty() || shapes.current < 0 ||
        shapes.current >= static_cast<int>(shapes.boxes.size()))
        throw std::invalid_argument("a scene needs a box, and its current box among its boxes");
    if (shapes == shapes_)
        return;
    shapes_ = shapes;
    drawnShapes_ = std::make_shared<const DrawnShapes>(ReadShapes(shapes_));
}

bool TControl_Panel::DrawShownView(const BeforeDrawing& before) {
    platform::ImageView& image = *Draw3D->Image;
    const QSize size(image.Picture().Width(), image.Picture().Height());
    const DrawnShapes* const shapes = drawn_.values.shapes.get();
    // One box, the plain picture among them, draws straight into the raster, as it always did.
    if (!shapes || shapes->boxes.size() + shapes->grids.size() <= 1) {
        try {
            DrawPictureValues(*Draw3D, drawn_.values, true);
        } catch (...) {
            drawnPicture_ = size;
            DrawSharp();
            MarkCurrentBox();
            throw;
        }
        drawnPicture_ = size;
        DrawSharp();
        MarkCurrentBox();
        return true;
    }
    // A scene of many may draw for long: the picture and its lines stay until it is done.
    if (!heldDrawn_)
        heldDrawn_ = std::make_unique<TDrawnPaths>(Draw3D->Drawn);
    else
        *heldDrawn_ = Draw3D->Drawn;
    image.HoldPicture();
    bool cancelled = false;
    bool sharpDrawn = false;
    drawing_ = true;
    try {
        TDrawingProgress progress(*Draw3D, tr("Drawing the picture..."), Draw3D);
        // The sharp picture, traced once more at the device pixels, is the drawing's second half
        // under the same dialog: the old pictures stay until both are done, or both stay.
        progress.BeginPart(0, sharp_.Traces(*Draw3D) ? 2 : 1);
        DrawPictureValues(*Draw3D, drawn_.values, true);
        if (sharp_.Traces(*Draw3D)) {
            progress.BeginPart(1, 2);
            sharp_.Draw(*Draw3D, &drawn_.values, &progress);
            sharpDrawn = true;
        }
    } catch (const TDrawingCancelled&) {
        cancelled = true;
    } catch (...) {
        drawing_ = false;
        emit DrawingEnded();
        image.ReleasePicture(false);
        drawnPicture_ = size;
        DrawSharp();
        MarkCurrentBox();
        throw;
    }
    drawing_ = false;
    emit DrawingEnded();
    if (cancelled) {
        image.ReleasePicture(true);
        Draw3D->Drawn = *heldDrawn_;
        // A new size took the last picture with it: the window shows white, as before a Start.
        if (before.picture != size)
            Draw3D->ClearImage(255, 255, 255);
        RestoreBeforeDrawing(before);
        cancelled_ = true;
        return false;
    }
    image.ReleasePicture(false);
    drawnPicture_ = size;
    if (!sharpDrawn)
        DrawSharp();
    MarkCurrentBox();
    return true;
}

void TControl_Panel::MarkCurrentBox() {
    std::array<QPointF, platform::ImageView::kMaxMarks> at{};
    int count = 0;
    const DrawnShapes* const shapes = drawn_.values.shapes.get();
    if (drawn_.read && shapes && shapes->boxes.size() > 1)
        count = VertexMarks(*Draw3D, drawn_.values.box, at);
    Draw3D->Image->SetMarks(at, count);
}

void TControl_Panel::DrawSharp() {
    sharp_.Draw(*Draw3D, drawn_.read ? &drawn_.values : nullptr);
}

void TControl_Panel::SetSharp(bool on, int lineWidth) {
    sharp_.SetOn(on);
    sharp_.SetLineWidth(lineWidth);
    DrawSharp();
}

void TControl_Panel::DrawInto(TDraw3D& view, bool deriveTop) {
    if (!drawn_.read) {
        view.ClearImage(255, 255, 255);
        return;
    }
    TPictureValues values = drawn_.values;
    // As --render derives it at that size, so that both draw the same picture.
    if (deriveTop)
        values.y2 =
            platform::TextToNumber(DerivedTopText(values.x1, values.x2, values.y1,
                                                  view.Image->width(), view.Image->height()))
                .value_or(values.y2);
    DrawPictureValues(view, values, true);
}

// The field rounds the top edge to two decimals, and Start reads the number back from there: a
// Start after a new size draws the very same picture as the new size did.
double TControl_Panel::ShownTop(const TDraw3D& view, double x1, double x2, double y1) {
    const double top = ProportionalTop(x1, x2, y1, view.Image->width(), view.Image->height());
    return platform::TextToNumber(platform::FixedText2(top)).value_or(top);
}

void TControl_Panel::DrawAgain() {
    cancelled_ = false;
    const BeforeDrawing before = SaveBeforeDrawing();
    // Fields the user has typed into since keep their texts for the next Start.
    const bool fieldsFollow = drawn_.read && FieldWindowTexts() == drawnTexts_;
    if (!fieldsFollow) {
        // The field follows the picture's size as leaving a world-window field makes it; a
        // field being typed into that does not hold a number is the next Start's to report.
        platform::CatchError([this] { SetY2(); });
    }
    if (!drawn_.read) {
        Draw3D->ClearImage(255, 255, 255);
        drawnPicture_ = QSize(Draw3D->Image->Picture().Width(), Draw3D->Image->Picture().Height());
        DrawSharp();
        return;
    }
    // A fault on the way leaves the view drawn last as it was.
    TPictureValues values = drawn_.values;
    const WindowTexts texts = FitSetWindow(values);
    drawn_.values = values;
    if (fieldsFollow) {
        // Taken as drawn before the fields change, so that whoever watches them sees them show
        // the drawing at each step.
        drawnTexts_ = texts;
        platform::WriteFieldText(*EditX1, texts.left);
        platform::WriteFieldText(*EditX2, texts.right);
        platform::WriteFieldText(*EditY1, texts.bottom);
        platform::WriteFieldText(*EditY2, QString::fromStdString(platform::FixedText2(values.y2)));
    }
    Box = values.box;
    Alfa = values.alfa;
    Beta = values.beta;
    Draw3D->Distance = values.distance;
    Draw3D->X1 = values.x1;
    Draw3D->X2 = values.x2;
    Draw3D->Y1 = values.y1;
    Draw3D->Y2 = values.y2;
    DrawShownView(before);
}

// The top edge that gives the world window the picture's proportions. The picture, not the
// window's client area, sets them: without Fit to Window the raster stays 500 x 500 however the
// window is sized; with it, the picture is the client area.
void TControl_Panel::SetY2() {
    Draw3D->X1 = ReadField(EditX1);
    Draw3D->X2 = ReadField(EditX2);
    Draw3D->Y1 = ReadField(EditY1);
    Draw3D->Y2 = ProportionalTop(Draw3D->X1, Draw3D->X2, Draw3D->Y1, Draw3D->Image->width(),
                                 Draw3D->Image->height());
    platform::WriteFieldText(*EditY2, QString::fromStdString(platform::FixedText2(Draw3D->Y2)));
}

void TControl_Panel::Exit() {
    // A box still owed for a refused field is not shown: the program is ending, or the question
    // of unsaved changes stands in its place; a Start after it names the field again.
    leaveErrorPending_ = false;
    if (mayExit_ && !mayExit_())
        return;
    Draw3D->hide();
    QCoreApplication::exit(0);
}

bool TControl_Panel::RunStart() {
    cancelled_ = false;
    if (!Run(&TControl_Panel::BoxConstruct) || cancelled_)
        return false;
    emit Drawn();
    return true;
}

// Return in a world-window field stands for leaving it: the top edge is derived before Start, and
// a refused field stops there with its one box.
void TControl_Panel::StartFromField(QLineEdit* field) {
    if ((field == EditX1 || field == EditX2 || field == EditY1) && !Run(&TControl_Panel::SetY2))
        return;
    RunStart();
}

bool TControl_Panel::Run(void (TControl_Panel::*handler)()) {
    // A Start whose click moved the focus out of a refused field does not go on past that
    // field's error; Exit always ends the program.
    if (leaveErrorPending_ && handler != &TControl_Panel::Exit)
        return false;
    refusedField_ = nullptr;
    if (platform::Guarded([this, handler] { (this->*handler)(); }))
        return true;
    if (refusedField_)
        FocusRefusedField(refusedField_);
    return false;
}

void TControl_Panel::FocusRefusedField(QLineEdit* field) {
    refocusing_ = true;
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    refocusing_ = false;
}

// Leaving a world-window field for another control of this panel; activating another window,
// a context menu and our own move back to a refused field do not count.
bool TControl_Panel::LeavesWorldWindowField(QObject* watched, QEvent* event) const {
    if (refocusing_ || !platform::EndsEditing(*event))
        return false;
    return watched == EditX1 || watched == EditX2 || watched == EditY1;
}

// The frame is known only once the window system has framed the window, which may come after
// showing it: until then the outer size is the client size.
void TControl_Panel::FitOuterSize() {
    const QSize frame = frameGeometry().size() - size();
    if (frame.width() <= 0 && frame.height() <= 0)
        return;
    outerSizeFitted_ = true;
    setFixedSize(ClientSizeInFrame(frame));
}

QSize TControl_Panel::ClientSizeInFrame(QSize frame) const {
    // The controls keep on the right and below the margin they have on the left and above.
    const QRect controls = childrenRect();
    const QSize smallest(controls.right() + 1 + controls.left(),
                         controls.bottom() + 1 + controls.top());
    return (kOuterSize - frame).expandedTo(smallest);
}

bool TControl_Panel::event(QEvent* event) {
    if (!outerSizeFitted_ && (event->type() == QEvent::Show || event->type() == QEvent::Move))
        FitOuterSize();
    return QWidget::event(event);
}

// Minimising the view window takes the panel away with it; restoring brings it back.
void TControl_Panel::FollowViewWindowState() {
    if (Draw3D->isMinimized()) {
        if (isVisible()) {
            hiddenByMinimise_ = true;
            hide();
        }
    } else if (hiddenByMinimise_) {
        hiddenByMinimise_ = false;
        // The user restored the view window and works there: the panel comes back beside it
        // without taking the activation away. Qt reads the widget attribute for this only when
        // it creates the window, so the window's own property is set for this one showing.
        QWindow* const window = windowHandle();
        if (window)
            window->setProperty(kShowWithoutActivating, true);
        show();
        if (window)
            window->setProperty(kShowWithoutActivating, QVariant());
    }
}

void TControl_Panel::ShowPanel() {
    // Brought back on purpose, it no longer waits for the view window to be restored.
    hiddenByMinimise_ = false;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

bool TControl_Panel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Draw3D && event->type() == QEvent::WindowStateChange) {
        FollowViewWindowState();
        return QWidget::eventFilter(watched, event);
    }
    // On another screen the device pixels may be another size: the sharp picture follows them.
    if (watched == Draw3D && event->type() == QEvent::ScreenChangeInternal && sharp_.IsOn())
        DrawSharp();
    // A field the user has left shows the beginning of its text, as one never edited does.
    if (auto* field = qobject_cast<QLineEdit*>(watched); field && platform::EndsEditing(*event))
        field->setCursorPosition(0);
    if (LeavesWorldWindowField(watched, event)) {
        refusedField_ = nullptr;
        const std::optional<std::string> error = platform::CatchError([this] { SetY2(); });
        if (error && !leaveErrorPending_) {
            // The box waits until the focus has settled in its new place and the mouse button
            // that moved it is up: shown between a press and its release, the box would take
            // the click from Start or Exit. A further leave before then owes no second box.
            QLineEdit* const refused = refusedField_;
            leaveErrorPending_ = true;
            platform::AfterMouseRelease(this, [this, message = *error, refused] {
                if (!leaveErrorPending_)
                    return; // Exit came first
                leaveErrorPending_ = false;
                platform::ShowErrorBox(message);
                if (refused)
                    FocusRefusedField(refused);
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}
