// Palettes: rectangles, the palette class (items, grid, window, life), the palette table and
// its commands, snapping, and the drawing of palette cells.
#include "app/shell_fixture.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "base/istring.h"
#include "common/screen_device.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "menus/popup_class.h"
#include "menus/popup_draw.h"
#include "menus/popup_table.h"
#include "platform/plat/work_area.h"
#include "platform/w32/gdi.h"
#include "prefs/prefs_store.h"
#include "shell/rect16.h"
#include "shell/small_caption.h"
#include "shell/win2d.h"
#include "shell/win_fonts.h"
#include "shell/window_table.h"
#include "toolkit/cell_look.h"

namespace zdtest {
namespace {

using namespace w32;

// ---- rectangles ----

std::string Str(const Rect16& r) {
    std::ostringstream out;
    out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
    return out.str();
}

// The helper lambdas take their rectangle by value, so the setters change a copy and every result
// can be written inline in the table below.
TEST(Rect16Ops, InsetOffsetCornersAndUnions) {
    struct Case {
        const char* what;
        Rect16 got, expected;
    };
    // With collapse set, edges that would cross meet at their midpoint: 0..10 inset by 6 gives 6
    // and 4, so both become 5. With collapse 0 the crossed pair 6 and 4 stays as it is.
    auto inset = [](Rect16 r, int dx, int dy, int collapse) { return Rect16_Inset(r, dx, dy, collapse); };
    auto topLeft = [](Rect16 r, int x, int y, int keep) {
        r.SetTopLeft(x, y, keep);
        return r;
    };
    auto bottomRight = [](Rect16 r, int x, int y, int keep) {
        r.SetBottomRight(x, y, keep);
        return r;
    };
    auto bottomLeft = [](Rect16 r, int x, int y, int keep) {
        r.SetBottomLeft(x, y, keep);
        return r;
    };
    auto topRight = [](Rect16 r, int x, int y, int keep) {
        r.SetTopRight(x, y, keep);
        return r;
    };
    // The output starts as nines, so a Union that left it unwritten would be noticed. Two inverted
    // inputs must give (0, 0, -1, -1), not the old contents.
    auto unite = [](Rect16 a, Rect16 b) {
        Rect16 out{9, 9, 9, 9};
        a.Union(out, b);
        return out;
    };
    auto uniteWith = [](Rect16 a, Rect16 b) {
        a.UnionWith(b);
        return a;
    };
    auto offset = [](Rect16 r, int dx, int dy) { return Rect16_Offset(r, dx, dy); };
    auto moveTo = [](Rect16 r, int x, int y) {
        r.MoveTo(x, y);
        return r;
    };
    // Sums are kept in 16 bits: 32760 + 10 = 32770, which wraps to 32770 - 65536 = -32766.
    // Collapsed midpoints drop their fraction toward zero, so -9..0 meets at -4 and 0..9 meets at
    // 4.
    const Case cases[] = {
        {"inset collapse", inset({0, 0, 10, 10}, 6, 2, 1), {5, 2, 5, 8}},
        {"inset without collapse", inset({0, 0, 10, 10}, 6, 2, 0), {6, 2, 4, 8}},
        {"inset rounds toward zero", inset({0, 0, 9, 9}, 5, 5, 1), {4, 4, 4, 4}},
        {"inset negative midpoint", inset({-9, 0, 0, 0}, 5, 0, 1), {-4, 0, -4, 0}},
        {"inset that stays ordered", inset({0, 0, 10, 10}, 2, 2, 1), {2, 2, 8, 8}},
        {"negative inset enlarges", inset({0, 0, 10, 10}, -1, -2, 1), {-1, -2, 11, 12}},
        {"top-left kept ordered", topLeft({0, 0, 10, 10}, 20, 20, 1), {20, 20, 20, 20}},
        {"top-left free", topLeft({0, 0, 10, 10}, 20, 20, 0), {20, 20, 10, 10}},
        {"bottom-right kept ordered", bottomRight({10, 10, 20, 20}, 5, 5, 1), {5, 5, 5, 5}},
        {"bottom-left kept ordered", bottomLeft({0, 10, 10, 20}, 15, 5, 1), {15, 5, 15, 5}},
        {"top-right kept ordered", topRight({10, 0, 20, 10}, 5, 15, 1), {5, 15, 5, 15}},
        {"union with an inverted one", unite({0, 0, 10, 10}, {5, 5, 0, 0}), {0, 0, 10, 10}},
        {"union of two inverted", unite({5, 5, 0, 0}, {3, 3, 1, 1}), {0, 0, -1, -1}},
        {"union of two valid", unite({0, 0, 10, 10}, {5, -5, 20, 5}), {0, -5, 20, 10}},
        {"union-with on an inverted one", uniteWith({5, 5, 0, 0}, {1, 2, 3, 4}), {1, 2, 3, 4}},
        {"union-with an inverted one", uniteWith({1, 2, 3, 4}, {5, 5, 0, 0}), {1, 2, 3, 4}},
        {"offset wraps", offset({32760, 0, 32767, 0}, 10, 0), {-32766, 0, -32759, 0}},
        {"move keeps the size", moveTo({1, 2, 11, 22}, -5, 7), {-5, 7, 5, 27}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.got.Equals(c.expected)) << c.what << ": " << Str(c.got);
    // AddRect adds field by field, unlike a union: (1, 2, 3, 4) plus (1, 1, 1, 1) is (2, 3, 4, 5).
    // NotEquals answers 0 when all four fields agree.
    Rect16 a{1, 2, 3, 4};
    a.AddRect(Rect16{1, 1, 1, 1});
    EXPECT_EQ(Str(a), "(2, 3, 4, 5)");
    EXPECT_EQ(a.NotEquals(Rect16{2, 3, 4, 5}), 0);
    const int16_t point[2] = {20, 20};
    Rect16 b{0, 0, 10, 10};
    b.SetTopLeft(point);
    EXPECT_EQ(Str(b), "(20, 20, 20, 20)") << "the point form keeps the rectangle ordered";
}

// ---- log lines ----

class LineCollector : public Log::IAppender {
public:
    // The vector is borrowed from the fixture and is not freed here.
    explicit LineCollector(std::vector<std::string>* lines) : lines_(lines) {}
    void SetLevel(int32_t) override {}
    // Keeps the bare message text and ignores the formatter, so the tests can search for a
    // condition without knowing the line layout.
    void Append(Log::IFormatter&, const LogRecord& record) override { lines_->push_back(record.text); }

private:
    std::vector<std::string>* lines_;
};

// A frame, the display settings and the preferences as the running program has them; palettes
// made with `new` belong to the palette table once created.
class Palettes : public ShellTest {
protected:
    // The base fixture goes first, then the frame, since the windows made further down rely on
    // both. Taking slot 0 here, and asserting that it really was slot 0, gives the palettes
    // created later non-zero window ids.
    void SetUp() override {
        ShellTest::SetUp();
        MakeFrame();
        // Installing a device hands back the one it replaces; it is kept so that TearDown can put
        // it back.
        savedOptions_ = W2D_InstallDevice(&screenDevice_);
        // A preferences store that already exists is used as it is. Only a store made here is
        // marked as owned, and only that one is deleted in TearDown.
        if (!gPrefsStore) {
            gPrefsStore = new PrefsStore();
            ownStore_ = true;
        }
        LogManager::Instance().AddSink(new Log::Sink(new LineCollector(&log_), new Log::LineFormatter));
        log_.clear();
        SetBitmapFolder(zdtest::SourceDir() + "/data/bitmaps");
        // Window slot 0 is the document window's in the program; a window id of 0 names none.
        WindowRecord* first = WindowTable_AddRecord(WINDOW_KIND_TIP);
        ASSERT_TRUE(first && Win_CreateAppWindow(first));
        ASSERT_EQ(first->id, 0);
        PumpAllPending();
    }
    // The base class is torn down last, after the device and the store it may still find in the
    // globals have been put right. Clearing gPrefsStore after the delete lets the next SetUp make
    // a new store.
    void TearDown() override {
        SetBitmapFolder(std::string());
        W2D_InstallDevice(savedOptions_);
        if (ownStore_) {
            delete gPrefsStore;
            gPrefsStore = nullptr;
        }
        ShellTest::TearDown();
    }

    // Searches for a substring in everything logged since SetUp cleared the list. Lines are not
    // removed by a search, so a condition logged early in a test keeps answering true for the rest
    // of it.
    bool Logged(const std::string& condition) const {
        for (const std::string& line : log_)
            if (line.find(condition) != std::string::npos)
                return true;
        return false;
    }

    // A skinned column of `count` cells of 30 x 24 (the Tools palette's look), not yet created.
    static PopUpClass* Column(int16_t menuId, int count, int16_t x = 0, int16_t y = 72) {
        // The caller owns the result until Create succeeds. A test that never creates the palette
        // has to delete it, which is why some tests hold it in a unique_ptr.
        auto* p = new PopUpClass(3, POPUP_SKINNED, 3, 1, x, y);
        p->SetCellSize(0, 30, 24);
        // The icon ids repeat after thirteen cells, so any count works; command names stay
        // distinct because they carry the index, as in cmd0 and cmd1.
        const int16_t icons[] = {129, 400, 506, 501, 600, 1400, 705, 300, 224, 1300, 207, 1800, 1500};
        for (int i = 0; i < count; ++i)
            p->AddItem({icons[i % 13], "name", "tip", "cmd" + std::to_string(i)});
        p->SetMenuId(menuId);
        return p;
    }
    // A failed Create is reported but does not stop the test, and the same pointer comes back
    // either way so that the call can be nested.
    static PopUpClass* Created(PopUpClass* p, int16_t item = 0) {
        EXPECT_TRUE(p->Create(item));
        return p;
    }
    static HWND Window(const PopUpClass* p) { return Win_GetAppWindow(p->WindowId); }
    // Reads from the palette's own window, in client coordinates. The mask keeps the three colour
    // bytes, so the result compares directly with RGB().
    static COLORREF Pixel(const PopUpClass* p, int x, int y) {
        HDC dc = GetDC(Window(p));
        const COLORREF c = GetPixel(dc, x, y) & 0xFFFFFF;
        ReleaseDC(Window(p), dc);
        return c;
    }
    // Row by row, so the pixel (x, y) is at index y * width + x. Two pictures compare as whole
    // vectors only when the palette has kept its size between them.
    static std::vector<COLORREF> Pixels(const PopUpClass* p) {
        std::vector<COLORREF> out;
        for (int y = 0; y < p->GetHeight(); ++y)
            for (int x = 0; x < p->GetWidth(); ++x)
                out.push_back(Pixel(p, x, y));
        return out;
    }
    // The outer window rectangle in screen coordinates, which the snapping test needs; it need not
    // start at the palette's PosX and PosY, because a caption may lie between.
    static RECT Screen(const PopUpClass* p) {
        RECT r{};
        GetWindowRect(Window(p), &r);
        return r;
    }

    std::vector<std::string> log_;
    // Installed by address, so it must stay alive until TearDown has reinstalled the previous
    // device. Tests change its colourBits to choose how pressed cells are drawn.
    zdtest::ScreenDrawingDevice screenDevice_;

private:
    DrawingDevice* savedOptions_ = nullptr;
    bool ownStore_ = false;
};

// ---- geometry ----

TEST_F(Palettes, GridSizesAndCellOrder) {
    // This palette is never created, so the unique_ptr remains its owner. Its sizes are the cells
    // plus 4: 30 + 4 = 34 across and 13 * 24 + 4 = 316 down.
    std::unique_ptr<PopUpClass> tools(Column(100, 13));
    EXPECT_EQ(tools->GetNumCols(), 1);
    EXPECT_EQ(tools->GetNumRows(), 13);
    EXPECT_EQ(tools->GetWidth(), 34);
    EXPECT_EQ(tools->GetHeight(), 316);
    int16_t x = -1, y = -1;
    // Positions are relative to the palette: item 3 lies at 3 * 24 = 72. The palette's own y, also
    // 72, is not added, or the answer would be 144.
    tools->GetItemPos(3, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 72);

    // Three columns, rows from the items: wide, counted row by row.
    PopUpClass wide(2, POPUP_ICONS, 0, 1, 0, 0);
    wide.SetCellSize(1, 20, 10);
    for (int i = 0; i < 7; ++i)
        wide.AddItem({1, "", "", ""});
    // A row count of -1 asks for it to be worked out from the items: seven items in three columns
    // need three rows, the last one holding a single item.
    wide.nc = 3;
    wide.nr = -1;
    EXPECT_EQ(wide.GetNumRows(), 3);
    // Item 4 is in column 4 % 3 = 1 and row 4 / 3 = 1, hence (20, 10). The border of 1 given to
    // SetCellSize is not part of the position.
    wide.GetItemPos(4, &x, &y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 10);
    wide.SetCurrentItem(2);
    // The leading 1 in each x is the border. Cells 7 and 8 lie inside the grid but hold no item,
    // so they answer -1; points outside the grid answer the current item, 2. The preset -9 would
    // reveal an output left untouched.
    struct Hit {
        int16_t x, y, item;
    } hits[] = {{1 + 5, 5, 0},      {1 + 25, 15, 4},    {1 + 5, 25, 6},
                {1 + 25, 25, -1},   {1 + 45, 25, -1},   {1 + 70, 5, 2},  // right of the content
                {10, 40, 2}};                                            // below it
    for (const Hit& h : hits) {
        int16_t item = -9;
        wide.ItemAt(h.x, h.y, &item);
        EXPECT_EQ(item, h.item) << h.x << "," << h.y;
    }

    // Other order.
    PopUpClass column(3, POPUP_ICONS, 0, 1, 0, 0);
    column.SetCellSize(0, 20, 10);
    for (int i = 0; i < 5; ++i)
        column.AddItem({1, "", "", ""});
    // With a single column both orders number the cells alike, so 3 stays 3.
    EXPECT_EQ(column.ToOtherOrder(3), 3);
    PopUpClass tall(3, POPUP_ICONS, 0, 1, 0, 0);
    // Two columns by three rows, counted down the columns: item 1 is column 0, row 1. Counted
    // along the rows that cell is 1 * 2 + 0 = 2.
    tall.SetGrid(2, 3, 20, 10);
    for (int i = 0; i < 6; ++i)
        tall.AddItem({1, "", "", ""});
    EXPECT_EQ(tall.ToOtherOrder(1), 2);
    // Grids with unequal sides are used because a square one would hide columns and rows being
    // swapped. Both directions are tried, since each function must undo the other.
    for (auto [cols, rows] : {std::pair{3, 4}, std::pair{4, 3}}) {
        PopUpClass p(3, POPUP_ICONS, 0, 1, 0, 0);
        p.SetGrid(static_cast<int16_t>(cols), static_cast<int16_t>(rows), 10, 10);
        for (int i = 0; i < cols * rows; ++i)
            p.AddItem({1, "", "", ""});
        for (int16_t i = 0; i < cols * rows; ++i) {
            EXPECT_EQ(p.FromOtherOrder(p.ToOtherOrder(i)), i) << cols << "x" << rows;
            EXPECT_EQ(p.ToOtherOrder(p.FromOtherOrder(i)), i) << cols << "x" << rows;
        }
    }
    int16_t other = -1;
    // The free function reports success as 1 and passes the index through its last argument.
    EXPECT_EQ(PopUp_ToOtherOrder(&tall, 1, &other), 1);
    EXPECT_EQ(other, 2);

    // Clearing empties every list, command names included.
    tools->ClearItems();
    EXPECT_EQ(tools->GetNumItems(), 0);
    EXPECT_TRUE(tools->CmdNames.empty());
    EXPECT_TRUE(tools->Icons.empty());
    EXPECT_EQ(tools->sel, -1);
}

TEST_F(Palettes, ATextListTakesItsRowSizeWhenCreated) {
    // The cell size set here does not last: Create replaces 40 x 40 with rows of 100 x 16. Seven
    // rows then make a window of 100 by 7 * 16 = 112, with no margin added.
    auto* list = new PopUpClass(3, POPUP_STRS, 0, 0, 200, 300);
    list->SetCellSize(0, 40, 40);
    for (int i = 0; i < 7; ++i)
        list->AddStringItem({"Row", 0.0, "", "", ""});
    list->SetMenuId(114);
    ASSERT_TRUE(list->Create(-1));
    EXPECT_EQ(list->bw, 100);
    EXPECT_EQ(list->bh, 16);
    int16_t width = 0, height = 0;
    Win_GetWindowSize(list->WindowId, &width, &height);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 112);
}

TEST_F(Palettes, ItemReadsOutsideTheListsAreNeutral) {
    PopUpClass p(3, POPUP_ICONS, 0, 1, 0, 0);
    p.SetCellSize(0, 20, 20);
    p.AddItem({7, "display", "tip", "cmd"});
    EXPECT_EQ(p.GetItemIcon(0), 7);
    EXPECT_EQ(p.GetItemCmdName(0), "cmd");
    // Each reader has its own neutral answer outside the lists: 0 for an icon, an empty string for
    // texts, 0.0 for a value and -1 for a link, where 0 could be mistaken for a real id.
    EXPECT_EQ(p.GetItemIcon(1), 0);
    EXPECT_EQ(p.GetItemLabel(5), "");
    EXPECT_EQ(p.GetItemTip(-1), "");
    EXPECT_EQ(p.GetItemValue(3), 0.0);
    EXPECT_EQ(p.GetItemLink(3), -1);
    p.SetItemLink(9, 4);  // refused
    EXPECT_TRUE(Logged("i_id<GetNumItems()"));
    EXPECT_TRUE(Logged("i_item<GetNumItems()"));

    // An item that does not exist never becomes the current one.
    p.SetCurrentItem(0);
    // An index past the end leaves the selection at 0, and so does -2, which is also logged. Only
    // -1 is accepted as a negative value and means that no item is current.
    p.SetCurrentItem(5);
    EXPECT_EQ(p.sel, 0);
    p.SetCurrentItem(-2);
    EXPECT_EQ(p.sel, 0);
    EXPECT_TRUE(Logged("(i_sel >= 0)||(i_sel == -1)"));
    p.SetCurrentItem(-1);
    EXPECT_EQ(p.sel, -1);

    // A custom palette keeps no command names; its items answer the empty one.
    PopUpClass custom(3, POPUP_CUSTOM, 0, 0, 0, 0);
    custom.SetGrid(1, 1, 10, 10);
    custom.AddCustomItem();
    EXPECT_TRUE(custom.CmdNames.empty());
    EXPECT_EQ(custom.GetItemCmdName(0), "");
}

TEST_F(Palettes, AGridWithFewerItemsThanCellsStaysInsideItsItems) {
    auto* p = new PopUpClass(2, POPUP_ICONS, 0, 1, 100, 100);
    p->SetGrid(3, 3, 20, 20);
    for (int i = 0; i < 4; ++i)
        p->AddItem({1, "", "", ""});
    p->SetMenuId(55);
    // Four items in nine cells are logged as a mismatch, yet creation still succeeds, so drawing
    // and hit testing have to cope with empty cells.
    ASSERT_TRUE(p->Create(0));
    EXPECT_TRUE(Logged("nr * nc == numopt"));
    p->Draw(2, -1, -1);  // draws the four items, nothing past them
    int16_t item = 0;
    // Column (51 - 1) / 20 = 2 and row 50 / 20 = 2 make cell 8, which has no item, so the answer
    // is -1.
    p->ItemAt(1 + 50, 50, &item);
    EXPECT_EQ(item, -1);
    p->MarkItem(3, 1, 8);  // no item 8: logged, nothing read
    EXPECT_TRUE(Logged("i_id<GetNumItems()"));
}

// ---- life ----

TEST_F(Palettes, AttachingToParents) {
    // The parent is looked up by menu id in the palette table, so it has to be created first. The
    // child needs no window to be attached.
    PopUpClass* parent = Created(Column(100, 13));
    PopUpClass child(2, POPUP_SKINNED, 0, 1, 0, 0);
    child.AttachToParent(77, 0, 3);
    EXPECT_EQ(child.ParentId, -1);
    EXPECT_TRUE(Logged("0!=parent"));
    // Item 13 is one past the last of the thirteen. A refused attachment must leave ParentId at
    // -1, as the check after each failed call shows.
    child.AttachToParent(100, 13, 3);
    EXPECT_EQ(child.ParentId, -1);
    EXPECT_TRUE(Logged("i_parent_item_id<parent->GetNumItems()"));
    // Success is recorded on both sides: the child takes the parent's id and its own menu id, and
    // the parent notes that menu id under the item.
    child.AttachToParent(100, 3, 3);
    EXPECT_EQ(child.ParentId, 100);
    EXPECT_EQ(child.MenuId, 3);
    EXPECT_EQ(parent->ChildId[3], 3);
}

TEST_F(Palettes, TheTableHoldsFortyFivePalettes) {
    // Every slot is filled with its own menu id, starting from 200, so that the next Create is
    // refused for lack of room and for no other reason.
    for (int i = 0; i < kPopUpTableSlots; ++i)
        ASSERT_TRUE(Created(Column(static_cast<int16_t>(200 + i), 1, static_cast<int16_t>(i * 3), 100)));
    TestAlerts().questions.clear();
    // A refused palette does not pass to the table: looking up id 300 fails, and the test itself
    // still has to destroy its window and delete it.
    std::unique_ptr<PopUpClass> extra(Column(300, 1));
    EXPECT_FALSE(extra->Create(0));
    ASSERT_EQ(TestAlerts().questions.size(), 1u);
    EXPECT_EQ(TestAlerts().questions[0].text, "Popup Array FULL!");
    EXPECT_EQ(TestAlerts().questions[0].title, "Internal Error");
    PopUpClass* found = nullptr;
    EXPECT_EQ(PopUp_FindByMenuId(300, &found), 0);
    extra->DestroyWindow();
    EXPECT_EQ(PopUp_FindByMenuId(200, nullptr), 0) << "no place for the result answers 0";
}

TEST_F(Palettes, SwitchingBetweenRowAndColumnRotatesTheDockingFlags) {
    PopUpClass* p = Created(Column(100, 4, 200, 150));
    // The fields are changed directly, so the window matches them only after Rebuild. Starting
    // from a row lets SetWindowKind be tried in both directions below.
    p->WindowKind = 2;  // a row: four columns, one row
    std::swap(p->nc, p->nr);
    p->Rebuild();
    PopUpClass* found = nullptr;
    ASSERT_EQ(PopUp_FindByMenuId(100, &found), 1);
    EXPECT_EQ(found, p) << "a rebuilt palette is still found by its menu id";
    DrawWindow* record = nullptr;
    ASSERT_TRUE(FindWindowById(p->WindowId, &record));
    // Four different values make the rotation visible. Going to a column, left moves to top, top
    // to right, right to bottom and bottom to left; going back to a row undoes this.
    record->dockLeft = 1;
    record->dockTop = 2;
    record->dockRight = 3;
    record->dockBottom = 4;
    Rect16 screen{};
    Win_GetAppWindowScreenRect(p->WindowId, &screen);
    // The distances between the outer window corner and the kept position. If dx were 2 and dy 12,
    // switching to a column would move x by 12 - 2 = 10 and y by 2 - 12 = -10.
    const int dx = std::abs(screen.left - p->PosX), dy = std::abs(screen.top - p->PosY);
    const int16_t x0 = p->PosX, y0 = p->PosY, nc0 = p->nc, nr0 = p->nr;
    p->SetWindowKind(3);
    EXPECT_EQ(p->WindowKind, 3);
    EXPECT_EQ(p->nc, nr0);
    EXPECT_EQ(p->nr, nc0);
    // The window record is looked up again after each switch, because the palette has a new window
    // and the earlier pointer may no longer describe it.
    ASSERT_TRUE(FindWindowById(p->WindowId, &record));
    EXPECT_EQ(record->dockTop, 1);
    EXPECT_EQ(record->dockRight, 2);
    EXPECT_EQ(record->dockBottom, 3);
    EXPECT_EQ(record->dockLeft, 4);
    ASSERT_EQ(PopUp_FindByMenuId(100, &found), 1);
    EXPECT_EQ(found, p);
    // The kept position moved by (dy - dx, dx - dy), and the new window opened there.
    EXPECT_NE(dx, dy) << "a left and a top caption differ";
    EXPECT_EQ(p->PosX, x0 + dy - dx);
    EXPECT_EQ(p->PosY, y0 + dx - dy);
    p->SetWindowKind(2);
    ASSERT_TRUE(FindWindowById(p->WindowId, &record));
    EXPECT_EQ(record->dockLeft, 1);
    EXPECT_EQ(record->dockTop, 2);
    EXPECT_EQ(record->dockRight, 3);
    EXPECT_EQ(record->dockBottom, 4);
    p->SetWindowKind(6);  // neither a row nor a column: nothing
    EXPECT_EQ(p->WindowKind, 2);
}

// ---- commands ----

TEST_F(Palettes, CommandsShowHideAndKeepTheShownFlags) {
    PopUpClass* a = Created(Column(100, 3, 0, 100));
    PopUpClass* b = Created(Column(101, 3, 200, 100));
    PopUpClass* c = Created(Column(102, 3, 400, 100));
    // Only the first two palettes are opened; the third stays closed so that each later command
    // can be seen to leave it alone.
    PopUp_Command(100, -1, -1, kPopUpOpen);
    PopUp_Command(101, -1, -1, kPopUpOpen);
    PumpAllPending();
    EXPECT_TRUE(IsWindowVisible(Window(a)));
    EXPECT_FALSE(IsWindowVisible(Window(c)));

    // An id of -1 addresses the palettes as a whole. The windows disappear but their Shown flags
    // stay set, and kPopUpShowShown later uses those flags to bring back just these two.
    PopUp_Command(-1, -1, -1, kPopUpHideKeep);
    EXPECT_FALSE(IsWindowVisible(Window(a)));
    EXPECT_FALSE(IsWindowVisible(Window(b)));
    EXPECT_TRUE(a->Shown && b->Shown);
    EXPECT_FALSE(c->Shown);

    // The pending palette is named by its menu id. When it is shown again its current item, here
    // 1, becomes the highlighted one.
    gAppContext->pendingPalette = 101;
    b->SetCurrentItem(1);
    PopUp_Command(-1, -1, -1, kPopUpShowShown);
    EXPECT_TRUE(IsWindowVisible(Window(a)));
    EXPECT_TRUE(IsWindowVisible(Window(b)));
    EXPECT_FALSE(IsWindowVisible(Window(c)));
    EXPECT_EQ(b->Highlighted, 1) << "the pending item is drawn pressed";

    // Code 1 moves and draws without showing, yet marks the palette shown; code 3 shows it.
    PopUp_Command(102, 500, 120, kPopUpDraw);
    EXPECT_FALSE(IsWindowVisible(Window(c)));
    EXPECT_EQ(c->Shown, 1);
    EXPECT_EQ(c->PosX, 500);
    PopUp_Command(102, -1, -1, kPopUpOpen);
    EXPECT_TRUE(IsWindowVisible(Window(c)));

    // By window id.
    PopUp_Command(c->WindowId, -1, -1, kPopUpHideWindow);
    EXPECT_FALSE(IsWindowVisible(Window(c)));
    // Unlike kPopUpHideKeep, hiding by window id also clears the flag, so the palette no longer
    // counts as one to bring back.
    EXPECT_EQ(c->Shown, 0);
    PopUp_Command(c->WindowId, -1, -1, kPopUpShowWindow);
    EXPECT_TRUE(IsWindowVisible(Window(c)));
    EXPECT_EQ(c->Shown, 1);
    // An unknown code and an unknown id are both ignored; for the last call it is enough that it
    // returns.
    PopUp_Command(c->WindowId, -1, -1, 6);  // no such code
    EXPECT_TRUE(IsWindowVisible(Window(c)));
    PopUp_Command(999, -1, -1, kPopUpOpen);  // no such palette
}

TEST_F(Palettes, TwoPalettesOfOneMenuId) {
    PopUpClass* first = Created(Column(120, 2, 0, 100));
    PopUpClass* second = Created(Column(120, 2, 100, 100));
    int closed = 0;
    PopUpClass* closedOne = nullptr;
    // Both palettes share this handler, so the count and the last pointer tell how many were
    // closed and which one.
    first->OnClose = [&](PopUpClass* p) { ++closed, closedOne = p; };
    second->OnClose = first->OnClose;
    PopUp_Command(-1, -1, -1, kPopUpHideKeep);
    // The window id is used because the shared menu id could not tell the two apart.
    for (PopUpClass* p : {first, second})
        PopUp_Command(p->WindowId, -1, -1, kPopUpShowWindow);
    // Closing by menu id reaches only one match, the palette created first. The other stays
    // visible until kPopUpHideAll, which hides it without calling OnClose.
    PopUp_Command(120, -1, -1, kPopUpClose);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(closedOne, first);
    EXPECT_FALSE(IsWindowVisible(Window(first)));
    EXPECT_TRUE(IsWindowVisible(Window(second)));
    PopUp_Command(120, -1, -1, kPopUpHideAll);
    EXPECT_FALSE(IsWindowVisible(Window(second)));
    EXPECT_EQ(second->Shown, 0);
    EXPECT_EQ(closed, 1) << "hiding is not closing";
}

TEST_F(Palettes, ClearingHighlightsAndLinkingItems) {
    PopUpClass* tools = Created(Column(100, 3, 0, 100));
    auto* option = Created(Column(250, 3, 200, 100));
    // With this flag at 0, clearing that starts from this palette is confined to it; the highlight
    // in the other palette must survive.
    option->BreakOnClick = 0;
    for (PopUpClass* p : {tools, option})
        PopUp_Command(p->MenuId, -1, -1, kPopUpOpen);
    int released = 0;
    // Counts only the notifications with pressed equal to 0, so the press made by MarkItem does
    // not add to the total.
    tools->OnPress = [&](PopUpClass*, int16_t pressed) { released += pressed == 0; };
    tools->MarkItem(3, 1, 0);
    option->SetCurrentItem(1);
    option->MarkItem(3, 1, 1);
    PopUp_ClearHighlights(option);
    EXPECT_EQ(tools->Highlighted, 1) << "a palette that does not break clears only itself";
    EXPECT_EQ(option->Highlighted, 0);
    // With no palette given, the highlight left in the first one is cleared too, and its handler
    // hears of the release exactly once.
    PopUp_ClearHighlights(nullptr);
    EXPECT_EQ(tools->Highlighted, 0);
    EXPECT_EQ(released, 1);

    tools->SetItemLink(2, 7);
    // The reverse search goes from a linked menu id back to the item. It answers -1 both when no
    // item has that link and when the palette itself does not exist.
    EXPECT_EQ(PopUp_FindLinkingItem(100, 7), 2);
    EXPECT_EQ(PopUp_FindLinkingItem(100, 8), -1);
    EXPECT_EQ(PopUp_FindLinkingItem(55, 7), -1);
}

// ---- snapping ----

TEST_F(Palettes, DraggedWindowsSnapToShownPalettesTheCornerAndTheWorkArea) {
    PopUpClass* anchor = Created(Column(100, 3, 300, 200));
    PopUp_Command(100, -1, -1, kPopUpOpen);
    PopUpClass* hidden = Created(Column(101, 3, 600, 400));
    // Expected positions are built from the real window rectangle and work area, so they hold
    // whatever the caption size or the screen size is.
    const RECT a = Screen(anchor);
    int32_t wl = 0, wt = 0, wr = 0, wb = 0;
    int16_t flag = 0;
    Win_GetWorkArea(&wl, &wt, &wr, &wb, &flag, 1, 0);
    // The dragged window is 40 x 30. A gap of 4 px closes and one of 7 does not; a right edge at
    // wr - 5 moves to wr, so x becomes wr - 40. In the first row x still snaps, from 5 to 0, while
    // y stays at 150.
    struct Case {
        const char* what;
        int x, y, ex, ey;
    } cases[] = {
        {"near nothing", 5, 150, 0, 150},
        {"4 px right of a shown palette", a.right + 4, a.top + 10, a.right, a.top + 10},
        {"7 px right of it", a.right + 7, a.top + 10, a.right + 7, a.top + 10},
        {"beside but far below it", a.right + 4, a.bottom + 60, a.right + 4, a.bottom + 60},
        {"right edge 3 px left of the palette's left", a.left - 40 - 3, a.top, a.left - 40, a.top},
        {"a hidden palette attracts nothing", 600 + 40, 400 + 20, 600 + 40, 400 + 20},
        {"near the screen's corner", -8, 8, 0, 0},
        {"right edge 5 px inside the work area's", wr - 40 - 5, 300, wr - 40, 300},
    };
    for (const Case& c : cases) {
        int16_t x = static_cast<int16_t>(c.x), y = static_cast<int16_t>(c.y);
        PopUp_SnapWindowPos(hidden->WindowId, &x, &y, 40, 30);
        EXPECT_EQ(x, c.ex) << c.what;
        EXPECT_EQ(y, c.ey) << c.what;
    }
    // The dragged palette never snaps to itself.
    int16_t x = static_cast<int16_t>(a.right + 4), y = static_cast<int16_t>(a.top);
    PopUp_SnapWindowPos(anchor->WindowId, &x, &y, 40, 30);
    EXPECT_EQ(x, a.right + 4);
    // The caption drag's names run the same rule.
    RECT r{a.right + 4, a.top + 10, a.right + 44, a.top + 40};
    // The whole rectangle moves and keeps its width: left goes from a.right + 4 to a.right, and
    // right from a.right + 44 to a.right + 40.
    PopUp_SnapRect(hidden->WindowId, &r);
    EXPECT_EQ(r.left, a.right);
    EXPECT_EQ(r.right, a.right + 40);
}

TEST_F(Palettes, EmptyingTheTableDeletesEveryRegisteredPalette) {
    // The palettes are deleted by the call below, so no pointers to them are kept; only the slots
    // and the lookup are checked afterwards.
    Created(Column(100, 3));
    Created(Column(101, 3, 100, 100));
    PopUpTable_DeleteAll();
    EXPECT_EQ(PopUpTable_At(0), nullptr);
    EXPECT_EQ(PopUpTable_At(1), nullptr);
    PopUpClass* p = nullptr;
    EXPECT_EQ(PopUp_FindByMenuId(100, &p), 0);
}

// ---- cells ----

TEST_F(Palettes, ThePopUpMarker) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(40, 40, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 40, 40};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    DeleteObject(white);
    // Drawing is redirected into the memory bitmap, so the marker can be tested without a window.
    // The earlier target is put back before this DC is deleted.
    HDC previous = W2D_SetTargetDC(dc);
    PopUp_DrawChildMarker(0, 30, 24, RGB8(0, 0, 0));
    // d = 3: apex (29, 21), the other corners at (26, 18) and (26, 24).
    EXPECT_EQ(GetPixel(dc, 29, 21) & 0xFFFFFF, RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 27, 21) & 0xFFFFFF, RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 30, 21) & 0xFFFFFF, RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 25, 21) & 0xFFFFFF, RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 28, 17) & 0xFFFFFF, RGB(255, 255, 255));
    W2D_SetTargetDC(previous);
    // The bitmap has to be selected out of the DC before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(Palettes, SkinnedCellsTakeTheirElementTypeAndPressedFace) {
    PopUpClass* column = Created(Column(100, 3, 0, 100));
    PopUp_Command(100, -1, -1, kPopUpOpen);
    // The first argument chooses the face, 0 for released and 1 for pressed; the second is the
    // item.
    column->DrawItem(0, 1);
    EXPECT_EQ(column->LastElementType(), TLB_ITEM_VERT);
    const std::vector<COLORREF> released = Pixels(column);
    column->DrawItem(1, 1);
    EXPECT_EQ(column->LastElementType(), TLB_ITEM_VERT_HI);
    const std::vector<COLORREF> pressed = Pixels(column);
    EXPECT_NE(released, pressed);
    // Without a skin picture the down face is the bitmap of icon + 12000 at (2, 2) + the cell.
    EXPECT_EQ(Pixel(column, 2 + 5, 24 + 2 + 1), RGB(150, 150, 170)) << "pressed ground";
    column->DrawItem(0, 1);
    EXPECT_EQ(Pixel(column, 2 + 5, 24 + 2 + 1), RGB(200, 200, 214)) << "released ground";
    // A non-zero value keeps the cell down even though the released face is asked for in the next
    // call.
    column->SetItemValue(1, 1.0);
    column->DrawItem(0, 1);
    EXPECT_EQ(column->LastElementType(), TLB_ITEM_VERT_HI) << "a cell with a value is down";

    PopUpClass* strip = Created(Column(101, 3, 300, 100));
    // Swapping the counts turns the column into a row, which selects the horizontal element types.
    // The window is not rebuilt, so only the type is checked here and no pixels.
    std::swap(strip->nc, strip->nr);
    strip->DrawItem(0, 0);
    EXPECT_EQ(strip->LastElementType(), TLB_ITEM_HORZ);
    strip->DrawItem(1, 0);
    EXPECT_EQ(strip->LastElementType(), TLB_ITEM_HORZ_HI);
}

TEST_F(Palettes, PlainCellsOutlinesOverlaysAndLinkedIcons) {
    auto* p = new PopUpClass(2, POPUP_ICONS, 0, 1, 100, 100);
    p->SetCellSize(1, 30, 24);
    p->AddItem({1, "", "", ""});
    p->AddItem({400, "", "", ""});
    p->SetMenuId(60);
    ASSERT_TRUE(p->Create(-1));
    PopUp_Command(60, -1, -1, kPopUpOpen);
    PumpAllPending();
    // Icon 1: only the outline on the background.
    EXPECT_EQ(Pixel(p, 0, 0), RGB(0, 0, 0));
    // The cell is 30 x 24, so (29, 23) is the last pixel of its outline; the second cell starts at
    // x 30.
    EXPECT_EQ(Pixel(p, 29, 23), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(p, 10, 10), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(p, 30 + 10, 1), RGB(200, 200, 214)) << "icon 400 drawn";

    // Pressed: display class 8 lays the sunken frame over the cell, class 1 inverts it.
    p->DrawItem(1, 0);
    EXPECT_EQ(Pixel(p, 12, 12), RGB(128, 128, 128)) << "white AND the grey face";
    // The released face is drawn again first, so that the inversion starts from a white cell with
    // a black outline.
    p->DrawItem(0, 0);
    screenDevice_.colourBits = 1;
    p->DrawItem(1, 0);
    EXPECT_EQ(Pixel(p, 12, 12), RGB(0, 0, 0)) << "white inverted";
    EXPECT_EQ(Pixel(p, 0, 0), RGB(255, 255, 255)) << "the outline inverted";

    // A linked cell shows the current icon of the open pop-up attached to it, and a marker.
    screenDevice_.colourBits = 8;
    auto* child = new PopUpClass(2, POPUP_ICONS, 0, 1, 300, 100);
    child->SetCellSize(1, 30, 24);
    child->AddItem({506, "", "", ""});
    child->AddItem({501, "", "", ""});
    // The child takes menu id 61 here, and the link set below uses the same number to find it.
    child->AttachToParent(60, 0, 61);
    ASSERT_TRUE(child->Create(-1));
    p->SetItemLink(0, 61);
    p->DrawItem(0, 0);
    const std::vector<COLORREF> noCurrent = Pixels(p);
    EXPECT_EQ(Pixel(p, 10, 10), RGB(255, 255, 255)) << "no current item yet: its own (empty) icon";
    child->SetCurrentItem(1);
    p->DrawItem(0, 0);
    EXPECT_EQ(Pixel(p, 10, 1), RGB(200, 200, 214)) << "icon 501 shown";
    EXPECT_EQ(Pixel(p, 29, 21), RGB(0, 0, 0)) << "the black marker";
}

TEST_F(Palettes, TextRows) {
    // A language table with the on and off texts.
    IString* savedTable = gIString;
    IString table;
    // Blank entries are appended until the next free place is kTextOn, so the On text lands there
    // and the Off text directly after it.
    while (table.AppendEntry("") < kTextOn - 1) {
    }
    table.AppendEntry("  On");
    table.AppendEntry("  Off");
    gIString = &table;
    auto* list = new PopUpClass(3, POPUP_STRS, 0, 0, 100, 100);
    list->AddStringItem({"", 2.5, "", "", ""});
    list->AddStringItem({"Half", 0.5, "", "", ""});
    list->AddStringItem({"Grid", 1.0, "", "", ""});
    // In a text list the icon slot says how the value is written. A number row shows 2.5 as 2.500;
    // an on/off row adds the On text for 1.0 and the Off text for 0.0, and any other value, such
    // as 0.5, leaves the label alone.
    list->Icons[0] = kRowNumber;
    list->Icons[1] = kRowOnOff;
    list->Icons[2] = kRowOnOff;
    list->SetMenuId(114);
    ASSERT_TRUE(list->Create(-1));
    PopUp_Command(114, -1, -1, kPopUpOpen);
    PumpAllPending();
    EXPECT_EQ(Pixel(list, 3, 3), RGB(217, 217, 243)) << "lavender rows";

    // The texts drawn are those of a plain text out at x 7.
    auto picture = [&](const std::string& text, int row) {
        HDC dc = GetDC(Window(list));
        RECT all{0, row * 16, 100, row * 16 + 16};
        HBRUSH b = CreateSolidBrush(RGB(217, 217, 243));
        FillRect(dc, &all, b);
        DeleteObject(b);
        ReleaseDC(Window(list), dc);
        SelectDrawWindow(list->WindowId, 0);
        W2D_SelectFont(0, 10, 0);
        const RGB8 black(0, 0, 0);
        W2D_SetColor(&black);
        W2D_TextOut(7, static_cast<int16_t>(row * 16 + 14), text.c_str());
        std::vector<COLORREF> out;
        for (int y = row * 16; y < row * 16 + 16; ++y)
            for (int x = 0; x < 100; ++x)
                out.push_back(Pixel(list, x, y));
        return out;
    };
    // Redraws the row through the palette before reading it, which also covers whatever picture()
    // left there. Each result is a copy, so taking it first and painting the reference afterwards
    // is fine.
    auto row = [&](int item) {
        list->DrawItem(0, static_cast<int16_t>(item));
        std::vector<COLORREF> out;
        for (int y = item * 16; y < item * 16 + 16; ++y)
            for (int x = 0; x < 100; ++x)
                out.push_back(Pixel(list, x, y));
        return out;
    };
    const std::vector<COLORREF> number = row(0);
    EXPECT_EQ(number, picture("  2.500", 0));
    const std::vector<COLORREF> half = row(1);
    EXPECT_EQ(half, picture("Half", 1)) << "neither on nor off";
    const std::vector<COLORREF> grid = row(2);
    EXPECT_EQ(grid, picture("Grid  On", 2));
    list->SetItemValue(2, 0.0);
    const std::vector<COLORREF> off = row(2);
    EXPECT_EQ(off, picture("Grid  Off", 2));
    // Makes sure the comparison can tell the texts apart; two blank rows would otherwise match as
    // well.
    EXPECT_NE(off, grid);
    // The table is a local object, so the global pointer must be moved off it before this function
    // ends.
    gIString = savedTable;
}

}  // namespace
}  // namespace zdtest
