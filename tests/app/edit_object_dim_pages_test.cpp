// The annotation pages of the Edit Object palette: which dimensions show the dimension,
// balloon, centre mark, section and GDT pages, the common values they show (scaled by a drawing
// view where the page says so), what one Apply writes to every listed annotation, and that the
// Apply is one undo step.
#include "app/shell_fixture.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/menu_bars.h"
#include "base/document_units.h"
#include "base/istring.h"
#include "base/named_color_table.h"
#include "curves/circles/circle_class.h"
#include "dialogs/edit_object/ent_edit_dim_pages.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dimensions/dim_std_def.h"
#include "dimensions/dim_value_text.h"
#include "dimensions/dimen_class.h"
#include "dimensions/gdt_dim.h"
#include "dimensions/gdt_frame.h"
#include "dimensions/section_dimen.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "drafting/aux_view_class.h"
#include "entities/text_class.h"
#include "platform/plat/system_dialogs.h"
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

constexpr double kMm = 1.0 / 25.4;
constexpr uint8_t kLinkDimText = 78;

class DimPagesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        if (!gPrefsStore)
            PREFS_CreateStore();
        gPrefsStore->UnitGroup()->SetDisplayDecimalDigits(4);
        gPrefsStore->UnitGroup()->SetUnitType(1);
        if (!gNamedColorTable)
            NamedColorTable_Create();
        if (!gSelect)
            Select_Create();
        Menu_CreateMenuBars();
        if (gAppContext->activeWindow < 0)
            gAppContext->activeWindow = 0;
        gBreakFlag = 0;
    }
    void TearDown() override {
        EntEditDlg_Command(0);
        if (gDocument)
            gDocument->activeDrawingView = nullptr;
        gBreakFlag = 0;
        plat::ScriptedDialogs::Instance().Reset();
        ShellTest::TearDown();
    }
    template <class T>
    static T* Keep(T* e) {
        DocEntities()->Add(e);
        return e;
    }
    static DimStdDef Standard() {
        DimStdDef record;
        DimStdDef::InitForStandard(&record, 1);
        return record;
    }
    // A horizontal dimension from (x, 0) to (x + 2, 0), its line at y 1.
    static DimenClass* Linear(double x = 0.0, uint8_t kind = kDimHorizontal) {
        const DimStdDef record = Standard();
        auto* d = new HVPDim(&record);
        d->Header.subtype = kind;
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        const Pt3D pts[3] = {{x, 0, 0}, {x + 2, 0, 0}, {x + 1, 1, 0}};
        d->AssignPts(pts, 3);
        HVPDim::UpdateExtensions(*d);
        EXPECT_EQ(d->Changed(), 1);
        return Keep(d);
    }
    static DimenClass* Balloon(uint8_t kind, const char* first, const char* second = nullptr,
                               double x = 0.0) {
        const DimStdDef record = Standard();
        auto* d = new BalloonDim(&record);
        d->Header.subtype = kind;
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        const Pt3D pts[2] = {{x, 0, 0}, {x + 2, 1, 0}};
        d->AssignPts(pts, 2);
        d->SetTextPart(0, first);
        if (second)
            d->SetTextPart(1, second);
        d->SetSize(0.5);
        EXPECT_EQ(d->Changed(), 1);
        return Keep(d);
    }
    static DimenClass* Mark(double size, double x) {
        CircleClass* circle = Keep(new CircleClass(Pt3D(x, 0, 0), 1.0));
        circle->Changed();
        auto* mark = new CenterMark();
        mark->SetMarkSize(size, true);
        LinkMgr::AddLink(circle, mark, kLinkDimText, 0, 1);
        EXPECT_EQ(mark->Changed(), 1);
        return Keep(mark);
    }
    static DimenClass* Section(int16_t option, double x = 0.0) {
        auto* d = new SectionDimen();
        d->SetSubType(99);
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->SetFirstOffset(0.5, true);
        SectionDimen::SetOption(*d, option);
        const Pt3D pts[3] = {{x, 0, 0}, {x + 1, 0, 0}, {x + 2, 0, 0}};
        d->AssignPts(pts, 3);
        d->SetTextPart(0, "A");
        EXPECT_EQ(d->Changed(), 1);
        return Keep(d);
    }
    static DimenClass* Gdt(double leader, double x = 0.0) {
        auto* d = new GDTDim();
        d->SetSubType(kDimGdt);
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->SetArrowLeader(leader, true);
        GDTFrame frame;
        frame.Rows[0].Characteristic = 1;
        frame.Rows[0].Tolerance = 0.01;
        d->SetTolDisplayMode(frame.TolType);
        const Pt3D pts[2] = {{x, 0, 0}, {x + 1, 1, 0}};
        d->AssignPts(pts, 2);
        d->SetGdtFrame(std::make_unique<GDTFrame>(frame));
        EXPECT_EQ(d->Changed(), 1);
        return Keep(d);
    }
    // Puts the annotations into a drawing view of the scale, the active one.
    static void InView(double scale, std::initializer_list<DimenClass*> list) {
        auto* view = Keep(new AuxViewClass());
        view->SetScale(scale);
        gDocument->activeDrawingView = view;
        for (DimenClass* d : list)
            d->Header.drawingViewId = view->GetId();
    }

    // Selects the annotations and opens (or reloads) the palette.
    static void Show(std::initializer_list<EntData*> list) {
        while (gSelect->GetCount() > 0)
            gSelect->RemoveItemAt(0);
        for (EntData* e : list)
            gSelect->SelectEntity(e, 0, 1);
        if (!EntEditDlg_Palette())
            EntEditDlg_Command(1);
        EntEditDlg_Update(0);
    }
    static bool Tab(int32_t kind) {
        qenCtlPageMgr* mgr = EntEditDlg_Palette()->Tabs()->PageMgr();
        for (int16_t i = 0; i < mgr->PageCount(); ++i)
            if (mgr->PageAt(i)->GetId() == kind)
                return true;
        return false;
    }
    // Brings a page's tab to the front, as a click on it does.
    static void Front(int32_t kind) {
        qenCtlPageMgr* mgr = EntEditDlg_Palette()->Tabs()->PageMgr();
        for (int16_t i = 0; i < mgr->PageCount(); ++i)
            if (mgr->PageAt(i)->GetId() == kind)
                EntEditDlg_Palette()->Tabs()->SelectPage(i);
    }
    static qenControl* Control(int32_t id) { return EntEditDlg_Palette()->FindControl(id); }
    static bool Enabled(int32_t id) { return w32::IsWindowEnabled(Control(id)->GetSysObj()) != 0; }
    static std::string Text(int32_t id) {
        char text[256] = {};
        EntEditDlg_Palette()->GetItemText(id, text, sizeof text);
        return text;
    }
    static double Number(int32_t id) { return std::stod(Text(id)); }
    // Typing as the user does: the text and its change notice.
    static void Type(int32_t id, const char* text) {
        qenControl* c = Control(id);
        ASSERT_NE(c, nullptr) << id;
        c->SetText(text);
        qenEvent changed(kEvTextChange, kEvGroupEdit, c);
        c->HandleEvent(EntEditDlg_Palette(), &changed);
    }
    static qenCheckBtnControl* CheckBox(int32_t id) {
        return dynamic_cast<qenCheckBtnControl*>(Control(id));
    }
    // A click on a box: the box steps to its next state and the page hears of it.
    static void Click(int32_t id) {
        ASSERT_NE(CheckBox(id), nullptr) << id;
        w32::SendMessageA(Control(id)->GetSysObj(), w32::BM_CLICK, 0, 0);
    }
    static qenDropDownControl* List(int32_t id) {
        return dynamic_cast<qenDropDownControl*>(Control(id));
    }
    static int16_t Selected(int32_t id) {
        int16_t index = -1;
        if (!List(id) || !List(id)->GetSelectedIndex(&index, nullptr, 0))
            return -1;
        return index;
    }
    static std::string SelectedText(int32_t id) {
        std::string text;
        return List(id) && List(id)->GetSelectedText(&text) ? text : std::string();
    }
    // Chooses a drop-down entry as the user does: the selection and its notice.
    static void Choose(int32_t id, int16_t index) {
        ASSERT_NE(List(id), nullptr) << id;
        List(id)->SetSelection(index);
        qenEvent chosen(kEvSelChange, kEvGroupList, Control(id));
        EntEditDlg_Palette()->HandleItem(id, &chosen);
    }
    static void Apply() {
        qenEvent pushed(kEvPushed, kEvGroupPushBtn, Control(qenEntEditDlgC::kApply));
        EntEditDlg_Palette()->HandleItem(qenEntEditDlgC::kApply, &pushed);
    }
    static std::string PartText(DimenClass* d, int32_t index) {
        TextClass* t = d->GetPart(index);
        return t && t->GetText() ? t->GetText() : "";
    }
};

using P = qenDimEditPage;

// ---- which page takes which kind ----------------------------------------------------------------

TEST_F(DimPagesTest, EachAnnotationKindShowsItsOwnPageOnly) {
    struct Case {
        const char* name;
        DimenClass* (*make)();
        int32_t page;
    };
    const Case cases[] = {
        {"linear", [] { return Linear(); }, P::kKindId},
        {"balloon", [] { return Balloon(84, "1"); }, qenDimBalloonEditPage::kKindId},
        {"centre mark", [] { return Mark(0.2, 0); }, qenDimCenterEditPage::kKindId},
        {"section", [] { return Section(0); }, qenDimSectionEditPage::kKindId},
        {"gdt", [] { return Gdt(0.1); }, qenDimGDTEditPage::kKindId},
    };
    const int32_t pages[] = {P::kKindId, qenDimBalloonEditPage::kKindId,
                             qenDimCenterEditPage::kKindId, qenDimSectionEditPage::kKindId,
                             qenDimGDTEditPage::kKindId};
    for (const Case& c : cases) {
        Show({c.make()});
        for (int32_t page : pages)
            EXPECT_EQ(Tab(page), page == c.page) << c.name << " page " << page;
    }
    Show({Linear(), Balloon(84, "1")});
    EXPECT_FALSE(Tab(P::kKindId)) << "a linear dimension and a balloon";
    EXPECT_FALSE(Tab(qenDimBalloonEditPage::kKindId));
}

TEST_F(DimPagesTest, TheDimensionPageTakesTheOrdinaryKindsAndRefusesTheOthers) {
    for (int kind = 76; kind <= 106; ++kind) {
        const bool own = kind == 82 || (kind >= 84 && kind <= 91) || (kind >= 99 && kind <= 101) ||
                         kind == 103 || kind == 104 || kind == 106;
        EXPECT_EQ(P::TakesKind(static_cast<uint8_t>(kind)), !own) << kind;
    }
}

// ---- the dimension page -------------------------------------------------------------------------

TEST_F(DimPagesTest, TwoTextsLeaveTheTextFieldDisabledAndNeverWritten) {
    DimenClass* a = Linear(0);
    DimenClass* b = Linear(5);
    a->SetTextString("10");
    b->SetTextString("12");
    Show({a, b});
    ASSERT_TRUE(Tab(P::kKindId));
    EXPECT_EQ(Text(P::kText), "");
    EXPECT_FALSE(Enabled(P::kText));
    Type(P::kLeader, "0.3");
    Apply();
    EXPECT_EQ(a->GetTextString(), "10");
    EXPECT_EQ(b->GetTextString(), "12");
    EXPECT_NEAR(a->GetArrowLeader(true), 0.3, 1e-12) << "the other field is written";
}

TEST_F(DimPagesTest, OneDimensionTakesATextChangedOnlyInCase) {
    DimenClass* d = Linear();
    d->SetTextString("a");
    Show({d});
    EXPECT_TRUE(Enabled(P::kText));
    EXPECT_EQ(Text(P::kText), "a");
    Control(P::kText)->SetText("A");
    Apply();
    EXPECT_EQ(d->GetTextString(), "A");
}

TEST_F(DimPagesTest, MixedLeadersStayUnlessTypedAndTakeMillimetres) {
    gPrefsStore->UnitGroup()->SetUnitType(4);
    DimenClass* a = Linear(0);
    DimenClass* b = Linear(5);
    a->SetArrowLeader(0.1, true);
    b->SetArrowLeader(0.2, true);
    Show({a, b});
    EXPECT_EQ(Text(P::kLeader), "");
    Apply();
    EXPECT_DOUBLE_EQ(a->GetArrowLeader(true), 0.1);
    EXPECT_DOUBLE_EQ(b->GetArrowLeader(true), 0.2);
    Type(P::kLeader, "0.15");
    Apply();
    EXPECT_NEAR(a->GetArrowLeader(true), 0.15 * kMm, 1e-12);
    EXPECT_NEAR(b->GetArrowLeader(true), 0.15 * kMm, 1e-12);
}

TEST_F(DimPagesTest, AMixedFieldTypedToTheFirstValueIsWrittenToAll) {
    DimenClass* a = Linear(0);
    DimenClass* b = Linear(5);
    a->SetExtensionGap(0.1, true);
    b->SetExtensionGap(0.2, true);
    Show({a, b});
    EXPECT_EQ(Text(P::kGap), "");
    Type(P::kGap, "0.1");
    Apply();
    EXPECT_NEAR(b->GetExtensionGap(true), 0.1, 1e-12);
}

TEST_F(DimPagesTest, LengthsInADrawingViewShowScaledAndAreStoredUnscaled) {
    DimenClass* d = Linear();
    d->SetTextOffset(0.2, true);
    InView(0.5, {d});
    Show({d});
    EXPECT_NEAR(Number(P::kTextOffset), 0.1, 1e-9);
    Type(P::kTextOffset, "0.3");
    Apply();
    EXPECT_NEAR(d->GetTextOffset(true), 0.6, 1e-12);
}

TEST_F(DimPagesTest, MixedUnitsShowNoChoiceAndTheFirstEntryWritesDocumentUnits) {
    DimenClass* a = Linear(0);
    DimenClass* b = Linear(5);
    a->SetUnits(1);
    b->SetUnits(4);
    Show({a, b});
    EXPECT_EQ(Selected(P::kUnits), -1);
    Apply();
    EXPECT_EQ(a->GetUnits(false), 1) << "no choice changes nothing";
    EXPECT_EQ(b->GetUnits(false), 4);
    List(P::kUnits)->SetSelection(0);
    Apply();
    EXPECT_EQ(a->GetUnits(false), -1);
    EXPECT_EQ(b->GetUnits(false), -1);
    EXPECT_EQ(Selected(P::kUnits), 0) << "reloaded with the common choice";
    List(P::kUnits)->SetSelection(4);
    const std::string chosen = SelectedText(P::kUnits);
    Apply();
    char name[64] = {};
    GetUnitName(a->GetUnits(false), 1, name, sizeof name, 0);
    EXPECT_EQ(chosen, name);
    EXPECT_EQ(b->GetUnits(false), a->GetUnits(false));
}

TEST_F(DimPagesTest, AMixedSwitchIsUndecidedAndOneClickDecidesItForAll) {
    struct Case {
        int32_t box;
        bool (*get)(DimenClass*);
        void (*set)(DimenClass*, bool);
    };
    const Case cases[] = {
        {P::kAttribute, [](DimenClass* d) { return d->IsAttributeFlagSet(); },
         [](DimenClass* d, bool on) { d->SetAttributeFlag(on); }},
        {P::kDimTrailing, [](DimenClass* d) { return d->GetDimTrailingZeros() != 0; },
         [](DimenClass* d, bool on) { d->SetDimTrailingZeros(on ? 1 : 0); }},
        {P::kTolLeading, [](DimenClass* d) { return d->GetTolLeadingZeros() != 0; },
         [](DimenClass* d, bool on) { d->SetTolLeadingZeros(on ? 1 : 0); }},
    };
    for (const Case& c : cases) {
        DimenClass* a = Linear(0);
        DimenClass* b = Linear(5);
        c.set(a, true);
        c.set(b, false);
        Show({a, b});
        ASSERT_TRUE(CheckBox(c.box)->IsIndeterminate()) << c.box;
        Apply();
        EXPECT_TRUE(c.get(a)) << "left undecided: both kept";
        EXPECT_FALSE(c.get(b));
        Click(c.box);
        EXPECT_FALSE(CheckBox(c.box)->IsIndeterminate()) << "one click decides the box";
        EXPECT_FALSE(CheckBox(c.box)->IsChecked()) << "from undecided a click clears it";
        Apply();
        EXPECT_FALSE(c.get(a)) << c.box;
        EXPECT_FALSE(c.get(b)) << c.box;
        Click(c.box);
        EXPECT_TRUE(CheckBox(c.box)->IsChecked()) << "a decided box steps to checked";
        Apply();
        EXPECT_TRUE(c.get(a)) << c.box;
        EXPECT_TRUE(c.get(b)) << c.box;
        Click(c.box);
        EXPECT_FALSE(CheckBox(c.box)->IsIndeterminate()) << "the undecided state is not offered";
        EXPECT_FALSE(CheckBox(c.box)->IsChecked());
    }
}

TEST_F(DimPagesTest, TheToleranceTextSizeShowsInPercent) {
    DimenClass* d = Linear();
    d->SetTolTextSizePct(0.75);
    Show({d});
    EXPECT_EQ(Text(P::kTolSize), "75.0");
    Type(P::kTolSize, "60");
    Apply();
    EXPECT_NEAR(d->GetTolTextSizePct(), 0.6, 1e-12);
}

TEST_F(DimPagesTest, EachApplyIsOneUndoStepOverEveryDimension) {
    DimenClass* a = Linear(0);
    DimenClass* b = Linear(5);
    a->SetTextString("<#>");
    const double offsetA = a->GetFirstOffset(true);
    const double upper = a->GetUpperTol();
    ASSERT_NE(upper, 0.05);
    Show({a, b});
    Type(P::kUpperTol, "0.05");
    Type(P::kFirstOffset, "1.5");
    Apply();
    ASSERT_NEAR(a->GetUpperTol(), 0.05, 1e-12);
    ASSERT_NEAR(b->GetFirstOffset(true), 1.5, 1e-12);
    UndoList* undo = DocUndo();
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->CountUndo(), 1);
    Undo_DoUndo(0);
    EXPECT_DOUBLE_EQ(a->GetUpperTol(), upper);
    EXPECT_DOUBLE_EQ(b->GetUpperTol(), upper);
    EXPECT_NEAR(a->GetFirstOffset(true), offsetA, 1e-12);
    EXPECT_EQ(a->GetTextString(), "<#>");
    Undo_DoRedo(1);
    EXPECT_NEAR(b->GetUpperTol(), 0.05, 1e-12);

    // A new text with a prefix and a fixed value: its components come back with the undo.
    Show({a});
    ASSERT_EQ(Text(P::kText), "<#>");
    Control(P::kText)->SetText("R#");
    Type(P::kLeader, "0.7");
    Apply();
    ASSERT_EQ(a->GetTextString(), "R#");
    Undo_DoUndo(0);
    EXPECT_EQ(a->GetTextString(), "<#>");
    EXPECT_NE(a->GetArrowLeader(true), 0.7);
}

TEST_F(DimPagesTest, ADimensionDeletedWhileThePaletteIsOpenIsLeftOut) {
    DimenClass* a = Linear(0);
    UndoList* undo = DocUndo();
    ASSERT_NE(undo, nullptr);
    undo->InitList("Make", 1);
    DimenClass* b = Linear(5);
    b->UndoAction(UNDO_REMOVE, 0);
    undo->CloseList();
    Show({a, b});
    ASSERT_TRUE(Tab(P::kKindId));
    Undo_DoUndo(0);  // Edit > Undo of the second dimension's creation
    ASSERT_NE(b->Header.deleted, 0) << "the undo took the dimension out";
    Type(P::kLeader, "0.4");
    Apply();
    EXPECT_NEAR(a->GetArrowLeader(true), 0.4, 1e-12);
    EXPECT_NE(b->GetArrowLeader(true), 0.4) << "a deleted dimension is not written";
}

// ---- balloons -----------------------------------------------------------------------------------

using B = qenDimBalloonEditPage;

TEST_F(DimPagesTest, TheKindListNamesTheBalloonsInItsOrder) {
    Show({Balloon(84, "1")});
    const uint32_t texts[] = {3938, 3940, 3942, 3943, 3944, 3945, 3939, 3941, 3946};
    int16_t count = 0;
    ASSERT_TRUE(List(B::kKind)->GetItemCount(&count));
    ASSERT_EQ(count, 9);
    for (int16_t i = 0; i < count; ++i) {
        std::string item;
        List(B::kKind)->GetItemText(i, &item);
        EXPECT_EQ(item, IStringRef(texts[i]).Text()) << i;
    }
    EXPECT_EQ(Selected(B::kKind), 0);
}

TEST_F(DimPagesTest, MixedBalloonKindsShowTheSecondTextAndOnlyTheTwoTextOneKeepsIt) {
    DimenClass* one = Balloon(84, "1", "stray");
    DimenClass* two = Balloon(90, "2", "B");
    Show({one, two});
    ASSERT_TRUE(Tab(B::kKindId));
    EXPECT_EQ(Selected(B::kKind), -1);
    EXPECT_TRUE(Control(B::kSecond)->IsVisible()) << "a two-text balloon is listed";
    EXPECT_EQ(Text(B::kFirst), "") << "the first texts differ";
    Control(B::kSecond)->SetText("C");
    Apply();
    EXPECT_EQ(PartText(two, 1), "C");
    EXPECT_EQ(two->GetPart(1) != nullptr, true);
    EXPECT_EQ(one->GetPart(1), nullptr) << "a one-text balloon loses a second text";
    EXPECT_EQ(PartText(one, 0), "1") << "the mixed first texts are kept";
    EXPECT_EQ(PartText(two, 0), "2");
    EXPECT_EQ(one->Kind(), 84);
    EXPECT_EQ(two->Kind(), 90);
}

TEST_F(DimPagesTest, AOneTextBalloonHidesTheSecondRowAndGetsASecondTextWithANewKind) {
    DimenClass* d = Balloon(84, "7");
    Show({d});
    EXPECT_FALSE(Control(B::kSecond)->IsVisible());
    Choose(B::kKind, 7);  // Balloon Split Square, 91
    EXPECT_TRUE(Control(B::kSecond)->IsVisible());
    Apply();
    EXPECT_EQ(d->Kind(), 91);
    ASSERT_NE(d->GetPart(1), nullptr);
    EXPECT_EQ(PartText(d, 1), "");
    EXPECT_EQ(PartText(d, 0), "7");
}

TEST_F(DimPagesTest, BalloonTextsAreComparedWithoutCase) {
    DimenClass* d = Balloon(84, "a");
    Show({d});
    Control(B::kFirst)->SetText("A");
    Apply();
    EXPECT_EQ(PartText(d, 0), "a");
    EXPECT_EQ(DocUndo()->CountUndo(), 0) << "nothing changed, nothing recorded";
    Control(B::kFirst)->SetText("b");
    Apply();
    EXPECT_EQ(PartText(d, 0), "b");
}

TEST_F(DimPagesTest, ATextSizedBalloonHasNoSizeFieldAndTakesItsTextWidth) {
    DimenClass* d = Balloon(kDimBalloonPlain, "WIDE TEXT");
    Show({d});
    EXPECT_FALSE(Enabled(B::kSize));
    Type(B::kLeader, "0.3");
    Apply();
    EXPECT_NEAR(d->GetArrowLeader(true), 0.3, 1e-12);
    ASSERT_NE(d->GetPart(0), nullptr);
    EXPECT_NEAR(BalloonDim::GetSize(*d), d->GetPart(0)->GetWidth(), 1e-12);

    DimenClass* round = Balloon(84, "1", nullptr, 5);
    Show({d, round});
    EXPECT_TRUE(Enabled(B::kSize)) << "a sized balloon is listed too";
    Type(B::kSize, "0.8");
    Apply();
    EXPECT_NEAR(BalloonDim::GetSize(*round), 0.8, 1e-12);
    EXPECT_NEAR(BalloonDim::GetSize(*d), d->GetPart(0)->GetWidth(), 1e-12);
}

// ---- centre marks and section lines -------------------------------------------------------------

TEST_F(DimPagesTest, MixedMarkSizesAreBlankAndATypedSizeIsStoredPositive) {
    DimenClass* a = Mark(0.1, 0);
    DimenClass* b = Mark(0.2, 5);
    Show({a, b});
    ASSERT_TRUE(Tab(qenDimCenterEditPage::kKindId));
    EXPECT_EQ(Text(qenDimCenterEditPage::kSize), "");
    Type(qenDimCenterEditPage::kSize, "-0.3");
    Apply();
    EXPECT_NEAR(CenterMark::GetMarkSize(*a, true), 0.3, 1e-12);
    EXPECT_NEAR(CenterMark::GetMarkSize(*b, true), 0.3, 1e-12);
}

TEST_F(DimPagesTest, AMixedSectionOptionStaysUntilClickedThenIsClearedForBoth) {
    using S = qenDimSectionEditPage;
    DimenClass* a = Section(1, 0);
    DimenClass* b = Section(0, 5);
    Show({a, b});
    ASSERT_TRUE(Tab(S::kKindId));
    EXPECT_TRUE(CheckBox(S::kOption)->IsIndeterminate());
    EXPECT_FALSE(Enabled(S::kText)) << "two lines: no label field";
    Apply();
    EXPECT_EQ(SectionDimen::GetOption(*a), 1);
    EXPECT_EQ(SectionDimen::GetOption(*b), 0);
    Click(S::kOption);
    EXPECT_FALSE(CheckBox(S::kOption)->IsIndeterminate());
    Apply();
    EXPECT_EQ(SectionDimen::GetOption(*a), 0);
    EXPECT_EQ(SectionDimen::GetOption(*b), 0);
}

TEST_F(DimPagesTest, ASectionLineInAViewShowsItsScaledOffsetAndTakesItsLabel) {
    using S = qenDimSectionEditPage;
    DimenClass* d = Section(0);
    d->SetFirstOffset(1.0, true);
    InView(2.0, {d});
    Show({d});
    EXPECT_NEAR(Number(S::kFirstOffset), 2.0, 1e-9);
    Type(S::kFirstOffset, "2");
    Apply();
    EXPECT_EQ(DocUndo()->CountUndo(), 0) << "the shown offset typed again writes nothing";
    Type(S::kFirstOffset, "3");
    Control(S::kText)->SetText("B");
    Click(S::kReverse);
    Apply();
    EXPECT_NEAR(d->GetFirstOffset(true), 1.5, 1e-12);
    EXPECT_EQ(d->GetTextString(), "B");
    EXPECT_NE(d->GetSectionFlag(), 0);
}

// ---- GDT frames ---------------------------------------------------------------------------------

TEST_F(DimPagesTest, GdtFramesShareLeaderUnitsAndSwitches) {
    using G = qenDimGDTEditPage;
    DimenClass* a = Gdt(0.1, 0);
    DimenClass* b = Gdt(0.1, 5);
    a->SetDimLeadingZeros(1);
    b->SetDimLeadingZeros(0);
    Show({a, b});
    ASSERT_TRUE(Tab(G::kKindId));
    EXPECT_NEAR(Number(G::kLeader), 0.1, 1e-9);
    EXPECT_TRUE(CheckBox(G::kDimLeading)->IsIndeterminate());
    Type(G::kLeader, "0.1");
    Apply();
    EXPECT_EQ(DocUndo()->CountUndo(), 0) << "the shown leader typed again writes nothing";
    Type(G::kLeader, "0.25");
    List(G::kUnits)->SetSelection(0);
    Click(G::kDimLeading);
    const int16_t leading = CheckBox(G::kDimLeading)->IsChecked() ? 1 : 0;
    Apply();
    for (DimenClass* d : {a, b}) {
        EXPECT_NEAR(d->GetArrowLeader(true), 0.25, 1e-12);
        EXPECT_EQ(d->GetUnits(false), -1);
        EXPECT_EQ(d->GetDimLeadingZeros(), leading);
    }
}

TEST_F(DimPagesTest, AGdtLeaderInAViewIsShownAndWrittenAsStored) {
    using G = qenDimGDTEditPage;
    DimenClass* d = Gdt(0.2);
    InView(0.5, {d});
    Show({d});
    EXPECT_NEAR(Number(G::kLeader), 0.2, 1e-9);
    Type(G::kLeader, "0.4");
    Apply();
    EXPECT_NEAR(d->GetArrowLeader(true), 0.4, 1e-12);
}

}  // namespace
}  // namespace zdtest
