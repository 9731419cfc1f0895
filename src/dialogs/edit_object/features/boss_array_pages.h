// The Edit Object pages of bosses, linear feature arrays and the polar, cylindrical and
// spherical feature duplicates. The boss and array pages show the common values of the listed
// solids and write what the user typed; the duplicate page opens each listed duplicate's own
// dialog loaded from the solid and writes its answers back, one undo step per solid.
#pragma once

#include <cstdint>
#include <memory>

#include "dialogs/edit_object/features/feature_pages.h"

class SolidClass;
class qenPolarDupDlgC;
class qenCylinDupDlgC;
class qenSpherDupDlgC;

// How the duplicate page moves a duplicate solid's values into its dialog (toDialog) and back
// (answering whether a value of the solid changed). The duplicate commands own the exchange;
// the program installs it at start-up.
class DuplicateExchange {
public:
    virtual ~DuplicateExchange() = default;
    virtual bool Polar(qenPolarDupDlgC* dialog, SolidClass* solid, bool toDialog) = 0;
    virtual bool Cylindrical(qenCylinDupDlgC* dialog, SolidClass* solid, bool toDialog) = 0;
    virtual bool Spherical(qenSpherDupDlgC* dialog, SolidClass* solid, bool toDialog) = 0;
};
// Installs the exchange (null: none; the page's button then opens nothing and logs why);
// answers the one installed before.
DuplicateExchange* EntEdit_InstallDuplicateExchange(DuplicateExchange* exchange);

// Bosses (kind 215): height, diameter (twice the stored radius), base blend radius, draft.
class qenSolBossEditPage : public qenSolidEditPage {
public:
    static constexpr int32_t kKindId = 37;
    static constexpr int32_t kSolidKind = 215;
    enum : int32_t { kHeight = 1550, kDiameter = 1551, kBlend = 1552, kDraft = 1553 };
    qenSolBossEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenSolBossEditPage() override;
    int16_t Accept(EntData* entity) override;
    void Apply() override;
};

// Linear feature arrays (kind 253): rows (option 2), columns (option 1) and their spacings.
class qenSolLinearArrayEditPage : public qenSolidEditPage {
public:
    static constexpr int32_t kKindId = 97;
    static constexpr int32_t kSolidKind = 253;
    enum : int32_t { kRows = 4260, kColumns = 4261, kColumnSpacing = 4262, kRowSpacing = 4263 };
    qenSolLinearArrayEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenSolLinearArrayEditPage() override;
    int16_t Accept(EntData* entity) override;
    void Apply() override;
};

// Polar (254), cylindrical (251) and spherical (252) feature duplicates.
class qenSolDuplicateEditPage : public qenSolidEditPage {
public:
    static constexpr int32_t kKindId = 97;
    enum : int32_t { kEdit = 4280 };
    // The dialog a duplicate solid is edited in, by its kind.
    enum Mode : int32_t { kPolar = 0, kCylindrical = 1, kSpherical = 2, kOther = 3 };
    static Mode ModeOf(const EntData* entity);

    qenSolDuplicateEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenSolDuplicateEditPage() override;
    int16_t Accept(EntData* entity) override;
    // The page writes nothing on the palette's Apply: its button does.
    void Apply() override {}
    void HandleItem(int32_t id, qenEvent* event) override;
    // One modal run of its kind's dialog per listed solid, in list order; each OK that
    // changes the solid is one undo step, rebuilt at once (undone with a message when the
    // rebuild fails).
    void EditDuplicates();
    // The kind of the solid accepted last.
    Mode LastMode() const { return mode_; }

private:
    Mode mode_ = kOther;
};
