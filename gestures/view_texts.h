#pragma once
// The texts of the panel's fields that place the view: what a gesture changes and what undo puts
// back.

#include <QString>

class TControl_Panel;

struct TViewTexts {
    QString alfa;     // Horizont. Angle
    QString beta;     // Vertical angle
    QString distance; // Center Dist.
    QString x1, x2;   // left and right edges of the world window
    QString y1, y2;   // bottom and top edges

    bool operator==(const TViewTexts&) const = default;
};

// The texts the panel's view fields hold now.
TViewTexts ReadViewTexts(const TControl_Panel& panel);

// Writes the texts into the panel's view fields. A field that already holds its text is left
// alone, with its cursor and its own undo of typing.
void WriteViewTexts(TControl_Panel& panel, const TViewTexts& texts);
