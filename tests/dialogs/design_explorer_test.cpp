// The Design Explorer palette and its feature tree: the palette's commands, its remembered tab
// and its layout; what the tree lists, with which icons, labels and marks; the expanded state
// across rebuilds; renaming and opening through nodes; selecting through nodes; and nodes that
// outlive their entities or are deleted by their own callbacks.
#include <memory>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "common/scripted_alerts.h"
#include "constraints/equation_record.h"
#include "dialogs/explorer/design_explorer.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/explorer/feature_tree_build.h"
#include "dialogs/explorer/feature_tree_page.h"
#include "dialogs/explorer/feature_tree_select.h"
#include "display/view_tools_fixture.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/xform_copy_link.h"
#include "math/matrix3d.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "solids/solid_class.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_event.h"
#include "toolkit/tab_controls.h"

namespace zdtest {
namespace {

class DesignExplorerTest : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        if (!gSelect)
            Select_Create();
        gAppContext->activeWindow = window;
    }
    void TearDown() override {
        DesignExplorer_Command(0, 0);
        ViewToolsTest::TearDown();
    }
    static std::string DialogsIni() {
        std::string path;
        FILE_GetIniFilePath(path, 2, 1);
        return path;
    }
    // An entity of the type and subtype added to the document.
    static EntData* Add(int32_t type, uint8_t subtype = 0, const char* name = nullptr) {
        auto* e = new EntData();
        e->SetType(type);
        e->SetSubType(subtype);
        if (name)
            e->SetName(name);
        DocEntities()->Add(e);
        return e;
    }
    // A block solid added to the document.
    static SolidClass* AddBlock(const char* name) {
        auto* solid = new SolidClass();
        solid->SetKind(122);
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(2, 1, 1), &body).ok());
        GEI_SetEntity(solid, body, 1);
        solid->SetName(name);
        DocEntities()->Add(solid);
        return solid;
    }
    // Selects exactly these entities (highlighted, one item each).
    static void SelectOnly(std::initializer_list<EntData*> entities) {
        gSelect->DeselectAll(0);
        for (EntData* e : entities)
            gSelect->SelectEntity(e, 0, 1, 0);
    }
    static qenDEObjectsCtlPgC* Page() { return DEFeatTree_Page(); }
    static qenTreeControl* Tree() { return Page() ? Page()->Tree() : nullptr; }
    // The top-level nodes as "label" texts (prefix, current name, suffix).
    static std::vector<std::string> TopLabels() {
        std::vector<std::string> out;
        qenTree* tree = Tree()->GetTreeData();
        for (int32_t i = 0; i < tree->GetCount(); ++i)
            out.push_back(tree->GetItemAt(i)->GetFullDisplayText());
        return out;
    }
    static qenDEObjsTreeItem* Top(int32_t i) {
        return dynamic_cast<qenDEObjsTreeItem*>(Tree()->GetTreeData()->GetItemAt(i));
    }
    static qenDEObjsTreeItem* Child(qenTreeItem* item, int32_t i) {
        qenTree* children = item ? item->GetChildTree() : nullptr;
        return children ? dynamic_cast<qenDEObjsTreeItem*>(children->GetItemAt(i)) : nullptr;
    }
    // The palette shown with the tree built from the selection.
    static void ShowExplorer() {
        ASSERT_EQ(DesignExplorer_Command(1, 0), 1);
        ASSERT_NE(Tree(), nullptr);
    }
};

// ---- the palette ----

TEST_F(DesignExplorerTest, CommandsWithoutAPaletteCreateOnlyWhenAsked) {
    struct Case {
        int16_t code;
        int16_t answer;
        bool exists;
    };
    for (const Case& c : {Case{-3, -1, false}, Case{-1, -1, false}, Case{0, -1, false},
                          Case{-4, -1, false}, Case{-5, -1, false}, Case{-6, -1, true},
                          Case{-2, 1, true}}) {
        DesignExplorer_Command(0, 0);
        EXPECT_EQ(DesignExplorer_Command(c.code, 0), c.answer) << c.code;
        EXPECT_EQ(DesignExplorer_Palette() != nullptr, c.exists) << c.code;
    }
    // The toggle hides a shown palette; -6 never shows it.
    EXPECT_EQ(DesignExplorer_Command(-2, 0), -1);
    ASSERT_NE(DesignExplorer_Palette(), nullptr);
    EXPECT_FALSE(DesignExplorer_Palette()->IsOpen());
    EXPECT_EQ(DesignExplorer_Command(-6, 0), -1);
    // A page that is not there leaves the palette on its current tab; the layer page is there.
    EXPECT_EQ(DesignExplorer_Command(1, 7), 1);
    EXPECT_EQ(DesignExplorer_Palette()->Tabs()->PageMgr()->CurrentPage()->GetId(), kDEFeatureTreePage);
    EXPECT_EQ(DesignExplorer_GetPage(7, 0), nullptr);
    EXPECT_EQ(DesignExplorer_Command(1, kDELayerManagerPage), 1);
    EXPECT_EQ(DesignExplorer_Palette()->Tabs()->PageMgr()->CurrentPage()->GetId(), kDELayerManagerPage);
    EXPECT_NE(DesignExplorer_GetPage(kDELayerManagerPage, 0), nullptr);
    EXPECT_EQ(DesignExplorer_GetPage(0, 0), Page());
}

TEST_F(DesignExplorerTest, StartUpShowsItWhenItWasShownAtTheLastQuit) {
    DesignExplorer_Command(100, 0);
    EXPECT_FALSE(IniFile(DialogsIni(), false).GetBOOL("Design Explorer", "DisplayAtStartup", true));
    gBreakFlag = 0;
    EXPECT_EQ(DesignExplorer_Command(99, 0), -1);
    EXPECT_EQ(DesignExplorer_Palette(), nullptr);
    EXPECT_EQ(gBreakFlag, 0);
    ShowExplorer();
    DesignExplorer_Command(100, 0);
    DesignExplorer_Command(0, 0);
    EXPECT_EQ(DesignExplorer_Command(99, 0), 1);
    EXPECT_EQ(gBreakFlag, 1);
}

TEST_F(DesignExplorerTest, TheTabIsRememberedInFixedWords) {
    const std::string ini = DialogsIni();
    // Shown and destroyed on the feature tree: the English word, whatever the title says.
    ShowExplorer();
    DesignExplorer_Command(0, 0);
    EXPECT_EQ(IniFile(ini, false).GetString("Design Explorer", "CurTab", std::string("?")), "Feature Tree");
    // Hiding writes nothing.
    IniFile(ini).SetString("Design Explorer", "CurTab", "unchanged");
    ShowExplorer();
    DesignExplorer_Command(-1, 0);
    EXPECT_EQ(IniFile(ini, false).GetString("Design Explorer", "CurTab", std::string()), "unchanged");
    DesignExplorer_Command(0, 0);
    // The stored word selects its page even when the title is another word; unknown words and
    // a missing key select the first page.
    const std::vector<std::pair<const char*, int32_t>> cases = {{"Feature Tree", kDEFeatureTreePage},
                                                                {"Layer Manager", kDELayerManagerPage},
                                                                {"Nonsense", kDEFeatureTreePage},
                                                                {nullptr, kDEFeatureTreePage}};
    for (const auto& [stored, page] : cases) {
        {
            IniFile file(ini);
            if (stored)
                file.SetString("Design Explorer", "CurTab", stored);
            else
                file.DeleteEntry("Design Explorer", "CurTab");
        }
        ShowExplorer();
        ASSERT_NE(DesignExplorer_Palette()->Tabs()->PageMgr()->CurrentPage(), nullptr);
        EXPECT_EQ(DesignExplorer_Palette()->Tabs()->PageMgr()->CurrentPage()->GetId(), page)
            << (stored ? stored : "(missing)");
        DesignExplorer_Command(0, 0);
    }
}

TEST_F(DesignExplorerTest, ALocalisedTitleStillTakesTheStoredWord) {
    ShowExplorer();
    // The tab's title in another language.
    Page()->SetTitle("Merkmalbaum");
    DesignExplorer_Command(-1, 0);
    IniFile(DialogsIni()).SetString("Design Explorer", "CurTab", "Feature Tree");
    // Nothing matches "Feature Tree" directly: the fallback looks for the title of text 606,
    // which the page no longer has, and the first page is taken.
    EXPECT_EQ(DesignExplorer_Command(1, 0), 1);
    EXPECT_EQ(DesignExplorer_Palette()->Tabs()->PageMgr()->CurrentPage(), Page());
}

TEST_F(DesignExplorerTest, ResizingPlacesTheTabControlAndTheSizeHasALowerLimit) {
    ShowExplorer();
    qenDesignExplorerDlgC* palette = DesignExplorer_Palette();
    qenEventDlg sized(kEvDlgSize);
    sized.width = 300;
    sized.height = 400;
    qenDialog::DispatchEvent(palette, kIdDialog, &sized);
    Rect16 r{};
    ASSERT_TRUE(Win_GetRect16(palette->Tabs()->GetSysObj(), &r, 1));
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 5);
    // Read back with right and bottom exclusive.
    EXPECT_EQ(r.right - 1, 290);
    EXPECT_EQ(r.bottom - 1, 390);
    EXPECT_EQ(palette->ContentWidth(), 290);
    EXPECT_EQ(palette->ContentHeight(), 390);
    // The tree fills the tab's display area.
    Rect16 tree{};
    ASSERT_TRUE(Win_GetRect16(Tree()->GetSysObj(), &tree, 1));
    EXPECT_GT(tree.right - tree.left, 200);
    Rect16 sizing{0, 0, 50, 60};
    palette->LimitSizingRect(&sizing, 2 | 8);
    EXPECT_EQ(sizing.right - sizing.left + 1, 125);
    EXPECT_EQ(sizing.bottom - sizing.top + 1, 150);
}

TEST_F(DesignExplorerTest, ResettingThePlacementBringsItBackOrHidesIt) {
    ShowExplorer();
    qenDesignExplorerDlgC* palette = DesignExplorer_Palette();
    Rect16 first{};
    ASSERT_TRUE(palette->GetRect(&first, 0));
    palette->SetPosition(Point16{static_cast<int16_t>(first.left + 200), static_cast<int16_t>(first.top + 100)}, 1);
    Rect16 moved{};
    palette->GetRect(&moved, 0);
    ASSERT_NE(moved.left, first.left);
    palette->lrCollapseMode = 1;
    DesignExplorer_ResetPlacement(1);
    Rect16 back{};
    palette->GetRect(&back, 0);
    EXPECT_EQ(back.left, first.left);
    EXPECT_EQ(back.top, first.top);
    EXPECT_EQ(palette->lrCollapseMode, 0);
    EXPECT_TRUE(palette->IsOpen());
    DesignExplorer_ResetPlacement(0);
    EXPECT_FALSE(palette->IsOpen());
}

// ---- rebuilding ----

TEST_F(DesignExplorerTest, TheTreeIsBuiltOnlyWhenItCanBeSeen) {
    EntData* p = Add(QEN_POINT, 0, "P");
    SelectOnly({p});
    DesignExplorer_Command(-6, 0);
    ASSERT_NE(Page(), nullptr);
    DEFeatTree_Rebuild(0);
    EXPECT_EQ(Page()->RebuildCount(), 0) << "hidden";
    EXPECT_TRUE(Page()->IsDirty());
    ShowExplorer();
    EXPECT_EQ(Page()->RebuildCount(), 1);
    EXPECT_FALSE(Page()->IsDirty());
    EXPECT_EQ(Tree()->GetTreeData()->GetCount(), 1);
    // Activating again without a change rebuilds nothing.
    Page()->Activate(1, 0);
    EXPECT_EQ(Page()->RebuildCount(), 1);
    // The switch off or no active window: nothing built, the page waits dirty.
    gAppContext->featureTreeRefresh = 0;
    DEFeatTree_Rebuild(0);
    gAppContext->featureTreeRefresh = 1;
    EXPECT_EQ(Page()->RebuildCount(), 1);
    gAppContext->activeWindow = -1;
    DEFeatTree_Rebuild(0);
    EXPECT_EQ(Page()->RebuildCount(), 1);
    EXPECT_TRUE(Page()->IsDirty());
    gAppContext->activeWindow = window;
    Page()->Activate(1, 0);
    EXPECT_EQ(Page()->RebuildCount(), 2);
}

TEST_F(DesignExplorerTest, SelectedEntitiesAreListedLastFirstWithTheirLinkCounts) {
    EntData* p = Add(QEN_POINT, 0, "P");
    EntData* q = Add(QEN_POINT, 0, "Q");
    EntData* r = Add(QEN_POINT, 0, "R");
    EntData* gone = Add(QEN_POINT, 0, "Gone");
    EntData* hidden = Add(QEN_POINT, 0, "Hidden");
    SelectOnly({q, r, p});
    gone->SetHighlighted(1);
    gone->SetDeleted(2);
    hidden->SetHighlighted(1);
    hidden->Header.shown = 0;
    ShowExplorer();
    EXPECT_EQ(TopLabels(), (std::vector<std::string>{"R [0/0/0]", "Q [0/0/0]", "P [0/0/0]"}));
    EXPECT_EQ(DEFeatTree_NodeCount(), 3);
    EXPECT_EQ(Top(0)->EntityId(), r->GetId());
}

TEST_F(DesignExplorerTest, AtMost1350EntitiesAreListed) {
    std::vector<EntData*> all;
    for (int i = 0; i < 1351; ++i)
        all.push_back(Add(QEN_POINT));
    gSelect->DeselectAll(0);
    for (EntData* e : all)
        gSelect->SelectEntity(e, 0, 1, 0);
    ASSERT_EQ(gSelect->GetCount(), 1351);
    ShowExplorer();
    EXPECT_EQ(Tree()->GetTreeData()->GetCount(), 1350);
    // The first 1350 in document order, the last of them on top.
    EXPECT_EQ(Top(0)->EntityId(), all[1349]->GetId());
}

TEST_F(DesignExplorerTest, RenderLinksSitBelowTheirOwner) {
    SolidClass* alone = AddBlock("Alone");
    EntData* props1 = Add(QEN_RENDERPROPS, 0, "Props1");
    LinkMgr::AddLink(alone, props1, LINK_RENDER_PROPS, 0, 1);
    SolidClass* decorated = AddBlock("Decorated");
    EntData* props2 = Add(QEN_RENDERPROPS, 0, "Props2");
    EntData* decal = Add(QEN_DECAL, 0, "Decal");
    LinkMgr::AddLink(decorated, props2, LINK_RENDER_PROPS, 0, 1);
    LinkMgr::AddLink(decorated, decal, LINK_RENDER_DECAL, 0, 1);
    EntData* light = Add(QEN_LIGHT, 1, "Lamp");
    LinkMgr::AddLink(light, Add(QEN_POINT, 0, "A"), 58, 0, 1);
    LinkMgr::AddLink(light, Add(QEN_POINT, 0, "B"), 58, 0, 1);
    SelectOnly({alone, decorated, light});
    ShowExplorer();
    ASSERT_EQ(Tree()->GetTreeData()->GetCount(), 3);
    // The light: a group of its two kind-58 children.
    EXPECT_EQ(Top(0)->GetFullDisplayText(), "Lamp [0/2/0]");
    qenDEObjsTreeItem* lightGroup = Child(Top(0), 0);
    ASSERT_NE(lightGroup, nullptr);
    EXPECT_EQ(lightGroup->GetFullDisplayText(), ">>>> [+2] Render Links");
    EXPECT_EQ(lightGroup->GetIcon(0), 296);
    EXPECT_EQ(lightGroup->GetChildTree()->GetCount(), 2);
    // Render properties and a decal: both below the group node, labels starting with a space.
    qenDEObjsTreeItem* group = Child(Top(1), 0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetFullDisplayText(), ">>>> [+2] Render Links");
    EXPECT_EQ(Child(group, 0)->GetFullDisplayText(), " Props2 [1/0/0]");
    EXPECT_EQ(Child(group, 1)->GetFullDisplayText(), " Decal [1/0/0]");
    // Render properties alone: directly below the solid.
    EXPECT_EQ(Top(2)->GetFullDisplayText(), "Alone [0/1/0]");
    EXPECT_EQ(Child(Top(2), 0)->GetFullDisplayText(), " Props1 [1/0/0]");
    EXPECT_EQ(Top(2)->GetChildTree()->GetCount(), 1);
    // Each entity's nodes are in the table, the group nodes are not.
    EXPECT_EQ(DEFeatTree_NodeCount(), 8);
}

TEST_F(DesignExplorerTest, ASelectedGroupIsOneNodeAndItsMembersStayHighlighted) {
    EntData* a = Add(QEN_POINT, 0, "A");
    EntData* b = Add(QEN_POINT, 0, "B");
    EntData* group = Add(QEN_GROUP, 0, "G");
    LinkMgr::AddLink(a, group, LINK_GROUP, 0, 1);
    LinkMgr::AddLink(b, group, LINK_GROUP, 0, 1);
    ShowExplorer();
    SelectOnly({group});
    a->SetHighlighted(1);
    b->SetHighlighted(1);
    DEFeatTree_Update(0);
    ASSERT_EQ(Tree()->GetTreeData()->GetCount(), 1);
    EXPECT_EQ(Top(0)->EntityId(), group->GetId());
    EXPECT_EQ(Top(0)->GetIcon(0), 298);
    EXPECT_TRUE(a->IsHighlighted(255) && b->IsHighlighted(255));
}

TEST_F(DesignExplorerTest, IconsFollowTheKind) {
    struct Case {
        int32_t type;
        uint8_t subtype;
        int16_t icon;
    };
    for (const Case& c : {Case{QEN_LINE, 7, 127}, Case{QEN_LINE, 1, 400}, Case{QEN_CIRCLE, 3, 7002},
                          Case{QEN_CIRCLE, 1, 7000}, Case{QEN_ATTRIBUTE, 0, 328}, Case{QEN_POINT, 21, 148},
                          Case{QEN_DIMENSION, 86, 552}, Case{QEN_HATCH, 0, 259}, Case{QEN_SPLINE, 0, 6129},
                          Case{QEN_SOLID, 122, 5022}, Case{QEN_SOLID, 250, 6128}, Case{QEN_SOLID, 99, 6129}}) {
        EntData* e = c.type == QEN_SOLID ? static_cast<EntData*>(new SolidClass()) : new EntData();
        e->SetType(c.type);
        e->SetSubType(c.subtype);
        EXPECT_EQ(DEFeatTree_GetIcon(e), c.icon) << c.type << "/" << int(c.subtype);
        delete e;
    }
    EXPECT_EQ(DEFeatTree_GetIcon(nullptr), 6129);
    // A transformed copy by its stored transform's type; without its source 6134.
    SolidClass* source = AddBlock("Source");
    auto* copy = new SolidClass();
    copy->SetKind(220);
    DocEntities()->Add(copy);
    EXPECT_EQ(DEFeatTree_GetIcon(copy), 6134);
    LinkMgr::AddLink(source, copy, LINK_COPY, 0, 1);
    Matrix3D rotation(2, 30.0);
    rotation.SetType(4);
    ASSERT_TRUE(XformCopy_StoreMatrix(copy, &rotation));
    EXPECT_EQ(DEFeatTree_GetIcon(copy), 222);
}

TEST_F(DesignExplorerTest, MarksShowChangesSuppressionAndFailedRebuilds) {
    EntData* point = Add(QEN_POINT, 0, "P");
    point->SetDirty(1);
    SolidClass* suppressed = AddBlock("S");
    suppressed->FeatureState = SOLID_FEATURE_SUPPRESSED;
    SolidClass* failed = AddBlock("F");
    failed->FeatureState = SOLID_FEATURE_FAILED;
    failed->SetDirty(1);
    SolidClass* plain = AddBlock("Plain");
    EXPECT_EQ(DEFeatTree_MarkOf(point), kDEMarkChanged);
    EXPECT_EQ(DEFeatTree_MarkOf(suppressed), kDEMarkSuppressed);
    EXPECT_EQ(DEFeatTree_MarkOf(failed), kDEMarkFailed);
    EXPECT_EQ(DEFeatTree_MarkOf(plain), kDEMarkNone);
    // A regeneration that fails turns the node's mark without rebuilding the tree.
    SelectOnly({plain});
    ShowExplorer();
    const int32_t builds = Page()->RebuildCount();
    qenDEObjsTreeItem* node = Top(0);
    EXPECT_EQ(node->GetOverlayMark(), kDEMarkNone);
    plain->FeatureState = SOLID_FEATURE_FAILED;
    DEFeatTree_Rebuild(1);
    EXPECT_EQ(Top(0), node);
    EXPECT_EQ(node->GetOverlayMark(), kDEMarkFailed);
    EXPECT_EQ(Page()->RebuildCount(), builds);
}

TEST_F(DesignExplorerTest, ExpandedNodesComeBackSoAfterARebuild) {
    SolidClass* open = AddBlock("Open");
    LinkMgr::AddLink(open, Add(QEN_RENDERPROPS, 0, "P1"), LINK_RENDER_PROPS, 0, 1);
    SolidClass* shut = AddBlock("Shut");
    LinkMgr::AddLink(shut, Add(QEN_RENDERPROPS, 0, "P2"), LINK_RENDER_PROPS, 0, 1);
    SelectOnly({open, shut});
    ShowExplorer();
    // Listed for the first time: collapsed.
    EXPECT_FALSE(Top(0)->IsExpanded());
    EXPECT_FALSE(Top(1)->IsExpanded());
    int16_t changed = 0;
    Top(1)->SetExpanded(1, 0, &changed);  // "Open" stands second (last first)
    DEFeatTree_Rebuild(0);
    EXPECT_EQ(Top(1)->EntityId(), open->GetId());
    EXPECT_TRUE(Top(1)->IsExpanded());
    EXPECT_FALSE(Top(0)->IsExpanded());
}

// ---- nodes ----

TEST_F(DesignExplorerTest, RenamingANodeRenamesItsEntity) {
    EntData* line = Add(QEN_LINE, 1, "Edge");
    SelectOnly({line});
    ShowExplorer();
    qenDEObjsTreeItem* node = Top(0);
    EXPECT_EQ(node->GetEditTextLimit(), 64);
    // The same name changes nothing (the entity keeps its own text).
    EXPECT_EQ(node->ApplyEditText("Edge"), 1);
    EXPECT_STREQ(line->GetName(nullptr, 0), "Edge");
    EXPECT_EQ(node->ApplyEditText("Rim"), 1);
    EXPECT_STREQ(line->GetName(nullptr, 0), "Rim");
    EXPECT_STREQ(node->GetText(), "Edge") << "the node's own text stays";
    EXPECT_EQ(node->GetFullDisplayText(), "Rim [0/0/0]");
    // A rename from elsewhere shows at the next paint, without a rebuild.
    line->SetName("Border");
    EXPECT_EQ(node->GetFullDisplayText(), "Border [0/0/0]");
}

TEST_F(DesignExplorerTest, RenamingADimensionsNodeRenamesItsEquationToo) {
    EquationList list;
    auto record = std::make_unique<Equation>();
    record->name = "D1";
    Equation* equation = list.Append(std::move(record));
    EquationList_MakeCurrent(&list);
    EntData* dimension = Add(QEN_DIMENSION, 77, "D1");
    SelectOnly({dimension});
    ShowExplorer();
    EXPECT_EQ(Top(0)->GetIcon(0), 1200);
    EXPECT_EQ(Top(0)->ApplyEditText("Width"), 1);
    EXPECT_STREQ(dimension->GetName(nullptr, 0), "Width");
    EXPECT_EQ(equation->name, "Width");
    EquationList_MakeCurrent(nullptr);
}

TEST_F(DesignExplorerTest, ADoubleClickOnTheLabelOpensEditObjectAndKeepsTheSelection) {
    EntData* a = Add(QEN_POINT, 0, "A");
    EntData* b = Add(QEN_POINT, 0, "B");
    SelectOnly({a, b});
    ShowExplorer();
    qenDEObjsTreeItem* node = Top(0);
    ASSERT_EQ(node->EntityId(), b->GetId());
    for (uint32_t zone : {kTreeZoneExpander, kTreeZoneIcon}) {
        uint32_t state = zone;
        EXPECT_EQ(node->OnDoubleClick(&state, TreePoint{}, TreeRect{}), 0);
    }
    uint32_t state = kTreeZoneText;
    EXPECT_EQ(node->OnDoubleClick(&state, TreePoint{}, TreeRect{}), 1);
    ASSERT_NE(EntEditDlg_Palette(), nullptr) << "the Edit Object palette opens";
    EXPECT_TRUE(EntEditDlg_Palette()->IsOpen());
    EXPECT_EQ(gSelect->GetCount(), 2);
    EXPECT_EQ(gSelect->ItemEntity(0), a);
    EXPECT_EQ(gSelect->ItemEntity(1), b);
    EntEditDlg_Command(0);
}

TEST_F(DesignExplorerTest, TheRenderGroupNodeDoesNothing) {
    SolidClass* solid = AddBlock("S");
    LinkMgr::AddLink(solid, Add(QEN_RENDERPROPS, 0, "P"), LINK_RENDER_PROPS, 0, 1);
    LinkMgr::AddLink(solid, Add(QEN_DECAL, 0, "D"), LINK_RENDER_DECAL, 0, 1);
    SelectOnly({solid});
    ShowExplorer();
    qenDEObjsTreeItem* group = Child(Top(0), 0);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->EntityId(), 0);
    uint32_t state = kTreeZoneText;
    EXPECT_EQ(group->OnDoubleClick(&state, TreePoint{}, TreeRect{}), 0);
    EXPECT_EQ(group->CanRename(TreeRect{}), 0);
    EXPECT_EQ(group->GetEditTextLimit(), 0);
    group->ApplyEditText("Other");
    EXPECT_EQ(group->GetFullDisplayText(), ">>>> [+2] Render Links");
    EXPECT_EQ(group->onSelect, nullptr);
}

// ---- selecting ----

TEST_F(DesignExplorerTest, SelectingANodeMakesItsEntityTheWholeSelection) {
    SolidClass* block = AddBlock("Block");
    EntData* line = Add(QEN_LINE, 1, "Line");
    SelectOnly({block, line});
    ShowExplorer();
    // The block's node: all its edges shown, all its faces recorded.
    qenDEObjsTreeItem* blockNode = Top(1);
    ASSERT_EQ(blockNode->EntityId(), block->GetId());
    ASSERT_TRUE(Tree()->Select(blockNode, true));
    EXPECT_EQ(gSelect->GetCount(), 1);
    EXPECT_EQ(gSelect->ItemEntity(0), block);
    EXPECT_TRUE(block->IsHighlighted(255));
    EXPECT_EQ(block->NumRefs, 12);
    EXPECT_EQ(block->Refs[0].role, 5);
    EXPECT_EQ(gSelect->featureFaces.size(), 6u);
    EXPECT_EQ(gSelect->featureFace, 1);
    EXPECT_EQ(gAppContext->featureTreeRefresh, 1);
    // The line's node: the block lets go of its highlight and its edge references.
    ASSERT_TRUE(Tree()->Select(Top(0), true));
    EXPECT_EQ(gSelect->GetCount(), 1);
    EXPECT_EQ(gSelect->ItemEntity(0), line);
    EXPECT_TRUE(line->IsHighlighted(255));
    EXPECT_FALSE(block->IsHighlighted(255));
    EXPECT_EQ(block->NumRefs, 0);
    EXPECT_EQ(gSelect->featureFace, 0);
}

// A feature on a parent solid: only the edges it added are shown, on the last solid of its
// chain, and only its own faces are recorded.
TEST_F(DesignExplorerTest, AFeatureShowsOnlyItsOwnEdgesOnTheEndOfItsChain) {
    auto ids = [](qenList& list, std::initializer_list<int32_t> values) {
        for (int32_t v : values)
            list.Append(&v);
    };
    auto* parent = new SolidClass();
    parent->SetKind(16);
    ids(parent->EdgeIds, {1, 2, 3});
    ids(parent->FaceIds, {10, 11});
    DocEntities()->Add(parent);
    auto* feature = new SolidClass();
    feature->SetKind(200);
    ids(feature->EdgeIds, {1, 2, 3, 4, 5});
    ids(feature->FaceIds, {10, 11, 12});
    DocEntities()->Add(feature);
    auto* result = new SolidClass();
    result->SetKind(16);
    ids(result->EdgeIds, {1, 2, 3, 4, 5, 6});
    DocEntities()->Add(result);
    LinkMgr::AddLink(parent, feature, 1, 0, 1);
    LinkMgr::AddLink(feature, result, 1, 0, 4);
    SelectOnly({feature});
    ShowExplorer();
    ASSERT_EQ(Top(0)->EntityId(), feature->GetId());
    ASSERT_TRUE(Tree()->Select(Top(0), true));
    ASSERT_EQ(result->NumRefs, 2);
    EXPECT_EQ(result->Refs[0].index, 4);
    EXPECT_EQ(result->Refs[1].index, 5);
    EXPECT_TRUE(result->IsHighlighted(255));
    EXPECT_EQ(gSelect->featureFaces, (std::vector<int32_t>{12}));
    EXPECT_EQ(feature->NumRefs, 0) << "the feature itself shows nothing";
}

TEST_F(DesignExplorerTest, SelectingSpecialEntities) {
    auto* marker = AddBlock("Kind248");
    marker->SetKind(248);
    EntData* onHidden = Add(QEN_POINT, 0, "OnHidden");
    const int16_t layer = 7;
    DocLayers()->SetVisible(static_cast<uint16_t>(layer), false);
    onHidden->Header.layer = layer;
    SelectOnly({marker, onHidden});
    ShowExplorer();
    ASSERT_TRUE(Tree()->Select(Top(1), true));
    EXPECT_TRUE(marker->IsHighlighted(255));
    EXPECT_EQ(marker->NumRefs, 0);
    EXPECT_TRUE(gSelect->featureFaces.empty());
    ASSERT_TRUE(Tree()->Select(Top(0), true));
    EXPECT_TRUE(onHidden->IsHighlighted(255));
    EXPECT_EQ(gSelect->ItemEntity(0), onHidden);
}

TEST_F(DesignExplorerTest, AnEntityListedTwiceSelectsBothNodes) {
    SolidClass* solid = AddBlock("S");
    EntData* props = Add(QEN_RENDERPROPS, 0, "P");
    LinkMgr::AddLink(solid, props, LINK_RENDER_PROPS, 0, 1);
    SelectOnly({solid, props});
    ShowExplorer();
    // The properties on top, and again below the solid.
    qenDEObjsTreeItem* top = Top(0);
    ASSERT_EQ(top->EntityId(), props->GetId());
    qenDEObjsTreeItem* below = Child(Top(1), 0);
    ASSERT_NE(below, nullptr);
    ASSERT_TRUE(Tree()->Select(top, true));
    EXPECT_TRUE(top->IsSelected());
    EXPECT_TRUE(below->IsSelected());
}

// ---- lifetime ----

// A node whose callback rebuilds the tree: the control must not touch it afterwards.
TEST_F(DesignExplorerTest, ARebuildInsideANodesOwnCallbackIsSafe) {
    EntData* a = Add(QEN_POINT, 0, "A");
    SelectOnly({a});
    ShowExplorer();
    qenDEObjsTreeItem* node = Top(0);
    node->onSelect = [](qenDETreeItem*, int32_t) { DEFeatTree_Rebuild(0); };
    const uint32_t before = Tree()->Generation();
    EXPECT_TRUE(Tree()->Select(node, true));
    EXPECT_NE(Tree()->Generation(), before);
    EXPECT_EQ(Tree()->GetTreeData()->GetCount(), 1);
}

TEST_F(DesignExplorerTest, ANodeWhoseEntityIsGoneDoesNothing) {
    EntData* a = Add(QEN_POINT, 0, "A");
    EntData* b = Add(QEN_POINT, 0, "B");
    SelectOnly({a, b});
    ShowExplorer();
    qenDEObjsTreeItem* node = Top(0);
    ASSERT_EQ(node->EntityId(), b->GetId());
    gSelect->DeselectEntity(b, 0, 1, 0);
    DocEntities()->RemoveEnt(b);
    delete b;
    EXPECT_EQ(node->Entity(), nullptr);
    EXPECT_EQ(node->ApplyEditText("X"), 1);
    uint32_t state = kTreeZoneText;
    EXPECT_EQ(node->OnDoubleClick(&state, TreePoint{}, TreeRect{}), 0);
    EXPECT_TRUE(Tree()->Select(node, true));
    EXPECT_EQ(gSelect->ItemEntity(0), a) << "the selection keeps its items";
    EXPECT_STREQ(a->GetName(nullptr, 0), "A");
    // Closing the document clears the tree before its entities go.
    DEFeatTree_Rebuild(2);
    EXPECT_EQ(Tree()->GetTreeData()->GetCount(), 0);
    EXPECT_EQ(DEFeatTree_NodeCount(), 0);
}

}  // namespace
}  // namespace zdtest
