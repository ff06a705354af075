#include <exception>

#include "error_line.h"
#include "program.h"
#include "render.h"

int main(int argc, char** argv) {
    // Every handler catches its own faults; whatever still comes this far ends the program with
    // a line that says why, never with the C++ run-time's abort.
    try {
        return RunProgram(argc, argv);
    } catch (const std::exception& error) {
        PrintErrorLine(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        PrintErrorLine(QStringLiteral("an unknown error ended the program"));
    }
    return kExitFault;
}
