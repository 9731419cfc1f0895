// Spline text files: point rows into through-point and control-point B-splines and polylines,
// law blocks into law curves and surfaces, the messages of the reading, the document's unit,
// whole lines of any length, locale-free numbers, and the curves after a save and reopen.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "base/alert_sink.h"
#include "base/file_spec.h"
#include "base/istring.h"
#include "common/test_support.h"
#include "curves/acurve_class.h"
#include "curves/splines/bspline_class.h"
#include "curves/line_class.h"
#include "doc_test_support.h"
#include "files/open_dispatcher.h"
#include "files/spline_text_file.h"
#include "kernel/kernel_startup.h"
#include "model/kernel_report.h"
#include "prefs/prefs_store.h"
#include "surfaces/asurf_class.h"

namespace {

using zdtest::DocFile;

// Keeps every message-line text.
class MessageLines : public AlertSink {
public:
    // Every question is answered OK at once, so a reading that asks one goes on without a user.
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerOk; }
    // A null text is kept as an empty string, since building a std::string from a null pointer is
    // undefined.
    void ShowMessage(int16_t, const char* text) override { texts.emplace_back(text ? text : ""); }
    // Whether the text of the id was shown (the suites' language table gives "Kind<id>").
    bool Showed(uint32_t id) const {
        // The whole line has to match: a line that holds the text with a point count after it is
        // not found by this.
        const std::string want = Text(id);
        for (const std::string& t : texts)
            if (t == want)
                return true;
        return false;
    }
    static std::string Text(uint32_t id) {
        IStringRef text(id);
        // An id with no text, or an empty one, becomes "Message <id>", so comparisons work without
        // a language table only as long as the messages shown fall back to the same words.
        return text.HasText() && *text.Text() ? text.Text() : "Message " + std::to_string(id);
    }
    // Grows over all readings of one test. Clear it before checking that a text was not shown, or
    // an earlier reading's message still counts.
    std::vector<std::string> texts;
};

class SplineTextFile : public DocFile {
protected:
    void SetUp() override {
        DocFile::SetUp();
        ASSERT_EQ(GEI_StartKernel(), 1);
        // The sink that was installed before is kept, so that TearDown can put it back.
        previous_ = Alerts_Install(&lines_);
    }
    void TearDown() override {
        // The alerts must stop pointing at lines_ before the fixture, which owns it, is destroyed.
        Alerts_Install(previous_);
        DocFile::TearDown();
    }
    // Writes the text as a spline file and reads it into the document.
    int16_t Read(const std::string& text, const char* name = "curves.spl") {
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns one. After a failed write the reading is still tried.
        EXPECT_TRUE(zdtest::WriteFileBytes(dir_.file(name), text));
        FileSpec spec(dir_.file(name).c_str());
        return ReadSplineTextFile(&spec);
    }
    // Keeps the order of the document's list. The save and reopen test relies on it when it takes
    // the curves by index.
    static std::vector<EntData*> Entities() {
        std::vector<EntData*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            out.push_back(n->GetEnt());
        return out;
    }
    template <class T>
    static std::vector<T*> All() {
        // The dynamic_cast also takes classes derived from T, and the order is that of Entities().
        std::vector<T*> out;
        for (EntData* e : Entities())
            if (auto* t = dynamic_cast<T*>(e))
                out.push_back(t);
        return out;
    }

    MessageLines lines_;
    AlertSink* previous_ = nullptr;
};

// Ends each row with a line feed, the last one too: {"0 0", "1 1"} gives "0 0\n1 1\n".
std::string Rows(std::initializer_list<const char*> rows) {
    std::string out;
    for (const char* r : rows)
        out += std::string(r) + "\n";
    return out;
}

}  // namespace

TEST_F(SplineTextFile, PointRowsMakeTheirCurves) {
    struct Case {
        const char* name;
        std::string text;
        int splines, vectors, polylines;  // through-point, control-point, polylines made
        double r7;                        // R7 of the through-point B-spline
        // One point count for each polyline in document order. It needs as many entries as
        // polylines says, since the loop below indexes it by polyline.
        std::vector<int> polylinePoints;
    };
    // Pairs of rows mark the limits. A tolerance of 0.001 gives the same R7 as none, 0.0005, while
    // 0.01 is stored as it is; three control points make nothing and four make a curve. In the
    // comment row, a THROUGHSPLINE taken as a keyword would split the polyline after its first
    // point. After the "x" row the points 5 5 and 6 6 are not read, which leaves 2.
    const Case cases[] = {
        {"three points, no keyword", Rows({"0 0 0", "1 1 0", "2 0 0"}), 1, 0, 0, 0.0005, {}},
        {"tolerance of exactly 0.001", Rows({"THROUGHTOLERANCE", "0.001", "0 0 0", "1 1 0", "2 0 0"}),
         1, 0, 0, 0.0005, {}},
        {"tolerance 0.01", Rows({"THROUGHTOLERANCE", "0.01", "0 0 0", "1 1 0", "2 0 0"}), 1, 0, 0,
         0.01, {}},
        {"three control points", Rows({"VECTORSPLINE", "0 0 0", "1 1 0", "2 0 0"}), 0, 0, 0, 0, {}},
        {"four control points", Rows({"VECTORSPLINE", "0 0 0", "1 1 0", "2 0 0", "3 1 0"}), 0, 1, 0,
         0, {}},
        {"two polylines",
         Rows({"POLYLINE", "0 0", "1 0", "2 1", "3 0", "4 1", "NEWSPLINE", "0 5", "1 5", "2 6",
               "3 5"}),
         0, 0, 2, 0, {5, 4}},
        {"a comment changes nothing",
         Rows({"POLYLINE", "0 0", "// THROUGHSPLINE", "1 1", "2 2"}), 0, 0, 1, 0, {3}},
        {"a letter ends the reading", Rows({"POLYLINE", "0 0", "1 1", "x", "5 5", "6 6"}), 0, 0, 1,
         0, {2}},
        {"a kind keyword finishes the pending curve with its own kind",
         Rows({"0 0", "1 1", "2 0", "POLYLINE", "0 0", "1 1"}), 1, 0, 1, 0.0005, {2}},
        {"blank lines and CR LF endings", "POLYLINE\r\n\r\n0 0\r\n   \r\n1 1\r\n", 0, 0, 1, 0, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The document and the messages both start empty, so the counts and the EXPECT_FALSE below
        // speak of this case alone.
        ClearDoc();
        lines_.texts.clear();
        // The answer is 1 even where no curve is made, as with three control points; it tells that
        // the file was read, not that it gave anything.
        ASSERT_EQ(Read(c.text), 1);
        std::vector<BSplClass*> through, vector;
        // Subtype 3 is the control-point B-spline; any other subtype is counted as through-point.
        for (BSplClass* s : All<BSplClass>())
            (s->Header.subtype == 3 ? vector : through).push_back(s);
        ASSERT_EQ(static_cast<int>(through.size()), c.splines);
        EXPECT_EQ(static_cast<int>(vector.size()), c.vectors);
        const std::vector<LineClass*> polylines = All<LineClass>();
        // Has to stop the test on a mismatch, because polylinePoints is indexed by these polylines
        // further down.
        ASSERT_EQ(static_cast<int>(polylines.size()), c.polylines);
        for (BSplClass* s : through) {
            EXPECT_EQ(s->R7, c.r7);
            // Each case that makes a through-point curve gives it three rows, hence the fixed 3.
            EXPECT_EQ(s->CurvePointCount(), 3);
            EXPECT_NE(s->KernelCurve, nullptr);
        }
        for (BSplClass* s : vector) {
            EXPECT_EQ(s->NumDefPts, 4);
            EXPECT_NE(s->KernelCurve, nullptr);
        }
        for (size_t i = 0; i < polylines.size(); ++i) {
            EXPECT_EQ(polylines[i]->Header.subtype, LINE_POLYLINE);
            EXPECT_EQ(polylines[i]->NumDefPts, c.polylinePoints[i]);
        }
        EXPECT_TRUE(lines_.Showed(356));
        EXPECT_TRUE(lines_.Showed(360));
        // Holds for the three control points too: that case makes no curve, yet 358 is not shown.
        EXPECT_FALSE(lines_.Showed(358));
    }
    // "1 2" is the point (1, 2, 0).
    ClearDoc();
    ASSERT_EQ(Read(Rows({"POLYLINE", "1 2", "3 4 5"})), 1);
    ASSERT_EQ(All<LineClass>().size(), 1u);
    const LineClass* line = All<LineClass>()[0];
    EXPECT_EQ(line->Pts[0].x, 1.0);
    EXPECT_EQ(line->Pts[0].y, 2.0);
    EXPECT_EQ(line->Pts[0].z, 0.0);
    EXPECT_EQ(line->Pts[1].z, 5.0);
    // The count of points on the message line.
    bool counted = false;
    // With a table that gives "Kind<id>", the line looked for is "Kind4978 2 Kind4979.".
    for (const std::string& t : lines_.texts)
        counted |= t == MessageLines::Text(4978) + " 2 " + MessageLines::Text(4979) + ".";
    EXPECT_TRUE(counted);
}

TEST_F(SplineTextFile, LongLinesManyPointsAndTheLocale) {
    // A point line of 300 characters is read whole.
    const std::string wide = std::string(280, ' ') + "7.25 8.5 9.125" + std::string(6, ' ');
    // 280 blanks, 14 characters of numbers and 6 blanks make 300. The numbers start after column
    // 280, so a reader that cut lines at 256 characters would find only blanks here.
    ASSERT_EQ(Read("POLYLINE\n0 0 0\n" + wide + "\n"), 1);
    ASSERT_EQ(All<LineClass>().size(), 1u);
    const LineClass* line = All<LineClass>()[0];
    ASSERT_EQ(line->NumDefPts, 2);
    EXPECT_EQ(line->Pts[1].x, 7.25);
    EXPECT_EQ(line->Pts[1].z, 9.125);

    // Every point is kept, however many.
    ClearDoc();
    std::string many = "POLYLINE\n";
    // Row i is the point (i, i % 7), so x = 4999 at index 4999 shows that no row was dropped or
    // moved on the way.
    for (int i = 0; i < 5000; ++i)
        many += std::to_string(i) + " " + std::to_string(i % 7) + "\n";
    ASSERT_EQ(Read(many), 1);
    ASSERT_EQ(All<LineClass>().size(), 1u);
    EXPECT_EQ(All<LineClass>()[0]->NumDefPts, 5000);
    EXPECT_EQ(All<LineClass>()[0]->Pts[4999].x, 4999.0);

    // Numbers are read the same whatever the locale.
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    // German uses a decimal comma, so a number reader that follows the locale would stop at the
    // point of "0.5". The old name was copied into a string first, because a later setlocale may
    // overwrite the text the earlier one returned. If the locale is missing, the call changes
    // nothing.
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    ClearDoc();
    // Also covers a leading plus sign and an exponent: -3e1 is -30.
    const int16_t read = Read("POLYLINE\n0.5 1.5\n+2.5 -3e1 1\n");
    // Put back before the first ASSERT, which could leave the test and pass the German locale on
    // to later ones.
    std::setlocale(LC_NUMERIC, old.c_str());
    ASSERT_EQ(read, 1);
    ASSERT_EQ(All<LineClass>().size(), 1u);
    line = All<LineClass>()[0];
    EXPECT_EQ(line->Pts[0].x, 0.5);
    EXPECT_EQ(line->Pts[0].y, 1.5);
    EXPECT_EQ(line->Pts[1].x, 2.5);
    EXPECT_EQ(line->Pts[1].y, -30.0);
    if (!german)
        GTEST_LOG_(INFO) << "de_DE.UTF-8 is not installed; read under the C locale only";

    // The number reader alone.
    double v[3] = {};
    // The result is the count of numbers read before the first thing that is not one. A comma does
    // not separate, so "1,2,3" gives 1. In "4 5x 6" the 5 counts although a letter touches it, and
    // the 6 is not reached. Infinity, NaN and an overflowing 1e999 end the reading, so the 2 after
    // 1e999 is not taken.
    EXPECT_EQ(SplineFile_ReadNumbers("1,2,3", v, 3), 1);
    EXPECT_EQ(SplineFile_ReadNumbers("\t4 5x 6", v, 3), 2);
    EXPECT_EQ(SplineFile_ReadNumbers("inf 1", v, 3), 0);
    EXPECT_EQ(SplineFile_ReadNumbers("nan", v, 3), 0);
    EXPECT_EQ(SplineFile_ReadNumbers("1e999 2", v, 3), 0);
    EXPECT_EQ(SplineFile_ReadNumbers("", v, 3), 0);
}

TEST_F(SplineTextFile, MillimetreDocumentStoresInches) {
    // With this unit the file's numbers are millimetres: 25.4 is stored as 1 and 50.8 as 2.
    gPrefsStore->UnitGroup()->SetUnitType(4);
    const int16_t read = Read(Rows({"POLYLINE", "25.4 0 0", "50.8 -25.4 0"}));
    // The preferences are global, so the unit goes back before any ASSERT can leave the test.
    gPrefsStore->UnitGroup()->SetUnitType(1);
    ASSERT_EQ(read, 1);
    ASSERT_EQ(All<LineClass>().size(), 1u);
    const LineClass* line = All<LineClass>()[0];
    EXPECT_NEAR(line->Pts[0].x, 1.0, 1e-12);
    EXPECT_NEAR(line->Pts[1].x, 2.0, 1e-12);
    EXPECT_NEAR(line->Pts[1].y, -1.0, 1e-12);
}

TEST_F(SplineTextFile, LawBlocks) {
    // A law curve, then a failing law block whose lines are not read again (they would end the
    // reading as one-number lines), then a through-point B-spline, then a law surface.
    ASSERT_EQ(Read(Rows({"LAWSPLINE", "0", "1", "vec(t,t^2,0)", "LAWSPLINE", "0", "1", "vec(t,",
                         "0 0", "1 1", "LAWSURFACE", "0", "1", "0", "1", "vec(u,v,u*v)"})),
              1);
    const std::vector<ACurveClass*> laws = All<ACurveClass>();
    ASSERT_EQ(laws.size(), 1u);
    Pt3D end;
    // At t = 1 the law vec(t,t^2,0) gives (1, 1, 0).
    ASSERT_EQ(laws[0]->Evaluate(1, 1.0, &end, nullptr), 1);
    EXPECT_NEAR(end.x, 1.0, 1e-6);
    EXPECT_NEAR(end.y, 1.0, 1e-6);
    ASSERT_EQ(All<BSplClass>().size(), 1u);
    EXPECT_EQ(All<BSplClass>()[0]->CurvePointCount(), 2);
    const std::vector<ASurfClass*> surfaces = All<ASurfClass>();
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(surfaces[0]->Header.subtype, ASURF_KIND_SPLINE_DATA);
    EXPECT_NE(surfaces[0]->Body, nullptr);

    // Blocks on their own: a number that cannot be read, a missing line, a line without the
    // block's keyword.
    struct Case {
        const char* name;
        std::string text;
    };
    // In the surface row the law stands where the fourth number is due. Each of these blocks is
    // dropped without failing the file: the reading answers 1 and the document stays empty.
    const Case failing[] = {
        {"bad start", Rows({"LAWSPLINE", "zero", "1", "vec(t,t,0)"})},
        {"no law line", Rows({"LAWSPLINE", "0", "1"})},
        {"surface short of a range", Rows({"LAWSURFACE", "0", "1", "0", "vec(u,v,0)"})},
        {"unknown function", Rows({"LAWSPLINE", "0", "1", "foo(t)"})},
    };
    for (const Case& c : failing) {
        SCOPED_TRACE(c.name);
        ClearDoc();
        ASSERT_EQ(Read(c.text), 1);
        EXPECT_TRUE(Entities().empty());
    }
    EXPECT_EQ(SplineFile_ReadLawSpline(nullptr, "LAWSPLINE"), 0);
    std::FILE* empty = std::tmpfile();
    ASSERT_NE(empty, nullptr);
    // The keyword line passed in must name the block the function reads; a curve's keyword given
    // to the surface reader answers 0.
    EXPECT_EQ(SplineFile_ReadLawSurface(empty, "LAWSPLINE"), 0);  // not its keyword
    EXPECT_EQ(SplineFile_ReadLawSpline(empty, "LAWSPLINE"), 0);   // no lines
    std::fclose(empty);
}

TEST_F(SplineTextFile, MissingFileAndTooFewPoints) {
    FileSpec missing(dir_.file("absent.spl").c_str());
    EXPECT_EQ(ReadSplineTextFile(&missing), 0);
    // A file that cannot be opened shows 357 and does not get as far as 360, which the readable
    // files end with.
    EXPECT_TRUE(lines_.Showed(357));
    EXPECT_FALSE(lines_.Showed(360));
    EXPECT_EQ(ReadSplineTextFile(nullptr), 0);

    // One point pending at the end: 358, the polyline made before stays.
    lines_.texts.clear();
    // NEWSPLINE finishes the two-point polyline and starts another, which has only the point 5 5
    // when the file ends. The reading still answers 1.
    ASSERT_EQ(Read(Rows({"POLYLINE", "0 0", "1 1", "NEWSPLINE", "5 5"})), 1);
    EXPECT_EQ(All<LineClass>().size(), 1u);
    EXPECT_TRUE(lines_.Showed(358));
    EXPECT_TRUE(lines_.Showed(360));
}

TEST_F(SplineTextFile, CurvesSurviveASaveAndReopen) {
    // One curve of each kind, with z = 0, 1 and 2 on the point curves to tell them apart.
    ASSERT_EQ(Read(Rows({"THROUGHTOLERANCE", "0.01", "0 0 0", "1 1 0", "2 0 0", "VECTORSPLINE",
                         "0 0 1", "1 1 1", "2 0 1", "3 1 1", "POLYLINE", "0 0 2", "1 0 2", "1 1 2",
                         "LAWSPLINE", "0", "1", "vec(t,t^2,0)"})),
              1);
    // Counted before the save, so a curve lost later is known to be lost by the save or the
    // reopening.
    ASSERT_EQ(Entities().size(), 4u);
    WriteDoc(doc_, 9);
    // Emptied first, so that what is found afterwards can only come from the saved file.
    ClearDoc();
    ASSERT_TRUE(ReadDoc(doc_));
    ASSERT_EQ(Entities().size(), 4u);
    auto* through = dynamic_cast<BSplClass*>(Entities()[0]);
    ASSERT_NE(through, nullptr);
    EXPECT_EQ(through->Header.subtype, 1);
    EXPECT_EQ(through->R7, 0.01);
    EXPECT_EQ(through->CurvePointCount(), 3);
    auto* vector = dynamic_cast<BSplClass*>(Entities()[1]);
    ASSERT_NE(vector, nullptr);
    EXPECT_EQ(vector->Header.subtype, 3);
    EXPECT_EQ(vector->NumDefPts, 4);
    auto* polyline = dynamic_cast<LineClass*>(Entities()[2]);
    ASSERT_NE(polyline, nullptr);
    EXPECT_EQ(polyline->NumDefPts, 3);
    EXPECT_EQ(polyline->Pts[2].z, 2.0);
    auto* law = dynamic_cast<ACurveClass*>(Entities()[3]);
    ASSERT_NE(law, nullptr);
    Pt3D mid;
    // Halfway along, t = 0.5 gives y = 0.25; a straight line between the same ends would give 0.5.
    ASSERT_EQ(law->Evaluate(1, 0.5, &mid, nullptr), 1);
    EXPECT_NEAR(mid.y, 0.25, 1e-6);
}

TEST_F(SplineTextFile, OpenedThroughTheDispatcher) {
    EXPECT_EQ(FILE_GetKindHandler(15), 4);
    ASSERT_TRUE(zdtest::WriteFileBytes(dir_.file("import.spl"), Rows({"POLYLINE", "0 0", "1 1"})));
    FileSpec spec(dir_.file("import.spl").c_str());
    // The result is not looked at; the polyline in the document shows that kind 15 reached the
    // spline reader.
    FILE_OpenOrImport(&spec, 15, kOpenModeMerge);
    EXPECT_EQ(All<LineClass>().size(), 1u);
}
