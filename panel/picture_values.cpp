#include "picture_values.h"

#include <vector>

#include "Graph3d_2005.h"
#include "image_view.h"
#include "label_painter.h"

void DrawPictureValues(TDraw3D& view, const TPictureValues& values, bool paintLabels) {
    const DrawnShapes* const shapes = values.shapes.get();
    const bool alone = !shapes || (shapes->boxes.size() == 1 && shapes->grids.empty() &&
                                   shapes->boxColors[0] == EngineColor(QColor(255, 0, 0)));
    // The current box comes from the fields, read at Start; the others were read when the scene
    // changed.
    std::vector<TBox> boxes;
    const std::uint32_t red = EngineColor(QColor(255, 0, 0));
    TDraw3D::TSceneView scene;
    scene.boxes = &values.box;
    scene.boxCount = 1;
    scene.boxColors = &red;
    scene.named = 0;
    if (!alone) {
        boxes = shapes->boxes;
        boxes[static_cast<std::size_t>(shapes->current)] = values.box;
        scene.boxes = boxes.data();
        scene.boxCount = static_cast<int>(boxes.size());
        scene.grids = shapes->grids.data();
        scene.gridColors = shapes->gridColors.data();
        scene.gridCount = static_cast<int>(shapes->grids.size());
        scene.boxColors = shapes->boxColors.data();
        scene.named = shapes->current;
    }
    // A shape that cannot be drawn faults before the picture is cleared, so that it stays.
    view.CheckScene(scene);
    view.Red = 255;
    view.Green = 0;
    view.Blue = 0;
    view.Distance = values.distance;
    view.X1 = values.x1;
    view.X2 = values.x2;
    view.Y1 = values.y1;
    view.Y2 = values.y2;
    view.ClearImage(255, 255, 255);
    view.SetWindow(view.X1, view.X2, view.Y1, view.Y2);
    view.SetViewpoint(view.Eye, values.alfa, values.beta, view.Distance);
    if (alone)
        view.DrawBox(values.box, view.Red, view.Green, view.Blue);
    else
        view.DrawScene(scene);
    // Every drawing of a raster that is shown or saved passes here, from the button, a gesture,
    // undo, a menu choice, a new size of the picture, --render or a picture saved at another
    // size: the names go onto the raster here, so that the screen, the PNG and the clipboard
    // show them alike.
    if (paintLabels && view.Labels)
        PaintLabels(view.Image->Picture(), view.Drawn);
}
