// The Edit Object palette: a modeless palette that shows a tab for every page able to edit the
// whole selection, loads the values of all selected entities at once and applies the user's
// changes to all of them as one undoable step. The rest of the program reaches it through
// EntEditDlg_Command, EntEditDlg_Update and EntEditDlg_ResetPlacement.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/qen_dialog.h"

class EntData;
class EntryBarListener;
class SelectSet;
class qenEntEditCtlPage;
class qenTabPgMgrControl;

class qenEntEditDlgC : public qenDialog {
public:
    static constexpr int32_t kInfoLine = 101;
    static constexpr int32_t kTabs = 102;
    static constexpr int32_t kApply = 97;
    static constexpr int32_t kClose = 99;
    static constexpr int32_t kPageCount = 86;

    qenEntEditDlgC(uint32_t style, uint32_t flags);
    // Saves the placement, forgets the tabs and deletes the pages.
    ~qenEntEditDlgC() override;

    const char* NextControlKey(uint32_t* counter, char* buffer, int16_t length) override;
    void HandleItem(int32_t id, qenEvent* event) override;
    // Appends a page to the page order; false for a null page.
    int16_t AddPage(qenEntEditCtlPage* page);

    // Loads the pages from a selection, or refreshes the active pages for a null selection.
    void LoadSelection(SelectSet* selection, bool highlightedOnly = true);
    // Applies the active pages in one undo step.
    void Apply();
    // Enables Apply by the page of the current tab.
    void UpdateApplyState();

    const std::vector<qenEntEditCtlPage*>& Pages() const { return pages_; }
    qenEntEditCtlPage* PageAt(int32_t position) const;
    qenTabPgMgrControl* Tabs() const { return tabs_; }
    const std::string& CurrentTabTitle() const { return tabTitle_; }

private:
    void UncheckMenu();

    qenTabPgMgrControl* tabs_ = nullptr;
    std::vector<qenEntEditCtlPage*> pages_;
    std::string tabTitle_;
};

// Commands: -2 toggle, 1 show (made on first use), -1 hide, 0 destroy, 99 show when the
// start-up setting says so, 100 store that setting, -5 begin and -4 end a disable request.
// Answers 1 when the palette exists and is visible afterwards, else -1.
int16_t EntEditDlg_Command(int16_t code);
// Makes the visible palette follow the selection (0) or only refresh its active pages (1).
void EntEditDlg_Update(int16_t refreshOnly);
// Makes the visible palette show the selection, or when nothing is selected the entity given
// (the one a tool edits through the entry bar, which the bar's commit deselects), so that its
// page shows the values the tool just took; without either it follows the empty selection.
void EntEditDlg_ShowEntity(EntData* entity);
// What the entry bar's commits tell the palette (EntEditDlg_ShowEntity with the bar's entity).
// The program installs it at start-up (EntryBar_InstallListener).
EntryBarListener& EntEditDlg_EntryBarListener();
// Clears the palette's collapse sides and expands it; then moves it onto the screen (nonzero)
// or hides it (0).
void EntEditDlg_ResetPlacement(int16_t keepShown);
// The palette while it exists (tests and the pages).
qenEntEditDlgC* EntEditDlg_Palette();
// Forgets the palette whose windows went with the window system (tests).
void EntEditDlg_Forget();
// The control key of the control at a 1-based position of a page ("POINT c3").
std::string EntEditDlg_ControlKeyName(const qenEntEditCtlPage* page, int32_t position);
// The key name of a page kind id; null for the ids that have none.
const char* EntEditDlg_KindKeyName(int32_t kindId);
