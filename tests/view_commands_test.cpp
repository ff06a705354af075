// The view window's commands through the real windows: scenes opened, saved and dropped,
// pictures saved as PNG and SVG and copied, the menu and its shortcuts.
#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

#include "number_text.h"
#include "panel_fixture.h"
#include "picture_image.h"
#include "scene_file.h"
#include "scene_panel.h"
#include "view_commands.h"
#include "worked_example.h"

namespace {

struct Vertex {
    double x, y;
};

// The polylines of an SVG document, with their stroke colours; fails the test on bad XML.
struct SvgContents {
    QString viewBox;
    std::vector<std::vector<Vertex>> polylines;
    std::vector<QString> strokes;
    int circles = 0;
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
        PanelTest::SetUp();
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
    scene.vertices[6][2] = QStringLiteral(" 4 ");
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
    EXPECT_EQ(listed(commands->ContextMenu()),
              (QStringList{"&Open Scene...|Ctrl+O", "Save Sce&ne...|Ctrl+S",
                           "Save &Picture...|Ctrl+Shift+S", "|", "&Copy Picture|Ctrl+C", "|",
                           "Pro&jection|", "S&mooth Curves|S", "&Guides|G", "|",
                           "Show Control Pane&l|F9", "E&xit|Ctrl+Q"}));
    EXPECT_EQ(listed(commands->ContextMenu()->actions()[6]->menu()),
              (QStringList{"&Orthographic|1", "Equi&solid|2", "&Equidistant|3",
                           "S&tereographic|4", "&Rectilinear|5"}));
    EXPECT_EQ(Draw3D->Image->contextMenuPolicy(), Qt::CustomContextMenu);
    // In the panel Ctrl+C stays the fields' own, and digits and letters are typed; F9 goes to the
    // view window and Ctrl+Q ends the program from there too.
    EXPECT_EQ(panel->actions(),
              (QList<QAction*>{commands->OpenSceneAction(), commands->SaveSceneAction(),
                               commands->ShowViewAction(), commands->ExitAction()}));
}

// Each choice draws at once as Start does, and the title names a projection other than the
// default.
TEST_F(ViewCommandsTest, KeysChooseTheProjectionSmoothCurvesAndGuides) {
    ClickStart();
    const QByteArray plain = Picture();
    QApplication::setActiveWindow(Draw3D);
    const struct {
        Qt::Key key;
        TProjection projection;
        bool smooth;
        bool guides;
        const char* title;
    } steps[] = {
        {Qt::Key_4, TProjection::Stereographic, false, false,
         "Sphere Projection of Box - stereographic"},
        {Qt::Key_S, TProjection::Stereographic, true, false,
         "Sphere Projection of Box - stereographic"},
        {Qt::Key_G, TProjection::Stereographic, true, true,
         "Sphere Projection of Box - stereographic"},
        {Qt::Key_5, TProjection::Rectilinear, true, true, "Sphere Projection of Box - rectilinear"},
        {Qt::Key_S, TProjection::Rectilinear, false, true,
         "Sphere Projection of Box - rectilinear"},
        {Qt::Key_G, TProjection::Rectilinear, false, false,
         "Sphere Projection of Box - rectilinear"},
        {Qt::Key_1, TProjection::Orthographic, false, false, "Sphere Projection of Box"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.title);
        QTest::keyClick(Draw3D, step.key);
        EXPECT_EQ(Draw3D->Projection, step.projection);
        EXPECT_EQ(Draw3D->Smooth, step.smooth);
        EXPECT_EQ(Draw3D->Guides, step.guides);
        EXPECT_EQ(Draw3D->windowTitle(), QString::fromLatin1(step.title));
        EXPECT_TRUE(commands->ProjectionAction(step.projection)->isChecked());
        const QByteArray drawn = Picture();
        EXPECT_EQ(StartPicture(), drawn);
        if (step.projection != TProjection::Orthographic || step.smooth || step.guides) {
            EXPECT_NE(drawn, plain);
        }
    }
    EXPECT_EQ(Picture(), plain);
}

TEST_F(ViewCommandsTest, ChoicesTravelWithTheScene) {
    Scene scene = TakeScene(*panel, *Draw3D);
    scene.projection = TProjection::Equidistant;
    scene.guides = true;
    ASSERT_FALSE(WriteSceneFile(FilePath("choices.spherebox"), scene));
    ASSERT_TRUE(commands->OpenScene(FilePath("choices.spherebox")));
    EXPECT_EQ(TakeScene(*panel, *Draw3D), scene);
    EXPECT_TRUE(commands->ProjectionAction(TProjection::Equidistant)->isChecked());
    EXPECT_TRUE(commands->GuidesAction()->isChecked());
    EXPECT_FALSE(commands->SmoothAction()->isChecked());
    EXPECT_EQ(Draw3D->windowTitle(), QStringLiteral("Sphere Projection of Box - equidistant"));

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
}

// The shortcuts open the dialogs, and each starts in the folder the one before was left in.
TEST_F(ViewCommandsTest, ShortcutsOpenTheDialogsInTheFolderLastUsed) {
    const QString chosen = FilePath("chosen.spherebox");
    QStringList shownFolders;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shownFolders << dialog->directory().absolutePath();
        if (shownFolders.size() == 1) {
            dialog->selectFile(chosen);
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

} // namespace
