// Test entry for tests that need widgets: one QApplication for the whole run, in a home folder of
// its own.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "own_home.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    static const QTemporaryDir home;
    if (!UseOwnHome(home))
        return 2;
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
