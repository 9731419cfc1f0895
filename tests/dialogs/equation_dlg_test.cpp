// The equations palette: its codes, layout, the grid's new-variable row, expressions with
// their dependency pairs and cycle report, Delete, the filters and the selection by name.
#include <memory>
#include <string>
#include <vector>

#include "base/alert_sink.h"
#include "base/document_units.h"
#include "calc/eval_expression.h"
#include "constraints/equation_record.h"
#include "constraints/equation_table.h"
#include "dialogs/equation_dlg.h"
#include "dialogs/explorer/design_explorer.h"
#include "dialogs/palette_dialogs.h"
#include "display/view_tools_fixture.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"

namespace zdtest {
namespace {

std::vector<int> R(const Rect16& r) { return {r.left, r.top, r.right, r.bottom}; }

class Boxes : public AlertSink {
public:
    int32_t Ask(int32_t, const char* text, const char* title) override {
        texts.push_back(std::string(title ? title : "") + "|" + (text ? text : ""));
        return 1;
    }
    int32_t RunBox(const char* text, const char* title, int32_t) override { return Ask(0, text, title); }
    std::vector<std::string> texts;
};

class EquationDlgTest : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        before_ = Alerts_Install(&boxes);
        EquationList_MakeCurrent(&list_);
        ownStore_ = !gPrefsStore;
        if (ownStore_)
            PREFS_CreateStore();
        gPrefsStore->UnitGroup()->SetUnitType(1);
        EvalExpression_Reset();
        EquationDlg_Command(1);
        ASSERT_NE(EquationDlg_Palette(), nullptr);
        grid_ = EquationDlg_Palette()->Grid();
        ASSERT_NE(grid_, nullptr);
    }
    void TearDown() override {
        EquationDlg_Command(0);
        EquationList_MakeCurrent(nullptr);
        if (ownStore_)
            PREFS_DestroyStore();
        Alerts_Install(before_);
        ViewToolsTest::TearDown();
    }
    Equation* Add(const std::string& name, int16_t kind = EQUATION_KIND_EQUATION, int32_t owner = 0) {
        auto e = std::make_unique<Equation>();
        e->name = name;
        e->expression = "0";
        e->kind = kind;
        e->owner = owner;
        e->type = 2;
        Equation* r = list_.Append(std::move(e));
        grid_->CountRows();
        return r;
    }
    // Types text into a cell as the in-place edit commits it.
    void Type(int32_t row, int16_t column, const char* text) {
        grid_->SetEditCell(row, column);
        grid_->EndInPlaceEdit(false);
        grid_->ApplyEditText(text);
    }
    static int Beeps() { return w32::MessageBeepCount(); }
    void Filter(int32_t data) {
        auto* f = dynamic_cast<qenDropDownControl*>(EquationDlg_Palette()->FindControl(qenEquationDlgC::kFilterList));
        ASSERT_TRUE(f);
        f->SelectByData(data, nullptr);
        EquationDlg_Palette()->SelectSketch(true);
    }

    Boxes boxes;
    EquationList list_;
    qenEquationGridControl* grid_ = nullptr;

private:
    AlertSink* before_ = nullptr;
    bool ownStore_ = false;
};

TEST_F(EquationDlgTest, CodesShowHideToggleAndDestroyOnePalette) {
    qenEquationDlgC* p = EquationDlg_Palette();
    EXPECT_TRUE(p->IsOpen());
    EquationDlg_Command(-2);
    EXPECT_FALSE(p->IsOpen());
    EquationDlg_Command(-2);
    EXPECT_EQ(EquationDlg_Palette(), p) << "one palette";
    EXPECT_TRUE(p->IsOpen());
    EquationDlg_Command(-1);
    EXPECT_FALSE(p->IsOpen());
    EXPECT_NE(EquationTable_Get(), nullptr) << "the grid holds the table";
    EquationDlg_Command(0);
    EXPECT_EQ(EquationDlg_Palette(), nullptr);
    EXPECT_EQ(EquationTable_Get(), nullptr) << "the table goes with its grid";
    EXPECT_EQ(EquationDlg_Update(1), 0);
    EXPECT_EQ(EquationDlg_Update(2), 0);
    EquationDlg_Command(1);
    grid_ = EquationDlg_Palette()->Grid();
}

TEST_F(EquationDlgTest, LayoutAtTheStartAndAtTheMinimumSize) {
    struct Case {
        int w, h;
        Rect16 grid, apply;
    } cases[] = {{290, 325, {5, 44, 285, 295}, {101, 300, 189, 320}},
                 {290, 162, {5, 44, 285, 132}, {101, 137, 189, 157}}};
    for (const Case& c : cases) {
        const EquationDlgLayout l = EquationDlg_ComputeLayout(c.w, c.h);
        EXPECT_EQ(R(l.grid), R(c.grid)) << c.h;
        EXPECT_EQ(R(l.apply), R(c.apply)) << c.h;
    }
    const EquationDlgLayout l = EquationDlg_ComputeLayout(290, 325);
    EXPECT_EQ(R(l.sketchList), (std::vector<int>{5, 5, 123, 320}));
    EXPECT_EQ(R(l.label), (std::vector<int>{129, 8, 164, 21}));
    EXPECT_EQ(R(l.filterList), (std::vector<int>{167, 5, 285, 320}));
}

TEST_F(EquationDlgTest, TheNewRowMakesAUserVariableAndItsExpressionCellOnlyBeeps) {
    const int beeps = Beeps();
    Type(0, qenGridControl::kColumnExpression, "5");
    EXPECT_EQ(Beeps(), beeps + 1);
    EXPECT_EQ(list_.Count(), 0);
    Type(0, qenGridControl::kColumnName, "");
    EXPECT_EQ(list_.Count(), 0) << "an empty text commits nothing";
    Type(0, qenGridControl::kColumnName, "W");
    ASSERT_EQ(list_.Count(), 1);
    const Equation* w = list_.At(0);
    EXPECT_EQ(w->name, "W");
    EXPECT_EQ(w->expression, "0");
    EXPECT_EQ(w->kind, EQUATION_KIND_EQUATION);
    EXPECT_EQ(w->type, 2);
    EXPECT_EQ(w->owner, 0);
    EXPECT_EQ(w->value, 0.0);
    EXPECT_EQ(grid_->GetRowCount(), 1);
    Type(0, qenGridControl::kColumnExpression, "2*3");
    EXPECT_DOUBLE_EQ(w->value, 6.0);
    EXPECT_EQ(w->expression, "2*3");
    EXPECT_EQ(Beeps(), beeps + 1);
    // A name longer than a cell holds is cut to it.
    Type(1, qenGridControl::kColumnName, std::string(400, 'n').c_str());
    ASSERT_EQ(list_.Count(), 2);
    EXPECT_EQ(list_.At(1)->name.size(), 254u);
}

TEST_F(EquationDlgTest, ExpressionsRecordTheirNamesReevaluateDependantsAndReportCycles) {
    Equation* a = Add("A");
    Equation* b = Add("B");
    Add("C");
    EquationTable* t = EquationTable_Get();
    Type(0, qenGridControl::kColumnExpression, "B+C");
    EXPECT_EQ(t->ReferencesOf("A"), (std::vector<std::string>{"B", "C"}));
    Type(0, qenGridControl::kColumnExpression, "B");
    EXPECT_EQ(t->ReferencesOf("A"), (std::vector<std::string>{"B"}));
    Type(0, qenGridControl::kColumnExpression, "B+1");
    Type(1, qenGridControl::kColumnExpression, "2");
    EXPECT_DOUBLE_EQ(a->value, 3.0);
    Type(1, qenGridControl::kColumnExpression, "5");
    EXPECT_DOUBLE_EQ(a->value, 6.0) << "A follows B";
    EXPECT_TRUE(boxes.texts.empty());
    Type(1, qenGridControl::kColumnExpression, "A");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0].rfind("Circular References|", 0), 0u) << boxes.texts[0];
    EXPECT_NE(boxes.texts[0].find("\nA = B+1\n"), std::string::npos) << boxes.texts[0];
    EXPECT_DOUBLE_EQ(a->value, 6.0) << "nothing evaluated";
    EXPECT_EQ(b->expression, "A");
}

TEST_F(EquationDlgTest, AnUnknownNameAfterANumberLeavesTheNumber) {
    Equation* a = Add("A");
    Type(0, qenGridControl::kColumnExpression, "12abc");
    EXPECT_EQ(a->expression, "12abc");
    EXPECT_DOUBLE_EQ(a->value, 12.0);
}

TEST_F(EquationDlgTest, DeleteSelectsTheFollowingTheNewLastOrNoRow) {
    for (const char* n : {"A", "B", "C"})
        Add(n);
    auto del = [&] {
        qenEvent key(kEvKeyDown, kEvGroupBasic, grid_);
        key.key = 8;
        grid_->OnKey(nullptr, &key);
    };
    del();
    EXPECT_EQ(list_.Count(), 3) << "no selection: nothing";
    grid_->SelectRow(1);
    del();
    ASSERT_EQ(list_.Count(), 2);
    EXPECT_EQ(grid_->GetSelectedRow(), 1) << "the row that followed";
    EXPECT_EQ(list_.At(1)->name, "C");
    del();
    ASSERT_EQ(list_.Count(), 1);
    EXPECT_EQ(grid_->GetSelectedRow(), 0) << "the new last row";
    del();
    EXPECT_EQ(list_.Count(), 0);
    EXPECT_EQ(grid_->GetSelectedRow(), -1);
}

TEST_F(EquationDlgTest, FiltersShowTheirKindsAndOtherKindsOnlyUnderAll) {
    Add("dim", 1);
    Add("half", EQUATION_KIND_HALVED);
    Add("plain", EQUATION_KIND_PLAIN);
    Add("var", EQUATION_KIND_EQUATION);
    Add("three", 3);
    struct Case {
        int32_t filter;
        std::vector<std::string> rows;
    } cases[] = {{0, {"dim", "half", "plain", "var", "three"}},
                 {1, {"dim"}},
                 {2, {"half"}},
                 {3, {"plain"}},
                 {4, {"var"}}};
    for (const Case& c : cases) {
        Filter(c.filter);
        std::vector<std::string> rows;
        for (int32_t i = 0; i < grid_->GetRowCount(); ++i)
            rows.push_back(grid_->GetRow(i)->name);
        EXPECT_EQ(rows, c.rows) << c.filter;
    }
}

TEST_F(EquationDlgTest, HalvedAndPlainRowsStoreTheirValues) {
    gPrefsStore->UnitGroup()->SetUnitType(kUnitMillimeters);
    Equation* half = Add("D", EQUATION_KIND_HALVED);
    Equation* plain = Add("P", EQUATION_KIND_PLAIN);
    Type(0, qenGridControl::kColumnExpression, "3");
    EXPECT_NEAR(half->value, 1.5 / 25.4, 1e-12);
    Type(1, qenGridControl::kColumnExpression, "3");
    EXPECT_DOUBLE_EQ(plain->value, 3.0);
}

TEST_F(EquationDlgTest, AValueClickSelectsTheRowAndTheNameCellClearsIt) {
    Add("A");
    Add("B");
    auto click = [&](int x, int y) {
        qenEvent e(kEvMouseBtn, kEvGroupBasic, grid_);
        e.state = 1;
        e.x = static_cast<int16_t>(x);
        e.y = static_cast<int16_t>(y);
        grid_->OnMouseButton(nullptr, &e);
        return e.handled;
    };
    Rect16 client{};
    ASSERT_TRUE(grid_->GetClientRect(&client));
    EXPECT_TRUE(click(client.left + 90, client.top + 25));
    EXPECT_EQ(grid_->GetSelectedRow(), 1);
    EXPECT_FALSE(grid_->IsEditing()) << "a value opens no editor";
    EXPECT_FALSE(click(client.left + 60, client.top + 5)) << "a column edge";
    EXPECT_EQ(grid_->GetSelectedRow(), 1);
    EXPECT_TRUE(click(client.left + 30, client.top + 5));
    EXPECT_EQ(grid_->GetSelectedRow(), -1);
    EXPECT_EQ(grid_->FindRowByName("b", true), 1);
    EXPECT_EQ(grid_->GetSelectedRow(), 1);
}

}  // namespace
}  // namespace zdtest
