// The program's command line, run as a process: exit codes and messages, and pictures that are
// the very ones Start draws in the panel.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <tuple>
#include <vector>

#include "error_line.h"
#include "own_home.h"
#include "page_words.h"
#include "panel_fixture.h"
#include "picture_image.h"
#include "quoted_text.h"
#include "scene_file.h"
#include "scene_panel.h"
#include "special_files.h"

namespace {

// Set once by main before the tests run and read by RunProgram; a fixture or a static initializer
// that ran before main would find it empty.
QString gProgram; // the spherebox binary, from the command line

// What one run left behind. RunProgram replaces the -1 with the exit code, or with -2 when the
// process ended by a crash, so neither value can pass for one of the codes 0, 1 and 2 the tests
// expect.
struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

// Runs the program with the given arguments; `environment` changes are applied to this one's.
Outcome RunProgram(const QStringList& arguments, const QStringList& unset = {},
                   const QStringList& set = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removal comes before insertion, so a name given in both lists ends up set. Everything else
    // is inherited, which leaves the child the search paths it may need to start.
    for (const QString& name : unset)
        environment.remove(name);
    // The pair is split at its first equals sign and the value keeps any later ones: A=b=c sets A
    // to b=c.
    for (const QString& pair : set)
        environment.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(environment);
    // The arguments go to the process as a list, without a shell between. Blanks, an empty text
    // such as the one for --vertical-angle, and a file name with a line break therefore reach the
    // program as they stand here.
    process.start(gProgram, arguments);
    // A gtest ASSERT returns without a value and so cannot be used in a function that returns one.
    // A run longer than 30 seconds is reported here and the function goes on to fill in the
    // outcome.
    EXPECT_TRUE(process.waitForFinished(30000)) << arguments.join(' ').toStdString();
    Outcome run;
    // Qt gives a meaningful exit code only after a normal exit, so the status is asked first. A
    // crash becomes -2 and fails the comparison of codes in the calling test, rather than showing
    // up as some arbitrary number.
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Taken out of the child's environment alone; the test process keeps its own display for the
// panel. QT_QPA_PLATFORM goes too, because with it a Qt program could still find a platform to
// open windows on, and the run without arguments would not end with its message.
const QStringList kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

// Puts the program's files beside the panel of the base fixture, which serves as the reference
// picture. gtest builds a new fixture for every test, so the folder starts empty each time, tests
// can reuse file names, and the folder is removed with the fixture.
class CommandLineTest : public PanelTest {
protected:
    // Joins the name to the folder and neither creates nor checks anything, which is how the tests
    // can name files that do not exist and folders that are not there.
    QString FilePath(const QString& name) { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(CommandLineTest, InvocationsEndWithTheirCodesAndOneClearLine) {
    Scene scene = TakeScene(*panel, *Draw3D);
    ASSERT_FALSE(WriteSceneFile(FilePath("good.spherebox"), scene));
    QFile bad(FilePath("bad.spherebox"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{\"spherebox\": 7}");
    bad.close();
    QFile empty(FilePath("empty.spherebox"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    const QString out = FilePath("out.png");
    const struct {
        QStringList arguments;
        int code;
        QString message; // the line on standard error, or its start when it ends in "..."
        bool writes;
    } cases[] = {
        {{"--render", out}, 0, "", true},
        {{"--render", out, "--scene", FilePath("good.spherebox")}, 0, "", true},
        {{"--render", out, FilePath("good.spherebox"), "--distance", "12"}, 0, "", true},
        {{"--render", out, "--window", "7,7,-7"},
         1,
         "spherebox: Floating point division by zero.",
         false},
        {{"--render", out, "--distance", "1e400"}, 1, "spherebox: Floating point overflow.", false},
        {{"--render", out, "--horizontal-angle", "1,5"},
         2,
         "spherebox: --horizontal-angle: \"1,5\" is not a number.",
         false},
        {{"--render", out, "--vertical-angle", ""},
         2,
         "spherebox: --vertical-angle: \"\" is not a number.",
         false},
        {{"--render", out, "--window", "1,2"},
         2,
         "spherebox: --window: give LEFT,RIGHT,BOTTOM, LEFT,RIGHT,BOTTOM,TOP or full, not 1,2.",
         false},
        {{"--render", out, "--window", "1,2,x"},
         2,
         "spherebox: --window (bottom): \"x\" is not a number.",
         false},
        {{"--render", out, "--window", "full", "--projection", "equisolid"}, 0, "", true},
        {{"--render", out, "--window", "Full"},
         2,
         "spherebox: --window: give LEFT,RIGHT,BOTTOM, LEFT,RIGHT,BOTTOM,TOP or full, not Full.",
         false},
        {{"--render", out, "--window", "full", "--projection", "rectilinear"},
         2,
         "spherebox: --window full: the rectilinear projection runs to infinity on every side "
         "and has no whole image.",
         false},
        {{"--render", out, "--window", "full", "--projection", "mercator", "--distance", "-1"},
         2,
         "spherebox: --window full: the mercator projection has no whole image to show at the "
         "eye's distance \"-1\".",
         false},
        {{"--render", out, "--lens", "0.35"}, 0, "", true},
        {{"--render", out, "--lens", "-1", "--projection", "lens", "--window", "full"},
         0,
         "",
         true},
        {{"--render", out, "--panini", "0"}, 0, "", true},
        {{"--render", out, "--lens", "1.05"},
         2,
         "spherebox: --lens: \"1.05\" is not a number from -1 to 1.",
         false},
        {{"--render", out, "--lens", "k"},
         2,
         "spherebox: --lens: \"k\" is not a number from -1 to 1.",
         false},
        {{"--render", out, "--lens", "-1e400"},
         2,
         "spherebox: --lens: \"-1e400\" is not a number from -1 to 1.",
         false},
        {{"--render", out, "--panini", "-0.1"},
         2,
         "spherebox: --panini: \"-0.1\" is not a number from 0 up.",
         false},
        {{"--render", out, "--panini", "1e400"},
         2,
         "spherebox: --panini: \"1e400\" is not a number from 0 up.",
         false},
        {{"--render", out, "--lens", "0.5", "--projection", "rectilinear"},
         2,
         "spherebox: --lens goes with --projection lens, not rectilinear.",
         false},
        {{"--render", out, "--projection", "lens", "--panini", "2"},
         2,
         "spherebox: --panini goes with --projection panini, not lens.",
         false},
        {{"--render", out, "--lens", "0", "--panini", "2"},
         2,
         "spherebox: --lens and --panini choose different projections, lens and panini: give "
         "one of them.",
         false},
        {{"--render", FilePath("out.gif")},
         2,
         "spherebox: --render: " + FilePath("out.gif") +
             " must end in .png, .jpg, .jpeg, .svg or .pdf.",
         false},
        {{"--render", out, "--scene", FilePath("bad.spherebox")},
         2,
         "spherebox: " + FilePath("bad.spherebox") +
             ": the scene is of format version 7 and needs a newer Spherebox (this one reads "
             "version 2).",
         false},
        {{"--render", out, "--scene", FilePath("empty.spherebox")},
         2,
         "spherebox: " + FilePath("empty.spherebox") + ": the file is empty.",
         false},
        {{"--render", out, "--scene", FilePath("none.spherebox")},
         2,
         "spherebox: " + FilePath("none.spherebox") + ": cannot be read: ...",
         false},
        {{"--render", FilePath("no/folder/out.png")},
         2,
         "spherebox: cannot write " + FilePath("no/folder/out.png") + ": ...",
         false},
        {{"--render", out, "--scene", "a.spherebox", "b.spherebox"},
         2,
         "spherebox: a scene is given twice, with --scene and as b.spherebox.",
         false},
        {{"--render", out, "--size", "0"},
         2,
         "spherebox: --size: \"0\" is not W or WxH, whole numbers of pixels from 1 to 16384.",
         false},
        {{"--render", out, "--size", "600x"},
         2,
         "spherebox: --size: \"600x\" is not W or WxH, whole numbers of pixels from 1 to 16384.",
         false},
        {{"--render", out, "--size", "16385x10"},
         2,
         "spherebox: --size: \"16385x10\" is not W or WxH, whole numbers of pixels from 1 to "
         "16384.",
         false},
        {{"--render", out, "--size", "16384"},
         2,
         "spherebox: --size: 16384 x 16384 is more than the 67108864 pixels a picture may have.",
         false},
        {{"--render", out, "--line-width", "0"},
         2,
         "spherebox: --line-width: \"0\" is not a width in pixels above 0 and up to 100.",
         false},
        {{"--render", out, "--line-width", "thick"},
         2,
         "spherebox: --line-width: \"thick\" is not a width in pixels above 0 and up to 100.",
         false},
        {{"--antialias"}, 2, "spherebox: --antialias goes with --render.", false},
        {{"--render", out, "--page", "A4"},
         2,
         "spherebox: --page goes with --render of a .pdf.",
         false},
        {{"--render", FilePath("out.pdf"), "--page", "B5"},
         2,
         "spherebox: --page: \"B5\" is not A4, Letter or A3.",
         false},
        {{"--render"}, 2, "spherebox: Missing value after '--render'.", false},
        {{"--frobnicate"}, 2, "spherebox: Unknown option 'frobnicate'.", false},
        {{"--render", out, "--line-width", "1e309"},
         2,
         "spherebox: --line-width: \"1e309\" is not a width in pixels above 0 and up to 100.",
         false},
        {{"--render", out, "--line-width", "-1e400"},
         2,
         "spherebox: --line-width: \"-1e400\" is not a width in pixels above 0 and up to 100.",
         false},
        {{"--render", out, "--line-width", QString(400, QLatin1Char('9'))},
         2,
         "spherebox: --line-width: " +
             QString::fromStdString(platform::QuotedText(QString(400, QLatin1Char('9')))) +
             " is not a width in pixels above 0 and up to 100.",
         false},
        {{"--render", out, "--lens", QString(400, QLatin1Char('1'))},
         2,
         "spherebox: --lens: " +
             QString::fromStdString(platform::QuotedText(QString(400, QLatin1Char('1')))) +
             " is not a number from -1 to 1.",
         false},
        {{"--render", out, "--projection", "FishEye"}, 0, "", true},
        {{"--render", out, "--projection", "MERCATOR", "--window", "full"}, 0, "", true},
        {{"--render", out, "--projection", "fish"},
         2,
         "spherebox: --projection: \"fish\" is not one of " + ProjectionNames() + ".",
         false},
        {{"--render", out, "--size", "2300x1"}, 0, "", true},
        {{"--render", out, "--size", "2300x1", "--scene", FilePath("good.spherebox")}, 0, "", true},
        {{},
         1,
         "spherebox: no display to open the windows on (DISPLAY and WAYLAND_DISPLAY are not "
         "set); --render draws into a file without one.",
         false},
    };
    // A refusal of the options, unlike one of a scene file or of the output, points to the help
    // on a line of its own.
    const auto aboutAFile = [this](const QString& message) {
        return message.startsWith(QStringLiteral("spherebox: ") + dir.path()) ||
               message.startsWith(QStringLiteral("spherebox: cannot write"));
    };
    const QString tryHelp = QStringLiteral("Try 'spherebox --help'.\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QFile::remove(out);
        const Outcome run = RunProgram(c.arguments, kNoDisplay);
        EXPECT_EQ(run.code, c.code);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        const bool optionRefused = c.code == 2 && !aboutAFile(c.message);
        const QString firstLine = run.err.section('\n', 0, 0);
        if (c.message.endsWith(QLatin1String("...")))
            EXPECT_TRUE(firstLine.startsWith(c.message.chopped(3))) << run.err.toStdString();
        else
            EXPECT_EQ(firstLine, c.message);
        EXPECT_EQ(run.err.count('\n'), c.message.isEmpty() ? 0 : optionRefused ? 2 : 1);
        EXPECT_EQ(run.err.endsWith(tryHelp), optionRefused) << run.err.toStdString();
        EXPECT_EQ(QFile::exists(out), c.writes);
    }
}

// Qt keeps the last of an option given twice; the user could not tell which one counts.
TEST_F(CommandLineTest, AnOptionGivenTwiceIsRefusedByName) {
    const QString first = FilePath("first.png");
    const QString second = FilePath("second.png");
    const QStringList render = {"--render", first};
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"--render", first, "--render", second}, "--render is given twice"},
        {{"--render=" + first, "--render", second}, "--render is given twice"},
        {render + QStringList{"--scene", "a.spherebox", "--scene", "b.spherebox"},
         "--scene is given twice"},
        {render + QStringList{"--horizontal-angle", "10", "--horizontal-angle", "20"},
         "--horizontal-angle is given twice"},
        {render +
             QStringList{"--vertical-angle", "10", "--distance", "5", "--vertical-angle", "10"},
         "--vertical-angle is given twice"},
        {render + QStringList{"--distance", "5", "--distance", "6"}, "--distance is given twice"},
        {render + QStringList{"--window", "-4,7,-7", "--window", "-5,5,-5,5"},
         "--window is given twice"},
        {render + QStringList{"--projection", "equisolid", "--projection", "stereographic"},
         "--projection is given twice"},
        {render + QStringList{"--smooth", "--guides", "--smooth"}, "--smooth is given twice"},
        {render + QStringList{"--guides", "--guides", "--guides"}, "--guides is given 3 times"},
        // The first repeated in the order given is named.
        {render + QStringList{"--distance", "5", "--smooth", "--smooth", "--distance", "6"},
         "--distance is given twice"},
        {{"-h", "--help"}, "--help is given twice"},
        {{"--version", "-v"}, "--version is given twice"},
        // Without --render too, before any window is tried.
        {{"--distance", "5", "--distance", "6"}, "--distance is given twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QFile::remove(first);
        QFile::remove(second);
        const Outcome run = RunProgram(c.arguments, kNoDisplay);
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_EQ(run.err.toStdString(),
                  std::string("spherebox: ") + c.message + ".\nTry 'spherebox --help'.\n");
        EXPECT_FALSE(QFile::exists(first));
        EXPECT_FALSE(QFile::exists(second));
    }
}

// Every line on standard error has one form, whoever wrote the message: Qt's parser, the scene
// reader, the fault texts or the command line itself.
TEST_F(CommandLineTest, EveryErrorIsOneLineEndingInOnePeriod) {
    const auto write = [this](const char* name, const char* contents) {
        QFile file(FilePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return file.fileName();
    };
    const QString future = write("future.spherebox", R"({"spherebox": 3})");
    // The message ends with the fault's own period.
    const QString overflow = write("overflow.spherebox", R"({"spherebox": 1,
 "box": {"A": [0, 0, 0], "B": [4, 0, 0], "C": [4, 4, 0], "D": [0, 4, 0],
         "A'": [0, 0, 4], "B'": [4, 0, 4], "C'": [4, 4, 4], "D'": [0, 4, 4]},
 "horizontal_angle": "45", "vertical_angle": "10", "center_distance": "12",
 "window": {"left": "-1e308", "right": "1e308", "bottom": "0"}})");
    const QString out = FilePath("out.png");
    const QStringList render = {"--render", out};
    const QStringList cases[] = {
        {"--render"},
        {"--frobnicate", "--frobnicate-more"},
        {"--render", out, "a.spherebox", "b.spherebox"},
        {"--render", out, "--render", out},
        render + QStringList{"--smooth", "--smooth"},
        render + QStringList{"--horizontal-angle", "1,5"},
        render + QStringList{"--distance", "1e400"},
        render + QStringList{"--window", "7,7,-7"},
        render + QStringList{"--window", "1,2"},
        render + QStringList{"--window", "-1e308,1e308,0"},
        render + QStringList{"--projection", "Fish-eye"},
        render + QStringList{"--scene", future},
        render + QStringList{"--scene", overflow},
        render + QStringList{"--scene", FilePath("two\nlines.spherebox")},
        {"--render", FilePath("out.gif")},
        {"--render", FilePath("no/folder/out.png")},
        {},
    };
    // One line: the program's name, a sentence and one period after its last word; for a refused
    // option, the pointer to the help under it.
    const QRegularExpression form(
        QStringLiteral("^spherebox: [^\n]*[^.\\s]\\.\n(Try 'spherebox --help'\\.\n)?\\z"));
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Outcome run = RunProgram(arguments, kNoDisplay);
        EXPECT_NE(run.code, 0);
        EXPECT_TRUE(form.match(run.err).hasMatch()) << run.err.toStdString();
    }
}

TEST(ErrorLine, IsOneLineWithOnePeriodAtTheEnd) {
    // Blanks and periods at the end are dropped before one period is added, so a line feed there
    // vanishes, while one inside becomes a question mark. The replacement goes character by
    // character: a carriage return with a line feed gives two marks, the Unicode line separator
    // U+2028 one. Blanks inside the text keep their number.
    const struct {
        const char* message;
        const char* line;
    } cases[] = {
        {"--distance is given twice", "spherebox: --distance is given twice."},
        {"Floating point overflow.", "spherebox: Floating point overflow."},
        {"Unknown option 'x'.", "spherebox: Unknown option 'x'."},
        {"(this one reads version 1)", "spherebox: (this one reads version 1)."},
        {"ends in dots...", "spherebox: ends in dots."},
        {"a blank after the period. \n", "spherebox: a blank after the period."},
        {"two\nlines", "spherebox: two?lines."},
        {"a\r\nb\tc\u2028d", "spherebox: a??b?c?d."},
        {"keeps  two blanks, \"quotes\" and 1.5",
         "spherebox: keeps  two blanks, \"quotes\" and 1.5."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorLine(QString::fromUtf8(c.message)).toStdString(), c.line) << c.message;
}

TEST_F(CommandLineTest, HelpAndVersionNeedNoDisplay) {
    const Outcome help = RunProgram({"--help"}, kNoDisplay);
    EXPECT_EQ(help.code, 0);
    // The start of the text is fixed, with the program's name and its optional scene file. Of the
    // rest the test asks for the options by name and value, so their descriptions can be reworded
    // freely.
    EXPECT_TRUE(help.out.startsWith("Usage: spherebox [options] [FILE.spherebox]"));
    for (const char* option :
         {"--projection <NAME>", "--smooth", "--guides", "--labels", "--render <OUT>",
          "--scene <FILE>", "--horizontal-angle <TEXT>", "--vertical-angle <TEXT>",
          "--distance <TEXT>", "--window <LEFT,RIGHT,BOTTOM[,TOP]>", "--version", "--lens <K>",
          "--panini <D>"})
        EXPECT_TRUE(help.out.contains(option)) << option;
    const Outcome version = RunProgram({"--version"}, kNoDisplay);
    EXPECT_EQ(version.code, 0);
    // The macro has to be defined alike for this test and for the program, or the two disagree
    // here. The whole output is compared, so nothing may be printed around the name and the
    // number.
    EXPECT_EQ(version.out, QStringLiteral("spherebox %1\n").arg(SPHEREBOX_VERSION));
    EXPECT_TRUE(help.err.isEmpty() && version.err.isEmpty());
}

// One code path: the file holds the pixels that Start gives in the panel for the same texts.
TEST_F(CommandLineTest, RenderedPngsAreThePanelsPictures) {
    // `options` goes to the program, and `type` does the same by hand in the panel, setting the
    // fields of the drawing or typing into the edits. A new option needs both halves: one left out
    // of `type` shows up as a difference in the pixels.
    const struct {
        const char* name;
        QStringList options;
        std::function<void()> type;
    } cases[] = {
        {"start-up", {}, [] {}},
        {"options",
         {"--horizontal-angle", "-70", "--vertical-angle", "12.5", "--distance", "6", "--window",
          "-5,9,-8"},
         [this] {
             Type(panel->EditAlfa, "-70");
             Type(panel->EditBeta, "12.5");
             Type(panel->EditD, "6");
             // The window is 14 wide, so in the square picture the top derived later is -8 + 14 =
             // 6. The option gives three edges for the same reason: the program has to derive the
             // fourth itself.
             Type(panel->EditX1, "-5");
             Type(panel->EditX2, "9");
             Type(panel->EditY1, "-8");
             Type(panel->EditAlfa, "-70"); // leaves the world window: the top is derived
         }},
        {"projection, smooth and guides",
         {"--projection", "stereographic", "--smooth", "--guides", "--vertical-angle", "5"},
         [this] {
             Draw3D->Projection = TProjection::Stereographic;
             Draw3D->Smooth = true;
             Draw3D->Guides = true;
             Type(panel->EditBeta, "5");
         }},
        {"labels and guides",
         {"--labels", "--guides", "--horizontal-angle", "35"},
         [this] {
             Draw3D->Labels = true;
             Draw3D->Guides = true;
             Type(panel->EditAlfa, "35");
         }},
        {"whole sphere",
         {"--window", "full", "--projection", "equirectangular", "--distance", "5"},
         [this] {
             Draw3D->Projection = TProjection::Equirectangular;
             // R = 4: 4 pi across, and as much up and down in the square picture.
             Type(panel->EditD, "5");
             // The eye's distance 5 gives R = 4, and the left edge is -pi R = -12.56637, typed to
             // four decimals. The difference from the value the program computes is far below a
             // pixel, so equal pictures can still be expected.
             Type(panel->EditX1, "-12.5664");
             Type(panel->EditX2, "12.5664");
             Type(panel->EditY1, "-12.5664");
             Type(panel->EditD, "5"); // leaves the world window: the top is derived
         }},
        {"lens dial",
         {"--lens", "0.35", "--smooth", "--guides"},
         [] {
             // --lens by itself selects the lens projection, as --panini does its own below. Here
             // the projection has to be set along with the value.
             Draw3D->Projection = TProjection::Lens;
             Draw3D->LensK = 0.35;
             Draw3D->Smooth = true;
             Draw3D->Guides = true;
         }},
        {"panini's d",
         {"--panini", "0.4", "--horizontal-angle", "60"},
         [this] {
             Draw3D->Projection = TProjection::Panini;
             Draw3D->PaniniD = 0.4;
             Type(panel->EditAlfa, "60");
         }},
        // The whole image of the lens at k = -1/2: the equisolid disc of radius 2R, not the
        // equidistant one of pi R that k = 0 would give.
        {"whole lens",
         {"--window", "full", "--lens", "-0.5", "--distance", "5"},
         [this] {
             Draw3D->Projection = TProjection::Lens;
             Draw3D->LensK = -0.5;
             Type(panel->EditD, "5");
             // With R = 4 the disc's radius 2R is 8, where pi R would be about 12.57. A window
             // sized for the wrong disc would draw everything at about two thirds of the size and
             // fail the comparison.
             Type(panel->EditX1, "-8");
             Type(panel->EditX2, "8");
             Type(panel->EditY1, "-8");
             Type(panel->EditD, "5"); // leaves the world window: the top is derived
         }},
        {"window with top",
         {"--window", "-3,3,-3,1e1", "--vertical-angle", "-80"},
         [this] {
             Type(panel->EditX1, "-3");
             Type(panel->EditX2, "3");
             Type(panel->EditY1, "-3");
             Type(panel->EditBeta, "-80"); // leaving the bottom edge derives a top edge
             // The top goes in last because leaving the window's edits derives one, here -3 + 6 =
             // 3, and would replace an earlier text. With 10 instead of 3 the picture is
             // stretched, which the option's fourth number must do as well.
             panel->EditY2->setText("1e1");
         }},
    };
    // Taken once, before any case has typed something, and put back at the start of every case.
    // Without that the projection or the angles of one case would carry over into the panel's half
    // of the next, while the program starts afresh each time.
    const Scene startUp = TakeScene(*panel, *Draw3D);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutScene(*panel, *Draw3D, startUp);
        const QString out = FilePath(QString::fromLatin1(c.name) + ".png");
        const Outcome run = RunProgram(QStringList{"--render", out} + c.options);
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        c.type();
        // Start draws from what the edits and options hold at that moment, so it has to come after
        // the case's typing.
        ClickStart();
        const QImage png(out);
        ASSERT_EQ(png.format(), QImage::Format_RGB32); // 24-bit, no alpha
        // Both images are compared with three bytes a pixel, which leaves out the unused fourth
        // byte of the file's format. No tolerance is given: a single pixel off by one fails the
        // case.
        EXPECT_EQ(png.convertToFormat(QImage::Format_RGB888),
                  PictureImage(Draw3D->Image->Picture()));
        // Two blank pictures would be equal too; this makes sure that something was drawn.
        EXPECT_GT(CountNotWhite(Draw3D->Image->Picture()), 0);
    }
}

// --window full is centred for the picture's size: at 2:1 equirectangular's whole image fills the
// picture, the same window as its edges typed out; a scene's own window gives way to it.
TEST_F(CommandLineTest, WindowFullIsTheWholeImageForThePicturesSize) {
    Scene scene = TakeScene(*panel, *Draw3D);
    scene.top = QStringLiteral("100");
    ASSERT_FALSE(WriteSceneFile(FilePath("tall.spherebox"), scene));
    const QStringList common = {"--projection", "equirectangular", "--size", "400x200"};
    const Outcome full = RunProgram(QStringList{"--render", FilePath("full.png"), "--window",
                                                "full", FilePath("tall.spherebox")} +
                                    common);
    ASSERT_EQ(full.code, 0) << full.err.toStdString();
    // R = 8: x from -8 pi to 8 pi, y from -4 pi to 4 pi, the top derived with every digit at a
    // size other than the panel's.
    const Outcome typed = RunProgram(QStringList{"--render", FilePath("typed.png"), "--window",
                                                 "-25.1327,25.1327,-12.5664,12.5663"} +
                                     common);
    ASSERT_EQ(typed.code, 0) << typed.err.toStdString();
    const QImage fullImage(FilePath("full.png")), typedImage(FilePath("typed.png"));
    EXPECT_EQ(fullImage.size(), QSize(400, 200));
    EXPECT_EQ(fullImage, typedImage);
    int red = 0;
    for (int y = 0; y < fullImage.height(); ++y)
        for (int x = 0; x < fullImage.width(); ++x)
            red += fullImage.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_GT(red, 0);
}

TEST_F(CommandLineTest, RenderedSvgFollowsTheRenderedPng) {
    const QStringList view = {"--scene", FilePath("s.spherebox"), "--vertical-angle", "55"};
    Scene scene = TakeScene(*panel, *Draw3D);
    // The vertices come in the order A to D, then A' to D', so this sets the z of A'. Both outputs
    // have to read it from the scene file.
    scene.vertices()[4][2] = "4";
    ASSERT_FALSE(WriteSceneFile(FilePath("s.spherebox"), scene));
    ASSERT_EQ(RunProgram(QStringList{"--render", FilePath("s.png")} + view).code, 0);
    ASSERT_EQ(RunProgram(QStringList{"--render", FilePath("s.svg")} + view).code, 0);
    const QImage png(FilePath("s.png"));
    QFile svg(FilePath("s.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    int polylines = 0;
    // The reader also counts as being at its end after a syntax error, so a broken file ends the
    // loop instead of hanging it. The check of hasError afterwards tells the two apart.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement ||
            xml.name() != QLatin1String("polyline"))
            continue;
        ++polylines;
        for (const QString& pair :
             xml.attributes().value("points").toString().split(' ', Qt::SkipEmptyParts)) {
            const double x = pair.section(',', 0, 0).toDouble();
            const double y = pair.section(',', 1, 1).toDouble();
            // The SVG puts a sample half a pixel in from its picture coordinate, so rounding down
            // here finds the pixel nearest to the sample: 12.7 in the picture is 13.2 in the file
            // and falls on column 13. The lines are drawn without blending, which is why pure red
            // can be demanded.
            ASSERT_EQ(png.pixel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))),
                      qRgb(255, 0, 0))
                << x << ", " << y;
        }
    }
    EXPECT_FALSE(xml.hasError());
    // One polyline for each edge of the box: none was left out, and none was broken into pieces in
    // this view.
    EXPECT_EQ(polylines, 12);
}

// --labels names the vertices: in the SVG as texts at the vertices' images, where the edges begin
// and end; in the PNG, plain or painted, as letters over the picture. Without it nothing changes.
// --render draws every box of a scene in its colour, and the SVG holds each box's edges in it,
// in a group of the box's own with its colour, after the grid's group.
TEST_F(CommandLineTest, RenderedScenesHoldEveryBoxInItsColour) {
    Scene scene = TakeScene(*panel, *Draw3D);
    SceneBox blue{scene.vertices(), QColor(0, 0, 255)};
    // The blue box is the red one moved by 7 along x. The coordinates are kept as texts, so each
    // is read as a number, moved and written back.
    for (auto& vertex : blue.vertices)
        vertex[0] = QString::number(vertex[0].toDouble() - 7);
    scene.boxes.push_back(blue);
    scene.grids.push_back(
        {TGridPlane::XY, QStringLiteral("-2.5"), QStringLiteral("1"), 3, QColor(0, 160, 0)});
    ASSERT_FALSE(WriteSceneFile(FilePath("two.spherebox"), scene));
    for (const char* name : {"two.png", "two.svg"})
        ASSERT_EQ(
            RunProgram({"--render", FilePath(name), "--scene", FilePath("two.spherebox")}).code, 0);
    const QImage png(FilePath("two.png"));
    int red = 0, blues = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x) {
            // Exact colours suffice because plain lines are not blended. The thresholds below are
            // loose on purpose: they tell a drawn box from a missing one and do not depend on how
            // much the boxes and the grid hide of each other.
            red += png.pixel(x, y) == qRgb(255, 0, 0);
            blues += png.pixel(x, y) == qRgb(0, 0, 255);
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(blues, 100);
    QFile svg(FilePath("two.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    // Each polyline as "group id, group stroke, own stroke"; groups in the order they open.
    QStringList lines;
    QStringList groups;
    QString group;
    QString groupStroke;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // A group without an id, such as the outer one that sets the line width, is passed over.
        // The ends of groups are not tracked, so a polyline counts for the group with an id that
        // opened last; this works while these groups stand side by side and not inside each other.
        if (xml.name() == QLatin1String("g") && xml.attributes().hasAttribute("id")) {
            group = xml.attributes().value("id").toString();
            // Hexadecimal colours mean the same in either case of letters, so they are lowered
            // before the comparison.
            groupStroke = xml.attributes().value("stroke").toString().toLower();
            groups << group;
        } else if (xml.name() == QLatin1String("polyline")) {
            lines << group + QLatin1Char(' ') + groupStroke + QLatin1Char(' ') +
                         xml.attributes().value("stroke").toString().toLower();
        }
    }
    EXPECT_FALSE(xml.hasError());
    EXPECT_EQ(groups, (QStringList{"grid-1", "box-1", "box-2"}));
    EXPECT_EQ(lines.count(QStringLiteral("grid-1 #00a000 #00a000")), 6)
        << lines.join('|').toStdString();
    EXPECT_EQ(lines.count(QStringLiteral("box-1 #ff0000 #ff0000")), 12)
        << lines.join('|').toStdString();
    EXPECT_EQ(lines.count(QStringLiteral("box-2 #0000ff #0000ff")), 12)
        << lines.join('|').toStdString();
    // 6 lines of the grid and 12 of each box make 30, so no polyline stands outside the three
    // groups or in another colour.
    EXPECT_EQ(lines.size(), 30);
}

// A grid within the scene's limits whose outer lines lie beyond the largest double, and a box with
// a vertex at infinity, fault in every projection: exit 1, the fault named, no file, no crash.
TEST_F(CommandLineTest, ShapesBeyondTheDoublesFaultInEveryProjection) {
    Scene wide = TakeScene(*panel, *Draw3D);
    wide.grids.push_back({TGridPlane::XY, QStringLiteral("-2.5"), QStringLiteral("1e306"), 1000,
                          QColor(192, 192, 192)});
    ASSERT_FALSE(WriteSceneFile(FilePath("wide.spherebox"), wide));
    Scene infinite = TakeScene(*panel, *Draw3D);
    infinite.boxes[0].vertices[5][0] = QStringLiteral("1e5120");
    ASSERT_FALSE(WriteSceneFile(FilePath("infinite.spherebox"), infinite));
    const QString out = FilePath("out.png");
    for (const TProjection projection : kProjections) {
        const QString name = QString::fromLatin1(ProjectionName(projection));
        SCOPED_TRACE(name.toStdString());
        for (const bool smooth : {false, true}) {
            QStringList arguments = {"--render", out, "--projection", name};
            if (smooth)
                arguments << "--smooth";
            Outcome run =
                RunProgram(arguments + QStringList{"--scene", FilePath("wide.spherebox")});
            EXPECT_EQ(run.code, 1);
            EXPECT_EQ(run.err, QStringLiteral("spherebox: Floating point overflow.\n"));
            EXPECT_FALSE(QFile::exists(out));
            // The plain picture meets the infinity in its own arithmetic, as it always has.
            run = RunProgram(arguments + QStringList{"--scene", FilePath("infinite.spherebox")});
            EXPECT_EQ(run.code, 1);
            EXPECT_EQ(run.err, QStringLiteral("spherebox: Invalid floating point operation.\n"));
            EXPECT_FALSE(QFile::exists(out));
        }
    }
}

// A scene of more lines than the drawing's record holds reaches the SVG and the PDF whole: every
// box in its group with its 12 edges, in the order of the scene.
TEST_F(CommandLineTest, ASceneOfMoreLinesThanTheRecordHoldsIsWrittenWhole) {
    Scene scene = TakeScene(*panel, *Draw3D);
    // A copy, not a reference: the loop appends to the same vector, which can move its elements
    // and would leave a reference dangling.
    const SceneBox first = scene.boxes[0];
    // Cubes a tenth of the start-up one's size in a square 40 x 40, more than 16,384 lines.
    constexpr int kBoxes = 1600;
    // Counting starts at 1 because the scene already holds its first box. The total is then 1600
    // boxes of 12 edges, 19200 lines, safely past the record's limit.
    for (int b = 1; b < kBoxes; ++b) {
        SceneBox box = first;
        for (auto& vertex : box.vertices) {
            // The remainder gives the column and the quotient the row, 0.6 apart. Box 85 is in
            // column 5 and row 2, moved by 3 - 12 = -9 along x and 1.2 - 12 = -10.8 along y. The
            // last column and row end up at 11.4, so the square is nearly centred in the wider
            // window below.
            vertex[0] = QString::number(vertex[0].toDouble() / 10 + (b % 40) * 0.6 - 12);
            vertex[1] = QString::number(vertex[1].toDouble() / 10 + (b / 40) * 0.6 - 12);
            vertex[2] = QString::number(vertex[2].toDouble() / 10);
        }
        scene.boxes.push_back(box);
    }
    ASSERT_FALSE(WriteSceneFile(FilePath("many.spherebox"), scene));
    const QStringList view = {"--scene", FilePath("many.spherebox"), "--window", "-20,20,-20"};
    // All three formats have to succeed on the full scene. The PNG and the PDF are merely checked
    // for having contents; the SVG is then counted line by line, as its groups can be read back.
    for (const char* name : {"many.png", "many.svg", "many.pdf"}) {
        const Outcome run = RunProgram(QStringList{"--render", FilePath(name)} + view);
        EXPECT_EQ(run.code, 0) << name << ": " << run.err.toStdString();
        EXPECT_GT(QFileInfo(FilePath(name)).size(), 0) << name;
    }
    QFile svg(FilePath("many.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    QStringList groups;
    std::vector<int> lines;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("g") && xml.attributes().hasAttribute("id")) {
            groups << xml.attributes().value("id").toString();
            // Grows together with `groups`, so that the count at an index belongs to the name at
            // the same index. Polylines are added to the last entry, and one before the first
            // group would be passed over.
            lines.push_back(0);
        } else if (xml.name() == QLatin1String("polyline") && !lines.empty()) {
            ++lines.back();
        }
    }
    EXPECT_FALSE(xml.hasError());
    // Has to stop the test on failure: the loop below reads both lists up to kBoxes.
    ASSERT_EQ(groups.size(), kBoxes);
    for (int b = 0; b < kBoxes; ++b) {
        ASSERT_EQ(groups[b], QStringLiteral("box-%1").arg(b + 1));
        ASSERT_EQ(lines[static_cast<std::size_t>(b)], 12) << "box " << b + 1;
    }
}

TEST_F(CommandLineTest, LabelsNameTheVerticesInSvgAndPng) {
    const QStringList view = {"--vertical-angle", "40", "--labels"};
    ASSERT_EQ(RunProgram(QStringList{"--render", FilePath("l.svg")} + view).code, 0);
    QFile svg(FilePath("l.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    std::vector<QPointF> starts, ends;
    QStringList texts;
    std::vector<QPointF> anchors;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("polyline")) {
            const QStringList points =
                xml.attributes().value("points").toString().split(' ', Qt::SkipEmptyParts);
            const auto point = [](const QString& pair) {
                return QPointF(pair.section(',', 0, 0).toDouble(),
                               pair.section(',', 1, 1).toDouble());
            };
            // A polyline's first and last points are the images of the two ends of its edge, as no
            // edge is cut short in this view. They are kept in the order of drawing, which is what
            // lets the table of edges below find them by number.
            starts.push_back(point(points.first()));
            ends.push_back(point(points.last()));
        }
        if (xml.name() == QLatin1String("text")) {
            // The position is read before the text, because readElementText moves the reader on to
            // the end of the element, where its attributes are gone.
            anchors.emplace_back(xml.attributes().value("x").toDouble(),
                                 xml.attributes().value("y").toDouble());
            texts << xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError());
    ASSERT_EQ(starts.size(), 12u);
    EXPECT_EQ(texts, (QStringList{"A", "B", "C", "D", "A'", "B'", "C'", "D'"}));
    ASSERT_EQ(anchors.size(), 8u);
    // Edges in drawing order, as vertex indices.
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    // Every vertex belongs to three edges, so each label's position is checked three times,
    // against beginnings and ends alike. Two labels exchanged would fail at once, although the
    // list of texts would still look right.
    for (std::size_t e = 0; e < 12; ++e) {
        const QPointF& from = anchors[static_cast<std::size_t>(edges[e][0])];
        const QPointF& to = anchors[static_cast<std::size_t>(edges[e][1])];
        // The SVG writes three decimals.
        EXPECT_LE((from - starts[e]).manhattanLength(), 2e-3) << "edge " << e;
        // The tolerance allows one unit of the third decimal on each axis, 0.001 + 0.001, as the
        // manhattan length adds the two.
        EXPECT_LE((to - ends[e]).manhattanLength(), 2e-3) << "edge " << e;
    }

    const struct {
        const char* name;
        QStringList options;
    } styles[] = {{"plain", {}}, {"painted", {"--antialias"}}, {"large", {"--size", "1000"}}};
    for (const auto& style : styles) {
        SCOPED_TRACE(style.name);
        const QString bare = FilePath(QString::fromLatin1(style.name) + "-bare.png");
        const QString named = FilePath(QString::fromLatin1(style.name) + "-named.png");
        const QStringList options = QStringList{"--vertical-angle", "40"} + style.options;
        // The two pictures of a style differ in --labels alone, so whatever one has more of than
        // the other comes from the letters.
        ASSERT_EQ(RunProgram(QStringList{"--render", bare} + options).code, 0);
        ASSERT_EQ(RunProgram(QStringList{"--render", named, "--labels"} + options).code, 0);
        const QImage without(bare), with(named);
        ASSERT_EQ(with.size(), without.size());
        int inkWithout = 0, inkWith = 0, dark = 0;
        for (int r = 0; r < with.height(); ++r)
            for (int c = 0; c < with.width(); ++c) {
                inkWithout += without.pixel(c, r) != qRgb(255, 255, 255);
                inkWith += with.pixel(c, r) != qRgb(255, 255, 255);
                const QRgb p = with.pixel(c, r);
                // Dark means that all three channels are low. Red lines keep a full red channel,
                // blended with white or not, and therefore never count; what remains are the
                // pixels of the letters.
                dark += qRed(p) < 128 && qGreen(p) < 128 && qBlue(p) < 128;
            }
        // Eight labels of at least ten pixels each. The first count asks for new ink on the white
        // and the second for dark ink, so letters lying partly over lines still have to add enough
        // pixels beside them.
        EXPECT_GT(inkWith, inkWithout + 8 * 10);
        EXPECT_GT(dark, 8 * 10);
    }
}

// An SVG's polylines, each with the id of its group, and its texts with their anchors.
struct SvgParts {
    std::vector<std::pair<QString, std::vector<QPointF>>> polylines;
    std::vector<std::pair<QString, QPointF>> texts;
};

SvgParts ReadSvgParts(const QString& path) {
    SvgParts parts;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    QStringList groups;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("g"))
            groups.removeLast();
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("g")) {
            groups << a.value("id").toString();
        } else if (xml.name() == QLatin1String("polyline")) {
            std::vector<QPointF> points;
            for (const QString& pair : a.value("points").toString().split(' ', Qt::SkipEmptyParts))
                points.emplace_back(pair.section(',', 0, 0).toDouble(),
                                    pair.section(',', 1, 1).toDouble());
            parts.polylines.emplace_back(groups.value(groups.size() - 1), points);
        } else if (xml.name() == QLatin1String("text")) {
            const QPointF anchor(a.value("x").toDouble(), a.value("y").toDouble());
            parts.texts.emplace_back(xml.readElementText(), anchor);
        }
    }
    EXPECT_FALSE(xml.hasError());
    return parts;
}

// Through --render into an SVG: the names of vertices whose images coincide joined in one text at
// the edges' common end; the rim of equidistant as a path of the guides at pi R, named "180°";
// the zenith and nadir of a level equirectangular picture of the whole sphere as lines along its
// top and bottom edges, named, and none in cylindrical, which has them at infinity.
TEST_F(CommandLineTest, JoinedNamesRimAndPolesReachTheSvg) {
    // Seen along the x axis from (9, 0, 0), A' on the ray through B = (5, 0, -2.5).
    QFile scene(FilePath("ray.spherebox"));
    ASSERT_TRUE(scene.open(QIODevice::WriteOnly));
    scene.write(R"({"spherebox": 1,
        "box": {"A": [0, 0, -2.5], "B": [5, 0, -2.5], "C": [5, 5, -2.5], "D": [0, 5, -2.5],
                "A'": [1, 0, -5], "B'": [5, 0, 2.5], "C'": [5, 5, 2.5], "D'": [0, 5, 2.5]},
        "horizontal_angle": "0", "vertical_angle": "0", "center_distance": "9",
        "window": {"left": "-12", "right": "12", "bottom": "-12", "top": "12"}})");
    scene.close();
    ASSERT_EQ(RunProgram({"--render", FilePath("ray.svg"), "--scene", FilePath("ray.spherebox"),
                          "--labels"})
                  .code,
              0);
    const SvgParts ray = ReadSvgParts(FilePath("ray.svg"));
    QStringList texts;
    for (const auto& [text, at] : ray.texts)
        texts << text;
    EXPECT_EQ(texts, (QStringList{"A", "B, A'", "C", "D", "B'", "C'", "D'"}));
    ASSERT_EQ(ray.polylines.size(), 12u);
    ASSERT_EQ(ray.texts.size(), 7u);
    // A-B ends at B, A'-B' starts at A', and A-A' ends at A'.
    const QPointF joined = ray.texts[1].second;
    for (const QPointF& end : {ray.polylines[0].second.back(), ray.polylines[4].second.front(),
                               ray.polylines[8].second.back()})
        EXPECT_LE((end - joined).manhattanLength(), 2e-3);

    // R = 3, 500 / 24 pixels a unit, the centre at (250, 250): (250.5, 250.5) in the SVG.
    ASSERT_EQ(RunProgram({"--render", FilePath("rim.svg"), "--projection", "equidistant",
                          "--distance", "4", "--window", "-12,12,-12", "--guides", "--labels"})
                  .code,
              0);
    const SvgParts rim = ReadSvgParts(FilePath("rim.svg"));
    const double radius = 3 * 3.14159265358979323846 * 500 / 24;
    const auto fromCentre = [](const QPointF& p) {
        return std::hypot(p.x() - 250.5, p.y() - 250.5);
    };
    int rims = 0;
    for (const auto& [group, points] : rim.polylines) {
        bool on = points.size() > 16;
        for (const QPointF& p : points)
            on = on && std::abs(fromCentre(p) - radius) < 0.01;
        rims += on;
        EXPECT_TRUE(!on || group == QLatin1String("guides"));
    }
    EXPECT_EQ(rims, 1);
    int named = 0;
    for (const auto& [text, at] : rim.texts)
        if (text == QStringLiteral("180°")) {
            ++named;
            EXPECT_NEAR(fromCentre(at), radius, 0.25);
        }
    EXPECT_EQ(named, 1);

    for (const char* projection : {"equirectangular", "cylindrical"}) {
        SCOPED_TRACE(projection);
        const bool poles = QLatin1String(projection) == QLatin1String("equirectangular");
        ASSERT_EQ(RunProgram({"--render", FilePath("poles.svg"), "--projection", projection,
                              "--size", "1000x500", "--window", "full", "--vertical-angle", "0",
                              "--guides", "--labels"})
                      .code,
                  0);
        const SvgParts sphere = ReadSvgParts(FilePath("poles.svg"));
        // The picture's rows span 0 to 500 in the SVG; each pole within its edge row.
        for (const auto& [name, low, high] :
             {std::tuple{"zenith", 0.0, 1.0}, std::tuple{"nadir", 499.0, 500.0}}) {
            SCOPED_TRACE(name);
            int lines = 0, names = 0;
            for (const auto& [group, points] : sphere.polylines)
                lines += group == QLatin1String("guides") && points.size() == 2 &&
                         points[0].y() == points[1].y() && points[0].y() >= low &&
                         points[0].y() <= high && std::min(points[0].x(), points[1].x()) <= 1 &&
                         std::max(points[0].x(), points[1].x()) >= 999;
            for (const auto& [text, at] : sphere.texts)
                if (text == QLatin1String(name)) {
                    ++names;
                    EXPECT_GE(at.y(), low);
                    EXPECT_LE(at.y(), high);
                    EXPECT_NEAR(at.x(), 500.5, 1e-3); // over the centre
                }
            EXPECT_EQ(lines, poles ? 1 : 0);
            EXPECT_EQ(names, poles ? 1 : 0);
        }
    }
}

// The picture at another size is traced there: at 1500 pixels the red curves lie where the
// 500-pixel curves lie, scaled by 3, within a pixel. A top edge given by nobody keeps the
// picture's proportions; one given stays.
TEST_F(CommandLineTest, PicturesOfAnySizeLieOnTheSameCurves) {
    const QStringList view = {"--smooth", "--vertical-angle", "40"};
    ASSERT_EQ(RunProgram(QStringList{"--render", FilePath("small.svg")} + view).code, 0);
    const Outcome large =
        RunProgram(QStringList{"--render", FilePath("large.png"), "--size", "1500"} + view);
    ASSERT_EQ(large.code, 0) << large.err.toStdString();
    const QImage png(FilePath("large.png"));
    ASSERT_EQ(png.size(), QSize(1500, 1500));
    QFile svg(FilePath("small.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    int vertices = 0, off = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement ||
            xml.name() != QLatin1String("polyline"))
            continue;
        for (const QString& pair :
             xml.attributes().value("points").toString().split(' ', Qt::SkipEmptyParts)) {
            // The SVG gives a sample half a pixel in from its picture coordinates.
            const double x = 3 * (pair.section(',', 0, 0).toDouble() - 0.5);
            const double y = 3 * (pair.section(',', 1, 1).toDouble() - 0.5);
            const int c = static_cast<int>(std::lround(x)), r = static_cast<int>(std::lround(y));
            // Samples in the outermost ring and beyond are left out, so the square of 3 x 3 pixels
            // read below stays inside the picture: a column from 1 to 1498 reads 0 to 1499.
            if (c < 1 || r < 1 || c >= 1499 || r >= 1499)
                continue;
            ++vertices;
            bool red = false;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    red = red || png.pixel(c + dc, r + dr) == qRgb(255, 0, 0);
            // The increment is part of the condition, so `off` counts every miss while messages
            // are printed for the first five alone. A picture that is wrong throughout then gives
            // a short report with the full number at the end.
            if (!red && off++ < 5)
                ADD_FAILURE() << "no red pixel within one of (" << x << ", " << y << ")";
        }
    }
    // Guards against an SVG with hardly any points, for which no misses would prove nothing.
    EXPECT_GT(vertices, 50);
    EXPECT_EQ(off, 0);

    // 800 x 400: the start-up texts' top edge is derived for this shape, -7 + 11 / 2.
    const struct {
        const char* name;
        QStringList options;
    } shapes[] = {
        {"derived", {}},
        {"given", {"--window", "-4,7,-7,-1.5"}},
        {"three edges", {"--window", "-4,7,-7"}},
    };
    // Holds the picture of the first shape, the one with the derived top, as the measure for the
    // other two. The first comparison is therefore of the image with itself.
    QImage first;
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const QString out = FilePath(QString::fromLatin1(shape.name) + ".png");
        ASSERT_EQ(
            RunProgram(QStringList{"--render", out, "--size", "800x400"} + shape.options).code, 0);
        const QImage image(out);
        EXPECT_EQ(image.size(), QSize(800, 400));
        if (first.isNull())
            first = image;
        EXPECT_EQ(image, first);
    }
    // A scene's own top edge stays, and stretches the picture as the panel's would.
    Scene scene = TakeScene(*panel, *Draw3D);
    ASSERT_FALSE(WriteSceneFile(FilePath("top.spherebox"), scene));
    ASSERT_EQ(RunProgram({"--render", FilePath("top.png"), "--scene", FilePath("top.spherebox"),
                          "--size", "800x400"})
                  .code,
              0);
    // The panel's top belongs to a square picture, -7 + 11 = 4, while 800 x 400 would need -1.5.
    // Since the scene states it, it is kept, and the box comes out half as high in proportion.
    EXPECT_NE(QImage(FilePath("top.png")), first);
}

// Antialiased and wider lines are painted over the same samples: every sample's pixel is
// coloured, and edges blend into the white; the SVG's lines are as wide.
TEST_F(CommandLineTest, AntialiasedAndWideLinesCoverTheSamples) {
    const QStringList view = {"--guides", "--line-width", "3"};
    ASSERT_EQ(RunProgram(QStringList{"--render", FilePath("wide.svg")} + view).code, 0);
    ASSERT_EQ(RunProgram(QStringList{"--render", FilePath("wide.png"), "--antialias"} + view).code,
              0);
    const QImage png(FilePath("wide.png"));
    ASSERT_EQ(png.size(), QSize(500, 500));
    QFile svg(FilePath("wide.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    QString strokeWidth;
    int samples = 0, white = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // The outer group sets the width for the groups of boxes inside it.
        if (xml.name() == QLatin1String("g") && xml.attributes().hasAttribute("stroke-width"))
            strokeWidth = xml.attributes().value("stroke-width").toString();
        if (xml.name() != QLatin1String("polyline"))
            continue;
        for (const QString& pair :
             xml.attributes().value("points").toString().split(' ', Qt::SkipEmptyParts)) {
            const QPoint at(static_cast<int>(std::floor(pair.section(',', 0, 0).toDouble())),
                            static_cast<int>(std::floor(pair.section(',', 1, 1).toDouble())));
            // Guide lines can run beyond the picture, and their samples there have no pixel to
            // look at.
            if (!png.rect().contains(at))
                continue;
            ++samples;
            // Asks merely that the pixel is not white: it may be red, the guides' grey or a blend
            // where lines cross or end.
            white += png.pixel(at) == qRgb(255, 255, 255);
        }
    }
    EXPECT_EQ(strokeWidth, "3");
    EXPECT_GT(samples, 100);
    EXPECT_EQ(white, 0);
    int blended = 0;
    for (int r = 0; r < png.height(); ++r)
        for (int c = 0; c < png.width(); ++c) {
            const QRgb p = png.pixel(c, r);
            // White, pure red and the grey 0xc0c0c0 are what unblended lines and the background
            // give. Anything else is a mixture, which is what antialiasing leaves along the edges
            // of a line.
            blended +=
                p != qRgb(255, 255, 255) && p != qRgb(255, 0, 0) && p != qRgb(0xc0, 0xc0, 0xc0);
        }
    EXPECT_GT(blended, 1000) << "no smooth edges";
}

// Runs a tool of poppler's; its standard output, or nothing when it failed.
std::optional<QByteArray> RunPoppler(const QString& tool, const QStringList& arguments) {
    // A tool that is not found gives an empty name, the start fails and the function returns
    // nothing. A success may have empty output as well, since pdftoppm writes its picture to a
    // file; hence the optional rather than an empty array.
    QProcess process;
    process.start(QStandardPaths::findExecutable(tool), arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// A PDF is one page of the paper asked for, turned to the picture's shape, and its lines lie on
// the SVG's curves: each SVG sample, mapped from the SVG's red extent onto the page's, falls on
// a red pixel of the page rendered by poppler.
TEST_F(CommandLineTest, PdfIsOnePageWithTheSvgsCurves) {
    // Without the tools the test is reported as skipped and not as passed, so a machine that lacks
    // them does not seem to have checked the PDF.
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty() ||
        QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdfinfo and pdftoppm (Debian: poppler-utils) are not installed";
    // Sizes are in points, 72 to the inch, as pdfinfo prints them. The square picture leaves the
    // paper upright; the one of 800 x 400 is wider than high and turns A4 from 595 x 842 to 842 x
    // 595. The lower-case letter shows that the name's case does not matter.
    const struct {
        QStringList options;
        const char* pageSize;
    } pages[] = {
        {{"--page", "A3"}, "842 x 1191 pts (A3)"},
        {{"--page", "letter"}, "612 x 792 pts (letter)"},
        {{"--page", "A4", "--size", "800x400"}, "842 x 595 pts (A4)"},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.pageSize);
        const QString pdf = FilePath("page.pdf");
        const Outcome run = RunProgram(QStringList{"--render", pdf} + page.options);
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        const std::optional<QByteArray> info = RunPoppler("pdfinfo", {pdf});
        ASSERT_TRUE(info);
        const QString text = QString::fromLatin1(*info);
        // The line feed after the 1 matters: without it 10 or 12 pages would match as well.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("Pages:\\s+1\n")).match(text).hasMatch())
            << info->toStdString();
        // The expected text is escaped because its brackets would otherwise form a group in the
        // pattern and not match the brackets in the output.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("Page size:\\s+") +
                                       QRegularExpression::escape(QLatin1String(page.pageSize)))
                        .match(text)
                        .hasMatch())
            << info->toStdString();
    }

    const QStringList view = {"--smooth", "--vertical-angle", "40"};
    ASSERT_EQ(RunProgram(QStringList{"--render", FilePath("c.svg")} + view).code, 0);
    ASSERT_EQ(RunProgram(QStringList{"--render", FilePath("c.pdf"), "--page", "A4"} + view).code,
              0);
    // With -singlefile the tool appends the extension without a page number, so the given root c
    // becomes c.png. At 100 pixels an inch an A4 page is about 827 x 1169 pixels.
    ASSERT_TRUE(RunPoppler("pdftoppm",
                           {"-r", "100", "-png", "-singlefile", FilePath("c.pdf"), FilePath("c")}));
    const QImage page(FilePath("c.png"));
    ASSERT_FALSE(page.isNull());
    // Poppler blends the edges of lines with the white paper. A pixel counts while its green stays
    // under 150, that is from about 41 percent of red upwards, so thin lines are still found.
    const auto reddish = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 150; };
    QRectF pageRed;
    for (int r = 0; r < page.height(); ++r)
        for (int c = 0; c < page.width(); ++c)
            if (reddish(page.pixel(c, r)))
                pageRed |= QRectF(c, r, 1, 1);
    std::vector<QPointF> samples;
    QFile svg(FilePath("c.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    QRectF svgRed;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement ||
            xml.name() != QLatin1String("polyline"))
            continue;
        for (const QString& pair :
             xml.attributes().value("points").toString().split(' ', Qt::SkipEmptyParts)) {
            const QPointF p(pair.section(',', 0, 0).toDouble(), pair.section(',', 1, 1).toDouble());
            samples.push_back(p);
            // Uniting rectangles passes over those without any size, so a bare point would not
            // extend the frame. A thousandth of a pixel makes it count and is too small to affect
            // the scale.
            svgRed |= QRectF(p, QSizeF(0.001, 0.001));
        }
    }
    ASSERT_GT(samples.size(), 50u);
    ASSERT_FALSE(pageRed.isEmpty());
    // The page's margins are not known here, so the scale is taken from the widths of the red
    // parts, and the heights must agree with it within 3 percent. A page that stretched the
    // picture in one direction would fail there, before the curves are looked at.
    const double scale = pageRed.width() / svgRed.width();
    EXPECT_NEAR(pageRed.height() / svgRed.height(), scale, 0.03 * scale);
    int off = 0;
    for (const QPointF& p : samples) {
        // Positions are measured from the centres of the two red frames, which takes the margins
        // out: at a scale of 1.5, a sample 10 to the right of the SVG's centre is looked for 15 to
        // the right of the page's.
        const QPointF at = pageRed.center() + (p - svgRed.center()) * scale;
        bool red = false;
        // Two pixels either way allow for the width of the lines, which enlarges the page's frame
        // but not the one built from the SVG's points, and for the rounding down of the position.
        for (int dr = -2; dr <= 2; ++dr)
            for (int dc = -2; dc <= 2; ++dc) {
                const QPoint q(static_cast<int>(at.x()) + dc, static_cast<int>(at.y()) + dr);
                // Whether the pixel lies on the page is asked first, as reading one outside the
                // image is invalid.
                red = red || (page.rect().contains(q) && reddish(page.pixel(q)));
            }
        off += !red;
    }
    EXPECT_EQ(off, 0);
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A disk with a few kilobytes free: every format fails with the system's reason, exit code 2,
// and the old file stays whole, for outputs small and large.
TEST_F(CommandLineTest, AFullDiskKeepsTheOldFileAndSaysNoSpace) {
    const SmallDisk disk;
    if (!disk.WhyNot().empty())
        GTEST_SKIP() << disk.WhyNot();
    const QByteArray before(2000, 'o');
    const QStringList names = {"old.png", "old.jpg", "old.svg", "old.pdf"};
    for (const QString& name : names) {
        QFile old(disk.FilePath(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_EQ(old.write(before), before.size());
    }
    ASSERT_TRUE(disk.FillLeaving(4096));
    for (const QString& name : names)
        for (const QStringList& options : {QStringList{"--size", "1000", "--smooth", "--guides"},
                                           QStringList{"--size", "3000"}}) {
            const QString path = disk.FilePath(name);
            SCOPED_TRACE((name + ' ' + options.join(' ')).toStdString());
            const Outcome run = RunProgram(QStringList{"--render", path} + options);
            EXPECT_EQ(run.code, 2);
            EXPECT_EQ(run.err, "spherebox: cannot write " + path + ": No space left on device.\n");
            EXPECT_EQ(Contents(path), before);
        }
}

// An output that is there and is not an ordinary file is refused by name, and left as it is.
TEST_F(CommandLineTest, AnOutputThatIsNoOrdinaryFileIsRefusedByName) {
    const QString fifo = FilePath("fifo.png");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/null", FilePath("null.svg")));
    ASSERT_TRUE(QFile::link("/dev/full", FilePath("full.pdf")));
    struct Case {
        QString path;
        QString reason;
    };
    std::vector<Case> cases = {
        {fifo, "it is a FIFO, not an ordinary file"},
        {FilePath("null.svg"), "it leads to /dev/null, a character device, not an ordinary file"},
        {FilePath("full.pdf"), "it leads to /dev/full, a character device, not an ordinary file"},
    };
    if (geteuid() == 0) {
        ASSERT_EQ(mknod(QFile::encodeName(FilePath("device.png")).constData(), S_IFCHR | 0600,
                        makedev(1, 7)),
                  0);
        cases.push_back({FilePath("device.png"), "it is a character device, not an ordinary file"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QFileInfo before(c.path);
        FifoWatch watch(fifo);
        const Outcome run = RunProgram({"--render", c.path});
        EXPECT_FALSE(watch.Stop()) << "the FIFO was opened";
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err, "spherebox: cannot write " + c.path + ": " + c.reason + ".\n");
        const QFileInfo after(c.path);
        EXPECT_EQ(after.isFile(), before.isFile());
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.symLinkTarget(), before.symLinkTarget());
    }
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/full")).exists());
}

// A scene that is a FIFO would hold the program up for ever: it is refused at once.
TEST_F(CommandLineTest, ASceneThatIsAFifoIsRefusedAtOnce) {
    const QString fifo = FilePath("pipe.spherebox");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    FifoWatch watch(fifo);
    const Outcome run = RunProgram({"--render", FilePath("out.png"), "--scene", fifo});
    EXPECT_FALSE(watch.Stop()) << "the FIFO was opened";
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err,
              "spherebox: " + fifo + ": cannot be read: it is a FIFO, not an ordinary file.\n");
    EXPECT_FALSE(QFile::exists(FilePath("out.png")));
}

// .jpg and .jpeg are JPEG, of the PNG's pixels at quality 92.
TEST_F(CommandLineTest, JpegHoldsThePngsPixels) {
    ASSERT_EQ(RunProgram({"--render", FilePath("p.png"), "--antialias"}).code, 0);
    const QImage png(FilePath("p.png"));
    QByteArray expected;
    QBuffer buffer(&expected);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(92);
    ASSERT_TRUE(writer.write(png));
    for (const char* name : {"p.jpg", "p.jpeg", "P.JPG"}) {
        SCOPED_TRACE(name);
        const QString path = FilePath(QString::fromLatin1(name));
        const Outcome run = RunProgram({"--render", path, "--antialias"});
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        EXPECT_EQ(QImageReader(path).format(), "jpeg");
        EXPECT_TRUE(Contents(path) == expected);
        EXPECT_EQ(QImage(path).size(), png.size());
    }
}

// The caption stands whole within the page's margins at any length, as poppler reads the page's
// words back: in one line at the usual size where it fits (centred under the picture, as it
// always was), else in one line made smaller down to 8 points, else wrapped at the usual size onto
// more lines under the picture; on A4 and A3, portrait and landscape.
TEST_F(CommandLineTest, PdfCaptionIsWholeWithinTheMargins) {
    if (!CanReadPageWords() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftotext and pdftoppm (Debian: poppler-utils) are not installed";
    const QStringList level = {"--vertical-angle", "0", "--projection", "equirectangular"};
    // The options of a window of these edges, left and bottom the negatives of right and top, and
    // the caption they give.
    const auto window = [&](const QString& edge, const QString& top) {
        return level + QStringList{"--window", QStringLiteral("-%1,%1,-%2,%2").arg(edge, top)};
    };
    const auto windowed = [&](const QString& edge, const QString& top) {
        return QStringLiteral("Horizont. Angle 20°, Vertical angle 0°, Center Dist. 9; x -%1 to "
                              "%1, y -%2 to %2; equirectangular")
            .arg(edge, top);
    };
    const QString mid = QStringLiteral("25.1327412"), wide = QStringLiteral("25.132741228718345");
    const QString wider = QStringLiteral("25.13274122871834590770114706623602307357735");
    const QStringList landscape = {"--page", "A4", "--size", "1000x500"};
    enum Setting { kUsualLine, kSmallerLine, kWrapped };
    const struct {
        const char* name;
        QStringList options;
        Setting setting;
        QString caption;
    } cases[] = {
        {"fits on A4",
         {"--page", "A4"},
         kUsualLine,
         "Horizont. Angle 20°, Vertical angle 30°, Center Dist. 9; x -4 to 7, y -7 to 4; "
         "orthographic"},
        {"fits on landscape A4", landscape + window(wide, "12.566370614359172"), kUsualLine,
         windowed(wide, "12.566370614359172")},
        {"smaller on A4", QStringList{"--page", "A4"} + window(mid, "25.1327"), kSmallerLine,
         windowed(mid, "25.1327")},
        {"wrapped on A4", QStringList{"--page", "A4"} + window(wide, wide), kWrapped,
         windowed(wide, wide)},
        {"smaller on A3", QStringList{"--page", "A3"} + window(wide, wide), kSmallerLine,
         windowed(wide, wide)},
        {"wrapped on A3", QStringList{"--page", "A3"} + window(wider, wider), kWrapped,
         windowed(wider, wider)},
        // Landscape's usual size is below 8 points already: it wraps.
        {"wrapped on landscape A4", landscape + window(wider, "12.566370614359172"), kWrapped,
         windowed(wider, "12.566370614359172")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = FilePath("caption.pdf");
        const Outcome run = RunProgram(QStringList{"--render", pdf} + c.options);
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        const std::optional<PageWords> page = ReadPageWords(pdf);
        ASSERT_TRUE(page);
        const std::vector<QRectF> boxes = ExpectCaptionWhole(*page, c.caption);
        ASSERT_FALSE(boxes.empty());
        std::vector<double> tops;
        for (const QRectF& box : boxes)
            if (tops.empty() || std::abs(box.top() - tops.back()) > 1)
                tops.push_back(box.top());
        // The usual size, a seventieth of the printable height, in points.
        const double usual = (page->page.height() - 2 * kPageMargin) / 70;
        switch (c.setting) {
        case kUsualLine:
            EXPECT_EQ(tops.size(), 1u);
            EXPECT_NEAR(boxes.front().height(), usual * 1.164, 0.2);
            EXPECT_NEAR(boxes.front().left() + boxes.back().right(), page->page.width(), 1)
                << "not centred";
            break;
        case kSmallerLine:
            EXPECT_EQ(tops.size(), 1u);
            EXPECT_LT(boxes.front().height(), usual * kWordBoxPerPoint);
            EXPECT_GE(boxes.front().height(), 8 * kWordBoxPerPoint);
            break;
        case kWrapped:
            EXPECT_GE(tops.size(), 2u);
            EXPECT_NEAR(boxes.front().height(), usual * 1.164, 0.2);
            break;
        }
        // Under the drawing, which pdftoppm shows in red at one pixel a point.
        ASSERT_TRUE(
            RunPoppler("pdftoppm", {"-r", "72", "-png", "-singlefile", pdf, FilePath("caption")}));
        const QImage image(FilePath("caption.png"));
        ASSERT_FALSE(image.isNull());
        int lowestRed = -1;
        for (int r = 0; r < image.height(); ++r)
            for (int x = 0; x < image.width(); ++x)
                if (qRed(image.pixel(x, r)) > 200 && qGreen(image.pixel(x, r)) < 150)
                    lowestRed = r;
        ASSERT_GE(lowestRed, 0);
        EXPECT_GT(tops.front(), lowestRed) << "the caption overlaps the drawing";
    }
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    static const QTemporaryDir home;
    if (!UseOwnHome(home))
        return 2;
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH-OF-SPHEREBOX\n", argv[0]);
        return 2;
    }
    gProgram = QString::fromLocal8Bit(argv[1]);
    return RUN_ALL_TESTS();
}
