// The Edit Object pages of face drafts and parting-line drafts. The draft page lists the faces
// of one draft solid with their angles, marks the face of the current line on the model and
// edits its angle; the parting page edits the two draft angles of any number of parting-line
// solids.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogs/edit_object/features/feature_pages.h"

class SolidClass;
class qenListControl;

class qenSolDraftEditPage : public qenSolidEditPage {
public:
    static constexpr int32_t kKindId = 38;
    static constexpr int32_t kSolidKind = 231;
    enum : int32_t { kGroup = 1600, kAngle = 1601, kList = 1602 };
    qenSolDraftEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    // Takes the face mark off the model.
    ~qenSolDraftEditPage() override;

    void Activate(int16_t show, int16_t focus) override;
    void Reset() override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void Apply() override;

    struct Entry {
        int32_t faceId = 0;
        int32_t referenceId = 0;
        double loaded = 0.0;   // degrees
        double current = 0.0;  // degrees
    };
    const std::vector<Entry>& Entries() const { return entries_; }
    int32_t Current() const { return current_; }
    // The face marked on the model (0: none) while its mark is on the picture it was drawn on.
    int32_t MarkedFace() const;

private:
    SolidClass* One();
    qenListControl* ListBox() const;
    void Fill();
    void SelectionChanged();
    // Stores the field's changed angle into the current entry; true when it held one.
    bool StoreField();
    void Mark(bool on);
    void DrawMark();

    std::vector<Entry> entries_;
    int32_t current_ = -1;
    // The mark on the model: the window and picture it was drawn on, the solid and face.
    struct Marked {
        bool drawn = false;
        int16_t window = -1;
        int32_t picture = 0;
        int32_t solidId = 0;
        int32_t faceId = 0;
    } marked_;
};

class qenSolPartingEditPage : public qenSolidEditPage {
public:
    static constexpr int32_t kKindId = 39;
    static constexpr int32_t kSolidKind = 232;
    enum : int32_t { kFirst = 1651, kSecond = 1652 };
    qenSolPartingEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenSolPartingEditPage() override;
    int16_t Accept(EntData* entity) override;
    void Apply() override;
};
