#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "program.h"
#include "view_gestures.h"

int main(int argc, char** argv) {
    return RunProgram(argc, argv, [] {
        // What the program offers beyond the panel and its menu is attached here.
        TViewGestures::Attach(*Control_Panel, *Draw3D);
    });
}
