#pragma once
// The lines a picture shows, kept as the engine draws them, so that they can be painted again or
// written out as vectors. Fixed storage: recording never allocates; what does not fit is handed
// to a sink when there is one, and otherwise left out, never written past, and said to be.

#include <cstdint>
#include <memory>

#include "path_record.h"

class TDrawnPaths;

// Takes the record's paths when it has no room for more, so that a drawing of any size reaches
// whoever gathers it whole.
class TPathSink {
public:
    // The record is full: these are its paths so far, which it forgets next. Its circles and
    // labels stay in it.
    virtual void TakePaths(const TDrawnPaths& record) = 0;
    // The record was cleared: a new drawing begins.
    virtual void Restart() = 0;

protected:
    ~TPathSink() = default;
};

class TDrawnPaths final : public TPathRecord {
public:
    // Room for about 1,300 boxes of 21 samples an edge, or a grid of 1,000 lines each way with
    // boxes around it; 4 MB, taken once when the record is made.
    static constexpr int kMaxPoints = 262144;
    static constexpr int kMaxPaths = 16384;
    static constexpr int kMaxCircles = 64;
    static constexpr int kMaxLabels = 64;

    TDrawnPaths();
    // A copy holds the same record in storage of its own.
    TDrawnPaths(const TDrawnPaths& other);
    TDrawnPaths& operator=(const TDrawnPaths& other);

    // Forgets every path, circle and label, and tells the sink; what follows belongs to box 0.
    void Clear() {
        pathCount_ = 0;
        pointCount_ = 0;
        full_ = false;
        overflowed_ = false;
        circleCount_ = 0;
        labelCount_ = 0;
        shape_ = 0;
        if (sink_)
            sink_->Restart();
    }
    // Hands the paths to `sink` whenever the record is full, instead of leaving lines out; none:
    // lines that find no room are left out.
    void SetSink(TPathSink* sink) { sink_ = sink; }
    // The box, grid or guides that the paths begun from now on belong to.
    void SetShape(int shape) { shape_ = shape; }
    // Forgets the labels only.
    void ClearLabels() { labelCount_ = 0; }
    // Starts a new path at (x, y): picture column and row, pixel (c, r) at (c, r).
    void Begin(double x, double y, std::uint32_t color);
    // Extends the current path to (x, y).
    void Add(double x, double y);

    // Records a circle centred at (x, y); left out when the record holds kMaxCircles already.
    void AddCircle(double x, double y, double radius, std::uint32_t color);

    // Records a label, its text cut to Label::kMaxText bytes; left out when the record holds
    // kMaxLabels already.
    void AddLabel(const char* text, double x, double y, int sideX, int sideY, double gap,
                  double size, std::uint32_t color);

    int PathCount() const override { return pathCount_; }
    // The points of every path, which follow one another in path order.
    int PointCount() const { return pointCount_; }
    Path PathAt(int i) const override { return paths_[i]; }
    TPoint2D PointAt(int i) const override { return points_[i]; }
    int CircleCount() const override { return circleCount_; }
    const Circle& CircleAt(int i) const override { return circles_[i]; }
    int LabelCount() const override { return labelCount_; }
    const Label& LabelAt(int i) const override { return labels_[i]; }
    // Whether anything drawn since Clear found no room and was left out.
    bool Overflowed() const override { return overflowed_; }

private:
    // Gives the sink every path so far and starts empty.
    void HandOver();

    std::unique_ptr<Path[]> paths_;
    std::unique_ptr<TPoint2D[]> points_;
    int pathCount_ = 0;
    int pointCount_ = 0;
    bool full_ = false; // the current path found no room; its further points are dropped
    bool overflowed_ = false;
    int shape_ = 0;
    TPathSink* sink_ = nullptr;
    Circle circles_[kMaxCircles];
    int circleCount_ = 0;
    Label labels_[kMaxLabels];
    int labelCount_ = 0;
};
