// The Sphere command on the frame of the primitive commands.
#include "solidcmds/prim_cmd_sphere.h"

#include <cmath>
#include <string>

#include "base/document_units.h"
#include "curves/tool_opts.h"
#include "document/undo/undo_list.h"
#include "input/point_input.h"
#include "shell/message_box.h"
#include "shell/program_flags.h"
#include "solidcmds/prim_cmd_frame.h"
#include "solids/primitives/prim_classes.h"
#include "views/view_class.h"

namespace {

// Makes spheres from a centre and the remembered diameter, or from two points in two different
// ways. PrimCmd_SphereStep hands a row of kSteps to the frame, whose passes read picks and
// construct the sphere, while the Apply handlers change the current solid or create one from typed
// values. The centre method alone uses and updates gDiameter; the other two take their size from
// the points.
constexpr double kTiny = 1e-6;
constexpr uint8_t kSphereDefaultMethod = 0;

// In inches, and a diameter throughout; it is halved where a sphere needs its radius.
double gDiameter = 1.0;
int16_t gFirstUse = 1;

void RedrawView() { ViewClass::HandleViewCommand(gCurrentView, 1); }

void PutPoint(double* values, const Pt3D& p) {
    values[0] = p.x;
    values[1] = p.y;
    values[2] = p.z;
}

// The order fixes the positions that the start, picked and apply functions use in their values
// arrays.
constexpr uint32_t kCentreLabels[4] = {134, 135, 136, 137};
constexpr uint8_t kCentreKinds[4] = {5, 6, 7, 11};
constexpr uint32_t kPointLabels[6] = {134, 135, 136, 150, 151, 152};
constexpr uint8_t kPointKinds[6] = {5, 6, 7, 8, 9, 10};

void CentreStart(double* values) {
    PutPoint(values, PrimCmd_PlaneOrigin());
    values[3] = gDiameter;
}

void PointStart(double* values) {
    PutPoint(values, PrimCmd_PlaneOrigin());
    // A zero vector stands for no second point; ApplyPointValues ignores it if it is left so.
    values[3] = values[4] = values[5] = 0.0;
}

// Reads the pass's points; a pass without all of them starts again (only a break ends the
// step).
bool ReadPoints(PrimPass& pass, int32_t wanted) {
    // PrimCmd_GetPoints does not redraw the view, so it is done here before each read.
    RedrawView();
    return PrimCmd_GetPoints(pass, wanted, PrimShortInput::kRepeat);
}

SolidClass* CentrePass(PrimPass& pass) {
    if (!ReadPoints(pass, 1))
        return nullptr;
    return new SphereClass(pass.points[0], gDiameter / 2.0);
}

SolidClass* PointPass(PrimPass& pass) {
    if (!ReadPoints(pass, 2))
        return nullptr;
    // The second argument is a vector from the first point, not a position.
    return new SphereClass(pass.points[0], pass.points[1] - pass.points[0]);
}

SolidClass* TwoPointPass(PrimPass& pass) {
    if (!ReadPoints(pass, 2))
        return nullptr;
    // The SphereCorners tag selects the constructor that takes two positions; without it the same
    // two arguments would match the point-and-vector form used in PointPass.
    return new SphereClass(SphereCorners{}, pass.points[0], pass.points[1]);
}

void CentrePicked(SolidClass* sphere, double* values) {
    Pt3D p0;
    sphere->GetPts(&p0, 0);
    PutPoint(values, p0);
    values[3] = gDiameter;
}

// Serves both two-point methods. The second point is shown relative to the first, the form
// ApplyPointValues reads back.
void PointPicked(SolidClass* sphere, double* values) {
    Pt3D p0, p1;
    sphere->GetPts(&p0, 0);
    sphere->GetPts(&p1, 1);
    PutPoint(values, p0);
    PutPoint(values + 3, p1 - p0);
}

// Indexed by method number. Rows 1 and 2 share fields, start values and picked function, and
// differ in handler, prompt and pass.
const PrimStepDesc kSteps[3] = {
    {4, kCentreLabels, kCentreKinds, 3, PrimCmd_ApplySphereCenterValues, 1351, 1350, CentreStart,
     CentrePass, CentrePicked},
    {6, kPointLabels, kPointKinds, 0, PrimCmd_ApplySpherePointValues, 1352, 1350, PointStart,
     PointPass, PointPicked},
    {6, kPointLabels, kPointKinds, 0, PrimCmd_ApplySphereTwoPointValues, 1353, 1350, PointStart,
     TwoPointPass, PointPicked},
};

void ReadFields(const char* texts, int count, double* values) {
    for (int i = 0; i < count; ++i)
        values[i] = PrimField_Read(texts + i * kEntryBarTextSize);
}

// The two-point methods: kind, change and creation texts.
void ApplyPointValues(char* texts, int16_t applyFlag, uint32_t changeText,
                      uint32_t createText, SolidClass* (*makeNew)(), const PrimStepDesc& step) {
    // These methods have no size to remember, so with the flag set there is nothing to do, not
    // even to read the texts.
    if (applyFlag)
        return;
    double v[6];
    ReadFields(texts, 6, v);
    const Pt3D p(v[0], v[1], v[2]), vector(v[3], v[4], v[5]);
    // Refused only when all three components are tiny; (0, 0, 2) is a valid vector.
    if (std::fabs(vector.x) < kTiny && std::fabs(vector.y) < kTiny && std::fabs(vector.z) < kTiny)
        return;  // no second point: ignored
    bool isNew = false;
    SolidClass* sphere = PrimCmd_ApplyTarget(changeText, createText, makeNew, &isNew);
    if (sphere) {
        // The solid stores positions, so the typed vector is added to the first point: (1, 0, 0)
        // with (0, 0, 2) gives (1, 0, 2).
        const Pt3D points[2] = {p, p + vector};
        sphere->AssignPts(points, 2);
        PrimCmd_ApplyFinish(sphere);
    }
    // Runs even when no sphere could be made, so the typed values stay visible.
    PrimCmd_ShowFields(step.fieldCount, step.labels, v, step.kinds);
    RedrawView();
}

}  // namespace

double PrimCmd_SphereDiameter() { return gDiameter; }
void PrimCmd_SetSphereDiameter(double diameter) { gDiameter = diameter; }

void PrimCmd_SetSphereDefaultSize() {
    // Units other than 4 and 5 keep the current diameter.
    const int16_t unit = GetCurrentUnit();
    if (unit == 4)
        gDiameter = UnitsToInches(10.0, 4);
    else if (unit == 5)
        gDiameter = UnitsToInches(1.0, 5);
}

void PrimCmd_ResetSphere() {
    gDiameter = 1.0;
    // Lets the next run apply the unit's default size again.
    gFirstUse = 1;
}

void PrimCmd_Sphere() {
    static const PrimCmdDesc desc = {
        &gLastSphereSelect, kSphereDefaultMethod, 3, {5000, 5001, 5002}, {1354, 1355, 1356},
        &gFirstUse, PrimCmd_SetSphereDefaultSize, PrimCmd_SphereStep,
    };
    PrimCmd_RunCommand(desc);
}

void PrimCmd_SphereStep(int16_t method) {
    // Keeps the index within the three rows of kSteps.
    if (method < 0 || method > 2)
        return;
    PrimCmd_RunStep(kSteps[method]);
}

void PrimCmd_ApplySphereCenterValues(char texts[kEntryBarTextSize * kEntryBarFields],
                                     const uint8_t* /*kinds*/, int16_t /*focused*/,
                                     int16_t applyFlag) {
    double v[4];
    ReadFields(texts, 4, v);
    // The sign is dropped: -3 is taken, stored and shown as 3.
    const double diameter = std::fabs(v[3]);
    // Tested before applyFlag, so the message also appears when the values would only be
    // remembered.
    if (diameter < kTiny) {
        // Nothing is remembered or changed; the field shows one inch.
        v[3] = 1.0;
        PrimCmd_ShowFields(4, kCentreLabels, v, kCentreKinds);
        const std::string text = PrimCmd_Text(5299);
        const std::string title = PrimCmd_Text(752);
        ShowMessageBox(1, text.c_str(), title.c_str());
        return;
    }
    // Stored ahead of the applyFlag test, so the next pick uses the diameter even when no sphere
    // is changed now.
    gDiameter = diameter;
    if (applyFlag)
        return;
    bool isNew = false;
    // Kinds 100, 101 and 102 belong to methods 0, 1 and 2. The lambda captures nothing, which lets
    // it convert to the plain function pointer that PrimCmd_ApplyTarget takes.
    SolidClass* sphere =
        PrimCmd_ApplyTarget(1344, 1345, [] { return static_cast<SolidClass*>(new SphereClass(100)); },
                            &isNew);
    if (sphere) {
        const Pt3D p(v[0], v[1], v[2]);
        // The point and radius are set after PrimCmd_ApplyTarget has recorded the undo state and
        // before PrimCmd_ApplyFinish rebuilds from them.
        sphere->AssignPts(&p, 1);
        sphere->Dim[0] = diameter / 2.0;
        PrimCmd_ApplyFinish(sphere);
    }
    RedrawView();
    v[3] = diameter;
    PrimCmd_ShowFields(4, kCentreLabels, v, kCentreKinds);
}

void PrimCmd_ApplySpherePointValues(char texts[kEntryBarTextSize * kEntryBarFields],
                                    const uint8_t* /*kinds*/, int16_t /*focused*/,
                                    int16_t applyFlag) {
    ApplyPointValues(texts, applyFlag, 1346, 1347,
                     [] { return static_cast<SolidClass*>(new SphereClass(101)); }, kSteps[1]);
}

void PrimCmd_ApplySphereTwoPointValues(char texts[kEntryBarTextSize * kEntryBarFields],
                                       const uint8_t* /*kinds*/, int16_t /*focused*/,
                                       int16_t applyFlag) {
    ApplyPointValues(texts, applyFlag, 1348, 1349,
                     [] { return static_cast<SolidClass*>(new SphereClass(102)); }, kSteps[2]);
}
