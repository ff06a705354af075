#include "spherebox_app.h"

#include <QApplication>

#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "float_fault.h"
#include "program_icon.h"

int RunSpherebox(int argc, char** argv, const std::function<void()>& started) {
    QApplication app(argc, argv);
    platform::ResetFloatEnvironment();
    // Every window and box of the program shows its own icon rather than the window manager's.
    QApplication::setWindowIcon(platform::ProgramIcon());
    Control_Panel = new TControl_Panel;
    // Without the view window (its creation failed and the error box has said why) there is no
    // main window whose closing could end the program, and nothing to draw on.
    if (!Draw3D) {
        delete Control_Panel;
        Control_Panel = nullptr;
        return 1;
    }
    if (started)
        started();
    Control_Panel->show();
    const int code = app.exec();
    delete Control_Panel;
    delete Draw3D;
    Control_Panel = nullptr;
    Draw3D = nullptr;
    return code;
}
