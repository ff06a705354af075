// Test entry for tests that need widgets: one QApplication for the whole run, in a home folder of
// its own, so that no test reads or leaves the user's settings, recent files or dialog folders,
// and two tests running at once never share them.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    setenv("HOME", qPrintable(home.path()), 1);
    setenv("XDG_CONFIG_HOME", qPrintable(home.filePath(QStringLiteral(".config"))), 1);
    setenv("XDG_DATA_HOME", qPrintable(home.filePath(QStringLiteral(".local/share"))), 1);
    setenv("XDG_CACHE_HOME", qPrintable(home.filePath(QStringLiteral(".cache"))), 1);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
