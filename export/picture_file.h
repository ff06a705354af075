#pragma once
// Saving the picture to a file, as pixels or as vectors.

#include <QString>
#include <optional>

#include "painted_picture.h"
#include "pdf_page.h"

class TDraw3D;

enum class PictureFormat { Png, Jpeg, Svg, Pdf };

// The format a file name asks for by its extension (case ignored), if any.
std::optional<PictureFormat> PictureFormatOf(const QString& path);

// The extension a name without one gets for the format: ".png", ".jpg", ".svg" or ".pdf".
QString PictureExtension(PictureFormat format);

// The extensions that name a format, for messages: ".png, .jpg, .jpeg, .svg or .pdf".
QString PictureExtensions();

// Why a recorded drawing cannot be painted or written as vectors: more lines than the record
// holds were drawn, and some were left out of it. Nothing when it is whole.
std::optional<QString> IncompleteDrawing(const TPathRecord& drawing);

// Writes a view's picture all at once: PNG or JPEG as its raster in the plain style, else painted
// from `drawing` (by default the view's record) in the style; SVG as that drawing; PDF as that
// drawing on a page. A drawing that is not whole is refused for all but the plain PNG and JPEG. On
// failure the file that was there is left untouched; returns the reason.
std::optional<QString> WritePictureFile(const QString& path, PictureFormat format,
                                        const TDraw3D& view, const PictureStyle& style = {},
                                        const PageOptions& page = {},
                                        const TPathRecord* drawing = nullptr);
