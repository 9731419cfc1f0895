// The menu objects: items, picture items, separators and menus over native menus.
#include "shell/qen_menu.h"

#include "platform/w32/gdi.h"
#include "shell/win_menus.h"
#include "shell/win_planes.h"

// ---- items --------------------------------------------------------------------------------------

qenMenuItem::qenMenuItem(const char* text, int32_t commandId, uint8_t key, uint8_t modifiers,
                         MenuCallback callback, int32_t menuId, int32_t item)
    : commandId_(commandId), menuId_(menuId), item_(item), callback_(callback),
      modifiers_(modifiers), key_(key) {
    if (text) {
        text_ = text;
        hasText_ = true;
    }
}

qenMenuItem::~qenMenuItem() = default;

void qenMenuItem::SetEnabled(int16_t flag) {
    if (owner_)
        Win_EnableMenuItem(owner_->GetNativeMenu(), owner_->IndexOfItem(this), flag);
    enabled_ = flag;
}

void qenMenuItem::SetChecked(int16_t flag) {
    if (owner_)
        Win_CheckMenuItem(owner_->GetNativeMenu(), owner_->IndexOfItem(this), flag);
    checked_ = flag;
}

void qenMenuItem::SetText(const char* text) {
    if (!owner_)
        return;
    Win_SetMenuItemText(owner_->GetNativeMenu(), owner_->IndexOfItem(this), text ? text : "");
    text_ = text ? text : "";
    hasText_ = true;
}

int16_t qenMenuItem::RunCallback() {
    if (!callback_)
        return 0;
    return callback_(static_cast<int16_t>(menuId_), static_cast<int16_t>(item_));
}

qenBitmapItem::qenBitmapItem(int32_t resource, int32_t commandId, MenuCallback callback,
                             int32_t menuId, int32_t item)
    : qenMenuItem("bitmap", commandId, 0, 0, callback, menuId, item), resource_(resource) {
    bitmap_ = Win_LoadBitmapResource(static_cast<int16_t>(resource), nullptr);
}

qenBitmapItem::~qenBitmapItem() {
    if (bitmap_)
        w32::DeleteObject(bitmap_);
}

qenSeparatorItem::qenSeparatorItem() : qenMenuItem("-", 0, 0, 0, nullptr, 0, 0) { enabled_ = 0; }

// ---- the entry list -----------------------------------------------------------------------------

int16_t MenuList::GetNativeCount() const { return Win_GetMenuItemCount(native_); }

qenMenuItem* MenuList::FindItemById(int32_t commandId) const {
    for (const Entry& e : entries_) {
        if (e.kind == kMenuEntrySubmenu) {
            if (qenMenuItem* found = e.menu->FindItemById(commandId))
                return found;
        } else if (e.item && e.item->GetCommandId() == commandId) {
            return e.item;
        }
    }
    return nullptr;
}

qenMenu* MenuList::FindSubMenu(int32_t menuId) const {
    for (const Entry& e : entries_) {
        if (e.kind != kMenuEntrySubmenu)
            continue;
        if (e.menu->GetBaseId() == menuId * 256)
            return e.menu;
        if (qenMenu* found = e.menu->FindSubMenu(menuId))
            return found;
    }
    return nullptr;
}

int16_t MenuList::IndexOfItem(const qenMenuItem* item) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].kind != kMenuEntrySubmenu && entries_[i].item == item)
            return static_cast<int16_t>(i + 1);
    return -1;
}

int16_t MenuList::FindSubmenu(const qenMenu* menu) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].kind == kMenuEntrySubmenu && entries_[i].menu == menu)
            return static_cast<int16_t>(i + 1);
    return -1;
}

qenMenuItem* MenuList::GetItemAt(int32_t position) const {
    if (position < 1 || position > static_cast<int32_t>(entries_.size()))
        return nullptr;
    const Entry& e = entries_[static_cast<size_t>(position - 1)];
    return e.kind == kMenuEntrySubmenu ? nullptr : e.item;
}

qenMenu* MenuList::GetSubMenuAt(int32_t position) const {
    if (position < 1 || position > static_cast<int32_t>(entries_.size()))
        return nullptr;
    const Entry& e = entries_[static_cast<size_t>(position - 1)];
    return e.kind == kMenuEntrySubmenu ? e.menu : nullptr;
}

int16_t MenuList::RemoveAt(int32_t position) {
    if (position < 1 || position > static_cast<int32_t>(entries_.size()))
        return 0;
    const Entry e = entries_[static_cast<size_t>(position - 1)];
    if (e.kind < kMenuEntryItem || e.kind > kMenuEntrySubmenu)
        return 0;
    entries_.erase(entries_.begin() + (position - 1));
    if (e.kind == kMenuEntrySubmenu) {
        // The submenu object destroys its own native menu: take the entry out first so that the
        // native menu is destroyed once.
        w32::RemoveMenu(native_, static_cast<w32::UINT>(position - 1), w32::MF_BYPOSITION);
        delete e.menu;
    } else {
        delete e.item;
        Win_DeleteMenuItem(native_, static_cast<int16_t>(position));
    }
    return 1;
}

int16_t MenuList::CheckNativeItem(int32_t position, int16_t flag) {
    return Win_CheckMenuItem(native_, static_cast<int16_t>(position), flag);
}

// ---- menus --------------------------------------------------------------------------------------

qenMenu::qenMenu(const char* title, int32_t baseId, int16_t) : baseId_(baseId) {
    native_ = Win_CreatePopupMenu(title);
    title_ = title ? title : "";
}

qenMenu::qenMenu(int32_t barKind) : baseId_(barKind) { native_ = Win_CreateMenu(); }

qenMenu::~qenMenu() {
    for (const Entry& e : entries_) {
        if (e.kind == kMenuEntrySubmenu)
            delete e.menu;
        else
            delete e.item;
    }
    entries_.clear();
    // Submenus have destroyed their own native menus; Win_DestroyMenu skips stale handles.
    Win_DestroyMenu(native_);
    native_ = nullptr;
}

void qenMenu::SetTitle(const char* title) {
    if (!parent_)
        return;
    const int16_t position = parent_->FindSubmenu(this);
    Win_SetMenuItemText(parent_->GetNativeMenu(), position, title ? title : "");
    title_ = title ? title : "";
}

void qenMenu::AppendItem(qenMenuItem* item) {
    if (!item)
        return;
    item->owner_ = this;
    entries_.push_back(Entry{kMenuEntryItem, item, nullptr});
    Win_AppendMenuItem(native_, item->GetCommandId(), item->GetText(), item->key_,
                       item->modifiers_);
}

void qenMenu::AppendBitmapItem(qenBitmapItem* item) {
    if (!item)
        return;
    item->owner_ = this;
    entries_.push_back(Entry{kMenuEntryBitmap, item, nullptr});
    Win_AppendBitmapItem(native_, item->GetCommandId(), item->GetBitmap());
}

void qenMenu::AppendSubmenu(qenMenu* menu) {
    if (!menu)
        return;
    menu->parent_ = this;
    entries_.push_back(Entry{kMenuEntrySubmenu, nullptr, menu});
    Win_AppendSubMenu(native_, menu->native_, menu->baseId_, menu->title_.c_str());
}

void qenMenu::AppendSeparator() {
    auto* separator = new qenSeparatorItem();
    separator->owner_ = this;
    entries_.push_back(Entry{kMenuEntrySeparator, separator, nullptr});
    Win_AppendSeparator(native_);
}

int16_t qenMenu::EnableNativeItem(int32_t position, int16_t flag) {
    return Win_EnableMenuItem(native_, static_cast<int16_t>(position), flag);
}
