/*
 * Keeps the first 40 characters, masks those that would not print, and returns the result as
 * UTF-8.
 */
#include "quoted_text.h"

namespace platform {

std::string QuotedText(const QString& text) {
    constexpr qsizetype kMaxShown = 40;
    QString shown = text.left(kMaxShown);
    for (QChar& c : shown)
        if (!c.isPrint() || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            c = QChar(u'?');
    // Tests the uncut text: 40 characters get no dots, 41 do.
    if (text.size() > kMaxShown)
        shown += QStringLiteral("...");
    std::string quoted(1, '"');
    quoted += shown.toStdString();
    quoted += '"';
    return quoted;
}

} // namespace platform
