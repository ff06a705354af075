#include "picture_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

namespace {

// Both the dialog's list and the check of the remembered paper use this table, so a paper added
// here is offered and recognised alike.
const QPageSize::PageSizeId kPapers[] = {QPageSize::A4, QPageSize::Letter, QPageSize::A3};

QSettings Settings() {
    return QSettings(QStringLiteral("spherebox"), QStringLiteral("spherebox"));
}

// All four values are written whatever the format: after a PDF, antialiasing is stored as it came
// in.
void Remember(const PictureChoice& choice) {
    QSettings settings = Settings();
    settings.setValue(QStringLiteral("picture/antialias"), choice.style.antialias);
    settings.setValue(QStringLiteral("picture/line_width"), choice.style.lineWidth);
    settings.setValue(QStringLiteral("picture/caption"), choice.caption);
    settings.setValue(QStringLiteral("picture/paper"), choice.page.key());
}

QSpinBox* SideBox(int value, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    // The range is set first, because a new spin box ends at 99 and would cut a width of 640 to
    // that.
    box->setRange(1, kMaxPictureSide);
    box->setValue(value);
    box->setSuffix(QStringLiteral(" px"));
    return box;
}

} // namespace

PictureChoice RememberedPictureChoice(QSize pictureSize) {
    const QSettings settings = Settings();
    PictureChoice choice;
    choice.size = pictureSize;
    choice.style.antialias = settings.value(QStringLiteral("picture/antialias"), false).toBool();
    const double width = settings.value(QStringLiteral("picture/line_width"), 1.0).toDouble();
    // Text that is no number reads as 0 and, like a negative or too large width, falls back to 1.
    // A width of 0.2 passes here, but the dialog's box raises it to 0.5.
    choice.style.lineWidth = width > 0 && width <= kMaxLineWidth ? width : 1.0;
    choice.caption = settings.value(QStringLiteral("picture/caption"), true).toBool();
    const QString paper = settings.value(QStringLiteral("picture/paper")).toString();
    // Stays when the stored key matches none of the offered papers.
    choice.page = DefaultPageSize();
    for (const QPageSize::PageSizeId id : kPapers)
        if (QPageSize(id).key() == paper)
            choice.page = QPageSize(id);
    return choice;
}

std::optional<PictureChoice> AskPictureChoice(QWidget* parent, PictureFormat format,
                                              const PictureChoice& choice) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Picture Options"));
    auto* form = new QFormLayout(&dialog);

    QSpinBox* width = nullptr;
    QSpinBox* height = nullptr;
    QCheckBox* antialias = nullptr;
    QComboBox* paper = nullptr;
    QCheckBox* caption = nullptr;
    if (format == PictureFormat::Pdf) {
        paper = new QComboBox(&dialog);
        for (const QPageSize::PageSizeId id : kPapers) {
            paper->addItem(QPageSize(id).name(), static_cast<int>(id));
            if (QPageSize(id) == choice.page)
                paper->setCurrentIndex(paper->count() - 1);
        }
        form->addRow(QStringLiteral("&Paper:"), paper);
        caption = new QCheckBox(QStringLiteral("&Caption under the picture"), &dialog);
        caption->setChecked(choice.caption);
        form->addRow(caption);
    } else {
        auto* size = new QHBoxLayout;
        width = SideBox(choice.size.width(), &dialog);
        height = SideBox(choice.size.height(), &dialog);
        size->addWidget(width);
        size->addWidget(new QLabel(QStringLiteral("x"), &dialog));
        size->addWidget(height);
        auto* sizeLabel = new QLabel(QStringLiteral("&Size:"), &dialog);
        sizeLabel->setBuddy(width);
        form->addRow(sizeLabel, size);
    }
    if (format == PictureFormat::Png || format == PictureFormat::Jpeg) {
        antialias = new QCheckBox(QStringLiteral("&Antialiased lines"), &dialog);
        antialias->setChecked(choice.style.antialias);
        form->addRow(antialias);
    }
    auto* lineWidth = new QDoubleSpinBox(&dialog);
    lineWidth->setRange(0.5, kMaxLineWidth);
    lineWidth->setSingleStep(0.5);
    lineWidth->setDecimals(1);
    lineWidth->setValue(choice.style.lineWidth);
    lineWidth->setSuffix(QStringLiteral(" px"));
    form->addRow(QStringLiteral("&Line width:"), lineWidth);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    PictureChoice chosen = choice;
    if (width)
        chosen.size = QSize(width->value(), height->value());
    // Too large a picture would take more memory than a desktop can spare: the largest one of
    // these proportions instead.
    const long long pixels = static_cast<long long>(chosen.size.width()) * chosen.size.height();
    if (pixels > kMaxPicturePixels) {
        const double shrink =
            std::sqrt(static_cast<double>(kMaxPicturePixels) / static_cast<double>(pixels));
        chosen.size = QSize(std::max(1, static_cast<int>(chosen.size.width() * shrink)),
                            std::max(1, static_cast<int>(chosen.size.height() * shrink)));
    }
    if (antialias)
        chosen.style.antialias = antialias->isChecked();
    chosen.style.lineWidth = lineWidth->value();
    if (paper)
        chosen.page = QPageSize(static_cast<QPageSize::PageSizeId>(paper->currentData().toInt()));
    if (caption)
        chosen.caption = caption->isChecked();
    Remember(chosen);
    return chosen;
}
