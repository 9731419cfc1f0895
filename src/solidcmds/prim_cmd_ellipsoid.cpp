// The Ellipsoid command on the frame of the primitive commands. A pass without a point is
// asked again: only a break ends the command.
#include "solidcmds/prim_cmd_ellipsoid.h"

#include <cmath>

#include "base/document_units.h"
#include "curves/tool_opts.h"
#include "shell/program_flags.h"
#include "solidcmds/solid_input.h"
#include "solids/primitives/prim_classes.h"
#include "solids/primitives/prim_regen.h"

namespace {

// Creates and edits ellipsoids by three methods, each described by a row of kSteps that the shared
// step loop runs. Picked points go through a pass function that builds the solid, and the matching
// picked function then copies the result into gValues and the bar. Typed values go through the
// Apply handlers, which check the sizes first, remember them, and with applyFlag clear also change
// the bar's solid or make a new one. Full sizes and semi-axes are both in use here, so factors of
// two appear wherever gValues.sizes meets Dim.
constexpr double kTiny = 1e-6;

PrimEllipsoidValues gValues;
int16_t gFirstUse = 1;

constexpr uint32_t kCentreLabels[6] = {134, 135, 136, 2053, 2054, 2055};
constexpr uint8_t kCentreKinds[6] = {5, 6, 7, 11, 11, 11};
constexpr uint32_t kAxisLabels[8] = {134, 135, 136, 150, 151, 152, 1160, 1161};
constexpr uint8_t kAxisKinds[8] = {5, 6, 7, 8, 9, 10, 11, 11};
constexpr uint32_t kCornerLabels[6] = {134, 135, 136, 150, 151, 152};
constexpr uint8_t kCornerKinds[6] = {5, 6, 7, 8, 9, 10};

Pt3D Vector() { return Pt3D(gValues.vector[0], gValues.vector[1], gValues.vector[2]); }
void SetVector(const Pt3D& v) {
    gValues.vector[0] = v.x;
    gValues.vector[1] = v.y;
    gValues.vector[2] = v.z;
}

void CentreStart(double* values) {
    PrimCmd_PutPoint(values, PrimCmd_PlaneOrigin());
    for (int k = 0; k < 3; ++k)
        values[3 + k] = gValues.sizes[k];
}

void AxisStart(double* values) {
    PrimCmd_PutPoint(values, PrimCmd_PlaneOrigin());
    // The corner method stores its diagonal in the same remembered vector, so the last one from
    // either method is shown here.
    PrimCmd_PutPoint(values + 3, Vector());
    values[6] = gValues.semiAxes[0];
    values[7] = gValues.semiAxes[1];
}

void CornerStart(double* values) {
    PrimCmd_PutPoint(values, PrimCmd_PlaneOrigin());
    PrimCmd_PutPoint(values + 3, Vector());
}

SolidClass* CentrePass(PrimPass& pass) {
    // With this rule a missing point leaves gBreakFlag clear, so the null return makes the step
    // loop ask again.
    if (!PrimCmd_GetPoints(pass, 1, PrimShortInput::kRepeat))
        return nullptr;
    const double* s = gValues.sizes;
    // The constructor takes semi-axes: a remembered size of 3 is passed as 1.5.
    return new EllipsoidClass(pass.points[0], s[0] / 2.0, s[1] / 2.0, s[2] / 2.0);
}

SolidClass* AxisPass(PrimPass& pass) {
    if (!PrimCmd_GetPoints(pass, 2, PrimShortInput::kRepeat))
        return nullptr;
    // The picked points give the first semi-axis as a vector from the centre; the other two
    // lengths come from the remembered values.
    return new EllipsoidClass(pass.points[0], pass.points[1] - pass.points[0],
                              gValues.semiAxes[0], gValues.semiAxes[1]);
}

SolidClass* CornerPass(PrimPass& pass) {
    // The picked height becomes the remembered size Z.
    if (!SolidInput_PickBaseAndHeight(2058, pass.points, &gValues.sizes[2], pass.frame))
        return nullptr;
    return new EllipsoidClass(pass.points[0], pass.points[1], pass.points[2], pass.frame);
}

void CentrePicked(SolidClass* solid, double* values) {
    PrimCmd_PutPoint(values, SolidPrim_Point(solid, 0));
    for (int k = 0; k < 3; ++k) {
        gValues.sizes[k] = 2.0 * solid->Dim[k];
        values[3 + k] = gValues.sizes[k];
    }
}

void AxisPicked(SolidClass* solid, double* values) {
    const Pt3D p0 = SolidPrim_Point(solid, 0);
    SetVector(SolidPrim_Point(solid, 1) - p0);
    PrimCmd_PutPoint(values, p0);
    PrimCmd_PutPoint(values + 3, Vector());
}

void CornerPicked(SolidClass* solid, double* values) {
    PrimCmd_PutPoint(values, SolidPrim_Point(solid, 0));
    // Dim holds half sizes along the work plane's axes, while the bar shows a world vector. Dim 1,
    // 2, 3 on a plane with the world axes becomes 2, 4, 6; on a turned plane the components are
    // converted.
    SetVector(PrimCmd_VectorFromPlane(
        Pt3D(2.0 * solid->Dim[0], 2.0 * solid->Dim[1], 2.0 * solid->Dim[2])));
    PrimCmd_PutPoint(values + 3, Vector());
}

// Row order is the method number. The number after the kinds is the field that gets the focus: the
// first size, the first semi-axis field, and for corners the first coordinate of the point.
const PrimStepDesc kSteps[3] = {
    {6, kCentreLabels, kCentreKinds, 3, PrimCmd_ApplyEllipsoidCenterValues, 2056, 5605,
     CentreStart, CentrePass, CentrePicked},
    {8, kAxisLabels, kAxisKinds, 6, PrimCmd_ApplyEllipsoidAxisValues, 2057, 5605, AxisStart,
     AxisPass, AxisPicked},
    {6, kCornerLabels, kCornerKinds, 0, PrimCmd_ApplyEllipsoidCornerValues, 2058, 5605,
     CornerStart, CornerPass, CornerPicked},
};

SolidClass* NewCentre() { return new EllipsoidClass(163); }
SolidClass* NewAxis() { return new EllipsoidClass(164); }
SolidClass* NewCorner() { return new EllipsoidClass(165); }

void FirstRun() {
    const int16_t unit = GetCurrentUnit();
    double size = 0.0;
    if (unit == 4)
        size = UnitsToInches(10.0, 4);
    else if (unit == 5)
        size = UnitsToInches(1.0, 5);
    // Units other than 4 and 5 leave size at 0, and the remembered values stay as they are.
    if (size <= 0.0)
        return;
    for (int k = 0; k < 3; ++k)
        gValues.sizes[k] = gValues.vector[k] = size;
    gValues.semiAxes[0] = gValues.semiAxes[1] = size;
}

}  // namespace

void PrimCmd_Ellipsoid() {
    static const PrimCmdDesc desc = {
        &gLastEllipsoidSelect, 0, 3, {5010, 5011, 5012}, {2086, 2087, 2088},
        &gFirstUse, FirstRun, PrimCmd_EllipsoidStep,
    };
    PrimCmd_RunCommand(desc);
}

void PrimCmd_EllipsoidStep(int16_t method) {
    if (method >= 0 && method <= 2)
        PrimCmd_RunStep(kSteps[method]);
}

ZD_PRIM_HANDLER(PrimCmd_ApplyEllipsoidCenterValues) {
    double v[6];
    PrimCmd_ReadFields(texts, 6, v);
    // A negative size counts by its magnitude: -3 becomes 3 in v itself, so the bar later shows 3.
    // All three sizes are checked before any is remembered, so a refusal changes nothing.
    for (int k = 3; k < 6; ++k) {
        v[k] = std::fabs(v[k]);
        if (v[k] < kTiny)
            return;  // refused silently
    }
    for (int k = 0; k < 3; ++k)
        gValues.sizes[k] = v[3 + k];
    if (applyFlag)
        return;
    bool isNew = false;
    // This call records the undo step, so it must come before the points and Dim are changed.
    if (SolidClass* solid = PrimCmd_ApplyTarget(1344, 1345, NewCentre, &isNew)) {
        const Pt3D p(v[0], v[1], v[2]);
        solid->AssignPts(&p, 1);
        for (int k = 0; k < 3; ++k)
            solid->Dim[k] = v[3 + k] / 2.0;
        PrimCmd_ApplyFinish(solid);
    }
    PrimCmd_ShowStepFields(kSteps[0], v);
}

ZD_PRIM_HANDLER(PrimCmd_ApplyEllipsoidAxisValues) {
    double v[8];
    PrimCmd_ReadFields(texts, 8, v);
    // Semi-axes below the least size, negative ones included, are refused silently; the axis
    // vector is left to the rebuild.
    if (!(v[6] >= kTiny) || !(v[7] >= kTiny))
        return;
    gValues.semiAxes[0] = v[6];
    gValues.semiAxes[1] = v[7];
    if (applyFlag)
        return;
    bool isNew = false;
    if (SolidClass* solid = PrimCmd_ApplyTarget(1346, 1347, NewAxis, &isNew)) {
        const Pt3D p(v[0], v[1], v[2]);
        // The typed vector is relative to the centre but the solid stores points: centre (1,0,0)
        // with vector 2, 0, 0 gives (3,0,0) as the second point.
        const Pt3D points[2] = {p, p + Pt3D(v[3], v[4], v[5])};
        solid->AssignPts(points, 2);
        // Only the second and third semi-axes are written; Dim[0] is left to the rebuild, which
        // has the two points.
        solid->Dim[1] = v[6];
        solid->Dim[2] = v[7];
        PrimCmd_ApplyFinish(solid);
    }
    PrimCmd_ShowStepFields(kSteps[1], v);
}

ZD_PRIM_HANDLER(PrimCmd_ApplyEllipsoidCornerValues) {
    double v[6];
    PrimCmd_ReadFields(texts, 6, v);
    const Pt3D p(v[0], v[1], v[2]);
    const Pt3D diagonal(v[3], v[4], v[5]);
    // The checks use the components along the plane's axes, since those are the box's sides. On a
    // plane whose normal is world X, the diagonal 0, 2, 3 has no height and is refused although
    // two typed values are not zero.
    const Pt3D c = PrimCmd_VectorToPlane(diagonal);
    if (std::fabs(c.x) < kTiny)
        return PrimCmd_RefuseCornerValue(3356, 3, kSteps[2], v);
    if (std::fabs(c.y) < kTiny)
        return PrimCmd_RefuseCornerValue(3357, 4, kSteps[2], v);
    if (std::fabs(c.z) < kTiny)
        return PrimCmd_RefuseCornerValue(3360, 5, kSteps[2], v);
    // Remembered as typed, in world components, and only after all three checks have passed.
    SetVector(diagonal);
    if (applyFlag)
        return;
    bool isNew = false;
    if (SolidClass* solid = PrimCmd_ApplyTarget(1348, 1349, NewCorner, &isNew)) {
        const Pt3D top = p + diagonal;
        // The order is first corner, opposite base corner, top corner. No Dim is set here, so the
        // rebuild has to take the sizes from these points.
        const Pt3D points[3] = {p, PrimCmd_FootOnPlane(top), top};
        solid->AssignPts(points, 3);
        PrimCmd_ApplyFinish(solid);
    }
    PrimCmd_ShowStepFields(kSteps[2], v);
}

PrimEllipsoidValues PrimCmd_EllipsoidValues() { return gValues; }
void PrimCmd_SetEllipsoidValues(const PrimEllipsoidValues& values) { gValues = values; }
// Runs the same code as the first use but does not clear gFirstUse, so the first run of the
// command still applies it again.
void PrimCmd_SetEllipsoidDefaultSizes() { FirstRun(); }
void PrimCmd_ResetEllipsoid() {
    gValues = PrimEllipsoidValues{};
    gFirstUse = 1;
}
