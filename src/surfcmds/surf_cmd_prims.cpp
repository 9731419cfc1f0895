// Surf Sphere, Surf Block, Surf Cylinder and Surf Pyramid: the command loop, the builds from a
// temporary solid's edge curves (or the sphere's profile arc) and the typed values that build
// the last primitive again.
#include "surfcmds/surf_cmd_prims.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/document_units.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "entities/group_class.h"
#include "files/import_helpers.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "math/frames.h"
#include "math/matrix3d.h"
#include "shell/program_flags.h"
#include "shell/win_layer.h"
#include "solids/primitives/prim_classes.h"
#include "solids/primitives/prim_edge_lists.h"
#include "solids/features/xform_copy.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surf_regen.h"
#include "surfcmds/surf_palette.h"
#include "workplane/cp_class.h"

namespace {

// Builds a sphere, block, cylinder or pyramid out of surfaces, from two picked points or from
// typed values. A PrimDesc row drives each command: RunCommand collects the points and Typed the
// numbers, and both end in the row's build function. The sphere is a revolved arc; the others
// borrow edge curves from a temporary solid, lay surfaces on them and gather copies of these in a
// group. Sizes pass between the steps through gDims. gLast remembers the newest build and its undo
// step, so that typed values replace the primitive instead of adding another.
constexpr uint8_t kKindRevolved = 12;
constexpr uint8_t kKindSkinned = 13;
constexpr uint8_t kKindCovered = 14;
constexpr double kSmallest = 1e-6;

// Shared by all the primitives, so a radius or height set in one command is the starting value in
// the next. The radius is stored, while the bar shows the diameter: radius 3 appears as 6.
SurfPrimDims gDims;
// The first start of each command in this run is still to come.
bool gFirstBlock = true;
bool gFirstCylinder = true;
bool gFirstPyramid = true;

// The primitive built last: its entity (by id) and the number of its undo step.
struct LastBuild {
    // An id of 0 means there is no build to take back, and then UndoLastBuild does nothing.
    int32_t entityId = 0;
    int16_t undoNumber = -1;
};
LastBuild gLast;

// One row per command. The arrays have room for 8 fields, of which the first fieldCount count. The
// field kinds come in two sets, pickKinds for the bar before a build and builtKinds for the bar
// after it.
struct PrimDesc {
    SurfPrimKind kind;
    uint32_t prompt;
    uint32_t undoText;
    uint32_t nameText;
    const char* label;  // the group's label (none for the sphere)
    int fieldCount;
    uint32_t labels[8];
    uint8_t pickKinds[8];
    uint8_t builtKinds[8];
    int16_t focus;
    EntryBarHandler handler;
    EntData* (*build)(const Pt3D&, const Pt3D&);
};

// The null label is never printed, because only BuildFromSolid writes labels and the sphere has
// its own build.
const PrimDesc kSphere = {SurfPrimKind::kSphere, 1352, 3713, 3714, nullptr, 6,
                          {134, 135, 136, 150, 151, 152},
                          {5, 6, 7, 8, 9, 10},
                          {5, 6, 7, 8, 9, 10},
                          0, SurfPrim_SphereTyped, SurfPrim_BuildSphere};
// The row whose two kind sets differ: fields 3 to 5 change kind once the block exists.
const PrimDesc kBlock = {SurfPrimKind::kBlock, 3354, 3711, 3712, "SurfBlk", 8,
                         {134, 135, 136, 150, 151, 152, 303, 647},
                         {5, 6, 7, 8, 9, 10, 11, 11},
                         {5, 6, 7, 11, 11, 11, 11, 11},
                         6, SurfPrim_BlockTyped, SurfPrim_BuildBlock};
const PrimDesc kCylinder = {SurfPrimKind::kCylinder, 1094, 3709, 3710, "SurfCyl", 7,
                            {134, 135, 136, 150, 151, 152, 137},
                            {5, 6, 7, 8, 9, 10, 11},
                            {5, 6, 7, 8, 9, 10, 11},
                            6, SurfPrim_CylinderTyped, SurfPrim_BuildCylinder};
const PrimDesc kPyramid = {SurfPrimKind::kPyramid, 1131, 3715, 3716, "SurfPyr", 8,
                           {134, 135, 136, 150, 151, 152, 137, 1110},
                           {5, 6, 7, 8, 9, 10, 11, 2},
                           {5, 6, 7, 8, 9, 10, 11, 2},
                           6, SurfPrim_PyramidTyped, SurfPrim_BuildPyramid};

void ShowFields(const PrimDesc& d, const double* values, const uint8_t* kinds) {
    std::vector<std::string> texts;
    std::vector<const char*> labels;
    for (int i = 0; i < d.fieldCount; ++i)
        texts.push_back(SurfCmd_Text(d.labels[i]));
    // The pointers are collected in a second loop, after texts has stopped growing; a reallocation
    // in between could move the strings and leave earlier pointers dangling.
    for (const std::string& t : texts)
        labels.push_back(t.c_str());
    EntryBar_SetFields(d.fieldCount, labels.data(), values, kinds);
}

// The six point values of a build and the command's sizes after them.
void ShowBuilt(const PrimDesc& d, const Pt3D& p0, const Pt3D& p1, double size1, double size2) {
    // The second point is shown relative to the first: (1, 1, 0) and (4, 5, 0) put 3, 4, 0 into
    // fields 3 to 5. Typed adds them back in the same way.
    const Pt3D v = p1 - p0;
    const double values[8] = {p0.x, p0.y, p0.z, v.x, v.y, v.z, size1, size2};
    ShowFields(d, values, d.builtKinds);
}

// A field's leading number, read locale-free; 0 when it starts with none.
double FieldValue(const char* texts, int field) {
    const char* text = texts + static_cast<size_t>(field) * kEntryBarTextSize;
    // The length is bounded by the field size, so a field without a terminator does not run on
    // into the next one.
    const char* end = text + strnlen(text, kEntryBarTextSize);
    // from_chars accepts neither leading blanks nor a plus sign, so they are skipped by hand: \"
    // +2.5in\" reads as 2.5.
    while (text < end && (*text == ' ' || *text == '+'))
        ++text;
    double v = 0.0;
    const auto r = std::from_chars(text, end, v);
    // from_chars also reads words such as inf and nan, hence the finite test besides the error
    // code.
    return r.ec == std::errc() && std::isfinite(v) ? v : 0.0;
}

void Record(EntData* entity) { SurfCmd_RecordCreated(entity); }

void AddToDocument(EntData* entity) {
    DocEntities()->Add(entity);
    Record(entity);
}

// Opens the build's undo step.
void OpenStep(uint32_t undoText) {
    if (UndoList* undo = DocUndo())
        undo->InitList(SurfCmd_Text(undoText).c_str(), 1);
}

// Closes it and remembers it as the last build's step.
void CloseStep(EntData* built) {
    // Cleared first, so that any path on which the step does not come about leaves nothing for
    // UndoLastBuild to take back.
    gLast = LastBuild();
    UndoList* undo = DocUndo();
    if (undo == nullptr) {
        gLast.entityId = built ? built->GetId() : 0;
        return;
    }
    const int16_t number = undo->TopUndoCmd() ? undo->TopUndoCmd()->number : -1;
    // The step counts as this build's only if the list closed and the same number is still on top.
    // Otherwise a later typed value could undo somebody else's step.
    if (undo->CloseList() == 1 && undo->TopUndoCmd() && undo->TopUndoCmd()->number == number) {
        gLast.entityId = built ? built->GetId() : 0;
        gLast.undoNumber = number;
    }
}

// Takes back everything the open step made.
void AbortStep() {
    if (UndoList* undo = DocUndo())
        undo->AbortOpen();
}

// A surface of the kind on the curves, regenerated, added and recorded; null (nothing added)
// when it cannot be built.
ASurfClass* MakeSurface(uint8_t kind, const std::vector<EntData*>& curves, uint8_t link) {
    // Expects an open undo step, since the finished surface is recorded. A surface that fails is
    // unlinked from its curves before it is deleted; the curves themselves are left to the caller.
    ASurfClass* s = SurfCmd_NewSurface(kind);
    if (s == nullptr)
        return nullptr;
    if (kind == kKindSkinned) {
        // Arc length, no twist, align; no simplification, open.
        s->Dimension[0] = 1.0;
        s->Dimension[1] = 1.0;
        s->Dimension[2] = 1.0;
        s->Dimension[3] = 0.0;
        s->KindValue2 = 1;
        s->OptionValue[1] = 0;
    }
    // The links are added in the order of the curves, and all of them before Regenerate, which
    // builds from the linked curves.
    for (EntData* c : curves)
        LinkMgr::AddLink(c, s, link, 0, 1);
    if (!s->Regenerate()) {
        LinkMgr::UnlinkEntity(s, 0, 0);
        delete s;
        return nullptr;
    }
    AddToDocument(s);
    if (kind == kKindSkinned)
        s->Draw(1);
    return s;
}

// The surface's transformed copy joins the group (drawn through it); false without a copy.
bool JoinGroup(ASurfClass* surface, GroupClass* group) {
    const Matrix3D identity;
    EntData* copy = nullptr;
    // The identity matrix makes a copy in the same place. A result equal to the source is no copy
    // and counts as failure, as the surface itself must not become the group's member.
    if (!ConvertSolidEntity(surface, &copy, &identity, 1, 1, 0) || copy == nullptr ||
        copy == surface)
        return false;
    LinkMgr::AddLink(copy, group, LINK_GROUP, 0, 1);
    copy->Header.groupKind = static_cast<uint8_t>(group->IsSubType(255));
    copy->Header.consumed = 2;
    copy->SetHighlighted(0);
    return true;
}

// The caller owns the solid and must delete it. Null comes back when memory runs out or for the
// sphere, which has no solid here.
SolidClass* TempSolid(SurfPrimKind kind, const Pt3D& p1, const Pt3D& p2) {
    switch (kind) {
    case SurfPrimKind::kCylinder:
        return new (std::nothrow) CylinderClass(p1, p2, gDims.radius, gDims.radius);
    case SurfPrimKind::kBlock:
        return new (std::nothrow) BlockClass(p1, p2, gDims.width, gDims.depth);
    case SurfPrimKind::kPyramid:
        return new (std::nothrow) PyramidClass(p1, p2, gDims.radius, gDims.sides);
    default: return nullptr;
    }
}

// The faces of each primitive: its kind, the edges (by position in the curve list) and the
// link kind.
struct FaceDef {
    // The edges are positions in the curve list of BuildFromSolid, and their order is the order in
    // which the curves are linked. With flip set, the surface is reversed after it is built.
    uint8_t kind;
    std::vector<int> edges;
    bool flip;
};

std::vector<FaceDef> FacesOf(SurfPrimKind kind, int n) {
    switch (kind) {
    case SurfPrimKind::kCylinder:
        return {{kKindCovered, {0}, false}, {kKindCovered, {1}, false}, {kKindSkinned, {0, 1}, false}};
    // Curves 0 to 3 are the base loop and 4 to 7 the top loop. The top loop is numbered the other
    // way round, so base edges 0, 1, 2, 3 pair with top edges 4, 7, 6, 5.
    case SurfPrimKind::kBlock:
        return {{kKindCovered, {0, 1, 2, 3}, false}, {kKindCovered, {4, 5, 6, 7}, true},
                {kKindSkinned, {4, 0}, false},       {kKindSkinned, {7, 1}, false},
                {kKindSkinned, {6, 2}, false},       {kKindSkinned, {5, 3}, false}};
    case SurfPrimKind::kPyramid: {
        std::vector<FaceDef> faces;
        FaceDef base{kKindCovered, {}, false};
        // The first n curves close the base, the next n are the side edges. Each side face spans
        // two neighbouring side edges and the last wraps round: n = 4 gives {5, 4}, {6, 5}, {7, 6}
        // and {4, 7}.
        for (int i = 0; i < n; ++i)
            base.edges.push_back(i);
        faces.push_back(base);
        for (int i = n; i < 2 * n; ++i)
            faces.push_back({kKindSkinned, {i + 1 < 2 * n ? i + 1 : n, i}, false});
        return faces;
    }
    default: return {};
    }
}

const PrimDesc& DescOf(SurfPrimKind kind) {
    switch (kind) {
    case SurfPrimKind::kBlock: return kBlock;
    case SurfPrimKind::kCylinder: return kCylinder;
    case SurfPrimKind::kPyramid: return kPyramid;
    default: return kSphere;
    }
}

EntData* BuildFromSolid(SurfPrimKind kind, const Pt3D& p1, const Pt3D& p2) {
    if (DocEntities() == nullptr)
        return nullptr;
    const PrimDesc& d = DescOf(kind);
    // The solid serves only as a source of edges and final sizes. It never enters the document and
    // is deleted on every path out.
    SolidClass* solid = TempSolid(kind, p1, p2);
    if (solid == nullptr)
        return nullptr;
    std::vector<CurveClass*> edges;
    const int n = kind == SurfPrimKind::kPyramid ? solid->S1 : 0;
    const size_t expected = kind == SurfPrimKind::kCylinder ? 2 : kind == SurfPrimKind::kBlock
                                                                      ? 12
                                                                      : static_cast<size_t>(2 * n);
    // FacesOf indexes the curves without checks, so the count must be exact: 2 for a cylinder, 12
    // for a block, 2n for a pyramid. No undo step is open yet, so the curves are deleted directly.
    if (!SolidPrim_EdgeCurves(solid, &edges) || edges.size() != expected) {
        for (CurveClass* c : edges)
            delete c;
        delete solid;
        return nullptr;
    }
    OpenStep(d.undoText);
    // The curves that bound the faces, in the order the faces read them.
    std::vector<EntData*> curves;
    if (kind == SurfPrimKind::kBlock) {
        // Only the two loops bound faces; the top loop turns to run along the base loop.
        for (size_t i = 0; i < 8; ++i) {
            if (i >= 4)
                edges[i]->Reverse();
            curves.push_back(edges[i]);
        }
        // The remaining four block edges bound no face and are not in the document, so they are
        // deleted here.
        for (size_t i = 8; i < edges.size(); ++i)
            delete edges[i];
    } else {
        curves.assign(edges.begin(), edges.end());
        // With n = 4, slots 4 and 5 change places: the side {5, 4} then reads the solid's edges 4
        // and 5, and {6, 5} reads edges 6 and 4.
        if (kind == SurfPrimKind::kPyramid)
            std::swap(curves[static_cast<size_t>(n)], curves[static_cast<size_t>(n + 1)]);
    }
    // From here the curves belong to the document and the open step, so a later failure takes them
    // back through AbortStep instead of deleting them.
    for (EntData* c : curves)
        AddToDocument(c);

    EntData* made = nullptr;
    ImpResult result{};
    // The group is made now because the faces join it one by one, but it is added to the document
    // only when all of them have succeeded.
    ImpCreateGroup(&result, SurfCmd_Text(d.nameText).c_str(), &made);
    auto* group = static_cast<GroupClass*>(made);
    bool ok = group != nullptr;
    if (ok)
        std::snprintf(group->groupName, sizeof group->groupName, "%s", d.label);
    for (const FaceDef& f : FacesOf(kind, n)) {
        if (!ok)
            break;
        std::vector<EntData*> bounds;
        for (int e : f.edges)
            bounds.push_back(curves[static_cast<size_t>(e)]);
        ASurfClass* s = MakeSurface(f.kind, bounds,
                                    f.kind == kKindCovered ? LINK_COONS_SURF : LINK_SURFACE_SKIN);
        // The reversal comes before JoinGroup, so that the copy in the group is reversed as well.
        if (s != nullptr && f.flip)
            s->Reverse();
        ok = s != nullptr && JoinGroup(s, group);
    }
    if (!ok) {
        // A face that cannot be built leaves nothing of the primitive.
        AbortStep();
        // The group was never recorded in the step, so the abort does not cover it; it is unlinked
        // and deleted by hand.
        if (group != nullptr) {
            LinkMgr::UnlinkEntity(group, 0, 0);
            delete group;
        }
        delete solid;
        return nullptr;
    }
    group->Changed();
    AddToDocument(group);
    group->Draw(1);

    Pt3D s0, s1;
    // Points and block sizes are read back from the solid, so that the bar shows what was really
    // built.
    solid->GetPts(&s0, 0);
    solid->GetPts(&s1, 1);
    switch (kind) {
    case SurfPrimKind::kBlock:
        gDims.width = solid->Dim[0];
        gDims.depth = solid->Dim[1];
        gDims.height = solid->Dim[2];
        ShowBuilt(d, s0, s1, solid->Dim[0], solid->Dim[1]);
        break;
    case SurfPrimKind::kPyramid: ShowBuilt(d, s0, s1, 2.0 * gDims.radius, gDims.sides); break;
    default: ShowBuilt(d, s0, s1, 2.0 * gDims.radius, 0.0); break;
    }
    EntryBar_SetFocus(d.focus);
    // The bar's entity and the id kept by CloseStep must be the same group, since UndoLastBuild
    // compares them.
    EntryBar_SetEntity(group);
    CloseStep(group);
    delete solid;
    return group;
}

void RunCommand(const PrimDesc& d) {
    // The starting sizes must be in place before the fields are filled from gDims below.
    if (d.kind != SurfPrimKind::kSphere)
        SurfPrim_ApplyFirstRun(d.kind, GetCurrentUnit());
    Pt3D origin(0, 0, 0);
    if (gWorkPlane)
        gWorkPlane->GetOrigin(&origin);
    double values[8] = {origin.x, origin.y, origin.z, 0.0, 0.0, 0.0, 0.0, 0.0};
    switch (d.kind) {
    case SurfPrimKind::kCylinder:
        values[5] = gDims.height;
        values[6] = 2.0 * gDims.radius;
        break;
    case SurfPrimKind::kBlock:
        values[6] = gDims.width;
        values[7] = gDims.depth;
        break;
    case SurfPrimKind::kPyramid:
        values[6] = 2.0 * gDims.radius;
        values[7] = gDims.sides;
        break;
    default: break;
    }
    ShowFields(d, values, d.pickKinds);
    EntryBar_SetFocus(d.focus);
    EntryBar_SetHandler(d.handler, 1);
    while (!gBreakFlag) {
        MsgLine_Show(1, 0, SurfCmd_Text(d.prompt).c_str());
        Pt3D points[2];
        // The count goes in as the number of points wanted and comes back as the number given.
        int32_t count = 2;
        int16_t button = 0;
        EVT_GetPoints(&count, points, 1, &button, 0, nullptr);
        if (gBreakFlag)
            break;
        // An input that ends without a point finishes the command; raising the flag makes it look
        // like a break to the caller too.
        if (count <= 0) {
            gBreakFlag = 1;
            break;
        }
        // A point input that ends after one point ends the turn.
        if (count < 2)
            continue;
        const double length = (points[1] - points[0]).Length();
        // For the sphere the distance is the radius and must not vanish. For the others it becomes
        // the stored height, which the cylinder shows as its starting value next time.
        if (d.kind == SurfPrimKind::kSphere) {
            if (length < kSmallest) {
                Win_Beep();
                continue;
            }
        } else {
            gDims.height = length;
        }
        d.build(points[0], points[1]);
    }
    EntryBar_SetHandler(nullptr, 0);
}

// The last primitive taken back before typed values build it again: only while the bar still
// holds it and its build is the newest undo step, and then without a redo step.
void UndoLastBuild() {
    EntData* current = EntryBar_GetEntity(0);
    UndoList* undo = DocUndo();
    // The number check protects later work: if something else was done after the build, its step
    // is on top, the old primitive stays and the typed one is added beside it.
    if (current == nullptr || gLast.entityId == 0 || current->GetId() != gLast.entityId ||
        undo == nullptr || undo->TopUndoCmd() == nullptr ||
        undo->TopUndoCmd()->number != gLast.undoNumber)
        return;
    current->Draw(4);
    Undo_DoUndo(1);
    gLast = LastBuild();
}

void Typed(const PrimDesc& d, char* texts, const uint8_t* kinds, int16_t reason) {
    if (texts == nullptr)
        return;
    double v[8] = {};
    for (int i = 0; i < d.fieldCount; ++i)
        v[i] = FieldValue(texts, i);
    const Pt3D p1(v[0], v[1], v[2]);
    // Fields 3 to 5 are an offset from the first point: 1, 0, 0 with 0, 0, 4 gives the second
    // point (1, 0, 4) and length 4.
    const Pt3D p2 = p1 + Pt3D(v[3], v[4], v[5]);
    const double length = (p2 - p1).Length();
    switch (d.kind) {
    case SurfPrimKind::kCylinder:
        // Checked before gDims is written, so a missing or zero diameter keeps the former sizes. A
        // field that holds no number arrives here as 0.
        if (std::fabs(v[6]) < kSmallest || length < kSmallest)
            return;
        gDims.radius = v[6] / 2.0;
        gDims.height = length;
        break;
    case SurfPrimKind::kBlock:
        if (std::fabs(v[6]) < kSmallest || std::fabs(v[7]) < kSmallest)
            return;
        gDims.width = v[6];
        gDims.depth = v[7];
        gDims.height = length;
        break;
    case SurfPrimKind::kPyramid:
        if (std::fabs(v[6]) < kSmallest || v[7] < 3.0)
            return;
        // Limited before the cast, so that a large entry fits the 16-bit count: 40000 becomes
        // 32767, and 5.8 becomes 5.
        gDims.sides = static_cast<int16_t>(std::min(v[7], 32767.0));
        gDims.radius = v[6] / 2.0;
        // Sides and radius are already stored here, so they count for the next pick even when the
        // typed height is too small to build with.
        if (length < kSmallest)
            return;
        gDims.height = length;
        break;
    case SurfPrimKind::kSphere:
        if (std::fabs(v[3]) < kSmallest && std::fabs(v[4]) < kSmallest &&
            std::fabs(v[5]) < kSmallest)
            return;
        break;
    }
    // With another reason the sizes are kept for the next build, but the present primitive is not
    // touched.
    if (reason != 0)
        return;
    // Must come before the build, whose own step would otherwise be the newest one and hide the
    // step to take back.
    UndoLastBuild();
    d.build(p1, p2);
    uint8_t shownKinds[8];
    for (int i = 0; i < d.fieldCount; ++i)
        shownKinds[i] = kinds ? kinds[i] : d.builtKinds[i];
    // The build fills the bar from its result; this puts the typed numbers back, with the field
    // kinds that came in if there were any.
    ShowFields(d, v, shownKinds);
    EntryBar_SetFocus(d.focus);
}

}  // namespace

// Hands out the live sizes, not a copy: what a caller writes is used by the next build.
SurfPrimDims& SurfPrim_Dims() { return gDims; }

void SurfPrim_ApplyFirstRun(SurfPrimKind kind, int16_t unitCode) {
    bool* flag = kind == SurfPrimKind::kBlock      ? &gFirstBlock
                 : kind == SurfPrimKind::kCylinder ? &gFirstCylinder
                 : kind == SurfPrimKind::kPyramid  ? &gFirstPyramid
                                                   : nullptr;
    // The flag is used up by the first start whatever the unit, so a later change of unit does not
    // replace sizes the user has set.
    if (flag == nullptr || !*flag)
        return;
    *flag = false;
    if (unitCode != 4 && unitCode != 5)
        return;
    // Unit code 4 starts with 10 units and code 5 with 1, converted to inches; any other code
    // keeps the present sizes. Cylinder and pyramid share radius and height, so the first start of
    // one overwrites those of the other.
    const double size = unitCode == 4 ? UnitsToInches(10.0, 4) : UnitsToInches(1.0, 5);
    if (kind == SurfPrimKind::kBlock) {
        gDims.width = gDims.depth = gDims.height = size;
    } else {
        gDims.radius = size;
        gDims.height = size;
    }
}

EntData* SurfPrim_BuildSphere(const Pt3D& p1, const Pt3D& p2) {
    if (DocEntities() == nullptr)
        return nullptr;
    const Pt3D v = p2 - p1;
    const double r = v.Length();
    // Written as a negated comparison so that a NaN radius is refused as well.
    if (!(r >= kSmallest) || !std::isfinite(r))
        return nullptr;
    OpenStep(kSphere.undoText);
    Pt3D u;
    // Any direction at right angles to v will do. With p1 at the origin and p2 = (0, 0, 2), u
    // could be (1, 0, 0), which makes a = (2, 0, 0) and b = (-2, 0, 0), the two ends of a
    // diameter.
    MakeFrameFromNormal(v, &u, nullptr);
    u.Normalize();
    const Pt3D a = p1 + u * r;
    const Pt3D b = p1 - u * r;
    CircleClass* arc = CircleClass::CircleClassFromDef(8, p2, p1, a, b, v);
    ASurfClass* s = arc ? SurfCmd_NewSurface(kKindRevolved) : nullptr;
    if (s == nullptr) {
        // The arc is not in the document yet, so it is deleted here; after AddToDocument it is
        // left to AbortStep. Deleting a null arc does nothing.
        delete arc;
        AbortStep();
        return nullptr;
    }
    AddToDocument(arc);
    const Pt3D axis[2] = {a, b};
    s->AssignPts(axis, 2);
    // The arc is turned a full 360 degrees about the line from a to b, which passes through the
    // centre p1, and so closes into a sphere.
    s->Dimension[0] = 360.0;
    LinkMgr::AddLink(arc, s, LINK_SOR_SURF, 0, 1);
    if (!s->Regenerate()) {
        LinkMgr::UnlinkEntity(s, 0, 0);
        delete s;
        AbortStep();
        return nullptr;
    }
    AddToDocument(s);
    s->Draw(1);
    s->SetName(SurfCmd_Text(kSphere.nameText).c_str());
    const double values[6] = {p1.x, p1.y, p1.z, v.x, v.y, v.z};
    ShowFields(kSphere, values, kSphere.builtKinds);
    EntryBar_SetFocus(kSphere.focus);
    EntryBar_SetEntity(s);
    // Closed last, so that everything the build recorded falls into the one step that a typed
    // value may take back.
    CloseStep(s);
    return s;
}

EntData* SurfPrim_BuildBlock(const Pt3D& p1, const Pt3D& p2) {
    return BuildFromSolid(SurfPrimKind::kBlock, p1, p2);
}
EntData* SurfPrim_BuildCylinder(const Pt3D& p1, const Pt3D& p2) {
    return BuildFromSolid(SurfPrimKind::kCylinder, p1, p2);
}
EntData* SurfPrim_BuildPyramid(const Pt3D& p1, const Pt3D& p2) {
    return BuildFromSolid(SurfPrimKind::kPyramid, p1, p2);
}

void SurfPrim_SphereTyped(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                          int16_t, int16_t reason) {
    Typed(kSphere, texts, kinds, reason);
}
void SurfPrim_BlockTyped(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                         int16_t, int16_t reason) {
    Typed(kBlock, texts, kinds, reason);
}
void SurfPrim_CylinderTyped(char texts[kEntryBarTextSize * kEntryBarFields],
                            const uint8_t* kinds, int16_t, int16_t reason) {
    Typed(kCylinder, texts, kinds, reason);
}
void SurfPrim_PyramidTyped(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                           int16_t, int16_t reason) {
    Typed(kPyramid, texts, kinds, reason);
}

void SurfCmd_Sphere() { RunCommand(kSphere); }
void SurfCmd_Block() { RunCommand(kBlock); }
void SurfCmd_Cylinder() { RunCommand(kCylinder); }
void SurfCmd_Pyramid() { RunCommand(kPyramid); }

void SurfCmdPrims_Reset() {
    gDims = SurfPrimDims();
    // With the flags raised again, the next start of each command applies its starting sizes anew.
    gFirstBlock = gFirstCylinder = gFirstPyramid = true;
    gLast = LastBuild();
}
