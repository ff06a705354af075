/*
 * Runs a modal file dialog whose icons and type names come from a file's kind and name.
 * DialogStartFolder tries the remembered folder, then the documents folder, and falls back to the
 * home folder untested. AskFileName does not test the folder it is given, so that choice has to
 * come first. Both path tests share InKernelTree.
 */
#include "file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace platform {

namespace {

// Trees whose files are the kernel's: their contents can block, or change as they are read.
bool InKernelTree(const QFileInfo& info) {
    // Links are resolved first, so a link to /proc/kmsg in a home folder counts as a kernel file.
    // A path that does not exist gives an empty string, which matches no tree.
    const QString path = info.canonicalFilePath();
    for (const char* tree : {"/proc", "/sys", "/dev"}) {
        const QString root = QString::fromLatin1(tree);
        // The added slash keeps out siblings: /devices starts with /dev but not with /dev/.
        if (path == root || path.startsWith(root + QLatin1Char('/')))
            return true;
    }
    return false;
}

} // namespace

QIcon NameOnlyIcons::icon(IconType type) const {
    return QAbstractFileIconProvider::icon(type);
}

QIcon NameOnlyIcons::icon(const QFileInfo& info) const {
    // The root is a directory too, so it must be tested before isDir.
    if (info.isRoot())
        return icon(Drive);
    return icon(info.isDir() ? Folder : File);
}

QString NameOnlyIcons::type(const QFileInfo& info) const {
    if (info.isRoot())
        return QStringLiteral("Drive");
    if (info.isDir())
        return QStringLiteral("Folder");
    // By the name alone: the extension's type, as a file manager names it.
    const QMimeType byName = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    // An unknown extension yields the default type, so the suffix names it instead: "notes.qqq"
    // becomes "QQQ File".
    if (!byName.isDefault() && !byName.comment().isEmpty())
        return byName.comment();
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("File") : suffix.toUpper() + QStringLiteral(" File");
}

bool IsOrdinaryFolder(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isDir() && info.isReadable() && info.isExecutable() && !InKernelTree(info);
}

bool IsOrdinaryFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && !InKernelTree(info);
}

QString DialogStartFolder(const QString& remembered) {
    if (IsOrdinaryFolder(remembered))
        return QFileInfo(remembered).absoluteFilePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (IsOrdinaryFolder(documents))
        return documents;
    return QDir::homePath();
}

QString AskFileName(QWidget* parent, DialogPurpose purpose, const QString& caption,
                    const QString& folder, const QString& filters, QString* filter) {
    // Made first so that it outlives the dialog's threads that ask it.
    NameOnlyIcons icons;
    QFileDialog dialog(parent, caption, folder, filters);
    dialog.setIconProvider(&icons);
    if (purpose == DialogPurpose::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (filter && !filter->isEmpty())
        dialog.selectNameFilter(*filter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Written only on acceptance, so cancelling leaves the caller's filter as it was.
    if (filter)
        *filter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

} // namespace platform
