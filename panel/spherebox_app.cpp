#include "spherebox_app.h"

#include <QApplication>

#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "float_fault.h"

int RunSpherebox(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::ResetFloatEnvironment();
    Control_Panel = new TControl_Panel;
    Control_Panel->show();
    const int code = app.exec();
    delete Control_Panel;
    delete Draw3D;
    Control_Panel = nullptr;
    Draw3D = nullptr;
    return code;
}
