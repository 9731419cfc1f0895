// ViewClass: the view of a document window (its model-to-view transform, view box and
// perspective switch) and the current view through which drawing and projection work.
#pragma once

#include <cstdint>

#include "math/matrix3d.h"
#include "math/pt3d.h"

class ViewClass {
public:
    ViewClass() = default;

    // 1 when the perspective distance is above 0 (perspective on), else 0.
    int16_t IsPerspective() const { return perspDistance > 0.0 ? 1 : 0; }
    void SetPerspective(int16_t on);
    // The absolute perspective (eye) distance.
    double GetPerspectiveDistance() const;

    // The eye and reference (target) points of the view in model space, as perspective drawing
    // uses them: the target is the centre of the view window at depth 0, the eye lies on the
    // line of sight through it at the perspective distance (the depth range when that is 0).
    // distance and depth (when given) receive the eye distance and the depth range. The
    // perspective flag is the caller's view of the perspective state and is not used: the
    // points are the same either way.
    void GetPerspectiveParams(Pt3D* eye, Pt3D* target, double* distance, double* depth,
                              int16_t perspective) const;
    // Takes n points in place into view coordinates (x and y in the view plane, z along the
    // line of sight); in perspective, points in front of the eye plane move towards the centre
    // of the view window. The flag is not used. Answers n.
    int32_t ProjectPoints(int32_t n, Pt3D* points, int16_t flag) const;
    // Runs a view command on a view (null: the current view): 1 redraw, 12 a view step,
    // 25 fit the view to the model.
    static int16_t HandleViewCommand(ViewClass* view, int16_t command);

    // Sets the model-to-view transform, its inverse and the viewing direction (the model-space
    // direction of the view's z axis, towards the viewer). A singular matrix is refused (0).
    int16_t SetViewMatrix(const Matrix3D& matrix);
    // A view-space point in model space (through the inverse view transform).
    Pt3D* ViewToWorld(double x, double y, double z, Pt3D* out) const;
    // True when the view has a positive scale: a pixel rectangle and a view window that both
    // have a width.
    bool IsValid() const;
    // Pixels per view unit (0 for a view that is not valid).
    double GetScale() const;
    // Window pixels of a model point, as doubles, not clamped (through ProjectPoints, so in
    // perspective too). Pixel y grows downwards.
    void WorldToPixelF(const Pt3D* point, double* px, double* py) const;
    // View-plane coordinates (z = 0) of window pixels given as doubles.
    Pt3D* PixelToViewF(double px, double py, Pt3D* out) const;
    // The model point of a window pixel: its view-plane point taken into model space.
    void PixelToModel(double px, double py, double* x, double* y, double* z) const;

    // The subtype byte of the view's header: with 255 the subtype itself, otherwise s when
    // the subtype equals s, else 0.
    uint8_t IsSubType(uint8_t s) const;
    void SetSubType(uint8_t s) { subtype_ = s; }

    Matrix3D viewMatrix;                   // model space to view space
    Matrix3D viewInverse;                  // view space to model space
    Pt3D viewMin = Pt3D(0, 0, -1000);      // view box in view space
    Pt3D viewMax = Pt3D(1000, 1000, 1000);
    double perspDistance = -100.0;         // positive: perspective on
    Pt3D viewDirection = Pt3D(0, 0, 1);    // model-space direction of the view's z axis
    // The pixel rectangle of the view in its window; no width until the window sets it.
    int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;

private:
    uint8_t subtype_ = 0;  // 1-8 standard views, 20 named views
};

// The view drawing projects through; null while no document window is active.
extern ViewClass* gCurrentView;
// The view shown in the active document window; null while none is active.
extern ViewClass* gMainView;
