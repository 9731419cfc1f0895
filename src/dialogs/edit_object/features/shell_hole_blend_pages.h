// The Edit Object pages of shells, holes and blends: the shell's faces with their wall
// thickness, the hole's kind, type and sizes, and the blends' values per edge (the edge of the
// current row highlighted on the model) or their common value over several solids. Which blend
// page serves a solid follows from its option code (BlendCode_Find).
#pragma once

#include <cstdint>
#include <vector>

#include "dialogs/edit_object/features/feature_pages.h"
#include "math/pt3d.h"
#include "shell/rect16.h"

class SolidClass;
class qenListControl;

// ---- the blend option codes -----------------------------------------------------------------

// A text of a page: a language text by number, or a fixed text where the page writes one.
struct BlendText {
    uint32_t id = 0;
    const char* fixed = nullptr;
    const char* Text() const;
    bool Empty() const { return id == 0 && fixed == nullptr; }
};

// One value of a blend row: what it is, its name in the list line and its field's label.
struct BlendValueSpec {
    enum class Kind : uint8_t { None, Length, Angle, Position };
    Kind kind = Kind::None;
    BlendText name;
    BlendText label;
};

// What the pages make of one option code.
struct BlendCodeRow {
    enum class Page : uint8_t { None, OneValue, TwoValue, MultiEdge };
    // How the multi-edge page reads a row: one value, two values, a numbered (positional)
    // record, four values.
    enum class Read : uint8_t { None, One, Two, Positional, Four };
    uint32_t code;
    Page page;
    Read read;
    BlendValueSpec values[4];
    bool global;           // a common value in a dimension of its own
    const char* rowName;   // null: text 2487
};

// The row of a code; null for a code no page knows.
const BlendCodeRow* BlendCode_Find(uint32_t code);
// Every row, in table order.
const std::vector<BlendCodeRow>& BlendCode_Table();

// ---- shells ---------------------------------------------------------------------------------

class qenSolShellEditPage : public qenSolidEditPage {
public:
    static constexpr int32_t kKindId = 33;
    enum : int32_t { kGroup = 1350, kLabel = 1351, kThickness = 1352, kSelect = 1353, kList = 1354 };
    qenSolShellEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenSolShellEditPage() override;

    void Reset() override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void Apply() override;

    struct Face {
        int32_t id = 0;
        int16_t usesDefault = 0;
        double loaded = 0.0;   // document unit
        double current = 0.0;  // document unit
        int16_t flag = 0;
        int16_t selected = 0;
    };
    const std::vector<Face>& Faces() const { return faces_; }
    int16_t GroupMode() const { return groupMode_; }

private:
    SolidClass* One();
    bool Build(SolidClass* shell);
    void Fill();
    // Stores a typed thickness into the selected faces; true when a face changed.
    bool Commit();
    void UpdateSelection();
    void GroupSelect();
    void SetGroupMode(int16_t mode);
    void HighlightSelected(SolidClass* shell);
    qenListControl* ListBox() const;

    std::vector<Face> faces_;
    int16_t groupMode_ = 0;
};

// ---- holes ----------------------------------------------------------------------------------

class qenSolHoleEditPage : public qenSolidEditPage {
public:
    static constexpr int32_t kKindId = 36;
    enum : int32_t {
        kKind = 1500, kType = 1501, kDepthLabel = 1502, kDepth = 1503, kDiameter = 1504,
        kAngle = 1505, kSecondGroup = 1506, kSecondDiameterLabel = 1507, kSecondDiameter = 1508,
        kSecondValueLabel = 1509, kSecondValue = 1510
    };
    qenSolHoleEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenSolHoleEditPage() override;

    void Activate(int16_t show, int16_t focus) override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void Apply() override;

private:
    SolidClass* One();
    void SelectRemembered();
    void UpdateKindControls();
    void UpdateDepthControls();

    int32_t kind_ = 0;
    int32_t holeType_ = 0;
};

// ---- blends ---------------------------------------------------------------------------------

class qenSolBlendMultiEdgeEditPage : public qenSolidEditPage {
public:
    static constexpr int32_t kKindId = 34;
    enum : int32_t {
        kLabel1 = 1400, kValue1 = 1401, kLabel2 = 1402, kValue2 = 1403, kLabel3 = 1404,
        kValue3 = 1405, kLabel4 = 1406, kValue4 = 1407, kGlobalLabel = 1408, kGlobal = 1409,
        kList = 1410, kGroup = 1411
    };
    qenSolBlendMultiEdgeEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenSolBlendMultiEdgeEditPage() override;

    void Activate(int16_t show, int16_t focus) override;
    void Reset() override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void Apply() override;

    struct Row {
        double loaded[4] = {0.0, 0.0, 0.0, 0.0};
        double current[4] = {0.0, 0.0, 0.0, 0.0};
        int32_t edgeId = 0;
    };
    const std::vector<Row>& Rows() const { return rows_; }
    int32_t CurrentRow() const { return current_; }
    // Whether a row's highlight is on the window it was drawn on.
    bool HighlightDrawn() const;
    // The points the highlight marks on its edge (positional rows), in model coordinates.
    const std::vector<Pt3D>& MarkedPoints() const { return marked_.points; }

private:
    SolidClass* One();
    const BlendCodeRow* CodeRow();
    void BuildRows(SolidClass* solid);
    void Fill();
    void OnEdgeSelected();
    // Stores the shown fields' typed values into the current row; true when one changed.
    bool CommitCurrent();
    void ShowHighlight(bool show);
    void Draw();
    qenListControl* ListBox() const;

    std::vector<Row> rows_;
    int32_t current_ = -1;
    int16_t shown_[4] = {0, 0, 0, 0};
    bool rectsKept_ = false;
    Rect16 listRect_{};
    Rect16 groupRect_{};
    // The highlight on the model: the window it was drawn on, what it drew there and the
    // picture it was drawn over. It is removed only on that window and that picture.
    struct Marked {
        bool drawn = false;
        int16_t window = -1;
        int32_t picture = 0;
        int32_t blankId = 0;
        int32_t edgeId = 0;
        std::vector<Pt3D> points;
    } marked_;
};

class qenSolBlend2ValueEditPage : public qenSolidEditPage {
public:
    static constexpr int32_t kKindId = 57;
    enum : int32_t { kStartLabel = 2550, kStart = 2551, kEndLabel = 2552, kEnd = 2553 };
    qenSolBlend2ValueEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenSolBlend2ValueEditPage() override;
    int16_t Accept(EntData* entity) override;
    void Apply() override;
};

class qenSolBlend1ValueEditPage : public qenSolidEditPage {
public:
    static constexpr int32_t kKindId = 58;
    enum : int32_t { kLabel = 2600, kValue = 2601 };
    qenSolBlend1ValueEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenSolBlend1ValueEditPage() override;
    int16_t Accept(EntData* entity) override;
    void Apply() override;
};
