#pragma once
// The program's two windows, made once and shared by every benchmark that works through them.

#include "ControlPanel.h"

// Makes the control panel, and with it the view window, unless they are there already.
inline TControl_Panel& ProgramWindows() {
    if (!Control_Panel) {
        Control_Panel = new TControl_Panel;
        Control_Panel->show();
    }
    return *Control_Panel;
}
