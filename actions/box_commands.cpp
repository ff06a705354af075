#include "box_commands.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "float_fault.h"
#include "number_text.h"
#include "quoted_text.h"
#include "scene_file.h"
#include "window_action.h"

namespace {

// The colours boxes added one after another take in turn: a scene of n boxes gives the one it adds
// the colour at n, so the start-up red box is joined by a blue one, then a green one.
const QColor kBoxPalette[] = {QColor(255, 0, 0),   QColor(0, 0, 255),   QColor(0, 160, 0),
                              QColor(200, 0, 200), QColor(230, 120, 0), QColor(0, 140, 140)};

// The x coordinates of the current box's vertices as numbers; a text that holds none, or
// overflows, is named as Start names its field.
std::optional<QString> ReadXs(const Scene& scene, double (&xs)[8]) {
    for (int v = 0; v < 8; ++v) {
        const QString& text = scene.vertices()[static_cast<std::size_t>(v)][0];
        const std::string name = std::string(kVertexNames[v]) + " x";
        std::optional<double> value;
        try {
            value = platform::TextToNumber(text.toStdString());
        } catch (const platform::FloatFault& fault) {
            platform::ClearFaults();
            return QString::fromStdString(name + ": " + fault.what());
        }
        if (!value)
            return QString::fromStdString(name + ": " + platform::QuotedText(text) +
                                          " is not a number");
        xs[v] = *value;
    }
    return std::nullopt;
}

// Why a box cannot be added to the scene, if it holds as many as a scene may.
std::optional<QString> RefuseFullScene(const Scene& scene, const QString& step) {
    if (scene.boxes.size() < static_cast<std::size_t>(kMaxSceneBoxes))
        return std::nullopt;
    return QStringLiteral("%1: a scene holds at most %2 boxes").arg(step).arg(kMaxSceneBoxes);
}

// Puts the box after the current one and makes it current.
void InsertAfterCurrent(Scene& scene, const SceneBox& box) {
    scene.boxes.insert(scene.boxes.begin() + scene.current + 1, box);
    ++scene.current;
}

// A copy of the current box moved along x by its own width, the extent of its vertices' x, in the
// next colour of the palette.
std::optional<QString> AddBeside(Scene& scene) {
    const QString step = QStringLiteral("Add Box");
    if (std::optional<QString> full = RefuseFullScene(scene, step))
        return full;
    double xs[8];
    if (std::optional<QString> error = ReadXs(scene, xs))
        return step + QStringLiteral(": ") + *error;
    const auto [least, most] = std::minmax_element(std::begin(xs), std::end(xs));
    const double width = *most - *least;
    SceneBox box = scene.boxes[static_cast<std::size_t>(scene.current)];
    for (int v = 0; v < 8; ++v) {
        const double moved = xs[v] + width;
        if (!std::isfinite(moved)) {
            // The overflow is reported here: no later check may find its flag.
            platform::ClearFaults();
            return QStringLiteral("%1: %2 x moved by the box's width %3 is beyond the range of "
                                  "numbers")
                .arg(step, QString::fromLatin1(kVertexNames[v]),
                     QString::fromStdString(platform::ShortestText(width)));
        }
        box.vertices[static_cast<std::size_t>(v)][0] =
            QString::fromStdString(platform::ShortestText(moved));
    }
    box.color = kBoxPalette[scene.boxes.size() % std::size(kBoxPalette)];
    InsertAfterCurrent(scene, box);
    return std::nullopt;
}

// An exact copy of the current box after it, made current.
std::optional<QString> Duplicate(Scene& scene) {
    if (std::optional<QString> full = RefuseFullScene(scene, QStringLiteral("Duplicate Box")))
        return full;
    InsertAfterCurrent(scene, scene.boxes[static_cast<std::size_t>(scene.current)]);
    return std::nullopt;
}

// The box after the deleted one becomes current, or the one before when it was the last.
std::optional<QString> DeleteCurrent(Scene& scene) {
    if (scene.boxes.size() < 2)
        return QStringLiteral("Delete Box: a scene keeps at least one box");
    scene.boxes.erase(scene.boxes.begin() + scene.current);
    scene.current = std::min(scene.current, static_cast<int>(scene.boxes.size()) - 1);
    return std::nullopt;
}

// Makes the box `by` places on current, going round from the last box to the first.
std::optional<QString> Step(Scene& scene, int by) {
    const int count = static_cast<int>(scene.boxes.size());
    scene.current = ((scene.current + by) % count + count) % count;
    return std::nullopt;
}

} // namespace

BoxCommands::BoxCommands(QMenu& menu, StepDrawer draw, ColorAsker askColor, QObject* parent)
    : QObject(parent), draw_(std::move(draw)), askColor_(std::move(askColor)) {
    menu_ = menu.addMenu(QStringLiteral("&Boxes"));
    add_ =
        platform::MakeWindowAction(QStringLiteral("&Add Box"), QKeySequence(Qt::Key_Insert), this);
    duplicate_ = platform::MakeWindowAction(QStringLiteral("D&uplicate Box"),
                                            QKeySequence(Qt::CTRL | Qt::Key_D), this);
    delete_ = platform::MakeWindowAction(QStringLiteral("&Delete Box"),
                                         QKeySequence(Qt::Key_Delete), this);
    next_ = platform::MakeWindowAction(QStringLiteral("&Next Box"), QKeySequence(Qt::Key_N), this);
    previous_ = platform::MakeWindowAction(QStringLiteral("&Previous Box"),
                                           QKeySequence(Qt::SHIFT | Qt::Key_N), this);
    color_ =
        platform::MakeWindowAction(QStringLiteral("Box &Colour..."), QKeySequence(Qt::Key_C), this);
    connect(add_, &QAction::triggered, this,
            [this] { Change(QStringLiteral("Add Box"), AddBeside); });
    connect(duplicate_, &QAction::triggered, this,
            [this] { Change(QStringLiteral("Duplicate Box"), Duplicate); });
    connect(delete_, &QAction::triggered, this,
            [this] { Change(QStringLiteral("Delete Box"), DeleteCurrent); });
    connect(next_, &QAction::triggered, this,
            [this] { Change(QStringLiteral("Next Box"), [](Scene& s) { return Step(s, 1); }); });
    connect(previous_, &QAction::triggered, this, [this] {
        Change(QStringLiteral("Previous Box"), [](Scene& s) { return Step(s, -1); });
    });
    connect(color_, &QAction::triggered, this, &BoxCommands::ChooseColor);
    const QList<QAction*> actions{add_, duplicate_, delete_, next_, previous_};
    menu_->addActions(actions);
    menu_->addSeparator();
    menu_->addAction(color_);
    Draw3D->addActions(actions);
    Draw3D->addAction(color_);
    ShowState();
}

void BoxCommands::ShowState() {
    const std::size_t count = Control_Panel->Shapes().boxes.size();
    const bool many = count > 1;
    const bool room = count < static_cast<std::size_t>(kMaxSceneBoxes);
    add_->setEnabled(room);
    duplicate_->setEnabled(room);
    delete_->setEnabled(many);
    next_->setEnabled(many);
    previous_->setEnabled(many);
}

void BoxCommands::Change(const QString& step, const SceneChange& change) {
    if (ChangeScene(step, change, draw_))
        ShowState();
}

void BoxCommands::ChooseColor() {
    const QColor now = Control_Panel->Shapes()
                           .boxes[static_cast<std::size_t>(Control_Panel->Shapes().current)]
                           .color;
    const std::optional<QColor> chosen = askColor_ ? askColor_(now) : std::nullopt;
    if (!chosen || !chosen->isValid() || chosen->toRgb() == now.toRgb())
        return;
    const QColor color = chosen->toRgb();
    Change(QStringLiteral("Box Colour"), [color](Scene& scene) -> std::optional<QString> {
        scene.boxes[static_cast<std::size_t>(scene.current)].color = color;
        return std::nullopt;
    });
}
