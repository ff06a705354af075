#pragma once
// What the user asked for on the command line.

#include <QString>
#include <QStringList>
#include <optional>

#include "painted_picture.h"
#include "pdf_page.h"
#include "scene.h"

struct CommandLine {
    enum class Mode { Windows, Render, Help, Version };
    Mode mode = Mode::Windows;
    QString renderPath;      // with Render: the picture file to write
    QString scenePath;       // the scene to start from; empty: the panel's start-up texts
    QString horizontalAngle; // texts that override the scene's; empty: not given
    QString verticalAngle;
    QString distance;
    QStringList window;       // left, right, bottom and perhaps top; empty: not given
    bool wholeSphere = false; // --window full: the projection's whole image, centred
    std::optional<TProjection> projection;
    std::optional<double> lensK;   // --lens: the dial's k, which also chooses the lens
    std::optional<double> paniniD; // --panini: Panini's d, which also chooses Panini
    bool smooth = false;           // turns smooth curves on
    bool guides = false;           // turns the guides on
    bool labels = false;           // turns the labels on
    // With Render: the picture's size in pixels, given or the default, and how it is painted.
    int width = 500;
    int height = 500;
    bool sizeGiven = false;
    PictureStyle style;
    QPageSize page;   // with a PDF: its paper; invalid: the locale's usual one
    QString error;    // what was wrong with the words; empty when they were read
    QString helpText; // with Help: the text to print

    // Whether any option changes the scene.
    bool OverridesScene() const {
        return !horizontalAngle.isEmpty() || !verticalAngle.isEmpty() || !distance.isEmpty() ||
               !window.isEmpty() || wholeSphere || projection || lensK || paniniD || smooth ||
               guides || labels;
    }
};

// Reads the program's arguments, the program's own name first. Every option text is checked
// here, so that a bad one is refused before anything is drawn.
CommandLine ParseCommandLine(const QStringList& arguments);

// The scene with the command line's texts and choices put in; a window of three edges gets its top
// derived, and --window full the window of the whole image for the scene's projection and
// distance and the picture's size. Returns why that failed, if it did.
std::optional<QString> ApplyOverrides(const CommandLine& command, Scene& scene);
