// The Print Layout dialog: its controls, the sheet arithmetic of its fields and lists, the three
// placement buttons, the preview and the File menu command that runs it.
#include "dialogs/sheets/draw_size_dlg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/document_units.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/selection/select_set.h"
#include "drafting/printer_info.h"
#include "math/point_geometry.h"
#include "platform/w32/gdi.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "prefs/select_prefs_group.h"
#include "shell/app_context.h"
#include "shell/printing.h"
#include "shell/ui_text.h"
#include "shell/win2d.h"
#include "shell/win_fonts.h"
#include "shell/window_table.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"
#include "views/view_class.h"

namespace {

constexpr uint32_t kTabStop = 1u << 28, kGroupStart = 1u << 29;
constexpr uint32_t kRightAligned = 0x2;
constexpr uint32_t kModeTexts[4] = {3532, 3533, 3534, 3535};
constexpr uint32_t kNoListedItem = 2222;
constexpr uint32_t kNoResolutionText = 5063;
constexpr double kUnknown = 1e12;
constexpr int16_t kRedrawStatic = 1000;
// The labels of the sheet's width and height.
constexpr uint32_t kWidthText = 5796, kHeightText = 5797;

Rect16 R(int l, int t, int r, int b) {
    return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

// The main view's window and viewport, the current drawing window and the output state, kept
// while the preview draws through the view and put back on every way out.
class PreviewViewGuard {
public:
    PreviewViewGuard() : view_(gMainView) {
        if (view_) {
            min_ = view_->viewMin;
            max_ = view_->viewMax;
            sx0_ = view_->sMinX;
            sx1_ = view_->sMaxX;
            sy0_ = view_->sMinY;
            sy1_ = view_->sMaxY;
            xScale_ = view_->xScale;
            yScale_ = view_->yScale;
            windowMinZ_ = view_->windowMinZ;
            windowMaxZ_ = view_->windowMaxZ;
            std::copy(&view_->oldViewMin[0][0], &view_->oldViewMin[0][0] + kHistory, oldMin_);
            std::copy(&view_->oldViewMax[0][0], &view_->oldViewMax[0][0] + kHistory, oldMax_);
            historyIndex_ = view_->historyIndex;
            std::copy(view_->askedRegion, view_->askedRegion + 4, askedRegion_);
            std::copy(view_->askedGave, view_->askedGave + 4, askedGave_);
            askedKnown_ = view_->askedKnown;
        }
        currentView_ = gCurrentView;
        if (gAppContext) {
            activeWindow_ = gAppContext->activeWindow;
            printing_ = gAppContext->printing;
            printScale_ = gAppContext->printScale;
        }
    }
    ~PreviewViewGuard() {
        if (view_) {
            view_->viewMin = min_;
            view_->viewMax = max_;
            view_->sMinX = sx0_;
            view_->sMaxX = sx1_;
            view_->sMinY = sy0_;
            view_->sMaxY = sy1_;
            view_->xScale = xScale_;
            view_->yScale = yScale_;
            view_->windowMinZ = windowMinZ_;
            view_->windowMaxZ = windowMaxZ_;
            std::copy(oldMin_, oldMin_ + kHistory, &view_->oldViewMin[0][0]);
            std::copy(oldMax_, oldMax_ + kHistory, &view_->oldViewMax[0][0]);
            view_->historyIndex = historyIndex_;
            std::copy(askedRegion_, askedRegion_ + 4, view_->askedRegion);
            std::copy(askedGave_, askedGave_ + 4, view_->askedGave);
            view_->askedKnown = askedKnown_;
        }
        gCurrentView = currentView_;
        if (gAppContext) {
            gAppContext->activeWindow = activeWindow_;
            gAppContext->printing = printing_;
            gAppContext->printScale = printScale_;
        }
        W2D_SetStdColor(0);
        W2D_SetPen(1, 1, 1);
    }
    PreviewViewGuard(const PreviewViewGuard&) = delete;
    PreviewViewGuard& operator=(const PreviewViewGuard&) = delete;
    void RestorePrinting() const {
        if (gAppContext)
            gAppContext->printing = printing_;
    }

private:
    static constexpr size_t kHistory = 3 * VIEW_HISTORY_SLOTS;
    ViewClass* view_ = nullptr;
    ViewClass* currentView_ = nullptr;
    Pt3D min_, max_;
    int16_t sx0_ = 0, sx1_ = 0, sy0_ = 0, sy1_ = 0;
    double xScale_ = 1, yScale_ = 1, windowMinZ_ = -1, windowMaxZ_ = 1;
    double oldMin_[kHistory] = {}, oldMax_[kHistory] = {};
    uint8_t historyIndex_ = 0;
    double askedRegion_[4] = {}, askedGave_[4] = {};
    bool askedKnown_ = false;
    int16_t activeWindow_ = -1;
    uint8_t printing_ = 0;
    float printScale_ = 1.0f;
};

// A number as the dialog shows it: fixed, at most six decimals, trailing zeros dropped, a dot
// as the decimal point whatever the locale.
std::string NumberText(double value) {
    char text[64] = {};
    const auto r = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, 6);
    std::string s(text, r.ptr);
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    if (s == "-0")
        s = "0";
    return s;
}

}  // namespace

qenDrawSizeDlgC::qenDrawSizeDlgC(WindowPageSetup* pageSetup, uint32_t style, uint32_t flags)
    : qenDialog(kDialogId, Menu_Text(4238).c_str(), R(0, 0, 510, 302), flags, style,
                "Print Layout"),
      pageSetup_(pageSetup) {
    if (pageSetup_)
        saved_ = *pageSetup_;
    LoadPlacement(0x10000000u, nullptr);

    auto text = [&](int32_t id, uint32_t flags, const std::string& label, const Rect16& r) {
        AddControl(new qenTextControl(this, id, flags, label.c_str(), r));
    };
    auto edit = [&](int32_t id, const Rect16& r) {
        AddControl(new qenEditControl(this, id, kTabStop | kGroupStart, "", r));
    };
    auto list = [&](int32_t id, const Rect16& r) {
        AddControl(new qenDropDownControl(this, id, kTabStop | kGroupStart, r, nullptr, 0, 0));
    };
    auto check = [&](int32_t id, uint32_t label, const Rect16& r) {
        AddControl(new qenCheckBtnControl(this, id, kTabStop | kGroupStart,
                                          Menu_Text(label).c_str(), r));
    };
    auto push = [&](int32_t id, uint32_t flags, uint32_t label, const Rect16& r) {
        AddControl(new qenPushBtnControl(this, id, flags, Menu_Text(label).c_str(), r));
    };

    AddControl(new qenGroupControl(this, 0, 0, Menu_Text(2219).c_str(), R(6, 4, 170, 46)));
    list(kModeList, R(12, 20, 164, 140));
    AddControl(new qenGroupControl(this, 0, 0, Menu_Text(2218).c_str(), R(6, 50, 170, 196)));
    list(kSizeList, R(12, 66, 164, 220));
    text(kWidthLabel, kRightAligned, Menu_Text(kWidthText), R(12, 93, 58, 106));
    edit(kWidthField, R(62, 90, 122, 108));
    text(kWidthUnit, 0, Menu_Text(2217), R(126, 93, 166, 106));
    text(kHeightLabel, kRightAligned, Menu_Text(kHeightText), R(12, 115, 58, 128));
    edit(kHeightField, R(62, 112, 122, 130));
    text(kHeightUnit, 0, Menu_Text(2217), R(126, 115, 166, 128));
    AddControl(new qenBoxControl(this, 0, 0, R(12, 135, 164, 136)));
    text(kPagesLabel, 0, Menu_Text(1827), R(12, 145, 46, 158));
    text(kDownLabel, kRightAligned, Menu_Text(2215), R(46, 145, 76, 158));
    edit(kDownField, R(78, 142, 100, 160));
    text(kAcrossLabel, kRightAligned, Menu_Text(2216), R(102, 145, 138, 158));
    edit(kAcrossField, R(140, 142, 164, 160));
    text(kOverlapLabel, kRightAligned, Menu_Text(2214), R(12, 169, 72, 182));
    edit(kOverlapField, R(76, 166, 122, 184));
    text(kOverlapUnit, 0, Menu_Text(2217), R(126, 169, 166, 182));
    AddControl(new qenGroupControl(this, 0, 0, Menu_Text(873).c_str(), R(6, 200, 170, 240)));
    list(kScaleList, R(12, 216, 100, 360));
    edit(kScaleField, R(104, 216, 164, 234));
    AddControl(new qenGroupControl(this, 0, 0, Menu_Text(2211).c_str(), R(174, 4, 404, 240)));
    check(kPreviewModel, 2212, R(180, 219, 398, 235));
    check(kShowPages, 2213, R(118, 250, 330, 266));
    push(kIdOk, 0x1, 128, R(412, 8, 502, 30));
    push(kIdCancel, 0, 129, R(412, 36, 502, 58));
    push(kFitSheet, 0, 2208, R(412, 82, 502, 104));
    push(kFitScale, 0, 2209, R(412, 110, 502, 132));
    push(kCentre, 0, 4999, R(412, 138, 502, 160));
    check(kSelectionExtents, 2210, R(412, 166, 504, 196));
    push(kPrintSetup, 0, 1712, R(6, 246, 110, 268));
    AddControl(new qenCheckBtnControl(this, kPrinterDpi, kTabStop | kGroupStart,
                                      "Use Printer DPI", R(6, 276, 150, 292)));
    text(kResolutionText, 0, std::string(), R(156, 278, 504, 292));
}

qenDrawSizeDlgC::~qenDrawSizeDlgC() { SavePlacement(); }

bool qenDrawSizeDlgC::IsValid() const {
    return sheetWidth > 0 && pagesAcross > 0 && sheetHeight > 0 && pagesDown > 0 &&
           overlap >= 0 && scale > 0.00001 && std::isfinite(sheetWidth) &&
           std::isfinite(sheetHeight) && std::isfinite(overlap) && std::isfinite(scale);
}

bool qenDrawSizeDlgC::ExtentsKnown() const {
    return extentsMin.x != kUnknown && extentsMax.x != kUnknown && extentsMin.x <= extentsMax.x;
}

double qenDrawSizeDlgC::ToInches(double shown) const { return UnitsToInches(shown, unit_); }
double qenDrawSizeDlgC::FromInches(double inches) const { return InchesToUnits(inches, unit_); }

void qenDrawSizeDlgC::ShowNumber(int32_t id, double value) {
    if (qenControl* c = FindControl(id))
        c->SetTextByProgram(NumberText(value).c_str());
}

int16_t qenDrawSizeDlgC::SelectedIndex(int32_t id, char* text, int16_t length) {
    auto* list = dynamic_cast<qenDropDownControl*>(FindControl(id));
    int16_t index = -1;
    if (text && length > 0)
        text[0] = '\0';
    if (!list || !list->GetSelectedIndex(&index, text, length))
        return -1;
    return index;
}

void qenDrawSizeDlgC::InvalidatePreview() {
    Win_InvalidateRect(GetSysObj(), R(kPreviewLeft, kPreviewTop, kPreviewRight, kPreviewBottom), 1);
}

void qenDrawSizeDlgC::RedrawView() { ViewClass::HandleViewCommand(nullptr, kRedrawStatic); }

// ---- the show step and the loaded values -----------------------------------------------------

void qenDrawSizeDlgC::ShowStep() {
    const PrinterPageInfo& page = PrinterInfo_Page();
    unit_ = gPrefsStore && gPrefsStore->UnitGroup()->IsMetric() ? kUnitMillimeters : kUnitInches;
    if (page.resolutionX > 0 && pageSetup_) {
        scale = pageSetup_->GetScale();
        overlap = pageSetup_->overlap;
        auto* modes = dynamic_cast<qenDropDownControl*>(FindControl(kModeList));
        if (modes) {
            modes->ResetList();
            for (uint32_t t : kModeTexts)
                modes->Add(Menu_Text(t).c_str());
            const int32_t mode = pageSetup_->layoutMode;
            if (mode < 0 || mode > 3 || !modes->SetSelection(static_cast<int16_t>(mode)))
                modes->SetSelection(0);
        }
        ApplyMode(true);
        LoadValues();
        if (auto* scales = dynamic_cast<qenDropDownControl*>(FindControl(kScaleList))) {
            scales->ResetList();
            scales->Add(Menu_Text(kNoListedItem).c_str());
            for (const DrawScale& s : DrawScale_List())
                scales->Add(s.name.c_str());
        }
        ShowNumber(kScaleField, scale);
        SelectScaleItem();
        scaleIndex = -1;  // the show step applies the item whatever it is
        if (!ApplyScaleSelection())
            InvalidatePreview();
        const bool anySelected = Select_Count(0) > 0;
        if (auto* box = dynamic_cast<qenCheckBtnControl*>(FindControl(kPreviewModel)))
            box->SetCheck(pageSetup_->PreviewModel() ? 1 : 0);
        if (auto* box = dynamic_cast<qenCheckBtnControl*>(FindControl(kSelectionExtents)))
            box->SetCheck(pageSetup_->SelectionExtents() && anySelected ? 1 : 0);
        EnableItem(kSelectionExtents, anySelected ? 1 : 0);
        if (auto* box = dynamic_cast<qenCheckBtnControl*>(FindControl(kShowPages)))
            box->SetCheck(pageSetup_->ShowPages() ? 1 : 0);
        UpdateExtents();
        KeepModelOnSheet();
    } else {
        for (int32_t id : {kModeList, kSizeList, kScaleList, kPreviewModel, kSelectionExtents,
                           kShowPages, kWidthField, kHeightField, kDownField, kAcrossField,
                           kOverlapField, kScaleField, kCentre, kFitSheet, kFitScale})
            EnableItem(id, 0);
    }
    if (auto* box = dynamic_cast<qenCheckBtnControl*>(FindControl(kPrinterDpi)))
        box->SetCheck(PrintLayout_UsePrinterResolution() ? 1 : 0);
}

void qenDrawSizeDlgC::LoadValues() {
    char unitName[16] = {};
    GetUnitName(unit_, 2, unitName, sizeof unitName, 1);
    for (int32_t id : {kWidthUnit, kHeightUnit, kOverlapUnit})
        SetItemText(id, unitName);
    writingOverlap_ = true;
    ShowNumber(kOverlapField, FromInches(overlap));
    writingOverlap_ = false;
    if (auto* sizes = dynamic_cast<qenDropDownControl*>(FindControl(kSizeList))) {
        sizes->ResetList();
        sizes->Add(Menu_Text(kNoListedItem).c_str());
        for (const std::string& name : DrawSize_ListNames(Metric()))
            sizes->Add(name.c_str());
    }
    widthFromPages = pageSetup_->GetSheetWidth(false) <= 0 ? 1 : 0;
    sheetWidth = pageSetup_->GetSheetWidth(true);
    heightFromPages = pageSetup_->GetSheetHeight(false) <= 0 ? 1 : 0;
    sheetHeight = pageSetup_->GetSheetHeight(true);
    ShowNumber(kWidthField, FromInches(sheetWidth));
    ShowNumber(kHeightField, FromInches(sheetHeight));
    int16_t down = 0, across = 0;
    if (PrintLayout_PageCounts(&down, &across, nullptr, nullptr, sheetWidth, sheetHeight, overlap,
                               0)) {
        // One printer page is one page whatever sheet the record held before.
        pagesAcross = modeIndex == 0 ? 1 : across;
        pagesDown = modeIndex == 0 ? 1 : down;
        if (qenControl* c = FindControl(kAcrossField))
            c->SetIntText(pagesAcross);
        if (qenControl* c = FindControl(kDownField))
            c->SetIntText(pagesDown);
    }
    SelectSizeByDimensions();
    RecomputeWidth();
    RecomputeHeight();
    InvalidatePreview();
}

// ---- the two axes and the write -----------------------------------------------------------------

void qenDrawSizeDlgC::RecomputeWidth() {
    if (IsValid()) {
        if (widthFromPages) {
            const double margin = pagesAcross != 1 ? overlap : 0.0;
            double h = 0, w = 0;
            if (PrintLayout_PrintableSize(&h, &w, margin, 1.0)) {
                sheetWidth = pagesAcross * w;
                if (sizeRowsShown_) {
                    SelectSizeByDimensions();
                    ShowNumber(kWidthField, FromInches(sheetWidth));
                }
            }
        } else {
            int16_t down = 0, across = 0;
            if (PrintLayout_PageCounts(&down, &across, nullptr, nullptr, sheetWidth, sheetHeight,
                                       overlap, 0)) {
                pagesAcross = across;
                if (pageRowsShown_)
                    if (qenControl* c = FindControl(kAcrossField))
                        c->SetIntText(pagesAcross);
            }
        }
        WriteToPageSetup();
    }
    EnableItem(kWidthLabel, widthFromPages ? 0 : 1);
    EnableItem(kAcrossLabel, widthFromPages ? 1 : 0);
}

void qenDrawSizeDlgC::RecomputeHeight() {
    if (IsValid()) {
        if (heightFromPages) {
            const double margin = pagesDown != 1 ? overlap : 0.0;
            double h = 0, w = 0;
            if (PrintLayout_PrintableSize(&h, &w, margin, 1.0)) {
                sheetHeight = pagesDown * h;
                if (sizeRowsShown_) {
                    SelectSizeByDimensions();
                    ShowNumber(kHeightField, FromInches(sheetHeight));
                }
            }
        } else {
            int16_t down = 0, across = 0;
            if (PrintLayout_PageCounts(&down, &across, nullptr, nullptr, sheetWidth, sheetHeight,
                                       overlap, 0)) {
                pagesDown = down;
                if (pageRowsShown_)
                    if (qenControl* c = FindControl(kDownField))
                        c->SetIntText(pagesDown);
            }
        }
        WriteToPageSetup();
    }
    EnableItem(kHeightLabel, heightFromPages ? 0 : 1);
    EnableItem(kDownLabel, heightFromPages ? 1 : 0);
}

void qenDrawSizeDlgC::WriteToPageSetup() {
    if (!IsValid() || !pageSetup_)
        return;
    const int16_t mode = SelectedIndex(kModeList);
    if (mode >= 0)
        pageSetup_->layoutMode = mode;
    char name[64] = {};
    if (SelectedIndex(kSizeList, name, sizeof name) >= 0)
        pageSetup_->factor = DrawSize_CodeOf(name, Metric());
    pageSetup_->SetSheetWidth(widthFromPages ? -sheetWidth : sheetWidth);
    pageSetup_->SetSheetHeight(heightFromPages ? -sheetHeight : sheetHeight);
    pageSetup_->overlap = overlap;
    pageSetup_->SetScale(scale);
    // The page arithmetic of the windows takes a sheet of several pages from the counts.
    pageSetup_->switches[1] = pagesAcross > 1 || pagesDown > 1 ? 1 : 0;
    if (pageSetup_->ShowPages())
        RedrawView();
    InvalidatePreview();
}

// ---- the lists --------------------------------------------------------------------------------------

void qenDrawSizeDlgC::ApplyMode(bool force) {
    const int16_t index = SelectedIndex(kModeList);
    if (!force && index == modeIndex)
        return;
    modeIndex = index;
    switch (index) {
    case 0:
        widthFromPages = heightFromPages = 1;
        if (pagesAcross != 1)
            if (qenControl* c = FindControl(kAcrossField))
                c->SetIntText(1);
        if (pagesDown != 1)
            if (qenControl* c = FindControl(kDownField))
                c->SetIntText(1);
        pagesAcross = pagesDown = 1;
        break;
    case 1:
        widthFromPages = heightFromPages = 0;
        break;
    case 2: widthFromPages = heightFromPages = 1; break;
    default: break;
    }
    sizeRowsShown_ = index == 1 || index == 3;
    pageRowsShown_ = index == 2 || index == 3;
    const int16_t sizes = sizeRowsShown_ ? 1 : 0, pages = pageRowsShown_ ? 1 : 0;
    for (int32_t id = kSizeList; id <= kHeightUnit; ++id)
        ShowItem(id, sizes);
    for (int32_t id = kPagesLabel; id <= kOverlapUnit; ++id)
        ShowItem(id, pages);
    ShowItem(kFitSheet, index == 3 ? 1 : 0);
    if (index == 1)
        ApplySizeSelection(true);
    RecomputeWidth();
    RecomputeHeight();
    KeepModelOnSheet();
}

void qenDrawSizeDlgC::ApplySizeSelection(bool force) {
    char name[128] = {};
    const int16_t index = SelectedIndex(kSizeList, name, sizeof name);
    if (!force && index == sizeIndex)
        return;
    sizeIndex = index;
    if (index > 0) {
        double w = 0, h = 0;
        if (DrawSize_ReadNamed(name, &w, &h)) {
            sheetWidth = Metric() ? UnitsToInches(w, kUnitMillimeters) : w;
            sheetHeight = Metric() ? UnitsToInches(h, kUnitMillimeters) : h;
        }
    }
    widthFromPages = heightFromPages = 0;
    ShowNumber(kWidthField, FromInches(sheetWidth));
    ShowNumber(kHeightField, FromInches(sheetHeight));
    RecomputeWidth();
    RecomputeHeight();
    WriteToPageSetup();
    KeepModelOnSheet();
}

void qenDrawSizeDlgC::SelectSizeByDimensions() {
    auto* sizes = dynamic_cast<qenDropDownControl*>(FindControl(kSizeList));
    if (!sizes)
        return;
    const std::string name = DrawSize_SelectByDimensions(sheetWidth, sheetHeight, Metric());
    if (name.empty() || !sizes->SelectByText(name.c_str()))
        sizes->SetSelection(0);
}

void qenDrawSizeDlgC::SelectScaleItem() {
    scaleIndex = DrawScale_FindIndex(scale);
    auto* scales = dynamic_cast<qenDropDownControl*>(FindControl(kScaleList));
    if (scales && !scales->SetSelection(static_cast<int16_t>(scaleIndex)))
        scales->SetSelection(0);
}

bool qenDrawSizeDlgC::ApplyScaleSelection() {
    const int16_t index = SelectedIndex(kScaleList);
    if (index == scaleIndex)
        return false;
    scaleIndex = index;
    bool applied = false;
    if (index > 0) {
        const std::vector<DrawScale> scales = DrawScale_List();
        if (static_cast<size_t>(index) <= scales.size()) {
            scale = scales[static_cast<size_t>(index) - 1].value;
            ShowNumber(kScaleField, scale);
            applied = true;
        }
    }
    WriteToPageSetup();
    KeepModelOnSheet();
    return applied;
}

// ---- typing ---------------------------------------------------------------------------------------

void qenDrawSizeDlgC::WidthTyped() {
    double value = 0;
    if (FindControl(kWidthField)->GetDouble(&value)) {
        sheetWidth = ToInches(value);
        widthFromPages = 0;
        RecomputeWidth();
    } else {
        sheetWidth = 0;
    }
    SelectSizeByDimensions();
    sizeIndex = SelectedIndex(kSizeList);
}

void qenDrawSizeDlgC::HeightTyped() {
    double value = 0;
    if (FindControl(kHeightField)->GetDouble(&value)) {
        sheetHeight = ToInches(value);
        heightFromPages = 0;
        RecomputeHeight();
    } else {
        sheetHeight = 0;
    }
    SelectSizeByDimensions();
    sizeIndex = SelectedIndex(kSizeList);
}

void qenDrawSizeDlgC::PagesTyped(bool across) {
    sizeIndex = 0;
    if (auto* sizes = dynamic_cast<qenDropDownControl*>(FindControl(kSizeList)))
        sizes->SetSelection(0);
    int32_t value = 0;
    const bool number = FindControl(across ? kAcrossField : kDownField)->GetInt32(&value) &&
                        value > 0;
    if (across) {
        pagesAcross = number ? value : 0;
        if (number) {
            widthFromPages = 1;
            RecomputeWidth();
        }
    } else {
        pagesDown = number ? value : 0;
        if (number) {
            heightFromPages = 1;
            RecomputeHeight();
        }
    }
}

void qenDrawSizeDlgC::OverlapTyped() {
    if (writingOverlap_)
        return;
    double value = 0;
    if (!FindControl(kOverlapField)->GetDouble(&value)) {
        overlap = -1;
        return;
    }
    const double limit = Metric() ? 20.0 : 0.75;
    if (value > limit) {
        writingOverlap_ = true;
        ShowNumber(kOverlapField, limit);
        writingOverlap_ = false;
        value = limit;
    }
    overlap = ToInches(value);
    RecomputeHeight();
    RecomputeWidth();
}

void qenDrawSizeDlgC::ScaleTyped() {
    double value = 0;
    if (!FindControl(kScaleField)->GetDouble(&value)) {
        scale = -1;
        return;
    }
    scale = value;
    SelectScaleItem();
    WriteToPageSetup();
    KeepModelOnSheet();
}

// ---- check boxes, extents and placement ------------------------------------------------------

void qenDrawSizeDlgC::CheckClicked(int32_t id) {
    auto* box = dynamic_cast<qenCheckBtnControl*>(FindControl(id));
    if (!box)
        return;
    const int16_t state = box->IsChecked() ? 1 : 0;
    if (id == kPrinterDpi) {
        PrintLayout_SetUsePrinterResolution(state);
        return;
    }
    if (!pageSetup_)
        return;
    if (id == kPreviewModel && state != pageSetup_->switches[2]) {
        pageSetup_->switches[2] = state;
        InvalidatePreview();
    } else if (id == kSelectionExtents && state != pageSetup_->switches[3]) {
        pageSetup_->switches[3] = state;
        UpdateExtents();
        WriteToPageSetup();
    } else if (id == kShowPages && state != pageSetup_->switches[0]) {
        pageSetup_->switches[0] = state;
        RedrawView();
        InvalidatePreview();
    }
}

void qenDrawSizeDlgC::UpdateExtents() {
    const bool selected = pageSetup_ && pageSetup_->SelectionExtents();
    ComputeDocumentExtents(selected ? 4 : 2, &extentsMin.x, &extentsMin.y, &extentsMin.z,
                           &extentsMax.x, &extentsMax.y, &extentsMax.z, 0);
    const int16_t known = ExtentsKnown() ? 1 : 0;
    for (int32_t id : {kCentre, kFitSheet, kFitScale})
        EnableItem(id, known);
    InvalidatePreview();
}

bool qenDrawSizeDlgC::GrownBox(Pt3D* lo, Pt3D* hi) const {
    if (!ExtentsKnown())
        return false;
    Pt3DLerp(1.02, &extentsMax, &extentsMin, lo);
    Pt3DLerp(1.02, &extentsMin, &extentsMax, hi);
    return std::fabs(hi->x - lo->x) >= 1e-6 && std::fabs(hi->y - lo->y) >= 1e-6;
}

void qenDrawSizeDlgC::Centre() {
    if (!pageSetup_ || !ExtentsKnown())
        return;
    // A scale being typed that is no number yet: the one the window uses.
    const double s = scale > 0.00001 ? scale : pageSetup_->GetScale();
    Pt3D origin = pageSetup_->origin;
    if (!PrintLayout_CentreOrigin(&origin, sheetWidth, sheetHeight, s, extentsMin, extentsMax))
        return;
    pageSetup_->origin.x = origin.x;
    pageSetup_->origin.y = origin.y;
    if (pageSetup_->ShowPages())
        RedrawView();
    InvalidatePreview();
}

void qenDrawSizeDlgC::KeepModelOnSheet() {
    Pt3D lo, hi;
    if (!pageSetup_ || !GrownBox(&lo, &hi))
        return;
    const double s = scale > 0.00001 ? scale : pageSetup_->GetScale();
    if (!(s > 0.00001) || !(sheetWidth > 0) || !(sheetHeight > 0))
        return;
    const Pt3D& o = pageSetup_->origin;
    const double w = sheetWidth / s, h = sheetHeight / s;
    if (lo.x >= o.x && lo.y >= o.y && hi.x <= o.x + w && hi.y <= o.y + h)
        return;
    Centre();
}

void qenDrawSizeDlgC::FitSheet() {
    Pt3D lo, hi;
    if (!pageSetup_ || !GrownBox(&lo, &hi))
        return;
    const double s = scale > 0.00001 ? scale : pageSetup_->GetScale();
    pageSetup_->origin.x = lo.x;
    pageSetup_->origin.y = lo.y;
    sheetWidth = s * (hi.x - lo.x);
    sheetHeight = s * (hi.y - lo.y);
    widthFromPages = heightFromPages = 0;
    sizeIndex = 0;
    if (auto* sizes = dynamic_cast<qenDropDownControl*>(FindControl(kSizeList)))
        sizes->SetSelection(0);
    ShowNumber(kWidthField, FromInches(sheetWidth));
    ShowNumber(kHeightField, FromInches(sheetHeight));
    RecomputeWidth();
    RecomputeHeight();
    WriteToPageSetup();
}

void qenDrawSizeDlgC::FitScale() {
    if (!pageSetup_ || !ExtentsKnown())
        return;
    double s = 0;
    Pt3D origin = pageSetup_->origin;
    if (!PrintLayout_FitScale(&s, &origin, sheetWidth, sheetHeight, extentsMin, extentsMax) ||
        !(s > 0) || !std::isfinite(s))
        return;
    pageSetup_->origin.x = origin.x;
    pageSetup_->origin.y = origin.y;
    scale = s;
    ShowNumber(kScaleField, scale);
    SelectScaleItem();
    WriteToPageSetup();
    InvalidatePreview();
}

void qenDrawSizeDlgC::PrintSetup() {
    Disable();
    if (PRN_PrintSetupDialog(GetSysObj())) {
        PrinterInfo_Update();
        RecomputeHeight();
        RecomputeWidth();
        InvalidatePreview();
    }
    Enable(1);
}

// ---- the preview ----------------------------------------------------------------------------------

void qenDrawSizeDlgC::PaintPreview() {
    if (!gCurrentPageSetup || !pageSetup_)
        return;
    const qenColorPrefsGroup* colours = gPrefsStore ? gPrefsStore->ColorGroup() : nullptr;
    RGB8 background(255, 255, 255), foreground(0, 0, 0);
    if (colours && colours->GetBackground())
        background = *colours->GetBackground();
    if (colours && colours->GetForeground())
        foreground = *colours->GetForeground();
    w32::HDC dc = W2D_GetTargetDC();
    if (!dc)
        return;
    const int l = kPreviewLeft, t = kPreviewTop, r = kPreviewRight, b = kPreviewBottom;
    const int32_t dpi = PrinterInfo_Page().resolutionX;
    if (dpi < 1) {
        W2D_SetColor(&background);
        W2D_FillRect(2, l, t, r, b, 0);
        const std::string message = Menu_Text(kNoResolutionText);
        W2D_SelectAppFont();
        int16_t height = 0;
        const int16_t width = W2D_GetTextExtent(message.c_str(), &height);
        W2D_SetColor(&foreground);
        W2D_SetTextBackColor(nullptr, &background);
        W2D_TextOut(static_cast<int16_t>((l + r - width) / 2),
                    static_cast<int16_t>((t + b) / 2 + height / 2), message.c_str());
        return;
    }
    char text[80];
    std::snprintf(text, sizeof text, "Current printer resolution is %d dpi", static_cast<int>(dpi));
    char shown[80] = {};
    GetItemText(kResolutionText, shown, sizeof shown);
    if (std::string(shown) != text)
        SetItemText(kResolutionText, text);

    W2D_SetColor(&background);
    W2D_FillRect(2, l, t, r, b, 0);
    if (!gMainView)
        return;
    // The sheet's box over the model, with the model's extents when they are known.
    double W = 0, H = 0;
    pageSetup_->GetPageSize(&W, &H, pageSetup_->GetScale());
    Pt3D lo(pageSetup_->origin.x, pageSetup_->origin.y, 0);
    Pt3D hi(lo.x + W, lo.y + H, 0);
    const bool known = ExtentsKnown();
    if (known) {
        lo.x = std::min(lo.x, extentsMin.x);
        lo.y = std::min(lo.y, extentsMin.y);
        hi.x = std::max(hi.x, extentsMax.x);
        hi.y = std::max(hi.y, extentsMax.y);
    }
    Pt3D glo, ghi;
    Pt3DLerp(1.04, &hi, &lo, &glo);
    Pt3DLerp(1.04, &lo, &hi, &ghi);
    if (!std::isfinite(glo.x) || !std::isfinite(glo.y) || !std::isfinite(ghi.x) ||
        !std::isfinite(ghi.y))
        return;

    w32::IntersectClipRect(dc, l, t, r, b);
    {
        PreviewViewGuard guard;
        ViewClass* view = gMainView;
        view->SetPixelRect(static_cast<int16_t>(l), static_cast<int16_t>(t),
                           static_cast<int16_t>(r), static_cast<int16_t>(b));
        view->SetViewWindow(glo.x, glo.y, view->viewMin.z, ghi.x, ghi.y, view->viewMax.z);
        gCurrentView = view;
        if (gAppContext) {
            gAppContext->activeWindow = -1;
            gAppContext->printScale = 1.0f;
        }
        if (pageSetup_->PreviewModel()) {
            // Drawn as output: the plain 2D pass into this dialog, not the window's OpenGL.
            if (gAppContext)
                gAppContext->printing = 1;
            W2D_SetTextBackColor(nullptr, &background);
            ViewClass::DrawView(view, 1, 0, 0, nullptr);
            gCurrentView = view;
            guard.RestorePrinting();
        } else if (known) {
            RGB8 select(255, 0, 0);
            if (gPrefsStore)
                select = gPrefsStore->SelectGroup()->GetSelectColor();
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            view->WorldToPixelF(extentsMin.x, extentsMin.y, 0, &x0, &y0);
            view->WorldToPixelF(extentsMax.x, extentsMax.y, 0, &x1, &y1);
            W2D_SetColor(&select);
            W2D_FillRect(5, static_cast<int16_t>(std::lround(std::min(x0, x1))),
                         static_cast<int16_t>(std::lround(std::min(y0, y1))),
                         static_cast<int16_t>(std::lround(std::max(x0, x1)) + 1),
                         static_cast<int16_t>(std::lround(std::max(y0, y1)) + 1), 0);
        }
        view->DrawPageFrame(1);
    }
    w32::SelectClipRgn(dc, nullptr);
}

// ---- dispatch ---------------------------------------------------------------------------------------

void qenDrawSizeDlgC::End(int16_t result) {
    if (result == 0 && !ended_ && pageSetup_) {
        // Cancel, the close box, a press outside and a missing printer: the record as it was.
        *pageSetup_ = saved_;
        RedrawView();
    }
    ended_ = true;
    qenDialog::End(result);
}

void qenDrawSizeDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    const int16_t reason = event->reason;
    bool handled = false;
    if (id == kDialogId && event->group == kEvGroupDlg) {
        if (reason == kEvDlgShown) {
            if (!PrinterInfo_Update()) {
                End(0);
                event->handled = 1;
                return;
            }
            ShowStep();
        } else if (reason == kEvDlgPaint) {
            PaintPreview();
            handled = true;
        }
    } else if (reason == kEvSelChange) {
        if (id == kModeList) {
            ApplyMode(false);
            WriteToPageSetup();
            handled = true;
        } else if (id == kSizeList) {
            ApplySizeSelection(false);
        } else if (id == kScaleList) {
            ApplyScaleSelection();
        }
    } else if (reason == kEvTextChange) {
        qenControl* field = FindControl(id);
        const bool typed = field && !field->IsChanged();
        switch (id) {
        case kWidthField:
            if (typed)
                WidthTyped();
            break;
        case kHeightField:
            if (typed)
                HeightTyped();
            break;
        case kDownField:
            if (typed)
                PagesTyped(false);
            break;
        case kAcrossField:
            if (typed)
                PagesTyped(true);
            break;
        case kOverlapField: OverlapTyped(); break;
        case kScaleField:
            if (typed)
                ScaleTyped();
            break;
        default: break;
        }
    } else if (reason == kEvCheckClicked &&
               (id == kPreviewModel || id == kSelectionExtents || id == kShowPages ||
                id == kPrinterDpi)) {
        CheckClicked(id);
    } else if (reason == kEvPushed) {
        handled = true;
        switch (id) {
        case kIdOk: End(1); break;
        case kIdCancel: End(0); break;
        case kCentre: Centre(); break;
        case kFitSheet: FitSheet(); break;
        case kFitScale: FitScale(); break;
        case kPrintSetup: PrintSetup(); break;
        default: handled = false; break;
        }
    }
    if (handled)
        event->handled = 1;
    else
        qenDialog::HandleItem(id, event);
    EnableItem(kIdOk, IsValid() ? 1 : 0);
}

// ---- the File menu command -----------------------------------------------------------------------

int16_t DrawSizeDlg_Run() {
    DrawWindow* window = nullptr;
    if (!GetCurrentWindow(&window) || !window)
        return 0;
    WindowPageSetup* setup = &window->pageSetup;
    WindowPageSetup* before = gCurrentPageSetup;
    gCurrentPageSetup = setup;  // the page arithmetic reads the window being laid out
    int16_t result = 0;
    {
        qenDrawSizeDlgC dialog(setup, 0, 1);
        result = dialog.DoModal();
    }
    gCurrentPageSetup = before;
    if (result)
        SetDocumentModified(true);
    return result;
}
