#pragma once
// The control panel: the parameter fields, Start and Exit.

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "drawn_paths.h"
#include "geometry_types.h"
#include "scene_shapes.h"
#include "sharp_picture.h"

class TDraw3D;

class QLabel;
class QLineEdit;
class QPushButton;

class TControl_Panel : public QWidget {
    Q_OBJECT
public:
    explicit TControl_Panel(QWidget* parent = nullptr);

    QPushButton* Start_Button = nullptr;
    QLineEdit* EditA1 = nullptr;
    QLineEdit* EditA2 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText4 = nullptr;
    QLineEdit* EditA3 = nullptr;
    QLineEdit* EditB1 = nullptr;
    QLineEdit* EditB2 = nullptr;
    QLineEdit* EditB3 = nullptr;
    QLineEdit* EditC1 = nullptr;
    QLineEdit* EditC2 = nullptr;
    QLineEdit* EditC3 = nullptr;
    QLineEdit* EditD1 = nullptr;
    QLineEdit* EditD2 = nullptr;
    QLineEdit* EditD3 = nullptr;
    QLabel* StaticText2 = nullptr;
    QLineEdit* EditAc1 = nullptr;
    QLineEdit* EditAc2 = nullptr;
    QLineEdit* EditAc3 = nullptr;
    QLineEdit* EditBc1 = nullptr;
    QLineEdit* EditBc2 = nullptr;
    QLineEdit* EditBc3 = nullptr;
    QLineEdit* EditCc1 = nullptr;
    QLineEdit* EditCc2 = nullptr;
    QLineEdit* EditCc3 = nullptr;
    QLineEdit* EditDc1 = nullptr;
    QLineEdit* EditDc2 = nullptr;
    QLineEdit* EditDc3 = nullptr;
    QLabel* StaticText3 = nullptr;
    QLabel* StaticText5 = nullptr;
    QLabel* StaticText6 = nullptr;
    QLabel* StaticText7 = nullptr;
    QLabel* StaticText8 = nullptr;
    QLabel* StaticText9 = nullptr;
    QLabel* StaticText14 = nullptr;
    QLabel* StaticText15 = nullptr;
    QLabel* StaticText16 = nullptr;
    QLineEdit* EditX1 = nullptr;
    QLineEdit* EditX2 = nullptr;
    QLineEdit* EditY1 = nullptr;
    QLineEdit* EditY2 = nullptr;
    QPushButton* Exit_Button = nullptr;
    QLabel* StaticText10 = nullptr;
    QLineEdit* EditAlfa = nullptr;
    QLineEdit* EditBeta = nullptr;
    QLabel* StaticText11 = nullptr;
    QLabel* StaticText12 = nullptr;
    QLabel* StaticText18 = nullptr;
    QLineEdit* EditD = nullptr;

    // Event handlers; the panel runs each inside the error guard.
    // The Start command: reads the fields, draws the grids and every box, the current one from
    // the fields, and, with the view's Labels, paints the recorded names over them. Everything
    // that draws the picture comes through here.
    void BoxConstruct();
    void Exit();
    void SetY2();
    void SetDrawCaption();

    // Draws the view the picture shows, as the last Start read it, into another view, at that
    // view's size, with its own projection and choices; before any Start, a white picture. The
    // view window and its fields are left as they are. With `deriveTop` the top edge is the one
    // that keeps that view's proportions. May throw a fault.
    void DrawInto(TDraw3D& view, bool deriveTop);
    // Draws the view that the last Start read once more, at the picture's size now: what a new
    // size of the picture asks for. Without Fit to Window its top edge is derived for that size;
    // with it, the world window is the one the last Start set fitted to the picture (see
    // FittedWindow), or that very window at the size it was set for, and the world window's
    // fields show it while they still hold the window drawn last. Otherwise, and without Fit to
    // Window, the top edge's field shows the top derived from the fields, unless one of them is
    // refused. No other field is read: texts typed since that Start wait for the next. Before any
    // Start has read the fields, the picture is white. Throws as Start does.
    void DrawAgain();

    // Whether the world window's fields hold the texts the picture was last drawn with: nobody
    // has typed into them since.
    bool WindowFieldsShowDrawing() const { return FieldWindowTexts() == drawnTexts_; }
    // The texts of the world window's left, right and bottom edges as the user last set them:
    // the fields' own, unless they still show the window that Fit to Window made of the set one
    // for a new size.
    std::array<QString, 3> SetWindowTexts() const;

    // The scene's boxes, which one the fields show, and its grids. The current box's texts are
    // its fields'; the others' are read here, once, for every Start that follows.
    const SceneShapes& Shapes() const { return shapes_; }
    void SetShapes(const SceneShapes& shapes);

    // Sharp Picture on or off, and its line width (see TSharpPicture): the picture shown is drawn
    // again at once, from what the last Start read, and nothing else changes.
    void SetSharp(bool on, int lineWidth);
    const TSharpPicture& Sharp() const { return sharp_; }

    // Runs the Start command as its button does: in the error guard, the box shown on failure and
    // the focus moved to a refused field. Returns whether the picture was drawn.
    bool RunStart();
    // Whether the user cancelled the last drawing of the view window, by Start or DrawAgain: the
    // picture, the drawn view and the texts the drawing wrote are then as they were before it.
    // Only a scene of more than one grid or box shows its progress and may be cancelled.
    bool DrawingCancelled() const { return cancelled_; }
    // Whether a drawing that shows its progress runs: the event loop may run inside it, and the
    // picture must not be drawn or resized meanwhile.
    bool Drawing() const { return drawing_; }
    // What Exit asks before it ends the program: whether it may, and nothing would be lost. Without
    // one, Exit ends the program at once.
    void SetExitCheck(std::function<bool()> mayExit) { mayExit_ = std::move(mayExit); }
    // Shows the panel again after it was closed or minimised: restored, raised and active.
    void ShowPanel();
    // The client size that gives the panel its outer size inside a frame of this thickness (width
    // and height the frame adds); never so small that a control is cut off.
    QSize ClientSizeInFrame(QSize frame) const;

signals:
    // Start drew the picture for the fields' texts, whoever ran it.
    void Drawn();
    // A drawing that showed, or could have shown, its progress has ended, drawn or not.
    void DrawingEnded();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the picture shows: the values the last Start read, once one has read every field.
    struct DrawnView {
        bool read = false;
        TPictureValues values;
    };
    // The world window the last Start set, and the picture's size then.
    struct SetWindow {
        QString left, right, bottom; // the fields' texts
        double top = 0;              // as Start derived or read it
        QSize picture;
    };
    // The texts of the world window's fields that the picture was last drawn with.
    struct WindowTexts {
        QString left, right, bottom;
        bool operator==(const WindowTexts&) const = default;
    };
    WindowTexts FieldWindowTexts() const;
    // The world window of the set one for the picture's size now: its texts and the values drawn.
    // The world window of the set one for the picture's size now: its texts, and in `values`
    // the edges drawn.
    WindowTexts FitSetWindow(TPictureValues& values) const;

    void BuildControls();
    void ReadParameters(TDraw3D& view);
    // The top edge that gives this world window the proportions of the view's picture, as the
    // top edge's field writes it and Start reads it back.
    static double ShownTop(const TDraw3D& view, double x1, double x2, double y1);
    // What a drawing of the view window changes besides the picture, as it was before.
    struct BeforeDrawing {
        DrawnView drawn;
        WindowTexts drawnTexts;
        SetWindow set;
        QString x1, x2, y1, y2; // the world window's fields
        TBox box;
        double alfa = 0, beta = 0, distance = 0;
        double viewX1 = 0, viewX2 = 0, viewY1 = 0, viewY2 = 0;
        QSize picture;
    };
    BeforeDrawing SaveBeforeDrawing() const;
    // Puts back what a cancelled drawing changed.
    void RestoreBeforeDrawing(const BeforeDrawing& before);
    // Draws the view window's picture with the values the last Start read, and the sharp picture
    // of them when that is on, even after a fault stopped the raster's drawing. A scene of many
    // grids and boxes shows its progress; cancelled, it leaves everything as `before` had it and
    // returns false.
    bool DrawShownView(const BeforeDrawing& before);
    // Draws the sharp picture of the last view drawn, or shows the raster when it is off.
    void DrawSharp();
    // Marks the current box's vertices over the view's picture when the last drawing held more
    // than one box; clears the marks otherwise.
    void MarkCurrentBox();
    // The number a field holds; a text that is not a number stops the handler with an error
    // that names the field.
    double ReadField(QLineEdit* field);
    // Runs a handler in the error guard and, when it refused a field, puts the focus there.
    bool Run(void (TControl_Panel::*handler)());
    void FocusRefusedField(QLineEdit* field);
    bool LeavesWorldWindowField(QObject* watched, QEvent* event) const;
    void FollowViewWindowState();
    void FitOuterSize();
    // Return in a field: runs Start as its button does.
    void StartFromField(QLineEdit* field);

    DrawnView drawn_;
    bool cancelled_ = false; // the last drawing was cancelled
    bool drawing_ = false;   // a drawing that shows its progress runs
    QSize drawnPicture_;     // the picture's size when its last drawing ended
    // The record of the lines shown, kept while a cancellable drawing replaces it.
    std::unique_ptr<TDrawnPaths> heldDrawn_;
    std::function<bool()> mayExit_;
    SetWindow set_;
    WindowTexts drawnTexts_;
    SceneShapes shapes_;
    std::shared_ptr<const DrawnShapes> drawnShapes_ =
        std::make_shared<DrawnShapes>(ReadShapes(shapes_));
    TSharpPicture sharp_;
    QLineEdit* refusedField_ = nullptr; // the field whose text the last handler refused
    bool refocusing_ = false;           // our own focus move back to a refused field
    bool leaveErrorPending_ = false;    // a failed leave waits to be shown; Start is dropped
    bool hiddenByMinimise_ = false;     // the panel was hidden when the view window was minimised
    bool outerSizeFitted_ = false;      // the frame is known and the outer size set
};

// The single control panel.
extern TControl_Panel* Control_Panel;
// The box, the horizontal and the vertical angle (degrees) as last read from the fields.
extern TBox Box;
extern double Alfa;
extern double Beta;
