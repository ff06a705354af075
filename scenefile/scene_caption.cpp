#include "scene_caption.h"

QString SceneCaption(const Scene& scene) {
    return QStringLiteral("Horizont. Angle %1°, Vertical angle %2°, Center Dist. %3; x %4 to %5, "
                          "y %6 to %7; %8")
        .arg(scene.horizontalAngle.trimmed(), scene.verticalAngle.trimmed(),
             scene.centerDistance.trimmed(), scene.left.trimmed(), scene.right.trimmed(),
             scene.bottom.trimmed(), scene.top.trimmed(),
             QString::fromLatin1(ProjectionName(scene.projection)));
}
