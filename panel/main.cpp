#include "spherebox_app.h"

int main(int argc, char** argv) {
    return RunSpherebox(argc, argv);
}
