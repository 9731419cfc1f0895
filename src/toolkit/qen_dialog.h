// The base of every dialog and floating palette: owns its controls, shows modally (its own
// message loop) or as a modeless palette, routes every event through one dispatch, offers
// typed accessors by control id, keeps its input sets, and its placement and layout by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/qen_user_obj.h"

class qenControl;
class qenEvent;
class qenInputSet;

// Dialog style bits.
constexpr uint32_t kDlgModal = 1;
constexpr uint32_t kDlgNoOwner = 2;
constexpr uint32_t kDlgThinBorder = 4;
constexpr uint32_t kDlgResizable = 8;
constexpr uint32_t kDlgEndOnOutsidePress = 16;
constexpr uint32_t kDlgToolWindow = 67108864;
constexpr uint32_t kDlgSysMenu = 134217728;
constexpr uint32_t kDlgVisible = 1073741824;
constexpr uint32_t kDlgDisabled = 2147483648u;

// Where a dialog that takes picks in the view opens until the user puts it elsewhere (then it
// opens where it was left): at the top right corner of the active drawing window, beside the
// model the picks are made in rather than over it (placement flags of qenDialog::LoadPlacement).
constexpr uint32_t kPlaceBesideView = 0x20000000u | 48u;

// Standard control ids.
enum : int32_t {
    kIdHelp = 90, kIdClose = 91, kIdNo = 92, kIdYes = 93, kIdIgnore = 94, kIdRetry = 95,
    kIdAbort = 96, kIdApply = 97, kIdOk = 98, kIdCancel = 99, kIdDontCare = -1, kIdDialog = 100
};

// The visitor of dialogs, pages and trees.
class qenIter {
public:
    virtual ~qenIter() = default;
    virtual int16_t Begin(int32_t count, void* argument) = 0;
    virtual int16_t Visit(void* item, void* argument) = 0;
    virtual int16_t End(void* argument) = 0;
};

class qenDialog : public qenUserObj {
public:
    qenDialog(qenUserObj* owner, int32_t id, const char* title, const Rect16& client,
              uint32_t style, uint32_t option, const char* iniName);
    // Without owner (qenDialogNoOwner).
    qenDialog(int32_t id, const char* title, const Rect16& client, uint32_t style,
              uint32_t option, const char* iniName);
    ~qenDialog() override;

    int16_t SetSize(Size16 size) override;
    virtual int16_t DoModal();
    virtual void End(int16_t result);
    virtual int16_t Hide();
    virtual qenControl* FindControl(int32_t id);
    virtual qenControl* FindControlByWindow(w32::HWND window);
    virtual qenControl* NextControl(qenControl* control);
    virtual qenControl* NextControlById(int32_t id);
    virtual int16_t ForEachControl(qenIter* iterator, void* argument);
    virtual qenInputSet* FindInputSet(qenControl* control);
    virtual qenInputSet* InputSetOfItem(int32_t id);
    virtual const char* GetIniFileName(char* buffer, int16_t length);
    virtual const char* GetIniSection(char* buffer, int16_t length);
    virtual const char* NextControlKey(uint32_t* counter, char* buffer, int16_t length);
    // The item handler; derived classes override it. The base behaviour is HandleItemBase.
    virtual void HandleItem(int32_t id, qenEvent* event);
    virtual int16_t DumpLayout();
    virtual int16_t ApplyLayout();

    // The dispatch of every event of the dialog and its controls.
    static void DispatchEvent(qenDialog* dialog, int32_t id, qenEvent* event);

    int16_t AddControl(qenControl* control);
    int16_t ControlCount() const { return static_cast<int16_t>(controls_.size()); }
    qenControl* ControlAt(int16_t index) const { return controls_[static_cast<size_t>(index)]; }

    // ---- typed item accessors ----
    int16_t SetItemTextGetOld(int32_t id, const char* text, char* old, int16_t length);
    int16_t SetItemText(int32_t id, const char* text) { return SetItemTextGetOld(id, text, nullptr, 0); }
    int16_t SetItemNumber(int32_t id, double value, int16_t decimals);
    int16_t SetItemFloat(int32_t id, float value, int16_t decimals);
    int16_t SetItemUInt(int32_t id, uint32_t value);
    int16_t SetItemLong(int32_t id, int32_t value);
    int16_t SetItemUInt8(int32_t id, uint32_t value);
    int16_t SetItemInt16(int32_t id, int32_t value);
    int16_t SetItemUInt16(int32_t id, uint32_t value);
    int16_t SetItemAngle(int32_t id, double value, uint32_t flags);
    int16_t SetItemAngleFloat(int32_t id, float value, uint32_t flags);
    int16_t GetItemText(int32_t id, char* buffer, int16_t length);
    int16_t GetItemDouble(int32_t id, double* value);
    int16_t GetItemFloatExpr(int32_t id, float* value);
    int16_t GetItemLong(int32_t id, int32_t* value);
    int16_t GetItemInt32(int32_t id, int32_t* value);
    int16_t GetItemUInt8(int32_t id, uint8_t* value);
    int16_t GetItemInt16(int32_t id, int16_t* value);
    int16_t GetItemAngle(int32_t id, double* value, double* d, double* m, double* s);
    int16_t GetItemAngleFloat(int32_t id, float* value, double* d, double* m, double* s);
    int16_t ShowItem(int32_t id, int16_t show);
    int16_t HideItem(int32_t id) { return ShowItem(id, 0); }
    int16_t EnableItem(int32_t id, int16_t enable);
    int16_t DisableItem(int32_t id) { return EnableItem(id, 0); }
    int16_t SetItemRect(int32_t id, const Rect16& rect);
    int16_t GetItemRect(int32_t id, Rect16* rect);
    int16_t SwapItemRects(int32_t id, int32_t secondId);

    int16_t MessageBox(int16_t kind, const char* text, const char* caption);

    // ---- input sets ----
    int16_t AddInputSet(qenInputSet* set, int16_t activate);
    qenInputSet* GetActiveInputSet();
    void SetActiveInputSet(qenInputSet* set);
    void ActivateInputSetOfItem(int32_t id);
    void ActivateInputSetOfControl(qenControl* control);
    void ActivateNextInputSet();
    int16_t InputSetCount() const { return static_cast<int16_t>(inputSets_.size()); }

    // ---- placement and collapse (dialog_placement.cpp) ----
    void LoadPlacement(uint32_t flags, w32::HWND reference);
    void SavePlacement();
    int16_t PlaceRelative(uint32_t flags, w32::HWND reference);
    void KeepOnScreen();
    int16_t Collapse();
    int16_t Expand();
    int16_t ResizeWithEvents(Size16 size);
    // The base handler's answers to moving (snap) and sizing (limits).
    int16_t SnapMovingRect(Rect16* rect);
    void LimitSizingRect(Rect16* rect, uint32_t edges);
    void RunCollapseMenu();

    // ---- state ----
    int16_t IsOpen() const { return open_; }
    int16_t IsEnded() const { return ended_; }
    int16_t GetResult() const { return result_; }
    uint32_t GetOption() const { return option_; }
    const char* GetIniName() const { return iniName_.empty() ? nullptr : iniName_.c_str(); }
    void SetMenuEntry(int32_t menuId, int32_t item) { menuId_ = menuId, menuItem_ = item; }
    void SetSizeLimits(uint16_t minW, uint16_t minH, uint16_t maxW, uint16_t maxH) {
        minWidth_ = minW, minHeight_ = minH, maxWidth_ = maxW, maxHeight_ = maxH;
    }
    int16_t collapseAllowed = 1;
    int16_t collapsed = 0;
    char lrCollapseMode = 0;
    char tbCollapseMode = 0;
    Rect16 expandedRect{0, 0, -1, -1};

protected:
    // The base item handler (called by the dispatch when the derived handler left an event).
    void HandleItemBase(int32_t id, qenEvent* event);

private:
    void Construct(qenUserObj* owner, const char* title, const Rect16& client, uint32_t style,
                   uint32_t option, const char* iniName);
    void CheckMenuEntry(int16_t check);
    int16_t RunModalLoop();
    int16_t RunInputSets();
    void SetFirstFocus();

    uint32_t option_ = 0;
    int16_t ended_ = 1;
    int16_t result_ = 0;
    int16_t open_ = 0;
    std::vector<qenControl*> controls_;
    std::vector<qenInputSet*> inputSets_;
    qenInputSet* activeInputSet_ = nullptr;
    int16_t inputSetSwitched_ = 0;
    uint16_t minWidth_ = 0, minHeight_ = 0, maxWidth_ = 0, maxHeight_ = 0;
    int32_t menuId_ = 0, menuItem_ = 0;
    std::string iniName_;
};

// The open-dialog list (every dialog whose native window exists; empty slots are null).
const std::vector<qenDialog*>& qenDialog_OpenList();
// The program-wide mouse-button-down flag of the dispatch.
extern int16_t gDialogMouseDown;
void qenDialog_CollapseOthers(qenDialog* except);
void qenDialog_KeepAllOnScreen();
void qenDialog_ShowAllOpen(int16_t show);
// Enables or disables the window of every open modeless dialog (palettes and floating panels;
// a modal dialog that runs keeps its window as it is); the number of dialogs it reached.
int16_t qenDialog_EnableAllOpen(int16_t enable);
// The settings file of the dialogs is computed once per run; tests forget it.
void qenDialog_ResetStatics();
