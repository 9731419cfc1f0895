// The document's equation list as typed values read it, the evaluation of one equation, and
// the equations table's recording, cycle reports and re-evaluation in dependency order.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <string>

#include "base/document_units.h"
#include "calc/eval_expression.h"
#include "constraints/constraint_check.h"
#include "constraints/equation_record.h"
#include "constraints/equation_table.h"
#include "document/entity_test_support.h"
#include "prefs/prefs_store.h"

namespace {

using zdtest::EntityTest;

class Equations : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        // Names in typed expressions are looked up in the current list, so the fixture's own list
        // is installed for each test.
        EquationList_MakeCurrent(&list_);
        // In unit 1 a typed number is stored as it stands, without conversion. Tests about
        // conversion switch to unit 4 themselves.
        SetUnit(1);
        EvalExpression_Reset();
    }
    void TearDown() override {
        // The list is a member and dies with the fixture, so it is withdrawn before the document
        // is torn down.
        EquationList_MakeCurrent(nullptr);
        EntityTest::TearDown();
    }
    static void SetUnit(int16_t code) { gPrefsStore->UnitGroup()->SetUnitType(code); }

    // `inches` is the stored value whatever the document unit is. Adding evaluates nothing and
    // records no references, so tests set both where they need them.
    Equation* Add(const std::string& name, const std::string& expression, double inches = 0.0,
                  int16_t kind = EQUATION_KIND_EQUATION) {
        auto e = std::make_unique<Equation>();
        e->name = name;
        e->expression = expression;
        e->value = inches;
        e->kind = kind;
        // The list takes ownership; the returned pointer serves the tests for later edits and
        // checks.
        return list_.Append(std::move(e));
    }

    // The palette's edit of an expression: record its references while it is evaluated,
    // store the value, then re-evaluate the dependants (or report the cycles).
    void Edit(Equation* e, const std::string& expression) {
        e->expression = expression;
        EquationTable* t = EquationTable_Create();
        // Starting drops the pairs recorded for this equation before, so references no longer in
        // the expression disappear.
        t->StartReferences(e->name);
        char buffer[kEquationBuffer] = {};
        std::strncpy(buffer, expression.c_str(), sizeof buffer - 1);
        // The buffer is both input and output: on success the number's text replaces the
        // expression.
        const bool ok = Equation_Recalculate(buffer) != 0;
        // Recording ends before the dependants are evaluated, or the names they look up would be
        // recorded as references of this equation.
        t->StopReferences();
        double v = 0.0;
        // The value changes only if the evaluation succeeded and its text reads back as a number;
        // otherwise the old value stays.
        if (ok && std::from_chars(buffer, buffer + std::strlen(buffer), v).ec == std::errc())
            e->value = UnitsToInches(v, kUnitCurrent);
        Equations_Apply(e->name);
    }

    static std::string Recalculate(const std::string& text, int32_t* written) {
        char buffer[kEquationBuffer] = {};
        std::strncpy(buffer, text.c_str(), sizeof buffer - 1);
        *written = Equation_Recalculate(buffer);
        // The text handed back is whatever the buffer holds now: the result, or the unchanged
        // input after a failure.
        return buffer;
    }

    EquationList list_;
};

TEST_F(Equations, RecalculateWritesSixDecimalsOrLeavesTheText) {
    struct Case {
        const char* text;
        const char* after;
        int32_t written;
    } cases[] = {{"2*3", "6.000000", 8}, {"2.5", "2.500000", 8}, {"2*", "2*", 0}, {"1/0", "1/0", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The recorded boxes are cleared for each case, so the check below sees only those of this
        // expression.
        MSGBOX_Reset(true);
        int32_t written = -1;
        EXPECT_EQ(Recalculate(c.text, &written), c.after);
        EXPECT_EQ(written, c.written);
        // A text that does not evaluate is reported by the evaluator itself.
        EXPECT_EQ(MSGBOX_Questions().empty(), c.written != 0);
    }
    // The text examined is that of the last box, so "1/0" has to remain the last case.
    EXPECT_NE(MessageBox_LastText().find("Division by zero"), std::string::npos);
}

TEST_F(Equations, TypedValuesReadTheWindowsEquationsCaseSensitively) {
    SetUnit(4);  // millimetres
    Add("Width", "2", 2.0);
    double v = 0.0;
    const char* end = nullptr;
    ASSERT_TRUE(EvalExpression("Width*2", &end, &v));
    // The stored 2 inches are read as 50.8 in the document's millimetres, and doubled they make
    // 101.6.
    EXPECT_NEAR(v, 101.6, 1e-9);
    MSGBOX_Reset(true);
    // The value -1 shows that a failed evaluation leaves the result untouched.
    v = -1.0;
    EXPECT_FALSE(EvalExpression("width*2", &end, &v));
    EXPECT_EQ(v, -1.0);
    // Without a current list no name is an equation.
    EquationList_MakeCurrent(nullptr);
    EXPECT_FALSE(EvalExpression("Width*2", &end, &v));
}

TEST_F(Equations, NothingIsRecordedWithoutTheHolderOrOutsideAnEdit) {
    Add("B", "2", 2.0);
    double v = 0.0;
    const char* end = nullptr;
    ASSERT_TRUE(EvalExpression("B+1", &end, &v));
    // Looking up a name does not create the table; it exists only after the explicit call below.
    EXPECT_EQ(EquationTable_Get(), nullptr);
    EquationTable* t = EquationTable_Create();
    ASSERT_TRUE(EvalExpression("B+1", &end, &v));
    // The table alone records nothing either: a recording has to be started for a named equation
    // first.
    EXPECT_TRUE(t->References().empty());
}

TEST_F(Equations, EditingAReferencedEquationReevaluatesItsDependant) {
    Equation* a = Add("A", "B + 1");
    Equation* b = Add("B", "2");
    Edit(b, "2");
    // B + B + 1 - B comes to B + 1, so A is 3 while B is 2, and 6 once B is 5.
    Edit(a, "B + B + 1 - B");
    // The pair is recorded once although B occurs three times.
    const std::vector<std::pair<std::string, std::string>> pairs = {{"A", "B"}};
    EXPECT_EQ(EquationTable_Get()->References(), pairs);
    EXPECT_DOUBLE_EQ(a->value, 3.0);
    Edit(b, "5");
    EXPECT_DOUBLE_EQ(b->value, 5.0);
    EXPECT_DOUBLE_EQ(a->value, 6.0);
    EXPECT_TRUE(MSGBOX_Questions().empty());
}

TEST_F(Equations, ReevaluatedValuesFollowTheirKind) {
    SetUnit(4);
    Equation* base = Add("Base", "25.4", 1.0);
    Equation* length = Add("L", "Base*2", 0.0);
    Equation* plain = Add("P", "Base*2", 0.0, EQUATION_KIND_PLAIN);
    Equation* half = Add("H", "Base*2", 0.0, EQUATION_KIND_HALVED);
    // The pairs are entered by hand because adding an equation records none, and without them no
    // dependants would be found.
    EquationTable* t = EquationTable_Create();
    for (const char* k : {"L", "P", "H"})
        t->AddReference(k, "Base");
    Equations_Apply("Base");
    EXPECT_DOUBLE_EQ(base->value, 1.0);
    EXPECT_NEAR(length->value, 2.0, 1e-9);  // 50.8 mm kept in inches
    EXPECT_NEAR(plain->value, 50.8, 1e-9);  // not converted from the document unit
    EXPECT_NEAR(half->value, 1.0, 1e-9);    // halved
}

TEST_F(Equations, CyclesAreReportedInOneBoxAndNothingIsReevaluated) {
    Equation* a = Add("A", "B + 1", 10.0);
    Equation* b = Add("B", "A * 2", 20.0);
    Equation* e = Add("E", "A", 30.0);
    EquationTable* t = EquationTable_Create();
    t->AddReference("A", "B");
    t->AddReference("B", "A");
    t->AddReference("E", "A");
    // E lies outside the cycle but leads into it, so it is listed too: its path E, A, B, A stops
    // at the first name met twice. The text is the same whichever of the two equations was edited.
    for (const std::string& edited : {"A", "B"}) {
        SCOPED_TRACE(edited);
        MSGBOX_Reset(true);
        Equations_Apply(edited);
        ASSERT_EQ(MSGBOX_Questions().size(), 1u);
        const std::string cycle = IStringRef(5395).Text();
        EXPECT_EQ(MessageBox_LastTitle(), IStringRef(5394).Text());
        EXPECT_EQ(MessageBox_LastText(), "\nA = B + 1\n" + cycle + " = ( B , A )\n" +
                                             "\nB = A * 2\n" + cycle + " = ( A , B )\n" +
                                             "\nE = A\n" + cycle + " = ( A , B , A )\n");
        EXPECT_EQ(a->value, 10.0);
        EXPECT_EQ(b->value, 20.0);
        EXPECT_EQ(e->value, 30.0);
    }
    std::string text;
    // The answer is true when the path runs into a cycle. The text leaves out the name the search
    // started from.
    EXPECT_TRUE(Equations_Expand("E", &text));
    EXPECT_EQ(text, "A , B , A");
}

TEST_F(Equations, ALatticeEvaluatesEachDependantOnce) {
    // Each equation depends on the two before it: the plain recursion would evaluate the last
    // one about a million times.
    EquationTable* t = EquationTable_Create();
    Add("Q0", "1", 1.0);
    Add("Q1", "Q0", 1.0);
    t->AddReference("Q1", "Q0");
    for (int i = 2; i < 30; ++i) {
        const std::string n = "Q" + std::to_string(i), a = "Q" + std::to_string(i - 1),
                          b = "Q" + std::to_string(i - 2);
        Add(n, a + "+" + b, 0.0);
        t->AddReference(n, a);
        t->AddReference(n, b);
    }
    // The counter runs on across evaluations, so the test works with the difference. Expected are
    // 29, one for each of Q1 to Q29.
    const int64_t before = Equations_EvaluationCount();
    Equation* first = list_.Find("Q0");
    // The edited equation itself is not evaluated by the call, so its value is set here along with
    // its text.
    first->value = 2.0;
    first->expression = "2";
    Equations_Apply("Q0");
    EXPECT_EQ(Equations_EvaluationCount() - before, 29);
    // The values of the recursion: Q1 = 2, Q2 = 4, then Fibonacci-like sums.
    double q[30] = {2.0, 2.0};
    // The sums run 2, 2, 4, 6, 10 and so on. A dependant evaluated before both of its predecessors
    // would hold a wrong sum.
    for (int i = 2; i < 30; ++i)
        q[i] = q[i - 1] + q[i - 2];
    for (int i = 1; i < 30; ++i)
        EXPECT_DOUBLE_EQ(list_.Find("Q" + std::to_string(i))->value, q[i]) << i;
    std::string text;
    // Q29 reaches many names by more than one path, but none of them twice on the same path, so
    // this is no cycle and the text stays empty.
    EXPECT_FALSE(Equations_Expand("Q29", &text));
    EXPECT_EQ(text, "");
}

TEST_F(Equations, ALongChainOfNamesIsSearchedWithoutDeepRecursion) {
    EquationTable* t = EquationTable_Create();
    for (int i = 0; i < 20000; ++i)
        t->AddReference("N" + std::to_string(i), "N" + std::to_string(i + 1));
    std::string text;
    EXPECT_FALSE(Equations_Expand("N0", &text));
    // This pair closes the chain of 20001 names into a ring. The answer turns to true, and the
    // text ends with the last link and the starting name.
    t->AddReference("N20000", "N0");
    EXPECT_TRUE(Equations_Expand("N0", &text));
    EXPECT_EQ(text.substr(text.size() - 11), "N20000 , N0");
}

TEST_F(Equations, StartReferencesReplacesTheEquationsPairs) {
    EquationTable* t = EquationTable_Create();
    t->AddReference("A", "x");
    t->AddReference("B", "y");
    t->AddReference("A", "z");
    // Both pairs of A go, although B's pair stands between them, and B's pair stays.
    t->StartReferences("A");
    EXPECT_TRUE(t->Recording());
    const std::vector<std::pair<std::string, std::string>> left = {{"B", "y"}};
    EXPECT_EQ(t->References(), left);
    // "w" is no equation of the list and is recorded all the same; the second lookup adds no
    // second pair.
    Equations_Lookup("w");
    Equations_Lookup("w");
    t->StopReferences();
    Equations_Lookup("v");
    // "v" was looked up after the recording stopped and is missing. The new pair of A stands in
    // front of B's, although it was recorded later.
    const std::vector<std::pair<std::string, std::string>> after = {{"A", "w"}, {"B", "y"}};
    EXPECT_EQ(t->References(), after);
}

TEST_F(Equations, RowsAreTheCurrentListsRecords) {
    EquationTable* t = EquationTable_Create();
    Equation* a = Add("A", "1");
    EXPECT_EQ(t->GetRowEquation(0), a);
    // The list holds one equation, so row 1 is already past the end. Like a negative row, it gives
    // null.
    EXPECT_EQ(t->GetRowEquation(1), nullptr);
    EXPECT_EQ(t->GetRowEquation(-1), nullptr);
    EquationList_MakeCurrent(nullptr);
    EXPECT_EQ(t->GetRowEquation(0), nullptr);
}

TEST_F(Equations, TheFixedHooksAnswerWhatTheirCallersTakeAsDone) {
    EXPECT_EQ(Constraint_CheckStub(nullptr), 1);
    EXPECT_EQ(Equations_ReturnZero(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(Constraints_NoOp(nullptr), 0);
}

}  // namespace
