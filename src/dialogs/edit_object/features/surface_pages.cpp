// The surface pages of the Edit Object palette, part one: the base every surface page shares,
// and the plane, revolved, swept, pipe, loft and cap pages.
#include "dialogs/edit_object/features/surface_pages.h"

#include <algorithm>
#include <cmath>

#include "base/document_units.h"
#include "base/istring.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "entities/surf_class.h"
#include "shell/window_table.h"
#include "surfaces/asurf_class.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

constexpr uint32_t kValueTitle = 2388;
// Static texts: right-aligned labels, left-aligned value texts.
constexpr uint32_t kRightText = 4;
constexpr uint32_t kLeftText = 0;
constexpr uint32_t kField = 0x10000000u;
constexpr uint32_t kThreeState = 0x1u;

// Decides whether a selection is mixed and whether a swept distance needs writing; 2.0 and
// 2.000000001 count as equal.
bool Differs(double a, double b) { return std::fabs(a - b) >= 1e-8; }

// Builds one surface's new point from its own coordinates and the typed ones. A flag of 0 takes
// the typed coordinate and any other value keeps the surface's own, so several surfaces can share
// one height without losing their separate x and y. Own (1, 2, 3) with 9 typed for z and only
// zSame at 0 gives (1, 2, 9).
Pt3D Merge(Pt3D own, const Pt3D& typed, int16_t xSame, int16_t ySame, int16_t zSame) {
    if (!xSame)
        own.x = typed.x;
    if (!ySame)
        own.y = typed.y;
    if (!zSame)
        own.z = typed.z;
    return own;
}

}  // namespace

// ---- the shared part ----------------------------------------------------------------------------

qenSurfEditPage::qenSurfEditPage(qenEntEditDlgC* palette, int32_t kindId, const char* title,
                                 int32_t flags, KindTest isKind)
    : qenEntEditCtlPage(palette, kindId, title, flags), isKind_(isKind) {}

// Entity type, C++ class and subtype must all match. Because the class is tested here, Take in the
// pages built on this test can use a static_cast.
bool qenSurfEditPage::IsSurfaceKind(const EntData* e, std::initializer_list<int> kinds) {
    if (!e || !e->IsType(QEN_ASURFACE) || !dynamic_cast<const ASurfClass*>(e))
        return false;
    const int kind = e->IsSubType(255);
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// A null entity only asks whether the page still applies. Take must run before List: the first
// surface then finds ListedCount() at zero and sets the page's values, while later ones are
// compared with them.
int16_t qenSurfEditPage::Accept(EntData* e) {
    if (!e)
        return applicable;
    if (!applicable || !isKind_ || !isKind_(e))
        return Refuse();
    Take(e);
    List(e);
    return 1;
}

// The kind is tested again because a surface may have changed since it was listed. isKind_ needs
// no null check here, as Accept refuses every entity when it is null and nothing gets listed. The
// plane page does not use this and walks the entities as SurfClass itself.
std::vector<ASurfClass*> qenSurfEditPage::Surfaces() {
    std::vector<ASurfClass*> out;
    for (EntData* e : LiveEntities())
        if (isKind_(e))
            if (auto* s = dynamic_cast<ASurfClass*>(e))
                out.push_back(s);
    return out;
}

// The dialog is used without a test, so a caller must have checked it, as the helpers below do.
void qenSurfEditPage::Put(qenControl* control) {
    GetDialog()->AddControl(control);
    AddControl(control, 0);
}

// A text of 0 makes an empty control instead of looking up a string.
void qenSurfEditPage::Label(uint32_t text, const Rect16& rect, int32_t id, bool left) {
    if (qenDialog* dialog = GetDialog())
        Put(new qenTextControl(dialog, id, left ? kLeftText : kRightText,
                               text ? IStringRef(text).Text() : "", rect));
}

void qenSurfEditPage::Edit(int32_t id, const Rect16& rect) {
    if (qenDialog* dialog = GetDialog())
        Put(new qenEditControl(dialog, id, kField, "", rect));
}

qenFloatControl* qenSurfEditPage::Float(int32_t id, const Rect16& rect, double initial) {
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return nullptr;
    auto* f = new qenFloatControl(dialog, id, kField, initial, rect);
    Put(f);
    return f;
}

// The three-state flag lets a box show a selection that disagrees. It also means a click may land
// on the mixed state, which SettleClick turns into unchecked.
void qenSurfEditPage::Check(int32_t id, uint32_t text, const Rect16& rect, bool tabStop) {
    if (qenDialog* dialog = GetDialog())
        Put(new qenCheckBtnControl(dialog, id, (tabStop ? kField : 0u) | kThreeState,
                                   IStringRef(text).Text(), rect));
}

void qenSurfEditPage::Group(uint32_t text, const Rect16& rect, int32_t id) {
    if (qenDialog* dialog = GetDialog())
        Put(new qenGroupControl(dialog, id, 0, IStringRef(text).Text(), rect));
}

qenFloatControl* qenSurfEditPage::FloatField(int32_t id) const {
    return dynamic_cast<qenFloatControl*>(FindControl(id));
}

qenCheckBtnControl* qenSurfEditPage::Box(int32_t id) const {
    return dynamic_cast<qenCheckBtnControl*>(FindControl(id));
}

// The result is true only for a check click on one of the given boxes, which tells the caller to
// mark the event as handled. Other events leave the boxes untouched.
bool qenSurfEditPage::SettleClick(int32_t id, qenEvent* event,
                                  std::initializer_list<int32_t> boxes) {
    if (!event || event->reason != kEvCheckClicked ||
        std::find(boxes.begin(), boxes.end(), id) == boxes.end())
        return false;
    // The user chooses checked or unchecked; a mixed state comes only from the selection.
    if (qenCheckBtnControl* box = Box(id); box && box->IsIndeterminate())
        box->Uncheck();
    return true;
}

// Missing and mixed both give -1, so a caller that tests for 1 and 0 separately leaves the
// surfaces' own values alone in either case.
int16_t qenSurfEditPage::BoxState(int32_t id) const {
    qenCheckBtnControl* box = Box(id);
    if (!box || box->IsIndeterminate())
        return -1;
    return box->IsChecked() ? 1 : 0;
}

// For a mixed selection the value becomes -1 even when the box is missing, so it equals neither 0
// nor 1 when compared later. A null value with no mix shows the box unchecked.
void qenSurfEditPage::ShowBox(int32_t id, int16_t mixed, int16_t* value) {
    qenCheckBtnControl* box = Box(id);
    if (mixed && value)
        *value = -1;
    if (!box)
        return;
    if (mixed)
        box->SetIndeterminate();
    else
        box->SetCheck(value && *value != 0 ? 1 : 0);
}

void qenSurfEditPage::ValueMessage(uint32_t text) {
    if (qenEntEditDlgC* palette = Palette())
        palette->MessageBox(1, IStringRef(text).Text(), IStringRef(kValueTitle).Text());
}

void qenSurfEditPage::RedrawViews() { RedrawAllWindows(1); }

// ---- planes -------------------------------------------------------------------------------------

qenSurfPlnEditPage::qenSurfPlnEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags)
    : qenSurfEditPage(palette, kKindId, title, flags, &IsPlane) {
    if (!GetDialog())
        return;
    struct Row {
        int32_t id;
        uint32_t text;
        Rect16 label, field;
    };
    const Row rows[] = {
        {kOriginX, 2499, {8, 9, 62, 22}, {68, 6, 194, 29}},
        {kOriginY, 135, {8, 34, 62, 46}, {68, 30, 194, 53}},
        {kOriginZ, 136, {8, 56, 62, 69}, {68, 53, 194, 76}},
        {kNormalX, 2231, {2, 93, 62, 106}, {68, 90, 194, 113}},
        {kNormalY, 151, {2, 116, 62, 129}, {68, 113, 194, 136}},
        {kNormalZ, 152, {2, 139, 62, 152}, {68, 136, 194, 158}},
        {kAngle1, 5734, {2, 169, 62, 182}, {68, 166, 194, 188}},
        {kAngle2, 5735, {2, 189, 62, 202}, {68, 188, 194, 210}},
    };
    for (const Row& r : rows) {
        Label(r.text, r.label);
        Edit(r.id, r.field);
    }
    // The lookups must follow the loop that creates the fields. From here on the three coordinates
    // of each group are shown and read together through origin_ and normal_.
    origin_.x = FindControl(kOriginX), origin_.y = FindControl(kOriginY);
    origin_.z = FindControl(kOriginZ);
    normal_.x = FindControl(kNormalX), normal_.y = FindControl(kNormalY);
    normal_.z = FindControl(kNormalZ);
}

// Planes are QEN_SURFACE entities held as SurfClass, not the QEN_ASURFACE kinds that IsSurfaceKind
// accepts, hence a separate test.
bool qenSurfPlnEditPage::IsPlane(const EntData* e) {
    return e && e->IsType(QEN_SURFACE) && e->IsSubType(255) == kSurfPlaneSubtype &&
           dynamic_cast<const SurfClass*>(e);
}

void qenSurfPlnEditPage::Reset() {
    qenSurfEditPage::Reset();
    origin_.Clear();
    normal_.Clear();
}

void qenSurfPlnEditPage::Take(EntData* e) {
    auto* plane = static_cast<SurfClass*>(e);
    Pt3D origin;
    // The point is read only if the plane has one; otherwise the origin group receives the Pt3D as
    // it was constructed.
    if (e->GetNumPts() > 0)
        e->GetPts(&origin, 0);
    origin_.Add(origin);
    normal_.Add(plane->PlaneNormal);
    angle1_ = plane->angleX;
    angle2_ = plane->angleY;
}

int16_t qenSurfPlnEditPage::Load() {
    const int16_t base = qenSurfEditPage::Load();
    // The base page and both coordinate groups must succeed before the angles are shown; the first
    // failure ends the load with 0.
    if (!base || !origin_.Show() || !normal_.Show())
        return 0;
    if (qenControl* c = FindControl(kAngle1))
        c->SetDouble(angle1_, 0);
    if (qenControl* c = FindControl(kAngle2))
        c->SetDouble(angle2_, 0);
    return base;
}

void qenSurfPlnEditPage::Apply() {
    Pt3D origin, normal;
    // The flags start at 1, meaning that a plane keeps its own coordinate, so only an axis that
    // Read marks with 0 is replaced in Merge.
    int16_t ox = 1, oy = 1, oz = 1, nx = 1, ny = 1, nz = 1;
    const bool originChanged = origin_.Read(&origin, &ox, &oy, &oz) != 0;
    const bool normalChanged = normal_.Read(&normal, &nx, &ny, &nz) != 0;
    // An angle counts as changed only against the angle as the field showed it, so a rounded
    // angle left alone does not turn the plane.
    double a1 = angle1_, a2 = angle2_;
    const bool angle1 = EditCtl_ValueChanged(FindControl(kAngle1), angle1_, &a1) != 0;
    const bool angle2 = EditCtl_ValueChanged(FindControl(kAngle2), angle2_, &a2) != 0;
    // The page takes over the typed angle, so a second Apply compares with what was already
    // applied and does not turn the planes again.
    if (angle1)
        angle1_ = a1;
    if (angle2)
        angle2_ = a2;
    if (!originChanged && !normalChanged && !angle1 && !angle2)
        return;
    for (EntData* e : LiveEntities()) {
        auto* plane = dynamic_cast<SurfClass*>(e);
        if (!plane || !IsPlane(e))
            continue;
        // The undo record has to come before the edits below, since RefPts gives a reference and
        // the merged origin is written straight into the plane.
        e->UndoAction(6, 0);
        if (originChanged && e->GetNumPts() > 0) {
            Pt3D& p = e->RefPts(0);
            p = Merge(p, origin, ox, oy, oz);
        }
        if (angle1 || angle2)
            plane->TransformFrame(angle1_, angle2_);
        else
            plane->SetSizeMode(static_cast<int16_t>(plane->sizeMode));
        if (normalChanged) {
            // The axes the user left keep this plane's own normal.
            Pt3D n = Merge(plane->PlaneNormal, normal, nx, ny, nz);
            // Merging single axes can give a vector of any length: own (0, 0, 1) with 1 typed for
            // x gives (1, 0, 1), which becomes about (0.707, 0, 0.707). If the vector cannot be
            // normalized, the frame stays as the angle step left it.
            if (n.Normalize())
                plane->SetFromFrame(n);
        }
        LinkMgr::PropagateChange(1, e);
    }
    RedrawViews();
}

// ---- revolved surfaces --------------------------------------------------------------------------

qenSurfRevEditPage::qenSurfRevEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags)
    : qenSurfEditPage(palette, kKindId, title, flags, &IsRevolved) {
    if (!GetDialog())
        return;
    Label(2500, {4, 4, 59, 17});
    Edit(kAngle, {65, 1, 194, 24});
    struct Row {
        int32_t id, label;
        uint32_t text;
        Rect16 labelRect, field;
    };
    // These labels have ids of their own, unlike the angle's label, because Activate has to hide
    // them together with their fields.
    const Row rows[] = {
        {kStartX, 757, 2363, {14, 35, 59, 48}, {65, 32, 194, 55}},
        {kStartY, 758, 135, {14, 59, 59, 72}, {65, 56, 194, 79}},
        {kStartZ, 759, 136, {14, 84, 59, 97}, {65, 81, 194, 103}},
        {kEndX, 760, 2364, {14, 115, 59, 128}, {65, 111, 194, 134}},
        {kEndY, 761, 135, {14, 139, 59, 152}, {65, 136, 194, 158}},
        {kEndZ, 762, 136, {14, 163, 59, 176}, {65, 160, 194, 183}},
    };
    for (const Row& r : rows) {
        Label(r.text, r.labelRect, r.label);
        Edit(r.id, r.field);
    }
    start_.x = FindControl(kStartX), start_.y = FindControl(kStartY);
    start_.z = FindControl(kStartZ);
    end_.x = FindControl(kEndX), end_.y = FindControl(kEndY), end_.z = FindControl(kEndZ);
}

bool qenSurfRevEditPage::IsRevolved(const EntData* e) { return IsSurfaceKind(e, {12, 24}); }

void qenSurfRevEditPage::Take(EntData* e) {
    auto* s = static_cast<ASurfClass*>(e);
    const bool axis = e->IsSubType(255) == 12;
    // The first surface sets the angle and the axis flag. Later ones can only mark the angle as
    // mixed or clear all12_, so a selection of subtypes 12, 12 and 24 ends with the axis off, and
    // the points gathered until then are neither shown nor applied.
    if (ListedCount() == 0) {
        angle_ = s->Dimension[0];
        all12_ = axis ? 1 : 0;
    } else {
        if (!angleMixed_ && Differs(angle_, s->Dimension[0]))
            angleMixed_ = 1;
        if (!axis)
            all12_ = 0;
    }
    // Point 0 is the start of the axis and point 1 its end, so a surface with fewer than two
    // points adds nothing to either group.
    if (all12_ && e->GetNumPts() >= 2) {
        Pt3D p0, p1;
        e->GetPts(&p0, 0);
        e->GetPts(&p1, 1);
        start_.Add(p0);
        end_.Add(p1);
    }
}

void qenSurfRevEditPage::Activate(int16_t show, int16_t focus) {
    qenSurfEditPage::Activate(show, focus);
    if (!show || all12_)
        return;
    // A surface without its own axis among them: only the angle is edited.
    for (int32_t id = kStartX; id <= kEndZLabel; ++id)
        GetDialog()->ShowItem(id, 0);
}

// angle_ needs no reset, because the first Take after this overwrites it before anything is
// compared with it.
void qenSurfRevEditPage::Reset() {
    qenSurfEditPage::Reset();
    angleMixed_ = 0;
    all12_ = 0;
    start_.Clear();
    end_.Clear();
}

int16_t qenSurfRevEditPage::Load() {
    const int16_t base = qenSurfEditPage::Load();
    if (!base)
        return base;
    // A mixed selection shows an empty field, and angle_ drops to 0 so that Apply does not compare
    // with the first surface's angle.
    if (angleMixed_) {
        GetDialog()->SetItemText(kAngle, "");
        angle_ = 0.0;
    } else {
        GetDialog()->SetItemAngle(kAngle, angle_, 6);
    }
    if (all12_ && (!start_.Show() || !end_.Show()))
        return 0;
    return base;
}

void qenSurfRevEditPage::Apply() {
    double angle = angle_;
    const bool angleChanged = EditCtl_AngleChanged(FindControl(kAngle), angle_, &angle) != 0;
    Pt3D start, end;
    int16_t sx = 1, sy = 1, sz = 1, ex = 1, ey = 1, ez = 1;
    bool startChanged = false, endChanged = false;
    // The axis fields are read only when every surface has its own axis. Otherwise both changed
    // flags stay false and the points are left alone.
    if (all12_) {
        startChanged = start_.Read(&start, &sx, &sy, &sz) != 0;
        endChanged = end_.Read(&end, &ex, &ey, &ez) != 0;
    }
    if (!angleChanged && !startChanged && !endChanged)
        return;
    for (ASurfClass* s : Surfaces()) {
        s->UndoAction(6, 0);
        LinkMgr::PropagateChange(1, s);
        if (angleChanged)
            s->Dimension[0] = angle;
        // Surfaces with fewer than two points still take the angle. The others merge into their
        // own points, so axes in different places keep the coordinates that were not typed.
        if (s->GetNumPts() >= 2) {
            if (startChanged) {
                Pt3D& p = s->RefPts(0);
                p = Merge(p, start, sx, sy, sz);
            }
            if (endChanged) {
                Pt3D& p = s->RefPts(1);
                p = Merge(p, end, ex, ey, ez);
            }
        }
        LinkMgr::PropagateChange(1, s);
    }
    RedrawViews();
}

// ---- swept surfaces -----------------------------------------------------------------------------

qenSurfSweepEditPage::qenSurfSweepEditPage(qenEntEditDlgC* palette, const char* title,
                                           int32_t flags)
    : qenSurfEditPage(palette, kKindId, title, flags, &IsSwept) {
    if (!GetDialog())
        return;
    Label(236, {4, 4, 59, 17});
    Float(kDistance, {65, 1, 194, 24});
    Label(2501, {1, 35, 59, 48});
    Edit(kDirX, {65, 32, 194, 55});
    Label(151, {14, 59, 59, 72});
    Edit(kDirY, {65, 56, 194, 79});
    Label(152, {14, 84, 59, 97});
    Edit(kDirZ, {65, 81, 194, 103});
    direction_.x = FindControl(kDirX), direction_.y = FindControl(kDirY);
    direction_.z = FindControl(kDirZ);
}

bool qenSurfSweepEditPage::IsSwept(const EntData* e) { return IsSurfaceKind(e, {28}); }

// The distance is stored in inches and shown in document units. The direction is shown as a unit
// vector whatever the length of XAxis, so a stored (0, 0, 2) appears as (0, 0, 1).
void qenSurfSweepEditPage::Take(EntData* e) {
    auto* s = static_cast<ASurfClass*>(e);
    if (qenFloatControl* f = FloatField(kDistance))
        f->AddValue(InchesToUnits(s->Dimension[0], -1));
    direction_.Add(s->XAxis.GetNormalized());
}

void qenSurfSweepEditPage::Reset() {
    qenSurfEditPage::Reset();
    if (qenFloatControl* f = FloatField(kDistance))
        f->Reset();
    direction_.Clear();
}

int16_t qenSurfSweepEditPage::Load() {
    const int16_t base = qenSurfEditPage::Load();
    if (!base)
        return base;
    if (qenFloatControl* f = FloatField(kDistance))
        f->Refresh();
    return direction_.Show() ? base : 0;
}

void qenSurfSweepEditPage::Apply() {
    double distance = 0.0;
    qenFloatControl* f = FloatField(kDistance);
    const bool distanceChanged = f && f->GetValueOrDefault(&distance) != 0;
    // This brings the typed distance back to inches, the unit of Dimension[0], before the two are
    // compared. Without a change the result is not used, as the write below depends on
    // distanceChanged.
    distance = UnitsToInches(distance, -1);
    Pt3D direction;
    int16_t dx = 1, dy = 1, dz = 1;
    const bool directionChanged = direction_.Read(&direction, &dx, &dy, &dz) != 0;
    if (!distanceChanged && !directionChanged)
        return;
    for (ASurfClass* s : Surfaces()) {
        s->UndoAction(6, 0);
        bool wrote = false;
        // A surface that already has the typed distance is not marked as written, so no change is
        // passed on through its links for it.
        if (distanceChanged && Differs(distance, s->Dimension[0])) {
            s->Dimension[0] = distance;
            wrote = true;
        }
        if (directionChanged) {
            Pt3D d = Merge(s->XAxis.GetNormalized(), direction, dx, dy, dz);
            const Pt3D own = s->XAxis;
            // The order of the test matters: d is compared with the stored axis first, and only a
            // real difference lets Normalize alter it. Own (1, 0, 0) with 1 typed for z merges to
            // (1, 0, 1) and is stored as about (0.707, 0, 0.707). A vector that cannot be
            // normalized leaves XAxis unchanged.
            if ((std::fabs(d.x - own.x) >= 1e-6 || std::fabs(d.y - own.y) >= 1e-6 ||
                 std::fabs(d.z - own.z) >= 1e-6) &&
                d.Normalize()) {
                s->XAxis = d;
                wrote = true;
            }
        }
        if (wrote)
            LinkMgr::PropagateChange(1, s);
    }
    RedrawViews();
}

// ---- pipes --------------------------------------------------------------------------------------

qenSurfPipeEditPage::qenSurfPipeEditPage(qenEntEditDlgC* palette, const char* title,
                                         int32_t flags)
    : qenSurfEditPage(palette, kKindId, title, flags, &IsPipe) {
    if (!GetDialog())
        return;
    Label(378, {4, 4, 59, 17});
    Edit(kDiameter, {65, 1, 194, 24});
}

bool qenSurfPipeEditPage::IsPipe(const EntData* e) { return IsSurfaceKind(e, {20, 32}); }

void qenSurfPipeEditPage::Take(EntData* e) {
    // The surface stores a radius while the page works with a diameter, so a radius of 0.25 is
    // taken as 0.5. The comparison between pipes is done in inches, before Load converts the
    // value.
    const double d = 2.0 * static_cast<ASurfClass*>(e)->Dimension[0];
    if (ListedCount() == 0)
        diameter_ = d;
    else if (!mixed_ && Differs(diameter_, d))
        mixed_ = 1;
}

void qenSurfPipeEditPage::Reset() {
    qenSurfEditPage::Reset();
    mixed_ = 0;
}

int16_t qenSurfPipeEditPage::Load() {
    const int16_t base = qenSurfEditPage::Load();
    if (!base)
        return base;
    // Pipes of different size show an empty field, and 0 becomes the value that Apply compares
    // with.
    if (mixed_) {
        GetDialog()->SetItemText(kDiameter, "");
        diameter_ = 0.0;
    } else {
        // diameter_ turns from inches into document units here, so Apply can compare the typed
        // number with the one shown. Load therefore needs a value fresh from Take; converting it a
        // second time would scale it twice.
        diameter_ = InchesToUnits(diameter_, -1);
        GetDialog()->SetItemNumber(kDiameter, diameter_, 0);
    }
    return base;
}

void qenSurfPipeEditPage::Apply() {
    double typed = 0.0;
    if (!EditCtl_ValueChanged(FindControl(kDiameter), diameter_, &typed))
        return;
    // The typed diameter goes back to inches and is halved, so 3 inches becomes a radius of 1.5.
    // Every listed pipe gets this radius, even if the sizes differed before.
    const double radius = UnitsToInches(typed, -1) / 2.0;
    for (ASurfClass* s : Surfaces()) {
        s->UndoAction(6, 0);
        s->Dimension[0] = radius;
        LinkMgr::PropagateChange(1, s);
    }
    RedrawViews();
}

// ---- lofts between edge chains ------------------------------------------------------------------

qenSurfTangentEditPage::qenSurfTangentEditPage(qenEntEditDlgC* palette, const char* title,
                                               int32_t flags)
    : qenSurfEditPage(palette, kKindId, title, flags, &IsTangent) {
    if (!GetDialog())
        return;
    Group(2502, {0, 2, 194, 66});
    Label(1503, {4, 21, 52, 34});
    Float(kMagnitude1, {56, 18, 188, 41});
    Check(kSide1, 2503, {24, 46, 190, 62});
    Group(2504, {0, 77, 194, 141});
    Label(1503, {4, 96, 52, 109});
    Float(kMagnitude2, {56, 93, 188, 116});
    Check(kSide2, 2503, {24, 121, 190, 137});
    Check(kOption1, 4700, {24, 146, 190, 162});
    Check(kOption2, 2120, {24, 171, 190, 187});
}

bool qenSurfTangentEditPage::IsTangent(const EntData* e) { return IsSurfaceKind(e, {25}); }

void qenSurfTangentEditPage::Take(EntData* e) {
    auto* s = static_cast<ASurfClass*>(e);
    if (qenFloatControl* f = FloatField(kMagnitude1))
        f->AddValue(s->Dimension[0]);
    if (qenFloatControl* f = FloatField(kMagnitude2))
        f->AddValue(s->Dimension[1]);
    // Only the side flags need mixed markers here, one for each chain; the magnitudes are gathered
    // by their float controls.
    for (int k = 0; k < 2; ++k) {
        if (ListedCount() == 0)
            side_[k] = s->OptionValue[k];
        else if (!sideMixed_[k] && side_[k] != s->OptionValue[k])
            sideMixed_[k] = 1;
    }
    // Only the low 16 bits are kept, so a stored 65537 is read as 1.
    option_[0] = static_cast<int16_t>(s->FaceId & 0xffff);
    option_[1] = static_cast<int16_t>(s->KindValue2 & 0xffff);
}

void qenSurfTangentEditPage::Reset() {
    qenSurfEditPage::Reset();
    for (int32_t id : {kMagnitude1, kMagnitude2})
        if (qenFloatControl* f = FloatField(id))
            f->Reset();
    // side_ is left as it is, since the first Take sets both entries before they are compared.
    sideMixed_[0] = sideMixed_[1] = 0;
}

int16_t qenSurfTangentEditPage::Load() {
    // The side boxes are used further down without a null check, so their presence is settled
    // first. If one is missing the load returns 0, though the option boxes are still set.
    const bool boxes = Box(kSide1) && Box(kSide2);
    const int16_t base = boxes ? qenSurfEditPage::Load() : 0;
    for (int k = 0; k < 2; ++k)
        if (qenCheckBtnControl* box = Box(k == 0 ? kOption1 : kOption2))
            box->SetCheck(option_[k] != 0 ? 1 : 0);
    if (!base)
        return 0;
    for (int32_t id : {kMagnitude1, kMagnitude2})
        if (qenFloatControl* f = FloatField(id))
            f->Refresh();
    // Checked means the chain's side flag is not 1.
    for (int k = 0; k < 2; ++k) {
        qenCheckBtnControl* box = Box(k == 0 ? kSide1 : kSide2);
        if (sideMixed_[k]) {
            // With -1 the flag matches neither 0 nor 1, so whichever state the user then chooses
            // counts as a change in Apply.
            side_[k] = -1;
            box->SetIndeterminate();
        } else {
            box->SetCheck(side_[k] != 1 ? 1 : 0);
        }
    }
    return base;
}

void qenSurfTangentEditPage::HandleItem(int32_t id, qenEvent* event) {
    if (SettleClick(id, event, {kSide1, kSide2}))
        event->handled = 1;
}

void qenSurfTangentEditPage::Apply() {
    double magnitude[2] = {0.0, 0.0};
    bool magnitudeChanged[2] = {false, false};
    for (int k = 0; k < 2; ++k)
        if (qenFloatControl* f = FloatField(k == 0 ? kMagnitude1 : kMagnitude2))
            magnitudeChanged[k] = f->GetValueOrDefault(&magnitude[k]) != 0;
    bool sideChanged[2] = {false, false};
    // The box is the inverse of the stored flag: checked writes 0 and unchecked writes 1. A box
    // still mixed reads as -1 and enters neither branch, so each surface keeps its own flag.
    // Clicking a mixed box into the unchecked state meets side_ at -1 and stores 1.
    for (int k = 0; k < 2; ++k) {
        const int16_t state = BoxState(k == 0 ? kSide1 : kSide2);
        if (state == 1 && side_[k] != 0) {
            side_[k] = 0;
            sideChanged[k] = true;
        } else if (state == 0 && side_[k] != 1) {
            side_[k] = 1;
            sideChanged[k] = true;
        }
    }
    int16_t option[2];
    for (int k = 0; k < 2; ++k)
        option[k] = BoxState(k == 0 ? kOption1 : kOption2) == 1 ? 1 : 0;
    if (option[0] == option_[0] && option[1] == option_[1] && !magnitudeChanged[0] &&
        !magnitudeChanged[1] && !sideChanged[0] && !sideChanged[1])
        return;
    // The page keeps the applied options, so a later Apply compares with them and not with the
    // values from the selection.
    option_[0] = option[0];
    option_[1] = option[1];
    for (ASurfClass* s : Surfaces()) {
        s->UndoAction(6, 0);
        for (int k = 0; k < 2; ++k) {
            // Each magnitude has its own changed flag, so typing only the first leaves every
            // surface's Dimension[1] as it was, even where they differ.
            if (magnitudeChanged[k])
                s->Dimension[k] = magnitude[k];
            if (sideChanged[k])
                s->OptionValue[k] = side_[k];
        }
        s->FaceId = option[0];
        s->KindValue2 = option[1];
        LinkMgr::PropagateChange(1, s);
    }
    RedrawViews();
}

// ---- kind 64 ------------------------------------------------------------------------------------

qenSurfCapPage::qenSurfCapPage(qenEntEditDlgC* palette, const char* title, int32_t flags)
    : qenSurfEditPage(palette, kKindId, title, flags, &IsCap) {
    if (!GetDialog())
        return;
    Label(1503, {4, 21, 52, 34});
    Float(kMagnitude1, {56, 18, 188, 41});
    Label(1503, {4, 96, 52, 109});
    Float(kMagnitude2, {56, 93, 188, 116});
}

bool qenSurfCapPage::IsCap(const EntData* e) { return IsSurfaceKind(e, {64}); }

// The magnitudes are shown and stored as plain numbers, without the unit conversion that the swept
// distance gets.
void qenSurfCapPage::Take(EntData* e) {
    auto* s = static_cast<ASurfClass*>(e);
    if (qenFloatControl* f = FloatField(kMagnitude1))
        f->AddValue(s->Dimension[0]);
    if (qenFloatControl* f = FloatField(kMagnitude2))
        f->AddValue(s->Dimension[1]);
}

void qenSurfCapPage::Reset() {
    qenSurfEditPage::Reset();
    // The float controls gather a value from each accepted surface, so they must be emptied here
    // or the previous selection would count toward the next one.
    for (int32_t id : {kMagnitude1, kMagnitude2})
        if (qenFloatControl* f = FloatField(id))
            f->Reset();
}

void qenSurfCapPage::Apply() {
    double v[2] = {0.0, 0.0};
    bool changed[2] = {false, false};
    for (int k = 0; k < 2; ++k)
        if (qenFloatControl* f = FloatField(k == 0 ? kMagnitude1 : kMagnitude2))
            changed[k] = f->GetValueOrDefault(&v[k]) != 0;
    if (!changed[0] && !changed[1])
        return;
    for (ASurfClass* s : Surfaces()) {
        s->UndoAction(6, 0);
        // The flag is tested for each entry because v starts at 0; writing an untouched field's
        // entry could replace a good dimension with zero.
        for (int k = 0; k < 2; ++k)
            if (changed[k])
                s->Dimension[k] = v[k];
        LinkMgr::PropagateChange(1, s);
    }
    RedrawViews();
}
