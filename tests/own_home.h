#pragma once
// Gives the test run a home folder of its own, so that no test reads or leaves the user's
// settings, recent files or dialog folders, and two tests running at once never share them.

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

// Points HOME, the XDG folders and the temporary folder into `home`, which must outlive the run;
// false if it could not be made. A process that ends with exit() leaves its locals' temporary
// folders behind, and a death test's child ends so: inside `home` they go with it. Hold `home`
// in a static, which exit() destroys too.
inline bool UseOwnHome(const QTemporaryDir& home) {
    if (!home.isValid() || !QDir(home.path()).mkpath(QStringLiteral("tmp")))
        return false;
    setenv("HOME", qPrintable(home.path()), 1);
    setenv("TMPDIR", qPrintable(home.filePath(QStringLiteral("tmp"))), 1);
    setenv("XDG_CONFIG_HOME", qPrintable(home.filePath(QStringLiteral(".config"))), 1);
    setenv("XDG_DATA_HOME", qPrintable(home.filePath(QStringLiteral(".local/share"))), 1);
    setenv("XDG_CACHE_HOME", qPrintable(home.filePath(QStringLiteral(".cache"))), 1);
    return true;
}
