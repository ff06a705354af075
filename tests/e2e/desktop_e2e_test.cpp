// The real program on a private X server, bare or under a real window manager, driven as a user
// drives it: clicks (a press, a pause, a release) and keys through xdotool, screenshots through
// ImageMagick's import, window properties through xprop and xwininfo. Without a window manager no
// window has a frame, so every window's place on the screen is its own; under one, places are
// read from the windows themselves.
//
// Usage: desktop_e2e_test --program PATH --xvfb PATH --xdotool PATH --import PATH --xprop PATH
//            --xwininfo PATH --icon SVG [--window-manager PATH] [gtest flags]
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "worked_example.h"

namespace {

struct Tools {
    QString program;
    QString xvfb;
    QString xdotool;
    QString import;
    QString xprop;
    QString xwininfo;
    QString icon;                    // the installed icon's SVG
    QString windowManager;           // empty: a bare X server
    std::string screen = "1024x768"; // the X server's screen, WIDTHxHEIGHT
    double scale = 1;                // the program's QT_SCALE_FACTOR: device pixels per pixel
};
Tools gTools;

bool UnderWindowManager() {
    return !gTools.windowManager.isEmpty();
}

// Far beyond what a loaded two-core machine needs: a wait that runs out has waited for something
// that never comes.
constexpr int kWaitMs = 15000;
constexpr int kPollMs = 40;
constexpr int kToolMs = 10000;

// Where the program puts its windows, frames included, and where the picture shows: on a bare
// server picture pixel (c, r) is at screen (401 + c, 91 + r), one pixel in from the view window's
// client corner. Its last column and row are hidden under the window's edge.
const QRect kPanelGeometry(21, 88, 375, 280);
const QRect kViewGeometry(400, 90, 500, 500);
const QPoint kPictureOrigin(401, 91);
const QPoint kPictureInClient(1, 1);
constexpr int kVisiblePicture = 499;

// Where the running program's panel client area and picture are on the screen; read from the
// windows when the program starts.
QPoint gPanelOrigin = kPanelGeometry.topLeft();
QPoint gPictureOrigin = kPictureOrigin;

const QString kPanelTitle = QStringLiteral("Sphere Projection - Control Panel");
const QString kViewTitle = QStringLiteral("Sphere Projection of Box");
const QString kErrorBoxTitle = QStringLiteral("spherebox");

// Screen centres of the panel's controls: the panel's client corner plus the control's centre.
struct Control {
    int left, top, width, height;
    QPoint Centre() const {
        return gPanelOrigin + QPoint(left + width / 2, top + height / 2) * gTools.scale;
    }
};
constexpr Control kEditBeta{116, 184, 39, 21};
constexpr Control kEditD{116, 212, 39, 21};
constexpr Control kEditX1{208, 163, 39, 21};
constexpr Control kEditX2{254, 163, 39, 21};
constexpr Control kStartButton{301, 163, 39, 20};
constexpr Control kExitButton{301, 189, 39, 20};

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

// A click as a hand makes it: the button goes down, stays a moment, and comes up. Instant clicks
// hid faults where something came up between the press and the release.
void ClickAt(QPoint p) {
    Xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
             QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"),
             QStringLiteral("0.15"), QStringLiteral("mouseup"), QStringLiteral("1")});
}

void Click(const Control& control) {
    ClickAt(control.Centre());
}

void Key(const QString& key) {
    Xdotool({QStringLiteral("key"), key});
}

// Clicks into a field, selects its whole text and types the new one.
void TypeIntoField(const Control& field, const QString& text) {
    Click(field);
    Key(QStringLiteral("ctrl+a"));
    Xdotool({QStringLiteral("type"), QStringLiteral("--"), text});
}

// Types a field's new text and leaves it with Tab.
void ReplaceFieldText(const Control& field, const QString& text) {
    TypeIntoField(field, text);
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

// A window's client area on the screen. xwininfo, unlike this xdotool's getwindowgeometry, gives
// the place of a window inside a window manager's frame right.
QRect WindowGeometry(const QString& id) {
    const ToolResult result = RunTool(gTools.xwininfo, {QStringLiteral("-id"), id});
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    int x = -1, y = -1, width = -1, height = -1;
    for (const QByteArray& line : result.out.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = line.left(colon).trimmed();
        const int value = line.mid(colon + 1).trimmed().toInt();
        if (key == "Absolute upper-left X")
            x = value;
        else if (key == "Absolute upper-left Y")
            y = value;
        else if (key == "Width")
            width = value;
        else if (key == "Height")
            height = value;
    }
    return QRect(x, y, width, height);
}

// One property of a window (or of the root window for "-root"), as xprop prints it with the
// given format: "NAME = " and the values, or empty when the window has no such property.
QByteArray WindowProperty(const QString& id, const char* name, const char* format = nullptr) {
    QStringList args =
        id == QStringLiteral("-root") ? QStringList{id} : QStringList{QStringLiteral("-id"), id};
    args << QStringLiteral("-notype");
    if (format)
        args << QStringLiteral("-f") << QLatin1String(name) << QLatin1String(format)
             << QStringLiteral(" = $0+\n");
    args << QLatin1String(name);
    const ToolResult result = RunTool(gTools.xprop, args);
    // xprop says "not found" for a property the window lacks, and ends with code 0.
    if (!result.ok || result.out.contains("not found") || result.out.contains("no such atom"))
        return {};
    return result.out;
}

// The whole numbers in a property's values.
std::vector<qint64> PropertyNumbers(const QByteArray& property) {
    std::vector<qint64> numbers;
    const qsizetype equals = property.indexOf('=');
    if (equals < 0)
        return numbers;
    for (const QByteArray& item : property.mid(equals + 1).split(','))
        if (!item.trimmed().isEmpty())
            numbers.push_back(item.trimmed().toLongLong());
    return numbers;
}

// How far a window manager's frame reaches beyond the client area: none on a bare server.
QMargins FrameExtents(const QString& id) {
    const std::vector<qint64> extents =
        PropertyNumbers(WindowProperty(id, "_NET_FRAME_EXTENTS", "32c"));
    if (extents.size() != 4)
        return {};
    // Left, right, top, bottom.
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

// A window's place and size with its frame: what the program asks for when it places it.
QRect OuterGeometry(const QString& id) {
    return WindowGeometry(id).marginsAdded(FrameExtents(id));
}

// The window that the window manager has made the active one.
QString ActiveWindow() {
    const ToolResult result = RunTool(gTools.xdotool, {QStringLiteral("getactivewindow")});
    return QString::fromLatin1(result.out.trimmed());
}

// ---- The picture ---------------------------------------------------------------------------

QRgb PicturePixel(const QImage& screen, QPoint p) {
    return screen.pixel(gPictureOrigin + p * gTools.scale);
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
        // A home and settings of this test's own: nothing a dialog remembers leaks into another.
        ASSERT_TRUE(home_.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home_.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           home_.filePath(QStringLiteral("config")));
        // Without the menu bar, the window is the one of start-up that the tests hold to. What an
        // earlier run of the test remembered stays.
        if (!menuBar_) {
            QSettings settings(home_.filePath(QStringLiteral("config/spherebox/spherebox.conf")),
                               QSettings::IniFormat);
            settings.setValue(QStringLiteral("view/menu_bar"), false);
        }
        if (gTools.scale != 1)
            environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(gTools.scale));
        if (environment_)
            environment_(environment);
        program_.setProcessEnvironment(environment);
        // Ends with this test even when the test is killed on its timeout.
        program_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        program_.start(gTools.program, arguments_);
        ASSERT_TRUE(program_.waitForStarted(kToolMs)) << gTools.program.toStdString();
        const std::optional<QString> panel = WaitForWindow(kPanelTitle);
        const std::optional<QString> view = WaitForWindow(viewTitle_);
        ASSERT_TRUE(panel && view) << "the program's windows did not appear";
        panelId_ = *panel;
        viewId_ = *view;
        // A window manager frames the panel first and the panel then fits itself into the frame:
        // the places are read once that has settled (the start-up test checks them).
        WaitUntil([&] { return OuterGeometry(panelId_) == kPanelGeometry; }, 5000);
        // Ready for the user once both windows are painted: neither the panel's corner nor the
        // picture's is the bare screen any more. A window manager slower than the wait above may
        // still move a window meanwhile: the corners are looked for where the windows stand.
        QImage screen;
        const bool painted = WaitUntil([&] {
            gPanelOrigin = WindowGeometry(panelId_).topLeft();
            gPictureOrigin = WindowGeometry(viewId_).topLeft() + kPictureInClient * gTools.scale;
            screen = Screenshot();
            return !screen.isNull() && screen.pixel(gPanelOrigin + QPoint(5, 5)) != kBlack &&
                   PicturePixel(screen, QPoint(0, 0)) != kBlack;
        });
        if (!painted && !screen.isNull())
            KeepScreenshot(screen, "not-painted");
        ASSERT_TRUE(painted) << "the program's windows were not painted: the panel's client area "
                             << "at " << PointText(gPanelOrigin).toStdString()
                             << ", the picture at " << PointText(gPictureOrigin).toStdString();
    }

    void TearDown() override {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(kToolMs);
        }
    }

    // Clicks Exit and expects the process to end normally with code 0, once the question about
    // a changed scene, if it comes, is answered Discard.
    void ExpectExitEndsTheProgram() {
        Click(kExitButton);
        ExpectEndDiscardingChanges("Exit");
    }

    // Expects the process to end normally with code 0; a question about unsaved changes on the
    // way is answered Discard from the keyboard.
    void ExpectEndDiscardingChanges(const char* how) {
        WaitUntil([&] {
            return program_.waitForFinished(kPollMs) || !VisibleWindows(kErrorBoxTitle).empty();
        });
        if (program_.state() != QProcess::NotRunning && !VisibleWindows(kErrorBoxTitle).empty())
            Key(QStringLiteral("alt+d"));
        ASSERT_TRUE(program_.state() == QProcess::NotRunning || program_.waitForFinished(kWaitMs))
            << how << " did not end the program";
        EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program_.exitCode(), 0);
    }

    bool menuBar_ = false; // the program starts with its menu bar, as by default
    // The program's arguments, the view window's title they give at start-up, and what the
    // program's environment changes besides the home; set before SetUp.
    QStringList arguments_;
    QString viewTitle_ = kViewTitle;
    std::function<void(QProcessEnvironment&)> environment_;
    QTemporaryDir home_;
    QProcess program_;
    QString panelId_;
    QString viewId_;
};

TEST_F(ProgramTest, StartUpPlacesBothWindowsAndShowsAWhitePicture) {
    // Frames included, the windows stand where the program puts them, and the view's client
    // area is the picture's size.
    EXPECT_EQ(OuterGeometry(panelId_), kPanelGeometry);
    EXPECT_EQ(OuterGeometry(viewId_).topLeft(), kViewGeometry.topLeft());
    EXPECT_EQ(WindowGeometry(viewId_).size(), kViewGeometry.size());
    if (!UnderWindowManager()) {
        EXPECT_EQ(WindowGeometry(panelId_), kPanelGeometry);
        EXPECT_EQ(WindowGeometry(viewId_), kViewGeometry);
        EXPECT_EQ(gPictureOrigin, kPictureOrigin);
    }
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
    // Neither activated by the window manager nor taking the keys meant for the program's box.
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
    // Polled: either box may be mapped before it is painted, and a window manager may frame the
    // reference box, and so move its text, after it is shown.
    const bool same = WaitUntil(
        [&] {
            QApplication::processEvents();
            const QImage screen = Screenshot();
            programText = screen.copy(textArea.translated(programBox.topLeft()));
            referenceText = screen.copy(QRect(label->mapToGlobal(QPoint(0, 0)), label->size()));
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

// A click on Exit moves the focus out of a refused world-window field, whose box used to come up
// between the press and the release and take the click: the program ran on.
TEST_F(ProgramTest, ExitFromARefusedWorldWindowFieldEndsTheProgramWithCodeZero) {
    TypeIntoField(kEditX1, QStringLiteral("abc"));
    ExpectExitEndsTheProgram();
}

// A Start from a refused world-window field shows that field's box once and keeps the picture:
// the Start is dropped whole. The field comes back selected, so that typing mends it.
TEST_F(ProgramTest, StartFromARefusedWorldWindowFieldShowsTheFieldsBoxOnce) {
    Click(kStartButton);
    ExpectWorkedExample("before-refused-field");
    TypeIntoField(kEditX1, QStringLiteral("abc"));
    Click(kStartButton);
    const std::optional<QString> box = WaitForWindow(kErrorBoxTitle);
    ASSERT_TRUE(box) << "no box for the refused field";
    ExpectErrorBoxText(WindowGeometry(*box),
                       QStringLiteral("Scale x (left): \"abc\" is not a number."));
    QApplication::processEvents();
    ExpectWorkedExample("refused-field-box");
    // On a bare server nothing gives the box the keyboard unless the user points at it.
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), *box});
    Key(QStringLiteral("Return"));
    EXPECT_TRUE(WaitUntil([] { return VisibleWindows(kErrorBoxTitle).empty(); }))
        << "Return did not close the box";
    // Long enough for a second box to come up, had one been owed.
    QThread::msleep(500);
    EXPECT_TRUE(VisibleWindows(kErrorBoxTitle).empty()) << "a second box";

    Xdotool({QStringLiteral("type"), QStringLiteral("--"), QStringLiteral("-4")});
    Click(kStartButton);
    ExpectWorkedExample("after-refused-field");
    ExpectExitEndsTheProgram();
}

// Restoring the minimised view window brings the panel back beside it, but the view, which the
// user restored, stays the active window: the panel used to take the activation.
TEST_F(ProgramTest, RestoringTheMinimisedViewLeavesTheViewActive) {
    if (!UnderWindowManager())
        GTEST_SKIP() << "minimising needs a window manager";
    Xdotool({QStringLiteral("windowminimize"), viewId_});
    ASSERT_TRUE(WaitUntil([] {
        return VisibleWindows(kViewTitle).empty() && VisibleWindows(kPanelTitle).empty();
    })) << "minimising the view did not take the panel along";

    Xdotool({QStringLiteral("windowactivate"), viewId_});
    ASSERT_TRUE(WaitUntil([] {
        return VisibleWindows(kViewTitle).size() == 1 && VisibleWindows(kPanelTitle).size() == 1;
    })) << "restoring the view did not bring both windows back";
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow() == viewId_; }))
        << "the active window is " << ActiveWindow().toStdString() << ", not the view "
        << viewId_.toStdString();
    // The panel comes back just after the view: it must not take the activation a moment later.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1000) {
        ASSERT_EQ(ActiveWindow(), viewId_)
            << "the panel " << panelId_.toStdString() << " took the activation";
        QThread::msleep(kPollMs);
    }
    ExpectExitEndsTheProgram();
}

// The panel's layout is fixed: the window manager learns its one size, offers neither resizing
// nor maximising, and refuses a resize, so that Start, Exit and the fields stay whole.
TEST_F(ProgramTest, PanelKeepsItsFixedSize) {
    const QRect client = WindowGeometry(panelId_);
    const QByteArray hints = WindowProperty(panelId_, "WM_NORMAL_HINTS");
    const QByteArray size =
        QStringLiteral("%1 by %2").arg(client.width()).arg(client.height()).toLatin1();
    EXPECT_TRUE(hints.contains("program specified minimum size: " + size)) << hints.toStdString();
    EXPECT_TRUE(hints.contains("program specified maximum size: " + size)) << hints.toStdString();
    if (UnderWindowManager()) {
        const QByteArray actions = WindowProperty(panelId_, "_NET_WM_ALLOWED_ACTIONS");
        EXPECT_TRUE(actions.contains("_NET_WM_ACTION_MOVE")) << actions.toStdString();
        for (const char* action : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                   "_NET_WM_ACTION_MAXIMIZE_VERT"})
            EXPECT_FALSE(actions.contains(action)) << action;
        // Without a window manager the server itself would carry the resize out.
        Xdotool(
            {QStringLiteral("windowsize"), panelId_, QStringLiteral("200"), QStringLiteral("120")});
        EXPECT_FALSE(WaitUntil([&] { return WindowGeometry(panelId_) != client; }, 1000))
            << "resized to " << WindowGeometry(panelId_).width() << " x "
            << WindowGeometry(panelId_).height();
        EXPECT_EQ(OuterGeometry(panelId_), kPanelGeometry);
    }
    ExpectExitEndsTheProgram();
}

// The installed icon drawn at side x side pixels, with straight (not premultiplied) alpha.
QImage InstalledIcon(int side) {
    QSvgRenderer renderer(gTools.icon);
    EXPECT_TRUE(renderer.isValid()) << gTools.icon.toStdString();
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The side x side picture among a window's icons (_NET_WM_ICON: width, height, then the pixels
// as ARGB, for each size), or a null image.
QImage WindowIcon(const QString& id, int side) {
    const std::vector<qint64> values = PropertyNumbers(WindowProperty(id, "_NET_WM_ICON", "32c"));
    std::size_t at = 0;
    while (at + 2 <= values.size()) {
        const qint64 width = values[at];
        const qint64 height = values[at + 1];
        const std::size_t pixels = std::size_t(width * height);
        if (width <= 0 || height <= 0 || at + 2 + pixels > values.size())
            break;
        if (width == side && height == side) {
            QImage image(side, side, QImage::Format_ARGB32);
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    image.setPixel(x, y, QRgb(values[at + 2 + std::size_t(y * side + x)]));
            return image;
        }
        at += 2 + pixels;
    }
    return {};
}

// Whether two pictures of one size agree in every channel of every pixel, to the rounding of
// converting alpha.
bool SamePicture(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            if (std::abs(p.alpha() - q.alpha()) > 2 || std::abs(p.red() - q.red()) > 2 ||
                std::abs(p.green() - q.green()) > 2 || std::abs(p.blue() - q.blue()) > 2)
                return false;
        }
    return true;
}

// Every window and box shows the program's own icon, the one installed for desktop menus, rather
// than a stand-in of the window manager's.
TEST_F(ProgramTest, EveryWindowAndTheErrorBoxCarryTheProgramsIcon) {
    ReplaceFieldText(kEditX2, QStringLiteral("-4"));
    Click(kStartButton);
    const std::optional<QString> box = WaitForWindow(kErrorBoxTitle);
    ASSERT_TRUE(box) << "no error box for an empty world window";
    constexpr int kSide = 32;
    const QImage installed = InstalledIcon(kSide);
    const std::pair<const char*, QString> windows[] = {
        {"panel", panelId_}, {"view window", viewId_}, {"error box", *box}};
    for (const auto& [what, id] : windows) {
        const QImage shown = WindowIcon(id, kSide);
        EXPECT_FALSE(shown.isNull()) << what << " has no icon of " << kSide << " pixels";
        EXPECT_TRUE(shown.isNull() || SamePicture(shown, installed))
            << what << " shows another icon";
    }
    Key(QStringLiteral("Return"));
    EXPECT_TRUE(WaitUntil([] { return VisibleWindows(kErrorBoxTitle).empty(); }))
        << "Return did not close the error box";
    ExpectExitEndsTheProgram();
}

// The picture as the screen shows it, its last column and row hidden under the window's edge
// left out; a part off the screen comes out black.
QImage PictureShot() {
    const QImage screen = Screenshot();
    if (screen.isNull())
        return {};
    return screen.copy(
        QRect(gPictureOrigin, QSize(kVisiblePicture, kVisiblePicture) * gTools.scale));
}

// The 2 x 2 blocks of screen pixels that a red line covers nearly whole: a picture scaled up to
// the screen's pixels shows them all along its lines, a sharp one only where lines meet.
int StrongRedBlocks(const QImage& picture) {
    const auto strong = [&](int x, int y) {
        const QRgb pixel = picture.pixel(x, y);
        return qRed(pixel) > 200 && qGreen(pixel) < 64 && qBlue(pixel) < 64;
    };
    int blocks = 0;
    for (int y = 0; y + 1 < picture.height(); ++y)
        for (int x = 0; x + 1 < picture.width(); ++x)
            blocks += strong(x, y) && strong(x + 1, y) && strong(x, y + 1) && strong(x + 1, y + 1);
    return blocks;
}

// Waits until the picture holds still and is `expected` (or, with `differ`, anything but it).
QImage WaitForPicture(const QImage& expected, bool differ, const char* when) {
    QImage last, now;
    const bool settled = WaitUntil([&] {
        now = PictureShot();
        const bool still = !now.isNull() && now == last;
        last = now;
        return still && ((now == expected) != differ);
    });
    EXPECT_TRUE(settled) << when;
    if (!settled)
        KeepScreenshot(Screenshot(), when);
    return now;
}

// A drag as a hand makes it: press, a pause, moves a few pixels at a time, release.
void DragPicture(QPoint from, QPoint to) {
    const QPoint start = gPictureOrigin + from * gTools.scale;
    QStringList args{QStringLiteral("mousemove"), QString::number(start.x()),
                     QString::number(start.y()),  QStringLiteral("mousedown"),
                     QStringLiteral("1"),         QStringLiteral("sleep"),
                     QStringLiteral("0.15")};
    constexpr int kMoves = 8;
    for (int i = 1; i <= kMoves; ++i) {
        const QPoint at = gPictureOrigin + (from + (to - from) * i / kMoves) * gTools.scale;
        args << QStringLiteral("mousemove") << QString::number(at.x()) << QString::number(at.y())
             << QStringLiteral("sleep") << QStringLiteral("0.05");
    }
    args << QStringLiteral("mouseup") << QStringLiteral("1");
    Xdotool(args);
}

// On a HiDPI screen, H makes the picture sharp: its lines one screen pixel wide, with no blocks of
// 2 x 2 along them, where the plain picture scaled up shows them; the choice outlives the run.
TEST_F(ProgramTest, SharpPictureDrawsLinesOneScreenPixelWide) {
    // Return in a field runs Start: on a small screen at a large scale the view window covers
    // the button.
    const auto focusView = [] { DragPicture({400, 100}, {400, 100}); };
    const auto start = [&] {
        TypeIntoField(kEditBeta, QStringLiteral("30"));
        Key(QStringLiteral("Return"));
        focusView();
    };
    const auto exit = [&] {
        Key(QStringLiteral("ctrl+q"));
        ExpectEndDiscardingChanges("Ctrl+Q");
    };
    focusView();
    const QImage blank = PictureShot();
    start();
    const QImage plain = WaitForPicture(blank, true, "sharp-plain");
    Key(QStringLiteral("h"));
    const QImage sharp = WaitForPicture(plain, true, "sharp-on");
    // Only the corners of the box, where three edges meet, may fill a block.
    EXPECT_LE(StrongRedBlocks(sharp), 8 * 4);
    if (gTools.scale >= 1.5) {
        EXPECT_GT(StrongRedBlocks(plain), 100);
    }
    // Antialiased: shades between the red and the white.
    int shades = 0;
    for (int y = 0; y < sharp.height(); ++y)
        for (int x = 0; x < sharp.width(); ++x)
            shades += qRed(sharp.pixel(x, y)) == 255 && qGreen(sharp.pixel(x, y)) > 40 &&
                      qGreen(sharp.pixel(x, y)) < 215;
    EXPECT_GT(shades, 100);

    // The next run starts sharp, and Start draws the same sharp picture.
    exit();
    TearDown();
    SetUp();
    focusView();
    const QImage blankAgain = PictureShot();
    start();
    WaitForPicture(blankAgain, true, "sharp-next-run");
    WaitForPicture(sharp, false, "sharp-next-run-same");
    Key(QStringLiteral("h"));
    WaitForPicture(plain, false, "sharp-off");
    exit();
}

// Where a window of this frame, put at `wanted`, must stand on a screen of that size: where it
// was put when it fits, else moved the least that brings it on, its top left corner first.
QPoint OnScreen(QPoint wanted, QSize frame, QSize screen) {
    const auto axis = [](int at, int length, int room) {
        return length >= room ? 0 : std::clamp(at, 0, room - length);
    };
    return {axis(wanted.x(), frame.width(), screen.width()),
            axis(wanted.y(), frame.height(), screen.height())};
}

// A teacher prepares a lesson: typed views stay in the history between drags, a save into /proc
// fails without leaving the dialogs there, a FIFO among the scenes holds nothing up, and both
// windows stand on the screen with their title bars, whatever its size and scale.
TEST_F(ProgramTest, ALessonKeepsTypedViewsNeverWaitsOnAFileAndKeepsTheWindowsOnScreen) {
    // The windows: where they are put when they fit, else moved just onto the screen.
    const QStringList size = QString::fromStdString(gTools.screen).split(QLatin1Char('x'));
    const QRect root(0, 0, size.value(0).toInt(), size.value(1).toInt());
    ASSERT_FALSE(root.isEmpty());
    for (const auto& [id, wanted] : {std::pair{panelId_, kPanelGeometry.topLeft()},
                                     std::pair{viewId_, kViewGeometry.topLeft()}}) {
        const QRect frame = OuterGeometry(id);
        const QPoint expected = OnScreen(wanted * gTools.scale, frame.size(), root.size());
        SCOPED_TRACE(("window " + id + " at " + PointText(frame.topLeft())).toStdString());
        // A frame's half pixels at a scale round either way.
        EXPECT_LE((frame.topLeft() - expected).manhattanLength(), 2 * (gTools.scale - 1))
            << "expected at " << PointText(expected).toStdString();
        EXPECT_GE(frame.top(), 0);
        EXPECT_GE(frame.left(), 0);
        EXPECT_LE(frame.right(), root.right() + gTools.scale - 1) << "the title bar runs off";
    }

    // Typed views are steps between the drags, and undo and redo walk through them all. A click
    // on the picture that does not move turns nothing: it raises the view window over the panel,
    // which may cover part of the picture on a small screen, and brings the keys to it.
    const auto focusView = [] { DragPicture({400, 100}, {400, 100}); };
    focusView();
    const QImage blank = PictureShot();
    // Return in a field runs Start; the field stays in sight where the view covers the button.
    TypeIntoField(kEditBeta, QStringLiteral("30"));
    Key(QStringLiteral("Return"));
    focusView();
    const QImage start = WaitForPicture(blank, true, "lesson-start");
    DragPicture({250, 250}, {290, 250}); // Horizont. Angle 20 becomes 0
    const QImage dragged = WaitForPicture(start, true, "lesson-dragged");
    TypeIntoField(kEditBeta, QStringLiteral("10"));
    Key(QStringLiteral("Return"));
    focusView();
    const QImage typed = WaitForPicture(dragged, true, "lesson-typed");
    EXPECT_NE(typed, start);
    const struct {
        const char* key;
        const QImage* picture;
        const char* when;
    } walk[] = {{"ctrl+z", &dragged, "lesson-undo-typed"},
                {"ctrl+z", &start, "lesson-undo-drag"},
                {"ctrl+y", &dragged, "lesson-redo-drag"},
                {"ctrl+y", &typed, "lesson-redo-typed"}};
    for (const auto& step : walk) {
        Key(QLatin1String(step.key));
        WaitForPicture(*step.picture, false, step.when);
    }

    // A save into /proc fails with its box and leaves no trace: the next dialog starts at home.
    Key(QStringLiteral("ctrl+s"));
    ASSERT_TRUE(WaitForWindow(QStringLiteral("Save Scene")));
    Xdotool({QStringLiteral("type"), QStringLiteral("--"), QStringLiteral("/proc/x.spherebox")});
    Key(QStringLiteral("Return"));
    ASSERT_TRUE(WaitForWindow(kErrorBoxTitle)) << "the failed save showed no box";
    Key(QStringLiteral("Return"));
    ASSERT_TRUE(WaitUntil([] { return VisibleWindows(kErrorBoxTitle).empty(); }));
    focusView();
    Key(QStringLiteral("ctrl+shift+s"));
    ASSERT_TRUE(WaitForWindow(QStringLiteral("Save Picture")));
    Xdotool({QStringLiteral("type"), QStringLiteral("--"), QStringLiteral("lesson.png")});
    Key(QStringLiteral("Return"));
    // The picture's own size and lines, as the options dialog starts.
    ASSERT_TRUE(WaitForWindow(QStringLiteral("Picture Options")));
    Key(QStringLiteral("Return"));
    EXPECT_TRUE(WaitUntil([&] { return QFileInfo::exists(home_.filePath("lesson.png")); }))
        << "the picture was not saved at home";

    // The next dialog lists the home folder, a FIFO in it; chosen, it is refused with a box.
    ASSERT_EQ(mkfifo(qPrintable(home_.filePath("pipe.spherebox")), 0600), 0);
    focusView();
    Key(QStringLiteral("ctrl+o"));
    // The typed views are changes of the scene: Open asks first, and Discard goes on.
    ASSERT_TRUE(WaitForWindow(kErrorBoxTitle)) << "Open with a changed scene asked nothing";
    Key(QStringLiteral("alt+d"));
    ASSERT_TRUE(WaitForWindow(QStringLiteral("Open Scene")));
    Xdotool({QStringLiteral("sleep"), QStringLiteral("0.5"), QStringLiteral("type"),
             QStringLiteral("--"), QStringLiteral("pipe.spherebox")});
    Key(QStringLiteral("Return"));
    ASSERT_TRUE(WaitForWindow(kErrorBoxTitle)) << "the FIFO was not refused";
    Key(QStringLiteral("Return"));
    ASSERT_TRUE(WaitUntil([] { return VisibleWindows(kErrorBoxTitle).empty(); }));
    // Still at the user's service, and the picture as it was.
    focusView();
    WaitForPicture(typed, false, "lesson-after-dialogs");
    Key(QStringLiteral("ctrl+q"));
    ExpectEndDiscardingChanges("Ctrl+Q");
}

// ---- Fit to Window ----------------------------------------------------------------------------

// The pixels of a window's client area on the screen, every one of them, that are none of the
// allowed colours.
Strays ClientPixelsOtherThan(const QImage& screen, const QRect& client,
                             std::initializer_list<QRgb> allowed) {
    Strays strays;
    for (int y = client.top(); y <= client.bottom(); ++y)
        for (int x = client.left(); x <= client.right(); ++x) {
            const QRgb colour = screen.pixel(x, y);
            if (std::find(allowed.begin(), allowed.end(), colour) != allowed.end())
                continue;
            if (strays.count++ == 0) {
                strays.first = QPoint(x, y);
                strays.colour = colour;
            }
        }
    return strays;
}

// The world window's width and height, the start-up 11 x 11 fitted to a picture of this size:
// scaled by one factor about its centre so that it fills the picture along one direction and
// lies whole within it.
QSizeF FittedWindow(QSize picture) {
    const double perPixel = std::max(11.0 / picture.width(), 11.0 / picture.height());
    return QSizeF(perPixel * picture.width(), perPixel * picture.height());
}

// Where the worked example's samples lie on a picture fitted to a client area of this size in
// logical pixels, from a world window of the size `set` about the start-up window's centre
// (1.5, -1.5), the start-up 11 x 11 itself unless told. Only the samples the picture shows, a few
// pixels in from its edges, are given.
std::vector<QPointF> FittedSamples(QSize picture, QSizeF set = QSizeF(11, 11)) {
    const double width = picture.width(), height = picture.height();
    const double perPixel = std::max(set.width() / width, set.height() / height);
    const double left = 1.5 - perPixel * width / 2, top = -1.5 + perPixel * height / 2;
    std::vector<QPointF> samples;
    for (const QPoint& p : WorkedExampleSamples()) {
        // Each sample's place in the world, from its pixel on the 500 x 500 picture.
        const double worldX = -4 + p.x() * 11.0 / 500;
        const double worldY = 4 - p.y() * 11.0 / 500;
        const QPointF at((worldX - left) / perPixel, (top - worldY) / perPixel);
        if (at.x() >= 4 && at.y() >= 4 && at.x() < width - 4 && at.y() < height - 4)
            samples.push_back(at);
    }
    return samples;
}

// The fitted samples with no red pixel near their place in the client area: the 500-pixel
// sample's own rounding, scaled, and the new one's.
std::vector<QPoint> FittedSamplesNotRed(const QImage& screen, const QRect& client,
                                        const std::vector<QPointF>& samples) {
    const QSize picture = client.size() / gTools.scale;
    const int reach = static_cast<int>(std::ceil(0.5 * picture.width() / 500 + 1.5) * gTools.scale);
    std::vector<QPoint> missing;
    for (const QPointF& sample : samples) {
        const QPoint at = client.topLeft() + (sample * gTools.scale).toPoint();
        bool red = false;
        for (int dy = -reach; dy <= reach && !red; ++dy)
            for (int dx = -reach; dx <= reach && !red; ++dx)
                red = client.contains(at + QPoint(dx, dy)) &&
                      screen.pixel(at + QPoint(dx, dy)) == kRed;
        if (!red)
            missing.push_back(at);
    }
    return missing;
}

// Waits until the view window's client area has the size asked for (and the place, when one is
// given), or any other size than the start-up one, and shows the worked example fitted to it:
// white and red up to its edges, the box drawn at its new scale. Returns the client area.
QRect ExpectFittedWorkedExample(const QString& viewId, std::optional<QSize> size, const char* when,
                                std::optional<QPoint> place = std::nullopt) {
    QImage screen;
    QRect client;
    Strays strays;
    std::vector<QPointF> samples;
    std::vector<QPoint> missing;
    const bool fitted = WaitUntil([&] {
        client = WindowGeometry(viewId);
        if (size ? client.size() != *size : client.size() == kViewGeometry.size() * gTools.scale)
            return false;
        if (place && client.topLeft() != *place)
            return false;
        screen = Screenshot();
        // A busy window manager may move or resize the window while the screen is taken: the
        // shot shows this client area only when the window still has it afterwards.
        if (screen.isNull() || WindowGeometry(viewId) != client)
            return false;
        strays = ClientPixelsOtherThan(screen, client, {kWhite, kRed});
        samples = FittedSamples(client.size() / gTools.scale);
        missing = FittedSamplesNotRed(screen, client, samples);
        return strays.count == 0 && missing.empty();
    });
    EXPECT_TRUE(fitted) << when << ": client area " << client.width() << " x " << client.height()
                        << " at " << PointText(client.topLeft()).toStdString()
                        << "; neither white nor red: " << Describe(strays)
                        << "; samples not red: " << Describe(missing);
    // Enough of the box to tell its scale: most samples stay in sight at any size tried here.
    EXPECT_GE(samples.size(), 10u) << when;
    if (!fitted)
        KeepScreenshot(screen, when);
    return client;
}

// Double-clicks a framed window's title bar as a hand does, which maximises it or makes it normal
// again under the usual window managers.
void DoubleClickTitleBar(const QString& id) {
    const QRect client = WindowGeometry(id);
    const QPoint at(client.center().x(), client.top() - FrameExtents(id).top() / 2);
    const QString x = QString::number(at.x()), y = QString::number(at.y());
    Xdotool({QStringLiteral("mousemove"), x, y, QStringLiteral("mousedown"), QStringLiteral("1"),
             QStringLiteral("sleep"), QStringLiteral("0.08"), QStringLiteral("mouseup"),
             QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.12"),
             QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"),
             QStringLiteral("0.08"), QStringLiteral("mouseup"), QStringLiteral("1")});
}

bool Maximised(const QString& id) {
    const QByteArray state = WindowProperty(id, "_NET_WM_STATE");
    return state.contains("_NET_WM_STATE_MAXIMIZED_VERT") &&
           state.contains("_NET_WM_STATE_MAXIMIZED_HORZ");
}

// The client area a maximised window has once the window manager is done with it: the work area
// of the desktop, less the window's frame.
QRect MaximisedClient(const QString& id) {
    const std::vector<qint64> area =
        PropertyNumbers(WindowProperty(QStringLiteral("-root"), "_NET_WORKAREA", "32c"));
    if (area.size() < 4)
        return {};
    return QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]))
        .marginsRemoved(FrameExtents(id));
}

// Fit to Window, turned on with F: the picture fills the client area as the window is resized
// (by the X server itself when no window manager runs), maximised and made full screen (under a
// window manager), drawn again at each size; F once more gives back the 500 x 500 window and the
// start-up picture.
TEST_F(ProgramTest, FitToWindowFillsTheResizedAndMaximisedWindow) {
    Click(kStartButton);
    ExpectWorkedExample("fit-before");
    // A click on the picture that does not move brings the keys to the view window.
    DragPicture({400, 100}, {400, 100});
    // A busy window manager hands the keys over in its own time; F pressed before then would go
    // to the panel.
    if (UnderWindowManager()) {
        EXPECT_TRUE(WaitUntil([&] { return ActiveWindow() == viewId_; }))
            << "the active window is " << ActiveWindow().toStdString();
    }
    Key(QStringLiteral("f"));
    // Fitted to the 500 x 500 client area, the picture starts at its corner, no longer a pixel in.
    const QPoint startUpOrigin = gPictureOrigin;
    gPictureOrigin = WindowGeometry(viewId_).topLeft();
    ExpectWorkedExample("fit-on");

    if (UnderWindowManager()) {
        DoubleClickTitleBar(viewId_);
        // The state may come before the size and the place, and those one after the other.
        QRect expected;
        EXPECT_TRUE(WaitUntil([&] {
            expected = MaximisedClient(viewId_);
            return Maximised(viewId_) && WindowGeometry(viewId_) == expected;
        })) << "not maximised to "
            << expected.width() << " x " << expected.height() << " at "
            << PointText(expected.topLeft()).toStdString();
        const QRect maximised = ExpectFittedWorkedExample(viewId_, expected.size(), "fit-maximised",
                                                          expected.topLeft());
        EXPECT_GT(maximised.width(), kViewGeometry.width() * gTools.scale);

        const QStringList screen = QString::fromStdString(gTools.screen).split(QLatin1Char('x'));
        const QSize whole(screen.value(0).toInt(), screen.value(1).toInt());
        // The window manager gives the keys back to the maximised window in its own time; a key
        // pressed before then goes to no window of ours, as it would for a user.
        EXPECT_TRUE(WaitUntil([&] { return ActiveWindow() == viewId_; }))
            << "the active window is " << ActiveWindow().toStdString();
        Key(QStringLiteral("F11"));
        EXPECT_EQ(ExpectFittedWorkedExample(viewId_, whole, "fit-full-screen").topLeft(),
                  QPoint(0, 0));
        Key(QStringLiteral("F11"));
        // Back from full screen a busy window manager may give the size back before the place.
        EXPECT_EQ(ExpectFittedWorkedExample(viewId_, maximised.size(), "fit-maximised-again",
                                            maximised.topLeft()),
                  maximised);
    } else {
        // Without a window manager the server carries a resize out itself.
        Xdotool(
            {QStringLiteral("windowsize"), viewId_, QStringLiteral("560"), QStringLiteral("640")});
        ExpectFittedWorkedExample(viewId_, QSize(560, 640) * gTools.scale, "fit-resized");
        Xdotool(
            {QStringLiteral("windowsize"), viewId_, QStringLiteral("610"), QStringLiteral("400")});
        ExpectFittedWorkedExample(viewId_, QSize(610, 400) * gTools.scale, "fit-resized-wide");
    }

    Key(QStringLiteral("f"));
    EXPECT_TRUE(WaitUntil([&] {
        return WindowGeometry(viewId_).size() == kViewGeometry.size() * gTools.scale;
    })) << "Fit off left the client area "
        << WindowGeometry(viewId_).width() << " x " << WindowGeometry(viewId_).height();
    if (UnderWindowManager()) {
        EXPECT_FALSE(Maximised(viewId_));
        // Back where it stood before it was maximised: a busy window manager may give the size
        // back before the place.
        const QPoint before = startUpOrigin - kPictureInClient * gTools.scale;
        WaitUntil([&] { return WindowGeometry(viewId_).topLeft() == before; });
        EXPECT_EQ(WindowGeometry(viewId_).topLeft(), before);
    }
    gPictureOrigin = WindowGeometry(viewId_).topLeft() + kPictureInClient * gTools.scale;
    ExpectWorkedExample("fit-off");
    Key(QStringLiteral("ctrl+q"));
    ExpectEndDiscardingChanges("Ctrl+Q");
}

// ---- The lens dial -----------------------------------------------------------------------------

// A window's title as the X server holds it.
QString WindowTitle(const QString& id) {
    const ToolResult result = RunTool(gTools.xdotool, {QStringLiteral("getwindowname"), id});
    return QString::fromUtf8(result.out).trimmed();
}

// Waits until the view window's title names the lens with this k.
void ExpectLensTitle(const QString& id, const char* k) {
    const QString start = QStringLiteral("Sphere Projection of Box - lens k = %1, ").arg(k);
    EXPECT_TRUE(WaitUntil([&] { return WindowTitle(id).startsWith(start); }))
        << "the title is " << WindowTitle(id).toStdString() << ", not " << start.toStdString()
        << "...";
}

// The strip under the picture as the screen shows it: the client area below the picture.
QImage StripShot(const QRect& client) {
    const QImage screen = Screenshot();
    const int picture = qRound(kViewGeometry.height() * gTools.scale);
    return screen.isNull() ? QImage()
                           : screen.copy(QRect(client.left(), client.top() + picture,
                                               client.width(), client.height() - picture));
}

// The slider's handle in the strip, found where the strip changed between two values: the
// rightmost run of changed columns is the handle's old and new place (the label, which changes
// too, stands at the strip's left). Its centre lies on the new handle, which moved by less
// than half its width.
std::optional<QPoint> HandleBetween(const QImage& before, const QImage& after) {
    if (before.isNull() || before.size() != after.size())
        return std::nullopt;
    int right = -1, left = -1, top = after.height(), bottom = -1;
    for (int x = after.width() - 1; x >= 0; --x) {
        bool changed = false;
        for (int y = 0; y < after.height(); ++y)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                changed = true;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        if (changed && right < 0)
            right = x;
        if (changed)
            left = x;
        else if (right >= 0 && left - x > 3)
            break;
    }
    if (right < 0)
        return std::nullopt;
    return QPoint((left + right) / 2, (top + bottom) / 2);
}

// Press 0 for the lens, ] a few times, drag the slider with the mouse, and undo: each key press
// and the one movement of the slider are one undo step each, and the picture follows the dial
// live and comes back with undo to the very pixels it had.
TEST_F(ProgramTest, TheLensDialTurnsByKeysAndTheSliderAndUndoTakesBackOneMovement) {
    Click(kStartButton);
    ExpectWorkedExample("dial-before");
    // A click on the picture that does not move brings the keys to the view window.
    DragPicture({400, 100}, {400, 100});
    // Equidistant, then the dial from there: k = 0, the slider's handle in its middle.
    Key(QStringLiteral("3"));
    Key(QStringLiteral("0"));
    ExpectLensTitle(viewId_, "0");
    const int side = qRound(kViewGeometry.height() * gTools.scale);
    ASSERT_TRUE(WaitUntil([&] { return WindowGeometry(viewId_).height() > side; }))
        << "the window did not grow by the dial's strip";
    const QRect client = WindowGeometry(viewId_);
    EXPECT_EQ(client.width(), side);
    EXPECT_EQ(client.topLeft() + kPictureInClient * gTools.scale, gPictureOrigin);

    std::vector<QImage> pictures{WaitForPicture(QImage(), true, "dial-0")};
    QImage strip;
    QImage stripBefore;
    for (const char* k : {"0.05", "0.1", "0.15"}) {
        stripBefore = StripShot(client);
        Key(QStringLiteral("bracketright"));
        ExpectLensTitle(viewId_, k);
        pictures.push_back(WaitForPicture(pictures.back(), true, k));
        strip = StripShot(client);
    }
    const std::optional<QPoint> handle = HandleBetween(stripBefore, strip);
    ASSERT_TRUE(handle) << "the slider did not move with ]";
    ASSERT_GT(handle->x(), client.width() / 3) << "the handle was not found right of the label";

    // Press, drag right at a hand's pace, and while the button is still down the picture and
    // the title have followed; then on and release.
    const QPoint start = client.topLeft() + QPoint(0, side) + *handle;
    QStringList first{QStringLiteral("mousemove"), QString::number(start.x()),
                      QString::number(start.y()),  QStringLiteral("mousedown"),
                      QStringLiteral("1"),         QStringLiteral("sleep"),
                      QStringLiteral("0.15")};
    QStringList second;
    constexpr int kMoves = 8, kDistance = 80;
    for (int i = 1; i <= kMoves; ++i)
        (i <= kMoves / 2 ? first : second)
            << QStringLiteral("mousemove") << QString::number(start.x() + kDistance * i / kMoves)
            << QString::number(start.y()) << QStringLiteral("sleep") << QStringLiteral("0.05");
    second << QStringLiteral("mouseup") << QStringLiteral("1");
    Xdotool(first);
    EXPECT_TRUE(WaitUntil([&] {
        return !WindowTitle(viewId_).startsWith(
            QStringLiteral("Sphere Projection of Box - lens k = 0.15, "));
    })) << "the title did not follow the slider while it was held";
    const QImage midway = WaitForPicture(pictures.back(), true, "dial-midway");
    const QString midwayTitle = WindowTitle(viewId_);
    Xdotool(second);
    EXPECT_TRUE(WaitUntil([&] { return WindowTitle(viewId_) != midwayTitle; }))
        << "the drag's second half left the title at " << midwayTitle.toStdString();
    const QImage dragged = WaitForPicture(midway, true, "dial-dragged");
    EXPECT_NE(dragged, pictures.back());

    // Ctrl+Z takes back the whole movement at once, to the picture of the last key press.
    Key(QStringLiteral("ctrl+z"));
    ExpectLensTitle(viewId_, "0.15");
    WaitForPicture(pictures[3], false, "dial-undo-drag");
    // And the key presses one at a time.
    Key(QStringLiteral("ctrl+z"));
    ExpectLensTitle(viewId_, "0.1");
    WaitForPicture(pictures[2], false, "dial-undo-key");
    Key(QStringLiteral("ctrl+y"));
    ExpectLensTitle(viewId_, "0.15");
    WaitForPicture(pictures[3], false, "dial-redo-key");

    // The default projection: the strip is gone, the window and the picture are as before.
    Key(QStringLiteral("1"));
    EXPECT_TRUE(WaitUntil([&] { return WindowTitle(viewId_) == kViewTitle; }));
    EXPECT_TRUE(WaitUntil([&] { return WindowGeometry(viewId_).size() == QSize(side, side); }))
        << "the strip's room stayed";
    ExpectWorkedExample("dial-after");
    Key(QStringLiteral("ctrl+q"));
    ExpectEndDiscardingChanges("Ctrl+Q");
}

// ---- The X server and the window manager ------------------------------------------------------

// A child process that ends with this test, even when the test is killed on its timeout.
class Child {
public:
    ~Child() { Stop(); }

    // Starts a program with its arguments; closeInChild is a descriptor the child must not hold,
    // and log, when given, a file that takes its output. False when it could not be started.
    bool Start(std::vector<std::string> args, int closeInChild = -1, const char* log = nullptr) {
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
                _exit(1);
            if (closeInChild >= 0)
                close(closeInChild);
            if (log) {
                const int fd = open(log, O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd >= 0) {
                    dup2(fd, STDOUT_FILENO);
                    dup2(fd, STDERR_FILENO);
                    close(fd);
                }
            }
            execv(argv[0], argv.data());
            _exit(127);
        }
        return pid_ > 0;
    }

    // Whether it still runs.
    bool Running() {
        if (pid_ <= 0)
            return false;
        int status;
        if (waitpid(pid_, &status, WNOHANG) != pid_)
            return true;
        pid_ = -1;
        return false;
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

// Starts a private Xvfb on a display number of its own choosing; returns the display name, or an
// empty string.
std::string StartXServer(Child& server, const std::string& path) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    const std::string fd = std::to_string(pipeFds[1]);
    const bool started = server.Start({path, "-displayfd", fd, "-screen", "0",
                                       gTools.screen + "x24", "-nolisten", "tcp", "-noreset"},
                                      pipeFds[0]);
    close(pipeFds[1]);
    // The server writes its display number once it accepts clients; the pipe ends empty when it
    // could not start.
    std::string number;
    char c;
    while (started && read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(pipeFds[0]);
    if (number.empty())
        return {};
    return ":" + number;
}

// Starts the window manager and waits until it has taken the screen over, as its check window on
// the root window says.
bool StartWindowManager(Child& manager) {
    // Its messages go to a file: a missing menu file and the like are no concern of the test.
    const std::string log = QFileInfo(gTools.windowManager).fileName().toStdString() + ".log";
    if (!manager.Start({gTools.windowManager.toStdString()}, -1, log.c_str()))
        return false;
    return WaitUntil([&] {
               return !manager.Running() ||
                      !WindowProperty(QStringLiteral("-root"), "_NET_SUPPORTING_WM_CHECK")
                           .isEmpty();
           }) &&
           manager.Running();
}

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
        else if (flag == "--xprop")
            gTools.xprop = value;
        else if (flag == "--xwininfo")
            gTools.xwininfo = value;
        else if (flag == "--icon")
            gTools.icon = value;
        else if (flag == "--window-manager")
            gTools.windowManager = value;
        else if (flag == "--screen")
            gTools.screen = value.toStdString();
        else if (flag == "--scale")
            gTools.scale = std::max(1.0, value.toDouble());
        else
            return false;
    }
    return !gTools.program.isEmpty() && !gTools.xvfb.isEmpty() && !gTools.xdotool.isEmpty() &&
           !gTools.import.isEmpty() && !gTools.xprop.isEmpty() && !gTools.xwininfo.isEmpty() &&
           !gTools.icon.isEmpty();
}

// A key as a hand strikes it: down, a pause, up.
void StrikeKey(const QString& key) {
    Xdotool({QStringLiteral("keydown"), key, QStringLiteral("sleep"), QStringLiteral("0.15"),
             QStringLiteral("keyup"), key});
}

// How many pixels of the picture are exactly this colour.
int PixelsOf(const QImage& picture, QRgb colour) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += picture.pixel(x, y) == colour;
    return count;
}

// Gives the keys to the view window, as a click on the picture that moves nothing does.
void FocusView() {
    DragPicture({400, 100}, {400, 100});
}

// Draws the start-up box with Return in a field and gives the keys to the view window; returns
// the picture.
QImage DrawWithTheViewActive(const char* when) {
    FocusView();
    const QImage blank = PictureShot();
    // Return in a field runs Start; the field stays in sight where the view covers the button.
    TypeIntoField(kEditBeta, QStringLiteral("30"));
    Key(QStringLiteral("Return"));
    FocusView();
    return WaitForPicture(blank, true, when);
}

// Insert adds a blue box beside the red one, and marks it as current on the screen; Ctrl+Z
// takes it back to the very picture of one box, without marks.
TEST_F(ProgramTest, InsertAddsABoxAndUndoTakesItBack) {
    const QImage one = DrawWithTheViewActive("boxes-one");
    EXPECT_EQ(PixelsOf(one, qRgb(0, 0, 255)), 0);
    // Black beyond a small screen's edge, if any, stays; the marks add to it.
    const int unmarked = PixelsOf(one, qRgb(0, 0, 0));

    StrikeKey(QStringLiteral("Insert"));
    const QImage two = WaitForPicture(one, true, "boxes-two");
    EXPECT_GT(PixelsOf(two, kRed), 100);
    EXPECT_GT(PixelsOf(two, qRgb(0, 0, 255)), 100);
    EXPECT_GT(PixelsOf(two, qRgb(0, 0, 0)), unmarked + 8) << "the current box is not marked";

    StrikeKey(QStringLiteral("ctrl+z"));
    WaitForPicture(one, false, "boxes-undone");
}

// Waits until the picture holds still with more than `least` pixels of the grids' light grey;
// returns it.
QImage WaitForGreyLines(int least, const char* when) {
    QImage last, now;
    const bool settled = WaitUntil([&] {
        now = PictureShot();
        const bool still = !now.isNull() && now == last;
        last = now;
        return still && PixelsOf(now, qRgb(192, 192, 192)) > least;
    });
    EXPECT_TRUE(settled) << when;
    if (!settled)
        KeepScreenshot(Screenshot(), when);
    return now;
}

// From the keyboard alone: the menu key, D for Grids and F for Add Floor Grid put a light grey
// floor under the box; Ctrl+E opens the grid dialog, where Alt+S and Alt+L with half the spacing
// and twice the lines, then Return, draw the floor as wide and twice as fine; Ctrl+Z twice takes
// back both steps, picture and all.
TEST_F(ProgramTest, TheGridsMenuAddsAFloorTheDialogEditsItAndUndoTakesThemBack) {
    const QImage one = DrawWithTheViewActive("grids-one");
    ASSERT_EQ(PixelsOf(one, qRgb(192, 192, 192)), 0);
    const std::optional<QString> viewId = WaitForWindow(kViewTitle);
    ASSERT_TRUE(viewId);

    StrikeKey(QStringLiteral("Menu"));
    const QImage menu = WaitForPicture(one, true, "grids-menu");
    StrikeKey(QStringLiteral("d"));
    WaitForPicture(menu, true, "grids-submenu");
    StrikeKey(QStringLiteral("f"));
    const QImage floor = WaitForGreyLines(500, "grids-floor");
    EXPECT_GT(PixelsOf(floor, kRed), 100);

    StrikeKey(QStringLiteral("ctrl+e"));
    ASSERT_TRUE(WaitUntil([] { return !VisibleWindows(QStringLiteral("Grids")).empty(); }))
        << "the grid dialog did not come";
    StrikeKey(QStringLiteral("alt+s"));
    Key(QStringLiteral("ctrl+a"));
    Xdotool({QStringLiteral("type"), QStringLiteral("--"), QStringLiteral("0.5")});
    StrikeKey(QStringLiteral("alt+l"));
    Key(QStringLiteral("ctrl+a"));
    Xdotool({QStringLiteral("type"), QStringLiteral("--"), QStringLiteral("25")});
    StrikeKey(QStringLiteral("Return"));
    WaitForGreyLines(PixelsOf(floor, qRgb(192, 192, 192)) * 3 / 2, "grids-fine");
    EXPECT_TRUE(WaitUntil([] { return VisibleWindows(QStringLiteral("Grids")).empty(); }))
        << "the grid dialog stayed";
    // Without a window manager nobody gives the keys back to the view.
    FocusView();

    StrikeKey(QStringLiteral("ctrl+z"));
    WaitForPicture(floor, false, "grids-undo-edit");
    StrikeKey(QStringLiteral("ctrl+z"));
    WaitForPicture(one, false, "grids-undo-floor");
}

// ---- Long drawings -------------------------------------------------------------------------

const QString kProgressTitle = QStringLiteral("Drawing");
// A drawing of the large scene takes seconds, many more under the sanitizers on a loaded machine.
constexpr int kLongDrawingMs = 60000;

// A box's eight vertices from its lowest corner to its highest, as a scene file holds them.
QJsonObject BoxObject(double x0, double y0, double z0, double x1, double y1, double z1) {
    static const char* const kNames[] = {"A", "B", "C", "D", "A'", "B'", "C'", "D'"};
    QJsonObject box;
    for (int v = 0; v < 8; ++v) {
        const bool right = v % 4 == 1 || v % 4 == 2, back = v % 4 >= 2, top = v >= 4;
        box.insert(QLatin1String(kNames[v]),
                   QJsonArray{QString::number(right ? x1 : x0), QString::number(back ? y1 : y0),
                              QString::number(top ? z1 : z0)});
    }
    return box;
}

// Writes a scene of these boxes and grids seen from the start-up view; false when it could not.
bool WriteScene(const QString& path, const QJsonArray& boxes, const QJsonArray& grids,
                bool smooth) {
    const QJsonObject scene{
        {QStringLiteral("spherebox"), 2},
        {QStringLiteral("boxes"), boxes},
        {QStringLiteral("current"), 0},
        {QStringLiteral("grids"), grids},
        {QStringLiteral("smooth"), smooth},
        {QStringLiteral("horizontal_angle"), QStringLiteral("20")},
        {QStringLiteral("vertical_angle"), QStringLiteral("30")},
        {QStringLiteral("center_distance"), QStringLiteral("9")},
        {QStringLiteral("window"), QJsonObject{{QStringLiteral("left"), QStringLiteral("-4")},
                                               {QStringLiteral("right"), QStringLiteral("7")},
                                               {QStringLiteral("bottom"), QStringLiteral("-7")}}}};
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(QJsonDocument(scene).toJson(QJsonDocument::Compact)) > 0;
}

// The largest scene a file may hold, which takes about three seconds to draw on a fast machine:
// 10,000 copies of the start-up box, smooth, over 100 grids of 1,000 lines each way in the three
// planes, wide enough to cover the picture in grey behind the box.
bool WriteLongScene(const QString& path) {
    QJsonArray boxes;
    for (int b = 0; b < 10000; ++b)
        boxes.append(BoxObject(0, 0, -2.5, 5, 5, 2.5));
    QJsonArray grids;
    const QString planes[] = {QStringLiteral("xy"), QStringLiteral("yz"), QStringLiteral("xz")};
    for (int g = 0; g < 100; ++g)
        grids.append(QJsonObject{{QStringLiteral("plane"), planes[g % 3]},
                                 {QStringLiteral("at"), QString::number(-3 - g % 10)},
                                 {QStringLiteral("spacing"), QStringLiteral("0.05")},
                                 {QStringLiteral("count"), 1000}});
    return WriteScene(path, boxes, grids, true);
}

// 10,000 different small cubes side by side, a floor of them under the start-up box's base,
// which draws in a fraction of a second.
bool WriteManyBoxesScene(const QString& path) {
    QJsonArray boxes;
    for (int b = 0; b < 10000; ++b) {
        const double x = (b % 100) * 0.05, y = (b / 100) * 0.05;
        boxes.append(BoxObject(x, y, -2.5, x + 0.04, y + 0.04, -2.46));
    }
    return WriteScene(path, boxes, {}, false);
}

// What the user sees of the program: the picture, the panel with its texts, and the view
// window's title.
struct Look {
    QImage picture;
    QImage panel;
    QString title;
};

// The client area of a window as the screen shows it.
QImage WindowShot(const QString& id) {
    const QImage screen = Screenshot();
    return screen.isNull() ? QImage() : screen.copy(WindowGeometry(id));
}

// The progress dialog's Cancel button, from the dialog's client corner, and the dialog's size:
// read from a dialog built here alike, which the same toolkit on the same server lays out alike.
std::pair<QPoint, QSize> ProgressLayout() {
    QProgressDialog reference(QStringLiteral("Drawing the picture..."), QStringLiteral("Cancel"), 0,
                              1);
    // Neither found by the program's title nor taking the keys from the program's windows.
    reference.setWindowTitle(QStringLiteral("Reference"));
    reference.setAttribute(Qt::WA_ShowWithoutActivating);
    reference.move(600, 640);
    reference.show();
    QApplication::processEvents();
    const auto* button = reference.findChild<QPushButton*>();
    EXPECT_NE(button, nullptr);
    const std::pair<QPoint, QSize> layout{
        button ? button->mapTo(&reference, button->rect().center()) : QPoint(), reference.size()};
    reference.hide();
    QApplication::processEvents();
    return layout;
}

// The program started with a scene file of its own as its argument, under a window manager, which
// gives the keys to the progress dialog and should give them back; each test starts once the
// scene is drawn and the view window has the keys.
class SceneProgramTest : public ProgramTest {
protected:
    SceneProgramTest(const QString& name, bool (*write)(const QString&)) {
        const QString scene = home_.filePath(name);
        written_ = write(scene);
        arguments_ = {scene};
        viewTitle_ = name + QStringLiteral(" - ") + kViewTitle;
    }

    void SetUp() override {
        if (!UnderWindowManager())
            GTEST_SKIP() << "the keys' way to the progress dialog and back needs a window manager";
        ASSERT_TRUE(written_) << "the scene was not written";
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        QImage white(QSize(kVisiblePicture, kVisiblePicture) * gTools.scale, QImage::Format_RGB32);
        white.fill(kWhite);
        WaitForDrawn(white, true, "scene-opened");
        FocusView();
        ASSERT_TRUE(WaitUntil([&] { return ActiveWindow() == viewId_; }))
            << "the active window is " << ActiveWindow().toStdString();
    }

    Look Shown() { return {PictureShot(), WindowShot(panelId_), WindowTitle(viewId_)}; }

    // Waits until no drawing's progress shows and the picture holds still and is `expected` (or,
    // with `differ`, anything but it); returns it.
    QImage WaitForDrawn(const QImage& expected, bool differ, const char* when) {
        QImage last, now;
        const bool settled = WaitUntil(
            [&] {
                if (!VisibleWindows(kProgressTitle).empty()) {
                    last = QImage();
                    return false;
                }
                now = PictureShot();
                const bool still = !now.isNull() && now == last;
                last = now;
                return still && ((now == expected) != differ);
            },
            kLongDrawingMs);
        EXPECT_TRUE(settled) << when << ": the picture is " << (differ ? "still" : "not")
                             << " the one expected";
        if (!settled)
            KeepScreenshot(Screenshot(), when);
        return now;
    }

    // Waits until the drawing is done and the picture, the panel and the title are those of
    // `expected`, or, with `differ`, until the picture and the panel's texts are other ones;
    // returns what shows then.
    Look WaitForLook(const Look& expected, bool differ, const char* when) {
        Look now;
        now.picture = WaitForDrawn(expected.picture, differ, when);
        const bool panel = WaitUntil([&] {
            now.panel = WindowShot(panelId_);
            return !now.panel.isNull() && (now.panel == expected.panel) != differ;
        });
        EXPECT_TRUE(panel) << when << ": the panel's texts are " << (differ ? "still" : "not")
                           << " the ones expected";
        if (!panel)
            KeepScreenshot(Screenshot(), when);
        now.title = WindowTitle(viewId_);
        if (!differ) {
            EXPECT_TRUE(WaitUntil([&] { return WindowTitle(viewId_) == expected.title; }))
                << when << ": the title is " << WindowTitle(viewId_).toStdString() << ", not "
                << expected.title.toStdString();
        }
        return now;
    }

    // Waits for a drawing's progress dialog to show and to have the keys; returns its id.
    std::optional<QString> WaitForProgress(const char* when) {
        std::optional<QString> dialog;
        const bool active = WaitUntil([&] {
            const std::vector<QString> ids = VisibleWindows(kProgressTitle);
            if (ids.size() == 1)
                dialog = ids.front();
            return dialog && ActiveWindow() == *dialog;
        });
        EXPECT_TRUE(active) << when << ": "
                            << (dialog ? "the progress dialog did not get the keys"
                                       : "no progress dialog");
        if (!active) {
            KeepScreenshot(Screenshot(), when);
            return std::nullopt;
        }
        return dialog;
    }

    // Strikes the key, whose drawing shows its progress and ends by itself; waits until the
    // picture and the panel's texts are new ones, and returns them.
    Look DrawnByKey(const QString& key, const Look& before, const char* when) {
        StrikeKey(key);
        EXPECT_TRUE(WaitForProgress(when));
        return WaitForLook(before, true, when);
    }

private:
    bool written_ = false;
};

class LongDrawingTest : public SceneProgramTest {
protected:
    LongDrawingTest() : SceneProgramTest(QStringLiteral("long.spherebox"), WriteLongScene) {}
};

// From the keyboard alone. An arrow key's drawing shows its progress, ends by itself, and gives
// the keys back: Ctrl+Z pressed as soon as the picture shows takes the turn back, and Ctrl+Y turns
// again. A further turn, stopped with Escape while its progress shows, leaves the picture, the
// panel's texts and the title as they were and records no step: Ctrl+Z right after takes back
// the turn before it.
TEST_F(LongDrawingTest, EscapeStopsAKeysDrawingAndTheKeysStayWithTheView) {
    const Look opened = Shown();
    const Look turned = DrawnByKey(QStringLiteral("Right"), opened, "escape-turned");
    StrikeKey(QStringLiteral("ctrl+z"));
    WaitForLook(opened, false, "escape-undone");
    StrikeKey(QStringLiteral("ctrl+y"));
    WaitForLook(turned, false, "escape-redone");

    StrikeKey(QStringLiteral("Right"));
    const std::optional<QString> progress = WaitForProgress("escape-progress");
    ASSERT_TRUE(progress);
    StrikeKey(QStringLiteral("Escape"));
    EXPECT_TRUE(WaitUntil([] { return VisibleWindows(kProgressTitle).empty(); }))
        << "Escape did not close the progress dialog";
    WaitForLook(turned, false, "escape-cancelled");
    EXPECT_TRUE(WaitUntil([&] { return ActiveWindow() == viewId_; }))
        << "after Escape the keys are with " << ActiveWindow().toStdString();
    StrikeKey(QStringLiteral("ctrl+z"));
    WaitForLook(opened, false, "escape-undone-after-cancel");
    Key(QStringLiteral("ctrl+q"));
    ExpectEndDiscardingChanges("Ctrl+Q");
}

// With the mouse: a click on the progress dialog's Cancel button stops an arrow key's drawing,
// which leaves the picture, the panel's texts and the title as they were, and the keys go back to
// the view window: Ctrl+Z right after takes back the turn before.
TEST_F(LongDrawingTest, TheCancelButtonStopsAKeysDrawingAndTheKeysGoBackToTheView) {
    const auto [cancel, dialogSize] = ProgressLayout();
    FocusView();
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow() == viewId_; }));
    const Look opened = Shown();
    const Look turned = DrawnByKey(QStringLiteral("Right"), opened, "cancel-turned");

    StrikeKey(QStringLiteral("Right"));
    const std::optional<QString> progress = WaitForProgress("cancel-progress");
    ASSERT_TRUE(progress);
    const QRect dialog = WindowGeometry(*progress);
    ASSERT_EQ(dialog.size(), dialogSize) << "the progress dialog is not laid out as expected";
    ClickAt(dialog.topLeft() + cancel);
    EXPECT_TRUE(WaitUntil([] { return VisibleWindows(kProgressTitle).empty(); }))
        << "Cancel did not close the progress dialog";
    WaitForLook(turned, false, "cancel-clicked");
    EXPECT_TRUE(WaitUntil([&] { return ActiveWindow() == viewId_; }))
        << "after Cancel the keys are with " << ActiveWindow().toStdString();
    StrikeKey(QStringLiteral("ctrl+z"));
    WaitForLook(opened, false, "cancel-undone");
    Key(QStringLiteral("ctrl+q"));
    ExpectEndDiscardingChanges("Ctrl+Q");
}

// Return in a panel's field draws at length and gives the keys back to the panel, not to the
// view window that the progress dialog stood over: typing goes on in the field, and the typed
// angle of the opened scene draws the opened picture again.
TEST_F(LongDrawingTest, AStartFromAFieldGivesTheKeysBackToThePanel) {
    const Look opened = Shown();
    TypeIntoField(kEditBeta, QStringLiteral("45"));
    StrikeKey(QStringLiteral("Return"));
    ASSERT_TRUE(WaitForProgress("field-progress"));
    const QImage typed = WaitForDrawn(opened.picture, true, "field-typed");
    EXPECT_TRUE(WaitUntil([&] { return ActiveWindow() == panelId_; }))
        << "after the drawing the keys are with " << ActiveWindow().toStdString()
        << ", not the panel " << panelId_.toStdString();
    Key(QStringLiteral("ctrl+a"));
    Xdotool({QStringLiteral("type"), QStringLiteral("--"), QStringLiteral("30")});
    StrikeKey(QStringLiteral("Return"));
    WaitForDrawn(typed, true, "field-typed-again");
    WaitForDrawn(opened.picture, false, "field-opened-again");
    Key(QStringLiteral("ctrl+q"));
    ExpectEndDiscardingChanges("Ctrl+Q");
}

// The file's bytes and when it was last written, or nothing when there is no such file.
std::optional<std::pair<QByteArray, QDateTime>> FileState(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return std::pair{file.readAll(), QFileInfo(path).lastModified()};
}

// Save Picture at 3000 x 3000, over an older file of that name, stopped with Escape while it
// draws, writes nothing: the folder holds the old file alone, unchanged. The view window keeps
// its picture and gets the keys back.
TEST_F(LongDrawingTest, AStoppedSaveOfALargePictureWritesNothing) {
    const QString folder = home_.filePath(QStringLiteral("pictures"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/large.png");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older picture");
    }
    const auto oldFile = FileState(path);
    ASSERT_TRUE(oldFile);
    const QStringList files = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot);
    const Look opened = Shown();

    StrikeKey(QStringLiteral("ctrl+shift+s"));
    const std::optional<QString> fileDialog = WaitForWindow(QStringLiteral("Save Picture"));
    ASSERT_TRUE(fileDialog) << "no file dialog";
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
             QStringLiteral("--"), path});
    StrikeKey(QStringLiteral("Return"));
    // The file dialog asks, in a box of its own title, whether to replace the old file.
    std::optional<QString> question;
    ASSERT_TRUE(WaitUntil([&] {
        for (const QString& id : VisibleWindows(QStringLiteral("Save Picture")))
            if (id != *fileDialog)
                question = id;
        return question && ActiveWindow() == *question;
    })) << "no question about the old file";
    StrikeKey(QStringLiteral("alt+y"));
    const std::optional<QString> options = WaitForWindow(QStringLiteral("Picture Options"));
    ASSERT_TRUE(options) << "no picture options";
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow() == *options; }));
    StrikeKey(QStringLiteral("alt+s"));
    Key(QStringLiteral("ctrl+a"));
    Xdotool({QStringLiteral("type"), QStringLiteral("--"), QStringLiteral("3000")});
    StrikeKey(QStringLiteral("Tab"));
    Key(QStringLiteral("ctrl+a"));
    Xdotool({QStringLiteral("type"), QStringLiteral("--"), QStringLiteral("3000")});
    StrikeKey(QStringLiteral("Return"));

    ASSERT_TRUE(WaitForProgress("save-progress"));
    StrikeKey(QStringLiteral("Escape"));
    EXPECT_TRUE(WaitUntil([] {
        return VisibleWindows(kProgressTitle).empty() &&
               VisibleWindows(QStringLiteral("Save Picture")).empty() &&
               VisibleWindows(QStringLiteral("Picture Options")).empty();
    })) << "Escape did not end the save";
    WaitForLook(opened, false, "save-stopped");
    EXPECT_TRUE(WaitUntil([&] { return ActiveWindow() == viewId_; }))
        << "after the stopped save the keys are with " << ActiveWindow().toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                     QDir::NoDotAndDotDot),
              files);
    const auto file = FileState(path);
    ASSERT_TRUE(file) << "the old file is gone";
    EXPECT_EQ(file->first, oldFile->first) << "the old file was written over";
    EXPECT_EQ(file->second, oldFile->second) << "the old file was written again";
    Key(QStringLiteral("ctrl+q"));
    ExpectEndDiscardingChanges("Ctrl+Q");
}

// The program's resident memory in KiB, as the kernel counts it; -1 when it cannot be read.
qint64 ResidentKiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

class ManyBoxesTest : public SceneProgramTest {
protected:
    ManyBoxesTest() : SceneProgramTest(QStringLiteral("boxes.spherebox"), WriteManyBoxesScene) {
        // The sanitizer holds every freed block back for a while, up to 256 MB in all: the
        // program's own memory shows only once it hands them back at once.
        environment_ = [](QProcessEnvironment& environment) {
            const QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
            environment.insert(QStringLiteral("ASAN_OPTIONS"),
                               (options.isEmpty() ? QString() : options + QLatin1Char(':')) +
                                   QStringLiteral("quarantine_size_mb=0"));
        };
    }
};

// Measured under openbox on this scene: while each step kept copies of its boxes, the program's
// resident memory grew by 11.6 MB a step (two copies of a scene of about 5.8 MB); with the boxes
// shared it grows by a few KB a step. 32 MB is room for the allocator's ups and downs, and less
// than six scenes: a copy of the scene a step exceeds it some eight times over, even once the
// history's 256 MB limit drops its oldest steps.
constexpr qint64 kStepsGrowthKiB = 32 * 1024;
#if defined(__SANITIZE_ADDRESS__)
// A drawing takes several times as long: fewer steps, still more than the bound allows if each
// copied the scene.
constexpr int kMemorySteps = 60;
#else
constexpr int kMemorySteps = 150;
#endif

// Arrow keys struck one after the other on a scene of 10,000 boxes, each drawn before the next,
// keep the program's memory within a few scenes' worth, and undo still walks back through them.
TEST_F(ManyBoxesTest, ManyTurnsOfATenThousandBoxSceneKeepTheMemoryBounded) {
    const qint64 pid = program_.processId();
    std::vector<Look> looks{Shown()};
    const auto turn = [&](const char* when) {
        StrikeKey(QStringLiteral("Left"));
        looks.push_back(WaitForLook(looks.back(), true, when));
    };
    // The first drawings fill the caches and buffers that every later drawing reuses.
    for (int i = 0; i < 5; ++i) {
        turn("memory-warm-up");
        ASSERT_FALSE(HasFailure()) << "warm-up step " << i;
    }
    const qint64 start = ResidentKiB(pid);
    ASSERT_GT(start, 0) << "no resident memory read for " << pid;
    for (int i = 0; i < kMemorySteps; ++i) {
        turn("memory-step");
        ASSERT_FALSE(HasFailure()) << "step " << i;
    }
    const qint64 grown = ResidentKiB(pid) - start;
    std::fprintf(stderr, "%d steps of 10,000 boxes: resident memory %lld KiB, grown by %lld KiB\n",
                 kMemorySteps, static_cast<long long>(start), static_cast<long long>(grown));
    EXPECT_LE(grown, kStepsGrowthKiB) << kMemorySteps << " steps took " << grown << " KiB";
    // Every step is in the history: undo gives back the pictures and texts before it.
    for (std::size_t back = 1; back <= 3; ++back) {
        StrikeKey(QStringLiteral("ctrl+z"));
        WaitForLook(looks[looks.size() - 1 - back], false, "memory-undone");
    }
    Key(QStringLiteral("ctrl+q"));
    ExpectEndDiscardingChanges("Ctrl+Q");
}

// ---- The menu bar and unsaved changes ------------------------------------------------------

class MenuBarProgramTest : public ProgramTest {
protected:
    MenuBarProgramTest() { menuBar_ = true; }
};

// By default the menu bar stands above the picture, which keeps its 500 x 500. From the keyboard
// alone, Alt+F opens File and Escape closes it; a changed scene makes Ctrl+Q ask, and Cancel keeps
// the program running with the change; with the mouse, File and Exit ask again, and Discard ends
// the program.
TEST_F(MenuBarProgramTest, TheMenuBarOpensFromTheKeyboardAndEndingAChangedSceneAsks) {
    // The window's frame stands where start-up puts it without the bar: the bar, added before
    // the window manager framed the window, once put its inside there instead.
    const QStringList size = QString::fromStdString(gTools.screen).split(QLatin1Char('x'));
    const QSize root(size.value(0).toInt(), size.value(1).toInt());
    QRect frame;
    QPoint expected;
    EXPECT_TRUE(WaitUntil([&] {
        frame = OuterGeometry(viewId_);
        expected = OnScreen(kViewGeometry.topLeft() * gTools.scale, frame.size(), root);
        return (frame.topLeft() - expected).manhattanLength() <= 2 * (gTools.scale - 1);
    })) << "the view window's frame is at "
        << PointText(frame.topLeft()).toStdString() << ", not at "
        << PointText(expected).toStdString();

    const QRect client = WindowGeometry(viewId_);
    EXPECT_EQ(client.width(), static_cast<int>(std::lround(500 * gTools.scale)));
    EXPECT_GT(client.height(), static_cast<int>(std::lround(510 * gTools.scale)))
        << "no menu bar above the picture";
    // The bar's height, and the picture's corner one pixel in below it.
    const int bar = client.height() - static_cast<int>(std::lround(500 * gTools.scale));
    gPictureOrigin = client.topLeft() + QPoint(1, 1) * gTools.scale + QPoint(0, bar);
    ExpectPictureOnly({kWhite}, "menu-bar-start-up");

    FocusView();
    // The File menu opens over the picture's top left corner: its names and frame are on it.
    const auto fileMenuShown = [] {
        const QImage screen = Screenshot();
        return !screen.isNull() && PixelsOtherThan(screen, {kWhite}).count > 200;
    };
    StrikeKey(QStringLiteral("alt+f"));
    EXPECT_TRUE(WaitUntil(fileMenuShown)) << "Alt+F opened no menu";
    Key(QStringLiteral("Escape"));
    Key(QStringLiteral("Escape"));
    ExpectPictureOnly({kWhite}, "menu-bar-closed");

    TypeIntoField(kEditBeta, QStringLiteral("40"));
    FocusView();
    StrikeKey(QStringLiteral("ctrl+q"));
    ASSERT_TRUE(WaitForWindow(kErrorBoxTitle)) << "Ctrl+Q with a changed scene asked nothing";
    Key(QStringLiteral("Escape"));
    ASSERT_TRUE(WaitUntil([] { return VisibleWindows(kErrorBoxTitle).empty(); }));
    EXPECT_FALSE(program_.waitForFinished(kPollMs)) << "Cancel ended the program";
    EXPECT_EQ(program_.state(), QProcess::Running);

    // With the mouse: File in the bar, then Exit, its access key.
    const QPoint file =
        client.topLeft() + QPoint(static_cast<int>(std::lround(15 * gTools.scale)), bar / 2);
    Xdotool({QStringLiteral("mousemove"), QString::number(file.x()), QString::number(file.y()),
             QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"),
             QStringLiteral("0.15"), QStringLiteral("mouseup"), QStringLiteral("1")});
    const bool clicked = WaitUntil(fileMenuShown);
    EXPECT_TRUE(clicked) << "a click on File opened no menu";
    if (!clicked)
        KeepScreenshot(Screenshot(), "menu-bar-click");
    StrikeKey(QStringLiteral("x"));
    ASSERT_TRUE(WaitForWindow(kErrorBoxTitle)) << "Exit with a changed scene asked nothing";
    StrikeKey(QStringLiteral("alt+d"));
    ASSERT_TRUE(program_.waitForFinished(kWaitMs)) << "Discard did not end the program";
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);
}

// ---- Full screen and focus ---------------------------------------------------------------------

// The pixels of the client area's top band, where the full-screen note stands, that are neither
// the picture's white nor its red.
int NotePixels(const QImage& screen, const QRect& client) {
    const QRect band(client.left(), client.top(), client.width(), std::min(client.height(), 120));
    return ClientPixelsOtherThan(screen, band, {kWhite, kRed}).count;
}

// The client area's pixels on the screen.
QImage ClientShot(const QRect& client) {
    return Screenshot().copy(client);
}

// With Fit to Window a new size keeps the picture's centre and the whole world window last set:
// the 900 x 702 client area openbox gives (filled to its last row), then full screen, show the
// whole box at one scale, and Escape gives back the 900 x 702 picture pixel for pixel. The first
// full screen says how to leave it, over the picture, until the next key; the second says nothing.
// Driven by the keyboard alone after the first click.
TEST_F(ProgramTest, FitKeepsTheWholeWindowAndEscapeLeavesFullScreen) {
    Click(kStartButton);
    ExpectWorkedExample("keep-before");
    FocusView();
    StrikeKey(QStringLiteral("f"));
    gPictureOrigin = WindowGeometry(viewId_).topLeft();
    ExpectWorkedExample("keep-fit-on");

    // The size the window manager gives, which also puts the window on the screen; the bare
    // server leaves it where it stands, and so gets one that fits there.
    const QSize given = (UnderWindowManager() ? QSize(900, 702) : QSize(600, 640)) * gTools.scale;
    Xdotool({QStringLiteral("windowsize"), viewId_, QString::number(given.width()),
             QString::number(given.height())});
    const QRect client = ExpectFittedWorkedExample(viewId_, given, "keep-900x702");
    const QImage fitted = ClientShot(client);
    if (!UnderWindowManager())
        return;

    EXPECT_TRUE(WaitUntil([&] { return ActiveWindow() == viewId_; }))
        << "the active window is " << ActiveWindow().toStdString();
    StrikeKey(QStringLiteral("F11"));
    const QStringList screenSize = QString::fromStdString(gTools.screen).split(QLatin1Char('x'));
    const QSize whole(screenSize.value(0).toInt(), screenSize.value(1).toInt());
    QRect full;
    EXPECT_TRUE(WaitUntil([&] {
        full = WindowGeometry(viewId_);
        return full.size() == whole && NotePixels(Screenshot(), full) > 100;
    })) << "no note on the first full screen";
    // The note goes at the key, or by itself a few seconds on, which a busy machine may reach
    // first: that the key takes it is held headless, where no time can pass between.
    StrikeKey(QStringLiteral("shift"));
    EXPECT_TRUE(WaitUntil([&] { return NotePixels(Screenshot(), full) == 0; }))
        << "the note stayed over the picture";
    ExpectFittedWorkedExample(viewId_, whole, "keep-full-screen");

    StrikeKey(QStringLiteral("Escape"));
    EXPECT_EQ(ExpectFittedWorkedExample(viewId_, given, "keep-escaped"), client);
    EXPECT_TRUE(WaitUntil([&] { return ClientShot(client) == fitted; }))
        << "back at 900 x 702 the picture is not the one it was";

    StrikeKey(QStringLiteral("F11"));
    QImage screen;
    EXPECT_TRUE(WaitUntil([&] {
        screen = Screenshot();
        return WindowGeometry(viewId_).size() == whole &&
               FittedSamplesNotRed(screen, QRect(QPoint(0, 0), whole), FittedSamples(whole))
                   .empty();
    }));
    EXPECT_EQ(NotePixels(screen, QRect(QPoint(0, 0), whole)), 0) << "the note came again";
    StrikeKey(QStringLiteral("Escape"));
    EXPECT_TRUE(WaitUntil([&] { return WindowGeometry(viewId_).size() == given; }));
    StrikeKey(QStringLiteral("ctrl+q"));
    ExpectEndDiscardingChanges("Ctrl+Q");
}

// Middle-clicks a framed window's maximise button, which maximises it vertically alone under
// openbox; its default theme puts the close button at the frame's right, the maximise button
// next to it, each 16 pixels wide.
void MiddleClickMaximiseButton(const QString& id) {
    const QRect client = WindowGeometry(id);
    const QMargins frame = FrameExtents(id);
    const QPoint at(client.right() + 1 + frame.right() - 27, client.top() - frame.top() / 2);
    Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
             QStringLiteral("mousedown"), QStringLiteral("2"), QStringLiteral("sleep"),
             QStringLiteral("0.08"), QStringLiteral("mouseup"), QStringLiteral("2")});
}

// The last `rows` rows of a client area on the screen.
QImage BottomRows(const QImage& screen, const QRect& client, int rows) {
    return screen.copy(QRect(client.left(), client.bottom() + 1 - rows, client.width(), rows));
}

// Where a picture on the screen is white and where not, each pixel white or black: the shape of
// a strip's slider, label and ticks, whatever colours the window's being active or hovered gives
// them.
QImage WhiteOrNot(const QImage& shot) {
    QImage shape(shot.size(), QImage::Format_RGB32);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            shape.setPixel(x, y, shot.pixel(x, y) == kWhite ? kWhite : kBlack);
    return shape;
}

// How many columns from a strip's left its shape is compared on: the menu bar's names, and the
// dial's label with its slider's left end, whose handle stands further right at the values tried
// here; the rest stretches with the window's width.
constexpr int kShapeColumns = 400;

// Whether two shots of a strip, which may differ in width, show the same shape at the same place.
bool SameShape(const QImage& a, const QImage& b) {
    if (a.isNull() || a.height() != b.height())
        return false;
    const QRect left(0, 0, std::min({a.width(), b.width(), kShapeColumns}), a.height());
    return WhiteOrNot(a.copy(left)) == WhiteOrNot(b.copy(left));
}

// A window maximised vertically alone, which Qt calls normal, keeps its height when the lens
// dial's strip comes: the strip takes the client area's last rows and the fitted picture the
// rest, to its last row, rather than a height the window manager never gave.
TEST_F(ProgramTest, VerticallyMaximisedTheStripAndThePictureFillTheClientArea) {
    if (!UnderWindowManager())
        GTEST_SKIP() << "only a window manager maximises a window";
    Click(kStartButton);
    ExpectWorkedExample("tall-before");
    FocusView();
    EXPECT_TRUE(WaitUntil([&] { return ActiveWindow() == viewId_; }))
        << "the active window is " << ActiveWindow().toStdString();
    StrikeKey(QStringLiteral("f"));
    gPictureOrigin = WindowGeometry(viewId_).topLeft();
    ExpectWorkedExample("tall-fit-on");
    Xdotool({QStringLiteral("windowsize"), viewId_, QStringLiteral("900"), QStringLiteral("600")});
    ExpectFittedWorkedExample(viewId_, QSize(900, 600), "tall-900x600");

    // The strip as it looks under a picture 900 pixels wide, and its height, from the window
    // that grows by it.
    StrikeKey(QStringLiteral("3"));
    StrikeKey(QStringLiteral("0"));
    ExpectLensTitle(viewId_, "0");
    QRect grown;
    QImage strip;
    ASSERT_TRUE(WaitUntil([&] {
        grown = WindowGeometry(viewId_);
        if (grown.height() <= 600)
            return false;
        const QImage screen = Screenshot();
        if (screen.isNull() || WindowGeometry(viewId_) != grown)
            return false;
        strip = BottomRows(screen, grown, grown.height() - 600);
        return ClientPixelsOtherThan(screen, QRect(grown.topLeft(), QSize(900, 600)),
                                     {kWhite, kRed})
                       .count == 0 &&
               ClientPixelsOtherThan(strip, strip.rect(), {kWhite, kRed}).count > 0;
    })) << "the window did not grow by the dial's strip";
    StrikeKey(QStringLiteral("1"));
    EXPECT_TRUE(WaitUntil([&] { return WindowGeometry(viewId_).height() == 600; }))
        << "the window kept the dial's strip";

    MiddleClickMaximiseButton(viewId_);
    QRect tall;
    EXPECT_TRUE(WaitUntil([&] {
        const QByteArray state = WindowProperty(viewId_, "_NET_WM_STATE");
        tall = WindowGeometry(viewId_);
        return state.contains("_NET_WM_STATE_MAXIMIZED_VERT") &&
               !state.contains("_NET_WM_STATE_MAXIMIZED_HORZ") &&
               tall.height() == MaximisedClient(viewId_).height() && tall.width() == 900;
    })) << "not maximised vertically: "
        << WindowProperty(viewId_, "_NET_WM_STATE").toStdString();

    EXPECT_TRUE(WaitUntil([&] { return ActiveWindow() == viewId_; }))
        << "the active window is " << ActiveWindow().toStdString();
    StrikeKey(QStringLiteral("3"));
    StrikeKey(QStringLiteral("0"));
    ExpectLensTitle(viewId_, "0");
    const QRect picture(tall.topLeft(), QSize(tall.width(), tall.height() - strip.height()));
    QImage screen;
    bool stripShown = false;
    Strays strays;
    EXPECT_TRUE(WaitUntil([&] {
        screen = Screenshot();
        if (screen.isNull() || WindowGeometry(viewId_) != tall)
            return false;
        stripShown = SameShape(BottomRows(screen, tall, strip.height()), strip);
        strays = ClientPixelsOtherThan(screen, picture, {kWhite, kRed});
        return stripShown && strays.count == 0 && PixelsOf(screen.copy(picture), kRed) > 0;
    })) << "client area "
        << WindowGeometry(viewId_).width() << " x " << WindowGeometry(viewId_).height()
        << (stripShown ? "" : ": no strip at its bottom")
        << "; in the picture neither white nor red: " << Describe(strays);
    if (HasFailure())
        KeepScreenshot(screen, "tall-strip");
    StrikeKey(QStringLiteral("ctrl+q"));
    ExpectEndDiscardingChanges("Ctrl+Q");
}

// The strips a fitted view window shows above and below its picture: the menu bar's rows at the
// top and the lens dial's at the bottom, each as a shot of it taken where the window had room for
// it, or none.
struct Strips {
    QImage bar;
    QImage dial;
};

// Waits until the view window's client area is `client` and shows the strips at its first and
// last rows and the fitted picture between, white and red to its last row with some red.
void ExpectStripsAndPicture(const QString& viewId, const QRect& client, const Strips& strips,
                            const char* when) {
    const int bar = strips.bar.height(), dial = strips.dial.height();
    const QRect picture = client.adjusted(0, bar, 0, -dial);
    QImage screen;
    QRect shown;
    bool barShown = false, dialShown = false;
    Strays strays;
    int red = 0;
    const bool laidOut = WaitUntil([&] {
        shown = WindowGeometry(viewId);
        if (shown != client)
            return false;
        screen = Screenshot();
        if (screen.isNull() || WindowGeometry(viewId) != client)
            return false;
        barShown =
            bar == 0 ||
            SameShape(screen.copy(QRect(client.topLeft(), QSize(client.width(), bar))), strips.bar);
        dialShown = dial == 0 || SameShape(BottomRows(screen, client, dial), strips.dial);
        strays = ClientPixelsOtherThan(screen, picture, {kWhite, kRed});
        red = PixelsOf(screen.copy(picture), kRed);
        return barShown && dialShown && strays.count == 0 && red > 0;
    });
    const std::string place = shown == client ? std::string()
                                              : QStringLiteral(", not %1 x %2 at %3")
                                                    .arg(client.width())
                                                    .arg(client.height())
                                                    .arg(PointText(client.topLeft()))
                                                    .toStdString();
    EXPECT_TRUE(laidOut) << when << ": client area " << shown.width() << " x " << shown.height()
                         << " at " << PointText(shown.topLeft()).toStdString() << place
                         << (barShown ? "" : "; no menu bar at its top")
                         << (dialShown ? "" : "; no dial's strip at its bottom")
                         << "; in the picture neither white nor red: " << Describe(strays)
                         << "; red pixels: " << red;
    if (!laidOut)
        KeepScreenshot(screen, when);
}

// Whatever size the window manager gives, the strips and the fitted picture share the client
// area to its last row: maximised, the menu bar and the dial's strips come and go over a picture
// that fills the rest; a window at an odd size a few rows short of the screen's height grows by
// those rows alone for the dial's strip, which takes the rest from the picture, and comes back to
// its size when the strip goes.
TEST_F(ProgramTest, TheStripsAndThePictureShareTheClientAreaAtAnySizeTheWindowManagerGives) {
    if (!UnderWindowManager())
        GTEST_SKIP() << "only a window manager maximises a window";
    Click(kStartButton);
    ExpectWorkedExample("share-before");
    FocusView();
    EXPECT_TRUE(WaitUntil([&] { return ActiveWindow() == viewId_; }))
        << "the active window is " << ActiveWindow().toStdString();
    StrikeKey(QStringLiteral("f"));
    gPictureOrigin = WindowGeometry(viewId_).topLeft();
    ExpectWorkedExample("share-fit-on");

    // Where the window has room below for the strips, each strip's look, and its height from the
    // window that grows by it; the picture keeps its size, and so its world window.
    const QRect large = MaximisedClient(viewId_);
    ASSERT_FALSE(large.isEmpty()) << "no work area";
    const QString width = QString::number(large.width());
    Xdotool({QStringLiteral("windowsize"), viewId_, width, QStringLiteral("500")});
    const QRect roomy =
        ExpectFittedWorkedExample(viewId_, QSize(large.width(), 500), "share-roomy");
    // The strip that `key` brings, at the bottom, or the menu bar at the top.
    const auto grownBy = [&](const char* key, bool top) {
        StrikeKey(QLatin1String(key));
        QImage strip;
        WaitUntil([&] {
            const QRect grown = WindowGeometry(viewId_);
            if (grown.height() <= 500)
                return false;
            const QImage screen = Screenshot();
            if (screen.isNull() || WindowGeometry(viewId_) != grown)
                return false;
            const int rows = grown.height() - 500;
            strip = top ? screen.copy(QRect(grown.topLeft(), QSize(grown.width(), rows)))
                        : BottomRows(screen, grown, rows);
            const QRect picture = grown.adjusted(0, top ? rows : 0, 0, top ? 0 : -rows);
            return ClientPixelsOtherThan(screen, picture, {kWhite, kRed}).count == 0 &&
                   ClientPixelsOtherThan(strip, strip.rect(), {kWhite, kRed}).count > 0;
        });
        EXPECT_FALSE(strip.isNull()) << key << " grew the window by no strip";
        return strip;
    };
    const QImage bar = grownBy("ctrl+m", true);
    StrikeKey(QStringLiteral("ctrl+m"));
    ExpectFittedWorkedExample(viewId_, roomy.size(), "share-bar-gone");
    const QImage lens = grownBy("0", false);
    StrikeKey(QStringLiteral("1"));
    ExpectFittedWorkedExample(viewId_, roomy.size(), "share-lens-gone");
    const QImage panini = grownBy("9", false);
    StrikeKey(QStringLiteral("1"));
    ExpectFittedWorkedExample(viewId_, roomy.size(), "share-panini-gone");
    ASSERT_FALSE(bar.isNull() || lens.isNull() || panini.isNull());

    DoubleClickTitleBar(viewId_);
    QRect maximised;
    EXPECT_TRUE(WaitUntil([&] {
        maximised = MaximisedClient(viewId_);
        return Maximised(viewId_) && WindowGeometry(viewId_) == maximised;
    })) << "not maximised";
    EXPECT_TRUE(WaitUntil([&] { return ActiveWindow() == viewId_; }))
        << "the active window is " << ActiveWindow().toStdString();
    // The picture under the bar is fitted from the world window last set, the one the keys drew
    // at the roomy size: the worked example at the scale and place of the rows the bar leaves.
    StrikeKey(QStringLiteral("ctrl+m"));
    ExpectStripsAndPicture(viewId_, maximised, {bar, QImage()}, "share-max-bar");
    {
        QImage screen;
        std::vector<QPoint> missing;
        const QRect picture = maximised.adjusted(0, bar.height(), 0, 0);
        const std::vector<QPointF> samples =
            FittedSamples(picture.size(), FittedWindow(roomy.size()));
        EXPECT_TRUE(WaitUntil([&] {
            screen = Screenshot();
            missing = FittedSamplesNotRed(screen, picture, samples);
            return !screen.isNull() && missing.empty();
        })) << "under the bar the samples not red: "
            << Describe(missing);
        EXPECT_GE(samples.size(), 10u);
        if (HasFailure())
            KeepScreenshot(screen, "share-max-bar-samples");
    }
    StrikeKey(QStringLiteral("9"));
    ExpectStripsAndPicture(viewId_, maximised, {bar, panini}, "share-max-bar-panini");
    StrikeKey(QStringLiteral("0"));
    ExpectStripsAndPicture(viewId_, maximised, {bar, lens}, "share-max-bar-lens");
    StrikeKey(QStringLiteral("1"));
    ExpectStripsAndPicture(viewId_, maximised, {bar, QImage()}, "share-max-bar-1");
    StrikeKey(QStringLiteral("ctrl+m"));
    ExpectStripsAndPicture(viewId_, maximised, {}, "share-max-1");
    StrikeKey(QStringLiteral("0"));
    ExpectStripsAndPicture(viewId_, maximised, {QImage(), lens}, "share-max-lens");
    StrikeKey(QStringLiteral("1"));
    ExpectStripsAndPicture(viewId_, maximised, {}, "share-max-1-again");

    // Made normal again, at the size it had before.
    DoubleClickTitleBar(viewId_);
    EXPECT_TRUE(WaitUntil([&] {
        return !Maximised(viewId_) && WindowGeometry(viewId_).size() == roomy.size();
    })) << "not made normal at the size from before";

    // Five rows short of the height the screen allows, fewer than either strip has.
    ASSERT_LT(5, std::min(lens.height(), panini.height()));
    Xdotool({QStringLiteral("windowsize"), viewId_, width, QString::number(large.height() - 5)});
    QRect odd;
    EXPECT_TRUE(WaitUntil([&] {
        odd = WindowGeometry(viewId_);
        return odd.size() == QSize(large.width(), large.height() - 5);
    })) << "the window manager gave "
        << odd.width() << " x " << odd.height();
    ExpectStripsAndPicture(viewId_, odd, {}, "share-odd");
    StrikeKey(QStringLiteral("0"));
    QRect grown;
    EXPECT_TRUE(WaitUntil([&] {
        grown = WindowGeometry(viewId_);
        return grown.height() == large.height();
    })) << "the window grew to "
        << grown.height() << " rows, not " << large.height();
    EXPECT_LE(OuterGeometry(viewId_).bottom(), large.marginsAdded(FrameExtents(viewId_)).bottom())
        << "the window reaches past the screen's bottom";
    ExpectStripsAndPicture(viewId_, grown, {QImage(), lens}, "share-odd-lens");
    StrikeKey(QStringLiteral("1"));
    EXPECT_TRUE(WaitUntil([&] { return WindowGeometry(viewId_).size() == odd.size(); }))
        << "the window did not come back to its size";
    ExpectStripsAndPicture(viewId_, WindowGeometry(viewId_), {}, "share-odd-again");
    StrikeKey(QStringLiteral("ctrl+q"));
    ExpectEndDiscardingChanges("Ctrl+Q");
}

// Ctrl+O in the view window, reached from the panel by F9 with the panel's keys in Center Dist.,
// opens a scene and leaves the keys with the view: G draws the guides, rather than typing into
// the field, and the next drag turns the box without a box that calls the field no number.
TEST_F(ProgramTest, OpeningASceneFromTheViewLeavesTheKeysWithTheView) {
    const QString scene = home_.filePath(QStringLiteral("turned.spherebox"));
    {
        QFile file(scene);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"spherebox": 1,
            "box": {"A": ["0", "0", "-2.5"], "B": ["5", "0", "-2.5"], "C": ["5", "5", "-2.5"],
                    "D": ["0", "5", "-2.5"], "A'": ["0", "0", "2.5"], "B'": ["5", "0", "2.5"],
                    "C'": ["5", "5", "2.5"], "D'": ["0", "5", "2.5"]},
            "horizontal_angle": "20", "vertical_angle": "45", "center_distance": "9",
            "window": {"left": "-4", "right": "7", "bottom": "-7"}})");
    }
    Click(kStartButton);
    ExpectWorkedExample("open-before");
    const QImage before = PictureShot();
    Click(kEditD);
    StrikeKey(QStringLiteral("F9"));
    // Only a window manager tells which window is active; without one the keys show it.
    if (UnderWindowManager()) {
        ASSERT_TRUE(WaitUntil([&] { return ActiveWindow() == viewId_; }))
            << "F9 left the keys with " << ActiveWindow().toStdString();
    }

    StrikeKey(QStringLiteral("ctrl+o"));
    ASSERT_TRUE(WaitForWindow(QStringLiteral("Open Scene"))) << "no file dialog";
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
             QStringLiteral("--"), scene});
    StrikeKey(QStringLiteral("Return"));
    const QImage opened = WaitForPicture(before, true, "open-opened");
    if (UnderWindowManager()) {
        EXPECT_TRUE(WaitUntil([&] { return ActiveWindow() == viewId_; }))
            << "after the Open the keys are with " << ActiveWindow().toStdString();
    }

    StrikeKey(QStringLiteral("g"));
    const QImage guided = WaitForPicture(opened, true, "open-guides");
    DragPicture({450, 300}, {490, 300});
    WaitForPicture(guided, true, "open-dragged");
    EXPECT_TRUE(VisibleWindows(kErrorBoxTitle).empty()) << "the drag brought a box";
    Key(QStringLiteral("ctrl+q"));
    ExpectEndDiscardingChanges("Ctrl+Q");
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!ParseTools(argc, argv)) {
        std::fprintf(stderr,
                     "usage: %s --program PATH --xvfb PATH --xdotool PATH --import PATH "
                     "--xprop PATH --xwininfo PATH --icon SVG [--window-manager PATH] "
                     "[--screen WIDTHxHEIGHT] [--scale FACTOR]\n",
                     argv[0]);
        return 2;
    }
    Child server;
    const std::string display = StartXServer(server, gTools.xvfb.toStdString());
    if (display.empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    // The program, the tools, the window manager and this process's own reference box all use
    // the private server.
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // Private, as the runtime directory must be; the window manager finds no settings of the
    // user's there and keeps its own files there.
    QTemporaryDir home;
    if (home.isValid()) {
        setenv("XDG_RUNTIME_DIR", qPrintable(home.path()), 1);
        setenv("XDG_CONFIG_HOME", qPrintable(home.filePath(QStringLiteral("config"))), 1);
        setenv("XDG_CACHE_HOME", qPrintable(home.filePath(QStringLiteral("cache"))), 1);
        setenv("XDG_DATA_HOME", qPrintable(home.filePath(QStringLiteral("data"))), 1);
    }
    unsetenv("SESSION_MANAGER");
    int code;
    {
        QApplication app(argc, argv);
        Child manager;
        if (UnderWindowManager() && !StartWindowManager(manager)) {
            std::fprintf(stderr, "%s did not take the screen over\n",
                         qPrintable(gTools.windowManager));
            return 1;
        }
        code = RUN_ALL_TESTS();
        manager.Stop();
    }
    server.Stop();
    return code;
}
