// The gestures in the real program on a private X server without a window manager: the picture
// dragged and the wheel turned with xdotool, the fields read back through the clipboard.
//
// Usage: gesture_e2e_test --program PATH --xvfb PATH --xdotool PATH --import PATH --xclip PATH
//        [gtest flags]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Tools {
    QString program;
    QString xvfb;
    QString xdotool;
    QString import;
    QString xclip;
};
Tools gTools;

// Far beyond what a loaded two-core machine needs: a wait that runs out has waited for something
// that never comes.
constexpr int kWaitMs = 15000;
constexpr int kPollMs = 40;
constexpr int kToolMs = 10000;

// Where the program puts its windows: without a window manager each window's place on the screen
// is its own. Picture pixel (c, r) is at screen (401 + c, 91 + r); its last column and row are
// hidden under the window's edge.
const QPoint kPanelCorner(21, 88);
const QPoint kPictureOrigin(401, 91);
const QRect kVisiblePicture(kPictureOrigin, QSize(499, 499));

const QString kPanelTitle = QStringLiteral("Sphere Projection - Control Panel");
const QString kViewTitle = QStringLiteral("Sphere Projection of Box");

// Screen centres of the panel's controls: the panel's corner plus the control's place on it.
QPoint PanelPoint(int left, int top, int width, int height) {
    return kPanelCorner + QPoint(left + width / 2, top + height / 2);
}
const QPoint kEditAlfa = PanelPoint(116, 158, 39, 21);
const QPoint kEditBeta = PanelPoint(116, 184, 39, 21);
const QPoint kEditX1 = PanelPoint(208, 163, 39, 21);
const QPoint kStartButton = PanelPoint(301, 163, 39, 20);

const QRgb kBlack = qRgb(0, 0, 0); // the bare screen
const QRgb kRed = qRgb(255, 0, 0);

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

QStringList At(QPoint p) {
    return {QString::number(p.x()), QString::number(p.y())};
}

void Click(QPoint p) {
    Xdotool(QStringList{QStringLiteral("mousemove")} + At(p) +
            QStringList{QStringLiteral("click"), QStringLiteral("1")});
}

void Key(const QString& key) {
    Xdotool({QStringLiteral("key"), key});
}

// Gives the keyboard to a window, as a window manager would on a click.
void Focus(const QString& window) {
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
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
    return QImage::fromData(result.out, "PPM").convertToFormat(QImage::Format_RGB32);
}

// The visible part of the picture on the screen.
QImage ShownPicture() {
    const QImage screen = Screenshot();
    return screen.isNull() ? QImage() : screen.copy(kVisiblePicture);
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

void KeepImage(const QImage& image, const char* name) {
    const QString path = QStringLiteral("gesture-e2e-%1.png").arg(QLatin1String(name));
    if (image.save(path))
        std::fprintf(stderr, "picture kept in %s\n", qPrintable(path));
}

// ---- The program ---------------------------------------------------------------------------

class GestureProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The windows of an earlier test are gone before this one starts.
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
        ASSERT_TRUE(WaitUntil([&] {
            const QImage screen = Screenshot();
            return !screen.isNull() && screen.pixel(kPanelCorner + QPoint(5, 5)) != kBlack &&
                   screen.pixel(kPictureOrigin) != kBlack;
        })) << "the program's windows were not painted";
    }

    void TearDown() override {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(kToolMs);
        }
    }

    // Clicks Start and waits until the picture shows red lines and has settled.
    QImage StartAndWait() {
        Click(kStartButton);
        return SettledPicture([](const QImage& picture) {
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (picture.pixel(x, y) == kRed)
                        return true;
            return false;
        });
    }

    // The picture once it meets the condition and two screenshots in a row agree.
    QImage SettledPicture(const std::function<bool(const QImage&)>& condition) {
        QImage last;
        QImage settled;
        WaitUntil([&] {
            const QImage now = ShownPicture();
            if (!now.isNull() && condition(now) && now == last)
                settled = now;
            last = now;
            return !settled.isNull();
        });
        return settled;
    }

    // The text a field holds, copied out of it as a user copies it; waits until it reads as
    // expected, since the program takes its own time to answer.
    void ExpectFieldText(QPoint field, const QString& expected, const char* name) {
        QString text;
        const bool read = WaitUntil([&] {
            Focus(panelId_);
            Click(field);
            Key(QStringLiteral("ctrl+a"));
            Key(QStringLiteral("ctrl+c"));
            const ToolResult clip =
                RunTool(gTools.xclip, {QStringLiteral("-o"), QStringLiteral("-selection"),
                                       QStringLiteral("clipboard")});
            text = QString::fromUtf8(clip.out);
            return clip.ok && text == expected;
        });
        EXPECT_TRUE(read) << name << " reads \"" << text.toStdString() << "\", not \""
                          << expected.toStdString() << '"';
    }

    QProcess program_;
    QString panelId_;
    QString viewId_;
};

// A drag of 60 pixels right and 30 down, with pauses as a hand makes them, turns the box: the
// horizontal angle goes down by 30 degrees and the vertical one up by 15, and the picture is
// what Start draws for the new angles.
TEST_F(GestureProgramTest, DraggingThePictureTurnsTheBox) {
    const QImage before = StartAndWait();
    ASSERT_FALSE(before.isNull()) << "Start drew nothing";

    const QPoint press = kPictureOrigin + QPoint(250, 250);
    Xdotool(QStringList{QStringLiteral("mousemove")} + At(press) +
            QStringList{QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 1; step <= 6; ++step) {
        QThread::msleep(80);
        Xdotool(QStringList{QStringLiteral("mousemove")} + At(press + QPoint(10, 5) * step));
    }
    QThread::msleep(80);
    Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});

    const QImage dragged = SettledPicture([&](const QImage& picture) { return picture != before; });
    ASSERT_FALSE(dragged.isNull()) << "the picture did not change";
    ExpectFieldText(kEditAlfa, QStringLiteral("-10"), "Horizont. Angle");
    ExpectFieldText(kEditBeta, QStringLiteral("45"), "Vertical angle");

    const QImage started = StartAndWait();
    EXPECT_TRUE(started == dragged) << "Start drew another picture than the drag";
    if (started != dragged) {
        KeepImage(dragged, "dragged");
        KeepImage(started, "started");
    }
}

// A notch of the wheel zooms in about the pointer; Ctrl+Z on the view window takes it back.
TEST_F(GestureProgramTest, TheWheelZoomsAndCtrlZTakesItBack) {
    const QImage before = StartAndWait();
    ASSERT_FALSE(before.isNull()) << "Start drew nothing";
    Xdotool(QStringList{QStringLiteral("mousemove")} + At(kPictureOrigin + QPoint(250, 250)) +
            QStringList{QStringLiteral("click"), QStringLiteral("4")});
    const QImage zoomed = SettledPicture([&](const QImage& picture) { return picture != before; });
    ASSERT_FALSE(zoomed.isNull()) << "the picture did not change";
    ExpectFieldText(kEditX1, QStringLiteral("-2.9"), "Scale x (left)");

    Focus(viewId_);
    Key(QStringLiteral("ctrl+z"));
    const QImage undone = SettledPicture([&](const QImage& picture) { return picture == before; });
    EXPECT_FALSE(undone.isNull()) << "undo did not bring the picture back";
    ExpectFieldText(kEditX1, QStringLiteral("-4"), "Scale x (left)");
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
        else if (flag == "--xclip")
            gTools.xclip = value;
        else
            return false;
    }
    return !gTools.program.isEmpty() && !gTools.xvfb.isEmpty() && !gTools.xdotool.isEmpty() &&
           !gTools.import.isEmpty() && !gTools.xclip.isEmpty();
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!ParseTools(argc, argv)) {
        std::fprintf(stderr,
                     "usage: %s --program PATH --xvfb PATH --xdotool PATH --import PATH "
                     "--xclip PATH\n",
                     argv[0]);
        return 2;
    }
    XServer server;
    const std::string display = server.Start(gTools.xvfb.toStdString());
    if (display.empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    // The program and the tools use the private server; this process only runs the tools.
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QTemporaryDir runtimeDir; // private, as the runtime directory must be
    if (runtimeDir.isValid())
        setenv("XDG_RUNTIME_DIR", qPrintable(runtimeDir.path()), 1);
    int code;
    {
        QCoreApplication app(argc, argv);
        code = RUN_ALL_TESTS();
    }
    server.Stop();
    return code;
}
