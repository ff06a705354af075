#pragma once
// How far a drawing of many grids and boxes has come, told between one and the next, where
// the drawing may be stopped. The drawing of one box alone tells nothing.

#include <exception>

class TDrawProgress {
public:
    // `done` of the drawing's `total` grids and boxes (and guides) are drawn. Throws
    // TDrawingCancelled to stop the drawing there.
    virtual void Drawn(int done, int total) = 0;

protected:
    ~TDrawProgress() = default;
};

// A drawing stopped at the user's wish: no fault, and nothing to show but the drawing's end.
class TDrawingCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The drawing was cancelled"; }
};
