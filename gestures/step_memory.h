#pragma once
// The memory the undo history holds. Steps share the boxes and grids they did not change, so
// their bytes are counted by identity: each list of pointers and each item once, however many
// steps hold it, and each step's own texts apiece.

#include <QString>
#include <cstddef>
#include <unordered_map>

#include "scene.h"

class TStepMemory {
public:
    // Counts what the scene holds, while it is held.
    void Hold(const Scene& scene);
    // Stops counting what Hold counted for this scene, whose lists must be those it held.
    void Release(const Scene& scene);
    // Counts bytes that belong to one holder alone, such as a step's own size.
    void Add(std::size_t bytes) { bytes_ += bytes; }
    void Remove(std::size_t bytes) { bytes_ -= bytes; }
    // The bytes held now.
    std::size_t Bytes() const { return bytes_; }

    // While quiet, undoing and redoing a step only moves the history, as when it is rebuilt.
    bool quiet = false;

private:
    template <typename T> void HoldList(const platform::SharedList<T>& list);
    template <typename T> void ReleaseList(const platform::SharedList<T>& list);
    // Counts one more holder of `block`; true when it is the first.
    bool HoldBlock(const void* block);
    // Counts one holder fewer of `block`; true when it was the last.
    bool ReleaseBlock(const void* block);

    std::unordered_map<const void*, std::size_t> holders_;
    std::size_t bytes_ = 0;
};

// The bytes a text's characters take beside the text itself.
std::size_t TextBytes(const QString& text);
