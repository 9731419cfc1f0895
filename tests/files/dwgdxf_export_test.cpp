// The drawing export: the driver (versions, units, the summary comment, DWG from R13 to R2004, failures
// that keep the old file, the solid question), the database filler (applications, styles, line
// types, layers, symbol blocks, the selection, the layout) and the writers of points, lines,
// arcs, circles, ellipses, splines and bodies, read back by the program's own DXF reader and
// import and by the peers ezdxf and FreeCAD.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "base/file_spec.h"
#include "base/log.h"
#include "base/named_color_table.h"
#include "common/test_support.h"
#include "curves/circles/circle_class.h"
#include "curves/ellipse_class.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "curves/splines/bspline_class.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "drafting/line_pattern_table.h"
#include "drafting/symbol_class.h"
#include "files/drawing/database.h"
#include "files/drawing/dxf_reader.h"
#include "files/dwgdxf/db_filler.h"
#include "files/dwgdxf/dxf_reader_driver.h"
#include "files/dwgdxf/dxf_writer_driver.h"
#include "files/import_helpers.h"
#include "files/dxf_peer_support.h"
#include "kernel/kernel_body.h"
#include "kernel/queries/body_queries.h"
#include "kernel/sat/sat_body.h"
#include "math/frames.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "curves/acurve_class.h"
#include "curves/conic_class.h"
#include "curves/curve_kernel.h"
#include "entities/text_class.h"
#include "files/drawing/dwg/dwg_reader.h"
#include "views/view_env.h"

namespace {

using drawing::Database;

constexpr double kPi = 3.14159265358979323846;
// The model keeps arc angles in degrees and the drawing keeps them in radians, so expected drawing
// angles are written as degrees times this factor, for example 310 * kDeg.
constexpr double kDeg = kPi / 180.0;

// Keeps the texts the application log receives while it lives.
class LogLines : public Log::IAppender {
public:
    // The vector is borrowed, not owned, so it must outlive the sink this appender is given to.
    // The fixture passes its own member and drops the sink in TearDown, before the member goes.
    explicit LogLines(std::vector<std::string>* lines) : lines_(lines) {}
    void SetLevel(int32_t) override {}
    // Takes the record's plain text and leaves the formatter unused, so what a test searches or
    // counts does not depend on the layout of a log line. Each record becomes one element, and the
    // tests count failures by the number of elements.
    void Append(Log::IFormatter&, const LogRecord& record) override { lines_->push_back(record.text); }

private:
    std::vector<std::string>* lines_;
};

// A solid holding a block from corner a to corner b.
SolidClass* BlockSolid(const Pt3D& a, const Pt3D& b) {
    // The solid comes back as a raw pointer: the caller hands it to the document with Add, or
    // removes and deletes it itself. The kernel call is checked with EXPECT because ASSERT returns
    // without a value and cannot stand in a function that returns one.
    auto* solid = new SolidClass();
    BodyData* body = nullptr;
    EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
    GEI_SetEntity(solid, body, 1);
    return solid;
}

// The volume of the first body of a SAT text.
double SatVolume(const std::string& sat) {
    // A result of -1 stands for a text that does not load, holds no body, or gives no volume. As
    // the tests compare with positive volumes such as 24, a failed load shows up as a failed
    // comparison and needs no check of its own.
    std::vector<SatReadBody> bodies;
    std::string error;
    if (!SatLoadBodies(sat.data(), sat.size(), bodies, error) || bodies.empty() || !bodies[0].body)
        return -1.0;
    double v = -1.0;
    GEI_BodyMassProps(bodies[0].body, &v);
    // Loading hands over kernel bodies that the caller must delete. The loop frees each one in the
    // list, not only the first that was measured.
    for (SatReadBody& b : bodies)
        GEI_DeleteAcisEntity(b.body);
    return v;
}

// Collects the entities of one kind in the block's own order, which the layout test relies on when
// it takes the first viewport as the overall one. The pointers lead into the database, so the
// database must be kept alive while they are used; with Fill and ExportAndRead that means holding
// the returned unique_ptr.
template <class T> std::vector<T*> EntitiesOf(const Database& db, drawing::Handle block) {
    std::vector<T*> out;
    for (drawing::Entity& e : db.entities(block))
        if (auto* t = drawing::tryCast<T>(&e))
            out.push_back(t);
    return out;
}

// The point of a drawing arc at angle a (radians) in world coordinates.
drawing::Point3 ArcPoint(const drawing::Arc& arc, double a) {
    // The centre of a drawing arc is given in the arc's own plane coordinates, as its angles are.
    // The offset for the angle is therefore added first and the sum turned into world coordinates
    // once; transforming the centre alone would misplace arcs whose extrusion is not the Z axis.
    return drawing::ocsToWcs(arc.extrusion, arc.center + drawing::Vector3{arc.radius * std::cos(a),
                                                                          arc.radius * std::sin(a), 0.0});
}

// Gives each test an empty document, a temporary folder and a record of the log. Tests reach the
// export in two ways: Fill runs only the database filler and keeps exact values in memory, while
// ExportAndRead goes through the driver and a real file, so it also covers header, units and text
// formatting.
class DwgExportTest : public GeiTest {
protected:
    // The line pattern table and the named colours are global, not part of the fixture. Patterns
    // are reset before each test so that those added by one test do not meet the next.
    void SetUp() override {
        GeiTest::SetUp();
        LinePattern_Reset();
        // The colour table is made only when there is none, and the flag remembers who made it.
        // Without the flag TearDown would delete a table that belongs to somebody else.
        if (!gNamedColorTable) {
            NamedColorTable_Create();
            ownColours_ = true;
        }
        // The sink is tied to log_ here, and the list is emptied straight afterwards, so a test
        // that expects an exact number of log lines starts counting from zero.
        LogManager::Instance().AddSink(new Log::Sink(new LogLines(&log_), new Log::LineFormatter));
        log_.clear();
    }
    void TearDown() override {
        // The sinks go first, since the appender points into this fixture. A sink left behind
        // would write into a destroyed vector as soon as the next test logged something. The base
        // class is torn down last, in the reverse order of SetUp.
        LogManager::Reset();
        if (ownColours_)
            NamedColorTable_Delete();
        GeiTest::TearDown();
    }

    // Returns its argument so that a call can be chained, as in Add(text)->Changed(). The static
    // type is EntData from then on, so a test that needs the derived class keeps its own pointer
    // or casts back. To take an entity out again, call RemoveEnt first and delete it afterwards.
    EntData* Add(EntData* e) {
        DocEntities()->Add(e);
        return e;
    }
    // The document's objects written through the filler into a new database.
    std::unique_ptr<Database> Fill(int16_t mode = 2, double factor = 1.0, int32_t code = 27) {
        // The code here is the version code the driver derives, not the index a user picks: 27 is
        // the newest and 16 the oldest, which turns solids into faces. The filler needs init with
        // the unit factor before fillDatabase. Mode 2 writes the document and mode 3 only the
        // selection.
        auto db = drawing::createDatabase();
        DbFiller filler(code);
        filler.init(factor);
        filler.fillDatabase(*db, mode);
        return db;
    }
    // Exported through the driver and read back by the program's reader.
    std::unique_ptr<Database> ExportAndRead(int16_t mode = 2, int16_t units = 1, int32_t version = 3) {
        // The third argument of the export chooses the format, 1 for DXF and 0 for DWG. The
        // version is an index here, so the default 3 means code 23 and a file marked AC1015. Each
        // call writes to the same name, so a second call in one test replaces the first file.
        const std::string path = temp_.file("out.dxf");
        EXPECT_TRUE(DxfWriter_Export(FileSpec(path.c_str()), mode, 1, units, version));
        return drawing::readDxfFile(path);
    }

    std::vector<std::string> log_;
    zdtest::TempDir temp_;
    bool ownColours_ = false;
};

// ---- the driver ---------------------------------------------------------------------------------

TEST(DwgExportDriver, VersionCodesAndUnitFactors) {
    // Indices 0 to 5 each have an expected code; 6, 9 and -1 show that an index outside the list
    // falls back to 27, the newest, instead of failing.
    const struct { int32_t index, code; } versions[] = {{0, 16}, {1, 19}, {2, 21}, {3, 23}, {4, 25},
                                                        {5, 27}, {6, 27}, {9, 27}, {-1, 27}};
    for (const auto& v : versions)
        EXPECT_EQ(DxfWriter_GetDwgVersion(v.index), v.code) << v.index;
    // The factors say how many drawing units make one inch of the model: 25.4 for millimetres,
    // 2.54 for centimetres, 0.0254 for metres, a twelfth for feet. Codes without a factor of their
    // own, here 3 and -1, leave the coordinates as they are.
    const struct { int16_t code; double factor; } units[] = {
        {1, 1.0}, {-1, 1.0}, {2, 1.0 / 12.0}, {4, 25.4}, {5, 2.54}, {6, 0.0254}, {3, 1.0}};
    for (const auto& u : units)
        EXPECT_DOUBLE_EQ(DxfWriter_UnitFactor(u.code), u.factor) << u.code;
}

TEST_F(DwgExportTest, EveryVersionCarriesTheCommentAndItsRelease) {
    Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 2, 3)));
    // Index 9 lies past the list and must give the same release as index 5. Index 0 is the one
    // whose release differs between the formats: AC1009 in DXF, but AC1012 in DWG.
    const struct { int32_t index; const char* acadver; } cases[] = {
        {0, "AC1009"}, {1, "AC1012"}, {2, "AC1014"}, {3, "AC1015"}, {4, "AC1018"}, {5, "AC1021"}, {9, "AC1021"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        auto db = ExportAndRead(2, 1, c.index);
        ASSERT_TRUE(db);
        EXPECT_EQ(db->header().acadver, c.acadver);
        if (c.index >= 3) {  // R12 to R14 have no summary information
            EXPECT_EQ(db->summaryInfo().comments, "File was created by Korvane Dorrin");
        }
        EXPECT_EQ(EntitiesOf<drawing::Line>(*db, db->modelSpaceId()).size(), 1u);
    }
}

// Keeps what the export shows on the message line.
class MessageLineEnv : public ViewEnvironment {
public:
    // The text arrives as a number, not as words, so the test compares the number. Keeping the
    // pairs in order also lets it tell how many messages each export sent.
    void MessageLine(int32_t text, int16_t kind) override { shown.push_back({text, kind}); }
    std::vector<std::pair<int32_t, int16_t>> shown;
};

TEST_F(DwgExportTest, DwgIsWrittenFromR13ToR2007) {
    Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 2, 3)));
    // Index 0 is left out because the oldest code takes another path in DWG, with faces for solids
    // and a message, and has a test of its own below.
    const struct { int32_t index; const char* acadver; } written[] = {
        {1, "AC1012"}, {2, "AC1014"}, {3, "AC1015"}, {4, "AC1018"}, {5, "AC1021"}, {9, "AC1021"}};
    for (const auto& c : written) {
        SCOPED_TRACE(c.index);
        const std::string path = temp_.file("part.dwg");
        ASSERT_TRUE(DxfWriter_Export(FileSpec(path.c_str()), 2, 0, 1, c.index));
        // A DWG file begins with its six-character release name. Comparing the raw bytes checks
        // the file itself, independently of the program's reader, which is asked for the same
        // value two lines further on.
        EXPECT_EQ(zdtest::ReadFileBytes(path).substr(0, 6), c.acadver);
        auto db = drawing::readDwgFile(path);
        EXPECT_EQ(db->header().acadver, c.acadver);
        EXPECT_EQ(db->header().insunits, 1);
        const auto lines = EntitiesOf<drawing::Line>(*db, db->modelSpaceId());
        ASSERT_EQ(lines.size(), 1u);
        // Exact equality is right here: the unit factor is 1 and DWG stores coordinates as binary
        // doubles, so nothing is rounded on the way.
        EXPECT_EQ(lines[0]->end, (drawing::Point3{1, 2, 3}));
    }
    // Every kind of the drawing has its layout (the paper-space viewports too): nothing is left
    // out, so no export logs a line.
    EXPECT_TRUE(log_.empty()) << log_.front();
}

// The oldest version code writes a DWG of R13 with that code's bodies (the solid as 3D faces)
// and says so once; the DXF of that code stays R12.
TEST_F(DwgExportTest, TheOldestCodeWritesR13WithFacesAndSaysSoOnce) {
    Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    Add(BlockSolid(Pt3D(0, 0, 0), Pt3D(2, 3, 4)));
    MessageLineEnv env;
    // Installing an environment hands back the one in force before. It must be put back, because
    // env is a local object and the global would otherwise point to it after the test has ended.
    ViewEnvironment* before = View_InstallEnv(&env);
    const std::string dwg = temp_.file("old.dwg"), dxf = temp_.file("old.dxf");
    const bool dwgWritten = DxfWriter_Export(FileSpec(dwg.c_str()), 2, 0, 1, 0);
    // The messages are copied between the two exports, so that one sent by the DXF export cannot
    // be mistaken for the one the DWG export owes.
    const auto shownAfterDwg = env.shown;
    const bool dxfWritten = DxfWriter_Export(FileSpec(dxf.c_str()), 2, 1, 1, 0);
    // The old environment returns before the first ASSERT. A failing ASSERT leaves the function at
    // once, which is why both results were kept in variables instead of being asserted where the
    // exports run.
    View_InstallEnv(before);
    ASSERT_TRUE(dwgWritten);
    ASSERT_TRUE(dxfWritten);
    EXPECT_EQ(zdtest::ReadFileBytes(dwg).substr(0, 6), "AC1012");
    // In an ASCII DXF the variable name is followed by the group code, right-aligned in three
    // columns, and then by the value, each on its own line. The search string spells out that
    // sequence, line breaks included.
    EXPECT_NE(zdtest::ReadFileBytes(dxf).find("$ACADVER\n  1\nAC1009\n"), std::string::npos);
    ASSERT_EQ(shownAfterDwg.size(), 1u);
    EXPECT_EQ(shownAfterDwg[0].first, 5806);
    EXPECT_EQ(env.shown.size(), 1u) << "the DXF export says nothing";
    auto db = drawing::readDwgFile(dwg);
    const auto faces = EntitiesOf<drawing::Face>(*db, db->modelSpaceId());
    // A block has six sides and each needs at least one face. Sides may be split into triangles,
    // so the test sets a lower bound and not an exact number.
    EXPECT_GE(faces.size(), 6u);
    EXPECT_TRUE(EntitiesOf<drawing::Solid3d>(*db, db->modelSpaceId()).empty());
    EXPECT_EQ(EntitiesOf<drawing::Line>(*db, db->modelSpaceId()).size(), 1u);
    // The total count closes the gaps between the checks by kind: faces plus the single line make
    // up the whole model space, so no other kind was written beside them.
    EXPECT_EQ(db->entityCount(db->modelSpaceId()), faces.size() + 1);
}

TEST_F(DwgExportTest, AFailedWriteKeepsTheOldFileLogsOnceAndTheNextExportWorks) {
    Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    // Targets that cannot be replaced, whatever the rights of the user: a folder that holds a
    // file (the complete file cannot be renamed over it), and a target in a missing folder.
    const std::filesystem::path busy = temp_.path() / "busy.dxf";
    std::filesystem::create_directory(busy);
    ASSERT_TRUE(zdtest::WriteFileBytes((busy / "keep").string(), "old bytes"));
    const std::string missing = (temp_.path() / "no such folder" / "part.dxf").string();
    // The running number of log lines expected so far. Each failed export raises it by one, so a
    // failure that logs twice and one that logs nothing are both noticed at the step where they
    // happen.
    int lines = 0;
    for (const std::string& target : {busy.string(), missing}) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(DxfWriter_Export(FileSpec(target.c_str()), 2, 1, 1, 3));
        ASSERT_EQ(log_.size(), static_cast<size_t>(++lines));
        EXPECT_FALSE(log_.back().empty());
    }
    EXPECT_EQ(zdtest::ReadFileBytes((busy / "keep").string()), "old bytes");
    EXPECT_FALSE(std::filesystem::exists(missing));
    size_t leftovers = 0;
    // Whatever lies in the folder apart from busy.dxf counts as left over: a temporary file, but
    // also a folder made for the missing path. This has to run before the locked folder is created
    // below, which would otherwise be counted.
    for (const auto& entry : std::filesystem::directory_iterator(temp_.path()))
        leftovers += entry.path() != busy ? 1 : 0;
    EXPECT_EQ(leftovers, 0u);  // no temporary file stays behind

    // A read-only old file (where the user's rights count) keeps its bytes too.
    const std::filesystem::path folder = temp_.path() / "locked";
    std::filesystem::create_directory(folder);
    const std::string old = (folder / "old.dxf").string();
    ASSERT_TRUE(zdtest::WriteFileBytes(old, "old bytes"));
    ::chmod(folder.c_str(), 0500);
    // Mode 0500 allows reading and entering but no new names, so no file can be put in place of
    // the old one. A superuser is not held back by these bits and the export would succeed, so
    // access is asked first and the step is skipped when writing is still possible.
    if (::access(folder.c_str(), W_OK) != 0) {
        EXPECT_FALSE(DxfWriter_Export(FileSpec(old.c_str()), 2, 1, 1, 3));
        EXPECT_EQ(zdtest::ReadFileBytes(old), "old bytes");
        ++lines;
    }
    ::chmod(folder.c_str(), 0700);
    // Holds in both cases: the counter was raised only if the read-only step really ran. The
    // folder has its write right back by now, which the following export needs.
    EXPECT_EQ(log_.size(), static_cast<size_t>(lines));

    // The next export of a usable target writes it whole.
    EXPECT_TRUE(DxfWriter_Export(FileSpec(old.c_str()), 2, 1, 1, 3));
    // The target is the same file that held "old bytes", so reading one line from it shows that
    // the contents were replaced and that the earlier failures left nothing behind that blocks a
    // later export.
    auto db = drawing::readDxfFile(old);
    ASSERT_TRUE(db);
    EXPECT_EQ(EntitiesOf<drawing::Line>(*db, db->modelSpaceId()).size(), 1u);
    EXPECT_EQ(log_.size(), static_cast<size_t>(lines));
}

TEST_F(DwgExportTest, AFailedDwgWriteKeepsTheOldFileAndLogsTheReason) {
    Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    const std::filesystem::path folder = temp_.path() / "locked";
    std::filesystem::create_directory(folder);
    const std::string old = (folder / "old.dwg").string();
    ASSERT_TRUE(zdtest::WriteFileBytes(old, "old bytes"));
    // A folder in the target's place, and a read-only folder (where the user's rights count).
    const std::filesystem::path busy = temp_.path() / "busy.dwg";
    std::filesystem::create_directory(busy);
    // Picks out the lines that report a failed write, so that other log lines of a DWG export do
    // not disturb the count. The list is built anew from log_ at each call, so a later call sees
    // later failures too.
    auto failures = [&] {
        std::vector<std::string> out;
        for (const std::string& line : log_)
            if (line.find("cannot be written") != std::string::npos)
                out.push_back(line);
        return out;
    };
    // The folder is empty here, and still a file cannot be renamed over it, so the write fails for
    // any user.
    EXPECT_FALSE(DxfWriter_Export(FileSpec(busy.c_str()), 2, 0, 1, 3));
    ASSERT_EQ(failures().size(), 1u);
    ::chmod(folder.c_str(), 0500);
    if (::access(folder.c_str(), W_OK) != 0) {
        EXPECT_FALSE(DxfWriter_Export(FileSpec(old.c_str()), 2, 0, 1, 3));
        ASSERT_EQ(failures().size(), 2u);
        // The second failure must name its target, so that a user who exported several files can
        // tell which one was refused.
        EXPECT_NE(failures()[1].find(old), std::string::npos) << failures()[1];
    }
    ::chmod(folder.c_str(), 0700);
    EXPECT_EQ(zdtest::ReadFileBytes(old), "old bytes");
    // Counts regular files at any depth, so the folder busy.dwg does not add to it. Only the
    // untouched old.dwg may be found; a temporary file beside either target would make it two.
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp_.path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u) << "no temporary file stays behind";
}

TEST_F(DwgExportTest, CheckObjectsFindsTheSolidsTheModeTakes) {
    const uint16_t hidden = static_cast<uint16_t>(DocLayers()->AddLayer("Hidden", 0));
    DocLayers()->SetVisible(hidden, false);
    // A row holds a function that makes the entity and not the entity itself, since the loop
    // deletes what it tested and needs a fresh one each time. The functions refer to solid and
    // hidden by reference, so both must stay in scope for as long as the table is used.
    struct Case {
        const char* name;
        std::function<EntData*()> make;
        int16_t mode;
        bool expected;
    };
    auto solid = [] { return BlockSolid(Pt3D(0, 0, 0), Pt3D(1, 1, 1)); };
    // The rows set out the rule. Mode 3 wants a solid that is highlighted and on a visible layer.
    // Mode 2 looks at neither selection nor layer, so a solid on a hidden layer counts, but it
    // passes over deleted and consumed ones. Surfaces, meshes, symbols and curves do not count as
    // solids.
    const Case cases[] = {
        {"selected displayable solid, mode 3", [&] { EntData* s = solid(); s->SetHighlighted(1); return s; }, 3, true},
        {"unselected solid, mode 3", solid, 3, false},
        {"selected solid on a hidden layer, mode 3",
         [&] { EntData* s = solid(); s->SetHighlighted(1); s->Header.layer = static_cast<int16_t>(hidden); return s; }, 3, false},
        {"solid, mode 2", solid, 2, true},
        {"deleted solid, mode 2", [&] { EntData* s = solid(); s->SetDeleted(2); return s; }, 2, false},
        {"hidden solid, mode 2", [&] { EntData* s = solid(); s->Header.consumed = 1; return s; }, 2, false},
        {"solid on a hidden layer, mode 2",
         [&] { EntData* s = solid(); s->Header.layer = static_cast<int16_t>(hidden); return s; }, 2, true},
        {"symbol definition", [] { auto* s = new SymbolClass(); s->SetType(QEN_SYMBOL); s->SetSubType(1); return s; }, 2, false},
        {"symbol instance", [] { auto* s = new SymbolClass(); s->SetType(QEN_SYMBOL); s->SetSubType(2); return s; }, 2, false},
        {"plane surface", [] { auto* e = new EntData(); e->SetType(QEN_SURFACE); return e; }, 2, false},
        {"mesh", [] { auto* e = new EntData(); e->SetType(QEN_MESH); return e; }, 2, false},
        {"line", [] { return new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)); }, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntListClass* list = DocEntities();
        // Only one entity is in the document at a time, so the answer can come from this row
        // alone. It is taken out of the list before it is deleted, or the list would keep a
        // pointer to freed memory for the next row.
        EntData* e = Add(c.make());
        EXPECT_EQ(DxfWriter_CheckObjects(c.mode) != 0, c.expected);
        list->RemoveEnt(e);
        delete e;
    }
}

// ---- the tables -------------------------------------------------------------------------------------

TEST_F(DwgExportTest, TablesLayersAndLineTypesAsTheModelHasThem) {
    // Positive lengths are drawn and negative ones are gaps. The pattern length expected further
    // down is the sum without the signs: 0.5 + 0.25 = 0.75.
    const double dashes[] = {0.5, -0.25};
    LinePattern_Add("Dashed", "__ __ __", 2, dashes);
    const double solidDashes[] = {1.0};
    LinePattern_Add("SOLID", "_____", 1, solidDashes);
    const int32_t dashed = LinePattern_FindByName("Dashed");
    const int32_t solidPattern = LinePattern_FindByName("SOLID");
    ASSERT_GE(dashed, 0);
    ASSERT_GE(solidPattern, 0);

    LayerClass* layers = DocLayers();
    const uint16_t walls = static_cast<uint16_t>(layers->AddLayer("Walls", 0));
    // The second argument is the number of the parent layer. A drawing has no nested layers, so
    // the name in the file is made from the path with an underscore between the parts, and the
    // blank gives way too: "Level 1" below "Walls" becomes "Walls_Level_1".
    const uint16_t level = static_cast<uint16_t>(layers->AddLayer("Level 1", walls));
    const uint16_t empty = static_cast<uint16_t>(layers->AddLayer("Empty", 0));
    (void)empty;
    // Own colours by named-colour index and what the drawing gets.
    const struct { const char* name; int16_t own; bool usesPen; int expected; } colours[] = {
        {"Red", 2, true, 1}, {"Blue", 3, true, 5}, {"Green", 4, true, 3}, {"Cyan", 5, true, 4},
        {"Magenta", 7, true, 6}, {"Yellow", 8, true, 2}, {"Grey", 6, true, 7}, {"Black", 0, true, 7},
        {"NoPen", 2, false, 7},
    };
    std::map<std::string, uint16_t> numbers;
    // Each colour gets a layer and a line on it, because a layer without entities would not reach
    // the file and its colour could not be checked.
    for (const auto& c : colours) {
        const auto n = static_cast<uint16_t>(layers->AddLayer(c.name, 0));
        layers->SetItemColorIndex(n, c.own);
        layers->SetUsesLayerPen(n, c.usesPen);
        numbers[c.name] = n;
        auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        line->Header.layer = static_cast<int16_t>(n);
        Add(line);
    }
    // The pen is read into a local copy, so changing its pattern has no effect on the layer until
    // SetItemPen stores it again. The copy keeps the other settings of the pen as they were.
    dsLineFont wallsPen = layers->GetItemPen(walls);
    wallsPen.SetPattern(static_cast<uint8_t>(solidPattern));
    layers->SetItemPen(walls, wallsPen);
    dsLineFont levelPen = layers->GetItemPen(level);
    levelPen.SetPattern(static_cast<uint8_t>(dashed));
    layers->SetItemPen(level, levelPen);
    layers->SetVisible(level, false);
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    line->Header.layer = static_cast<int16_t>(level);
    // This line has a pattern and a colour of its own, so the checks at the end can tell whether
    // the entity's values were written or merely those of its layer.
    line->Header.lineStyle.SetPattern(static_cast<uint8_t>(dashed));
    line->Header.lineStyle.color = RGB8(10, 20, 30);
    Add(line);

    auto db = ExportAndRead(2, 1, 4);  // R2004: true colours
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->findRecord(drawing::TableKind::RegApp, "ODA"));
    EXPECT_TRUE(db->findRecord(drawing::TableKind::RegApp, "AVE_FINISH"));
    const auto& oda = db->open<drawing::TextStyle>(db->findRecord(drawing::TableKind::TextStyle, "OdaShxStyle"));
    EXPECT_EQ(oda.fontFile, "txt");
    EXPECT_DOUBLE_EQ(oda.lastHeight, 0.2);
    bool shapeStyle = false;
    // The style for shapes is looked for by its flag and not by a name, hence the walk through the
    // records. The variable makes sure one was found at all, as the checks inside the loop would
    // pass unnoticed on an empty table.
    for (drawing::SymbolTableRecord& r : db->records(drawing::TableKind::TextStyle))
        if (auto& s = drawing::cast<drawing::TextStyle>(r); s.isShapeFile()) {
            shapeStyle = true;
            EXPECT_EQ(s.fontFile, "ltypeshp.shx");
            EXPECT_DOUBLE_EQ(s.lastHeight, 22.45);
        }
    EXPECT_TRUE(shapeStyle);

    const drawing::Handle dashedId = db->findRecord(drawing::TableKind::Linetype, "Dashed");
    ASSERT_TRUE(dashedId);
    const auto& lt = db->open<drawing::Linetype>(dashedId);
    EXPECT_EQ(lt.description, "__ __ __");
    ASSERT_EQ(lt.dashes.size(), 2u);
    EXPECT_DOUBLE_EQ(lt.dashes[0].length, 0.5);
    EXPECT_DOUBLE_EQ(lt.dashes[1].length, -0.25);
    EXPECT_DOUBLE_EQ(lt.patternLength, 0.75);
    // A solid pattern needs no line type record, because each drawing already has the built-in
    // "Continuous" for it.
    EXPECT_FALSE(db->findRecord(drawing::TableKind::Linetype, "SOLID"));

    // Walls holds an entity only below it: both are written; a layer without entities is not.
    const drawing::Handle wallsId = db->findRecord(drawing::TableKind::Layer, "Walls");
    const drawing::Handle levelId = db->findRecord(drawing::TableKind::Layer, "Walls_Level_1");
    ASSERT_TRUE(wallsId);
    ASSERT_TRUE(levelId);
    EXPECT_FALSE(db->findRecord(drawing::TableKind::Layer, "Empty"));
    // The null line type of a layer whose pattern is SOLID reaches the file as "Continuous".
    EXPECT_EQ(db->recordName(db->open<drawing::Layer>(wallsId).linetype), "Continuous");
    EXPECT_EQ(db->open<drawing::Layer>(levelId).linetype, dashedId);
    // Hiding a layer does not keep its entities out in mode 2. They are written, and the layer is
    // switched off in the drawing instead, so it can be switched on again there.
    EXPECT_TRUE(db->open<drawing::Layer>(levelId).isOff());
    EXPECT_FALSE(db->open<drawing::Layer>(wallsId).isOff());
    // The model's colour numbers are not the drawing's: Red is 2 in the model and 1 in the
    // drawing, Blue 3 and 5, Yellow 8 and 2. Black and Grey both become 7. NoPen has the red
    // number but does not use its pen, so its colour is ignored and it gets 7 as well.
    for (const auto& c : colours) {
        const drawing::Handle id = db->findRecord(drawing::TableKind::Layer, c.name);
        ASSERT_TRUE(id) << c.name;
        EXPECT_EQ(db->open<drawing::Layer>(id).color.index(), c.expected) << c.name;
    }
    // The entity's colour as RGB, its layer and its line type.
    bool found = false;
    // Model space also holds the nine lines of the colour layers, so the line is picked by its
    // layer. The flag found keeps the test from passing when no line has that layer.
    for (drawing::Line* l : EntitiesOf<drawing::Line>(*db, db->modelSpaceId()))
        if (l->layer == levelId) {
            found = true;
            EXPECT_TRUE(l->color.isTrueColor());
            EXPECT_EQ(l->color.rgb().r, 10);
            EXPECT_EQ(l->color.rgb().b, 30);
            EXPECT_EQ(l->linetype, dashedId);
        }
    EXPECT_TRUE(found);
}

TEST_F(DwgExportTest, RepeatedSymbolNamesAreLengthenedInTheDrawingOnly) {
    std::vector<SymbolClass*> definitions;
    for (int i = 0; i < 3; ++i) {
        SymbolClass* s = nullptr;
        ASSERT_EQ(SymbolClass_CreateDefinition(&s, Pt3D(i, 0, 0), "Bolt"), 1);
        // Marks the definition as consumed, which keeps it out of the entities drawn directly. It
        // must still appear among the blocks, as a definition is written whether or not it is
        // shown.
        s->Header.consumed = 1;
        definitions.push_back(s);
    }
    auto db = ExportAndRead();
    ASSERT_TRUE(db);
    // Block names must be unique in a drawing, so each clash adds one underscore until the name is
    // free. The third definition finds "Bolt" and "Bolt_" taken and ends as "Bolt__". The
    // definitions have no members, so their blocks are empty.
    for (const char* name : {"Bolt", "Bolt_", "Bolt__"}) {
        const drawing::Handle id = db->findRecord(drawing::TableKind::Block, name);
        ASSERT_TRUE(id) << name;
        EXPECT_EQ(db->entityCount(id), 0u) << name;
    }
    // The longer names are meant for the file alone. Reading the names after the export shows that
    // the model's symbols were not renamed to get there.
    for (SymbolClass* s : definitions)
        EXPECT_STREQ(s->SymbolName(), "Bolt");
    EXPECT_EQ(db->entityCount(db->modelSpaceId()), 0u);  // no instances, so no references
}

TEST_F(DwgExportTest, SelectionModeWithNothingSelectedWritesTheTablesAndAnEmptyModelSpace) {
    Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    Add(BlockSolid(Pt3D(0, 0, 0), Pt3D(1, 1, 1)));
    SymbolClass* s = nullptr;
    ASSERT_EQ(SymbolClass_CreateDefinition(&s, Pt3D(0, 0, 0), "Nut"), 1);
    s->Header.consumed = 1;
    // Nothing is highlighted, so mode 3 has no entity to write, although the line and the solid
    // are both visible. The tables, the blocks and the layout do not depend on the selection and
    // must be complete all the same.
    auto db = ExportAndRead(3);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->entityCount(db->modelSpaceId()), 0u);
    EXPECT_TRUE(db->findRecord(drawing::TableKind::RegApp, "ODA"));
    EXPECT_TRUE(db->findRecord(drawing::TableKind::TextStyle, "OdaShxStyle"));
    EXPECT_TRUE(db->findRecord(drawing::TableKind::Layer, "Model"));
    EXPECT_TRUE(db->findRecord(drawing::TableKind::Block, "Nut"));
    EXPECT_TRUE(db->namedObject("ACAD_LAYOUT"));
    EXPECT_EQ(db->header().tilemode, 1);

    // The selected line alone, once it is selected.
    DocEntities()->GetFirstEnt()->SetHighlighted(1);
    auto selected = Fill(3);
    EXPECT_EQ(selected->entityCount(selected->modelSpaceId()), 1u);
    EXPECT_EQ(EntitiesOf<drawing::Line>(*selected, selected->modelSpaceId()).size(), 1u);
}

TEST_F(DwgExportTest, ModeTwoSkipsDrawingViewMembersAndHiddenEntities) {
    // Each line has another length, from 1 to 4, so the end point tells which one survived. The
    // first three each have one reason to be skipped: they belong to a drawing view, are consumed,
    // or are deleted.
    auto* member = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    member->Header.drawingViewId = 77;
    auto* hidden = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0)));
    hidden->Header.consumed = 1;
    auto* deleted = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(3, 0, 0)));
    deleted->SetDeleted(2);
    Add(new LineClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0)));
    auto db = Fill(2);
    const auto lines = EntitiesOf<drawing::Line>(*db, db->modelSpaceId());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0]->end.x, 4.0);
}

TEST_F(DwgExportTest, LayoutViewportSitsInTheUpperHalfOfThePaper) {
    drawing::Viewport overall;
    overall.width = 10.58;
    overall.height = 10.58;
    overall.centerPoint = {3, 4, 0};
    overall.viewCenter = {5, 6};
    drawing::Viewport vp;
    // Needs neither a database nor an initialised filler, only the overall viewport, so the
    // arithmetic can be tested alone before the same result is looked for in a file.
    DbFiller::layoutViewport(overall, vp);
    // The overall width is taken back by its margin factor and reduced by half a unit: 10.58 /
    // 1.058 - 0.5 = 9.5. The height is half of that, 4.75. The centre moves up by half the height,
    // from 4 to 6.375, so the lower edge lies exactly on the overall centre line.
    EXPECT_NEAR(vp.width, 9.5, 1e-12);
    EXPECT_NEAR(vp.height, 4.75, 1e-12);
    EXPECT_NEAR(vp.centerPoint.x, 3.0, 1e-12);
    EXPECT_NEAR(vp.centerPoint.y, 4.0 + 2.375, 1e-12);
    EXPECT_EQ(vp.viewCenter, overall.viewCenter);

    // In the file: the layout "ODA Layout" with its overall viewport and the one inside it.
    Add(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 4, 0)));
    auto db = ExportAndRead();
    ASSERT_TRUE(db);
    EXPECT_EQ(db->header().tilemode, 1);
    const drawing::Handle layoutId = db->open<drawing::Dictionary>(db->namedObject("ACAD_LAYOUT")).getAt("ODA Layout");
    ASSERT_TRUE(layoutId);
    const auto& layout = db->open<drawing::Layout>(layoutId);
    EXPECT_EQ(layout.blockRecord, db->paperSpaceId()) << "the current layout";
    const auto viewports = EntitiesOf<drawing::Viewport>(*db, layout.blockRecord);
    ASSERT_EQ(viewports.size(), 2u);
    // The paper in the file has its own size, so the inner width is derived from the overall
    // viewport that was read, by the same formula as above. The index works because the overall
    // viewport comes first in the block.
    EXPECT_NEAR(viewports[1]->width, viewports[0]->width / 1.058 - 0.5, 1e-9);
    EXPECT_NEAR(viewports[1]->viewCenter.x, 5.0, 1e-9);  // zoomed to the line
    EXPECT_NEAR(viewports[1]->viewCenter.y, 2.0, 1e-9);
}

// ---- the writers ------------------------------------------------------------------------------------

TEST_F(DwgExportTest, CirclesAndArcsBySweep) {
    // The two close values enclose the limit: 359.9995 degrees still counts as a full circle and
    // 359.998 does not, so the limit lies between them. An arc that is closed but for rounding
    // thus becomes a circle.
    const struct { double sweep; bool circle; } cases[] = {{359.9995, true}, {359.998, false}, {360.0, true}, {90.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sweep);
        auto* arc = new CircleClass(Pt3D(1, 2, 0), 3.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.0, c.sweep);
        arc->Changed();
        // Set after Changed, so that nothing Changed works out can replace the value. The cases
        // differ by about a thousandth of a degree, and the writer has to see exactly these
        // numbers.
        arc->Angle = c.sweep;  // the stored sweep the writer tests
        arc->EndAngle = c.sweep;
        Add(arc);
        auto db = Fill();
        EXPECT_EQ(EntitiesOf<drawing::Circle>(*db, db->modelSpaceId()).size(), c.circle ? 1u : 0u);
        EXPECT_EQ(EntitiesOf<drawing::Arc>(*db, db->modelSpaceId()).size(), c.circle ? 0u : 1u);
        DocEntities()->RemoveEnt(arc);
        delete arc;
    }
}

TEST_F(DwgExportTest, ArcsKeepTheirPlaceOnScreenWhateverTheirNormal) {
    // An X axis of zero asks the loop to choose one from the normal. The row along x passes 360
    // degrees, from 300 to 420, a sweep of 120. The last row has an x part of 0.01, below 1/64 =
    // 0.015625, the limit at which DXF builds the plane's X axis from world Y instead of world Z.
    const struct { const char* name; Pt3D normal, xAxis; double start, end; } cases[] = {
        {"from below", {0, 0, -1}, {1, 0, 0}, 10, 50},
        {"from below, turned", {0, 0, -1}, {0, 1, 0}, 10, 50},
        {"tilted", {1, 2, 3}, {0, 0, 0}, 30, 200},
        {"along x", {1, 0, 0}, {0, 0, 0}, 300, 420},
        {"within 1/64 of z", {0.01, 0.0, 1}, {0, 0, 0}, 5, 95},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pt3D n = c.normal;
        n.Normalize();
        // The axis is chosen only after the normal has length one. MakeFrameFromNormal also fills
        // y, which is not used, because the circle takes only a normal and an X axis.
        Pt3D x = c.xAxis, y;
        if (x.Length() == 0.0)
            MakeFrameFromNormal(n, &x, &y);
        auto* arc = new CircleClass(Pt3D(1, 2, 3), 2.5, n, x, c.start, c.end);
        ASSERT_EQ(arc->Changed(), 1);
        Add(arc);
        auto db = Fill();
        const auto arcs = EntitiesOf<drawing::Arc>(*db, db->modelSpaceId());
        ASSERT_EQ(arcs.size(), 1u);
        const drawing::Arc& a = *arcs[0];
        // A normal pointing straight down is written as one pointing up. Seen from above, angles
        // that grew the one way now grow the other, so 10 to 50 degrees becomes -10 to -50.
        // Drawing arcs run counter-clockwise, so the ends change places: start 310, end 350.
        if (c.normal.z == -1.0) {
            EXPECT_EQ(a.extrusion, (drawing::Vector3{0, 0, 1}));
            if (c.xAxis.x == 1.0) {  // the circle's X axis is the drawing's: no correction
                EXPECT_NEAR(a.startAngle, 310 * kDeg, 1e-12);
                EXPECT_NEAR(a.endAngle, 350 * kDeg, 1e-12);
            }
        }
        // Twenty points along the arc as the model draws it and as the drawing does.
        double sweep = a.endAngle - a.startAngle;
        while (sweep <= 0.0)
            sweep += 2 * kPi;
        Pt3D startPoint = arc->GetStartPoint();
        Pt3D model[20];
        CircleClass::PointsAlongArc(arc->Center, startPoint, 20, arc->Angle, arc->Normal, model);
        // An arc turned over runs the other way round: the same points from its other end.
        const bool turned = a.extrusion.dot({arc->Normal.x, arc->Normal.y, arc->Normal.z}) < 0.0;
        for (int i = 0; i < 20; ++i) {
            // Dividing by 19 and not by 20 puts the first and the last of the twenty points
            // exactly on the two ends, so the ends are compared as well as the middle.
            const drawing::Point3 p = ArcPoint(a, a.startAngle + sweep * i / 19.0);
            const Pt3D& q = model[turned ? 19 - i : i];
            EXPECT_NEAR(p.x, q.x, 1e-9) << i;
            EXPECT_NEAR(p.y, q.y, 1e-9) << i;
            EXPECT_NEAR(p.z, q.z, 1e-9) << i;
        }
        DocEntities()->RemoveEnt(arc);
        delete arc;
    }
}

TEST_F(DwgExportTest, AFullCircleInATiltedPlaneKeepsCentreRadiusAndPlane) {
    Pt3D n(0, 1, 1);
    n.Normalize();
    Add(new CircleClass(Pt3D(4, 5, 6), 1.5, n));
    auto db = Fill();
    const auto circles = EntitiesOf<drawing::Circle>(*db, db->modelSpaceId());
    ASSERT_EQ(circles.size(), 1u);
    // The centre is stored in the coordinates of the tilted plane, so it must be turned back into
    // world coordinates before it can be compared with (4, 5, 6). Its raw numbers differ from
    // these for any plane that is not level.
    const drawing::Point3 c = drawing::ocsToWcs(circles[0]->extrusion, circles[0]->center);
    EXPECT_NEAR(c.x, 4, 1e-12);
    EXPECT_NEAR(c.y, 5, 1e-12);
    EXPECT_NEAR(c.z, 6, 1e-12);
    EXPECT_DOUBLE_EQ(circles[0]->radius, 1.5);
    EXPECT_TRUE(circles[0]->extrusion.isEqualTo({n.x, n.y, n.z}, 1e-12));
}

TEST_F(DwgExportTest, WholeEllipsesAreEllipsesAndArcsOfThemSplines) {
    const struct { double start, end; bool ellipse; } cases[] = {{0, 360, true}, {0, 180, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        EntData* e = nullptr;
        ImpResult r = 0;
        // The arguments are the centre (1, 1), the end of the major axis (5, 1) and the ratio of
        // the radii. The major radius is therefore 4 and the far end of the axis lies at (-3, 1).
        // A return of 0 means success.
        ASSERT_EQ(ImpCreateEllipseByAxis(&r, Pt3D(1, 1, 0), Pt3D(5, 1, 0), 0.5, c.start, c.end, &e), 0);
        Add(e);
        auto db = Fill();
        const auto ellipses = EntitiesOf<drawing::Ellipse>(*db, db->modelSpaceId());
        const auto splines = EntitiesOf<drawing::Spline>(*db, db->modelSpaceId());
        EXPECT_EQ(ellipses.size(), c.ellipse ? 1u : 0u);
        EXPECT_EQ(splines.size(), c.ellipse ? 0u : 1u);
        if (c.ellipse) {
            // The drawing keeps the major axis as a vector from the centre and not as a point,
            // hence (4, 0, 0) where the model was given (5, 1, 0).
            EXPECT_TRUE(ellipses[0]->majorAxis.isEqualTo({4, 0, 0}, 1e-12));
            EXPECT_DOUBLE_EQ(ellipses[0]->radiusRatio, 0.5);
            EXPECT_TRUE(ellipses[0]->center.isEqualTo({1, 1, 0}, 1e-12));
        } else {
            // The spline runs from one end of the major axis to the other.
            ASSERT_FALSE(splines[0]->fitPoints.empty());
            // Angle 0 lies on the given axis end and 180 degrees on the opposite one. The
            // tolerance is wider than for the whole ellipse, because these points are sampled from
            // the curve and not copied.
            EXPECT_TRUE(splines[0]->fitPoints.front().isEqualTo({5, 1, 0}, 1e-6));
            EXPECT_TRUE(splines[0]->fitPoints.back().isEqualTo({-3, 1, 0}, 1e-6));
        }
        DocEntities()->RemoveEnt(e);
        delete e;
    }
}

TEST_F(DwgExportTest, ThroughPointSplinesKeepFitPointsAndEndTangents) {
    const Pt3D through[] = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {5, 1, 2}};
    EntData* spline = nullptr;
    ImpResult r = 0;
    ASSERT_EQ(ImpCreateBSplineWithEnds(&r, through, 4, Pt3D(1, 0, 0), Pt3D(0, -1, 0), &spline), 0);
    // The spline stores more than its through points: 0 to 3 are the points it passes, 4 and 5 are
    // the far ends of the two tangents. The checks below use this layout.
    ASSERT_EQ(spline->GetNumPts(), 6);
    Add(spline);
    auto db = Fill();
    const auto splines = EntitiesOf<drawing::Spline>(*db, db->modelSpaceId());
    ASSERT_EQ(splines.size(), 1u);
    const drawing::Spline& s = *splines[0];
    Pt3D p[6];
    for (int i = 0; i < 6; ++i)
        spline->GetPts(&p[i], i);
    ASSERT_EQ(s.fitPoints.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(s.fitPoints[static_cast<size_t>(i)].isEqualTo({p[i].x, p[i].y, p[i].z}, 0)) << i;
    // A tangent is the stored handle minus the end it belongs to: point 4 minus point 0 at the
    // start, point 5 minus point 3 at the end. The tolerance is 0 because the filler should do the
    // same subtraction with the same numbers at a factor of 1.
    EXPECT_TRUE(s.startTangent.isEqualTo({p[4].x - p[0].x, p[4].y - p[0].y, p[4].z - p[0].z}, 0));
    EXPECT_TRUE(s.endTangent.isEqualTo({p[5].x - p[3].x, p[5].y - p[3].y, p[5].z - p[3].z}, 0));
    EXPECT_EQ(s.fitTolerance, 0.0);
    // The control form of the same curve, for readers that take no fit data.
    EXPECT_FALSE(s.controlPoints.empty());
    // The rule that holds for any B-spline: the number of knots equals the control points plus the
    // degree plus one. A reader may refuse a spline that breaks it.
    EXPECT_EQ(s.knots.size(), s.controlPoints.size() + static_cast<size_t>(s.degree) + 1);
    EXPECT_TRUE(s.controlPoints.front().isEqualTo({0, 0, 0}, 1e-9));
    EXPECT_TRUE(s.controlPoints.back().isEqualTo({5, 1, 2}, 1e-9));
}

// Conics and control-point B-splines are sampled into through-point splines from end to end;
// the model entity is left as it was.
TEST_F(DwgExportTest, ConicsAndControlPointSplinesBecomeFitSplines) {
    // The ends are given in model units; the loop doubles them, since the filler runs with a
    // factor of 2. This shows that sampled points are scaled once, like the coordinates that are
    // copied.
    struct Case {
        const char* name;
        std::function<EntData*()> make;
        Pt3D first, last;
    };
    const Pt3D poles[] = {{0, 0, 0}, {1, 3, 0}, {4, 3, 1}, {6, 0, 1}, {8, 1, 2}};
    const Case cases[] = {
        {"conic", [] { return ConicClass::CreateFromPoints(Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 2, 0), Pt3D(2, 1, 0)); },
         {0, 0, 0}, {4, 0, 0}},
        {"control-point B-spline", [&] {
             EntData* e = nullptr;
             ImpResult r = 0;
             ImpCreateBSpline(&r, poles, 5, &e);
             return e;
         }, {0, 0, 0}, {8, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntData* e = c.make();
        // The builders in the table do not report their result code, so a curve that could not be
        // made is caught here, before it is added to the document.
        ASSERT_NE(e, nullptr);
        Add(e);
        const int32_t points = e->GetNumPts();
        auto db = Fill(2, 2.0);
        const auto splines = EntitiesOf<drawing::Spline>(*db, db->modelSpaceId());
        ASSERT_EQ(splines.size(), 1u);
        ASSERT_GE(splines[0]->fitPoints.size(), 2u);
        EXPECT_TRUE(splines[0]->fitPoints.front().isEqualTo({c.first.x * 2, c.first.y * 2, c.first.z * 2}, 1e-6));
        EXPECT_TRUE(splines[0]->fitPoints.back().isEqualTo({c.last.x * 2, c.last.y * 2, c.last.z * 2}, 1e-6));
        // The number of points must be the same as before the export, and the document must hold
        // the one entity only. Sampling thus neither converts the curve in place nor leaves a
        // helper curve behind.
        EXPECT_EQ(e->GetNumPts(), points);
        EXPECT_EQ(DocEntities()->Count(), 1);
        DocEntities()->RemoveEnt(e);
        delete e;
    }
}

TEST_F(DwgExportTest, EllipseQueryPutsTheLargerRadiusOnTheMajorAxis) {
    EntData* e = nullptr;
    ImpResult r = 0;
    ASSERT_EQ(ImpCreateEllipseByAxis(&r, Pt3D(1, 1, 0), Pt3D(3, 1, 0), 0.5, 30, 120, &e), 0);
    // This ellipse is not added to the document, so the test owns it, and the unique_ptr frees it
    // even when an ASSERT ends the test early.
    std::unique_ptr<EntData> hold(e);
    auto* ellipse = static_cast<EllipseClass*>(e);
    Pt3D centre, majorEnd;
    double ratio = 0, start = 0, end = 0;
    ASSERT_EQ(ImpGetEllipse(&r, e, &centre, &majorEnd, &ratio, &start, &end), 0);
    EXPECT_TRUE(majorEnd.x == 3 && majorEnd.y == 1);
    EXPECT_DOUBLE_EQ(ratio, 0.5);
    EXPECT_DOUBLE_EQ(start, 30);
    // The minor radius made the larger: the axes change places and the angles turn back a
    // quarter, the same points on the curve.
    ellipse->SetMinorRadius(4.0);
    ellipse->Changed();
    ASSERT_EQ(ImpGetEllipse(&r, e, &centre, &majorEnd, &ratio, &start, &end), 0);
    const double a = (majorEnd - centre).Length();
    EXPECT_NEAR(a, ellipse->GetMinorRadius(), 1e-12);
    EXPECT_NEAR(ratio, ellipse->GetMajorRadius() / ellipse->GetMinorRadius(), 1e-12);
    Pt3D major = majorEnd - centre;
    major.Normalize();
    // Built from the normal and the new major axis, in this order, so that angles keep running the
    // same way round the curve. The opposite order would mirror the point under test.
    const Pt3D minor = ellipse->GetNormal().Cross(major).GetNormalized();
    // The point at 60 degrees on the old axes lies at -30 on the new ones. With radii 2 and 4 it
    // is 2 cos 60 = 1 along the old major axis and 4 sin 60 = 3.46 along the old minor one; on the
    // new axes 4 cos 30 gives the 3.46 and 2 sin 30 the 1.
    const double t = 60 - 90;
    const Pt3D on = centre + major * (a * std::cos(t * kDeg)) + minor * (a * ratio * std::sin(t * kDeg));
    const Pt3D at = ellipse->PointAtAngle(60);
    EXPECT_NEAR(on.x, at.x, 1e-9);
    EXPECT_NEAR(on.y, at.y, 1e-9);
    EntData* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // Any entity that is not an ellipse is answered with -1, so a caller can try the query on an
    // entity and go by the result.
    EXPECT_EQ(ImpGetEllipse(&r, line, &centre, &majorEnd, &ratio, &start, &end), -1);
    delete line;
}

TEST_F(DwgExportTest, ThreeDPolylinesRunThroughTheDisplayPoints) {
    auto db = drawing::createDatabase();
    DbFiller filler(23);
    filler.init(2.0);
    // Fills the database from an empty document, so that the polyline written directly afterwards
    // goes into a prepared drawing with nothing else in model space.
    filler.fillDatabase(*db, 2);
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    const Pt3D shown[] = {{0, 0, 0}, {1, 0.5, 0}, {2, 0, 1.5}};
    // Display points are set by hand instead of being generated, and they do not lie on the line
    // itself. The polyline can therefore only have come from them and not from the line's end
    // points.
    line.AssignDPts(shown, 0, 3);
    ASSERT_EQ(line.NumDPts, 3);
    filler.add3dPolyline(db->modelSpaceId(), &line);
    const auto polylines = EntitiesOf<drawing::Polyline3d>(*db, db->modelSpaceId());
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_FALSE(polylines[0]->isClosed());
    std::vector<drawing::Point3> vertices;
    // The vertices of a 3D polyline are entities of their own, reached through the polyline, not a
    // list of points inside it.
    for (drawing::Entity& v : db->vertices(*polylines[0]))
        vertices.push_back(drawing::cast<drawing::Vertex3d>(v).position);
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_TRUE(vertices[2].isEqualTo({4, 0, 3}, 1e-6));  // floats widened, scaled by 2
    LineClass bare(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // Without display points there is nothing to run through, so the call must add no polyline at
    // all, not even an empty one. The count stays at the one from before.
    filler.add3dPolyline(db->modelSpaceId(), &bare);
    EXPECT_EQ(EntitiesOf<drawing::Polyline3d>(*db, db->modelSpaceId()).size(), 1u);
}

TEST_F(DwgExportTest, SolidsTravelAsSatAndAsFacesInTheOldestVersion) {
    Add(BlockSolid(Pt3D(0, 0, 0), Pt3D(2, 3, 4)));
    // Has the type of a surface but no kernel body behind it. It must be passed over without harm
    // in both versions, which the total entity counts below confirm.
    auto* plane = new EntData();
    plane->SetType(QEN_SURFACE);
    Add(plane);
    {
        auto db = Fill(2, 1.0, 27);
        const auto solids = EntitiesOf<drawing::Solid3d>(*db, db->modelSpaceId());
        ASSERT_EQ(solids.size(), 1u);
        // A SAT text begins with its version number, and 700 stands for ACIS 7.0. The search must
        // find it at position 0, not somewhere further in.
        EXPECT_EQ(solids[0]->satData.rfind("700 ", 0), 0u) << solids[0]->satData.substr(0, 40);
        EXPECT_NEAR(SatVolume(solids[0]->satData), 24.0, 24.0 * 1e-9);
        EXPECT_EQ(db->entityCount(db->modelSpaceId()), 1u);
    }
    {
        auto db = Fill(2, 1.0, 16);
        const auto faces = EntitiesOf<drawing::Face>(*db, db->modelSpaceId());
        EXPECT_EQ(db->entityCount(db->modelSpaceId()), faces.size());
        ASSERT_GE(faces.size(), 6u);
        // The faces cover the block's surface: their areas add up to 2 (6 + 8 + 12).
        double area = 0.0;
        // A face has four corners and is measured as two triangles, 0-1-2 and 0-2-3. A face with
        // three corners repeats the third as the fourth, and its second triangle is left out. The
        // sum can only reach 52 if no side is missing and none is written twice.
        for (const drawing::Face* f : faces) {
            const auto& c = f->corners;
            area += 0.5 * (c[1] - c[0]).cross(c[2] - c[0]).length();
            if (!(c[3] == c[2]))
                area += 0.5 * (c[2] - c[0]).cross(c[3] - c[0]).length();
            for (const drawing::Point3& q : c) {
                EXPECT_GE(q.x, -1e-9);
                EXPECT_LE(q.z, 4 + 1e-9);
            }
        }
        EXPECT_NEAR(area, 52.0, 1e-6);
    }
}

// A closed solid is a 3D solid, one planar sheet a region, any other sheet and a kernel curve
// a body; each payload reads back as the kernel shape it came from.
TEST_F(DwgExportTest, BodiesByTheirKind) {
    BodyData* block = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 2, 3), &block).ok());
    BodyData* ball = nullptr;
    ASSERT_TRUE(KernelMakeSphere(Pt3D(5, 0, 0), 1.0, &ball).ok());
    // Cuts one face out of a body as an open sheet and wraps it as a surface entity. From the
    // block this gives a flat sheet, which becomes a region; from the sphere a curved one, which
    // becomes a body.
    auto sheetOf = [](BodyData* body, int32_t face) {
        BodyData* sheet = nullptr;
        EXPECT_TRUE(KernelSheetFromFace(body, face, &sheet).ok());
        auto* surface = new ASurfClass();
        GEI_SetEntity(surface, sheet, 1);
        return surface;
    };
    Add(sheetOf(block, 1));
    Add(sheetOf(ball, 1));
    auto* curve = new ACurveClass();
    // The kernel's knot list leaves out the outermost knot at each end: six knots for four poles
    // of degree 3, where the drawing needs 4 + 3 + 1 = 8. The writer has to repeat the first and
    // the last knot, which gives the four zeros and four ones expected below.
    const double knots[] = {0, 0, 0, 1, 1, 1};
    const Pt3D poles[] = {{0, 0, 7}, {1, 2, 7}, {3, 2, 7}, {4, 0, 8}};
    ASSERT_EQ(GEI_MakeEdgeFromControlPoints(3, 0, 4, 6, knots, poles, nullptr, curve), 1);
    ASSERT_EQ(curve->Changed(), 1);
    ASSERT_TRUE(curve->IsType(QEN_ACURVE));
    Add(curve);
    // The source bodies go before the export, so the sheets must be able to stand on their own and
    // not refer back to the body they were cut from.
    GEI_DeleteAcisEntity(block);
    GEI_DeleteAcisEntity(ball);
    auto db = Fill();
    EXPECT_EQ(EntitiesOf<drawing::Region>(*db, db->modelSpaceId()).size(), 1u);
    const auto bodies = EntitiesOf<drawing::Body>(*db, db->modelSpaceId());
    EXPECT_EQ(bodies.size(), 1u);
    // The kernel curve of spline form is a spline with its own degree, knots and poles.
    const auto curves = EntitiesOf<drawing::Spline>(*db, db->modelSpaceId());
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0]->degree, 3);
    EXPECT_EQ(curves[0]->knots, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    ASSERT_EQ(curves[0]->controlPoints.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(curves[0]->controlPoints[i].isEqualTo({poles[i].x, poles[i].y, poles[i].z}, 1e-12)) << i;
    // A spline with its exact control form needs no samples. Fit points beside it would mean that
    // the curve had been approximated after all.
    EXPECT_TRUE(curves[0]->fitPoints.empty());
    EXPECT_EQ(EntitiesOf<drawing::Solid3d>(*db, db->modelSpaceId()).size(), 0u);
    for (const drawing::Body* b : bodies) {
        std::vector<SatReadBody> read;
        std::string error;
        EXPECT_TRUE(SatLoadBodies(b->satData.data(), b->satData.size(), read, error)) << error;
        for (SatReadBody& r : read)
            GEI_DeleteAcisEntity(r.body);
    }
    // In the oldest version: the sheets as 3D faces, the curve as a spline through its samples
    // from end to end (which R12 writes as a polyline).
    auto old = Fill(2, 1.0, 16);
    const auto faces = EntitiesOf<drawing::Face>(*old, old->modelSpaceId());
    const auto splines = EntitiesOf<drawing::Spline>(*old, old->modelSpaceId());
    EXPECT_GT(faces.size(), 0u);
    ASSERT_EQ(splines.size(), 1u);
    // The faces and the one spline are all there is, so no region, body or solid slips into a
    // version that cannot hold them.
    EXPECT_EQ(old->entityCount(old->modelSpaceId()), faces.size() + 1);
    ASSERT_GE(splines[0]->fitPoints.size(), 2u);
    EXPECT_TRUE(splines[0]->fitPoints.front().isEqualTo({0, 0, 7}, 1e-6));
    EXPECT_TRUE(splines[0]->fitPoints.back().isEqualTo({4, 0, 8}, 1e-6));
}

TEST_F(DwgExportTest, MillimetresScaleEveryCoordinateOnceAndLeaveTheDocumentAsItWas) {
    auto* line = Add(new LineClass(Pt3D(1, 2, 3), Pt3D(4, 5, 6)));
    line->SetName("Edge");
    const Pt3D pointAt(7, 8, 9);
    auto* point = Add(PointClass::PointClassAt(&pointAt));
    auto* circle = Add(new CircleClass(Pt3D(1, 1, 1), 2.0));
    auto* arc = Add(new CircleClass(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0, 90));
    arc->Changed();
    auto* solid = Add(BlockSolid(Pt3D(0, 0, 0), Pt3D(2, 3, 4)));
    SymbolClass* symbol = nullptr;
    ASSERT_EQ(SymbolClass_CreateDefinition(&symbol, Pt3D(0, 0, 0), "Bolt"), 1);
    symbol->Header.consumed = 1;

    // Holds what an export could disturb in an entity: identity, type, name, state flags, layer
    // and points. They are values and not pointers into the document, so a later change to an
    // entity cannot change the record taken before.
    struct Snapshot {
        int32_t id;
        int32_t type;
        std::string name;
        uint8_t consumed, deleted, highlight;
        int16_t layer;
        std::vector<Pt3D> points;
    };
    auto snapshot = [] {
        std::vector<Snapshot> out;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext()) {
            EntData* d = e->GetEnt();
            Snapshot s{d->GetId(), d->IsType(0), d->GetName(nullptr, 0), d->Header.consumed,
                       d->Header.deleted, d->Header.highlight, d->Header.layer, {}};
            for (int32_t i = 0; i < d->GetNumPts(); ++i) {
                Pt3D p;
                d->GetPts(&p, i);
                s.points.push_back(p);
            }
            out.push_back(s);
        }
        return out;
    };
    // Taken after the last entity has been added and before the export starts, so that any
    // difference found later comes from the export.
    const std::vector<Snapshot> before = snapshot();
    const int32_t count = DocEntities()->Count();
    Pt3D circleCentre;
    static_cast<CircleClass*>(circle)->GetCenter(&circleCentre);

    auto db = ExportAndRead(2, 4, 3);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->header().insunits, 4);
    const double f = 25.4;
    const auto lines = EntitiesOf<drawing::Line>(*db, db->modelSpaceId());
    ASSERT_EQ(lines.size(), 1u);
    // One scaling gives 25.4 for x = 1. If both the filler and a writer applied the factor the
    // result would be 645.16, so these checks also catch doubled scaling.
    EXPECT_NEAR(lines[0]->start.x, 1 * f, 1e-12);
    EXPECT_NEAR(lines[0]->end.z, 6 * f, 1e-12);
    const auto points = EntitiesOf<drawing::Point>(*db, db->modelSpaceId());
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0]->position.y, 8 * f, 1e-12);
    const auto circles = EntitiesOf<drawing::Circle>(*db, db->modelSpaceId());
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(circles[0]->radius, 2 * f, 1e-12);
    EXPECT_NEAR(circles[0]->center.x, circleCentre.x * f, 1e-12);
    const auto arcs = EntitiesOf<drawing::Arc>(*db, db->modelSpaceId());
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0]->radius, f, 1e-12);
    EXPECT_NEAR(arcs[0]->endAngle - arcs[0]->startAngle, kPi / 2, 1e-12);
    const auto solids = EntitiesOf<drawing::Solid3d>(*db, db->modelSpaceId());
    ASSERT_EQ(solids.size(), 1u);
    // A volume grows with the third power of the factor: 24 * 25.4 * 25.4 * 25.4 = 393289.536. The
    // tolerance is relative, because at this size a fixed 1e-9 would ask for more digits than a
    // sum of doubles provides.
    EXPECT_NEAR(SatVolume(solids[0]->satData), 24.0 * f * f * f, 24.0 * f * f * f * 1e-9);
    (void)point;
    (void)solid;

    // The document, field by field.
    EXPECT_EQ(DocEntities()->Count(), count);
    const std::vector<Snapshot> after = snapshot();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after[i].id, before[i].id);
        EXPECT_EQ(after[i].type, before[i].type);
        EXPECT_EQ(after[i].name, before[i].name);
        EXPECT_EQ(after[i].consumed, before[i].consumed);
        EXPECT_EQ(after[i].deleted, before[i].deleted);
        EXPECT_EQ(after[i].highlight, before[i].highlight);
        EXPECT_EQ(after[i].layer, before[i].layer);
        ASSERT_EQ(after[i].points.size(), before[i].points.size());
        // Compared with == on purpose. Scaling the model up and back down for the export could
        // change the last bits of a coordinate, and a tolerance would hide that.
        for (size_t k = 0; k < before[i].points.size(); ++k)
            EXPECT_TRUE(after[i].points[k].x == before[i].points[k].x && after[i].points[k].y == before[i].points[k].y &&
                        after[i].points[k].z == before[i].points[k].z);
    }
    EXPECT_STREQ(symbol->SymbolName(), "Bolt");
}

// ---- the round trip and the peers -----------------------------------------------------------------

class DwgExportRoundTrip : public DwgExportTest {
protected:
    // One of each basic kind, set apart from one another. The arc has a normal pointing down, so
    // each test that uses this scene also covers the turning of angles.
    void AddCurvesAndSolid() {
        Add(new LineClass(Pt3D(0, 0, 0), Pt3D(3, 4, 0)));
        Add(new CircleClass(Pt3D(10, 0, 0), 2.0));
        auto* arc = new CircleClass(Pt3D(0, 10, 0), 1.5, Pt3D(0, 0, -1), Pt3D(1, 0, 0), 10, 50);
        arc->Changed();
        Add(arc);
        Add(BlockSolid(Pt3D(20, 0, 0), Pt3D(22, 3, 4)));
    }
};

TEST_F(DwgExportRoundTrip, TheImportGivesTheSameCurvesAndVolume) {
    AddCurvesAndSolid();
    const std::string path = temp_.file("round.dxf");
    ASSERT_TRUE(DxfWriter_Export(FileSpec(path.c_str()), 2, 1, 1, 3));
    std::vector<double> lengths;
    std::vector<CurveClass*> curves;
    double volume = 0.0;
    // The lengths and the volume are taken before the import, because the import adds its entities
    // to this same document. Afterwards the two sets could only be told apart by their position in
    // the list.
    for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext()) {
        EntData* d = e->GetEnt();
        if (d->IsType(QEN_SOLID))
            GEI_BodyMassProps(GEI_GetEntity(d), &volume);
        else if (auto* curve = dynamic_cast<CurveClass*>(d)) {
            lengths.push_back(curve->GetLength(0.0, 1.0));
            curves.push_back(curve);
        }
    }
    const int32_t before = DocEntities()->Count();
    ASSERT_TRUE(DxfReader_Import(FileSpec(path.c_str()), 1, true, true, true));
    std::vector<double> back;
    std::vector<CurveClass*> imported;
    int32_t i = 0;
    for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext(), ++i) {
        // Imported entities stand behind the first ones in the list, so the count taken before the
        // import marks where they begin.
        if (i < before)
            continue;
        if (auto* curve = dynamic_cast<CurveClass*>(e->GetEnt())) {
            back.push_back(curve->GetLength(0.0, 1.0));
            imported.push_back(curve);
        }
    }
    // An ASSERT, because the loop below pairs the curves by index and would read past the end if
    // the import had dropped one. The pairing also relies on the curves keeping their order
    // through the file.
    ASSERT_EQ(back.size(), lengths.size());
    for (size_t k = 0; k < lengths.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(back[k], lengths[k], 1e-9 * (1 + lengths[k]));
        // Twenty points along each, by arc length, the same on screen (an arc seen from below
        // comes back seen from above, so it may run the other way round).
        double forward = 0.0, reverse = 0.0;
        for (int j = 0; j < 20; ++j) {
            Pt3D a, b, c, tan;
            double t = 0.0;
            curves[k]->PointAtLength(lengths[k] * j / 19.0, &a, &tan, &t);
            imported[k]->PointAtLength(back[k] * j / 19.0, &b, &tan, &t);
            imported[k]->PointAtLength(back[k] * (19 - j) / 19.0, &c, &tan, &t);
            forward = std::max(forward, (a - b).Length());
            reverse = std::max(reverse, (a - c).Length());
        }
        EXPECT_LT(std::min(forward, reverse), 1e-9);
    }
    // The import has no converter of 3D solids yet: the solid's payload is read back directly.
    auto db = drawing::readDxfFile(path);
    ASSERT_TRUE(db);
    const auto solids = EntitiesOf<drawing::Solid3d>(*db, db->modelSpaceId());
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_NEAR(SatVolume(solids[0]->satData), volume, 1e-9 * volume);
    EXPECT_NEAR(volume, 24.0, 1e-9);
}

// The same document as DWG and as DXF of R2000, R2004 and R2007: both read back to the same
// entities (kinds, handles, owners, layers, colours, points, texts), the solid's SAT too. There
// is no DWG peer on this system: the DXF twin is checked by ezdxf, the DWG by the program's
// reader and its CRCs and checksums.
TEST_F(DwgExportRoundTrip, DwgAndDxfOfOneDocumentReadToTheSameEntities) {
    AddCurvesAndSolid();
    auto* text = new TextClass(Pt3D(4, 6, 0), "Part 12");
    // Changed is called once the text is in the document, on the pointer Add returns.
    Add(text)->Changed();
    for (int32_t version : {3, 4, 5}) {
        SCOPED_TRACE(version);
        log_.clear();
        const std::string dwg = temp_.file("twin.dwg"), dxf = temp_.file("twin.dxf");
        ASSERT_TRUE(DxfWriter_Export(FileSpec(dwg.c_str()), 2, 0, 1, version));
        ASSERT_TRUE(DxfWriter_Export(FileSpec(dxf.c_str()), 2, 1, 1, version));
        EXPECT_EQ(zdtest::ReadFileBytes(dwg).substr(0, 6), version == 3 ? "AC1015" : version == 4 ? "AC1018" : "AC1021");
        const auto fromDwg = drawing::readDwgFile(dwg);
        const auto fromDxf = drawing::readDxfFile(dxf);
        ASSERT_TRUE(fromDwg && fromDxf);
        // The records are matched by handle and not by position. Both files come from the same
        // document and version, so the same object is expected to have the same handle in each.
        for (const drawing::SymbolTableRecord& r : fromDxf->records(drawing::TableKind::Layer)) {
            const auto* l = fromDwg->tryOpen<drawing::Layer>(r.handle());
            ASSERT_NE(l, nullptr) << r.name();
            EXPECT_EQ(l->name(), r.name());
            EXPECT_EQ(l->color, drawing::cast<drawing::Layer>(r).color);
        }
        std::map<std::string, int> kinds;
        for (const drawing::Entity& want : fromDxf->entities(fromDxf->modelSpaceId())) {
            ++kinds[want.dxfName()];
            const auto* got = fromDwg->tryOpen<drawing::Entity>(want.handle());
            ASSERT_NE(got, nullptr) << want.dxfName();
            if (const auto* solid = drawing::tryCast<drawing::Solid3d>(&want)) {
                // The body's SAT text, the same from both files.
                EXPECT_EQ(drawing::cast<drawing::Solid3d>(*got).satData, solid->satData);
            }
            SCOPED_TRACE(want.dxfName());
            EXPECT_EQ(got->dxfName(), want.dxfName());
            EXPECT_EQ(got->owner, want.owner);
            EXPECT_EQ(fromDwg->layerName(*got), fromDxf->layerName(want));
            EXPECT_EQ(got->color, want.color);
            // The DXF keeps 16 significant digits, the DWG every bit.
            auto same = [](const drawing::Point3& a, const drawing::Point3& b) { return (a - b).length() < 1e-12; };
            if (const auto* l = drawing::tryCast<drawing::Line>(&want)) {
                EXPECT_TRUE(same(drawing::cast<drawing::Line>(*got).start, l->start));
                EXPECT_TRUE(same(drawing::cast<drawing::Line>(*got).end, l->end));
            } else if (const auto* a = drawing::tryCast<drawing::Arc>(&want)) {
                EXPECT_TRUE(same(drawing::cast<drawing::Arc>(*got).center, a->center));
                EXPECT_NEAR(drawing::cast<drawing::Arc>(*got).startAngle, a->startAngle, 1e-12);
                EXPECT_NEAR(drawing::cast<drawing::Arc>(*got).endAngle, a->endAngle, 1e-12);
            } else if (const auto* c = drawing::tryCast<drawing::Circle>(&want)) {
                EXPECT_TRUE(same(drawing::cast<drawing::Circle>(*got).center, c->center));
                EXPECT_NEAR(drawing::cast<drawing::Circle>(*got).radius, c->radius, 1e-12);
            } else if (const auto* t = drawing::tryCast<drawing::Text>(&want)) {
                EXPECT_EQ(drawing::cast<drawing::Text>(*got).textString, t->textString);
                EXPECT_TRUE(same(drawing::cast<drawing::Text>(*got).position, t->position));
                EXPECT_NEAR(drawing::cast<drawing::Text>(*got).height, t->height, 1e-12);
            }
        }
        // A kind that did not occur is inserted by the lookup with a count of 0, so a missing
        // entity fails here as a plain number.
        EXPECT_EQ(kinds["LINE"], 1);
        EXPECT_EQ(kinds["CIRCLE"], 1);
        EXPECT_EQ(kinds["ARC"], 1);
        EXPECT_EQ(kinds["TEXT"], 1);
        EXPECT_EQ(kinds["3DSOLID"], 1);
        // The loop starts from the DXF entities and would not notice extra ones in the DWG. Equal
        // totals rule those out.
        EXPECT_EQ(fromDwg->entityCount(fromDwg->modelSpaceId()), fromDxf->entityCount(fromDxf->modelSpaceId()));
        // R2000 keeps the drawing's properties in the DWGPROPS xrecord, R2004 and R2007 in a
        // section of their own.
        EXPECT_EQ(fromDwg->summaryInfo().comments, "File was created by Korvane Dorrin");
        for (const std::string& line : log_)
            EXPECT_EQ(line.find("left out"), std::string::npos) << line;
    }
}

using zdtest::HasEzdxf;
using zdtest::Installed;
using zdtest::PeerLine;

TEST_F(DwgExportRoundTrip, EzdxfAuditsTheExportCleanAndReadsOurSat) {
    REQUIRE_PEER(HasEzdxf(), "python3-ezdxf")
    AddCurvesAndSolid();
    for (int32_t version : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(version);
        const std::string path = temp_.file("peer.dxf");
        ASSERT_TRUE(DxfWriter_Export(FileSpec(path.c_str()), 2, 1, 1, version));
        // The paths stand in single quotes so that blanks do not split them, and error output is
        // joined to the normal output, so that a failing script shows its message in the test
        // report.
        const std::string json = PeerLine("/usr/bin/python3 '" + zdtest::SourceDir() + "/tools/dxf_peer_check.py' '" +
                                          path + "' 2>&1");
        ASSERT_FALSE(json.empty());
        // The closing quote belongs to the search: it matches a key named "error" but not the key
        // "errors", which is present in a good report with an empty list.
        EXPECT_EQ(json.find("\"error\""), std::string::npos) << json;
        EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
        EXPECT_NE(json.find("\"LINE\": 1"), std::string::npos) << json;
        EXPECT_NE(json.find("\"CIRCLE\": 1"), std::string::npos) << json;
        EXPECT_NE(json.find("\"ARC\": 1"), std::string::npos) << json;
        EXPECT_NE(json.find("\"Model\""), std::string::npos) << json;
        if (version == 0) {
            // R12: the solid as the 3D faces of its facets.
            EXPECT_EQ(json.find("3DSOLID"), std::string::npos) << json;
            EXPECT_NE(json.find("\"3DFACE\": "), std::string::npos) << json;
            continue;
        }
        EXPECT_NE(json.find("\"3DSOLID\": 1"), std::string::npos) << json;
        // Our SAT, as the codec writes it (ACIS 7.0), in the 3D solid.
        EXPECT_NE(json.find("\"acis\": [\"700 "), std::string::npos) << json;
        // The current layout is ours: its overall viewport and the one inside it.
        if (version >= 3)
            EXPECT_NE(json.find("\"VIEWPORT\": 2"), std::string::npos) << json;
    }
}

// ezdxf audits the DXF twin of the DWG export clean (the DWG itself has no peer here).
TEST_F(DwgExportRoundTrip, EzdxfAuditsTheDxfTwinOfTheDwgClean) {
    REQUIRE_PEER(HasEzdxf(), "python3-ezdxf")
    AddCurvesAndSolid();
    Add(new TextClass(Pt3D(4, 6, 0), "Part 12"))->Changed();
    const std::string dxf = temp_.file("twin.dxf");
    ASSERT_TRUE(DxfWriter_Export(FileSpec(dxf.c_str()), 2, 1, 1, 3));
    const std::string json = PeerLine("/usr/bin/python3 '" + zdtest::SourceDir() + "/tools/dxf_peer_check.py' '" +
                                      dxf + "' 2>&1");
    EXPECT_EQ(json.find("\"error\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
    for (const char* kind : {"\"LINE\": 1", "\"CIRCLE\": 1", "\"ARC\": 1", "\"TEXT\": 1", "\"3DSOLID\": 1"})
        EXPECT_NE(json.find(kind), std::string::npos) << kind << " " << json;
}

TEST_F(DwgExportRoundTrip, FreecadImportsTheCurvesWithTheirLengths) {
    REQUIRE_PEER(Installed("freecadcmd"), "freecadcmd")
    Add(new LineClass(Pt3D(0, 0, 0), Pt3D(3, 4, 0)));
    Add(new CircleClass(Pt3D(10, 0, 0), 2.0));
    auto* arc = new CircleClass(Pt3D(0, 10, 0), 1.5, Pt3D(0, 0, -1), Pt3D(1, 0, 0), 10, 50);
    arc->Changed();
    Add(arc);
    const std::string path = temp_.file("freecad.dxf");
    ASSERT_TRUE(DxfWriter_Export(FileSpec(path.c_str()), 2, 1, 1, 3));
    // The file name is passed in an environment variable here, because the argument of freecadcmd
    // is the script it is to run.
    const std::string json = PeerLine("ZD_DXF_FILE='" + path + "' freecadcmd '" + zdtest::SourceDir() +
                                      "/tools/dxf_peer_check.py' 2>&1");
    ASSERT_FALSE(json.empty());
    EXPECT_EQ(json.find("\"error\""), std::string::npos) << json;
    std::vector<double> lengths;
    // Each imported edge list is located by its key, and the first number behind the bracket is
    // read. The key with its bracket is 10 characters long, and atof stops at the first character
    // that is not part of the number.
    for (size_t at = json.find("\"edges\": ["); at != std::string::npos; at = json.find("\"edges\": [", at + 1))
        lengths.push_back(std::atof(json.c_str() + at + 10));
    std::sort(lengths.begin(), lengths.end());
    // FreeCAD reads the drawing's inches ($INSUNITS 1) as millimetres times 25.4.
    const double mm = 25.4;
    const std::vector<double> expected = {1.5 * 40 * kDeg * mm, 5.0 * mm, 4 * kPi * mm};
    ASSERT_EQ(lengths.size(), expected.size()) << json;
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR(lengths[k], expected[k], 1e-6 * expected[k]) << json;
}

TEST_F(DwgExportRoundTrip, LibrecadDrawsTheCurvesWhereTheModelHasThem) {
    REQUIRE_PEER(Installed("librecad") && Installed("pdftoppm"), "librecad")
    Add(new LineClass(Pt3D(0, 0, 0), Pt3D(8, 4, 0)));
    Add(new CircleClass(Pt3D(5, 5, 0), 2.5));
    // Seen from below: on screen it runs from -10 to -50 degrees about (-4, 0).
    auto* arc = new CircleClass(Pt3D(-4, 0, 0), 3.0, Pt3D(0, 0, -1), Pt3D(1, 0, 0), 10, 50);
    arc->Changed();
    Add(arc);
    const std::string path = temp_.file("curves.dxf"), pdf = temp_.file("curves.pdf");
    ASSERT_TRUE(DxfWriter_Export(FileSpec(path.c_str()), 2, 1, 1, 3));
    const std::string runtime = temp_.file("runtime");
    std::filesystem::create_directory(runtime);
    // Qt expects its runtime folder to be open to the owner alone. With a folder of its own and
    // the offscreen platform the program runs without a desktop session, and the timeout ends it
    // if it hangs.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    ASSERT_EQ(std::system(("XDG_RUNTIME_DIR='" + runtime + "' QT_QPA_PLATFORM=offscreen timeout 120 librecad dxf2pdf -a -o '" +
                           pdf + "' '" + path + "' >/dev/null 2>&1").c_str()),
              0);
    ASSERT_EQ(std::system(("pdftoppm -gray -singlefile -scale-to 1000 '" + pdf + "' '" + temp_.file("page") + "'").c_str()), 0);
    const std::string pgm = zdtest::ReadFileBytes(temp_.file("page.pgm"));
    int w = 0, h = 0, max = 0, used = 0;
    // The header is "P5", width, height and the largest grey value. %n stores how many characters
    // were read and is not counted in the result, so three values mean success. One blank
    // character follows the header, hence the + 1 to reach the first pixel.
    ASSERT_EQ(std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &w, &h, &max, &used), 3);
    const unsigned char* px = reinterpret_cast<const unsigned char*>(pgm.data()) + used + 1;
    // Checked before any pixel is read, so a page that was cut short fails here and not by reading
    // past the buffer.
    ASSERT_GE(pgm.size(), static_cast<size_t>(used + 1 + w * h));
    // A pixel darker than 160 counts as ink, which includes the grey edges of thin lines.
    // Positions outside the page are simply no ink, so near may probe beyond the border.
    auto ink = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && px[y * w + x] < 160; };
    // The box starts inside out, so the first inked pixel sets all four sides. On a blank page x1
    // - x0 stays negative and the check below reports it.
    int x0 = w, x1 = -1, y0 = h, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (ink(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    ASSERT_GT(x1 - x0, 50) << "no ink on the page";
    // The drawing's box: x from -4 + 3 cos 50 to 8, y from -3 sin 50 to 7.5.
    const double left = -4 + 3 * std::cos(50 * kDeg), bottom = -3 * std::sin(50 * kDeg);
    // Pixels per drawing unit, taken from the width of the ink, so the test needs no knowledge of
    // how the page was laid out. The height must then agree at the same scale: 7.5 + 2.3 = 9.8
    // units, within 0.3.
    const double k = (x1 - x0) / (8 - left);
    EXPECT_NEAR((y1 - y0) / k, 7.5 - bottom, 0.3);
    auto near = [&](double x, double y, int r) {
        // The rows of an image run downwards and y in the drawing upwards, so y is counted from
        // the lowest inked row. The square around the pixel, 7 by 7 for a radius of 3, allows for
        // rounding and line width.
        const int cx = static_cast<int>(std::lround(x0 + (x - left) * k)), cy = static_cast<int>(std::lround(y1 - (y - bottom) * k));
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (ink(cx + dx, cy + dy))
                    return true;
        return false;
    };
    // The middle of the arc as seen on screen, at about (-1.40, -1.5). An arc whose angles were
    // not turned would be drawn at (-1.40, 1.5), which is the point tested for no ink below.
    const double a = -30 * kDeg;
    // Two points on the line, then the top and the left end of the circle, then the middle of the
    // arc, so each of the three curves is looked for where the model has it.
    const std::pair<double, double> onCurves[] = {{2, 1}, {6, 3}, {5, 7.5}, {2.5, 5}, {-4 + 3 * std::cos(a), 3 * std::sin(a)}};
    for (const auto& [x, y] : onCurves)
        EXPECT_TRUE(near(x, y, 3)) << "no ink at " << x << ", " << y;
    // Not the arc mirrored into the upper half, not the circle's centre.
    for (const auto& [x, y] : {std::pair{-4 + 3 * std::cos(a), -3 * std::sin(a)}, std::pair{5.0, 5.0}})
        EXPECT_FALSE(near(x, y, 2)) << "ink at " << x << ", " << y;
}

}  // namespace
