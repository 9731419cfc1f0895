// The AutoCAD drawing filters (DXF, DWG, "Autodesk AutoCAD") and the Parasolid filter: their
// option pages and settings, the import with the page's options through a recording reader in
// one undo step, the export at the stored version and unit through a recording writer with the
// DWG-to-DXF question, the real DXF writer's file with the line-end rewrite, the open
// dispatcher's drawing reader, the rows of the filter lists, and the Parasolid refusal.
#include "model/model_test_support.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "base/log.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "files/filters/dxf_filter.h"
#include "files/filters/filter_lists.h"
#include "files/filters/import_frame.h"
#include "files/filters/para_filter.h"
#include "files/open_dispatcher.h"
#include "files/sat_files.h"
#include "filter_fakes.h"
#include "model/gei_entity.h"
#include "prefs/prefs_store.h"

namespace zdtest {
namespace {

class LogLines : public Log::IAppender {
public:
    explicit LogLines(std::vector<std::string>* lines) : lines_(lines) {}
    void SetLevel(int32_t) override {}
    void Append(Log::IFormatter&, const LogRecord& record) override { lines_->push_back(record.text); }

private:
    std::vector<std::string>* lines_;
};

int CountContaining(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const std::string& line : lines)
        n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// Records what the filters hand to the reader and writer; the writer writes a small file so
// that the name it was given can be seen on disk.
class RecordingExchange : public AutocadExchange {
public:
    struct ReadCall {
        std::string name;
        int16_t unitCode;
        bool create, keep, display;
    };
    struct WriteCall {
        std::string name;
        int16_t mode;
        bool dxf;
        int16_t unitCode;
        int32_t version;
    };
    bool Read(const FileSpec& file, int16_t unitCode, bool createLayers, bool keepEmptyLayers,
              bool displayAllLayers) override {
        reads.push_back({file.name, unitCode, createLayers, keepEmptyLayers, displayAllLayers});
        if (!readAnswer)
            return false;
        DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
        DocEntities()->Add(new CircleClass(Pt3D(0, 0, 0), 1.0));
        return true;
    }
    int16_t Write(const FileSpec& file, int16_t mode, bool dxfForm, int16_t unitCode,
                  int32_t versionIndex) override {
        writes.push_back({file.name, mode, dxfForm, unitCode, versionIndex});
        if (!writeAnswer)
            return 0;
        char path[2 * kFileSpecTextSize] = {};
        if (file.GetFullPath(path, sizeof path))
            std::ofstream(path, std::ios::binary) << "0\r\nEOF\r\n";
        return 1;
    }
    std::vector<ReadCall> reads;
    std::vector<WriteCall> writes;
    bool readAnswer = true;
    int16_t writeAnswer = 1;
};

class AutocadFilterTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        // The words of the shipped language file, line n the text n.
        delete gIString;
        gIString = new IString();
        std::ifstream master(SourceDir() + "/data/Strings/win/Master_Strings_English USA");
        for (std::string line; std::getline(master, line);)
            gIString->AppendEntry(line.c_str());
        MSGBOX_Reset();
        before_ = FILTER_InstallAutocadExchange(&exchange);
        page = std::make_unique<RecordingPage>(PathOf("zdDialogs.ini"));
        LogManager::Instance().AddSink(new Log::Sink(new LogLines(&log_), new Log::LineFormatter));
    }
    void TearDown() override {
        LogManager::Reset();
        FILTER_InstallAutocadExchange(before_);
        page.reset();
        GeiTest::TearDown();
    }
    std::string PathOf(const std::string& name) const { return Temp().path().string() + "/" + name; }
    void WriteSettings(const std::string& text) {
        std::ofstream(page->file, std::ios::binary) << text;
    }
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static int LiveCount() {
        int n = 0;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            n += e->GetEnt() && !e->GetEnt()->IsDeleted(255) ? 1 : 0;
        return n;
    }
    std::vector<std::string> ItemsOf(int32_t id) { return page->ById(id) ? page->ById(id)->items : std::vector<std::string>{}; }

    static bool HasKey(const std::string& file, const char* section, const char* key) {
        IniFile ini(file, false);
        bool missing = true;
        ini.GetString(section, key, std::string(), &missing);
        return !missing;
    }
    static void AddBlock() {
        ASSERT_EQ(GEI_BuildSolidFromBody(Block(0, 0, 0, 1, 2, 3).release()), 1);
    }

    std::vector<std::string> log_;
    RecordingExchange exchange;
    RecordingOwner owner;
    std::unique_ptr<RecordingPage> page;

private:
    AutocadExchange* before_ = nullptr;
};

// ---- identities, lists and settings -----------------------------------------------------------

TEST_F(AutocadFilterTest, TheThreeKindsCarryTheirIdentities) {
    const struct {
        std::unique_ptr<qenAutocadFilterC> filter;
        int16_t type;
        const char* description;
        const char* extension;
        int16_t text;
        int16_t canExport;
    } cases[] = {
        {std::make_unique<qenAutocadFilterC>(&owner, 0, page.get()), 64, "Autodesk AutoCAD", "dwg", 0, 1},
        {std::make_unique<qenDWGFilterC>(&owner, 0, page.get(), "*.DWG"), 18, "*.DWG", "dwg", 0, 1},
        {std::make_unique<qenDXFFilterC>(&owner, 0, page.get(), "2D"), 3, "2D", "dxf", 1, 1},
        {std::make_unique<qenDXFFilterC>(), 3, "DXF", "dxf", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(c.filter->GetTypeId(), c.type);
        EXPECT_EQ(c.filter->Description(), c.description);
        EXPECT_EQ(c.filter->Extension(), c.extension);
        EXPECT_EQ(c.filter->CanImport(), 1);
        EXPECT_EQ(c.filter->CanExport(), c.canExport);
        EXPECT_EQ(c.filter->IsTextFormat(), c.text);
        EXPECT_EQ(c.filter->mergeOrSelection, 0);
        EXPECT_EQ(c.filter->ExportVersion, 0);
        EXPECT_EQ(c.filter->CreateLayers, 1);
        EXPECT_EQ(c.filter->KeepEmptyLayers, 0);
        EXPECT_EQ(c.filter->DisplayAllLayers, 1);
        EXPECT_EQ(c.filter->Units, 0);
    }
    // The units codes of the list indexes, and the export's preset from the document unit.
    const int16_t codes[][2] = {{0, 1}, {1, 2}, {2, 4}, {3, 5}, {4, 6}, {5, -1}, {9, -1}};
    for (const auto& c : codes)
        EXPECT_EQ(FILTER_DxfUnitMode(c[0]), c[1]) << c[0];
    const int16_t presets[][2] = {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 0}, {0, 0}};
    for (const auto& p : presets)
        EXPECT_EQ(FILTER_DxfUnitsOfDocumentUnit(p[0]), p[1]) << p[0];
}

TEST_F(AutocadFilterTest, SettingsAreReadPerDescriptionWithTheirBoundsAndDefaults) {
    WriteSettings(
        "[*.DXF]\nCreateLayers=5\nKeepEmptyLayers=1\nDisplayAllLayers=0\nUnits=3\nExportVersion=9\n"
        "[2D]\nExportVersion=-1\nUnits=2\n"
        "[ArchiCAD]\nExportVersion=4\n");
    qenDXFFilterC byFormat(&owner, 0, page.get(), "*.DXF");
    qenDXFFilterC twoD(&owner, 0, page.get(), "2D");
    qenDXFFilterC archicad(&owner, 0, page.get(), "ArchiCAD");
    for (qenDXFFilterC* f : {&byFormat, &twoD, &archicad}) {
        f->BuildOptionControls(1);
        f->BuildOptionControls(0);
    }
    // The import keys.
    EXPECT_EQ(byFormat.CreateLayers, 1) << "5 reads as 1";
    EXPECT_EQ(byFormat.KeepEmptyLayers, 1);
    EXPECT_EQ(byFormat.DisplayAllLayers, 0);
    EXPECT_EQ(twoD.CreateLayers, 1) << "empty: the defaults";
    EXPECT_EQ(twoD.KeepEmptyLayers, 0);
    EXPECT_EQ(twoD.DisplayAllLayers, 1);
    EXPECT_EQ(archicad.CreateLayers, 1);
    // The export key, out of range reads as 0.
    EXPECT_EQ(byFormat.ExportVersion, 0) << "9";
    EXPECT_EQ(twoD.ExportVersion, 0) << "-1";
    EXPECT_EQ(archicad.ExportVersion, 4);

    // Stored per description: three sets.
    byFormat.BuildOptionControls(1);
    byFormat.KeepEmptyLayers = 0;
    byFormat.Units = 5;
    byFormat.SaveSettings();
    twoD.BuildOptionControls(0);
    twoD.ExportVersion = 3;
    twoD.Units = 4;  // the export's unit is not stored
    twoD.SaveSettings();
    IniFile ini(page->file, false);
    EXPECT_EQ(ini.GetINT16("*.DXF", "KeepEmptyLayers", -7), 0);
    EXPECT_EQ(ini.GetUINT16("*.DXF", "Units", 77), 5);
    EXPECT_EQ(ini.GetINT16("2D", "ExportVersion", -7), 3);
    EXPECT_EQ(ini.GetUINT16("2D", "Units", 77), 2) << "untouched by the export";
    EXPECT_EQ(ini.GetINT16("ArchiCAD", "ExportVersion", -7), 4);
}

// ---- the options page -------------------------------------------------------------------------

TEST_F(AutocadFilterTest, TheImportPageShowsTheLayerBoxesAndTheSixUnits) {
    WriteSettings("[*.DXF]\nCreateLayers=0\nKeepEmptyLayers=1\nUnits=2\n");
    qenDXFFilterC filter(&owner, 0, page.get(), "*.DXF");
    ASSERT_EQ(filter.BuildOptionControls(1), 1);
    ASSERT_EQ(page->made.size(), 6u);
    EXPECT_EQ(page->made[0].kind, "group");
    EXPECT_EQ(page->made[0].label, "DXF import");
    const struct {
        int32_t id;
        const char* label;
        bool checked, enabled;
    } boxes[] = {{304, "Create layers", false, true},
                 {305, "Keep empty layers", true, false},
                 {306, "Display all layers", true, false}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.id);
        ASSERT_NE(page->ById(b.id), nullptr);
        EXPECT_EQ(page->ById(b.id)->label, b.label);
        EXPECT_TRUE(page->ById(b.id)->shown);
        EXPECT_EQ(page->ById(b.id)->checked, b.checked);
        EXPECT_EQ(page->ById(b.id)->enabled, b.enabled);
    }
    EXPECT_EQ(page->made[4].label, "DXF units");
    EXPECT_EQ(ItemsOf(308), (std::vector<std::string>{"Inches", "Feet", "Millimeters", "Centimeters",
                                                       "Meters", "As in the drawing"}));
    EXPECT_EQ(page->ById(308)->selected, 2);

    // 304 on enables 305 and 306 at once; off disables them, and OK still takes their states.
    page->SetChecked(filter.Control(304), true);
    filter.OnOptionEvent(304, 1536);
    EXPECT_TRUE(page->ById(305)->enabled);
    EXPECT_TRUE(page->ById(306)->enabled);
    page->SetChecked(filter.Control(304), false);
    filter.OnOptionEvent(304, 1536);
    EXPECT_FALSE(page->ById(305)->enabled);
    EXPECT_FALSE(page->ById(306)->enabled);
    page->SetChecked(filter.Control(306), false);
    page->Select(filter.Control(308), 5);
    filter.OnOptionEvent(99, 1280);  // Cancel reads nothing
    EXPECT_EQ(filter.Units, 2);
    filter.OnOptionEvent(98, 1280);
    EXPECT_EQ(filter.CreateLayers, 0);
    EXPECT_EQ(filter.KeepEmptyLayers, 1);
    EXPECT_EQ(filter.DisplayAllLayers, 0);
    EXPECT_EQ(filter.Units, 5);

    // Hidden, and made once.
    EXPECT_EQ(filter.HideOptionControls(), 1);
    for (const RecordingPage::Made& m : page->made)
        EXPECT_FALSE(m.shown) << m.kind << " " << m.id;
    EXPECT_EQ(filter.BuildOptionControls(1), 1);
    EXPECT_EQ(page->made.size(), 6u);
}

TEST_F(AutocadFilterTest, TheExportPageListsTheVersionsAndPresetsTheUnitFromTheDocument) {
    WriteSettings("[*.DXF]\nExportVersion=3\n[ArchiCAD]\nExportVersion=5\n");
    gPrefsStore->UnitGroup()->SetUnitType(4);  // millimetres
    const std::vector<std::string> all = {"R12 / LT2", "R13 / LT95", "R14 / LT97 / LT98",
                                          "2000 / LT2000", "2004 / LT2004", "2007 / LT2007"};
    qenDXFFilterC filter(&owner, 0, page.get(), "*.DXF");
    ASSERT_EQ(filter.BuildOptionControls(0), 1);
    ASSERT_EQ(page->made.size(), 4u);
    EXPECT_EQ(page->made[0].label, "DXF version");
    EXPECT_EQ(ItemsOf(309), all);
    EXPECT_EQ(page->ById(309)->selected, 3);
    EXPECT_EQ(ItemsOf(308).size(), 5u) << "no drawing unit on export";
    EXPECT_EQ(page->ById(308)->selected, 2) << "millimetres, from the document";
    EXPECT_EQ(filter.Units, 2);
    {
        EXPECT_FALSE(HasKey(page->file, "*.DXF", "Units")) << "not stored before OK";
    }
    page->Select(filter.Control(309), 5);
    page->Select(filter.Control(308), 4);
    filter.OnOptionEvent(98, 1280);
    EXPECT_EQ(filter.ExportVersion, 5);
    EXPECT_EQ(filter.Units, 4);
    // A list with nothing selected: logged, version 0.
    page->Select(filter.Control(309), -1);
    filter.OnOptionEvent(98, 1280);
    EXPECT_EQ(filter.ExportVersion, 0);

    // "ArchiCAD" lists the first version alone and exports it whatever is stored.
    RecordingPage other(page->file);
    qenDXFFilterC archicad(&owner, 0, &other, "ArchiCAD");
    ASSERT_EQ(archicad.BuildOptionControls(0), 1);
    EXPECT_EQ(other.ById(309)->items, std::vector<std::string>{"R12 / LT2"});
    EXPECT_EQ(other.ById(309)->selected, 0);
    EXPECT_EQ(archicad.ExportVersion, 5);
    const FileSpec target(PathOf("arch.dxf").c_str());
    ASSERT_EQ(archicad.Export(target), 1);
    ASSERT_EQ(exchange.writes.size(), 1u);
    EXPECT_EQ(exchange.writes[0].version, 0);

    // The DWG filter retitles its group boxes and offers the versions other readers read
    // whole, R13, R14, R2000 and R2004.
    RecordingPage dwgPage(page->file);
    qenDWGFilterC dwg(&owner, 0, &dwgPage, "*.DWG");
    ASSERT_EQ(dwg.BuildOptionControls(0), 1);
    EXPECT_EQ(dwgPage.made[0].label, "DWG version");
    EXPECT_EQ(dwgPage.made[2].label, "DWG units");
    EXPECT_EQ(dwg.VersionEntries(), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(dwgPage.ById(309)->selected, 2);
    ASSERT_EQ(dwg.BuildOptionControls(1), 1);
    EXPECT_EQ(dwgPage.made[4].label, "DWG import");
    EXPECT_EQ(dwgPage.made[8].label, "DWG units");
}

TEST_F(AutocadFilterTest, WithoutAnOwnerThePageIsRefusedButTheFieldsServe) {
    qenDXFFilterC record;
    EXPECT_EQ(record.BuildOptionControls(1), 0);
    EXPECT_EQ(record.HideOptionControls(), 0);
    EXPECT_EQ(CountContaining(log_, "_pDlg==NULL in AutocadFilter"), 2);
    // The catalog's users set the fields; the import takes them.
    record.Units = 2;
    record.CreateLayers = 0;
    record.mergeOrSelection = 1;
    const std::string path = PathOf("part.dxf");
    std::ofstream(path) << "0\nEOF\n";
    const FileSpec spec(path.c_str());
    ASSERT_EQ(record.Import(&spec), 1);
    ASSERT_EQ(exchange.reads.size(), 1u);
    EXPECT_EQ(exchange.reads[0].unitCode, 4);
    EXPECT_FALSE(exchange.reads[0].create);
}

// ---- import -----------------------------------------------------------------------------------

TEST_F(AutocadFilterTest, AMergeIsOneUndoStepWithThePagesOptions) {
    qenDXFFilterC filter(&owner, 0, page.get(), "*.DXF");
    ASSERT_EQ(filter.BuildOptionControls(1), 1);
    page->SetChecked(filter.Control(305), true);
    page->Select(filter.Control(308), 3);
    filter.OnOptionEvent(98, 1280);

    // A cancelled file request: 0, no undo step, nothing read.
    const int32_t undoBefore = DocUndo()->CountUndo();
    filter.mergeOrSelection = 1;
    EXPECT_EQ(filter.Import(nullptr), 0);
    EXPECT_EQ(DocUndo()->CountUndo(), undoBefore);
    EXPECT_TRUE(exchange.reads.empty());

    const std::string path = PathOf("verylongdrawingname.dxf");
    std::ofstream(path) << "0\nEOF\n";
    const FileSpec spec(path.c_str());
    ASSERT_EQ(filter.Import(&spec), 1);
    ASSERT_EQ(exchange.reads.size(), 1u);
    EXPECT_EQ(exchange.reads[0].unitCode, 5) << "centimetres";
    EXPECT_TRUE(exchange.reads[0].create);
    EXPECT_TRUE(exchange.reads[0].keep);
    EXPECT_TRUE(exchange.reads[0].display);
    EXPECT_EQ(LiveCount(), 2);
    ASSERT_EQ(DocUndo()->CountUndo(), undoBefore + 1);
    const std::string title = DocUndo()->TopUndoCmd()->name;
    EXPECT_EQ(title, FILTER_MergeUndoTitle("verylongdrawingname.dxf"));
    EXPECT_EQ(title, "Undo Merge verylo");
    DocUndo()->PerformUndo(0);
    EXPECT_EQ(LiveCount(), 0) << "one undo removes the line and the circle";

    // The reader's failure is the filter's answer.
    exchange.readAnswer = false;
    EXPECT_EQ(filter.Import(&spec), 0);
}

TEST_F(AutocadFilterTest, TheOpenDispatcherReadsDrawingsWithTheStoredOptions) {
    WriteSettings("[*.DXF]\nCreateLayers=0\nUnits=2\n[*.DWG]\nUnits=4\n");
    const std::string path = PathOf("plan.dxf");
    std::ofstream(path) << "0\nEOF\n";
    FileSpec spec(path.c_str());
    EXPECT_EQ(FILTER_ReadAutocadFile(spec, 3, page->file), 1);
    EXPECT_EQ(FILTER_ReadAutocadFile(spec, 18, page->file), 1);
    ASSERT_EQ(exchange.reads.size(), 2u);
    EXPECT_EQ(exchange.reads[0].unitCode, 4);
    EXPECT_FALSE(exchange.reads[0].create);
    EXPECT_EQ(exchange.reads[1].unitCode, 6);
    EXPECT_TRUE(exchange.reads[1].create);
    // No unit stored: as the drawing says ($INSUNITS), so that a millimetre drawing comes in
    // at its size.
    WriteSettings("[*.DXF]\nCreateLayers=0\n");
    EXPECT_EQ(FILTER_ReadAutocadFile(spec, 3, page->file), 1);
    ASSERT_EQ(exchange.reads.size(), 3u);
    EXPECT_EQ(exchange.reads[2].unitCode, -1);
    exchange.reads.pop_back();
    // Through the dispatcher: read, no "not available" box.
    EXPECT_EQ(FILE_OpenOrImport(&spec, 3, kOpenModeMerge), 1);
    EXPECT_EQ(exchange.reads.size(), 3u);
    for (const MessageBoxQuestion& q : MSGBOX_Questions())
        EXPECT_EQ(q.text.find("not available"), std::string::npos) << q.text;

    // An R2000 DWG drawing (tools/make_dwg_fixtures.py's walls: a line, a circle and a text)
    // through the dispatcher: read by the drawing reader, three entities added.
    FILTER_InstallAutocadExchange(nullptr);
    const std::string wallsPath = PathOf("walls.dwg");
    std::filesystem::copy_file(zdtest::FixturePath("dwg/walls_r2000.dwg"), wallsPath);
    FileSpec walls(wallsPath.c_str());
    MSGBOX_Reset();
    int before = LiveCount();
    EXPECT_EQ(FILE_OpenOrImport(&walls, 18, kOpenModeMerge), 1);
    EXPECT_EQ(LiveCount(), before + 3);
    for (const MessageBoxQuestion& q : MSGBOX_Questions())
        EXPECT_EQ(q.text.find("not available"), std::string::npos) << q.text;

    // A DWG drawing of a version the program does not read: the drawing reader's refusal names
    // its version, nothing is added.
    const std::string dwgPath = PathOf("new.dwg");
    std::ofstream(dwgPath, std::ios::binary) << std::string("AC1033") + std::string(64, '\0');
    FileSpec dwg(dwgPath.c_str());
    MSGBOX_Reset();
    before = LiveCount();
    EXPECT_EQ(FILE_OpenOrImport(&dwg, 18, kOpenModeMerge), 0);
    EXPECT_EQ(LiveCount(), before);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_NE(MSGBOX_Questions()[0].text.find("DWG drawing of version AC1033"),
              std::string::npos)
        << MSGBOX_Questions()[0].text;
    EXPECT_EQ(MSGBOX_Questions()[0].text.find("not available"), std::string::npos);
    FILTER_InstallAutocadExchange(&exchange);
}

// ---- export -----------------------------------------------------------------------------------

TEST_F(AutocadFilterTest, ExportWritesTheStoredVersionAndAsksAboutSolidsInADwg) {
    AddBlock();
    qenDWGFilterC dwg(&owner, 0, page.get(), "*.DWG");
    const struct {
        int32_t version;
        int32_t answer;  // -1: no question expected
        const char* name;
        const char* written;
        bool dxf;
    } cases[] = {
        {2, 1, "part.dwg", "part.dxf", true},
        {2, 0, "part.dwg", "part.dwg", false},
        {3, 1, "part", "part.dxf", true},
        {3, 1, "a.b.dwg", "a.b.dxf", true},
        {0, -1, "part.dwg", "part.dwg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.version));
        MSGBOX_Reset();
        exchange.writes.clear();
        if (c.answer >= 0)
            MSGBOX_ScriptAnswer(c.answer);
        dwg.ExportVersion = c.version;
        const FileSpec target(PathOf(c.name).c_str());
        ASSERT_EQ(dwg.Export(target), 1);
        ASSERT_EQ(exchange.writes.size(), 1u);
        EXPECT_EQ(exchange.writes[0].name, c.written);
        EXPECT_EQ(exchange.writes[0].dxf, c.dxf);
        EXPECT_EQ(exchange.writes[0].version, c.version);
        EXPECT_EQ(exchange.writes[0].mode, 2);
        ASSERT_EQ(MSGBOX_Questions().size(), c.answer >= 0 ? 1u : 0u);
        if (c.answer >= 0) {
            EXPECT_EQ(MSGBOX_Questions()[0].title, "DWG Export");
            EXPECT_NE(MSGBOX_Questions()[0].text.find("DXF file instead"), std::string::npos);
        }
    }
    // The fallback name is cut at a character boundary.
    std::string longName;
    while (longName.size() < 250)
        longName += "\xc3\xa9";  // é
    MSGBOX_Reset();
    exchange.writes.clear();
    MSGBOX_ScriptAnswer(1);
    dwg.ExportVersion = 1;
    FileSpec longTarget;
    ASSERT_TRUE(longTarget.SetFolderAndName((Temp().path().string() + "/").c_str(), longName.c_str()));
    ASSERT_EQ(dwg.Export(longTarget), 1);
    ASSERT_EQ(exchange.writes.size(), 1u);
    const std::string cut = exchange.writes[0].name;
    EXPECT_LE(cut.size(), kFileSpecTextSize - 1);
    EXPECT_EQ(cut.substr(cut.size() - 4), ".dxf");
    EXPECT_EQ((cut.size() - 4) % 2, 0u) << "whole characters only";
}

TEST_F(AutocadFilterTest, ModelsWithoutKernelObjectsNeverAskAndFailuresArePassedOn) {
    DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 0)));
    qenDWGFilterC dwg(&owner, 0, page.get(), "*.DWG");
    dwg.ExportVersion = 4;
    dwg.Units = 3;
    dwg.mergeOrSelection = 1;
    const FileSpec target(PathOf("flat.dwg").c_str());
    ASSERT_EQ(dwg.Export(target), 1);
    EXPECT_TRUE(MSGBOX_Questions().empty());
    ASSERT_EQ(exchange.writes.size(), 1u);
    EXPECT_FALSE(exchange.writes[0].dxf);
    EXPECT_EQ(exchange.writes[0].mode, 3) << "the selection";
    EXPECT_EQ(exchange.writes[0].unitCode, 5);
    // The writer's failure is the filter's answer.
    exchange.writeAnswer = 0;
    qenDXFFilterC dxf(&owner, 0, page.get(), "*.DXF");
    EXPECT_EQ(dxf.Export(FileSpec(PathOf("x.dxf").c_str())), 0);
    ASSERT_EQ(exchange.writes.size(), 2u);
    EXPECT_TRUE(exchange.writes[1].dxf);
}

// The program's own writer: a line and a circle in millimetres, the lines ended by LF alone
// after the rewrite the dialog asks for; a DWG filter's file is never rewritten.
TEST_F(AutocadFilterTest, TheRealWriterWritesADxfThatTheRewriteLeavesWithLfOnly) {
    FILTER_InstallAutocadExchange(nullptr);
    DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(4, 2, 0)));
    DocEntities()->Add(new CircleClass(Pt3D(2, 2, 0), 1.0));
    qenDXFFilterC filter(&owner, 0, page.get(), "*.DXF");
    filter.Units = 2;
    const std::string path = PathOf("written.dxf");
    ASSERT_EQ(filter.Export(FileSpec(path.c_str())), 1);
    ASSERT_EQ(filter.RewriteLineEnds(path, "\n", 0), 1);
    const std::string bytes = ReadAll(path);
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    EXPECT_NE(bytes.find("LINE"), std::string::npos);
    EXPECT_NE(bytes.find("CIRCLE"), std::string::npos);
    EXPECT_NE(bytes.find("101.6"), std::string::npos) << "4 inches in millimetres";
    qenDWGFilterC dwg(&owner, 0, page.get(), "*.DWG");
    EXPECT_EQ(dwg.IsTextFormat(), 0) << "the dialogs never rewrite a DWG";
    FILTER_InstallAutocadExchange(&exchange);
}

// The peers read what the filter wrote at the first version and at 2000, in metres: ezdxf audits
// it clean and counts the line and the circle, and so does Debian's dxflib.
TEST_F(AutocadFilterTest, EzdxfAndDxflibReadTheFiltersDrawing) {
    const bool ezdxf = std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
#ifdef ZD_DXFLIB_COUNT
    const bool dxflib = std::filesystem::exists(ZD_DXFLIB_COUNT);
#else
    const bool dxflib = false;
#endif
    if (!ezdxf || !dxflib) {
        if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true")
            FAIL() << "python3-ezdxf and libdxflib-dev are needed (CI needs every peer)";
        GTEST_SKIP() << "python3-ezdxf or libdxflib-dev is not installed: the peer check is skipped";
    }
    FILTER_InstallAutocadExchange(nullptr);
    DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(4, 2, 0)));
    DocEntities()->Add(new CircleClass(Pt3D(2, 2, 0), 1.0));
    qenDXFFilterC filter(&owner, 0, page.get(), "*.DXF");
    filter.Units = 4;  // metres
    for (const auto& [version, acadver] : {std::pair{0, "AC1009"}, std::pair{3, "AC1015"}}) {
        SCOPED_TRACE(acadver);
        filter.ExportVersion = version;
        const std::string path = PathOf(std::string("peer_") + acadver + ".dxf");
        ASSERT_EQ(filter.Export(FileSpec(path.c_str())), 1);
        std::string json;
        if (FILE* pipe = popen(("/usr/bin/python3 '" + SourceDir() + "/tools/dxf_peer_check.py' '" + path + "' 2>&1").c_str(), "r")) {
            char buffer[1 << 14];
            while (std::fgets(buffer, sizeof buffer, pipe))
                if (const std::string line = buffer; line.rfind("ZDRESULT ", 0) == 0)
                    json = line.substr(9);
            pclose(pipe);
        }
        EXPECT_NE(json.find(std::string("\"version\": \"") + acadver + "\""), std::string::npos) << json;
        EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
        EXPECT_NE(json.find("\"LINE\": 1"), std::string::npos) << json;
        EXPECT_NE(json.find("\"CIRCLE\": 1"), std::string::npos) << json;
        EXPECT_NE(ReadAll(path).find("0.1016"), std::string::npos) << "4 inches in metres";
#ifdef ZD_DXFLIB_COUNT
        std::map<std::string, int> counts;
        if (FILE* pipe = popen((std::string("'") + ZD_DXFLIB_COUNT + "' '" + path + "'").c_str(), "r")) {
            char kind[64];
            int n = 0;
            while (std::fscanf(pipe, "%63s %d", kind, &n) == 2)
                counts[kind] = n;
            pclose(pipe);
        }
        EXPECT_EQ(counts["LINE"], 1);
        EXPECT_EQ(counts["CIRCLE"], 1);
#endif
    }
    FILTER_InstallAutocadExchange(&exchange);
}

// ---- the lists --------------------------------------------------------------------------------

TEST_F(AutocadFilterTest, TheListsOfferTheDxfParasolidAndDwgRows) {
    FilterConditions c;
    const struct {
        FilterListKind list;
        const char* description;
        int16_t type;
        int16_t canExport;
    } rows[] = {
        {FilterListKind::ByFormat, "*.DXF", 3, 1},
        {FilterListKind::ByFormat, "*.X_T, *.X_B", 42, 1},
        {FilterListKind::ByFormat, "*.DWG", 18, 1},
        {FilterListKind::ByApplication, "2D", 3, 1},
        {FilterListKind::ByApplication, "ArchiCAD", 3, 1},
        {FilterListKind::ByApplication, "Autodesk AutoCAD", 64, 1},
        {FilterListKind::ByApplication, "Solid Edge", 42, 1},
        {FilterListKind::ByApplication, "SolidWorks", 42, 1},
        {FilterListKind::ByApplication, "Unigraphics", 42, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.description);
        std::unique_ptr<qenFileFilterC> filter;
        for (const FilterRow* row : FILTER_PresentRows(r.list, c)) {
            std::unique_ptr<qenFileFilterC> made = FILTER_MakeFilter(*row, &owner, page.get());
            if (made && made->Description() == r.description)
                filter = std::move(made);
        }
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->GetTypeId(), r.type);
        EXPECT_EQ(filter->CanImport(), 1);
        EXPECT_EQ(filter->CanExport(), r.canExport);
        if (r.type == 18 || r.type == 64)
            EXPECT_NE(dynamic_cast<qenAutocadFilterC*>(filter.get()), nullptr);
    }
}

// ---- Parasolid --------------------------------------------------------------------------------

TEST_F(AutocadFilterTest, ParasolidSaysOnceThatItCannotBeExchangedAndKeepsItsSettings) {
    WriteSettings("[SolidWorks]\nFlavorExport=12\nExportFormat=FALSE\n");
    for (const char* description : {"*.X_T, *.X_B", "Solid Edge", "SolidWorks", "Unigraphics"}) {
        SCOPED_TRACE(description);
        RecordingPage mine(page->file);
        qenPARAFilterC filter(&owner, 0, &mine, description);
        EXPECT_EQ(filter.BuildOptionControls(1), 0) << "the dialog shows its note";
        EXPECT_EQ(filter.BuildOptionControls(0), 0);
        EXPECT_TRUE(mine.made.empty());
        EXPECT_EQ(filter.CanImport(), 1);
        EXPECT_EQ(filter.IsTextFormat(), 0);
    }
    RecordingPage mine(page->file);
    qenPARAFilterC filter(&owner, 0, &mine, "SolidWorks");
    filter.BuildOptionControls(0);
    EXPECT_EQ(filter.GetTypeId(), 49) << "the binary form stored";

    DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 0)));
    const int32_t undoBefore = DocUndo()->CountUndo();
    const int entitiesBefore = LiveCount();
    const auto filesBefore = std::distance(std::filesystem::directory_iterator(Temp().path()),
                                           std::filesystem::directory_iterator());
    MSGBOX_Reset();
    EXPECT_EQ(filter.Import(nullptr), 0);
    EXPECT_EQ(MSGBOX_Questions().size(), 1u) << "one message, before any file question";
    MSGBOX_Reset();
    EXPECT_EQ(filter.Export(FileSpec(PathOf("model.x_t").c_str())), 0);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_NE(MSGBOX_Questions()[0].text.find("cannot be read or written on this system"),
              std::string::npos);
    EXPECT_EQ(filter.CheckTransfer(0), 0);
    EXPECT_EQ(DocUndo()->CountUndo(), undoBefore);
    EXPECT_EQ(LiveCount(), entitiesBefore);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Temp().path()),
                            std::filesystem::directory_iterator()),
              filesBefore);

    // OK writes the two keys back as an earlier version wrote them.
    filter.OnOptionEvent(98, 1280);
    filter.SaveSettings();
    IniFile ini(page->file, false);
    EXPECT_EQ(ini.GetString("SolidWorks", "FlavorExport", std::string("?")), "12");
    EXPECT_EQ(ini.GetString("SolidWorks", "ExportFormat", std::string("?")), "FALSE");
    EXPECT_FALSE(HasKey(page->file, "Solid Edge", "FlavorExport")) << "nothing invented";
}

}  // namespace
}  // namespace zdtest
