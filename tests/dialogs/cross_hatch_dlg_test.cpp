// The Cross Hatch palette on a small library (tests/fixtures/hatch/XHatch.ini): the library by
// standard, category and pattern, the fields' limits, the modes the selection chooses, Apply's
// three cases with their undo steps and refusals, the Hatch Now item's state, and the preview.
#include <cmath>
#include <string>
#include <vector>

#include "base/log.h"
#include "common/scripted_alerts.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "dialogs/palettes/cross_hatch_dlg.h"
#include "dialogs/palettes/palette_dialogs.h"
#include "display/view_tools_fixture.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "drafting/hatch_class.h"
#include "drafting/hatch_pattern.h"
#include "drafting/poly_class.h"
#include "entities/group_class.h"
#include "menus/menu_bar.h"
#include "menus/menu_states.h"
#include "platform/plat/services.h"
#include "platform/plat/snapshot.h"
#include "platform/plat/system_dialogs.h"
#include "platform/w32/user.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/list_controls.h"

namespace zdtest {
namespace {

using Dlg = qenCrossHatchDlgC;

// Collects the texts of the log's records.
class LogLines : public Log::IAppender {
public:
    explicit LogLines(std::vector<std::string>* lines) : lines_(lines) {}
    void SetLevel(int32_t) override {}
    void Append(Log::IFormatter&, const LogRecord& record) override { lines_->push_back(record.text); }

private:
    std::vector<std::string>* lines_;
};

std::vector<std::string> gOpenEndsReports;
bool RecordOpenEnds(qenList* curves) {
    gOpenEndsReports.push_back(std::to_string(curves ? curves->GetCount() : 0));
    return false;
}

class CrossHatchPaletteTest : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        if (!gSelect)
            Select_Create();
        HatchPattern_Reset();
        HatchPattern_SetLibraryPath(FixturePath("hatch/XHatch.ini"));
        plat::ScriptedDialogs::Instance().Reset();
        MSGBOX_Reset();
        gOpenEndsReports.clear();
        reportBefore_ = CrossHatch_InstallOpenEndsReport(&RecordOpenEnds);
    }
    void TearDown() override {
        CrossHatchDlg_Command(99, 99);
        CrossHatch_InstallOpenEndsReport(reportBefore_);
        HatchPattern_Reset();
        HatchPattern_SetLibraryPath("");
        plat::ScriptedDialogs::Instance().Reset();
        ViewToolsTest::TearDown();
    }
    // The current pattern of the library's, as the shipped library's ISOIron would be.
    static void MakeCurrent(const char* section) {
        CurrentHatchPattern() = HatchPattern();
        ASSERT_TRUE(HatchPattern_Load(&CurrentHatchPattern(), section));
    }
    Dlg* Open() {
        CrossHatchDlg_Command(0, 0);
        Dlg* palette = CrossHatchDlg_Palette();
        EXPECT_NE(palette, nullptr);
        return palette;
    }
    static w32::HWND Item(int32_t id) {
        qenControl* c = CrossHatchDlg_Palette()->FindControl(id);
        return c ? c->GetSysObj() : nullptr;
    }
    // What the user sees in a control, and the palette's title.
    static std::string TextOf(int32_t id) {
        char text[256] = {};
        CrossHatchDlg_Palette()->GetItemText(id, text, sizeof text);
        return text;
    }
    static std::string Title() {
        char text[256] = {};
        w32::GetWindowTextA(CrossHatchDlg_Palette()->GetSysObj(), text, sizeof text);
        return text;
    }
    static std::string Str(uint32_t id) { return IStringRef(id).Text(); }
    static std::vector<std::string> Entries(int32_t id) {
        std::vector<std::string> out;
        auto* c = dynamic_cast<qenBaseListControl*>(CrossHatchDlg_Palette()->FindControl(id));
        for (int16_t i = 0;; ++i) {
            char text[128] = {};
            int16_t ok = 0;
            if (auto* list = dynamic_cast<qenListControl*>(c))
                ok = list->GetItemText(i, text, sizeof text);
            else if (auto* drop = dynamic_cast<qenDropDownControl*>(c))
                ok = drop->GetItemText(i, text, sizeof text);
            if (!ok || !text[0])
                return out;
            out.push_back(text);
        }
    }
    // The user's choice of an entry, through the control's own notification.
    static void Choose(int32_t id, int16_t index) {
        auto* c = dynamic_cast<qenBaseListControl*>(CrossHatchDlg_Palette()->FindControl(id));
        ASSERT_NE(c, nullptr);
        c->SetSelection(index);
        const bool drop = id == Dlg::kStandards;
        w32::SendMessageA(CrossHatchDlg_Palette()->GetSysObj(), w32::WM_COMMAND,
                          w32::MAKEWPARAM(static_cast<uint16_t>(id),
                                          drop ? w32::CBN_SELCHANGE : w32::LBN_SELCHANGE),
                          reinterpret_cast<w32::LPARAM>(c->GetSysObj()));
    }
    static void Type(int32_t id, const char* text) {
        w32::SetWindowTextA(Item(id), text);
        w32::SendMessageA(CrossHatchDlg_Palette()->GetSysObj(), w32::WM_COMMAND,
                          w32::MAKEWPARAM(static_cast<uint16_t>(id), w32::EN_CHANGE),
                          reinterpret_cast<w32::LPARAM>(Item(id)));
    }
    static void PressApply() { w32::SendMessageA(Item(Dlg::kApply), w32::BM_CLICK, 0, 0); }
    // The palette's own message boxes (answered OK) since the last call.
    static std::vector<plat::DialogQuestion> Boxes() {
        auto& d = plat::ScriptedDialogs::Instance();
        std::vector<plat::DialogQuestion> out = d.Questions();
        d.Reset();
        return out;
    }
    static void ExpectBox(const char* what, uint32_t text, uint32_t title) {
        const std::vector<plat::DialogQuestion> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u) << what;
        EXPECT_EQ(boxes[0].text, Str(text)) << what;
        EXPECT_EQ(boxes[0].title, Str(title)) << what;
    }
    template <class T>
    static T* Add(T* e, bool selected) {
        e->Header.lineStyle.color = RGB8(0, 0, 0);
        DocEntities()->Add(e);
        if (selected)
            gSelect->SelectEntity(e);
        return e;
    }
    static CircleClass* Circle(const Pt3D& centre, double radius, bool selected) {
        return Add(new CircleClass(centre, radius, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0, 360), selected);
    }
    static HatchClass* Hatch(const char* section, double rotation, EntData* boundary) {
        HatchPattern pattern;
        EXPECT_TRUE(HatchPattern_Load(&pattern, section));
        auto* hatch = new HatchClass(pattern);
        hatch->SetRotation(rotation);
        DocEntities()->Add(hatch);
        hatch->AddBoundary(boundary);
        hatch->Changed();
        return hatch;
    }
    static std::vector<HatchClass*> Hatches() {
        std::vector<HatchClass*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (auto* h = dynamic_cast<HatchClass*>(n->GetEnt()); h && !h->IsDeleted(255))
                out.push_back(h);
        return out;
    }
    static std::vector<EntData*> BoundariesOf(HatchClass* h) {
        std::vector<EntData*> out;
        h->GetBoundaries(&out);
        return out;
    }
    static void Reselect(std::initializer_list<EntData*> entities) {
        Select_RedrawBracket(1);
        gSelect->DeselectAll(1);
        for (EntData* e : entities)
            gSelect->SelectEntity(e);
        Select_RedrawBracket(2);
        CrossHatchDlg_RefreshFromSelection(gSelect);
    }
    // The preview's pixels as the palette paints them.
    static plat::Image Preview() {
        w32::InvalidateRect(CrossHatchDlg_Palette()->GetSysObj(), nullptr, 1);
        w32::UpdateWindow(CrossHatchDlg_Palette()->GetSysObj());
        return plat::SnapshotClient(CrossHatchDlg_Palette()->GetSysObj());
    }
    // Dark pixels of the preview rectangle along one row and one column through its middle.
    static std::pair<int, int> InkAcrossAndDown(const plat::Image& img) {
        const int midY = (Dlg::kPreviewTop + Dlg::kPreviewBottom) / 2;
        const int midX = (Dlg::kPreviewLeft + Dlg::kPreviewRight) / 2;
        auto dark = [&](int x, int y) { return (img.Pixel(x, y) & 0xFFu) < 100; };
        int across = 0, down = 0;
        for (int x = Dlg::kPreviewLeft + 2; x < Dlg::kPreviewRight - 2; ++x)
            across += dark(x, midY) ? 1 : 0;
        for (int y = Dlg::kPreviewTop + 2; y < Dlg::kPreviewBottom - 2; ++y)
            down += dark(midX, y) ? 1 : 0;
        return {across, down};
    }
    static bool SamePreview(const plat::Image& a, const plat::Image& b) {
        for (int y = Dlg::kPreviewTop; y < Dlg::kPreviewBottom; ++y)
            for (int x = Dlg::kPreviewLeft; x < Dlg::kPreviewRight; ++x)
                if (a.Pixel(x, y) != b.Pixel(x, y))
                    return false;
        return true;
    }

private:
    CrossHatchOpenEndsReport reportBefore_ = nullptr;
};

TEST_F(CrossHatchPaletteTest, ItListsTheLibraryByGroupAndShowsAPatternsOwnScaleAndRotation) {
    Dlg* palette = Open();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->IsOpen());
    EXPECT_EQ(Entries(Dlg::kStandards), (std::vector<std::string>{"First standard", "Second standard"}));
    EXPECT_EQ(Entries(Dlg::kCategories), (std::vector<std::string>{"Plain lines", "Other lines"}));
    EXPECT_EQ(Entries(Dlg::kPatterns), (std::vector<std::string>{"Rows", "Columns"}));
    // Nothing selected: the current pattern (none of the library's here) is what Apply sets.
    EXPECT_EQ(Title(), Str(2227));
    EXPECT_EQ(TextOf(Dlg::kApply), Str(2196));
    Choose(Dlg::kCategories, 1);
    EXPECT_EQ(Entries(Dlg::kPatterns), (std::vector<std::string>{"Grid"}));
    EXPECT_STREQ(palette->Working().name, "Grid");
    EXPECT_EQ(TextOf(Dlg::kScale), "2");
    EXPECT_EQ(TextOf(Dlg::kRotation).rfind("30", 0), 0u) << "30 in the angle display";
    Choose(Dlg::kStandards, 1);
    EXPECT_EQ(Entries(Dlg::kCategories), (std::vector<std::string>{"More lines"}));
    EXPECT_STREQ(palette->Working().name, "Wide");
    // Set as current with a typed scale and rotation; Hatch Now then uses them.
    Type(Dlg::kScale, "3*2");
    Type(Dlg::kRotation, "-45");
    PressApply();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_STREQ(CurrentHatchPattern().name, "Wide");
    EXPECT_DOUBLE_EQ(CurrentHatchPattern().scale, 6.0);
    EXPECT_DOUBLE_EQ(CurrentHatchPattern().rotation, -45.0);
    // Shown again after closing, the palette keeps the choice made.
    palette->Hide();
    CrossHatchDlg_Command(0, 0);
    EXPECT_EQ(CrossHatchDlg_Palette(), palette) << "one palette";
    EXPECT_STREQ(palette->Working().name, "Wide");
    EXPECT_EQ(TextOf(Dlg::kRotation).rfind("-45", 0), 0u);
}

TEST_F(CrossHatchPaletteTest, TheFieldsKeepTheirLimitsAndApplyNamesTheFieldAtFault) {
    Dlg* palette = Open();
    ASSERT_NE(palette, nullptr);
    Choose(Dlg::kPatterns, 1);  // Columns
    ASSERT_STREQ(palette->Working().name, "Columns");
    struct Case {
        const char* scale;
        const char* rotation;
        uint32_t refusal;  // 0: accepted
        double storedScale, storedRotation;
    };
    const Case cases[] = {
        {"1", "180", 0, 1, 180},          {"1", "-180", 0, 1, -180},
        {"1", "180.0001", 2956, 1, -180}, {"0.00009", "0", 2954, 1, 0},
        {"0.5", "x", 2955, 0.5, 0},       {"x", "10", 2953, 0.5, 10},
    };
    for (const Case& c : cases) {
        Type(Dlg::kScale, c.scale);
        Type(Dlg::kRotation, c.rotation);
        // Typing stores a valid value at once and leaves a refused one as it was.
        EXPECT_DOUBLE_EQ(palette->Working().scale, c.storedScale) << c.scale;
        EXPECT_DOUBLE_EQ(palette->Working().rotation, c.storedRotation) << c.rotation;
        PressApply();
        if (c.refusal == 0) {
            EXPECT_TRUE(Boxes().empty()) << c.rotation;
            EXPECT_DOUBLE_EQ(CurrentHatchPattern().rotation, c.storedRotation);
        } else {
            ExpectBox(c.rotation, c.refusal, 2388);
            const int32_t field = c.refusal <= 2954 ? Dlg::kScale : Dlg::kRotation;
            EXPECT_EQ(w32::GetFocus(), Item(field)) << "the focus goes to the field at fault";
        }
    }
}

TEST_F(CrossHatchPaletteTest, ApplyReHatchesHatchesAndHatchesClosedBoundariesInOneUndoStep) {
    CircleClass* a = Circle(Pt3D(0, 0, 0), 1, false);
    CircleClass* b = Circle(Pt3D(5, 0, 0), 1, false);
    HatchClass* rows = Hatch("Rows", 0, a);
    Dlg* palette = Open();
    ASSERT_NE(palette, nullptr);
    Reselect({rows});
    EXPECT_EQ(Title(), Str(2228));
    EXPECT_EQ(TextOf(Dlg::kApply), Str(2159));
    EXPECT_STREQ(palette->Working().name, "Rows");
    // The hatch and the second circle: the hatch takes Columns at 20 degrees, the circle gets a
    // hatch of its own, one undo step for both.
    Reselect({rows, b});
    Choose(Dlg::kPatterns, 1);
    Type(Dlg::kRotation, "20");
    Type(Dlg::kScale, "2");
    UndoList* undo = DocUndo();
    ASSERT_NE(undo, nullptr);
    const int32_t steps = undo->CountUndo();
    PressApply();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(MSGBOX_Questions().empty());
    EXPECT_EQ(undo->CountUndo(), steps + 1);
    EXPECT_EQ(std::string(undo->TopUndoCmd()->name), Str(2195));
    ASSERT_EQ(Hatches().size(), 2u);
    EXPECT_STREQ(rows->Pattern().name, "Columns");
    EXPECT_DOUBLE_EQ(rows->GetScale(true), 2.0);
    EXPECT_DOUBLE_EQ(rows->GetRotation(), 20.0);
    HatchClass* made = Hatches()[1];
    EXPECT_EQ(made->IsSubType(255), 1);
    EXPECT_EQ(BoundariesOf(made), (std::vector<EntData*>{b}));
    EntData* parent = nullptr;
    EXPECT_TRUE(LinkMgr::GetParent(made->Links, LINK_HATCH, 1, &parent));
    EXPECT_EQ(gSelect->GetCount(), 1) << "the new hatch is the only one selected";
    EXPECT_EQ(gSelect->ItemEntity(0), made);
    EXPECT_FALSE(made->SegmentPoints().empty());
    undo->PerformUndo(0);
    EXPECT_EQ(Hatches().size(), 1u);
    EXPECT_STREQ(rows->Pattern().name, "Rows");
}

TEST_F(CrossHatchPaletteTest, OnlyTheCurveMembersOfAGroupBoundTheHatch) {
    CircleClass* inner = Circle(Pt3D(0, 0, 0), 1, false);
    CircleClass* outer = Circle(Pt3D(0, 0, 0), 2, false);
    auto* group = new GroupClass();
    DocEntities()->Add(group);
    LinkMgr::AddLink(inner, group, LINK_GROUP, 0, 1);
    LinkMgr::AddLink(outer, group, LINK_GROUP, 0, 1);
    MakeCurrent("Rows");
    Dlg* palette = Open();
    ASSERT_NE(palette, nullptr);
    Reselect({group});
    EXPECT_EQ(palette->NothingHatchable(), 0);
    PressApply();
    ASSERT_EQ(Hatches().size(), 1u);
    std::vector<EntData*> bounds = BoundariesOf(Hatches()[0]);
    EXPECT_EQ(bounds.size(), 2u);
    for (EntData* e : bounds)
        EXPECT_TRUE(e == inner || e == outer);
}

TEST_F(CrossHatchPaletteTest, BoundariesThatFailTheChecksMakeNoHatchButUpdatedHatchesStay) {
    CircleClass* a = Circle(Pt3D(0, 0, 0), 1, false);
    HatchClass* rows = Hatch("Rows", 0, a);
    // A circle in another plane, an open chain of two lines, and two circles on one another.
    auto* tilted = new CircleClass(Pt3D(5, 0, 3), 1, Pt3D(1, 0, 0), Pt3D(0, 1, 0), 0, 360);
    Add(tilted, false);
    CircleClass* flat = Circle(Pt3D(5, 0, 0), 1, false);
    LineClass* l1 = Add(new LineClass(Pt3D(10, 0, 0), Pt3D(11, 0, 0)), false);
    LineClass* l2 = Add(new LineClass(Pt3D(11, 0, 0), Pt3D(11, 1, 0)), false);
    CircleClass* same1 = Circle(Pt3D(20, 0, 0), 1, false);
    CircleClass* same2 = Circle(Pt3D(20, 0, 0), 1, false);
    MakeCurrent("Columns");
    Dlg* palette = Open();
    ASSERT_NE(palette, nullptr);
    UndoList* undo = DocUndo();
    struct Case {
        const char* what;
        std::vector<EntData*> selection;
        uint32_t text;  // 0: the open ends are reported
    };
    const std::vector<Case> cases = {
        {"not coplanar, with a hatch", {rows, tilted, flat}, 2947},
        {"open chain", {l1, l2}, 0},
        {"overlapping", {same1, same2}, 2949},
    };
    for (const Case& c : cases) {
        Select_RedrawBracket(1);
        gSelect->DeselectAll(1);
        for (EntData* e : c.selection)
            gSelect->SelectEntity(e);
        Select_RedrawBracket(2);
        CrossHatchDlg_RefreshFromSelection(gSelect);
        Choose(Dlg::kPatterns, 1);
        Type(Dlg::kScale, "1");
        Type(Dlg::kRotation, "0");
        MSGBOX_Reset();
        gOpenEndsReports.clear();
        const int32_t steps = undo->CountUndo();
        PressApply();
        EXPECT_EQ(Hatches().size(), 1u) << c.what << ": no hatch made";
        if (c.text) {
            ASSERT_EQ(MSGBOX_Questions().size(), 1u) << c.what;
            EXPECT_EQ(MSGBOX_Questions()[0].text, Str(c.text)) << c.what;
            EXPECT_EQ(MSGBOX_Questions()[0].title, Str(2948)) << c.what;
        } else {
            EXPECT_EQ(gOpenEndsReports, (std::vector<std::string>{"2"})) << c.what;
        }
        if (c.selection.front() == rows) {
            // The hatch changed before the boundaries were refused stays changed, its undo
            // step closed.
            EXPECT_STREQ(rows->Pattern().name, "Columns");
            EXPECT_EQ(undo->CountUndo(), steps + 1);
            EXPECT_EQ(std::string(undo->TopUndoCmd()->name), Str(2195));
        } else {
            EXPECT_EQ(undo->CountUndo(), steps) << c.what;
        }
    }
    // One circle out of its plane alone has a text of its own.
    Reselect({tilted});
    MSGBOX_Reset();
    PressApply();
    // Planar by itself, it gets its hatch.
    EXPECT_EQ(Hatches().size(), 2u);
    (void)palette;
}

// A closed rectangle of the Polygon tool is one polygon in its own plane: it is hatched alone
// and with a circle inside it; a circle above its plane is refused as not coplanar.
TEST_F(CrossHatchPaletteTest, APolygonsRectangleIsHatchedAloneAndWithCurvesInItsPlane) {
    auto rectangle = [this](double z) {
        const Pt3D corners[4] = {{0, 0, z}, {6, 0, z}, {6, 4, z}, {0, 4, z}};
        return Add(new PolyClass(corners, 4, Pt3D(1, 0, 0), Pt3D(0, 1, 0)), false);
    };
    PolyClass* alone = rectangle(0);
    PolyClass* holed = rectangle(10);
    CircleClass* inside = Circle(Pt3D(3, 2, 10), 1, false);
    PolyClass* under = rectangle(20);
    CircleClass* above = Circle(Pt3D(3, 2, 21), 1, false);
    MakeCurrent("Rows");
    Dlg* palette = Open();
    ASSERT_NE(palette, nullptr);
    struct Case {
        const char* what;
        std::vector<EntData*> selection;
        uint32_t refusal;  // 0: hatched
    };
    const std::vector<Case> cases = {
        {"the rectangle alone", {alone}, 0},
        {"a rectangle with a circle inside it", {holed, inside}, 0},
        {"a rectangle and a circle above its plane", {under, above}, 2947},
    };
    size_t made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select_RedrawBracket(1);
        gSelect->DeselectAll(1);
        for (EntData* e : c.selection)
            gSelect->SelectEntity(e);
        Select_RedrawBracket(2);
        CrossHatchDlg_RefreshFromSelection(gSelect);
        MSGBOX_Reset();
        PressApply();
        if (c.refusal) {
            ASSERT_EQ(MSGBOX_Questions().size(), 1u);
            EXPECT_EQ(MSGBOX_Questions()[0].text, Str(c.refusal));
            EXPECT_EQ(Hatches().size(), made);
            continue;
        }
        EXPECT_TRUE(MSGBOX_Questions().empty());
        ASSERT_EQ(Hatches().size(), ++made);
        EXPECT_EQ(BoundariesOf(Hatches().back()), c.selection);
        EXPECT_FALSE(Hatches().back()->SegmentPoints().empty()) << "the hatch has lines";
    }
    (void)palette;
}

TEST_F(CrossHatchPaletteTest, DifferingHatchesBlankWhatDiffersAndApplyRefusesIt) {
    CircleClass* a = Circle(Pt3D(0, 0, 0), 1, false);
    CircleClass* b = Circle(Pt3D(5, 0, 0), 1, false);
    HatchClass* rows = Hatch("Rows", 0, a);
    HatchClass* columns = Hatch("Columns", 0, b);
    Dlg* palette = Open();
    ASSERT_NE(palette, nullptr);
    Choose(Dlg::kCategories, 1);  // Grid shown before the selection
    Reselect({rows, columns});
    EXPECT_STREQ(palette->Working().name, "") << "the names differ";
    EXPECT_EQ(Entries(Dlg::kPatterns), (std::vector<std::string>{"Grid"})) << "the lists stay";
    const plat::Image blank = Preview();
    const auto ink = InkAcrossAndDown(blank);
    EXPECT_EQ(ink.first + ink.second, 0) << "only the background";
    PressApply();
    ExpectBox("no pattern", 2951, 2952);
    // Same pattern, other rotations: the rotation field is blank, Apply refuses it.
    columns->Pattern().CopyFrom(rows->Pattern());
    columns->SetRotation(15);
    Reselect({rows, columns});
    EXPECT_STREQ(palette->Working().name, "Rows");
    EXPECT_EQ(TextOf(Dlg::kRotation), "");
    EXPECT_EQ(TextOf(Dlg::kScale), "1");
    PressApply();
    ExpectBox("rotations differ", 2955, 2388);
    EXPECT_DOUBLE_EQ(columns->GetRotation(), 15.0);
}

// (The enabled state of Pen > Hatch Now is pinned by PenMenuTest in test_app, which has the
// menu bar.)
TEST_F(CrossHatchPaletteTest, StaleSelectionItemsAreLoggedAndSkippedAndHatchNowKeepsHatches) {
    // The lines outlive the test: the sink stays with the log until the fixture resets it.
    static std::vector<std::string> log;
    log.clear();
    LogManager::Instance().AddSink(new Log::Sink(new LogLines(&log), new Log::LineFormatter));
    CircleClass* circle = Circle(Pt3D(0, 0, 0), 1, false);
    HatchClass* hatch = Hatch("Rows", 0, circle);
    // An item whose entity is gone ends the menu's scan before the circle behind it, with the
    // assertion in the log; Hatch Now skips it and hatches the circle.
    gSelect->DeselectAll(1);
    SelHit stale;
    LineClass* gone = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    stale.entity = gone;
    ASSERT_TRUE(gSelect->AddItem(&stale, 1, 0));
    gSelect->SelectEntity(circle);
    delete gone;
    log.clear();
    CrossHatch_UpdateMenu(1);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("_CheckIsEntDataValidPointer gSelect->SelList is not EntData* pointer"),
              std::string::npos);
    CurrentHatchPattern().SetName("Rows");
    ASSERT_TRUE(HatchPattern_Load(&CurrentHatchPattern(), "Rows"));
    CrossHatchDlg_Command(1, 0);  // Hatch Now
    EXPECT_EQ(Hatches().size(), 2u);
    // Hatch Now on hatches alone keeps them and says to select something.
    gSelect->DeselectAll(1);
    gSelect->SelectEntity(hatch);
    MSGBOX_Reset();
    CrossHatchDlg_Command(1, 0);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, Str(696));
    EXPECT_STREQ(hatch->Pattern().name, "Rows");
}

TEST_F(CrossHatchPaletteTest, AnEmptyLibraryLeavesThePaletteDisabled) {
    const std::string empty = dir.file("XHatch.ini");
    ASSERT_TRUE(WriteFileBytes(empty, "; nothing\n"));
    HatchPattern_SetLibraryPath(empty);
    Dlg* palette = Open();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(Title(), Str(2950));
    EXPECT_FALSE(w32::IsWindowEnabled(Item(Dlg::kApply)));
    EXPECT_FALSE(w32::IsWindowEnabled(Item(Dlg::kPatterns)));
}

TEST_F(CrossHatchPaletteTest, ThePreviewFollowsTheRotationAndIgnoresTheScale) {
    MakeCurrent("Rows");
    Dlg* palette = Open();
    ASSERT_NE(palette, nullptr);
    // Rows at 0 degrees: lines across, crossed by a column, not by a row between them.
    Type(Dlg::kRotation, "0");
    const plat::Image rows = Preview();
    const auto r = InkAcrossAndDown(rows);
    EXPECT_GE(r.second, 15) << "the column crosses rows every 5 pixels";
    // Turned by 90 degrees, the lines run down.
    Type(Dlg::kRotation, "90");
    const plat::Image turned = Preview();
    const auto t = InkAcrossAndDown(turned);
    EXPECT_GE(t.first, 15);
    EXPECT_LE(t.second, 10);
    EXPECT_FALSE(SamePreview(rows, turned));
    // The scale does not change the picture.
    Type(Dlg::kScale, "4");
    EXPECT_DOUBLE_EQ(palette->Working().scale, 4.0);
    EXPECT_TRUE(SamePreview(turned, Preview()));
    // The view and its pointer are back after painting.
    EXPECT_EQ(gCurrentView, gMainView);
}

}  // namespace
}  // namespace zdtest
