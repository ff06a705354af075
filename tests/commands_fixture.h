#pragma once
// The program's windows with the view window's commands and gestures, the view shown and drawn
// once by Start, and settings of the test's own.

#include <QSettings>
#include <QTemporaryDir>

#include "panel_fixture.h"
#include "view_commands.h"
#include "view_gestures.h"

class CommandsTest : public PanelTest {
protected:
    void SetUp() override {
        // Fit to Window and the folders are remembered in settings of the test's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        PanelTest::SetUp();
        commands = new ViewCommands;
        gestures = TViewGestures::Attach(*panel, *Draw3D);
        commands->AddSteps(*gestures);
        Draw3D->show();
        ClickStart();
    }

    QTemporaryDir settingsDir;
    ViewCommands* commands = nullptr;
    TViewGestures* gestures = nullptr;
};
