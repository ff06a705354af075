#pragma once
// The program's icon, the same picture that is installed for desktop menus.

#include <QIcon>
#include <QList>

namespace platform {

// The sizes the icon is drawn at: those window managers, task bars and switchers ask for.
QList<int> ProgramIconSizes();

// The installed icon drawn at each of ProgramIconSizes(); null when its picture cannot be read.
QIcon ProgramIcon();

} // namespace platform
