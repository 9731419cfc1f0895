// The Prism and Pyramid commands on the frame of the primitive commands. They share one step
// table each; what differs (the point-input rule, the height test of the corner pick, the
// pyramid's pointed top) is in the family.
#include "solidcmds/prim_cmd_prism.h"

#include <cmath>

#include "base/document_units.h"
#include "curves/tool_opts.h"
#include "shell/program_flags.h"
#include "solidcmds/solid_input.h"
#include "solids/primitives/prim_classes.h"
#include "solids/primitives/prim_regen.h"

namespace {

// Builds prisms and pyramids from one set of templates and helpers, indexed by family (0 prism, 1
// pyramid) and method (0 centre, 1 axis, 2 corners). PrimCmd_RunCommand chooses the method and
// PrimCmd_RunStep drives one row of Steps<F>::table: start values fill the bar, a pass builds a
// solid from picks, and the picked function shows what was made. Typed values enter through the
// handlers, which check them, store them in gValues and change or create a solid through
// ApplyDefinition. Both routes share gValues, so a typed size also serves the next pick.
constexpr double kTiny = 1e-6;

// The row index also selects the entry in gValues, gFirstUse, kHandlers and kMakers, so the order
// of families must stay the same in all of them. The arrays inside are indexed by method.
struct Family {
    bool pyramid;
    // The kind of method 0; MakeNew adds the method number, so a pyramid by corners is 130 + 2 =
    // 132.
    uint8_t baseKind;               // 135 prism, 130 pyramid
    uint32_t prompts[3];
    uint32_t cornerPrompt;
    uint32_t pickUndo[3];
    uint32_t changeTexts[3], createTexts[3];
    // 0-based field: 6 is the side count, 5 the third component of the diagonal.
    int16_t cornerFocus;
    // No point from the point input: the prism asks again, the pyramid command ends.
    PrimShortInput shortInput;
};

constexpr Family kFamilies[2] = {
    {false, 135, {1111, 1118, 0}, 1119, {1112, 1115, 1115}, {1108, 1113, 1116},
     {1109, 1114, 1117}, 6, PrimShortInput::kRepeat},
    {true, 130, {1130, 1131, 1132}, 1133, {1129, 1129, 1129}, {1123, 1125, 1127},
     {1124, 1126, 1128}, 5, PrimShortInput::kEndWhenNone},
};

// Written by the handlers and also by the axis and corner picks, which store the height they
// found.
PrimPolyValues gValues[2];
int16_t gFirstUse[2] = {1, 1};

// Labels, kinds and the values array run in parallel, and the handlers read the texts back by the
// same positions. Moving a field means changing the start, picked and apply functions together.
constexpr uint32_t kCentreLabels[6] = {134, 135, 136, 137, 648, 1110};
constexpr uint8_t kCentreKinds[6] = {5, 6, 7, 11, 11, 2};
constexpr uint32_t kAxisLabels[8] = {134, 135, 136, 150, 151, 152, 137, 1110};
constexpr uint8_t kAxisKinds[8] = {5, 6, 7, 8, 9, 10, 11, 2};
constexpr uint32_t kCornerLabels[7] = {134, 135, 136, 150, 151, 648, 1110};
constexpr uint8_t kCornerKinds[7] = {5, 6, 7, 8, 9, 10, 2};

// The bar shows a diameter while gValues holds a radius: 1.5 is shown as 3, and ApplyCentre halves
// it again.
template <int F>
void CentreStart(double* values) {
    PrimCmd_PutPoint(values, PrimCmd_PlaneOrigin());
    values[3] = 2.0 * gValues[F].radius;
    values[4] = gValues[F].height;
    values[5] = gValues[F].sides;
}

template <int F>
void AxisStart(double* values) {
    PrimCmd_PutPoint(values, PrimCmd_PlaneOrigin());
    // No axis is known yet; ApplyAxis refuses this zero vector until a direction is typed.
    values[3] = values[4] = values[5] = 0.0;
    values[6] = 2.0 * gValues[F].radius;
    values[7] = gValues[F].sides;
}

template <int F>
void CornerStart(double* values) {
    const PrimPolyValues& v = gValues[F];
    PrimCmd_PutPoint(values, PrimCmd_PlaneOrigin());
    // The remembered sizes are work-plane components, but the fields hold the diagonal in model
    // axes. Radii 1 and 2 with height 3 give the components (2, 4, 3), which are then turned into
    // a model vector; ApplyCorner goes the opposite way.
    PrimCmd_PutPoint(values + 3, PrimCmd_VectorFromPlane(
                                     Pt3D(2.0 * v.radius, 2.0 * v.secondRadius, v.height)));
    values[6] = v.sides;
}

template <int F>
SolidClass* CentrePass(PrimPass& pass) {
    if (!PrimCmd_GetPoints(pass, 1, kFamilies[F].shortInput))
        return nullptr;
    const PrimPolyValues& v = gValues[F];
    // The prism gets the radius twice, so a different secondRadius left by the corner method has
    // no effect here. The cast gives both branches of the conditional one pointer type.
    SolidClass* solid =
        kFamilies[F].pyramid
            ? static_cast<SolidClass*>(new PyramidClass(pass.points[0], v.radius, v.height, v.sides))
            : new PrismClass(pass.points[0], v.radius, v.radius, v.height, v.sides);
    // Relies on the face kept by the PrimCmd_GetPoints call above, so no other point input may
    // come between them.
    PrimCmd_AlignToLockedFace(solid);
    return solid;
}

template <int F>
SolidClass* AxisPass(PrimPass& pass) {
    if (!PrimCmd_GetPoints(pass, 2, kFamilies[F].shortInput))
        return nullptr;
    PrimPolyValues& v = gValues[F];
    // The picked axis sets the height, which stays remembered: picks at (0, 0, 0) and (0, 0, 5)
    // store 5.
    v.height = (pass.points[1] - pass.points[0]).Length();
    if (kFamilies[F].pyramid)
        return new PyramidClass(pass.points[0], pass.points[1], v.radius, v.sides);
    return new PrismClass(pass.points[0], pass.points[1], v.radius, v.secondRadius, v.sides);
}

template <int F>
SolidClass* CornerPass(PrimPass& pass) {
    PrimPolyValues& v = gValues[F];
    const double previous = v.height;
    // The pick works on a local copy, so a pass that ends early leaves the remembered height as it
    // was.
    double height = v.height;
    if (!SolidInput_PickBaseAndHeight(kFamilies[F].cornerPrompt, pass.points, &height, pass.frame))
        return nullptr;
    // A height the family refuses (the prism's below 1e-6, the pyramid's tiny in magnitude)
    // gives way to the remembered one.
    const bool refused = kFamilies[F].pyramid ? std::fabs(height) < kTiny : height < kTiny;
    // A height of -2 falls back to the previous one for the prism, while the pyramid keeps it.
    if (refused)
        height = previous;
    v.height = height;
    if (kFamilies[F].pyramid)
        return new PyramidClass(pass.points[0], pass.points[1], height, pass.frame[0],
                                pass.frame[1], v.sides);
    return new PrismClass(pass.points[0], pass.points[1], height, pass.frame[0], pass.frame[1],
                          v.sides);
}

template <int F>
void CentrePicked(SolidClass* solid, double* values) {
    PrimCmd_PutPoint(values, SolidPrim_Point(solid, 0));
    values[3] = 2.0 * gValues[F].radius;
    values[4] = gValues[F].height;
    values[5] = gValues[F].sides;
}

template <int F>
void AxisPicked(SolidClass* solid, double* values) {
    const Pt3D p0 = SolidPrim_Point(solid, 0);
    PrimCmd_PutPoint(values, p0);
    // The fields hold the axis as a vector from the base, not as an end point: base (1, 1, 0) and
    // top (1, 1, 5) show (0, 0, 5).
    PrimCmd_PutPoint(values + 3, SolidPrim_Point(solid, 1) - p0);
    values[6] = 2.0 * gValues[F].radius;
    values[7] = gValues[F].sides;
}

template <int F>
void CornerPicked(SolidClass* solid, double* values) {
    const Pt3D p0 = SolidPrim_Point(solid, 0);
    // Point 2 is the corner at the far end of the diagonal, the same order as the array in
    // ApplyCorner. Only the height is remembered from it; the radii stay unchanged.
    const Pt3D diagonal = SolidPrim_Point(solid, 2) - p0;
    gValues[F].height = PrimCmd_VectorToPlane(diagonal).z;
    PrimCmd_PutPoint(values, p0);
    PrimCmd_PutPoint(values + 3, diagonal);
    values[6] = gValues[F].sides;
}

constexpr EntryBarHandler kHandlers[2][3] = {
    {PrimCmd_ApplyPrismCenterValues, PrimCmd_ApplyPrismAxisValues,
     PrimCmd_ApplyPrismCornerValues},
    {PrimCmd_ApplyPyramidCenterValues, PrimCmd_ApplyPyramidAxisValues,
     PrimCmd_ApplyPyramidCornerValues},
};

// PrimStepDesc holds plain function pointers, which cannot carry a family index, so each family
// gets its own table of template instances.
template <int F>
struct Steps {
    static const PrimStepDesc table[3];
};

// The row number is the method number. The fourth value is the starting focus: the height for the
// centre method, the diameter for the axis method.
template <int F>
const PrimStepDesc Steps<F>::table[3] = {
    {6, kCentreLabels, kCentreKinds, 4, kHandlers[F][0], kFamilies[F].prompts[0],
     kFamilies[F].pickUndo[0], CentreStart<F>, CentrePass<F>, CentrePicked<F>},
    {8, kAxisLabels, kAxisKinds, 6, kHandlers[F][1], kFamilies[F].prompts[1],
     kFamilies[F].pickUndo[1], AxisStart<F>, AxisPass<F>, AxisPicked<F>},
    {7, kCornerLabels, kCornerKinds, kFamilies[F].cornerFocus, kHandlers[F][2],
     kFamilies[F].prompts[2], kFamilies[F].pickUndo[2], CornerStart<F>, CornerPass<F>,
     CornerPicked<F>},
};

// Turns the run-time family into the template argument. The method is not checked here, so callers
// must pass 0 to 2.
const PrimStepDesc& StepOf(int f, int method) {
    return f == 0 ? Steps<0>::table[method] : Steps<1>::table[method];
}

template <int F, int M>
SolidClass* MakeNew() {
    const auto kind = static_cast<uint8_t>(kFamilies[F].baseKind + M);
    SolidClass* solid = kFamilies[F].pyramid ? static_cast<SolidClass*>(new PyramidClass(kind))
                                             : new PrismClass(kind);
    // The corner method measures its base along the work plane's axes, which a solid made from a
    // kind alone has yet to be given.
    if (M == 2)
        PrimCmd_UsePlaneFrame(solid);
    return solid;
}

constexpr SolidClass* (*kMakers[2][3])() = {{MakeNew<0, 0>, MakeNew<0, 1>, MakeNew<0, 2>},
                                            {MakeNew<1, 0>, MakeNew<1, 1>, MakeNew<1, 2>}};

// The typed definition: points, sides, height, radius, ratio 1 and the pyramid's pointed top.
void ApplyDefinition(int f, int method, const Pt3D* points, int32_t count) {
    const PrimPolyValues& r = gValues[f];
    bool isNew = false;
    // Must come before the assignments below, because it records the undo state.
    // PrimCmd_ApplyFinish must come after them: it regenerates from the new values and undoes that
    // same group on failure.
    SolidClass* solid = PrimCmd_ApplyTarget(kFamilies[f].changeTexts[method],
                                            kFamilies[f].createTexts[method], kMakers[f][method],
                                            &isNew);
    if (!solid)
        return;
    solid->AssignPts(points, count);
    solid->S1 = r.sides;
    solid->Dim[0] = r.height;
    solid->Dim[1] = r.radius;
    solid->Dim[2] = 1.0;
    if (kFamilies[f].pyramid)
        solid->Dim[3] = 0.0;
    PrimCmd_ApplyFinish(solid);
}

// The typed side count, truncated towards zero; below 3 (or not a number of sides at all)
// answers 0.
int16_t SidesOf(double value) {
    // The negated test also catches NaN, for which every comparison is false, and the upper limit
    // keeps the cast within int16_t. 6.9 gives 6, 2.99 gives 0.
    if (!(value >= 3.0) || value > 32767.0)
        return 0;
    return static_cast<int16_t>(value);
}

void ApplyCentre(int f, char* texts, int16_t applyFlag) {
    double v[6];
    PrimCmd_ReadFields(texts, 6, v);
    const int16_t sides = SidesOf(v[5]);
    // All checks precede the first store, so a refused entry leaves the remembered values intact.
    if (std::fabs(v[3]) < kTiny || std::fabs(v[4]) < kTiny || sides == 0)
        return;  // refused silently
    PrimPolyValues& r = gValues[f];
    r.radius = r.secondRadius = v[3] / 2.0;
    r.height = v[4];
    r.sides = sides;
    // With the flag set the values are only remembered; the document and the bar stay as they are.
    if (applyFlag)
        return;
    const Pt3D p(v[0], v[1], v[2]);
    ApplyDefinition(f, 0, &p, 1);
    PrimCmd_ShowStepFields(StepOf(f, 0), v);
}

void ApplyAxis(int f, char* texts, int16_t applyFlag) {
    double v[8];
    PrimCmd_ReadFields(texts, 8, v);
    const int16_t sides = SidesOf(v[7]);
    const Pt3D p(v[0], v[1], v[2]);
    const Pt3D top = p + Pt3D(v[3], v[4], v[5]);
    // Measured between the computed points, so a vector lost in rounding is refused too: with a
    // base x of 1e17, adding 1 changes nothing and the length is 0.
    const double length = (top - p).Length();
    if (std::fabs(v[6]) < kTiny || sides == 0 || length < kTiny)
        return;  // refused silently
    PrimPolyValues& r = gValues[f];
    r.radius = r.secondRadius = v[6] / 2.0;
    r.height = length;
    r.sides = sides;
    if (applyFlag)
        return;
    const Pt3D points[2] = {p, top};
    ApplyDefinition(f, 1, points, 2);
    // Shows what was stored instead of what was typed; 8.9 sides come back as 8.
    PrimCmd_PutPoint(v + 3, top - p);
    v[6] = 2.0 * r.radius;
    v[7] = r.sides;
    PrimCmd_ShowStepFields(StepOf(f, 1), v);
}

void ApplyCorner(int f, char* texts, int16_t applyFlag) {
    double v[7];
    PrimCmd_ReadFields(texts, 7, v);
    const PrimStepDesc& step = StepOf(f, 2);
    const Pt3D p(v[0], v[1], v[2]);
    const Pt3D diagonal(v[3], v[4], v[5]);
    // The diagonal is typed in model axes, but the checks and sizes need its work-plane
    // components. Without a work plane, (4, 2, 3) gives radii 2 and 1 and height 3.
    const Pt3D c = PrimCmd_VectorToPlane(diagonal);
    const int16_t sides = SidesOf(v[6]);
    // The first failing component decides the message and the field to mend, and nothing is
    // stored. Only magnitudes are tested, so a diagonal may run in a negative direction and its
    // sign is kept.
    if (std::fabs(c.x) < kTiny)
        return PrimCmd_RefuseCornerValue(3356, 3, step, v);
    if (std::fabs(c.y) < kTiny)
        return PrimCmd_RefuseCornerValue(3357, 4, step, v);
    if (std::fabs(c.z) < kTiny)
        return PrimCmd_RefuseCornerValue(3358, 5, step, v);
    if (sides == 0)
        return PrimCmd_RefuseCornerValue(3361, 6, step, v);
    PrimPolyValues& r = gValues[f];
    r.height = c.z;
    r.radius = c.x / 2.0;
    r.secondRadius = c.y / 2.0;
    r.sides = sides;
    if (applyFlag)
        return;
    const Pt3D top = p + diagonal;
    // The middle point is the far corner dropped onto the work plane: with p at the origin of the
    // model's XY plane, a top of (4, 2, 3) gives (4, 2, 0).
    const Pt3D points[3] = {p, PrimCmd_FootOnPlane(top), top};
    ApplyDefinition(f, 2, points, 3);
    PrimCmd_ShowStepFields(step, v);
}

void SetDefaultSizes(int f) {
    const int16_t unit = GetCurrentUnit();
    double size = 0.0;
    if (unit == 4)
        size = UnitsToInches(10.0, 4);
    else if (unit == 5)
        size = UnitsToInches(1.0, 5);
    // Any unit other than 4 or 5 leaves size at 0, and the remembered values then stay untouched.
    if (size > 0.0)
        gValues[f].radius = gValues[f].secondRadius = gValues[f].height = size;
}

void FirstRunPrism() { SetDefaultSizes(0); }
void FirstRunPyramid() { SetDefaultSizes(1); }

void PrismStep(int16_t method) {
    switch (method) {
    case 0: PrimCmd_PrismCenterStep(); break;
    case 1: PrimCmd_PrismAxisStep(); break;
    case 2: PrimCmd_PrismCornerStep(); break;
    default: break;
    }
}

}  // namespace

void PrimCmd_Prism() {
    // The 2 after the remembered method is the default, the corner method.
    static const PrimCmdDesc desc = {
        &gLastPrismSelect, 2, 3, {5030, 5031, 5032}, {1120, 1121, 1122},
        &gFirstUse[0], FirstRunPrism, PrismStep,
    };
    PrimCmd_RunCommand(desc);
}

void PrimCmd_Pyramid() {
    static const PrimCmdDesc desc = {
        &gLastPyramidSelect, 2, 3, {5033, 5034, 5035}, {1134, 1135, 1136},
        &gFirstUse[1], FirstRunPyramid, PrimCmd_PyramidStep,
    };
    PrimCmd_RunCommand(desc);
}

void PrimCmd_PrismCenterStep() { PrimCmd_RunStep(StepOf(0, 0)); }
void PrimCmd_PrismAxisStep() { PrimCmd_RunStep(StepOf(0, 1)); }
void PrimCmd_PrismCornerStep() { PrimCmd_RunStep(StepOf(0, 2)); }

void PrimCmd_PyramidStep(int16_t method) {
    // StepOf indexes its table unchecked, so other method numbers must stop here.
    if (method >= 0 && method <= 2)
        PrimCmd_RunStep(StepOf(1, method));
}

// The first argument is the family index; each handler must match its place in kHandlers.
ZD_PRIM_HANDLER(PrimCmd_ApplyPrismCenterValues) { ApplyCentre(0, texts, applyFlag); }
ZD_PRIM_HANDLER(PrimCmd_ApplyPrismAxisValues) { ApplyAxis(0, texts, applyFlag); }
ZD_PRIM_HANDLER(PrimCmd_ApplyPrismCornerValues) { ApplyCorner(0, texts, applyFlag); }
ZD_PRIM_HANDLER(PrimCmd_ApplyPyramidCenterValues) { ApplyCentre(1, texts, applyFlag); }
ZD_PRIM_HANDLER(PrimCmd_ApplyPyramidAxisValues) { ApplyAxis(1, texts, applyFlag); }
ZD_PRIM_HANDLER(PrimCmd_ApplyPyramidCornerValues) { ApplyCorner(1, texts, applyFlag); }

PrimPolyValues PrimCmd_PrismValues() { return gValues[0]; }
PrimPolyValues PrimCmd_PyramidValues() { return gValues[1]; }
void PrimCmd_SetPrismValues(const PrimPolyValues& values) { gValues[0] = values; }
void PrimCmd_SetPyramidValues(const PrimPolyValues& values) { gValues[1] = values; }

// Sets the pyramid's sizes as well as the prism's; side counts are not touched.
void PrimCmd_SetPrismDefaultSizes() {
    SetDefaultSizes(0);
    SetDefaultSizes(1);
}

// Resets both families and arms their first run again, so the next run applies the unit's sizes
// over these. The remembered methods are kept.
void PrimCmd_ResetPrism() {
    gValues[0] = gValues[1] = PrimPolyValues{};
    gFirstUse[0] = gFirstUse[1] = 1;
}
