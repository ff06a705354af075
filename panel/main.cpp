#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "spherebox_app.h"
#include "view_gestures.h"

int main(int argc, char** argv) {
    return RunSpherebox(argc, argv, [] {
        // What the program offers beyond the panel is attached here.
        TViewGestures::Attach(*Control_Panel, *Draw3D);
    });
}
