// The polygon page of the Edit Object palette: what it collects from the selected polygons,
// which value set it shows for their kind, and what its Apply writes.
#include "dialogs/edit_object/ent_edit_polygon_page.h"

#include "base/istring.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_membership.h"
#include "drafting/poly_class.h"
#include "math/point_geometry.h"
#include "shell/window_table.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

constexpr int16_t kMixedSwitch = 99;

bool Regular(uint8_t k) { return k == kPolyRegularInscribed || k == kPolyRegularCircumscribed; }
bool Rectangle(uint8_t k) { return k >= kPolyCentredRect && k <= kPolyCornerRect3; }

double Diameter(EntData* e, int32_t rim) {
    if (!e->HasPts() || e->GetNumPts() <= rim)
        return 0.0;
    Pt3D centre, p;
    e->GetPts(&centre, 0);
    e->GetPts(&p, rim);
    return 2.0 * Pt3DDistance(&centre, &p);
}

// Moves the rim point so that it lies half the diameter from the centre, on its own ray.
void SetDiameter(EntData* e, int32_t rim, double diameter) {
    if (!e->HasPts() || e->GetNumPts() <= rim)
        return;
    const Pt3D centre = e->RefPts(0);
    Pt3D& p = e->RefPts(rim);
    const Pt3D ray = p - centre;
    if (ray.Length() <= 0.0)
        return;
    p = centre + Pt3DScaleToLength(ray, diameter / 2.0);
}

// A count typed in the field: 16-bit, differing from the old one, within the kind's range.
bool ReadCount(qenDialog* dialog, int32_t id, int16_t old, int16_t low, int16_t high,
               int16_t* out) {
    int16_t typed = 0;
    if (!dialog->GetItemInt16(id, &typed) || typed == old || typed < low || typed > high)
        return false;
    *out = typed;
    return true;
}

qenDropDownControl* YesNo(qenCtlPage* page, int32_t id, Rect16 r) {
    qenDialog* dialog = page->GetDialog();
    auto* list = new qenDropDownControl(dialog, id, 0x10000000u, r, nullptr, 0, 0);
    list->SetListOption(kListKeepsData);
    dialog->AddControl(list);
    page->AddControl(list, 0);
    return list;
}

}  // namespace

qenPolygonEditPage::qenPolygonEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags)
    : qenEntEditCtlPage(palette, kKindId, title, flags),
      points_({kGroup, kX, kY, kZ, kLabelX, kLabelY, kLabelZ, kList}, "%s %ld / %ld") {
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    auto put = [this, dialog](qenControl* c) {
        dialog->AddControl(c);
        AddControl(c, 0);
    };
    auto label = [&](int32_t id, uint32_t text, Rect16 r) {
        put(new qenTextControl(dialog, id, 0, IStringRef(text).Text(), r));
    };
    auto field = [&](int32_t id, Rect16 r) {
        put(new qenEditControl(dialog, id, 0x10000000u, "", r));
    };
    label(-1, 2377, {1, 8, 62, 21});
    qenDropDownControl* outline = YesNo(this, kOutline, {68, 4, 194, 84});
    label(-1, 2378, {1, 29, 62, 42});
    qenDropDownControl* fill = YesNo(this, kFill, {68, 26, 194, 105});
    for (qenDropDownControl* list : {outline, fill}) {
        list->AddItem(IStringRef(2379).Text(), 0);
        list->AddItem(IStringRef(2380).Text(), 1);
    }
    label(kStarLabel1, 1014, {1, 58, 62, 71});
    field(kStarDiameter1, {68, 55, 194, 77});
    label(kStarLabel2, 1015, {1, 82, 62, 95});
    field(kStarDiameter2, {68, 79, 194, 102});
    label(kStarPointsLabel, 344, {1, 106, 62, 119});
    field(kStarPoints, {68, 103, 194, 125});
    label(kDiameterLabel, 378, {1, 58, 62, 71});
    field(kDiameter, {68, 55, 194, 77});
    label(kSidesLabel, 2381, {1, 82, 62, 95});
    field(kSides, {68, 79, 194, 102});
    label(kKindLabel, 2382, {1, 106, 62, 119});
    qenDropDownControl* kind = YesNo(this, kKind, {68, 103, 194, 215});
    kind->AddItem(IStringRef(2383).Text(), 0);
    kind->AddItem(IStringRef(2384).Text(), 1);
    label(kWidthLabel, 70, {1, 58, 62, 71});
    field(kWidth, {68, 55, 194, 77});
    label(kHeightLabel, 2203, {1, 82, 62, 95});
    field(kHeight, {68, 79, 194, 102});
    points_.Build(this, 2374,
                  {{0, 48, 194, 217}, {26, 67, 38, 80}, {44, 64, 190, 86}, {26, 90, 38, 103},
                   {44, 86, 190, 109}, {26, 112, 38, 125}, {44, 109, 190, 132},
                   {2, 133, 190, 214}});
}

qenPolygonEditPage::~qenPolygonEditPage() = default;

qenDropDownControl* qenPolygonEditPage::Drop(int32_t id) const {
    return dynamic_cast<qenDropDownControl*>(FindControl(id));
}

EntData* qenPolygonEditPage::OnePointPolygon() {
    if (kind_ != kPolyPoints)
        return nullptr;
    const std::vector<EntData*> live = LiveEntities();
    return live.size() == 1 ? live[0] : nullptr;
}

void qenPolygonEditPage::Reset() {
    qenEntEditCtlPage::Reset();
    points_.Reset();
    outlineFlag_ = fillFlag_ = sidesFlag_ = starPointsFlag_ = 0;
    for (EntEditValueField* f : {&diameter_, &width_, &height_, &starDiameter1_, &starDiameter2_})
        f->Clear();
    kind_ = kMixedKind;
}

void qenPolygonEditPage::AccumulateKind(EntData* e, bool first) {
    auto* poly = dynamic_cast<PolyClass*>(e);
    const uint8_t k = static_cast<uint8_t>(e->IsSubType(255));
    if (first)
        kind_ = k;
    else if (kind_ != kMixedKind && k != kind_)
        kind_ = kMixedKind;
    if (!poly || kind_ == kMixedKind || kind_ < kPolyRegularInscribed || kind_ > kPolyStar)
        return;
    const int16_t count = PolyCountParam(poly->KindParam);
    if (Regular(kind_)) {
        diameter_.Add(Diameter(e, 1));
        if (first)
            sides_ = count;
        else if (count != sides_)
            sidesFlag_ = 1;
    } else if (kind_ == kPolyStar) {
        starDiameter1_.Add(Diameter(e, 1));
        starDiameter2_.Add(Diameter(e, 2));
        if (first)
            starPoints_ = count;
        else if (count != starPoints_)
            starPointsFlag_ = 1;
    } else if (Rectangle(kind_)) {
        width_.Add(poly->Width);
        height_.Add(poly->Height);
    }
}

int16_t qenPolygonEditPage::Accept(EntData* e) {
    if (!e)
        return applicable;
    auto* poly = dynamic_cast<PolyClass*>(e);
    if (!FindControl(kList) || !applicable || !poly || e->IsType(0) != QEN_POLYGON ||
        IsDrawingViewChild(e))
        return Refuse();
    const int16_t outline = poly->ShowOutline ? 1 : 0;
    const int16_t fill = poly->FillPattern ? 1 : 0;
    const bool first = ListedCount() == 0;
    if (first) {
        outline_ = outline;
        fill_ = fill;
    } else {
        if (outline != outline_)
            outlineFlag_ = 1;
        if (fill != fill_)
            fillFlag_ = 1;
    }
    AccumulateKind(e, first);
    List(e);
    return 1;
}

int16_t qenPolygonEditPage::Load() {
    const int16_t base = qenEntEditCtlPage::Load();
    qenDropDownControl* outline = Drop(kOutline);
    qenDropDownControl* fill = Drop(kFill);
    if (!base || !FindControl(kList) || !outline || !fill)
        return 0;
    qenDialog* dialog = GetDialog();
    auto showSwitch = [](qenDropDownControl* list, int16_t flag, int16_t* state) {
        if (flag) {
            list->SetSelection(-1);
            *state = kMixedSwitch;
        } else {
            list->SetSelection(*state);
        }
    };
    showSwitch(outline, outlineFlag_, &outline_);
    showSwitch(fill, fillFlag_, &fill_);
    auto showCount = [dialog](int32_t id, int16_t flag, int16_t* count) {
        if (flag) {
            dialog->SetItemText(id, "");
            *count = -1;
        } else {
            dialog->SetItemInt16(id, *count);
        }
    };
    if (kind_ == kPolyPoints) {
        if (EntData* one = OnePointPolygon();
            one && points_.Load(one, one->GetNumPts() - 1)) {
            points_.Fill(true);
            points_.SelectFirst(one, static_cast<int32_t>(points_.Items().size()));
        }
    } else if (Regular(kind_)) {
        diameter_.Show(FindControl(kDiameter));
        showCount(kSides, sidesFlag_, &sides_);
        if (qenDropDownControl* kind = Drop(kKind))
            kind->SetSelection(kind_ == kPolyRegularInscribed ? 1 : 0);
    } else if (Rectangle(kind_)) {
        width_.Show(FindControl(kWidth));
        height_.Show(FindControl(kHeight));
    } else if (kind_ == kPolyStar) {
        starDiameter1_.Show(FindControl(kStarDiameter1));
        starDiameter2_.Show(FindControl(kStarDiameter2));
        showCount(kStarPoints, starPointsFlag_, &starPoints_);
    }
    return 1;
}

void qenPolygonEditPage::Activate(int16_t show, int16_t focus) {
    if (!show)
        points_.ShowMarker(false);
    qenEntEditCtlPage::Activate(show, focus);
    if (!show)
        return;
    qenDialog* dialog = GetDialog();
    const bool regular = Regular(kind_);
    const bool star = kind_ == kPolyStar;
    const bool rectangle = Rectangle(kind_);
    const bool pointList = kind_ == kPolyPoints && ListedCount() == 1;
    for (int32_t id = kDiameter; id <= kKindLabel; ++id)
        dialog->ShowItem(id, regular);
    for (int32_t id = kStarDiameter1; id <= kStarPointsLabel; ++id)
        dialog->ShowItem(id, star);
    for (int32_t id = kWidth; id <= kHeightLabel; ++id)
        dialog->ShowItem(id, rectangle);
    for (int32_t id : points_.AllIds())
        dialog->ShowItem(id, pointList);
    const int32_t first = rectangle ? kWidth : pointList ? kX : 0;
    if (auto* field = first ? dynamic_cast<qenEditControl*>(FindControl(first)) : nullptr) {
        field->SetFocus(1);
        field->SelectAll();
    }
    points_.ShowMarker(true);
}

void qenPolygonEditPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event || id != kList || event->reason != kEvSelChange)
        return;
    points_.Select(OnePointPolygon(), static_cast<int32_t>(points_.Items().size()));
    event->handled = 1;
}

void qenPolygonEditPage::Apply() {
    qenDialog* dialog = GetDialog();
    auto readSwitch = [](qenDropDownControl* list, int16_t* state, int16_t* flag) {
        *flag = 1;
        int16_t item = -1;
        if (list && list->GetSelectedIndex(&item, nullptr, 0) && item >= 0) {
            const int16_t chosen = item != 0 ? 1 : 0;
            if (chosen != *state) {
                *state = chosen;
                *flag = 0;
            }
        }
    };
    readSwitch(Drop(kOutline), &outline_, &outlineFlag_);
    readSwitch(Drop(kFill), &fill_, &fillFlag_);
    sidesFlag_ = starPointsFlag_ = 1;
    for (EntEditValueField* f : {&diameter_, &width_, &height_, &starDiameter1_, &starDiameter2_})
        f->flag = 1;
    bool kindChanged = false;
    bool changed = !outlineFlag_ || !fillFlag_;
    if (kind_ == kPolyPoints) {
        if (points_.Current() >= 0) {
            points_.Finish();
            changed = true;
        }
    } else if (Regular(kind_)) {
        changed |= diameter_.Read(FindControl(kDiameter));
        if (ReadCount(dialog, kSides, sides_, 3, 100, &sides_)) {
            sidesFlag_ = 0;
            changed = true;
        }
        int16_t item = -1;
        if (qenDropDownControl* kind = Drop(kKind);
            kind && kind->GetSelectedIndex(&item, nullptr, 0) && item >= 0) {
            const uint8_t chosen = item == 1 ? kPolyRegularInscribed : kPolyRegularCircumscribed;
            if (chosen != kind_) {
                kind_ = chosen;
                kindChanged = changed = true;
            }
        }
    } else if (Rectangle(kind_)) {
        changed |= width_.Read(FindControl(kWidth));
        changed |= height_.Read(FindControl(kHeight));
    } else if (kind_ == kPolyStar) {
        changed |= starDiameter1_.Read(FindControl(kStarDiameter1));
        changed |= starDiameter2_.Read(FindControl(kStarDiameter2));
        if (ReadCount(dialog, kStarPoints, starPoints_, 3, 50, &starPoints_)) {
            starPointsFlag_ = 0;
            changed = true;
        }
    }
    if (!changed)
        return;
    const std::vector<EntData*> live = LiveEntities();
    for (EntData* e : live) {
        auto* poly = dynamic_cast<PolyClass*>(e);
        if (!poly)
            continue;
        e->UndoAction(6, 0);
        if (!outlineFlag_)
            poly->ShowOutline = static_cast<uint8_t>(outline_);
        if (!fillFlag_) {
            // Filling takes the default pattern of new polygons, or the solid one.
            const uint8_t pattern = Poly_GetDefaultFillPattern();
            poly->FillPattern = fill_ ? (pattern ? pattern : 1) : 0;
        }
        if (!diameter_.flag)
            SetDiameter(e, 1, diameter_.value);
        if (!sidesFlag_)
            poly->KindParam = sides_;
        if (kindChanged)
            e->SetSubType(kind_);
        if (!width_.flag)
            poly->SetWidth(width_.value);
        if (!height_.flag)
            poly->SetHeight(height_.value);
        if (!starDiameter1_.flag)
            SetDiameter(e, 1, starDiameter1_.value);
        if (!starDiameter2_.flag)
            SetDiameter(e, 2, starDiameter2_.value);
        if (!starPointsFlag_)
            poly->KindParam = starPoints_;
        if (kind_ == kPolyPoints && live.size() == 1)
            points_.Write(e, e->GetNumPts() - 1);
        LinkMgr::PropagateChange(1, e);
    }
    RedrawAllWindows(1);
}
