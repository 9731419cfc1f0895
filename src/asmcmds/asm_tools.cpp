// The assembly palette and its tools: the face and point picks, the checks with their message
// boxes, the assemblies they make with one undo step each, the moves in place with Control held,
// and the shared offset of the entry bar.
#include "asmcmds/asm_tools.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "base/alert_sink.h"
#include "base/document_units.h"
#include "base/istring.h"
#include "document/ent_data_draw.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/entry_bar.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "kernel/queries/body_queries.h"
#include "kernel/queries/face_queries.h"
#include "math/matrix3d.h"
#include "menus/popup_class.h"
#include "menus/popup_click.h"
#include "menus/popup_table.h"
#include "model/gei_face_queries.h"
#include "model/gei_queries.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "solids/solid_class.h"
#include "solids/features/other_regen.h"
#include "solids/solid_utils.h"
#include "solids/features/xform_copy.h"

namespace {

// Turns face and point picks on two solids into a new assembly solid or, while gInPlace is set,
// into a direct move of the first solid. AssemblyTool_Run repeats the tool of the palette's
// current item; each command gathers picks and hands them to its pass function, which makes the
// checks again and so does not depend on the command. New assemblies end in Assembly_Finish, which
// places them and records the undo group. Moves in place run inside InPlace, which sums their
// transforms in gMoveTotal. The entry bar feeds gOffset and the Control hook feeds gInPlace, both
// shared by the tools.
PopUpClass* gPalette = nullptr;
double gOffset = 0.0;       // document units
bool gInPlace = false;
int32_t gLastControlTime = 0;

constexpr uint8_t kHideWithUndo = 2;  // the flag action that hides an entity and records it

// Text ids.
constexpr uint32_t kTitle = 3156;
constexpr uint32_t kSameSolid = 3331, kSameSolidTitle = 3332;
constexpr uint32_t kNoTargets = 3333, kNoTargetsTitle = 3334;
constexpr uint32_t kNotPlanar = 3335, kNotPlanarTitle = 3336;
constexpr uint32_t kUndoConnection = 3337, kUndoOffset = 3338, kUndoMate = 3339;
constexpr uint32_t kFirstKind = 3340, kKindTitle = 3341, kSecondKind = 3342;
constexpr uint32_t kUndoAlign = 3343, kOwners = 3344;
constexpr uint32_t kOffsetLabel = 222;

std::string Text(uint32_t id) {
    if (!gIString || !id)
        return std::string();
    // The characters are copied before the id is released, so callers hold no pointer into the
    // string table.
    std::string text = gIString->GetString(id);
    gIString->ReleaseString(id);
    return text;
}

void Prompt(uint32_t id) { MsgLine_Show(1, 0, Text(id).c_str()); }

// The constant false lets a check be written as `condition || Refuse(...)`: the box appears only
// when the condition fails, and the whole expression is then false.
bool Refuse(uint32_t text, uint32_t title) {
    Alerts().Ask(kMessageBoxOk, Text(text).c_str(), Text(title).c_str());
    return false;
}

// A pick without a solid or with a face id below 1 gives KFACE_NONE, which no check accepts, so
// callers need no separate test for an empty pick.
int16_t FaceKind(const AssemblyPick& p) {
    if (p.solid == nullptr || p.face <= 0)
        return KFACE_NONE;
    Pt3D at, dir;
    double r1 = 0, r2 = 0;
    return GEI_GetFaceGeometry(p.solid, p.face, &at, &dir, &r1, &r2, nullptr);
}

bool CheckPlanar(const AssemblyPick& p) {
    return FaceKind(p) == KFACE_PLANE || Refuse(kNotPlanar, kNotPlanarTitle);
}

bool CheckTwoSolids(const AssemblyPick& a, const AssemblyPick& b) {
    return (a.solid != nullptr && b.solid != nullptr && a.solid != b.solid) ||
           Refuse(kSameSolid, kSameSolidTitle);
}

// The offset is stored as typed and converted at each use, so the same number means another length
// once the document unit changes: 25.4 is 1 inch in millimetres but 25.4 inches in inches.
double OffsetInches() { return UnitsToInches(gOffset, GetCurrentUnit()); }

// Picks one face of a solid: false when the pick gave nothing or the break flag went up.
bool PickFace(uint32_t prompt, AssemblyPick* out) {
    if (gSelect == nullptr)
        return false;
    SelFilter filter = gSelect->filter;
    SelFilter_Set(&filter, QEN_SOLID, SELF_ONLY);
    filter.requiredCount = 1;
    filter.maxCount = 1;
    filter.pickFlags = SOLID_PICK_FACES;
    Prompt(prompt);
    // Old hits are dropped first, so that Item(0) below can only come from this pick.
    gSelect->DeselectAll(1);
    const bool picked = gSelect->Pick(&filter, 0, 0);
    if (!picked || gBreakFlag != 0 || gSelect->GetCount() == 0)
        return false;
    SelHit* hit = gSelect->Item(0);
    auto* solid = hit ? dynamic_cast<SolidClass*>(hit->entity) : nullptr;
    // Only hits of kind 5 or 6 carry a face id here; any other kind becomes 0 and is refused below
    // with the ids that are not positive.
    const int32_t face = hit && (hit->kind == 5 || hit->kind == 6) ? hit->Index(0) : 0;
    gSelect->DeselectAll(1);
    if (solid == nullptr || face <= 0)
        return false;
    *out = AssemblyPick{solid, face, hit->pickData[0], hit->pickData[1]};
    return true;
}

// Reads one point through the point-input loop; false on the break flag.
bool ReadPoint(uint32_t prompt, Pt3D* out) {
    Prompt(prompt);
    InputEvent input(1, 1);
    input.CollectPlanePoints(1);
    if (gBreakFlag != 0 || input.count < 1 || input.points == nullptr)
        return false;
    *out = input.points[0];
    return true;
}

Pt3D Scaled(const Pt3D& p, double s) { return Pt3D(p.x * s, p.y * s, p.z * s); }
double DotOf(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero vector comes back unchanged, which avoids a division by zero; callers cannot assume that
// the result has length 1.
Pt3D UnitOf(const Pt3D& p) {
    const double l = std::sqrt(DotOf(p, p));
    return l > 0.0 ? Scaled(p, 1.0 / l) : p;
}

bool Centroid(EntData* solid, Pt3D* out) {
    double record[kMassRecordSize] = {};
    if (!GEI_MassProperties(solid, record))
        return false;
    *out = Pt3D(record[1], record[2], record[3]);
    return true;
}

// Evaluates the pick's stored face parameters on the solid given, not on the pick's own solid.
// That is how the same pick can be found again on the movable copy and after a turn.
bool FacePoint(EntData* solid, const AssemblyPick& p, Pt3D* at, Pt3D* normal) {
    return GEI_EvalFaceOfEntity(solid, p.face, p.u, p.v, at, normal) != 0;
}

// The whole move of a pass in place, which the undo step takes back in one transform.
Matrix3D gMoveTotal;

// Every transform of a move in place must go through here. One applied directly to the entity
// would be missing from gMoveTotal, and the undo step would take back only part of the move.
int16_t Apply(EntData* t, const Matrix3D& m) {
    gMoveTotal = Matrix3DMultiply(&gMoveTotal, &m);
    return t->Transform(2, &m);
}

int16_t MoveBy(EntData* t, const Pt3D& d) {
    Matrix3D m;
    m.Translate(d.x, d.y, d.z);
    return Apply(t, m);
}

// The first solid made movable (itself or a transformed copy in its place), erased.
EntData* Movable(SolidClass* s) {
    EntData* t = nullptr;
    Matrix3D identity;
    // The result may be another entity than s, so after this call the move, the rebuild and the
    // drawing must all use t.
    ConvertSolidEntity(s, &t, &identity, 0, 1, 0);
    if (t == nullptr)
        return nullptr;
    // Erased while it still stands at the old position, before any transform changes where it
    // would be drawn.
    t->Draw(DRAW_ERASE);
    // What the move changes is recorded first, as a drag records it: the transform of a
    // transformed copy, the body of a plain body, the points of a primitive.
    auto* solid = dynamic_cast<SolidClass*>(t);
    UndoList* undo = DocUndo();
    if (solid && undo) {
        if (solid->GetKind() == SOLID_KIND_XFORM_COPY || solid->GetKind() == SOLID_KIND_BODY ||
            t->GetNumPts() == 0)
            undo->SaveXform(t);
        else
            t->UndoAction(UNDO_PTS, 0);
    }
    return t;
}

// Plane onto plane in place: `against` true for Mate (the faces end face to face), false for
// Align (the normals end agreeing). The face of T is looked up on T by the first pick's id.
EntData* PlanesInPlace(const AssemblyPick& a, const AssemblyPick& b, bool against,
                       double offsetInches) {
    EntData* t = Movable(a.solid);
    if (t == nullptr)
        return nullptr;
    Pt3D pA, nA, pB, nB;
    if (!FacePoint(t, a, &pA, &nA) || !FacePoint(b.solid, b, &pB, &nB))
        return nullptr;
    nA = UnitOf(nA);
    nB = UnitOf(nB);
    // The limit is the cosine of about a quarter of a degree; planes closer than that to their
    // goal are not turned. For Mate with both normals at (0,0,1) the dot product is 1, so a turn
    // is needed: `from` becomes (0,0,-1) and is turned onto (0,0,1), which leaves the first face
    // looking along (0,0,-1), against the second.
    if (against ? DotOf(nA, nB) > -0.99999 : DotOf(nA, nB) < 0.99999) {
        Pt3D centre;
        // Turning about the first solid's centre of mass spins it where it stands instead of
        // swinging it round a distant point.
        if (!Centroid(a.solid, &centre))
            return nullptr;
        const Pt3D from = against ? Scaled(nA, -1.0) : nA;
        const Matrix3D turn = Assembly_RotationTurning(from, nB, centre);
        Apply(t, turn);
        // The turn has carried the picked point along, so it is read again; the distance below
        // would otherwise be measured from the old place.
        if (!FacePoint(t, a, &pA, &nA))
            return nullptr;
    }
    // Only the distance along the second normal is closed, so the solid does not slide sideways.
    // With pA (5,0,1), pB (0,0,4) and nB (0,0,1) the lift is 3; an offset of 0.5 makes the move
    // 3.5 in Z, and X stays 5.
    const double lift = DotOf(pB - pA, nB);
    MoveBy(t, Scaled(nB, lift + offsetInches));
    if (auto* solid = dynamic_cast<SolidClass*>(t))
        solid->Regenerate();
    t->Draw(1);
    return t;
}

// Axis onto axis in place (cylinders and cones).
EntData* AxesInPlace(const AssemblyPick& a, const AssemblyPick& b) {
    EntData* t = Movable(a.solid);
    if (t == nullptr)
        return nullptr;
    Pt3D pA, dA, pB, dB;
    double r1 = 0, r2 = 0;
    if (GEI_GetFaceGeometry(t, a.face, &pA, &dA, &r1, &r2, nullptr) != KFACE_CONE ||
        GEI_GetFaceGeometry(b.solid, b.face, &pB, &dB, &r1, &r2, nullptr) != KFACE_CONE)
        return nullptr;
    dA = UnitOf(dA);
    dB = UnitOf(dB);
    // An axis line has no front or back, so the first direction is flipped when the two oppose.
    // The turn is then never more than a right angle.
    if (DotOf(dA, dB) < 0.0)
        dA = Scaled(dA, -1.0);
    if (DotOf(dA, dB) < 0.99999) {
        Pt3D centre;
        if (!Centroid(a.solid, &centre))
            return nullptr;
        const Matrix3D turn = Assembly_RotationTurning(dA, dB, centre);
        Apply(t, turn);
        if (GEI_GetFaceGeometry(t, a.face, &pA, &dA, &r1, &r2, nullptr) != KFACE_CONE)
            return nullptr;
    }
    // The foot is the point of the second axis nearest to pA, so the move is square to that axis
    // and keeps the position along it. With pB at the origin, dB (0,0,1) and pA (3,4,7), the foot
    // is (0,0,7) and the move (-3,-4,0).
    const Pt3D foot = pB + Scaled(dB, DotOf(pA - pB, dB));
    MoveBy(t, foot - pA);
    if (auto* solid = dynamic_cast<SolidClass*>(t))
        solid->Regenerate();
    t->Draw(1);
    return t;
}

// A move in place in one undo group, closed whatever the outcome.
template <typename F>
EntData* InPlace(uint32_t undoText, F&& move) {
    // The group is opened before the move runs because Movable records the old state into it. It
    // is also closed when the move answers null, so a failed pass cannot leave a group open for
    // the next command.
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(Text(undoText).c_str(), 1);
    // Cleared for each pass; otherwise the undo transform would include the moves of the pass
    // before.
    gMoveTotal = Matrix3D();
    EntData* moved = move();
    if (undo) {
        undo->SetCommandTransform(gMoveTotal);
        undo->CloseList();
    }
    return moved;
}

void OnOffsetField(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*, int16_t,
                   int16_t reason) {
    // Reasons 0 and 1 pass false and so rebuild the current assembly; any other reason only stores
    // the number.
    AssemblyTools_ApplyOffsetText(texts, reason != 0 && reason != 1 ? true : false);
}

int32_t ControlTime() { return gAppContext ? gAppContext->inputCells[kCellCtrl] : 0; }

// Mate's and Align's setup and end: the field, the hook and the in-place flag.
struct ToolSetup {
    // The present Control time is taken as already seen, so a press from before the tool started
    // does not switch it to moving in place.
    explicit ToolSetup(bool hook) : hooked(hook) {
        AssemblyTools_ShowOffsetField();
        gInPlace = false;
        gLastControlTime = ControlTime();
        if (hooked && gAppContext)
            gAppContext->SetCallback2(AssemblyTools_OnControlKey);
    }
    ~ToolSetup() {
        if (gBreakFlag == 0 || gBreakFlag == 2)
            return;
        EntryBar_SetHandler(nullptr, 0);
        // The hook is taken away only if it is still this one, so a callback that something else
        // has installed meanwhile stays.
        if (hooked && gAppContext && gAppContext->GetCallback2() == AssemblyTools_OnControlKey)
            gAppContext->SetCallback2(nullptr);
    }
    bool hooked;
};

// Clears an Escape (a cancelled pass) so the tool starts again; false on any other break.
bool NextPass() {
    if (gBreakFlag == 2)
        gBreakFlag = 0;
    return gBreakFlag == 0;
}

}  // namespace

void AssemblyMenu_Build() {
    if (gPalette != nullptr)
        return;
    struct Item {
        int16_t icon;
        uint32_t text, help;
        const char* key;
    };
    // The order must match kAssemblyConnection to kAssemblyInsert (0 to 3), because
    // AssemblyTool_Run picks the tool by the index of the current item.
    constexpr Item kItems[4] = {{218, 3345, 3346, "Connection"},
                                {216, 3347, 3348, "Mate"},
                                {217, 3349, 3350, "Align"},
                                {219, 3351, 3352, "Insert"}};
    auto* palette = new PopUpClass(3, POPUP_SKINNED, 3, 1, 40, 120);
    palette->SetCellSize(0, 30, 24);
    palette->SetMenuId(kAssemblyPaletteId);
    for (const Item& item : kItems)
        palette->AddItem({item.icon, Text(item.text), Text(item.help), item.key});
    // gPalette is set only after the window exists, so a failed creation leaves it null and a
    // later call can try again.
    if (!palette->Create(0)) {
        delete palette;
        return;
    }
    palette->SetTitle(Text(kTitle));
    palette->SetName("Assembly:");
    palette->SetCurrentItem(kAssemblyMate);
    gPalette = palette;
    if (gAppContext)
        gAppContext->SetWindowInSlot(kAssemblyWindowSlot, palette->WindowId);
}

PopUpClass* AssemblyMenu_Palette() {
    PopUpClass* p = nullptr;
    // The stored pointer is only compared with the one the menu id finds, never followed. Once the
    // window is no longer registered under that id the answer is null, although gPalette still
    // holds the old address.
    return gPalette && PopUp_FindByMenuId(kAssemblyPaletteId, &p) && p == gPalette ? gPalette
                                                                                    : nullptr;
}

void AssemblyTool_Run() {
    PopUpClass* palette = AssemblyMenu_Palette();
    do {
        // Without a palette the value -1 leads to the default case, which waits for a command.
        switch (palette ? palette->GetCurrentItem() : -1) {
        case kAssemblyConnection: AssemblyCmd_Connection(); break;
        case kAssemblyMate: AssemblyCmd_Mate(); break;
        case kAssemblyAlign: AssemblyCmd_Align(); break;
        case kAssemblyInsert: AssemblyCmd_Insert(); break;
        default: EVT_IdleUntilCommand(); break;
        }
        if (palette)
            PopUp_ResolveCancel(palette);
    } while (NextPass());
}

AssemblyClass* Assembly_Create(int16_t mode, SolidClass* moved, SolidClass* base,
                               const AssemblyTarget& a, const AssemblyTarget& b,
                               double offsetInches, const char* undoText) {
    // Refused before anything is allocated, so there is nothing to clean up. A solid cannot be
    // placed against itself.
    if (moved == nullptr || base == nullptr || moved == base)
        return nullptr;
    auto* assembly = new AssemblyClass();
    // Mode, targets and offset must all be set before Assembly_Finish, which places the assembly
    // from them straight away.
    AssemblyClass::SetMode(assembly, mode);
    AssemblyClass::SetTargetA(assembly, a.id, a.t1, a.t2);
    AssemblyClass::SetTargetB(assembly, b.id, b.t1, b.t2);
    AssemblyClass::SetOffset(assembly, offsetInches);
    return Assembly_Finish(assembly, moved, base, undoText);
}

AssemblyClass* Assembly_Finish(AssemblyClass* assembly, SolidClass* moved, SolidClass* base,
                               const char* undoText) {
    if (Assembly_Place(assembly, moved, base) == nullptr)
        return nullptr;  // unlinked and marked deleted by the placing
    moved->Draw(DRAW_ERASE);
    CopySolidData(moved, assembly);
    UndoList* undo = DocUndo();
    // The group opens only after the placing succeeded, so a failure leaves no empty undo step. It
    // holds two records, the new assembly and the hiding of the moved solid, and one undo takes
    // back both.
    if (undo)
        undo->InitList(undoText ? undoText : "", 0);
    assembly->UndoAction(UNDO_REMOVE, 0);
    // This call also does the hiding, so it is made whether or not there is an undo list.
    moved->UndoAction(UNDO_FLAG, kHideWithUndo);
    if (undo)
        undo->CloseList();
    assembly->Draw(1);
    return assembly;
}

EntData* AssemblyTools_MatePass(const AssemblyPick& a, const AssemblyPick& b, bool inPlace) {
    // The tests stop at the first refusal, so the user sees one message box at most.
    if (!CheckPlanar(a) || !CheckPlanar(b) || !CheckTwoSolids(a, b))
        return nullptr;
    const double offset = OffsetInches();
    if (inPlace)
        return InPlace(kUndoMate, [&] { return PlanesInPlace(a, b, true, offset); });
    AssemblyClass* made = Assembly_Create(ASSEMBLY_MATE, a.solid, b.solid, {a.face, a.u, a.v},
                                          {b.face, b.u, b.v}, offset, Text(kUndoMate).c_str());
    // A new assembly becomes the entry bar's entity, so the next offset typed rebuilds it. A move
    // in place leaves the bar's entity as it was.
    if (made)
        EntryBar_SetEntity(made);
    return made;
}

bool AssemblyTools_CheckFirstFace(const AssemblyPick& a) {
    const int16_t kind = FaceKind(a);
    return kind == KFACE_PLANE || kind == KFACE_CONE || kind == KFACE_SPHERE ||
           Refuse(kFirstKind, kKindTitle);
}

EntData* AssemblyTools_AlignPass(const AssemblyPick& a, const AssemblyPick& b, bool inPlace) {
    if (!AssemblyTools_CheckFirstFace(a))
        return nullptr;
    const int16_t kind = FaceKind(a);
    // Both faces must be of one kind: a plane picked first and a cylinder second are refused here.
    if (FaceKind(b) != kind) {
        Refuse(kSecondKind, kKindTitle);
        return nullptr;
    }
    if (!CheckTwoSolids(a, b))
        return nullptr;
    if (inPlace) {
        if (kind == KFACE_SPHERE)
            return nullptr;  // spheres are not moved in place
        return InPlace(kUndoAlign, [&] {
            return kind == KFACE_CONE ? AxesInPlace(a, b) : PlanesInPlace(a, b, false, 0.0);
        });
    }
    // The first-face check lets through three kinds only, so what is neither plane nor cone here
    // is a sphere.
    const int16_t mode = kind == KFACE_PLANE  ? ASSEMBLY_ALIGN_PLANES
                         : kind == KFACE_CONE ? ASSEMBLY_CONCENTRIC
                                              : ASSEMBLY_SPHERE_CENTRES;
    AssemblyClass* made = Assembly_Create(mode, a.solid, b.solid, {a.face, a.u, a.v},
                                          {b.face, b.u, b.v}, 0.0, Text(kUndoAlign).c_str());
    if (made)
        EntryBar_SetEntity(made);
    return made;
}

EntData* AssemblyTools_InsertPass(const AssemblyPick& axisA, const AssemblyPick& axisB,
                                  const AssemblyPick& planeA, const AssemblyPick& planeB) {
    if (!AssemblyTools_CheckFirstFace(axisA))
        return nullptr;
    if (FaceKind(axisB) != KFACE_CONE) {
        Refuse(kSecondKind, kKindTitle);
        return nullptr;
    }
    if (!CheckTwoSolids(axisA, axisB) || !CheckPlanar(planeA) || !CheckPlanar(planeB))
        return nullptr;
    // The assembly joins just two solids, and a face id has meaning only within its own solid. A
    // plane picked on a third solid would be looked up on the wrong one.
    if (planeA.solid != axisA.solid || planeB.solid != axisB.solid) {
        Refuse(kOwners, kSameSolidTitle);
        return nullptr;
    }
    auto* assembly = new AssemblyClass();
    AssemblyClass::SetMode(assembly, ASSEMBLY_INSERT);
    // The targets carry the planes with their pick parameters, while the axis faces go in by id
    // alone.
    AssemblyClass::SetTargetA(assembly, planeA.face, planeA.u, planeA.v);
    AssemblyClass::SetTargetB(assembly, planeB.face, planeB.u, planeB.v);
    AssemblyClass::SetAxisFaces(assembly, axisA.face, axisB.face);
    AssemblyClass::SetOffset(assembly, OffsetInches());
    AssemblyClass* made = Assembly_Finish(assembly, axisA.solid, axisB.solid, "UNDO Insert");
    if (made)
        EntryBar_SetEntity(made);
    return made;
}

EntData* AssemblyTools_ConnectionPass(const AssemblyPick& a, const Pt3D& pointA,
                                      const AssemblyPick& b, const Pt3D& pointB) {
    if (!CheckTwoSolids(a, b))
        return nullptr;
    AssemblyTarget ta, tb;
    // Both points are resolved before the assembly is made, so a point without a target ends the
    // pass with nothing to undo.
    if (!Assembly_ConnectionTarget(a.solid, a.face, pointA, &ta) ||
        !Assembly_ConnectionTarget(b.solid, b.face, pointB, &tb)) {
        Refuse(kNoTargets, kNoTargetsTitle);
        return nullptr;
    }
    auto* assembly = new AssemblyClass();
    AssemblyClass::SetMode(assembly, ASSEMBLY_POINT_TO_POINT);
    AssemblyClass::SetTargetKind(assembly, ASSEMBLY_POINT_TARGETS);
    AssemblyClass::SetTargetA(assembly, ta.id, ta.t1, ta.t2);
    AssemblyClass::SetTargetB(assembly, tb.id, tb.t1, tb.t2);
    // Set to zero explicitly: the shared offset belongs to the other tools and must not shift a
    // connection.
    AssemblyClass::SetOffset(assembly, 0.0);
    return Assembly_Finish(assembly, a.solid, b.solid, Text(kUndoConnection).c_str());
}

void AssemblyCmd_Connection() {
    // In this loop and those of the other commands `continue` jumps to the NextPass test, not past
    // it. A refused or cancelled pick therefore starts the picks again, while any other break ends
    // the tool.
    do {
        AssemblyPick a, b;
        Pt3D pa, pb;
        if (!PickFace(3023, &a) || !ReadPoint(3024, &pa))
            continue;
        if (!PickFace(3025, &b))
            continue;
        // Tested here as well as in the pass, so the user is not asked for the last point in vain.
        if (a.solid == b.solid) {
            Refuse(kSameSolid, kSameSolidTitle);
            continue;
        }
        if (!ReadPoint(3026, &pb))
            continue;
        AssemblyTools_ConnectionPass(a, pa, b, pb);
    } while (NextPass());
}

void AssemblyCmd_Mate() {
    ToolSetup setup(true);
    do {
        AssemblyPick a, b;
        // The first face is checked before the second is asked for, so a wrong one is refused at
        // once.
        if (!PickFace(3021, &a) || !CheckPlanar(a) || !PickFace(3022, &b))
            continue;
        // The flag is read after both picks, so Control pressed during either of them still
        // counts.
        AssemblyTools_MatePass(a, b, gInPlace);
    } while (NextPass());
}

void AssemblyCmd_Align() {
    ToolSetup setup(true);
    do {
        AssemblyPick a, b;
        if (!PickFace(3027, &a) || !AssemblyTools_CheckFirstFace(a) || !PickFace(3028, &b))
            continue;
        AssemblyTools_AlignPass(a, b, gInPlace);
    } while (NextPass());
}

void AssemblyCmd_Insert() {
    // No Control hook, because Insert has no move in place.
    ToolSetup setup(false);
    do {
        AssemblyPick axisA, axisB, planeA, planeB;
        if (!PickFace(3029, &axisA) || !AssemblyTools_CheckFirstFace(axisA))
            continue;
        if (!PickFace(3030, &axisB))
            continue;
        if (FaceKind(axisB) != KFACE_CONE) {
            Refuse(kSecondKind, kKindTitle);
            continue;
        }
        if (!CheckTwoSolids(axisA, axisB))
            continue;
        if (!PickFace(3031, &planeA) || !CheckPlanar(planeA) || !PickFace(3032, &planeB))
            continue;
        AssemblyTools_InsertPass(axisA, axisB, planeA, planeB);
    } while (NextPass());
}

double AssemblyTools_Offset() { return gOffset; }
void AssemblyTools_SetOffset(double units) { gOffset = units; }

void AssemblyTools_ShowOffsetField() {
    // The label must stay in a named string: the array below holds only a pointer to its
    // characters.
    const std::string label = Text(kOffsetLabel);
    const char* labels[1] = {label.c_str()};
    const double values[1] = {OffsetInches()};
    const uint8_t kinds[1] = {kEntryLength};
    EntryBar_SetFields(1, labels, values, kinds);
    EntryBar_SetHandler(OnOffsetField, 1);
}

bool AssemblyTools_ApplyOffsetText(const char* text, bool final) {
    // Read in the C form whatever the process locale: "2.5", never "2,5".
    const char* begin = text ? text : "";
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    const char* end = begin + std::strlen(begin);
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t'))
        --end;
    // std::from_chars does not accept a leading plus, so it is skipped by hand: " +2.5 " is
    // trimmed and read as 2.5.
    if (*begin == '+')
        ++begin;
    double value = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The whole text must be used up, so "2.5mm" is no number. The finite test is needed because
    // from_chars also reads "inf" and "nan".
    const bool number = begin != end && error == std::errc() && stop == end && std::isfinite(value);
    if (number)
        gOffset = value;
    EntData* entity = EntryBar_GetEntity();
    auto* assembly = dynamic_cast<SolidClass*>(entity);
    // The bar may still hold an entity that has been deleted or is no assembly; the number is then
    // kept for the next assembly and nothing is rebuilt.
    if (number && !final && assembly != nullptr && assembly->IsDeleted(255) == 0 &&
        assembly->GetKind() == SOLID_KIND_ASSEMBLY) {
        UndoList* undo = DocUndo();
        if (undo)
            undo->InitList(Text(kUndoOffset).c_str(), 1);
        assembly->Draw(4);
        // Recorded before SetOffset, so the undo step holds the old offset.
        assembly->UndoAction(UNDO_MISC_DATA, 0);
        if (undo)
            undo->CloseList();
        AssemblyClass::SetOffset(assembly, OffsetInches());
        // The group is already closed here, so on a failed rebuild Undo_DoUndo takes back this
        // step and the old offset returns. gOffset keeps the new number all the same.
        if (AssemblyClass::Regenerate(assembly) == 1)
            assembly->Draw(1);
        else
            Undo_DoUndo(0);
    }
    // Shown again in every case, so a text that was refused is replaced by the last valid offset.
    AssemblyTools_ShowOffsetField();
    return number;
}

int16_t AssemblyTools_OnControlKey(int16_t code) {
    const int32_t t = ControlTime();
    // Code 0 with no Control time ends the move in place. A positive time counts as a new press
    // only if it differs from the last one seen: with 100 stored, another 100 changes nothing,
    // while 250 sets the flag and is stored.
    if (code == 0 && t <= 0) {
        gInPlace = false;
        MsgLine_Show(5, 0, "");
    } else if (t > 0 && t != gLastControlTime) {
        gLastControlTime = t;
        gInPlace = true;
    }
    return 0;
}

bool AssemblyTools_InPlace() { return gInPlace; }

void AssemblyTools_Reset() {
    // Only the pointer is dropped and the palette is not deleted; the next AssemblyMenu_Build
    // makes a new one.
    gPalette = nullptr;
    gOffset = 0.0;
    gInPlace = false;
    gLastControlTime = 0;
}
