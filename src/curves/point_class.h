// PointClass: the point entity (type 8), one position drawn as a marker; by subtype also the
// hidden controllers that keep child points up to date (curve-plane intersections, points
// along a curve, a grid on a surface) and the two layer buttons.
#pragma once

#include "curves/curve_class.h"

constexpr uint8_t POINT_PLAIN = 0;
constexpr uint8_t POINT_CURVE_PLANE = 20;
constexpr uint8_t POINT_ALONG_CURVE = 21;
constexpr uint8_t POINT_NEXT_LAYER = 50;
constexpr uint8_t POINT_PREVIOUS_LAYER = 51;
constexpr uint8_t POINT_SURFACE_GRID = 52;
constexpr uint8_t POINT_GL_PLAIN = 53;

// Link kinds of the controllers' parents and children.
constexpr uint8_t LINK_POINT_INTERSECT = 24;
constexpr uint8_t LINK_POINT_ALONG = 42;

// The marker style of new points (10 plus, 11 cross, 12 circle, 13 square, other circle and
// cross); 10 at start.
extern int16_t gDefaultPointStyle;

class PointClass : public CurveClass {
public:
    // Subtype 0, the default point style, no position.
    PointClass();
    ~PointClass() override = default;
    // A new point at p (when given), Changed; null when memory cannot be had.
    static PointClass* PointClassAt(const Pt3D* p);

    // Points keep the category of their type code, as the record frame reads and writes them
    // (no edge id block).
    int16_t GetCategory() override { return EntData::GetCategory(); }
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    void GetExtents(int16_t mode, Pt3D* min, Pt3D* max) override;
    EntData* CloneTransformed(const Matrix3D* transform) override;
    int16_t Changed() override;
    void DrawGeometry(int16_t mode) override;
};

// Makes the owner's children of the link kind match the n points: existing children moved,
// new ones made and linked, surplus ones marked deleted (n = 0: deleted and unlinked).
void SyncLinkedPoints(EntData* owner, const Pt3D* points, int32_t n, uint8_t kind, int16_t draw);
// Draws a layer button centred on the window pixel.
void DrawLayerButton(int16_t x, int16_t y, int16_t subtype, int16_t mode);
// The click test of layer buttons and hot buttons: 1 when a button took the click.
int16_t ClickLayerButton(int16_t x, int16_t y);
