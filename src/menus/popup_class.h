// PopUpClass: a pop-up palette opened from a menu (pen colour 251, fill colour 250), and the
// lookup of an open pop-up by its menu id.
#pragma once

#include <cstdint>

class PopUpClass {
public:
    explicit PopUpClass(int16_t menuId) : menuId_(menuId) {}
    ~PopUpClass();
    PopUpClass(const PopUpClass&) = delete;
    PopUpClass& operator=(const PopUpClass&) = delete;

    // Registers the palette as open (shown or not).
    void Open(bool shown);
    void Close();
    bool IsShown() const { return shown_; }
    int16_t GetMenuId() const { return menuId_; }
    int16_t GetCurrentItem() const { return currentItem_; }
    void SetCurrentItem(int16_t index) { currentItem_ = index; }
    // Moves the highlight to an item and makes it current (the second argument is not read).
    void SelectItem(int16_t item, int16_t flag);
    // Whether the palette highlights its item again after the item's tool returned.
    bool GetRehighlight() const { return rehighlight_; }
    void SetRehighlight(bool on) { rehighlight_ = on; }
    // Redraws the palette; (2, -1, -1) the whole palette.
    void Draw(int16_t mode, int16_t item, int16_t part);
    int32_t DrawCount() const { return drawCount_; }

private:
    int16_t menuId_;
    int16_t currentItem_ = -1;
    bool rehighlight_ = false;
    bool shown_ = false;
    bool open_ = false;
    int32_t drawCount_ = 0;
};

// The open pop-up of the menu id into *out; 1 when one is open.
int16_t PopUp_FindByMenuId(int16_t menuId, PopUpClass** out);

// Palette commands by kind: 4 hides, 8 shows the palette window of the id; 7 closes every
// open pop-up palette. The two middle arguments are not read.
void PopUp_Command(int16_t windowId, int16_t, int16_t, int16_t kind);
