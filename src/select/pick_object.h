// The Pick Object list: when a click hits several objects, a small list beside the cursor
// offers them, one row each (a solid's or surface's face or edge by its id, the faces of one
// feature as one row). Moving over a row shows that object (or that face or edge) highlighted
// in the view; a click on a row picks it; a click outside, Escape or the close box picks
// nothing. The choice is told through the entities' highlight bytes: after 1 exactly the chosen
// candidate (or the chosen group) is highlighted; after 0 every candidate has its highlight of
// before, whichever way the list ended.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "toolkit/qen_dialog.h"

class EntData;
class qenListControl;
struct SelFilter;
struct SelHit;

class qenPickObjDlgC : public qenDialog {
public:
    enum : int32_t { kListId = 101 };
    static constexpr int16_t kMaxRows = 10;

    // The pop-up form: a group of entities that together make one choice, offered first under
    // its label.
    struct PopupArgs {
        SelHit* hits = nullptr;
        int16_t* hitCount = nullptr;
        const SelFilter* filter = nullptr;
        std::vector<EntData*> group;
        std::string label;
    };

    // The hit records and their count (the count becomes 0 when a group is picked), the pick's
    // filter, the dialog flags (callers pass 0xc000001; the click-outside event is added) and
    // the user data word. Missing hits or filter end the dialog with 0 as soon as it opens.
    qenPickObjDlgC(SelHit* hits, int16_t* hitCount, const SelFilter* filter, uint32_t flags,
                   uint32_t style);
    explicit qenPickObjDlgC(const PopupArgs& args);
    ~qenPickObjDlgC() override;

    void HandleItem(int32_t id, qenEvent* event) override;

    // The rows' texts in order, once the list is open.
    const std::vector<std::string>& Texts() const { return texts_; }
    int32_t CurrentRow() const { return currentRow_; }

private:
    void OnOpen(qenEvent* event);
    void OnListEvent(qenEvent* event);
    void FillList();
    void AddRow(const std::string& text, int32_t hit);
    void Place(int16_t cursorX, int16_t cursorY);
    // Picks the row under a screen point as the current one; answers whether it changed.
    bool TrackRow(int16_t x, int16_t y);
    void UpdateHighlight();
    void ApplyChoice(int16_t picked);
    // The candidates still in the document (an entity freed while the list was open is left
    // alone).
    bool Alive(EntData* entity) const;
    int16_t HitCount() const;

    int16_t quickMode_ = 1;
    int32_t currentRow_ = -1;
    SelHit* hits_ = nullptr;
    int16_t* hitCount_ = nullptr;
    const SelFilter* filter_ = nullptr;
    qenListControl* list_ = nullptr;
    std::vector<int32_t> rowMap_;
    std::vector<EntData*> group_;
    std::string groupLabel_;
    std::vector<std::string> texts_;
    // The entities whose highlight byte the work mark keeps, until the choice is applied.
    std::vector<EntData*> marked_;
    // The faces and edges hovering added to a candidate's picked sub-elements.
    struct AddedRef {
        EntData* entity;
        int32_t id;
        int16_t kind;
    };
    std::vector<AddedRef> addedRefs_;
    bool applied_ = true;
};

// The owning feature of candidate `index`: its entity, or for a solid hit on a face the solid of
// its feature chain that made that face, when one is found.
EntData* PickObj_ResolveFeature(SelHit* hits, int16_t index);

// Tests answer the list in place of the user: the script gets the rows' texts once the list is
// filled and answers the chosen row (0-based), -1 for nothing; the row is then hovered and
// clicked as the user would. Null restores the user.
using PickObjectScript = std::function<int(const std::vector<std::string>& texts)>;
void PickObject_SetScript(PickObjectScript script);
