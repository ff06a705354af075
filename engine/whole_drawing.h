#pragma once
// A drawing of any size gathered whole: the paths the engine's record hands over whenever it is
// full, followed by what the record holds at the end. It takes memory as it gathers, which is
// what a file of the whole drawing needs; the screen's drawing does without it.

#include <vector>

#include "drawn_paths.h"

class TWholeDrawing final : public TPathRecord, private TPathSink {
public:
    // Gathers what `record` draws from now on, for as long as this lives.
    explicit TWholeDrawing(TDrawnPaths& record);
    ~TWholeDrawing();
    TWholeDrawing(const TWholeDrawing&) = delete;
    TWholeDrawing& operator=(const TWholeDrawing&) = delete;

    int PathCount() const override { return static_cast<int>(paths_.size()) + record_.PathCount(); }
    Path PathAt(int i) const override;
    TPoint2D PointAt(int i) const override;
    int CircleCount() const override { return record_.CircleCount(); }
    const Circle& CircleAt(int i) const override { return record_.CircleAt(i); }
    int LabelCount() const override { return record_.LabelCount(); }
    const Label& LabelAt(int i) const override { return record_.LabelAt(i); }
    bool Overflowed() const override { return record_.Overflowed(); }

private:
    void TakePaths(const TDrawnPaths& record) override;
    void Restart() override;

    TDrawnPaths& record_;
    std::vector<Path> paths_; // handed over so far, their points indexed in points_
    std::vector<TPoint2D> points_;
};
