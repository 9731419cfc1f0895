// The shell, hole and blend pages of the Edit Object palette. Every page keeps the ids of what it
// lists (faces, edges, records) and finds them again in the solid when it writes: a solid that
// was rebuilt in the meantime may have lost some, and those are passed over.
#include "dialogs/edit_object/features/shell_hole_blend_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/document_units.h"
#include "base/istring.h"
#include "base/qen_list.h"
#include "base/text_utils.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/edit_object/features/feature_page_fields.h"
#include "display/views/view_commands.h"
#include "display/views/view_draw.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "model/gei_queries.h"
#include "platform/w32/user.h"
#include "prefs/select_prefs_group.h"
#include "shell/app_context.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "solids/features/feature_classes.h"
#include "solids/features/hole_class.h"
#include "solids/features/local_op_regen.h"
#include "solids/features/solid_chain.h"
#include "solids/solid_class.h"
#include "solids/solid_param.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

// Values closer together than this count as equal. It decides whether an edit is written at all,
// and on the shell page also whether a face is open: a thickness within 1e-8 of zero means no wall
// on that face.
constexpr double kSame = 1e-8;
constexpr uint32_t kFieldFlags = 0x10000000u;

// Both ends of the range are included, so a single kind is tested by passing it twice, as the
// shell page does. A null entity or one that is not a solid answers false before its subtype is
// asked for.
bool IsSolidKind(const EntData* e, int32_t first, int32_t last) {
    if (!e || !e->IsType(QEN_SOLID))
        return false;
    const int32_t kind = e->IsSubType(255);
    return kind >= first && kind <= last;
}

// An id that is missing or is not an edit control is ignored. Selecting the whole text lets the
// next key typed replace the value.
void FocusAndSelect(qenCtlPage* page, int32_t id) {
    if (auto* e = dynamic_cast<qenEditControl*>(page->FindControl(id))) {
        e->SetFocus(1);
        e->SelectAll();
    }
}

// The displayed solid of a feature (the end of its chain) drawn once without its selection
// highlight, so that the page's own highlights show on it.
EntData* Displayed(SolidClass* solid) {
    // A walk that ends without a result falls back to the solid itself, so a non-null argument
    // always gives something to draw on.
    EntData* shown = WalkFeatureChain(solid, 0, 0, 0);
    return shown ? shown : solid;
}

void RedrawUnhighlighted(EntData* shown) {
    if (!shown)
        return;
    // The highlight state has to be read before it is cleared and put back after the draw, because
    // Draw must see the cleared state. A state of 0 is put back as 1, so the entity leaves here
    // marked as highlighted whatever it was before.
    const uint8_t was = static_cast<uint8_t>(shown->IsHighlighted(255));
    shown->SetHighlighted(0);
    shown->Draw(5);
    shown->SetHighlighted(was ? was : 1);
}

// Gives -1 when there is no application context. ShowHighlight takes a negative window to mean
// that there is nowhere to draw.
int16_t ActiveWindow() { return gAppContext ? gAppContext->activeWindow : -1; }

}  // namespace

// ---- the blend option codes ---------------------------------------------------------------------

const char* BlendText::Text() const {
    // A fixed text wins over a string id. With neither set the result is the empty string and
    // never null, so callers can pass it straight to a control or append it to a line.
    if (fixed)
        return fixed;
    return id ? IStringRef(id).Text() : "";
}

namespace {

using VK = BlendValueSpec::Kind;
using Page = BlendCodeRow::Page;
using Read = BlendCodeRow::Read;

constexpr BlendText T(uint32_t id) { return BlendText{id, nullptr}; }
constexpr BlendText F(const char* text) { return BlendText{0, text}; }
const BlendValueSpec kNone{};
BlendValueSpec Len(BlendText name, BlendText label) { return {VK::Length, name, label}; }
BlendValueSpec Ang(BlendText name, BlendText label) { return {VK::Angle, name, label}; }
BlendValueSpec Pos() { return {VK::Position, T(2493), T(2458)}; }

// A row's read mode and its value specs have to agree. BuildRows fills slot 0 for One, slots 0 and
// 1 for Two and Positional, and all four for Four. Code 0xf00004, for instance, reads two values:
// slot 0 is a length and is converted to the document's units, slot 1 is an angle and is shown as
// stored.
std::vector<BlendCodeRow> MakeTable() {
    // These specs carry no name or label, because the one-value and two-value pages put fixed
    // labels on their fields in their constructors.
    const BlendValueSpec plainLength{VK::Length, {}, {}};
    return {
        // The two-value and one-value pages: values from the solid's dimensions.
        {0x100, Page::TwoValue, Read::None, {plainLength, plainLength, kNone, kNone}, false,
         nullptr},
        {0x100004, Page::OneValue, Read::None, {plainLength, kNone, kNone, kNone}, false, nullptr},
        {0x100008, Page::OneValue, Read::None, {plainLength, kNone, kNone, kNone}, false, nullptr},
        {0x100010, Page::OneValue, Read::None, {plainLength, kNone, kNone, kNone}, false, nullptr},
        {0x100020, Page::OneValue, Read::None, {plainLength, kNone, kNone, kNone}, false, nullptr},
        {0x100040, Page::OneValue, Read::None, {plainLength, kNone, kNone, kNone}, false, nullptr},
        {0x300008, Page::OneValue, Read::None, {plainLength, kNone, kNone, kNone}, false, nullptr},
        // The multi-edge page: values per record.
        {0xd00001, Page::MultiEdge, Read::One, {Len(T(153), T(67)), kNone, kNone, kNone}, true,
         nullptr},
        {0x500002, Page::MultiEdge, Read::Two,
         {Len(T(1160), T(1160)), Len(T(1161), T(1161)), kNone, kNone}, false, nullptr},
        {0x400800, Page::MultiEdge, Read::One, {Len(T(647), T(2203)), kNone, kNone, kNone}, false,
         nullptr},
        {0x400200, Page::MultiEdge, Read::Positional, {Len(T(153), T(67)), Pos(), kNone, kNone},
         false, nullptr},
        {0x600800, Page::MultiEdge, Read::Positional, {Len(T(647), T(2203)), Pos(), kNone, kNone},
         false, nullptr},
        {0x601000, Page::MultiEdge, Read::One, {Len(T(647), T(2203)), kNone, kNone, kNone}, false,
         nullptr},
        {0xf00001, Page::MultiEdge, Read::One, {Len(F("L"), T(618)), kNone, kNone, kNone}, true,
         nullptr},
        {0xf00002, Page::MultiEdge, Read::Two,
         {Len(T(256), T(256)), Len(T(257), T(257)), kNone, kNone}, true, nullptr},
        {0xf00004, Page::MultiEdge, Read::Two,
         {Len(T(256), T(618)), Ang(T(154), F("Angle")), kNone, kNone}, true, nullptr},
        {0xe00100, Page::MultiEdge, Read::Two,
         {Len(T(256), T(256)), Len(T(257), T(257)), kNone, kNone}, true, "E"},
        {0xe00200, Page::MultiEdge, Read::Four,
         {Len(T(256), T(256)), Len(T(257), T(257)), Len(T(3105), T(3105)),
          Len(T(3106), T(3106))},
         true, "E"},
        {0xe00400, Page::MultiEdge, Read::Four,
         {Len(T(256), T(256)), Ang(T(258), F("Angle 1")), Len(T(257), T(257)),
          Ang(T(259), F("Angle 2"))},
         true, "E"},
        // Codes no page edits.
        {0x1000, Page::None, Read::None, {kNone, kNone, kNone, kNone}, false, nullptr},
        {0x400, Page::None, Read::None, {kNone, kNone, kNone, kNone}, false, nullptr},
    };
}

}  // namespace

// The table is built on the first call and never changed afterwards, so row pointers handed out by
// BlendCode_Find stay valid and may be compared or kept.
const std::vector<BlendCodeRow>& BlendCode_Table() {
    static const std::vector<BlendCodeRow> table = MakeTable();
    return table;
}

// The whole code must match, not single bits: 0x100004 does not find the row of 0x100, and a known
// code with one more bit set finds nothing. Callers must expect null and then treat the solid as
// one that no page here edits.
const BlendCodeRow* BlendCode_Find(uint32_t code) {
    for (const BlendCodeRow& row : BlendCode_Table())
        if (row.code == code)
            return &row;
    return nullptr;
}

// ---- shells -------------------------------------------------------------------------------------

namespace {

constexpr uint32_t kFaceText = 2270;
constexpr uint32_t kOpenText = 2486;
constexpr uint32_t kNoFaceTitle = 2178;
// Indexed by groupMode_, so the order has to follow the modes in GroupSelect: 0 for the faces with
// a wall, 1 for all faces, 2 for the open ones.
constexpr uint32_t kGroupLabels[3] = {2495, 2496, 2497};

// The face ids of the solid the shell hollows, in its order; empty without that solid.
std::vector<int32_t> HollowedFaceIds(SolidClass* shell) {
    std::vector<int32_t> ids;
    EntData* parent = nullptr;
    if (!shell || !LinkMgr::GetParent(shell, LINK_SOLID_SHELL, 1, &parent) || !parent)
        return ids;
    auto* solid = dynamic_cast<SolidClass*>(parent);
    if (!solid)
        return ids;
    // The list stores raw 32-bit ids. The element size given here has to match the type the items
    // are read back as below.
    qenList list(static_cast<int32_t>(sizeof(int32_t)), 10);
    Solid_CollectFaceIds(solid, &list);
    for (int32_t i = 0; i < list.GetCount(); ++i)
        ids.push_back(*static_cast<const int32_t*>(list.GetItem(i)));
    return ids;
}

}  // namespace

qenSolShellEditPage::qenSolShellEditPage(qenEntEditDlgC* palette, const char* title,
                                         int32_t flags)
    : qenSolidEditPage(palette, kKindId, title, flags) {
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    FeaturePage_Put(this, new qenGroupControl(dialog, kGroup, 0, IStringRef(2452).Text(), {0, 1, 194, 217}));
    FeaturePage_Label(this, kLabel, 2453, {7, 21, 37, 34});
    FeaturePage_Float(this, kThickness, {41, 17, 108, 40})->SetDisableWhenEmpty(1);
    FeaturePage_Put(this, new qenPushBtnControl(dialog, kSelect, kFieldFlags, IStringRef(2454).Text(),
                                    {112, 17, 190, 40}));
    FeaturePage_Put(this, new qenListControl(dialog, kList, kFieldFlags | kListMultiSel, {2, 45, 190, 213}, 0));
    // This writes the caption of the select button, so it has to come after that button has been
    // put on the page.
    SetGroupMode(0);
}

qenSolShellEditPage::~qenSolShellEditPage() = default;

// Null unless exactly one listed entity is still live and is a solid. Load and Apply take null to
// mean that there is nothing to show or write, which also covers a shell deleted while the palette
// is open.
SolidClass* qenSolShellEditPage::One() {
    const std::vector<EntData*> live = LiveEntities();
    return live.size() == 1 ? dynamic_cast<SolidClass*>(live[0]) : nullptr;
}

qenListControl* qenSolShellEditPage::ListBox() const {
    return dynamic_cast<qenListControl*>(const_cast<qenSolShellEditPage*>(this)->FindControl(kList));
}

// The face list goes together with the listed entity, since its ids mean something only for the
// shell they were read from.
void qenSolShellEditPage::Reset() {
    qenSolidEditPage::Reset();
    faces_.clear();
}

// Called with null this is only a question: does the page still apply to what has been offered so
// far? Nothing is listed or refused then.
int16_t qenSolShellEditPage::Accept(EntData* e) {
    if (!e)
        return applicable;
    // The face list describes one shell, so a second entity makes the page refuse, just as a solid
    // of another kind does.
    if (!applicable || ListedCount() > 0 || !IsSolidKind(e, SOLID_KIND_SHELL, SOLID_KIND_SHELL) ||
        !dynamic_cast<SolidClass*>(e))
        return Refuse();
    List(e);
    return 1;
}

// Rebuilds faces_ from the solid that the shell hollows, since the ids are those of its faces.
// False means there is no such solid or it has no faces; faces_ is then empty and Load shows an
// empty list.
bool qenSolShellEditPage::Build(SolidClass* shell) {
    faces_.clear();
    if (!shell)
        return false;
    EntData* parent = nullptr;
    if (!LinkMgr::GetParent(shell, LINK_SOLID_SHELL, 1, &parent) || !parent)
        return false;
    RedrawUnhighlighted(Displayed(shell));
    const std::vector<int32_t> ids = HollowedFaceIds(shell);
    if (ids.empty())
        return false;
    for (int32_t id : ids) {
        Face f;
        f.id = id;
        double t = 0.0;
        int16_t flag = 0;
        // A face with parameters of its own keeps its thickness and its flag. The others show the
        // shell's general thickness from Dim[0] and are marked as using the default, which the
        // sort below relies on.
        if (ShellSolidClass::GetFaceParams(shell, id, &t, &flag)) {
            f.flag = flag;
        } else {
            t = shell->Dim[0];
            f.usesDefault = 1;
        }
        // Thicknesses are held in the document's units from here on, so typed values compare with
        // them directly. Apply converts back when it writes. The loaded value stays as it is, and
        // its difference from the current one tells which faces were edited.
        f.loaded = f.current = FeaturePage_ToUnits(t);
        faces_.push_back(f);
    }
    // Faces with their own thickness come first, then those on the default, each group by rising
    // id. Faces 9 and 3 with own values and face 2 on the default are listed as 3, 9, 2. The order
    // in faces_ is also the order of the list rows, so it must not change while the list is
    // filled.
    std::stable_sort(faces_.begin(), faces_.end(), [](const Face& a, const Face& b) {
        if (a.usesDefault != b.usesDefault)
            return a.usesDefault < b.usesDefault;
        return a.id < b.id;
    });
    return true;
}

void qenSolShellEditPage::Fill() {
    qenListControl* list = ListBox();
    if (!list)
        return;
    // Row i of the list stands for faces_[i]. Fill and UpdateSelection both count on this, so no
    // face may be left out or added here without the same change to faces_.
    list->ResetList();
    if (ListedCount() != 1)
        return;
    for (size_t i = 0; i < faces_.size(); ++i) {
        const Face& f = faces_[i];
        char number[64] = {};
        // An open face shows a word instead of a number. A thickness of exactly 0 takes this path,
        // and so does any rounding remainder below 1e-8.
        const char* value = std::fabs(f.current) < kSame
                                ? IStringRef(kOpenText).Text()
                                : FormatNumber(f.current, number, sizeof number, 0, 0);
        char line[256];
        // The id is padded to four digits, so face 12 reads as _0012 after the face text. Longer
        // ids are printed in full.
        std::snprintf(line, sizeof line, "%s_%04ld  %s", IStringRef(kFaceText).Text(),
                      static_cast<long>(f.id), value ? value : "");
        list->Add(line);
        // Emptying the list loses its selection, so it is set again from the marks kept in faces_.
        if (f.selected)
            list->SetItemSelected(static_cast<int16_t>(i), 1);
    }
}

int16_t qenSolShellEditPage::Load() {
    const int16_t base = qenSolidEditPage::Load();
    if (!base)
        return base;
    // Without faces the list is emptied, so that rows of an earlier shell do not stay behind. The
    // base class result is still returned, because the page itself has loaded.
    if (!Build(One())) {
        if (qenListControl* list = ListBox())
            list->ResetList();
        return base;
    }
    Fill();
    UpdateSelection();
    return base;
}

bool qenSolShellEditPage::Commit() {
    qenFloatControl* field = FeaturePage_FloatOf(this, kThickness);
    double typed = 0.0;
    // If the field yields no value, no face is touched.
    if (!field || !field->GetValueOrDefault(&typed))
        return false;
    bool changed = false;
    // The typed thickness goes to the faces marked in faces_, not to the rows now selected in the
    // list box. With faces of 1 and 2 marked, typing 1.5 sets both to 1.5. The result tells the
    // caller whether the row texts are out of date; the solid is not touched before Apply.
    for (Face& f : faces_)
        if (f.selected && std::fabs(f.current - typed) >= kSame) {
            f.current = typed;
            changed = true;
        }
    return changed;
}

void qenSolShellEditPage::HighlightSelected(SolidClass* shell) {
    EntData* shown = shell ? Displayed(shell) : nullptr;
    if (!shown)
        return;
    // The references of kind 6 are emptied first, so that faces no longer selected lose their
    // highlight. The selected ones are then added, and a single Draw at the end shows the new set.
    shown->SetRefs(0, nullptr, 6);
    SelectDrawWindow(ActiveWindow(), 0);
    for (const Face& f : faces_)
        if (f.selected)
            shown->AddRef(f.id, 6);
    shown->Draw(5);
}

void qenSolShellEditPage::UpdateSelection() {
    // When the user picks other rows, the marks in faces_ still name the previous selection, and
    // so does the text in the field. The field is therefore committed before the marks are read
    // anew below; the other way round, the typed value would land on the newly picked faces.
    const bool changed = Commit();
    qenListControl* list = ListBox();
    int32_t selected = 0, first = -1;
    for (size_t i = 0; i < faces_.size(); ++i) {
        int16_t on = 0;
        if (list)
            list->IsItemSelected(static_cast<int16_t>(i), &on);
        faces_[i].selected = on ? 1 : 0;
        if (on) {
            ++selected;
            if (first < 0)
                first = static_cast<int32_t>(i);
        }
    }
    qenFloatControl* field = FeaturePage_FloatOf(this, kThickness);
    if (field) {
        // The field is emptied and then given the thickness of each selected face in turn, so the
        // control itself settles how equal or differing values are shown.
        field->Reset();
        for (const Face& f : faces_)
            if (f.selected)
                field->AddValue(f.current);
        if (selected == 0)
            field->SetTextByProgram("");
    }
    HighlightSelected(One());
    // The rows are rebuilt only if a thickness changed. The first visible row is read before and
    // set again after, since refilling would otherwise scroll the list back under the user's hand.
    // Fill restores the selection from the marks set above.
    if (changed && list) {
        int16_t top = 0;
        list->GetTopIndex(&top);
        Fill();
        list->SetTopIndex(top);
    }
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    char title[128];
    const long count = static_cast<long>(faces_.size());
    // With one face selected the title gives its place in the list, not its id: the third of 12
    // rows reads 3 / 12.
    if (selected == 1) {
        std::snprintf(title, sizeof title, "%s %ld / %ld", IStringRef(kFaceText).Text(),
                      static_cast<long>(first + 1), count);
    } else if (selected == 0) {
        dialog->SetItemText(kThickness, "");
        std::snprintf(title, sizeof title, "%s", IStringRef(kNoFaceTitle).Text());
    } else {
        std::snprintf(title, sizeof title, "%ld of %ld Selected", static_cast<long>(selected),
                      count);
    }
    dialog->SetItemText(kGroup, title);
    dialog->EnableItem(kLabel, selected > 0 ? 1 : 0);
    dialog->EnableItem(kThickness, selected > 0 ? 1 : 0);
}

void qenSolShellEditPage::SetGroupMode(int16_t mode) {
    // The double remainder brings any mode into 0 to 2, negative ones too. Mode 3 becomes 0, and
    // -1 becomes 2 because (-1 % 3) + 3 is 2.
    groupMode_ = static_cast<int16_t>(((mode % 3) + 3) % 3);
    if (qenDialog* dialog = GetDialog())
        dialog->SetItemText(kSelect, IStringRef(kGroupLabels[groupMode_]).Text());
}

void qenSolShellEditPage::GroupSelect() {
    for (Face& f : faces_) {
        // Mode 1 takes every face, mode 0 those with a wall and mode 2 those that are open. With
        // thicknesses 0, 2 and 3, mode 0 marks the last two and mode 2 the first.
        const bool open = std::fabs(f.current) < kSame;
        f.selected = groupMode_ == 1 || (groupMode_ == 0 && !open) || (groupMode_ == 2 && open);
    }
    Fill();
    UpdateSelection();
    FocusAndSelect(this, kThickness);
    // The button moves on to the next group, so repeated pushes step through walled, all and open
    // faces and then start again.
    SetGroupMode(static_cast<int16_t>(groupMode_ + 1));
}

void qenSolShellEditPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == kList && (event->reason == kEvListDblClk || event->reason == kEvSelChange)) {
        if (event->reason == kEvListDblClk)
            FocusAndSelect(this, kThickness);
        else
            UpdateSelection();
        // Once the user picks rows by hand the button starts over with the first group.
        SetGroupMode(0);
        event->handled = 1;
    } else if (id == kSelect && event->reason == kEvPushed) {
        GroupSelect();
        event->handled = 1;
    }
}

void qenSolShellEditPage::Apply() {
    SolidClass* shell = One();
    // Text that cannot be read as a value stops the whole Apply before anything is committed or
    // written.
    if (!shell || FeaturePage_RefuseBadText(this, {kThickness}))
        return;
    // Picks up a value still standing in the field. The selection did not change after typing it,
    // so UpdateSelection has not stored it yet.
    Commit();
    // The faces the hollowed solid has now: a face the solid lost since the load is not written.
    const std::vector<int32_t> now = HollowedFaceIds(shell);
    bool written = false;
    for (const Face& f : faces_) {
        if (std::fabs(f.current - f.loaded) < kSame)
            continue;
        if (std::find(now.begin(), now.end(), f.id) == now.end())
            continue;
        // The undo record is made once, just before the first face is written. An Apply that finds
        // no changed face leaves no undo step and does not rebuild the solid.
        if (!written)
            shell->UndoAction(6, 0);
        written = true;
        ShellSolidClass::SetFaceParams(shell, f.id, FeaturePage_ToInches(f.current), f.flag);
    }
    // Looks for one thickness shared by all faces with a wall; open faces do not count.
    // Thicknesses 0, 2, 2 give 2. Thicknesses 2 and 3 give -1, which stands for differing values.
    // If all faces are open the result stays 0. Only a result above zero becomes the shell's
    // general thickness in Dim[0].
    double common = 0.0;
    bool first = true;
    for (const Face& f : faces_) {
        if (std::fabs(f.current) < kSame)
            continue;
        if (first) {
            common = f.current;
            first = false;
        } else if (std::fabs(f.current - common) >= kSame) {
            common = -1.0;
            break;
        }
    }
    if (!written)
        return;
    LinkMgr::PropagateChange(1, shell);
    if (common > 0.0)
        shell->Dim[0] = FeaturePage_ToInches(common);
}

// ---- holes --------------------------------------------------------------------------------------

namespace {

// Null for anything outside the range of hole kinds, and also for a solid of such a kind that is
// not a HoleClass object, so one null test is enough for the callers.
HoleClass* HoleOf(EntData* e) {
    return IsSolidKind(e, SOLID_KIND_HOLE, SOLID_KIND_COUNTERSINK) ? dynamic_cast<HoleClass*>(e)
                                                                   : nullptr;
}

// True only if the control exists, is a drop-down and has an entry chosen. Callers must not use
// the data when this returns false.
bool Selected(qenCtlPage* page, int32_t id, int32_t* data) {
    auto* drop = dynamic_cast<qenDropDownControl*>(page->FindControl(id));
    int16_t index = -1;
    return drop && drop->GetSelData(data, &index) && index >= 0;
}

}  // namespace

qenSolHoleEditPage::qenSolHoleEditPage(qenEntEditDlgC* palette, const char* title,
                                       int32_t flags)
    : qenSolidEditPage(palette, kKindId, title, flags) {
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    // Each entry carries the solid kind or hole type as its data, and the page selects and reads
    // entries by that data. The entries can therefore be put in another order without touching the
    // rest of the page, as the kinds already show.
    auto drop = [&](int32_t id, const Rect16& r,
                    std::initializer_list<std::pair<uint32_t, int32_t>> items) {
        auto* d = new qenDropDownControl(dialog, id, 0x10000004u, r, nullptr, 0, 0);
        d->SetListOption(kListKeepsData);
        d->SetFontByName(nullptr, 0, 0);
        for (const auto& [text, data] : items)
            d->AddItem(IStringRef(text).Text(), data);
        FeaturePage_Put(this, d);
    };
    FeaturePage_Label(this, -1, 2462, {1, 4, 61, 17});
    drop(kKind, {67, 1, 195, 184},
         {{1229, SOLID_KIND_HOLE}, {1231, SOLID_KIND_COUNTERSINK}, {1230, SOLID_KIND_COUNTERBORE}});
    FeaturePage_Label(this, -1, 2463, {1, 28, 61, 41});
    drop(kType, {67, 25, 195, 208}, {{2309, 0}, {2310, 1}, {2311, 2}, {2312, 3}});
    FeaturePage_Put(this, new qenGroupControl(dialog, -1, 0, IStringRef(1312).Text(), {1, 46, 195, 140}));
    FeaturePage_Label(this, kDepthLabel, 1218, {5, 66, 61, 79});
    FeaturePage_Float(this, kDepth, {67, 62, 191, 85});
    FeaturePage_Label(this, -1, 378, {5, 92, 61, 105});
    FeaturePage_Float(this, kDiameter, {67, 87, 191, 109});
    FeaturePage_Label(this, -1, 1030, {5, 114, 61, 127});
    FeaturePage_Float(this, kAngle, {67, 111, 191, 134})->SetFormat(1);
    FeaturePage_Put(this,
        new qenGroupControl(dialog, kSecondGroup, 0, IStringRef(1230).Text(), {1, 142, 195, 210}));
    FeaturePage_Label(this, kSecondDiameterLabel, 378, {5, 161, 61, 174});
    FeaturePage_Float(this, kSecondDiameter, {67, 158, 191, 181});
    FeaturePage_Label(this, kSecondValueLabel, 1218, {5, 186, 61, 199});
    FeaturePage_Float(this, kSecondValue, {67, 183, 191, 206});
}

qenSolHoleEditPage::~qenSolHoleEditPage() = default;

// Null unless exactly one live entity is listed and it is still a hole, counterbore or
// countersink.
SolidClass* qenSolHoleEditPage::One() {
    const std::vector<EntData*> live = LiveEntities();
    return live.size() == 1 ? HoleOf(live[0]) : nullptr;
}

int16_t qenSolHoleEditPage::Accept(EntData* e) {
    if (!e)
        return applicable;
    HoleClass* hole = HoleOf(e);
    if (!applicable || ListedCount() > 0 || !hole)
        return Refuse();
    // The kind and type of the hole as accepted are remembered. UpdateKindControls compares the
    // chosen kind with them to decide between stored and proposed sizes, and Apply uses the type
    // to see whether it changed.
    kind_ = hole->GetKind();
    holeType_ = hole->GetHoleType();
    if (qenFloatControl* f = FeaturePage_FloatOf(this, kDiameter))
        f->LoadValue(hole->GetDiameter(true));
    if (qenFloatControl* f = FeaturePage_FloatOf(this, kDepth))
        f->LoadValue(hole->GetDepth(true));
    if (qenFloatControl* f = FeaturePage_FloatOf(this, kAngle))
        f->LoadValue(hole->GetTaperAngle(false));
    List(e);
    return 1;
}

void qenSolHoleEditPage::SelectRemembered() {
    int16_t index = -1;
    if (auto* d = dynamic_cast<qenDropDownControl*>(FindControl(kKind)))
        d->SelectByData(kind_, &index);
    if (auto* d = dynamic_cast<qenDropDownControl*>(FindControl(kType)))
        d->SelectByData(holeType_, &index);
}

void qenSolHoleEditPage::Activate(int16_t show, int16_t focus) {
    // The base class runs first because it shows the page's items; the states set below would
    // otherwise be undone again.
    qenSolidEditPage::Activate(show, focus);
    if (!show || !GetDialog())
        return;
    SelectRemembered();
    GetDialog()->ShowItem(kSecondDiameter, 1);
    GetDialog()->ShowItem(kSecondValue, 1);
    // Showing the fields enabled them: the kind and type say again which take a value.
    UpdateKindControls();
    UpdateDepthControls();
}

int16_t qenSolHoleEditPage::Load() {
    const int16_t base = qenSolidEditPage::Load();
    SelectRemembered();
    UpdateKindControls();
    UpdateDepthControls();
    // The page counts as loaded only if all its input controls exist. The code that fills and
    // reads them tests for null, so a missing one leads to a 0 here and not to a crash.
    for (int32_t id : {kKind, kType, kDepth, kDiameter, kAngle, kSecondDiameter, kSecondValue})
        if (!FindControl(id))
            return 0;
    return base;
}

// Sets the second group from the kind chosen in the drop-down, which may differ from the kind the
// hole still has. It runs after each change of the kind and after Load and Activate, and has no
// effect without a live hole.
void qenSolHoleEditPage::UpdateKindControls() {
    auto* hole = dynamic_cast<HoleClass*>(One());
    int32_t kind = 0;
    qenDialog* dialog = GetDialog();
    if (!hole || !dialog || !Selected(this, kKind, &kind))
        return;
    qenFloatControl* second = FeaturePage_FloatOf(this, kSecondDiameter);
    qenFloatControl* value = FeaturePage_FloatOf(this, kSecondValue);
    if (!second || !value)
        return;
    // A plain hole has no second sizes, so their fields are emptied as well as disabled. Numbers
    // of another kind do not stay visible.
    if (kind == SOLID_KIND_HOLE) {
        for (int32_t id : {kSecondGroup, kSecondDiameterLabel, kSecondValueLabel})
            dialog->EnableItem(id, 0);
        for (qenFloatControl* f : {second, value}) {
            f->SetTextByProgram("");
            dialog->EnableItem(f->GetId(), 0);
        }
        return;
    }
    const bool bore = kind == SOLID_KIND_COUNTERBORE;
    // The last field has two uses: a depth for a counterbore, an angle for a countersink. Title,
    // label and number format have to be switched together.
    dialog->SetItemText(kSecondGroup, IStringRef(bore ? 1230 : 1231).Text());
    dialog->SetItemText(kSecondValueLabel, IStringRef(bore ? 1218 : 623).Text());
    for (int32_t id : {kSecondGroup, kSecondDiameterLabel, kSecondDiameter, kSecondValueLabel,
                       kSecondValue})
        dialog->EnableItem(id, 1);
    value->SetFormat(bore ? 0 : 1);
    // The second diameter: the stored one of a counterbore or countersink, else proposed.
    if (kind_ == SOLID_KIND_HOLE) {
        // A plain hole has no second diameter yet, so one a tenth larger than the hole is
        // proposed: 11 for a diameter of 10.
        second->LoadValue(0.0);
        second->ShowDouble(1.1 * hole->GetDiameter(true), 255, 255);
    } else {
        second->LoadValue(hole->GetSecondDiameter(true));
    }
    // The depth or angle: the stored one of the same kind, else proposed.
    if (kind == kind_) {
        value->LoadValue(bore ? hole->GetSecondDepth(true) : hole->GetSecondAngle(false));
    } else {
        value->LoadValue(0.0);
        value->ShowDouble(bore ? 0.2 * hole->GetDepth(true) : 45.0, 255, 255);
    }
}

void qenSolHoleEditPage::UpdateDepthControls() {
    auto* hole = dynamic_cast<HoleClass*>(One());
    int32_t type = 0;
    qenDialog* dialog = GetDialog();
    if (!hole || !dialog || !Selected(this, kType, &type))
        return;
    qenFloatControl* depth = FeaturePage_FloatOf(this, kDepth);
    if (!depth)
        return;
    // Type 0 is the one with a depth of its own. Choosing another type empties the field, and
    // coming back to type 0 shows the depth stored in the hole, not one typed before the change.
    if (type == 0) {
        dialog->EnableItem(kDepthLabel, 1);
        depth->ShowDouble(hole->GetDepth(true), 255, 255);
        dialog->EnableItem(kDepth, 1);
    } else {
        dialog->EnableItem(kDepthLabel, 0);
        depth->SetTextByProgram("");
        dialog->EnableItem(kDepth, 0);
    }
}

void qenSolHoleEditPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event || event->reason != kEvSelChange)
        return;
    if (id == kKind)
        UpdateKindControls();
    else if (id == kType)
        UpdateDepthControls();
    else
        return;
    event->handled = 1;
}

void qenSolHoleEditPage::Apply() {
    auto* hole = dynamic_cast<HoleClass*>(One());
    int32_t kind = 0, type = 0;
    if (!hole || !Selected(this, kKind, &kind) || !Selected(this, kType, &type))
        return;
    // Checked before the kind is narrowed to a byte for SetSubType, and before the undo record is
    // made.
    if (!HoleClass::IsHoleKind(kind))
        return;
    if (FeaturePage_RefuseBadText(this, {kDiameter, kDepth, kAngle, kSecondDiameter, kSecondValue}))
        return;
    // The undo record has to hold the hole as it was, so it comes before the subtype and all the
    // sizes.
    hole->UndoAction(6, 0);
    hole->SetSubType(static_cast<uint8_t>(kind));
    double v = 0.0;
    // A field that yields no value leaves the hole's own size as it is. The same holds for each
    // field below.
    if (qenFloatControl* f = FeaturePage_FloatOf(this, kDiameter); f && f->GetValueOrDefault(&v))
        hole->SetDiameter(v, true);
    // A depth only counts while the type has one (the field is emptied for the others).
    if (qenFloatControl* f = FeaturePage_FloatOf(this, kDepth); type == 0 && f && f->GetValueOrDefault(&v))
        hole->SetDepth(v, true);
    if (qenFloatControl* f = FeaturePage_FloatOf(this, kAngle); f && f->GetValueOrDefault(&v))
        hole->SetTaperAngle(v, false);
    // The second sizes belong to a counterbore or countersink only.
    if (kind != SOLID_KIND_HOLE) {
        if (qenFloatControl* f = FeaturePage_FloatOf(this, kSecondDiameter); f && f->GetValueOrDefault(&v))
            hole->SetSecondDiameter(v, true);
        if (qenFloatControl* f = FeaturePage_FloatOf(this, kSecondValue); f && f->GetValueOrDefault(&v)) {
            if (kind == SOLID_KIND_COUNTERBORE)
                hole->SetSecondDepth(v, true);
            else
                hole->SetSecondAngle(v, false);
        }
    }
    // The type is written only if it differs from the one remembered in Accept. The rebuild
    // follows once, after all the sizes are in place.
    if (type != holeType_)
        hole->SetHoleType(type);
    LinkMgr::PropagateChange(1, hole);
}

// ---- the multi-edge blend page ------------------------------------------------------------------

namespace {

constexpr uint32_t kRowText = 2487;
constexpr uint32_t kRowTitle = 2488;
constexpr uint32_t kCounterTitle = 3108;
constexpr uint32_t kNoRowTitle = 2489;
// Position k here is the same slot as values[k] of the code row, shown_[k] and the loaded and
// current values of a row. The field and label arrays must keep this order.
constexpr int32_t kValueIds[4] = {qenSolBlendMultiEdgeEditPage::kValue1,
                                  qenSolBlendMultiEdgeEditPage::kValue2,
                                  qenSolBlendMultiEdgeEditPage::kValue3,
                                  qenSolBlendMultiEdgeEditPage::kValue4};
constexpr int32_t kLabelIds[4] = {qenSolBlendMultiEdgeEditPage::kLabel1,
                                  qenSolBlendMultiEdgeEditPage::kLabel2,
                                  qenSolBlendMultiEdgeEditPage::kLabel3,
                                  qenSolBlendMultiEdgeEditPage::kLabel4};

// A stored value as the page shows it, and back.
double ShownValue(VK kind, double stored) { return kind == VK::Length ? FeaturePage_ToUnits(stored) : stored; }
// Only lengths are converted. Angles and edge positions are stored as they are shown, so running
// them through the unit conversion would corrupt them in a document that is not in inches.
double StoredValue(VK kind, double shown) { return kind == VK::Length ? FeaturePage_ToInches(shown) : shown; }

std::string ValueText(VK kind, double v) {
    // The formatted text may lie in this local buffer, so it is copied into a string before the
    // function returns. A null result becomes an empty text.
    char buffer[32] = {};
    const char* text = kind == VK::Angle ? FormatAngleText(v, 6, buffer, sizeof buffer)
                                         : FormatNumber(v, buffer, sizeof buffer, 1, 0);
    return text ? text : "";
}

// The points count as apart if any one coordinate differs by 1e-6 or more. ShowHighlight needs
// this because drawing a symbol twice on the same spot takes it away again.
bool Moved(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) >= 1e-6 || std::fabs(a.y - b.y) >= 1e-6 ||
           std::fabs(a.z - b.z) >= 1e-6;
}

// Null for a solid without a record list and for an index outside it, so loops over the records
// can simply skip what they get no record for.
const SolidParam* RecordAt(const SolidClass* s, int32_t index) {
    if (!s || !s->Params || index < 0 || index >= s->Params->GetCount())
        return nullptr;
    return static_cast<const SolidParam*>(s->Params->GetItem(index));
}

// The solid that the blend was applied to. The edge ids in the records belong to it, so highlights
// and edge positions are looked up there and not in the blended result.
EntData* BlankOf(SolidClass* solid) {
    EntData* blank = nullptr;
    if (!solid || !LinkMgr::GetParent(solid, LINK_SOLID_FILLET, 1, &blank))
        return nullptr;
    return blank;
}

}  // namespace

qenSolBlendMultiEdgeEditPage::qenSolBlendMultiEdgeEditPage(qenEntEditDlgC* palette,
                                                           const char* title, int32_t flags)
    : qenSolidEditPage(palette, kKindId, title, flags) {
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    FeaturePage_Put(this, new qenGroupControl(dialog, kGroup, 0, IStringRef(2129).Text(), {0, 1, 194, 191}));
    FeaturePage_Label(this, kLabel1, 67, {4, 19, 46, 35});
    FeaturePage_Float(this, kValue1, {49, 16, 94, 39});
    FeaturePage_Label(this, kLabel2, 67, {100, 19, 142, 35});
    FeaturePage_Float(this, kValue2, {145, 16, 190, 39});
    // The third and fourth fields lie over the top of the list as placed here. Activate moves the
    // list down for the codes that show them.
    FeaturePage_Label(this, kLabel3, 67, {4, 44, 46, 60});
    FeaturePage_Float(this, kValue3, {49, 41, 94, 64});
    FeaturePage_Label(this, kLabel4, 67, {100, 44, 142, 60});
    FeaturePage_Float(this, kValue4, {145, 41, 190, 64});
    FeaturePage_Put(this, new qenListControl(dialog, kList, kFieldFlags, {4, 40, 190, 187}, 0));
    FeaturePage_Label(this, kGlobalLabel, 2455, {4, 196, 66, 212});
    FeaturePage_Float(this, kGlobal, {69, 193, 114, 216});
}

// The highlight is drawn straight into the window and is not part of the view's picture. It has to
// be taken off while marked_ still tells where it is.
qenSolBlendMultiEdgeEditPage::~qenSolBlendMultiEdgeEditPage() { ShowHighlight(false); }

SolidClass* qenSolBlendMultiEdgeEditPage::One() {
    const std::vector<EntData*> live = LiveEntities();
    return live.size() == 1 ? dynamic_cast<SolidClass*>(live[0]) : nullptr;
}

// The code is looked up anew on each call, so a blend whose option bits changed since it was
// listed gives null, or its new row, and not a stale one. Codes that belong to other pages give
// null too.
const BlendCodeRow* qenSolBlendMultiEdgeEditPage::CodeRow() {
    SolidClass* solid = One();
    const BlendCodeRow* row = solid ? BlendCode_Find(BlendSolidClass::GetOptionBits(solid)) : nullptr;
    return row && row->page == Page::MultiEdge ? row : nullptr;
}

qenListControl* qenSolBlendMultiEdgeEditPage::ListBox() const {
    return dynamic_cast<qenListControl*>(
        const_cast<qenSolBlendMultiEdgeEditPage*>(this)->FindControl(kList));
}

int16_t qenSolBlendMultiEdgeEditPage::Accept(EntData* e) {
    if (!e)
        return applicable;
    auto* solid = dynamic_cast<SolidClass*>(e);
    const BlendCodeRow* row =
        solid && e->IsType(QEN_SOLID) ? BlendCode_Find(BlendSolidClass::GetOptionBits(solid))
                                      : nullptr;
    // The rows describe one solid, so a second entity is refused, as is a blend whose code is
    // unknown or belongs to another page.
    if (!applicable || ListedCount() > 0 || !row || row->page != Page::MultiEdge ||
        !BlendSolidClass::IsMultiEdgeEditable(solid, -1))
        return Refuse();
    List(e);
    return 1;
}

void qenSolBlendMultiEdgeEditPage::Reset() {
    ShowHighlight(false);
    qenSolidEditPage::Reset();
    current_ = -1;
}

void qenSolBlendMultiEdgeEditPage::Activate(int16_t show, int16_t focus) {
    if (!show)
        ShowHighlight(false);
    qenSolidEditPage::Activate(show, focus);
    qenDialog* dialog = GetDialog();
    if (!show || !dialog)
        return;
    // The original rectangles are taken once, before the page first changes them. If they were
    // read on each Activate, the 25 added below would pile up and the group's bottom would go from
    // 191 to 216 to 241.
    if (!rectsKept_) {
        dialog->GetItemRect(kList, &listRect_);
        dialog->GetItemRect(kGroup, &groupRect_);
        rectsKept_ = true;
    }
    const BlendCodeRow* code = CodeRow();
    if (!code)
        return;
    // Without a common value its field is hidden and the group and the list grow by 25 into that
    // space. The group then ends at 216, where the hidden field ended.
    const bool global = BlendSolidClass::HasCommonValue(One(), -1);
    Rect16 group = groupRect_;
    if (!global)
        group.bottom = static_cast<int16_t>(group.bottom + 25);
    dialog->SetItemRect(kGroup, group);
    for (int k = 0; k < 4; ++k) {
        const BlendValueSpec& v = code->values[k];
        // A slot is in use if its spec has a label. CommitCurrent and OnEdgeSelected go by shown_,
        // so they never read or fill a hidden field.
        shown_[k] = v.label.Empty() ? 0 : 1;
        dialog->SetItemText(kLabelIds[k], v.label.Text());
        dialog->ShowItem(kLabelIds[k], shown_[k]);
        dialog->ShowItem(kValueIds[k], shown_[k]);
        if (qenFloatControl* f = FeaturePage_FloatOf(this, kValueIds[k]))
            f->SetFormat(v.kind == VK::Angle ? 1 : 0);
    }
    // With a second line of fields, which ends at 64, the top of the list moves from 40 to 65.
    Rect16 list = listRect_;
    if (shown_[2] || shown_[3])
        list.top = static_cast<int16_t>(list.top + 25);
    if (!global)
        list.bottom = static_cast<int16_t>(list.bottom + 25);
    dialog->SetItemRect(kList, list);
    dialog->ShowItem(kGlobalLabel, global ? 1 : 0);
    dialog->ShowItem(kGlobal, global ? 1 : 0);
    if (current_ >= 0)
        ShowHighlight(true);
}

void qenSolBlendMultiEdgeEditPage::BuildRows(SolidClass* solid) {
    rows_.clear();
    const BlendCodeRow* code = CodeRow();
    // Worked out here as well as in Activate, so the fields are right whichever of Load and
    // Activate comes first. Without a code row every slot is switched off.
    for (int k = 0; k < 4; ++k) {
        shown_[k] = code && !code->values[k].label.Empty() ? 1 : 0;
        if (qenFloatControl* f = FeaturePage_FloatOf(this, kValueIds[k]))
            f->SetFormat(code && code->values[k].kind == VK::Angle ? 1 : 0);
    }
    if (!solid || !code || solid->GetParamCount() == 0)
        return;
    RedrawUnhighlighted(Displayed(solid));
    double global = 0.0;
    if (qenFloatControl* f = FeaturePage_FloatOf(this, kGlobal))
        f->LoadValue(BlendSolidClass::GetCommonValue(solid, &global) ? FeaturePage_ToUnits(global) : 0.0);
    const int32_t count = solid->GetParamCount();
    for (int32_t i = 0; i < count; ++i) {
        Row row;
        double v[4] = {0.0, 0.0, 0.0, 0.0};
        bool ok = false;
        const SolidParam* record = RecordAt(solid, i);
        if (!record)
            continue;
        // The id is copied into the row as the key. Apply finds the record again by it, so no
        // pointer into the solid's records is kept between calls.
        row.edgeId = record->paramId;
        switch (code->read) {
        case Read::One:
            ok = BlendSolidClass::GetEdgeParams(solid, row.edgeId, nullptr, nullptr, &v[0],
                                                nullptr);
            break;
        case Read::Two:
            ok = BlendSolidClass::GetEdgeParamsEx(solid, row.edgeId, nullptr, nullptr, &v[0],
                                                  &v[1], nullptr);
            break;
        case Read::Positional:
            // This read goes by the record's place, counted from 1, and delivers the edge id
            // itself. The other reads go by the id taken above.
            ok = BlendSolidClass::GetEdgeValues(solid, i + 1, &row.edgeId, &v[0], &v[1]);
            break;
        case Read::Four:
            ok = BlendSolidClass::GetEdgeParam4(solid, row.edgeId, &v[0], &v[1], &v[2], &v[3]);
            break;
        default:
            break;
        }
        if (!ok)
            continue;
        // Both values start out equal and in shown units. Apply later writes a slot only if they
        // have drifted apart.
        for (int k = 0; k < 4; ++k)
            row.loaded[k] = row.current[k] = ShownValue(code->values[k].kind, v[k]);
        rows_.push_back(row);
    }
}

void qenSolBlendMultiEdgeEditPage::Fill() {
    qenListControl* list = ListBox();
    const BlendCodeRow* code = CodeRow();
    if (!list)
        return;
    list->ResetList();
    if (ListedCount() != 1 || !code)
        return;
    const char* name = code->rowName ? code->rowName : IStringRef(kRowText).Text();
    for (const Row& row : rows_) {
        // A row is the name, the edge id and then each value in use as name=value. With code
        // 0xf00001 edge 12 gives a row that ends in _12, two spaces, L= and the length.
        std::string line = std::string(name) + "_" + std::to_string(row.edgeId) + " ";
        for (int k = 0; k < 4; ++k) {
            const BlendValueSpec& v = code->values[k];
            if (v.kind == VK::None)
                continue;
            line += " ";
            line += v.name.Text();
            line += "=";
            line += ValueText(v.kind, row.current[k]);
        }
        list->Add(line.c_str());
    }
}

int16_t qenSolBlendMultiEdgeEditPage::Load() {
    if (!ListBox())
        return 0;
    const int16_t base = qenSolidEditPage::Load();
    // Highlight and current row are dropped before the rows are replaced. OnEdgeSelected would
    // otherwise commit what stands in the fields, which belongs to the previous solid, to the new
    // row with the same index.
    ShowHighlight(false);
    current_ = -1;
    SolidClass* solid = One();
    BuildRows(solid);
    if (solid && solid->GetParamCount() > 0) {
        Fill();
        OnEdgeSelected();
    } else {
        ListBox()->ResetList();
    }
    return base;
}

bool qenSolBlendMultiEdgeEditPage::CommitCurrent() {
    // With no current row, or one beyond the rows now held, there is nothing the fields could
    // belong to.
    if (current_ < 0 || current_ >= static_cast<int32_t>(rows_.size()))
        return false;
    Row& row = rows_[static_cast<size_t>(current_)];
    bool changed = false;
    for (int k = 0; k < 4; ++k) {
        // Only fields in use are read. Whatever stands in a hidden one must not get into the row.
        qenFloatControl* f = shown_[k] ? FeaturePage_FloatOf(this, kValueIds[k]) : nullptr;
        double v = 0.0;
        if (f && f->GetValueOrDefault(&v) && std::fabs(v - row.current[k]) >= kSame) {
            row.current[k] = v;
            changed = true;
        }
    }
    return changed;
}

void qenSolBlendMultiEdgeEditPage::OnEdgeSelected() {
    qenListControl* list = ListBox();
    qenDialog* dialog = GetDialog();
    if (!list || !dialog)
        return;
    // Any selection outside the rows counts as none: the fields are emptied, the highlight goes,
    // and current_ becomes -1 so that the empty fields are not committed to a row later.
    int16_t index = -1;
    const bool any = list->GetSelectedIndex(&index, nullptr, 0) && index >= 0 &&
                     index < static_cast<int16_t>(rows_.size());
    if (!any) {
        for (int32_t id : kValueIds)
            dialog->SetItemText(id, "");
        ShowHighlight(false);
        current_ = -1;
        dialog->SetItemText(kGroup, IStringRef(kNoRowTitle).Text());
        return;
    }
    // Choosing the current row again only refreshes the title, so text that was typed but not yet
    // stored is kept.
    if (index != current_) {
        ShowHighlight(false);
        // The fields still hold the values of the old row, so they are stored before the new ones
        // are loaded. If that changed a row's text the list is refilled, which loses scroll
        // position and selection; both are set again.
        if (CommitCurrent()) {
            int16_t top = 0;
            list->GetTopIndex(&top);
            Fill();
            list->SetTopIndex(top);
            list->SetCurSel(index);
        }
        const Row& row = rows_[static_cast<size_t>(index)];
        for (int k = 0; k < 4; ++k)
            if (qenFloatControl* f = shown_[k] ? FeaturePage_FloatOf(this, kValueIds[k]) : nullptr)
                f->LoadValue(row.current[k]);
        // Must come before the call below, because ShowHighlight takes the edge to draw from
        // current_.
        current_ = index;
        ShowHighlight(true);
    }
    const bool counter = BlendSolidClass::HasCounterTextBit(One(), -1);
    char title[128];
    std::snprintf(title, sizeof title, "%s %ld / %ld",
                  IStringRef(counter ? kCounterTitle : kRowTitle).Text(),
                  static_cast<long>(index + 1), static_cast<long>(rows_.size()));
    dialog->SetItemText(kGroup, title);
}

// The highlight is still on the screen only if no view has been drawn since, judged by the draw
// count noted when it went on, and if its window still exists.
bool qenSolBlendMultiEdgeEditPage::HighlightDrawn() const {
    return marked_.drawn && marked_.picture == View_DrawViewCount() &&
           Win_GetAppWindow(marked_.window) != nullptr;
}

// Draws from marked_ alone and not from the current row. The second call therefore repeats exactly
// the first one and removes the highlight, even if the selection or the values have changed in
// between.
void qenSolBlendMultiEdgeEditPage::Draw() {
    // The solid is looked up by its id because it may have been deleted since the highlight went
    // on.
    EntData* blank = EntEdit_FindEntity(marked_.blankId);
    if (!blank || marked_.window < 0 || !Win_GetAppWindow(marked_.window))
        return;
    SelectDrawWindow(marked_.window, 0);
    if (const qenSelectPrefsGroup* prefs = PREFS_GetSelectGroup()) {
        RGB8 colour = prefs->GetSelectColor();
        W2D_SetColor(&colour);
    }
    W2D_SetPen(2, 1, 1);
    GEI_HighlightSubEntity(marked_.edgeId, blank, 0);
    for (const Pt3D& p : marked_.points)
        ViewDrawPointSymbol(&p, 2);
    // The pen is put back to its usual setting so that later drawing is not done in the
    // highlight's mode.
    W2D_SetPen(1, 1, 1);
}

void qenSolBlendMultiEdgeEditPage::ShowHighlight(bool show) {
    // A window drawn again (or closed) since the highlight went on has taken it away: there is
    // nothing to remove, and inverting would put it back.
    if (marked_.drawn && !HighlightDrawn()) {
        marked_.drawn = false;
        marked_.points.clear();
    }
    // Drawing toggles the highlight, so a request for the state it already has must do nothing; a
    // second Draw would reverse it.
    if (show == marked_.drawn)
        return;
    if (!show) {
        Draw();
        // Draw has switched drawing to the window of the highlight. If another window is active by
        // now, drawing goes back to that one.
        const int16_t active = ActiveWindow();
        if (active >= 0 && active != marked_.window)
            SelectDrawWindow(active, 0);
        marked_.drawn = false;
        marked_.points.clear();
        return;
    }
    SolidClass* solid = One();
    EntData* blank = BlankOf(solid);
    const BlendCodeRow* code = CodeRow();
    const int16_t window = ActiveWindow();
    if (!blank || !code || current_ < 0 || current_ >= static_cast<int32_t>(rows_.size()) ||
        window < 0 || !Win_GetAppWindow(window))
        return;
    // A repaint still waiting for the window is carried out first. Coming later, it would wipe out
    // the new highlight.
    if (Win_HasPendingPaint(window))
        if (w32::HWND hwnd = Win_GetAppWindow(window))
            w32::UpdateWindow(hwnd);
    const Row& row = rows_[static_cast<size_t>(current_)];
    marked_.window = window;
    marked_.blankId = blank->GetId();
    marked_.edgeId = row.edgeId;
    marked_.points.clear();
    // For positional codes slot 1 is the place along the edge. The loaded place gets a symbol, and
    // the current one a second symbol if it has moved: loaded 0.25 and current 0.5 give two, an
    // unchanged value gives one. If the place cannot be evaluated only the edge is highlighted.
    if (code->read == Read::Positional) {
        Pt3D loaded, now;
        if (GEI_EdgeParamRange(blank, row.edgeId, row.loaded[1], &loaded)) {
            marked_.points.push_back(loaded);
            if (GEI_EdgeParamRange(blank, row.edgeId, row.current[1], &now) && Moved(now, loaded))
                marked_.points.push_back(now);
        }
    }
    Draw();
    // Set only after drawing, together with the draw count of this moment, by which HighlightDrawn
    // later notices that the picture was replaced.
    marked_.drawn = true;
    marked_.picture = View_DrawViewCount();
}

void qenSolBlendMultiEdgeEditPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event || id != kList)
        return;
    if (event->reason == kEvListDblClk) {
        FocusAndSelect(this, kValue1);
    } else if (event->reason == kEvSelChange) {
        OnEdgeSelected();
        event->handled = 1;
    }
}

void qenSolBlendMultiEdgeEditPage::Apply() {
    if (FeaturePage_RefuseBadText(this, {kValue1, kValue2, kValue3, kValue4, kGlobal}))
        return;
    // The highlight goes first, while the solid it was drawn from is still as it was; the rebuild
    // at the end may change or redraw it.
    ShowHighlight(false);
    CommitCurrent();
    SolidClass* solid = One();
    const BlendCodeRow* code = CodeRow();
    if (!solid || !code)
        return;
    bool written = false;
    // Called ahead of each write, it makes one undo record for the whole Apply, before the first
    // change. If nothing is written there is neither an undo step nor a rebuild.
    auto before = [&] {
        if (!written)
            solid->UndoAction(6, 0);
        written = true;
    };
    double v = 0.0;
    // The common value is written before the single records, so an edited record is applied on top
    // of it.
    if (BlendSolidClass::HasCommonValue(solid, -1))
        if (qenFloatControl* f = FeaturePage_FloatOf(this, kGlobal); f && f->GetValueOrDefault(&v)) {
            before();
            BlendSolidClass::SetCommonValue(solid, FeaturePage_ToInches(v));
        }
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        bool changed[4];
        double value[4];
        bool any = false;
        for (int k = 0; k < 4; ++k) {
            const VK kind = code->values[k].kind;
            // Compared in shown units, before the conversion. A length that was not edited is thus
            // never rewritten because of rounding in the conversion.
            changed[k] = kind != VK::None && std::fabs(row.current[k] - row.loaded[k]) >= kSame;
            value[k] = StoredValue(kind, row.current[k]);
            any = any || changed[k];
        }
        if (!any)
            continue;
        // Each record is found again by its key; one the solid no longer has is passed over.
        switch (code->read) {
        case Read::One: {
            int32_t fa = -1, fb = -1;
            double v0 = 0.0;
            int16_t chain = 0;
            // The record is read first to get its two faces and its chain flag, which the write
            // needs again. Only the value is new.
            if (!changed[0] ||
                !BlendSolidClass::GetEdgeParams(solid, row.edgeId, &fa, &fb, &v0, &chain))
                break;
            before();
            BlendSolidClass::SetEdgeParam1(solid, row.edgeId, fa, fb, value[0], chain);
            break;
        }
        case Read::Two: {
            int32_t fa = -1, fb = -1;
            double v0 = 0.0, v1 = 0.0;
            int16_t chain = 0;
            if (!BlendSolidClass::GetEdgeParamsEx(solid, row.edgeId, &fa, &fb, &v0, &v1, &chain))
                break;
            before();
            // A slot that was not edited keeps what the solid holds now, not what was loaded.
            // Editing the first value of a record leaves a second value that changed elsewhere in
            // the meantime alone.
            BlendSolidClass::SetEdgeParam2(solid, row.edgeId, fa, fb, changed[0] ? value[0] : v0,
                                           changed[1] ? value[1] : v1, chain);
            break;
        }
        case Read::Positional: {
            const int32_t number = static_cast<int32_t>(i) + 1;
            int32_t edge = 0;
            double v0 = 0.0, v1 = 0.0;
            // The place alone is not a sure key, since the records may have shifted. The record is
            // written only if the edge found there is still the one in the row.
            if (!BlendSolidClass::GetEdgeValues(solid, number, &edge, &v0, &v1) ||
                edge != row.edgeId)
                break;
            before();
            BlendSolidClass::SetEdgeValues(solid, number, edge, value[0],
                                           changed[1] ? value[1] : v1);
            break;
        }
        case Read::Four: {
            double old[4] = {0.0, 0.0, 0.0, 0.0};
            if (!BlendSolidClass::GetEdgeParam4(solid, row.edgeId, &old[0], &old[1], &old[2],
                                                &old[3]))
                break;
            before();
            // The edited slots are laid over the four values just read, and the record is then
            // written as a whole.
            for (int k = 0; k < 4; ++k)
                if (changed[k])
                    old[k] = value[k];
            BlendSolidClass::SetEdgeParam4(solid, row.edgeId, old[0], old[1], old[2], old[3]);
            break;
        }
        default:
            break;
        }
    }
    // The dependants are told once, after all records are written, so the solid is rebuilt one
    // time and not once per edge.
    if (written)
        LinkMgr::PropagateChange(1, solid);
}

// ---- the two-value and one-value blend pages ----------------------------------------------------

namespace {

bool IsCodeOf(EntData* e, Page page) {
    // The cast gives null for a null entity too, so the type test after it never runs on null.
    auto* solid = dynamic_cast<SolidClass*>(e);
    if (!solid || !e->IsType(QEN_SOLID))
        return false;
    const BlendCodeRow* row = BlendCode_Find(BlendSolidClass::GetOptionBits(solid));
    return row && row->page == page;
}

}  // namespace

qenSolBlend2ValueEditPage::qenSolBlend2ValueEditPage(qenEntEditDlgC* palette, const char* title,
                                                     int32_t flags)
    : qenSolidEditPage(palette, kKindId, title, flags) {
    if (!GetDialog())
        return;
    FeaturePage_Label(this, kStartLabel, 2456, {8, 21, 61, 37});
    FeaturePage_Float(this, kStart, {74, 18, 190, 41});
    FeaturePage_Label(this, kEndLabel, 2457, {8, 47, 61, 63});
    FeaturePage_Float(this, kEnd, {74, 44, 190, 67});
}

qenSolBlend2ValueEditPage::~qenSolBlend2ValueEditPage() = default;

int16_t qenSolBlend2ValueEditPage::Accept(EntData* e) {
    if (!e)
        return applicable;
    // Nothing here limits the number of entities: several blends can be listed, and each adds its
    // values to the fields. Apply then writes to all of them.
    if (!applicable || !IsCodeOf(e, Page::TwoValue))
        return Refuse();
    auto* solid = dynamic_cast<SolidClass*>(e);
    // The first record speaks for the whole blend, because Apply gives all records of a solid the
    // same values.
    const SolidParam* first = RecordAt(solid, 0);
    double v0 = 0.0, v1 = 0.0;
    if (!first || !BlendSolidClass::GetEdgeParamsEx(solid, first->paramId, nullptr, nullptr, &v0,
                                                    &v1, nullptr))
        return 1;  // taken, but with nothing to show it is not listed
    if (qenFloatControl* f = FeaturePage_FloatOf(this, kStart))
        f->AddValue(FeaturePage_ToUnits(v0));
    if (qenFloatControl* f = FeaturePage_FloatOf(this, kEnd))
        f->AddValue(FeaturePage_ToUnits(v1));
    List(e);
    return 1;
}

void qenSolBlend2ValueEditPage::Apply() {
    if (FeaturePage_RefuseBadText(this, {kStart, kEnd}))
        return;
    double start = 0.0, end = 0.0;
    qenFloatControl* fs = FeaturePage_FloatOf(this, kStart);
    qenFloatControl* fe = FeaturePage_FloatOf(this, kEnd);
    // The two fields are independent. If only the end value is given, the start value of each
    // blend stays as it is, even where the listed blends differ.
    const bool newStart = fs && fs->GetValueOrDefault(&start);
    const bool newEnd = fe && fe->GetValueOrDefault(&end);
    if (!newStart && !newEnd)
        return;
    start = FeaturePage_ToInches(start);
    end = FeaturePage_ToInches(end);
    for (EntData* e : LiveEntities()) {
        auto* solid = dynamic_cast<SolidClass*>(e);
        // Tested again because a blend may have got another code since it was listed; its
        // dimensions would then mean something else.
        if (!solid || !IsCodeOf(e, Page::TwoValue))
            continue;
        solid->UndoAction(6, 0);
        bool written = false;
        if (newStart && std::fabs(solid->Dim[0] - start) >= kSame) {
            solid->Dim[0] = start;
            written = true;
        }
        if (newEnd && std::fabs(solid->Dim[1] - end) >= kSame) {
            solid->Dim[1] = end;
            written = true;
        }
        if (!written)
            continue;
        // The dimensions alone are not enough: each record holds its own pair of values and is
        // brought into line. Its faces and chain flag are read and passed back unchanged, and a
        // value whose field was left alone keeps the record's own number.
        for (int32_t i = 0; i < solid->GetParamCount(); ++i) {
            const SolidParam* record = RecordAt(solid, i);
            if (!record)
                continue;
            const int32_t id = record->paramId;
            int32_t fa = -1, fb = -1;
            double v0 = 0.0, v1 = 0.0;
            int16_t chain = 0;
            if (!BlendSolidClass::GetEdgeParamsEx(solid, id, &fa, &fb, &v0, &v1, &chain))
                continue;
            BlendSolidClass::SetEdgeParam2(solid, id, fa, fb, newStart ? solid->Dim[0] : v0,
                                           newEnd ? solid->Dim[1] : v1, chain);
        }
        LinkMgr::PropagateChange(1, solid);
    }
}

qenSolBlend1ValueEditPage::qenSolBlend1ValueEditPage(qenEntEditDlgC* palette, const char* title,
                                                     int32_t flags)
    : qenSolidEditPage(palette, kKindId, title, flags) {
    if (!GetDialog())
        return;
    FeaturePage_Label(this, kLabel, 2456, {8, 21, 61, 37});
    FeaturePage_Float(this, kValue, {74, 18, 190, 41});
}

qenSolBlend1ValueEditPage::~qenSolBlend1ValueEditPage() = default;

int16_t qenSolBlend1ValueEditPage::Accept(EntData* e) {
    if (!e)
        return applicable;
    if (!applicable || !IsCodeOf(e, Page::OneValue))
        return Refuse();
    // The cast needs no test, since IsCodeOf has just established that the entity is a solid. The
    // dimension itself is shown here, not a value from a record.
    if (qenFloatControl* f = FeaturePage_FloatOf(this, kValue))
        f->AddValue(FeaturePage_ToUnits(dynamic_cast<SolidClass*>(e)->Dim[0]));
    List(e);
    return 1;
}

void qenSolBlend1ValueEditPage::Apply() {
    if (FeaturePage_RefuseBadText(this, {kValue}))
        return;
    double v = 0.0;
    qenFloatControl* f = FeaturePage_FloatOf(this, kValue);
    // Without a value in the field, no listed blend is touched.
    if (!f || !f->GetValueOrDefault(&v))
        return;
    for (EntData* e : LiveEntities()) {
        auto* solid = dynamic_cast<SolidClass*>(e);
        if (!solid || !IsCodeOf(e, Page::OneValue))
            continue;
        solid->UndoAction(6, 0);
        // Every listed blend gets the same value, converted back from the document's units. Each
        // is given its own undo record before and its own rebuild after.
        solid->Dim[0] = FeaturePage_ToInches(v);
        LinkMgr::PropagateChange(1, solid);
    }
}
