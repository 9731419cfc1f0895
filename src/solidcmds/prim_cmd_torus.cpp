// The Torus command on the frame of the primitive commands.
#include "solidcmds/prim_cmd_torus.h"

#include <cmath>

#include "base/document_units.h"
#include "curves/tool_opts.h"
#include "shell/program_flags.h"
#include "shell/win_layer.h"
#include "solidcmds/solid_input.h"
#include "solids/primitives/prim_classes.h"
#include "solids/primitives/prim_regen.h"

namespace {

// Makes tori from picks or typed values around two remembered radii, which picks, typed values and
// the public setters all share. Each entry of kSteps bundles one method's field tables with its
// start, pass and picked routines and its typed-value handler, and PrimCmd_RunStep gets the entry
// for the chosen method. Pass routines turn picked points into a torus, and picked routines put
// its values into field order. The handlers go the other way, from field texts to the radii and
// then, unless applyFlag is set, to a torus.
constexpr double kTiny = 1e-6;

// Both sizes are kept as radii, while the fields show diameters: 0.5 here appears as 1.0 in the
// bar. Each crossing between the two needs the factor 2.
double gMajor = 0.5;
double gMinor = 0.125;
int16_t gFirstUse = 1;

// Labels and kinds are parallel tables, paired by index, and the first number of the kSteps entry
// must equal their length.
constexpr uint32_t kCentreLabels[5] = {134, 135, 136, 1364, 1365};
constexpr uint8_t kCentreKinds[5] = {5, 6, 7, 11, 11};
constexpr uint32_t kPointLabels[8] = {134, 135, 136, 150, 151, 152, 1364, 1365};
constexpr uint8_t kPointKinds[8] = {5, 6, 7, 8, 9, 10, 11, 11};
constexpr uint32_t kCornerLabels[6] = {134, 135, 136, 150, 151, 3371};
constexpr uint8_t kCornerKinds[6] = {5, 6, 7, 8, 9, 10};

void CentreStart(double* values) {
    PrimCmd_PutPoint(values, PrimCmd_PlaneOrigin());
    values[3] = 2.0 * gMajor;
    values[4] = 2.0 * gMinor;
}

void PointStart(double* values) {
    PrimCmd_PutPoint(values, PrimCmd_PlaneOrigin());
    // No ring point exists yet, so the vector starts at zero while the diameters already show the
    // remembered sizes.
    values[3] = values[4] = values[5] = 0.0;
    values[6] = 2.0 * gMajor;
    values[7] = 2.0 * gMinor;
}

void CornerStart(double* values) {
    PrimCmd_PutPoint(values, PrimCmd_PlaneOrigin());
    values[3] = values[4] = values[5] = 0.0;
}

SolidClass* CentrePass(PrimPass& pass) {
    if (!PrimCmd_GetPoints(pass, 1, PrimShortInput::kEndWhenNone))
        return nullptr;
    auto* torus = new TorusClass(pass.points[0], gMajor, gMinor);
    PrimCmd_AlignToLockedFace(torus);
    return torus;
}

SolidClass* PointPass(PrimPass& pass) {
    if (!PrimCmd_GetPoints(pass, 2, PrimShortInput::kEndWhenNone))
        return nullptr;
    auto* torus = new TorusClass(pass.points[0], pass.points[1] - pass.points[0]);
    // The constructor gets only the centre and the ring vector, so the tube radius is stored
    // afterwards and the torus rebuilt to take it in.
    torus->Dim[1] = gMinor;
    torus->Regenerate();
    return torus;
}

SolidClass* CornerPass(PrimPass& pass) {
    // The tube radius is picked as the height; it becomes the remembered minor radius.
    if (!SolidInput_PickBaseAndHeight(1369, pass.points, &gMinor, pass.frame))
        return nullptr;
    return new TorusClass(pass.points[0], pass.points[1], gMinor, pass.frame[0], pass.frame[1]);
}

void CentrePicked(SolidClass* torus, double* values) {
    PrimCmd_PutPoint(values, SolidPrim_Point(torus, 0));
    values[3] = 2.0 * gMajor;
    values[4] = 2.0 * gMinor;
}

void PointPicked(SolidClass* torus, double* values) {
    const Pt3D p0 = SolidPrim_Point(torus, 0);
    // The ring radius came from the picked distance, so it is read back from the torus before the
    // diameters are written. A Dim[0] of 2 shows as 4.
    gMajor = torus->Dim[0];
    gMinor = torus->Dim[1];
    PrimCmd_PutPoint(values, p0);
    PrimCmd_PutPoint(values + 3, SolidPrim_Point(torus, 1) - p0);
    values[6] = 2.0 * gMajor;
    values[7] = 2.0 * gMinor;
}

void CornerPicked(SolidClass* torus, double* values) {
    const Pt3D p0 = SolidPrim_Point(torus, 0);
    const Pt3D diagonal = SolidPrim_Point(torus, 2) - p0;
    // The radii the rebuild took from the corners and the height (the diagonal's components
    // are the torus's widths, not its radii).
    gMajor = torus->Dim[0];
    gMinor = torus->Dim[1];
    PrimCmd_PutPoint(values, p0);
    PrimCmd_PutPoint(values + 3, diagonal);
}

// The index is the method number from 0 to 2. The handlers use the same indexes to show their
// fields again, so reordering the entries breaks both uses.
const PrimStepDesc kSteps[3] = {
    {5, kCentreLabels, kCentreKinds, 3, PrimCmd_ApplyTorusCenterValues, 1366, 1363, CentreStart,
     CentrePass, CentrePicked},
    {8, kPointLabels, kPointKinds, 6, PrimCmd_ApplyTorusPointValues, 1367, 1363, PointStart,
     PointPass, PointPicked},
    {6, kCornerLabels, kCornerKinds, 5, PrimCmd_ApplyTorusCornerValues, 1368, 1363, CornerStart,
     CornerPass, CornerPicked},
};

SolidClass* NewCentre() { return new TorusClass(150); }
SolidClass* NewPoint() { return new TorusClass(151); }
SolidClass* NewCorner() {
    SolidClass* torus = new TorusClass(152);
    // Of the three new tori only this one takes the plane's frame, because its corners are
    // measured along the plane's axes.
    PrimCmd_UsePlaneFrame(torus);
    return torus;
}

void FirstRun() {
    const int16_t unit = GetCurrentUnit();
    // Units other than 4 and 5 leave the remembered radii as they are.
    if (unit == 4)
        gMajor = gMinor = UnitsToInches(10.0, 4);
    else if (unit == 5)
        gMajor = gMinor = UnitsToInches(1.0, 5);
}

}  // namespace

void PrimCmd_Torus() {
    static const PrimCmdDesc desc = {
        &gLastTorusSelect, 1, 3, {5026, 5027, 5028}, {1370, 1371, 1372},
        &gFirstUse, FirstRun, PrimCmd_TorusStep,
    };
    PrimCmd_RunCommand(desc);
}

void PrimCmd_TorusStep(int16_t method) {
    // The test keeps the index inside kSteps; any other method does nothing.
    if (method >= 0 && method <= 2)
        PrimCmd_RunStep(kSteps[method]);
}

ZD_PRIM_HANDLER(PrimCmd_ApplyTorusCenterValues) {
    double v[5];
    PrimCmd_ReadFields(texts, 5, v);
    // Signs are dropped, so -4 counts as 4. Typed 4 and 1 give radii 2 and 0.5. The negated
    // comparison below also turns away values that are not numbers.
    v[3] = std::fabs(v[3]);
    v[4] = std::fabs(v[4]);
    // The ring must be wider than the tube: anything else is ignored.
    if (v[3] < kTiny || v[4] < kTiny || !(v[3] > v[4]))
        return;
    gMajor = v[3] / 2.0;
    gMinor = v[4] / 2.0;
    // With applyFlag set the call ends once the radii are remembered: no torus is touched and the
    // fields are not rewritten.
    if (applyFlag)
        return;
    bool isNew = false;
    if (SolidClass* torus = PrimCmd_ApplyTarget(1357, 1358, NewCentre, &isNew)) {
        const Pt3D p(v[0], v[1], v[2]);
        torus->AssignPts(&p, 1);
        // The single point fixes only the centre, so the radii must be in place before the
        // finishing step.
        torus->Dim[0] = gMajor;
        torus->Dim[1] = gMinor;
        PrimCmd_ApplyFinish(torus);
    }
    PrimCmd_ShowStepFields(kSteps[0], v);
}

ZD_PRIM_HANDLER(PrimCmd_ApplyTorusPointValues) {
    double v[8];
    PrimCmd_ReadFields(texts, 8, v);
    const Pt3D vector(v[3], v[4], v[5]);
    // Fields 3 to 5 are the ring vector. When one of them has the focus the vector sets the ring
    // radius, otherwise the typed diameters do.
    const bool vectorEdited = focused >= 3 && focused <= 5;
    const double d1 = v[6], d2 = v[7];
    bool refused = false;
    if (vectorEdited)
        refused = vector.x == 0.0 && vector.y == 0.0 && vector.z == 0.0;
    else
        refused = d1 == 0.0 || d2 == 0.0;
    if (refused || !(d1 > d2)) {
        Win_Beep();
        return;
    }
    if (vectorEdited) {
        gMajor = vector.Length();
        // The old tube radius is compared with the new ring radius. A vector of length 0.1 against
        // a remembered 0.125 gives a tube of 0.025; otherwise half the typed minor diameter is
        // taken.
        gMinor = gMinor >= gMajor ? gMajor / 4.0 : d2 / 2.0;
    } else {
        gMajor = d1 / 2.0;
        gMinor = d2 / 2.0;
    }
    if (applyFlag)
        return;
    const Pt3D p(v[0], v[1], v[2]);
    Pt3D p1 = p + vector;
    bool isNew = false;
    if (SolidClass* torus = PrimCmd_ApplyTarget(1359, 1360, NewPoint, &isNew)) {
        // After a diameter edit the typed vector is not used: the ring point is put on the torus's
        // own X axis, at half the major diameter from the centre.
        if (!vectorEdited)
            p1 = p + Pt3DScaleToLength(torus->XAxis, d1 / 2.0);
        const Pt3D points[2] = {p, p1};
        torus->AssignPts(points, 2);
        torus->Dim[0] = gMajor;
        torus->Dim[1] = gMinor;
        if (PrimCmd_ApplyFinish(torus)) {
            gMajor = torus->Dim[0];
            gMinor = torus->Dim[1];
        }
    }
    // The fields get the vector actually used, which after a diameter edit can differ from the
    // typed one.
    PrimCmd_PutPoint(v + 3, p1 - p);
    v[6] = 2.0 * gMajor;
    v[7] = 2.0 * gMinor;
    PrimCmd_ShowStepFields(kSteps[1], v);
}

ZD_PRIM_HANDLER(PrimCmd_ApplyTorusCornerValues) {
    double v[6];
    PrimCmd_ReadFields(texts, 6, v);
    const Pt3D p(v[0], v[1], v[2]);
    const Pt3D diagonal(v[3], v[4], v[5]);
    // The checks run on the diagonal's components in the plane's frame, since a diagonal lying
    // along the plane has no height there, whatever its world components are.
    const Pt3D c = PrimCmd_VectorToPlane(diagonal);
    if (std::fabs(c.x) < kTiny)
        return PrimCmd_RefuseCornerValue(3356, 3, kSteps[2], v);
    if (std::fabs(c.y) < kTiny)
        return PrimCmd_RefuseCornerValue(3357, 4, kSteps[2], v);
    if (std::fabs(c.z) < kTiny)
        return PrimCmd_RefuseCornerValue(3370, 5, kSteps[2], v);
    // No radii are stored before this return, unlike in the other two handlers, because here they
    // come only from the rebuild.
    if (applyFlag)
        return;
    bool isNew = false;
    if (SolidClass* torus = PrimCmd_ApplyTarget(1361, 1362, NewCorner, &isNew)) {
        const Pt3D top = p + diagonal;
        // The order is first corner, opposite corner on the plane, then the top above it. On the
        // XY plane, with p at the origin and a diagonal of (4, 4, 1), these are (0, 0, 0), (4, 4,
        // 0) and (4, 4, 1).
        const Pt3D points[3] = {p, PrimCmd_FootOnPlane(top), top};
        torus->AssignPts(points, 3);
        // A failed finish leaves the remembered radii alone.
        if (PrimCmd_ApplyFinish(torus)) {
            gMajor = torus->Dim[0];
            gMinor = torus->Dim[1];
        }
    }
    PrimCmd_ShowStepFields(kSteps[2], v);
}

double PrimCmd_TorusMajorRadius() { return gMajor; }
double PrimCmd_TorusMinorRadius() { return gMinor; }
void PrimCmd_SetTorusRadii(double major, double minor) {
    gMajor = major;
    gMinor = minor;
}
void PrimCmd_SetTorusDefaultSizes() { FirstRun(); }
// These values repeat the initial ones at the top and must change together with them.
void PrimCmd_ResetTorus() {
    gMajor = 0.5;
    gMinor = 0.125;
    gFirstUse = 1;
}
