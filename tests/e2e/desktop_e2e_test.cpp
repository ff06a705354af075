// The real program on a private X server without a window manager, driven as a user drives it:
// clicks and keys through xdotool, screenshots through ImageMagick's import. Without a window
// manager no window has a frame, so every window's place on the screen is its own.
//
// Usage: desktop_e2e_test --program PATH --xvfb PATH --xdotool PATH --import PATH [gtest flags]
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "worked_example.h"

namespace {

struct Tools {
    QString program;
    QString xvfb;
    QString xdotool;
    QString import;
};
Tools gTools;

// Far beyond what a loaded two-core machine needs: a wait that runs out has waited for something
// that never comes.
constexpr int kWaitMs = 15000;
constexpr int kPollMs = 40;
constexpr int kToolMs = 10000;

// Where the program puts its windows, and where the picture shows: picture pixel (c, r) is at
// screen (401 + c, 91 + r), one pixel in from the view window's client corner. Its last column
// and row are hidden under the window's edge.
const QRect kPanelGeometry(21, 88, 375, 280);
const QRect kViewGeometry(400, 90, 500, 500);
const QPoint kPictureOrigin(401, 91);
constexpr int kVisiblePicture = 499;

const QString kPanelTitle = QStringLiteral("Sphere Projection - Control Panel");
const QString kViewTitle = QStringLiteral("Sphere Projection of Box");
const QString kErrorBoxTitle = QStringLiteral("spherebox");

// Screen centres of the panel's controls: the panel's corner plus the control's place on it.
QPoint PanelPoint(int left, int top, int width, int height) {
    return kPanelGeometry.topLeft() + QPoint(left + width / 2, top + height / 2);
}
const QPoint kEditX1 = PanelPoint(208, 163, 39, 21);
const QPoint kStartButton = PanelPoint(301, 163, 39, 20);
const QPoint kExitButton = PanelPoint(301, 189, 39, 20);

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0); // the bare screen

// Every sample of the worked example that the picture shows: all 21 of the first edge, and the
// first, eleventh and last of each edge. A polyline leaves its own last point unpainted; each
// last point here starts another edge.
std::vector<QPoint> WorkedExampleSamples() {
    std::vector<QPoint> samples;
    for (const Pixel& p : kFirstEdge)
        samples.emplace_back(p.x, p.y);
    for (const EdgePixels& edge : kWorkedBox)
        for (const Pixel& p : {edge.first, edge.eleventh, edge.last})
            samples.emplace_back(p.x, p.y);
    return samples;
}

QString PointText(QPoint p) {
    return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
}

// ---- Tools ---------------------------------------------------------------------------------

struct ToolResult {
    bool ok = false; // ran and ended with code 0
    QByteArray out;
    QString error;
};

ToolResult RunTool(const QString& tool, const QStringList& args) {
    QProcess process;
    process.start(tool, args);
    ToolResult result;
    if (!process.waitForStarted(kToolMs)) {
        result.error = tool + QStringLiteral(" did not start");
        return result;
    }
    if (!process.waitForFinished(kToolMs)) {
        process.kill();
        process.waitForFinished();
        result.error = tool + QStringLiteral(" did not end");
        return result;
    }
    result.out = process.readAllStandardOutput();
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!result.ok)
        result.error = tool + QLatin1Char(' ') + args.join(QLatin1Char(' ')) +
                       QStringLiteral(" failed: ") +
                       QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// Runs xdotool; a failure is a test failure.
void Xdotool(const QStringList& args) {
    const ToolResult result = RunTool(gTools.xdotool, args);
    EXPECT_TRUE(result.ok) << result.error.toStdString();
}

void Click(QPoint p) {
    Xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
             QStringLiteral("click"), QStringLiteral("1")});
}

void Key(const QString& key) {
    Xdotool({QStringLiteral("key"), key});
}

// Clicks into a field, selects its whole text, types the new one and leaves with Tab.
void ReplaceFieldText(QPoint field, const QString& text) {
    Click(field);
    Key(QStringLiteral("ctrl+a"));
    Xdotool({QStringLiteral("type"), QStringLiteral("--"), text});
    Key(QStringLiteral("Tab"));
}

// The whole screen as the X server holds it.
QImage Screenshot() {
    const ToolResult result =
        RunTool(gTools.import,
                {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("ppm:-")});
    if (!result.ok) {
        ADD_FAILURE() << result.error.toStdString();
        return {};
    }
    QImage image = QImage::fromData(result.out, "PPM");
    EXPECT_FALSE(image.isNull()) << "import gave no picture";
    return image.convertToFormat(QImage::Format_RGB32);
}

// Polls until the condition holds; false when the time ran out.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = kWaitMs) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (condition())
            return true;
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(kPollMs);
    }
}

// The ids of the mapped windows whose whole title is the given one.
std::vector<QString> VisibleWindows(const QString& title) {
    // xdotool ends with code 1 when nothing matches: that is an answer, not a failure.
    const ToolResult result = RunTool(
        gTools.xdotool,
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
         QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')});
    std::vector<QString> ids;
    for (const QByteArray& line : result.out.split('\n'))
        if (!line.trimmed().isEmpty())
            ids.push_back(QString::fromLatin1(line.trimmed()));
    return ids;
}

std::optional<QString> WaitForWindow(const QString& title) {
    std::optional<QString> found;
    WaitUntil([&] {
        const std::vector<QString> ids = VisibleWindows(title);
        if (ids.size() == 1)
            found = ids.front();
        return found.has_value();
    });
    return found;
}

// A window's place and size on the screen.
QRect WindowGeometry(const QString& id) {
    const ToolResult result = RunTool(
        gTools.xdotool, {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    int x = -1, y = -1, width = -1, height = -1;
    for (const QByteArray& line : result.out.split('\n')) {
        const QList<QByteArray> pair = line.split('=');
        if (pair.size() != 2)
            continue;
        const int value = pair[1].trimmed().toInt();
        if (pair[0] == "X")
            x = value;
        else if (pair[0] == "Y")
            y = value;
        else if (pair[0] == "WIDTH")
            width = value;
        else if (pair[0] == "HEIGHT")
            height = value;
    }
    return QRect(x, y, width, height);
}

// ---- The picture ---------------------------------------------------------------------------

QRgb PicturePixel(const QImage& screen, QPoint p) {
    return screen.pixel(kPictureOrigin + p);
}

// The samples of the worked example whose pixel is not red.
std::vector<QPoint> SamplesNotRed(const QImage& screen) {
    std::vector<QPoint> missing;
    for (const QPoint& p : WorkedExampleSamples())
        if (PicturePixel(screen, p) != kRed)
            missing.push_back(p);
    return missing;
}

// The visible picture's pixels that are none of the allowed colours: how many, and the first.
struct Strays {
    int count = 0;
    QPoint first;
    QRgb colour = 0;
};

Strays PixelsOtherThan(const QImage& screen, std::initializer_list<QRgb> allowed) {
    Strays strays;
    for (int r = 0; r < kVisiblePicture; ++r)
        for (int c = 0; c < kVisiblePicture; ++c) {
            const QRgb colour = PicturePixel(screen, QPoint(c, r));
            if (std::find(allowed.begin(), allowed.end(), colour) != allowed.end())
                continue;
            if (strays.count++ == 0) {
                strays.first = QPoint(c, r);
                strays.colour = colour;
            }
        }
    return strays;
}

std::string Describe(const Strays& strays) {
    return QStringLiteral("%1 pixels, the first at %2 of colour #%3")
        .arg(strays.count)
        .arg(PointText(strays.first))
        .arg(strays.colour & RGB_MASK, 6, 16, QLatin1Char('0'))
        .toStdString();
}

std::string Describe(const std::vector<QPoint>& points) {
    QStringList texts;
    for (const QPoint& p : points)
        texts << PointText(p);
    return texts.join(QLatin1Char(' ')).toStdString();
}

// Keeps the screenshot that a check failed on, for a look at it afterwards.
void KeepScreenshot(const QImage& screen, const char* name) {
    const QString path = QStringLiteral("e2e-%1.png").arg(QLatin1String(name));
    if (screen.save(path))
        std::fprintf(stderr, "screenshot kept in %s\n", qPrintable(path));
}

// Polls the screen until the picture holds only the given colours, which it must come to.
void ExpectPictureOnly(std::initializer_list<QRgb> colours, const char* when) {
    QImage screen;
    Strays strays;
    const bool only = WaitUntil([&] {
        screen = Screenshot();
        if (screen.isNull())
            return false;
        strays = PixelsOtherThan(screen, colours);
        return strays.count == 0;
    });
    EXPECT_TRUE(only) << when << ": other colours in the picture: " << Describe(strays);
    if (!only)
        KeepScreenshot(screen, when);
}

// Waits until every sample of the worked example is red, then checks the rest of the picture is
// white. Polling covers the repaint that follows a click.
void ExpectWorkedExample(const char* when) {
    QImage screen;
    const bool allRed = WaitUntil([&] {
        screen = Screenshot();
        return !screen.isNull() && SamplesNotRed(screen).empty();
    });
    if (screen.isNull())
        return;
    EXPECT_TRUE(allRed) << when << ": samples not red: " << Describe(SamplesNotRed(screen));
    const Strays strays = PixelsOtherThan(screen, {kWhite, kRed});
    EXPECT_EQ(strays.count, 0) << when << ": neither white nor red: " << Describe(strays);
    if (!allRed || strays.count != 0)
        KeepScreenshot(screen, when);
}

// ---- The program ---------------------------------------------------------------------------

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The panel's windows of an earlier test are gone before this one starts.
        ASSERT_TRUE(WaitUntil([] { return VisibleWindows(kPanelTitle).empty(); }));
        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        // Ends with this test even when the test is killed on its timeout.
        program_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        program_.start(gTools.program, {});
        ASSERT_TRUE(program_.waitForStarted(kToolMs)) << gTools.program.toStdString();
        const std::optional<QString> panel = WaitForWindow(kPanelTitle);
        const std::optional<QString> view = WaitForWindow(kViewTitle);
        ASSERT_TRUE(panel && view) << "the program's windows did not appear";
        panelId_ = *panel;
        viewId_ = *view;
        // Ready for the user once both windows are painted: neither the panel's corner nor the
        // picture's is the bare screen any more.
        ASSERT_TRUE(WaitUntil([&] {
            const QImage screen = Screenshot();
            return !screen.isNull() &&
                   screen.pixel(kPanelGeometry.topLeft() + QPoint(5, 5)) != kBlack &&
                   PicturePixel(screen, QPoint(0, 0)) != kBlack;
        })) << "the program's windows were not painted";
    }

    void TearDown() override {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(kToolMs);
        }
    }

    // Clicks Exit and expects the process to end normally with code 0.
    void ExpectExitEndsTheProgram() {
        Click(kExitButton);
        ASSERT_TRUE(program_.waitForFinished(kWaitMs)) << "Exit did not end the program";
        EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program_.exitCode(), 0);
    }

    QProcess program_;
    QString panelId_;
    QString viewId_;
};

TEST_F(ProgramTest, StartUpPlacesBothWindowsAndShowsAWhitePicture) {
    EXPECT_EQ(WindowGeometry(panelId_), kPanelGeometry);
    EXPECT_EQ(WindowGeometry(viewId_), kViewGeometry);
    ExpectPictureOnly({kWhite}, "start-up");
}

TEST_F(ProgramTest, StartDrawsTheWorkedExample) {
    Click(kStartButton);
    ExpectWorkedExample("after-start");
}

TEST_F(ProgramTest, ExitEndsTheProgramWithCodeZero) {
    ExpectExitEndsTheProgram();
}

// The box built here with the expected title and text must look like the program's box pixel
// for pixel where the text is: the same toolkit on the same server draws the same text alike.
void ExpectErrorBoxText(const QRect& programBox, const QString& text) {
    QMessageBox reference(QMessageBox::Critical, kErrorBoxTitle, text, QMessageBox::Ok);
    reference.setTextFormat(Qt::PlainText);
    reference.setAttribute(Qt::WA_ShowWithoutActivating);
    // Below the view window, where nothing of the program is.
    reference.move(600, 640);
    reference.show();
    const auto* label = reference.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(reference.size(), programBox.size()) << "the box's size does not fit its text";

    const QRect textArea(label->mapTo(&reference, QPoint(0, 0)), label->size());
    QImage programText;
    QImage referenceText;
    // Polled: either box may be mapped before it is painted.
    const bool same = WaitUntil(
        [&] {
            QApplication::processEvents();
            const QImage screen = Screenshot();
            programText = screen.copy(textArea.translated(programBox.topLeft()));
            referenceText = screen.copy(textArea.translated(reference.pos()));
            return !screen.isNull() && referenceText == programText;
        },
        5000);
    EXPECT_TRUE(same) << "the error box does not read \"" << text.toStdString() << '"';
    if (!same) {
        KeepScreenshot(programText, "error-box-text");
        KeepScreenshot(referenceText, "error-box-text-expected");
    }
}

// Equal left and right edges make the world window empty: Start fails with the division by zero
// in a modal box, and works again once the edge is put back.
TEST_F(ProgramTest, EmptyWorldWindowShowsTheErrorBoxAndStartWorksAfterward) {
    Click(kStartButton);
    ExpectWorkedExample("before-error");

    ReplaceFieldText(kEditX1, QStringLiteral("7"));
    Click(kStartButton);
    // Found by its whole title, the application's.
    const std::optional<QString> box = WaitForWindow(kErrorBoxTitle);
    ASSERT_TRUE(box) << "no error box titled " << kErrorBoxTitle.toStdString();
    const QRect boxGeometry = WindowGeometry(*box);
    // The picture is cleared before the world window is found empty.
    ExpectPictureOnly({kWhite}, "after-failed-start");
    ExpectErrorBoxText(boxGeometry, QStringLiteral("Floating point division by zero."));
    // Sends the reference box's end to the server, so that only the program's box is left.
    QApplication::processEvents();

    // The box is modal: this click on Exit is lost. Had it got through, the program would be
    // gone by the Start below.
    Click(kExitButton);
    Key(QStringLiteral("Return"));
    EXPECT_TRUE(WaitUntil([] { return VisibleWindows(kErrorBoxTitle).empty(); }))
        << "Return did not close the error box";

    ReplaceFieldText(kEditX1, QStringLiteral("-4"));
    Click(kStartButton);
    ExpectWorkedExample("after-error");
    EXPECT_TRUE(VisibleWindows(kErrorBoxTitle).empty());
    ExpectExitEndsTheProgram();
}

// ---- The X server --------------------------------------------------------------------------

// A private Xvfb on a display number of its own choosing.
class XServer {
public:
    ~XServer() { Stop(); }

    // Starts the server; returns its display name, or an empty string.
    std::string Start(const std::string& path) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return {};
        const std::string fd = std::to_string(pipeFds[1]);
        std::vector<std::string> args = {path,          "-displayfd", fd,    "-screen", "0",
                                         "1024x768x24", "-nolisten",  "tcp", "-noreset"};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            // A test killed on its timeout takes its server with it.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
                _exit(1);
            close(pipeFds[0]);
            execv(path.c_str(), argv.data());
            _exit(127);
        }
        close(pipeFds[1]);
        if (pid_ < 0) {
            close(pipeFds[0]);
            return {};
        }
        // The server writes its display number once it accepts clients; the pipe ends empty
        // when it could not start.
        std::string number;
        char c;
        while (read(pipeFds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipeFds[0]);
        if (number.empty())
            return {};
        return ":" + number;
    }

    void Stop() {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        int status;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

bool ParseTools(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        if (flag == "--program")
            gTools.program = value;
        else if (flag == "--xvfb")
            gTools.xvfb = value;
        else if (flag == "--xdotool")
            gTools.xdotool = value;
        else if (flag == "--import")
            gTools.import = value;
        else
            return false;
    }
    return !gTools.program.isEmpty() && !gTools.xvfb.isEmpty() && !gTools.xdotool.isEmpty() &&
           !gTools.import.isEmpty();
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!ParseTools(argc, argv)) {
        std::fprintf(stderr, "usage: %s --program PATH --xvfb PATH --xdotool PATH --import PATH\n",
                     argv[0]);
        return 2;
    }
    XServer server;
    const std::string display = server.Start(gTools.xvfb.toStdString());
    if (display.empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    // The program, the tools and this process's own reference box all use the private server.
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QTemporaryDir runtimeDir; // private, as the runtime directory must be
    if (runtimeDir.isValid())
        setenv("XDG_RUNTIME_DIR", qPrintable(runtimeDir.path()), 1);
    int code;
    {
        QApplication app(argc, argv);
        code = RUN_ALL_TESTS();
    }
    server.Stop();
    return code;
}
