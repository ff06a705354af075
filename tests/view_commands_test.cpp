// The view window's commands through the real windows: scenes opened, saved and dropped,
// pictures saved as PNG and SVG and copied, the menu and its shortcuts.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "box_commands.h"
#include "drawing_progress.h"
#include "file_dialog.h"
#include "number_text.h"
#include "page_words.h"
#include "panel_fixture.h"
#include "picture_image.h"
#include "recent_scenes.h"
#include "scene_caption.h"
#include "scene_file.h"
#include "scene_panel.h"
#include "special_files.h"
#include "view_commands.h"
#include "view_gestures.h"
#include "view_menu_bar.h"
#include "worked_example.h"
#include "world_window.h"

namespace {

struct Vertex {
    double x, y;
};

// A text of an SVG document at its anchor.
struct SvgText {
    QString text;
    Vertex at;
};

// The polylines of an SVG document, with their stroke colours, and its texts; fails the test on
// bad XML.
struct SvgContents {
    QString viewBox;
    std::vector<std::vector<Vertex>> polylines;
    std::vector<QString> strokes;
    int circles = 0;
    std::vector<SvgText> texts;
};

SvgContents ReadSvg(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    SvgContents svg;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("circle"))
            ++svg.circles;
        if (xml.name() == QLatin1String("svg"))
            svg.viewBox = xml.attributes().value(QLatin1String("viewBox")).toString();
        if (xml.name() == QLatin1String("text")) {
            const Vertex at{xml.attributes().value(QLatin1String("x")).toDouble(),
                            xml.attributes().value(QLatin1String("y")).toDouble()};
            svg.texts.push_back({xml.readElementText(), at});
            continue;
        }
        if (xml.name() != QLatin1String("polyline"))
            continue;
        std::vector<Vertex> points;
        const QStringList pairs = xml.attributes()
                                      .value(QLatin1String("points"))
                                      .toString()
                                      .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& pair : pairs) {
            const QStringList xy = pair.split(QLatin1Char(','));
            EXPECT_EQ(xy.size(), 2);
            points.push_back({xy.value(0).toDouble(), xy.value(1).toDouble()});
        }
        svg.polylines.push_back(points);
        svg.strokes.push_back(xml.attributes().value(QLatin1String("stroke")).toString());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return svg;
}

class ViewCommandsTest : public PanelTest {
protected:
    void SetUp() override {
        // Each test remembers its folders in settings of its own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        PanelTest::SetUp();
        commands = new ViewCommands;
    }

    // Ends the program's windows and starts them again, as the next run of the program does.
    void Restart() {
        delete commands;
        delete Control_Panel;
        delete Draw3D;
        Control_Panel = panel = new TControl_Panel;
        panel->show();
        commands = new ViewCommands;
    }

    QString FilePath(const char* name) { return dir.filePath(QString::fromLatin1(name)); }

    void WriteFile(const QString& path, const QByteArray& contents) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    // The picture Start draws for the panel's texts now.
    QByteArray StartPicture() {
        ClickStart();
        return Picture();
    }

    // Sends a drag of the given files over the widget and drops it there.
    void DropFiles(QWidget* widget, const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        const QPointF at(5, 5);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &drop);
        QCoreApplication::processEvents();
    }

    QTemporaryDir settingsDir;
    QTemporaryDir dir;
    ViewCommands* commands = nullptr;
};

// A closed panel comes back from the menu, and with a scene opened.
TEST_F(ViewCommandsTest, AClosedPanelComesBack) {
    panel->close();
    ASSERT_FALSE(panel->isVisible());
    commands->ShowPanelAction()->trigger();
    EXPECT_TRUE(panel->isVisible());

    ASSERT_TRUE(commands->SaveScene(FilePath("back.spherebox")));
    panel->close();
    ASSERT_TRUE(commands->OpenScene(FilePath("back.spherebox")));
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(ViewCommandsTest, AnOpenedSceneFillsTheFieldsAndDrawsAsStart) {
    Scene scene = TakeScene(*panel, *Draw3D);
    scene.horizontalAngle = QStringLiteral("-35.5");
    scene.vertices()[6][2] = QStringLiteral(" 4 ");
    scene.left = QStringLiteral("-6");
    scene.top = QStringLiteral("6.00");
    ASSERT_FALSE(WriteSceneFile(FilePath("view.spherebox"), scene));

    ASSERT_TRUE(commands->OpenScene(FilePath("view.spherebox")));
    EXPECT_EQ(TakeScene(*panel, *Draw3D), scene);
    const QByteArray opened = Picture();
    EXPECT_GT(CountNotWhite(Draw3D->Image->Picture()), 0);
    EXPECT_EQ(StartPicture(), opened); // Start again changes nothing
}

TEST_F(ViewCommandsTest, ARefusedSceneChangesNothingAndSaysWhy) {
    ClickStart();
    const Scene before = TakeScene(*panel, *Draw3D);
    const QByteArray picture = Picture();
    QByteArray text = SceneJson(before);
    text.replace("\"30\"", "\"3O\"");
    WriteFile(FilePath("typo.spherebox"), text);

    bool opened = true;
    const std::optional<ErrorBoxSeen> box =
        CaptureErrorBox([&] { opened = commands->OpenScene(FilePath("typo.spherebox")); });
    ASSERT_TRUE(box);
    EXPECT_FALSE(opened);
    EXPECT_EQ(box->text, QStringLiteral("The scene \"%1\" cannot be opened: \"vertical_angle\": "
                                        "\"3O\" is not a number.")
                             .arg(FilePath("typo.spherebox")));
    EXPECT_EQ(TakeScene(*panel, *Draw3D), before);
    EXPECT_EQ(Picture(), picture);
}

TEST_F(ViewCommandsTest, SavedScenesOpenToTheSameTextsAndPicture) {
    Type(panel->EditAlfa, QStringLiteral("57.25"));
    Type(panel->EditDc3, QStringLiteral("3e0"));
    const QByteArray picture = StartPicture();
    const Scene saved = TakeScene(*panel, *Draw3D);
    ASSERT_TRUE(commands->SaveScene(FilePath("kept.spherebox")));

    Type(panel->EditAlfa, QStringLiteral("0"));
    Type(panel->EditD, QStringLiteral("20"));
    ClickStart();
    ASSERT_NE(Picture(), picture);
    ASSERT_TRUE(commands->OpenScene(FilePath("kept.spherebox")));
    EXPECT_EQ(TakeScene(*panel, *Draw3D), saved);
    EXPECT_EQ(Picture(), picture);
}

TEST_F(ViewCommandsTest, PngHoldsTheRasterExactly) {
    Type(panel->EditBeta, QStringLiteral("-15"));
    ClickStart();
    ASSERT_TRUE(commands->SavePicture(FilePath("p.png"), PictureFormat::Png));
    QImage png(FilePath("p.png"));
    ASSERT_EQ(png.size(), QSize(500, 500));
    EXPECT_FALSE(png.hasAlphaChannel());
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB888), PictureImage(Draw3D->Image->Picture()));
    const platform::Raster& raster = Draw3D->Image->Picture();
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 500; ++x) {
            const std::uint8_t* p = raster.Row(y) + 3 * x;
            ASSERT_EQ(png.pixel(x, y), qRgb(p[2], p[1], p[0])) << x << ", " << y;
        }
}

// Every vertex lies within half a pixel of the centre of the pixel drawn for its sample.
TEST_F(ViewCommandsTest, SvgVerticesLieOnThePixelsTheRasterDrew) {
    ClickStart();
    ASSERT_TRUE(commands->SavePicture(FilePath("p.svg"), PictureFormat::Svg));
    const SvgContents svg = ReadSvg(FilePath("p.svg"));
    EXPECT_EQ(svg.viewBox, QStringLiteral("0 0 500 500"));
    ASSERT_EQ(svg.polylines.size(), 12u);
    const platform::Raster& raster = Draw3D->Image->Picture();
    for (std::size_t e = 0; e < 12; ++e) {
        SCOPED_TRACE(e + 1);
        EXPECT_EQ(svg.strokes[e], QStringLiteral("#ff0000"));
        const std::vector<Vertex>& line = svg.polylines[e];
        ASSERT_EQ(line.size(), 21u);
        for (const Vertex& v : line) {
            const int column = static_cast<int>(std::floor(v.x));
            const int row = static_cast<int>(std::floor(v.y));
            EXPECT_TRUE(IsRedAt(raster, column, row)) << v.x << ", " << v.y;
        }
        const auto near = [](const Vertex& v, Pixel p) {
            return std::fabs(v.x - (p.x + 0.5)) <= 0.5 && std::fabs(v.y - (p.y + 0.5)) <= 0.5;
        };
        EXPECT_TRUE(near(line[0], kWorkedBox[e].first));
        EXPECT_TRUE(near(line[10], kWorkedBox[e].eleventh));
        EXPECT_TRUE(near(line[20], kWorkedBox[e].last));
    }
}

// A scene of more lines than the view window's record holds is saved and printed whole: drawn
// anew for the file, every grid line and every edge in it, the view window left as it was.
TEST_F(ViewCommandsTest, SavedAndPrintedPicturesOfMoreLinesThanTheRecordHoldsAreWhole) {
    panel->SetShapes(WithOverfullGrids(panel->Shapes()));
    ClickStart();
    ASSERT_TRUE(Draw3D->Drawn.Overflowed());
    const QByteArray picture = Picture();
    ASSERT_TRUE(commands->SavePicture(FilePath("many.svg"), PictureFormat::Svg));
    const SvgContents svg = ReadSvg(FilePath("many.svg"));
    EXPECT_EQ(std::count(svg.strokes.begin(), svg.strokes.end(), QStringLiteral("#c0c0c0")),
              9 * 2000);
    EXPECT_EQ(std::count(svg.strokes.begin(), svg.strokes.end(), QStringLiteral("#ff0000")), 12);
    EXPECT_EQ(Picture(), picture);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(FilePath("many.pdf"));
    EXPECT_TRUE(commands->Print(printer));
    EXPECT_GT(QFileInfo(FilePath("many.pdf")).size(), 0);
}

// Counts the events of one type that reach the objects it filters.
class EventCounter : public QObject {
public:
    EventCounter(QEvent::Type type, int& count) : type_(type), count_(count) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_)
            ++count_;
        return false;
    }

private:
    QEvent::Type type_;
    int& count_;
};

// A large scene's picture saved at 4000 pixels drew for many seconds with no sign of life: its
// drawing shows a dialog, whose Cancel writes nothing and leaves the old file as it was.
TEST_F(ViewCommandsTest, ALongPictureSaveCancelledWritesNothing) {
    // The dialog at once, whatever the machine's speed.
    TDrawingProgress::SetShowAfter(0);
    const std::shared_ptr<void> restore(nullptr,
                                        [](void*) { TDrawingProgress::SetShowAfter(500); });
    SceneShapes shapes = panel->Shapes();
    for (int g = 0; g < 100; ++g)
        shapes.grids.push_back({TGridPlane::XY, QString::number(-3 - g % 10),
                                QStringLiteral("0.01"), 1000, QColor(192, 192, 192)});
    panel->SetShapes(shapes);
    ClickStart();
    const QString path = FilePath("old.png");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old picture");
    old.close();
    const QImage before = Draw3D->Image->grab().toImage();
    // The view window is asked to repaint once the dialog shows, and cancelled once it has.
    int paints = 0;
    bool asked = false, cancelled = false;
    EventCounter counter(QEvent::Paint, paints);
    Draw3D->Image->installEventFilter(&counter);
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QProgressDialog*>(widget);
            if (!dialog || !dialog->isVisible() || cancelled)
                continue;
            if (!asked) {
                asked = true;
                paints = 0;
                Draw3D->Image->update();
            } else if (paints > 0) {
                cancelled = true;
                dialog->cancel();
            }
        }
    });
    poll.start();
    PictureChoice choice;
    choice.size = QSize(4000, 4000);
    choice.page = DefaultPageSize();
    EXPECT_FALSE(commands->SavePicture(path, PictureFormat::Png, choice));
    EXPECT_TRUE(asked) << "no progress showed";
    EXPECT_TRUE(cancelled) << "the view window did not repaint";
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the old picture"));
    EXPECT_EQ(Draw3D->Image->grab().toImage(), before);
}

TEST_F(ViewCommandsTest, SvgOfAFaultedDrawingHoldsTheEdgesThePictureShows) {
    // C on the eye: edges A-B and B-C are drawn, then C-D faults.
    Draw3D->SetViewpoint(Draw3D->Eye, 20, 30, 9);
    const auto exact = [](double v) { return QString::fromStdString(platform::ShortestText(v)); };
    Type(panel->EditC1, exact(Draw3D->Eye.x));
    Type(panel->EditC2, exact(Draw3D->Eye.y));
    Type(panel->EditC3, exact(Draw3D->Eye.z));
    const std::optional<ErrorBoxSeen> box = CaptureErrorBox([&] { ClickStart(); });
    ASSERT_TRUE(box);
    ASSERT_TRUE(commands->SavePicture(FilePath("f.svg"), PictureFormat::Svg));
    EXPECT_EQ(ReadSvg(FilePath("f.svg")).polylines.size(), 2u);
}

TEST_F(ViewCommandsTest, AFailedPictureSaveSaysWhere) {
    const QString path = FilePath("missing/p.png");
    const std::optional<ErrorBoxSeen> box =
        CaptureErrorBox([&] { commands->SavePicture(path, PictureFormat::Png); });
    ASSERT_TRUE(box);
    EXPECT_TRUE(
        box->text.startsWith(QStringLiteral("The picture cannot be saved to \"%1\": ").arg(path)))
        << box->text.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ViewCommandsTest, CopyPutsThePictureOnTheClipboard) {
    ClickStart();
    commands->CopyPicture();
    EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB888),
              PictureImage(Draw3D->Image->Picture()));
}

TEST_F(ViewCommandsTest, TheMenuHoldsTheCommandsWithTheirShortcuts) {
    const auto listed = [](const QMenu* menu) {
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << action->text() + QLatin1Char('|') + action->shortcut().toString();
        return texts;
    };
    // Each item has an access key, unique in its menu.
    EXPECT_EQ(listed(commands->ContextMenu()), (QStringList{"&Open Scene...|Ctrl+O",
                                                            "Save Sce&ne...|Ctrl+S",
                                                            "Save &Picture...|Ctrl+Shift+S",
                                                            "|",
                                                            "&Copy Picture|Ctrl+C",
                                                            "Pr&int...|Ctrl+P",
                                                            "|",
                                                            "Pro&jection|",
                                                            "S&mooth Curves|S",
                                                            "&Guides|G",
                                                            "L&abels|L",
                                                            "Whole &Sphere|W",
                                                            "&Boxes|",
                                                            "Gri&ds|",
                                                            "|",
                                                            "&Fit to Window|F",
                                                            "Full Scr&een|F11",
                                                            "S&harp Picture|H",
                                                            "Line &Width|",
                                                            "|",
                                                            "Show Control Pane&l|F9",
                                                            "E&xit|Ctrl+Q"}));
    EXPECT_EQ(listed(commands->ContextMenu()->actions()[12]->menu()),
              (QStringList{"&Add Box|Ins", "D&uplicate Box|Ctrl+D", "&Delete Box|Del",
                           "&Next Box|N", "&Previous Box|Shift+N", "|", "Box &Colour...|C"}));
    EXPECT_EQ(listed(commands->ContextMenu()->actions()[13]->menu()),
              (QStringList{"Add &Floor Grid|Ctrl+G", "Add &Walls|Ctrl+Shift+G", "|",
                           "&Edit Grids...|Ctrl+E", "&Remove Grids|Ctrl+Shift+Del"}));
    EXPECT_EQ(listed(commands->ContextMenu()->actions()[18]->menu()),
              (QStringList{"&Thinnest|", "&1 Pixel|", "&2 Pixels|", "&3 Pixels|"}));
    EXPECT_EQ(listed(commands->ContextMenu()->actions()[7]->menu()),
              (QStringList{"&Orthographic|1", "Equi&solid|2", "&Equidistant|3", "S&tereographic|4",
                           "&Rectilinear|5", "&Cylindrical|6", "E&quirectangular|7", "&Mercator|8",
                           "&Panini|9", "Lens &Dial|0"}));
    EXPECT_EQ(Draw3D->Image->contextMenuPolicy(), Qt::CustomContextMenu);
    // In the panel Ctrl+C stays the fields' own, and digits and letters are typed; F9 goes to the
    // view window and Ctrl+Q ends the program from there too.
    EXPECT_EQ(panel->actions(),
              (QList<QAction*>{commands->OpenSceneAction(), commands->SaveSceneAction(),
                               commands->ShowViewAction(), commands->ExitAction()}));
}

// Each choice draws at once as Start does, and the title names a projection other than the
// default.
// A key held down turns its choice over once, however long it is held: the key's repeats, which
// a slow release on a busy machine brings too, turn nothing back.
TEST_F(ViewCommandsTest, AHeldKeyTurnsItsChoiceOverOnce) {
    ClickStart();
    QApplication::setActiveWindow(Draw3D);
    const struct {
        Qt::Key key;
        QAction* action;
    } toggles[] = {
        {Qt::Key_S, commands->SmoothAction()},       {Qt::Key_G, commands->GuidesAction()},
        {Qt::Key_L, commands->LabelsAction()},       {Qt::Key_F, commands->FitToWindowAction()},
        {Qt::Key_H, commands->SharpPictureAction()}, {Qt::Key_F11, commands->FullScreenAction()},
    };
    for (const auto& toggle : toggles) {
        SCOPED_TRACE(toggle.action->text().toStdString());
        const bool before = toggle.action->isChecked();
        QTest::simulateEvent(Draw3D, true, toggle.key, Qt::NoModifier, QString(), false);
        for (int repeat = 0; repeat < 3; ++repeat)
            QTest::simulateEvent(Draw3D, true, toggle.key, Qt::NoModifier, QString(), true);
        QTest::simulateEvent(Draw3D, false, toggle.key, Qt::NoModifier, QString(), false);
        EXPECT_NE(toggle.action->isChecked(), before);
        // Turned back by a second press, for the next case to start as the program does.
        QTest::keyClick(Draw3D, toggle.key);
        EXPECT_EQ(toggle.action->isChecked(), before);
    }
}

TEST_F(ViewCommandsTest, KeysChooseTheProjectionSmoothCurvesGuidesAndLabels) {
    ClickStart();
    const QByteArray plain = Picture();
    QApplication::setActiveWindow(Draw3D);
    const struct {
        Qt::Key key;
        TProjection projection;
        bool smooth;
        bool guides;
        bool labels;
        const char* title;
    } steps[] = {
        {Qt::Key_4, TProjection::Stereographic, false, false, false,
         "Sphere Projection of Box - stereographic, 76° wide"},
        {Qt::Key_S, TProjection::Stereographic, true, false, false,
         "Sphere Projection of Box - stereographic, 76° wide"},
        {Qt::Key_G, TProjection::Stereographic, true, true, false,
         "Sphere Projection of Box - stereographic, 76° wide"},
        {Qt::Key_L, TProjection::Stereographic, true, true, true,
         "Sphere Projection of Box - stereographic, 76° wide"},
        {Qt::Key_5, TProjection::Rectilinear, true, true, true,
         "Sphere Projection of Box - rectilinear, 69° wide"},
        {Qt::Key_S, TProjection::Rectilinear, false, true, true,
         "Sphere Projection of Box - rectilinear, 69° wide"},
        {Qt::Key_G, TProjection::Rectilinear, false, false, true,
         "Sphere Projection of Box - rectilinear, 69° wide"},
        {Qt::Key_6, TProjection::Cylindrical, false, false, true,
         "Sphere Projection of Box - cylindrical, 79° wide"},
        {Qt::Key_9, TProjection::Panini, false, false, true,
         "Sphere Projection of Box - panini d = 1, 76° wide"},
        {Qt::Key_1, TProjection::Orthographic, false, false, true, "Sphere Projection of Box"},
        {Qt::Key_L, TProjection::Orthographic, false, false, false, "Sphere Projection of Box"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.title);
        QTest::keyClick(Draw3D, step.key);
        EXPECT_EQ(Draw3D->Projection, step.projection);
        EXPECT_EQ(Draw3D->Smooth, step.smooth);
        EXPECT_EQ(Draw3D->Guides, step.guides);
        EXPECT_EQ(Draw3D->Labels, step.labels);
        EXPECT_EQ(commands->LabelsAction()->isChecked(), step.labels);
        EXPECT_EQ(Draw3D->windowTitle(), QString::fromUtf8(step.title));
        EXPECT_TRUE(commands->ProjectionAction(step.projection)->isChecked());
        const QByteArray drawn = Picture();
        EXPECT_EQ(StartPicture(), drawn);
        EXPECT_EQ(CountDark(Draw3D->Image->Picture()) > 0, step.labels);
        if (step.projection != TProjection::Orthographic || step.smooth || step.guides ||
            step.labels) {
            EXPECT_NE(drawn, plain);
        }
    }
    EXPECT_EQ(Picture(), plain);
}

// The title's angle of view follows every drawing: Start with a new window or eye, and undo.
TEST_F(ViewCommandsTest, TheTitleTellsHowWideThePictureLooksAfterEveryDrawing) {
    TViewGestures* gestures = TViewGestures::Attach(*panel, *Draw3D);
    commands->AddSteps(*gestures);
    ClickStart();
    QApplication::setActiveWindow(Draw3D);
    QTest::keyClick(Draw3D, Qt::Key_7);
    EXPECT_EQ(Draw3D->windowTitle(),
              QStringLiteral("Sphere Projection of Box - equirectangular, 79° wide"));
    const struct {
        const char *x1, *x2, *distance;
        const char* title;
    } starts[] = {
        // R = 1: the window spans 2 pi, the whole turn.
        {"-3.1416", "3.1416", "2", "Sphere Projection of Box - equirectangular, 360° wide"},
        {"-1", "1", "2", "Sphere Projection of Box - equirectangular, 115° wide"},
        // Wider than the whole turn: still the whole turn.
        {"-40", "40", "9", "Sphere Projection of Box - equirectangular, 360° wide"},
        // The window's place does not change its width.
        {"100", "102", "3", "Sphere Projection of Box - equirectangular, 57° wide"},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.title);
        panel->EditX1->setText(QString::fromLatin1(start.x1));
        panel->EditX2->setText(QString::fromLatin1(start.x2));
        panel->EditD->setText(QString::fromLatin1(start.distance));
        ClickStart();
        EXPECT_EQ(Draw3D->windowTitle(), QString::fromUtf8(start.title));
    }
    // A gesture's drawing: the minus key widens the window about its centre.
    QTest::keyClick(Draw3D, Qt::Key_Minus);
    const double x1 = panel->EditX1->text().toDouble(), x2 = panel->EditX2->text().toDouble();
    ASSERT_GT(x2 - x1, 2);
    EXPECT_EQ(Draw3D->windowTitle(),
              QStringLiteral("Sphere Projection of Box - equirectangular, %1° wide")
                  .arg(std::lround((x2 - x1) / 2 * 180 / M_PI)));
    // Undo walks back through the titles of the drawings.
    QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Draw3D->windowTitle(),
              QStringLiteral("Sphere Projection of Box - equirectangular, 57° wide"));
    QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Draw3D->windowTitle(),
              QStringLiteral("Sphere Projection of Box - equirectangular, 360° wide"));
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Draw3D->windowTitle(),
              QStringLiteral("Sphere Projection of Box - equirectangular, 79° wide"));
    QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Draw3D->windowTitle(), QStringLiteral("Sphere Projection of Box"));
}

// Whole Sphere writes the window of the projection's whole image into the fields, centred, for
// the eye's distance the panel holds and the picture's proportions, and draws: one undo step.
TEST_F(ViewCommandsTest, WholeSphereFillsTheWindowWithTheWholeImageInOneStep) {
    TViewGestures* gestures = TViewGestures::Attach(*panel, *Draw3D);
    commands->AddSteps(*gestures);
    ClickStart();
    QApplication::setActiveWindow(Draw3D);
    const struct {
        Qt::Key projectionKey;
        const char* distance;
        const char *x1, *x2, *y1, *y2;
        const char* title;
    } cases[] = {
        // R = 8: the whole turn across, 16 pi; the square picture gives as much up and down.
        {Qt::Key_7, "9", "-25.1327", "25.1327", "-25.1327", "25.13",
         "Sphere Projection of Box - equirectangular, 360° wide"},
        {Qt::Key_8, "9", "-25.1327", "25.1327", "-25.1327", "25.13",
         "Sphere Projection of Box - mercator, 360° wide"},
        // The discs: R, 2R and pi R; stereographic's the half in front, 2R.
        {Qt::Key_1, "9", "-8", "8", "-8", "8.00", "Sphere Projection of Box"},
        {Qt::Key_2, "3", "-4", "4", "-4", "4.00",
         "Sphere Projection of Box - equisolid, 360° wide"},
        {Qt::Key_3, "2", "-3.14159", "3.14159", "-3.14159", "3.14",
         "Sphere Projection of Box - equidistant, 360° wide"},
        {Qt::Key_4, "-5", "-8", "8", "-8", "8.00",
         "Sphere Projection of Box - stereographic, 180° wide"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        QTest::keyClick(Draw3D, c.projectionKey);
        panel->EditD->setText(QString::fromLatin1(c.distance));
        ClickStart();
        const Scene before = TakeScene(*panel, *Draw3D);
        const QByteArray picture = Picture();
        const int steps = gestures->Steps().count();
        ASSERT_TRUE(commands->WholeSphereAction()->isEnabled());
        QTest::keyClick(Draw3D, Qt::Key_W);
        EXPECT_EQ(panel->EditX1->text(), QString::fromLatin1(c.x1));
        EXPECT_EQ(panel->EditX2->text(), QString::fromLatin1(c.x2));
        EXPECT_EQ(panel->EditY1->text(), QString::fromLatin1(c.y1));
        EXPECT_EQ(panel->EditY2->text(), QString::fromLatin1(c.y2));
        EXPECT_EQ(Draw3D->X1, panel->EditX1->text().toDouble());
        EXPECT_EQ(Draw3D->Y2, panel->EditY2->text().toDouble());
        EXPECT_EQ(Draw3D->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_NE(Picture(), picture);
        // The picture is what Start draws for the fields now.
        const QByteArray whole = Picture();
        EXPECT_EQ(StartPicture(), whole);
        EXPECT_EQ(gestures->Steps().count(), steps + 1);
        QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(TakeScene(*panel, *Draw3D), before);
        EXPECT_EQ(Picture(), picture);
    }
    // Rectilinear and Panini run to infinity on every side: nothing to choose.
    for (const Qt::Key key : {Qt::Key_5, Qt::Key_9}) {
        QTest::keyClick(Draw3D, key);
        EXPECT_FALSE(commands->WholeSphereAction()->isEnabled());
        const Scene before = TakeScene(*panel, *Draw3D);
        QTest::keyClick(Draw3D, Qt::Key_W);
        EXPECT_EQ(TakeScene(*panel, *Draw3D), before);
    }
    // A distance the panel refuses is Start's to report; the window stays as it was.
    QTest::keyClick(Draw3D, Qt::Key_7);
    panel->EditD->setText(QStringLiteral("far"));
    const Scene before = TakeScene(*panel, *Draw3D);
    const std::optional<ErrorBoxSeen> refused =
        CaptureErrorBox([this] { commands->WholeSphereAction()->trigger(); });
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->text.contains(QStringLiteral("\"far\" is not a number")))
        << refused->text.toStdString();
    EXPECT_EQ(TakeScene(*panel, *Draw3D), before);
    // At distance 1 the sphere has no size.
    panel->EditD->setText(QStringLiteral("1"));
    const std::optional<ErrorBoxSeen> pointLike =
        CaptureErrorBox([this] { commands->WholeSphereAction()->trigger(); });
    ASSERT_TRUE(pointLike);
    EXPECT_EQ(pointLike->text, QStringLiteral("Whole Sphere: the equirectangular projection has no "
                                              "whole image to show at the eye's distance 1."));
}

TEST_F(ViewCommandsTest, ChoicesTravelWithTheScene) {
    Scene scene = TakeScene(*panel, *Draw3D);
    scene.projection = TProjection::Equidistant;
    scene.guides = true;
    scene.labels = true;
    ASSERT_FALSE(WriteSceneFile(FilePath("choices.spherebox"), scene));
    ASSERT_TRUE(commands->OpenScene(FilePath("choices.spherebox")));
    EXPECT_EQ(TakeScene(*panel, *Draw3D), scene);
    EXPECT_TRUE(commands->ProjectionAction(TProjection::Equidistant)->isChecked());
    EXPECT_TRUE(commands->GuidesAction()->isChecked());
    EXPECT_FALSE(commands->SmoothAction()->isChecked());
    EXPECT_TRUE(commands->LabelsAction()->isChecked());
    EXPECT_EQ(
        Draw3D->windowTitle(),
        QStringLiteral("choices.spherebox[*] - Sphere Projection of Box - equidistant, 79° wide"));

    // With guides, the SVG holds grey lines and circles under the red edges.
    ASSERT_TRUE(commands->SavePicture(FilePath("g.svg"), PictureFormat::Svg));
    const SvgContents svg = ReadSvg(FilePath("g.svg"));
    const auto red = std::find(svg.strokes.begin(), svg.strokes.end(), QStringLiteral("#ff0000"));
    ASSERT_NE(red, svg.strokes.begin());
    EXPECT_TRUE(std::all_of(svg.strokes.begin(), red,
                            [](const QString& s) { return s == QStringLiteral("#c0c0c0"); }));
    EXPECT_TRUE(std::all_of(red, svg.strokes.end(),
                            [](const QString& s) { return s == QStringLiteral("#ff0000"); }));
    EXPECT_GT(svg.circles, 0);
    // The names of the vertices and of the guides, over them.
    const QStringList names = {"A",  "B",  "C",  "D",   "A'",      "B'",      "C'",
                               "D'", "AB", "AD", "AA'", "horizon", "90° wide"};
    QStringList written;
    for (const SvgText& text : svg.texts) {
        EXPECT_TRUE(names.contains(text.text)) << text.text.toStdString();
        written << text.text;
    }
    EXPECT_TRUE(written.contains(QStringLiteral("A")));
    EXPECT_TRUE(written.contains(QStringLiteral("horizon")));
}

// The shortcuts open the dialogs, and each starts in the folder the one before was left in.
TEST_F(ViewCommandsTest, ShortcutsOpenTheDialogsInTheFolderLastUsed) {
    const QString chosen = FilePath("chosen.spherebox");
    QStringList shownFolders;
    // Each dialog counts once, however many passes of its event loop show it. The name is typed
    // into the dialog's field: selectFile() leaves a field that has the focus as it is, and on
    // a busy machine the focus comes before the first pass, so that the dialog would take the
    // empty field for its folder and stay open.
    QPointer<QFileDialog> seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog == seen)
            return;
        seen = dialog;
        shownFolders << dialog->directory().absolutePath();
        if (shownFolders.size() == 1) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) {
                ADD_FAILURE() << "the dialog has no field for the file's name";
                dialog->reject();
                return;
            }
            name->setText(chosen);
            QMetaObject::invokeMethod(dialog, "accept");
        } else {
            dialog->reject();
        }
    });
    poll.start();
    QApplication::setActiveWindow(Draw3D);
    QTest::keyClick(Draw3D, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(shownFolders.size(), 1);
    EXPECT_TRUE(ReadSceneFile(chosen).scene);

    QApplication::setActiveWindow(panel);
    QTest::keyClick(panel->EditAlfa, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(shownFolders.size(), 2);
    EXPECT_EQ(shownFolders[1], QDir(dir.path()).absolutePath());
    EXPECT_EQ(commands->LastFolder(), QDir(dir.path()).absolutePath());
}

TEST_F(ViewCommandsTest, DroppedScenesOpenOnEitherWindowAndOtherDropsPassBy) {
    Scene scene = TakeScene(*panel, *Draw3D);
    scene.verticalAngle = QStringLiteral("45");
    ASSERT_FALSE(WriteSceneFile(FilePath("drop.spherebox"), scene));
    WriteFile(FilePath("notes.txt"), "hello");

    DropFiles(panel->EditAlfa, {FilePath("notes.txt")});
    EXPECT_EQ(panel->EditBeta->text(), QStringLiteral("30"));

    DropFiles(panel->EditAlfa, {FilePath("notes.txt"), FilePath("drop.spherebox")});
    EXPECT_EQ(TakeScene(*panel, *Draw3D), scene); // the field did not take the path as text

    scene.verticalAngle = QStringLiteral("-10");
    ASSERT_FALSE(WriteSceneFile(FilePath("drop.spherebox"), scene));
    DropFiles(Draw3D->Image, {FilePath("drop.spherebox")});
    EXPECT_EQ(TakeScene(*panel, *Draw3D), scene);
    EXPECT_GT(CountNotWhite(Draw3D->Image->Picture()), 0);
}

// Opening a scene and choosing from the menu are steps that undo takes back, choices and menu
// marks included; an Open by mistake loses nothing.
TEST_F(ViewCommandsTest, OpenedScenesAndChoicesAreUndoSteps) {
    TViewGestures* gestures = TViewGestures::Attach(*panel, *Draw3D);
    commands->AddSteps(*gestures);
    ClickStart();
    const Scene startUp = TakeScene(*panel, *Draw3D);
    const QByteArray startPicture = Picture();

    Scene opened = startUp;
    opened.verticalAngle = QStringLiteral("45");
    opened.projection = TProjection::Equidistant;
    ASSERT_FALSE(WriteSceneFile(FilePath("opened.spherebox"), opened));
    ASSERT_TRUE(commands->OpenScene(FilePath("opened.spherebox")));
    QApplication::setActiveWindow(Draw3D);
    QTest::keyClick(Draw3D, Qt::Key_G);
    Scene guided = opened;
    guided.guides = true;
    EXPECT_EQ(TakeScene(*panel, *Draw3D), guided);
    EXPECT_EQ(gestures->Steps().count(), 2);

    QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TakeScene(*panel, *Draw3D), opened);
    EXPECT_FALSE(commands->GuidesAction()->isChecked());
    QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TakeScene(*panel, *Draw3D), startUp);
    EXPECT_TRUE(commands->ProjectionAction(TProjection::Orthographic)->isChecked());
    // The opened file stays the scene's, and the scene undone to differs from it.
    EXPECT_EQ(Draw3D->windowTitle(),
              QStringLiteral("opened.spherebox[*] - Sphere Projection of Box"));
    EXPECT_TRUE(Draw3D->isWindowModified());
    EXPECT_EQ(Picture(), startPicture);
    QTest::keyClick(Draw3D, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(TakeScene(*panel, *Draw3D), opened);
    EXPECT_EQ(
        Draw3D->windowTitle(),
        QStringLiteral("opened.spherebox[*] - Sphere Projection of Box - equidistant, 79° wide"));
}

// L and the menu's Labels item name the vertices on the picture: a choice that undo takes back,
// kept by Start, gestures and undo, and saved in PNG and SVG.
TEST_F(ViewCommandsTest, LabelsNameTheVerticesAndAreAnUndoStep) {
    TViewGestures* gestures = TViewGestures::Attach(*panel, *Draw3D);
    commands->AddSteps(*gestures);
    ClickStart();
    const QByteArray plain = Picture();
    EXPECT_FALSE(commands->LabelsAction()->isChecked());

    QApplication::setActiveWindow(Draw3D);
    QTest::keyClick(Draw3D, Qt::Key_L);
    EXPECT_TRUE(Draw3D->Labels);
    EXPECT_TRUE(commands->LabelsAction()->isChecked());
    EXPECT_TRUE(TakeScene(*panel, *Draw3D).labels);
    EXPECT_EQ(gestures->Steps().count(), 1);
    EXPECT_EQ(gestures->Steps().undoText(), QStringLiteral("Labels"));
    const QByteArray labelled = Picture();
    EXPECT_NE(labelled, plain);
    EXPECT_GT(CountDark(Draw3D->Image->Picture()), 80);
    EXPECT_EQ(StartPicture(), labelled);

    // The picture saved holds the names: the PNG as the raster shows them, the SVG as texts at
    // the vertices' images, where the edges begin.
    ASSERT_TRUE(commands->SavePicture(FilePath("l.png"), PictureFormat::Png));
    EXPECT_EQ(QImage(FilePath("l.png")).convertToFormat(QImage::Format_RGB888),
              PictureImage(Draw3D->Image->Picture()));
    ASSERT_TRUE(commands->SavePicture(FilePath("l.svg"), PictureFormat::Svg));
    const SvgContents svg = ReadSvg(FilePath("l.svg"));
    ASSERT_EQ(svg.polylines.size(), 12u);
    ASSERT_EQ(svg.texts.size(), 8u);
    for (int v = 0; v < 8; ++v) {
        EXPECT_EQ(svg.texts[v].text, QString::fromLatin1(kVertexNames[v]));
        const Vertex& start = svg.polylines[static_cast<std::size_t>(v)][0]; // edge v leaves v
        EXPECT_NEAR(svg.texts[v].at.x, start.x, 1e-9) << kVertexNames[v];
        EXPECT_NEAR(svg.texts[v].at.y, start.y, 1e-9) << kVertexNames[v];
    }

    // A gesture draws them too, and undoing it brings back the labelled picture.
    QTest::keyClick(Draw3D, Qt::Key_Left);
    EXPECT_EQ(panel->EditAlfa->text(), QStringLiteral("25"));
    EXPECT_GT(CountDark(Draw3D->Image->Picture()), 80);
    EXPECT_NE(Picture(), labelled);
    QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Picture(), labelled);
    QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(Draw3D->Labels);
    EXPECT_FALSE(commands->LabelsAction()->isChecked());
    EXPECT_EQ(Picture(), plain);
    QTest::keyClick(Draw3D, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(commands->LabelsAction()->isChecked());
    EXPECT_EQ(Picture(), labelled);

    // The menu's item is the same choice.
    commands->LabelsAction()->trigger();
    EXPECT_FALSE(Draw3D->Labels);
    EXPECT_EQ(Picture(), plain);
    EXPECT_EQ(gestures->Steps().undoText(), QStringLiteral("Labels"));
}

bool FitRemembered() {
    return QSettings(QStringLiteral("spherebox"), QStringLiteral("spherebox"))
        .value(QStringLiteral("view/fit_to_window"))
        .toBool();
}

// F turns Fit to Window on and off, and the next start comes up as the last one was left.
TEST_F(ViewCommandsTest, FitToWindowIsChosenWithFAndRememberedForTheNextStart) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        EXPECT_EQ(Draw3D->FitsWindow(), !on);
        QApplication::setActiveWindow(Draw3D);
        QTest::keyClick(Draw3D, Qt::Key_F);
        EXPECT_EQ(Draw3D->FitsWindow(), on);
        EXPECT_EQ(commands->FitToWindowAction()->isChecked(), on);
        EXPECT_EQ(FitRemembered(), on);
        Restart();
        EXPECT_EQ(Draw3D->FitsWindow(), on);
        EXPECT_EQ(commands->FitToWindowAction()->isChecked(), on);
        EXPECT_EQ(Draw3D->Image->geometry(), on ? QRect(0, 0, 500, 500) : QRect(1, 1, 500, 500));
    }
}

// H turns the sharp picture on and off; a line width chosen turns it on; the next start comes up
// with both as the last one left them.
TEST_F(ViewCommandsTest, SharpPictureAndItsWidthAreChosenFromTheMenuAndRemembered) {
    TViewGestures* gestures = TViewGestures::Attach(*panel, *Draw3D);
    commands->AddSteps(*gestures);
    ClickStart();
    EXPECT_FALSE(commands->SharpPictureAction()->isChecked());
    EXPECT_TRUE(commands->LineWidthAction(TSharpPicture::kDevicePixel)->isChecked());
    QApplication::setActiveWindow(Draw3D);
    QTest::keyClick(Draw3D, Qt::Key_H);
    EXPECT_TRUE(Draw3D->Image->ShowsSharp());
    EXPECT_EQ(panel->Sharp().LineWidth(), TSharpPicture::kDevicePixel);
    QTest::keyClick(Draw3D, Qt::Key_H);
    EXPECT_FALSE(Draw3D->Image->ShowsSharp());

    commands->LineWidthAction(3)->trigger();
    EXPECT_TRUE(commands->SharpPictureAction()->isChecked());
    EXPECT_TRUE(Draw3D->Image->ShowsSharp());
    EXPECT_EQ(panel->Sharp().LineWidth(), 3);
    // Neither is a step of the history.
    EXPECT_EQ(gestures->Steps().count(), 0);
    Restart();
    EXPECT_TRUE(commands->SharpPictureAction()->isChecked());
    EXPECT_TRUE(commands->LineWidthAction(3)->isChecked());
    EXPECT_TRUE(Draw3D->Image->ShowsSharp());
    EXPECT_EQ(panel->Sharp().LineWidth(), 3);
    // The picture the first Start of this run draws is sharp too.
    ClickStart();
    EXPECT_EQ(panel->Sharp().Drawing()->PathCount(), Draw3D->Drawn.PathCount());
    EXPECT_TRUE(Draw3D->Image->ShowsSharp());

    QApplication::setActiveWindow(Draw3D);
    QTest::keyClick(Draw3D, Qt::Key_H);
    Restart();
    EXPECT_FALSE(commands->SharpPictureAction()->isChecked());
    EXPECT_TRUE(commands->LineWidthAction(3)->isChecked());
    EXPECT_FALSE(Draw3D->Image->ShowsSharp());
}

// F11 goes full screen, with Fit to Window, which it turns on and which stays on after.
TEST_F(ViewCommandsTest, F11TogglesFullScreenAndTurnsFitToWindowOn) {
    QApplication::setActiveWindow(Draw3D);
    QTest::keyClick(Draw3D, Qt::Key_F11);
    EXPECT_TRUE(Draw3D->isFullScreen());
    EXPECT_TRUE(commands->FullScreenAction()->isChecked());
    EXPECT_TRUE(commands->FitToWindowAction()->isChecked());
    EXPECT_TRUE(FitRemembered());
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return Draw3D->Image->Picture().Width() == Draw3D->screen()->geometry().width(); }));

    QTest::keyClick(Draw3D, Qt::Key_F11);
    EXPECT_FALSE(Draw3D->isFullScreen());
    EXPECT_FALSE(commands->FullScreenAction()->isChecked());
    EXPECT_TRUE(Draw3D->FitsWindow());

    // Leaving full screen by the window manager's way unchecks the item too.
    QTest::keyClick(Draw3D, Qt::Key_F11);
    Draw3D->setWindowState(Qt::WindowNoState);
    EXPECT_FALSE(commands->FullScreenAction()->isChecked());
}

// Escape leaves full screen, as in every desktop program, and does nothing otherwise. The first
// full screen of a run says how to leave it, over the picture and never in it, until the next
// click; later ones say nothing.
TEST_F(ViewCommandsTest, EscapeLeavesFullScreenWhichSaysOnceHowToLeaveIt) {
    QLabel* const note = Draw3D->findChild<QLabel*>(QStringLiteral("FullScreenNote"));
    ASSERT_TRUE(note);
    QApplication::setActiveWindow(Draw3D);
    QTest::keyClick(Draw3D, Qt::Key_Escape);
    EXPECT_EQ(Draw3D->windowState(), Qt::WindowNoState);
    EXPECT_FALSE(note->isVisible());

    QTest::keyClick(Draw3D, Qt::Key_F11);
    ASSERT_TRUE(Draw3D->isFullScreen());
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains(QStringLiteral("Esc"))) << note->text().toStdString();
    EXPECT_TRUE(Draw3D->Image->geometry().contains(note->geometry()));
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return Draw3D->Image->Picture().Width() == Draw3D->screen()->geometry().width(); }));
    // The picture itself holds the box's red on white only.
    commands->CopyPicture();
    const QImage copied = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    bool onlyPicture = !copied.isNull();
    for (int y = 0; y < copied.height() && onlyPicture; ++y)
        for (int x = 0; x < copied.width() && onlyPicture; ++x)
            onlyPicture =
                copied.pixel(x, y) == qRgb(255, 255, 255) || copied.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_TRUE(onlyPicture) << "the note went into the picture";
    QTest::mouseClick(Draw3D->Image, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(note->isVisible()) << "a click left the note standing";

    QTest::keyClick(Draw3D, Qt::Key_Escape);
    EXPECT_FALSE(Draw3D->isFullScreen());
    EXPECT_FALSE(commands->FullScreenAction()->isChecked());
    EXPECT_TRUE(Draw3D->FitsWindow());

    QTest::keyClick(Draw3D, Qt::Key_F11);
    ASSERT_TRUE(Draw3D->isFullScreen());
    EXPECT_FALSE(note->isVisible()) << "the note came a second time";
    QTest::keyClick(Draw3D, Qt::Key_Escape);
    EXPECT_FALSE(Draw3D->isFullScreen());
}

// Left alone, the note goes by itself.
TEST_F(ViewCommandsTest, TheFullScreenNoteGoesByItself) {
    QLabel* const note = Draw3D->findChild<QLabel*>(QStringLiteral("FullScreenNote"));
    ASSERT_TRUE(note);
    QApplication::setActiveWindow(Draw3D);
    QTest::keyClick(Draw3D, Qt::Key_F11);
    ASSERT_TRUE(note->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([note] { return !note->isVisible(); }, 60000));
    EXPECT_TRUE(Draw3D->isFullScreen());
}

// A new size of the picture, and Fit to Window turned on or off, are no steps of the history,
// nor do they make the next Start one; undo and redo draw their views at the picture's size
// now, with the top edge derived for it.
TEST_F(ViewCommandsTest, NewSizesAreNoUndoStepsAndUndoDrawsAtTheSizeNow) {
    TViewGestures* gestures = TViewGestures::Attach(*panel, *Draw3D);
    commands->AddSteps(*gestures);
    // The top edge derived from the world window's fields for the picture's size now.
    const auto derivedTop = [this] {
        const auto field = [](QLineEdit* edit) {
            return *platform::TextToNumber(edit->text().toStdString());
        };
        return QString::fromStdString(platform::FixedText2(
            ProportionalTop(field(panel->EditX1), field(panel->EditX2), field(panel->EditY1),
                            Draw3D->Image->width(), Draw3D->Image->height())));
    };
    ClickStart();
    QApplication::setActiveWindow(Draw3D);
    QTest::keyClick(Draw3D, Qt::Key_F);
    for (const QSize size : {QSize(700, 500), QSize(640, 480), QSize(900, 300)}) {
        Draw3D->resize(size);
        QCoreApplication::processEvents();
        ClickStart();
    }
    EXPECT_EQ(gestures->Steps().count(), 0);

    QApplication::setActiveWindow(Draw3D);
    QTest::keyClick(Draw3D, Qt::Key_Left); // Horizont. Angle 20 becomes 25
    ASSERT_EQ(gestures->Steps().count(), 1);
    Draw3D->resize(800, 400);
    QCoreApplication::processEvents();
    ClickStart();
    EXPECT_EQ(gestures->Steps().count(), 1);
    EXPECT_EQ(panel->EditY2->text(), derivedTop());

    QApplication::setActiveWindow(Draw3D);
    QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(panel->EditAlfa->text(), "20");
    EXPECT_EQ(panel->EditY2->text(), derivedTop());
    QByteArray picture = WholePicture();
    ClickStart();
    EXPECT_TRUE(WholePicture() == picture);
    QTest::keyClick(Draw3D, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(panel->EditAlfa->text(), "25");
    EXPECT_EQ(panel->EditY2->text(), derivedTop());

    QTest::keyClick(Draw3D, Qt::Key_F);
    EXPECT_EQ(panel->EditY2->text(), derivedTop());
    picture = Picture();
    ClickStart();
    EXPECT_EQ(Picture(), picture);
    EXPECT_EQ(gestures->Steps().count(), 1);
    EXPECT_EQ(gestures->Steps().index(), 1);
}

// With Fit to Window a scene's top edge gives way to the one the picture's size derives: the
// scene opened is one step, not two.
TEST_F(ViewCommandsTest, AnOpenedSceneIsOneStepWithItsTopEdgeDerivedForTheFittedPicture) {
    TViewGestures* gestures = TViewGestures::Attach(*panel, *Draw3D);
    commands->AddSteps(*gestures);
    QApplication::setActiveWindow(Draw3D);
    QTest::keyClick(Draw3D, Qt::Key_F);
    Draw3D->resize(1000, 500);
    QCoreApplication::processEvents();
    ClickStart();
    Scene scene = TakeScene(*panel, *Draw3D);
    scene.verticalAngle = QStringLiteral("45");
    scene.top = QStringLiteral("9.99");
    ASSERT_FALSE(WriteSceneFile(FilePath("top.spherebox"), scene));
    ASSERT_TRUE(commands->OpenScene(FilePath("top.spherebox")));
    EXPECT_EQ(panel->EditBeta->text(), "45");
    EXPECT_EQ(panel->EditY2->text(), "-1.50"); // -7 + 500 x 11 / 1000
    EXPECT_EQ(gestures->Steps().count(), 1);
    QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(panel->EditBeta->text(), "30");
    EXPECT_EQ(panel->EditY2->text(), "-1.50");
}

// Types a file name into the dialog's name field, as the user does.
bool TypeFileName(QFileDialog& dialog, const QString& path) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    EXPECT_TRUE(name);
    if (name)
        name->setText(path);
    return true;
}

// Runs the action while answering the file dialogs it opens: each answer gets the dialog and
// accepts (true) or cancels (false) it. Returns the folders the dialogs started in.
QStringList AnswerDialogs(const std::function<void()>& action,
                          std::vector<std::function<bool(QFileDialog&)>> answers) {
    QStringList folders;
    QPointer<QFileDialog> answered;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog == answered)
            return;
        answered = dialog;
        folders << dialog->directory().absolutePath();
        const std::size_t n = static_cast<std::size_t>(folders.size()) - 1;
        if (n < answers.size() && answers[n](*dialog)) {
            QMetaObject::invokeMethod(dialog, "accept");
            if (!dialog->isVisible())
                return;
            ADD_FAILURE() << "the dialog did not take the answer";
        }
        dialog->reject();
    });
    poll.start();
    action();
    return folders;
}

// Ctrl+O in the view window used to leave the keys in the panel's field that had the focus last,
// so that S, W or 1 meant for the view were typed into Center Dist.; from the panel, the focus
// stays in the panel's field.
TEST_F(ViewCommandsTest, OpeningASceneGivesTheFocusBackWhereTheCommandCameFrom) {
    Scene scene = TakeScene(*panel, *Draw3D);
    scene.verticalAngle = QStringLiteral("40");
    const QString path = FilePath("focus.spherebox");
    ASSERT_FALSE(WriteSceneFile(path, scene));
    const auto open = [&](QWidget* from) {
        AnswerDialogs([&] { QTest::keyClick(from, Qt::Key_O, Qt::ControlModifier); },
                      {[&](QFileDialog& dialog) { return TypeFileName(dialog, path); }});
    };
    // The keys as the window system hands them over, to the focus of the active window.
    const auto strike = [](Qt::Key key) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : QApplication::activeWindow(), key);
    };

    QApplication::setActiveWindow(panel);
    panel->EditD->setFocus();
    QApplication::setActiveWindow(Draw3D);
    open(Draw3D);
    EXPECT_EQ(panel->EditBeta->text(), "40");
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Draw3D; }))
        << "the view window is not active after the Open";
    strike(Qt::Key_S);
    EXPECT_EQ(panel->EditD->text(), "9");
    EXPECT_TRUE(Draw3D->Smooth) << "S did not reach the view window";

    QApplication::setActiveWindow(panel);
    panel->EditAlfa->setFocus();
    open(panel->EditAlfa);
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == panel; }));
    EXPECT_EQ(QApplication::focusWidget(), panel->EditAlfa);

    // Open Recent, from the view window, as well.
    QApplication::setActiveWindow(Draw3D);
    scene.verticalAngle = QStringLiteral("50");
    ASSERT_FALSE(WriteSceneFile(path, scene));
    ASSERT_FALSE(commands->Recent()->Menu()->actions().isEmpty());
    // Opened on the next pass of the event loop, once the menu has closed.
    commands->Recent()->Menu()->actions().first()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return panel->EditBeta->text() == "50"; }));
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Draw3D; }))
        << "the view window is not active after Open Recent";
    const bool smooth = Draw3D->Smooth;
    strike(Qt::Key_S);
    EXPECT_EQ(panel->EditD->text(), "9");
    EXPECT_NE(Draw3D->Smooth, smooth) << "S did not reach the view window";
}

// A folder is remembered only once a file was written or read there, and a dialog never starts
// in a folder of the kernel's, even one remembered by an older version: /proc used to hang the
// next dialog at every start.
TEST_F(ViewCommandsTest, DialogsStartOnlyInOrdinaryFoldersWhereAFileWasSaved) {
    const QString home = QDir::homePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const auto isFallback = [&](const QString& folder) {
        return folder == QDir(documents).absolutePath() || folder == QDir(home).absolutePath();
    };
    QSettings(QStringLiteral("spherebox"), QStringLiteral("spherebox"))
        .setValue(QStringLiteral("dialogs/folder"), QStringLiteral("/proc"));
    delete commands;
    commands = new ViewCommands;
    EXPECT_TRUE(isFallback(commands->LastFolder())) << commands->LastFolder().toStdString();

    QApplication::setActiveWindow(Draw3D);
    std::optional<ErrorBoxSeen> box;
    const QStringList folders = AnswerDialogs(
        [&] {
            box = CaptureErrorBox([&] { QTest::keyClick(Draw3D, Qt::Key_S, Qt::ControlModifier); });
        },
        {[](QFileDialog& dialog) {
            return TypeFileName(dialog, QStringLiteral("/proc/x.spherebox"));
        }});
    ASSERT_EQ(folders.size(), 1);
    EXPECT_TRUE(isFallback(folders[0])) << folders[0].toStdString();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->text.contains(QStringLiteral("/proc/x.spherebox")));
    EXPECT_TRUE(isFallback(commands->LastFolder())) << "a failed save was remembered";

    const QString saved = FilePath("saved.spherebox");
    AnswerDialogs([&] { QTest::keyClick(Draw3D, Qt::Key_S, Qt::ControlModifier); },
                  {[&](QFileDialog& dialog) { return TypeFileName(dialog, saved); }});
    EXPECT_TRUE(ReadSceneFile(saved).scene);
    EXPECT_EQ(commands->LastFolder(), QDir(dir.path()).absolutePath());

    for (const char* kernel : {"/proc", "/proc/self", "/sys", "/dev"})
        EXPECT_FALSE(platform::IsOrdinaryFolder(QString::fromLatin1(kernel))) << kernel;
    EXPECT_TRUE(platform::IsOrdinaryFolder(dir.path()));
}

// The dialogs name and draw files from their names alone: they never read a file, which could
// block (a FIFO without a writer, /proc/kmsg). A FIFO in the folder shown, or chosen, changes
// nothing and holds nothing up.
TEST_F(ViewCommandsTest, DialogsReadNoFileAndAChosenFifoIsRefused) {
    // Contents that say PDF under a name that says nothing.
    WriteFile(FilePath("notes.dat"), "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    const QString fifo = FilePath("pipe.spherebox");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(commands->SaveScene(FilePath("here.spherebox")));
    QSettings(QStringLiteral("spherebox"), QStringLiteral("spherebox"))
        .setValue(QStringLiteral("dialogs/folder"), dir.path());
    delete commands;
    commands = new ViewCommands;

    // Should anything open the FIFO for reading, this lets it go on, and the test fails.
    std::atomic<bool> done = false, blocked = false;
    std::thread watchdog([&] {
        for (int i = 0; i < 200 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (done)
            return;
        const int writer = ::open(fifo.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            blocked = true;
            ::close(writer);
        }
    });

    const Scene before = TakeScene(*panel, *Draw3D);
    QString typeOfNotes, typeOfFifo;
    std::optional<ErrorBoxSeen> box;
    QApplication::setActiveWindow(Draw3D);
    AnswerDialogs(
        [&] {
            box = CaptureErrorBox([&] { QTest::keyClick(Draw3D, Qt::Key_O, Qt::ControlModifier); });
        },
        {[&](QFileDialog& dialog) {
            // Let the dialog list the folder, then ask it what it shows.
            QElapsedTimer listed;
            listed.start();
            while (listed.elapsed() < 500)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            typeOfNotes = dialog.iconProvider()->type(QFileInfo(FilePath("notes.dat")));
            typeOfFifo = dialog.iconProvider()->type(QFileInfo(fifo));
            return TypeFileName(dialog, fifo); // typed: a FIFO is not listed
        }});
    done = true;
    watchdog.join();
    EXPECT_FALSE(blocked) << "something waited on the FIFO";
    const QString sniffed = QMimeDatabase().mimeTypeForFile(FilePath("notes.dat")).comment();
    EXPECT_NE(typeOfNotes, sniffed) << "the dialog read the file's contents";
    EXPECT_FALSE(typeOfNotes.isEmpty());
    EXPECT_FALSE(typeOfFifo.isEmpty());
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->text.contains(QStringLiteral("not an ordinary file")))
        << box->text.toStdString();
    EXPECT_EQ(TakeScene(*panel, *Draw3D), before);
}

// Every command is within reach of the keyboard: Shift+F10 and the Menu key open the menu, at
// the pointer over the picture or else at its centre; every item has an access key unique in
// its menu; Ctrl+Q ends the program and F9 goes to the other window, from either window.
TEST_F(ViewCommandsTest, EveryCommandIsWithinReachOfTheKeyboard) {
    QMenu* menu = commands->ContextMenu();
    QApplication::setActiveWindow(Draw3D);
    QWidget* picture = Draw3D->Image;
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        QPoint pointer; // in the picture; outside it: the centre
        QPoint expected;
    } openings[] = {
        {Qt::Key_F10, Qt::ShiftModifier, {30, 40}, {30, 40}},
        {Qt::Key_Menu, Qt::NoModifier, {30, 40}, {30, 40}},
        {Qt::Key_F10, Qt::ShiftModifier, {-300, 40}, {250, 250}},
    };
    for (const auto& opening : openings) {
        SCOPED_TRACE(opening.key);
        QCursor::setPos(picture->mapToGlobal(opening.pointer));
        QTest::keyClick(Draw3D, static_cast<Qt::Key>(opening.key), opening.modifiers);
        EXPECT_TRUE(menu->isVisible());
        // The menu may be moved to fit the screen, never away from a point it covers.
        EXPECT_TRUE(menu->geometry().contains(picture->mapToGlobal(opening.expected)) ||
                    menu->pos() == picture->mapToGlobal(opening.expected))
            << "menu at " << menu->pos().x() << "," << menu->pos().y();
        menu->hide();
    }

    std::function<void(const QMenu*)> checkKeys = [&](const QMenu* m) {
        QList<QChar> keys;
        for (const QAction* action : m->actions()) {
            if (action->isSeparator())
                continue;
            const QString text = action->text();
            const qsizetype amp = text.indexOf(QLatin1Char('&'));
            ASSERT_GE(amp, 0) << "no access key: " << text.toStdString();
            const QChar key = text.at(amp + 1).toLower();
            EXPECT_FALSE(keys.contains(key)) << "access key used twice: " << text.toStdString();
            keys << key;
            if (action->menu())
                checkKeys(action->menu());
        }
    };
    checkKeys(menu);

    panel->hide();
    QTest::keyClick(Draw3D, Qt::Key_F9);
    EXPECT_TRUE(panel->isVisible());
    QApplication::setActiveWindow(panel);
    QTest::keyClick(panel->EditAlfa, Qt::Key_F9);
    EXPECT_TRUE(QTest::qWaitForWindowActive(Draw3D));

    // Ctrl+Q clicks Exit. The program's ending is the Exit test's; here it would end the event
    // loops of every test after this one, so the click is only counted.
    QObject::disconnect(panel->Exit_Button, &QPushButton::clicked, nullptr, nullptr);
    int exits = 0;
    QObject::connect(panel->Exit_Button, &QPushButton::clicked, [&] { ++exits; });
    for (QWidget* from : {static_cast<QWidget*>(panel->EditAlfa), static_cast<QWidget*>(Draw3D)}) {
        QApplication::setActiveWindow(from->window());
        QTest::keyClick(from, Qt::Key_Q, Qt::ControlModifier);
    }
    EXPECT_EQ(exits, 2);
}

// The red pixels of a picture lie where the view's 500-pixel drawing lies, scaled by `scale`:
// each recorded sample has a red pixel within one of its scaled place.
int SamplesWithoutRedNear(const QImage& image, const TDrawnPaths& drawn, double scale) {
    int missing = 0;
    for (int p = 0; p < drawn.PathCount(); ++p) {
        const TDrawnPaths::Path& path = drawn.PathAt(p);
        if (path.color != 0xFF)
            continue;
        for (int i = path.first; i < path.first + path.count; ++i) {
            const QPoint at(static_cast<int>(std::lround(scale * drawn.PointAt(i).x)),
                            static_cast<int>(std::lround(scale * drawn.PointAt(i).y)));
            if (!image.rect().adjusted(1, 1, -1, -1).contains(at))
                continue;
            bool red = false;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    red = red || (qRed(image.pixel(at + QPoint(dc, dr))) > 200 &&
                                  qGreen(image.pixel(at + QPoint(dc, dr))) < 100);
            missing += !red;
        }
    }
    return missing;
}

// Save Picture asks for the picture's size and lines once the name is chosen; another size is
// traced anew at its own pixels and leaves the view window as it was. The choices are
// remembered.
TEST_F(ViewCommandsTest, SavePictureAsksForSizeAndLinesAndTracesAtThatSize) {
    QApplication::setActiveWindow(Draw3D);
    QTest::keyClick(Draw3D, Qt::Key_3); // equidistant, for curves that a scaled polyline misses
    QTest::keyClick(Draw3D, Qt::Key_S);
    const QByteArray shown = Picture();
    const Scene texts = TakeScene(*panel, *Draw3D);
    QTimer poll;
    poll.setInterval(10);
    bool options = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || qobject_cast<QFileDialog*>(dialog) || options)
            return;
        options = true;
        const QList<QSpinBox*> sides = dialog->findChildren<QSpinBox*>();
        ASSERT_EQ(sides.size(), 2);
        EXPECT_EQ(sides[0]->value(), 500); // the picture's own size to start with
        sides[0]->setValue(1500);
        sides[1]->setValue(1500);
        dialog->findChild<QCheckBox*>()->setChecked(true);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    poll.start();
    const QString path = FilePath("large.png");
    AnswerDialogs(
        [&] { QTest::keyClick(Draw3D, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); },
        {[&](QFileDialog& dialog) { return TypeFileName(dialog, path); }});
    ASSERT_TRUE(options) << "no options asked";
    const QImage large(path);
    ASSERT_EQ(large.size(), QSize(1500, 1500));
    EXPECT_EQ(SamplesWithoutRedNear(large, Draw3D->Drawn, 3), 0);
    int blended = 0;
    for (int r = 0; r < 1500; r += 3)
        for (int c = 0; c < 1500; c += 3)
            blended +=
                large.pixel(c, r) != qRgb(255, 255, 255) && large.pixel(c, r) != qRgb(255, 0, 0);
    EXPECT_GT(blended, 100) << "not antialiased";
    EXPECT_TRUE(Picture() == shown);
    EXPECT_EQ(TakeScene(*panel, *Draw3D), texts);
    EXPECT_TRUE(RememberedPictureChoice({500, 500}).style.antialias);

    // Other proportions keep the world window's: its top edge is derived for them.
    PictureChoice wide = RememberedPictureChoice({1000, 500});
    wide.style = {};
    ASSERT_TRUE(commands->SavePicture(FilePath("wide.png"), PictureFormat::Png, wide));
    const QImage wideImage(FilePath("wide.png"));
    ASSERT_EQ(wideImage.size(), QSize(1000, 500));
    // The left, right and bottom edges stay: a sample's column doubles, and so does its row,
    // counted from the bottom.
    int missing = 0;
    for (int p = 0; p < Draw3D->Drawn.PathCount(); ++p)
        for (int i = Draw3D->Drawn.PathAt(p).first;
             i < Draw3D->Drawn.PathAt(p).first + Draw3D->Drawn.PathAt(p).count; ++i) {
            const TPoint2D& sample = Draw3D->Drawn.PointAt(i);
            const QPoint at(static_cast<int>(std::lround(2 * sample.x)),
                            static_cast<int>(std::lround(2 * sample.y - 500)));
            if (!wideImage.rect().adjusted(1, 1, -1, -1).contains(at))
                continue;
            bool red = false;
            for (int dr = -2; dr <= 2; ++dr)
                for (int dc = -2; dc <= 2; ++dc)
                    red = red || (wideImage.rect().contains(at + QPoint(dc, dr)) &&
                                  wideImage.pixel(at + QPoint(dc, dr)) == qRgb(255, 0, 0));
            missing += !red;
        }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(TakeScene(*panel, *Draw3D), texts);
}

// A PDF holds one page with the drawing and the scene's caption; Print paints the same page.
// A picture saved at another size is the view the picture shows, traced anew: not texts typed
// since its Start, nor one that does not hold a number.
TEST_F(ViewCommandsTest, APictureSavedAtAnotherSizeIsThePictureShown) {
    ClickStart();
    PictureChoice large = RememberedPictureChoice({1500, 1500});
    large.style = {};
    const struct {
        QLineEdit* field;
        const char* text;
    } typed[] = {{panel->EditAlfa, "60"}, {panel->EditBeta, "x"}};
    for (const auto& [field, text] : typed) {
        SCOPED_TRACE(text);
        Type(field, QString::fromLatin1(text));
        const QString path = FilePath("typed.png");
        ASSERT_TRUE(commands->SavePicture(path, PictureFormat::Png, large));
        const QImage image(path);
        ASSERT_EQ(image.size(), QSize(1500, 1500));
        EXPECT_EQ(SamplesWithoutRedNear(image, Draw3D->Drawn, 3), 0);
    }
}

TEST_F(ViewCommandsTest, PdfAndPrintHoldOnePageWithTheDrawing) {
    ClickStart();
    PictureChoice choice = RememberedPictureChoice({500, 500});
    choice.page = QPageSize(QPageSize::Letter);
    ASSERT_TRUE(commands->SavePicture(FilePath("page.pdf"), PictureFormat::Pdf, choice));
    QFile pdf(FilePath("page.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 1);
    // Letter, portrait: 612 x 792 points.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/MediaBox \\[0 0 612(\\.0*)? 792(\\.0*)?\\]"))
                    .match(QString::fromLatin1(bytes))
                    .hasMatch())
        << "not a Letter page";

    // Ctrl+P asks with the print dialog; what it prints is that page.
    bool asked = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || asked)
            return;
        asked = true;
        dialog->reject();
    });
    poll.start();
    QApplication::setActiveWindow(Draw3D);
    QTest::keyClick(Draw3D, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(asked) << "no print dialog";
    const QString printed = FilePath("printed.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    EXPECT_TRUE(commands->Print(printer));
    QFile page(printed);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().startsWith("%PDF-"));
}

// A caption wider than the picture stands whole within the margins, on the saved page and on the
// printed one, as poppler reads their words back.
TEST_F(ViewCommandsTest, SavedAndPrintedCaptionIsWholeWithinTheMargins) {
    if (!CanReadPageWords())
        GTEST_SKIP() << "pdftotext (Debian: poppler-utils) is not installed";
    Type(panel->EditX1, QStringLiteral("-25.132741228718345"));
    Type(panel->EditX2, QStringLiteral("25.132741228718345"));
    Type(panel->EditY1, QStringLiteral("-25.132741228718345"));
    ClickStart();
    const QString caption = SceneCaption(TakeScene(*panel, *Draw3D));
    PictureChoice choice = RememberedPictureChoice({500, 500});
    choice.page = QPageSize(QPageSize::A4);
    choice.caption = true;
    ASSERT_TRUE(commands->SavePicture(FilePath("saved.pdf"), PictureFormat::Pdf, choice));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(FilePath("printed.pdf"));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    ASSERT_TRUE(commands->Print(printer));
    for (const char* name : {"saved.pdf", "printed.pdf"}) {
        SCOPED_TRACE(name);
        const std::optional<PageWords> page = ReadPageWords(FilePath(name));
        ASSERT_TRUE(page);
        EXPECT_EQ(ExpectCaptionWhole(*page, caption).size(),
                  static_cast<std::size_t>(caption.count(QLatin1Char(' ')) + 1));
    }
}

} // namespace

namespace {

// How many pixels of the picture are exactly this colour.
int CountColor(const platform::Raster& raster, int red, int green, int blue) {
    int count = 0;
    for (int y = 0; y < raster.Height(); ++y)
        for (int x = 0; x < raster.Width(); ++x)
            count += PixelIs(raster, x, y, static_cast<std::uint8_t>(red),
                             static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue));
    return count;
}

// The start-up scene with two more boxes, blue and green, beside the red one, the blue one
// current, and a floor grid.
Scene ThreeBoxes(const Scene& startUp) {
    Scene scene = startUp;
    const auto moved = [&](double dx, double dy, QColor color) {
        SceneBox box{startUp.vertices(), color};
        for (auto& vertex : box.vertices) {
            vertex[0] = QString::number(vertex[0].toDouble() + dx);
            vertex[1] = QString::number(vertex[1].toDouble() + dy);
        }
        return box;
    };
    scene.boxes.push_back(moved(-7, 1, QColor(0, 0, 255)));
    scene.boxes.push_back(moved(2, -8, QColor(0, 160, 0)));
    scene.current = 1;
    scene.vertices()[4][2] = QStringLiteral("4"); // the blue box's A' is raised
    scene.grids.push_back(
        {TGridPlane::XY, QStringLiteral("-2.5"), QStringLiteral("1"), 9, QColor(192, 192, 192)});
    return scene;
}

} // namespace

// A scene of three boxes and a grid opens with the current box in the fields, draws every one
// in its colour, is saved whole, and a gesture and its undo keep every box.
TEST_F(ViewCommandsTest, ScenesOfManyBoxesOpenDrawSaveAndUndoWhole) {
    TViewGestures* gestures = TViewGestures::Attach(*panel, *Draw3D);
    commands->AddSteps(*gestures);
    ClickStart();
    const Scene scene = ThreeBoxes(TakeScene(*panel, *Draw3D));
    ASSERT_FALSE(WriteSceneFile(FilePath("three.spherebox"), scene));
    ASSERT_TRUE(commands->OpenScene(FilePath("three.spherebox")));
    EXPECT_EQ(TakeScene(*panel, *Draw3D), scene);
    EXPECT_EQ(panel->EditAc3->text(), QStringLiteral("4"));
    EXPECT_EQ(panel->EditAc1->text(), QStringLiteral("-7"));
    const QByteArray opened = Picture();
    const platform::Raster& raster = Draw3D->Image->Picture();
    const int red = CountColor(raster, 255, 0, 0), blue = CountColor(raster, 0, 0, 255),
              green = CountColor(raster, 0, 160, 0), grey = CountColor(raster, 192, 192, 192);
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
    EXPECT_GT(green, 100);
    EXPECT_GT(grey, 100);
    EXPECT_EQ(red + blue + green + grey + CountColor(raster, 255, 255, 255), 500 * 500);
    EXPECT_EQ(StartPicture(), opened); // Start draws the same scene
    // A picture drawn at another size, as Save Picture and the sharp picture draw it, holds them
    // all too.
    TDraw3D larger;
    larger.SetImageSize(700, 600);
    larger.CopyChoices(*Draw3D);
    panel->DrawInto(larger, true);
    for (const QColor color :
         {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 160, 0), QColor(192, 192, 192)})
        EXPECT_GT(CountColor(larger.Image->Picture(), color.red(), color.green(), color.blue()),
                  100)
            << color.name().toStdString();

    ASSERT_TRUE(commands->SaveScene(FilePath("again.spherebox")));
    const SceneReading saved = ReadSceneFile(FilePath("again.spherebox"));
    ASSERT_TRUE(saved.scene) << saved.error.toStdString();
    EXPECT_EQ(*saved.scene, scene);

    // A drag turns the view; every box stays, and undo brings back the picture opened.
    QApplication::setActiveWindow(Draw3D);
    QWidget* const picture = Draw3D->Image;
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(200, 200));
    for (int i = 1; i <= 4; ++i) {
        QTest::mouseMove(picture, QPoint(200 + 15 * i, 200 + 5 * i));
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(260, 220));
    QCoreApplication::processEvents();
    const Scene turned = TakeScene(*panel, *Draw3D);
    ASSERT_NE(turned.horizontalAngle, scene.horizontalAngle);
    EXPECT_EQ(turned.boxes, scene.boxes);
    EXPECT_EQ(turned.current, scene.current);
    EXPECT_EQ(turned.grids, scene.grids);
    EXPECT_GT(CountColor(Draw3D->Image->Picture(), 0, 160, 0), 0);
    EXPECT_NE(Picture(), opened);
    QTest::keyClick(Draw3D, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TakeScene(*panel, *Draw3D), scene);
    EXPECT_EQ(Picture(), opened);
    QTest::keyClick(Draw3D, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(TakeScene(*panel, *Draw3D), turned);
}

// A text of another box or of a grid that is not a number stops Start with one box that names
// it; the fields, the other boxes and the picture stay as they were.
TEST_F(ViewCommandsTest, ARefusedTextOfAnotherBoxOrGridIsNamedAndLosesNothing) {
    ClickStart();
    const Scene good = ThreeBoxes(TakeScene(*panel, *Draw3D));
    const struct {
        const char* name;
        void (*spoil)(Scene&);
        const char* message;
    } cases[] = {
        {"another box", [](Scene& s) { s.boxes[2].vertices[5][1] = QStringLiteral("x"); },
         "Box 3, B' y: \"x\" is not a number."},
        {"an overflow", [](Scene& s) { s.boxes[0].vertices[0][0] = QStringLiteral("1e400"); },
         "Box 1, A x: Floating point overflow."},
        {"a grid", [](Scene& s) { s.grids[0].spacing = QStringLiteral("1,5"); },
         "Grid 1, spacing: \"1,5\" is not a number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutScene(*panel, *Draw3D, good);
        ClickStart();
        const QByteArray drawn = Picture();
        Scene spoilt = good;
        c.spoil(spoilt);
        PutScene(*panel, *Draw3D, spoilt);
        const std::optional<ErrorBoxSeen> box = CaptureErrorBox([&] { ClickStart(); });
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, QString::fromUtf8(c.message));
        EXPECT_EQ(TakeScene(*panel, *Draw3D), spoilt);
        EXPECT_EQ(Picture(), drawn);
    }
}

// The fixture with the gestures' undo stack attached, as the program runs.
class BoxCommandsTest : public ViewCommandsTest {
protected:
    void SetUp() override {
        ViewCommandsTest::SetUp();
        gestures = TViewGestures::Attach(*panel, *Draw3D);
        commands->AddSteps(*gestures);
        QApplication::setActiveWindow(Draw3D);
    }

    // Puts the scene in the panel and draws it as Start does, then forgets every step.
    void Show(const Scene& scene) {
        PutScene(*panel, *Draw3D, scene);
        ClickStart();
        gestures->Steps().clear();
    }

    // A key on the view window, which an error box may have made inactive.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QApplication::setActiveWindow(Draw3D);
        QTest::keyClick(Draw3D, key, modifiers);
        QCoreApplication::processEvents();
    }

    TViewGestures* gestures = nullptr;
};

// Every item of the menu and of each submenu has an access key of its own there, Undo and Redo
// included: a letter two items share only moves between them and runs neither.
TEST_F(BoxCommandsTest, AccessKeysAreUniqueInEveryMenu) {
    // The menu bar's titles, and each of its menus, as the context menu's.
    const ViewMenuBar* bar = new ViewMenuBar(*commands, *gestures);
    QSet<QChar> titles;
    for (const QAction* title : bar->Bar()->actions()) {
        const QString text = title->text();
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        ASSERT_TRUE(at >= 0 && at + 1 < text.size()) << text.toStdString();
        EXPECT_FALSE(titles.contains(text[at + 1].toLower())) << text.toStdString();
        titles.insert(text[at + 1].toLower());
    }
    std::vector<const QMenu*> menus{commands->ContextMenu()};
    for (const QMenu* menu : bar->Menus())
        menus.push_back(menu);
    for (std::size_t m = 0; m < menus.size(); ++m) {
        QSet<QChar> keys;
        for (const QAction* action : menus[m]->actions()) {
            if (action->isSeparator())
                continue;
            const QString text = action->text();
            const qsizetype at = text.indexOf(QLatin1Char('&'));
            ASSERT_TRUE(at >= 0 && at + 1 < text.size()) << text.toStdString();
            const QChar key = text[at + 1].toLower();
            EXPECT_FALSE(keys.contains(key)) << text.toStdString() << " shares its access key";
            keys.insert(key);
            if (action->menu())
                menus.push_back(action->menu());
        }
    }
    EXPECT_GE(menus.size(), 11u);
}

// Add Box puts a copy of the current box its own width further along x, in the next colour,
// makes it current with its texts in the fields, draws both at once, and is one step that undo
// and redo take back and forth.
TEST_F(BoxCommandsTest, AddBoxPutsACopyBesideItInTheNextColour) {
    ClickStart();
    const Scene before = TakeScene(*panel, *Draw3D);
    gestures->Steps().clear();
    const QByteArray one = Picture();
    EXPECT_FALSE(commands->Boxes()->DeleteAction()->isEnabled());

    Press(Qt::Key_Insert);
    const Scene after = TakeScene(*panel, *Draw3D);
    ASSERT_EQ(after.boxes.size(), 2u);
    EXPECT_EQ(after.current, 1);
    EXPECT_EQ(after.boxes[0], before.boxes[0]);
    EXPECT_EQ(after.boxes[1].color, QColor(0, 0, 255));
    // The start-up box spans x from 0 to 5: every x moves by 5, y and z stay.
    for (int v = 0; v < 8; ++v) {
        const auto& was = before.vertices()[static_cast<std::size_t>(v)];
        const auto& now = after.vertices()[static_cast<std::size_t>(v)];
        EXPECT_EQ(now[0],
                  was[0] == QStringLiteral("0") ? QStringLiteral("5") : QStringLiteral("10"))
            << v;
        EXPECT_EQ(now[1], was[1]) << v;
        EXPECT_EQ(now[2], was[2]) << v;
    }
    EXPECT_EQ(panel->EditA1->text(), QStringLiteral("5"));
    EXPECT_EQ(panel->EditB1->text(), QStringLiteral("10"));
    const platform::Raster& raster = Draw3D->Image->Picture();
    EXPECT_GT(CountColor(raster, 255, 0, 0), 100);
    EXPECT_GT(CountColor(raster, 0, 0, 255), 100);
    const QByteArray two = Picture();
    EXPECT_EQ(StartPicture(), two);
    EXPECT_TRUE(commands->Boxes()->DeleteAction()->isEnabled());
    EXPECT_EQ(gestures->Steps().count(), 1);
    EXPECT_EQ(gestures->Steps().undoText(), QStringLiteral("Add Box"));

    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TakeScene(*panel, *Draw3D), before);
    EXPECT_EQ(panel->EditB1->text(), QStringLiteral("5"));
    EXPECT_EQ(Picture(), one);
    EXPECT_FALSE(commands->Boxes()->DeleteAction()->isEnabled());
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(TakeScene(*panel, *Draw3D), after);
    EXPECT_EQ(Picture(), two);
}

// Each command of the submenu on a scene of three boxes, by its key: the scene it leaves, as
// one step of its name that undo and redo take back and forth with the fields and the picture.
TEST_F(BoxCommandsTest, EachBoxCommandIsOneStepThatUndoTakesBack) {
    ClickStart();
    const Scene three = ThreeBoxes(TakeScene(*panel, *Draw3D));
    const struct {
        const char* step;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        void (*expect)(Scene&);
    } cases[] = {
        {"Duplicate Box", Qt::Key_D, Qt::ControlModifier,
         [](Scene& s) {
             s.boxes.insert(s.boxes.begin() + 2, s.boxes[1]);
             s.current = 2;
         }},
        {"Delete Box", Qt::Key_Delete, Qt::NoModifier,
         [](Scene& s) { s.boxes.erase(s.boxes.begin() + 1); }},
        {"Next Box", Qt::Key_N, Qt::NoModifier, [](Scene& s) { s.current = 2; }},
        {"Previous Box", Qt::Key_N, Qt::ShiftModifier, [](Scene& s) { s.current = 0; }},
        {"Add Box", Qt::Key_Insert, Qt::NoModifier,
         [](Scene& s) {
             // The blue box spans x from -7 to -2: its copy lies from -2 to 3, in the
             // palette's fourth colour, as the scene's fourth box.
             SceneBox box = s.boxes[1];
             for (auto& vertex : box.vertices)
                 vertex[0] = QString::number(vertex[0].toDouble() + 5);
             box.color = QColor(200, 0, 200);
             s.boxes.insert(s.boxes.begin() + 2, box);
             s.current = 2;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        Show(three);
        const QByteArray drawn = Picture();
        Scene expected = three;
        c.expect(expected);
        Press(c.key, c.modifiers);
        const Scene after = TakeScene(*panel, *Draw3D);
        EXPECT_EQ(after, expected);
        EXPECT_EQ(panel->Shapes().current, expected.current);
        EXPECT_EQ(panel->EditA1->text(), expected.vertices()[0][0]);
        EXPECT_EQ(panel->EditAc3->text(), expected.vertices()[4][2]);
        EXPECT_EQ(gestures->Steps().count(), 1);
        EXPECT_EQ(gestures->Steps().undoText(), QString::fromLatin1(c.step));
        const QByteArray changed = Picture();
        EXPECT_EQ(StartPicture(), changed); // drawn at once, as Start draws it
        Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(TakeScene(*panel, *Draw3D), three);
        EXPECT_EQ(Picture(), drawn);
        Press(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(TakeScene(*panel, *Draw3D), after);
        EXPECT_EQ(Picture(), changed);
    }
}

// Next and Previous go round; what was typed in the fields of the box left is kept in the scene.
TEST_F(BoxCommandsTest, NextAndPreviousGoRoundAndKeepTheFieldsTyped) {
    ClickStart();
    Show(ThreeBoxes(TakeScene(*panel, *Draw3D)));
    panel->EditA2->setText(QStringLiteral("0.25"));
    Press(Qt::Key_N);
    Press(Qt::Key_N);
    EXPECT_EQ(panel->Shapes().current, 0);
    EXPECT_EQ(panel->EditA1->text(), QStringLiteral("0"));
    Press(Qt::Key_N, Qt::ShiftModifier);
    EXPECT_EQ(panel->Shapes().current, 2);
    Press(Qt::Key_N, Qt::ShiftModifier);
    EXPECT_EQ(panel->Shapes().current, 1);
    EXPECT_EQ(panel->EditA2->text(), QStringLiteral("0.25"));
    EXPECT_EQ(panel->EditA1->text(), QStringLiteral("-7"));
}

// With one box, Delete, Next and Previous are greyed out and their keys change nothing.
TEST_F(BoxCommandsTest, TheLastBoxIsNeverDeleted) {
    ClickStart();
    const Scene one = TakeScene(*panel, *Draw3D);
    gestures->Steps().clear();
    BoxCommands* boxes = commands->Boxes();
    for (QAction* action : {boxes->DeleteAction(), boxes->NextAction(), boxes->PreviousAction()})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Delete, Qt::KeyboardModifiers()},
          std::pair{Qt::Key_N, Qt::KeyboardModifiers()},
          std::pair{Qt::Key_N, Qt::KeyboardModifiers(Qt::ShiftModifier)}})
        Press(key, modifiers);
    EXPECT_EQ(TakeScene(*panel, *Draw3D), one);
    EXPECT_EQ(gestures->Steps().count(), 0);
    Press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(boxes->DeleteAction()->isEnabled());
    Press(Qt::Key_Delete);
    EXPECT_EQ(TakeScene(*panel, *Draw3D), one);
    EXPECT_FALSE(boxes->DeleteAction()->isEnabled());
}

// Add Box reads the current box's x texts: one that is not a number, or a move beyond the range
// of numbers, is refused with its name, and the fields, the boxes and the picture stay.
TEST_F(BoxCommandsTest, ARefusedAddSaysWhichTextAndChangesNothing) {
    const struct {
        const char* name;
        QLineEdit* TControl_Panel::*field;
        const char* text;
        const char* message;
    } cases[] = {
        {"not a number", &TControl_Panel::EditBc1, "5,5",
         "Add Box: B' x: \"5,5\" is not a number."},
        {"an overflow", &TControl_Panel::EditC1, "1e400", "Add Box: C x: Floating point overflow."},
        {"a move too far", &TControl_Panel::EditC1, "1.5e308",
         "Add Box: C x moved by the box's width 1.5e+308 is beyond the range of numbers."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClickStart();
        const QByteArray drawn = Picture();
        (panel->*c.field)->setText(QString::fromLatin1(c.text));
        const Scene typed = TakeScene(*panel, *Draw3D);
        gestures->Steps().clear();
        const std::optional<ErrorBoxSeen> box = CaptureErrorBox([&] { Press(Qt::Key_Insert); });
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, QString::fromUtf8(c.message));
        EXPECT_EQ(TakeScene(*panel, *Draw3D), typed);
        EXPECT_EQ(Picture(), drawn);
        EXPECT_EQ(gestures->Steps().count(), 0);
        (panel->*c.field)->setText(QStringLiteral("5"));
    }
}

// Box Colour gives the current box the colour chosen, one step; Cancel changes nothing.
TEST_F(BoxCommandsTest, BoxColourRecoloursTheCurrentBoxAndCancelKeepsIt) {
    ClickStart();
    const Scene red = TakeScene(*panel, *Draw3D);
    gestures->Steps().clear();
    const QByteArray redPicture = Picture();
    QColor offered;
    commands->Boxes()->SetColorAsker([&offered](const QColor& now) -> std::optional<QColor> {
        offered = now;
        return std::nullopt;
    });
    Press(Qt::Key_C);
    EXPECT_EQ(offered, QColor(255, 0, 0));
    EXPECT_EQ(TakeScene(*panel, *Draw3D), red);
    EXPECT_EQ(gestures->Steps().count(), 0);

    commands->Boxes()->SetColorAsker([](const QColor&) { return QColor(0, 128, 255); });
    Press(Qt::Key_C);
    EXPECT_EQ(panel->Shapes().boxes[0].color, QColor(0, 128, 255));
    const platform::Raster& raster = Draw3D->Image->Picture();
    EXPECT_EQ(CountColor(raster, 255, 0, 0), 0);
    const int recoloured = CountColor(raster, 0, 128, 255);
    EXPECT_EQ(recoloured + CountColor(raster, 255, 255, 255), 500 * 500);
    EXPECT_GT(recoloured, 100);
    EXPECT_EQ(gestures->Steps().undoText(), QStringLiteral("Box Colour"));
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TakeScene(*panel, *Draw3D), red);
    EXPECT_EQ(Picture(), redPicture);
}

namespace {

// The black pixels of an image, as the marks' inner squares paint them.
std::vector<QPoint> BlackPixels(const QImage& image) {
    std::vector<QPoint> black;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == 0)
                black.emplace_back(x, y);
    return black;
}

// The picture control as the screen shows it.
QImage OnScreen() {
    return Draw3D->Image->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// On a disk with no room left, Save Scene says why in a box and the old scene stays whole.
TEST_F(ViewCommandsTest, SaveSceneOnAFullDiskSaysWhyAndKeepsTheOldFile) {
    const SmallDisk disk;
    if (!disk.WhyNot().empty())
        GTEST_SKIP() << disk.WhyNot();
    const QString path = disk.FilePath(QStringLiteral("lesson.spherebox"));
    const Scene before = TakeScene(*panel, *Draw3D);
    ASSERT_FALSE(WriteSceneFile(path, before));
    ASSERT_TRUE(disk.FillLeaving(0));
    Type(panel->EditD, "12");
    const std::optional<ErrorBoxSeen> box = CaptureErrorBox([&] { commands->SaveScene(path); });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, QStringLiteral("The scene cannot be saved to \"%1\": No space left on "
                                        "device.")
                             .arg(path));
    const SceneReading kept = ReadSceneFile(path);
    ASSERT_TRUE(kept.scene) << kept.error.toStdString();
    EXPECT_EQ(*kept.scene, before);
}

// Save Picture writes JPEG for .jpg and .jpeg, and refuses an extension of no format by name
// rather than adding another.
TEST_F(ViewCommandsTest, SavePictureWritesJpegAndRefusesAnUnknownExtension) {
    ClickStart();
    QTimer poll;
    poll.setInterval(10);
    int options = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || qobject_cast<QFileDialog*>(dialog) ||
            qobject_cast<QMessageBox*>(dialog))
            return;
        ++options;
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    poll.start();
    const auto save = [&](const QString& path) {
        std::optional<ErrorBoxSeen> box;
        AnswerDialogs(
            [&] {
                box = CaptureErrorBox([&] {
                    QApplication::setActiveWindow(Draw3D);
                    QTest::keyClick(Draw3D, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
                });
            },
            {[&](QFileDialog& dialog) { return TypeFileName(dialog, path); }});
        return box;
    };
    for (const char* name : {"pic.jpg", "pic.JPEG"}) {
        const QString path = FilePath(name);
        EXPECT_FALSE(save(path)) << name;
        EXPECT_EQ(QImageReader(path).format(), "jpeg") << name;
        EXPECT_EQ(QImage(path).size(), QSize(500, 500)) << name;
    }
    EXPECT_EQ(options, 2);
    const QString gif = FilePath("pic.gif");
    const std::optional<ErrorBoxSeen> box = save(gif);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, QStringLiteral("The picture cannot be saved to \"%1\": .gif names no "
                                        "format that a picture is saved in, which are .png, "
                                        ".jpg, .jpeg, .svg or .pdf.")
                             .arg(gif));
    EXPECT_EQ(options, 2) << "the options were asked for a picture that is not saved";
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("pic.gif*")}, QDir::Files), QStringList());
}

} // namespace

// With more than one box the current box's vertices are marked on the screen, over the raster:
// the raster, the PNG, the clipboard and the SVG hold no mark. With one box nothing is marked.
TEST_F(BoxCommandsTest, TheCurrentBoxIsMarkedOnTheScreenOnly) {
    ClickStart();
    EXPECT_EQ(Draw3D->Image->MarkCount(), 0);
    EXPECT_EQ(OnScreen(),
              PictureImage(Draw3D->Image->Picture()).convertToFormat(QImage::Format_RGB32));

    Press(Qt::Key_Insert);
    ASSERT_EQ(Draw3D->Image->MarkCount(), 8);
    const QImage screen = OnScreen();
    const std::vector<QPoint> black = BlackPixels(screen);
    EXPECT_GT(black.size(), 8u * 10u);
    // Every black pixel belongs to a square around the new box's vertex images, which lie right
    // of the first box's: its A is where the first box's B is.
    TDraw3D& view = *Draw3D;
    const Scene scene = TakeScene(*panel, view);
    const auto near = [&](const QPoint& at, double x, double y) {
        return std::fabs(at.x() + 0.5 - x) <= 5 && std::fabs(at.y() + 0.5 - y) <= 5;
    };
    std::vector<QPointF> vertices;
    for (const auto& texts : scene.vertices()) {
        TPoint2D pixel;
        ASSERT_TRUE(view.PicturePixel(
            {texts[0].toDouble(), texts[1].toDouble(), texts[2].toDouble(), 1}, pixel));
        vertices.emplace_back(pixel.x + 0.5, pixel.y + 0.5);
    }
    for (const QPoint& at : black)
        EXPECT_TRUE(std::any_of(vertices.begin(), vertices.end(),
                                [&](const QPointF& v) { return near(at, v.x(), v.y()); }))
            << at.x() << "," << at.y();
    // Vertices off the picture have no square in sight.
    const QRectF inside = QRectF(screen.rect()).adjusted(4, 4, -4, -4);
    int marked = 0;
    for (const QPointF& v : vertices) {
        if (!inside.contains(v))
            continue;
        ++marked;
        EXPECT_TRUE(std::any_of(black.begin(), black.end(),
                                [&](const QPoint& at) { return near(at, v.x(), v.y()); }))
            << v.x() << "," << v.y();
    }
    EXPECT_GE(marked, 4);

    // What leaves the window holds the boxes and no mark.
    const platform::Raster& raster = Draw3D->Image->Picture();
    EXPECT_TRUE(BlackPixels(PictureImage(raster)).empty());
    EXPECT_EQ(CountColor(raster, 255, 0, 0) + CountColor(raster, 0, 0, 255) +
                  CountColor(raster, 255, 255, 255),
              500 * 500);
    ASSERT_TRUE(commands->SavePicture(FilePath("two.png"), PictureFormat::Png));
    const QImage png(FilePath("two.png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_TRUE(BlackPixels(png).empty());
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32),
              PictureImage(raster).convertToFormat(QImage::Format_RGB32));
    commands->CopyPicture();
    EXPECT_TRUE(BlackPixels(QApplication::clipboard()->image()).empty());
    ASSERT_TRUE(commands->SavePicture(FilePath("two.svg"), PictureFormat::Svg));
    const SvgContents svg = ReadSvg(FilePath("two.svg"));
    EXPECT_FALSE(svg.polylines.empty());
    EXPECT_EQ(svg.circles, 0);
    for (const QString& stroke : svg.strokes)
        EXPECT_TRUE(stroke == QStringLiteral("#ff0000") || stroke == QStringLiteral("#0000ff"))
            << stroke.toStdString();

    // Another box current moves the marks; undo back to one box takes them away.
    Press(Qt::Key_N);
    EXPECT_EQ(Draw3D->Image->MarkCount(), 8);
    EXPECT_NE(OnScreen(), screen);
    Press(Qt::Key_Z, Qt::ControlModifier);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(panel->Shapes().boxes.size(), 1u);
    EXPECT_EQ(Draw3D->Image->MarkCount(), 0);
    EXPECT_TRUE(BlackPixels(OnScreen()).empty());
}
