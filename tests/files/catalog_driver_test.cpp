// The catalog-part import from file to document (DxfToolkit_ImportFile): the open and its
// failures, the units of the filter, the reader's errors (abandon, skip once, skip twice), the
// progress window, the report of the kinds not converted and the empty-layer clean-up; and the
// dimension converter over the parts ezdxf wrote (tools/make_catalog_part_fixtures.py): kinds,
// text overrides, styles and their overrides, arrows, and the finishing step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/alert_sink.h"
#include "base/progress_sink.h"
#include "base/qen_list.h"
#include "common/test_support.h"
#include "curves/circles/circle_class.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dimen_class.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "drafting/line_pattern_table.h"
#include "entities/text_class.h"
#include "files/drawing/database.h"
#include "files/dwgdxf/catalog/catalog_import.h"
#include "files/dwgdxf/catalog/catalog_toolkit.h"
#include "files/filters/dxf_filter.h"
#include "files/import_helpers.h"
#include "model/model_test_support.h"

namespace {

struct Box {
    int32_t kind;
    std::string text, title;
};

// Keeps every box and answers from a list (OK once it is used up).
class Boxes : public AlertSink {
public:
    // Answers are used up from the front, one for each box, so a test lists them in the order the
    // boxes will come. Null text or title is kept as an empty string.
    int32_t Ask(int32_t kind, const char* text, const char* title) override {
        boxes.push_back({kind, text ? text : "", title ? title : ""});
        if (answers.empty())
            return kAnswerOk;
        const int32_t a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    // Plain messages are dropped, so the box counts in the tests cover questions put through Ask
    // only.
    void ShowMessage(int16_t, const char*) override {}
    std::vector<Box> boxes;
    std::vector<int32_t> answers;
};

// A progress window that keeps what it is given and calls the test at each bar-2 step.
class Window : public ProgressWindow {
public:
    // Takes pointers to the hook and the lines kept by Windows: the importer owns the window and
    // may destroy it, while the test reads the lines afterwards.
    explicit Window(std::function<void(const Window&)>* hook, std::vector<std::string>* lines)
        : hook_(hook), lines_(lines) {}
    void SetText2(const char* text) override {
        // The base class stores the text first, so that Text2() below gives the new line and not
        // the one before.
        ProgressWindow::SetText2(text);
        lines_->push_back(Text2());
    }
    void SetProgress2(double f) override {
        ProgressWindow::SetProgress2(f);
        // Calling an empty std::function throws, so the hook is tested first. A set hook may
        // itself throw through this call into the import, which is how the tests raise a reader's
        // error in the middle of a conversion.
        if (*hook_)
            (*hook_)(*this);
    }

private:
    std::function<void(const Window&)>* hook_;
    std::vector<std::string>* lines_;
};

// Hands out the recording windows and counts how often one is opened and ended. The hook and the
// lines live here, so they outlast each window.
class Windows : public ProgressSink {
public:
    std::unique_ptr<ProgressWindow> OpenWindow(bool twoBars) override {
        ++opened;
        EXPECT_TRUE(twoBars);
        return std::make_unique<Window>(&hook, &lines);
    }
    // Only an end of kind 1 is counted.
    void End(int16_t kind) override { ends += kind == 1; }
    std::function<void(const Window&)> hook;
    std::vector<std::string> lines;
    int opened = 0, ends = 0;
};

// Builds the folder and name pair the importer takes. Each copy stops one byte short of its array,
// so a longer path is cut without a word.
FileSpec Spec(const std::string& folder, const std::string& name) {
    FileSpec spec;
    std::strncpy(spec.folder, folder.c_str(), sizeof spec.folder - 1);
    std::strncpy(spec.name, name.c_str(), sizeof spec.name - 1);
    return spec;
}

// The separator at the end is required: the importer refuses a folder without it, as the test of
// the failures shows.
std::string FixtureFolder() {
    return std::filesystem::path(zdtest::FixturePath("dxf/catalog_bolt_r2000.dxf")).parent_path().string() + "/";
}

// Collects the live entities in list order, passing over empty elements and deleted entities, so
// that whatever an abandoned import has deleted again does not count.
std::vector<EntData*> DocumentEntities() {
    std::vector<EntData*> out;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (n->GetEnt() && !n->GetEnt()->IsDeleted(1))
            out.push_back(n->GetEnt());
    return out;
}

// Picks by dynamic_cast, so objects of derived classes match too; the order of the input is kept.
template <class T> std::vector<T*> OfClass(const std::vector<EntData*>& items) {
    std::vector<T*> out;
    for (EntData* e : items)
        if (auto* t = dynamic_cast<T*>(e))
            out.push_back(t);
    return out;
}

// Runs whole imports against the test document with the alerts and the progress window replaced by
// recorders. The toolkit keeps state between imports, so it is reset both before and after each
// test.
class CatalogDriverTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        LinePattern_Reset();
        DxfToolkit_ResetImportState();
        alertsBefore_ = Alerts_Install(&boxes_);
        progressBefore_ = Progress_Install(&windows_);
    }
    void TearDown() override {
        // The former sinks go back before boxes_ and windows_ are destroyed, as the installed
        // pointers lead to those members.
        Progress_Install(progressBefore_);
        Alerts_Install(alertsBefore_);
        DxfToolkit_BeginConversion(nullptr, nullptr, DxfToolkitOptions());
        DxfToolkit_ResetImportState();
        GeiTest::TearDown();
    }
    // Imports one of the fixtures; without a filter the importer gets a null pointer.
    int16_t Import(const std::string& name, const qenDXFFilterC* filter = nullptr) {
        return DxfToolkit_ImportFile(Spec(FixtureFolder(), name), 1, filter);
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> out;
        for (const Box& b : boxes_.boxes)
            out.push_back(b.title);
        return out;
    }
    // A hook that raises the reader's error of the kind at the third record of the entities.
    void ErrorDuringEntities(int16_t kind, int times) {
        // The counters are shared pointers because the hook outlives this function and may be
        // copied; all copies must count together.
        auto fired = std::make_shared<int>(0);
        auto seen = std::make_shared<int>(0);
        windows_.hook = [kind, times, fired, seen](const Window& w) {
            // 13.0 / 13.0 is a full first bar, which is how the hook knows the entities. Any
            // earlier step sets the record count back to zero, so a conversion that starts over is
            // counted afresh.
            if (w.Progress1() < 13.0 / 13.0 - 1e-9) {
                *seen = 0;
                return;
            }
            // The error comes once in a pass, at the third record, and in at most the given number
            // of passes. With times = 2 it strikes the first pass and again the one started after
            // the skip.
            if (++*seen == 3 && *fired < times) {
                ++*fired;
                DxfToolkit_OnKitError(kind);
            }
        };
    }

    Boxes boxes_;
    Windows windows_;
    AlertSink* alertsBefore_ = nullptr;
    ProgressSink* progressBefore_ = nullptr;
};

TEST_F(CatalogDriverTest, OpensConvertsAndHandsTheEntitiesToTheDocument) {
    ASSERT_EQ(Import("catalog_bolt_dims_r2000.dxf"), 1);
    const std::vector<EntData*> made = DocumentEntities();
    EXPECT_EQ(OfClass<CircleClass>(made).size() >= 1, true);
    EXPECT_EQ(OfClass<HVPDim>(made).size(), 1u);
    EXPECT_EQ(OfClass<TextClass>(made).empty(), false);
    // The progress window: opened once, the steps' texts on line 2, ended.
    EXPECT_EQ(windows_.opened, 1);
    EXPECT_EQ(windows_.ends, 1);
    // Guards the indexes below. Only the first two lines and the last are compared; those between
    // may vary.
    ASSERT_GE(windows_.lines.size(), 4u);
    EXPECT_EQ(windows_.lines[0], "Kind747");
    EXPECT_EQ(windows_.lines[1], "Kind748");
    EXPECT_EQ(windows_.lines.back(), "Kind731");
    EXPECT_TRUE(boxes_.boxes.empty()) << (boxes_.boxes.empty() ? "" : boxes_.boxes[0].title);
}

TEST_F(CatalogDriverTest, FailuresOfTheOpenAndTheReader) {
    const std::string folder = FixtureFolder();
    ASSERT_EQ(folder.back(), '/');
    struct Case {
        const char* what;
        std::string folder, name;
        const char* title;  // of the one box
    };
    // A line whose start coordinate is not a number, so the file opens but the reader fails on it.
    const std::string damaged = testing::TempDir() + "catalog_damaged.dxf";
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // on disk before the import reads it.
    std::ofstream(damaged) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n";
    const Case cases[] = {
        {"a folder without its separator", folder.substr(0, folder.size() - 1),
         "catalog_bolt_r2000.dxf", "Kind757"},
        {"no such file", folder, "catalog_none.dxf", "Kind757"},
        {"a damaged drawing", std::filesystem::path(damaged).parent_path().string() + "/",
         "catalog_damaged.dxf", "Kind749: "},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so after the loop the one box left is that of the last case, the
        // damaged drawing; the checks below rely on that order.
        boxes_.boxes.clear();
        EXPECT_EQ(DxfToolkit_ImportFile(Spec(c.folder, c.name), 1, nullptr), 0) << c.what;
        ASSERT_EQ(boxes_.boxes.size(), 1u) << c.what;
        // Compares the start of the title only, because the damaged drawing's title goes on with
        // the reader's own words.
        EXPECT_EQ(boxes_.boxes[0].title.substr(0, std::strlen(c.title)), c.title) << c.what;
        EXPECT_TRUE(DocumentEntities().empty()) << c.what;
    }
    // The damaged drawing: the reader's read error (kind 4) with the reader's own words.
    EXPECT_EQ(boxes_.boxes[0].text, "Kind751");
    EXPECT_GT(boxes_.boxes[0].title.size(), std::strlen("Kind749: "));
    // The progress is ended once for each of the three cases, failures included.
    EXPECT_EQ(windows_.ends, 3);
}

TEST_F(CatalogDriverTest, UnitsOfTheFilterAndOfThePreviousImport) {
    // One filter serves all the cases, and their order matters: 7 and 9 keep the units of the
    // import just before, so each has to follow the case it repeats.
    qenDXFFilterC filter;
    struct Case {
        int16_t units;
        int16_t code;
    };
    // Index 2 millimetres; 7 keeps millimetres; 0 inches; 9 keeps inches.
    const Case cases[] = {{2, 4}, {7, 4}, {0, 1}, {9, 1}, {1, 2}};
    for (const Case& c : cases) {
        // The imports pile up in one document. New entities come at the end of the list, so
        // cutting off the first ones leaves those of this import.
        const size_t before = DocumentEntities().size();
        filter.Units = c.units;
        ASSERT_EQ(Import("catalog_bolt_dims_r2000.dxf", &filter), 1) << c.units;
        EXPECT_EQ(DxfToolkit_LastUnitCode(), c.code) << c.units;
        // The hole's radius of 1 drawing unit, in inches.
        std::vector<EntData*> added = DocumentEntities();
        added.erase(added.begin(), added.begin() + static_cast<long>(before));
        // Stays 0 if no circle was made, which fails the comparison below.
        double radius = 0;
        for (CircleClass* circle : OfClass<CircleClass>(added))
            radius = circle->GetRadius();
        // The radius is 1, so the expected value is the unit factor itself: with code 4,
        // millimetres, 1 / 25.4 or about 0.03937.
        EXPECT_NEAR(radius, DxfToolkit_UnitFactor(c.code), 1e-9) << c.units;
    }
}

TEST_F(CatalogDriverTest, ReaderErrorsDuringTheConversion) {
    // A clean import gives the count every other must match.
    ASSERT_EQ(Import("catalog_bolt_dims_r2000.dxf"), 1);
    const size_t clean = DocumentEntities().size();
    ASSERT_GT(clean, 0u);
    struct Case {
        const char* what;
        int16_t kind;
        int times;
        // An empty list means every box is answered OK, which for kind 5 is the skip.
        std::vector<int32_t> answers;
        int16_t result;
        size_t added;
        size_t boxes;
    };
    const Case cases[] = {
        {"kind 4 abandons", 4, 1, {}, 0, 0, 1},
        {"kind 3 answered Cancel abandons", 3, 1, {kAnswerCancel}, 0, 0, 1},
        {"kind 5 answered Cancel abandons", 5, 1, {kAnswerCancel}, 0, 0, 1},
        {"one skip starts the conversion over", 5, 1, {}, 1, clean, 1},
        {"a second skip abandons", 5, 2, {}, 0, 0, 2},
    };
    for (const Case& c : cases) {
        boxes_.boxes.clear();
        boxes_.answers = c.answers;
        ErrorDuringEntities(c.kind, c.times);
        // The entities of earlier cases stay in the document, so each case is judged by the
        // difference: nothing for an abandoned import, and exactly the clean count after a
        // restart, which shows that the first, broken pass left no entities behind.
        const size_t before = DocumentEntities().size();
        EXPECT_EQ(Import("catalog_bolt_dims_r2000.dxf"), c.result) << c.what;
        EXPECT_EQ(DocumentEntities().size() - before, c.added) << c.what;
        EXPECT_EQ(boxes_.boxes.size(), c.boxes) << c.what;
        // Removed at once, so that no later import in this test runs into the error.
        windows_.hook = nullptr;
    }
    // Kind 3 answered OK lets the reader go on.
    boxes_.answers = {kAnswerOk};
    // The handler is called directly here, outside any import. Returning 1 means go on; the cases
    // that abandon leave by an exception, which the catch turns into a failure with its reason.
    try {
        EXPECT_EQ(DxfToolkit_OnKitError(3), 1);
    } catch (...) {
        ADD_FAILURE() << "kind 3 answered OK goes on";
    }
    // A kind the handler does not know abandons too, after a box of its own.
    EXPECT_THROW(DxfToolkit_OnKitError(9), DxfToolkitAbandon);
    EXPECT_EQ(boxes_.boxes.back().text, "Kind756");
}

TEST_F(CatalogDriverTest, ReportOfTheKindsNotConverted) {
    // A reference to the toolkit's live counts, so the numbers set by hand here are the ones the
    // report reads.
    DxfToolkitCounts& counts = DxfToolkit_State().counts;
    counts = DxfToolkitCounts();
    EXPECT_EQ(DxfToolkit_ReportText(), "");
    counts.mtexts = 3;
    EXPECT_EQ(DxfToolkit_ReportText(), "") << "the multi-line texts alone";
    counts = DxfToolkitCounts();
    // Each kind with a count above zero gets a line, its number set right in four columns: 1
    // becomes three spaces and 1, and 12 two spaces and 12.
    counts.dimensions = 1;
    counts.custom = 12;
    EXPECT_EQ(DxfToolkit_ReportText(), "\nKind734:\t   1\nKind743:\t  12")
        << "the first kind's line left out, the next still on a new line";
    // The numbers set by hand are cleared, so that the report of the import below shows only what
    // the import counted.
    counts = DxfToolkitCounts();

    ASSERT_EQ(Import("catalog_report_r2000.dxf"), 1);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].title, "Kind746");
    // Here the first kind does have a line, so the text starts without a line break.
    EXPECT_EQ(boxes_.boxes[0].text, "Kind733:\t\t   2\nKind741:\t\t   1");
}

TEST_F(CatalogDriverTest, LayersTheImportLeftEmptyGoAndDimensionsFollowTheDocumentUnits) {
    const std::string path = testing::TempDir() + "catalog_layers.dxf";
    // Two layers, Walls with one line on it and Unused with nothing, so only the second is left
    // empty by the import.
    std::ofstream(path) << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n2\n"
                           "0\nLAYER\n2\nWalls\n70\n0\n62\n3\n6\nCONTINUOUS\n"
                           "0\nLAYER\n2\nUnused\n70\n0\n62\n4\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n"
                           "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nWalls\n10\n0\n20\n0\n30\n0\n11\n5\n21\n0\n31\n0\n"
                           "0\nENDSEC\n0\nEOF\n";
    const std::string folder = std::filesystem::path(path).parent_path().string() + "/";
    // An empty layer of the document before, and a dimension of its own in millimetres.
    DocLayers()->AddLayer("Spare", 0);
    auto* own = new HVPDim(&DimDefaults());
    // Gives the dimension units of its own, which the import is then expected to replace by -1.
    own->SetUnits(4);
    DocEntities()->Add(own);

    qenDXFFilterC filter;
    struct Case {
        int16_t keep;
        bool unused;
    };
    // The case that removes empty layers has to come first. The other leaves Unused in the
    // document, and a layer that was empty before an import is kept, as Spare shows.
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        filter.KeepEmptyLayers = c.keep;
        ASSERT_EQ(DxfToolkit_ImportFile(Spec(folder, "catalog_layers.dxf"), 1, &filter), 1);
        EXPECT_NE(ImpFindLayerNumber("Spare"), LAYER_NONE) << "empty before, kept";
        EXPECT_NE(ImpFindLayerNumber("Walls"), LAYER_NONE) << "a line landed on it";
        EXPECT_EQ(ImpFindLayerNumber("Unused") != LAYER_NONE, c.unused) << c.keep;
        EXPECT_EQ(own->GetUnits(false), -1);
        // Set back to millimetres, so the next round again has something to change.
        own->SetUnits(4);
    }
}

// ---- the dimension converter ----

class CatalogDimensionTest : public CatalogDriverTest {
protected:
    // The conversion is pointed away from the drawing and the list before the list is deleted, so
    // that the toolkit's state does not keep a pointer to freed memory. The base class's teardown
    // comes last.
    void TearDown() override {
        ImpResult r = 0;
        DxfToolkit_BeginConversion(nullptr, nullptr, DxfToolkitOptions());
        ImpDeleteList(&r, list_);
        CatalogDriverTest::TearDown();
    }
    // Converts a fixture straight into list_, without the document import around it, and returns
    // its dimensions in list order. The pointers belong to the list and are good until the
    // teardown deletes it.
    std::vector<DimenClass*> Convert(const char* fixture, int16_t unitCode = 1) {
        std::string error;
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(drawing_.open(zdtest::FixturePath(std::string("dxf/") + fixture), &error)) << error;
        ImpResult r = 0;
        ImpNewList(&r, &list_);
        DxfToolkitOptions options;
        options.unitCode = unitCode;
        DxfToolkit_BeginConversion(&drawing_, list_, options);
        EXPECT_EQ(DxfToolkit_ConvertDrawing(), 1);
        std::vector<DimenClass*> out;
        for (int32_t i = 0; i < list_->GetCount(); ++i)
            if (auto* d = dynamic_cast<DimenClass*>(static_cast<EntData*>(list_->GetItem(i))))
                out.push_back(d);
        return out;
    }
    static std::string Part(DimenClass* d, int32_t index) {
        TextClass* t = d->GetPart(index);
        return t ? t->GetText() : std::string("<none>");
    }
    DxfToolkitDrawing drawing_;
    qenList* list_ = nullptr;
};

TEST_F(CatalogDimensionTest, KindsTextsStylesOverridesAndArrows) {
    const std::vector<DimenClass*> dims = Convert("catalog_dims_r2000.dxf");
    // Fatal on purpose: the checks below index the dimensions by their place in the fixture.
    ASSERT_EQ(dims.size(), 12u);
    EXPECT_EQ(DxfToolkit_State().counts.dimensions, 0);
    const uint8_t kinds[12] = {kDimVertical, kDimHorizontal, kDimHorizontal, kDimHorizontal, kDimHorizontal,
                               kDimHorizontal, kDimHorizontal, kDimRadius, kDimDiameter, kDimAngular,
                               kDimAngular, kDimOrdinateX};
    for (size_t i = 0; i < dims.size(); ++i)
        EXPECT_EQ(dims[i]->Kind(), kinds[i]) << i;
    // What each measures: the linear 10 units, the radius 5, the diameter 10, the angles between
    // (50,0)-(60,0) and (50,0)-(58,6) and about (50,20) from (60,20) to (55,28).
    const double pi = 3.14159265358979323846;
    // Pairs of a dimension's index and its expected measure. Seen from the vertex, the first
    // angle's second side runs (8, 6), about 36.87 degrees, and the other's (5, 8), about 57.99.
    const std::pair<size_t, double> measures[] = {{1, 10.0}, {7, 5.0}, {8, 10.0},
                                                   {9, std::atan2(6.0, 8.0) * 180 / pi},
                                                   {10, std::atan2(8.0, 5.0) * 180 / pi}};
    for (const auto& [i, value] : measures)
        EXPECT_NEAR(dims[i]->MeasureValue(), value, 1e-6) << i;
    // "%%c<>mm": the diameter sign before, "mm" after; "<>" alone neither.
    EXPECT_EQ(Part(dims[1], kDimPartPrefix), "\xD8");
    EXPECT_EQ(Part(dims[1], kDimPartSuffix), "mm");
    EXPECT_EQ(Part(dims[2], kDimPartPrefix), "<none>");
    EXPECT_EQ(Part(dims[2], kDimPartSuffix), "<none>");
    // The radius and diameter dimensions get their sign with a space after it, unlike the sign
    // from the text override above.
    EXPECT_EQ(Part(dims[7], kDimPartPrefix), "R ");
    EXPECT_EQ(Part(dims[8], kDimPartPrefix), "\xD8 ");
    // The style: DIMSCALE 1.5 scales the text height only.
    DimenClass* plain = dims[2];
    EXPECT_NEAR(plain->GetArrowHeight(true), 0.2, 1e-12);
    EXPECT_NEAR(plain->GetArrowLength(true), 0.4, 1e-12);
    // 0.375 is 0.25 x 1.5, while the arrow and the gap keep the style's plain sizes.
    EXPECT_NEAR(plain->GetFontHeight(true), 0.375, 1e-12);
    EXPECT_NEAR(plain->GetExtensionGap(true), 0.1, 1e-12);
    EXPECT_EQ(plain->GetDecimals(), 3);
    EXPECT_EQ(plain->GetArrowType(), 2);
    EXPECT_EQ(plain->GetUnits(false), 1);
    // The override DIMSCALE 2 doubles arrow, text and gap after the style.
    DimenClass* scaled = dims[3];
    EXPECT_NEAR(scaled->GetArrowHeight(true), 0.4, 1e-12);
    EXPECT_NEAR(scaled->GetArrowLength(true), 0.8, 1e-12);
    // The override multiplies what the style has already set: 0.375 x 2 = 0.75. Had it replaced
    // the style's 1.5, the height would be 0.25 x 2 = 0.5.
    EXPECT_NEAR(scaled->GetFontHeight(true), 0.75, 1e-12);
    EXPECT_NEAR(scaled->GetExtensionGap(true), 0.2, 1e-12);
    // DIMLFAC 25.4 with one decimal: the 10 units shown as 254.0, fixed.
    EXPECT_EQ(dims[4]->GetDecimals(), 1);
    EXPECT_EQ(Part(dims[4], kDimPartMain), "254.0");
    // The arrow blocks.
    EXPECT_EQ(dims[5]->GetArrowType(), 6);
    EXPECT_EQ(dims[6]->GetArrowType(), 1);
    // The last name is no known arrow block and falls back to kind 1.
    const std::pair<const char*, int16_t> arrows[] = {{"_ARCHTICK", 6}, {"_NONE", 4}, {"_DOT", 7},
                                                      {"_INTEGRAL", 5}, {"_ORIGIN", 8}, {"ANY", 1}};
    for (const auto& [name, kind] : arrows)
        EXPECT_EQ(DxfToolkit_ArrowKind(name), kind) << name;
    // The finishing step: every dimension on the drawing's layer with the drawing's pen.
    const uint16_t zero = ImpFindLayerNumber("0");
    // LAYER_NONE would make the comparisons below meaningless, so the test stops here if the layer
    // is missing.
    ASSERT_NE(zero, LAYER_NONE);
    for (DimenClass* d : dims)
        EXPECT_EQ(d->Header.layer, static_cast<int16_t>(zero));
}

// Converts the same drawing as millimetres, where each length must be divided by 25.4 exactly
// once.
TEST_F(CatalogDimensionTest, TheUnitsScaleEachDimensionOnce) {
    const std::vector<DimenClass*> dims = Convert("catalog_dims_r2000.dxf", 4);
    ASSERT_EQ(dims.size(), 12u);
    Pt3D second;
    dims[2]->GetPts(&second, 1);
    // The point at 10 drawing units lands at about 0.3937 inch.
    EXPECT_NEAR(second.x, 10.0 / 25.4, 1e-9);
    EXPECT_EQ(dims[2]->GetUnits(false), 4);
    // The style's sizes are drawing units too: scaled with the dimension, once.
    EXPECT_NEAR(dims[2]->GetArrowHeight(true), 0.2 / 25.4, 1e-9);
    // Scaling twice would divide by 25.4 again and give about 0.00058 instead of 0.01476.
    EXPECT_NEAR(dims[2]->GetFontHeight(true), 0.375 / 25.4, 1e-9);
}

TEST_F(CatalogDimensionTest, AStyleNotFoundTakesTheOnlyStyle) {
    // (A DXF file's unknown style name becomes a record of its own as the drawing is read: the
    // drawings here are built with a reference that leads nowhere.)
    for (const bool two : {false, true}) {
        // Each pass starts from a new database, so the second style of one pass cannot reach
        // another.
        drawing_.adopt(drawing::createDatabase());
        // The drawing hands out its database as const only; the test needs to write to it to build
        // the case.
        auto& db = const_cast<drawing::Database&>(drawing_.database());
        if (two)
            db.addRecord(std::make_unique<drawing::DimStyle>("Second"));
        auto dim = std::make_unique<drawing::RotatedDimension>();
        db.setDatabaseDefaults(*dim);
        // Set after the database defaults, which could otherwise put a valid style in its place.
        dim->dimStyle = 0x7777;
        dim->xLine2Point = {10, 0, 0};
        dim->dimLinePoint = {10, 2, 0};
        // The database takes ownership, so dim is empty from here on.
        db.appendEntity(db.modelSpaceId(), std::move(dim));
        ImpResult r = 0;
        // In the second pass list_ still holds the first one's result. The conversion lets go of
        // it before it is deleted and a new list is made.
        DxfToolkit_BeginConversion(nullptr, nullptr, DxfToolkitOptions());
        ImpDeleteList(&r, list_);
        ImpNewList(&r, &list_);
        DxfToolkit_BeginConversion(&drawing_, list_, DxfToolkitOptions());
        ASSERT_EQ(DxfToolkit_ConvertDrawing(), 1);
        // A single style is taken in place of the missing one. With two there is no telling which
        // was meant, so no dimension is made and it is counted as not converted.
        EXPECT_EQ(list_->GetCount(), two ? 0 : 1) << two;
        EXPECT_EQ(DxfToolkit_State().counts.dimensions, two ? 1 : 0) << two;
    }
}

TEST_F(CatalogDriverTest, TextOverrideSplitsIntoPrefixAndSuffix) {
    struct Case {
        // The word override is special only after a member function's declarator, so it can name a
        // field.
        const char* override;
        const char* prefix;
        const char* suffix;
    };
    const Case cases[] = {{"%%c<>mm", "\xD8", "mm"}, {"<>", "", ""}, {"Typ.", "Typ.", ""},
                          {"<> THRU", "", " THRU"}, {"", "", ""}};
    for (const Case& c : cases) {
        // A new dimension for each case, so that no prefix or suffix is left over from the one
        // before.
        HVPDim dimension(&DimDefaults());
        // The text is split at "<>", where the measured value goes: "<> THRU" gives no prefix and
        // a suffix that keeps its leading space. Without "<>", as in "Typ.", the whole text
        // becomes the prefix.
        DxfToolkit_SetDimensionText(&dimension, c.override);
        TextClass* prefix = dimension.GetPart(kDimPartPrefix);
        TextClass* suffix = dimension.GetPart(kDimPartSuffix);
        // A missing part counts as empty here, so the check accepts either no part or one without
        // text.
        EXPECT_EQ(prefix ? prefix->GetText() : std::string(), c.prefix) << c.override;
        EXPECT_EQ(suffix ? suffix->GetText() : std::string(), c.suffix) << c.override;
    }
}

}  // namespace
