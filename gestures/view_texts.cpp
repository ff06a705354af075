/*
 * Copies the view texts between the panel's edit fields and a TViewTexts, both directions walking
 * one table so that they agree on which field holds which text.
 */
#include "view_texts.h"

#include <QLineEdit>

#include "ControlPanel.h"
#include "field_text.h"

namespace {

// Each text of TViewTexts beside the field that shows it.
struct FieldText {
    QLineEdit* TControl_Panel::*field;
    QString TViewTexts::*text;
};

// A view text without a row here is neither read nor written.
constexpr FieldText kFieldTexts[] = {
    {&TControl_Panel::EditAlfa, &TViewTexts::alfa},  {&TControl_Panel::EditBeta, &TViewTexts::beta},
    {&TControl_Panel::EditD, &TViewTexts::distance}, {&TControl_Panel::EditX1, &TViewTexts::x1},
    {&TControl_Panel::EditX2, &TViewTexts::x2},      {&TControl_Panel::EditY1, &TViewTexts::y1},
    {&TControl_Panel::EditY2, &TViewTexts::y2},
};

} // namespace

// Nothing is parsed, so a text that Start would refuse comes through unchanged.
TViewTexts ReadViewTexts(const TControl_Panel& panel) {
    TViewTexts texts;
    for (const FieldText& f : kFieldTexts)
        texts.*f.text = (panel.*f.field)->text();
    return texts;
}

// Writes y2 too, even when stale: a zoom calls SetY2 afterwards to derive it.
void WriteViewTexts(TControl_Panel& panel, const TViewTexts& texts) {
    for (const FieldText& f : kFieldTexts)
        platform::WriteFieldText(*(panel.*f.field), texts.*f.text);
}
