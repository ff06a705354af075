#include "spherebox_app.h"

int main(int argc, char** argv) {
    return RunSpherebox(argc, argv, [] {
        // What the program offers beyond the panel is attached here.
    });
}
