#pragma once
// File dialogs that never wait on a file: they look at names and kinds of files only, and start
// only in ordinary folders. Kernel files such as /proc/kmsg block whoever reads them, and a
// dialog that sniffed their contents for an icon or a type name would hang the program.

#include <QAbstractFileIconProvider>
#include <QString>

class QWidget;

namespace platform {

// Icons and type names of files from their kind and name alone; never opens a file.
class NameOnlyIcons : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

// Whether the path is a folder that a dialog may list: a readable, searchable directory outside
// the kernel's own trees (/proc, /sys, /dev).
bool IsOrdinaryFolder(const QString& path);

// Whether the path is a regular file outside the kernel's trees: one that reading cannot block.
bool IsOrdinaryFile(const QString& path);

// The folder a dialog starts in: the remembered one when it is ordinary, else the user's
// documents folder, else the home folder.
QString DialogStartFolder(const QString& remembered);

enum class DialogPurpose { Open, Save };

// Asks for a file name with a modal dialog over `parent`; empty when the user cancelled.
// `filters` are separated by ";;"; `filter`, when given, holds the chosen one on return. A save
// dialog asks before replacing a file.
QString AskFileName(QWidget* parent, DialogPurpose purpose, const QString& caption,
                    const QString& folder, const QString& filters, QString* filter = nullptr);

} // namespace platform
