// Make Symbol of the entity context menu: copies of the selection become a hidden definition in
// one undo step while the selection, its layers, the shown layers and the user's clipboard stay
// as they were; what lay on the construction layer joins; a refused definition changes nothing.
#include "select/menus/entity_menu_symbol.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/symbol_layers.h"
#include "drafting/symbol_class.h"
#include "select/clipboard_commands.h"
#include "select/menus/entity_menu.h"
#include "select/symbol_tools.h"
#include "shell/app_context.h"
#include "shell/ui_text.h"
#include "xform_fixture.h"

namespace zdtest {
namespace {

using xformtest::XformTest;

// The manager as a user leaves it at once, counting its runs and what it listed.
struct CountingManager : SymbolManager {
    int runs = 0;
    int listed = 0;
    int16_t Run() override {
        ++runs;
        listed = CountSymbolDefinitions();
        return 0;
    }
};

struct RefusingMaker : SymbolDefinitionMaker {
    SymbolClass* Make() override { return nullptr; }
};

class MakeSymbolTest : public XformTest {
protected:
    void SetUp() override {
        XformTest::SetUp();
        managerBefore_ = SymbolTool_InstallManager(&manager_);
    }
    void TearDown() override {
        SymbolTool_InstallManager(managerBefore_);
        EntityMenu_InstallSymbolMaker(nullptr);
        XformTest::TearDown();
    }
    static std::vector<EntData*> Selected() {
        std::vector<EntData*> out;
        for (int32_t i = 0; i < gSelect->GetCount(); ++i)
            out.push_back(gSelect->ItemEntity(i));
        return out;
    }
    static std::vector<SymbolClass*> Definitions() { return SymbolDefinitions(); }
    CountingManager manager_;
    SymbolManager* managerBefore_ = nullptr;
};

TEST_F(MakeSymbolTest, CopiesOfTheSelectionBecomeAHiddenDefinitionInOneUndoStep) {
    LayerClass* layers = DocLayers();
    const int32_t other = layers->AddLayer("Parts", 0);
    const int32_t hidden = layers->AddLayer("Hidden", 0);
    ASSERT_GE(other, 0);
    layers->SetVisible(static_cast<uint16_t>(hidden), false);
    const uint16_t current = layers->GetCurrentLayer();
    LineClass* line = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0)));
    SolidClass* block = Box(Pt3D(1, 1, 0), Pt3D(2, 2, 1));
    block->Header.layer = static_cast<int16_t>(other);
    // Something on the construction layer already joins the symbol.
    LineClass* waiting = Add(new LineClass(Pt3D(0, 5, 0), Pt3D(1, 5, 0)));
    waiting->Header.layer = static_cast<int16_t>(CreateSymbolConLayer());
    // The user's clipboard: a copy of the line.
    gSelect->SelectEntity(line, 1, 1, 0);
    Edit_Copy(0);
    EntListClass* clipboard = Clipboard_List();
    ASSERT_EQ(clipboard->Count(), 1);
    EntData* clipped = clipboard->GetFirstEnt();
    const Pt3D lineStart = line->RefPts(0);

    gSelect->DeselectAll(0);
    gSelect->SelectEntity(line, 0, 1, 0);
    gSelect->SelectEntity(block, 0, 1, 0);
    UndoCommand* top = DocUndo()->TopUndoCmd();
    ASSERT_TRUE(EntityMenu_MakeSymbol());
    EXPECT_EQ(EntityMenu_SymbolBeingBuilt(), nullptr) << "the run's state is cleared";

    // The selection as it was, on its layers.
    EXPECT_EQ(Selected(), (std::vector<EntData*>{line, block}));
    EXPECT_EQ(line->IsDeleted(255), 0);
    EXPECT_EQ(line->Header.layer, static_cast<int16_t>(current));
    EXPECT_EQ(block->Header.layer, static_cast<int16_t>(other));
    ExpectNear(line->RefPts(0), lineStart, 1e-12, "the line stays where it was");
    // The definition at the origin with copies of both and the waiting line, all at rest.
    ASSERT_EQ(Definitions().size(), 1u);
    SymbolClass* d = Definitions()[0];
    EXPECT_TRUE(d->IsType(QEN_SYMBOL) && d->IsDefinition());
    ExpectNear(d->RefPts(0), Pt3D(0, 0, 0), 0, "at the origin");
    const std::vector<EntData*> members = d->Members();
    ASSERT_EQ(members.size(), 3u);
    int lines = 0, solids = 0;
    for (EntData* m : members) {
        EXPECT_NE(m, line);
        EXPECT_NE(m, block);
        lines += m->IsType(QEN_LINE) ? 1 : 0;
        solids += m->IsType(QEN_SOLID) ? 1 : 0;
    }
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(solids, 1);
    std::vector<EntData*> rest = members;
    rest.push_back(d);
    for (EntData* e : rest) {
        EXPECT_EQ(e->Header.layer, SYMBOL_HIDDEN_LAYER);
        EXPECT_EQ(e->Header.consumed, 1);
        EXPECT_EQ(e->IsDisplayable(), 0);
    }
    // The layers as they were.
    EXPECT_EQ(layers->GetCurrentLayer(), current);
    EXPECT_TRUE(layers->IsVisible(current));
    EXPECT_TRUE(layers->IsVisible(static_cast<uint16_t>(other)));
    EXPECT_FALSE(layers->IsVisible(static_cast<uint16_t>(hidden)));
    // The clipboard holds what it held.
    EXPECT_EQ(Clipboard_List(), clipboard);
    ASSERT_EQ(clipboard->Count(), 1);
    EXPECT_EQ(clipboard->GetFirstEnt(), clipped);
    // The manager opened on the new definition.
    EXPECT_EQ(manager_.runs, 1);
    EXPECT_EQ(manager_.listed, 1);
    EXPECT_EQ(GetCurrentSymbolIndex(), 0);

    // One undo step removes the definition and its copies; the waiting line stays.
    ASSERT_NE(DocUndo()->TopUndoCmd(), top);
    EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), Menu_Text(5770));
    Undo_DoUndo(1);
    EXPECT_EQ(DocUndo()->TopUndoCmd(), top);
    EXPECT_TRUE(Definitions().empty());
    for (EntData* m : members)
        if (m != waiting) {
            EXPECT_NE(m->IsDeleted(255), 0);
        }
    EXPECT_EQ(line->IsDeleted(255), 0);
    EXPECT_EQ(block->IsDeleted(255), 0);
}

TEST_F(MakeSymbolTest, WithTwoDefinitionsTheNewOneBecomesTheCurrentSymbol) {
    for (const char* name : {"A", "B"}) {
        SymbolClass* d = nullptr;
        SymbolClass_CreateDefinition(&d, Pt3D(0, 0, 0), name);
    }
    LineClass* line = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0)));
    gSelect->SelectEntity(line, 1, 1, 0);
    ASSERT_TRUE(EntityMenu_MakeSymbol());
    EXPECT_EQ(CountSymbolDefinitions(), 3);
    EXPECT_EQ(GetCurrentSymbolIndex(), 2);
}

TEST_F(MakeSymbolTest, ARefusedDefinitionChangesNothing) {
    RefusingMaker refusing;
    EntityMenu_InstallSymbolMaker(&refusing);
    LineClass* line = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0)));
    gSelect->SelectEntity(line, 1, 1, 0);
    LayerClass* layers = DocLayers();
    const uint16_t current = layers->GetCurrentLayer();
    const int32_t count = DocEntities()->Count();
    UndoCommand* top = DocUndo()->TopUndoCmd();
    EXPECT_FALSE(EntityMenu_MakeSymbol());
    EXPECT_EQ(DocEntities()->Count(), count);
    EXPECT_EQ(DocUndo()->TopUndoCmd(), top);
    EXPECT_EQ(layers->GetCurrentLayer(), current);
    EXPECT_EQ(manager_.runs, 0);
    EXPECT_EQ(EntityMenu_SymbolBeingBuilt(), nullptr);
    // Through the menu, the refusal is said in its box.
    MSGBOX_Reset();
    EntityMenu m = EntityMenu_BuildForEntity(line, nullptr);
    EntityMenu_Dispatch(m, kEntityMenuId, kEntityItemMakeSymbol);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, Menu_Text(5767));
    EXPECT_EQ(MSGBOX_Questions()[0].title, Menu_Text(4131));
    EXPECT_EQ(DocEntities()->Count(), count);
}

TEST_F(MakeSymbolTest, TheItemsAreGreyedWhileASymbolIsEdited) {
    LineClass* a = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0)));
    LineClass* b = Add(new LineClass(Pt3D(0, 1, 0), Pt3D(4, 1, 0)));
    auto enabled = [](EntityMenu& m, int16_t item) {
        qenMenuItem* entry = m.menu->GetMenu()->FindItemById(kEntityMenuId * 256 + item);
        return entry && entry->IsEnabled();
    };
    EntityMenu one = EntityMenu_BuildForEntity(a, nullptr);
    EXPECT_TRUE(enabled(one, kEntityItemMakeSymbol));
    EntityMenu several = EntityMenu_BuildForList({a, b}, nullptr);
    EXPECT_TRUE(enabled(several, kEntitiesItemMakeSymbol));
    NewSymbol();
    ASSERT_EQ(gDocument->symbolEditing, 1);
    EntityMenu editing = EntityMenu_BuildForList({a, b}, nullptr);
    EXPECT_FALSE(enabled(editing, kEntitiesItemMakeSymbol));
    EXPECT_FALSE(EntityMenu_MakeSymbol());
    EndSymbolEdit();
}

}  // namespace
}  // namespace zdtest
