// The view window's Grids submenu: a floor under the boxes and walls behind them, placed from the
// boxes and the eye; the dialog that edits the grids and refuses what cannot be drawn; every
// change one undo step that draws at once.
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <cmath>

#include "commands_fixture.h"
#include "grid_commands.h"
#include "grid_dialog.h"
#include "grid_placement.h"
#include "scene_file.h"
#include "scene_panel.h"
#include "view_commands.h"
#include "view_gestures.h"

namespace {

// The number a text of the scene holds; the tests write only numbers.
double Number(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    EXPECT_TRUE(ok) << text.toStdString();
    return value;
}

// How far the grid's square reaches from its centre along either axis.
double Reach(const SceneGrid& grid) {
    return (grid.count - 1) / 2.0 * Number(grid.spacing);
}

// The start-up cube, from (0, 0, -2.5) to (5, 5, 2.5), seen from the start-up angles.
Scene CubeScene() {
    Scene scene;
    const char* const corners[8][2] = {{"0", "0"}, {"5", "0"}, {"5", "5"}, {"0", "5"},
                                       {"0", "0"}, {"5", "0"}, {"5", "5"}, {"0", "5"}};
    for (int v = 0; v < 8; ++v)
        scene.vertices()[static_cast<std::size_t>(v)] = {
            QString::fromLatin1(corners[v][0]), QString::fromLatin1(corners[v][1]),
            QString::fromLatin1(v < 4 ? "-2.5" : "2.5")};
    scene.horizontalAngle = QStringLiteral("20");
    scene.verticalAngle = QStringLiteral("30");
    return scene;
}

// The start-up cube with a second box, the given texts typed for its vertices' x, y and z.
Scene TwoBoxes(const QString& x, const QString& y, const QString& z) {
    Scene scene = CubeScene();
    SceneBox second = scene.boxes[0];
    for (auto& vertex : second.vertices)
        vertex = {x, y, z};
    scene.boxes.push_back(second);
    return scene;
}

} // namespace

// The spacing is the step of 1, 2 or 5 times a power of ten nearest to a fifth of the span.
TEST(GridSpacingTest, IsTheRoundStepNearestToAFifthOfTheSpan) {
    const struct {
        long double span, spacing;
    } cases[] = {{5, 1},        {50, 10},     {7, 1}, {12, 2},       {20, 5},
                 {0.3L, 0.05L}, {1e6L, 2e5L}, {0, 1}, {INFINITY, 1}, {-3, 1}};
    for (const auto& c : cases)
        EXPECT_NEAR(static_cast<double>(GridSpacingFor(c.span)), static_cast<double>(c.spacing),
                    1e-12 * static_cast<double>(c.spacing))
            << static_cast<double>(c.span);
}

// A floor lies in the xy plane at the lowest z of every box, a line through the origin, and its
// square reaches at least one spacing past every box; walls stand on the boxes' sides away from
// the eye, whichever way it looks.
TEST(GridPlacementTest, FloorAndWallsReachPastEveryBox) {
    const struct {
        const char* horizontal;
        const char* vertical;
        double wallX, wallY; // where the yz and the xz wall stand
    } views[] = {
        {"20", "30", -7, -3}, {"200", "30", 5, 5}, {"110", "-10", 5, -3}, {"-70", "89", -7, 5}};
    for (const auto& view : views) {
        Scene scene = TwoBoxes(QStringLiteral("-7"), QStringLiteral("-3"), QStringLiteral("-4"));
        scene.horizontalAngle = QString::fromLatin1(view.horizontal);
        scene.verticalAngle = QString::fromLatin1(view.vertical);
        ASSERT_EQ(AddFloorGrid(scene), std::nullopt);
        ASSERT_EQ(AddWalls(scene), std::nullopt);
        ASSERT_EQ(scene.grids.size(), 3u);
        const SceneGrid& floor = scene.grids[0];
        EXPECT_EQ(floor.plane, TGridPlane::XY);
        EXPECT_EQ(floor.at, QStringLiteral("-4"));
        EXPECT_EQ(scene.grids[1].plane, TGridPlane::YZ);
        EXPECT_EQ(Number(scene.grids[1].at), view.wallX) << view.horizontal;
        EXPECT_EQ(scene.grids[2].plane, TGridPlane::XZ);
        EXPECT_EQ(Number(scene.grids[2].at), view.wallY) << view.horizontal;
        for (const SceneGrid& grid : scene.grids) {
            // The boxes span 12 along x, from -7 to 5: about five lines cross them.
            EXPECT_EQ(grid.spacing, QStringLiteral("2"));
            EXPECT_EQ(grid.count % 2, 1) << "a line through the origin";
            // The boxes reach 7 from the origin along x, 5 along y and 4 along z.
            const double boxes[3] = {7, 5, 7};
            EXPECT_GE(Reach(grid), boxes[static_cast<int>(grid.plane)] + 2);
            EXPECT_EQ(grid.color, SceneGrid().color);
        }
    }
}

// Boxes far from the origin get a wider spacing rather than more lines than a grid holds.
TEST(GridPlacementTest, FarBoxesWidenTheSpacingWithinTheCount) {
    Scene scene = TwoBoxes(QStringLiteral("1e6"), QStringLiteral("0"), QStringLiteral("0"));
    ASSERT_EQ(AddFloorGrid(scene), std::nullopt);
    const SceneGrid& floor = scene.grids[0];
    EXPECT_LE(floor.count, kMaxGridLines);
    EXPECT_GE(Reach(floor), 1e6);
}

// A text that gives no finite number, and a scene that holds as many grids as it may, are refused
// with the place named, and the scene stays as it was.
TEST(GridPlacementTest, RefusesWhatItCannotPlaceAndChangesNothing) {
    const struct {
        Scene scene;
        bool walls;
        const char* message;
    } cases[] = {
        {TwoBoxes(QStringLiteral("0"), QStringLiteral("x"), QStringLiteral("0")), false,
         "Add Floor Grid: Box 2, A y: \"x\" is not a number"},
        {TwoBoxes(QStringLiteral("1e5120"), QStringLiteral("0"), QStringLiteral("0")), true,
         "Add Walls: Box 2, A x is not a finite number"},
        {TwoBoxes(QStringLiteral("1.7e308"), QStringLiteral("0"), QStringLiteral("0")), false,
         "Add Floor Grid: the boxes reach too far out for a grid of 11 lines, 5e+307 apart, to "
         "reach past them"},
        {TwoBoxes(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("-1.7e308")), true,
         "Add Walls: the boxes reach too far out for a grid of 11 lines, 5e+307 apart, to reach "
         "past them"},
        {[] {
             Scene scene = CubeScene();
             scene.horizontalAngle = QStringLiteral("twenty");
             return scene;
         }(),
         true, "Add Walls: Horizont. Angle: \"twenty\" is not a number"},
        {[] {
             Scene scene = CubeScene();
             scene.verticalAngle = QStringLiteral("-1e5120");
             return scene;
         }(),
         true, "Add Walls: Vertical angle: \"-1e5120\" is not a finite number"},
        {[] {
             Scene scene = CubeScene();
             scene.grids.resize(kMaxSceneGrids - 1);
             return scene;
         }(),
         true, "Add Walls: a scene holds at most 100 grids"},
    };
    for (const auto& c : cases) {
        Scene scene = c.scene;
        const Scene before = scene;
        const std::optional<QString> refused = c.walls ? AddWalls(scene) : AddFloorGrid(scene);
        EXPECT_EQ(refused, QString::fromUtf8(c.message));
        EXPECT_EQ(scene, before) << c.message;
    }
}

class GridCommandsTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        gestures->Steps().clear();
        grids = commands->Grids();
    }

    // A key on the view window, which a dialog or an error box may have made inactive.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QApplication::setActiveWindow(Draw3D);
        QTest::keyClick(Draw3D, key, modifiers);
        QCoreApplication::processEvents();
    }

    // Runs `action`, which opens the grid dialog, and `inDialog` on that dialog once it shows.
    void WithDialog(const std::function<void()>& action,
                    const std::function<void(TGridDialog&)>& inDialog) {
        bool seen = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<TGridDialog*>(QApplication::activeModalWidget());
            if (!dialog || seen)
                return;
            seen = true;
            inDialog(*dialog);
        });
        poll.start();
        action();
        EXPECT_TRUE(seen) << "the grid dialog never showed";
    }

    Scene Now() { return TakeScene(*panel, *Draw3D); }

    GridCommands* grids = nullptr;
};

// Ctrl+G puts a floor under the box and draws it at once in light grey beneath the red edges,
// which stay where they were; Ctrl+Shift+G adds the walls. Each is one step that undo takes back,
// picture and all, and Remove Grids is one more.
TEST_F(GridCommandsTest, FloorAndWallsAreStepsThatDrawAtOnce) {
    const QByteArray bare = Picture();
    const platform::Raster before = Draw3D->Image->Picture();
    EXPECT_FALSE(grids->EditAction()->isEnabled());
    EXPECT_FALSE(grids->RemoveAction()->isEnabled());

    Press(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(Now().grids.size(), 1u);
    EXPECT_EQ(Now().grids[0].at, QStringLiteral("-2.5"));
    EXPECT_EQ(Now().grids[0].spacing, QStringLiteral("1"));
    const platform::Raster& floor = Draw3D->Image->Picture();
    int grey = 0;
    for (int y = 0; y < floor.Height(); ++y)
        for (int x = 0; x < floor.Width(); ++x) {
            grey += PixelIs(floor, x, y, 192, 192, 192);
            if (IsRedAt(before, x, y)) {
                ASSERT_TRUE(IsRedAt(floor, x, y)) << x << ", " << y;
            }
        }
    EXPECT_GT(grey, 1000);
    const QByteArray withFloor = Picture();
    EXPECT_TRUE(grids->EditAction()->isEnabled());

    Press(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Now().grids.size(), 3u);
    EXPECT_NE(Picture(), withFloor);
    grids->RemoveAction()->trigger();
    EXPECT_TRUE(Now().grids.empty());
    EXPECT_EQ(Picture(), bare);
    EXPECT_EQ(gestures->Steps().count(), 3);

    gestures->Steps().undo();
    EXPECT_EQ(Now().grids.size(), 3u);
    gestures->Steps().undo();
    EXPECT_EQ(Picture(), withFloor);
    gestures->Steps().undo();
    EXPECT_TRUE(Now().grids.empty());
    EXPECT_EQ(Picture(), bare);
    EXPECT_FALSE(grids->RemoveAction()->isEnabled());
}

// A floor refused for another box's text says where, adds no step and draws nothing new.
TEST_F(GridCommandsTest, ARefusedFloorSaysWhereAndChangesNothing) {
    Scene scene = Now();
    scene.boxes.push_back(
        TwoBoxes(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("low")).boxes[1]);
    PutScene(*panel, *Draw3D, scene);
    const QByteArray picture = Picture();
    const std::optional<ErrorBoxSeen> seen =
        CaptureErrorBox([&] { grids->FloorAction()->trigger(); });
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->text, QStringLiteral("Add Floor Grid: Box 2, A z: \"low\" is not a number."));
    EXPECT_EQ(Now(), scene);
    EXPECT_EQ(Picture(), picture);
    EXPECT_EQ(gestures->Steps().count(), 0);
}

// The dialog edits the plane, place, spacing, count and colour of the grid it shows; OK makes
// them one step, which undo takes back; Cancel changes nothing.
TEST_F(GridCommandsTest, TheDialogEditsAGridInOneStep) {
    Press(Qt::Key_G, Qt::ControlModifier);
    gestures->Steps().clear();
    const Scene floor = Now();
    const QByteArray floorPicture = Picture();

    WithDialog([&] { Press(Qt::Key_E, Qt::ControlModifier); },
               [](TGridDialog& dialog) {
                   dialog.At()->setText(QStringLiteral("2"));
                   dialog.Plane()->setCurrentIndex(static_cast<int>(TGridPlane::YZ));
                   dialog.reject();
               });
    EXPECT_EQ(Now(), floor);
    EXPECT_EQ(gestures->Steps().count(), 0);

    WithDialog([&] { Press(Qt::Key_E, Qt::ControlModifier); },
               [](TGridDialog& dialog) {
                   EXPECT_EQ(dialog.At()->text(), QStringLiteral("-2.5"));
                   dialog.Plane()->setCurrentIndex(static_cast<int>(TGridPlane::YZ));
                   dialog.At()->setText(QStringLiteral("-1"));
                   dialog.Spacing()->setText(QStringLiteral("0.5"));
                   dialog.Count()->setValue(7);
                   // The colour dialog answers as a user picking a blue would.
                   QTimer pick;
                   pick.setInterval(5);
                   QObject::connect(&pick, &QTimer::timeout, [&pick] {
                       if (auto* colors =
                               qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
                           pick.stop();
                           colors->setCurrentColor(QColor(0, 128, 255));
                           colors->accept();
                       }
                   });
                   pick.start();
                   QTest::mouseClick(dialog.ColorButton(), Qt::LeftButton);
                   EXPECT_FALSE(pick.isActive()) << "the colour dialog never showed";
                   dialog.accept();
               });
    const Scene edited = Now();
    ASSERT_EQ(edited.grids.size(), 1u);
    SceneGrid expected{TGridPlane::YZ, QStringLiteral("-1"), QStringLiteral("0.5"), 7,
                       QColor(0, 128, 255)};
    EXPECT_EQ(edited.grids[0], expected);
    EXPECT_NE(Picture(), floorPicture);
    EXPECT_EQ(gestures->Steps().count(), 1);
    gestures->Steps().undo();
    EXPECT_EQ(Now(), floor);
    EXPECT_EQ(Picture(), floorPicture);
}

// OK with a place or spacing that cannot be drawn names the grid and the field, keeps the dialog
// open on that grid with every text as typed, and takes the grids once they are mended. Delete
// Grid takes the shown grid out of the list.
TEST(GridDialogTest, RefusesWhatCannotBeDrawnAndDeletes) {
    std::vector<SceneGrid> grids(3);
    grids[1].plane = TGridPlane::XZ;
    TGridDialog dialog(grids, 0, {}, nullptr);
    const struct {
        int grid;
        const char* at;
        const char* spacing;
        const char* message;
        bool atField;
    } cases[] = {
        {1, "floor", "1", "Grid 2, At y: \"floor\" is not a number.", true},
        {2, "0", "0", "Grid 3, Spacing: \"0\" is not greater than 0.", false},
        {2, "0", "-1e5120", "Grid 3, Spacing: \"-1e5120\" is not a finite number.", false},
        {0, "1e400", "1", "Grid 1, At z: Floating point overflow.", true},
        {0, "0", "1e308",
         "Grid 1, Spacing: \"1e308\" with 10 lines each way reaches beyond the largest number.",
         false},
    };
    for (const auto& c : cases) {
        dialog.Choice()->setCurrentIndex(c.grid);
        dialog.At()->setText(QString::fromLatin1(c.at));
        dialog.Spacing()->setText(QString::fromLatin1(c.spacing));
        dialog.Choice()->setCurrentIndex((c.grid + 1) % 3);
        dialog.show();
        const std::optional<ErrorBoxSeen> seen = CaptureErrorBox([&] { dialog.accept(); });
        ASSERT_TRUE(seen) << c.message;
        EXPECT_EQ(seen->text, QString::fromLatin1(c.message));
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.Choice()->currentIndex(), c.grid);
        EXPECT_EQ(dialog.At()->text(), QString::fromLatin1(c.at));
        EXPECT_EQ(dialog.Spacing()->text(), QString::fromLatin1(c.spacing));
        // Mended, so that the next case's grid is the only one refused.
        dialog.At()->setText(QStringLiteral("0"));
        dialog.Spacing()->setText(QStringLiteral("1"));
    }
    dialog.Choice()->setCurrentIndex(1);
    dialog.Count()->setValue(4);
    QTest::mouseClick(dialog.DeleteButton(), Qt::LeftButton);
    std::vector<SceneGrid> kept = dialog.Grids();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].plane, TGridPlane::XY);
    EXPECT_EQ(dialog.Choice()->itemText(1), QStringLiteral("2: xy at z = 0"));
    QTest::mouseClick(dialog.DeleteButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.DeleteButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.Grids().empty());
    EXPECT_FALSE(dialog.DeleteButton()->isEnabled());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}
