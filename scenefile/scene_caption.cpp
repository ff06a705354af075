/*
 * Puts a scene's view settings into one line of text; the projection part can also be had on its
 * own.
 */
#include "scene_caption.h"

#include "number_text.h"

QString ProjectionText(TProjection projection, double lensK, double paniniD) {
    QString text = QString::fromLatin1(ProjectionName(projection));
    // + 0.0 makes -0 the plain 0 that the slider shows.
    const auto number = [](double value) {
        return QString::fromStdString(platform::RoundedText(value + 0.0, 3));
    };
    if (projection == TProjection::Lens)
        text += QStringLiteral(" k = ") + number(lensK);
    else if (projection == TProjection::Panini)
        text += QStringLiteral(" d = ") + number(paniniD);
    return text;
}

QString SceneCaption(const Scene& scene) {
    // One arg call fills all eight places, so a "%1" inside a field's text is not taken for a
    // place to fill, as it would be in a chain of calls.
    return QStringLiteral("Horizont. Angle %1°, Vertical angle %2°, Center Dist. %3; x %4 to %5, "
                          "y %6 to %7; %8")
        .arg(scene.horizontalAngle.trimmed(), scene.verticalAngle.trimmed(),
             scene.centerDistance.trimmed(), scene.left.trimmed(), scene.right.trimmed(),
             scene.bottom.trimmed(), scene.top.trimmed(),
             ProjectionText(scene.projection, scene.lensK, scene.paniniD));
}
