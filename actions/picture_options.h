#pragma once
// How to save a picture, asked once its file's name, and so its format, is chosen: its size and
// lines for pixels and vectors, its paper and caption for a page. The choices beyond the size are
// remembered for the next time.

#include <QSize>
#include <optional>

#include "painted_picture.h"
#include "pdf_page.h"
#include "picture_file.h"

class QWidget;

struct PictureChoice {
    QSize size;          // the picture's size in pixels
    PictureStyle style;  // its lines
    QPageSize page;      // with a PDF: the paper
    bool caption = true; // with a PDF: the scene in a line under the picture
};

// The choices remembered, for a picture of this size.
PictureChoice RememberedPictureChoice(QSize pictureSize);

// Asks with a modal dialog over `parent`, starting from `choice`; nothing when cancelled. What is
// asked depends on the format: a PNG's or JPEG's size, antialiasing and line width; an SVG's size
// and line width; a PDF's paper, caption and line width. The choices made are remembered.
std::optional<PictureChoice> AskPictureChoice(QWidget* parent, PictureFormat format,
                                              const PictureChoice& choice);
