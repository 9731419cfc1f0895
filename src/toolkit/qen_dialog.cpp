// The dialog base: construction, showing, the modal loops, the event dispatch, the base item
// handler, lookups, typed item accessors and input sets.
#include "toolkit/qen_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/hover_tips.h"
#include "shell/menu_marks.h"
#include "shell/program_flags.h"
#include "toolkit/context_menus.h"
#include "toolkit/dialog_class.h"
#include "toolkit/docked_windows.h"
#include "toolkit/native_controls.h"
#include "toolkit/popup_menu.h"
#include "toolkit/qen_control.h"
#include "toolkit/qen_event.h"
#include "toolkit/qen_input_set.h"

int16_t gDialogMouseDown = 0;

namespace {

std::vector<qenDialog*> gOpenDialogs;
std::string gIniFilePath;
char gSectionScratch[64];
char gKeyScratch[32];

void Enter(qenDialog* d) {
    for (auto& slot : gOpenDialogs)
        if (!slot) {
            slot = d;
            return;
        }
    gOpenDialogs.push_back(d);
}

void Leave(qenDialog* d) {
    for (auto& slot : gOpenDialogs)
        if (slot == d)
            slot = nullptr;
}

bool SkipsFocus(int16_t kind) {
    return kind == kObjText || kind == kObjGroupBox || kind == kObjBox || kind == kObjBitmap ||
           kind == kObjAnimate || kind == kObjProgress;
}

bool QuitReachedOrBroken() {
    return gBreakFlag && (!gAppContext || gAppContext->closeRequest == kCloseAllAndQuit);
}

}  // namespace

const std::vector<qenDialog*>& qenDialog_OpenList() { return gOpenDialogs; }

void qenDialog_ResetStatics() {
    gOpenDialogs.clear();
    gIniFilePath.clear();
    gDialogMouseDown = 0;
}

// ---- construction -------------------------------------------------------------------------------

qenDialog::qenDialog(qenUserObj* owner, int32_t id, const char* title, const Rect16& client,
                     uint32_t style, uint32_t option, const char* iniName)
    : qenUserObj(owner, kObjDialog, id, style, nullptr) {
    Construct(owner, title, client, style, option, iniName);
}

qenDialog::qenDialog(int32_t id, const char* title, const Rect16& client, uint32_t style,
                     uint32_t option, const char* iniName)
    : qenUserObj(nullptr, kObjDialog, id, style, nullptr) {
    Construct(nullptr, title, client, style, option, iniName);
}

void qenDialog::Construct(qenUserObj* owner, const char* title, const Rect16& client,
                          uint32_t style, uint32_t option, const char* iniName) {
    AddStyle((style & kDlgModal) ? kDlgSysMenu : kDlgToolWindow);
    option_ = option;
    ended_ = 1;
    if (iniName && *iniName)
        iniName_ = iniName;
    w32::HWND window = Win_CreateDialogWindow(owner ? owner->GetSysObj() : nullptr, title, client,
                                              TestStyle(0xFFFFFFFFu));
    if (!window)
        return;
    if (!Win_SetWindowObject(window, this)) {
        Win_DestroyNative(window);
        return;
    }
    SetSysObj(window);
    Enter(this);
    ended_ = 0;
}

qenDialog::~qenDialog() {
    for (size_t i = controls_.size(); i-- > 0;) {
        qenControl* c = controls_[i];
        controls_[i] = nullptr;
        delete c;
    }
    if (GetSysObj()) {
        Win_SetWindowObject(GetSysObj(), nullptr);
        Win_DestroyNative(GetSysObj());
        SetSysObj(nullptr);
    }
    Leave(this);
}

int16_t qenDialog::AddControl(qenControl* control) {
    if (!control)
        return 0;
    controls_.push_back(control);
    return 1;
}

// ---- showing and ending -------------------------------------------------------------------------

void qenDialog::SetFirstFocus() {
    for (qenControl* c : controls_) {
        if (!c)
            break;
        if (SkipsFocus(c->GetKind()) || !c->GetSysObj())
            continue;
        if (!w32::IsWindowEnabled(c->GetSysObj()))
            continue;
        c->SetFocus(1);
        if (c->GetKind() == kObjEdit)
            Win_EditSetSel(c->GetSysObj(), 0, -1);
        if (c->HasFocus())
            return;
    }
}

void qenDialog::CheckMenuEntry(int16_t check) {
    if (menuId_ && menuItem_)
        Marks().CheckItem(static_cast<int16_t>(menuId_), static_cast<int16_t>(menuItem_), check);
}

int16_t qenDialog::DoModal() {
    if (!GetSysObj() || open_)
        return 0;
    qenEventDlg shown(kEvDlgShown);
    open_ = 1;
    DispatchEvent(this, GetId(), &shown);
    if (ended_) {
        // A handler of the shown event ended the dialog: it is never shown.
        open_ = 0;
        ended_ = 0;
        return result_;
    }
    ApplyLayout();
    if (!shown.focusSet)
        SetFirstFocus();
    Win_ShowNoActivate(GetSysObj(), 1);
    if (!TestStyle(kDlgModal)) {
        CheckMenuEntry(1);
        ended_ = 0;
        return 1;
    }
    if (GetActiveInputSet())
        RunInputSets();
    else
        RunModalLoop();
    const int16_t result = result_;
    Hide();
    ended_ = 0;
    return result;
}

int16_t qenDialog::RunInputSets() {
    ++modalLoops_;
    Dlg_BeginModal(GetSysObj());
    if (gBreakFlag && inputSetSwitched_)
        gBreakFlag = 0;
    qenInputSet* set = activeInputSet_;
    while (set && !gBreakFlag && !ended_) {
        inputSetSwitched_ = 0;
        if (set->Activate()) {
            if (set->passOn)
                ActivateNextInputSet();
            else
                SetActiveInputSet(set);
        }
        if (gBreakFlag && (inputSetSwitched_ || ended_))
            gBreakFlag = 0;
        set = activeInputSet_;
        if (QuitReachedOrBroken())
            break;
    }
    Dlg_EndModal(GetSysObj());
    --modalLoops_;
    return 1;
}

int16_t qenDialog::RunModalLoop() {
    AppHook16 h1 = nullptr, h2 = nullptr, h3 = nullptr;
    if (gAppContext) {
        h1 = gAppContext->GetCallback1();
        h2 = gAppContext->GetCallback2();
        h3 = gAppContext->GetCallback3();
        gAppContext->SetCallback1(nullptr);
        gAppContext->SetCallback2(nullptr);
        gAppContext->SetCallback3(nullptr);
    }
    ++modalLoops_;
    Dlg_BeginModal(GetSysObj());
    // A window destroyed under the loop (the program closing) ends it too.
    while (!ended_ && GetSysObj() && w32::IsWindow(GetSysObj())) {
        int16_t buttons = 0, windowId = -1;
        if (Win_GetNextEvent(nullptr, nullptr, nullptr, &buttons, &windowId, 0) < 0)
            break;
        if (QuitReachedOrBroken() && !ended_)
            break;
        if (TestStyle(kDlgEndOnOutsidePress) && windowId != -1 && buttons != kButtonNone) {
            int16_t x = 0, y = 0;
            Rect16 r;
            if (Win_GetMousePosition(&x, &y, nullptr, nullptr) && GetRect(&r, 1) &&
                r.right >= r.left && r.bottom >= r.top &&
                (x < r.left || x > r.right || y < r.top || y > r.bottom)) {
                qenEventDlg outside(kEvDlgPressOutside);
                outside.source = GetSysObj();
                DispatchEvent(this, GetId(), &outside);
                while (Win_PeekAndDispatch() != kButtonNone) {
                    if (QuitReachedOrBroken())
                        break;
                }
                gBreakFlag = 1;
            }
        }
    }
    Dlg_EndModal(GetSysObj());
    --modalLoops_;
    if (gAppContext) {
        gAppContext->SetCallback1(h1);
        gAppContext->SetCallback2(h2);
        gAppContext->SetCallback3(h3);
    }
    return 1;
}

void qenDialog::End(int16_t result) {
    if (!inputSets_.empty())
        gBreakFlag = 1;
    ended_ = 1;
    result_ = result;
}

int16_t qenDialog::Hide() {
    if (!GetSysObj() || !open_)
        return 0;
    open_ = 0;
    Win_ShowNoActivate(GetSysObj(), 0);
    qenEventDlg hidden(kEvDlgHidden);
    DispatchEvent(this, GetId(), &hidden);
    if (!TestStyle(kDlgModal))
        CheckMenuEntry(0);
    return 1;
}

int16_t qenDialog::SetSize(Size16 size) {
    if (TestStyle(kDlgResizable))
        return ResizeWithEvents(size);
    return qenUserObj::SetSize(size);
}

// ---- lookups ------------------------------------------------------------------------------------

qenControl* qenDialog::FindControl(int32_t id) {
    for (size_t i = controls_.size(); i-- > 0;)
        if (controls_[i] && controls_[i]->GetId() == id)
            return controls_[i];
    return nullptr;
}

qenControl* qenDialog::FindControlByWindow(w32::HWND window) {
    if (!window)
        return nullptr;
    for (size_t i = controls_.size(); i-- > 0;)
        if (controls_[i] && controls_[i]->GetSysObj() == window)
            return controls_[i];
    return nullptr;
}

qenControl* qenDialog::NextControl(qenControl* control) {
    if (!control)
        return controls_.empty() ? nullptr : controls_.front();
    for (size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i] == control)
            return i + 1 < controls_.size() ? controls_[i + 1] : nullptr;
    return nullptr;
}

qenControl* qenDialog::NextControlById(int32_t id) {
    if (id == 0)
        return NextControl(nullptr);
    qenControl* c = FindControl(id);
    return c ? NextControl(c) : nullptr;
}

int16_t qenDialog::ForEachControl(qenIter* iterator, void* argument) {
    if (!iterator)
        return 0;
    if (iterator->Begin(static_cast<int32_t>(controls_.size()), argument)) {
        for (size_t i = 0; i < controls_.size(); ++i) {
            if (controls_[i] && !iterator->Visit(controls_[i], argument))
                break;
        }
    }
    return iterator->End(argument);
}

const char* qenDialog::GetIniFileName(char* buffer, int16_t length) {
    if (gIniFilePath.empty())
        FILE_GetIniFilePath(gIniFilePath, 2, 1);  // the user's copy in the settings folder
    if (buffer && length > 0 && static_cast<size_t>(length) > gIniFilePath.size())
        std::strcpy(buffer, gIniFilePath.c_str());
    return gIniFilePath.c_str();
}

const char* qenDialog::GetIniSection(char* buffer, int16_t length) {
    const char* name = nullptr;
    if (!iniName_.empty()) {
        name = iniName_.c_str();
    } else {
        char title[64] = {};
        if (GetText(title, sizeof title) > 0)
            std::snprintf(gSectionScratch, sizeof gSectionScratch, "%s", title);
        else
            std::snprintf(gSectionScratch, sizeof gSectionScratch, "Dlg%lu",
                          static_cast<unsigned long>(static_cast<uint32_t>(GetId())));
        name = gSectionScratch;
    }
    if (buffer && length > 0) {
        std::strncpy(buffer, name, static_cast<size_t>(length - 1));
        buffer[length - 1] = '\0';
        return buffer;
    }
    return name;
}

const char* qenDialog::NextControlKey(uint32_t* counter, char* buffer, int16_t length) {
    uint32_t next = counter ? ++*counter : 1;
    char* out = buffer && length > 0 ? buffer : gKeyScratch;
    const size_t size = buffer && length > 0 ? static_cast<size_t>(length) : sizeof gKeyScratch;
    std::snprintf(out, size, "c%lu", static_cast<unsigned long>(next));
    return out;
}

// ---- dispatch -----------------------------------------------------------------------------------

void qenDialog::DispatchEvent(qenDialog* dialog, int32_t id, qenEvent* event) {
    if (!dialog || !event)
        return;
    qenControl* control = nullptr;
    if (id != dialog->GetId()) {
        control = event->control ? event->control : dialog->FindControl(id);
        event->control = control;
    }
    gDialogMouseDown = (event->state & 7) ? 1 : 0;
    if (control) {
        control->CallHandleEvent(dialog, event);
        if (event->group == kEvGroupBasic && event->reason == kEvMouseMove) {
            qenEventToolTip tip(kEvTipShow, control);
            tip.x = event->x;
            tip.y = event->y;
            tip.source = event->source;
            DispatchEvent(dialog, control->GetId(), &tip);
            std::string text;
            if (tip.handled) {
                if (control->GetTipTextRaw())
                    text = control->GetTipTextRaw();
            } else {
                tip.reason = kEvTipText;
                tip.handled = 0;
                DispatchEvent(dialog, control->GetId(), &tip);
                if (tip.handled) {
                    if (tip.GetText(nullptr, 0))
                        text = tip.GetText(nullptr, 0);
                } else if (const char* t = control->GetTipText(event->x, event->y, nullptr, 0)) {
                    text = t;
                }
            }
            PopUp_TrackHoverTip(event->source, control->GetTipKey(), event->x, event->y,
                                text.c_str());
        } else if (event->group == kEvGroupBasic &&
                   (event->reason == kEvMouseBtn || event->reason == kEvKeyDown)) {
            PopUp_StopHoverTimer(1);
        }
    } else if (event->group == kEvGroupDlg) {
        PopUp_StopHoverTimer(1);
        if (event->reason == kEvDlgShown) {
            for (qenControl* c : dialog->controls_) {
                if (!c)
                    break;
                c->CallHandleEvent(dialog, event);
                event->handled = 0;
            }
        }
    }
    if (!event->handled)
        dialog->HandleItem(id, event);
    if (!event->handled)
        dialog->HandleItemBase(id, event);
}

void qenDialog::HandleItem(int32_t, qenEvent*) {}

void qenDialog::HandleItemBase(int32_t, qenEvent* event) {
    if (!event)
        return;
    if (event->group == kEvGroupDlg) {
        switch (event->reason) {
        case kEvDlgClose:
        case kEvDlgPressOutside:
            if (TestStyle(kDlgModal))
                End(0);
            else
                Hide();
            event->handled = 1;
            return;
        case kEvDlgSizing:
            if (auto* d = dynamic_cast<qenEventDlg*>(event))
                LimitSizingRect(&d->sizingRect, d->edges);
            event->handled = 1;
            return;
        case kEvDlgMoving:
            if (auto* d = dynamic_cast<qenEventDlg*>(event))
                if (SnapMovingRect(&d->movingRect))
                    event->handled = 1;
            return;
        case kEvDlgMoved:
            event->handled = 1;
            return;
        default:
            return;
        }
    }
    if (event->group == kEvGroupBasic) {
        const bool overDialog = !event->control && Win_IsDialogWindow(event->source);
        if (event->reason == kEvMouseMove) {
            if (collapsed)
                Expand();
            Window_SetActive(0);
            if (event->state & kStateNonClient) {
                PopUp_StopHoverTimer(1);
                return;
            }
        }
        if (event->reason == kEvMouseBtn && event->control && (event->state & 1)) {
            qenControl* c = event->control;
            qenInputSet* set = FindInputSet(c);
            if (set && set->enabled) {
                SetActiveInputSet(set);
                set->SelectControl(c);
            } else if (c->GetKind() == kObjText) {
                qenControl* next = NextControl(c);
                if (next && next->GetKind() == kObjEdit) {
                    next->SetFocus(1);
                    Win_EditSetSel(next->GetSysObj(), 0, -1);
                }
            }
            return;
        }
        // Escape on a control no one else took: a modal dialog ends as if cancelled (the
        // keyboard may be on a tab or a list, which take no Escape of their own); a palette
        // gives the keyboard back to the document window.
        if (event->reason == kEvKeyDown && event->control && event->key == 5 &&
            TestStyle(kDlgModal)) {
            End(0);
            event->handled = 1;
            return;
        }
        if (event->reason == kEvKeyDown && event->control && event->key == 5 && gAppContext &&
            gAppContext->activeWindow != -1) {
            if (w32::HWND doc = Win_GetAppWindow(gAppContext->activeWindow))
                w32::SetFocus(doc);
            return;
        }
        if (overDialog && (event->state & 2) && event->reason == kEvMouseBtn) {
            if (event->state & kStateNonClient) {
                if (!TestStyle(kDlgModal) && collapseAllowed) {
                    RunCollapseMenu();
                    event->handled = 1;
                }
                return;
            }
            std::string path = GetIniFileName(nullptr, 0);
            IniFile ini(path, false);
            if (ini.GetBOOL("Localization", "DialogDumpIsOn", false)) {
                PopupMenu menu(60);
                auto text = [](uint32_t id, const char* fallback) {
                    return gIString ? gIString->GetString(id) : fallback;
                };
                menu.AddItem(1, text(3504, "Layout"));
                menu.EnableItem(1, 0);
                menu.AppendSeparator(2);
                menu.AddItem(3, text(5181, "Write layout"));
                menu.AddItem(4, text(5183, "Apply layout"));
                const int16_t chosen = menu.Track(GetSysObj(), event->x, event->y, 0, nullptr);
                if (chosen == 3 || chosen == 4) {
                    Enable(0);
                    if (chosen == 3)
                        DumpLayout();
                    else
                        ApplyLayout();
                    Enable(1);
                }
                event->handled = 1;
            }
        }
        return;
    }
    if (event->group == kEvGroupPushBtn && event->reason == kEvPushed && event->control &&
        event->control->GetId() == kIdCancel) {
        End(0);
        event->handled = 1;
    }
}

// ---- typed item accessors -----------------------------------------------------------------------

#define ZD_ITEM(id, call)            \
    do {                             \
        qenControl* c = FindControl(id); \
        return c ? c->call : 0;      \
    } while (0)

int16_t qenDialog::SetItemTextGetOld(int32_t id, const char* text, char* old, int16_t length) {
    ZD_ITEM(id, SetTextGetOld(text, old, length));
}
int16_t qenDialog::SetItemNumber(int32_t id, double v, int16_t d) { ZD_ITEM(id, SetDouble(v, d)); }
int16_t qenDialog::SetItemFloat(int32_t id, float v, int16_t d) { ZD_ITEM(id, SetFloat(v, d)); }
int16_t qenDialog::SetItemUInt(int32_t id, uint32_t v) { ZD_ITEM(id, SetUIntText(v)); }
int16_t qenDialog::SetItemLong(int32_t id, int32_t v) { ZD_ITEM(id, SetIntText(v)); }
int16_t qenDialog::SetItemUInt8(int32_t id, uint32_t v) { ZD_ITEM(id, SetUInt8Text(v)); }
int16_t qenDialog::SetItemInt16(int32_t id, int32_t v) { ZD_ITEM(id, SetInt16Text(v)); }
int16_t qenDialog::SetItemUInt16(int32_t id, uint32_t v) { ZD_ITEM(id, SetUInt16Text(v)); }
int16_t qenDialog::SetItemAngle(int32_t id, double v, uint32_t f) { ZD_ITEM(id, SetAngle(v, f)); }
int16_t qenDialog::SetItemAngleFloat(int32_t id, float v, uint32_t f) {
    ZD_ITEM(id, SetAngleFloat(v, f));
}
int16_t qenDialog::GetItemText(int32_t id, char* b, int16_t n) { ZD_ITEM(id, GetText(b, n)); }
int16_t qenDialog::GetItemDouble(int32_t id, double* v) { ZD_ITEM(id, GetDouble(v)); }
int16_t qenDialog::GetItemFloatExpr(int32_t id, float* v) { ZD_ITEM(id, GetFloatExpr(v)); }
int16_t qenDialog::GetItemLong(int32_t id, int32_t* v) { ZD_ITEM(id, GetLong(v, 1, nullptr)); }
int16_t qenDialog::GetItemInt32(int32_t id, int32_t* v) { ZD_ITEM(id, GetInt32(v)); }
int16_t qenDialog::GetItemUInt8(int32_t id, uint8_t* v) { ZD_ITEM(id, GetUInt8(v, 1, nullptr)); }
int16_t qenDialog::GetItemInt16(int32_t id, int16_t* v) { ZD_ITEM(id, GetInt16b(v)); }
int16_t qenDialog::GetItemAngle(int32_t id, double* v, double* d, double* m, double* s) {
    ZD_ITEM(id, GetAngle(v, d, m, s));
}
int16_t qenDialog::GetItemAngleFloat(int32_t id, float* v, double* d, double* m, double* s) {
    ZD_ITEM(id, GetAngleFloat(v, d, m, s));
}
int16_t qenDialog::ShowItem(int32_t id, int16_t show) { ZD_ITEM(id, Show(show)); }
int16_t qenDialog::EnableItem(int32_t id, int16_t enable) { ZD_ITEM(id, Enable(enable)); }
int16_t qenDialog::SetItemRect(int32_t id, const Rect16& r) { ZD_ITEM(id, SetRect(r, 1, 0)); }
int16_t qenDialog::GetItemRect(int32_t id, Rect16* r) { ZD_ITEM(id, GetRect(r, 1)); }

#undef ZD_ITEM

int16_t qenDialog::SwapItemRects(int32_t id, int32_t secondId) {
    qenControl* a = FindControl(id);
    qenControl* b = FindControl(secondId);
    if (!a || !b)
        return 0;
    Rect16 ra, rb;
    if (!a->GetRect(&ra, 1) || !b->GetRect(&rb, 1))
        return 0;
    // The rectangles read are one past the last pixel; the ones set are inclusive.
    ra.right -= 1, ra.bottom -= 1, rb.right -= 1, rb.bottom -= 1;
    const int16_t okA = a->SetRect(rb, 1, 0);
    const int16_t okB = b->SetRect(ra, 1, 0);
    return okA && okB ? 1 : 0;
}

int16_t qenDialog::MessageBox(int16_t kind, const char* text, const char* caption) {
    ++modalLoops_;
    const int16_t answer = Win_DialogMessageBox(GetSysObj(), kind, text, caption);
    --modalLoops_;
    return answer;
}

// ---- input sets ---------------------------------------------------------------------------------

int16_t qenDialog::AddInputSet(qenInputSet* set, int16_t activate) {
    if (!set)
        return 0;
    if (activate)
        SetActiveInputSet(set);
    inputSets_.push_back(set);
    return 1;
}

qenInputSet* qenDialog::GetActiveInputSet() {
    if (!activeInputSet_ && !inputSets_.empty()) {
        activeInputSet_ = inputSets_.front();
        activeInputSet_->FocusFirst(1);
    }
    return activeInputSet_;
}

void qenDialog::SetActiveInputSet(qenInputSet* set) {
    if (activeInputSet_)
        activeInputSet_->FocusFirst(0);
    activeInputSet_ = set;
    inputSetSwitched_ = 1;
    gBreakFlag = 1;
    if (set)
        set->FocusFirst(1);
}

qenInputSet* qenDialog::FindInputSet(qenControl* control) {
    if (!control)
        return nullptr;
    for (size_t i = inputSets_.size(); i-- > 0;)
        if (inputSets_[i] && inputSets_[i]->OwnsControl(control))
            return inputSets_[i];
    return nullptr;
}

qenInputSet* qenDialog::InputSetOfItem(int32_t id) { return FindInputSet(FindControl(id)); }

void qenDialog::ActivateInputSetOfItem(int32_t id) { SetActiveInputSet(InputSetOfItem(id)); }

void qenDialog::ActivateInputSetOfControl(qenControl* control) {
    SetActiveInputSet(FindInputSet(control));
}

void qenDialog::ActivateNextInputSet() {
    const size_t n = inputSets_.size();
    size_t pos = 0;
    for (size_t i = 0; i < n; ++i)
        if (inputSets_[i] == activeInputSet_)
            pos = i;
    SetActiveInputSet(nullptr);
    for (size_t k = 1; k <= n; ++k) {
        qenInputSet* s = inputSets_[(pos + k) % n];
        if (s && s->enabled) {
            SetActiveInputSet(s);
            return;
        }
    }
}
