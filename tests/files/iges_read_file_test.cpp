// IGES files read into a caller's list of entities: every kind the document's reader makes,
// with the document, its undo history, its layers, the progress display and the user left
// alone; a damaged file; and the trimmed-surface read-back that goes through it.
#include "surfaces/surface_test_support.h"

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "common/recording_progress.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "files/iges_files.h"
#include "files/import_helpers.h"
#include "kernel/queries/body_queries.h"
#include "kernel/exchange/exchange_iges.h"
#include "model/gei_queries.h"
#include "surfaces/trim_iges.h"

namespace {

using namespace surftest;

// The entities of a read, deleted with the list.
struct OwnedList {
    qenList list;
    // The read hands its entities to the caller, and the list itself doesn't delete them. The cast
    // gives delete the type it needs; a test that stops at a failed ASSERT frees them too.
    ~OwnedList() {
        for (int32_t i = 0; i < list.GetCount(); ++i)
            delete static_cast<EntData*>(list.GetItem(i));
    }
    std::vector<EntData*> Items() const {
        std::vector<EntData*> out;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            out.push_back(static_cast<EntData*>(list.GetItem(i)));
        return out;
    }
};

struct Kinds {
    // The comparison covers all four counts, so an expected row also states which kinds must be
    // absent.
    int solids = 0, surfaces = 0, curves = 0, points = 0;
    bool operator==(const Kinds&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Kinds& k) {
    return out << k.solids << " solids, " << k.surfaces << " surfaces, " << k.curves
               << " curves, " << k.points << " points";
}

// An entity that fits none of the four kinds is not counted. Points are tested before the curve
// category, so a point can't end up among the curves.
Kinds KindsOf(const std::vector<EntData*>& entities) {
    Kinds k;
    for (EntData* e : entities) {
        if (e->IsType(0) == QEN_SOLID)
            ++k.solids;
        else if (e->IsType(0) == QEN_ASURFACE)
            ++k.surfaces;
        else if (e->IsType(0) == QEN_POINT)
            ++k.points;
        else if (e->GetCategory() == ENT_CATEGORY_CURVE)
            ++k.curves;
    }
    return k;
}

bool LayerExists(const char* name) {
    ImpResult r = 0;
    int16_t number = -1;
    ImpFindLayer(&r, name, &number);
    // Layer numbers start above 0, so the initial -1 and a 0 both mean that there is no such
    // layer.
    return number > 0;
}

class IgesReadFileTest : public GeiTest {
protected:
    std::string PathOf(const char* name) const { return Temp().path().string() + "/" + name; }
    // A block of the size written by the kernel as one MSBO solid (brep mode 1) or as faces.
    std::string WriteBlock(const char* name, int brepMode) {
        BodyPtr block = Block(0, 0, 0, 1, 2, 3);
        ExchangeItem item;
        // The item borrows the body; the block frees it when the function returns, after the file
        // is finished.
        item.body = block.get();
        IgesWriteOptions options;
        options.brepMode = brepMode;
        const std::string path = PathOf(name);
        const KernelResult r = IgesWriteFile(path, std::string(), {item}, options, nullptr);
        EXPECT_TRUE(r.ok()) << r.Message();
        return path;
    }
};

}  // namespace

TEST_F(IgesReadFileTest, EveryKindArrivesInTheListAndNothingElseChanges) {
    struct Case {
        const char* what;
        std::string path;
        Kinds kinds;
    };
    // Building the table already writes the two block files. That has to happen before the counts
    // below are taken, and it leaves the last exchange a write, so IgesLastWasRead() has to be
    // turned round by the read.
    const std::vector<Case> cases = {
        {"surfaces, a curve and a point", zdtest::FixturePath("iges/four_kinds.igs"), {0, 2, 1, 1}},
        {"a curve and a point on levels", zdtest::FixturePath("iges/mm_curve.igs"), {0, 0, 1, 1}},
        {"a solid", WriteBlock("solid.igs", 1), {1, 0, 0, 0}},
        {"a solid as faces, not healed", WriteBlock("faces.igs", 0), {0, 6, 0, 0}},
    };
    // Something already in the document, with its undo step.
    EntData* keep = nullptr;
    ImpResult r = 0;
    ImpCreatePoint(&r, Pt3D(9, 9, 9), &keep);
    DocEntities()->Add(keep);
    // Taken once, before the loop: a change made by one of the files would also fail in the passes
    // after it.
    const int32_t entitiesBefore = DocEntities()->Count();
    const int32_t undoBefore = DocUndo()->CountUndo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set back in each pass, so the 1 expected below comes from this read and not from the one
        // before.
        gIgesReading = 0;
        MessageBox_Reset();
        zdtest::RecordingProgress progress;
        // Declared inside the loop, so the entities of one file are deleted before the next file
        // is read.
        OwnedList read;
        ASSERT_EQ(IgesRead_File(FileSpec(c.path.c_str()), &read.list), 1);
        EXPECT_EQ(KindsOf(read.Items()), c.kinds);
        for (EntData* e : read.Items())
            EXPECT_EQ(DocEntities()->Find(e), nullptr) << "not in the document";
        EXPECT_EQ(DocEntities()->Count(), entitiesBefore);
        EXPECT_EQ(DocUndo()->CountUndo(), undoBefore);
        // mm_curve.igs puts its curve on this layer when it is read into the document. Here the
        // level must not create one.
        EXPECT_FALSE(LayerExists("IGES_3")) << "no level layer made";
        EXPECT_EQ(MessageBox_Count(), 0);
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(progress.shown.empty()) << progress.shown.front();
        EXPECT_EQ(gIgesReading, 1);
        EXPECT_TRUE(IgesLastWasRead());
    }
    // The solid of the file keeps its volume.
    OwnedList solid;
    // Index 2 is the row of the MSBO solid; a row inserted before it would shift this. The
    // expected volume is 1 * 2 * 3 = 6.
    ASSERT_EQ(IgesRead_File(FileSpec(cases[2].path.c_str()), &solid.list), 1);
    double volume = 0;
    ASSERT_EQ(GEI_BodyMassProps(GEI_GetEntity(solid.Items().at(0)), &volume), 1);
    EXPECT_NEAR(volume, 6.0, 1e-6);
}

TEST_F(IgesReadFileTest, ADamagedFileIsOneMessageAndAnEmptyList) {
    const std::string path = PathOf("broken.igs");
    std::ofstream(path) << "this is no IGES file\n";
    MessageBox_Reset();
    OwnedList read;
    EXPECT_EQ(IgesRead_File(FileSpec(path.c_str()), &read.list), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(read.list.GetCount(), 0);
    // A null list answers 0 as well and must not be written through.
    EXPECT_EQ(IgesRead_File(FileSpec(path.c_str()), nullptr), 0);
}

// ---- the trimmed-surface read-back ---------------------------------------------------------

namespace {

// The unit square z = 0 as a bilinear record: point (i, j) at (i, j, 0).
SplineSurfData UnitSquare() {
    SplineSurfData s;
    s.nu = s.nv = 2;
    s.degreeU = s.degreeV = 1;
    s.knotCountU = s.knotCountV = 4;
    // For a linear surface with two points in a direction the knot count is points + degree + 1 =
    // 2 + 1 + 1 = 4. Doubled end knots make the surface reach its corner points, with parameters
    // from 0 to 1.
    s.knotsU = s.knotsV = {0, 0, 1, 1};
    s.weights.assign(4, 1.0);
    // The second index runs fastest: (0,0), (0,1), (1,0), (1,1). In another order u and v would
    // change places and the trim curves would no longer fit.
    s.points = {Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)};
    return s;
}

}  // namespace

TEST_F(IgesReadFileTest, TheTrimmedSurfaceReadBackTrimsTheSurfaceAndLeavesNoFile) {
    const double r = 0.25;
    std::vector<std::unique_ptr<EntData>> curves;
    for (auto& side : SquareSides(0, 0, 1))
        curves.push_back(std::move(side));
    curves.push_back(Circle(0.5, 0.5, r));
    // Both lists hold plain pointers, and the curves vector stays the owner until the end of the
    // test.
    qenList param, model;
    for (const auto& c : curves) {
        // The same curves serve as parameter and model curves. That works because the square maps
        // (u, v) to the point (u, v, 0), so both descriptions coincide.
        param.Append(c.get());
        model.Append(c.get());
    }
    const SplineSurfData square = UnitSquare();
    EntData* result = nullptr;
    ASSERT_TRUE(TrimData_WriteIgesLog(&square, &param, &model, &result, 1));
    // Owned before the checks, so a failing one doesn't leak it. The later reuse of result does no
    // harm for the same reason.
    std::unique_ptr<EntData> trimmed(result);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->IsType(QEN_ASURFACE));
    EXPECT_EQ(DocEntities()->Find(result), nullptr) << "not in the document";
    EXPECT_EQ(Faces(result), 1);
    EXPECT_EQ(KernelCountTopology(GEI_GetEntity(result), 3), 2) << "the outer loop and the hole";
    // The unit square less the hole: 1 - pi * 0.0625, about 0.8037. An area near 1 would mean that
    // the inner loop was lost.
    EXPECT_NEAR(AreaOf(result), 1.0 - M_PI * r * r, 1e-4);

    // With no curves the surface comes back untrimmed.
    qenList none;
    ASSERT_TRUE(TrimData_WriteIgesLog(&square, &none, nullptr, &result, 0));
    std::unique_ptr<EntData> plain(result);
    // One loop is the natural border of the square, so no hole is left over from the first call.
    EXPECT_EQ(KernelCountTopology(GEI_GetEntity(result), 3), 1);
    EXPECT_NEAR(AreaOf(result), 1.0, 1e-9);

    // The private folder is the user's alone, and empty afterwards.
    const std::string folder = TrimIges_PrivateTempFolder();
    ASSERT_FALSE(folder.empty());
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // 0700 gives the owner full access and everyone else none, so other users of the machine can't
    // read the files while they exist.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Looks for names that begin with trim and lets other files pass, so just a leftover of the
    // read-back fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().rfind("trim", 0), std::string::npos)
            << entry.path();
}
