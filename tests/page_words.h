#pragma once
// The words of a PDF's page as poppler's pdftotext reads them back, each with its box in points,
// and the check that a caption stands on the page whole: every word of it, in order, within the
// page's margins.

#include <QProcess>
#include <QRectF>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

struct PageWords {
    QSizeF page; // in points
    std::vector<std::pair<QString, QRectF>> words;
};

// Whether pdftotext (Debian: poppler-utils) is at hand.
inline bool CanReadPageWords() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// The first page's words and size, from pdftotext -bbox; nothing when it could not be read.
inline std::optional<PageWords> ReadPageWords(const QString& pdf) {
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                  {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return std::nullopt;
    PageWords read;
    QXmlStreamReader xml(process.readAllStandardOutput());
    bool inPage = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("page"))
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const auto number = [&](const char* name) {
            return a.value(QLatin1String(name)).toDouble();
        };
        if (xml.name() == QLatin1String("page")) {
            inPage = true;
            read.page = QSizeF(number("width"), number("height"));
        } else if (inPage && xml.name() == QLatin1String("word")) {
            const QRectF box(QPointF(number("xMin"), number("yMin")),
                             QPointF(number("xMax"), number("yMax")));
            read.words.emplace_back(xml.readElementText(), box);
        }
    }
    if (xml.hasError() || !inPage)
        return std::nullopt;
    return read;
}

// The page's margins: 15 mm all round.
inline constexpr double kPageMargin = 15 / 25.4 * 72;
// How high poppler boxes a word of DejaVu Sans, per point of its size: its ascent and descent,
// 1.164 of the size, less the rounding of the size to whole pixels of the page.
inline constexpr double kWordBoxPerPoint = 1.15;

// Checks that every word of `caption`, and nothing else, stands on the page, in order, whole
// within its margins; gives the words' boxes.
inline std::vector<QRectF> ExpectCaptionWhole(const PageWords& page, const QString& caption) {
    const QStringList wanted = caption.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The caption's words are the page's last ones; the drawing has none.
    std::vector<QRectF> boxes;
    EXPECT_EQ(page.words.size(), static_cast<std::size_t>(wanted.size()));
    const QRectF within(kPageMargin - 0.5, kPageMargin - 0.5,
                        page.page.width() - 2 * kPageMargin + 1,
                        page.page.height() - 2 * kPageMargin + 1);
    for (qsizetype k = 0; k < wanted.size() && k < static_cast<qsizetype>(page.words.size()); ++k) {
        const auto& [text, box] = page.words[static_cast<std::size_t>(k)];
        EXPECT_EQ(text, wanted[k]) << "word " << k;
        EXPECT_TRUE(within.contains(box))
            << text.toStdString() << " at " << box.left() << ".." << box.right() << ", "
            << box.top() << ".." << box.bottom() << " on a page of " << page.page.width() << " x "
            << page.page.height();
        boxes.push_back(box);
    }
    return boxes;
}
