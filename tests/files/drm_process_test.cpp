// What the object records of older Dorrin 3D files become in the model: a layer per model,
// dimensions measured from the records' points, groups of clumps, symbol instances of the
// file's definitions and of none, lights, NURBS surfaces with their repair, and volumes kept as
// a group of surfaces or healed into a solid, on hand-made files.
#include "files/drm/drm_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "base/qen_list.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "dimensions/dimen_class.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "drafting/symbol_class.h"
#include "entities/group_class.h"
#include "entities/text_class.h"
#include "files/drm/drm_codec.h"
#include "files/drm/drm_import.h"
#include "files/drm/drm_objects.h"
#include "files/drm_fixture.h"
#include "files/import_helpers.h"
#include "model/gei_face_queries.h"
#include "model/gei_queries.h"
#include "model/model_test_support.h"
#include "renderdata/light_class.h"
#include "solids/features/solid_stitch_loft.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "views/view_class.h"

namespace {

using zdtest::DrmCommon;
using zdtest::DrmFixtureWriter;

// The records of one model, written by the body.
struct FixtureModel {
    // The name goes into the model's header, and an import of several models turns it into a layer
    // name.
    std::string name;
    // Written as the model's record count ahead of the body, so it must equal the number of
    // top-level records the body writes. Records nested in a clump, wall, hatch or volume are not
    // counted: a clump holding a line and another clump is 1.
    int32_t records = 0;
    // May be null for a model without records, in which case Make writes only the header.
    std::function<void(DrmFixtureWriter&)> body;
};

// A symbol definition of the file's symbol section: its members are lines.
struct FixtureSymbol {
    std::string name;
    // Written after the member lines as three doubles; the line ends themselves are written as
    // given, not relative to it.
    Pt3D insertion;
    std::vector<std::pair<Pt3D, Pt3D>> lines;
};

// A rectangle patch of order 2 through the four corners (row 0: a, b; row 1: c, d).
DrmNurbSurfRecord Patch(Pt3D a, Pt3D b, Pt3D c, Pt3D d, int32_t isolines = 4) {
    // Rows run along u and columns along v, so a to c is the u direction and a to b the v
    // direction. With order 2 both ways the surface is bilinear over 0..1: the patch a=(0,0,0),
    // b=(0,2,0), c=(2,0,0), d=(2,2,0) takes parameter (1,0) to the point (2,0,0).
    DrmNurbSurfRecord s;
    DrmNurbSurfInit(kDrmClassNurbSurface, &s);
    DrmNurbSurfAlloc(&s, 2, 2, 2, 2, isolines, isolines, 0);
    s.points[0][0] = a;
    s.points[0][1] = b;
    s.points[1][0] = c;
    s.points[1][1] = d;
    // Two points of order 2 need 2 + 2 = 4 knots, and the doubled end values make the patch reach
    // its corner points exactly.
    s.uKnots = {0, 0, 1, 1};
    s.vKnots = {0, 0, 1, 1};
    return s;
}

// The six faces of the box from the origin to (x, y, z).
std::vector<DrmNurbSurfRecord> BoxFaces(double x, double y, double z) {
    // The corners are ordered alike on all six faces: the u direction crossed with the v direction
    // points into the box. On the bottom face u is x and v is y, giving +z; on the top face u is y
    // and v is x, giving -z. The x = x face comes last, and the open-volume test drops it with
    // pop_back.
    std::vector<DrmNurbSurfRecord> faces;
    // The records are moved in one at a time because a trim curve holds its line in a unique_ptr,
    // so a record cannot be copied and a braced list would not compile.
    faces.push_back(Patch({0, 0, 0}, {0, y, 0}, {x, 0, 0}, {x, y, 0}));
    faces.push_back(Patch({0, 0, z}, {x, 0, z}, {0, y, z}, {x, y, z}));
    faces.push_back(Patch({0, 0, 0}, {x, 0, 0}, {0, 0, z}, {x, 0, z}));
    faces.push_back(Patch({0, y, 0}, {0, y, z}, {x, y, 0}, {x, y, z}));
    faces.push_back(Patch({0, 0, 0}, {0, 0, z}, {0, y, 0}, {0, y, z}));
    faces.push_back(Patch({x, 0, 0}, {x, y, 0}, {x, 0, z}, {x, y, z}));
    return faces;
}

// Builds a file with Make, runs it through Import and looks at what the document holds afterwards,
// using Entities, NameOf and LayerOf. The document and its layers are global, so a test that
// imports more than once clears the entities in between to count one import at a time.
class DrmProcessTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        MSGBOX_Reset();
        view_.viewMin = Pt3D(-10, -10, -10);
        view_.viewMax = Pt3D(10, 10, 10);
        // The global view is replaced by a member of this fixture, which dies with the test, so
        // the old pointer is kept and TearDown puts it back. Without that gCurrentView would point
        // at a destroyed view.
        savedView_ = gCurrentView;
        gCurrentView = &view_;
        // The number given to unnamed instances runs on from import to import, so it is reset
        // here. Without the reset the names Symbol_1 to Symbol_4 expected below would depend on
        // which tests ran before.
        DrmInstance_ResetCounter();
    }
    void TearDown() override {
        gCurrentView = savedView_;
        GeiTest::TearDown();
    }

    // A file of the models, with the symbol section when symbols are given.
    std::string Make(const char* name, const std::vector<FixtureModel>& models,
                     const std::vector<FixtureSymbol>& symbols = {}) {
        // The same name gives the same path, so a second call with it replaces the earlier file.
        const std::string path = dir_.file(name);
        // Declared outside the writer's scope because the symbol section is written once the
        // writer is gone and needs the same class table.
        std::vector<DrmClassEntry> classes;
        {
            DrmFixtureWriter w(path);
            w.Pos(kDrmClassLine);
            w.Leading();
            auto count = static_cast<int32_t>(models.size());
            DrmRecord(w.f, "i", &count);
            // Each model is its name, fixed zero fields, the record count and then the records, in
            // this order. The values sit in local variables because DrmRecord takes addresses.
            for (const FixtureModel& m : models) {
                w.Name(m.name);
                int32_t zero = 0, records = m.records;
                DrmRecord(w.f, "i", &zero);
                DrmRecord(w.f, "ii", &zero, &zero);
                DrmRecord(w.f, "l", &records);
                if (m.body)
                    m.body(w);
            }
            // Copied after the last body has run, so classes that the bodies brought in are
            // included, and before the file is closed.
            classes = w.f->classes;
            EXPECT_TRUE(w.Close());
        }
        // Runs only after Close, because it reads the finished file back from disk and writes it
        // out again longer.
        if (!symbols.empty())
            AppendSymbolSection(path, classes, symbols);
        return path;
    }

    // The symbol section written after the end of the file, the header pointing at it.
    static void AppendSymbolSection(const std::string& path, const std::vector<DrmClassEntry>& classes,
                                    const std::vector<FixtureSymbol>& symbols) {
        // The section is first produced in a temporary stream of its own, so that the codec can
        // write it from position 0, and is then appended as plain bytes to the finished file.
        std::FILE* stream = std::tmpfile();
        DrmFile* s = DrmFile_FromStream(stream, 'w');
        // The lines below look up their class in this table. Taking over the main file's table
        // makes the class references in the section mean the same as in the file it is joined to.
        s->classes = classes;
        s->version = 5;
        auto count = static_cast<int32_t>(symbols.size());
        DrmRecord(s, "i", &count);
        // The reader takes the definitions from the last to the first.
        for (auto it = symbols.rbegin(); it != symbols.rend(); ++it) {
            // The codec's string format takes the address of a non-const char pointer, hence the
            // cast; the stream was opened for writing.
            char* name = const_cast<char*>(it->name.c_str());
            DrmRecord(s, "S", &name);
            // The member count comes before the members, as the record count does for a model.
            auto members = static_cast<int32_t>(it->lines.size());
            DrmRecord(s, "i", &members);
            for (const auto& [a, b] : it->lines) {
                DrmBeginRecord(s, DrmFile_FindClass(s, kDrmClassLine, false));
                int16_t pattern = 0, weight = 2;
                uint8_t colour = 0, flags = 0, layer = 0;
                int32_t zero = 0;
                // The common fields of a record, written by hand because DrmFixtureWriter works on
                // its own file and not on this stream. The format letters and the types of the
                // variables must agree one by one.
                DrmRecord(s, "ssbbLil", &pattern, &weight, &colour, &flags, &layer, &zero, &zero);
                int16_t none = 0;
                DrmRecord(s, "iiss", &zero, &zero, &none, &none);
                Pt3D p = a, q = b;
                // The point format takes the address of a pointer to a point, so the two ends are
                // reached through this small array and not passed directly.
                Pt3D* ends[2] = {&p, &q};
                DrmRecord(s, "VV", ends, ends + 1);
                DrmRecord(s, "ii", &zero, &zero);
                double dropped[3] = {0, 0, 1};
                DrmRecord(s, "3d", dropped);
                DrmEndRecord(s, 1);
            }
            // These fields close a definition and follow its members, so the insertion point is
            // known to a reader only after the lines.
            int32_t value = 0, flag = 1;
            double at[3] = {it->insertion.x, it->insertion.y, it->insertion.z};
            DrmRecord(s, "l3di", &value, at, &flag);
        }
        std::fflush(stream);
        // The stream stands at its end after the last write, so the position is the length of the
        // section.
        const long size = std::ftell(stream);
        std::string section(static_cast<size_t>(size), '\0');
        std::rewind(stream);
        // A failed assertion returns from this helper only. Make would still go on and return its
        // path, with the test already marked as failed.
        ASSERT_EQ(std::fread(section.data(), 1, section.size(), stream), section.size());
        s->output = 0;
        s->mode = 'r';
        DrmFile_Close(s);
        std::string bytes = zdtest::ReadAll(path);
        // The header's section offsets are big-endian 32-bit words starting at byte 8, and the
        // symbol section's is word 3, at byte 20. The value is the size before appending: a file
        // of 500 bytes gets 500, the index of the section's first byte. The order matters, as
        // after the next line the size would point past the section.
        zdtest::PutBigEndianAt(bytes, 8 + 4 * 3, static_cast<uint32_t>(bytes.size()));
        bytes += section;
        zdtest::WriteAll(path, bytes);
    }

    // A negative autoHeal stands for an import without options. With 0 or 1 an options object is
    // passed that also keeps the empty layers, so a test about removing those calls DrmFile_Import
    // itself.
    int16_t Import(const std::string& path, int16_t autoHeal = -1) {
        // The files are the fuzz target's seeds (behind the option byte: 1 the filter's).
        if (const char* folder = std::getenv("ZD_WRITE_DRM_SEEDS")) {
            // The seed takes its name from the stem of the path, so imports of equally named files
            // write to the same seed and the last one stays.
            const std::string name = std::filesystem::path(path).stem().string();
            std::ofstream seed(std::string(folder) + "/process_" + name, std::ios::binary);
            // The seed is one option byte followed by the file without its first 12 bytes.
            seed << (autoHeal < 0 ? '\x00' : '\x03') << zdtest::ReadAll(path).substr(12);
        }
        if (autoHeal < 0)
            return DrmFile_Import(FileSpec(path.c_str()), nullptr);
        DrmImportOptions options;
        options.autoHeal = autoHeal;
        options.keepEmptyLayers = 1;
        return DrmFile_Import(FileSpec(path.c_str()), &options);
    }

    // Gives the entities in document order, leaving out deleted ones; type 0 stands for all types.
    // Members of groups are in the document's list as well, so a line inside a clump is found here
    // just like a free one. The pointers are borrowed from the document, so the list has to be
    // fetched anew after Clear.
    static std::vector<EntData*> Entities(int32_t type = 0) {
        std::vector<EntData*> out;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (!e->entity->IsDeleted(255) && (type == 0 || e->entity->IsType(type)))
                out.push_back(e->entity);
        return out;
    }

    // The result code is not looked at. The buffer starts zeroed, so a lookup that fills in
    // nothing reads as an empty name.
    static std::string NameOf(EntData* e) {
        char name[256] = {};
        ImpResult r = 0;
        ImpGetName(&r, e, name, sizeof name);
        return name;
    }

    static std::string LayerOf(EntData* e) {
        char name[256] = {};
        ImpResult r = 0;
        ImpGetLayerName(&r, e, name, sizeof name);
        return name;
    }

    // Used only while writing, by the transfer functions that ask for a context. Import does not
    // receive it, so nothing kept here can reach the reading side.
    DrmImportContext ctx_;
    zdtest::TempDir dir_;
    ViewClass view_;
    ViewClass* savedView_ = nullptr;
};

// ---- models and their layers ----

TEST_F(DrmProcessTest, SeveralModelsGetALayerEachShownUpToTheFirstThatHoldsRecords) {
    // The point is captured by value because the returned body runs later, inside Make, when the
    // parameter is gone.
    const auto line = [](Pt3D a) {
        return [a](DrmFixtureWriter& w) { w.Line(DrmCommon{}, a, a + Pt3D(1, 0, 0)); };
    };
    const std::string one = Make("one.drm", {{"Only", 1, line(Pt3D(0, 0, 0))}});
    ASSERT_EQ(Import(one), 1);
    EXPECT_LT(DocLayers()->FindLayer("Only"), 0) << "one model makes no layer";
    ASSERT_EQ(Entities(QEN_LINE).size(), 1u);
    EXPECT_NE(LayerOf(Entities(QEN_LINE)[0]), "Only");
    // Removes the first file's line, so that the counts below are those of the second import.
    DocEntities()->Clear(true);

    // Imported without options, an empty model still gets its layer; the next test shows how the
    // option changes that.
    const std::string three = Make("three.drm", {{"Empty", 0, nullptr},
                                                 {"Holder", 1, line(Pt3D(0, 1, 0))},
                                                 {"Later", 1, line(Pt3D(0, 2, 0))}});
    ASSERT_EQ(Import(three), 1);
    struct Expected { const char* name; bool shown; };
    // Visibility stops after the first model with records. Empty has none and does not end the
    // search, Holder is the first that does and is still shown, and Later comes after it and is
    // hidden.
    for (const Expected& e : {Expected{"Empty", true}, {"Holder", true}, {"Later", false}}) {
        SCOPED_TRACE(e.name);
        const int32_t n = DocLayers()->FindLayer(e.name);
        ASSERT_GT(n, 0);
        EXPECT_EQ(DocLayers()->IsVisible(static_cast<uint16_t>(n)), e.shown);
    }
    // The hidden layer's content is imported too: hiding concerns only the display, so both lines
    // are in the document.
    const auto lines = Entities(QEN_LINE);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(LayerOf(lines[0]), "Holder");
    EXPECT_EQ(LayerOf(lines[1]), "Later");
}

// Calls DrmFile_Import directly, because the Import helper sets keepEmptyLayers to 1 whenever it
// passes options.
TEST_F(DrmProcessTest, EmptyModelLayersAreRemovedUnlessKept) {
    const std::string path = Make("two.drm", {{"Empty", 0, nullptr},
                                              {"Full", 1, [](DrmFixtureWriter& w) {
                                                   w.Line(DrmCommon{}, Pt3D(0, 0, 0), Pt3D(1, 0, 0));
                                               }}});
    DrmImportOptions options;
    options.keepEmptyLayers = 0;
    ASSERT_EQ(DrmFile_Import(FileSpec(path.c_str()), &options), 1);
    EXPECT_LT(DocLayers()->FindLayer("Empty"), 0);
    EXPECT_GT(DocLayers()->FindLayer("Full"), 0);
}

// ---- dimensions ----

TEST_F(DrmProcessTest, DimensionsTakeTheirKindsPointsAndTextsAndMeasureThem) {
    struct Case {
        const char* what;
        std::function<void(DrmImportContext&, DrmFixtureWriter&)> write;
        // A case with 0 still expects the import to succeed; the record is passed over and leaves
        // no entity.
        int32_t type;          // 0: nothing is made
        uint8_t subtype;
        double value;
    };
    // From p1 to p2 is 2 along x, 1 along y and about 2.236 in a straight line, so a measurement
    // in the wrong direction cannot give the expected number. The orientation matters for kind 4
    // alone in these cases: along x it gives a horizontal dimension, along z nothing.
    const auto linear = [](int16_t kind, Pt3D orientation) {
        return [kind, orientation](DrmImportContext& c, DrmFixtureWriter& w) {
            DrmLinearDimenRecord r;
            DrmLinearDimenInit(kDrmClassLinearDimen, &r);
            r.kind = kind;
            r.orientation = orientation;
            r.p1 = Pt3D(0, 0, 0);
            r.p2 = Pt3D(2, 1, 0);
            r.p3 = Pt3D(1, 3, 0);
            r.xAxis = Pt3D(1, 0, 0);
            r.yAxis = Pt3D(0, 1, 0);
            r.d.text = "ab#cd";
            w.Begin(kDrmClassLinearDimen);
            DrmLinearDimenTransfer(c, &r, w.f);
            w.End();
        };
    };
    // The measured length is from p1 to p2, which is 3. The radius shows it as it is and the
    // diameter doubles it to 6. The third point lies about 4.12 from p1, so using it by mistake
    // would show in the value.
    const auto radial = [](uint8_t kind) {
        return [kind](DrmImportContext& c, DrmFixtureWriter& w) {
            DrmRadialDimenRecord r;
            DrmRadialDimenInit(kDrmClassRadialDimen, &r);
            r.kind = kind;
            r.p1 = Pt3D(0, 0, 0);
            r.p2 = Pt3D(3, 0, 0);
            r.p3 = Pt3D(4, 1, 0);
            w.Begin(kDrmClassRadialDimen);
            DrmRadialDimenTransfer(c, &r, w.f);
            w.End();
        };
    };
    // Seen from the origin, (3,0) and (0,2) are 90 degrees apart. In the second case the first two
    // points coincide and enclose no angle, so the alternative pair (0,5) and (4,0) gives the 90.
    // In the third both pairs lie on the same diagonal, so no dimension can be made.
    const auto angular = [](Pt3D line1, Pt3D line2, Pt3D alt1, Pt3D alt2) {
        return [=](DrmImportContext& c, DrmFixtureWriter& w) {
            DrmAngularDimenRecord r;
            DrmAngularDimenInit(kDrmClassAngularDimen, &r);
            r.points[0] = Pt3D(2, 2, 0);
            r.points[1] = line1;
            r.points[2] = line2;
            r.points[3] = alt1;
            r.points[4] = alt2;
            r.points[5] = Pt3D(0, 0, 0);
            r.points[6] = Pt3D(0, 0, 1);
            r.points[7] = Pt3D(1, 0, 0);
            w.Begin(kDrmClassAngularDimen);
            DrmAngularDimenTransfer(c, &r, w.f);
            w.End();
        };
    };
    const Case cases[] = {
        {"horizontal", linear(1, {}), QEN_DIMENSION, kDimHorizontal, 2.0},
        {"vertical", linear(0, {}), QEN_DIMENSION, kDimVertical, 1.0},
        {"extension settings along x", linear(4, {1, 0, 0}), QEN_DIMENSION, kDimHorizontal, 2.0},
        {"extension settings along z", linear(4, {0, 0, 1}), 0, 0, 0},
        {"kind 3", linear(3, {}), 0, 0, 0},
        {"radius", radial(0), QEN_DIMENSION, kDimRadius, 3.0},
        {"diameter, second form", radial(3), QEN_DIMENSION, kDimDiameter + 1, 6.0},
        {"angle", angular({3, 0, 0}, {0, 2, 0}, {}, {}), QEN_DIMENSION, kDimAngular, 90.0},
        {"angle of the other lines", angular({1, 1, 0}, {1, 1, 0}, {0, 5, 0}, {4, 0, 0}),
         QEN_DIMENSION, kDimAngular, 90.0},
        {"lines that do not meet", angular({1, 1, 0}, {1, 1, 0}, {2, 2, 0}, {2, 2, 0}), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Make("dim.drm", {{"M", 1, [&](DrmFixtureWriter& w) { c.write(ctx_, w); }}});
        ASSERT_EQ(Import(path), 1);
        const auto all = Entities();
        if (c.type == 0) {
            EXPECT_TRUE(all.empty());
            continue;
        }
        ASSERT_EQ(all.size(), 1u);
        auto* dim = dynamic_cast<DimenClass*>(all[0]);
        ASSERT_NE(dim, nullptr);
        // Asked with 255, IsSubType returns the subtype itself, which is why the result is
        // compared and not tested for truth.
        EXPECT_EQ(dim->IsSubType(255), c.subtype);
        TextClass* component = nullptr;
        const double value = DimenClass::GetDisplayedValue(dim, &component, false);
        // The sign of the value is left out of the comparison, since it depends on the direction
        // of measuring.
        EXPECT_NEAR(std::fabs(value), c.value, 1e-6);
        DocEntities()->Clear(true);
    }
}

// ---- groups ----

TEST_F(DrmProcessTest, ClumpsBecomeGroupsNestedAsTheyAreAndMovedByTheirMatrix) {
    // The model counts one record, the outer clump. Everything else is written from inside its
    // transfer through the members callbacks, which DrmClumpTransfer calls once for each member.
    const std::string path = Make("clump.drm", {{"M", 1, [&](DrmFixtureWriter& w) {
        w.Begin(kDrmClassClump);
        DrmClumpRecord outer;
        outer.memberCount = 2;
        // In the clump record the translation is in the last row of the matrix. The instance tests
        // further down write theirs as bare numbers with the translation at the end of each of the
        // first three rows, so the two layouts must not be mixed up.
        outer.matrix[3][0] = 10.0;   // moved 10 along x
        outer.members = [&](DrmFile*, int32_t i) {
            if (i == 0) {
                w.Line(DrmCommon{}, Pt3D(0, 0, 0), Pt3D(1, 0, 0));
                return true;
            }
            // The inner record opens and closes while the outer one is still open, and that is
            // what makes it a member and not a second record of the model.
            w.Begin(kDrmClassClump);
            DrmClumpRecord inner;
            inner.memberCount = 1;
            inner.members = [&](DrmFile*, int32_t) {
                w.Line(DrmCommon{}, Pt3D(0, 1, 0), Pt3D(1, 1, 0));
                return true;
            };
            DrmClumpTransfer(&inner, w.f);
            w.End();
            return true;
        };
        DrmClumpTransfer(&outer, w.f);
        w.End();
    }}});
    ASSERT_EQ(Import(path), 1);
    const auto groups = Entities(QEN_GROUP);
    // Both groups are in the document's flat list. The one with two members, a line and a group,
    // is taken as the outer one and the other as the nested one.
    ASSERT_EQ(groups.size(), 2u);
    GroupClass* top = nullptr;
    GroupClass* nested = nullptr;
    for (EntData* g : groups) {
        auto* group = static_cast<GroupClass*>(g);
        EXPECT_EQ(NameOf(group), "Dorrin Group");
        (group->Members().size() == 2 ? top : nested) = group;
    }
    ASSERT_NE(top, nullptr);
    ASSERT_NE(nested, nullptr);
    const auto members = top->Members();
    EXPECT_NE(std::find(members.begin(), members.end(), nested), members.end());
    ASSERT_EQ(nested->Members().size(), 1u);
    const auto lines = Entities(QEN_LINE);
    ASSERT_EQ(lines.size(), 2u);
    // Both lines start at x = 0 in the file. The nested clump's matrix is left as it was built, so
    // the expected 10 for its line comes from the outer clump, applied through the nesting exactly
    // once; applied twice it would read 20.
    for (EntData* l : lines) {
        Pt3D p;
        l->GetPts(&p, 0);
        EXPECT_NEAR(p.x, 10.0, 1e-12) << "the clump's matrix moved its members";
    }
}

// The expected total is two lines from the wall's contents and one from the hatch's curves. Since
// the count of all entities is 3 as well, neither the wall, the hatch nor the fill leaves an
// entity of its own.
TEST_F(DrmProcessTest, WallsAndHatchesYieldTheRecordsTheyHoldAndFillsNothing) {
    const std::string path = Make("wall.drm", {{"M", 3, [&](DrmFixtureWriter& w) {
        w.Begin(kDrmClassWall);
        DrmWallRecord wall;
        DrmWallInit(kDrmClassWall, &wall);
        wall.p2 = Pt3D(4, 0, 0);
        wall.width = 0.5;
        wall.contentCount = 2;
        wall.contents = [&](DrmFile*, int32_t i) {
            // The two sides of the wall: i = 0 gives the line at y = 0 and i = 1 the one at y =
            // 0.5, the wall's width.
            w.Line(DrmCommon{}, Pt3D(0, i * 0.5, 0), Pt3D(4, i * 0.5, 0));
            return true;
        };
        DrmWallTransfer(&wall, w.f);
        w.End();
        w.Begin(kDrmClassHatch);
        DrmHatchRecord hatch;
        DrmHatchInit(kDrmClassHatch, &hatch);
        // The hatch record refers to its style by a shared pointer, so a style is made here and
        // marked as a hatch before the record is written.
        hatch.style = std::make_shared<DrmStyle>();
        hatch.style->kind = kDrmStyleHatch;
        hatch.curveCount = 1;
        hatch.curves = [&](DrmFile*, int32_t) {
            w.Line(DrmCommon{}, Pt3D(0, 2, 0), Pt3D(1, 2, 0));
            return true;
        };
        DrmHatchTransfer(ctx_, &hatch, w.f);
        w.End();
        w.Begin(kDrmClassFill);
        DrmFillRecord fill;
        DrmFillInit(kDrmClassFill, &fill);
        DrmFillTransfer(&fill, w.f);
        w.End();
    }}});
    ASSERT_EQ(Import(path), 1);
    EXPECT_EQ(Entities(QEN_LINE).size(), 3u);
    EXPECT_EQ(Entities().size(), 3u) << "the fill makes nothing";
}

// ---- symbols ----

// A file refused after its symbol section was read (a later section lies beyond its end) adds
// nothing: neither the symbol nor its members join the document.
TEST_F(DrmProcessTest, AFileRefusedAfterItsSymbolsWereReadAddsNothing) {
    const std::string path = Make("cut.drm", {{"M", 0, nullptr}},
                                  {{"Bolt", Pt3D(0, 0, 0), {{Pt3D(0, 0, 0), Pt3D(1, 0, 0)}}}});
    // Make has already appended the symbols and put their offset into word 3 of the header. The
    // change below touches word 6, at byte 32, so the symbol section itself stays readable and the
    // import fails only later.
    std::string bytes = zdtest::ReadAll(path);
    // The views section, read after the symbols, said to lie beyond the end.
    zdtest::PutBigEndianAt(bytes, 8 + 4 * 6, static_cast<uint32_t>(bytes.size() + 100));
    zdtest::WriteAll(path, bytes);
    // Counted before the import, so the comparison covers all entities the reader might have added
    // and not just the two types looked for below.
    const int32_t before = DocEntities()->Count();
    EXPECT_EQ(Import(path), 0);
    EXPECT_EQ(DocEntities()->Count(), before);
    EXPECT_TRUE(Entities(QEN_SYMBOL).empty());
    EXPECT_TRUE(Entities(QEN_LINE).empty());
    ASSERT_FALSE(MSGBOX_Questions().empty());
    EXPECT_EQ(MSGBOX_Questions().back().text, "File appears to have been truncated");
}

TEST_F(DrmProcessTest, UnnamedInstancesAreCountedForTheRunAndNamedOnesPlaceTheFileSymbol) {
    // Returns a body that writes one instance. The name and position are captured by value, as the
    // body outlives this call.
    const auto instance = [](const std::string& symbol, Pt3D at) {
        return [symbol, at](DrmFixtureWriter& w) {
            // Instances are read only: the record in the codec's byte forms.
            w.SetVersion(kDrmClassSymbolMaster, 1);
            // Both versions are set before Begin, because they decide the form in which the record
            // that follows has to be written.
            w.SetVersion(kDrmClassInstance, 2);
            w.Begin(kDrmClassInstance);
            w.Common(DrmCommon{});
            char* name = const_cast<char*>(symbol.c_str());
            // The definition index is -1, so the instance can find its definition only by name;
            // that is how the one called Bolt is matched further down.
            int32_t parameters = 0, definition = -1;
            DrmRecord(w.f, "Sii", &name, &parameters, &definition);
            // The translation stands at positions 3, 7 and 11, at the end of the first three rows.
            double m[16] = {1, 0, 0, at.x, 0, 1, 0, at.y, 0, 0, 1, at.z, 0, 0, 0, 1};
            DrmRecord(w.f, "16R", m);
            char empty[1] = {};
            char* text = empty;
            DrmRecord(w.f, "S", &text);
            DrmRecord(w.f, "S", &text);
            w.End();
        };
    };
    const auto two = [&](DrmFixtureWriter& w) {
        instance("", Pt3D(1, 0, 0))(w);
        instance("", Pt3D(2, 0, 0))(w);
    };
    const std::string unnamed = Make("unnamed.drm", {{"M", 2, two}});
    std::vector<std::string> names;
    // The file is the same both times, yet the second import goes on with Symbol_3 and Symbol_4:
    // the counter belongs to the program run and not to the file, so names of separate imports do
    // not collide.
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(Import(unnamed), 1);
        for (EntData* e : Entities(QEN_SYMBOL))
            names.push_back(static_cast<SymbolClass*>(e)->SymbolName());
        DocEntities()->Clear(true);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Symbol_1", "Symbol_2", "Symbol_3", "Symbol_4"}));

    const std::string defined = Make("defined.drm", {{"M", 1, instance("Bolt", Pt3D(5, 0, 0))}},
                                     {{"Bolt", Pt3D(0, 0, 0), {{Pt3D(0, 0, 0), Pt3D(1, 0, 0)},
                                                               {Pt3D(0, 0, 0), Pt3D(0, 1, 0)}}}});
    ASSERT_EQ(Import(defined), 1);
    SymbolClass* definition = nullptr;
    SymbolClass* placed = nullptr;
    // The file's definition is an entity of the document too, of the same type as its instance, so
    // the two are told apart with IsDefinition.
    for (EntData* e : Entities(QEN_SYMBOL)) {
        auto* s = static_cast<SymbolClass*>(e);
        (s->IsDefinition() ? definition : placed) = s;
    }
    ASSERT_NE(definition, nullptr) << "the file's definition is kept";
    EXPECT_STREQ(definition->SymbolName(), "Bolt");
    EXPECT_EQ(definition->Members().size(), 2u);
    ASSERT_NE(placed, nullptr);
    SymbolClass* of = nullptr;
    ASSERT_TRUE(SymbolClass::GetInstanceOf(placed, &of));
    EXPECT_EQ(of, definition);
    Pt3D at;
    placed->GetPts(&at, 0);
    // The definition's insertion point is the origin, so the instance lies exactly where its
    // matrix puts it.
    EXPECT_NEAR(at.x, 5.0, 1e-12);
}

// The file is in millimetres and the model in inches: 50.8 becomes 2 and the 25.4 long member
// becomes 1. The instance's scale must stay 1, for a factor there on top of the converted members
// would shrink the symbol a second time.
TEST_F(DrmProcessTest, AMillimetreFileScalesTheSymbolAndItsInstanceOnce) {
    const std::string path = Make("metric.drm", {{"M", 1, [&](DrmFixtureWriter& w) {
        w.SetVersion(kDrmClassSymbolMaster, 1);
        w.SetVersion(kDrmClassInstance, 2);
        w.Begin(kDrmClassInstance);
        w.Common(DrmCommon{});
        char name[] = "Pin";
        char* text = name;
        int32_t parameters = 0, definition = -1;
        DrmRecord(w.f, "Sii", &text, &parameters, &definition);
        double m[16] = {1, 0, 0, 50.8, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        DrmRecord(w.f, "16R", m);
        char empty[1] = {};
        text = empty;
        DrmRecord(w.f, "S", &text);
        DrmRecord(w.f, "S", &text);
        w.End();
    }}}, {{"Pin", Pt3D(0, 0, 0), {{Pt3D(0, 0, 0), Pt3D(25.4, 0, 0)}}}});
    // Done after Make, so that it applies to the complete file including the appended symbol
    // section.
    zdtest::MarkMillimetres(path);
    ASSERT_EQ(Import(path), 1);
    SymbolClass* placed = nullptr;
    SymbolClass* definitionOf = nullptr;
    for (EntData* e : Entities(QEN_SYMBOL))
        if (static_cast<SymbolClass*>(e)->IsInstance())
            placed = static_cast<SymbolClass*>(e);
    ASSERT_NE(placed, nullptr);
    ASSERT_TRUE(SymbolClass::GetInstanceOf(placed, &definitionOf));
    Pt3D at;
    placed->GetPts(&at, 0);
    EXPECT_NEAR(at.x, 2.0, 1e-9);
    EXPECT_NEAR(placed->scale.x, 1.0, 1e-12);
    const auto members = definitionOf->Members();
    ASSERT_EQ(members.size(), 1u);
    Pt3D a, b;
    // The length of the definition's own line is measured, which shows that the conversion went
    // into the members and not into the instance.
    members[0]->GetPts(&a, 0);
    members[0]->GetPts(&b, 1);
    EXPECT_NEAR(b.x - a.x, 1.0, 1e-9);
}

// ---- lights ----

TEST_F(DrmProcessTest, LightsTakeTheirKindPositionDirectionColourAndAreOn) {
    struct Case { uint8_t fileKind; uint8_t kind; };
    // The kinds are numbered differently in the file and in the model, so each pair is written
    // out. The lights come back in the order of the records, which lets the check below use the
    // same index.
    const Case cases[] = {{1, LIGHT_POINT}, {3, LIGHT_SPOT}, {2, LIGHT_DISTANT}, {0, LIGHT_AMBIENT}};
    const std::string path = Make("lights.drm", {{"M", 4, [&](DrmFixtureWriter& w) {
        for (const Case& c : cases) {
            DrmLightRecord r;
            DrmLightInit(kDrmClassLight, &r);
            r.kind = c.fileKind;
            r.position[0] = 1;
            r.position[1] = 2;
            r.position[2] = 3;
            // Straight below the position (1,2,3), so the direction (0,0,-3) has the unit vector
            // (0,0,-1). The expectation holds for all four kinds, the ambient light included.
            r.target = Pt3D(1, 2, 0);
            r.colour[0] = 1.0;
            r.colour[1] = 0.5;
            r.colour[2] = 0.0;
            r.intensity = 0.25;
            w.Begin(kDrmClassLight);
            DrmLightTransfer(&r, w.f);
            w.End();
        }
    }}});
    ASSERT_EQ(Import(path), 1);
    const auto lights = Entities(QEN_LIGHT);
    ASSERT_EQ(lights.size(), 4u);
    for (size_t i = 0; i < lights.size(); ++i) {
        SCOPED_TRACE(i);
        auto* light = static_cast<LightClass*>(lights[i]);
        EXPECT_EQ(light->Kind(), cases[i].kind);
        Pt3D p;
        light->GetPts(&p, 0);
        EXPECT_NEAR(p.z, 3.0, 1e-12);
        const Pt3D d = light->GetDirection();
        EXPECT_NEAR(d.z, -1.0, 1e-9);
        EXPECT_EQ(light->Colour().red, 255);
        // The file's colours run from 0 to 1 and are rounded, not cut off: 0.5 * 255 = 127.5
        // becomes 128.
        EXPECT_EQ(light->Colour().green, 128);
        EXPECT_EQ(light->Colour().blue, 0);
        EXPECT_EQ(light->Data().on, 1);
        EXPECT_DOUBLE_EQ(light->Data().intensity, 0.25);
    }
}

// ---- surfaces ----

TEST_F(DrmProcessTest, ABicubicPatchBecomesASplineSurfaceWithItsIsolines) {
    const std::string path = Make("patch.drm", {{"M", 1, [&](DrmFixtureWriter& w) {
        DrmNurbSurfRecord s;
        DrmNurbSurfInit(kDrmClassNurbSurface, &s);
        DrmNurbSurfAlloc(&s, 4, 4, 4, 4, 5, 7, 0);
        for (int u = 0; u < 4; ++u)
            for (int v = 0; v < 4; ++v)
                s.points[u][v] = Pt3D(u, v, (u == 1 || u == 2) && (v == 1 || v == 2) ? 1.0 : 0.0);
        // Four points of order 4 need 8 knots. With four equal ones at each end the surface is a
        // single Bezier patch.
        s.uKnots = {0, 0, 0, 0, 1, 1, 1, 1};
        s.vKnots = {0, 0, 0, 0, 1, 1, 1, 1};
        w.Begin(kDrmClassNurbSurface);
        DrmNurbSurfTransfer(ctx_, &s, w.f);
        w.End();
    }}});
    ASSERT_EQ(Import(path), 1);
    const auto surfaces = Entities(QEN_ASURFACE);
    ASSERT_EQ(surfaces.size(), 1u);
    auto* s = static_cast<ASurfClass*>(surfaces[0]);
    EXPECT_EQ(s->IsSubType(255), ASURF_KIND_SPLINE_DATA);
    // The file's isoline counts are two higher than the model's: 5 becomes 3 and 7 becomes 5.
    EXPECT_EQ(s->IsoU, 3);
    EXPECT_EQ(s->IsoV, 5);
    Pt3D at, normal;
    // The cubic weights at 0.5 are 1/8, 3/8, 3/8 and 1/8. For x this is (0 + 3 + 6 + 3) / 8 = 1.5.
    // For z the two raised points carry 6/8 in each direction, so 0.75 * 0.75 = 0.5625.
    ASSERT_EQ(GEI_EvalFaceAtFraction(s, 0.5, 0.5, &at, &normal, 1), 1);
    EXPECT_NEAR(at.x, 1.5, 1e-9);
    EXPECT_NEAR(at.z, 0.5625, 1e-9);
}

// Checks the net functions directly, without a file. The repair changes the points in place and
// returns whether it moved one; the net is stored row after row, so row r, column c of three
// columns is index r * 3 + c.
TEST_F(DrmProcessTest, TheNetRepairMovesPointsApartAndLeavesShortRowsAlone) {
    // A row of two points has no point beyond the next: nothing is read outside the grid.
    std::vector<Pt3D> shortRows = {Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 0, 0)};
    const std::vector<Pt3D> before = shortRows;
    // Neighbours coincide here, yet there is no third point to move towards, so the answer is
    // false and the points stay as they were. The second call reads the same four points as 4 rows
    // of 1 column.
    EXPECT_FALSE(DrmSurfaceNet_Repair(&shortRows, 2, 2));
    EXPECT_FALSE(DrmSurfaceNet_Repair(&shortRows, 4, 1));
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(shortRows[i].x, before[i].x);

    // A 3 x 3 grid whose first two rows fall together at one column.
    std::vector<Pt3D> grid;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid.emplace_back(c, r, 0);
    grid[3] = grid[0];   // row 1, column 0 on row 0
    EXPECT_TRUE(DrmSurfaceNet_Repair(&grid, 3, 3));
    // Row 1 was put on (0,0) and row 2 is at (0,2), so a tenth of the way gives y = 0.2.
    EXPECT_NEAR(grid[3].y, 0.2, 1e-12) << "moved 10 % towards row 2";
    // The product r * c lifts the points into a twisted sheet in which no two coincide, so the
    // repair has nothing to do. The same net is then made into a surface.
    std::vector<Pt3D> clean;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            clean.emplace_back(c, r, r * c * 0.1);
    EXPECT_FALSE(DrmSurfaceNet_Repair(&clean, 3, 3));

    ASurfClass surface;
    EXPECT_EQ(DrmSurfaceNet_FromBoundary(clean, 3, 3, &surface), 1);
    double volume = 0.0;
    EXPECT_EQ(GEI_IsClosedEntity(&surface, &volume), 0) << "an open sheet";
}

// ---- volumes ----

class DrmVolumeTest : public DrmProcessTest {
protected:
    // A volume of the faces, each with its trim loops (empty: untrimmed), and the edge lines.
    std::string Volume(const char* name, const std::vector<DrmNurbSurfRecord>& faces,
                       const std::vector<std::pair<Pt3D, Pt3D>>& edges = {}) {
        // The lambda captures the arguments by reference, which works because Make runs the body
        // before it returns.
        return Make(name, {{"M", 1, [&](DrmFixtureWriter& w) {
            w.Begin(kDrmClassVolume);
            DrmVolumeRecord v;
            DrmVolumeInit(&v);
            // The edge flags are written first and the faces' after them, and the callback below
            // counts the parts in the same order. With 3 edges and 1 face, i = 0 to 2 are the
            // lines and i = 3 is faces[0]. Changing one order without the other would write parts
            // that contradict their flags.
            for (size_t i = 0; i < edges.size(); ++i)
                v.partIsEdge.push_back(1);
            for (size_t i = 0; i < faces.size(); ++i)
                v.partIsEdge.push_back(0);
            v.parts = [&](DrmFile*, int32_t i) {
                if (static_cast<size_t>(i) < edges.size()) {
                    w.Line(DrmCommon{}, edges[static_cast<size_t>(i)].first,
                           edges[static_cast<size_t>(i)].second);
                    return true;
                }
                // The faces are const and the transfer takes a changeable record, so each is
                // written from a copy.
                DrmNurbSurfRecord s = Copy(faces[static_cast<size_t>(i) - edges.size()]);
                w.Begin(kDrmClassNurbSurface);
                DrmNurbSurfTransfer(ctx_, &s, w.f);
                w.End();
                return true;
            };
            DrmVolumeTransfer(&v, w.f);
            w.End();
        }}});
    }
    // Wraps one face for Volume. Building the vector from a braced list would need the record's
    // copy constructor, which it lacks because of the unique_ptr in its trim curves.
    static std::vector<DrmNurbSurfRecord> One(const DrmNurbSurfRecord& r) {
        std::vector<DrmNurbSurfRecord> v;
        v.push_back(Copy(r));
        return v;
    }
    // A deep copy made by hand, since the record can only be moved. It allocates first and then
    // takes over the points, weights and knots, and it gives each trim curve a new line record so
    // that the two copies share nothing.
    static DrmNurbSurfRecord Copy(const DrmNurbSurfRecord& r) {
        DrmNurbSurfRecord s;
        DrmNurbSurfInit(kDrmClassNurbSurface, &s);
        DrmNurbSurfAlloc(&s, r.uOrder, r.vOrder, r.uCount, r.vCount, r.uIsolines, r.vIsolines, r.flags);
        s.points = r.points;
        s.weights = r.weights;
        s.uKnots = r.uKnots;
        s.vKnots = r.vKnots;
        for (const DrmTrimLoop& l : r.loops) {
            DrmTrimLoop loop;
            loop.flags = l.flags;
            for (const auto& set : l.sets) {
                loop.sets.emplace_back();
                for (const DrmTrimCurve& c : set) {
                    DrmTrimCurve t;
                    t.classIndex = c.classIndex;
                    // Of a trim curve only the class index and the line's two ends are carried
                    // over, which covers the trims used in these tests, as they consist of lines.
                    if (c.line) {
                        t.line = std::make_unique<DrmLineRecord>();
                        DrmLine_Init(kDrmClassLine, t.line.get());
                        t.line->start = c.line->start;
                        t.line->end = c.line->end;
                    }
                    loop.sets.back().push_back(std::move(t));
                }
            }
            s.loops.push_back(std::move(loop));
        }
        return s;
    }
};

TEST_F(DrmVolumeTest, ATrimmedSurfaceOutsideAVolumeIsTrimmedByItsOwnLoop) {
    // The lower-left half of the 2 x 2 square, by three lines in its parameter space.
    DrmNurbSurfRecord face = Patch({0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {2, 2, 0});
    face.flags = 2;
    face.loops.resize(1);
    face.loops[0].sets.resize(1);
    // The three lines run head to tail and close in parameter space, where the square is 0..1 both
    // ways. On the patch (1,0) is the point (2,0,0) and (0,1) is (0,2,0), so the triangle has legs
    // of length 2.
    const std::pair<Pt3D, Pt3D> trim[3] = {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 1, 0}},
                                            {{0, 1, 0}, {0, 0, 0}}};
    for (const auto& [a, b] : trim) {
        DrmTrimCurve c;
        c.classIndex = kDrmClassLine;
        c.line = std::make_unique<DrmLineRecord>();
        DrmLine_Init(kDrmClassLine, c.line.get());
        c.line->start = a;
        c.line->end = b;
        face.loops[0].sets[0].push_back(std::move(c));
    }
    const std::string path = Make("trimmed.drm", {{"M", 1, [&](DrmFixtureWriter& w) {
        DrmNurbSurfRecord s = Copy(face);
        w.Begin(kDrmClassNurbSurface);
        DrmNurbSurfTransfer(ctx_, &s, w.f);
        w.End();
    }}});
    ASSERT_EQ(Import(path), 1);
    const auto surfaces = Entities(QEN_ASURFACE);
    ASSERT_EQ(surfaces.size(), 1u);
    qenList edges;
    GEI_FreeEdgesToCurves(surfaces[0], &edges);
    // The untrimmed square would have four free edges, so three show that the trim took effect.
    EXPECT_EQ(edges.GetCount(), 3) << "the triangle of the loop";
    // The curves put into the list are new ones that belong to the caller, so they are deleted
    // here.
    for (int32_t i = 0; i < edges.GetCount(); ++i)
        delete static_cast<EntData*>(edges.GetItem(i));
    EXPECT_TRUE(Entities(QEN_LINE).empty()) << "the trim curves are not left in the model";
}

// The counterpart of the healing test below with the same box: although the faces would close,
// with autoHeal 0 they remain six surfaces under one group.
TEST_F(DrmVolumeTest, WithoutAutoHealAVolumeIsAGroupOfItsSurfaces) {
    ASSERT_EQ(Import(Volume("box.drm", BoxFaces(2, 3, 4)), 0), 1);
    const auto groups = Entities(QEN_GROUP);
    ASSERT_EQ(groups.size(), 1u);
    auto* group = static_cast<GroupClass*>(groups[0]);
    EXPECT_EQ(NameOf(group), "Volume");
    EXPECT_EQ(group->Members().size(), 6u);
    EXPECT_EQ(Entities(QEN_ASURFACE).size(), 6u);
    EXPECT_TRUE(Entities(QEN_SOLID).empty());
}

TEST_F(DrmVolumeTest, WithAutoHealAClosedVolumeIsAStitchedSolidAndAnOpenOneStaysSurfaces) {
    ASSERT_EQ(Import(Volume("box.drm", BoxFaces(2, 3, 4)), 1), 1);
    const auto solids = Entities(QEN_SOLID);
    ASSERT_EQ(solids.size(), 1u);
    auto* solid = static_cast<SolidClass*>(solids[0]);
    EXPECT_EQ(solid->IsSubType(255), 223);
    double volume = 0.0;
    // The volume is filled in by the call and is 2 * 3 * 4 = 24, which also shows that no face was
    // lost in stitching.
    ASSERT_EQ(GEI_IsClosedEntity(solid, &volume), 1);
    EXPECT_NEAR(volume, 24.0, 24.0 * 1e-9);
    int32_t members = 0;
    // Link numbers start at 1 and the loop stops at the first one that is missing. The surfaces
    // remain as parents of the solid, which is why they are counted through its links.
    for (int32_t n = 1;; ++n) {
        EntData* parent = nullptr;
        if (!LINK_GetPLink(solid->Links, 63, n, &parent) || !parent)
            break;
        EXPECT_TRUE(parent->IsType(QEN_ASURFACE));
        ++members;
    }
    EXPECT_EQ(members, 6);
    EXPECT_TRUE(Entities(QEN_GROUP).empty());
    DocEntities()->Clear(true);

    // Without its last face, the one at x = 2, the box has an opening. The healing then makes no
    // solid, and the five surfaces are kept instead of being dropped.
    std::vector<DrmNurbSurfRecord> open = BoxFaces(2, 3, 4);
    open.pop_back();
    ASSERT_EQ(Import(Volume("open.drm", open), 1), 1);
    EXPECT_TRUE(Entities(QEN_SOLID).empty());
    EXPECT_EQ(Entities(QEN_ASURFACE).size(), 5u);
}

TEST_F(DrmVolumeTest, ATrimmedSurfaceIsBoundedByTheEdgesOnlyWhenEveryTrimCurveMatches) {
    // The unit square in z = 0 trimmed to its lower-left half-square by three lines of its
    // parameter space; the edges of the volume run along all three, or along two of them.
    DrmNurbSurfRecord face = Patch({0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {2, 2, 0});
    face.flags = 2;
    face.loops.resize(1);
    face.loops[0].sets.resize(1);
    // Given in parameters, while the edges of the volume below are in model coordinates. To match,
    // a trim curve has to be carried onto the surface: from (1,0) to (0,1) becomes from (2,0,0) to
    // (0,2,0), the second edge.
    const std::pair<Pt3D, Pt3D> trim[3] = {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 1, 0}},
                                            {{0, 1, 0}, {0, 0, 0}}};
    for (const auto& [a, b] : trim) {
        DrmTrimCurve c;
        c.classIndex = kDrmClassLine;
        c.line = std::make_unique<DrmLineRecord>();
        DrmLine_Init(kDrmClassLine, c.line.get());
        c.line->start = a;
        c.line->end = b;
        face.loops[0].sets[0].push_back(std::move(c));
    }
    const std::vector<std::pair<Pt3D, Pt3D>> edges = {
        {{0, 0, 0}, {2, 0, 0}}, {{2, 0, 0}, {0, 2, 0}}, {{0, 2, 0}, {0, 0, 0}}};
    ASSERT_EQ(Import(Volume("matched.drm", One(face), edges), 0), 1);
    auto surfaces = Entities(QEN_ASURFACE);
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(surfaces[0]->IsSubType(255), ASURF_KIND_PROFILE) << "bounded by the edges";
    EXPECT_EQ(Entities(QEN_LINE).size(), 3u) << "the edges join the model";
    DocEntities()->Clear(true);

    // Leaves out the edge from (0,2,0) to (0,0,0), so the third trim curve finds no partner.
    const std::vector<std::pair<Pt3D, Pt3D>> twoEdges(edges.begin(), edges.begin() + 2);
    ASSERT_EQ(Import(Volume("unmatched.drm", One(face), twoEdges), 0), 1);
    surfaces = Entities(QEN_ASURFACE);
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_NE(surfaces[0]->IsSubType(255), ASURF_KIND_PROFILE) << "trimmed by its own curves";
    qenList free;
    GEI_FreeEdgesToCurves(surfaces[0], &free);
    // The fallback covers the whole loop: the two curves that do match are not combined with the
    // edges, and the triangle is still complete.
    EXPECT_EQ(free.GetCount(), 3) << "the triangle of its loop";
    for (int32_t i = 0; i < free.GetCount(); ++i)
        delete static_cast<EntData*>(free.GetItem(i));
}

// ---- the program roads' file ----

// Two models: "Parts" with the 2 x 3 x 4 box as a volume and a horizontal dimension of the box's
// 2 along its front edge, "Notes" with an instance of the file's symbol "Bolt" at (4, 0, 0).
TEST_F(DrmVolumeTest, TheShippedModelsFixtureIsThisFile) {
    // Must be the path that Make builds from the same name; this is checked once the file is
    // written.
    const std::string path = dir_.file("models_volume.drm");
    {
        std::vector<DrmNurbSurfRecord> faces = BoxFaces(2, 3, 4);
        const std::string built = Make("models_volume.drm", {
            {"Parts", 2, [&](DrmFixtureWriter& w) {
                 w.Begin(kDrmClassVolume);
                 DrmVolumeRecord v;
                 DrmVolumeInit(&v);
                 // All parts are faces, so each flag is 0 and the part index is the face index
                 // directly.
                 v.partIsEdge.assign(faces.size(), 0);
                 v.parts = [&](DrmFile*, int32_t i) {
                     DrmNurbSurfRecord s = Copy(faces[static_cast<size_t>(i)]);
                     s.g.colour = 4;
                     w.Begin(kDrmClassNurbSurface);
                     DrmNurbSurfTransfer(ctx_, &s, w.f);
                     w.End();
                     return true;
                 };
                 DrmVolumeTransfer(&v, w.f);
                 w.End();
                 DrmLinearDimenRecord r;
                 DrmLinearDimenInit(kDrmClassLinearDimen, &r);
                 r.kind = 1;
                 r.p1 = Pt3D(0, 0, 0);
                 r.p2 = Pt3D(2, 0, 0);
                 // The dimension line lies at y = -1.5, outside the box on the side of its front
                 // edge.
                 r.p3 = Pt3D(1, -1.5, 0);
                 r.xAxis = Pt3D(1, 0, 0);
                 r.yAxis = Pt3D(0, 1, 0);
                 r.d.arrowHeight = 0.06f;
                 r.d.arrowLength = 0.15f;
                 w.Begin(kDrmClassLinearDimen);
                 DrmLinearDimenTransfer(ctx_, &r, w.f);
                 w.End();
             }},
            {"Notes", 1, [&](DrmFixtureWriter& w) {
                 w.SetVersion(kDrmClassSymbolMaster, 1);
                 w.SetVersion(kDrmClassInstance, 2);
                 w.Begin(kDrmClassInstance);
                 w.Common(DrmCommon{});
                 char name[] = "Bolt";
                 char* text = name;
                 int32_t parameters = 0, definition = -1;
                 DrmRecord(w.f, "Sii", &text, &parameters, &definition);
                 // The fourth number is the translation along x, which places the instance at (4,
                 // 0, 0), clear of the box that ends at x = 2.
                 double m[16] = {1, 0, 0, 4, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
                 DrmRecord(w.f, "16R", m);
                 char empty[1] = {};
                 text = empty;
                 DrmRecord(w.f, "S", &text);
                 DrmRecord(w.f, "S", &text);
                 w.End();
             }}},
            {{"Bolt", Pt3D(0, 0, 0), {{Pt3D(-0.5, 0, 0), Pt3D(0.5, 0, 0)},
                                      {Pt3D(0, -0.5, 0), Pt3D(0, 0.5, 0)}}}});
        ASSERT_EQ(built, path);
    }
    const std::string shipped = zdtest::FixturePath("drm/models_volume.drm");
    // Setting the variable overwrites the shipped file before the comparison, which then holds in
    // that run. It is meant for a deliberate change of the format or of this model; in an ordinary
    // run a difference in a single byte fails the test.
    if (std::getenv("ZD_WRITE_DRM_FIXTURE"))
        zdtest::WriteAll(shipped, zdtest::ReadAll(path));
    EXPECT_EQ(zdtest::ReadAll(shipped), zdtest::ReadAll(path));

    // What the roads rely on: File > Open keeps the volume's surfaces as a group, the import
    // with the filter's options stitches them into the solid.
    ASSERT_EQ(Import(path), 1);
    ASSERT_GT(DocLayers()->FindLayer("Parts"), 0);
    ASSERT_GT(DocLayers()->FindLayer("Notes"), 0);
    // Parts is the first model with records and stays visible; Notes comes after it and is hidden.
    EXPECT_FALSE(DocLayers()->IsVisible(static_cast<uint16_t>(DocLayers()->FindLayer("Notes"))));
    EXPECT_EQ(Entities(QEN_ASURFACE).size(), 6u);
    ASSERT_EQ(Entities(QEN_DIMENSION).size(), 1u);
    {
        auto* dim = static_cast<DimenClass*>(Entities(QEN_DIMENSION)[0]);
        TextClass* main = dim->GetPart(kDimPartMain);
        ASSERT_NE(main, nullptr);
        // Only the digit is looked for, so the test does not depend on how the program formats the
        // dimension's text.
        EXPECT_NE(std::string(main->text).find('2'), std::string::npos) << main->text;
        EXPECT_GT(dim->GetFontHeight(true), 0.0);
        // The file holds the length as a float, and 0.15f is not exactly 0.15, hence the wider
        // tolerance.
        EXPECT_NEAR(dim->GetArrowLength(true), 0.15, 1e-6);
    }
    // One is the definition of Bolt from the symbol section and the other its instance.
    EXPECT_EQ(Entities(QEN_SYMBOL).size(), 2u);
    DocEntities()->Clear(true);
    ASSERT_EQ(Import(path, 1), 1);
    EXPECT_EQ(Entities(QEN_SOLID).size(), 1u);
}

}  // namespace
