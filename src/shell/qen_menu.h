// The menu objects over native menus. A qenMenu mirrors one native menu entry for entry: the
// entry at 1-based list position k is the native item at position k, as long as both change
// only through these objects. Items keep their command id (menu id x 256 + item number), text,
// key, check mark, enabled flag and callback; submenus hang in their parent as entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/w32/types.h"

class qenMenu;

// The callback of an item: (menu id, item number); answers non-zero when it handled the
// command.
using MenuCallback = int16_t (*)(int16_t menuId, int16_t item);

// The kinds of a menu entry.
constexpr uint8_t kMenuEntryItem = 1;
constexpr uint8_t kMenuEntryBitmap = 2;
constexpr uint8_t kMenuEntrySeparator = 3;
constexpr uint8_t kMenuEntrySubmenu = 4;

// A command item.
class qenMenuItem {
public:
    // The text is copied (none when null); key 0 none, 0xF3 the F4 key; modifiers 1 Ctrl,
    // 2 Alt, 4 Shift.
    qenMenuItem(const char* text, int32_t commandId, uint8_t key, uint8_t modifiers,
                MenuCallback callback, int32_t menuId, int32_t item);
    virtual ~qenMenuItem();
    qenMenuItem(const qenMenuItem&) = delete;
    qenMenuItem& operator=(const qenMenuItem&) = delete;

    // Enables or greys the native item when the item is in a menu; the flag is kept always.
    virtual void SetEnabled(int16_t flag);
    // Sets the text (the whole native text, shortcut text included) of an item in a menu; an
    // item in no menu keeps its text. Null counts as the empty text.
    virtual void SetText(const char* text);
    // Checks or unchecks, like SetEnabled.
    virtual void SetChecked(int16_t flag);
    // A hook with two arguments that does nothing.
    virtual void Notify(int32_t, int32_t) {}

    // The text; null for an item made without one.
    const char* GetText() const { return hasText_ ? text_.c_str() : nullptr; }
    int32_t GetCommandId() const { return commandId_; }
    int32_t GetMenuId() const { return menuId_; }
    int32_t GetItemNumber() const { return item_; }
    int16_t IsEnabled() const { return enabled_; }
    int16_t IsChecked() const { return checked_; }
    uint8_t GetKey(uint8_t* modifiers = nullptr) const {
        if (modifiers)
            *modifiers = modifiers_;
        return key_;
    }
    MenuCallback GetCallback() const { return callback_; }
    qenMenu* GetOwner() const { return owner_; }
    // Runs the callback with (menu id, item number); 0 without a callback.
    int16_t RunCallback();

protected:
    friend class qenMenu;
    int32_t commandId_;
    int32_t menuId_;
    int32_t item_;
    MenuCallback callback_;
    bool hasText_ = false;
    std::string text_;
    qenMenu* owner_ = nullptr;
    uint8_t modifiers_;
    uint8_t key_;
    int16_t checked_ = 0;
    int16_t enabled_ = 1;
};

// A picture item: shows the program's bitmap of a resource number.
class qenBitmapItem : public qenMenuItem {
public:
    qenBitmapItem(int32_t resource, int32_t commandId, MenuCallback callback, int32_t menuId,
                  int32_t item);
    ~qenBitmapItem() override;
    w32::HBITMAP GetBitmap() const { return bitmap_; }
    int32_t GetResource() const { return resource_; }

private:
    int32_t resource_;
    w32::HBITMAP bitmap_ = nullptr;
};

// A separator: text "-", no command, never enabled.
class qenSeparatorItem : public qenMenuItem {
public:
    qenSeparatorItem();
    void SetEnabled(int16_t) override {}
};

// The entries of a menu over its native menu, and the searches of a menu tree.
class MenuList {
public:
    struct Entry {
        uint8_t kind = 0;
        qenMenuItem* item = nullptr;  // kinds 1-3
        qenMenu* menu = nullptr;      // kind 4
    };

    // The native menu's item count (0 when the handle is not a menu).
    int16_t GetNativeCount() const;
    int16_t GetCount() const { return static_cast<int16_t>(entries_.size()); }
    const std::vector<Entry>& Entries() const { return entries_; }
    // Depth-first, in list order: the first item of the tree with the command id.
    qenMenuItem* FindItemById(int32_t commandId) const;
    // Depth-first, in list order: the submenu of the tree with base id menu id x 256.
    qenMenu* FindSubMenu(int32_t menuId) const;
    // 1-based list positions of an item (kinds 1-3) and of a submenu; -1 when absent.
    int16_t IndexOfItem(const qenMenuItem* item) const;
    int16_t FindSubmenu(const qenMenu* menu) const;
    // The item at a 1-based position (kinds 1-3), else null.
    qenMenuItem* GetItemAt(int32_t position) const;
    // The submenu at a 1-based position, else null.
    qenMenu* GetSubMenuAt(int32_t position) const;
    // Deletes the entry at a 1-based position with its object and native item; 1 when done.
    int16_t RemoveAt(int32_t position);
    // Checks or unchecks the native item at a 1-based position, touching no object.
    int16_t CheckNativeItem(int32_t position, int16_t flag);

protected:
    MenuList() = default;
    ~MenuList() = default;
    w32::HMENU native_ = nullptr;
    std::vector<Entry> entries_;
};

// A menu: a native pop-up menu (or, for the root of a bar, a native menu bar), its base id
// (menu id x 256; the bar's kind for a root), its title and its entries, all owned.
class qenMenu : public MenuList {
public:
    // An ordinary menu on a native pop-up menu; the title is copied ("" when null). The flag
    // has no effect.
    qenMenu(const char* title, int32_t baseId, int16_t flag = 1);
    // The root of a menu bar of that kind, on a native menu bar, without a title.
    explicit qenMenu(int32_t barKind);
    virtual ~qenMenu();
    qenMenu(const qenMenu&) = delete;
    qenMenu& operator=(const qenMenu&) = delete;

    // Retitles the menu's entry in its parent and keeps the title; a menu without parent is
    // left unchanged.
    virtual void SetTitle(const char* title);

    // Appends (and from then on owns) an item, a picture item, a submenu, a separator; each
    // appends one native item at the end. A native item starts enabled and unchecked.
    void AppendItem(qenMenuItem* item);
    void AppendBitmapItem(qenBitmapItem* item);
    void AppendSubmenu(qenMenu* menu);
    void AppendSeparator();
    // Enables or greys the native item at a 1-based position, touching no object.
    int16_t EnableNativeItem(int32_t position, int16_t flag);

    w32::HMENU GetNativeMenu() const { return native_; }
    const char* GetTitle() const { return title_.c_str(); }
    int32_t GetBaseId() const { return baseId_; }
    qenMenu* GetParent() const { return parent_; }

private:
    int32_t baseId_;
    std::string title_;
    qenMenu* parent_ = nullptr;
};
