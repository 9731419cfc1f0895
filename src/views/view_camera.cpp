// The camera of a view: the look-at frame, any eye/reference/up camera, the standard
// orientations with their names, the rotation about the view's own axes, and the lookup of a
// standard view from a camera.
#include "views/view_camera.h"

#include <cmath>

#include "base/log.h"
#include "views/view_class.h"
#include "views/view_env.h"

namespace {

constexpr double kGeneral[3] = {0.764351, -0.5124, 0.391424};
constexpr int32_t kNoViewText = 745;

struct StandardView {
    int16_t number;
    Pt3D eye;
    Pt3D eyeAlternate;
    int32_t nameText;
};

const Pt3D kGeneralEye(500 * kGeneral[0], 500 * kGeneral[1], 500 * kGeneral[2]);

const StandardView kViews[] = {
    {1, Pt3D(500, 0, 0), Pt3D(0, 500, 0), 4013},
    {2, Pt3D(0, -500, 0), Pt3D(-500, 0, 0), 1757},
    {3, Pt3D(0, 0, 500), Pt3D(0, 0, 500), 565},
    {4, Pt3D(-500, 0, 0), Pt3D(0, -500, 0), 4012},
    {5, Pt3D(0, 500, 0), Pt3D(500, 0, 0), 4014},
    {6, Pt3D(0, 0, -500), Pt3D(0, 0, -500), 2139},
    {7, Pt3D(500, -500, 500), Pt3D(-500, -500, 500), 567},
    {8, kGeneralEye, kGeneralEye, 568},
    {30, Pt3D(500, 500, 500), Pt3D(-500, 500, 500), 4016},
    {31, Pt3D(500, -500, 500), Pt3D(-500, -500, 500), 4015},
    {32, Pt3D(500, 500, -500), Pt3D(-500, 500, -500), 4018},
    {33, Pt3D(500, -500, -500), Pt3D(-500, -500, -500), 4017},
    {34, Pt3D(-500, 500, 500), Pt3D(500, 500, 500), 4020},
    {35, Pt3D(-500, -500, 500), Pt3D(500, -500, 500), 4019},
    {36, Pt3D(-500, 500, -500), Pt3D(500, 500, -500), 4021},
    {37, Pt3D(-500, -500, -500), Pt3D(500, -500, -500), 4022},
    {39, kGeneralEye, kGeneralEye, 568},
};

const StandardView* FindStandard(int16_t number) {
    for (const StandardView& v : kViews)
        if (v.number == number)
            return &v;
    return nullptr;
}

Pt3D Column(const CameraFrame& f, int i) {
    return Pt3D(f.rotation[0][i], f.rotation[1][i], f.rotation[2][i]);
}

// Stores the camera into the view when the matrix can be inverted; answers whether it could.
int16_t ApplyCamera(ViewClass* view, const Matrix3D& matrix, const Pt3D& eye, const Pt3D& ref,
                    const Pt3D& up, const Pt3D& norm) {
    Matrix3D inverse;
    if (!Matrix3DInverse(&matrix, &inverse))
        return 0;
    view->viewMatrix = matrix;
    view->viewInverse = inverse;
    view->eyePt = eye;
    view->refPt = ref;
    view->upPt = up;
    view->viewNorm = norm;
    return 1;
}

}  // namespace

void CameraFrame::SetLookAt(const Pt3D& direction, const Pt3D& up) {
    Pt3D u = up;
    u.Normalize();  // a zero vector stays zero
    Pt3D f = direction - target;
    distance = static_cast<float>(f.Length());
    f.Normalize();
    if (u.Dot(f) > 0.99)
        u = f.x > 0.99 ? Pt3D(0, 1, 0) : Pt3D(1, 0, 0);
    u = u - f * u.Dot(f);
    u.Normalize();
    const Pt3D r = f.Cross(u);
    const Pt3D n = -f;
    const Pt3D v = n.Cross(r);
    const Pt3D cols[3] = {r, v, n};
    for (int c = 0; c < 3; ++c) {
        rotation[0][c] = cols[c].x;
        rotation[1][c] = cols[c].y;
        rotation[2][c] = cols[c].z;
    }
}

Pt3D CameraFrame::GetColumn(int i) const { return Column(*this, i); }

Pt3D CameraFrame::GetEyeOffset() const { return Column(*this, 2) * -static_cast<double>(distance); }

Matrix3D CameraFrame::ToMatrix() const {
    Matrix3D m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.m[r][c] = rotation[r][c];
    m.SetType(MATRIX_ROTATION);
    return m;
}

int16_t ViewClass::SetCamera(const Pt3D& eye, const Pt3D& reference, const Pt3D& up) {
    CameraFrame frame;
    frame.SetLookAt(reference - eye, up);
    const Pt3D f = -frame.GetBack();
    const Pt3D newEye = reference - f * static_cast<double>(frame.distance);
    Matrix3D matrix = frame.ToMatrix();
    if (reference.x != 0.0 || reference.y != 0.0 || reference.z != 0.0) {
        Matrix3D shift;
        shift.Translate(-reference.x, -reference.y, -reference.z);
        shift.SetType(MATRIX_TRANSLATION);
        matrix = Matrix3DMultiply(&shift, &matrix);
    }
    return ApplyCamera(this, matrix, newEye, reference, frame.GetUp(), f);
}

int16_t ViewClass::SetStandardOrientation(int16_t viewNumber, int16_t alternateAxes) {
    const StandardView* preset = FindStandard(viewNumber);
    if (!preset) {
        LOGGER_Assert("Not implemented!", "display/view", __LINE__);
        return 0;
    }
    const Pt3D eye = alternateAxes ? preset->eyeAlternate : preset->eye;
    const Pt3D up = (viewNumber == 3 || viewNumber == 6) ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1);
    CameraFrame frame;
    frame.SetLookAt(-eye, up);
    const Pt3D ref(0, 0, 0);
    return ApplyCamera(this, frame.ToMatrix(), ref - frame.GetEyeOffset(), ref, frame.GetUp(),
                       -frame.GetBack());
}

void ViewClass::RotateAboutViewAxis(int16_t axis, const Pt3D& point, double angleDegrees) {
    const Pt3D p = Matrix3D::TransformPoint(&viewMatrix, &point);
    Matrix3D rotation;
    if (axis >= 1 && axis <= 3) {
        const Pt3D a(axis == 1 ? 1 : 0, axis == 2 ? 1 : 0, axis == 3 ? 1 : 0);
        MakeAxisRotation(&p, a, angleDegrees, &rotation);
    }
    auto turn = [&](Pt3D q) {
        q = Matrix3D::TransformPoint(&viewMatrix, &q);
        q = Matrix3D::TransformPoint(&rotation, &q);
        return Matrix3D::TransformPoint(&viewInverse, &q);
    };
    const Pt3D eye = turn(eyePt);
    const Pt3D ref = turn(refPt);
    Pt3D up = upPt;
    TransformVectors(1, &up, &viewMatrix);
    TransformVectors(1, &up, &rotation);
    TransformVectors(1, &up, &viewInverse);
    SetCamera(eye, ref, up);
    View_Env().ViewCommand(this, 0);
}

int16_t View_GetStandardViewName(int32_t* nameText, int16_t viewNumber) {
    const StandardView* preset = FindStandard(viewNumber);
    if (!preset)
        return 0;
    if (nameText)
        *nameText = preset->nameText;
    return 1;
}

int16_t View_ClassifyOrientation(const Pt3D& eye, const Pt3D& reference, const Pt3D& up,
                                 int16_t* number, int32_t* nameText) {
    Pt3D d = eye - reference;
    d.Normalize();
    Pt3D u = up - reference;
    u.Normalize();
    int16_t found = -1;
    if (u.x == 0.0 && u.y == 0.0 && u.z == 1.0) {
        if (d.x == -1.0)
            found = 4;
        else if (d.x == 1.0)
            found = 1;
        else if (d.y == -1.0)
            found = 2;
        else if (d.y == 1.0)
            found = 5;
        if (found < 0) {
            const struct {
                Pt3D dir;
                int16_t number;
            } corners[] = {{Pt3D(500, -500, 500), 31},  {Pt3D(500, 500, 500), 30},
                           {Pt3D(500, -500, -500), 33}, {Pt3D(500, 500, -500), 32},
                           {Pt3D(-500, -500, 500), 35}, {Pt3D(-500, 500, 500), 34},
                           {Pt3D(-500, 500, -500), 36}, {Pt3D(-500, -500, -500), 37},
                           {Pt3D(kGeneral[0], kGeneral[1], kGeneral[2]), 39}};
            for (const auto& c : corners) {
                Pt3D n = c.dir;
                n.Normalize();
                if (std::fabs(n.x - d.x) < 1e-6 && std::fabs(n.y - d.y) < 1e-6 &&
                    std::fabs(n.z - d.z) < 1e-6) {
                    found = c.number;
                    break;
                }
            }
        }
    } else if (u.y == 1.0 || u.y == -1.0) {
        if (d.z == 1.0)
            found = 3;
        else if (d.z == -1.0)
            found = 6;
    } else {
        if (d.z == 1.0)
            found = 3;
        else if (d.z == -1.0)
            found = 6;
        else if (d.x == 1.0)
            found = 1;
        else if (d.x == -1.0)
            found = 4;
        else if (d.y == -1.0)
            found = 2;
        else if (d.y == 1.0)
            found = 5;
    }
    int32_t text = kNoViewText;
    if (found > 0)
        View_GetStandardViewName(&text, found);
    if (number)
        *number = found;
    if (nameText)
        *nameText = text;
    return 1;
}
