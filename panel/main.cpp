#include "program.h"

int main(int argc, char** argv) {
    return RunProgram(argc, argv, [] {
        // What the program offers beyond the panel and its menu is attached here.
    });
}
