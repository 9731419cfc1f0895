// Tests of the evaluator's variable store and the user macros file.
#include "calc/expr_var_store.h"

#include "calc/eval_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ExprVarStoreTest : public zdtest::EvalFixture {
protected:
    // Writes the user macros file (its folder is made when its path is asked for).
    static void WriteMacrosFile(const std::string& bytes) {
        ASSERT_TRUE(zdtest::WriteFileBytes(ExprVars_UserMacrosPath(), bytes));
    }
    // Saves through the shut-down call of the evaluator (after its first-call set-up).
    static void SaveAtShutDown() {
        double v = 0;
        EvalExpression("0", nullptr, &v);  // first call of the run when none came yet
        ASSERT_EQ(EvalExpression(nullptr, nullptr, nullptr), 1);
        ResetIniFileDocuments();
    }
    static std::string Entry(const char* section, const char* key) {
        IniFile ini(ExprVars_UserMacrosPath(), false);
        bool defaultUsed = false;
        std::string text = ini.GetString(section, key, std::string("<none>"), &defaultUsed);
        return text;
    }
    static double Value(const char* name) {
        double v = -12345;
        EXPECT_EQ(gExprVarStore.Find(name, &v), 1) << name;
        return v;
    }
};

TEST_F(ExprVarStoreTest, FreshStoreHoldsThePredefinedConstants) {
    EXPECT_EQ(gExprVarStore.CountUsed(), 3);
    EXPECT_STREQ(gExprVarStore.GetSlot(0).name, "pi");
    EXPECT_STREQ(gExprVarStore.GetSlot(1).name, "screenWd");
    EXPECT_STREQ(gExprVarStore.GetSlot(2).name, "screenHt");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(gExprVarStore.GetSlot(i).isConst, 1);
    EXPECT_EQ(Value("PI"), 3.141592653589793);
    EXPECT_EQ(Value("screenwd"), 1919);  // right minus left of a 1920-pixel work area
    EXPECT_EQ(Value("screenHt"), 1079);
    double v = 0;
    EXPECT_EQ(gExprVarStore.Find("", &v), 0);
    EXPECT_EQ(gExprVarStore.Find("p", &v), 0);  // whole names only
}

TEST_F(ExprVarStoreTest, DefinitionRules) {
    ExprVarStore& s = gExprVarStore;
    EXPECT_EQ(s.SetParam("w", 2, 0), 1);
    EXPECT_EQ(s.SetParam("W", 3, 0), 0);  // exists, no replace
    EXPECT_EQ(Value("w"), 2);
    EXPECT_EQ(s.SetParam("W", 3, 1), 1);
    EXPECT_EQ(Value("w"), 3);
    EXPECT_EQ(s.SetParam("pi", 3, 1), 0);  // constants stay
    EXPECT_EQ(s.SetConst("w", 9), 0);
    EXPECT_EQ(s.GetSlot(3).isConst, 0);
    EXPECT_EQ(s.SetParam("", 1, 1), 1);  // nothing stored
    EXPECT_EQ(s.CountUsed(), 4);

    // A macro follows what it names; a parameter definition on it drops the text.
    EXPECT_EQ(s.SetMacro("m", "w*2", 0), 1);
    EXPECT_EQ(Value("m"), 6);
    EXPECT_EQ(s.SetMacro("m", "w*3", 0), 0);
    EXPECT_EQ(s.SetMacro("m", "w*3", 1), 1);
    EXPECT_EQ(Value("m"), 9);
    EXPECT_EQ(s.SetParam("m", 1, 1), 1);
    EXPECT_FALSE(s.GetSlot(4).macro.has_value());
    EXPECT_EQ(Value("m"), 1);

    // A macro whose text does not evaluate is not found.
    EXPECT_EQ(s.SetMacro("bad", "nothing+", 1), 1);
    double v = 0;
    EXPECT_EQ(s.Find("bad", &v), 0);

    // Names are cut to 32 characters, and found by their cut form.
    const std::string longName(40, 'k');
    EXPECT_EQ(s.SetParam(longName.c_str(), 5, 1), 1);
    EXPECT_EQ(std::string(s.GetSlot(6).name), std::string(32, 'k'));
    EXPECT_EQ(s.SetParam(longName.c_str(), 6, 1), 1);
    EXPECT_EQ(s.CountUsed(), 7);
    EXPECT_EQ(Value(std::string(32, 'K').c_str()), 6);

    EXPECT_EQ(ExprVars_SetParam(nullptr, 1), 0);
    EXPECT_EQ(ExprVars_SetParam("", 1), 0);
    EXPECT_EQ(ExprVars_SetParam("$cliWd", 300), 1);
    ASSERT_TRUE(Eval("$cliWd/2", &v));
    EXPECT_EQ(v, 150);
}

TEST_F(ExprVarStoreTest, MacroOnAConstantAndSaving) {
    ASSERT_EQ(gExprVarStore.SetMacro("pi", "2+1", 1), 1);
    EXPECT_EQ(Value("pi"), 3);
    SaveAtShutDown();
    EXPECT_EQ(Entry("Consts", "pi"), "3.1415926535897931");
    EXPECT_EQ(Entry("Macros", "pi"), "<none>");
}

TEST_F(ExprVarStoreTest, CapacityOfTheStore) {
    double v = 0;
    for (int i = 0; i < 197; ++i) {
        const std::string text = "@n" + std::to_string(i) + "=" + std::to_string(i);
        ASSERT_TRUE(Eval(text.c_str(), &v)) << text;
    }
    EXPECT_EQ(gExprVarStore.CountUsed(), ExprVarStore::kSlotCount);
    // A further name is not stored, but its definition still evaluates.
    ASSERT_TRUE(Eval("@extra=5", &v));
    EXPECT_EQ(v, 5);
    EXPECT_FALSE(Eval("extra", &v));
    EXPECT_EQ(gExprVarStore.SetMacro("extra", "1", 1), 0);
    // Redefining an existing parameter still works.
    ASSERT_TRUE(Eval("@n7=70", &v));
    ASSERT_TRUE(Eval("n7", &v));
    EXPECT_EQ(v, 70);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ExprVarStoreTest, FirstEvaluationLoadsTheUserMacrosFile) {
    WriteMacrosFile(
        "[Params]\r\nlen=half*4\r\nempty=\r\nscreenWd=5\r\n"
        "[Consts]\r\nbroken=1/0\r\nhalf=0.5\r\nscreenHt=1\r\npi=3\r\nuse=twice\r\n"
        "[Macros]\r\ntwice=len*2\r\nlate=len+1\r\n");
    double v = 0;
    ASSERT_TRUE(Eval("len", &v));  // the first call loads the file
    EXPECT_EQ(v, 2);
    ASSERT_TRUE(Eval("late", &v));
    EXPECT_EQ(v, 3);
    EXPECT_FALSE(Eval("broken", &v));  // skipped without a message
    EXPECT_FALSE(Eval("empty", &v));
    // A constant that names a macro not yet computable is skipped; predefined ones stay.
    EXPECT_FALSE(Eval("use", &v));
    EXPECT_EQ(Value("pi"), 3.141592653589793);
    EXPECT_EQ(Value("screenHt"), 1079);
    EXPECT_EQ(Value("screenWd"), 1919);
    EXPECT_TRUE(Shown().empty());
    // Loaded once per run.
    EXPECT_EQ(gExprVarStore.SetParam("len", 9, 1), 1);
    ASSERT_TRUE(Eval("len", &v));
    EXPECT_EQ(v, 9);
}

TEST_F(ExprVarStoreTest, SaveAndLoadAgainInANewRun) {
    double v = 0;
    ASSERT_TRUE(Eval("@w=2.5", &v));
    ASSERT_TRUE(Eval("@k=#4", &v));
    ASSERT_TRUE(Eval("@m=@w*k", &v));
    ASSERT_TRUE(Eval("@$private=1", &v));
    ASSERT_EQ(EvalExpression(nullptr, nullptr, nullptr), 1);
    ResetIniFileDocuments();
    EXPECT_EQ(Entry("Params", "w"), "2.5000000000000000");
    EXPECT_EQ(Entry("Consts", "k"), "4.0000000000000000");
    EXPECT_EQ(Entry("Macros", "m"), "w*k");
    EXPECT_EQ(Entry("Params", "$private"), "<none>");
    EXPECT_EQ(Entry("Consts", "screenWd"), "1919.0000000000000000");

    // A new run: the store starts over and reads the file on its first evaluation.
    EvalExpression_Reset();
    gExprVarStore.Reset();
    ASSERT_TRUE(Eval("m", &v));
    EXPECT_EQ(v, 10);
    ASSERT_TRUE(Eval("@w=3", &v));
    ASSERT_TRUE(Eval("m", &v));
    EXPECT_EQ(v, 12);
    EXPECT_FALSE(Eval("$private", &v));
    EXPECT_EQ(gExprVarStore.CountUsed(), 6);
}

TEST_F(ExprVarStoreTest, SaveReplacesOnlyTheThreeSections) {
    WriteMacrosFile("[Other]\r\nkeep=1\r\n[Params]\r\nold=1\r\n");
    gExprVarStore.Load(nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(gExprVarStore.SetParam("old", 2, 1), 1);
    ResetIniFileDocuments();
    gExprVarStore.Save();
    ResetIniFileDocuments();
    EXPECT_EQ(Entry("Other", "keep"), "1");
    EXPECT_EQ(Entry("Params", "old"), "2.0000000000000000");
}

TEST_F(ExprVarStoreTest, DialogLayoutSections) {
    const std::string layout = dir.file("layout.ini");
    ASSERT_TRUE(zdtest::WriteFileBytes(layout,
                                       "[DlgParams]\r\ngap=$cliWd/10\r\n[DlgMacros]\r\nright=$cliWd-gap\r\n"
                                       "[Consts]\r\nnotread=1\r\n[Params]\r\nnotread2=1\r\n"));
    EXPECT_EQ(ExprVars_Load(nullptr, "DlgParams", "DlgMacros", ""), 0);
    ASSERT_EQ(ExprVars_SetParam("$cliWd", 200), 1);
    ASSERT_EQ(ExprVars_Load(layout.c_str(), "DlgParams", "DlgMacros", ""), 1);
    EXPECT_EQ(Value("gap"), 20);
    EXPECT_EQ(Value("right"), 180);
    double v = 0;
    EXPECT_EQ(gExprVarStore.Find("notread", &v), 0);
    EXPECT_EQ(gExprVarStore.Find("notread2", &v), 0);
    // A missing file gives no variables and no failure.
    EXPECT_EQ(ExprVars_Load(dir.file("missing.ini").c_str(), nullptr, nullptr, nullptr), 1);
}

} // namespace

TEST_F(ExprVarStoreTest, AFrameDropsWhatWasDefinedOrReplacedInsideIt) {
    ExprVarStore& store = gExprVarStore;
    ASSERT_TRUE(store.SetParam("w", 42.0, 1));
    const int used = store.CountUsed();
    store.PushFrame();
    store.PushFrame();  // frames nest
    EXPECT_TRUE(store.SetParam("w", 5.0, 1));
    EXPECT_TRUE(store.SetParam("margin", 10.0, 1));
    EXPECT_TRUE(store.SetMacro("twice", "w*2", 1));
    double v = 0;
    ASSERT_TRUE(store.Find("twice", &v));
    EXPECT_EQ(v, 10.0);
    EXPECT_TRUE(store.PopFrame());
    EXPECT_EQ(store.FrameDepth(), 1);
    EXPECT_TRUE(store.PopFrame());
    EXPECT_FALSE(store.PopFrame());
    ASSERT_TRUE(store.Find("w", &v));
    EXPECT_EQ(v, 42.0);
    EXPECT_FALSE(store.Find("margin", &v));
    EXPECT_FALSE(store.Find("twice", &v));
    EXPECT_EQ(store.CountUsed(), used);
}
