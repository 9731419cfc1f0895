// The catalog part geometry file: reader, working lists, build, finish and the File command.
#include "links/c3d_part_file.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <memory>
#include <new>
#include <unordered_set>

#include "base/file_spec.h"
#include "base/qen_list.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "files/import_helpers.h"
#include "links/c3d_preview.h"
#include "math/matrix3d.h"
#include "math/pt3d.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/file_dialogs.h"
#include "shell/message_box.h"
#include "shell/ui_text.h"
#include "shell/window_table.h"
#include "solids/features/profile_regen.h"
#include "solids/features/solid_booleans.h"
#include "solids/primitives/prim_classes.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "surfaces/curve_loops_surface.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

// Angles of rotations, revolutions and drafts stand in the file in radians and are handed on in
// degrees: 1.5707963 becomes 90.
constexpr double kRadiansToDegrees = 57.29577951308232;
constexpr double kMillimetresToInches = 0.03937007874015748;
constexpr int16_t kPartFileType = 60;
// Used twice: as the text of the undo step and as the last text given to the confirming message
// box.
constexpr uint32_t kUndoInsertPart = 3654;
constexpr uint32_t kTextInsertShownPart = 5843;
constexpr int16_t kViewRedrawAll = 25;

// The state of one read.
struct ReadState {
    // These solids are in the document's entity list as well; this list only says which of them
    // are still live in the read, and dropping it frees none of them.
    qenList solids;
    // Curves waiting for the next extrude or revolve. The read owns them, so they must go through
    // CatalogPart_ClearProfile before the list is dropped.
    qenList profile;
    // The document's entities before the read, so that a failed read can take back its own.
    std::unordered_set<const EntData*> before;
    // The list the read adds to, noted at its start. CatalogPart_BuildObject compares it with the
    // document's current list before it takes anything back.
    EntListClass* entities = nullptr;
};
// Null means that no read is open. CatalogPart_BeginLists makes it; CatalogPart_BuildObject and
// CatalogPart_EndLists drop it.
std::unique_ptr<ReadState> gRead;

// Opens a read when none is open, so the statement code need not test for one. The reference dies
// with gRead: do not hold it across a call that begins or ends a read.
ReadState& State() {
    if (!gRead)
        CatalogPart_BeginLists();
    return *gRead;
}

// The C locale for number reading, made once.
locale_t CLocale() {
    // Stays null if the locale cannot be made; C3d_ReadNumber then falls back to the process
    // locale.
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// The world's work plane current for the time of a read, the user's put back on every path:
// primitives take the current plane's axes while profiles are given in world coordinates.
class WorldPlaneScope {
public:
    // The user's plane is copied aside before the shared plane object is overwritten in place, so
    // gWorkPlane itself keeps pointing at the same object throughout.
    WorldPlaneScope() {
        if (gWorkPlane) {
            saved_.CopyFrom(gWorkPlane);
            CPClass world;
            gWorkPlane->CopyFrom(&world);
        }
    }
    ~WorldPlaneScope() {
        if (gWorkPlane)
            gWorkPlane->CopyFrom(&saved_);
    }
    WorldPlaneScope(const WorldPlaneScope&) = delete;
    WorldPlaneScope& operator=(const WorldPlaneScope&) = delete;

private:
    CPClass saved_;
};

// The one spelling of an id, used both to name a solid and to look it up. The longest text,
// -2147483648, takes 11 characters and the terminator, so 16 bytes are enough.
std::string IdText(int32_t id) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", id);
    return buffer;
}

bool KeywordIs(const std::string& word, const char* keyword) {
    return strcasecmp(word.c_str(), keyword) == 0;
}

// Adds a made solid to the document and the read's list under its id.
void Keep(SolidClass* solid, int32_t id) {
    // The entity list must exist here: the callers that make solids test DocEntities() first and
    // answer NoDocument without it.
    ReadState& s = State();
    s.entities->Add(solid);
    solid->SetName(IdText(id).c_str());
    s.solids.Append(solid);
}

// Unlinks and frees an entity that is not in the document.
void FreeLoose(EntData* e) {
    // Null is accepted, which lets callers pass on the result of a failed creation. The links are
    // cut before the delete so that no other entity stays linked to freed memory.
    if (!e)
        return;
    LinkMgr::UnlinkEntity(e, 0, 0);
    delete e;
}

// The outcome of one statement.
enum class Outcome { Done, Skipped, NoDocument };

// Field 1 is the id, so sizes start at field 2: "box,1,10,20,30" makes a block of 10 by 20 by 30
// at the origin, named "1". All fields are checked before anything is allocated, so a faulty
// statement leaves nothing to clean up.
Outcome Primitive(const std::string& keyword, const std::vector<std::string>& f, int32_t id) {
    bool bad = false;
    double v[3] = {0, 0, 0};
    SolidClass* solid = nullptr;
    const Pt3D origin(0, 0, 0);
    if (KeywordIs(keyword, "box")) {
        for (size_t k = 0; k < 3; ++k)
            if (!C3d_GetDouble(f, 2 + k, &v[k], &bad))
                return Outcome::Skipped;
        if (bad)
            return Outcome::Skipped;
        if (!DocEntities())
            return Outcome::NoDocument;
        solid = new (std::nothrow) BlockClass(origin, v[0], v[1], v[2]);
    } else if (KeywordIs(keyword, "cylinder")) {
        if (!C3d_GetDouble(f, 2, &v[0], &bad) || !C3d_GetDouble(f, 3, &v[1], &bad) || bad)
            return Outcome::Skipped;
        if (!DocEntities())
            return Outcome::NoDocument;
        // A cylinder is given as radius, then height; the one radius is passed for both ends.
        solid = new (std::nothrow) CylinderClass(origin, v[0], v[0], v[1]);
    } else if (KeywordIs(keyword, "sphere")) {
        if (!C3d_GetDouble(f, 2, &v[0], &bad) || bad)
            return Outcome::Skipped;
        if (!DocEntities())
            return Outcome::NoDocument;
        solid = new (std::nothrow) SphereClass(origin, v[0]);
    } else {  // cone: height, first radius, second radius
        for (size_t k = 0; k < 3; ++k)
            if (!C3d_GetDouble(f, 2 + k, &v[k], &bad))
                return Outcome::Skipped;
        if (bad)
            return Outcome::Skipped;
        if (!DocEntities())
            return Outcome::NoDocument;
        // The file gives the height first, the constructor takes it last: "cone,3,50,20,10"
        // becomes radii 20 and 10 with height 50.
        solid = new (std::nothrow) CylinderClass(origin, v[1], v[2], v[0]);
    }
    if (solid)
        Keep(solid, id);
    return Outcome::Done;
}

// Profile statements carry no id, so their coordinates start at field 1. The curve goes on the
// profile list and not through Keep, as it is only material for a later extrude or revolve.
Outcome ProfileCurve(const std::string& keyword, const std::vector<std::string>& f) {
    bool bad = false;
    double a[3], b[3], r = 0, s = 0, e = 0;
    EntData* curve = nullptr;
    ImpResult result = 0;
    if (KeywordIs(keyword, "#line")) {
        if (!C3d_GetPoint(f, 1, a, &bad) || !C3d_GetPoint(f, 4, b, &bad) || bad)
            return Outcome::Skipped;
        ImpCreateLine(&result, Pt3D(a[0], a[1], a[2]), Pt3D(b[0], b[1], b[2]), &curve);
    } else if (KeywordIs(keyword, "#circle")) {
        if (!C3d_GetPoint(f, 1, a, &bad) || !C3d_GetDouble(f, 4, &r, &bad) || bad)
            return Outcome::Skipped;
        ImpCreateCircle(&result, Pt3D(a[0], a[1], a[2]), r, &curve);
    } else {
        if (!C3d_GetPoint(f, 1, a, &bad) || !C3d_GetDouble(f, 4, &r, &bad) ||
            !C3d_GetDouble(f, 5, &s, &bad) || !C3d_GetDouble(f, 6, &e, &bad) || bad)
            return Outcome::Skipped;
        ImpCreateArc(&result, Pt3D(a[0], a[1], a[2]), r, s, e, &curve);
    }
    // A curve that came back along with an error code is freed as well, not just left out of the
    // list.
    if (curve && result == 0)
        State().profile.Append(curve);
    else
        FreeLoose(curve);
    return Outcome::Done;
}

Outcome Motion(const std::string& keyword, const std::vector<std::string>& f, int32_t id) {
    bool bad = false;
    double a[3], b[3], angle = 0;
    Matrix3D m;
    if (KeywordIs(keyword, "move")) {
        if (!C3d_GetPoint(f, 2, a, &bad) || !C3d_GetPoint(f, 5, b, &bad) || bad)
            return Outcome::Skipped;
        // A move is given by two points, and only their difference counts: from (10,0,0) to
        // (15,0,0) shifts the solid by (5,0,0), wherever it stands.
        const Pt3D step(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
        m.Translate(step.x, step.y, step.z);
        m.SetType(MATRIX_TRANSLATION);
        m.SetOrigin(step);
    } else {
        if (!C3d_GetPoint(f, 2, a, &bad) || !C3d_GetDouble(f, 5, &angle, &bad) || bad)
            return Outcome::Skipped;
        // The last letter of rotatex, rotatey or rotatez picks the axis. It is lowered first
        // because keywords match in any letter case, so "ROTATEZ" gives the axis (0,0,1).
        const char axisName = static_cast<char>(std::tolower(keyword.back()));
        const Pt3D axis(axisName == 'x' ? 1 : 0, axisName == 'y' ? 1 : 0, axisName == 'z' ? 1 : 0);
        const Pt3D centre(a[0], a[1], a[2]);
        MakeAxisRotation(&centre, axis, angle * kRadiansToDegrees, &m);
    }
    // An id that names no live solid is passed over quietly, and the read goes on.
    if (SolidClass* solid = CatalogPart_FindById(IdText(id).c_str()))
        solid->Transform(XFORM_ALL_POINTS, &m);
    return Outcome::Done;
}

// Fields 1 and 2 are both solid ids. The result takes over the first: after "subtract,1,2" a solid
// named "1" is live and 2 can no longer be found.
Outcome Boolean(const std::string& keyword, const std::vector<std::string>& f) {
    bool bad = false;
    int32_t idA = 0, idB = 0;
    if (!C3d_GetInt(f, 1, &idA, &bad) || !C3d_GetInt(f, 2, &idB, &bad) || bad)
        return Outcome::Skipped;
    if (!DocEntities())
        return Outcome::NoDocument;
    SolidClass* a = CatalogPart_FindById(IdText(idA).c_str());
    SolidClass* b = CatalogPart_FindById(IdText(idB).c_str());
    // A solid cannot be combined with itself, and both operands must still be live; otherwise the
    // statement changes nothing.
    if (!a || !b || a == b)
        return Outcome::Done;
    auto* result = new (std::nothrow) SolidClass();
    if (!result)
        return Outcome::Done;
    qenList tools;
    tools.Append(b);
    int16_t ok = 0;
    if (KeywordIs(keyword, "subtract"))
        ok = GEI_SubtractBodies(a, &tools, result);
    else if (KeywordIs(keyword, "union"))
        ok = GEI_UniteBodies(a, &tools, result);
    else
        ok = GEI_IntersectBodies(a, b, result, 0);
    // When the operation fails, both operands stay on the list under their ids, so later
    // statements can still use them.
    if (ok != 1) {
        FreeLoose(result);
        return Outcome::Done;
    }
    ReadState& s = State();
    // The operands leave the live list before the result is kept; otherwise the lookup could find
    // the old solid under idA first, and CatalogPart_BuildObject would count more than one solid.
    // They are flagged as deleted here, not freed.
    s.solids.Remove(a);
    s.solids.Remove(b);
    a->SetDeleted(1);
    b->SetDeleted(1);
    a->SetName(nullptr);
    b->SetName(nullptr);
    result->DetachLinks(0, 0);
    result->Changed();
    Keep(result, idA);
    return Outcome::Done;
}

// Turns the collected curves into a surface and that into a solid. A statement with faulty fields
// returns before touching the profile, so the curves wait for the next one; once the fields are
// good and a document exists, the profile is used up whether or not a solid results.
Outcome ProfileSolid(const std::string& keyword, const std::vector<std::string>& f, int32_t id) {
    bool bad = false;
    const bool extrude = KeywordIs(keyword, "extrude");
    double depth = 0, draft = 0, angle = 0, a[3], b[3];
    if (extrude) {
        if (!C3d_GetDouble(f, 2, &depth, &bad) || !C3d_GetDouble(f, 3, &draft, &bad) || bad)
            return Outcome::Skipped;
    } else if (!C3d_GetPoint(f, 2, a, &bad) || !C3d_GetPoint(f, 5, b, &bad) ||
               !C3d_GetDouble(f, 8, &angle, &bad) || bad) {
        return Outcome::Skipped;
    }
    if (!DocEntities())
        return Outcome::NoDocument;
    ReadState& s = State();
    ASurfClass* surface = nullptr;
    if (s.profile.GetCount() > 0) {
        surface = new (std::nothrow) ASurfClass();
        if (surface) {
            surface->Header.consumed = 1;
            // Only a result of 1 counts as a usable profile. A failed surface is freed and set to
            // null, which leads into the same exit as an empty profile.
            if (BuildSurfaceLoops(&s.profile, surface, nullptr, false) != 1) {
                FreeLoose(surface);
                surface = nullptr;
            } else {
                surface->SetSubType(ASURF_KIND_PROFILE);
            }
        }
    }
    if (!surface) {
        CatalogPart_ClearProfile();
        return Outcome::Done;
    }
    EntData* axis = nullptr;
    auto* solid = new (std::nothrow) SolidClass();
    if (solid && extrude) {
        solid->SetKind(SOLID_KIND_EXTRUDE);
        // The size is kept positive and the direction apart from it: a depth of -12 gives Dim[0] =
        // 12 and Dim[6] = -1.
        solid->Dim[0] = std::fabs(depth);
        solid->Dim[1] = draft * kRadiansToDegrees;
        solid->Dim[4] = 0;
        solid->Dim[5] = 0;
        solid->Dim[6] = depth < 0 ? -1.0 : 1.0;
        solid->S1 = 1;
        LinkMgr::AddLink(surface, solid, LINK_SOLID_EXTRUDE_VEC, 0, 1);
    } else if (solid) {
        ImpResult r = 0;
        // The axis line is a helper, linked to the solid only for the regeneration and freed at
        // the end. It stays null if it cannot be made, and then no solid is kept.
        ImpCreateLine(&r, Pt3D(a[0], a[1], a[2]), Pt3D(b[0], b[1], b[2]), &axis);
        solid->SetKind(SOLID_KIND_LATHE);
        solid->Dim[0] = angle * kRadiansToDegrees;
        solid->Dim[1] = 0;
        LinkMgr::AddLink(surface, solid, LINK_SOLID_LATHE_AXIS, 0, 1);
        if (axis)
            LinkMgr::AddLink(axis, solid, LINK_SOLID_LATHE_AXIS, 0, 1);
    }
    // A zero depth or angle makes no solid.
    const bool sized = extrude ? depth != 0 : angle != 0 && axis != nullptr;
    // The tests run left to right, so an unsized solid is never regenerated, and one that
    // regenerates without a body is not kept.
    if (solid && sized && solid->Regenerate() && solid->Body) {
        // The solid must stand on its own from here on, because the surface and the axis it was
        // built from are freed below.
        solid->DetachLinks(0, 0);
        solid->Changed();
        Keep(solid, id);
    } else {
        FreeLoose(solid);
    }
    FreeLoose(axis);
    FreeLoose(surface);
    CatalogPart_ClearProfile();
    return Outcome::Done;
}

// Picks the handler by keyword. Skipped and Done both let the read go on; only NoDocument ends it.
// Unknown keywords are skipped.
Outcome RunStatement(const std::vector<std::string>& f) {
    if (f.empty())
        return Outcome::Skipped;
    const std::string& keyword = f[0];
    int32_t id = kC3dMissingId;
    bool badId = false;
    const bool hasId = C3d_GetInt(f, 1, &id, &badId);
    // The number -1000 written in a file counts as a missing id too. For the # statements field 1
    // is a coordinate, so this test is not applied to them.
    const bool idUsable = hasId && !badId && id != kC3dMissingId;
    static const char* const kSolids[] = {"box", "cylinder", "sphere", "cone"};
    for (const char* k : kSolids)
        if (KeywordIs(keyword, k))
            return idUsable ? Primitive(keyword, f, id) : Outcome::Skipped;
    if (KeywordIs(keyword, "#line") || KeywordIs(keyword, "#circle") ||
        KeywordIs(keyword, "#arc"))
        return ProfileCurve(keyword, f);
    if (KeywordIs(keyword, "move") || KeywordIs(keyword, "rotatex") ||
        KeywordIs(keyword, "rotatey") || KeywordIs(keyword, "rotatez"))
        return idUsable ? Motion(keyword, f, id) : Outcome::Skipped;
    if (KeywordIs(keyword, "subtract") || KeywordIs(keyword, "union") ||
        KeywordIs(keyword, "intersect"))
        return Boolean(keyword, f);
    if (KeywordIs(keyword, "extrude") || KeywordIs(keyword, "revolve"))
        return idUsable ? ProfileSolid(keyword, f, id) : Outcome::Skipped;
    return Outcome::Skipped;
}

// The next statement: at most kC3dMaxStatement characters, ended by CR, LF or CR LF (a longer
// line goes on as the next statement). False at the end of the file with nothing read.
bool NextStatement(std::FILE* file, std::string* line) {
    line->clear();
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n')
            return true;
        if (c == '\r') {
            const int next = std::fgetc(file);
            // A lone CR ends the statement as well, so the character after it belongs to the next
            // one and is put back.
            if (next != '\n' && next != EOF)
                std::ungetc(next, file);
            return true;
        }
        line->push_back(static_cast<char>(c));
        // A line of exactly 1022 characters is returned here with its line end unread; the next
        // call then gives an empty statement, which ReadC3dPartFile passes over.
        if (static_cast<int32_t>(line->size()) >= kC3dMaxStatement)
            return true;
    }
    // True for a last line without a line end, so its statement is not lost.
    return any;
}

}  // namespace

// ---- fields ----

std::vector<std::string> C3d_SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    // Starting at 1 keeps a leading comma in the first field: ",a,b" splits into ",a" and "b". Two
    // commas in a row give an empty field, and an empty line gives one empty field.
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == ',') {
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    fields.push_back(line.substr(start));
    return fields;
}

bool C3d_GetField(const std::vector<std::string>& fields, size_t n, std::string* out) {
    if (n >= fields.size())
        return false;
    // An empty field hides all those after it: in "move,1,,5" field 3 cannot be read although it
    // holds 5. The keyword, field 0, is not tested.
    for (size_t k = 1; k <= n; ++k)
        if (fields[k].empty())
            return false;
    if (out)
        *out = fields[n];
    return true;
}

double C3d_ReadNumber(const char* text) {
    if (!text)
        return 0;
    locale_t c = CLocale();
    return c ? strtod_l(text, nullptr, c) : std::strtod(text, nullptr);
}

// Two separate answers: false means the field is missing and leaves *out alone, while *bad marks a
// field that is there but unusable. Callers must test both; *bad is only ever set, so one flag can
// gather a whole statement.
bool C3d_GetDouble(const std::vector<std::string>& fields, size_t n, double* out, bool* bad) {
    std::string text;
    if (!C3d_GetField(fields, n, &text))
        return false;
    const double v = C3d_ReadNumber(text.c_str());
    if (!std::isfinite(v) && bad)
        *bad = true;
    *out = v;
    return true;
}

bool C3d_GetInt(const std::vector<std::string>& fields, size_t n, int32_t* out, bool* bad) {
    double v = 0;
    if (!C3d_GetDouble(fields, n, &v, bad))
        return false;
    const double t = std::trunc(v);
    // The range is tested on the double, since converting a value that does not fit is undefined.
    // 2.9 gives 2, -2.9 gives -2, and 3000000000 sets *bad and gives 0.
    if (!std::isfinite(t) || t > 2147483647.0 || t < -2147483648.0) {
        if (bad)
            *bad = true;
        *out = 0;
        return true;
    }
    *out = static_cast<int32_t>(t);
    return true;
}

bool C3d_GetPoint(const std::vector<std::string>& fields, size_t n, double out[3], bool* bad) {
    for (size_t k = 0; k < 3; ++k)
        if (!C3d_GetDouble(fields, n + k, &out[k], bad))
            return false;
    return true;
}

// ---- the read ----

qenList* CatalogPart_SolidList() { return gRead ? &gRead->solids : nullptr; }
// Both list pointers go stale when the read ends or another begins.
qenList* CatalogPart_ProfileList() { return gRead ? &gRead->profile : nullptr; }

void CatalogPart_BeginLists() {
    // Curves left by an unfinished read are freed first, as replacing the state would lose track
    // of them. Solids of that read stay in the document and count as already present for the new
    // one.
    if (gRead)
        CatalogPart_ClearProfile();
    gRead = std::make_unique<ReadState>();
    gRead->entities = DocEntities();
    if (gRead->entities)
        for (EntListElement* e = gRead->entities->GetFirst(); e; e = e->GetNext())
            gRead->before.insert(e->GetEnt());
}

SolidClass* CatalogPart_FindById(const char* idText) {
    if (!gRead || !idText)
        return nullptr;
    for (int32_t i = 0; i < gRead->solids.GetCount(); ++i) {
        auto* solid = static_cast<SolidClass*>(gRead->solids.GetItem(i));
        // Names are compared as text, which works because both sides come from IdText: "007" and
        // "7.9" in a file are both read as 7 and named "7". With a repeated id the solid added
        // first is found.
        if (solid && solid->Name && std::strcmp(solid->Name, idText) == 0)
            return solid;
    }
    return nullptr;
}

void CatalogPart_ClearProfile() {
    if (!gRead)
        return;
    for (int32_t i = 0; i < gRead->profile.GetCount(); ++i)
        FreeLoose(static_cast<EntData*>(gRead->profile.GetItem(i)));
    // The list is emptied right after its curves are freed, so calling this again does no harm.
    gRead->profile.RemoveAll(0, 0);
}

bool ReadC3dPartFile(const std::string& path) {
    // Joins the read already open, if there is one; a caller who wants fresh lists calls
    // CatalogPart_BeginLists first.
    ReadState& s = State();
    if (!s.entities)
        s.entities = DocEntities();
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return false;
    // Set up only once the file is open, so a failed open never touches the user's plane.
    WorldPlaneScope plane;
    std::string line;
    bool ok = true;
    while (NextStatement(file, &line)) {
        if (line.empty())
            continue;
        if (RunStatement(C3d_SplitFields(line)) == Outcome::NoDocument) {
            ok = false;
            break;
        }
    }
    std::fclose(file);
    return ok;
}

int32_t CatalogPart_BuildObject(const char* name, EntData** object, int16_t keepKind) {
    if (!gRead)
        return -1;
    CatalogPart_ClearProfile();
    int32_t result = -1;
    // Exactly one live solid counts as success. None, or two that were never combined, is a failed
    // read.
    if (gRead->solids.GetCount() == 1) {
        auto* solid = static_cast<SolidClass*>(gRead->solids.GetItem(0));
        solid->SetName(name);
        if (!keepKind)
            solid->SetSubType(kCatalogPartKind);
        if (object)
            *object = solid;
        result = solid->GetId();
    } else if (EntListClass* list = gRead->entities; list && list == DocEntities()) {
        // Nothing of a read that made no single solid stays behind outside the undo list.
        std::vector<EntData*> added;
        // Collected first, because removing entities during the walk would pull the list from
        // under it.
        for (EntListElement* e = list->GetFirst(); e; e = e->GetNext())
            if (!gRead->before.count(e->GetEnt()))
                added.push_back(e->GetEnt());
        // All links are cut before the first delete, since the added entities may be linked to one
        // another.
        for (EntData* e : added)
            LinkMgr::UnlinkEntity(e, 0, 0);
        for (EntData* e : added) {
            list->RemoveEnt(e);
            delete e;
        }
    }
    gRead.reset();
    return result;
}

void CatalogPart_EndLists() {
    if (!gRead)
        return;
    CatalogPart_ClearProfile();
    gRead.reset();
}

// Scales about the origin, so positions shrink along with sizes: a point at 25.4 ends up at 1.
// Calling it twice would scale twice.
void CatalogPart_Finish(EntData* object) {
    if (!object)
        return;
    Matrix3D m;
    m.ScaleUniform(kMillimetresToInches);
    m.SetType(MATRIX_SCALE);
    m.SetScale(kMillimetresToInches);
    m.SetOrigin(Pt3D(0, 0, 0));
    object->Transform(XFORM_ALL_POINTS, &m);
}

// ---- the File command ----

std::string CatalogPart_NameOfFile(const std::string& fileName) {
    // Written as i + 4 <= size so that names shorter than four characters skip the loop instead of
    // wrapping below zero. "Bolt.C3D" gives "Bolt", and "a.c3d.c3d" gives "a".
    for (size_t i = 0; i + 4 <= fileName.size(); ++i)
        if (strncasecmp(fileName.c_str() + i, ".c3d", 4) == 0)
            return fileName.substr(0, i);
    return fileName;
}

int16_t CatalogPart_InsertFile(const std::string& path) {
    if (path.empty() || !DocEntities())
        return 0;
    const size_t slash = path.find_last_of('/');
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    CatalogPart_BeginLists();
    // The answer is not needed: a file that cannot be opened leaves no solid, and
    // CatalogPart_BuildObject then returns -1.
    ReadC3dPartFile(path);
    EntData* object = nullptr;
    // With keepKind 1 the solid keeps the kind it was built with.
    if (CatalogPart_BuildObject(CatalogPart_NameOfFile(fileName).c_str(), &object, 1) == -1 ||
        !object)
        return 0;
    if (UndoList* undo = DocUndo()) {
        const std::string text = Menu_Text(kUndoInsertPart);
        undo->InitList(text.c_str(), 1);
        object->UndoAction(UNDO_REMOVE, 0);
        undo->CloseList();
    }
    CatalogPart_Finish(object);
    if (gCurrentView)
        ViewClass::HandleViewCommand(gCurrentView, kViewRedrawAll);
    return 1;
}

int16_t FILE_InsertCatalogPart() {
    FileSpec spec;
    if (!FDLG_GetOpenFileName(&spec, kPartFileType))
        return 0;
    char path[2 * kFileSpecTextSize + 2];
    spec.GetFullPath(path, sizeof path);
    // The part is shown in the model window before it is inserted; the user confirms it.
    w32::RECT client{};
    const w32::HWND window = gAppContext ? Win_GetAppWindow(gAppContext->activeWindow) : nullptr;
    // The question is asked only if the preview drew something. Without a window or a drawn part
    // the command goes straight to the insertion, which reads the file anew and decides for
    // itself.
    if (window && w32::GetClientRect(window, &client) && Catalog_PreviewPartFile(&spec, client) &&
        !ShowMessageBox(2, Menu_Text(kTextInsertShownPart).c_str(), Menu_Text(kUndoInsertPart).c_str())) {
        // Refused by the user: the redraw clears the preview from the window.
        if (gCurrentView)
            ViewClass::HandleViewCommand(gCurrentView, kViewRedrawAll);
        return 0;
    }
    return CatalogPart_InsertFile(path);
}
