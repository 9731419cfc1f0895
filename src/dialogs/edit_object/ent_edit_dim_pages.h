// The Edit Object pages of the annotations: ordinary dimensions, balloons, centre marks,
// section lines and GDT feature-control frames. Each edits every selected annotation of its
// kinds at once and at Apply writes only what the user changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/edit_object/ent_edit_page.h"

class qenEvent;
class qenFloatControl;
class qenCtlPage;
struct GDTFrame;

// One three-state box of a page. While the page collects, flag says the listed annotations
// differ; Load shows the difference (the box undecided, the value the mixed mark) and clears
// the flag, which from then on says the user set the box.
struct EntEditFlagBox {
    int32_t id = 0;
    int16_t flag = 0;
    int16_t value = 0;

    void Collect(int16_t v, bool first);
    void Load(qenCtlPage* page, int16_t mixedMark);
    // A click: an undecided box is cleared first (the mixed state cannot be chosen back); a
    // state that differs from the value becomes the value and counts as set by the user.
    void Click(qenCtlPage* page);
};

// The number fields of a page. Each keeps its own mixed state: blank when the listed
// annotations differ, and a mixed field holds no value, so that whatever is typed into it is a
// change.
class EntEditNumberFields {
public:
    void Bind(qenCtlPage* page, std::vector<int32_t> ids) { page_ = page, ids_ = std::move(ids); }
    void Reset();
    void Add(int32_t id, double value);
    // Shows the collected values.
    void Load();
    // Whether the user typed a new value; *out receives it.
    bool Typed(int32_t id, double* out) const;
    qenFloatControl* Field(int32_t id) const;

private:
    qenCtlPage* page_ = nullptr;
    std::vector<int32_t> ids_;
};

// The units drop-down of the dimension and GDT pages: the document's units (code -1), then
// the unit codes 1 to 6. differs is set while the listed annotations differ; after Load the
// code is -1000 for a mixed choice.
struct EntEditUnitsChoice {
    int32_t id = 0;
    int16_t differs = 0;
    int16_t code = -1;

    void Fill(qenCtlPage* page);
    void Collect(int16_t units, bool first);
    void Load(qenCtlPage* page);
    // True when the user chose units other than the listed ones; code then holds them.
    bool Read(qenCtlPage* page);
};

// Dimensions of every kind but the balloons, the centre mark, the section lines and the GDT
// frame: text, lengths (scaled by their drawing view), tolerances, units and switches.
class qenDimEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 47;
    enum : int32_t {
        kText = 2050, kTextOffset = 2051, kLeader = 2052, kOvershoot = 2053, kGap = 2054,
        kFirstOffset = 2055, kUpperTol = 2056, kLowerTol = 2057, kUnits = 2058,
        kAttribute = 2059, kDimLeading = 2060, kDimTrailing = 2061, kTolLeading = 2062,
        kTolTrailing = 2063, kTolSize = 2064
    };
    // Whether the page takes a dimension of the kind.
    static bool TakesKind(uint8_t kind);

    qenDimEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenDimEditPage() override;
    void Reset() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void Apply() override;

private:
    std::string text_;
    int16_t textFixed_ = 0;
    EntEditUnitsChoice units_;
    EntEditFlagBox boxes_[5];
    EntEditNumberFields numbers_;
};

// Balloons (kinds 84 to 91 and 103): kind, size, leader, the one or two texts, attribute.
class qenDimBalloonEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 72;
    enum : int32_t {
        kKindLabel = 3300, kKind = 3301, kSizeLabel = 3302, kSize = 3303, kFirstLabel = 3304,
        kFirst = 3305, kSecondLabel = 3306, kSecond = 3307, kLeaderLabel = 3308,
        kLeader = 3309, kAttribute = 3310
    };
    qenDimBalloonEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenDimBalloonEditPage() override;
    void Activate(int16_t show, int16_t focus) override;
    void Reset() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void Apply() override;

private:
    void UpdateEnabling();

    int16_t kindChanged_ = 0;
    uint8_t kind_ = 255;
    int16_t sizeApplies_ = 0;
    int16_t secondText_ = 0;
    int16_t firstChanged_ = 0;
    std::string first_;
    int16_t secondChanged_ = 0;
    std::string second_;
    EntEditFlagBox attribute_;
    EntEditNumberFields numbers_;
};

// Centre marks (kind 82): the mark size.
class qenDimCenterEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 73;
    enum : int32_t { kSize = 3351 };
    qenDimCenterEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenDimCenterEditPage() override;
    void Reset() override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void Apply() override;

private:
    EntEditNumberFields numbers_;
};

// Section lines (kinds 99 to 101 and 106): label, first offset (scaled by the drawing view),
// the view-direction option, the arrows-away setting and the attribute.
class qenDimSectionEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 76;
    enum : int32_t {
        kText = 3500, kOption = 3501, kFirstOffset = 3502, kAttribute = 3503, kReverse = 3504
    };
    qenDimSectionEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenDimSectionEditPage() override;
    void Reset() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void Apply() override;

private:
    std::string text_;
    int16_t textFixed_ = 0;
    EntEditFlagBox option_;
    EntEditFlagBox reverse_;
    EntEditFlagBox attribute_;
    EntEditNumberFields numbers_;
};

// GDT feature-control frames (kind 104): the leader (as stored, never scaled by a drawing
// view), the units and the zero switches; with one frame listed, Edit opens the Feature Control
// dialog on a copy of its frame record and OK writes it back at once in one undo step.
class qenDimGDTEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 86;
    enum : int32_t {
        kLeader = 4001, kUnits = 4003, kDimLeading = 4005, kDimTrailing = 4006,
        kTolLeading = 4008, kTolTrailing = 4009, kEdit = 4010
    };
    qenDimGDTEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenDimGDTEditPage() override;
    void Activate(int16_t show, int16_t focus) override;
    void Reset() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void Apply() override;

    // The frame record Edit starts from: the first listed frame's, or what the dialog returned.
    const GDTFrame& Frame() const { return *frame_; }

private:
    void EditFrame();

    EntEditUnitsChoice units_;
    EntEditFlagBox boxes_[4];
    EntEditNumberFields numbers_;
    std::unique_ptr<GDTFrame> frame_;
    int16_t frameChanged_ = 0;
};
