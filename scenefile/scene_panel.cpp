#include "scene_panel.h"

#include <QLineEdit>
#include <utility>

#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "field_text.h"

namespace {

using EditMember = QLineEdit* TControl_Panel::*;
using TextMember = QString Scene::*;

// The row is the index into Scene::vertices() and the column the coordinate, so the order matters:
// [5][1] is EditBc2 and pairs with vertices()[5][1].
constexpr EditMember kVertexFields[8][3] = {
    {&TControl_Panel::EditA1, &TControl_Panel::EditA2, &TControl_Panel::EditA3},
    {&TControl_Panel::EditB1, &TControl_Panel::EditB2, &TControl_Panel::EditB3},
    {&TControl_Panel::EditC1, &TControl_Panel::EditC2, &TControl_Panel::EditC3},
    {&TControl_Panel::EditD1, &TControl_Panel::EditD2, &TControl_Panel::EditD3},
    {&TControl_Panel::EditAc1, &TControl_Panel::EditAc2, &TControl_Panel::EditAc3},
    {&TControl_Panel::EditBc1, &TControl_Panel::EditBc2, &TControl_Panel::EditBc3},
    {&TControl_Panel::EditCc1, &TControl_Panel::EditCc2, &TControl_Panel::EditCc3},
    {&TControl_Panel::EditDc1, &TControl_Panel::EditDc2, &TControl_Panel::EditDc3},
};

// One entry here carries a text both ways; a field left out would be neither saved nor restored.
constexpr struct {
    EditMember field;
    TextMember text;
} kOtherFields[] = {
    {&TControl_Panel::EditAlfa, &Scene::horizontalAngle},
    {&TControl_Panel::EditBeta, &Scene::verticalAngle},
    {&TControl_Panel::EditD, &Scene::centerDistance},
    {&TControl_Panel::EditX1, &Scene::left},
    {&TControl_Panel::EditX2, &Scene::right},
    {&TControl_Panel::EditY1, &Scene::bottom},
    {&TControl_Panel::EditY2, &Scene::top},
};

} // namespace

Scene TakeScene(const TControl_Panel& panel, const TDraw3D& view) {
    Scene scene;
    const SceneShapes& shapes = panel.Shapes();
    scene.boxes = shapes.boxes;
    scene.current = shapes.current;
    scene.grids = shapes.grids;
    // Only a text that differs is written: the boxes stay shared with the panel's otherwise.
    const VertexTexts kept = std::as_const(scene).vertices();
    for (int v = 0; v < 8; ++v)
        for (int c = 0; c < 3; ++c) {
            const QString text = (panel.*kVertexFields[v][c])->text();
            if (text != kept[v][c])
                scene.vertices()[v][c] = text;
        }
    for (const auto& other : kOtherFields)
        scene.*other.text = (panel.*other.field)->text();
    scene.projection = view.Projection;
    scene.smooth = view.Smooth;
    scene.guides = view.Guides;
    scene.labels = view.Labels;
    scene.lensK = view.LensK;
    scene.paniniD = view.PaniniD;
    return scene;
}

void PutScene(TControl_Panel& panel, TDraw3D& view, const Scene& scene) {
    // The braces fill SceneShapes by position, so their order must follow its members.
    panel.SetShapes({scene.boxes, scene.current, scene.grids});
    for (int v = 0; v < 8; ++v)
        for (int c = 0; c < 3; ++c)
            platform::WriteFieldText(*(panel.*kVertexFields[v][c]), scene.vertices()[v][c]);
    for (const auto& other : kOtherFields)
        platform::WriteFieldText(*(panel.*other.field), scene.*other.text);
    view.Projection = scene.projection;
    view.Smooth = scene.smooth;
    view.Guides = scene.guides;
    view.Labels = scene.labels;
    view.LensK = scene.lensK;
    view.PaniniD = scene.paniniD;
}
