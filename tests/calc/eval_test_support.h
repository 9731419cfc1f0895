// Fixture of the evaluator suites: a private user root, a fresh evaluator and store, an inch
// document, and the record of the error texts the evaluator showed in its message box.
#pragma once

#include "base/ini_file.h"
#include "common/scripted_alerts.h"
#include "calc/eval_expression.h"
#include "calc/expr_var_store.h"
#include "common/test_support.h"
#include "base/app_folders.h"
#include "prefs/prefs_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zdtest {

class EvalFixture : public ::testing::Test {
protected:
    void SetUp() override {
        FILE_SetUserRoot(dir.path().string());
        ResetIniFileDocuments();
        EvalExpression_Reset();
        gExprVarStore.Reset();
        PREFS_CreateStore();
        SetUnit(1);
        MSGBOX_Reset(true);
    }
    void TearDown() override {
        MSGBOX_Reset(true);
        EvalExpression_Reset();
        gExprVarStore.Reset();
        ResetIniFileDocuments();
        PREFS_DestroyStore();
        FILE_SetUserRoot("");
    }

    static void SetUnit(int16_t code) { gPrefsStore->UnitGroup()->SetUnitType(code); }

    // Evaluates with an end position; true on success.
    static bool Eval(const char* text, double* value) {
        const char* end = nullptr;
        return EvalExpression(text, &end, value) != 0;
    }

    // The error texts shown since the last clear.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const MessageBoxQuestion& q : MSGBOX_Questions())
            out.push_back(q.text);
        return out;
    }
    void ClearShown() { MSGBOX_Reset(true); }

    TempDir dir;
};

} // namespace zdtest
