// The Illustrator import: the body after the setup, paths as lines, splines and kernel curves,
// filled paths as polygons, colours, layers, groups and texts from small fixture files, damaged
// lines, and a model exported and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "curves/acurve_class.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "curves/splines/nurb_data_class.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/entity_test_support.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "drafting/poly_class.h"
#include "entities/font_table.h"
#include "entities/group_class.h"
#include "entities/text_class.h"
#include "files/ai_export.h"
#include "files/ai_import.h"
#include "files/file_progress.h"
#include "files/import_helpers.h"
#include "model/kernel_report.h"
#include "views/view_class.h"
#include "views/view_env.h"

namespace {

// Ends with the exact setup line, so the first line of the body handed to Read() is the first line
// the importer interprets.
constexpr const char* kHead = "%!PS-Adobe-3.0\r\n%%EndSetup\r\n";

// Gives each test a document, a started kernel and a current layer named "Model". The static
// helpers look at the global document, so a test that reads several bodies has to clear the entity
// list in between.
class AiImportTest : public zdtest::EntityTest {
protected:
    void SetUp() override {
        zdtest::EntityTest::SetUp();
        MakeDocument();
        // A fatal failure in SetUp() keeps the test body from running, so no test goes on without
        // the kernel that the curve pieces need.
        ASSERT_EQ(GEI_StartKernel(), 1);
        // Whatever is read before a layer line goes with this layer as the current one. The round
        // trip test also fetches it again through GetCurrentLayer().
        DocLayers()->SetCurrentLayer(static_cast<uint16_t>(DocLayers()->AddLayer("Model", 0)));
    }
    // The live, unconsumed entities of the document in order.
    static std::vector<EntData*> Entities() {
        // Group members still pass this filter, while straight pieces taken into a polygon do not.
        // A stroked path of three lines therefore counts as four entities with its group, and a
        // filled triangle as one.
        std::vector<EntData*> out;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (e->entity && !e->entity->IsDeleted(1))
                out.push_back(e->entity);
        return out;
    }
    // Keeps the document order of Entities(), which the tests rely on when they index the result,
    // such as the second text for the second Tx line.
    static std::vector<EntData*> OfType(int32_t type) {
        std::vector<EntData*> out;
        for (EntData* e : Entities())
            if (e->IsType(type))
                out.push_back(e);
        return out;
    }
    // Null options stand for the defaults, with grouping on. Most callers drop the answer and
    // judge by the entities in the document.
    static int32_t Read(const std::string& body, const AiImportOptions* options = nullptr) {
        return AiImport_Bytes(kHead + body, options);
    }
    // Compares each axis by itself, not the distance, and a difference equal to the tolerance
    // still passes.
    static bool Near(const Pt3D& a, const Pt3D& b, double tol = 1e-9) {
        return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol &&
               std::fabs(a.z - b.z) <= tol;
    }
    // HasPts() is asked before GetNumPts(), so an entity without points gives an empty list and
    // Pts is not touched.
    static std::vector<Pt3D> Points(EntData* e) {
        std::vector<Pt3D> out;
        for (int32_t i = 0; e->HasPts() && i < e->GetNumPts(); ++i)
            out.push_back(e->Pts[i]);
        return out;
    }
};

TEST_F(AiImportTest, TheBodyStartsAfterTheExactSetupLine) {
    const std::string path = " 0 0 m\r\n 72 0 L\r\nS\r\n";
    // Without the setup line the whole file is passed over. One blank after the keyword is enough
    // to spoil the match, although blanks in front of it are accepted below.
    EXPECT_EQ(AiImport_Bytes("%!PS-Adobe-3.0\r\n" + path, nullptr), 0);
    EXPECT_EQ(AiImport_Bytes("%%EndSetup \r\n" + path, nullptr), 0);
    EXPECT_TRUE(Entities().empty());
    // Leading blanks and runs of blanks are one; any line end ends a line.
    EXPECT_EQ(AiImport_Bytes("   %%EndSetup\r 0   0   m\n 72 0    L\r\nS", nullptr), 1);
    // The last S has no line end after it and still paints the path. File coordinates are points,
    // 72 to the model unit, so 72 0 becomes (1, 0).
    ASSERT_EQ(OfType(QEN_LINE).size(), 1u);
    EXPECT_TRUE(Near(Points(OfType(QEN_LINE)[0])[1], Pt3D(1, 0, 0)));
}

TEST_F(AiImportTest, FilledPathsBecomePolygons) {
    const Pt3D p1(0, 0, 0), p2(1, 0, 0), p3(1, 1, 0);
    const std::string lines = " 0 0 m\r\n 72 0 L\r\n 72 72 L\r\n";
    struct Row {
        const char* paint;
        std::vector<Pt3D> vertices;
        uint8_t outline;
    };
    // The path has three corners. Lower-case f and b keep just those, while F and B repeat the
    // first one at the end, which makes four points. The b pair also turns the outline on.
    for (const Row& r : std::vector<Row>{{"f", {p1, p2, p3}, 0},
                                         {"F", {p1, p2, p3, p1}, 0},
                                         {"b", {p1, p2, p3}, 1},
                                         {"B", {p1, p2, p3, p1}, 1}}) {
        SCOPED_TRACE(r.paint);
        DocEntities()->Clear(true);
        // The colour line comes before the paint operator, which uses the colour set by then.
        // Magenta and yellow at 1 take away green and blue, leaving 255, 0, 0.
        Read(" 0 1 1 0 k\r\n" + lines + r.paint + "\r\n");
        ASSERT_EQ(Entities().size(), 1u) << "the lines go into the polygon";
        auto* poly = dynamic_cast<PolyClass*>(Entities()[0]);
        ASSERT_NE(poly, nullptr);
        EXPECT_EQ(poly->IsSubType(255), kPolyPoints);
        const std::vector<Pt3D> v = Points(poly);
        ASSERT_EQ(v.size(), r.vertices.size());
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_TRUE(Near(v[i], r.vertices[i])) << i;
        EXPECT_EQ(poly->FillPattern, 1);
        EXPECT_EQ(poly->ShowOutline, r.outline);
        EXPECT_EQ(poly->FillColor.red, 255);
        EXPECT_EQ(poly->FillColor.green, 0);
        EXPECT_EQ(poly->FillColor.blue, 0);
    }
    // A curve piece: a polygon over the pieces, which stay in the document.
    DocEntities()->Clear(true);
    // The c line carries two control points and the end point, 72 72. One such piece is enough to
    // switch the result from a polygon of points to one built over curves.
    Read(" 0 0 m\r\n 72 0 L\r\n 100 20 100 50 72 72 c\r\nf\r\n");
    const std::vector<EntData*> polys = OfType(QEN_POLYGON);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0]->IsSubType(255), kPolyFromCurves);
    // The line, the spline and the polygon. In the straight cases above only the polygon was left.
    EXPECT_EQ(Entities().size(), 3u);
    std::vector<EntData*> pieces;
    EntData* parent = nullptr;
    // Link numbers start at 1 and the walk ends at the first number without a parent. The pointer
    // is cleared between steps so that no earlier piece is carried over.
    for (int32_t n = 1; LINK_GetPLink(polys[0]->Links, LINK_POLYGON, n, &parent); ++n, parent = nullptr)
        pieces.push_back(parent);
    // The edge from 72 72 back to the start gets no piece of its own, so there are two parents, in
    // drawing order.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(pieces[0]->IsType(QEN_LINE));
    EXPECT_TRUE(pieces[1]->IsType(QEN_BSPLINE));
    EXPECT_FALSE(polys[0]->DPts == nullptr) << "the outline built from the pieces";
    // Unpainted "n" drops the path.
    DocEntities()->Clear(true);
    Read(lines + "n\r\n");
    EXPECT_TRUE(Entities().empty());
}

TEST_F(AiImportTest, PiecesColoursAndOptions) {
    // A stroked path of three pieces: grouped by default.
    Read(" 0 0 1 0 K\r\n 0 0 m\r\n 72 0 L\r\n 72 72 L\r\n 0 72 L\r\nS\r\n");
    // S does not close the path: four points give three lines, which stay visible to OfType()
    // although they belong to the group.
    ASSERT_EQ(OfType(QEN_GROUP).size(), 1u);
    const std::vector<EntData*> lines = OfType(QEN_LINE);
    ASSERT_EQ(lines.size(), 3u);
    RGB8 pen;
    lines[0]->GetEffectivePen(&pen);
    EXPECT_EQ(pen.red, 255);
    EXPECT_EQ(pen.green, 255);
    EXPECT_EQ(pen.blue, 0) << "yellow from 0 0 1 0 K";
    // Without grouping, each piece on its own.
    DocEntities()->Clear(true);
    // Only grouping is switched off; the other options keep their defaults.
    AiImportOptions loose;
    loose.groupCurveSegs = false;
    Read(" 0 0 m\r\n 72 0 L\r\n 72 72 L\r\nS\r\n", &loose);
    EXPECT_TRUE(OfType(QEN_GROUP).empty());
    EXPECT_EQ(OfType(QEN_LINE).size(), 2u);

    // Quadratic pieces: collinear ones are lines, others kernel curves through the three points.
    DocEntities()->Clear(true);
    // The start, 36 0 and 72 0 lie on one straight line, so the piece becomes a plain line. Its
    // second point is the end of the piece, not the middle point.
    Read(" 0 0 m\r\n 36 0 72 0 v\r\nS\r\n");
    ASSERT_EQ(OfType(QEN_LINE).size(), 1u);
    EXPECT_TRUE(Near(Points(OfType(QEN_LINE)[0])[1], Pt3D(1, 0, 0)));
    DocEntities()->Clear(true);
    // The middle point 36 72 lies off the line from 0 0 to 72 0, so this piece has to stay a
    // curve.
    Read(" 0 0 m\r\n 36 72 72 0 y\r\nS\r\n");
    const std::vector<EntData*> curves = OfType(QEN_ACURVE);
    ASSERT_EQ(curves.size(), 1u);
    auto* curve = dynamic_cast<ACurveClass*>(curves[0]);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->IsSubType(255), 20);
    ASSERT_NE(curve->Nurbs, nullptr);
    EXPECT_EQ(curve->Nurbs->degree, 2);
    // A clamped curve of degree 2 with three control points has 3 + 2 + 1 = 6 knots. Some
    // representations leave out the first and the last, which gives 4, so both forms are accepted.
    const std::vector<double> knots(curve->Nurbs->knots, curve->Nurbs->knots + curve->Nurbs->numKnots);
    EXPECT_TRUE(knots == std::vector<double>({0, 0, 1, 1}) ||
                knots == std::vector<double>({0, 0, 0, 1, 1, 1}))
        << knots.size();

    // Colours: grey, custom colour with tint, pattern fills.
    struct Colour {
        // The flag picks both the paint operator, f or S, and the place the colour is read from:
        // the polygon's fill or the line's pen.
        const char* line;
        bool fill;
        RGB8 expected;
    };
    // Fractions are cut, not rounded: 0.5 * 255 = 127.5 gives 127 and 0.25 * 255 = 63.75 gives 63.
    // Cyan at tint 0.5 takes half of red away, and full ink with full black stays at 0. The last
    // two rows get fixed greys, as they carry no colour values.
    for (const Colour& c : std::vector<Colour>{{" 0.5 g", true, RGB8(127, 127, 127)},
                                               {" 0.25 G", false, RGB8(63, 63, 63)},
                                               {" 1 0 0 0 (My Cyan) 0.5 x", true, RGB8(127, 255, 255)},
                                               {" 0 1 1 0 k", true, RGB8(255, 0, 0)},
                                               {" 1 1 1 1 K", false, RGB8(0, 0, 0)},
                                               {" 0 p", true, RGB8(192, 192, 192)},
                                               {"Bb", true, RGB8(128, 128, 128)}}) {
        SCOPED_TRACE(c.line);
        DocEntities()->Clear(true);
        Read(std::string(c.line) + "\r\n 0 0 m\r\n 72 0 L\r\n 72 72 L\r\n" + (c.fill ? "f" : "S") + "\r\n");
        RGB8 got;
        if (c.fill) {
            ASSERT_EQ(OfType(QEN_POLYGON).size(), 1u);
            got = dynamic_cast<PolyClass*>(OfType(QEN_POLYGON)[0])->FillColor;
        } else {
            // The stroked path gives two lines in a group. Reading the first is enough, as both
            // were drawn under the same colour line.
            ASSERT_FALSE(OfType(QEN_LINE).empty());
            OfType(QEN_LINE)[0]->GetEffectivePen(&got);
        }
        EXPECT_EQ(got.red, c.expected.red);
        EXPECT_EQ(got.green, c.expected.green);
        EXPECT_EQ(got.blue, c.expected.blue);
    }
}

TEST_F(AiImportTest, TextsAndLayers) {
    FONT_AddFace("Courier New");
    // The file holds doubled backslashes and octal codes: \050 is an opening and \051 a closing
    // parenthesis. The last two Tp numbers before the final 0 are the position, so 72 144 lands at
    // (1, 2). The empty string in the last Tx line creates no text, hence three texts from four
    // lines.
    Read("(Top\\\\Sub \\050x\\051) Ln\r\n0 To\r\n1 0 0 1 72 144 0 Tp\r\n(first \\(a\\)) Tx\r\nTO\r\n"
         "/_Helvetica 24 Tf\r\n0 1 -1 0 0 0 Tp\r\n(second) Tx\r\n"
         "/_Courier New 36 Tf\r\n1 0 0 1 0 0 0 Tp\r\n(third) Tx\r\n()  Tx\r\n");
    const std::vector<EntData*> texts = OfType(QEN_TEXT);
    ASSERT_EQ(texts.size(), 3u);
    auto* first = dynamic_cast<TextClass*>(texts[0]);
    auto* second = dynamic_cast<TextClass*>(texts[1]);
    EXPECT_STREQ(first->GetText(), "first (a)");
    EXPECT_NEAR(first->GetHeight(nullptr, true), 12.0, 1e-6) << "no Tf yet: 12 inches";
    Pt3D at;
    first->GetPts(&at, 0);
    EXPECT_TRUE(Near(at, Pt3D(1, 2, 0)));
    // The Tf size is in points, so 24 becomes 24 / 72 of a unit. The matrix 0 1 -1 0 turns the
    // baseline from the x axis to the y axis, which is 90 degrees.
    EXPECT_NEAR(second->GetHeight(nullptr, true), 24.0 / 72.0, 1e-6);
    EXPECT_NEAR(second->GetAngle(), 90.0, 1e-4);
    // Helvetica is replaced by Arial, and the underscore in front of the name plays no part.
    EXPECT_STREQ(GetFontNameById(second->GetFontId()), "Arial");
    // The layer name: escapes and octal codes.
    char name[128] = {};
    DocLayers()->GetLayerName(static_cast<uint16_t>(first->Header.layer), name, sizeof name);
    EXPECT_STREQ(name, "Top\\Sub (x)");
}

TEST_F(AiImportTest, GroupsNestAndOnlyFilledPathsJoinThem) {
    // The stroked path has a single piece, so it makes no group of its own even with grouping on.
    // Both groups counted below come from the *u marks.
    Read("*u\r\n 0 0 m\r\n 72 0 L\r\n 72 72 L\r\nf\r\n*u\r\n 0 0 m\r\n 72 0 L\r\n 72 72 L\r\nf\r\n"
         " 0 0 m\r\n 72 0 L\r\nS\r\n*U\r\n*U\r\n");
    const std::vector<EntData*> groups = OfType(QEN_GROUP);
    ASSERT_EQ(groups.size(), 2u) << "two separate groups";
    const std::vector<EntData*> polys = OfType(QEN_POLYGON);
    ASSERT_EQ(polys.size(), 2u);
    // Each group holds its own polygon; the stroked line belongs to none.
    for (EntData* g : groups) {
        qenList members;
        // A count of 1 also shows that the inner group and its polygon are not listed under the
        // outer one; either would raise that count.
        GroupClass::CollectMembers(g, &members, 0, nullptr);
        EXPECT_EQ(members.GetCount(), 1);
    }
    const std::vector<EntData*> lines = OfType(QEN_LINE);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->Header.consumed, 0);
}

// Damaged input: nothing wrong is added and nothing is left behind (the sanitiser run of the
// suite sees leaks).
TEST_F(AiImportTest, DamagedLinesAreIgnored) {
    // The last field is the number of entities left after reading, so a row can also state what
    // must survive the damage.
    struct Row {
        const char* what;
        std::string body;
        size_t entities;
    };
    // In the first row the stray *U is skipped and the pair after it still works: one group and
    // one polygon. The overlong line and the unreadable numbers still yield one piece each, so a
    // bad operand does not discard the L. Groups left open at the end leave nothing behind.
    const std::vector<Row> rows = {
        {"a closing group mark without a group", "*U\r\n*u\r\n 0 0 m\r\n 72 0 L\r\n 0 72 L\r\nf\r\n*U\r\n", 2},
        {"a Tx line too short", "Tx\r\n(Tx\r\n) Tx\r\n", 0},
        {"operands missing", " m\r\n 5 L\r\n 1 2 3 c\r\n 1 k\r\n Tf\r\n 1 2 Tp\r\nS\r\n", 0},
        {"a line of 10,000 characters", " 0 0 m\r\n" + std::string(10000, '7') + " 0 L\r\nS\r\n", 1},
        {"unpainted pieces and open groups at the end", "*u\r\n*u\r\n 0 0 m\r\n 72 0 L\r\n", 0},
        {"other two-character lines", "TO\r\nXY\r\n", 0},
        {"a name without its parenthesis", " 1 0 0 0 (unclosed 1 X\r\n 1 0 0 0 x\r\n", 0},
        {"numbers that are not numbers", " 0 0 m\r\n abc 1e999 L\r\nS\r\n", 1},
    };
    for (const Row& r : rows) {
        // Each row is counted from an empty document; otherwise the entities of earlier rows would
        // add up.
        DocEntities()->Clear(true);
        Read(r.body);
        EXPECT_EQ(Entities().size(), r.entities) << r.what;
    }
}

TEST_F(AiImportTest, TheShippedFixture) {
    const FileSpec spec(zdtest::FixturePath("ai/paths.ai").c_str());
    ASSERT_EQ(AiImport(&spec, nullptr), 1);
    const auto outline = DocLayers()->FindLayer("Outline");
    // A layer path names one layer of that name.
    const auto texts = DocLayers()->FindLayer("Curves\\Texts");
    ASSERT_GT(outline, 0);
    ASSERT_GT(texts, 0);
    // The frame: four lines in a group; the red square: a polygon of its corners and back.
    std::vector<EntData*> onOutline, onTexts;
    for (EntData* e : Entities())
        (e->Header.layer == outline ? onOutline : onTexts).push_back(e);
    // Four lines, their group and the red square, which has taken in its own edges.
    ASSERT_EQ(onOutline.size(), 6u);
    EXPECT_EQ(std::count_if(onOutline.begin(), onOutline.end(), [](EntData* e) { return e->IsType(QEN_LINE) != 0; }), 4);
    auto* square = dynamic_cast<PolyClass*>(OfType(QEN_POLYGON)[0]);
    ASSERT_NE(square, nullptr);
    // Four corners plus the first one again.
    EXPECT_EQ(square->GetNumPts(), 5);
    EXPECT_EQ(square->FillColor.red, 255);
    // The curve path: a polygon over a spline, a kernel curve and a line, all in the
    // "AI Group"; the text beside it.
    ASSERT_EQ(OfType(QEN_POLYGON).size(), 2u);
    EXPECT_EQ(OfType(QEN_POLYGON)[1]->IsSubType(255), kPolyFromCurves);
    EXPECT_GT(OfType(QEN_POLYGON)[1]->NumDPts, 10) << "the outline along the curves";
    EXPECT_EQ(OfType(QEN_BSPLINE).size(), 1u);
    EXPECT_EQ(OfType(QEN_ACURVE).size(), 1u);
    ASSERT_EQ(OfType(QEN_TEXT).size(), 1u);
    EXPECT_STREQ(dynamic_cast<TextClass*>(OfType(QEN_TEXT)[0])->GetText(), "Label (one)");
    EntData* aiGroup = nullptr;
    for (EntData* g : OfType(QEN_GROUP)) {
        // The buffer is emptied for each group, so a name from the previous one cannot match a
        // second time.
        char name[80] = {};
        ImpResult r = 0;
        ImpGetName(&r, g, name, sizeof name);
        if (std::string(name) == "AI Group")
            aiGroup = g;
    }
    ASSERT_NE(aiGroup, nullptr);
    qenList members;
    GroupClass::CollectMembers(aiGroup, &members, 0, nullptr);
    // The polygon counts as a member next to its three pieces, which makes four; the text is not
    // in the group.
    EXPECT_EQ(members.GetCount(), 4);

    // The damaged fixture adds nothing.
    DocEntities()->Clear(true);
    const FileSpec damaged(zdtest::FixturePath("ai/damaged.ai").c_str());
    // The answer is 1 although nothing was created: it tells that the file was read, not that it
    // gave any entities.
    EXPECT_EQ(AiImport(&damaged, nullptr), 1);
    EXPECT_TRUE(Entities().empty());
}

TEST_F(AiImportTest, AFileThatCannotBeOpenedCreatesNothing) {
    EXPECT_EQ(AiImport(nullptr, nullptr), 0);
    // Cleared after the null call, so the alert text compared below comes from the missing file
    // alone.
    MSGBOX_Reset();
    // A fresh directory, so the name in it cannot exist.
    zdtest::TempDir dir;
    const FileSpec missing(dir.file("none.ai").c_str());
    EXPECT_EQ(AiImport(&missing, nullptr), 0);
    EXPECT_EQ(Alerts_Shown(), FILE_MessageText(3991));
    EXPECT_TRUE(Entities().empty());
}

TEST_F(AiImportTest, AModelExportedAndReadBack) {
    auto view = std::make_unique<ViewClass>();
    // Looking straight down the z axis with y upwards puts model x and y directly onto the page
    // axes.
    view->SetCamera(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    // With as many pixels per unit as the screen has dots per inch, one unit is one inch. The
    // export then writes 72 points for it and the import divides by 72 again.
    view->xScale = view->yScale = View_Env().ScreenDpi();
    // The global only borrows the view. It is set back to null after the export, before the local
    // owner goes out of scope, and no fatal check in between can leave the test early.
    gCurrentView = view.get();
    const auto other = static_cast<uint16_t>(DocLayers()->AddLayer("Other", 0));
    const uint16_t model = DocLayers()->GetCurrentLayer();
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(3, 1, 0));
    line->Header.layer = model;
    DocEntities()->Add(line);
    auto* circle = new CircleClass(Pt3D(2, 2, 0), 1.0);
    circle->Header.layer = other;
    circle->Changed();
    DocEntities()->Add(circle);
    const Pt3D r[4] = {{4, 0, 0}, {5, 0, 0}, {5, 1, 0}, {4, 1, 0}};
    auto* rect = new PolyClass(r, 4, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    rect->SetSubType(kPolyPoints);
    // Fill together with outline is the combination that a lower-case b brings back, with four
    // corners and no repeated first one.
    rect->FillPattern = 1;
    rect->ShowOutline = 1;
    rect->Header.layer = other;
    DocEntities()->Add(rect);
    auto* text = new TextClass(Pt3D(1, 3, 0), "Label");
    text->Header.layer = model;
    DocEntities()->Add(text);
    // The extents must be worked out anew after the entities were added, as the drawing's lower
    // left corner decides where it lands on the page.
    SetExtentsStale(1);
    const std::string file = AiExport_Text(2);
    gCurrentView = nullptr;

    DocEntities()->Clear(true);
    AiImportOptions options;
    // Grouping is off so that the pieces come back loose. The exported text has its own header, so
    // it goes to AiImport_Bytes() and not through Read().
    options.groupCurveSegs = false;
    AiImport_Bytes(file, &options);
    // The drawing's lower left corner is the model origin, which lands at the page origin.
    const Pt3D shift(0, 0, 0);
    // A thousandth of a point in model units: 0.001 / 72.
    const double tol = 1.0 / 72000.0;
    const std::vector<EntData*> lines = OfType(QEN_LINE);
    const std::vector<EntData*> polys = OfType(QEN_POLYGON);
    const std::vector<EntData*> texts = OfType(QEN_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_FALSE(OfType(QEN_BSPLINE).empty()) << "the circle as Bézier pieces";
    ASSERT_FALSE(lines.empty());
    // Searches the lines instead of expecting one at a fixed place. Both ends must match in the
    // drawn order, so a reversed line would not count.
    bool sawLine = false;
    for (EntData* l : lines) {
        const std::vector<Pt3D> p = Points(l);
        sawLine = sawLine || (p.size() == 2 && Near(p[0], Pt3D(0, 0, 0) + shift, tol) &&
                              Near(p[1], Pt3D(3, 1, 0) + shift, tol));
        // Holds for each line found: the edges of the rectangle on "Other" went into its polygon,
        // so no line of that layer is left over.
        EXPECT_EQ(l->Header.layer, DocLayers()->FindLayer("Model"));
    }
    EXPECT_TRUE(sawLine);
    const std::vector<Pt3D> v = Points(polys[0]);
    ASSERT_EQ(v.size(), 4u);
    // The corners are compared by index, so the starting corner and the direction must survive as
    // well.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(v[i], r[i] + shift, tol)) << i;
    EXPECT_EQ(polys[0]->Header.layer, DocLayers()->FindLayer("Other"));
    Pt3D at;
    texts[0]->GetPts(&at, 0);
    EXPECT_TRUE(Near(at, Pt3D(1, 3, 0) + shift, tol));
    EXPECT_STREQ(dynamic_cast<TextClass*>(texts[0])->GetText(), "Label");
}

}  // namespace
