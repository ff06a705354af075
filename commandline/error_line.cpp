#include "error_line.h"

#include <cstdio>

QString ErrorLine(const QString& message) {
    QString sentence = message;
    // Qt's messages and the fault texts end with a period, most of ours do not.
    while (!sentence.isEmpty() && (sentence.back() == u'.' || sentence.back().isSpace()))
        sentence.chop(1);
    for (QChar& c : sentence)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            c = QChar(u'?');
    return QStringLiteral("spherebox: ") + sentence + QLatin1Char('.');
}

void PrintErrorLine(const QString& message) {
    std::fprintf(stderr, "%s\n", ErrorLine(message).toLocal8Bit().constData());
}

void PrintOptionRefusal(const QString& message) {
    PrintErrorLine(message);
    std::fputs("Try 'spherebox --help'.\n", stderr);
}
