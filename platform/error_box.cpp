#include "error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "app_title.h"

namespace platform {

QString ApplicationTitleText() {
    const QByteArray path = QCoreApplication::applicationFilePath().toLocal8Bit();
    return QString::fromStdString(ApplicationTitle(std::string_view(path.data(), path.size())));
}

void ShowErrorBox(std::string_view message) noexcept {
    try {
        // Owned by the window the user was working in, which gets the focus back afterwards.
        QMessageBox box(QMessageBox::Critical, ApplicationTitleText(),
                        QString::fromStdString(ErrorBoxText(message)), QMessageBox::Ok,
                        QApplication::activeWindow());
        // User text may be quoted in the message: never let it be read as markup.
        box.setTextFormat(Qt::PlainText);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    } catch (...) {
        // Nothing is left that could report it; the handler has already ended.
    }
}

} // namespace platform
