// The Edit Object palette and its page protocol: the change tests of number and angle fields
// and the point editor, the pages the selection offers, the info line, the disable requests and
// the start-up setting, the control keys, and the object data page's collected values and what
// its Apply writes (only what the user changed, to entities that still exist).
#include "app/shell_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "base/named_color_table.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "dialogs/edit_object/ent_data_page.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/edit_object/ent_edit_kind_pages.h"
#include "dialogs/edit_object/ent_edit_page.h"
#include "dialogs/explorer/explorer_refresh.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "entities/surf_class.h"
#include "menus/menu_bar.h"
#include "app/menu_bars.h"
#include "platform/plat/system_dialogs.h"
#include "platform/w32/controls.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/tab_controls.h"

namespace zdtest {
namespace {

// The fixture the palette tests share. A test puts entities in the document, selects them, opens
// the palette and then drives it by control id. The helpers that read or press controls fetch the
// palette again through EntEditDlg_Palette() and use it unchecked, so Open must have run before
// them.
class EditObjectTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        // The stores are created only when absent, since they can outlive a test. The values a
        // test may change are set again each time: the millimetre tests switch the unit type to 4,
        // and the next test needs 1 back.
        if (!gPrefsStore)
            PREFS_CreateStore();
        gPrefsStore->UnitGroup()->SetDisplayDecimalDigits(3);
        gPrefsStore->UnitGroup()->SetUnitType(1);
        if (!gNamedColorTable)
            NamedColorTable_Create();
        if (!gSelect)
            Select_Create();
        Menu_CreateMenuBars();
        if (gAppContext->activeWindow < 0)
            gAppContext->activeWindow = 0;
        // The refresh counts add up from here, so a test can expect an exact number, such as one
        // layer page refresh. The break flag is cleared for the same reason: the start-up test
        // expects to find it set to 1.
        DE_ResetRefreshCounts();
        gBreakFlag = 0;
    }
    void TearDown() override {
        // The palette is closed while the shell it lives in still stands, so this comes before the
        // base TearDown.
        EntEditDlg_Command(0);
        gBreakFlag = 0;
        // Answers a test scripted but never used are dropped here, or they would answer a dialog
        // of the next test.
        plat::ScriptedDialogs::Instance().Reset();
        ShellTest::TearDown();
    }
    template <class T, class... A>
    T* Add(A... args) {
        // The document's list gets the same pointer that the test keeps. A test that deletes the
        // entity itself has to take it out of the list first.
        T* e = new T(args...);
        DocEntities()->Add(e);
        return e;
    }
    // Adds to the selection without clearing it: Select({c}) after Select({a, b}) leaves three
    // items. An open palette is not told, so a test calls EntEditDlg_Update(0) afterwards.
    static void Select(std::initializer_list<EntData*> list) {
        for (EntData* e : list)
            gSelect->SelectEntity(e, 0, 1);
    }
    // With the entities selected beforehand, the palette comes up already loaded from them and
    // needs no separate update.
    static qenEntEditDlgC* Open() {
        EntEditDlg_Command(1);
        return EntEditDlg_Palette();
    }
    static std::string Info() {
        char text[128] = {};
        EntEditDlg_Palette()->GetItemText(qenEntEditDlgC::kInfoLine, text, sizeof text);
        return text;
    }
    // Gives the kind ids of the pages in tab order, so a comparison checks both which pages are
    // offered and how they are arranged.
    static std::vector<int32_t> Tabs() {
        std::vector<int32_t> ids;
        qenCtlPageMgr* mgr = EntEditDlg_Palette()->Tabs()->PageMgr();
        for (int16_t i = 0; i < mgr->PageCount(); ++i)
            ids.push_back(mgr->PageAt(i)->GetId());
        return ids;
    }
    static bool ApplyEnabled() {
        return w32::IsWindowEnabled(
                   EntEditDlg_Palette()->FindControl(qenEntEditDlgC::kApply)->GetSysObj()) != 0;
    }
    // Null when the id is unknown or belongs to another type of control. Selected, ItemText and
    // Choose use the result at once, so they need the id of a real drop-down.
    static qenDropDownControl* Drop(int32_t id) {
        return dynamic_cast<qenDropDownControl*>(EntEditDlg_Palette()->FindControl(id));
    }
    static qenCheckBtnControl* Box(int32_t id) {
        return dynamic_cast<qenCheckBtnControl*>(EntEditDlg_Palette()->FindControl(id));
    }
    static int16_t Selected(int32_t id) {
        // Starting at -1 makes a list with nothing chosen read as -1, which is how a value that
        // differs between the selected entities shows up.
        int16_t index = -1;
        Drop(id)->GetSelectedIndex(&index, nullptr, 0);
        return index;
    }
    static std::string ItemText(int32_t id, int16_t index) {
        std::string text;
        Drop(id)->GetItemText(index, &text);
        return text;
    }
    // Chooses the entry with the text as the user does.
    static void Choose(int32_t id, const std::string& text) {
        qenDropDownControl* list = Drop(id);
        int16_t count = 0;
        list->GetItemCount(&count);
        // The first entry that contains the text wins, not the first that equals it. A short text
        // can therefore hit an earlier, longer entry: "Layer 1" is also found in "Layer 10".
        for (int16_t i = 0; i < count; ++i)
            if (ItemText(id, i).find(text) != std::string::npos) {
                list->SetSelection(i);
                // Moving the selection in the list does not by itself tell the palette. The event
                // does, and handling it is what opens the colour dialog when that entry is chosen.
                qenEvent changed(kEvSelChange, kEvGroupList, list);
                EntEditDlg_Palette()->HandleItem(id, &changed);
                return;
            }
        ADD_FAILURE() << "no entry " << text;
    }
    // Presses the button by handing the palette its event directly, so the whole apply has run
    // when this returns. An answer to a message it may show must be scripted before the call.
    static void Apply() {
        qenEvent pushed(kEvPushed, kEvGroupPushBtn,
                        EntEditDlg_Palette()->FindControl(qenEntEditDlgC::kApply));
        EntEditDlg_Palette()->HandleItem(qenEntEditDlgC::kApply, &pushed);
    }
    static int16_t NewLayer(const char* name) {
        LayerClass* layers = DocLayers();
        // The new layer becomes a sibling of the current one. A negative parent is turned into 0
        // first, because -1 cast to uint16_t would ask for parent 65535.
        const int32_t parent = layers->GetParentLayer(layers->GetCurrentLayer());
        return static_cast<int16_t>(
            layers->AddLayer(name, static_cast<uint16_t>(parent < 0 ? 0 : parent)));
    }
};

// ---- the change tests and the point editor ------------------------------------------------------

class FieldTest : public EditObjectTest {
protected:
    void SetUp() override {
        EditObjectTest::SetUp();
        // A bare dialog stands in for the palette, so the field functions are tested without pages
        // or a selection. Fields 301 to 303 are stacked 26 apart: 301 spans 4 to 24, 302 spans 30
        // to 50 and 303 spans 56 to 76.
        dialog_ = new qenDialog(100, "fields", Rect16{0, 0, 200, 120}, 0, 0x08000000u, nullptr);
        for (int32_t id : {301, 302, 303})
            dialog_->AddControl(new qenEditControl(dialog_, id, 0, "",
                                                   Rect16{4, static_cast<int16_t>(4 + 26 * (id - 301)),
                                                          120, static_cast<int16_t>(24 + 26 * (id - 301))}));
    }
    void TearDown() override {
        // The controls were handed to the dialog by AddControl, so the fixture deletes the dialog
        // alone, and does so before the shell goes down.
        delete dialog_;
        EditObjectTest::TearDown();
    }
    qenUserObj* Field(int32_t id) { return dialog_->FindControl(id); }
    std::string Text(int32_t id) {
        char text[64] = {};
        Field(id)->GetText(text, sizeof text);
        return text;
    }
    qenDialog* dialog_ = nullptr;
};

TEST_F(FieldTest, ANumberFieldChangesOnlyWhenTheTypedValueDiffersFromTheShownOne) {
    struct Case {
        const char* typed;  // null: the field left as shown
        bool changed;
        double value;
        const char* shownAfter;
    };
    const Case cases[] = {
        {nullptr, false, 1.235, "1.235"},  // the display rounded; unchanged, so nothing is written
        {"1.235", false, 1.235, "1.235"},
        {"2*3", true, 6.0, "6.0"},           // an expression, then shown as its value
        {"", false, 0.0, ""},
        {"abc", false, 0.0, "abc"},
        {"1/0", false, 0.0, "1/0"},          // not finite: never written
    };
    for (const Case& c : cases) {
        // The field is loaded with 1.23456 but shows 1.235. The change test gets the full value
        // and must still compare with the shown one, or every untouched field would write its own
        // rounding back.
        Field(301)->SetDouble(1.23456, 0);
        if (c.typed)
            Field(301)->SetText(c.typed);
        double out = 0.0;
        EXPECT_EQ(EditCtl_ValueChanged(Field(301), 1.23456, &out) != 0, c.changed)
            << (c.typed ? c.typed : "(untouched)");
        // The value is checked for the expression, where 2*3 gives 6, and for the untouched field,
        // which hands back the shown 1.235 although it reports no change.
        if (c.changed || !c.typed) {
            EXPECT_NEAR(out, c.value, 1e-9);
        }
        // The null test comes before the index, so the untouched row never reads through its null
        // text. The leading 1 picks out "1.235" and "1/0", which must stay in the field as typed.
        if (c.changed || !c.typed || c.typed[0] == '1') {
            EXPECT_EQ(Text(301), c.shownAfter);
        }
    }
    EXPECT_FALSE(EditCtl_ValueChanged(nullptr, 1.0, nullptr)) << "no control";
}

TEST_F(FieldTest, AnAngleRetypedAsTheSameDecimalIsUnchanged) {
    // A quarter of a degree is 15 minutes, so the shown text holds "15" and not the decimal 30.25
    // that is typed further down.
    Field(301)->SetAngle(30.25, 6);
    const std::string shown = Text(301);
    EXPECT_NE(shown.find("15"), std::string::npos) << shown;
    EXPECT_FALSE(EditCtl_AngleChanged(Field(301), 30.25, nullptr));
    // The text now differs from the shown one but stands for the same angle, so the comparison has
    // to be by value. 30.3 below is a real change and comes back in decimal degrees.
    Field(301)->SetText("30.25");
    EXPECT_FALSE(EditCtl_AngleChanged(Field(301), 30.25, nullptr));
    Field(301)->SetText("30.3");
    double out = 0.0;
    EXPECT_TRUE(EditCtl_AngleChanged(Field(301), 30.25, &out));
    EXPECT_NEAR(out, 30.3, 1e-9);
}

TEST_F(FieldTest, ThreePointsShowTheirCommonAxesAndOnlyTheTypedAxisChanges) {
    XYZFieldSet set(0);
    set.x = Field(301);
    set.y = Field(302);
    set.z = Field(303);
    // The points agree on x = 1.5 and y = -2 and differ in z. The shared axes show their value,
    // while z is left blank and its stored coordinate becomes the mixed marker.
    for (double z : {1.0, 2.0, 3.0})
        set.Add(Pt3D{1.5, -2.0, z});
    EXPECT_TRUE(set.Show());
    EXPECT_EQ(Text(301), "1.50");
    EXPECT_EQ(Text(302), "-2.0");
    EXPECT_EQ(Text(303), "");
    EXPECT_DOUBLE_EQ(set.point.z, kXYZMixed);
    Pt3D p;
    int16_t xSame = 0, ySame = 0, zSame = 0;
    // An untouched blank field counts as the same too, so zSame is set although the three z values
    // differ. Without that, applying would flatten all the points to one z.
    EXPECT_FALSE(set.Read(&p, &xSame, &ySame, &zSame)) << "nothing typed";
    EXPECT_TRUE(xSame && ySame && zSame);

    Field(303)->SetText("-9999999.99");
    EXPECT_FALSE(set.Read(&p, &xSame, &ySame, &zSame)) << "the sentinel typed is no change";

    // The flags are per axis: x alone loses its flag, so a caller can write x = 5 and leave the y
    // and z of each point as they were.
    Field(301)->SetText("5");
    EXPECT_TRUE(set.Read(&p, &xSame, &ySame, &zSame));
    EXPECT_EQ(xSame, 0);
    EXPECT_EQ(ySame, 1);
    EXPECT_EQ(zSame, 1);
    EXPECT_DOUBLE_EQ(p.x, 5.0);
}

TEST_F(FieldTest, AMillimetreDocumentShowsInchesTimes25_4AndAnUntouchedFieldWritesNothing) {
    // Unit type 4 shows millimetres while the point stays in inches: 1/3 x 25.4 = 8.4667, shown as
    // 8.467. Converted back that is about 0.33335 and not 1/3, so an untouched field must not be
    // written.
    gPrefsStore->UnitGroup()->SetUnitType(4);
    XYZFieldSet set(0);
    set.x = Field(301);
    set.Add(Pt3D{1.0 / 3.0, 0.0, 0.0});
    set.Show();
    EXPECT_EQ(Text(301), "8.467");
    Pt3D p;
    int16_t xSame = 0;
    EXPECT_FALSE(set.Read(&p, &xSame, nullptr, nullptr));
    EXPECT_EQ(xSame, 1);
}

// ---- the palette --------------------------------------------------------------------------------

TEST_F(EditObjectTest, TheInfoLineAndTabsFollowWhatIsSelected) {
    LineClass* a = Add<LineClass>(Pt3D{0, 0, 0}, Pt3D{1, 0, 0});
    LineClass* b = Add<LineClass>(Pt3D{0, 1, 0}, Pt3D{1, 1, 0});
    CircleClass* c = Add<CircleClass>(Pt3D{0, 0, 0}, 2.0);
    const std::string objects = IStringRef(2334).Text();

    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(qenMenuBar::IsItemChecked(138, 18));
    EXPECT_TRUE(Tabs().empty());
    EXPECT_EQ(Info(), "0 " + objects);
    EXPECT_FALSE(ApplyEnabled());

    Select({a, b});
    EntEditDlg_Update(0);
    // The page made for lines comes first and the object data page, id 10, after it.
    EXPECT_EQ(Tabs(), (std::vector<int32_t>{qenLineEditPage::kKindId, 10}));
    char name[64] = {};
    // The kind's name stands between the count and the word for objects only while the counted
    // entities share it. Adding the circle below drops it from the line.
    a->GetDefaultName(name, sizeof name, 0);
    EXPECT_EQ(Info(), "2 " + std::string(name) + " " + objects);
    EXPECT_TRUE(ApplyEnabled());

    Select({c});
    EntEditDlg_Update(0);
    EXPECT_EQ(Info(), "3 " + objects) << "the names differ";

    // A deleted item is not counted; an item picked twice is listed once.
    c->SetDeleted(2);
    // The selection now covers a, b, the deleted circle and a once more. The circle is skipped and
    // the second a adds nothing, which leaves 2, and as both are lines the name returns.
    SelHit again;
    again.entity = a;
    again.kind = 3;
    gSelect->AddItem(&again, 1, 1);
    EntEditDlg_Update(0);
    EXPECT_EQ(Info(), "2 " + std::string(name) + " " + objects);
    c->SetDeleted(0);

    // An empty selection with highlighted entities is rebuilt from them.
    while (gSelect->GetCount() > 0)
        gSelect->RemoveItemAt(0);
    // The highlights are set by hand so that a alone carries one, whatever the earlier selecting
    // left behind.
    b->SetHighlighted(0);
    c->SetHighlighted(0);
    a->SetHighlighted(1);
    EntEditDlg_Update(0);
    // The update refills the selection itself and not just the info line, so later commands see
    // the same entity as the palette.
    EXPECT_EQ(gSelect->GetCount(), 1);
    EXPECT_EQ(Info().rfind("1 ", 0), 0u) << Info();
}

TEST_F(EditObjectTest, APageRefusedOnceStaysRefusedUntilReset) {
    LineClass* a = Add<LineClass>(Pt3D{0, 0, 0}, Pt3D{1, 0, 0});
    qenEntEditDlgC* palette = Open();
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(static_cast<int32_t>(palette->Pages().size()), qenEntEditDlgC::kPageCount);
    // PageAt takes the position in the page table, while GetId gives the kind id: position 84
    // holds id 10. Adding or moving a page shifts these positions here and in the control key
    // test.
    qenEntEditCtlPage* data = palette->PageAt(84);
    ASSERT_EQ(data->GetId(), 10);
    EXPECT_EQ(palette->PageAt(0)->GetId(), 11);
    EXPECT_EQ(palette->PageAt(85)->GetId(), 69);
    Select({a});
    // CanEdit changes the page's state: a yes marks the page as listed, so asking again without a
    // Reset gives no. Opening the palette may already have asked, hence the Reset first.
    data->Reset();
    EXPECT_TRUE(data->CanEdit(gSelect, 0));
    EXPECT_FALSE(data->CanEdit(gSelect, 0)) << "listed already";
    qenEntEditCtlPage* point = palette->PageAt(0);
    point->Reset();
    // A line gives the point page nothing to edit. The refusal also clears applicable, and Reset
    // is what sets it again.
    EXPECT_FALSE(point->CanEdit(gSelect, 0));
    EXPECT_FALSE(point->IsActive());
    EXPECT_EQ(point->applicable, 0);
    point->Reset();
    EXPECT_EQ(point->applicable, 1);
}

TEST_F(EditObjectTest, DisableRequestsNestAndAnUnbalancedEndBeeps) {
    qenEntEditDlgC* palette = Open();
    ASSERT_NE(palette, nullptr);
    auto enabled = [&] { return w32::IsWindowEnabled(palette->GetSysObj()) != 0; };
    // Command -5 asks for the palette to be disabled and -4 ends one such request. After two
    // requests and one end, one is still open, so the window stays disabled until the second end.
    EntEditDlg_Command(-5);
    EntEditDlg_Command(-5);
    EntEditDlg_Command(-4);
    EXPECT_FALSE(enabled());
    EntEditDlg_Command(-4);
    EXPECT_TRUE(enabled());
    // The beep count runs on through the whole program, so the test compares with the count taken
    // just before the surplus end.
    const int beeps = w32::MessageBeepCount();
    EntEditDlg_Command(-4);
    EXPECT_EQ(w32::MessageBeepCount(), beeps + 1);
    EXPECT_TRUE(enabled());
}

TEST_F(EditObjectTest, ThePaletteOpenAtTheSaveOfPlacementsComesBackAtTheNextStart) {
    std::string ini;
    FILE_GetIniFilePath(ini, 2, 1);
    ASSERT_FALSE(ini.empty());
    EntEditDlg_Command(100);
    // The default passed to GetBOOL is the opposite of the expected value, here and in the next
    // read. A key that was never written therefore fails the test instead of passing by its
    // default.
    EXPECT_FALSE(IniFile(ini, false).GetBOOL("Edit Object", "DisplayAtStartup", true));
    Open();
    EntEditDlg_Command(100);
    EXPECT_TRUE(IniFile(ini, false).GetBOOL("Edit Object", "DisplayAtStartup", false));
    EntEditDlg_Command(0);
    ASSERT_EQ(EntEditDlg_Palette(), nullptr);
    // Command 99 is the start-up call: it reads the setting saved by command 100 and opens the
    // palette when that is true. The palette was closed just above, so finding one proves that
    // this call made it.
    EXPECT_EQ(EntEditDlg_Command(99), 1);
    EXPECT_NE(EntEditDlg_Palette(), nullptr);
    EXPECT_EQ(gBreakFlag, 1);
    EXPECT_EQ(EntEditDlg_Command(-2), -1) << "the toggle hides it";
    EXPECT_FALSE(qenMenuBar::IsItemChecked(138, 18));
}

TEST_F(EditObjectTest, ControlKeysNameThePageByKindOrByTitleAndId) {
    qenEntEditDlgC* palette = Open();
    ASSERT_NE(palette, nullptr);
    // A key is the kind's name, a space, and c with the control's id. A page whose kind has no
    // name, such as 86, uses its title followed by the kind id instead.
    EXPECT_EQ(EntEditDlg_ControlKeyName(palette->PageAt(0), 3), "POINT c3");
    qenEntEditCtlPage* gdt = palette->PageAt(70);
    ASSERT_EQ(gdt->GetId(), 86);
    EXPECT_EQ(EntEditDlg_ControlKeyName(gdt, 3), std::string(IStringRef(3989).Text()) + "86 c3");
    // Kind ids 83, 84 and 97 share their keys.
    EXPECT_EQ(std::string(EntEditDlg_KindKeyName(97)), "SolidSphericalDuplicate");
    EXPECT_EQ(EntEditDlg_KindKeyName(83), nullptr);
    // The layout walk names the object data page's name field by its page.
    uint32_t counter = 0;
    // The counter carries the walk's position from one call to the next, so it must start at 0 and
    // be passed unchanged. One call is made per control.
    std::vector<std::string> keys;
    for (int16_t i = 0; i < palette->ControlCount(); ++i)
        keys.push_back(palette->NextControlKey(&counter, nullptr, 0));
    EXPECT_NE(std::find(keys.begin(), keys.end(), "ENTDATA c2"), keys.end());
    EXPECT_EQ(keys.front(), "c1") << "the tab control belongs to no page";
}

// ---- the object data page -----------------------------------------------------------------------

TEST_F(EditObjectTest, ALayerAndAColourChangeEveryLineInOneStepAndOnlyTheLayerRefreshesTheLayerPage) {
    LineClass* a = Add<LineClass>(Pt3D{0, 0, 0}, Pt3D{1, 0, 0});
    LineClass* b = Add<LineClass>(Pt3D{0, 1, 0}, Pt3D{1, 1, 0});
    a->Header.lineStyle.SetWeight(2.0f);
    // A positive weight is in pixels and a negative one is a width in inches, so this is half a
    // millimetre against two pixels for the other line. The weight list cannot show both and stays
    // unselected.
    b->Header.lineStyle.SetWeight(-0.5f / 25.4f);
    a->SetName("Front");
    b->SetName("Back");
    const int16_t walls = NewLayer("Walls");
    Select({a, b});
    Open();
    EXPECT_EQ(Selected(qenEntDataEditPage::kWeight), -1) << "the weights differ";
    char name[128] = {};
    EntEditDlg_Palette()->GetItemText(qenEntDataEditPage::kName, name, sizeof name);
    EXPECT_STREQ(name, "") << "the names differ";

    // Only the layer is chosen. The unselected weight and the blank name stand for mixed values,
    // and Apply must not write them over the two lines.
    Choose(qenEntDataEditPage::kLayer, "Walls");
    Apply();
    EXPECT_EQ(a->GetLayer(), walls);
    EXPECT_EQ(b->GetLayer(), walls);
    EXPECT_FLOAT_EQ(a->Header.lineStyle.GetWeight(), 2.0f) << "weights kept";
    EXPECT_FLOAT_EQ(b->Header.lineStyle.GetWeight(), -0.5f / 25.4f);
    EXPECT_STREQ(a->GetName(nullptr, 0), "Front") << "an empty mixed name changes nothing";
    EXPECT_STREQ(b->GetName(nullptr, 0), "Back");
    // One refresh for one Apply, although two lines changed layer. The count is not reset before
    // the colour change, so it has to stay at 1 there.
    EXPECT_EQ(DE_RefreshCounts().layerPage, 1);

    Choose(qenEntDataEditPage::kColour, gNamedColorTable->GetColorName(RGB8(255, 0, 0), 0));
    Apply();
    for (LineClass* l : {a, b}) {
        const RGB8& c = l->Header.lineStyle.GetColor();
        EXPECT_TRUE(c.red == 255 && c.green == 0 && c.blue == 0);
    }
    EXPECT_EQ(DE_RefreshCounts().layerPage, 1) << "a colour change leaves the layer page";
}

TEST_F(EditObjectTest, ANameRetypedInOtherCaseIsNotAppliedAndALongNameIsCutByCharacters) {
    LineClass* a = Add<LineClass>(Pt3D{0, 0, 0}, Pt3D{1, 0, 0});
    a->SetName("Rail");
    Select({a});
    Open();
    // The text is set without a change notice, so Apply has to find the difference by comparing
    // with the entity's name. That comparison ignores case: "RAIL" equals "Rail", while "Handrail"
    // is new.
    EntEditDlg_Palette()->SetItemText(qenEntDataEditPage::kName, "RAIL");
    Apply();
    EXPECT_STREQ(a->GetName(nullptr, 0), "Rail");
    EntEditDlg_Palette()->SetItemText(qenEntDataEditPage::kName, "Handrail");
    Apply();
    EXPECT_STREQ(a->GetName(nullptr, 0), "Handrail");

    // 79 ASCII characters and a two-byte character across the 80th byte.
    const std::string name = std::string(79, 'a') + "\xC3\xA9" + "b";
    // The name has 79 + 2 + 1 = 82 bytes. A plain cut at 80 would keep the first byte of the
    // two-byte character and leave broken UTF-8, so the cut falls back to 79. The "b" is a literal
    // of its own because, as a hex digit, it would be read into the escape before it.
    EXPECT_EQ(qenEntDataEditPage::CutName(name), std::string(79, 'a'));
    EXPECT_EQ(qenEntDataEditPage::CutName("short"), "short");
}

TEST_F(EditObjectTest, WeightsShowInTheDocumentsUnitAndPixelsAlike) {
    LineClass* a = Add<LineClass>(Pt3D{0, 0, 0}, Pt3D{1, 0, 0});
    // A width no pen table holds (the program's tables, loaded by earlier sessions of the
    // suite, offer 0.020" as an entry of their own, written with fewer decimals).
    a->Header.lineStyle.SetWeight(-0.021f);
    Select({a});
    Open();
    EXPECT_EQ(ItemText(qenEntDataEditPage::kWeight, Selected(qenEntDataEditPage::kWeight)),
              "0.0210\"");
    // The stored weight stays in inches and only its text changes with the unit: 0.021 x 25.4 =
    // 0.5334. The update is needed to load the page again.
    gPrefsStore->UnitGroup()->SetUnitType(4);
    EntEditDlg_Update(0);
    EXPECT_EQ(ItemText(qenEntDataEditPage::kWeight, Selected(qenEntDataEditPage::kWeight)),
              "0.53340mm");
    // A weight in pixels has no length to convert, so it reads as 3 even in a millimetre document.
    a->Header.lineStyle.SetWeight(3.0f);
    EntEditDlg_Update(0);
    EXPECT_EQ(ItemText(qenEntDataEditPage::kWeight, Selected(qenEntDataEditPage::kWeight)),
              "3 " + std::string(IStringRef(2354).Text()));
}

TEST_F(EditObjectTest, TheColourDialogCancelledLeavesTheColourAsLoaded) {
    LineClass* a = Add<LineClass>(Pt3D{0, 0, 0}, Pt3D{1, 0, 0});
    a->SetPen(RGB8(0, 0, 255));
    Select({a});
    Open()->Tabs()->SelectPage(qenEntDataEditPage::kKindId);
    const int16_t loaded = Selected(qenEntDataEditPage::kColour);
    // The dialog opens inside Choose, so its answer has to be waiting before the entry is picked.
    plat::ScriptedDialogs::Instance().ScriptCancel(plat::DialogKind::ChooseColor);
    Choose(qenEntDataEditPage::kColour, IStringRef(2355).Text());
    EXPECT_EQ(Selected(qenEntDataEditPage::kColour), loaded);
    // The cancelled dialog must leave no change behind either, so Apply keeps the line blue.
    Apply();
    const RGB8& c = a->Header.lineStyle.GetColor();
    EXPECT_TRUE(c.red == 0 && c.green == 0 && c.blue == 255);

    // Accepted, the colour counts as changed even when the list had it.
    plat::DialogAnswer green;
    green.kind = plat::DialogKind::ChooseColor;
    green.color = 0x0000FF00u;  // COLORREF: 0x00BBGGRR
    plat::ScriptedDialogs::Instance().Script(green);
    EntEditDlg_Palette()->Tabs()->SelectPage(qenEntDataEditPage::kKindId);
    Choose(qenEntDataEditPage::kColour, IStringRef(2355).Text());
    Apply();
    const RGB8& g = a->Header.lineStyle.GetColor();
    EXPECT_TRUE(g.red == 0 && g.green == 255 && g.blue == 0);
}

TEST_F(EditObjectTest, QualityAndArrowheadItemsMapToTheirStoredValues) {
    // The stored values do not follow the order of the list: the first item stores 4, the second 5
    // and the last 1. Both directions are checked so that loading and applying stay inverses.
    const int16_t bytes[5] = {4, 5, 3, 2, 1};
    for (int16_t item = 0; item < 5; ++item) {
        EXPECT_EQ(qenEntDataEditPage::QualityOfItem(item), bytes[item]);
        EXPECT_EQ(qenEntDataEditPage::QualityItem(bytes[item]), item);
    }
    EXPECT_EQ(qenEntDataEditPage::ArrowStyleOfItem(4), 5);
    EXPECT_EQ(qenEntDataEditPage::ArrowStyleOfItem(0), 4);
    EXPECT_EQ(qenEntDataEditPage::ArrowItem(5, 1), 4);
    // The flag decides first: with it clear, the list shows item 0 whatever style is stored.
    EXPECT_EQ(qenEntDataEditPage::ArrowItem(5, 0), 0) << "the flag clear";

    LineClass* a = Add<LineClass>(Pt3D{0, 0, 0}, Pt3D{1, 0, 0});
    Select({a});
    Open();
    // No change notice is sent here, unlike in Choose, so Apply has to read the lists itself. Item
    // 4 stores arrow style 5 with the flag set, and item 1 stores quality 5.
    Drop(qenEntDataEditPage::kArrowEnd)->SetSelection(4);
    Drop(qenEntDataEditPage::kQuality)->SetSelection(1);
    Apply();
    EXPECT_EQ(a->Header.lineStyle.GetArrowEnd(), 5);
    EXPECT_EQ(a->Header.lineStyle.GetArrowEndFlag(), 1);
    EXPECT_EQ(a->Header.displayQuality, 5);
    // Item 0 clears the flag and also stores style 4, so the earlier 5 does not linger behind the
    // cleared flag.
    Drop(qenEntDataEditPage::kArrowEnd)->SetSelection(0);
    Apply();
    EXPECT_EQ(a->Header.lineStyle.GetArrowEnd(), 4);
    EXPECT_EQ(a->Header.lineStyle.GetArrowEndFlag(), 0);
}

// A line whose regeneration fails, as a curve whose kernel rebuild breaks does.
class FailingRegenLine : public LineClass {
public:
    FailingRegenLine() : LineClass(Pt3D{0, 2, 0}, Pt3D{1, 2, 0}) {}
    // A result of 0 reports that the regeneration failed.
    int16_t Changed() override { return 0; }
};

TEST_F(EditObjectTest, AFailedRegenerationUndoesTheWholeApplyWithOneMessage) {
    LineClass* a = Add<LineClass>(Pt3D{0, 0, 0}, Pt3D{1, 0, 0});
    LineClass* b = Add<LineClass>(Pt3D{0, 1, 0}, Pt3D{1, 1, 0});
    // This line is never selected. Its failure still has to undo the changes to a and b, because
    // the regeneration after an Apply reaches beyond the edited entities.
    FailingRegenLine* broken = Add<FailingRegenLine>();
    a->SetPen(RGB8(0, 0, 255));
    NewLayer("Walls");
    Select({a, b});
    Open();
    // The values are copied out because Apply changes the entities in place, and GetColor returns
    // a reference that would follow the change.
    struct Fields {
        int16_t layer;
        uint8_t red, green, blue;
        float weight;
        uint8_t quality;
    };
    auto fields = [](LineClass* l) {
        const RGB8& c = l->Header.lineStyle.GetColor();
        return Fields{l->GetLayer(), c.red, c.green, c.blue, l->Header.lineStyle.GetWeight(),
                      l->Header.displayQuality};
    };
    const Fields beforeA = fields(a), beforeB = fields(b);
    const std::string undoBefore = DocUndo()->UndoMenuText();
    Choose(qenEntDataEditPage::kLayer, "Walls");
    Choose(qenEntDataEditPage::kColour, gNamedColorTable->GetColorName(RGB8(255, 0, 0), 0));
    broken->SetDirty(1);  // marked for regeneration: the Apply's regeneration fails
    plat::ScriptedDialogs::Instance().ScriptMessageBox(plat::kIdOk);
    Apply();
    EXPECT_EQ(plat::ScriptedDialogs::Instance().PendingAnswers(), 0u) << "the message shown once";
    for (auto [line, before] : {std::pair{a, beforeA}, std::pair{b, beforeB}}) {
        const Fields now = fields(line);
        EXPECT_EQ(now.layer, before.layer);
        EXPECT_EQ(now.red, before.red);
        EXPECT_EQ(now.green, before.green);
        EXPECT_EQ(now.blue, before.blue);
        EXPECT_FLOAT_EQ(now.weight, before.weight);
        EXPECT_EQ(now.quality, before.quality);
    }
    // The failed step must vanish from both sides: the undo text is as before, and the redo list
    // is empty, so the user cannot bring the half-applied change back.
    EXPECT_EQ(DocUndo()->UndoMenuText(), undoBefore);
    EXPECT_TRUE(DocUndo()->IsRedoEmpty()) << "nothing to redo";
    // The mark is taken off so that no later regeneration runs into the failing line.
    broken->SetDirty(0);
}

TEST_F(EditObjectTest, SectionOptionsShowOnlyForSectionPlanesAndAMixedClipSwitchIsKept) {
    std::vector<SurfClass*> planes;
    for (uint8_t clip : {0, 1, 0}) {
        SurfClass* p = Add<SurfClass>();
        // Subtype 10 is what makes the surface count as a section plane for the data page.
        p->SetSubType(10);
        p->clipping = clip;
        planes.push_back(p);
    }
    const int16_t walls = NewLayer("Walls");
    for (SurfClass* p : planes)
        gSelect->SelectEntity(p, 0, 1);
    // The planes have a page of their own in front: the data page is chosen.
    Open()->Tabs()->SelectPage(qenEntDataEditPage::kKindId);
    auto shown = [](int32_t id) { return EntEditDlg_Palette()->FindControl(id)->IsVisible() != 0; };
    EXPECT_TRUE(shown(qenEntDataEditPage::kClip));
    EXPECT_TRUE(shown(qenEntDataEditPage::kSectionMode));
    EXPECT_FALSE(shown(qenEntDataEditPage::kPattern)) << "the section controls lie over the pen";
    EXPECT_FALSE(shown(qenEntDataEditPage::kSelectedOnly));
    // The clip switches are 0, 1 and 0, so the box shows the mixed state. Left that way, it must
    // not be written when the layer is applied.
    EXPECT_TRUE(Box(qenEntDataEditPage::kClip)->IsIndeterminate());
    Choose(qenEntDataEditPage::kLayer, "Walls");
    Apply();
    for (size_t i = 0; i < planes.size(); ++i) {
        EXPECT_EQ(planes[i]->GetLayer(), walls);
        EXPECT_EQ(planes[i]->clipping, i == 1 ? 1 : 0) << i;
    }

    // A plane with a line: no section controls, the pen controls instead, nothing of the
    // section written.
    LineClass* line = Add<LineClass>(Pt3D{0, 0, 0}, Pt3D{1, 0, 0});
    // The line joins the three planes already selected. One entity that is not a section plane is
    // enough to hide the section controls.
    gSelect->SelectEntity(line, 0, 1);
    EntEditDlg_Update(0);
    EXPECT_FALSE(shown(qenEntDataEditPage::kClip));
    EXPECT_FALSE(shown(qenEntDataEditPage::kSectionMode));
    EXPECT_TRUE(shown(qenEntDataEditPage::kPattern));
    EXPECT_FALSE(shown(qenEntDataEditPage::kViewScaled)) << "no drawing view";
    Choose(qenEntDataEditPage::kLayer, "Layer 1");
    Apply();
    for (size_t i = 0; i < planes.size(); ++i)
        EXPECT_EQ(planes[i]->clipping, i == 1 ? 1 : 0) << i;

    // An entity of a drawing view brings the view-scaled weights box.
    line->Header.drawingViewId = 7;
    EntEditDlg_Update(0);
    EXPECT_TRUE(shown(qenEntDataEditPage::kViewScaled));
    // The id is put back because the test made no drawing view 7 for the line to belong to.
    line->Header.drawingViewId = 0;
}

TEST_F(EditObjectTest, AnEntityGoneSinceTheLoadIsDroppedAndTheRestApplied) {
    LineClass* a = Add<LineClass>(Pt3D{0, 0, 0}, Pt3D{1, 0, 0});
    LineClass* b = Add<LineClass>(Pt3D{0, 1, 0}, Pt3D{1, 1, 0});
    const int16_t walls = NewLayer("Walls");
    Select({a, b});
    Open();
    // The first line goes while the palette stays open: out of the list and freed.
    gSelect->RemoveEntity(a, 0);
    // The line leaves the selection and the document before it is freed, and the palette gets no
    // update. The page still holds the old pointer, so Apply has to check it against the
    // document's list before reading through it.
    DocEntities()->RemoveEnt(a);
    delete a;
    Choose(qenEntDataEditPage::kLayer, "Walls");
    Apply();
    EXPECT_EQ(b->GetLayer(), walls);
}

}  // namespace
}  // namespace zdtest
