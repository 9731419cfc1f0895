// The Cylinder and Cone commands on the frame of the primitive commands.
#include "solidcmds/prim_cmd_cylcone.h"

#include <cmath>

#include "base/document_units.h"
#include "curves/tool_opts.h"
#include "math/point_geometry.h"
#include "shell/program_flags.h"
#include "solidcmds/solid_input.h"
#include "solids/primitives/prim_classes.h"
#include "solids/primitives/prim_regen.h"

namespace {

// Builds cylinders and cones by three methods (centre, axis, corner), with one set of functions
// serving both through a family index: 0 for cylinder, 1 for cone. In a step, the start function
// fills the entry bar, the pass function turns points into a solid, and the picked function writes
// that solid's values back to the bar. Typed values arrive through the Apply functions, which
// check and remember them and then, unless applyFlag is set, change the bar's solid or create one.
// gValues links the two paths: a typed size shapes the next picked solid.
constexpr double kTiny = 1e-6;

// What tells the two commands apart.
struct Family {
    bool cone;
    uint8_t baseKind;               // 140 cylinder, 160 cone
    uint32_t prompts[3];
    uint32_t cornerPrompt;          // handed to the base-and-height input
    uint32_t pickUndo;
    // Both arrays are indexed by method. The first names the undo step when the bar's solid is
    // changed, the second when a new solid is made.
    uint32_t changeTexts[3], createTexts[3];
};

// The row order is the family index and must agree with gValues, gFirstUse, kHandlers and kMakers.
constexpr Family kFamilies[2] = {
    {false, 140, {1093, 1094, 1095}, 3359, 1092, {1086, 1088, 1090}, {1087, 1089, 1091}},
    {true, 160, {1079, 1080, 1081}, 1082, 1078, {1072, 1074, 1076}, {1073, 1075, 1077}},
};

// Radii are stored here while the centre and axis fields show diameters, so values are doubled on
// the way to the bar and halved on the way back.
PrimCylConeValues gValues[2];
int16_t gFirstUse[2] = {1, 1};

// Entry i of a label array, its kind array and the step's values all describe the same field, so a
// new field must be added to all of them, to the count in Steps::table and to the count its Apply
// function reads.
constexpr uint32_t kCentreLabels[5] = {134, 135, 136, 137, 648};
constexpr uint8_t kCentreKinds[5] = {5, 6, 7, 11, 11};
constexpr uint32_t kAxisLabels[7] = {134, 135, 136, 150, 151, 152, 137};
constexpr uint8_t kAxisKinds[7] = {5, 6, 7, 8, 9, 10, 11};
constexpr uint32_t kCornerLabels[6] = {134, 135, 136, 150, 151, 648};
constexpr uint8_t kCornerKinds[6] = {5, 6, 7, 8, 9, 10};

// The top radius a command writes: a cylinder's equals its radius, a cone is pointed.
double TopRadius(int f, double radius) { return kFamilies[f].cone ? 0.0 : radius; }

SolidClass* MakeNew(int f, int method) {
    // Adding the method gives the final kind: a cone by corners is 160 + 2 = 162.
    const auto kind = static_cast<uint8_t>(kFamilies[f].baseKind + method);
    if (kFamilies[f].cone)
        return new ConeClass(kind);
    return new CylinderClass(kind);
}

// ---- the steps ----

template <int F>
void CentreStart(double* values) {
    PrimCmd_PutPoint(values, PrimCmd_PlaneOrigin());
    values[3] = 2.0 * gValues[F].radius;
    values[4] = gValues[F].height;
}

template <int F>
void AxisStart(double* values) {
    // Fields 3 to 5 hold the axis as a vector from the base point, not as a second point. The
    // cone's zero vector is refused by ApplyAxis until a length is typed.
    PrimCmd_PutPoint(values, PrimCmd_PlaneOrigin());
    values[3] = values[4] = 0.0;
    values[5] = kFamilies[F].cone ? 0.0 : gValues[F].height;
    values[6] = 2.0 * gValues[F].radius;
}

template <int F>
void CornerStart(double* values) {
    PrimCmd_PutPoint(values, PrimCmd_PlaneOrigin());
    const PrimCylConeValues& v = gValues[F];
    values[3] = kFamilies[F].cone ? 2.0 * v.radius : 0.0;
    values[4] = kFamilies[F].cone ? 2.0 * v.secondRadius : 0.0;
    values[5] = v.height;
}

template <int F>
SolidClass* CentrePass(PrimPass& pass) {
    // With no point given, this rule sets gBreakFlag, so the null return ends the whole command
    // and not just this pass.
    if (!PrimCmd_GetPoints(pass, 1, PrimShortInput::kEndWhenNone))
        return nullptr;
    const PrimCylConeValues& v = gValues[F];
    SolidClass* solid = kFamilies[F].cone
                            ? static_cast<SolidClass*>(new ConeClass(pass.points[0], v.radius, v.height))
                            : new CylinderClass(pass.points[0], v.radius, v.radius, v.height);
    // Has to follow construction, since it sets the frame on the finished solid and regenerates
    // it. It does nothing unless a face was locked when the point was taken.
    PrimCmd_AlignToLockedFace(solid);
    return solid;
}

template <int F>
SolidClass* AxisPass(PrimPass& pass) {
    if (!PrimCmd_GetPoints(pass, 2, PrimShortInput::kEndWhenNone))
        return nullptr;
    PrimCylConeValues& v = gValues[F];
    // The picked distance replaces the remembered height: points (0,0,0) and (0,3,4) give 5. The
    // radius still comes from the remembered values.
    v.height = (pass.points[1] - pass.points[0]).Length();
    if (kFamilies[F].cone)
        return new ConeClass(pass.points[0], pass.points[1], v.radius);
    return new CylinderClass(pass.points[0], pass.points[1], v.radius, v.radius);
}

template <int F>
SolidClass* CornerPass(PrimPass& pass) {
    PrimCylConeValues& v = gValues[F];
    // The input works on a copy, so a pick that is broken off leaves the remembered height as it
    // was.
    double height = v.height;
    if (!SolidInput_PickBaseAndHeight(kFamilies[F].cornerPrompt, pass.points, &height, pass.frame))
        return nullptr;
    if (kFamilies[F].cone) {
        // A cone without height is built with height 0; its rebuild takes the base radius.
        if (height < kTiny)
            height = 0.0;
        v.height = height;
        return new ConeClass(pass.points[0], pass.points[1], height, pass.frame[0], pass.frame[1]);
    }
    // A cylinder without height keeps the height the bar shows (the remembered one).
    if (height < kTiny)
        height = v.height;
    pass.height = height;
    return new CylinderClass(pass.points[0], pass.points[1], height, pass.frame[0], pass.frame[1]);
}

template <int F>
void CentrePicked(SolidClass* solid, double* values) {
    PrimCmd_PutPoint(values, SolidPrim_Point(solid, 0));
    values[3] = 2.0 * gValues[F].radius;
    values[4] = gValues[F].height;
}

template <int F>
void AxisPicked(SolidClass* solid, double* values) {
    const Pt3D p0 = SolidPrim_Point(solid, 0);
    PrimCmd_PutPoint(values, p0);
    // Shown relative to the base point, the form ApplyAxis reads: points (1,1,0) and (1,1,5) show
    // as 0, 0, 5.
    PrimCmd_PutPoint(values + 3, SolidPrim_Point(solid, 1) - p0);
    values[6] = 2.0 * gValues[F].radius;
}

template <int F>
void CornerPicked(SolidClass* solid, double* values) {
    const Pt3D p0 = SolidPrim_Point(solid, 0);
    const Pt3D p1 = SolidPrim_Point(solid, 1);
    PrimCmd_PutPoint(values, p0);
    values[3] = p1.x - p0.x;
    values[4] = p1.y - p0.y;
    // The cylinder's height is read back from the finished solid; the cone's was already stored by
    // CornerPass.
    if (!kFamilies[F].cone)
        gValues[F].height = solid->Dim[3];
    values[5] = gValues[F].height;
}

template <int F>
struct Steps {
    static const PrimStepDesc table[3];
};


constexpr EntryBarHandler kHandlers[2][3] = {
    {PrimCmd_ApplyCylinderCenterValues, PrimCmd_ApplyCylinderAxisValues,
     PrimCmd_ApplyCylinderCornerValues},
    {PrimCmd_ApplyConeCenterValues, PrimCmd_ApplyConeAxisValues, PrimCmd_ApplyConeCornerValues},
};

// The number after the kinds is the zero-based field that gets the focus: the height for centre
// (4), the diameter for axis (6) and the last vector component for corner (5).
template <int F>
const PrimStepDesc Steps<F>::table[3] = {
    {5, kCentreLabels, kCentreKinds, 4, kHandlers[F][0], kFamilies[F].prompts[0],
     kFamilies[F].pickUndo, CentreStart<F>, CentrePass<F>, CentrePicked<F>},
    {7, kAxisLabels, kAxisKinds, 6, kHandlers[F][1], kFamilies[F].prompts[1],
     kFamilies[F].pickUndo, AxisStart<F>, AxisPass<F>, AxisPicked<F>},
    {6, kCornerLabels, kCornerKinds, 5, kHandlers[F][2], kFamilies[F].prompts[2],
     kFamilies[F].pickUndo, CornerStart<F>, CornerPass<F>, CornerPicked<F>},
};

const PrimStepDesc& StepOf(int f, int method) {
    return f == 0 ? Steps<0>::table[method] : Steps<1>::table[method];
}

// PrimCmd_ApplyTarget takes a maker without arguments, so each pair of family and method needs its
// own function.
SolidClass* NewCentre0() { return MakeNew(0, 0); }
SolidClass* NewAxis0() { return MakeNew(0, 1); }
SolidClass* NewCorner0() { return MakeNew(0, 2); }
SolidClass* NewCentre1() { return MakeNew(1, 0); }
SolidClass* NewAxis1() { return MakeNew(1, 1); }
SolidClass* NewCorner1() { return MakeNew(1, 2); }
constexpr SolidClass* (*kMakers[2][3])() = {{NewCentre0, NewAxis0, NewCorner0},
                                            {NewCentre1, NewAxis1, NewCorner1}};

// The target of typed values; a new solid of the base-centre or corner method takes the work
// plane's frame (the by-kind constructor sets a fixed one); the axis method's frame comes from
// its rebuild.
SolidClass* Target(int f, int method) {
    bool isNew = false;
    // The undo record is made inside this call, before the caller changes points or dimensions.
    // That order lets PrimCmd_ApplyFinish bring the old definition back when the rebuild fails.
    SolidClass* solid = PrimCmd_ApplyTarget(kFamilies[f].changeTexts[method],
                                            kFamilies[f].createTexts[method], kMakers[f][method],
                                            &isNew);
    if (solid && isNew && method != 1)
        PrimCmd_UsePlaneFrame(solid);
    return solid;
}

// Radius 2 and height 5 give Dim 2, 1, 2, 5 for a cylinder and 2, 1, 0, 5 for a cone. The fixed
// 1.0 suits only a round base, so ApplyCorner does not use this function.
void SetDimensions(int f, SolidClass* solid, double radius, double height) {
    solid->Dim[0] = radius;
    solid->Dim[1] = 1.0;
    solid->Dim[2] = TopRadius(f, radius);
    solid->Dim[3] = height;
}

void ApplyCentre(int f, char* texts, int16_t applyFlag) {
    double v[5];
    PrimCmd_ReadFields(texts, 5, v);
    // Text that cannot be read as a number arrives as 0 and is refused here too, before any
    // remembered value changes.
    if (std::fabs(v[3]) < kTiny || std::fabs(v[4]) < kTiny)
        return;  // refused silently
    PrimCylConeValues& r = gValues[f];
    r.radius = r.secondRadius = v[3] / 2.0;
    r.height = v[4];
    r.ratio = 1.0;
    // With the flag set, the values are only remembered for later solids: no solid is touched and
    // the bar is not rewritten.
    if (applyFlag)
        return;
    if (SolidClass* solid = Target(f, 0)) {
        const Pt3D p(v[0], v[1], v[2]);
        solid->AssignPts(&p, 1);
        SetDimensions(f, solid, r.radius, r.height);
        PrimCmd_ApplyFinish(solid);
    }
    PrimCmd_ShowStepFields(StepOf(f, 0), v);
}

void ApplyAxis(int f, char* texts, int16_t applyFlag) {
    double v[7];
    PrimCmd_ReadFields(texts, 7, v);
    const Pt3D p(v[0], v[1], v[2]);
    const Pt3D top = p + Pt3D(v[3], v[4], v[5]);
    // The vector's length becomes the height, so 3, 4, 0 gives 5 whatever its direction.
    const double length = (top - p).Length();
    if (std::fabs(v[6]) < kTiny || length < kTiny)
        return;  // refused silently
    PrimCylConeValues& r = gValues[f];
    r.radius = r.secondRadius = v[6] / 2.0;
    r.height = length;
    r.ratio = 1.0;
    if (applyFlag)
        return;
    if (SolidClass* solid = Target(f, 1)) {
        const Pt3D points[2] = {p, top};
        solid->AssignPts(points, 2);
        SetDimensions(f, solid, r.radius, r.height);
        PrimCmd_ApplyFinish(solid);
    }
    PrimCmd_ShowStepFields(StepOf(f, 1), v);
}

// Treats fields 3 to 5 as the diagonal from the first base corner to the opposite top corner. With
// the world axes as plane, p at the origin and diagonal 4, 6, 5, foot is (4,6,0) and mid (2,3,0),
// giving r1 = 2, r2 = 3, h = 5 and ratio 1.5.
void ApplyCorner(int f, char* texts, int16_t applyFlag) {
    double v[6];
    PrimCmd_ReadFields(texts, 6, v);
    Pt3D axes[3];
    PrimCmd_PlaneAxes(axes);
    const Pt3D p(v[0], v[1], v[2]);
    const Pt3D top = p + Pt3D(v[3], v[4], v[5]);
    const Pt3D foot = PrimCmd_FootOnPlane(top);
    const Pt3D mid = (p + foot) * 0.5;
    Pt3D onY, onX;
    const Pt3D alongY = p + axes[1], alongX = p + axes[0];
    // The distance from the base centre to the Y line is the radius along X, and the other way
    // round. Projecting onto the plane's own axes keeps this true on a turned work plane.
    ProjectPointOnLine(&mid, &p, &alongY, &onY);
    ProjectPointOnLine(&mid, &p, &alongX, &onX);
    const double r1 = (mid - onY).Length();
    const double r2 = (mid - onX).Length();
    const double h = (top - foot).Length();
    const PrimStepDesc& step = StepOf(f, 2);
    // Each refusal shows the values again, puts the focus on the matching field and returns before
    // gValues is written.
    if (r1 < kTiny)
        return PrimCmd_RefuseCornerValue(3356, 3, step, v);
    if (r2 < kTiny)
        return PrimCmd_RefuseCornerValue(3357, 4, step, v);
    if (h < kTiny)
        return PrimCmd_RefuseCornerValue(3358, 5, step, v);
    PrimCylConeValues& r = gValues[f];
    r.radius = r1;
    r.secondRadius = r2;
    r.height = h;
    // r1 is at least kTiny here, so the division is defined.
    r.ratio = r2 / r1;
    if (applyFlag)
        return;
    if (SolidClass* solid = Target(f, 2)) {
        const Pt3D points[3] = {p, foot, top};
        solid->AssignPts(points, 3);
        // The cone's rebuild derives its sizes from the points and keeps its top radius.
        if (!kFamilies[f].cone)
            SolidPrim_SetCylinderDimensions(solid, h, r1, r.ratio, r1);
        PrimCmd_ApplyFinish(solid);
    }
    PrimCmd_ShowStepFields(step, v);
}

// Unit 4 starts from 10 and unit 5 from 1, converted to inches; for other units size stays 0 and
// the remembered values are kept.
void SetDefaultSizes(int f) {
    const int16_t unit = GetCurrentUnit();
    double size = 0.0;
    if (unit == 4)
        size = UnitsToInches(10.0, 4);
    else if (unit == 5)
        size = UnitsToInches(1.0, 5);
    if (size > 0.0)
        gValues[f].radius = gValues[f].secondRadius = gValues[f].height = size;
}

void FirstRunCylinder() { SetDefaultSizes(0); }
void FirstRunCone() { SetDefaultSizes(1); }

}  // namespace

void PrimCmd_Cylinder() {
    // The 1 is the default method, used when the stored selection is 3 or more; the 3 is the
    // number of methods. The cone's default is 2.
    static const PrimCmdDesc desc = {
        &gLastCylinderSelect, 1, 3, {11020, 11021, 11022}, {1096, 1097, 1098},
        &gFirstUse[0], FirstRunCylinder, PrimCmd_CylinderStep,
    };
    PrimCmd_RunCommand(desc);
}

void PrimCmd_Cone() {
    static const PrimCmdDesc desc = {
        &gLastConeSelect, 2, 3, {5023, 5024, 5025}, {1083, 1084, 1085},
        &gFirstUse[1], FirstRunCone, PrimCmd_ConeStep,
    };
    PrimCmd_RunCommand(desc);
}

void PrimCmd_CylinderStep(int16_t method) {
    // The method indexes a table of three, so other numbers are ignored.
    if (method >= 0 && method <= 2)
        PrimCmd_RunStep(StepOf(0, method));
}

void PrimCmd_ConeStep(int16_t method) {
    if (method >= 0 && method <= 2)
        PrimCmd_RunStep(StepOf(1, method));
}

ZD_PRIM_HANDLER(PrimCmd_ApplyCylinderCenterValues) { ApplyCentre(0, texts, applyFlag); }
ZD_PRIM_HANDLER(PrimCmd_ApplyCylinderAxisValues) { ApplyAxis(0, texts, applyFlag); }
ZD_PRIM_HANDLER(PrimCmd_ApplyCylinderCornerValues) { ApplyCorner(0, texts, applyFlag); }
ZD_PRIM_HANDLER(PrimCmd_ApplyConeCenterValues) { ApplyCentre(1, texts, applyFlag); }
ZD_PRIM_HANDLER(PrimCmd_ApplyConeAxisValues) { ApplyAxis(1, texts, applyFlag); }
ZD_PRIM_HANDLER(PrimCmd_ApplyConeCornerValues) { ApplyCorner(1, texts, applyFlag); }

PrimCylConeValues PrimCmd_CylinderValues() { return gValues[0]; }
PrimCylConeValues PrimCmd_ConeValues() { return gValues[1]; }
void PrimCmd_SetCylinderValues(const PrimCylConeValues& values) { gValues[0] = values; }
void PrimCmd_SetConeValues(const PrimCylConeValues& values) { gValues[1] = values; }

// Sets both families at once but leaves gFirstUse alone, so a command's first run still applies
// the sizes again.
void PrimCmd_SetCylConeDefaultSizes() {
    SetDefaultSizes(0);
    SetDefaultSizes(1);
}

void PrimCmd_ResetCylCone() {
    gValues[0] = gValues[1] = PrimCylConeValues{};
    // Setting the flags makes the next run of each command choose its first-run sizes anew.
    gFirstUse[0] = gFirstUse[1] = 1;
}
