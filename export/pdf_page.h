#pragma once
// The picture on a page: as a PDF document or on a printer's page, its lines as vectors.

#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include "painted_picture.h"
#include "path_record.h"

class QPainter;
class QRectF;

// What a page holds besides the drawing.
struct PageOptions {
    QPageSize size;  // an invalid size: the locale's usual paper, A4 or Letter
    QString caption; // a line under the picture; empty: none
};

// The paper of the locale's usual kind: Letter where the locale measures in inches, else A4.
QPageSize DefaultPageSize();

// Portrait for a picture taller than wide or square, landscape for a wide one, with margins of
// 15 mm all round.
QPageLayout PageLayoutFor(const QPageSize& size, int width, int height);

// Paints the recorded drawing of a width x height picture centred in `area` (the painter's
// units), as large as it fits above the caption, its lines as wide as on the picture; the caption
// in one line under it.
void PaintOnPage(QPainter& painter, const QRectF& area, const TPathRecord& drawn, int width,
                 int height, const PictureStyle& style, const QString& caption);

// A PDF document of one page with the drawing on it.
QByteArray PdfDocument(const TPathRecord& drawn, int width, int height, const PictureStyle& style,
                       const PageOptions& page);
