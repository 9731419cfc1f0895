// The Dimension menu's commands: choices on the selected dimensions in one undo step or on the
// defaults with their [DefaultDim] keys, the tolerance sign rules, the check marks and grey
// states, the standards submenu, the arrow sizes and the standards dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/named_color_table.h"
#include "common/scripted_alerts.h"
#include "curves/line_class.h"
#include "dim_tool_fixture.h"
#include "dimcmds/dim_menu_commands.h"
#include "dimcmds/dim_menu_update.h"
#include "dimcmds/dim_standards_dlg.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/qen_control.h"
#include "toolkit/qen_event.h"
#include "toolkit/qen_dialog.h"
#include "dimcmds/dim_tools_radial.h"
#include "document/entity_defaults.h"
#include "drafting/aux_view_class.h"
#include "document/layer_class.h"
#include "document/menu_host.h"
#include "toolkit/dialog_class.h"
#include "entities/font_table.h"
#include "menus/pen_weights.h"
#include "platform/w32/controls.h"
#include "platform/w32/user.h"

namespace zdtest {
namespace {

std::string Str(const RGB8& c) {
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

// Menus that hold what the commands put into them: entries of refilled menus (item, command id,
// text; item -1 a separator), check marks by (menu, item or position) and greyed entries.
class DimMenus : public MenuHost {
public:
    struct Entry {
        int32_t item;
        int32_t commandId;
        std::string text;
    };
    bool HasMenu(int32_t) const override { return true; }
    void CheckItem(int32_t menu, int32_t item, int16_t flag) override {
        if (flag)
            checked[menu].insert(item);
        else
            checked[menu].erase(item);
    }
    void EnableItem(int32_t menu, int32_t item, int16_t flag) override {
        if (flag)
            greyed.erase({menu, item});
        else
            greyed.insert({menu, item});
    }
    void EnableMenu(int32_t menu, int16_t flag) override { menuEnabled[menu] = flag != 0; }
    void UncheckMenu(int32_t menu) override { checked[menu].clear(); }
    void TruncateMenu(int32_t menu, int32_t) override { entries[menu].clear(); }
    void AppendItem(int32_t menu, int32_t item, const char* text, MenuHostCallback) override {
        entries[menu].push_back({item, menu * 256 + item, text ? text : ""});
    }
    void AppendItemWithId(int32_t menu, int32_t item, int32_t commandId, const char* text,
                          MenuHostCallback) override {
        entries[menu].push_back({item, commandId, text ? text : ""});
    }
    void AppendSeparator(int32_t menu) override { entries[menu].push_back({-1, -1, ""}); }
    std::set<int32_t> Checked(int32_t menu) const {
        auto it = checked.find(menu);
        return it == checked.end() ? std::set<int32_t>() : it->second;
    }
    bool Greyed(int32_t menu, int32_t item) const { return greyed.count({menu, item}) != 0; }

    std::map<int32_t, std::vector<Entry>> entries;
    std::map<int32_t, std::set<int32_t>> checked;
    std::set<std::pair<int32_t, int32_t>> greyed;
    std::map<int32_t, bool> menuEnabled;
};

// Rebuilds of the linear format submenu, as the menu bar is asked for them.
class RecordedLists : public DimensionMenuLists {
public:
    void RebuildLinearFormat(int16_t fractional) override { forms.push_back(fractional); }
    void RebuildFontLists() override { ++fontRebuilds; }
    std::vector<int16_t> forms;
    int fontRebuilds = 0;
};

class DimMenuTest : public DimToolTest {
protected:
    void SetUp() override {
        DimToolTest::SetUp();
        NamedColorTable_Create();
        Win_RegisterDialogClasses();
        before_ = Menus_Install(&menus_);
        listsBefore_ = DIM_InstallMenuLists(&lists_);
        MSGBOX_Reset();
    }
    void TearDown() override {
        DIM_InstallMenuLists(listsBefore_);
        Menus_Install(before_);
        NamedColorTable_Delete();
        DimToolTest::TearDown();
    }
    static std::string PrefsPath() {
        std::string path;
        FILE_GetIniFilePath(path, 2, 0);
        return path;
    }
    static std::vector<std::string> DefaultKeys() {
        std::vector<std::string> keys;
        IniFile(PrefsPath(), false).GetSectionEntries("DefaultDim", keys);
        return keys;
    }
    static std::string DefaultKey(const char* key) {
        return IniFile(PrefsPath(), false).GetString("DefaultDim", key, std::string("<none>"));
    }
    // A horizontal dimension of a segment along X, selected or not (making one deselects the
    // others).
    DimenClass* Linear(double x0, double x1, double y, bool selected = true) {
        const Pt3D ab[2] = {Pt3D(x0, y, 0), Pt3D(x1, y, 0)};
        DimenClass* d = NewLinearDimension(kDimHorizontal, false, ab, 2, 0.0);
        EXPECT_NE(d, nullptr);
        if (d)
            d->SetHighlighted(selected ? 1 : 0);
        return d;
    }
    DimenClass* Angular(bool selected = true) {
        LineClass* a = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0)));
        LineClass* b = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(0, 4, 0)));
        DimenClass* d = DimTool_NewAngular(a, b, Pt3D(3, 0, 0), Pt3D(0, 3, 0));
        EXPECT_NE(d, nullptr);
        if (d)
            d->SetHighlighted(selected ? 1 : 0);
        return d;
    }
    // Runs the menu command with the session's script (dialogs answered by the driver).
    void Choose(int16_t menu, int16_t item) {
        ASSERT_TRUE(session.Run([menu, item] { DIM_DoMenuCommand(menu, item); }));
    }

    DimMenus menus_;
    RecordedLists lists_;
    MenuHost* before_ = nullptr;
    DimensionMenuLists* listsBefore_ = nullptr;
};

TEST_F(DimMenuTest, AChoiceWithOnlyALineSelectedChangesNothingAndLeavesNoUndoStep) {
    LineClass* line = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(3, 0, 0)));
    DimenClass* other = Linear(0, 2, 1, false);
    line->SetHighlighted(1);
    const DimStdDef before = DimDefaults();
    const int32_t undo = UndoCount();
    Choose(kDimArrowMenu, 3);
    EXPECT_EQ(DimDefaults().ArrowType, before.ArrowType);
    EXPECT_EQ(other->GetArrowType(), before.ArrowType);
    EXPECT_EQ(UndoCount(), undo) << "the empty group leaves no step";
    EXPECT_EQ(DefaultKey("DimArrowType"), "<none>");
}

TEST_F(DimMenuTest, AColourChoiceOnTwoDimensionsIsOneUndoStepThatRestoresBoth) {
    DimenClass* a = Linear(0, 2, 1);
    DimenClass* b = Linear(0, 3, 3);
    a->SetHighlighted(1);
    const RGB8 was = a->Header.lineStyle.GetColor();
    const RGB8 red = DIM_ColorForMenuItem(2);
    ASSERT_NE(Str(red), Str(was));
    const int32_t undo = UndoCount();
    Choose(kDimColourMenu, 2);
    EXPECT_EQ(Str(a->Header.lineStyle.GetColor()), Str(red));
    EXPECT_EQ(Str(b->Header.lineStyle.GetColor()), Str(red));
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(UndoName(), Text(477));
    EXPECT_EQ(menus_.Checked(kDimColourMenu), std::set<int32_t>{2});
    DocUndo()->PerformUndo(1);
    EXPECT_EQ(Str(a->Header.lineStyle.GetColor()), Str(was));
    EXPECT_EQ(Str(b->Header.lineStyle.GetColor()), Str(was));
}

// With nothing selected each choice changes the default and writes its key at once.
// The dimension line's pieces are rebuilt from the restored settings: the broken line of the
// horizontal placement comes back.
TEST_F(DimMenuTest, UndoRebuildsTheDimensionFromItsRestoredSettings) {
    DimenClass* d = Linear(0, 2, 1);
    ASSERT_EQ(d->GetTextPlacement(), kDimTextHorizontal);
    Pt3D before[4];
    std::copy(std::begin(d->DimLinePts), std::end(d->DimLinePts), before);
    Choose(kDimPlacementMenu, kDimTextOver);
    ASSERT_GT((d->DimLinePts[1] - before[1]).Length(), 1e-3) << "over the line: unbroken";
    DocUndo()->PerformUndo(1);
    EXPECT_EQ(d->GetTextPlacement(), kDimTextHorizontal);
    for (int i = 0; i < 4; ++i)
        EXPECT_LT((d->DimLinePts[i] - before[i]).Length(), 1e-9) << i;
}

TEST_F(DimMenuTest, ChoicesWithNothingSelectedChangeTheDefaultsAndTheirKeys) {
    struct Case {
        int16_t menu, item;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {kDimArrowMenu, 5, "DimArrowType", "5"},
        {kDimPlacementMenu, 3, "DimTextPlacement", "3"},
        {kDimLinearMenu, 3, "DimLinearNumDec", "2"},
        {kDimLinearMenu, 12, "DimLinearTextTol", "4"},
        {kDimLinearTolMenu, 4, "DimLinearTol", "3"},
        {kDimAngularMenu, 2, "DimAngularNumDec", "1"},
        {kDimStyleMenu, 2, "DimFontStyle", "1"},
    };
    const int32_t undo = UndoCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Choose(c.menu, c.item);
        EXPECT_EQ(DefaultKey(c.key), c.value);
    }
    const DimStdDef& r = DimDefaults();
    EXPECT_EQ(r.ArrowType, 5);
    EXPECT_EQ(r.TextPlacement, kDimTextOver);
    EXPECT_EQ(r.Decimals, 2);
    EXPECT_EQ(r.TolDisplayMode, 4);
    EXPECT_DOUBLE_EQ(r.LowerTolerance, 0.001) << "mode 4 keeps the lower deviation positive";
    EXPECT_EQ(r.TolDecimals, 3);
    EXPECT_EQ(r.FontStyle, 1);
    EXPECT_EQ(DimDefaultsValues().angularDecimals, 1);
    Choose(kDimLinearMenu, 11);
    EXPECT_DOUBLE_EQ(DimDefaults().LowerTolerance, -0.001);

    const bool start = DimDefaults().WitnessStart != 0;
    Choose(kDimWitnessMenu, 1);
    EXPECT_EQ(DimDefaults().WitnessStart != 0, !start);
    EXPECT_EQ(DefaultKey("DimWitnessStart"), start ? "FALSE" : "TRUE");

    Choose(kDimWeightMenu, 11);
    EXPECT_FLOAT_EQ(gEntityDefaults.dimensionPen.GetWeight(), 2.0f);
    EXPECT_FLOAT_EQ(std::stof(DefaultKey("DimWeight")), 2.0f);
    Choose(kDimColourMenu, 3);
    EXPECT_EQ(Str(gEntityDefaults.dimensionPen.GetColor()), Str(DIM_ColorForMenuItem(3)));
    EXPECT_NE(DefaultKey("DimColor"), "<none>");
    EXPECT_EQ(UndoCount(), undo) << "the defaults take no undo step";

    // The weight read back at the next start lands in the pen's weight.
    gEntityDefaults.dimensionPen.SetWeight(1.0f);
    ReadDimensionDefaults();
    EXPECT_FLOAT_EQ(gEntityDefaults.dimensionPen.GetWeight(), 2.0f);
}

TEST_F(DimMenuTest, AFontChoiceGoesToTheSelectionOrTheDefaultsAndRebuildsTheLists) {
    const int16_t item = 2;
    const int16_t font = FONT_GetIdAt(item);
    ASSERT_NE(font, DimDefaults().FontNumber);
    Choose(kDimFontMenu, item);
    EXPECT_EQ(DimDefaults().FontNumber, font);
    char name[64] = {};
    GetFontNameById(font, name, sizeof name);
    EXPECT_EQ(DefaultKey("DimFontType"), name);
    EXPECT_EQ(lists_.fontRebuilds, 1);
    EXPECT_EQ(menus_.Checked(kDimFontMenu), std::set<int32_t>{FONT_FindIndexById(font)});

    DimenClass* d = Linear(0, 2, 1);
    const int16_t other = FONT_GetIdAt(3);
    Choose(kDimFontMenu, 3);
    EXPECT_EQ(d->GetFontNumber(), other);
    EXPECT_EQ(DimDefaults().FontNumber, font) << "the defaults stay";
    Choose(kDimStyleMenu, 3);
    EXPECT_EQ(d->GetFontStyle(), 0x2);
    EXPECT_EQ(menus_.Checked(kDimStyleMenu), std::set<int32_t>{3});
}

TEST_F(DimMenuTest, TheDimensionLayerIsChosenInTheChangeLayerDialog) {
    LayerClass* layers = DocLayers();
    ASSERT_NE(layers, nullptr);
    const int32_t dims = layers->AddLayer("Dims", 0);
    ASSERT_GT(dims, 0);
    const uint16_t before = layers->GetDimLayerId();
    // Cancelled: nothing changes.
    driver().Key(w32::VK_ESCAPE);
    Choose(kDimLayerMenu, 3);
    EXPECT_EQ(layers->GetDimLayerId(), before);
    EXPECT_TRUE(menus_.entries[kDimLayerMenu].empty());

    int row = -1;
    driver().OnIdle([&] {
        const w32::HWND dialog = w32::GetActiveWindow();
        const w32::HWND list = w32::GetDlgItem(dialog, 101);
        const int count = static_cast<int>(w32::SendMessageA(list, w32::CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count && row < 0; ++i) {
            char text[64] = {};
            w32::SendMessageA(list, w32::CB_GETLBTEXT, static_cast<w32::WPARAM>(i),
                              reinterpret_cast<w32::LPARAM>(text));
            if (std::string(text) == "Dims")
                row = i;
        }
        w32::SendMessageA(list, w32::CB_SETCURSEL, static_cast<w32::WPARAM>(row), 0);
        w32::SendMessageA(w32::GetDlgItem(dialog, 98), w32::BM_CLICK, 0, 0);
    });
    Choose(kDimLayerMenu, 3);
    ASSERT_GE(row, 0);
    EXPECT_EQ(layers->GetDimLayerId(), dims);
    const std::vector<DimMenus::Entry>& entries = menus_.entries[kDimLayerMenu];
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].item, 1);
    EXPECT_EQ(entries[0].text, "Dims");
    EXPECT_EQ(entries[1].item, -1);
    EXPECT_EQ(entries[2].item, 3);
    EXPECT_EQ(menus_.Checked(kDimLayerMenu).count(1), 1u);
}

TEST_F(DimMenuTest, AMenuThatIsNotTheDimensionMenusBeepsFourTimes) {
    DimenClass* d = Linear(0, 2, 1);
    const DimStdDef before = d->GetSettings();
    const int beeps = w32::MessageBeepCount();
    const int32_t undo = UndoCount();
    Choose(182, 1);
    EXPECT_EQ(w32::MessageBeepCount(), beeps + 4);
    EXPECT_EQ(UndoCount(), undo);
    EXPECT_EQ(d->GetArrowType(), before.ArrowType);
}

TEST_F(DimMenuTest, TheLowerToleranceChangesSignBetweenMagnitudeAndDeviation) {
    struct Case {
        int16_t from, to;
        double u, l, wantU, wantL;
    };
    const Case cases[] = {
        {3, 4, 0.002, -0.001, 0.002, 0.001},
        {4, 3, 0.002, 0.001, 0.002, -0.001},
        {3, 4, -0.002, 0.001, 0.002, 0.001},   // not a plus/minus pair: both magnitudes
        {4, 3, -0.002, -0.001, 0.002, -0.001},  // ... the lower one below
        {5, 4, 0.002, -0.001, 0.002, 0.001},
        {6, 4, 0.002, 0.001, 0.002, 0.001},     // already a magnitude
        {1, 4, 0.002, -0.001, 0.002, 0.001},
        {4, 2, 0.002, 0.001, 0.002, -0.001},
        {4, 2, 0.002, -0.001, 0.002, -0.001},
        {2, 5, 0.002, -0.001, 0.002, -0.001},  // between deviations nothing changes
    };
    for (const Case& c : cases) {
        double u = c.u, l = c.l;
        DIM_ConvertTolerances(c.from, c.to, &u, &l);
        EXPECT_DOUBLE_EQ(u, c.wantU) << c.from << " -> " << c.to;
        EXPECT_DOUBLE_EQ(l, c.wantL) << c.from << " -> " << c.to;
    }
}

TEST_F(DimMenuTest, ToleranceModeOnTheSelectionConvertsAndSkipsAnglesAndSectionLines) {
    DimenClass* angle = Angular();
    DimenClass* d = Linear(0, 2, 1);
    angle->SetHighlighted(1);
    d->SetTolDisplayMode(3);
    d->SetUpperTol(0.002);
    d->SetLowerTol(-0.001);
    const int16_t angleMode = angle->GetTolDisplayMode();
    Choose(kDimLinearMenu, 12);
    EXPECT_EQ(d->GetTolDisplayMode(), 4);
    EXPECT_DOUBLE_EQ(d->GetLowerTol(), 0.001);
    EXPECT_EQ(angle->GetTolDisplayMode(), angleMode) << "angles have their own submenu";
    Choose(kDimLinearMenu, 11);
    EXPECT_EQ(d->GetTolDisplayMode(), 3);
    EXPECT_DOUBLE_EQ(d->GetLowerTol(), -0.001);

    // A section line keeps its option in the mode slot.
    d->Header.subtype = kDimSectionFirst;
    d->SetTolDisplayMode(2);
    Choose(kDimLinearMenu, 12);
    EXPECT_EQ(d->GetTolDisplayMode(), 2);
    d->Header.subtype = kDimHorizontal;
}

TEST_F(DimMenuTest, AStandardReplacesTheDefaultsSectionOrKeepsTheSelectionsOffsetAndMode) {
    Choose(kDimArrowMenu, 5);
    Choose(kDimPlacementMenu, 3);
    DimStdDefs* table = DimStdDefs_Get();
    ASSERT_NE(table, nullptr);
    const DimStdDefItem* iso = table->FindByStandard(2, nullptr);
    ASSERT_NE(iso, nullptr);
    Choose(kDimStandardsMenu, 2);
    EXPECT_EQ(DefaultKeys(), std::vector<std::string>{"DimStandard"});
    EXPECT_EQ(DefaultKey("DimStandard"), iso->Record.GetName(nullptr, 0));
    EXPECT_EQ(DimDefaults().ArrowType, iso->Record.ArrowType);

    // The item of settings matching no standard changes nothing.
    const DimStdDef before = DimDefaults();
    Choose(kDimStandardsMenu, kDimOtherStandardItem);
    EXPECT_EQ(DimDefaults().ArrowType, before.ArrowType);

    DimenClass* d = Linear(0, 2, 1);
    d->SetFirstOffset(0.75, true);
    d->SetTolDisplayMode(6);
    d->SetArrowType(7);
    const DimStdDefItem* ansi = table->FindByStandard(1, nullptr);
    ASSERT_NE(ansi, nullptr);
    const int32_t undo = UndoCount();
    Choose(kDimStandardsMenu, 1);
    EXPECT_DOUBLE_EQ(d->GetFirstOffset(true), 0.75);
    EXPECT_EQ(d->GetTolDisplayMode(), 6);
    EXPECT_EQ(d->GetArrowType(), ansi->Record.ArrowType);
    EXPECT_EQ(UndoCount(), undo + 1);
    // Item 9999 with dimensions selected leaves them as they are.
    Choose(kDimStandardsMenu, kDimOtherStandardItem);
    EXPECT_EQ(UndoCount(), undo + 1);
}

TEST_F(DimMenuTest, FormatSubmenusGreyByTheKindsSelected) {
    struct Case {
        bool linear, angular;
        bool linearGreyed, angularGreyed;
    };
    DimenClass* a = Angular(false);
    DimenClass* d = Linear(0, 2, 1, false);
    for (const Case& c : {Case{false, true, true, false}, Case{true, false, false, true},
                          Case{false, false, false, false}, Case{true, true, false, false}}) {
        d->SetHighlighted(c.linear ? 1 : 0);
        a->SetHighlighted(c.angular ? 1 : 0);
        DIM_UpdateDimensionMenu();
        SCOPED_TRACE(std::to_string(c.linear) + std::to_string(c.angular));
        EXPECT_EQ(menus_.Greyed(kDimMenu, 3), c.linearGreyed);
        EXPECT_EQ(menus_.Greyed(kDimMenu, 4), c.linearGreyed);
        EXPECT_EQ(menus_.Greyed(kDimMenu, 5), c.angularGreyed);
    }
}

// The whole menu greys while the selection holds entities but no dimension.
TEST_F(DimMenuTest, TheMenuGreysForASelectionWithoutDimensions) {
    LineClass* line = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(3, 0, 0)));
    DimenClass* d = Linear(0, 2, 1, false);
    struct Case {
        bool line, dimension, enabled;
    };
    for (const Case& c : {Case{false, false, true}, Case{true, false, false},
                          Case{true, true, true}, Case{false, true, true}}) {
        line->SetHighlighted(c.line ? 1 : 0);
        d->SetHighlighted(c.dimension ? 1 : 0);
        DIM_EnableDimensionMenu();
        EXPECT_EQ(menus_.menuEnabled[kDimMenu], c.enabled) << c.line << c.dimension;
    }
}

TEST_F(DimMenuTest, TheMarksShowTheSelectionOrTheDefaults) {
    DimenClass* d = Linear(0, 2, 1);
    d->SetDecimals(4);
    d->SetTolDisplayMode(2);
    d->SetTolDecimals(1);
    d->SetTextPlacement(kDimTextUnder);
    d->SetArrowType(6);
    d->Header.lineStyle.SetWeight(3.0f);
    lists_.forms.clear();
    DIM_UpdateDimensionMenu();
    EXPECT_EQ(menus_.Checked(kDimLinearMenu), (std::set<int32_t>{5, 10}));
    EXPECT_EQ(menus_.Checked(kDimLinearTolMenu), std::set<int32_t>{2});
    EXPECT_EQ(menus_.Checked(kDimPlacementMenu), std::set<int32_t>{4});
    EXPECT_EQ(menus_.Checked(kDimArrowMenu), std::set<int32_t>{6});
    EXPECT_EQ(menus_.Checked(kDimWeightMenu), std::set<int32_t>{12});
    EXPECT_EQ(lists_.forms, std::vector<int16_t>{0});

    // A stacked fraction, or tolerance mode 9 or 10, shows the submenu in fraction form.
    d->SetStackedFraction(true);
    DIM_UpdateDimensionMenu();
    EXPECT_EQ(lists_.forms.back(), 1);
    d->SetStackedFraction(false);
    for (int16_t mode : {9, 10, 8}) {
        d->SetTolDisplayMode(mode);
        DIM_UpdateDimensionMenu();
        EXPECT_EQ(lists_.forms.back(), mode == 8 ? 0 : 1) << mode;
    }

    // A weight none of the items gives: the typed-weight item.
    d->Header.lineStyle.SetWeight(2.5f);
    DIM_UpdateDimensionMenu();
    EXPECT_EQ(menus_.Checked(kDimWeightMenu), std::set<int32_t>{15});

    d->SetHighlighted(0);
    DimStdDef r = DimDefaults();
    r.Decimals = 0;
    r.TolDisplayMode = 1;
    DimDefaults_Set(r);
    DIM_UpdateDimensionMenu();
    EXPECT_EQ(menus_.Checked(kDimLinearMenu), (std::set<int32_t>{1, 9}));
}

TEST_F(DimMenuTest, TheStandardsSubmenuListsTheTableAndChecksTheMatchingOne) {
    DimStdDefs* table = DimStdDefs_Get();
    ASSERT_NE(table, nullptr);
    // Two user standards; the first one goes again.
    for (const char* name : {"First", "Second"}) {
        DimStdDefItem item;
        item.Editable = 1;
        item.Record = DimDefaults();
        item.Record.SetName(name);
        ASSERT_TRUE(table->AddStandard(item));
    }
    const DimStdDefItem* first = table->FindByName("First");
    const DimStdDefItem* second = table->FindByName("Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const uint16_t secondNumber = second->Record.Standard;
    ASSERT_TRUE(table->RemoveByStandard(first->Record.Standard));

    DimenClass* d = Linear(0, 2, 1);
    d->SetSettings(table->FindByStandard(secondNumber, nullptr)->Record);
    DIM_UpdateDimensionMenu();
    const std::vector<DimMenus::Entry>& entries = menus_.entries[kDimStandardsMenu];
    ASSERT_EQ(entries.size(), static_cast<size_t>(table->Count() + 2));
    int32_t position = 0;
    for (int32_t i = 0; i < table->Count(); ++i) {
        EXPECT_EQ(entries[i].item, table->GetAt(i)->Record.Standard);
        EXPECT_EQ(entries[i].commandId, 47105 + i);
        if (table->GetAt(i)->Record.Standard == secondNumber)
            position = i + 1;
    }
    EXPECT_EQ(entries.back().item, kDimOtherStandardItem);
    EXPECT_EQ(entries.back().commandId, 57103);
    // The check reaches the matching standard's item through its position.
    int32_t firstMatch = 0;
    for (int32_t i = 0; i < table->Count() && !firstMatch; ++i)
        if (DimStdDef::IsSameStyle(table->GetAt(i)->Record, d->GetSettings()))
            firstMatch = i + 1;
    EXPECT_EQ(firstMatch, position);
    EXPECT_EQ(menus_.Checked(kDimStandardsMenu), std::set<int32_t>{position});

    // Settings that match none: item 9999.
    DimStdDef odd = d->GetSettings();
    odd.SetStandard(9999);
    d->SetSettings(odd);
    DIM_UpdateDimensionMenu();
    EXPECT_EQ(menus_.Checked(kDimStandardsMenu), std::set<int32_t>{kDimOtherStandardItem});
}

TEST_F(DimMenuTest, CancelledColourAndWeightDialogsChangeNothing) {
    DimenClass* d = Linear(0, 2, 1);
    const RGB8 colour = d->Header.lineStyle.GetColor();
    const float weight = d->Header.lineStyle.GetWeight();
    const int32_t undo = UndoCount();
    session.dialogs().ScriptCancel(plat::DialogKind::ChooseColor);
    Choose(kDimColourMenu, 10);
    driver().Type("3").Key(w32::VK_ESCAPE);
    Choose(kDimWeightMenu, 15);
    EXPECT_EQ(Str(d->Header.lineStyle.GetColor()), Str(colour));
    EXPECT_EQ(d->Header.lineStyle.GetWeight(), weight);
    EXPECT_EQ(UndoCount(), undo);

    // Confirmed, the typed weight reaches the dimension, whatever the process locale; a text
    // that is no number keeps it.
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    driver().Key(w32::VK_BACK).Type("2.5 pt").Key(w32::VK_RETURN);
    Choose(kDimWeightMenu, 15);
    if (german)
        std::setlocale(LC_ALL, "C");
    EXPECT_FLOAT_EQ(d->Header.lineStyle.GetWeight(), 2.5f);
    EXPECT_FLOAT_EQ(DIM_LastCustomWeight(), 2.5f);
    // A text that is no size is said, and the dialog stays open until it is cancelled.
    session.dialogs().ScriptMessageBox(w32::IDOK);
    driver().Key(w32::VK_BACK).Type("abc").Key(w32::VK_RETURN).Key(w32::VK_ESCAPE);
    Choose(kDimWeightMenu, 15);
    EXPECT_FLOAT_EQ(d->Header.lineStyle.GetWeight(), 2.5f);

    plat::DialogAnswer choose;
    choose.kind = plat::DialogKind::ChooseColor;
    choose.color = w32::RGB(10, 20, 30);
    session.dialogs().Script(choose);
    Choose(kDimColourMenu, 10);
    EXPECT_EQ(Str(d->Header.lineStyle.GetColor()), "10,20,30");
}

// In a drawing view of scale 2 the height is the one the dimension shows there.
TEST_F(DimMenuTest, WeightItemsGiveTheTablesWidthsOrPixelWeights) {
    PEN_ReloadWeights();
    ASSERT_GT(PEN_GetWeightValue(3), 0.0f);
    for (int16_t item = 1; item <= 8; ++item)
        EXPECT_FLOAT_EQ(DIM_WeightForMenuItem(item), -PEN_GetWeightValue(item)) << item;
    for (int16_t item = 10; item <= 13; ++item)
        EXPECT_FLOAT_EQ(DIM_WeightForMenuItem(item), static_cast<float>(item - 9)) << item;
    for (int16_t item : {9, 14, 16, 0})
        EXPECT_FLOAT_EQ(DIM_WeightForMenuItem(item), 1.0f) << item;
    // A table width on the dimension checks its item.
    DimenClass* d = Linear(0, 2, 1);
    d->Header.lineStyle.SetWeight(-PEN_GetWeightValue(3));
    DIM_UpdateDimensionMenu();
    EXPECT_EQ(menus_.Checked(kDimWeightMenu), std::set<int32_t>{3});
}

TEST_F(DimMenuTest, ASizeChoiceSetsTheSelectionsHeightOrTheDefaultKey) {
    DimenClass* d = Linear(0, 2, 1);
    AuxViewClass view;
    view.SetScale(2.0);
    gDocument->activeDrawingView = &view;
    d->Header.drawingViewId = view.GetId() ? view.GetId() : 77;
    ASSERT_DOUBLE_EQ(d->DrawingScale(), 2.0);
    const int32_t undo = UndoCount();
    Choose(kDimSizeMenu, 7);  // 24 points
    EXPECT_NEAR(d->GetFontHeight(false), 24.0 / 72.0, 1e-9);
    EXPECT_NEAR(d->GetFontHeight(true), 12.0 / 72.0, 1e-9);
    gDocument->activeDrawingView = nullptr;
    d->Header.drawingViewId = 0;
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(UndoName(), Text(476));
    EXPECT_TRUE(menus_.Checked(kDimSizeMenu).count(7));
    d->SetHighlighted(0);
    Choose(kDimSizeMenu, 15);
    EXPECT_NEAR(DimDefaults().FontHeight, 0.25, 1e-9);
    EXPECT_NEAR(std::stod(DefaultKey("DimFontHeight")), 0.25, 1e-9);
}

TEST_F(DimMenuTest, ArrowSizesOfMixedDimensionsSetBothInOneStep) {
    DimenClass* a = Linear(0, 2, 1);
    DimenClass* b = Linear(0, 3, 3);
    a->SetHighlighted(1);
    a->SetArrowLength(0.2, true);
    b->SetArrowLength(0.3, true);
    b->SetArrowHeight(0.1, true);
    std::string shown;
    const auto look = [&] {
        char text[64] = {};
        w32::GetWindowTextA(w32::GetFocus(), text, sizeof text);
        shown = text;
    };
    const int32_t undo = UndoCount();
    // The two lengths differ: the length, the dot size, the side and the angle start empty.
    driver()
        .OnIdle(look)
        .Key(w32::VK_TAB)
        .Type("0.4")
        .Key(w32::VK_TAB)
        .Type("0.15")
        .Key(w32::VK_RETURN);
    Choose(kDimMenu, 17);
    EXPECT_EQ(shown, "") << "mixed lengths";
    for (DimenClass* d : {a, b}) {
        EXPECT_NEAR(d->GetArrowLength(true), 0.4, 1e-6);
        EXPECT_NEAR(d->GetArrowHeight(true), 0.15, 1e-6);
    }
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(UndoName(), Text(479));
}

// A side length typed for the selected dimension keeps its opening angle.
TEST_F(DimMenuTest, ATypedArrowSideKeepsTheAngleOfTheSelectedDimension) {
    DimenClass* d = Linear(0, 2, 1);
    d->SetArrowLength(0.2, true);
    d->SetArrowHeight(0.1, true);
    const double angle = 2 * std::atan2(0.05, 0.2);
    const int32_t undo = UndoCount();
    driver().OnIdle([] {
        w32::HWND dlg = w32::GetActiveWindow();
        w32::SetWindowTextA(w32::GetDlgItem(dlg, 104), "0.3");
        w32::SendMessageA(w32::GetDlgItem(dlg, 98), w32::BM_CLICK, 0, 0);
    });
    Choose(kDimMenu, 17);
    EXPECT_NEAR(d->GetArrowLength(true), 0.3 * std::cos(angle / 2), 1e-6);
    EXPECT_NEAR(d->GetArrowHeight(true), 2 * 0.3 * std::sin(angle / 2), 1e-6);
    EXPECT_EQ(UndoCount(), undo + 1);
}

// The Standards Settings dialog, opened from the Dimension menu and driven through its controls.
class DimStandardsDialogTest : public DimMenuTest {
protected:
    using Dlg = qenDimensionStdDlgC;
    static Dlg* Open() {
        for (auto it = qenDialog_OpenList().rbegin(); it != qenDialog_OpenList().rend(); ++it)
            if (auto* d = dynamic_cast<Dlg*>(*it))
                return d;
        return nullptr;
    }
    static qenDropDownControl* List() {
        return dynamic_cast<qenDropDownControl*>(Open()->FindControl(Dlg::kList));
    }
    static int32_t Chosen() {
        int32_t data = -1;
        return List()->GetSelData(&data, nullptr) ? data : -1;
    }
    static void Choose(int32_t standard) {
        ASSERT_TRUE(List()->SelectByData(standard, nullptr));
        qenEventDropDown e(kEvSelChange, List());
        qenDialog::DispatchEvent(Open(), Dlg::kList, &e);
    }
    static void Press(int32_t id) {
        Dlg* d = Open();
        qenEventPushBtn e(kEvPushed, d->FindControl(id));
        qenDialog::DispatchEvent(d, id, &e);
        w32::PostMessageA(d->GetSysObj(), w32::WM_NULL, 0, 0);
    }
    static void Type(int32_t id, const char* text) { Open()->FindControl(id)->SetText(text); }
    static std::string Shown(int32_t id) {
        char text[64] = {};
        Open()->GetItemText(id, text, sizeof text);
        return text;
    }
    static bool Enabled(int32_t id) { return Open()->FindControl(id)->IsEnabled() != 0; }
    static std::string UserFilePath() {
        std::string path;
        FILE_GetIniFilePath(path, 2, kStdDimenFileId);
        return path;
    }
    static std::string UserFileBytes() {
        ResetIniFileDocuments();
        std::ifstream in(UserFilePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::vector<std::string> UserFileSections() {
        std::vector<std::string> names;
        IniFile(UserFilePath(), false).GetSectionNames(names);
        return names;
    }
    // Save As with the name typed into the name prompt.
    void SaveAsSteps(const char* name) {
        driver().OnIdle([] { Press(Dlg::kSaveAs); });
        driver().OnIdle([name] { w32::SetWindowTextA(w32::GetFocus(), name); }).Key(w32::VK_RETURN);
    }
    // Runs the Dimension menu's standards item with the steps queued, closing the dialog after.
    void RunDialog() {
        driver().OnIdle([] { Press(kIdCancel); });
        DimMenuTest::Choose(kDimMenu, 1);
    }
    void Answer(int button) { session.dialogs().ScriptMessageBox(button); }
    std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const plat::DialogQuestion& q : session.dialogs().Questions())
            if (q.kind == plat::DialogKind::MessageBox)
                texts.push_back(q.text);
        return texts;
    }
};

TEST_F(DimStandardsDialogTest, OpensOnTheMatchingStandardOrOnTheSettingsMatchingNone) {
    DimStdDefs* table = DimStdDefs_Get();
    ASSERT_NE(table, nullptr);
    DimStdDef r = DimDefaults();
    CopyFromStandard(&r, 2, false, table);
    DimDefaults_Set(r);
    driver().OnIdle([&] {
        EXPECT_EQ(Chosen(), 2) << "the built-in standard of the same look";
        EXPECT_FALSE(Enabled(Dlg::kDelete));
        EXPECT_FALSE(Enabled(Dlg::kSave));
        EXPECT_EQ(Shown(kIdCancel), Text(129));
    });
    RunDialog();

    r.Standard = 9999;
    r.TextOffset = 0.375;
    DimDefaults_Set(r);
    driver().OnIdle([&] {
        EXPECT_EQ(Chosen(), -1) << "settings of no standard";
        EXPECT_NEAR(std::stod(Shown(Dlg::kTextOffset)), 0.375, 1e-6);
        EXPECT_FALSE(Enabled(Dlg::kDelete));
        EXPECT_FALSE(Enabled(Dlg::kSave));
    });
    RunDialog();
    EXPECT_EQ(DimDefaults().TextOffset, 0.375) << "the dialog only reads the settings";
}

TEST_F(DimStandardsDialogTest, SaveAsSaveAndDeleteKeepTheTableAndTheFileInStep) {
    DimStdDefs* table = DimStdDefs_Get();
    ASSERT_NE(table, nullptr);
    const int32_t count = table->Count();
    const int32_t expected = table->NextFreeStandard();
    const DimStdDef builtIn = table->FindByStandard(1, nullptr)->Record;

    // Save As from a built-in standard under a new name.
    driver().OnIdle([] { Choose(1); });
    SaveAsSteps("Shop");
    driver().OnIdle([&] {
        EXPECT_EQ(Chosen(), expected) << "the new standard is chosen";
        EXPECT_TRUE(Enabled(Dlg::kSave));
        EXPECT_EQ(Shown(kIdCancel), Text(2221));
    });
    RunDialog();
    ASSERT_EQ(table->Count(), count + 1);
    const DimStdDefItem* shop = table->FindByName("Shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->Record.Standard, expected);
    EXPECT_EQ(shop->Editable, 1);
    EXPECT_EQ(shop->Record.ExtensionGap, builtIn.ExtensionGap) << "an untouched field, bit for bit";
    EXPECT_EQ(shop->Record.ArrowType, DimDefaults().ArrowType) << "the defaults' arrows";
    const std::vector<std::string> sections = UserFileSections();
    EXPECT_NE(std::find(sections.begin(), sections.end(), "Shop"), sections.end());
    const std::vector<DimMenus::Entry>& entries = menus_.entries[kDimStandardsMenu];
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                            [](const DimMenus::Entry& e) { return e.text == "Shop"; }));

    // Save: the tolerance size in percent (0 and negative numbers read as 100), a distance.
    struct Case {
        const char* percent;
        double stored;
    };
    for (const Case c : {Case{"50", 0.5}, Case{"0", 1.0}, Case{"-3", 1.0}}) {
        const double gap = table->FindByName("Shop")->Record.ExtensionGap;
        Answer(w32::IDYES);
        driver().OnIdle([&] {
            Choose(expected);
            Type(Dlg::kTolSize, c.percent);
            Type(Dlg::kTextOffset, "0.2");
            Press(Dlg::kSave);
        });
        RunDialog();
        const DimStdDefItem* saved = table->FindByName("Shop");
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->Record.TolTextSizePct, c.stored) << c.percent;
        EXPECT_NEAR(saved->Record.TextOffset, 0.2, 1e-12);
        EXPECT_EQ(saved->Record.ExtensionGap, gap) << "untouched";
        EXPECT_EQ(saved->Record.Standard, expected);
    }
    // No: nothing saved.
    Answer(w32::IDNO);
    driver().OnIdle([&] {
        Choose(expected);
        Type(Dlg::kTextOffset, "0.9");
        Press(Dlg::kSave);
        EXPECT_EQ(Shown(kIdCancel), Text(129)) << "nothing changed yet";
    });
    RunDialog();
    EXPECT_NEAR(table->FindByName("Shop")->Record.TextOffset, 0.2, 1e-12);

    // Save As over the user standard's name replaces its values; it keeps its name (as it was
    // written), number and flag.
    Answer(w32::IDYES);
    driver().OnIdle([] {
        Choose(1);
        Type(Dlg::kExtensionGap, "0.33");
    });
    SaveAsSteps("SHOP");
    RunDialog();
    ASSERT_EQ(table->Count(), count + 1);
    shop = table->FindByName("Shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_STREQ(shop->Record.Name, "Shop");
    EXPECT_EQ(shop->Record.Standard, expected);
    EXPECT_EQ(shop->Editable, 1);
    EXPECT_NEAR(shop->Record.ExtensionGap, 0.33, 1e-12);
    EXPECT_EQ(table->FindByStandard(1, nullptr)->Record.ExtensionGap, builtIn.ExtensionGap);

    // Delete the last entry of the list: the one before it is chosen.
    Answer(w32::IDYES);
    driver().OnIdle([&] {
        Choose(expected);
        Press(Dlg::kDelete);
        EXPECT_EQ(Chosen(), table->GetAt(table->Count() - 1)->Record.Standard);
        EXPECT_EQ(Shown(kIdCancel), Text(2221));
    });
    RunDialog();
    EXPECT_EQ(table->Count(), count);
    EXPECT_EQ(table->FindByName("Shop"), nullptr);
    const std::vector<std::string> after = UserFileSections();
    EXPECT_EQ(std::find(after.begin(), after.end(), "Shop"), after.end());
}

TEST_F(DimStandardsDialogTest, RefusedNamesAndValuesSaveNothing) {
    DimStdDefs* table = DimStdDefs_Get();
    ASSERT_NE(table, nullptr);
    const int32_t count = table->Count();
    char builtIn[kDimNameChars] = {};
    table->FindByStandard(1, nullptr)->Record.GetName(builtIn, sizeof builtIn);
    const std::string before = UserFileBytes();
    struct Case {
        const char* name;
        uint32_t box;
    };
    const Case cases[] = {
        {"", 2963}, {"Shop]", 2963}, {"[Shop", 2963}, {"a=b", 2963}, {"a;b", 2963},
        {builtIn, 2965},
    };
    for (const Case& c : cases) {
        session.dialogs().Reset();
        Answer(w32::IDOK);
        SaveAsSteps(c.name);
        driver().OnIdle([] { EXPECT_EQ(Shown(kIdCancel), Text(129)); });
        RunDialog();
        ASSERT_EQ(Boxes().size(), 1u) << c.name;
        EXPECT_EQ(Boxes()[0], Text(c.box)) << c.name;
        EXPECT_EQ(table->Count(), count) << c.name;
    }
    // A distance that is not a number is said before the name is asked for.
    session.dialogs().Reset();
    Answer(w32::IDOK);
    driver().OnIdle([] {
        Type(Dlg::kFirstOffset, "abc");
        Press(Dlg::kSaveAs);
    });
    RunDialog();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], Text(5814));
    EXPECT_FALSE(Boxes()[0].empty());
    EXPECT_EQ(table->Count(), count);
    EXPECT_EQ(UserFileBytes(), before) << "StdDimen.ini untouched";
}

TEST_F(DimStandardsDialogTest, ChangingTheDefaultsStandardChangesNewDimensions) {
    DimStdDefs* table = DimStdDefs_Get();
    ASSERT_NE(table, nullptr);
    DimStdDefItem mine;
    mine.Editable = 1;
    mine.Record = table->FindByStandard(1, nullptr)->Record;
    mine.Record.SetName("Mine");
    mine.Record.TolTextSizePct = 0.0;
    ASSERT_TRUE(table->AddStandard(mine));
    const int32_t number = table->FindByName("Mine")->Record.Standard;
    DimMenuTest::Choose(kDimStandardsMenu, static_cast<int16_t>(number));
    ASSERT_EQ(DimDefaults().Standard, number);
    Answer(w32::IDYES);
    driver().OnIdle([&] {
        EXPECT_EQ(Chosen(), number);
        EXPECT_EQ(Shown(Dlg::kTolSize), "100.0") << "a size of 0 is the full size";
        EXPECT_EQ(table->FindByName("Mine")->Record.TolTextSizePct, 1.0);
        Type(Dlg::kTextOffset, "0.4");
        Press(Dlg::kSave);
    });
    RunDialog();
    EXPECT_NEAR(DimDefaults().TextOffset, 0.4, 1e-12) << "the defaults follow their standard";
    DimenClass* d = Linear(0, 2, 1);
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->GetSettings().TextOffset, 0.4, 1e-12) << "a new dimension takes it";
}

}  // namespace
}  // namespace zdtest
