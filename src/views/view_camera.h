// The look-at frame of a camera: a rotation whose columns are the right, up and back vectors
// (back pointing from the target towards the eye), a target and the eye distance.
#pragma once

#include "math/matrix3d.h"
#include "math/pt3d.h"

struct CameraFrame {
    double rotation[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // row by row
    Pt3D target = Pt3D(0, 0, 0);
    float distance = 1.0f;

    // Builds the frame from a viewing vector (measured from the target) and an up vector; an
    // up within about 8 degrees of the direction becomes (1, 0, 0), or (0, 1, 0) when looking
    // almost along +X. A degenerate camera gives zero axes.
    void SetLookAt(const Pt3D& direction, const Pt3D& up);
    Pt3D GetColumn(int i) const;
    Pt3D GetBack() const { return GetColumn(2); }
    Pt3D GetUp() const { return GetColumn(1); }
    // From the eye to the target: minus the back vector times the distance.
    Pt3D GetEyeOffset() const;
    // The rotation in the upper-left 3 x 3, no translation.
    Matrix3D ToMatrix() const;
};

class ViewClass;

// The camera a perspective picture of the view is drawn from, looking at the view-plane point
// (cx, cy): the eye at the perspective distance from the reference point along the view
// direction, both moved across the view plane until the eye stands over that point.
void View_PerspectiveCameraOver(const ViewClass& view, double cx, double cy, Pt3D* eye,
                                Pt3D* reference);
// The same over the centre of the view window: the eye `ViewClass::ProjectPoints` projects
// from, the camera of the window's perspective frame.
void View_PerspectiveCamera(const ViewClass& view, Pt3D* eye, Pt3D* reference);
// The perspective frame of the view-plane rectangle xmin..xmax, ymin..ymax as the view projects
// it: the camera of `View_PerspectiveCamera` and the frustum's left, right, bottom and top on
// the near plane at nearDist from the eye (an OpenGL frustum), so that every point lands on the
// pixel `ProjectPoints` gives it, off the middle of the window or not.
void View_PerspectiveFrustum(const ViewClass& view, double xmin, double xmax, double ymin,
                             double ymax, double nearDist, double frustum[4], Pt3D* eye,
                             Pt3D* reference);
