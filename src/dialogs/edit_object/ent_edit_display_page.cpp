// The display page of the Edit Object palette: what it collects from solids, kernel surfaces,
// meshes and the members of groups, what its controls show, and what its Apply writes. Display
// values need no regeneration, so the page redraws its entities and propagates nothing.
#include "dialogs/edit_object/ent_edit_display_page.h"

#include <cstdio>
#include <string>
#include <vector>

#include "base/istring.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "display/analysis/analysis_dialogs.h"
#include "display/analysis/plot_settings_run.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/flag_data.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "shell/window_table.h"
#include "solids/solid_class.h"
#include "solids/solid_record.h"
#include "surfaces/asurf_class.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"
#include "toolkit/slider_control.h"
#include "views/view_record.h"

namespace {

constexpr uint32_t kThreeStates = 0x10000001u;
constexpr uint32_t kTabStop = 0x10000000u;
constexpr int32_t kTransparencyFlag = 14;  // the undo flag record of the transparency byte
// These three numbers index kRows, the page's overlays_, and the text and position tables in the
// constructor. A new overlay needs an entry at the same index in each of them.
constexpr int kCurvature = 0, kDraft = 1, kEnvironment = 2;
constexpr int kMaxGroupDepth = 64;        // groups nested deeper (a damaged file) are not walked

// The overlay rows: switch, level text, slider, settings button, and the mesh-buffer slot.
struct OverlayRow {
    int32_t box, level, slider, button;
    int slot;
};
// The order must follow kCurvature, kDraft, kEnvironment, because rows are picked by those indices
// while overlays_ is walked in step with this table.
constexpr OverlayRow kRows[3] = {
    {qenDisplayEditPage::kCurvatureOn, qenDisplayEditPage::kCurvatureLevel,
     qenDisplayEditPage::kCurvatureSlider, qenDisplayEditPage::kCurvatureEdit, MESHBUF_CURVATURE},
    {qenDisplayEditPage::kDraftOn, qenDisplayEditPage::kDraftLevel,
     qenDisplayEditPage::kDraftSlider, qenDisplayEditPage::kDraftEdit, MESHBUF_DRAFT},
    {qenDisplayEditPage::kEnvMapOn, qenDisplayEditPage::kEnvMapLevel,
     qenDisplayEditPage::kEnvMapSlider, qenDisplayEditPage::kEnvMapEdit, MESHBUF_ENVIRONMENT},
};

void Put(qenCtlPage* page, qenControl* c) {
    page->GetDialog()->AddControl(c);
    page->AddControl(c, 0);
}

// The shading record of a solid or kernel surface; null for other entities.
MeshBuffers* OverlaysOf(EntData* e) {
    // The type code and the C++ class must agree before the record is handed out. The pointer
    // leads into the entity itself, so writes through it change the entity directly.
    if (auto* solid = dynamic_cast<SolidClass*>(e); solid && e->IsType(QEN_SOLID))
        return &solid->MeshBufs;
    if (auto* surface = dynamic_cast<ASurfClass*>(e); surface && e->IsType(QEN_ASURFACE))
        return &surface->MeshBufs;
    return nullptr;
}

// This test and IsSurface also require the cast to succeed, which is what lets ValuesOf and
// OverlaysOf be used afterwards without a null check.
bool IsSolid(EntData* e) { return e && e->IsType(QEN_SOLID) && dynamic_cast<SolidClass*>(e); }
bool IsSurface(EntData* e) {
    return e && e->IsType(QEN_ASURFACE) && dynamic_cast<ASurfClass*>(e);
}
bool IsMesh(EntData* e) { return e && e->IsType(QEN_MESH); }
bool IsGroup(EntData* e) { return e && e->IsType(QEN_GROUP); }

struct BodyValues {
    int16_t isoU, isoV, silhouette;
};
// Call this only for an entity that passed IsSolid or IsSurface: whatever is not a solid is taken
// to be a surface, and the second cast is not tested.
BodyValues ValuesOf(EntData* e) {
    if (auto* s = dynamic_cast<SolidClass*>(e))
        return {s->IsoU, s->IsoV, s->GetSilhouette()};
    auto* a = dynamic_cast<ASurfClass*>(e);
    return {a->IsoU, a->IsoV, static_cast<int16_t>(a->GetSilhouetteMode())};
}

// Folding one value: the first carrier sets it, a later different one marks it mixed.
void Fold(qenDisplayEditPage::Field* f, int16_t value, bool differs = false) {
    // With values 8, 8, 12 the first sets the value, the second changes nothing and the third sets
    // the flag while the value stays 8. Once set, the flag is not cleared by later values. The
    // differs argument carries in a mix already found inside a group, so even a first carrier can
    // start out mixed.
    if (!f->seen) {
        f->value = value;
        f->seen = 1;
        f->flag = differs ? 1 : 0;
    } else if (differs || f->value != value) {
        f->flag = 1;
    }
}

// The members are gathered into a vector of their own, so callers change them only after the walk
// over the links has ended. Deleted members are left out.
std::vector<EntData*> MembersOf(EntData* group) {
    std::vector<EntData*> members;
    LinkMgr::ForEachParent(
        group, LINK_GROUP,
        [](EntData* member, void* context) -> int16_t {
            if (member && !member->IsDeleted(255))
                static_cast<std::vector<EntData*>*>(context)->push_back(member);
            return 1;
        },
        &members);
    return members;
}

void PlainNumber(qenDialog* dialog, int32_t id, double value) {
    char text[32];
    if (value < 0.0)
        std::snprintf(text, sizeof text, "Off");
    else
        std::snprintf(text, sizeof text, "%g", value);
    dialog->SetItemText(id, text);
}

// Gives null when the page has no such control or it is no check box, so callers test the result
// before use.
qenCheckBtnControl* Box(const qenCtlPage* page, int32_t id) {
    return dynamic_cast<qenCheckBtnControl*>(page->FindControl(id));
}

// The transparency byte written as 0 or 1 with its undo record, when it changes.
void WriteTransparency(EntData* e, int16_t value) {
    const uint8_t byte = value ? 1 : 0;
    // An unchanged byte returns here, before any undo record is made.
    if (e->AuxByte == byte)
        return;
    // The old value has to be recorded before the byte is overwritten. The undo list is used
    // directly only when the entity's own UndoAction returns zero and an undo list exists.
    if (!e->UndoAction(UNDO_FLAG, kTransparencyFlag) && DocUndo())
        DocUndo()->SaveFlag(e, kTransparencyFlag);
    e->AuxByte = byte;
}

// Solids and surfaces keep the mode behind different setters, the surface's in a single byte.
// Other entities are passed over silently.
void SetSilhouette(EntData* e, int16_t value) {
    if (auto* s = dynamic_cast<SolidClass*>(e))
        s->SetSilhouette(value);
    else if (auto* a = dynamic_cast<ASurfClass*>(e))
        a->SetSilhouetteMode(static_cast<uint8_t>(value));
}

// Here a set flag means "leave this count alone", the sense Apply gives it, not the mixed sense it
// has while collecting. With u = 12 and flag 0, and v flagged, only IsoU is written.
void SetIsolines(EntData* e, const qenDisplayEditPage::Field& u,
                 const qenDisplayEditPage::Field& v) {
    int16_t* isoU = nullptr;
    int16_t* isoV = nullptr;
    if (auto* s = dynamic_cast<SolidClass*>(e)) {
        isoU = &s->IsoU;
        isoV = &s->IsoV;
    } else if (auto* a = dynamic_cast<ASurfClass*>(e)) {
        isoU = &a->IsoU;
        isoV = &a->IsoV;
    } else {
        return;
    }
    if (!u.flag)
        *isoU = u.value;
    if (!v.flag)
        *isoV = v.value;
}

}  // namespace

qenDisplayEditPage::qenDisplayEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags)
    : qenEntEditCtlPage(palette, kKindId, title, flags) {
    qenDialog* dialog = GetDialog();
    // Without a dialog the page is left with no controls; Accept notices this by looking for the
    // transparency box and then takes no entity.
    if (!dialog)
        return;
    Put(this, new qenCheckBtnControl(dialog, kTransparent, kThreeStates, IStringRef(4726).Text(),
                                     {32, 4, 195, 17}));
    Put(this, new qenTextControl(dialog, kIsoULabel, 0, IStringRef(2410).Text(), {1, 29, 62, 42}));
    Put(this, new qenEditControl(dialog, kIsoU, kTabStop, "", {68, 26, 121, 49}));
    // The slot between the two count fields holds only the last word of the V label ("V:").
    const std::string vLabel = IStringRef(2411).Text();
    // A label without any space is used whole.
    const size_t space = vLabel.find_last_of(' ');
    Put(this, new qenTextControl(dialog, kIsoVLabel, 0,
                                 (space == std::string::npos ? vLabel : vLabel.substr(space + 1))
                                     .c_str(),
                                 {125, 29, 137, 42}));
    Put(this, new qenEditControl(dialog, kIsoV, kTabStop, "", {142, 26, 194, 49}));
    Put(this, new qenTextControl(dialog, kSilhouetteLabel, 0, IStringRef(2412).Text(),
                                 {2, 54, 62, 67}));
    auto* silhouette = new qenDropDownControl(dialog, kSilhouette, kTabStop, {67, 50, 195, 235},
                                              nullptr, 0, 0);
    silhouette->SetListOption(kListKeepsData);
    Put(this, silhouette);
    // Each item carries its silhouette mode 0, 1 or 2 as data, the third being string 2415 with
    // data 2. Load selects by this data and Apply reads it back, so it must match the stored
    // modes, whatever the list position.
    for (int32_t i = 0; i < 3; ++i)
        silhouette->AddItem(IStringRef(static_cast<uint32_t>(2413 + i)).Text(), i);

    // Both tables are indexed by row constant, not by position on the page: curvature sits at 125,
    // draft at 175 and the environment map at 75.
    const uint32_t boxTexts[3] = {3151, 3152, 5537};
    const int16_t tops[3] = {125, 175, 75};  // the environment map's row comes first
    for (int row : {kEnvironment, kCurvature, kDraft}) {
        const OverlayRow& r = kRows[row];
        const int16_t top = tops[row];
        std::string text = IStringRef(boxTexts[row]).Text();
        if (row == kEnvironment)
            text += "...";
        Put(this, new qenCheckBtnControl(dialog, r.box, kThreeStates, text.c_str(),
                                         {2, top, 150, static_cast<int16_t>(top + 15)}));
        const int16_t sliderTop = static_cast<int16_t>(top + 20);
        Put(this, new qenTextControl(dialog, r.level, 0, "100",
                                     {2, sliderTop, 30, static_cast<int16_t>(sliderTop + 20)}));
        auto* slider = new qenSliderControl(dialog, r.slider, kTabStop,
                                            {35, sliderTop, 150,
                                             static_cast<int16_t>(sliderTop + 20)});
        slider->SetRange(0.0, 100.0, 100);
        slider->SetLineStepValue(1.0);
        slider->SetPageStepValue(20.0);
        // Agrees with the initial level text of 100 until Load puts in the collected level.
        slider->MoveToValue(100.0);
        Put(this, slider);
        Put(this, new qenPushBtnControl(dialog, r.button, kTabStop, "Edit...",
                                        {160, sliderTop, 210,
                                         static_cast<int16_t>(sliderTop + 20)}));
    }
}

qenDisplayEditPage::~qenDisplayEditPage() = default;

// Has to run before a new selection is collected. Otherwise the seen marks and bodiesListed_ would
// survive, and the first new entity would be compared with the old selection instead of setting
// the values.
void qenDisplayEditPage::Reset() {
    qenEntEditCtlPage::Reset();
    applicable = 0;
    isoU_ = isoV_ = silhouette_ = transparent_ = Field{};
    for (Overlay& o : overlays_)
        o = Overlay{};
    hasSolids_ = hasSurfaces_ = hasMeshes_ = hasGroups_ = 0;
    bodiesListed_ = 0;
}

// Nested groups add to the same summary, so a difference between a direct member and one several
// levels down is found as well. The page's own fields are not touched; TakeSummary merges the
// result afterwards.
void qenDisplayEditPage::Summarize(EntData* group, Summary* s, int depth) {
    // The listed group is depth 0 and groups down to depth 64 are read. The limit also ends the
    // descent should groups contain each other in a circle.
    if (depth > kMaxGroupDepth)
        return;
    for (EntData* m : MembersOf(group)) {
        if (IsGroup(m)) {
            Summarize(m, s, depth + 1);
        } else if (IsSolid(m) || IsSurface(m)) {
            ++(IsSolid(m) ? s->solids : s->surfaces);
            const BodyValues v = ValuesOf(m);
            Fold(&s->isoU, v.isoU);
            Fold(&s->isoV, v.isoV);
            Fold(&s->silhouette, v.silhouette);
            Fold(&s->transparent, m->AuxByte ? 1 : 0);
        } else if (IsMesh(m)) {
            // A mesh has no isolines or silhouette here, so it contributes its transparency and
            // nothing else.
            ++s->meshes;
            Fold(&s->transparent, m->AuxByte ? 1 : 0);
        }
        // Once every kind has been met the record says all the page needs.
        if (s->solids > 0 && s->meshes > 0 && s->surfaces > 0)
            return;
    }
}

void qenDisplayEditPage::TakeBodyValues(EntData* e) {
    const BodyValues v = ValuesOf(e);
    Fold(&isoU_, v.isoU);
    Fold(&isoV_, v.isoV);
    Fold(&silhouette_, v.silhouette);
    Fold(&transparent_, e->AuxByte ? 1 : 0);
    // Not null, because Accept calls this only for entities that passed IsSolid or IsSurface.
    MeshBuffers* b = OverlaysOf(e);
    for (int i = 0; i < 3; ++i) {
        // A group listed before holds the switch mixed already.
        Field f{overlays_[i].on, overlays_[i].flag,
                static_cast<int16_t>(bodiesListed_ || overlays_[i].flag ? 1 : 0)};
        // A switch already mixed enters as seen, so Fold cannot treat this body as the first
        // carrier and clear the flag. For example, after a group has set the flag, a solid with
        // the plot on leaves the switch mixed.
        Fold(&f, b->enabled[kRows[i].slot] ? 1 : 0);
        overlays_[i].on = f.value;
        overlays_[i].flag = f.flag;
        // Only the first solid or surface gives the levels.
        if (!bodiesListed_)
            overlays_[i].level = b->percent[kRows[i].slot];
    }
    // Set after the loop, since all three rows must see the same answer to whether this is the
    // first body.
    bodiesListed_ = 1;
}

void qenDisplayEditPage::TakeSummary(const Summary& s) {
    const auto take = [](Field* page, const Field& record) {
        // A field no member carried is skipped. Folding its default 0 from a group of meshes would
        // make the isolines of a solid with 8 look mixed.
        if (record.seen)
            Fold(page, record.value, record.flag != 0);
    };
    if (s.solids > 0 || s.surfaces > 0) {
        take(&isoU_, s.isoU);
        take(&isoV_, s.isoV);
        take(&silhouette_, s.silhouette);
    }
    take(&transparent_, s.transparent);
    // The summary does not collect overlay switches, so a group makes all three undecided. The
    // levels and bodiesListed_ are left alone, so a body listed after the group can still supply
    // the levels.
    for (Overlay& o : overlays_) {
        o.on = 0;
        o.flag = 1;
    }
    if (s.solids > 0)
        hasSolids_ = 1;
    if (s.surfaces > 0)
        hasSurfaces_ = 1;
    if (s.meshes > 0)
        hasMeshes_ = 1;
}

int16_t qenDisplayEditPage::Accept(EntData* e) {
    // The transparency box stands for the whole set of controls: if it was not created, there is
    // nothing to show and the entity is refused.
    if (!e || !FindControl(kTransparent))
        return 0;
    if (IsSolid(e) || IsSurface(e)) {
        TakeBodyValues(e);
        (IsSolid(e) ? hasSolids_ : hasSurfaces_) = 1;
    } else if (IsMesh(e)) {
        Fold(&transparent_, e->AuxByte ? 1 : 0);
        hasMeshes_ = 1;
    } else if (IsGroup(e)) {
        // Each group gets a fresh summary, which is folded into the page as one carrier. A group
        // whose members have 4 and 8 isolines makes the page's field mixed even when it is the
        // first entity listed.
        Summary s;
        Summarize(e, &s, 0);
        // A group that is empty or holds only kinds the page does not handle is refused before it
        // can turn the overlay switches to mixed.
        if (s.solids == 0 && s.meshes == 0 && s.surfaces == 0)
            return 0;
        TakeSummary(s);
        hasGroups_ = 1;
    } else {
        // Entities the page does not show are passed over without hiding it.
        return 0;
    }
    applicable = 1;
    List(e);
    return 1;
}

int16_t qenDisplayEditPage::Load() {
    const int16_t base = qenEntEditCtlPage::Load();
    if (!base)
        return base;
    qenDialog* dialog = GetDialog();
    for (auto [field, id] : {std::pair{&isoU_, kIsoU}, std::pair{&isoV_, kIsoV}}) {
        // A mixed count is left blank and its value becomes -1, which no accepted entry equals.
        // With bodies at 4 and 8, typing 4 therefore counts as a change in Apply and is written to
        // both.
        if (field->flag) {
            dialog->SetItemText(id, "");
            field->value = -1;
        } else {
            dialog->SetItemInt16(id, field->value);
        }
    }
    for (int i = 0; i < 3; ++i) {
        PlainNumber(dialog, kRows[i].level, overlays_[i].level);
        if (auto* slider = dynamic_cast<qenSliderControl*>(FindControl(kRows[i].slider)))
            slider->MoveToValue(overlays_[i].level);
        if (qenCheckBtnControl* box = Box(this, kRows[i].box)) {
            if (overlays_[i].flag) {
                box->SetIndeterminate();
                // A mixed switch counts as on from here, which makes Apply refresh its plot even
                // if the user never clicks the box.
                overlays_[i].on = 1;
            } else {
                box->SetCheck(overlays_[i].on ? 1 : 0);
            }
        }
        overlays_[i].flag = 0;  // from now on: the user clicked the box
    }
    if (auto* list = dynamic_cast<qenDropDownControl*>(FindControl(kSilhouette))) {
        // A stored mode that the list does not offer is treated like a mixed one: nothing is
        // selected, and with the value at -1 whichever item the user picks counts as a change.
        if (silhouette_.flag || list->SelectByData(silhouette_.value, nullptr) == 0) {
            list->SetSelection(-1);
            silhouette_.value = -1;
        }
    }
    if (qenCheckBtnControl* box = Box(this, kTransparent)) {
        if (transparent_.flag) {
            box->SetIndeterminate();
            transparent_.value = -1;
        } else {
            box->SetCheck(transparent_.value ? 1 : 0);
        }
    }
    transparent_.flag = 0;  // from now on: the user clicked the box
    return 1;
}

void qenDisplayEditPage::Activate(int16_t show, int16_t focus) {
    qenEntEditCtlPage::Activate(show, focus);
    if (!show)
        return;
    qenDialog* dialog = GetDialog();
    // The two marks are also set for bodies found inside groups, so a group holding one solid
    // keeps the full page. With meshes alone just the transparency box remains.
    if (!hasSolids_ && !hasSurfaces_) {
        // The loop relies on the page's control ids lying between these two. A control numbered
        // outside the range would stay visible when there are no bodies.
        for (int32_t id = kIsoULabel; id <= kDraftEdit; ++id)
            if (id != kTransparent)
                dialog->ShowItem(id, 0);
        dialog->ShowItem(kTransparent, hasMeshes_);
        return;
    }
    // The environment map's settings are those of the current drawing window.
    dialog->EnableItem(kEnvMapEdit, gCurrentAnalysisSettings ? 1 : 0);
    dialog->EnableItem(kCurvatureEdit, 1);
    dialog->EnableItem(kDraftEdit, 1);
}

void qenDisplayEditPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    qenDialog* dialog = GetDialog();
    if (event->reason == kEvCheckClicked &&
        (id == kTransparent || id == kCurvatureOn || id == kDraftOn || id == kEnvMapOn)) {
        qenCheckBtnControl* box = Box(this, id);
        if (!box)
            return;
        // The first click on an undecided box gives off: it is unchecked here and then read as 0
        // below. The next click can turn it on, and the undecided state does not return by
        // clicking.
        if (box->IsIndeterminate())
            box->Uncheck();
        const int16_t on = box->IsChecked() ? 1 : 0;
        if (id == kTransparent) {
            transparent_.value = on;
            // The flag records the click, not a difference. Clicking twice back to the loaded
            // state still makes Apply write the value.
            transparent_.flag = 1;
        } else {
            Overlay& o = overlays_[id == kCurvatureOn ? kCurvature : id == kDraftOn ? kDraft
                                                                                      : kEnvironment];
            o.on = on;
            o.flag = 1;
        }
        event->handled = 1;
        return;
    }
    if (event->group == kEvGroupSlider && event->reason >= 2304 && event->reason <= 2312) {
        for (const OverlayRow& r : kRows) {
            if (r.slider != id)
                continue;
            auto* slider = dynamic_cast<qenSliderControl*>(FindControl(id));
            if (!slider)
                return;
            // A slider event brings the position it reports, which is converted to a value; for
            // another event class the slider is asked for its current value.
            double value = 0.0;
            if (auto* moved = dynamic_cast<qenEventSlider*>(event))
                value = slider->ValueOfPosition(moved->position32);
            else
                slider->GetValue(&value);
            // Moving the slider changes just the text. Apply reads the level from that text, so a
            // dragged and a typed level take the same path and nothing is written before Apply.
            PlainNumber(dialog, r.level, value);
            event->handled = 1;
            return;
        }
        return;
    }
    if (event->reason != kEvPushed)
        return;
    if (id == kEnvMapEdit) {
        EditEnvironmentMap();
        event->handled = 1;
    } else if (id == kCurvatureEdit || id == kDraftEdit) {
        RunPlotSettings(id);
        event->handled = 1;
    }
}

void qenDisplayEditPage::EditEnvironmentMap() {
    AnalysisDisplaySettings* window = gCurrentAnalysisSettings;
    if (!window)
        return;  // no drawing window: nothing whose settings could be edited
    qenDialog* dialog = GetDialog();
    // The other two settings buttons are off while this dialog runs, and so cannot open a second
    // one beside it.
    dialog->EnableItem(kCurvatureEdit, 0);
    dialog->EnableItem(kDraftEdit, 0);
    {
        qenEnvMapDlg dlg(window->envMap, nullptr, 0, 0x8000001u);
        // The result is stored only after the dialog returns 1 and if the same window's settings
        // are still current, since the remembered pointer may be stale otherwise. It takes effect
        // at once, without waiting for Apply.
        if (dlg.DoModal() == 1 && gCurrentAnalysisSettings == window)
            window->envMap = dlg.Record();
    }
    RedrawAllWindows(1);
    dialog->EnableItem(kCurvatureEdit, 1);
    dialog->EnableItem(kDraftEdit, 1);
}

void qenDisplayEditPage::RunPlotSettings(int32_t button) {
    qenDialog* dialog = GetDialog();
    // The second entry is the plot button that was not pressed. It is switched back on
    // unconditionally at the end, while the environment map's button depends on there being a
    // current window.
    const int32_t others[2] = {kEnvMapEdit, button == kCurvatureEdit ? kDraftEdit : kCurvatureEdit};
    for (int32_t other : others)
        dialog->EnableItem(other, 0);
    // The settings run receives the listed entities that are still live, with groups passed as
    // they are and not split into members.
    EntListClass list;
    for (EntData* e : LiveEntities())
        list.Add(e);
    if (button == kCurvatureEdit)
        CurvaturePlot_RunSettings(&list);
    else
        DraftAnglePlot_RunSettings(&list);
    RedrawAllWindows(1);
    dialog->EnableItem(kEnvMapEdit, gCurrentAnalysisSettings ? 1 : 0);
    dialog->EnableItem(others[1], 1);
}

void qenDisplayEditPage::ApplyToMember(EntData* m, int depth) {
    if (IsGroup(m)) {
        // Apply starts direct members at depth 1, the depth Summarize gives nested groups, so both
        // walks stop at the same level and no group is written that was not read.
        if (depth <= kMaxGroupDepth)
            for (EntData* inner : MembersOf(m))
                ApplyToMember(inner, depth + 1);
        return;
    }
    const bool body = IsSolid(m) || IsSurface(m);
    if (!body && !IsMesh(m))
        return;
    // The undo call comes before the writes so that it can capture the old values. The flags
    // tested below have the sense "leave unchanged" that Apply has prepared.
    m->UndoAction(UNDO_MISC_DATA, 0);
    if (body) {
        SetIsolines(m, isoU_, isoV_);
        if (!silhouette_.flag)
            SetSilhouette(m, silhouette_.value);
    }
    if (!transparent_.flag)
        WriteTransparency(m, transparent_.value);
    m->Tessellate(1, 0, 0);
}

void qenDisplayEditPage::Apply() {
    const bool bodies = hasSolids_ || hasSurfaces_;
    // After Load this flag means the user clicked the box, so it is read as such here, before its
    // inverted copy is made further down.
    const bool clickedTransparency = transparent_.flag != 0;
    bool changed = clickedTransparency && (bodies || hasMeshes_);
    for (const Overlay& o : overlays_)
        changed = changed || (o.flag && bodies);
    bool levelChanged[3] = {false, false, false};
    // From here the flags of the isolines and the silhouettes mean: left unchanged.
    isoU_.flag = isoV_.flag = silhouette_.flag = 1;
    if (bodies) {
        qenDialog* dialog = GetDialog();
        for (auto [field, id] : {std::pair{&isoU_, kIsoU}, std::pair{&isoV_, kIsoV}}) {
            // If all bodies have 8, leaving 8 in the field changes nothing, while 12 becomes the
            // new value with flag 0. A field that yields no number is left unchanged.
            int16_t typed = 0;
            // Counts beyond what a stored solid keeps are refused like negative ones.
            if (dialog->GetItemInt16(id, &typed) && typed != field->value && typed >= 0 &&
                typed <= kSolidMaxIsolines) {
                field->value = typed;
                field->flag = 0;
                changed = true;
            }
        }
        for (int i = 0; i < 3; ++i) {
            double level = 0.0;
            // The level is compared with the one Load showed, which came from the first listed
            // body. Once changed it goes to every listed body, including those whose own level was
            // different.
            if (dialog->GetItemDouble(kRows[i].level, &level) && level != overlays_[i].level &&
                level >= 0.0) {
                overlays_[i].level = level;
                levelChanged[i] = changed = true;
            }
        }
        // Stays -1 when nothing is selected, and such a result is not taken as a choice.
        int32_t chosen = -1;
        auto* list = dynamic_cast<qenDropDownControl*>(FindControl(kSilhouette));
        if (list && list->GetSelData(&chosen, nullptr) && chosen >= 0 &&
            chosen != silhouette_.value) {
            silhouette_.value = static_cast<int16_t>(chosen);
            silhouette_.flag = 0;
            changed = true;
        }
    }
    // Within the writes below the transparency's flag means: left unchanged.
    Field transparency = transparent_;
    // The sense is turned round to match the other fields: clicked (1) becomes 0, meaning write. A
    // copy is used so that transparent_ itself still says whether the box was clicked.
    transparency.flag = clickedTransparency ? 0 : 1;
    // Returns before the entities are touched, so an Apply without changes makes no undo records
    // and no redraw.
    if (!changed)
        return;
    const std::vector<EntData*> live = LiveEntities();
    for (EntData* e : live) {
        e->UndoAction(UNDO_MISC_DATA, 0);
        if (IsSolid(e) || IsSurface(e)) {
            SetIsolines(e, isoU_, isoV_);
            MeshBuffers* b = OverlaysOf(e);
            for (int i = 0; i < 3; ++i) {
                // Level and switch are written independently, row by row. Typing a new draft level
                // alone leaves each body's draft switch as it was, and clicking a switch leaves
                // the level.
                if (levelChanged[i])
                    b->percent[kRows[i].slot] = overlays_[i].level;
                if (overlays_[i].flag)
                    b->enabled[kRows[i].slot] = overlays_[i].on ? 1 : 0;
            }
            if (!silhouette_.flag)
                SetSilhouette(e, silhouette_.value);
            if (!transparency.flag)
                WriteTransparency(e, transparency.value);
        } else if (IsMesh(e)) {
            if (!transparency.flag)
                WriteTransparency(e, transparency.value);
        } else if (IsGroup(e)) {
            // ApplyToMember reads transparent_, so the inverted copy stands in for it during the
            // walk. With the original, a clicked box would be skipped, and an unclicked mixed one
            // would write its -1, which WriteTransparency stores as 1.
            const Field saved = transparent_;
            transparent_ = transparency;
            for (EntData* m : MembersOf(e))
                ApplyToMember(m, 1);
            // Put back at once, since transparent_ must keep its clicked sense outside this walk.
            transparent_ = saved;
            // The group's own byte is written as well as those of its members.
            if (!transparency.flag)
                WriteTransparency(e, transparency.value);
        }
        e->Tessellate(1, 0, 0);
    }
    // A plot switched on (or mixed) is brought up to the entities' new state once.
    EntListClass plotted;
    for (EntData* e : live)
        plotted.Add(e);
    // This depends on the switch being on, not on it having changed: new isolines alone also
    // refresh a plot that is on. It comes after the loop so that the plot sees the values just
    // written.
    if (overlays_[kCurvature].on) {
        // The settings dialog is created only for its TimerTick, called directly here; it is not
        // run modally and goes away at the end of the block.
        qenCrvPlotSettingsDlgC plot(&plotted, 0, kPlotDialogFlags);
        plot.TimerTick(0);
    }
    if (overlays_[kDraft].on) {
        qenDraftAnglePlotSettingsDlgC plot(&plotted, 0, kPlotDialogFlags);
        plot.TimerTick(0);
    }
    RedrawAllWindows(1);
}
