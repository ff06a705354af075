#include "step_memory.h"

namespace {

// The bytes an item shared through a list takes: itself, its share count and its texts'
// characters.
constexpr std::size_t kShareCountBytes = 16;

std::size_t ItemBytes(const SceneBox& box) {
    std::size_t bytes = sizeof(SceneBox) + kShareCountBytes;
    for (const auto& vertex : box.vertices)
        for (const QString& text : vertex)
            bytes += TextBytes(text);
    return bytes;
}

std::size_t ItemBytes(const SceneGrid& grid) {
    return sizeof(SceneGrid) + kShareCountBytes + TextBytes(grid.at) + TextBytes(grid.spacing);
}

// The characters of the scene's own texts, those outside its lists.
std::size_t OwnTextBytes(const Scene& scene) {
    return TextBytes(scene.horizontalAngle) + TextBytes(scene.verticalAngle) +
           TextBytes(scene.centerDistance) + TextBytes(scene.left) + TextBytes(scene.right) +
           TextBytes(scene.bottom) + TextBytes(scene.top);
}

} // namespace

std::size_t TextBytes(const QString& text) {
    // Characters and the terminating null, after the header of the allocation.
    return text.capacity() > 0 ? sizeof(QArrayData) +
                                     (static_cast<std::size_t>(text.capacity()) + 1) * sizeof(QChar)
                               : 0;
}

bool TStepMemory::HoldBlock(const void* block) {
    return ++holders_[block] == 1;
}

bool TStepMemory::ReleaseBlock(const void* block) {
    const auto found = holders_.find(block);
    if (--found->second > 0)
        return false;
    holders_.erase(found);
    return true;
}

// The items of a list already held were counted with it: they stay as they are while the list
// is shared, since writing to a shared list copies it first.
template <typename T> void TStepMemory::HoldList(const platform::SharedList<T>& list) {
    if (!list.Storage() || !HoldBlock(list.Storage()))
        return;
    bytes_ += list.StorageBytes();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (HoldBlock(list.Item(i)))
            bytes_ += ItemBytes(list[i]);
}

template <typename T> void TStepMemory::ReleaseList(const platform::SharedList<T>& list) {
    if (!list.Storage() || !ReleaseBlock(list.Storage()))
        return;
    bytes_ -= list.StorageBytes();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (ReleaseBlock(list.Item(i)))
            bytes_ -= ItemBytes(list[i]);
}

void TStepMemory::Hold(const Scene& scene) {
    bytes_ += OwnTextBytes(scene);
    HoldList(scene.boxes);
    HoldList(scene.grids);
}

void TStepMemory::Release(const Scene& scene) {
    bytes_ -= OwnTextBytes(scene);
    ReleaseList(scene.boxes);
    ReleaseList(scene.grids);
}
