#include "grid_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "error_box.h"
#include "float_fault.h"
#include "grid_lines.h"
#include "number_text.h"
#include "quoted_text.h"
#include "scene_file.h"

namespace {

// The planes in the order the dialog lists them, which is TGridPlane's.
const char* const kPlaneChoices[] = {"xy (floor)", "yz (wall across x)", "xz (wall across y)"};
// The axis along each plane's normal, which its place is measured on.
const char* const kNormalAxes[] = {"z", "x", "y"};

// Why a field's text cannot be a grid's place, or its spacing when `positive`; `where` names the
// grid and the field. Otherwise its number goes to `number`.
std::optional<QString> TextRefusal(const QString& text, const QString& where, bool positive,
                                   double& number) {
    std::optional<double> value;
    try {
        value = platform::TextToNumber(text.toStdString());
    } catch (const platform::FloatFault& fault) {
        platform::ClearFaults();
        return where + QStringLiteral(": ") + QLatin1String(fault.what());
    }
    const QString quoted = QString::fromStdString(platform::QuotedText(text));
    if (!value)
        return QStringLiteral("%1: %2 is not a number").arg(where, quoted);
    if (!std::isfinite(*value))
        return QStringLiteral("%1: %2 is not a finite number").arg(where, quoted);
    if (positive && !(*value > 0))
        return QStringLiteral("%1: %2 is not greater than 0").arg(where, quoted);
    number = *value;
    return std::nullopt;
}

} // namespace

TGridDialog::TGridDialog(std::vector<SceneGrid> grids, int shown, ColorAsker askColor,
                         QWidget* parent)
    : QDialog(parent), grids_(std::move(grids)), askColor_(std::move(askColor)) {
    setWindowTitle(QStringLiteral("Grids"));
    choice_ = new QComboBox(this);
    plane_ = new QComboBox(this);
    for (const char* plane : kPlaneChoices)
        plane_->addItem(QString::fromLatin1(plane));
    at_ = new QLineEdit(this);
    spacing_ = new QLineEdit(this);
    count_ = new QSpinBox(this);
    // The spin box holds the count within this range, which is why accept checks only the two
    // texts.
    count_->setRange(1, kMaxGridLines);
    color_ = new QPushButton(QStringLiteral("C&hoose..."), this);
    delete_ = new QPushButton(QStringLiteral("&Delete Grid"), this);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then delete a
    // grid or ask for a colour instead of pressing OK.
    delete_->setAutoDefault(false);
    color_->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Grid:"), choice_);
    form->addRow(QStringLiteral("&Plane:"), plane_);
    atLabel_ = new QLabel(this);
    atLabel_->setBuddy(at_);
    form->addRow(atLabel_, at_);
    form->addRow(QStringLiteral("&Spacing:"), spacing_);
    form->addRow(QStringLiteral("&Lines each way:"), count_);
    form->addRow(QStringLiteral("Colour:"), color_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The reset role emits neither accepted nor rejected, so deleting a grid leaves the dialog
    // open.
    buttons->addButton(delete_, QDialogButtonBox::ResetRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // The list is filled before its signal is connected, because the first item added becomes
    // current and would call Show too early.
    for (int g = 0; g < static_cast<int>(grids_.size()); ++g)
        choice_->addItem(EntryText(g));
    connect(choice_, &QComboBox::currentIndexChanged, this, &TGridDialog::Show);
    // Keeps the label in step while the user tries planes: choosing yz turns "At z =" into "At x
    // =". An index of -1, meaning no choice, has no axis to name.
    connect(plane_, &QComboBox::currentIndexChanged, this, [this](int plane) {
        if (plane >= 0)
            atLabel_->setText(QStringLiteral("&At %1 =").arg(QLatin1String(kNormalAxes[plane])));
    });
    connect(color_, &QPushButton::clicked, this, &TGridDialog::ChooseColor);
    connect(delete_, &QPushButton::clicked, this, &TGridDialog::DeleteShown);
    connect(buttons, &QDialogButtonBox::accepted, this, &TGridDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TGridDialog::reject);
    // A `shown` out of range is moved to the nearest grid: 5 with three grids gives 2. No grids
    // are handled apart, since clamp needs its low bound not above its high one.
    const int first =
        grids_.empty() ? -1 : std::clamp(shown, 0, static_cast<int>(grids_.size()) - 1);
    {
        // Index 0 may be current already, and then no signal would come. Blocking it and calling
        // Show directly fills the fields exactly once in either case.
        const QSignalBlocker quiet(choice_);
        choice_->setCurrentIndex(first);
    }
    Show(first);
}

std::vector<SceneGrid> TGridDialog::Grids() {
    Keep();
    return grids_;
}

QString TGridDialog::EntryText(int index) const {
    const SceneGrid& grid = grids_[static_cast<std::size_t>(index)];
    const int plane = static_cast<int>(grid.plane);
    // The last three values go in with one call, so a percent sign typed in the place is not taken
    // for a marker.
    return QStringLiteral("%1: %2 at %3 = %4")
        .arg(index + 1)
        .arg(GridPlaneName(grid.plane), QLatin1String(kNormalAxes[plane]), grid.at);
}

void TGridDialog::Keep() {
    // With no grid shown the fields belong to none, as on the first Show and after a deletion.
    if (shown_ < 0)
        return;
    SceneGrid& grid = grids_[static_cast<std::size_t>(shown_)];
    grid.plane = static_cast<TGridPlane>(plane_->currentIndex());
    grid.at = at_->text();
    grid.spacing = spacing_->text();
    grid.count = count_->value();
    grid.color = shownColor_;
    // The entry quotes the plane and place, so it is renewed with them.
    choice_->setItemText(shown_, EntryText(shown_));
}

void TGridDialog::Show(int index) {
    // This has to come before shown_ changes, or the old grid's fields would be written over the
    // new one.
    Keep();
    shown_ = index;
    const bool any = index >= 0;
    for (QWidget* field : {static_cast<QWidget*>(plane_), static_cast<QWidget*>(at_),
                           static_cast<QWidget*>(spacing_), static_cast<QWidget*>(count_),
                           static_cast<QWidget*>(color_), static_cast<QWidget*>(delete_)})
        field->setEnabled(any);
    const SceneGrid grid = any ? grids_[static_cast<std::size_t>(index)] : SceneGrid();
    plane_->setCurrentIndex(static_cast<int>(grid.plane));
    // Set here too, because the plane box sends no signal when the new grid has the same plane as
    // the last.
    atLabel_->setText(
        QStringLiteral("&At %1 =").arg(QLatin1String(kNormalAxes[static_cast<int>(grid.plane)])));
    at_->setText(any ? grid.at : QString());
    spacing_->setText(any ? grid.spacing : QString());
    count_->setValue(grid.count);
    shownColor_ = grid.color;
    ShowColor();
}

void TGridDialog::ShowColor() {
    QPixmap swatch(16, 16);
    swatch.fill(shownColor_);
    color_->setIcon(QIcon(swatch));
    color_->setToolTip(shownColor_.name(QColor::HexRgb));
}

void TGridDialog::ChooseColor() {
    const std::optional<QColor> chosen = askColor_ ? askColor_(shownColor_) : std::nullopt;
    if (!chosen || !chosen->isValid())
        return;
    // Only the dialog's own colour changes here; the grid gets it at the next Keep. QColor counts
    // equal colours in different models as unequal, so it is held as RGB.
    shownColor_ = chosen->toRgb();
    ShowColor();
}

void TGridDialog::DeleteShown() {
    if (shown_ < 0)
        return;
    const int deleted = shown_;
    // The deleted grid's fields are not kept; the entries after it are renumbered.
    shown_ = -1;
    grids_.erase(grids_.begin() + deleted);
    // Removing an item can change the current index, and the signal would call Show while the list
    // and the entries are still being brought into line.
    const QSignalBlocker quiet(choice_);
    choice_->removeItem(deleted);
    for (int g = deleted; g < static_cast<int>(grids_.size()); ++g)
        choice_->setItemText(g, EntryText(g));
    // The grid that moves into the gap is shown, or the new last one: of three grids, deleting
    // index 1 shows 1, and deleting index 2 also shows 1.
    const int next = grids_.empty() ? -1 : std::min(deleted, static_cast<int>(grids_.size()) - 1);
    choice_->setCurrentIndex(next);
    Show(next);
}

void TGridDialog::accept() {
    Keep();
    for (int g = 0; g < static_cast<int>(grids_.size()); ++g) {
        const SceneGrid& grid = grids_[static_cast<std::size_t>(g)];
        const QString where = QStringLiteral("Grid %1, ").arg(g + 1);
        TGrid drawn{grid.plane, 0, 1, grid.count};
        const std::optional<QString> atRefused =
            TextRefusal(grid.at,
                        where + QStringLiteral("At %1").arg(
                                    QLatin1String(kNormalAxes[static_cast<int>(grid.plane)])),
                        false, drawn.at);
        std::optional<QString> spacingRefused =
            atRefused
                ? std::nullopt
                : TextRefusal(grid.spacing, where + QStringLiteral("Spacing"), true, drawn.spacing);
        // The outer lines of a wide spacing may lie beyond the numbers a drawing can form.
        if (!atRefused && !spacingRefused && !GridFits(drawn))
            spacingRefused =
                QStringLiteral("%1Spacing: %2 with %3 lines each way reaches beyond the largest "
                               "number")
                    .arg(where, QString::fromStdString(platform::QuotedText(grid.spacing)))
                    .arg(grid.count);
        if (!atRefused && !spacingRefused)
            continue;
        {
            const QSignalBlocker quiet(choice_);
            choice_->setCurrentIndex(g);
        }
        Show(g);
        QLineEdit* field = atRefused ? at_ : spacing_;
        platform::ShowErrorBox((atRefused ? *atRefused : *spacingRefused).toStdString());
        field->setFocus();
        field->selectAll();
        return;
    }
    QDialog::accept();
}
