// libFuzzer target for the scene reader: no input may crash it, every input is either read as a
// scene or refused with a reason, and a scene read is written back to the same scene.

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray contents(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const SceneReading reading = ParseScene(contents);
    if (reading.scene.has_value() == !reading.error.isEmpty())
        std::abort(); // a scene and a reason, or neither
    if (reading.scene) {
        const SceneReading again = ParseScene(SceneJson(*reading.scene));
        if (!again.scene || !(*again.scene == *reading.scene))
            std::abort();
    }
    return 0;
}
