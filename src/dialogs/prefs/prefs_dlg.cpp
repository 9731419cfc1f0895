// The Preferences dialog, its page base, the Units page and the page maker.
#include "dialogs/prefs/prefs_dlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/document_units.h"
#include "dialogs/prefs/file_assoc_prefs_page.h"
#include "dialogs/prefs/skin_prefs_page.h"
#include "dialogs/prefs/space_mouse_prefs_page.h"
#include "dialogs/prefs/dcm_prefs_page.h"
#include "dialogs/prefs/file_prefs_page.h"
#include "dialogs/prefs/general_prefs_page.h"
#include "dialogs/prefs/color_prefs_page.h"
#include "dialogs/prefs/display_prefs_page.h"
#include "dialogs/prefs/select_prefs_page.h"
#include "dialogs/prefs/copying_prefs_page.h"
#include "dialogs/prefs/draft_asst_prefs_page.h"
#include "dialogs/prefs/grid_prefs_page.h"
#include "dialogs/prefs/local_prefs_page.h"
#include "dialogs/prefs/pathes_prefs_page.h"
#include "prefs/copying_prefs_group.h"
#include "prefs/draft_asst_prefs_group.h"
#include "prefs/grid_prefs_group.h"
#include "prefs/color_prefs_group.h"
#include "prefs/display_prefs_group.h"
#include "prefs/select_prefs_group.h"
#include "prefs/file_prefs_group.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "prefs/skin_prefs_group.h"
#include "toolkit/qen_control.h"
#include "shell/program_flags.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"
#include "views/view_class.h"

namespace {

// Runs the Preferences dialog over the groups of a PrefsStore. Showing the dialog visits each
// group once to make its page, with PageMaker choosing the page class by group id, and then
// selects the page remembered in the ini file. The groups hold the settings and the pages only
// edit them: a save moves control values into the groups, a revert moves them back. The dialog's
// buttons are handled first, and other unhandled events go on to the pages. The Units page at the
// end shows the pattern a page follows.
std::string Text(uint32_t id) { return PrefsDlg_Text(id); }

constexpr uint32_t kTabStop = kPrefsTabStop;
constexpr uint32_t kGroupStart = kPrefsGroupStart;

// The dialog's page area, in its client coordinates.
constexpr Rect16 kPageArea{166, 24, 476, 282};

// Every group makes its page.
class PageIter : public PrefsGroupVisitor {
public:
    PageIter(qenDialog* dialog, qenListPgMgrControl* pages) : dialog_(dialog), pages_(pages) {}
    bool Visit(qenPrefsGroup& group) override {
        // The result is not looked at, so a group that gets no page does not end the walk over the
        // others.
        group.CreatePage(dialog_, pages_);
        return true;
    }

private:
    qenDialog* dialog_;
    qenListPgMgrControl* pages_;
};

class PageMaker : public PrefsPageMaker {
public:
    bool MakePage(qenPrefsGroup& group, qenDialog* dialog, qenListPgMgrControl* pages) override {
        if (!dialog || !pages)
            return false;
        // The group id alone decides the static_cast, which checks nothing at run time, so each
        // kId must belong to exactly one group class. A new page needs its own branch here.
        qenPrefsCtlPage* page = nullptr;
        if (group.GroupId() == qenUnitPrefsGroup::kId)
            page = new qenUnitPrefsPage(dialog, static_cast<qenUnitPrefsGroup*>(&group));
        else if (group.GroupId() == qenFilePrefsGroup::kId)
            page = new qenFilePrefsPage(dialog, static_cast<qenFilePrefsGroup*>(&group));
        else if (group.GroupId() == qenGeneralPrefsGroup::kId)
            page = new qenGeneralPrefsPage(dialog, static_cast<qenGeneralPrefsGroup*>(&group));
        else if (group.GroupId() == qenColorPrefsGroup::kId)
            page = new qenColorPrefsPage(dialog, static_cast<qenColorPrefsGroup*>(&group));
        else if (group.GroupId() == qenDisplayPrefsGroup::kId)
            page = new qenDisplayPrefsPage(dialog, static_cast<qenDisplayPrefsGroup*>(&group));
        else if (group.GroupId() == qenSelectPrefsGroup::kId)
            page = new qenSelectPrefsPage(dialog, static_cast<qenSelectPrefsGroup*>(&group));
        else if (group.GroupId() == qenGridPrefsGroup::kId)
            page = new qenGridPrefsPage(dialog, static_cast<qenGridPrefsGroup*>(&group));
        else if (group.GroupId() == qenDraftAsstPrefsGroup::kId)
            page = new qenDraftAsstPrefsPage(dialog, static_cast<qenDraftAsstPrefsGroup*>(&group));
        else if (group.GroupId() == qenCopyingPrefsGroup::kId)
            page = new qenCopyingPrefsPage(dialog, static_cast<qenCopyingPrefsGroup*>(&group));
        else if (group.GroupId() == qenLocalPrefsGroup::kId)
            page = new qenLocalPrefsPage(dialog, static_cast<qenLocalPrefsGroup*>(&group));
        else if (group.GroupId() == qenPathesPrefsGroup::kId)
            page = new qenPathesPrefsPage(dialog, static_cast<qenPathesPrefsGroup*>(&group));
        else if (group.GroupId() == qenDCMPrefsGroup::kId)
            page = new qenDCMPrefsPage(dialog, static_cast<qenDCMPrefsGroup*>(&group));
        else if (group.GroupId() == qenFileAssocPrefsGroup::kId)
            page = new qenFileAssocPrefsPage(dialog, static_cast<qenFileAssocPrefsGroup*>(&group));
        else if (group.GroupId() == qenSkinPrefsGroup::kId)
            page = new qenSkinPrefsPage(dialog, static_cast<qenSkinPrefsGroup*>(&group));
        else if (group.GroupId() == qenSpaceMousePrefsGroup::kId)
            page = new qenSpaceMousePrefsPage(dialog, static_cast<qenSpaceMousePrefsGroup*>(&group));
        // A group id without a branch ends here with false and adds nothing to the list.
        if (!page)
            return false;
        // A page that the list refuses still belongs to this method and is deleted. Once accepted,
        // it is left to the list.
        if (!pages->AddPage(page)) {
            delete page;
            return false;
        }
        return true;
    }
};

} // namespace

// ---- the dialog ---------------------------------------------------------------------------

qenPrefsDlgC::qenPrefsDlgC(PrefsStore* store, uint32_t flags, int16_t /*ownerFlag*/)
    : qenDialog(kIdDialog, Text(2589).c_str(), Rect16{50, 50, 540, 380}, flags, 0, kIniSection),
      store_(store) {
    AddControl(new qenGroupControl(this, 101, 0, Text(2590).c_str(), Rect16{8, 6, 152, 290}));
    // The page list starts empty; ShowPages fills it when the dialog is shown.
    pages_ = new qenListPgMgrControl(this, kPageList, kTabStop | kGroupStart,
                                     Rect16{16, 24, 144, 282}, 0, kPageArea);
    AddControl(pages_);
    AddControl(new qenGroupControl(this, 103, 0, Text(2591).c_str(), Rect16{158, 6, 484, 290}));
    const struct {
        int32_t id;
        uint32_t text;
        int16_t width;
    } kButtons[] = {{kIdOk, 128, 68},        {kIdCancel, 129, 68},   {kIdApply, 2159, 68},
                    {kRevertPage, 2592, 82}, {kRevertAll, 2593, 78}, {kFactory, 2594, 106}};
    // The buttons are laid out left to right with a gap of 2, each starting where the one before
    // ended. OK takes 6 to 74, Cancel 76 to 144, Apply 146 to 214, and the row ends with the
    // factory button at 380 to 486, inside the dialog's width of 490. A wider button moves all
    // those after it.
    int16_t left = 6;
    for (const auto& b : kButtons) {
        AddControl(new qenPushBtnControl(this, b.id, kTabStop | (b.id == kIdOk ? 1u : 0u),
                                         Text(b.text).c_str(),
                                         Rect16{left, 298, static_cast<int16_t>(left + b.width), 321}));
        left = static_cast<int16_t>(left + b.width + 2);
    }
    LoadPlacement(0x10000000u, nullptr);
}

// The placement is saved here and not left to the base destructor, because in this body virtual
// calls still reach this class's NextControlKey, and pages_ and keyText_ still exist.
qenPrefsDlgC::~qenPrefsDlgC() { SavePlacement(); }

// Steps the caller's counter and names the control it arrives at. The counter is 1-based and the
// controls 0-based: a counter of 4 becomes 5 and looks at ControlAt(4). A control on a page is
// named by the page's title and its index from FindPageOfControl, so its key does not depend on
// how many controls other pages added before it. Any other control, or a number past the end,
// gives "c5".
const char* qenPrefsDlgC::NextControlKey(uint32_t* counter, char* buffer, int16_t length) {
    const uint32_t next = counter ? ++*counter : 1;
    const qenControl* control =
        next >= 1 && next <= static_cast<uint32_t>(ControlCount()) ? ControlAt(static_cast<int16_t>(next - 1))
                                                                   : nullptr;
    int16_t index = 0;
    const qenCtlPage* page =
        control && pages_ ? pages_->PageMgr()->FindPageOfControl(control, &index) : nullptr;
    // snprintf cuts a key that would not fit, so a very long page title shortens the key instead
    // of overrunning the array.
    char key[160];
    if (page)
        std::snprintf(key, sizeof key, "%s c%lu", page->GetTitle(nullptr, 0),
                      static_cast<unsigned long>(index));
    else
        std::snprintf(key, sizeof key, "c%lu", static_cast<unsigned long>(next));
    // The key is kept in a member because the pointer returned without a buffer points into it.
    // That pointer holds only until the next call.
    keyText_ = key;
    if (buffer && length > 0) {
        // The text is cut to length - 1 to leave room for the terminator.
        std::snprintf(buffer, static_cast<size_t>(length), "%s",
                      PREFS_CutText(keyText_, static_cast<size_t>(length - 1)).c_str());
        return buffer;
    }
    return keyText_.c_str();
}

void qenPrefsDlgC::ShowPages() {
    if (!pages_)
        return;
    if (!pagesMade_ && store_) {
        // Set before the groups are visited, so that a further show event, even one arriving
        // during the walk, does not make the pages twice.
        pagesMade_ = true;
        PageIter iter(this, pages_);
        store_->ForEachGroup(iter);
        // Tab goes from the page list through the page's controls to the buttons: the pages'
        // controls, made after the buttons, are each placed next to OK in the window order,
        // which puts them just before it, in their own order, when Tab walks the controls.
        qenControl* ok = FindControl(kIdOk);
        // Without an OK window there is nothing to place the controls against, and the loop below
        // does not run.
        const w32::HWND okWindow = ok ? ok->GetSysObj() : nullptr;
        qenCtlPageMgr* manager = pages_->PageMgr();
        // Each control goes directly behind OK and pushes the earlier ones back: A, B, C end up as
        // OK, C, B, A, which read from the far end is A, B, C, OK. Controls without a window are
        // skipped, and the flags make the zero position and size count for nothing.
        for (int16_t p = 0; okWindow && p < manager->PageCount(); ++p)
            for (qenControl* control : manager->PageAt(p)->Controls())
                if (w32::HWND window = control->GetSysObj())
                    w32::SetWindowPos(window, okWindow, 0, 0, 0, 0,
                                      w32::SWP_NOMOVE | w32::SWP_NOSIZE | w32::SWP_NOACTIVATE);
    }
    std::string last;
    {
        IniFile ini(std::string(GetIniFileName(nullptr, 0)), false);
        // Cut to 63 like the title in WriteLastGroup, so both sides use the same limit.
        last = PREFS_CutText(ini.GetString(kIniSection, kLastGroupKey, std::string()), 63);
    }
    // The page is remembered by title, which is the group's display name. A title that matches no
    // page, for instance after the names changed with the language, falls back to the first page.
    // With no pages at all nothing is selected.
    if (last.empty() || !pages_->SelectPageByTitle(last.c_str())) {
        if (pages_->PageMgr()->PageCount() > 0)
            pages_->SelectPageById(pages_->PageMgr()->PageAt(0)->GetId());
    }
    pages_->RestoreAll();
}

void qenPrefsDlgC::SaveAll() {
    if (pages_)
        pages_->SaveAll();
}

void qenPrefsDlgC::WriteLastGroup() {
    char buffer[256] = {};
    // With no page selected the entry in the ini file is left as it was.
    if (!pages_ || !pages_->GetSelectedText(buffer, sizeof buffer))
        return;
    const std::string title(buffer);
    IniFile ini(std::string(GetIniFileName(nullptr, 0)), true);
    ini.SetString(kIniSection, kLastGroupKey, PREFS_CutText(title, 63));
}

void qenPrefsDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    // Events of the dialog itself end in this branch. Only a paint is passed on to the pages.
    if (id == GetId()) {
        if (event->reason == kEvDlgShown)
            ShowPages();
        else if (event->group == kEvGroupDlg && event->reason == kEvDlgPaint && pages_)
            // The current page draws what its controls do not (swatches, previews).
            pages_->HandleItem(id, event);
        return;
    }
    if (event->group == kEvGroupPushBtn && event->reason == kEvPushed) {
        // The switch looks only at the id, so a push button on a page must not share an id with
        // the dialog's own buttons, or its click would be taken here.
        switch (id) {
        case kIdOk:
        case kIdApply:
            // The pages are saved before the view command is sent, so the groups already hold the
            // new values when it runs. Apply does the same as OK but leaves the dialog open.
            SaveAll();
            WriteLastGroup();
            ViewClass::HandleViewCommand(nullptr, 1000);
            if (id == kIdOk)
                End(1);
            event->handled = 1;
            return;
        case kIdCancel:
            if (pages_)
                pages_->RevertAll(1);
            End(0);
            event->handled = 1;
            return;
        case kRevertPage:
        case kRevertAll:
            if (pages_)
                pages_->RevertAll(id == kRevertAll ? 1 : 0);
            event->handled = 1;
            return;
        case kFactory:
            if (store_)
                store_->Load(2, 2);
            if (pages_)
                pages_->RevertAll(1);
            SaveAll();
            WriteLastGroup();
            ViewClass::HandleViewCommand(nullptr, 1000);
            event->handled = 1;
            return;
        default:
            break;
        }
    }
    // Clicks that the switch did not know, such as those of buttons on a page, get here as well
    // and reach the pages.
    if (pages_ && !event->handled)
        pages_->HandleItem(id, event);
}

int16_t qenPrefsDlgC_Run() {
    if (!gPrefsStore)
        return 0;
    auto* dialog = new qenPrefsDlgC(gPrefsStore, kDlgModal, 1);
    const int16_t result = dialog->DoModal();
    gBreakFlag = 1;
    // Deleting the dialog runs the destructor that saves the placement, so the placement is kept
    // after Cancel too. The result was taken before.
    delete dialog;
    return result;
}

std::string PrefsDlg_Text(uint32_t id) {
    IStringRef text(id);
    // The text is returned by value, so it outlives the IStringRef, which ends with this call.
    return text.Text();
}

// ---- the page base --------------------------------------------------------------------------

qenPrefsCtlPage::qenPrefsCtlPage(qenDialog* dialog, qenPrefsGroup* group, int32_t flags)
    : qenCtlPage(dialog, static_cast<int32_t>(group->VendorId()) * 65536 + group->GroupId(),
                 group->DisplayName().c_str(), flags),
      group_(group) {}

// Saves the group but reads no control. A derived page first moves its values into the group and
// calls this last; calling it earlier would save the old values.
void qenPrefsCtlPage::SaveSettings() {
    if (group_)
        group_->Save();
}

// ---- the Units page -------------------------------------------------------------------------

qenUnitPrefsPage::qenUnitPrefsPage(qenDialog* dialog, qenUnitPrefsGroup* group)
    : qenPrefsCtlPage(dialog, group, 0), units_(group) {
    AddControl(new qenTextControl(dialog, 203, 0, Text(2407).c_str(), Rect16{8, 12, 120, 28}), 1);
    list_ = new qenDropDownControl(dialog, kUnitList, kTabStop | kGroupStart,
                                   Rect16{124, 8, 284, 200}, nullptr, 0, 0);
    AddControl(list_, 1);
    AddControl(new qenTextControl(dialog, 204, 0, Text(2603).c_str(), Rect16{8, 44, 120, 60}), 1);
    AddControl(new qenEditControl(dialog, kDecimals, kTabStop | kGroupStart, "",
                                  Rect16{124, 40, 184, 61}),
               1);
    angles_ = new qenCheckBtnControl(dialog, kDecimalAngles, kTabStop | kGroupStart,
                                     Text(3586).c_str(), Rect16{8, 74, 284, 92});
    AddControl(angles_, 1);
    // The names are made with the same GetUnitName arguments as in ShowValues, which finds the
    // entry by its text. A difference between the two would make that search fail.
    for (int16_t code = 1; code <= 6; ++code) {
        char name[64] = {};
        GetUnitName(code, 1, name, sizeof name, 1);
        list_->Add(name);
    }
    Revert();
}

void qenUnitPrefsPage::ShowValues() {
    GetDialog()->SetItemInt16(kDecimals, decimals_);
    char name[64] = {};
    GetUnitName(unitType_, 1, name, sizeof name, 1);
    // A unit whose name is not in the list shows the first entry. unitType_ keeps its value until
    // SaveSettings reads the selection, which then replaces it.
    if (!list_->SelectByText(name))
        list_->SetSelection(0);
    angles_->SetCheck(decimalAngles_ ? 1 : 0);
}

void qenUnitPrefsPage::Revert() {
    unitType_ = units_->GetUnitType();
    decimals_ = units_->GetDisplayDecimalDigits();
    decimalAngles_ = units_->GetDisplayDecimalAngles() ? 1 : 0;
    ShowValues();
}

// Changes only the members and the controls; the group keeps its values until SaveSettings runs.
void qenUnitPrefsPage::SetDefaults() {
    unitType_ = 1;
    decimals_ = 3;
    decimalAngles_ = 0;
    ShowValues();
}

void qenUnitPrefsPage::SaveSettings() {
    int16_t decimals = 0;
    std::string selected;
    int16_t code = 0;
    // The reads are chained, so a decimals field that cannot be read, a missing selection or an
    // unknown unit name leaves the members and the group as they were, and the group is not saved.
    const bool read = GetDialog()->GetItemInt16(kDecimals, &decimals) != 0 &&
                      list_->GetSelectedText(&selected) &&
                      UnitCodeFromName(PREFS_CutText(selected, 31).c_str(), &code) != 0;
    if (read) {
        decimals_ = decimals;
        unitType_ = code;
        decimalAngles_ = angles_->IsChecked() ? 1 : 0;
        // The number of decimals is held to 0 through 8: 12 becomes 8, -2 becomes 0, and 5 stays.
        // The field is rewritten only when the value changed, so that it shows what is stored.
        const int16_t clamped = decimals_ > 8 ? 8 : decimals_ < 0 ? 0 : decimals_;
        if (clamped != decimals_) {
            decimals_ = clamped;
            GetDialog()->SetItemInt16(kDecimals, decimals_);
        }
        units_->SetUnitType(unitType_);
        units_->SetDisplayDecimalDigits(decimals_);
        units_->SetDisplayDecimalAngles(decimalAngles_ != 0);
        qenPrefsCtlPage::SaveSettings();
    }
}

PrefsPageMaker& PrefsDlg_PageMaker() {
    // Made on the first call and kept until the program ends, so the reference can be held by
    // whoever installs it.
    static PageMaker maker;
    return maker;
}
