// The Pen Style dialog: a new user pen style, or one of the user's styles edited (name, colour,
// line weight, line pattern and pattern scale).
#pragma once

#include <cstdint>

#include "toolkit/qen_dialog.h"

class qenDropDownControl;
class qenFloatControl;

class qenPenStylesDlgC : public qenDialog {
public:
    static constexpr int32_t kDialogId = 100;
    static constexpr int32_t kName = 101, kColor = 102, kWeight = 103, kPattern = 104;
    static constexpr int32_t kScaleLabel = 105, kScale = 106, kApply = 107;
    static constexpr int32_t kOk = 98, kCancel = 99;
    static constexpr int16_t kWeightPositions = 12;

    // n 0 defines a new user style; n of 1 or more edits user style n.
    explicit qenPenStylesDlgC(int16_t n);
    ~qenPenStylesDlgC() override;

    void HandleItem(int32_t id, qenEvent* event) override;
    // Stores the fields into the table: 1 when stored, 0 when a field is missing or empty.
    int16_t Store();

    // The line weight of a position of the weight list, and the position of a weight (8 when
    // none of the first eight holds it and it is no pixel width).
    static float WeightAt(int16_t position, bool metric);
    static int16_t PositionOf(float weight, bool metric);

private:
    void Fill();

    int16_t number_ = 0;
    qenDropDownControl* colors_ = nullptr;
    qenDropDownControl* weights_ = nullptr;
    qenDropDownControl* patterns_ = nullptr;
    qenFloatControl* scale_ = nullptr;
};
