// The pen weight table, the default pen and fill with their start-up loading, the queries of the
// pen and fill in effect, the Patterns pop-up and the Pen Color and Fill Color pop-ups.
#include "dialogs/palettes/cross_hatch_dlg.h"
#include "dialogs/palettes/palette_dialogs.h"
#include "document/selection/select_set.h"
#include "drafting/hatch_class.h"
#include "menus/menu_states.h"
#include "drafting/hatch_pattern.h"
#include "app/shell_fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/menu_bars.h"
#include "app/menu_dispatch.h"
#include "app/menu_pen.h"
#include "app/menu_table_check.h"
#include "app/ui_document_events.h"
#include "base/document_units.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "base/named_color_table.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "curves/line_class.h"
#include "display/render_options.h"
#include "document/apply_pen.h"
#include "document/document_events.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "drafting/aux_view_class.h"
#include "drafting/line_pattern_table.h"
#include "drafting/pen_style_table.h"
#include "drafting/poly_class.h"
#include "entities/group_class.h"
#include "entities/text_class.h"
#include "menus/menu_bar.h"
#include "menus/pen_color_popups.h"
#include "menus/pen_commands.h"
#include "menus/pen_defaults.h"
#include "menus/pen_menu_commands.h"
#include "menus/pen_styles_dlg.h"
#include "toolkit/dropdown_controls.h"
#include "menus/pen_weights.h"
#include "menus/popup_class.h"
#include "menus/popup_click.h"
#include "menus/popup_table.h"
#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "shell/gdi_wrappers.h"
#include "shell/small_caption.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "solids/solid_class.h"
#include "toolkit/dialog_class.h"

namespace zdtest {
namespace {

using namespace w32;

// SetUp appends T(1) to T(6000) in order to a fresh language table, so entry n reads "Tn". A test
// that expects T(943) thus checks which string number the code asked for, whatever the wording.
// The highest number used in the tests is 5341, which the 6000 entries cover.
std::string T(uint32_t id) { return "T" + std::to_string(id); }

// A log appender that keeps the text of each record in a vector it only borrows: the fixture owns
// log_, and Count searches it.
class LineCollector : public Log::IAppender {
public:
    explicit LineCollector(std::vector<std::string>* lines) : lines_(lines) {}
    void SetLevel(int32_t) override {}
    // The formatter is passed over on purpose: the bare record text is stored, so a search for a
    // message does not depend on time stamps or on the layout of a line.
    void Append(Log::IFormatter&, const LogRecord& record) override { lines_->push_back(record.text); }

private:
    std::vector<std::string>* lines_;
};

// Binary mode keeps line ends as they are on disk, so two readings can be compared byte for byte.
// A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A frame with a document, the display settings, the preferences store, the named colour table
// (its palette file in the test folder), the language "T<n>" and the document events of the
// interface.
class PenTest : public ShellTest {
protected:
    // Builds the global state the pen code reads, on top of the frame of ShellTest. The globals
    // set here outlive a test object, so what is added here needs its counterpart in TearDown, or
    // the next test starts from leftovers.
    void SetUp() override {
        ShellTest::SetUp();
        MakeFrame();
        // The options in use are put aside, not deleted. TearDown deletes the fixture's own object
        // and puts this pointer back, so the two steps must stay a pair.
        savedOptions_ = gRenderOptions;
        gRenderOptions = new RenderOptions();
        // The store is made only when none exists, and ownStore_ remembers it. TearDown deletes it
        // on that flag alone, so a store that was there before the test survives it.
        if (!gPrefsStore) {
            gPrefsStore = new PrefsStore();
            ownStore_ = true;
        }
        // The table in use is unloaded before the pointer is overwritten with the new one. The
        // loop then counts from 1, because string numbers start at 1: appending from 0 would shift
        // each text by one.
        IString_UnloadTable();
        gIString = new IString();
        for (int n = 1; n <= 6000; ++n)
            gIString->AppendEntry(T(static_cast<uint32_t>(n)).c_str());
        LogManager::Instance().AddSink(new Log::Sink(new LineCollector(&log_), new Log::LineFormatter));
        // The path comes before the creation of the table, so that the table works with a file of
        // the test folder from its first moment. The editing tests look for this same RGB.txt to
        // tell whether a palette was written.
        NamedColorTable::SetPalettePath(dir.file("RGB.txt"));
        NamedColorTable_Create();
        EntityDefaults_Reset();
        PenStyleTable::Reset();
        LinePattern_Reset();
        // Twelve patterns P0 to P11 whose first dash runs from 0.1 to 1.2, so no two are alike.
        // LinePattern_Reset leaves one entry, the solid line, so P0 has index 1 and stands at item
        // 2 of the pattern menu, and the table holds 13 entries.
        for (int i = 0; i < 12; ++i) {
            const double dashes[2] = {0.1 * (i + 1), 0.05};
            LinePattern_Add(("P" + std::to_string(i)).c_str(), "- -", 2, dashes);
        }
        DocEvents_Install(&UiDocEvents());
        SetBitmapFolder(zdtest::SourceDir() + "/data/bitmaps");
        W2D_LoadPatterns();
        // The application window needs a record of the window table first. Both are checked
        // together, as a test body without this window would fail later in places that say nothing
        // about the cause.
        WindowRecord* first = WindowTable_AddRecord(WINDOW_KIND_TIP);
        ASSERT_TRUE(first && Win_CreateAppWindow(first));
        // Messages left from the creation of the windows are handled now, and what they logged is
        // thrown away, so that Count sees the lines of the test body alone.
        PumpAllPending();
        log_.clear();
    }
    // Undoes SetUp roughly from the end to the start: the pop-ups go first, while the patterns,
    // bitmaps and colour table they draw with still exist, and the frame of ShellTest goes last.
    void TearDown() override {
        for (int16_t id : {kFillColorPopUp, kPenColorPopUp, kPatternsPopUp}) {
            PopUpClass* p = nullptr;
            // A test need not have made the pop-ups, so both the answer and the pointer are
            // checked. The window is destroyed before the object that it belongs to is deleted.
            if (PopUp_FindByMenuId(id, &p) && p) {
                p->DestroyWindow();
                delete p;
            }
        }
        // The busy flag is global. A test that stops between setting and clearing it would
        // otherwise make the next test's colour presses be refused.
        PEN_SetColorBusy(0);
        DocEvents_Install(nullptr);
        W2D_FreePatterns();
        SetBitmapFolder(std::string());
        NamedColorTable_Delete();
        NamedColorTable::SetPalettePath(std::string());
        PenStyleTable::Reset();
        EntityDefaults_Reset();
        LinePattern_Reset();
        delete gRenderOptions;
        gRenderOptions = savedOptions_;
        if (ownStore_) {
            delete gPrefsStore;
            gPrefsStore = nullptr;
        }
        ShellTest::TearDown();
    }

    bool Logged(const std::string& text) const { return Count(text) > 0; }
    // Counts log lines that contain the text, not occurrences: a line that holds it twice adds
    // one. The text may stand anywhere in the line, so a short search text can match more than
    // intended.
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& line : log_)
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    // The held ini documents are dropped before the file is replaced, so that the next IniFile on
    // this path reads the new text and not a document kept from an earlier step. Tests that run
    // several cases in one body depend on it.
    static void WritePrefs(const std::string& text) {
        ResetIniFileDocuments();
        Put(PEN_PrefsPath(), text);
    }
    static std::string Prefs() { return ReadBytes(PEN_PrefsPath()); }
    static std::string PrefsKey(const char* section, const char* key) {
        ResetIniFileDocuments();
        IniFile ini(PEN_PrefsPath(), false);
        bool missing = false;
        std::string value = ini.GetString(section, key, std::string("<none>"), &missing);
        return value;
    }

    // Puts the entity into the active document's list and marks it. In these tests "selected"
    // means highlighted, which the pen commands go by; the hatch tests use gSelect besides. The
    // type of the argument is kept in the result, so callers can go on to the fields of the class.
    template <class E>
    E* Add(E* e, bool selected) {
        DocEntities()->Add(e);
        e->SetHighlighted(selected ? 1 : 0);
        return e;
    }
    // The diagonal from (0,0) to (1,1). The hatch test later closes exactly this line into a
    // triangle with two more, so its end points matter there.
    LineClass* Line(bool selected) {
        return Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 0)), selected);
    }
    // A right triangle with legs of length 1 and its own x and y axes. Pattern 0 means no fill, so
    // a polygon made without the second argument is an unfilled one.
    PolyClass* Polygon(bool selected, uint8_t pattern = 0) {
        const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
        PolyClass* p = Add(new PolyClass(pts, 3, Pt3D(1, 0, 0), Pt3D(0, 1, 0)), selected);
        p->FillPattern = pattern;
        return p;
    }
    // A null result stands for a pop-up that does not exist at the moment; tests check for it
    // before they use the pointer.
    static PopUpClass* PopUp(int16_t id) {
        PopUpClass* p = nullptr;
        PopUp_FindByMenuId(id, &p);
        return p;
    }
    static std::string Title(PopUpClass* p) {
        char title[128] = {};
        GetWindowTextA(Win_GetAppWindow(p->WindowId), title, sizeof title);
        return title;
    }
    // A document without an undo list gives -1, which differs from the 0 of an empty list. Tests
    // take the count before a command and compare with that plus one, so its absolute value does
    // not matter.
    static int32_t UndoCount() { return DocUndo() ? DocUndo()->CountUndo() : -1; }

    std::vector<std::string> log_;
    RenderOptions* savedOptions_ = nullptr;
    bool ownStore_ = false;
};

// ---- the pen weight table ----

TEST_F(PenTest, WeightsComeFromTheSectionOfTheDocumentsUnitSystem) {
    struct Case {
        const char* what;
        int16_t unit;
        const char* prefs;
        std::vector<std::pair<std::string, float>> expected;
    };
    // The table keeps inches: 0.035 cm becomes 0.035 / 2.54 = 0.01378 and 0.18 mm becomes 0.18 /
    // 25.4 = 0.00709. With no usable key, the eight built-in widths of the unit system step in.
    // With some usable keys the others are skipped without a gap: of x, y, z and w, only y and w
    // count and get ids 1 and 2.
    const Case cases[] = {
        {"centimetres read MetricPens", kUnitCentimeters,
         "[MetricPens]\nthin=0.035\n[ImperialPens]\nwide=0.5\n", {{"thin", 0.035f / 2.54f}}},
        {"inches read ImperialPens", kUnitInches,
         "[MetricPens]\nthin=0.035\n[ImperialPens]\nwide=0.5\n", {{"wide", 0.5f}}},
        {"inches without the section: built-ins", kUnitInches, "[MetricPens]\nthin=0.035\n",
         {{"0.002\"", 0.002f}, {"0.005", 0.005f}, {"0.010", 0.010f}, {"0.016", 0.016f},
          {"0.020", 0.020f}, {"0.032", 0.032f}, {"0.040", 0.040f}, {"0.050", 0.050f}}},
        {"zero, negative and unreadable values: built-ins", kUnitMillimeters,
         "[MetricPens]\na=0\nb=-1\nc=abc\nd=nan\n",
         {{"0.18mm", 0.18f / 25.4f}, {"0.25", 0.25f / 25.4f}, {"0.35", 0.35f / 25.4f},
          {"0.50", 0.50f / 25.4f}, {"0.70", 0.70f / 25.4f}, {"1.00", 1.00f / 25.4f},
          {"1.40", 1.40f / 25.4f}, {"2.00", 2.00f / 25.4f}}},
        {"unusable keys take no place", kUnitInches, "[ImperialPens]\nx=0\ny=0.01\nz=-2\nw=0.02\n",
         {{"y", 0.01f}, {"w", 0.02f}}},
    };
    for (const Case& c : cases) {
        // The unit system is set before the load, because it decides which of the two sections is
        // read and which built-in list replaces it.
        gPrefsStore->UnitGroup()->SetUnitType(c.unit);
        WritePrefs(c.prefs);
        {
            IniFile ini(PEN_PrefsPath(), false);
            PEN_LoadWeights(ini);
        }
        const PenWeightEntry* table = PEN_WeightTable();
        // The loop runs over the whole table and not just the expected entries. The fourth case
        // fills eight places and the fifth only two, so entries 3 to 8 must have been cleared by
        // the second load.
        for (int i = 0; i < PEN_MAX_WTS; ++i) {
            if (i < static_cast<int>(c.expected.size())) {
                EXPECT_EQ(table[i].id, i + 1) << c.what;
                EXPECT_EQ(std::string(table[i].name), c.expected[i].first) << c.what;
                EXPECT_NEAR(table[i].width, c.expected[i].second, 1e-6) << c.what << " " << i;
            } else {
                EXPECT_EQ(table[i].id, 0) << c.what << " entry " << i << " stays free";
                EXPECT_EQ(table[i].name[0], 0) << c.what;
                EXPECT_EQ(table[i].width, 0.0f) << c.what;
            }
        }
    }
    // These two lines look at the table left by the last case, where id 2 is w=0.02 and id 5 is
    // free. A case added at the end of the list would change them.
    EXPECT_NEAR(PEN_GetWeightValue(2), 0.02f, 1e-7);
    EXPECT_EQ(PEN_GetWeightValue(5), 0.0f) << "an id not in the table";
}

TEST_F(PenTest, AFullTableTakesEightKeysLogsOnceAndCutsLongNames) {
    gPrefsStore->UnitGroup()->SetUnitType(kUnitInches);
    // 70 characters for a name field that keeps 63 and the terminator. The rest of the name is
    // dropped, while its width still takes the first place.
    const std::string longName(70, 'n');
    std::string prefs = "[ImperialPens]\n" + longName + "=0.001\n";
    // With the long name this makes nine keys for eight places: ids 2 to 8 go to w2 to w8, and w9
    // finds the table full. It is left out with one logged line that holds the text of the failed
    // condition.
    for (int i = 2; i <= 9; ++i)
        prefs += "w" + std::to_string(i) + "=0.00" + std::to_string(i) + "\n";
    WritePrefs(prefs);
    {
        IniFile ini(PEN_PrefsPath(), false);
        PEN_LoadWeights(ini);
    }
    const PenWeightEntry* table = PEN_WeightTable();
    EXPECT_EQ(std::string(table[0].name), longName.substr(0, 63));
    EXPECT_EQ(std::string(table[7].name), "w8");
    EXPECT_EQ(PEN_FindWeight(9), nullptr) << "the ninth key changes nothing";
    EXPECT_EQ(Count("Cnt < PEN_MAX_WTS"), 1);
}

TEST_F(PenTest, WeightNamesWidthsAndTheWeightMenu) {
    gPrefsStore->UnitGroup()->SetUnitType(kUnitInches);
    // An empty file has no section, so the built-in inch widths are loaded: id 1 is named 0.002"
    // and id 3 is 0.010.
    WritePrefs("");
    {
        IniFile ini(PEN_PrefsPath(), false);
        PEN_LoadWeights(ini);
    }
    // The buffer is filled with z and has 8 places, but the call is told 4. Three characters and
    // the terminator fit, so "0.010" comes out as "0.0".
    char buffer[8] = "zzzzzzz";
    EXPECT_EQ(PEN_GetWeightName(3, buffer, 4), buffer);
    EXPECT_STREQ(buffer, "0.0");
    // Without a buffer the call answers with the name itself, or null for an id that the table
    // does not hold.
    EXPECT_EQ(PEN_GetWeightName(9, nullptr, 0), nullptr);
    EXPECT_STREQ(PEN_GetWeightName(1, nullptr, 0), "0.002\"");

    struct WidthCase {
        int16_t id;
        float w;
        bool expected;
    };
    // The comparison allows a small distance: 0.00209 lies 0.00009 from 0.002 and matches, 0.0022
    // lies 0.0002 away and does not. The sign counts, so -0.002 fails, and id 9 answers false even
    // for width 0, because a missing entry has no width to compare.
    const WidthCase widths[] = {{1, 0.002f, true},   {1, 0.00209f, true}, {1, 0.0019101f, true},
                                {1, 0.0022f, false}, {1, -0.002f, false}, {9, 0.0f, false}};
    for (const WidthCase& c : widths)
        EXPECT_EQ(PEN_WeightHasWidth(c.id, c.w), c.expected) << c.id << " " << c.w;

    // The dimension menu's weight submenu: items 1 .. n take the n names, later items keep theirs.
    gPrefsStore->UnitGroup()->SetUnitType(kUnitMillimeters);
    // "tiny" is 0.002 / 25.4 = 0.0000787 inch. That is above zero, so the key gets its place and
    // value, yet it is so thin that the name query treats the entry as having no width.
    WritePrefs("[MetricPens]\nfine=0.1\nmid=0.3\ntiny=0.002\nwide=1\n");
    {
        IniFile ini(PEN_PrefsPath(), false);
        PEN_LoadWeights(ini);
    }
    EXPECT_EQ(PEN_GetWeightName(3, nullptr, 0), nullptr) << "0.002 mm counts as width 0";
    EXPECT_GT(PEN_GetWeightValue(3), 0.0f);
    // The test puts up its own main bar with one menu whose items have known texts, so a renamed
    // item can be told from one left alone. The global pointer is cleared after the bar is
    // deleted, as other code reads it.
    gMainMenuBar = new qenMenuBar(1);
    auto* menu = new qenMenu("Weight", 185);
    // An item's command id is menu * 256 + item: item 3 of menu 185 is 185 * 256 + 3 = 47363. The
    // menu commands and FindItem in the tests below use the same rule.
    for (int n = 1; n <= 10; ++n)
        menu->AppendItem(new qenMenuItem(("old" + std::to_string(n)).c_str(), 185 * 256 + n, 0, 0,
                                         nullptr, 185, n));
    gMainMenuBar->GetMenuList()->AppendSubmenu(menu);
    // Item 1 takes the name of weight 1 and so on until an entry has no name. Entry 3 has none
    // here, so the filling ends there, and "wide" in entry 4 does not reach its item, which still
    // reads old4.
    PEN_FillWeightMenu(185, 1);
    EXPECT_EQ(qenMenuBar::ItemText(185, 1), "fine");
    EXPECT_EQ(qenMenuBar::ItemText(185, 2), "mid");
    EXPECT_EQ(qenMenuBar::ItemText(185, 3), "old3") << "the nameless entry stops the renaming";
    EXPECT_EQ(qenMenuBar::ItemText(185, 4), "old4");
    delete gMainMenuBar;
    gMainMenuBar = nullptr;
}

// ---- the defaults at start-up ----

TEST_F(PenTest, StartUpReadsTheDefaultPenAndFill) {
    gPrefsStore->ColorGroup();  // the foreground colour of the colour preferences
    // The expected fallback: a start-up without a pen section takes the foreground of the colour
    // preferences for the pen, and the fill follows the pen.
    const RGB8 foreground = *gPrefsStore->ColorGroup()->GetForeground();
    PenStyle style;
    style.color = RGB8(0, 0, 255);
    // A negative weight is a width of the weight table with its sign turned, as the weight menu
    // stores -PEN_GetWeightValue(3) for item 3. Positive weights come from the fixed sizes and
    // from typed ones.
    style.weight = -0.01f;
    style.pattern = 3;
    style.scale = 2.0f;
    PenStyle other;
    other.color = RGB8(9, 9, 9);
    // The unlike style goes in first and takes number 1, so the matching pen has to find number 2.
    // With one style in the table, a search that just answers the first entry would pass too.
    PenStyleTable::AddStyle(other);
    PenStyleTable::AddStyle(style);
    struct Case {
        const char* what;
        const char* prefs;
        RGB8 pen, fill;
        uint8_t styleIndex, pattern, fillPattern;
        float weight, scale, arrowLength;
    };
    // Two rules run through the cases. A fill without a colour of its own takes the pen's colour,
    // and a pen whose values equal a style takes the style's number. In the bad-value case each
    // key is judged alone: pattern 60, scale -1, weight inf and length 0 are passed over, while
    // the colour of the same section is still taken.
    const Case cases[] = {
        {"red pen, no fill section", "[DefaultPen]\nPenColor=255,0,0\n", RGB8(255, 0, 0),
         RGB8(255, 0, 0), 0, 0, 0, 1.0f, 1.0f, 0.25f},
        {"no pen section", "", foreground, foreground, 0, 0, 0, 1.0f, 1.0f, 0.25f},
        {"a pen equal to style 2",
         "[DefaultPen]\nPenColor=0,0,255\nPenWeight=-0.01\nPenPattern=3\nPenPatScale=2\n",
         RGB8(0, 0, 255), RGB8(0, 0, 255), 2, 3, 0, -0.01f, 2.0f, 0.25f},
        {"bad values keep the current ones",
         "[DefaultPen]\nPenColor=0,255,0\nPenPattern=60\nPenPatScale=-1\nPenWeight=inf\n"
         "PenArrowLength=0\nPenArrowStartStyle=12\n[DefaultFill]\nFillColor=0,0,0\nFillPattern=40\n",
         RGB8(0, 255, 0), RGB8(0, 0, 0), 0, 0, 0, 1.0f, 1.0f, 0.25f},
        {"arrows and fill",
         "[DefaultPen]\nPenColor=0,0,0\nPenArrowLength=0.5\nPenArrowStartStyle=4\n"
         "PenArrowEndShow=TRUE\n[DefaultFill]\nFillPattern=12\n",
         RGB8(0, 0, 0), RGB8(0, 0, 0), 0, 0, 12, 1.0f, 1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        // The defaults go back to their first values, because a refused key keeps the current one:
        // without this a case would show the values of the case before it.
        EntityDefaults_Reset();
        for (int16_t id : {kFillColorPopUp, kPenColorPopUp, kPatternsPopUp})
            if (PopUpClass* p = PopUp(id)) {
                // The pop-ups of the last case are removed, so those found after the load are the
                // ones this start-up made, with the cell that belongs to this fill pattern.
                p->DestroyWindow();
                delete p;
            }
        WritePrefs(c.prefs);
        PEN_LoadDefaults();
        const dsLineFont& pen = gEntityDefaults.pen;
        EXPECT_TRUE(pen.GetColor().Equals(c.pen)) << c.what;
        EXPECT_TRUE(gEntityDefaults.fillColor.Equals(c.fill)) << c.what;
        EXPECT_EQ(pen.GetStyleIndex(), c.styleIndex) << c.what;
        EXPECT_EQ(pen.GetPattern(), c.pattern) << c.what;
        EXPECT_EQ(pen.GetWeight(), c.weight) << c.what;
        EXPECT_EQ(pen.GetScale(), c.scale) << c.what;
        EXPECT_EQ(pen.GetArrowLength(), c.arrowLength) << c.what;
        EXPECT_EQ(gEntityDefaults.fillPattern, c.fillPattern) << c.what;
        // fillOn has no key of its own in these cases; it is 1 exactly when the loaded pattern is
        // not 0.
        EXPECT_EQ(gEntityDefaults.fillOn, c.fillPattern != 0 ? 1 : 0) << c.what;
        ASSERT_NE(PopUp(kPatternsPopUp), nullptr);
        EXPECT_EQ(PopUp(kPatternsPopUp)->GetCurrentItem(), c.fillPattern) << c.what;
        // The current layer's pen is the default pen.
        LayerItem* layer = DocLayers()->GetLayerItem(DocLayers()->GetCurrentLayer());
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->pen.GetColor().Equals(pen.GetColor())) << c.what;
        EXPECT_EQ(layer->pen.GetStyleIndex(), pen.GetStyleIndex()) << c.what;
    }
    // After the loop the defaults are those of the last case, so the "arrows and fill" case has to
    // stay at the end: it supplies start style 4 and the shown end arrow.
    EXPECT_EQ(gEntityDefaults.pen.GetArrowStart(), 4);
    EXPECT_EQ(gEntityDefaults.pen.GetArrowEndFlag(), 1);
    ASSERT_NE(PopUp(kPenColorPopUp), nullptr);
    ASSERT_NE(PopUp(kFillColorPopUp), nullptr);
}

// ---- queries ----

TEST_F(PenTest, ThePenAndFillInEffect) {
    // The flag starts at -1, a value the query does not give, so an answer that is left unset
    // shows. 1 means that the defaults are in effect, 0 that an entity supplied the pen.
    int16_t flag = -1;
    EXPECT_EQ(PEN_GetCurrentPen(&flag), &gEntityDefaults.pen);
    EXPECT_EQ(flag, 1);
    LineClass* hidden = Line(true);
    // Highlighted but deleted: the search has to pass over this line as well as the next,
    // unselected one, and stop at the polygon behind them.
    hidden->Header.deleted = 2;
    Line(false);
    PolyClass* a = Polygon(true, 12);
    a->FillColor = RGB8(1, 2, 3);
    // The result points to the polygon's own pen and is no copy, which is why addresses are
    // compared. A caller that writes through it changes the entity.
    EXPECT_EQ(PEN_GetCurrentPen(&flag), &a->Header.lineStyle) << "deleted entities do not count";
    EXPECT_EQ(flag, 0);
    RGB8 colour;
    uint8_t pattern = 0;
    uint32_t differs = 0;
    PEN_GetFillAttributes(&colour, &pattern, &flag, &differs);
    EXPECT_EQ(pattern, 12);
    EXPECT_TRUE(colour.Equals(RGB8(1, 2, 3)));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(differs, 0u);
    // The second polygon has the same colour but another pattern, so exactly one bit may be set.
    // The values still come from the first selected polygon; the bits merely tell that the others
    // do not agree.
    PolyClass* b = Polygon(true, 5);
    b->FillColor = RGB8(1, 2, 3);
    PEN_GetFillAttributes(&colour, &pattern, &flag, &differs);
    EXPECT_EQ(pattern, 12) << "the first polygon's fill";
    EXPECT_EQ(differs, kDiffersFillPattern);
    a->SetHighlighted(0);
    b->SetHighlighted(0);
    gEntityDefaults.fillPattern = 7;
    // The place for the difference bits may be null when the caller does not need them. With
    // nothing selected the pattern comes from the defaults and the flag is 1 again.
    PEN_GetFillAttributes(&colour, &pattern, &flag, nullptr);
    EXPECT_EQ(pattern, 7);
    EXPECT_EQ(flag, 1);
}

// ---- the Patterns pop-up ----

TEST_F(PenTest, ThePatternsPopUpShowsAndAppliesTheFillPattern) {
    WritePrefs("[DefaultFill]\nFillPattern=3\n");
    PEN_LoadDefaults();
    PopUpClass* p = PopUp(kPatternsPopUp);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->WindowKind, 3);
    EXPECT_EQ(p->GetNumItems(), 40);
    EXPECT_EQ(p->GetWidth(), 100);
    EXPECT_EQ(p->GetHeight(), 136);
    // Opening makes the pop-up take its cell and title from the fill in effect: cell 3 is the
    // default's pattern, and T(3981) is the title while the default is shown. With a polygon
    // selected the title becomes T(3982).
    PopUp_Command(kPatternsPopUp, -1, -1, kPopUpOpen);
    EXPECT_EQ(p->GetCurrentItem(), 3);
    EXPECT_EQ(Title(p), T(3981));
    // Cells 0 and 39 stay empty: white inside; a pattern cell is not.
    const plat::Image shown = ui::SnapshotClient(Win_GetAppWindow(p->WindowId));
    // When this variable is set, its value starts the file name of a saved picture of the pop-up,
    // for looking at a failure by eye. It changes nothing in the checks.
    if (const char* out = std::getenv("ZD_PEN_DEBUG"))
        shown.SavePng(std::string(out) + ".patterns.png");
    // Counts white pixels in the inner 16 x 13 pixels of a cell, 2 pixels in from its corner, so
    // that grid lines and the frame of the current cell stay out. An empty cell gives 16 * 13 =
    // 208; a cell with a pattern must give less.
    auto inside = [&](int cell) {
        int16_t x = 0, y = 0;
        p->GetItemPos(static_cast<int16_t>(cell), &x, &y);
        int white = 0;
        for (int yy = y + 2; yy < y + 15; ++yy)
            for (int xx = x + 2; xx < x + 18; ++xx)
                white += shown.Pixel(xx, yy) == plat::Argb(255, 255, 255) ? 1 : 0;
        return white;
    };
    EXPECT_EQ(inside(0), 16 * 13);
    EXPECT_EQ(inside(39), 16 * 13);
    EXPECT_LT(inside(2), 16 * 13);

    PolyClass* a = Polygon(true, 12);
    PolyClass* b = Polygon(true, 4);
    LineClass* line = Line(true);
    // A plain redraw also takes over the selection: the cell moves to 12, the pattern of the first
    // selected polygon, although the second one has 4.
    p->Draw(0, -1, -1);
    EXPECT_EQ(p->GetCurrentItem(), 12);
    EXPECT_EQ(Title(p), T(3982));

    // A choice with two polygons and a line selected: both polygons, one undo step.
    const std::string prefsBefore = Prefs();
    const int32_t undoBefore = UndoCount();
    // Setting the cell and calling the press handler stands for a click on cell 20. The handler
    // applies the current cell of the pop-up, so the cell has to be set first.
    p->SetCurrentItem(20);
    PEN_PatternsPress(p, 1);
    EXPECT_EQ(a->FillPattern, 20);
    EXPECT_EQ(b->FillPattern, 20);
    EXPECT_EQ(UndoCount(), undoBefore + 1);
    EXPECT_EQ(gEntityDefaults.fillPattern, 3) << "the default is left alone";
    EXPECT_EQ(Prefs(), prefsBefore);
    DocUndo()->PerformUndo(0);
    EXPECT_EQ(a->FillPattern, 12);
    EXPECT_EQ(b->FillPattern, 4);

    // Only lines selected: the default takes the pattern and is written.
    a->SetHighlighted(0);
    b->SetHighlighted(0);
    const int32_t undoLines = UndoCount();
    p->SetCurrentItem(27);
    PEN_PatternsPress(p, 1);
    EXPECT_EQ(gEntityDefaults.fillPattern, 27);
    EXPECT_EQ(gEntityDefaults.fillOn, 1);
    EXPECT_EQ(p->GetCurrentItem(), 27);
    EXPECT_EQ(PrefsKey("DefaultFill", "FillPattern"), "27");
    // Lines take no fill, so no entity is changed and no step is recorded. The default still
    // changes, and its key is written at once.
    EXPECT_EQ(UndoCount(), undoLines) << "nothing changed, no undo step";
    EXPECT_EQ(a->FillPattern, 12);
    (void)line;

    // Driven as a pop-out, a press only moves the frame; the end applies the current cell once.
    p->InPopOut = 1;
    p->SetCurrentItem(9);
    PEN_PatternsPress(p, 1);
    EXPECT_EQ(gEntityDefaults.fillPattern, 27);
    // The press above left the default at 27. With the flag cleared, the close command applies
    // cell 9, the cell that was current when the pop-out ended.
    p->InPopOut = 0;
    PopUp_Command(kPatternsPopUp, -1, -1, kPopUpClose);
    EXPECT_EQ(gEntityDefaults.fillPattern, 9);
}

// ---- the colour pop-ups ----

TEST_F(PenTest, TheColourPopUpsLayoutTitlesAndSizes) {
    WritePrefs("[DefaultPen]\nPenColor=10,200,250\n");
    PEN_LoadDefaults();
    PopUpClass* pen = PopUp(kPenColorPopUp);
    PopUpClass* fill = PopUp(kFillColorPopUp);
    ASSERT_TRUE(pen && fill);
    EXPECT_EQ(pen->WindowKind, 6);
    EXPECT_EQ(pen->GetNumItems(), 256);
    EXPECT_EQ(pen->GetWidth(), 145);
    EXPECT_EQ(pen->GetHeight(), 169);
    PopUp_Command(kPenColorPopUp, -1, -1, kPopUpOpen);
    EXPECT_EQ(pen->GetCurrentItem(), -1) << "a colour without a name has no cell";
    EXPECT_EQ(Title(pen), T(3539));

    // A selected polygon filled with named colour 40.
    PolyClass* poly = Polygon(true);
    // The colour is taken from entry 40 of the named table. Cells and table entries share their
    // numbers, so the pop-up has to find cell 40 from the colour alone.
    poly->FillColor = gNamedColorTable->GetColor(40);
    PopUp_Command(kFillColorPopUp, -1, -1, kPopUpOpen);
    EXPECT_EQ(fill->GetCurrentItem(), 40);
    EXPECT_EQ(Title(fill), T(3542));

    // The size button cycles through four sizes.
    const std::pair<int, int> sizes[] = {{77, 101}, {113, 137}, {145, 169}, {145, 169}};
    for (const auto& [w, h] : sizes) {
        // 1025 is the size button's control number, sent as the window would receive it from a
        // real button press.
        SendMessageA(Win_GetAppWindow(pen->WindowId), WM_COMMAND, 1025, 0);
        EXPECT_EQ(pen->GetWidth(), w);
        EXPECT_EQ(pen->GetHeight(), h);
        // The size kept in the object and the real client area are checked separately, because a
        // change of size has to move both. The cells and the strip are placed by the stored size.
        RECT client;
        GetClientRect(Win_GetAppWindow(pen->WindowId), &client);
        EXPECT_EQ(client.right, w);
        EXPECT_EQ(client.bottom, h);
    }
    EXPECT_EQ(pen->GetNumItems(), 256);
}

TEST_F(PenTest, TheStripShowsTheUnnamedColourInHex) {
    WritePrefs("[DefaultPen]\nPenColor=10,200,250\n");
    PEN_LoadDefaults();
    PopUpClass* pen = PopUp(kPenColorPopUp);
    ASSERT_NE(pen, nullptr);
    PopUp_Command(kPenColorPopUp, -1, -1, kPopUpOpen);
    // The strip's swatch shows the colour; its label is "#0102FA".
    const plat::Image shown = ui::SnapshotClient(Win_GetAppWindow(pen->WindowId));
    if (const char* out = std::getenv("ZD_PEN_DEBUG"))
        shown.SavePng(out);
    // The strip is the bottom 24 pixels of the 169, from y = 145 on. Row 169 - 12 = 157 is its
    // middle and x = 10 lies in the swatch, so the pixel must have exactly the pen's colour.
    EXPECT_EQ(shown.Pixel(10, 169 - 12), plat::Argb(10, 200, 250));
    EXPECT_GT(ui::CountPixels(shown, plat::Argb(0, 0, 0)), 0);
}

TEST_F(PenTest, AClickOnACellRecoloursTheSelectionOrSetsTheDefault) {
    WritePrefs("[DefaultPen]\nPenColor=0,0,0\n");
    // This style exists so that the default pen can follow style 1 further down, where a colour
    // choice has to end that link.
    PenStyleTable::AddStyle(PenStyle{});
    PEN_LoadDefaults();
    PopUpClass* pen = PopUp(kPenColorPopUp);
    ASSERT_NE(pen, nullptr);
    PopUp_Command(kPenColorPopUp, -1, -1, kPopUpOpen);
    LineClass* a = Line(true);
    LineClass* b = Line(true);
    const RGB8 five = gNamedColorTable->GetColor(5);
    const std::string before = PrefsKey("DefaultPen", "PenColor");
    const int32_t undoBefore = UndoCount();
    int16_t x = 0, y = 0;
    // The cell's corner plus 4 pixels lies inside the cell at the size in use. The click goes
    // through HandleClick, so finding the cell from the point is tested too. The same x and y
    // serve the second click.
    pen->GetItemPos(5, &x, &y);
    pen->HandleClick(nullptr, static_cast<int16_t>(x + 4), static_cast<int16_t>(y + 4));
    EXPECT_TRUE(a->Header.lineStyle.GetColor().Equals(five));
    EXPECT_TRUE(b->Header.lineStyle.GetColor().Equals(five));
    EXPECT_EQ(UndoCount(), undoBefore + 1);
    EXPECT_EQ(PrefsKey("DefaultPen", "PenColor"), before);
    EXPECT_TRUE(gEntityDefaults.pen.GetColor().Equals(RGB8(0, 0, 0)));
    DocUndo()->PerformUndo(0);
    EXPECT_TRUE(a->Header.lineStyle.GetColor().Equals(RGB8(0, 0, 0)));

    // Nothing selected: the default changes, "PenColor" is written, the style number goes.
    a->SetHighlighted(0);
    b->SetHighlighted(0);
    // The pen is tied to a style right before the click. A pen that gets a colour of its own no
    // longer equals the style, so its style number must drop to 0.
    PenStyleTable::SetStyle(gEntityDefaults.pen, 1);
    ASSERT_EQ(gEntityDefaults.pen.GetStyleIndex(), 1);
    pen->HandleClick(nullptr, static_cast<int16_t>(x + 4), static_cast<int16_t>(y + 4));
    EXPECT_TRUE(gEntityDefaults.pen.GetColor().Equals(five));
    EXPECT_EQ(gEntityDefaults.pen.GetStyleIndex(), 0);
    ResetIniFileDocuments();
    IniFile ini(PEN_PrefsPath(), false);
    RGB8 written;
    ASSERT_TRUE(ini.GetRGB8("DefaultPen", "PenColor", &written.red, &written.green, &written.blue));
    EXPECT_TRUE(written.Equals(five));
    EXPECT_EQ(pen->GetCurrentItem(), 5);
}

TEST_F(PenTest, EditingAndRenamingColours) {
    WritePrefs("[DefaultPen]\nPenColor=0,0,0\n");
    PEN_LoadDefaults();
    PopUpClass* pen = PopUp(kPenColorPopUp);
    ASSERT_NE(pen, nullptr);
    PopUp_Command(kPenColorPopUp, -1, -1, kPopUpOpen);
    // Sets the cell and calls the double-click handler directly, without mouse messages, so the
    // cell under test is exact.
    auto doubleClick = [&](int16_t cell) {
        pen->SetCurrentItem(cell);
        PopUp_OnDoubleClick(pen);
    };
    const std::string palette = dir.file("RGB.txt");

    // A fixed cell refuses.
    doubleClick(10);
    ASSERT_FALSE(TestAlerts().questions.empty());
    EXPECT_EQ(TestAlerts().questions.back().text, T(943));
    EXPECT_EQ(TestAlerts().questions.back().title, T(944));
    // Nothing was scripted for a colour dialog yet, and none may have been asked: the refusal of a
    // fixed cell comes before the dialog.
    EXPECT_TRUE(session.dialogs().Questions().empty()) << "no colour dialog for a fixed cell";
    EXPECT_FALSE(IsFile(palette));
    EXPECT_EQ(pen->SelValue, 0);

    // Cell 20 offered to the colour dialog; cell 3's colour is refused with its name.
    const RGB8 three = gNamedColorTable->GetColor(3);
    // The answer the colour dialog will give is prepared before the double click, since the dialog
    // is modal and the call comes back only after it has closed. The colour is the one cell 3
    // already has.
    plat::DialogAnswer choose;
    choose.kind = plat::DialogKind::ChooseColor;
    choose.color = RGB(three.red, three.green, three.blue);
    session.dialogs().Script(choose);
    const RGB8 twenty = gNamedColorTable->GetColor(20);
    doubleClick(20);
    const auto& asked = session.dialogs().Questions();
    // One question in total, which also shows again that cell 10 did not ask. The dialog must open
    // with the present colour of cell 20.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.back().kind, plat::DialogKind::ChooseColor);
    EXPECT_EQ(asked.back().color, RGB(twenty.red, twenty.green, twenty.blue));
    char expected[200];
    std::snprintf(expected, sizeof expected, "%s: %s(%d,%d,%d)", T(4998).c_str(),
                  gNamedColorTable->At(3).name, three.red, three.green, three.blue);
    EXPECT_EQ(TestAlerts().questions.back().text, expected);
    EXPECT_TRUE(gNamedColorTable->GetColor(20).Equals(twenty));
    EXPECT_FALSE(IsFile(palette));

    // A new colour goes into cell 20 and the palette file.
    choose.color = RGB(11, 22, 33);
    session.dialogs().Script(choose);
    doubleClick(20);
    EXPECT_TRUE(gNamedColorTable->GetColor(20).Equals(RGB8(11, 22, 33)));
    EXPECT_TRUE(IsFile(palette));
    // The palette file writes each part with three digits, so 11, 22, 33 is searched as "011 022
    // 033".
    EXPECT_NE(ReadBytes(palette).find("011 022 033"), std::string::npos);
    EXPECT_TRUE(gEntityDefaults.pen.GetColor().Equals(RGB8(11, 22, 33)))
        << "the redefined colour is applied as a choice";

    // Renaming cell 20 to cell 2's name in other letter case is refused.
    std::string lower = gNamedColorTable->At(2).name;
    for (char& ch : lower)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // Makes sure that the name has a capital letter. If it were all lower case, both texts would
    // be equal, and the test would no longer show that the comparison ignores case.
    ASSERT_NE(lower, gNamedColorTable->At(2).name);
    const std::string nameBefore = gNamedColorTable->At(20).name;
    // These steps are queued first and run while the rename dialog is up. The edit field is
    // emptied before typing, so the typed text replaces the old name and is not added to it.
    driver()
        .OnIdle([&] {
            HWND dialog = DLG_EnterTextWindow();
            ASSERT_NE(dialog, nullptr);
            SetDlgItemTextA(dialog, kEnterTextEditId, "");
        })
        .Type(lower)
        .Key(VK_RETURN);
    pen->SetCurrentItem(20);
    // PEN_RenameColor waits in its modal dialog, so it has to run inside the session, which plays
    // the queued steps; a direct call would have nobody to close the dialog.
    ASSERT_TRUE(session.Run([&] { PEN_RenameColor(pen); }));
    EXPECT_EQ(gNamedColorTable->At(20).name, nameBefore);
    EXPECT_EQ(TestAlerts().questions.back().text.rfind(T(4997) + ": ", 0), 0u);
    EXPECT_EQ(TestAlerts().questions.back().title, T(946));

    // A free name is stored and written.
    const std::string fresh = "violet-ish";
    driver()
        .OnIdle([&] { SetDlgItemTextA(DLG_EnterTextWindow(), kEnterTextEditId, ""); })
        .Type(fresh)
        .Key(VK_RETURN);
    ASSERT_TRUE(session.Run([&] { PEN_RenameColor(pen); }));
    EXPECT_EQ(std::string(gNamedColorTable->At(20).name), fresh);

    // Fixed cells and no cell refuse renaming.
    pen->SetCurrentItem(4);
    // The two refusals answer differently: 0 for a fixed cell, -1 when no cell is current. Both
    // come back before a dialog opens, so they can be called without the session.
    EXPECT_EQ(PEN_RenameColor(pen), 0);
    EXPECT_EQ(TestAlerts().questions.back().text, T(945));
    pen->SetCurrentItem(-1);
    EXPECT_EQ(PEN_RenameColor(pen), -1);
    EXPECT_EQ(TestAlerts().questions.back().text, T(5341));
}

TEST_F(PenTest, WithoutACurrentCellTheTableIsNeverTouched) {
    WritePrefs("[DefaultPen]\nPenColor=10,200,250\n");
    PEN_LoadDefaults();
    PopUpClass* pen = PopUp(kPenColorPopUp);
    ASSERT_NE(pen, nullptr);
    PopUp_Command(kPenColorPopUp, -1, -1, kPopUpOpen);
    ASSERT_EQ(pen->GetCurrentItem(), -1);
    // A full copy of the table. The helper below compares whole entries as bytes, so a changed
    // name shows as well as a changed colour. An index of -1 used on the table would be the kind
    // of mistake this is meant to show.
    std::vector<NamedColorTable::Entry> before;
    for (int i = 0; i < NamedColorTable::kSlots; ++i)
        before.push_back(gNamedColorTable->At(i));
    auto same = [&] {
        for (int i = 0; i < NamedColorTable::kSlots; ++i)
            if (std::memcmp(&before[static_cast<size_t>(i)], &gNamedColorTable->At(i),
                            sizeof(NamedColorTable::Entry)) != 0)
                return false;
        return true;
    };
    // The choice without a cell does nothing.
    const RGB8 penBefore = gEntityDefaults.pen.GetColor();
    EXPECT_EQ(PEN_ColorChoice(pen), 0);
    EXPECT_TRUE(gEntityDefaults.pen.GetColor().Equals(penBefore));
    // A colour confirmed without a cell is applied as a plain choice, outside the table.
    plat::DialogAnswer choose;
    choose.kind = plat::DialogKind::ChooseColor;
    choose.color = RGB(7, 8, 9);
    session.dialogs().Script(choose);
    // With SelValue at 1 the press goes to the colour dialog, which is why an answer was scripted
    // first. No cell is current, so the colour cannot be stored in the table and goes straight to
    // the default pen.
    pen->SelValue = 1;
    PEN_ColorPress(pen, 1);
    EXPECT_TRUE(same());
    EXPECT_FALSE(IsFile(dir.file("RGB.txt")));
    EXPECT_TRUE(gEntityDefaults.pen.GetColor().Equals(RGB8(7, 8, 9)));
    // A click on the strip's swatch with no cell does the same through the dialog.
    choose.color = RGB(9, 9, 9);
    session.dialogs().Script(choose);
    // x = 10 and 10 pixels up from the lower edge lie in the swatch of the strip. The cell is set
    // to -1 again, as the choice above may have given the pop-up a current cell.
    pen->ClickX = 10;
    pen->ClickY = static_cast<int16_t>(pen->GetHeight() - 10);
    pen->SetCurrentItem(-1);
    PEN_ColorPress(pen, 1);
    EXPECT_TRUE(same());
    EXPECT_TRUE(gEntityDefaults.pen.GetColor().Equals(RGB8(9, 9, 9)));
}

TEST_F(PenTest, APressWhileBusyIsRefused) {
    PEN_LoadDefaults();
    PopUpClass* pen = PopUp(kPenColorPopUp);
    ASSERT_NE(pen, nullptr);
    pen->SetCurrentItem(5);
    const RGB8 before = gEntityDefaults.pen.GetColor();
    // Stands for a press that is still being handled, for example while its dialog is open. The
    // second press must answer 0 and leave the pen alone, although SelValue asks for the dialog.
    PEN_SetColorBusy(1);
    pen->SelValue = 1;
    EXPECT_EQ(PEN_ColorPress(pen, 1), 0);
    EXPECT_TRUE(gEntityDefaults.pen.GetColor().Equals(before));
    PEN_SetColorBusy(0);
    // Once the flag is down the handler answers 1, and it leaves the flag at 0 behind it, so the
    // next press is not refused.
    EXPECT_EQ(PEN_ColorPress(pen, 0), 1);
    EXPECT_EQ(PEN_ColorBusy(), 0);
}

}  // namespace
}  // namespace zdtest

namespace zdtest {
namespace {

// The pen menu on the main bar, with the pen pop-ups and defaults of the start-up.
class PenMenuTest : public PenTest {
protected:
    // The menu bars are built before the defaults are loaded, because the start-up also writes the
    // names of weights and line patterns into the menu items. The black pen gives the tests a
    // known starting colour.
    void SetUp() override {
        PenTest::SetUp();
        Menu_CreateMenuBars();
        WritePrefs("[DefaultPen]\nPenColor=0,0,0\n");
        PEN_LoadDefaults();
    }
    static bool Checked(int menu, int item) { return qenMenuBar::IsItemChecked(menu, item); }
    // Collects the checked items in rising order, so a test can compare the whole list and a stray
    // second mark fails too. Items 1 to 40 cover the highest number the tests use, item 35 of the
    // style menu; numbers without an item count as unchecked.
    static std::vector<int> CheckedItems(int menu) {
        std::vector<int> out;
        for (int i = 1; i <= 40; ++i)
            if (Checked(menu, i))
                out.push_back(i);
        return out;
    }
};

TEST_F(PenMenuTest, TheMenusHoldTheirItems) {
    struct Case {
        int menu;
        std::vector<int> items, separators;
    };
    // A separator takes up an item number without having an item: menu 188 goes from 8 to 10, and
    // 9 must not be found. Numbers and positions stay in step this way.
    const Case cases[] = {
        {134, {6, 7, 8, 12, 13}, {}},
        {187, {1, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {4, 14}},
        {188, {1, 2, 3, 4, 5, 6, 7, 8, 10}, {9}},
        {189, {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 15}, {9, 14}},
        {190, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}, {12}},
        {191, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {}},
        {147, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11}, {10}},
        {192, {1, 2, 3, 4, 5, 6, 7, 8, 10}, {9}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(gMainMenuBar->FindMenu(c.menu), nullptr) << c.menu;
        for (int item : c.items)
            EXPECT_NE(gMainMenuBar->FindItem(c.menu * 256 + item), nullptr) << c.menu << "/" << item;
        for (int item : c.separators)
            EXPECT_EQ(gMainMenuBar->FindItem(c.menu * 256 + item), nullptr) << c.menu << "/" << item;
    }
    EXPECT_EQ(qenMenuBar::ItemText(134, 6), T(1785));
    EXPECT_EQ(qenMenuBar::ItemText(188, 10), T(1920));
    EXPECT_EQ(qenMenuBar::ItemText(190, 2), "P0 - -") << "the line patterns' names and samples";
    // With the solid pattern and twelve more, items up to 11 are named; none is "unused".
    EXPECT_FALSE(qenMenuBar::ItemText(190, 11) == "unused");
}

TEST_F(PenMenuTest, ColourFillAndArrowCommandsGoToTheSelectionOrTheDefaults) {
    LineClass* a = Line(true);
    LineClass* b = Line(true);
    // One line shows its start arrow and the other does not. This mixed state is what the first
    // arrow command below has to settle: not all shown means show, and all shown means hide.
    b->Header.lineStyle.SetArrowStartFlag(1);
    // Pen colour red: both lines, one undo step, the red item checked.
    const int32_t undo = UndoCount();
    // The full way of a menu choice: dispatch, change of both lines as one step, new marks. The
    // default pen keeps its black, since a selection took the colour.
    DoMenuCommand(188, 3);
    EXPECT_TRUE(a->Header.lineStyle.GetColor().Equals(RGB8(255, 0, 0)));
    EXPECT_TRUE(b->Header.lineStyle.GetColor().Equals(RGB8(255, 0, 0)));
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(DocUndo()->UndoMenuText(), T(3771) + " " + T(937) + "\tCtrl+Z");
    EXPECT_EQ(CheckedItems(188), std::vector<int>{3});
    EXPECT_TRUE(gEntityDefaults.pen.GetColor().Equals(RGB8(0, 0, 0)));
    // Arrow at Start: mixed flags become shown, then hidden.
    DoMenuCommand(134, 6);
    EXPECT_EQ(a->Header.lineStyle.GetArrowStartFlag(), 1);
    EXPECT_EQ(b->Header.lineStyle.GetArrowStartFlag(), 1);
    EXPECT_TRUE(Checked(134, 6));
    DoMenuCommand(134, 6);
    EXPECT_EQ(a->Header.lineStyle.GetArrowStartFlag(), 0);
    EXPECT_EQ(b->Header.lineStyle.GetArrowStartFlag(), 0);
    // Arrowhead item 4 sets both ends.
    DoMenuCommand(191, 4);
    EXPECT_EQ(a->Header.lineStyle.GetArrowStart(), 4);
    EXPECT_EQ(a->Header.lineStyle.GetArrowEnd(), 4);
    // Fill commands with only lines selected change the defaults, not the lines.
    DoMenuCommand(192, 5);
    EXPECT_TRUE(gEntityDefaults.fillColor.Equals(RGB8(0, 255, 0)));
    // The item number is not the pattern number: item 5 stands for pattern 27, item 9 for 14, and
    // item 1 for 0, which also switches fillOn off. Pattern and key are checked against the
    // pattern number.
    DoMenuCommand(147, 5);
    EXPECT_EQ(gEntityDefaults.fillPattern, 27);
    EXPECT_EQ(PrefsKey("DefaultFill", "FillPattern"), "27");
    DoMenuCommand(147, 1);
    EXPECT_EQ(gEntityDefaults.fillPattern, 0);
    EXPECT_EQ(gEntityDefaults.fillOn, 0);
    // The same with a polygon selected goes to the polygon.
    PolyClass* poly = Polygon(true, 3);
    DoMenuCommand(147, 9);
    EXPECT_EQ(poly->FillPattern, 14);
    EXPECT_EQ(gEntityDefaults.fillPattern, 0);
    // The layer's pen follows the pen in effect.
    LayerItem* layer = DocLayers()->GetLayerItem(DocLayers()->GetCurrentLayer());
    // The pen in effect is that of the selected red lines, so the current layer's pen is red too,
    // while the default pen is still black.
    EXPECT_TRUE(layer->pen.GetColor().Equals(RGB8(255, 0, 0)));

    // Nothing selected: the defaults and zdPrefs.ini.
    for (LineClass* l : {a, b})
        l->SetHighlighted(0);
    poly->SetHighlighted(0);
    DoMenuCommand(188, 7);
    EXPECT_TRUE(gEntityDefaults.pen.GetColor().Equals(RGB8(0, 0, 255)));
    EXPECT_TRUE(a->Header.lineStyle.GetColor().Equals(RGB8(255, 0, 0)));
    EXPECT_EQ(CheckedItems(188), std::vector<int>{7});
    // The file is read again from disk: the held documents are dropped so that the check sees what
    // was really written.
    ResetIniFileDocuments();
    {
        IniFile ini(PEN_PrefsPath(), false);
        RGB8 written;
        ASSERT_TRUE(ini.GetRGB8("DefaultPen", "PenColor", &written.red, &written.green, &written.blue));
        EXPECT_TRUE(written.Equals(RGB8(0, 0, 255)));
    }
    DoMenuCommand(134, 6);
    EXPECT_EQ(PrefsKey("DefaultPen", "PenArrowStartShow"), "TRUE");
    DoMenuCommand(134, 6);
    EXPECT_EQ(PrefsKey("DefaultPen", "PenArrowStartShow"), "FALSE");
    DoMenuCommand(191, 4);
    EXPECT_EQ(PrefsKey("DefaultPen", "PenArrowStartStyle"), "4");
    EXPECT_EQ(PrefsKey("DefaultPen", "PenArrowEndStyle"), "4");
    EXPECT_EQ(CheckedItems(191), std::vector<int>{4});
    // Colour (More) shows the Pen Color pop-up.
    DoMenuCommand(188, 10);
    EXPECT_TRUE(PopUp(kPenColorPopUp)->IsShown());
}

TEST_F(PenMenuTest, ItemsWithoutAValueBeepAndChangeNothing) {
    LineClass* line = Line(true);
    const RGB8 before = line->Header.lineStyle.GetColor();
    const std::string prefs = Prefs();
    const int32_t undo = UndoCount();
    struct Case {
        int menu, item;
    };
    // Numbers just outside each menu's items, a separator in menu 189 and a menu that does not
    // belong to the pen. The commands are called directly, so no menu lookup can stop them
    // earlier. Each refusal adds four to the beep counter.
    const Case cases[] = {{188, 11}, {192, 0}, {147, 12}, {191, 12}, {189, 14}, {190, 12}, {150, 1}};
    for (const Case& c : cases) {
        const int32_t beeps = PEN_BeepCount();
        PEN_DoMenuCommand(static_cast<int16_t>(c.menu), static_cast<int16_t>(c.item));
        EXPECT_EQ(PEN_BeepCount(), beeps + 4) << c.menu << "/" << c.item;
    }
    // A pattern item past the line-pattern table.
    LinePattern_Reset();
    const int32_t beeps = PEN_BeepCount();
    PEN_DoMenuCommand(190, 5);
    EXPECT_EQ(PEN_BeepCount(), beeps + 4);
    EXPECT_TRUE(line->Header.lineStyle.GetColor().Equals(before));
    EXPECT_EQ(Prefs(), prefs);
    EXPECT_EQ(UndoCount(), undo);
}

TEST_F(PenMenuTest, TheMarksFollowThePenAndFill) {
    WritePrefs("[MetricPens]\na=0.1\nb=0.2\nc=0.3\n");
    gPrefsStore->UnitGroup()->SetUnitType(kUnitMillimeters);
    PEN_ReloadWeights();
    struct Case {
        const char* what;
        std::function<void(dsLineFont&)> set;
        int menu;
        std::vector<int> expected;
    };
    // A value with an item of its own marks it; another value marks the item for further choices:
    // 10 for colours, 15 for weights, 13 for patterns. Weight 2.00005 is near enough to 2 for item
    // 11. Pattern n belongs to item n + 1, so pattern 2 marks item 3, and pattern 14 lies past the
    // named items.
    const Case cases[] = {
        {"named colour 6", [](dsLineFont& p) { p.SetColor(gNamedColorTable->GetColor(6)); }, 188, {10}},
        {"named colour 8", [](dsLineFont& p) { p.SetColor(gNamedColorTable->GetColor(8)); }, 188, {4}},
        {"weight 2.5", [](dsLineFont& p) { p.SetWeight(2.5f); }, 189, {15}},
        {"weight 2.00005", [](dsLineFont& p) { p.SetWeight(2.00005f); }, 189, {11}},
        {"weight of entry 3", [](dsLineFont& p) { p.SetWeight(-PEN_GetWeightValue(3)); }, 189, {3}},
        {"pattern 14", [](dsLineFont& p) { p.SetPattern(14); }, 190, {13}},
        {"pattern 2", [](dsLineFont& p) { p.SetPattern(2); }, 190, {3}},
    };
    for (const Case& c : cases) {
        dsLineFont pen;
        c.set(pen);
        // The pen is passed in directly, so no selection is needed. A null pen stands for the pen
        // in effect, as the style tests use it. The fourth argument tells which marks to renew,
        // here the whole set, and the last one which values are mixed.
        PEN_UpdateMenuMarks(&pen, nullptr, nullptr, 0x7fffffff, 0);
        EXPECT_EQ(CheckedItems(c.menu), c.expected) << c.what;
    }
    const std::pair<uint8_t, int> fills[] = {{27, 5}, {12, 11}, {0, 1}};
    for (const auto& [pattern, item] : fills) {
        // 0x40 is the fill pattern's bit, the same that the test of the differs bits pairs with
        // menu 147, so only that menu is renewed. Pattern 12 has no item of its own and marks item
        // 11.
        PEN_UpdateMenuMarks(nullptr, nullptr, &pattern, 0x40, 0);
        EXPECT_EQ(CheckedItems(147), std::vector<int>{item}) << int(pattern);
    }
    // Selected lines of two colours: no colour is marked.
    LineClass* a = Line(true);
    LineClass* b = Line(true);
    a->Header.lineStyle.SetColor(RGB8(255, 0, 0));
    b->Header.lineStyle.SetColor(RGB8(0, 0, 255));
    PEN_RefreshMenus(1);
    EXPECT_TRUE(CheckedItems(188).empty());
    b->Header.lineStyle.SetColor(RGB8(255, 0, 0));
    PEN_RefreshMenus(1);
    EXPECT_EQ(CheckedItems(188), std::vector<int>{3});
}

// Every entry of the pen menu and its submenus by position: kind, item number, text, picture.
TEST_F(PenTest, TheMenusFollowTheirTables) {
    using namespace menu_table;
    qenMenu* menu = Menu_Build134();
    CheckMenu(menu, 134,
              {M(187, 5202), M(188, 1911), M(189, 1896), M(190, 1882), S, M(191, 1880),
               I(6, 1785), I(7, 1786), I(8, 1787), S, M(147, 1876), M(192, 1865), I(12, 3158),
               I(13, 3159)});
    // Positions count from 1 and include separators: menu 191 follows the separator at 5 and is
    // found at 6, menu 147 at 11 and menu 192 at 12.
    qenMenu* styles = menu->GetSubMenuAt(1);
    CheckMenu(styles, 187,
              {I(1, 3594), M(207, 5200), M(208, 5201), S, I(5, 4781), I(6, 4782), I(7, 4783),
               I(8, 4784), I(9, 4785), I(10, 4786), I(11, 4787), I(12, 4788), I(13, 4789), S});
    // Entries 2 and 3 open the delete and edit lists. Without user styles both lists are empty, as
    // the checks below show, and so both entries are grey.
    EXPECT_TRUE(Greyed(styles, 2));
    EXPECT_TRUE(Greyed(styles, 3));
    EXPECT_FALSE(Greyed(styles, 1));
    CheckMenu(styles->GetSubMenuAt(2), 207, {});
    CheckMenu(styles->GetSubMenuAt(3), 208, {});
    CheckMenu(menu->GetSubMenuAt(2), 188,
              {I(1, 1912), I(2, 1913), I(3, 1914), I(4, 1915), I(5, 1916), I(6, 1917),
               I(7, 1918), I(8, 1919), S, I(10, 1920)});
    CheckMenu(menu->GetSubMenuAt(3), 189,
              {I(1, 1897), I(2, 1898), I(3, 1899), I(4, 1900), I(5, 1901), I(6, 1902),
               I(7, 1903), I(8, 1904), S, I(10, 1905), I(11, 1906), I(12, 1907), I(13, 1908), S,
               I(15, 1909)});
    CheckMenu(menu->GetSubMenuAt(4), 190,
              {I(1, 1883), I(2, 1884), I(3, 1885), I(4, 1886), I(5, 1887), I(6, 1888),
               I(7, 1889), I(8, 1890), I(9, 1891), I(10, 1892), I(11, 1893), S, I(13, 1894)});
    CheckMenu(menu->GetSubMenuAt(6), 191,
              {B(1, 10060), B(2, 10061), B(3, 10062), B(4, 10063), B(5, 10064), B(6, 10065),
               B(7, 10066), B(8, 10067), B(9, 10083), B(10, 10084), B(11, 10085)});
    CheckMenu(menu->GetSubMenuAt(11), 147,
              {I(1, 1877), B(2, 10102), B(3, 10103), B(4, 10104), B(5, 10105), B(6, 10106),
               B(7, 10107), B(8, 10108), B(9, 10109), S, I(11, 1878)});
    CheckMenu(menu->GetSubMenuAt(12), 192,
              {I(1, 1866), I(2, 1867), I(3, 1868), I(4, 1869), I(5, 1870), I(6, 1871),
               I(7, 1872), I(8, 1873), S, I(10, 1874)});
    // The fill pattern pictures are 32 x 17, but 10104 (31 x 17) and 10108 (32 x 16).
    const qenMenu* fills = menu->GetSubMenuAt(11);
    // Entries() counts from 0, hence position - 1. The range leaves out item 1 and the tail, which
    // are text items: the cast is valid for the picture items at 2 to 9 alone.
    for (int position = 2; position <= 9; ++position) {
        const auto* item = static_cast<const qenBitmapItem*>(fills->Entries()[position - 1].item);
        BITMAP bm{};
        ASSERT_GT(GetObjectA(item->GetBitmap(), sizeof bm, &bm), 0) << position;
        EXPECT_EQ(bm.bmWidth, item->GetResource() == 10104 ? 31 : 32) << position;
        EXPECT_EQ(bm.bmHeight, item->GetResource() == 10108 ? 16 : 17) << position;
    }
    // This menu was built on its own and hangs on no bar, so the test has to delete it.
    delete menu;
}

// The hatch items of the pen menu run the Cross Hatch palette's commands through their own
// callbacks, never the pen commands; (134, 12) given to the pen commands only copies the pen in
// effect into the current layer's pen, (134, 13) hatches the selection.
TEST_F(PenMenuTest, TheHatchItemsGoToTheCrossHatchPalette) {
    LineClass* line = Line(true);
    line->Header.lineStyle.SetColor(RGB8(0, 255, 0));
    LayerItem* layer = DocLayers()->GetLayerItem(DocLayers()->GetCurrentLayer());
    // A colour that nothing else in the test uses. Pen commands copy the pen in effect into the
    // layer's pen, so as long as this colour stands, no pen command has run.
    layer->pen.SetColor(RGB8(9, 9, 9));
    // "Hatch Dialog" shows the Cross Hatch palette; "Hatch Now" hatches the selection with
    // the current pattern; the pen command's own item 13 hatches it with an empty pattern.
    ASSERT_TRUE(Win_RegisterDialogClasses());
    qenMenuItem* dialogItem = gMainMenuBar->FindItem(134 * 256 + 12);
    ASSERT_NE(dialogItem, nullptr);
    // The item has its own callback, different from the one that sends menu items to the pen
    // commands. If they were equal, the layer pen check below would fail as well.
    EXPECT_NE(dialogItem->GetCallback(), Menu_ItemCallback);
    dialogItem->RunCallback();
    ASSERT_NE(CrossHatchDlg_Palette(), nullptr);
    EXPECT_TRUE(CrossHatchDlg_Palette()->IsOpen());
    CrossHatchDlg_Command(99, 99);
    EXPECT_EQ(CrossHatchDlg_Palette(), nullptr);
    EXPECT_TRUE(layer->pen.GetColor().Equals(RGB8(9, 9, 9))) << "no pen command ran";
    // Counts the hatches in the document that are not deleted. Deleted entities can stay in the
    // list, so the type alone would count too many.
    const auto hatches = [] {
        int n = 0;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            n += e->GetEnt() && e->GetEnt()->IsType(QEN_HATCH) && !e->GetEnt()->IsDeleted(255) ? 1 : 0;
        return n;
    };
    const int32_t undo = UndoCount(), beeps = PEN_BeepCount();
    // Called past the menu, item 12 takes the line's green into the layer's pen and does nothing
    // more: no undo step and no beep, so it counts as a known command.
    PEN_DoMenuCommand(134, 12);
    EXPECT_TRUE(layer->pen.GetColor().Equals(RGB8(0, 255, 0)));
    EXPECT_TRUE(line->Header.lineStyle.GetColor().Equals(RGB8(0, 255, 0)));
    EXPECT_EQ(UndoCount(), undo);
    EXPECT_EQ(PEN_BeepCount(), beeps);
    PEN_DoMenuCommand(134, 13);
    EXPECT_EQ(hatches(), 1);
    EXPECT_EQ(UndoCount(), undo + 1);
    // Hatch Now hatches the selection set's closed boundaries with the current pattern: the
    // line closed into a triangle by two more.
    const bool made = !gSelect;
    if (made)
        Select_Create();
    gSelect->DeselectAll(1);
    gSelect->SelectEntity(line);
    // Together with the diagonal from (0,0) to (1,1) these two lines close the boundary through
    // (0,1). They are added without highlight and enter through the selection set, which is what
    // Hatch Now reads.
    gSelect->SelectEntity(Add(new LineClass(Pt3D(1, 1, 0), Pt3D(0, 1, 0)), false));
    gSelect->SelectEntity(Add(new LineClass(Pt3D(0, 1, 0), Pt3D(0, 0, 0)), false));
    CurrentHatchPattern().SetName("Lines");
    // One layer with a spacing of 0.1, well below the triangle's legs of length 1, so the pattern
    // has lines that fall inside the boundary.
    CurrentHatchPattern().layers.assign(1, HatchLayer());
    CurrentHatchPattern().layers[0].lineSpacing = 0.1;
    // Item 12 turned the layer's pen green above, so the telltale colour is set again before the
    // second callback.
    layer->pen.SetColor(RGB8(9, 9, 9));
    qenMenuItem* nowItem = gMainMenuBar->FindItem(134 * 256 + 13);
    ASSERT_NE(nowItem, nullptr);
    EXPECT_NE(nowItem->GetCallback(), Menu_ItemCallback);
    nowItem->RunCallback();
    EXPECT_EQ(hatches(), 2) << "Hatch Now hatched the selected triangle"
                            << (MSGBOX_Questions().empty() ? std::string() : MSGBOX_Questions().back().text)
                            << " selected " << gSelect->GetCount();
    EXPECT_EQ(UndoCount(), undo + 2);
    EXPECT_TRUE(layer->pen.GetColor().Equals(RGB8(9, 9, 9))) << "no pen command ran";
    // The current hatch pattern is global; without the reset the name and the layer set here would
    // reach the next test.
    HatchPattern_Reset();
    if (made)
        Select_Destroy();
}

// Pen > Hatch Now is enabled while the selection holds an entity that can bound a hatch; Hatch
// Dialog stays enabled.
TEST_F(PenMenuTest, HatchNowFollowsTheSelection) {
    const bool made = !gSelect;
    if (made)
        Select_Create();
    // The entities are made once, without highlight, and shared by the cases: each case puts a
    // different set of them into gSelect.
    LineClass* line = Line(false);
    PolyClass* polygon = Polygon(false);
    auto* hatch = new HatchClass();
    DocEntities()->Add(hatch);
    struct Case {
        const char* what;
        std::vector<EntData*> selection;
        int16_t mode;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, 1, false},          {"a hatch", {hatch}, 1, false},
        {"a line", {line}, 1, true},         {"a hatch and a polygon", {hatch, polygon}, 1, true},
        {"a line, mode 2", {line}, 2, false},
    };
    for (const Case& c : cases) {
        gSelect->DeselectAll(1);
        for (EntData* e : c.selection)
            gSelect->SelectEntity(e);
        // The item is first put into the opposite of the expected state, so the update has to
        // change it. Otherwise an update that does nothing would pass the cases that happen to
        // match.
        qenMenuBar::EnableItem(134, 13, c.enabled ? 0 : 1);
        // In mode 1 the selection decides, in mode 2 the item goes grey even with a line selected.
        // A hatch alone cannot bound a hatch, but it does no harm next to a polygon.
        CrossHatch_UpdateMenu(c.mode);
        EXPECT_EQ(qenMenuBar::IsItemEnabled(134, 13), c.enabled) << c.what;
        EXPECT_TRUE(qenMenuBar::IsItemEnabled(134, 12)) << c.what;
    }
    gSelect->DeselectAll(1);
    if (made)
        Select_Destroy();
}

// With five pen weights, items 6-8 of the weight menu keep their texts; with eight line
// patterns, items 9-11 of the pattern menu read "unused" and are grey, the others name the
// pattern and its sample.
TEST_F(PenMenuTest, TheWeightAndPatternItemsTakeTheTablesNames) {
    // The bars as built, before a start-up with five metric weights.
    Menu_DeleteMenuBars();
    Menu_CreateMenuBars();
    WritePrefs("[MetricPens]\nw1=0.1\nw2=0.2\nw3=0.3\nw4=0.4\nw5=0.5\n");
    gPrefsStore->UnitGroup()->SetUnitType(kUnitMillimeters);
    PEN_LoadDefaults();
    EXPECT_EQ(qenMenuBar::ItemText(189, 5), "w5");
    for (int item = 6; item <= 8; ++item)
        EXPECT_EQ(qenMenuBar::ItemText(189, item), T(1896 + item)) << item;

    LinePattern_Reset();
    // Seven patterns and the solid one left by the reset make eight. DashN therefore has index N
    // and stands at item N + 1: item 2 reads "Dash1 -- --", and items 9 to 11 have no pattern.
    for (int i = 1; i < 8; ++i) {
        const double dashes[2] = {0.1, 0.05};
        LinePattern_Add(("Dash" + std::to_string(i)).c_str(), "-- --", 2, dashes);
    }
    ASSERT_EQ(LinePattern_GetCount(), 8);
    PEN_FillPatternMenu();
    for (int item = 2; item <= 8; ++item) {
        EXPECT_EQ(qenMenuBar::ItemText(190, item), "Dash" + std::to_string(item - 1) + " -- --");
        EXPECT_TRUE(qenMenuBar::IsItemEnabled(190, item)) << item;
    }
    for (int item = 9; item <= 11; ++item) {
        EXPECT_EQ(qenMenuBar::ItemText(190, item), "unused") << item;
        EXPECT_FALSE(qenMenuBar::IsItemEnabled(190, item)) << item;
    }
    // A long sample is cut to 18 characters, a missing pattern answers false.
    LinePattern_Add("Long", "123456789012345678901234", 2, std::vector<double>{0.1, 0.1}.data());
    char name[32], sample[20];
    ASSERT_TRUE(LinePattern_GetName(8, name, sample));
    EXPECT_STREQ(name, "Long");
    EXPECT_STREQ(sample, "123456789012345678");
    EXPECT_FALSE(LinePattern_GetName(9, name, sample));
}

// A differs bit leaves its menu without a mark, and only that menu.
TEST_F(PenMenuTest, ADiffersBitLeavesItsMenuUnmarked) {
    // A pen that puts a mark in each menu under test, so the loss of one mark can be seen: red
    // marks item 3, weight 2 item 11, pattern 2 item 3, and the two arrow flags items 6 and 7 of
    // menu 134.
    dsLineFont pen;
    pen.SetColor(RGB8(255, 0, 0));
    pen.SetWeight(2.0f);
    pen.SetArrowStart(3);
    pen.SetPattern(2);
    pen.SetArrowStartFlag(1);
    pen.SetArrowEndFlag(1);
    const RGB8 fill(0, 0, 255);
    const uint8_t pattern = 27;
    struct Case {
        uint32_t bit;
        int menu;
        std::vector<int> marked;  // the marks of the menu without the bit
        std::vector<int> left;    // its marks with the bit
    };
    // One bit for each value. The two arrow flags share menu 134 but have bits of their own: 0x80
    // takes away the mark of item 6 and leaves 7, and 0x100 does the reverse.
    const Case cases[] = {
        {2, 188, {3}, {}},          {4, 189, {11}, {}},        {8, 191, {3}, {}},
        {0x10, 190, {3}, {}},       {0x20, 192, {7}, {}},      {0x40, 147, {5}, {}},
        {0x80, 134, {6, 7}, {7}},   {0x100, 134, {6, 7}, {6}},
    };
    for (const Case& c : cases) {
        // The first call sets the marks afresh with no difference, which also wipes the effect of
        // the bit before. Then the same values are passed with the bit, so the bit is the one
        // thing that changes.
        PEN_UpdateMenuMarks(&pen, &fill, &pattern, 0x7fffffff, 0);
        EXPECT_EQ(CheckedItems(c.menu), c.marked) << std::hex << c.bit;
        PEN_UpdateMenuMarks(&pen, &fill, &pattern, 0x7fffffff, c.bit);
        EXPECT_EQ(CheckedItems(c.menu), c.left) << std::hex << c.bit;
        // The other menus keep their marks.
        for (const Case& other : cases)
            if (other.menu != c.menu) {
                EXPECT_EQ(CheckedItems(other.menu), other.marked) << std::hex << c.bit;
            }
    }
}

// A solid counting the rebuilds of its display.
class CountingSolid : public SolidClass {
public:
    // Notes the arguments and then does the real work, so the solid still behaves as usual in a
    // draw. The arguments are kept because draws rebuild too, with another mode, and must be told
    // apart from the rebuild under test.
    int16_t Tessellate(int16_t mode, int32_t a, int32_t b) override {
        calls.push_back({mode, a, b});
        return SolidClass::Tessellate(mode, a, b);
    }
    std::vector<std::array<int32_t, 3>> calls;
};

// Weight and pattern items: with nothing selected they set the default pen, its key and the
// menu's mark; with a selection, the entities that take the value (a text takes no weight), a
// solid rebuilding its display after a pattern change.
TEST_F(PenMenuTest, WeightAndPatternItemsGoToTheirTargetsOrTheDefaultPen) {
    WritePrefs("[MetricPens]\na=0.1\nb=0.2\nc=0.3\n");
    gPrefsStore->UnitGroup()->SetUnitType(kUnitMillimeters);
    PEN_ReloadWeights();
    DoMenuCommand(189, 3);
    // The stored weight is the table's width with a minus sign. The key is read back as a number
    // and compared as a float, since the written text need not have all digits.
    EXPECT_FLOAT_EQ(gEntityDefaults.pen.GetWeight(), -PEN_GetWeightValue(3));
    EXPECT_FLOAT_EQ(std::stof(PrefsKey("DefaultPen", "PenWeight")), -PEN_GetWeightValue(3));
    EXPECT_EQ(CheckedItems(189), std::vector<int>{3});
    DoMenuCommand(190, 4);
    // Item 4 is pattern 3, as item 1 is the solid line with number 0.
    EXPECT_EQ(gEntityDefaults.pen.GetPattern(), 3);
    EXPECT_EQ(PrefsKey("DefaultPen", "PenPattern"), "3");
    EXPECT_EQ(CheckedItems(190), std::vector<int>{4});

    LineClass* line = Line(true);
    TextClass* text = Add(new TextClass(Pt3D(0, 0, 0)), true);
    // The text gets 3, a value that neither the default nor the command gives, so "unchanged" can
    // be seen: item 10 sets 1.0 on the line and the solid and must pass the text by.
    text->Header.lineStyle.SetWeight(3.0f);
    auto* solid = Add(new CountingSolid(), true);
    const int32_t undo = UndoCount();
    DoMenuCommand(189, 10);
    EXPECT_EQ(line->Header.lineStyle.GetWeight(), 1.0f);
    EXPECT_EQ(solid->Header.lineStyle.GetWeight(), 1.0f);
    EXPECT_EQ(text->Header.lineStyle.GetWeight(), 3.0f);
    EXPECT_EQ(UndoCount(), undo + 1);
    DoMenuCommand(190, 4);
    EXPECT_EQ(solid->Header.lineStyle.GetPattern(), 3);
    EXPECT_EQ(text->Header.lineStyle.GetPattern(), 3) << "a pattern goes to every entity";
    // Besides the draws' own rebuilds (mode 1000), one rebuild of the display geometry.
    EXPECT_EQ(std::count(solid->calls.begin(), solid->calls.end(), std::array<int32_t, 3>{1, 0, 0}), 1);
    EXPECT_EQ(UndoCount(), undo + 2);
    EXPECT_EQ(DocUndo()->UndoMenuText(), T(3771) + " " + T(939) + "\tCtrl+Z");
}

// A colour given to entities of a layer that uses the layer pen warns once and still applies.
TEST_F(PenMenuTest, AColourOnALayerUsingTheLayerPenWarnsOnceAndStillApplies) {
    const uint16_t layer = DocLayers()->GetCurrentLayer();
    DocLayers()->SetUsesLayerPen(layer, true);
    LineClass* a = Line(true);
    LineClass* b = Line(true);
    // Clears the questions noted so far, so the count after the command is that of the command
    // alone. Two lines on the same layer still make one warning, not one for each line.
    MSGBOX_Reset();
    DoMenuCommand(188, 3);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, T(935));
    EXPECT_EQ(MSGBOX_Questions()[0].title, T(936));
    EXPECT_TRUE(a->Header.lineStyle.GetColor().Equals(RGB8(255, 0, 0)));
    EXPECT_TRUE(b->Header.lineStyle.GetColor().Equals(RGB8(255, 0, 0)));
    // With the layer's own pen no longer in use, the same kind of command must ask nothing, which
    // ties the warning to the layer's flag.
    DocLayers()->SetUsesLayerPen(layer, false);
    MSGBOX_Reset();
    DoMenuCommand(188, 7);
    EXPECT_TRUE(MSGBOX_Questions().empty());
}

// Every field of a pen, as its bytes.
std::string PenBytes(const dsLineFont& p) {
    std::string out;
    auto put = [&out](const auto& field) {
        out.append(reinterpret_cast<const char*>(&field), sizeof field);
    };
    put(p.styleIndex);
    put(p.pattern);
    put(p.arrowStart);
    put(p.arrowEnd);
    put(p.arrowLength);
    put(p.arrowWidth);
    put(p.color.red);
    put(p.color.green);
    put(p.color.blue);
    put(p.scale);
    put(p.weight);
    return out;
}

// Each selection branch of the pen commands is one undo command, and one Edit > Undo gives
// every pen and fill back byte for byte.
TEST_F(PenMenuTest, OneUndoGivesEveryPenBackByteForByte) {
    // Item 7 of menu 187 applies a built-in style, so the table needs its built-in entries first.
    PenStyleTable_Create();
    LineClass* a = Line(true);
    LineClass* b = Line(true);
    PolyClass* poly = Polygon(true, 4);
    GroupClass* group = Add(new GroupClass(), true);
    LineClass* member = Line(false);
    // The member is not selected and is reached through its group alone. It is part of the
    // snapshot, so an undo that forgets group members would show here.
    LinkMgr::AddLink(member, group, LINK_GROUP, 0, 1);
    // The pens start out different from each other and from what the commands set. Otherwise a
    // command might change nothing, and the comparison after the undo would prove nothing.
    a->Header.lineStyle.SetColor(RGB8(1, 2, 3));
    a->Header.lineStyle.SetWeight(-0.01f);
    b->Header.lineStyle.SetArrowStartFlag(1);
    b->Header.lineStyle.SetPattern(5);
    member->Header.lineStyle.SetWeight(3.0f);
    poly->FillColor = RGB8(7, 8, 9);
    const std::vector<EntData*> all = {a, b, poly, group, member};
    const auto snapshot = [&] {
        std::string out;
        for (EntData* e : all)
            out += PenBytes(e->Header.lineStyle);
        out += std::string(reinterpret_cast<const char*>(&poly->FillColor), sizeof poly->FillColor);
        out += static_cast<char>(poly->FillPattern);
        return out;
    };
    struct Case {
        int menu, item;
        uint32_t text;
    };
    const Case cases[] = {{134, 6, 932}, {134, 7, 933}, {187, 7, 5168}, {188, 3, 937},
                          {189, 10, 938}, {190, 4, 939}, {191, 4, 940}, {192, 3, 941},
                          {147, 5, 942}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.menu) + "/" + std::to_string(c.item));
        // The member is left out of this list on purpose, so it stays a member that is not
        // selected. The casts give the list one common type.
        for (EntData* e : {static_cast<EntData*>(a), static_cast<EntData*>(b),
                           static_cast<EntData*>(poly), static_cast<EntData*>(group)})
            e->SetHighlighted(1);  // Undo emptied the selection
        const std::string before = snapshot();
        const int32_t undo = UndoCount();
        DoMenuCommand(c.menu, c.item);
        EXPECT_EQ(UndoCount(), undo + 1);
        EXPECT_EQ(DocUndo()->UndoMenuText(), T(3771) + " " + T(c.text) + "\tCtrl+Z");
        // Guards the last check of the loop: if the command had no effect, the state would equal
        // the one before it even without a working undo.
        EXPECT_NE(snapshot(), before) << "the command changed something";
        // The undo goes through the menu, as Edit > Undo does, and takes back the one step that
        // the command added.
        DoMenuCommand(130, 1);
        EXPECT_EQ(snapshot(), before);
    }
}

// ---- groups, typed weights and arrow sizes ----

// A weight given to a selected group reaches the group and every member (members of member
// groups too) in one undo step; members selected on their own as well, before or after the
// group in the list, are recorded once, so one undo gives back every weight.
TEST_F(PenMenuTest, AWeightGoesToAGroupAndItsMembersAsOneUndoStep) {
    LineClass* before = Line(true);
    LineClass* quiet = Line(false);
    GroupClass* inner = Add(new GroupClass(), false);
    GroupClass* group = Add(new GroupClass(), true);
    LineClass* after = Line(true);
    // Two levels: "quiet" belongs to the inner group, and that one to the selected group, so it is
    // reached only by going down twice. "before" and "after" are selected themselves and members
    // too, one on each side of the group in the list.
    LinkMgr::AddLink(before, group, LINK_GROUP, 0, 1);
    LinkMgr::AddLink(inner, group, LINK_GROUP, 0, 1);
    LinkMgr::AddLink(quiet, inner, LINK_GROUP, 0, 1);
    LinkMgr::AddLink(after, group, LINK_GROUP, 0, 1);
    // The weights differ from the 1.0 of the command, so each entity has something to get back. If
    // a member were recorded twice, the second record would hold 1.0, and the undo could leave
    // that value behind.
    const std::vector<std::pair<EntData*, float>> weights = {
        {before, 3.0f}, {quiet, -0.02f}, {inner, 2.0f}, {group, 4.0f}, {after, 2.0f}};
    for (const auto& [e, w] : weights)
        e->Header.lineStyle.SetWeight(w);
    const int32_t undo = UndoCount();
    DoMenuCommand(189, 10);
    for (const auto& [e, w] : weights)
        EXPECT_EQ(e->Header.lineStyle.GetWeight(), 1.0f);
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(DocUndo()->UndoMenuText(), T(3771) + " " + T(938) + "\tCtrl+Z");
    DocUndo()->PerformUndo(0);
    for (const auto& [e, w] : weights)
        EXPECT_EQ(e->Header.lineStyle.GetWeight(), w);
}

// Other sizes: the typed value goes to the selection (the dialog starts from the first
// target's weight and is titled for it) or to the default pen; a cancel or a text that is not
// a finite number changes nothing and leaves no undo step.
TEST_F(PenMenuTest, OtherWeightsAreTypedAndACancelOrANonNumberChangesNothing) {
    ASSERT_TRUE(Win_RegisterDialogClasses());
    LineClass* line = Line(true);
    line->Header.lineStyle.SetWeight(3.0f);
    std::string title, shown;
    // Runs while the dialog is up and copies its title and the text of the field with the focus,
    // since both are gone once the dialog closes.
    const auto look = [&] {
        const w32::HWND active = w32::GetActiveWindow();
        char text[128] = {};
        GetWindowTextA(active, text, sizeof text);
        title = text;
        GetWindowTextA(w32::GetFocus(), text, sizeof text);
        shown = text;
    };
    int32_t undo = UndoCount();
    // The weight is asked as a size: 3 (points) shown in the document's inches; "2.5 pt" typed.
    driver().OnIdle(look).Type("2.5 pt").Key(w32::VK_RETURN);
    ASSERT_TRUE(session.Run([] { DoMenuCommand(189, 15); }));
    EXPECT_EQ(title, T(3537));
    EXPECT_NEAR(std::stod(shown), 3.0 / 72.0, 1e-3);
    EXPECT_EQ(line->Header.lineStyle.GetWeight(), 2.5f);
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(CheckedItems(189), std::vector<int>{15});

    struct Case {
        const char* typed;
        bool cancel;
    };
    undo = UndoCount();
    // A text that is no size is said and the dialog stays open until it is cancelled.
    for (const Case& c : {Case{"7", true}, Case{"abc", false}, Case{"", false}}) {
        SCOPED_TRACE(c.typed);
        if (c.cancel) {
            driver().Type(c.typed).Key(w32::VK_ESCAPE);
        } else {
            // The refusal of the text comes as a message box, which needs an answer before the
            // dialog can go on. The cancelled case shows no box and scripts none.
            session.dialogs().ScriptMessageBox(w32::IDOK);
            // An empty text cannot be typed, so Backspace removes the shown value instead. Enter
            // then offers the empty field, and Escape leaves the dialog that the refusal kept
            // open.
            if (*c.typed)
                driver().Type(c.typed).Key(w32::VK_RETURN).Key(w32::VK_ESCAPE);
            else
                driver().Key(w32::VK_BACK).Key(w32::VK_RETURN).Key(w32::VK_ESCAPE);
        }
        ASSERT_TRUE(session.Run([] { DoMenuCommand(189, 15); }));
        EXPECT_EQ(line->Header.lineStyle.GetWeight(), 2.5f);
        EXPECT_EQ(UndoCount(), undo);
    }

    // Nothing selected: the default pen and "PenWeight".
    line->SetHighlighted(0);
    // With no selection the title is another one, and a bare "1.5" is stored as weight 1.5, in the
    // default pen and in its key. The line keeps the 2.5 from before.
    driver().OnIdle(look).Type("1.5").Key(w32::VK_RETURN);
    ASSERT_TRUE(session.Run([] { DoMenuCommand(189, 15); }));
    EXPECT_EQ(title, T(3538));
    EXPECT_EQ(gEntityDefaults.pen.GetWeight(), 1.5f);
    EXPECT_FLOAT_EQ(std::stof(PrefsKey("DefaultPen", "PenWeight")), 1.5f);
    EXPECT_EQ(line->Header.lineStyle.GetWeight(), 2.5f);
}

// The Arrow Sizes dialog shows a curve's sizes at its drawing scale and stores what it gets
// back at that scale, for every selected curve in one undo step; a scale of 0 or one that is
// not a number counts as 1; with nothing selected the sizes go to the default pen.
TEST_F(PenMenuTest, ArrowSizesFollowTheDrawingScaleOfEachCurve) {
    ASSERT_TRUE(Win_RegisterDialogClasses());
    AuxViewClass view;
    view.SetScale(0.5);
    // The document points to a local object here, so the pointer has to be cleared before the test
    // body ends, as its last line does.
    gDocument->activeDrawingView = &view;
    LineClass* drawn = Line(true);
    // A number other than 0 places the curve in a drawing view, so the scale 0.5 of the active
    // view applies to it. The model curve has 0 and works at scale 1.
    drawn->Header.drawingViewId = 7;
    drawn->Header.lineStyle.arrowLength = 0.2f;
    drawn->Header.lineStyle.arrowWidth = 0.08f;
    LineClass* model = Line(true);
    model->Header.drawingViewId = 0;  // a model curve
    model->Header.lineStyle.arrowLength = 0.3f;
    model->Header.lineStyle.arrowWidth = 0.08f;
    std::string length, width, title;
    // Reads both fields by their control numbers, 102 for the length and 103 for the width, while
    // the dialog is open.
    const auto look = [&] {
        const w32::HWND active = w32::GetActiveWindow();
        char text[128] = {};
        GetWindowTextA(active, text, sizeof text);
        title = text;
        GetWindowTextA(w32::GetDlgItem(active, 102), text, sizeof text);
        length = text;
        GetWindowTextA(w32::GetDlgItem(active, 103), text, sizeof text);
        width = text;
    };
    // The lengths differ (mixed, the field starts empty); the widths agree (0.08 at 0.5: 0.04).
    const int32_t undo = UndoCount();
    driver().OnIdle(look).Type("0.1").Key(w32::VK_RETURN);
    ASSERT_TRUE(session.Run([] { DoMenuCommand(134, 8); }));
    EXPECT_EQ(title, T(3543) + " " + T(2151));
    EXPECT_EQ(length, "");
    EXPECT_DOUBLE_EQ(std::stod(width), 0.04);
    // The typed 0.1 is divided by each curve's scale: 0.1 / 0.5 = 0.2 for the drawn one and 0.1 /
    // 1 = 0.1 for the model one. The untouched width shows the first curve's 0.08 * 0.5 = 0.04 and
    // is stored the same way, as 0.08 and 0.04.
    EXPECT_FLOAT_EQ(drawn->Header.lineStyle.GetArrowLength(), 0.2f);
    EXPECT_FLOAT_EQ(model->Header.lineStyle.GetArrowLength(), 0.1f);
    EXPECT_FLOAT_EQ(drawn->Header.lineStyle.GetArrowWidth(), 0.08f);
    EXPECT_FLOAT_EQ(model->Header.lineStyle.GetArrowWidth(), 0.04f);
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(DocUndo()->UndoMenuText(), T(3771) + " " + T(934) + "\tCtrl+Z");
    DocUndo()->PerformUndo(0);
    EXPECT_FLOAT_EQ(model->Header.lineStyle.GetArrowLength(), 0.3f);
    EXPECT_FLOAT_EQ(model->Header.lineStyle.GetArrowWidth(), 0.08f);

    // A broken scale counts as 1; Cancel changes nothing.
    model->SetHighlighted(0);
    drawn->SetHighlighted(1);
    // Zero would divide the sizes by nothing, and a value that is not a number would spread into
    // them. With scale 1 the field shows the stored 0.2, and a plain Enter stores the same 0.2
    // again.
    for (double scale : {0.0, std::nan("")}) {
        view.SetScale(scale);
        driver().OnIdle(look).Key(w32::VK_RETURN);
        ASSERT_TRUE(session.Run([] { DoMenuCommand(134, 8); }));
        EXPECT_DOUBLE_EQ(std::stod(length), 0.2);
        EXPECT_FLOAT_EQ(drawn->Header.lineStyle.GetArrowLength(), 0.2f);
    }
    const int32_t undoNow = UndoCount();
    driver().Type("0.9").Key(w32::VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { DoMenuCommand(134, 8); }));
    EXPECT_FLOAT_EQ(drawn->Header.lineStyle.GetArrowLength(), 0.2f);
    EXPECT_EQ(UndoCount(), undoNow);

    // Nothing selected: the default pen and its two keys.
    drawn->SetHighlighted(0);
    // The dot size field has the focus; the width is two fields on.
    driver().Type("0.4").Key(w32::VK_TAB).Key(w32::VK_TAB).Type("0.15").Key(w32::VK_RETURN);
    ASSERT_TRUE(session.Run([] { DoMenuCommand(134, 8); }));
    EXPECT_FLOAT_EQ(gEntityDefaults.pen.GetArrowLength(), 0.4f);
    EXPECT_FLOAT_EQ(gEntityDefaults.pen.GetArrowWidth(), 0.15f);
    EXPECT_FLOAT_EQ(std::stof(PrefsKey("DefaultPen", "PenArrowLength")), 0.4f);
    EXPECT_FLOAT_EQ(std::stof(PrefsKey("DefaultPen", "PenArrowWidth")), 0.15f);
    gDocument->activeDrawingView = nullptr;
}

// ---- pen styles ----

class PenStyleMenuTest : public PenMenuTest {
protected:
    // The built-in styles are added after the menus and defaults are up, so the menu tests start
    // with nine styles and no user style.
    void SetUp() override {
        PenMenuTest::SetUp();
        PenStyleTable_Create();
    }
    // Appends user styles named U1 .. Un with weights 5, 6, ...
    static void AddUserStyles(int n) {
        for (int i = 1; i <= n; ++i) {
            PenStyle style;
            style.weight = static_cast<float>(4 + i);
            style.name = "U" + std::to_string(i);
            PenStyleTable::AddStyle(style);
        }
    }
    // Counts the entries with separators included. -1 means that the menu is not on the bar, which
    // differs from the 0 of an empty list.
    static int NativeCount(int menu) {
        const qenMenu* m = gMainMenuBar->FindMenu(menu);
        return m ? m->GetCount() : -1;
    }
    // Asks Windows for the state of the entry, not the menu object. Windows counts positions from
    // 0 and the tests from 1, hence the - 1.
    static bool EntryEnabled(int position) {
        const qenMenu* m = gMainMenuBar->FindMenu(187);
        return !(w32::GetMenuState(m->GetNativeMenu(), static_cast<w32::UINT>(position - 1),
                                   w32::MF_BYPOSITION) & w32::MF_GRAYED);
    }
};

// Nine built-in styles lead the table; with twelve user styles after them menu 187 lists them
// as items 24 to 35 from position 15, the delete and edit lists as items 1 to 12, and a pen of
// style 21 marks item 35 alone; without user styles both lists are empty and grey.
TEST_F(PenStyleMenuTest, TheUserStylesFollowTheBuiltInOnesInTheMenus) {
    EXPECT_EQ(PenStyleTable::CountBuiltIn(), 9);
    EXPECT_EQ(PenStyleTable::GetStyle(1)->name, T(4781));
    EXPECT_EQ(PenStyleTable::GetStyle(9)->name, T(4789));
    // Renewing the marks also rebuilds the style lists, which is why this call comes before each
    // count. The null pen makes it use the pen in effect.
    PEN_UpdateMenuMarks(nullptr, nullptr, nullptr, 0x7fffffff, 0);
    EXPECT_EQ(NativeCount(187), 14);
    EXPECT_EQ(NativeCount(207), 0);
    EXPECT_EQ(NativeCount(208), 0);
    EXPECT_FALSE(EntryEnabled(2));
    EXPECT_FALSE(EntryEnabled(3));

    AddUserStyles(12);
    EXPECT_EQ(PenStyleTable::CountUser(), 12);
    // Nine built-in styles and twelve user ones make 21, so this is U12. A user style's item is
    // its number plus 14: style 10 is item 24 and style 21 item 35. The menu grows from 14 entries
    // to 14 + 12 = 26.
    PenStyleTable::SetStyle(gEntityDefaults.pen, 21);
    PEN_UpdateMenuMarks(nullptr, nullptr, nullptr, 0x7fffffff, 0);
    EXPECT_EQ(NativeCount(187), 26);
    EXPECT_EQ(qenMenuBar::ItemText(187, 24), "U1");
    EXPECT_EQ(qenMenuBar::ItemText(187, 35), "U12");
    EXPECT_EQ(CheckedItems(187), std::vector<int>{35});
    EXPECT_EQ(NativeCount(207), 12);
    EXPECT_EQ(qenMenuBar::ItemText(207, 1), "U1");
    EXPECT_EQ(qenMenuBar::ItemText(208, 12), "U12");
    EXPECT_TRUE(EntryEnabled(2));
    EXPECT_TRUE(EntryEnabled(3));
    // Rebuilding again keeps one item per style.
    PEN_UpdateMenuMarks(nullptr, nullptr, nullptr, 0x7fffffff, 0);
    EXPECT_EQ(NativeCount(187), 26);
    EXPECT_EQ(NativeCount(207), 12);

    // The built-in item 7 and the user item 25 apply their styles.
    LineClass* line = Line(true);
    // Built-in styles sit four items up, after the first item, the two lists and the separator:
    // item 7 is style 3. User item 25 is 25 - 14 = style 11, which is U2 with weight 6.
    DoMenuCommand(187, 7);
    EXPECT_EQ(line->Header.lineStyle.GetStyleIndex(), 3);
    EXPECT_EQ(line->Header.lineStyle.GetPattern(), PenStyleTable::GetStyle(3)->pattern);
    DoMenuCommand(187, 25);
    EXPECT_EQ(line->Header.lineStyle.GetStyleIndex(), 11);
    EXPECT_EQ(line->Header.lineStyle.GetWeight(), 6.0f);
    EXPECT_EQ(CheckedItems(187), std::vector<int>{25});
}

// Deleting user style 2 (table entry 11): every pen that followed it, selected or not, in every
// open document, the layer pens and the default pen, follows none; pens that followed a later
// style follow it at its new number; the documents are marked modified, and nothing is undone.
TEST_F(PenStyleMenuTest, DeletingAUserStyleRenumbersThePensThatFollowLaterOnes) {
    AddUserStyles(3);
    LineClass* second = Line(false);
    LineClass* third = Line(true);
    LineClass* builtIn = Line(false);
    // The pens stand for the cases of a deletion: following the deleted style 11, a later one
    // (12), and an earlier one (4), whose number must not move.
    PenStyleTable::SetStyle(second->Header.lineStyle, 11);
    PenStyleTable::SetStyle(third->Header.lineStyle, 12);
    PenStyleTable::SetStyle(builtIn->Header.lineStyle, 4);
    LayerItem* layer = DocLayers()->GetLayerItem(DocLayers()->GetCurrentLayer());
    PenStyleTable::SetStyle(layer->pen, 12);
    PenStyleTable::SetStyle(gEntityDefaults.pen, 11);
    // A second document, not the active one.
    Document other;
    other.entities = new EntListClass();
    LineClass* far = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    other.entities->Add(far);
    PenStyleTable::SetStyle(far->Header.lineStyle, 12);
    // Open documents are found through the window records, so the second document needs one to be
    // reached. It is a local object, and the record's pointer is cleared at the end of the test
    // before it goes away.
    DrawWindow* record = WindowTable_AddRecord(WINDOW_KIND_MODEL);
    ASSERT_NE(record, nullptr);
    record->document = &other;
    // The entities above were added to this document, so the mark is cleared here to make sure
    // that the deletion sets it again.
    gDocument->modified = 0;
    const int32_t undo = UndoCount();

    // Item 2 of the delete list is the second user style, so table entry 9 + 2 = 11. U3 moves from
    // 12 to 11, and the pens that followed 12 are changed to 11 along with it.
    DoMenuCommand(207, 2);
    EXPECT_EQ(PenStyleTable::GetCount(), 11);
    EXPECT_EQ(PenStyleTable::GetStyle(11)->name, "U3");
    EXPECT_EQ(second->Header.lineStyle.GetStyleIndex(), 0);
    EXPECT_EQ(third->Header.lineStyle.GetStyleIndex(), 11);
    EXPECT_EQ(builtIn->Header.lineStyle.GetStyleIndex(), 4);
    EXPECT_EQ(layer->pen.GetStyleIndex(), 11);
    EXPECT_EQ(gEntityDefaults.pen.GetStyleIndex(), 0);
    EXPECT_EQ(far->Header.lineStyle.GetStyleIndex(), 11);
    EXPECT_EQ(gDocument->modified, 1);
    EXPECT_EQ(other.modified, 1);
    EXPECT_EQ(UndoCount(), undo);
    EXPECT_EQ(NativeCount(207), 2);
    EXPECT_EQ(qenMenuBar::ItemText(207, 2), "U3");
    // A user style the table does not hold changes nothing.
    DoMenuCommand(207, 5);
    EXPECT_EQ(PenStyleTable::GetCount(), 11);
    record->document = nullptr;
}

}  // namespace
}  // namespace zdtest

namespace zdtest {
namespace {

// Pen > Pen Styles > New Pen Style with the default pen following built-in style 3: the dialog
// starts from that style without its name; a name typed and OK add one user style at the end.
// Editing the user style: Apply stores it and restyles the line that follows it at once,
// Cancel afterwards keeps what Apply stored. A weight that names a pixel width selects nothing
// in the weight list.
TEST_F(PenMenuTest, ThePenStyleDialogAddsAndEditsUserStyles) {
    ASSERT_TRUE(Win_RegisterDialogClasses());
    PenStyleTable::InitDefaults();
    PenStyleTable::SetStyle(gEntityDefaults.pen, 3);
    // Finds the modal window on top and its object. The cast answers null if no dialog is up or if
    // it is a different one, which the checks in the idle steps report.
    const auto dialog = [] {
        qenDialog* top = nullptr;
        if (w32::HWND w = Dlg_ModalTop())
            Win_GetWindowObject(w, &top);
        return dynamic_cast<qenPenStylesDlgC*>(top);
    };
    // Gives the list position that is selected. It starts at -1, so a list without a selection
    // does not look like position 0.
    const auto selected = [](qenPenStylesDlgC* dlg, int32_t id) {
        int16_t index = -1;
        static_cast<qenDropDownControl*>(dlg->FindControl(id))->GetSelectedIndex(&index, nullptr, 0);
        return index;
    };
    // A copy, not the pointer into the table, because the command adds an entry to that table
    // before the last comparisons are made.
    const PenStyle three = *PenStyleTable::GetStyle(3);
    driver().OnIdle([&] {
        qenPenStylesDlgC* dlg = dialog();
        ASSERT_NE(dlg, nullptr) << "the Pen Style dialog is up";
        char name[64] = {};
        dlg->GetItemText(qenPenStylesDlgC::kName, name, sizeof name);
        EXPECT_STREQ(name, "") << "a new style starts without a name";
        EXPECT_EQ(selected(dlg, qenPenStylesDlgC::kPattern), three.pattern);
        EXPECT_EQ(qenPenStylesDlgC::WeightAt(selected(dlg, qenPenStylesDlgC::kWeight), false), three.weight);
        // OK with an empty name stores nothing and keeps the dialog.
        EXPECT_EQ(dlg->Store(), 0);
        dlg->SetItemText(qenPenStylesDlgC::kName, "Red hidden");
    });
    driver().Key(w32::VK_RETURN);
    ASSERT_TRUE(session.Run([] { DoMenuCommand(187, 1); }));
    ASSERT_EQ(PenStyleTable::CountUser(), 1);
    // The first user style follows the nine built-in ones, so it is entry 10. It has the values of
    // style 3 and the typed name.
    const PenStyle* added = PenStyleTable::GetStyle(10);
    EXPECT_EQ(added->name, "Red hidden");
    EXPECT_TRUE(added->color.Equals(three.color));
    EXPECT_EQ(added->weight, three.weight);
    EXPECT_EQ(added->pattern, three.pattern);

    // This line is not selected. It follows style 10 by number only, so its pen can change solely
    // because the style is stored.
    LineClass* line = Line(false);
    PenStyleTable::SetStyle(line->Header.lineStyle, 10);
    driver().OnIdle([&] {
        qenPenStylesDlgC* dlg = dialog();
        ASSERT_NE(dlg, nullptr);
        char name[64] = {};
        dlg->GetItemText(qenPenStylesDlgC::kName, name, sizeof name);
        EXPECT_STREQ(name, "Red hidden");
        // The selections are list positions counted from 0. Weight position 4 is the fifth
        // built-in inch width, 0.020, so the line's weight becomes -0.02.
        static_cast<qenDropDownControl*>(dlg->FindControl(qenPenStylesDlgC::kPattern))->SetSelection(1);
        static_cast<qenDropDownControl*>(dlg->FindControl(qenPenStylesDlgC::kWeight))->SetSelection(4);
        dlg->SetItemText(qenPenStylesDlgC::kScale, "2");
    });
    driver().Key(w32::VK_RETURN);  // Apply, the default button while editing
    driver().OnIdle([&] {
        EXPECT_NE(dialog(), nullptr) << "Apply keeps the dialog open";
        EXPECT_EQ(line->Header.lineStyle.GetPattern(), 1) << "the line follows at once";
        EXPECT_EQ(line->Header.lineStyle.GetScale(), 2.0f);
        EXPECT_EQ(line->Header.lineStyle.GetWeight(), -0.02f);
    });
    // Escape runs after the idle check above, so the check sees the dialog still open. What Apply
    // stored stays in the table.
    driver().Key(w32::VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { DoMenuCommand(208, 1); }));
    EXPECT_EQ(PenStyleTable::GetStyle(10)->pattern, 1) << "Cancel keeps what Apply stored";
    EXPECT_EQ(PenStyleTable::CountUser(), 1);

    // Weights to list positions: metric widths within 0.0001, inch widths exactly, pixels 8-11.
    const float mm035 = qenPenStylesDlgC::WeightAt(2, true);
    EXPECT_EQ(qenPenStylesDlgC::PositionOf(mm035, true), 2);
    EXPECT_EQ(qenPenStylesDlgC::PositionOf(mm035, false), 8) << "no inch width equals it";
    EXPECT_EQ(qenPenStylesDlgC::PositionOf(3.0f, false), 10);
    // Inch widths are stored as negative weights, so -0.016 finds the fourth width at position 3,
    // while the positive 3.0 above counts as pixels.
    EXPECT_EQ(qenPenStylesDlgC::PositionOf(-0.016f, false), 3);
}

}  // namespace
}  // namespace zdtest

