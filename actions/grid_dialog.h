#pragma once
// The dialog that edits a scene's grids: one grid shown at a time, chosen from a list, with its
// plane, where the plane lies, the spacing and count of its lines and its colour; a grid can be
// deleted. OK takes every grid only when each of their texts is a number it may be.

#include <QColor>
#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "scene_shapes.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TGridDialog : public QDialog {
    Q_OBJECT
public:
    // Asks for a colour starting from the one given; nothing when the user cancelled.
    using ColorAsker = std::function<std::optional<QColor>(const QColor& now)>;

    // Shows grid `shown` of `grids` first.
    TGridDialog(std::vector<SceneGrid> grids, int shown, ColorAsker askColor, QWidget* parent);

    // The grids as the dialog holds them, the shown one's fields included.
    std::vector<SceneGrid> Grids();

    QComboBox* Choice() const { return choice_; }
    QComboBox* Plane() const { return plane_; }
    QLineEdit* At() const { return at_; }
    QLineEdit* Spacing() const { return spacing_; }
    QSpinBox* Count() const { return count_; }
    QPushButton* ColorButton() const { return color_; }
    QPushButton* DeleteButton() const { return delete_; }

    // Takes the grids when every grid's place is a finite number and its spacing one above 0
    // whose outer lines stay within the numbers a drawing forms; otherwise shows the first text
    // refused, naming its grid (counting from 1) and field, brings that field forward and stays
    // open.
    void accept() override;

private:
    // Keeps the shown grid's fields in the list, and shows grid `index` instead.
    void Show(int index);
    // The shown grid's fields into the list.
    void Keep();
    // The list's entry for grid `index`: its number, plane and place.
    QString EntryText(int index) const;
    void ShowColor();
    void ChooseColor();
    void DeleteShown();

    std::vector<SceneGrid> grids_;
    int shown_ = -1;
    QColor shownColor_;
    ColorAsker askColor_;
    QComboBox* choice_ = nullptr;
    QComboBox* plane_ = nullptr;
    QLineEdit* at_ = nullptr;
    QLineEdit* spacing_ = nullptr;
    QLabel* atLabel_ = nullptr;
    QSpinBox* count_ = nullptr;
    QPushButton* color_ = nullptr;
    QPushButton* delete_ = nullptr;
};
