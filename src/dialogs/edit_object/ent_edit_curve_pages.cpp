// The point, line, circle, arc and ellipse pages of the Edit Object palette: their controls, the
// values they collect from the selected curves and what their Apply writes.
#include "dialogs/edit_object/ent_edit_curve_pages.h"

#include <cmath>

#include "base/document_units.h"
#include "base/istring.h"
#include "curves/circles/circle_class.h"
#include "curves/ellipse_class.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_membership.h"
#include "shell/window_table.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"

namespace {

// Only the line page sets this tolerance; the angle fields of arcs and ellipses keep the default
// of 1e-8.
constexpr double kAngleTolerance = 3.6e-5;
// The value a mixed angle field holds: far from any angle a user types, so a typed 0 is a change.
constexpr double kMixedAngle = 999999.0;

// Adds the page's labels and fields in the order they are given; every control starts hidden
// and the page shows them when it is activated.
class Builder {
public:
    // A page without a dialog leaves dialog_ null, and the adding methods use it unchecked, so
    // each page constructor tests Ready before its first row.
    explicit Builder(qenCtlPage* page) : page_(page), dialog_(page->GetDialog()) {}
    bool Ready() const { return dialog_ != nullptr; }
    // Labels share the id -1, so they cannot be looked up one by one; nothing on these pages needs
    // to change a label later.
    void Label(uint32_t text, Rect16 r) {
        Put(new qenTextControl(dialog_, -1, 0, IStringRef(text).Text(), r));
    }
    void Field(int32_t id, Rect16 r) { Put(new qenEditControl(dialog_, id, 0x10000000u, "", r)); }
    // The list is handed back empty after it was added, so the caller can fill in its items.
    qenDropDownControl* Drop(int32_t id, Rect16 r) {
        auto* list = new qenDropDownControl(dialog_, id, 0x10000000u, r, nullptr, 0, 0);
        list->SetListOption(kListKeepsData);
        Put(list);
        return list;
    }
    // A label and its field in one row.
    void Row(int32_t id, uint32_t text, Rect16 label, Rect16 field) {
        Label(text, label);
        Field(id, field);
    }

private:
    // The dialog gets the control first, then the page; both need to know it, since pages find
    // their controls by id while the dialog holds them.
    void Put(qenControl* control) {
        dialog_->AddControl(control);
        page_->AddControl(control, 0);
    }
    qenCtlPage* page_;
    qenDialog* dialog_;
};

// Looks the three controls up by id, so it has to run after the rows with these ids were added;
// that is why the constructors call it last.
void Bind(qenCtlPage* page, XYZFieldSet* set, int32_t x, int32_t y, int32_t z) {
    set->x = page->FindControl(x);
    set->y = page->FindControl(y);
    set->z = page->FindControl(z);
}

// Each changed axis of the typed point replaces the axis of the curve's own point.
Pt3D Merge(Pt3D own, const Pt3D& typed, int16_t xSame, int16_t ySame, int16_t zSame) {
    // A flag of 1 keeps the curve's own axis. With typed x = 9 and flags 0, 1, 1, a point (1, 2,
    // 3) becomes (9, 2, 3) and a point (5, 7, 0) becomes (9, 7, 0), so curves that differ in y and
    // z keep their differences.
    if (!xSame)
        own.x = typed.x;
    if (!ySame)
        own.y = typed.y;
    if (!zSame)
        own.z = typed.z;
    return own;
}

// The point fields are read once at the start of Apply, and the result is then merged into each
// curve. The flags start as 1, so an axis that was not read as changed leaves the curve's own
// coordinate alone.
struct PointRead {
    Pt3D point;
    int16_t xSame = 1, ySame = 1, zSame = 1;
    bool changed = false;
    void From(XYZFieldSet* set) { changed = set->Read(&point, &xSame, &ySame, &zSame) != 0; }
    Pt3D Into(const Pt3D& own) const { return Merge(own, point, xSame, ySame, zSame); }
};

// Refuses null, other curve types and children of drawing views. The Accept methods may cast
// before calling this, because a dynamic_cast of a null pointer just gives null.
bool TakesCurve(EntData* e, int16_t type) {
    return e && e->IsType(type) && !IsDrawingViewChild(e);
}

// The Angle kind keeps the number out of the length conversion and sends it through the angle
// calls of the controls. The result replaces the whole field, so a special tolerance must be set
// afterwards.
EntEditValueField AngleField() {
    EntEditValueField f;
    f.kind = EntEditValueField::Kind::Angle;
    f.placeholder = kMixedAngle;
    return f;
}

}  // namespace

// ---- the value field ----------------------------------------------------------------------------

void EntEditValueField::Add(double v) {
    // The count, not the value, tells whether this is the first curve, because 0 is a valid value
    // for a coordinate or an angle. Clear must therefore run before a new selection is collected.
    if (++count == 1) {
        value = v;
        return;
    }
    // Each later value is compared with the first one, not with its neighbour, so small steps do
    // not add up unnoticed: with a tolerance of 1e-8, the values 0, 0.6e-8 and 1.2e-8 end up mixed
    // at the third. Once set, the flag stays set until Clear.
    if (!flag && std::fabs(v - value) >= tolerance)
        flag = 1;
}

// Leaves value equal to what the control displays, because Read later compares the typed text with
// it. A missing control is tolerated, and value is still updated.
void EntEditValueField::Show(qenUserObj* control) {
    if (flag) {
        // A mixed field is emptied and holds the placeholder, which is not converted to display
        // units.
        value = placeholder;
        if (control)
            control->SetTextByProgram("");
        return;
    }
    // Converts in place from inches to display units, so Show may run just once for each collected
    // selection. With millimetres as the unit, 2 becomes 50.8; a second call would convert the
    // 50.8 again.
    if (kind == Kind::Length)
        value = InchesToUnits(value, -1);
    if (!control)
        return;
    if (kind == Kind::Angle)
        control->SetAngle(value, 6);
    else
        control->SetDouble(value, 0);
}

// Expects value as Show left it, in display units. The flag is first set to unchanged and goes
// back to 0 only when the control reports a different number.
bool EntEditValueField::Read(qenUserObj* control) {
    flag = 1;
    double typed = 0.0;
    const int16_t changed = kind == Kind::Angle ? EditCtl_AngleChanged(control, value, &typed)
                                                : EditCtl_ValueChanged(control, value, &typed);
    if (!changed)
        return false;
    // Lengths go back to inches here, so Apply can hand them to the curves directly: 50.8 typed in
    // millimetres becomes 2. Plain numbers and angles are taken as typed.
    value = kind == Kind::Length ? UnitsToInches(typed, -1) : typed;
    flag = 0;
    return true;
}

// ---- points -------------------------------------------------------------------------------------

qenPointEditPage::qenPointEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags)
    : qenEntEditCtlPage(palette, kKindId, title, flags) {
    Builder b(this);
    if (!b.Ready())
        return;
    b.Row(kX, 134, {50, 4, 62, 17}, {68, 1, 194, 24});
    b.Row(kY, 135, {50, 30, 62, 43}, {68, 27, 194, 50});
    b.Row(kZ, 136, {50, 56, 62, 69}, {68, 53, 194, 76});
    b.Label(2357, {3, 82, 65, 95});
    qenDropDownControl* styles = b.Drop(kStyle, {68, 79, 194, 220});
    // The order of these four texts fixes the item numbers 0 to 3 that StyleItem and StyleOfItem
    // translate, so a new or moved text needs a change in both.
    for (uint32_t text = 2358; text <= 2361; ++text)
        styles->AddItem(IStringRef(text).Text(), 0);
    Bind(this, &position_, kX, kY, kZ);
}

qenPointEditPage::~qenPointEditPage() = default;

// Codes 11, 12 and 13 become items 1, 2 and 3; any other code is shown as item 0. For example, 12
// gives 12 - 10 = 2.
int16_t qenPointEditPage::StyleItem(uint8_t style) {
    return style >= 11 && style <= 13 ? static_cast<int16_t>(style - 10) : 0;
}

// The reverse of StyleItem for the codes 10 to 13: item 2 gives 12, while item 0 and anything out
// of range give 10.
uint8_t qenPointEditPage::StyleOfItem(int16_t item) {
    return item >= 1 && item <= 3 ? static_cast<uint8_t>(10 + item) : 10;
}

// style_ needs no clearing, because Accept overwrites it with the style of the first point it
// lists.
void qenPointEditPage::Reset() {
    qenEntEditCtlPage::Reset();
    position_.Clear();
    styleFlag_ = 0;
}

// IsSubType(255) is used here as a query for the subtype number itself; only 0 and 53 pass.
int16_t qenPointEditPage::Accept(EntData* e) {
    if (!TakesCurve(e, QEN_POINT) || (e->IsSubType(255) != 0 && e->IsSubType(255) != 53))
        return Refuse();
    // A point keeps its marker style in the arrow-start slot of its line style, and Apply writes
    // it back to the same slot.
    const uint8_t style = e->Header.lineStyle.GetArrowStart();
    // The count is still 0 for the first point because List is called at the end of Accept; moving
    // List up would make the first point be compared with a stale style.
    if (ListedCount() == 0)
        style_ = style;
    else if (!styleFlag_ && style != style_)
        styleFlag_ = 1;
    Pt3D p;
    e->GetPts(&p, 0);
    position_.Add(p);
    List(e);
    return 1;
}

int16_t qenPointEditPage::Load() {
    const int16_t base = qenEntEditCtlPage::Load();
    if (!base)
        return base;
    position_.Show();
    if (auto* list = dynamic_cast<qenDropDownControl*>(FindControl(kStyle))) {
        if (styleFlag_) {
            // With mixed styles nothing is selected, so Apply finds no item and leaves each point
            // its own style unless the user picks one.
            list->SetSelection(-1);
            style_ = 0;
        } else {
            list->SetSelection(StyleItem(style_));
        }
    }
    return base;
}

// Reads both controls before touching a point, so a call with nothing to write returns without an
// undo record, a link update or a redraw.
void qenPointEditPage::Apply() {
    PointRead position;
    position.From(&position_);
    // From here on the flag means unchanged, as it does in the value fields, and it is cleared
    // only when a style is selected.
    styleFlag_ = 1;
    bool styleChosen = false;
    int16_t item = -1;
    auto* list = dynamic_cast<qenDropDownControl*>(FindControl(kStyle));
    if (list && list->GetSelectedIndex(&item, nullptr, 0) && item >= 0) {
        style_ = StyleOfItem(item);
        styleChosen = true;
        styleFlag_ = 0;
    }
    if (!styleChosen && !position.changed)
        return;
    for (EntData* e : LiveEntities()) {
        // The undo record comes before the first write, so that it is made while the point still
        // has its old position and style.
        e->UndoAction(6, 0);
        if (position.changed) {
            // RefPts gives access to the stored point itself, so the assignment moves the curve.
            // Into builds a new point first, which makes it fine to pass the same point in.
            Pt3D& p = e->RefPts(0);
            p = position.Into(p);
        }
        if (styleChosen)
            e->Header.lineStyle.SetArrowStart(style_);
        // Links are told last, when both position and style have their final values.
        LinkMgr::PropagateChange(1, e);
    }
    // The curves moved: the windows are drawn again, so their old places are cleared.
    RedrawAllWindows(1);
}

// ---- lines --------------------------------------------------------------------------------------

qenLineEditPage::qenLineEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags)
    : qenEntEditCtlPage(palette, kKindId, title, flags) {
    // The angle field is set up before the dialog test, so it has its kind and placeholder even if
    // no controls are built. The tolerance must follow AngleField, which resets it to the default.
    angle_ = AngleField();
    angle_.tolerance = kAngleTolerance;
    Builder b(this);
    if (!b.Ready())
        return;
    struct RowSpec {
        int32_t id;
        uint32_t text;
        int16_t step;
    };
    // step is the distance from the row above, not a position. The running sum gives offsets of 0,
    // 28, 56, 79, 102, 130, 153 and 176, so the label of kStartX starts at 5 + 56 = 61 and its
    // field at 58. Changing one step moves all rows below it.
    const RowSpec rows[] = {{kLength, 70, 0},  {kAngle, 623, 28}, {kStartX, 2363, 28},
                            {kStartY, 135, 23}, {kStartZ, 136, 23}, {kEndX, 2364, 28},
                            {kEndY, 135, 23},   {kEndZ, 136, 23}};
    int16_t down = 0;
    for (const RowSpec& r : rows) {
        down = static_cast<int16_t>(down + r.step);
        b.Row(r.id, r.text, {2, static_cast<int16_t>(5 + down), 82, static_cast<int16_t>(18 + down)},
              {87, static_cast<int16_t>(2 + down), 194, static_cast<int16_t>(23 + down)});
    }
    Bind(this, &start_, kStartX, kStartY, kStartZ);
    Bind(this, &end_, kEndX, kEndY, kEndZ);
}

qenLineEditPage::~qenLineEditPage() = default;

// Clearing resets the counts too; otherwise the first line of the next selection would be compared
// with the last selection instead of becoming the reference.
void qenLineEditPage::Reset() {
    qenEntEditCtlPage::Reset();
    length_.Clear();
    angle_.Clear();
    start_.Clear();
    end_.Clear();
}

// The type test and the cast must both succeed, and a refused curve adds nothing to the fields, so
// values never come from a curve that is not listed.
int16_t qenLineEditPage::Accept(EntData* e) {
    auto* line = dynamic_cast<LineClass*>(e);
    if (!TakesCurve(e, QEN_LINE) || !line)
        return Refuse();
    length_.Add(line->GetLength());
    angle_.Add(line->GetAngleInPlane());
    Pt3D p0, p1;
    e->GetPts(&p0, 0);
    e->GetPts(&p1, 1);
    start_.Add(p0);
    end_.Add(p1);
    List(e);
    return 1;
}

int16_t qenLineEditPage::Load() {
    const int16_t base = qenEntEditCtlPage::Load();
    if (!base)
        return base;
    length_.Show(FindControl(kLength));
    angle_.Show(FindControl(kAngle));
    // The end point is shown only if the start point could be shown; if either fails, the page
    // reports 0 as if it had nothing to load.
    const bool shown = start_.Show() && end_.Show();
    return shown ? base : 0;
}

void qenLineEditPage::Apply() {
    // All fields are read before the test below, so that each one's flag and value are up to date
    // whichever change is written in the end.
    const bool length = length_.Read(FindControl(kLength));
    const bool angle = angle_.Read(FindControl(kAngle));
    PointRead start, end;
    start.From(&start_);
    end.From(&end_);
    if (!length && !angle && !start.changed && !end.changed)
        return;
    // One kind of change per Apply: the length wins over the angle, the angle over the points.
    for (EntData* e : LiveEntities()) {
        auto* line = dynamic_cast<LineClass*>(e);
        if (!line)
            continue;
        e->UndoAction(6, 0);
        // A typed length discards an angle or point typed in the same Apply. SetLength and
        // SetOrientation work on each line's own geometry, so the lines do not have to share a
        // position.
        if (length) {
            line->SetLength(length_.value);
        } else if (angle) {
            line->SetOrientation(angle_.value);
        } else {
            // Each end is merged with the line's own point, so typing just the start x lines up
            // the starts without changing their y and z or the ends.
            Pt3D& p0 = e->RefPts(0);
            p0 = start.Into(p0);
            Pt3D& p1 = e->RefPts(1);
            p1 = end.Into(p1);
        }
        LinkMgr::PropagateChange(1, e);
    }
    // The curves moved: the windows are drawn again, so their old places are cleared.
    RedrawAllWindows(1);
}

// ---- circles ------------------------------------------------------------------------------------

namespace {

// The subtypes here and in IsArc do not overlap, so a curve is taken by the circle page or the arc
// page but not by both. A subtype in neither list is refused by both pages.
bool IsFullCircle(EntData* e) {
    const int16_t s = e->IsSubType(255);
    return s == 1 || s == 2 || s == 3 || s == 7;
}

bool IsArc(EntData* e) {
    const int16_t s = e->IsSubType(255);
    return s == 4 || s == 5 || s == 6 || s == 8 || s == 9 || s == 10;
}

Pt3D CenterOf(const CircleClass* c) {
    Pt3D p;
    c->GetCenter(&p);
    return p;
}

}  // namespace

qenCircleEditPage::qenCircleEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags)
    : qenEntEditCtlPage(palette, kKindId, title, flags) {
    Builder b(this);
    if (!b.Ready())
        return;
    b.Row(kDiameter, 378, {8, 9, 62, 22}, {68, 4, 194, 27});
    b.Row(kCenterX, 2365, {8, 64, 62, 77}, {68, 61, 194, 84});
    b.Row(kCenterY, 135, {50, 90, 62, 103}, {68, 87, 194, 110});
    b.Row(kCenterZ, 136, {50, 116, 62, 129}, {68, 113, 194, 136});
    Bind(this, &center_, kCenterX, kCenterY, kCenterZ);
}

qenCircleEditPage::~qenCircleEditPage() = default;

void qenCircleEditPage::Reset() {
    qenEntEditCtlPage::Reset();
    diameter_.Clear();
    center_.Clear();
}

int16_t qenCircleEditPage::Accept(EntData* e) {
    auto* circle = dynamic_cast<CircleClass*>(e);
    if (!TakesCurve(e, QEN_CIRCLE) || !circle || !IsFullCircle(e))
        return Refuse();
    // The page works in diameters while the curve keeps a radius: a radius of 1.5 is collected as
    // 3, and Apply halves what was typed.
    diameter_.Add(2.0 * circle->GetRadius());
    center_.Add(CenterOf(circle));
    List(e);
    return 1;
}

int16_t qenCircleEditPage::Load() {
    const int16_t base = qenEntEditCtlPage::Load();
    if (!base)
        return base;
    diameter_.Show(FindControl(kDiameter));
    return center_.Show() ? base : 0;
}

// Diameter and centre are independent, so both can be written in one Apply.
void qenCircleEditPage::Apply() {
    const bool diameter = diameter_.Read(FindControl(kDiameter));
    PointRead center;
    center.From(&center_);
    if (!diameter && !center.changed)
        return;
    for (EntData* e : LiveEntities()) {
        auto* circle = dynamic_cast<CircleClass*>(e);
        if (!circle)
            continue;
        e->UndoAction(6, 0);
        if (diameter)
            circle->SetRadius(diameter_.value / 2.0);
        // The centre is asked for again after the radius was set, so axes that were not typed come
        // from the circle's present state.
        if (center.changed)
            circle->MoveCenterTo(center.Into(CenterOf(circle)));
        LinkMgr::PropagateChange(1, e);
    }
    // The curves moved: the windows are drawn again, so their old places are cleared.
    RedrawAllWindows(1);
}

// ---- arcs ---------------------------------------------------------------------------------------

qenArcEditPage::qenArcEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags)
    : qenEntEditCtlPage(palette, kKindId, title, flags) {
    // Unlike the line page, both angles keep the default tolerance of AngleField.
    startAngle_ = AngleField();
    endAngle_ = AngleField();
    Builder b(this);
    if (!b.Ready())
        return;
    b.Row(kDiameter, 378, {2, 6, 62, 19}, {68, 1, 194, 24});
    b.Row(kStartAngle, 2117, {2, 30, 62, 43}, {68, 27, 194, 50});
    b.Row(kEndAngle, 2118, {2, 53, 62, 66}, {68, 50, 194, 73});
    b.Row(kStartX, 2366, {2, 79, 62, 92}, {68, 76, 194, 99});
    b.Row(kStartY, 135, {2, 102, 62, 115}, {68, 99, 194, 122});
    b.Row(kStartZ, 136, {2, 126, 62, 139}, {68, 122, 194, 145});
    b.Row(kEndX, 2367, {2, 151, 62, 164}, {68, 148, 194, 171});
    b.Row(kEndY, 135, {2, 174, 62, 187}, {68, 171, 194, 193});
    b.Row(kEndZ, 136, {2, 197, 62, 210}, {68, 193, 194, 216});
    Bind(this, &start_, kStartX, kStartY, kStartZ);
    Bind(this, &end_, kEndX, kEndY, kEndZ);
}

qenArcEditPage::~qenArcEditPage() = default;

void qenArcEditPage::Reset() {
    qenEntEditCtlPage::Reset();
    diameter_.Clear();
    startAngle_.Clear();
    endAngle_.Clear();
    start_.Clear();
    end_.Clear();
}

// Takes the same curve class as the circle page; only the subtype test separates the two.
int16_t qenArcEditPage::Accept(EntData* e) {
    auto* arc = dynamic_cast<CircleClass*>(e);
    if (!TakesCurve(e, QEN_CIRCLE) || !arc || !IsArc(e))
        return Refuse();
    diameter_.Add(2.0 * arc->GetRadius());
    startAngle_.Add(arc->GetStartAngle());
    endAngle_.Add(arc->GetEndAngle());
    start_.Add(arc->GetStartPoint());
    end_.Add(arc->GetEndPoint());
    List(e);
    return 1;
}

int16_t qenArcEditPage::Load() {
    const int16_t base = qenEntEditCtlPage::Load();
    if (!base)
        return base;
    diameter_.Show(FindControl(kDiameter));
    startAngle_.Show(FindControl(kStartAngle));
    // A start point that cannot be shown ends Load here, before the end angle and end point are
    // filled in.
    if (!start_.Show())
        return 0;
    endAngle_.Show(FindControl(kEndAngle));
    return end_.Show() ? base : 0;
}

// Typed values do not exclude each other as they do for lines: each is written in turn, diameter
// first, then angles, then points. The order matters when several are typed, because every setter
// works on the arc the previous one left.
void qenArcEditPage::Apply() {
    const bool diameter = diameter_.Read(FindControl(kDiameter));
    const bool startAngle = startAngle_.Read(FindControl(kStartAngle));
    const bool endAngle = endAngle_.Read(FindControl(kEndAngle));
    PointRead start, end;
    start.From(&start_);
    end.From(&end_);
    if (!diameter && !startAngle && !endAngle && !start.changed && !end.changed)
        return;
    for (EntData* e : LiveEntities()) {
        auto* arc = dynamic_cast<CircleClass*>(e);
        if (!arc)
            continue;
        e->UndoAction(6, 0);
        if (diameter)
            arc->SetRadius(diameter_.value / 2.0);
        if (startAngle)
            arc->SetStartAngle(startAngle_.value);
        if (endAngle)
            arc->SetEndAngle(endAngle_.value);
        // Each point is rebuilt from the arc's own point as the writes above left it.
        if (start.changed)
            arc->SetStartPoint(start.Into(arc->GetStartPoint()));
        if (end.changed)
            arc->SetEndPoint(end.Into(arc->GetEndPoint()));
        LinkMgr::PropagateChange(1, e);
    }
    // The curves moved: the windows are drawn again, so their old places are cleared.
    RedrawAllWindows(1);
}

// ---- ellipses -----------------------------------------------------------------------------------

qenEllipseEditPage::qenEllipseEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags)
    : qenEntEditCtlPage(palette, kKindId, title, flags) {
    startAngle_ = AngleField();
    endAngle_ = AngleField();
    Builder b(this);
    if (!b.Ready())
        return;
    b.Row(kMajor, 2368, {2, 9, 64, 22}, {68, 6, 194, 29});
    b.Row(kMinor, 2369, {2, 35, 64, 48}, {68, 32, 194, 55});
    b.Row(kStartAngle, 2117, {4, 68, 61, 81}, {67, 64, 192, 87});
    b.Row(kEndAngle, 2118, {4, 93, 61, 106}, {67, 90, 192, 113});
    b.Row(kCenterX, 2365, {7, 126, 61, 139}, {67, 123, 192, 145});
    b.Row(kCenterY, 135, {49, 152, 61, 165}, {67, 149, 192, 171});
    b.Row(kCenterZ, 136, {49, 178, 61, 191}, {67, 175, 192, 197});
    Bind(this, &center_, kCenterX, kCenterY, kCenterZ);
}

qenEllipseEditPage::~qenEllipseEditPage() = default;

void qenEllipseEditPage::Reset() {
    qenEntEditCtlPage::Reset();
    major_.Clear();
    minor_.Clear();
    startAngle_.Clear();
    endAngle_.Clear();
    center_.Clear();
}

// No subtype test is made, so closed ellipses and elliptical arcs share this page and both get
// start and end angles.
int16_t qenEllipseEditPage::Accept(EntData* e) {
    auto* ellipse = dynamic_cast<EllipseClass*>(e);
    if (!TakesCurve(e, QEN_ELLIPSE) || !ellipse)
        return Refuse();
    major_.Add(2.0 * ellipse->GetMajorRadius());
    minor_.Add(2.0 * ellipse->GetMinorRadius());
    startAngle_.Add(ellipse->GetStartAngle());
    endAngle_.Add(ellipse->GetEndAngle());
    center_.Add(ellipse->GetCenter());
    List(e);
    return 1;
}

int16_t qenEllipseEditPage::Load() {
    const int16_t base = qenEntEditCtlPage::Load();
    if (!base)
        return base;
    major_.Show(FindControl(kMajor));
    minor_.Show(FindControl(kMinor));
    startAngle_.Show(FindControl(kStartAngle));
    endAngle_.Show(FindControl(kEndAngle));
    return center_.Show() ? base : 0;
}

// The axes are written before the angles and the centre, and the centre is read from the ellipse
// only after those writes.
void qenEllipseEditPage::Apply() {
    const bool major = major_.Read(FindControl(kMajor));
    const bool minor = minor_.Read(FindControl(kMinor));
    const bool startAngle = startAngle_.Read(FindControl(kStartAngle));
    const bool endAngle = endAngle_.Read(FindControl(kEndAngle));
    PointRead center;
    center.From(&center_);
    if (!major && !minor && !startAngle && !endAngle && !center.changed)
        return;
    for (EntData* e : LiveEntities()) {
        auto* ellipse = dynamic_cast<EllipseClass*>(e);
        if (!ellipse)
            continue;
        e->UndoAction(6, 0);
        // The fields hold whole axes; the ellipse keeps radii (a radius near 0 is ignored).
        if (major)
            ellipse->SetMajorRadius(major_.value / 2.0);
        if (minor)
            ellipse->SetMinorRadius(minor_.value / 2.0);
        if (startAngle)
            ellipse->SetStartAngle(startAngle_.value);
        if (endAngle)
            ellipse->SetEndAngle(endAngle_.value);
        if (center.changed)
            ellipse->MoveCenterTo(center.Into(ellipse->GetCenter()));
        LinkMgr::PropagateChange(1, e);
    }
    // The curves moved: the windows are drawn again, so their old places are cleared.
    RedrawAllWindows(1);
}
