// Drop-down lists.
#include "toolkit/dropdown_controls.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/folder_search.h"
#include "base/istring.h"
#include "base/qen_folder.h"
#include "platform/w32/user.h"
#include "toolkit/dialog_class.h"
#include "toolkit/image_file_chooser.h"
#include "toolkit/native_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

// Maps the toolkit's list operations onto a native combo box and builds a picture-file list on top
// of them. Positions, texts and counts are read from the native window on demand, so the control
// keeps no copy of its entries. The picture lists share one registry: a new list copies its
// entries from an earlier one with the same folder and filter, and a file brought in through one
// list makes the lists of that folder refill. Events drive the rest: a mouse press records the
// current selection, and a selection change may open the chooser.
qenDropDownControl::qenDropDownControl(qenDialog* dialog, int32_t id, uint32_t flags,
                                       const Rect16& rect, const char* face, int16_t size,
                                       uint16_t style)
    : qenBaseListControl(dialog, kObjDropList, id, flags) {
    if (!dialog)
        return;
    AttachWindow(Win_CreateComboBox(dialog->GetSysObj(), id, rect, flags));
    if (GetSysObj() && face && *face)
        SetFontByName(face, size, style);
}

qenDropDownControl::~qenDropDownControl() = default;

int16_t qenDropDownControl::Add(const char* text) { return Insert(-1, text); }

int16_t qenDropDownControl::Insert(int16_t index, const char* text) {
    return Win_ComboInsertString(GetSysObj(), index, text);
}

int16_t qenDropDownControl::SelectByText(const char* text) {
    return Win_ComboSelectString(GetSysObj(), text);
}

// Accepts -1 up to count - 1: with three entries, -1, 0, 1 and 2 go through, while -2 and 3 answer
// 0. A failed count also answers 0 and leaves the selection alone.
int16_t qenDropDownControl::SetSelection(int16_t index) {
    if (index < -1)
        return 0;
    int16_t count = 0;
    if (!Win_ComboGetCount(GetSysObj(), &count) || index >= count)
        return 0;
    return Win_ComboSetCurSel(GetSysObj(), index);
}

int16_t qenDropDownControl::GetSelectedText(char* buffer, int16_t length) {
    return Win_ComboGetSelText(GetSysObj(), buffer, length, nullptr);
}

int16_t qenDropDownControl::GetSelectedIndex(int16_t* index, char* buffer, int16_t length) {
    return Win_ComboGetCurSel(GetSysObj(), index, buffer, length, nullptr);
}

int16_t qenDropDownControl::Delete(int16_t index) {
    return Win_ComboDeleteString(GetSysObj(), index);
}

int16_t qenDropDownControl::ResetList() { return Win_ComboResetContent(GetSysObj()); }

int16_t qenDropDownControl::GetItemText(int16_t index, char* buffer, int16_t length) {
    return Win_ComboGetItemText(GetSysObj(), index, buffer, length, nullptr);
}

int16_t qenDropDownControl::GetItemCount(int16_t* count) {
    return Win_ComboGetCount(GetSysObj(), count);
}

bool qenDropDownControl::GetItemText(int16_t index, std::string* text) {
    // The -1 is a marker: if the call below stores no length, the index is taken as outside the
    // list. The first call only asks for the length, and the second fetches the text.
    int16_t length = -1;
    Win_ComboGetItemText(GetSysObj(), index, nullptr, 0, &length);
    if (length < 0)
        return false;
    // One more than the length, for the closing null: "a.bmp" has length 5 and needs 6 bytes.
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    if (!Win_ComboGetItemText(GetSysObj(), index, buffer.data(), static_cast<int16_t>(length + 1),
                              nullptr))
        return false;
    // A null text is allowed and makes the call a plain test that the entry can be read.
    if (text)
        text->assign(buffer.data());
    return true;
}

bool qenDropDownControl::GetSelectedText(std::string* text) {
    int16_t index = -1;
    if (!GetSelectedIndex(&index, nullptr, 0) || index < 0)
        return false;
    return GetItemText(index, text);
}

// ---- the picture files of a folder ------------------------------------------------------------

namespace {

// The list holds plain pointers and owns nothing; constructors add to it and destructors take
// themselves out. As a local static it exists from the first call on.
std::vector<qenFilesDropDownControl*>& Drops() {
    static std::vector<qenFilesDropDownControl*> drops;
    return drops;
}

// The picture names a folder lists (a case-sensitive test on the name as listed).
bool IsPictureName(const char* name) {
    for (const char* tail : {".bmp", ".jpg", ".lwi", ".tif", ".tga", ".jpeg"})
        if (std::strstr(name, tail))
            return true;
    return false;
}

}  // namespace

qenFilesDropDownControl::qenFilesDropDownControl(qenDialog* dialog, int32_t id, uint32_t flags,
                                                 const Rect16& rect, const char* face,
                                                 int16_t size, uint16_t style, int16_t folderId,
                                                 const char* filter)
    : qenDropDownControl(dialog, id, flags, rect, face, size, style),
      folderId_(folderId),
      filter_(filter ? filter : "") {
    // The search runs before this object enters the registry, otherwise it would find itself and
    // copy its own empty list.
    qenFilesDropDownControl* earlier = nullptr;
    for (qenFilesDropDownControl* d : Drops())
        if (d->folderId_ == folderId_ && d->filter_ == filter_) {
            earlier = d;
            break;
        }
    Drops().push_back(this);
    if (!earlier) {
        Fill(1);
        return;
    }
    // The copy spares another reading of the folder. The two fixed entries come along as entries 0
    // and 1 of the earlier list, so they are not added separately.
    ResetContent();
    int16_t count = 0;
    earlier->GetItemCount(&count);
    std::string text;
    for (int16_t i = 0; i < count; ++i)
        if (earlier->GetItemText(i, &text))
            AddItem(text.c_str(), 0);
    SetSelection(0);
}

// Leaving the registry here keeps RefreshAllForFolder and later constructors from reaching a
// destroyed object. If ResetRegistry has already emptied the list, nothing is found and the erase
// does nothing.
qenFilesDropDownControl::~qenFilesDropDownControl() {
    auto& drops = Drops();
    drops.erase(std::remove(drops.begin(), drops.end(), this), drops.end());
}

// HandleEvent recognises the chooser entry by comparing with this text, so the entry and the
// comparison must both get it from here.
std::string qenFilesDropDownControl::FixedText(uint32_t id) {
    if (gIString)
        return gIString->GetString(id);
    return id == kTextNoPicture ? "None" : "Other...";
}

void qenFilesDropDownControl::Fill(int16_t imagesOnly) {
    ResetContent();
    // Redrawing is off while entries are added, so a long folder does not repaint entry by entry.
    // It must be switched on again below, followed by an invalidation, because changes made
    // meanwhile were not painted.
    Win_SetRedraw(GetSysObj(), 0);
    AddItem(FixedText(kTextNoPicture).c_str(), 0);
    AddItem(FixedText(kTextChoosePicture).c_str(), 0);
    // Folder ids name the program's folders 0..32; any other lists nothing.
    if (folderId_ >= 0 && folderId_ <= 32) {
        FolderDesc desc;
        desc.folderId = folderId_;
        qenFolder folder(desc);
        folder.Refresh(1);  // a picture may have been added since the folder was listed
        for (int32_t i = 0; i < folder.GetCount(); ++i) {
            const char* name = folder.GetNameText(i);
            if (name && (!imagesOnly || IsPictureName(name)))
                AddItem(name, 0);
        }
    }
    SetSelection(0);
    Win_SetRedraw(GetSysObj(), 1);
    if (GetSysObj())
        w32::InvalidateRect(GetSysObj(), nullptr, 1);
}

bool qenFilesDropDownControl::GetSelectedFileName(std::string* name) {
    int16_t index = -1;
    if (!GetSelectedIndex(&index, nullptr, 0) || index <= 0)
        return false;
    return GetItemText(index, name);
}

int16_t qenFilesDropDownControl::GetSelectedFileName(char* buffer, int16_t length) {
    std::string name;
    // Copies the whole name or nothing: a name of 11 characters needs a length of at least 12. On
    // a 0 answer the buffer is left untouched.
    if (!GetSelectedFileName(&name) || !buffer || length <= 0 ||
        name.size() >= static_cast<size_t>(length))
        return 0;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return 1;
}

void qenFilesDropDownControl::HandleEvent(qenDialog* dialog, qenEvent* event) {
    if (!event)
        return;
    // This comes before the base class sees the event, while the old entry is still selected. With
    // entry 4 selected, a press stores 4; choosing entry 1 and then cancelling the chooser goes
    // back to 4.
    if (event->group == kEvGroupBasic && event->reason == kEvMouseBtn) {
        int16_t index = -1;
        if (GetSelectedIndex(&index, nullptr, 0))
            lastSelection_ = index;
    }
    qenDropDownControl::HandleEvent(dialog, event);
    if (event->reason != kEvSelChange)
        return;
    std::string text;
    int16_t index = -1;
    GetSelectedIndex(&index, nullptr, 0);
    if (!GetSelectedText(&text) || text != FixedText(kTextChoosePicture)) {
        // A selection of the user's own: the one a cancelled chooser goes back to.
        if (index >= 0)
            lastSelection_ = index;
        return;
    }
    std::string chosen;
    // The filter matters here and when the constructor looks for a list to copy; Fill does not
    // consult it.
    if (ImageFile_ChooseAndCopy(&chosen, folderId_,
                                   filter_.empty() ? kImageKindsListed : kImageKindsAll)) {
        // The refill comes first, because a newly copied file can be selected by name only once it
        // is listed. The index is then read back, since the refill may have moved entries, and a
        // later cancel returns to this file.
        RefreshAllForFolder(folderId_);
        SelectByText(chosen.c_str());
        GetSelectedIndex(&lastSelection_, nullptr, 0);
    } else {
        SetSelection(lastSelection_);
    }
}

void qenFilesDropDownControl::RefreshAllForFolder(int16_t folderId) {
    // A copy: a drop-down's refill never changes the registry, but stay safe if it did.
    const std::vector<qenFilesDropDownControl*> drops = Drops();
    for (qenFilesDropDownControl* d : drops) {
        if (d->folderId_ != folderId)
            continue;
        // The name is saved before Fill, which rebuilds the list and selects entry 0. It is
        // restored by name, not index, because added files can shift positions; a file that is
        // gone leaves entry 0 selected.
        std::string kept;
        const bool hadFile = d->GetSelectedFileName(&kept);
        d->Fill(1);
        if (hadFile && !d->SelectByText(kept.c_str()))
            d->SetSelection(0);
    }
}

const std::vector<qenFilesDropDownControl*>& qenFilesDropDownControl::Registry() { return Drops(); }

void qenFilesDropDownControl::ResetRegistry() { Drops().clear(); }
