// The Cross Hatch palette: the hatch library by standard, category and pattern, a preview of the
// pattern at the typed rotation, a scale and a rotation, and Apply, which re-hatches the
// selected hatches, hatches the selected closed boundaries, or with nothing hatchable selected
// makes the pattern the current one. One palette at most, made the first time Pen > Hatch
// Dialog shows it (CrossHatchDlg_Command in dialogs/palettes/palette_dialogs.h).
#pragma once

#include <cstdint>

#include "drafting/hatch_pattern.h"
#include "toolkit/qen_dialog.h"

class SelectSet;
class qenList;

class qenCrossHatchDlgC : public qenDialog {
public:
    static constexpr int32_t kStandardLabel = 101;
    static constexpr int32_t kStandards = 102;
    static constexpr int32_t kCategoryBox = 104;
    static constexpr int32_t kCategories = 105;
    static constexpr int32_t kPatternBox = 106;
    static constexpr int32_t kPatterns = 107;
    static constexpr int32_t kBottomBox = 109;
    static constexpr int32_t kRotationLabel = 110;
    static constexpr int32_t kRotation = 111;
    static constexpr int32_t kScaleLabel = 112;
    static constexpr int32_t kScale = 113;
    static constexpr int32_t kApply = kIdApply;  // 97
    // The preview in client coordinates (right and bottom outside).
    static constexpr int16_t kPreviewLeft = 363, kPreviewTop = 63, kPreviewRight = 459,
                             kPreviewBottom = 166;
    // Model units of the preview: one covers this many pixels.
    static constexpr double kPreviewPixelsPerUnit = 10.0;

    qenCrossHatchDlgC();
    ~qenCrossHatchDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;

    // Reloads the pattern, scale, rotation and mode from the selected hatches and boundaries.
    void LoadFromSelection(SelectSet* selection);
    // Paints the preview rectangle into the drawing target (the palette's paint).
    void DrawPreview();
    // Apply as its button runs it: 1 when something was changed or made current.
    int16_t Apply();

    const HatchPattern& Working() const { return working_; }
    // 1 while the selection holds neither a hatch nor a boundary (Apply sets the current
    // pattern).
    int16_t NothingHatchable() const { return nothingHatchable_; }

private:
    void Open();
    void FillControl(int32_t id, ItemList* list);
    void SelectStandard(bool forced);
    void SelectCategory(bool forced);
    void SelectPattern(bool forced);
    void ShowPattern(double scale, double rotation);
    void InvalidatePreview();
    // Reads one field for Apply with its messages; false (focus in the field) when it fails.
    bool ReadScale(double* value);
    bool ReadRotation(double* value);
    void EnableApply();

    HatchPattern working_;
    int16_t nothingHatchable_ = 1;
    ItemList* second_ = nullptr;  // the categories of the chosen standard
    ItemList* third_ = nullptr;   // the patterns of the chosen category
};

// Applies the pattern to the selection: the selected hatches take it (unless keepHatches), the
// selected closed boundaries (curves, polygons, the curve members of groups) get one new hatch,
// all in one undo step; the scale is in the document unit, the rotation in degrees. 1 when a
// hatch was changed or made.
int16_t CrossHatch_Apply(SelectSet* selection, double scale, double rotation,
                         const HatchPattern& pattern, int16_t keepHatches);
// Reloads the palette from the selection when it exists (the selection's redraw bracket and
// the Edit Object palette's hatch page call it).
void CrossHatchDlg_RefreshFromSelection(SelectSet* selection);
// The palette while it exists (tests).
qenCrossHatchDlgC* CrossHatchDlg_Palette();

// Where boundaries do not close, the report that shows the user the open ends (the program
// installs the profile check of the solid commands); answers the one installed before.
using CrossHatchOpenEndsReport = bool (*)(qenList* curves);
CrossHatchOpenEndsReport CrossHatch_InstallOpenEndsReport(CrossHatchOpenEndsReport report);
