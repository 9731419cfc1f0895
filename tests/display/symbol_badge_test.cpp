// The corner badges of a document window and the equation list each document window owns.
#include <gtest/gtest.h>

#include "constraints/equation_record.h"
#include "constraints/sketch_mode.h"
#include "display/doc_window.h"
#include "display/symbol_badge.h"
#include "display/view_tools_fixture.h"
#include "document/document.h"

namespace zdtest {
namespace {

using SymbolBadge = ViewToolsTest;

TEST_F(SymbolBadge, TheBadgeAnswersOnlyWhileASymbolIsEdited) {
    w32::RECT r{};
    ASSERT_TRUE(w32::GetClientRect(hwnd, &r));
    const int16_t inCorner[2] = {static_cast<int16_t>(r.right - 10), static_cast<int16_t>(r.bottom - 10)};
    // Sketch mode takes no click on a badge, and no symbol is edited.
    EXPECT_EQ(Sketch_BadgeClickTest(inCorner[0], inCorner[1]), 0);
    EXPECT_EQ(SymbolTool_ModeBadge(inCorner[0], inCorner[1], 0), 0);
    EXPECT_EQ(SymbolTool_ModeBadge(0, 0, 1), 0);
    gDocument->symbolEditing = 1;
    EXPECT_EQ(SymbolTool_ModeBadge(inCorner[0], inCorner[1], 0), 1);
    EXPECT_EQ(SymbolTool_ModeBadge(static_cast<int16_t>(r.right - 100), inCorner[1], 0), 0);
    EXPECT_EQ(SymbolTool_ModeBadge(0, 0, 1), 1);
    Sketch_DrawModeBadge();  // draws through the installed badge without a fault
    gDocument->symbolEditing = 0;
}

TEST_F(SymbolBadge, EachDocumentWindowOwnsItsEquationList) {
    DrawWindow* first = nullptr;
    ASSERT_TRUE(FindWindowById(window, &first));
    ASSERT_NE(first->equations, nullptr);
    EXPECT_EQ(EquationList_Current(), first->equations.get());
    const int16_t second = DrawWindow_NewDocument();
    ASSERT_GT(second, 0);
    DrawWindow* other = nullptr;
    ASSERT_TRUE(FindWindowById(second, &other));
    ASSERT_NE(other->equations, nullptr);
    EXPECT_NE(other->equations.get(), first->equations.get());
    EXPECT_EQ(EquationList_Current(), other->equations.get());
    EXPECT_EQ(IsSketchMode(), 0);
    DrawWindow_CloseById(second);
    EXPECT_EQ(EquationList_Current(), first->equations.get());
    EXPECT_EQ(IsSketchMode(), 0);
    DrawWindow_CloseById(window);
    EXPECT_EQ(EquationList_Current(), nullptr);
}

}  // namespace
}  // namespace zdtest
