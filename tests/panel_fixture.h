#pragma once
// The program's two windows as start-up leaves them, with helpers that act as a user would.

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "image_view.h"
#include "raster_check.h"

// Texts in failure messages as they read, not as arrays of characters.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

struct ErrorBoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    Qt::TextFormat format;
    int buttons;
    QWidget* focusWhenShown;
};

// Set while a test waits for an error box on purpose.
inline bool gCapturingErrorBox = false;

// Runs an action and waits a moment for the modal error box; reads and closes it with OK. A
// window manager would give the focus back to the panel then; here the test does.
inline std::optional<ErrorBoxSeen> CaptureErrorBox(const std::function<void()>& action) {
    gCapturingErrorBox = true;
    std::optional<ErrorBoxSeen> seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || seen)
            return;
        seen = ErrorBoxSeen{box->windowTitle(),
                            box->text(),
                            box->icon(),
                            box->textFormat(),
                            static_cast<int>(box->buttons().size()),
                            Control_Panel ? Control_Panel->focusWidget() : nullptr};
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    action();
    QElapsedTimer waited;
    waited.start();
    while (!seen && waited.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    gCapturingErrorBox = false;
    if (seen && Control_Panel) {
        QApplication::setActiveWindow(Control_Panel);
        QCoreApplication::processEvents();
    }
    return seen;
}

// The view window's whole raster, whatever its size, row by row without padding.
inline QByteArray WholePicture() {
    const platform::Raster& raster = Draw3D->Image->Picture();
    QByteArray bytes;
    for (int y = 0; y < raster.Height(); ++y)
        bytes.append(reinterpret_cast<const char*>(raster.Row(y)), 3 * raster.Width());
    return bytes;
}

// The shapes with nine grids of 1,000 lines each way under them: more lines than the view
// window's record holds.
inline SceneShapes WithOverfullGrids(SceneShapes shapes) {
    for (int g = 0; g < 9; ++g)
        shapes.grids.push_back({TGridPlane::XY, QString::number(-3 - g), QStringLiteral("0.01"),
                                1000, QColor(192, 192, 192)});
    return shapes;
}

// Every text the panel's fields hold, in their order.
inline QStringList FieldTexts(const TControl_Panel& panel) {
    QStringList texts;
    for (const QLineEdit* field : panel.findChildren<QLineEdit*>())
        texts << field->text();
    return texts;
}

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Control_Panel = new TControl_Panel;
        Control_Panel->show();
        QApplication::setActiveWindow(Control_Panel);
        ASSERT_TRUE(QTest::qWaitForWindowActive(Control_Panel));
        panel = Control_Panel;
        // A box nobody expected would block the test for ever: report it and close it.
        QObject::connect(&unexpectedBoxWatch, &QTimer::timeout, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && !gCapturingErrorBox) {
                ADD_FAILURE() << "unexpected error box: " << box->text().toStdString();
                box->button(QMessageBox::Ok)->click();
            }
        });
        unexpectedBoxWatch.start(100);
    }
    void TearDown() override {
        delete Control_Panel;
        delete Draw3D;
        Control_Panel = nullptr;
        Draw3D = nullptr;
    }

    // Replaces a field's text as the user does: focus it, select all, type.
    void Type(QLineEdit* field, const QString& text) {
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClicks(field, text);
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
    }
    void ClickStart() { QTest::mouseClick(panel->Start_Button, Qt::LeftButton); }

    bool IsRed(int x, int y) { return IsRedAt(Draw3D->Image->Picture(), x, y); }
    bool AllWhite() { return CountNotWhite(Draw3D->Image->Picture()) == 0; }
    bool OnlyWhiteAndRed() { return ::OnlyWhiteAndRed(Draw3D->Image->Picture()); }
    QByteArray Picture() { return WholePicture(); }

    TControl_Panel* panel = nullptr;
    QTimer unexpectedBoxWatch;
};
