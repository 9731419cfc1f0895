// The Design Explorer palette: a resizable tool palette whose tab control holds the feature tree
// page and the layer manager page, its command with the common palette
// codes, and the refreshes that other palettes following the document share with it.
#pragma once

#include <cstdint>

#include "toolkit/qen_dialog.h"

class qenCtlPage;
class qenDELayerMgrCtlPgC;
class qenDEObjectsCtlPgC;
class qenEvent;
class qenTabPgMgrControl;

// Page ids of the palette's tabs.
constexpr int32_t kDEFeatureTreePage = 1;
constexpr int32_t kDELayerManagerPage = 2;

class qenDesignExplorerDlgC : public qenDialog {
public:
    static constexpr int32_t kTabControlId = 1;
    static constexpr int16_t kMinWidth = 125, kMinHeight = 150;

    qenDesignExplorerDlgC(uint32_t style, uint32_t flags);
    // Writes "CurTab" (the current page's fixed English word) and the placement.
    ~qenDesignExplorerDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;

    // The page with the id (0: the first page); null without a tab control or such a page.
    qenCtlPage* GetPage(int32_t pageId) const;
    // Selects the page and its tab (0: the first page); false when there is no such page.
    bool SelectTab(int32_t pageId);
    // The tab control at (5, 5, width - 10, height - 10); every page is fitted to its display
    // rectangle.
    void LayoutPages(int16_t width, int16_t height);

    qenTabPgMgrControl* Tabs() const { return tabs_; }
    qenDEObjectsCtlPgC* FeatureTreePage() const { return featurePage_; }
    qenDELayerMgrCtlPgC* LayerPage() const { return layerPage_; }
    int32_t ContentWidth() const { return contentWidth_; }
    int32_t ContentHeight() const { return contentHeight_; }

private:
    void OnShown();
    // The display rectangle of the tab control (where pages lie), in the palette's client area.
    bool DisplayRect(Rect16* rect) const;

    int32_t contentWidth_ = 250;
    int32_t contentHeight_ = 300;
    qenTabPgMgrControl* tabs_ = nullptr;
    qenDEObjectsCtlPgC* featurePage_ = nullptr;
    qenDELayerMgrCtlPgC* layerPage_ = nullptr;
};

// The palette while it exists.
qenDesignExplorerDlgC* DesignExplorer_Palette();
// Forgets the palette and its feature tree page without destroying them (tests, after their
// windows went with the window system).
void DesignExplorer_Forget();

// The palette's command; answers 1 when afterwards the palette exists and is shown, else -1.
// -2 toggles, 1 shows (made when missing) and then selects the page when it is not 0, -6 makes
// it without showing it, -1 hides, 0 destroys, -3 only answers, -4 and -5 enable and disable
// its window, 99 shows it at start-up when "DisplayAtStartup" says so (raising the break flag),
// 100 records whether it is shown.
int16_t DesignExplorer_Command(int16_t command, int32_t pageId);
// Layer > Layer Manager (Ctrl+L): shows the palette on the layer page, or hides it when it
// already shows that page; answers as DesignExplorer_Command.
int16_t DesignExplorer_ToggleLayerPage();
// The page (made hidden, or shown on its tab when show is set); null when there is none.
qenCtlPage* DesignExplorer_GetPage(int32_t pageId, int16_t show);
// Puts the palette back at its stored place: keep 1 keeps it on the screen, 0 hides it.
void DesignExplorer_ResetPlacement(int16_t keep);

// Rebuilds the pages of the palette when it exists (after a file was opened or imported).
void DesignExplorer_RefreshAll();
// Refreshes the equations palette from the model: mode 2 selects the row named like the first
// highlighted entity (clearing the selection when none matches), any other mode reloads the
// rows keeping the selection. 0 without a palette.
int16_t EquationDlg_Update(int16_t mode);
// How often each was called (status and tests).
struct PaletteRefreshCounts {
    int32_t explorer = 0;
    int32_t equations = 0;
};
const PaletteRefreshCounts& Palette_RefreshCounts();
void Palette_ResetRefreshCounts();
