#include "settings_file.h"

#include <QSettings>
#include <QStandardPaths>

#include "whole_file.h"

namespace platform {

std::optional<QString> PassOverUnusableSettings(const QString& organization,
                                                const QString& application) {
    // Where QSettings looks for the user's files on this system.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString files[] = {folder + QLatin1Char('/') + organization + QLatin1Char('/') +
                                 application + QStringLiteral(".conf"),
                             folder + QLatin1Char('/') + organization + QStringLiteral(".conf")};
    for (const QString& file : files) {
        const std::optional<QString> refusal = NotOrdinaryFile(file);
        if (!refusal)
            continue;
        // Under a device no file can be found or made, and none is waited on.
        const QString nowhere = QStringLiteral("/dev/null/settings-passed-over");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
        return QStringLiteral("the settings file %1 is passed over, and the settings keep their "
                              "defaults: %2")
            .arg(file, *refusal);
    }
    return std::nullopt;
}

} // namespace platform
