// SAT and SAB codec: token round trips, hand-made files of several save versions, body round
// trips with ids and volumes, records of unknown kinds, damaged input.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/ops/body_cover.h"
#include "kernel/queries/body_queries.h"
#include "kernel/ops/body_sweep.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_test_support.h"
#include "kernel/occ_body.h"
#include "kernel/sat/sat_body.h"
#include "kernel/sat/sat_tokens.h"

namespace {

std::string ReadText(const std::string& name) {
    auto bytes = zdtest::ReadFileBytes(zdtest::FixturePath("sat/" + name));
    return std::string(bytes.begin(), bytes.end());
}

double Volume(BodyData* body) {
    double v = 0;
    EXPECT_EQ(GEI_BodyMassProps(body, &v), 1);
    return v;
}

// id -> area of the faces (kind Face) or length-free presence of the edges.
std::vector<std::pair<int32_t, double>> FaceIdsWithArea(BodyData* body) {
    std::vector<std::pair<int32_t, double>> out;
    for (int32_t i = 1; i <= KernelCount(body, KernelKind::Face); ++i) {
        KernelRef ref{body, KernelKind::Face, i};
        double area = 0;
        GEI_GetKernelEntityArea(ref, &area);
        out.emplace_back(GEI_GetEntityId(ref), area);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<int32_t> SortedIds(BodyData* body, KernelKind kind) {
    std::vector<int32_t> ids;
    for (int32_t i = 1; i <= KernelCount(body, kind); ++i) ids.push_back(GEI_GetEntityId(KernelRef{body, kind, i}));
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Degenerate edges of the test bodies: the apex of the cone, the poles of the sphere and the
// piece of a sphere.
int DegenerateCount(const std::string& name) {
    if (name == "cone") return 1;
    if (name == "sphere") return 2;
    if (name == "block minus sphere") return 1;  // the pole of the sphere piece
    return 0;
}

// Relative tolerance of volumes and areas after a round trip: edges that are intersection
// splines get their parameter-space curves by projection on reading, which agrees with the
// intersection's own only within the spline's fit.
double RoundTripTolerance(const std::string& name, bool area) {
    if (name == "cylinder with cross holes" || name == "torus cut across") return 1e-6;
    return area ? 1e-7 : 1e-9;
}

}  // namespace

TEST(SatTokens, TextAndBinaryRoundTrip) {
    SatFile f;
    f.header.version = 700;
    f.header.entityCount = 1;
    f.header.date = "Thu Dec 17 11:00:00 2026";
    SatRecord r{"spline-surface", {}};
    r.tokens = {SatToken::Ptr(-1), SatToken::Int(-1), SatToken::Ptr(3), SatToken::Word("forward"),
                SatToken::Open(), SatToken::Word("exactsur"), SatToken::Real(0.1), SatToken::Real(-2.5e-17),
                SatToken::Real(3.0), SatToken::Str("two words #"), SatToken::Close(), SatToken::Int(123456789)};
    f.records.push_back(r);
    f.records.push_back(SatRecord{"point", {SatToken::Ptr(-1), SatToken::Real(1e300), SatToken::Int(0), SatToken::Real(-0.0)}});

    auto check = [&](const SatFile& g) {
        ASSERT_EQ(g.records.size(), f.records.size());
        EXPECT_EQ(g.header.version, 700);
        EXPECT_EQ(g.header.date, f.header.date);
        EXPECT_EQ(g.header.product, "Zandor");
        EXPECT_DOUBLE_EQ(g.header.units, 25.4);
        for (size_t k = 0; k < f.records.size(); ++k) {
            ASSERT_EQ(g.records[k].type, f.records[k].type);
            ASSERT_EQ(g.records[k].tokens.size(), f.records[k].tokens.size());
            for (size_t j = 0; j < f.records[k].tokens.size(); ++j) {
                const SatToken &a = f.records[k].tokens[j], &b = g.records[k].tokens[j];
                EXPECT_EQ(a.kind, b.kind) << k << ":" << j;
                EXPECT_EQ(a.i, b.i);
                EXPECT_EQ(a.d[0], b.d[0]);  // bit-exact doubles in both forms
                EXPECT_EQ(a.text, b.text);
            }
        }
    };
    std::string text = SatWriteText(f);
    SatFile g;
    std::string err;
    ASSERT_TRUE(SatParseText(text.data(), text.size(), g, err)) << err;
    check(g);
    EXPECT_EQ(SatWriteText(g), text);

    std::vector<uint8_t> bin = SatWriteBinary(f);
    ASSERT_TRUE(SatIsBinary(reinterpret_cast<const char*>(bin.data()), bin.size()));
    SatFile h;
    size_t used = 0;
    ASSERT_TRUE(SatParse(reinterpret_cast<const char*>(bin.data()), bin.size(), h, err, &used)) << err;
    EXPECT_EQ(used, bin.size());
    check(h);
}

// Records the text reader would take for something else when written plainly: types that look
// like a record index or are the end or history marker (a text file can hold them behind an
// index), and from binary files types and words with blanks or terminators in them, words that
// read as numbers, pointers, counted strings or braces. Each comes back as one record of the
// same type (blanks and terminators of a type turned into '_') with as many tokens.
TEST(SatTokens, TextWriterKeepsEveryRecord) {
    const char* text =
        "700 0 3 0\n1 a 1 b 1 c\n25.4 1e-06 1e-10\n"
        "-0 End-of-ACIS-data $-1 #\n-1 -7 $2 forward #\n-2 Begin-of-ACIS-History-Data 1 #\n"
        "body $-1 $0 #\nEnd-of-ACIS-data\n";
    SatFile parsed;
    std::string err;
    ASSERT_TRUE(SatParseText(text, std::strlen(text), parsed, err)) << err;
    ASSERT_EQ(parsed.records.size(), 4u);
    EXPECT_EQ(parsed.records[0].type, "End-of-ACIS-data");
    EXPECT_EQ(parsed.records[1].type, "-7");

    SatFile fromBinary;
    fromBinary.header.entityCount = 1;
    for (const char* word : {"a b", "x#y", "@3", "{", "}", "$1", "12", "-4", "ok"})
        fromBinary.records.push_back(SatRecord{"attrib", {SatToken::Word(word), SatToken::Ptr(-1)}});
    fromBinary.records.push_back(SatRecord{"two words", {SatToken::Int(1)}});
    fromBinary.records.push_back(SatRecord{"a#b", {}});
    fromBinary.records.push_back(SatRecord{"", {}});

    for (const SatFile* f : {&parsed, &fromBinary}) {
        const std::string written = SatWriteText(*f);
        SatFile back;
        ASSERT_TRUE(SatParseText(written.data(), written.size(), back, err)) << err << "\n" << written;
        ASSERT_EQ(back.records.size(), f->records.size()) << written;
        for (size_t k = 0; k < f->records.size(); ++k) {
            std::string type = f->records[k].type.empty() ? "?" : f->records[k].type;
            std::replace(type.begin(), type.end(), ' ', '_');
            std::replace(type.begin(), type.end(), '#', '_');
            EXPECT_EQ(back.records[k].type, type) << k;
            ASSERT_EQ(back.records[k].tokens.size(), f->records[k].tokens.size()) << k;
            for (size_t j = 0; j < f->records[k].tokens.size(); ++j) {
                const SatToken& a = f->records[k].tokens[j];
                if (a.kind == SatTokKind::Ident) {  // the word's text whatever form it takes
                    EXPECT_EQ(back.records[k].tokens[j].text, a.text) << k << ":" << j;
                }
            }
        }
        // What was read back writes the same text again.
        EXPECT_EQ(SatWriteText(back), written);
    }
    // Records as our writer makes them are written as they always were.
    SatFile plain;
    plain.records.push_back(SatRecord{"body", {SatToken::Ptr(-1), SatToken::Word("forward")}});
    const std::string plainText = SatWriteText(plain);
    EXPECT_NE(plainText.find("\nbody $-1 forward #\n"), std::string::npos) << plainText;
}

// Every prefix and a sweep of single-byte damage: a clear error or a parse, never a crash or a
// read past the end (the sanitizer build watches the latter).
TEST(SatTokens, DamagedInputIsRefused) {
    std::string text = ReadText("square_v4.sat");
    SatFile f;
    std::string err;
    ASSERT_TRUE(SatParseText(text.data(), text.size(), f, err)) << err;
    std::vector<uint8_t> bin = SatWriteBinary(f);
    for (size_t n = 0; n + 1 < text.size(); n += 3) {
        std::vector<char> cut(text.begin(), text.begin() + static_cast<long>(n));
        SatFile g;
        if (n < text.size() - 20) {
            EXPECT_FALSE(SatParse(cut.data(), cut.size(), g, err)) << n;
        }
    }
    for (size_t n = 0; n < bin.size(); ++n) {
        std::vector<char> cut(bin.begin(), bin.begin() + static_cast<long>(n));
        SatFile g;
        EXPECT_FALSE(SatParse(cut.data(), cut.size(), g, err)) << n;
        std::vector<char> flipped(bin.begin(), bin.end());
        flipped[n] = static_cast<char>(flipped[n] ^ 0x5a);
        SatParse(flipped.data(), flipped.size(), g, err);
    }
    const char* cases[] = {"", "700", "700 0 1 0\n99 short", "700 0 1 0\n1 a 1 b 1 c\n1 2 3\nbody $x #\nEnd-of-ACIS-data",
                           "700 0 1 0\n1 a 1 b 1 c\n1 2 3\nbody { { } #\nEnd-of-ACIS-data"};
    for (const char* c : cases) {
        SatFile g;
        EXPECT_FALSE(SatParseText(c, std::strlen(c), g, err)) << c;
        EXPECT_FALSE(err.empty());
    }
}

// The extent of SAB data without its records kept: the same answer and the same bytes used as
// the full parse, for whole data with more behind it, every cut and every flipped byte.
TEST(SatTokens, BinaryExtentAgreesWithTheParse) {
    std::string text = ReadText("square_v4.sat");
    SatFile f;
    std::string err;
    ASSERT_TRUE(SatParseText(text.data(), text.size(), f, err)) << err;
    const std::vector<uint8_t> bin = SatWriteBinary(f);
    const auto same = [](const std::vector<char>& bytes, const std::string& what) {
        SatFile g;
        std::string parseError, extentError;
        size_t parsed = 0, extent = 0;
        const bool parses = SatParseBinary(bytes.data(), bytes.size(), g, parseError, &parsed);
        EXPECT_EQ(SatBinaryExtent(bytes.data(), bytes.size(), &extent, extentError), parses) << what;
        if (parses)
            EXPECT_EQ(extent, parsed) << what;
        else
            EXPECT_EQ(extentError, parseError) << what;
    };
    std::vector<char> padded(bin.begin(), bin.end());
    padded.insert(padded.end(), 300, '\x11');
    same(padded, "data with bytes behind it");
    {
        size_t used = 0;
        ASSERT_TRUE(SatBinaryExtent(padded.data(), padded.size(), &used, err)) << err;
        EXPECT_EQ(used, bin.size());
    }
    for (size_t n = 0; n < bin.size(); ++n) {
        same(std::vector<char>(bin.begin(), bin.begin() + static_cast<long>(n)), "cut at " + std::to_string(n));
        std::vector<char> flipped(padded);
        flipped[n] = static_cast<char>(flipped[n] ^ 0x5a);
        same(flipped, "flipped at " + std::to_string(n));
    }
}

class SatBodyTest : public KernelTest {};

TEST_F(SatBodyTest, HandMadeVersion4SheetWithReversedEdge) {
    std::string text = ReadText("square_v4.sat");
    std::vector<SatReadBody> bodies;
    std::string err;
    SatHeader header;
    ASSERT_TRUE(SatLoadBodies(text.data(), text.size(), bodies, err, &header)) << err;
    EXPECT_EQ(header.version, 400);
    ASSERT_EQ(bodies.size(), 1u);
    ASSERT_NE(bodies[0].body, nullptr) << bodies[0].message;
    BodyPtr body(bodies[0].body);
    EXPECT_EQ(KernelCount(body.get(), KernelKind::Face), 1);
    EXPECT_EQ(KernelCount(body.get(), KernelKind::Edge), 4);
    EXPECT_EQ(KernelCount(body.get(), KernelKind::Vertex), 4);
    double area = 0;
    ASSERT_EQ(KernelGetArea(body.get(), &area), 1);
    EXPECT_NEAR(area, 100.0, 1e-9);
    EXPECT_EQ(GEI_GetEntityId(KernelRef{body.get(), KernelKind::Face, 1}), 7);
    KernelRgb c;
    ASSERT_EQ(KernelGetColor(KernelRef::Of(body.get()), 0, &c), 1);
    EXPECT_DOUBLE_EQ(c.r, 1.0);
    EXPECT_DOUBLE_EQ(c.g, 0.0);
}

TEST_F(SatBodyTest, HandMadeVersion7Sphere) {
    std::string text = ReadText("sphere_v7.sat");
    std::vector<SatReadBody> bodies;
    std::string err;
    ASSERT_TRUE(SatLoadBodies(text.data(), text.size(), bodies, err)) << err;
    ASSERT_EQ(bodies.size(), 1u);
    ASSERT_NE(bodies[0].body, nullptr) << bodies[0].message;
    BodyPtr body(bodies[0].body);
    EXPECT_NEAR(Volume(body.get()), 4.0 / 3.0 * M_PI * 125.0, 1e-6);
    EXPECT_EQ(GEI_GetEntityId(KernelRef{body.get(), KernelKind::Face, 1}), 42);
    Pt3D lo, hi;
    ASSERT_EQ(KernelBodyBox(body.get(), &lo, &hi), 1);
    EXPECT_NEAR(lo.x, -4.0, 1e-6);
    EXPECT_NEAR(hi.z, 8.0, 1e-6);
}

TEST_F(SatBodyTest, UnknownSurfaceKindKeepsItsRecords) {
    std::string text = ReadText("unknown_surface_v7.sat");
    std::vector<SatReadBody> bodies;
    std::string err;
    ASSERT_TRUE(SatLoadBodies(text.data(), text.size(), bodies, err)) << err;
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0].body, nullptr);
    EXPECT_NE(bodies[0].message.find("meshsurf-surface"), std::string::npos) << bodies[0].message;
    // The records themselves come through a read and a write unchanged.
    SatFile f, g;
    ASSERT_TRUE(SatParseText(text.data(), text.size(), f, err));
    std::string again = SatWriteText(f);
    ASSERT_TRUE(SatParseText(again.data(), again.size(), g, err));
    ASSERT_EQ(f.records.size(), g.records.size());
    EXPECT_EQ(g.records[4].type, "meshsurf-surface");
    EXPECT_EQ(g.records[4].tokens[3].text, "handmade;");
    EXPECT_EQ(SatWriteText(g), again);
}

TEST_F(SatBodyTest, BodiesRoundTripInTextAndBinary) {
    std::vector<std::pair<const char*, BodyPtr>> bodies;
    bodies.emplace_back("block", Block(0, 0, 0, 3, 4, 5));
    bodies.emplace_back("cylinder", Cylinder(Pt3D(1, 1, 1), Pt3D(1, 4, 5), 2.0));
    {
        BodyData* b = nullptr;
        ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, 0), Pt3D(0, 0, 6), 3.0, 1.0, &b).ok());
        bodies.emplace_back("frustum", BodyPtr(b));
        b = nullptr;
        ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, 0), Pt3D(2, 0, 6), 3.0, 0.0, &b).ok());
        bodies.emplace_back("cone", BodyPtr(b));
        b = nullptr;
        ASSERT_TRUE(KernelMakeTorus(Pt3D(1, 2, 3), Pt3D(0, 1, 1), 5.0, 1.5, &b).ok());
        bodies.emplace_back("torus", BodyPtr(b));
    }
    bodies.emplace_back("sphere", Sphere(Pt3D(-1, 2, 0.5), 2.5));
    // Discs pushed along and against their normal: the sides are extruded circles, one of them
    // about a left-handed frame; both are written as cylinders.
    for (double height : {2.0, -2.0}) {
        BodyData* disk = nullptr;
        ASSERT_TRUE(KernelMakePlanarDisk(Pt3D(1, 2, 3), Pt3D(0, 0, 1), 1.5, &disk).ok());
        BodyPtr held(disk);
        BodyData* b = nullptr;
        ASSERT_TRUE(KernelExtrudeFace(disk, Pt3D(0, 0, height), 0.0, &b).ok());
        bodies.emplace_back(height > 0 ? "disc pushed up" : "disc pushed down", BodyPtr(b));
    }
    bodies.emplace_back("block minus sphere", Boolean(KernelBooleanOp::Subtract, Block(0, 0, 0, 4, 4, 4),
                                                      Sphere(Pt3D(4, 4, 4), 2.0)));
    // Loops that cross the seam of a periodic face: holes through a cylinder's side all round,
    // and a torus cut across its tube in both directions.
    bodies.emplace_back("cylinder with cross holes",
                        Boolean(KernelBooleanOp::Subtract,
                                Boolean(KernelBooleanOp::Subtract, Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 6), 2.0),
                                        Cylinder(Pt3D(-3, 0, 3), Pt3D(3, 0, 3), 0.5)),
                                Cylinder(Pt3D(0, -3, 3), Pt3D(0, 3, 3), 0.5)));
    {
        BodyData* b = nullptr;
        ASSERT_TRUE(KernelMakeTorus(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 5.0, 1.5, &b).ok());
        bodies.emplace_back("torus cut across",
                            Boolean(KernelBooleanOp::Subtract,
                                    Boolean(KernelBooleanOp::Subtract, BodyPtr(b), Block(-1, -10, -10, 10, 10, 10)),
                                    Block(-10, -10, 0.5, 10, 10, 10)));
    }
    for (auto& [name, body] : bodies) {
        ASSERT_NE(body, nullptr) << name;
        GEI_AssignIds(body.get(), 0);
        for (bool binary : {false, true}) {
            for (int major : {4, 7, 16}) {
                SCOPED_TRACE(std::string(name) + (binary ? " SAB " : " SAT ") + std::to_string(major));
                std::vector<uint8_t> bytes;
                std::string err;
                SatWriteOptions opt;
                opt.major = major;
                ASSERT_TRUE(SatSaveBodies({body.get()}, opt, binary, bytes, err)) << err;
                if (!binary && std::string(name).rfind("disc", 0) == 0) {
                    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("spline-surface"), std::string::npos);
                }
                std::vector<SatReadBody> back;
                ASSERT_TRUE(SatLoadBodies(reinterpret_cast<const char*>(bytes.data()), bytes.size(), back, err)) << err;
                ASSERT_EQ(back.size(), 1u);
                ASSERT_NE(back[0].body, nullptr) << back[0].message;
                BodyPtr copy(back[0].body);
                for (KernelKind k : {KernelKind::Face, KernelKind::Edge, KernelKind::Vertex})
                    EXPECT_EQ(KernelCount(copy.get(), k), KernelCount(body.get(), k));
                double v0 = Volume(body.get()), v1 = Volume(copy.get());
                EXPECT_NEAR(v1, v0, RoundTripTolerance(name, false) * std::abs(v0));
                // Degenerate edges (poles, apexes) have no counterpart in the format: they come
                // back without an id. Every other edge keeps its own.
                auto ea = SortedIds(body.get(), KernelKind::Edge), eb = SortedIds(copy.get(), KernelKind::Edge);
                eb.erase(std::remove(eb.begin(), eb.end(), -1), eb.end());
                EXPECT_TRUE(std::includes(ea.begin(), ea.end(), eb.begin(), eb.end()));
                EXPECT_GE(eb.size() + static_cast<size_t>(DegenerateCount(name)), ea.size());
                auto fa = FaceIdsWithArea(body.get()), fb = FaceIdsWithArea(copy.get());
                ASSERT_EQ(fa.size(), fb.size());
                for (size_t k = 0; k < fa.size(); ++k) {
                    EXPECT_EQ(fa[k].first, fb[k].first);
                    EXPECT_NEAR(fa[k].second, fb[k].second, RoundTripTolerance(name, true) * std::max(1.0, fa[k].second));
                }
                // Our own files skip most of the fixing: the body is valid and the same as the
                // one the whole fixing makes.
                EXPECT_TRUE(BRepCheck_Analyzer(copy->Shape()).IsValid());
                SatSetAlwaysHeal(true);
                std::vector<SatReadBody> healed;
                const bool read = SatLoadBodies(reinterpret_cast<const char*>(bytes.data()), bytes.size(), healed, err);
                SatSetAlwaysHeal(false);
                ASSERT_TRUE(read && healed.size() == 1 && healed[0].body) << err;
                BodyPtr whole(healed[0].body);
                for (KernelKind k : {KernelKind::Face, KernelKind::Edge, KernelKind::Vertex})
                    EXPECT_EQ(KernelCount(copy.get(), k), KernelCount(whole.get(), k));
                EXPECT_NEAR(Volume(whole.get()), v1, 1e-9 * std::abs(v1));
                EXPECT_EQ(SortedIds(whole.get(), KernelKind::Edge), SortedIds(copy.get(), KernelKind::Edge));
                auto fw = FaceIdsWithArea(whole.get());
                ASSERT_EQ(fw.size(), fb.size());
                for (size_t k = 0; k < fw.size(); ++k) {
                    EXPECT_EQ(fw[k].first, fb[k].first);
                    EXPECT_NEAR(fw[k].second, fb[k].second, 1e-9 * std::max(1.0, fw[k].second));
                }
            }
        }
    }
}

TEST_F(SatBodyTest, WireBodyRoundTrips) {
    Pt3D pts[] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 2, 0), Pt3D(0, 2, 3)};
    BodyData* b = nullptr;
    ASSERT_TRUE(KernelMakePolylineWire(pts, 4, false, &b).ok());
    BodyPtr wire(b);
    GEI_AssignIds(wire.get(), 0);
    std::vector<uint8_t> bytes;
    std::string err;
    ASSERT_TRUE(SatSaveBodies({wire.get()}, SatWriteOptions{}, false, bytes, err)) << err;
    std::vector<SatReadBody> back;
    ASSERT_TRUE(SatLoadBodies(reinterpret_cast<const char*>(bytes.data()), bytes.size(), back, err)) << err;
    ASSERT_EQ(back.size(), 1u);
    ASSERT_NE(back[0].body, nullptr) << back[0].message;
    BodyPtr copy(back[0].body);
    EXPECT_EQ(KernelCount(copy.get(), KernelKind::Face), 0);
    EXPECT_EQ(KernelCount(copy.get(), KernelKind::Edge), 3);
    EXPECT_EQ(SortedIds(copy.get(), KernelKind::Edge), SortedIds(wire.get(), KernelKind::Edge));
}

TEST(SatUnits, ExportScalesAndImportFactors) {
    const struct { int16_t code; double scale, units; } table[] = {
        {1, 1.0, 25.4}, {2, 1.0 / 12.0, 304.8}, {3, 1.0 / 12.0, 304.8}, {4, 25.4, 1.0},
        {5, 2.54, 10.0}, {6, 0.0254, 1000.0}, {0, 1.0, 25.4}, {9, 1.0, 25.4}};
    for (const auto& row : table) {
        double s = 0, u = 0;
        SatScaleForUnitCode(row.code, &s, &u);
        EXPECT_DOUBLE_EQ(s, row.scale) << row.code;
        EXPECT_DOUBLE_EQ(u, row.units) << row.code;
    }
    EXPECT_DOUBLE_EQ(SatImportFactor(25.4), 1.0);
    EXPECT_DOUBLE_EQ(SatImportFactor(25.40005), 1.0);
    EXPECT_DOUBLE_EQ(SatImportFactor(1.0), 1.0 / 25.4);
    EXPECT_DOUBLE_EQ(SatImportFactor(-1.0), 1.0 / 25.4);
    EXPECT_DOUBLE_EQ(SatImportFactor(1000.0), 1000.0 / 25.4);
    EXPECT_DOUBLE_EQ(SatImportFactor(0.0), 0.0);
    EXPECT_DOUBLE_EQ(SatImportFactor(-5.0), 0.0);
}

TEST_F(SatBodyTest, FilesInMillimetresAndMetresComeBackInInches) {
    BodyPtr block = Block(0, 0, 0, 2, 3, 4);
    GEI_AssignIds(block.get(), 0);
    for (int16_t code : {int16_t(4), int16_t(6), int16_t(1)}) {
        SCOPED_TRACE(code);
        std::string path = Temp().path().string() + "/out.sat";
        std::string err;
        ASSERT_TRUE(SatExportFile({block.get()}, path.c_str(), 7, 0, code, false, err)) << err;
        // The file holds the scaled geometry.
        std::string text = [&] { auto b = zdtest::ReadFileBytes(path); return std::string(b.begin(), b.end()); }();
        SatFile f;
        ASSERT_TRUE(SatParseText(text.data(), text.size(), f, err));
        std::vector<SatReadBody> raw;
        ASSERT_TRUE(SatReadBodies(f, raw, err));
        ASSERT_NE(raw[0].body, nullptr);
        BodyPtr rawBody(raw[0].body);
        double scale = 0, units = 0;
        SatScaleForUnitCode(code, &scale, &units);
        EXPECT_DOUBLE_EQ(f.header.units, units);
        Pt3D lo, hi;
        ASSERT_EQ(KernelBodyBox(rawBody.get(), &lo, &hi), 1);
        EXPECT_NEAR(hi.z - lo.z, 4.0 * scale, 1e-6 * scale);
        // Imported, it is back in inches with its ids.
        std::vector<SatReadBody> back;
        SatHeader header;
        ASSERT_TRUE(SatImportFile(path.c_str(), back, err, &header)) << err;
        ASSERT_NE(back[0].body, nullptr) << back[0].message;
        BodyPtr body(back[0].body);
        EXPECT_NEAR(Volume(body.get()), 24.0, 1e-9 * 24.0);
        EXPECT_EQ(SortedIds(body.get(), KernelKind::Face), SortedIds(block.get(), KernelKind::Face));
    }
    std::string err;
    std::vector<SatReadBody> none;
    EXPECT_FALSE(SatImportFile((Temp().path().string() + "/missing.sat").c_str(), none, err));
    EXPECT_FALSE(err.empty());
}

// A file is read only after its first bytes were found to be a SAT or SAB header: a gigabyte
// of zeros (sparse, no disk) is refused without being read.
TEST_F(SatBodyTest, AFileIsReadOnlyWhenItsHeaderIsRight) {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    const long before = usage.ru_maxrss;
    const std::string zeros = Temp().path().string() + "/zeros.sat";
    ASSERT_TRUE(zdtest::WriteFileBytes(zeros, ""));
    ASSERT_EQ(::truncate(zeros.c_str(), off_t(1) << 30), 0);
    std::vector<SatReadBody> none;
    std::string err;
    EXPECT_FALSE(SatImportFile(zeros.c_str(), none, err));
    EXPECT_EQ(err, "not a SAT or SAB file");
    ::getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss - before, 64 * 1024);

    const struct {
        std::string bytes;
        bool right;
    } headers[] = {
        {"700 0 1 0\n", true},
        {"  \n 2100 12 3 0 @7 x", true},
        {std::string("ACIS BinaryFile\xbc\x02\0\0", 19), true},
        {"99 0 1 0\n", false},
        {"700 0 1\n", false},
        {"ACIS BinaryFile", false},
        {"", false},
        {"<?xml", false},
    };
    for (const auto& h : headers) {
        SCOPED_TRACE(h.bytes);
        EXPECT_EQ(SatHeaderLooksRight(h.bytes.data(), h.bytes.size()), h.right);
    }
}

// B-spline faces and curves (exact splines and intcurves): a cylinder and a torus converted to
// splines keep their volume, counts and ids through both forms.
TEST_F(SatBodyTest, SplineBodiesRoundTrip) {
    BodyPtr cyl = Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 3), 1.5);
    BodyData* t = nullptr;
    ASSERT_TRUE(KernelMakeTorus(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 4.0, 1.0, &t).ok());
    BodyPtr torus(t);
    for (BodyPtr* source : {&cyl, &torus}) {
        ASSERT_EQ(GEI_AssignIds(source->get(), 1), 1);
        BodyData* converted = nullptr;
        ASSERT_TRUE(KernelConvertToSpline(source->get(), &converted).ok());
        BodyPtr spline(converted);
        BodyData* body = spline.get();
        ASSERT_EQ(SortedIds(body, KernelKind::Face), SortedIds(source->get(), KernelKind::Face));
        for (bool binary : {false, true}) {
            std::vector<uint8_t> bytes;
            std::string err;
            ASSERT_TRUE(SatSaveBodies({body}, SatWriteOptions{}, binary, bytes, err)) << err;
            std::string text(bytes.begin(), bytes.end());
            if (!binary) {
                EXPECT_NE(text.find("spline-surface"), std::string::npos);
            }
            std::vector<SatReadBody> back;
            ASSERT_TRUE(SatLoadBodies(reinterpret_cast<const char*>(bytes.data()), bytes.size(), back, err)) << err;
            ASSERT_NE(back[0].body, nullptr) << back[0].message;
            BodyPtr copy(back[0].body);
            // The volume of spline faces is integrated numerically over their parameter-space
            // bounds, which the reader rebuilds by projection: the measure itself differs by
            // about 1e-5 between two equal bodies.
            double v0 = Volume(body), v1 = Volume(copy.get());
            EXPECT_NEAR(v1, v0, 1e-4 * std::abs(v0));
            EXPECT_EQ(KernelCount(copy.get(), KernelKind::Face), KernelCount(body, KernelKind::Face));
            EXPECT_EQ(KernelCount(copy.get(), KernelKind::Edge), KernelCount(body, KernelKind::Edge));
            EXPECT_EQ(SortedIds(copy.get(), KernelKind::Face), SortedIds(body, KernelKind::Face));
        }
    }
}

// Damaged references inside well-formed records: every pointer of the hand-made sheet bent to
// a missing record, to itself and to a record of another kind, one at a time. The reader
// refuses the body with a reason or builds something; it never crashes.
TEST_F(SatBodyTest, BentPointersAreRefusedCleanly) {
    std::string text = ReadText("square_v4.sat");
    SatFile f;
    std::string err;
    ASSERT_TRUE(SatParseText(text.data(), text.size(), f, err)) << err;
    int refused = 0;
    for (size_t r = 0; r < f.records.size(); ++r) {
        for (size_t k = 0; k < f.records[r].tokens.size(); ++k) {
            if (f.records[r].tokens[k].kind != SatTokKind::Pointer) continue;
            for (int64_t target : {int64_t(999), static_cast<int64_t>(r), int64_t(7)}) {
                SatFile g = f;
                g.records[r].tokens[k].i = target;
                std::vector<SatReadBody> out;
                ASSERT_TRUE(SatReadBodies(g, out, err));
                for (auto& one : out) {
                    if (!one.body) {
                        EXPECT_FALSE(one.message.empty());
                        ++refused;
                    }
                    GEI_DeleteAcisEntity(one.body);
                }
            }
        }
    }
    EXPECT_GT(refused, 10);
}

// Blended bodies: a block with one edge filleted at a constant radius and one with a
// variable-radius fillet (a B-spline blend) come back from SAT and SAB with their topology,
// volume and face and edge ids.
TEST_F(SatBodyTest, FilletedBodiesRoundTrip) {
    std::vector<std::pair<const char*, BodyPtr>> bodies;
    for (bool variable : {false, true}) {
        BodyPtr block = Block(0, 0, 0, 4, 3, 2);
        BRepFilletAPI_MakeFillet fillet(block->Shape());
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(block->Shape(), TopAbs_EDGE, edges);
        if (variable)
            fillet.Add(0.3, 0.8, TopoDS::Edge(edges(1)));
        else
            fillet.Add(0.5, TopoDS::Edge(edges(1)));
        fillet.Build();
        ASSERT_TRUE(fillet.IsDone());
        BodyPtr body(NewBodyData(fillet.Shape()));
        ASSERT_NE(body, nullptr);
        GEI_AssignIds(body.get(), 1);
        bodies.emplace_back(variable ? "variable fillet" : "fillet", std::move(body));
    }
    // The variable blend is a B-spline surface.
    bool spline = false;
    for (int k = 1; k <= bodies[1].second->Faces().Extent(); ++k)
        spline = spline || BRepAdaptor_Surface(TopoDS::Face(bodies[1].second->Faces()(k))).GetType() == GeomAbs_BSplineSurface;
    EXPECT_TRUE(spline);
    for (auto& [name, body] : bodies) {
        for (bool binary : {false, true}) {
            SCOPED_TRACE(std::string(name) + (binary ? " SAB" : " SAT"));
            std::vector<uint8_t> bytes;
            std::string err;
            ASSERT_TRUE(SatSaveBodies({body.get()}, SatWriteOptions{}, binary, bytes, err)) << err;
            std::vector<SatReadBody> back;
            ASSERT_TRUE(SatLoadBodies(reinterpret_cast<const char*>(bytes.data()), bytes.size(), back, err)) << err;
            ASSERT_EQ(back.size(), 1u);
            ASSERT_NE(back[0].body, nullptr) << back[0].message;
            BodyPtr copy(back[0].body);
            for (KernelKind k : {KernelKind::Face, KernelKind::Edge, KernelKind::Vertex})
                EXPECT_EQ(KernelCount(copy.get(), k), KernelCount(body.get(), k));
            const double v0 = Volume(body.get());
            EXPECT_NEAR(Volume(copy.get()), v0, 1e-9 * v0);
            EXPECT_EQ(SortedIds(copy.get(), KernelKind::Face), SortedIds(body.get(), KernelKind::Face));
            EXPECT_EQ(SortedIds(copy.get(), KernelKind::Edge), SortedIds(body.get(), KernelKind::Edge));
        }
    }
}

// An ellipse whose minor radius lies below the file's resolution is no ellipse but a segment:
// the file is damaged there and the body is refused with a message (the face fixing ran without
// end on such a curve's parameter-space image).
TEST_F(SatBodyTest, FlatEllipsesAreDamage) {
    const double flats[] = {5.421010862427522e-20, 1e-9, 0.0};
    for (bool binary : {false, true}) {
        for (double ratio : flats) {
            SCOPED_TRACE(testing::Message() << (binary ? "SAB " : "SAT ") << ratio);
            BodyData* b = nullptr;
            ASSERT_TRUE(KernelMakePlanarDisk(Pt3D(2, 2, 2), Pt3D(0, 0, 1), 1.0, &b).ok());
            BodyPtr disk(b);
            SatFile file;
            std::string err;
            ASSERT_TRUE(SatWriteBodies({disk.get()}, SatWriteOptions{}, file, err)) << err;
            int changed = 0;
            for (SatRecord& r : file.records)
                if (r.type == "ellipse-curve") {
                    r.tokens[12] = SatToken::Real(ratio);  // after the centre, normal, major axis
                    ++changed;
                }
            ASSERT_EQ(changed, 1);
            const std::vector<uint8_t> bytes = binary ? SatWriteBinary(file) : [&] {
                const std::string text = SatWriteText(file);
                return std::vector<uint8_t>(text.begin(), text.end());
            }();
            std::vector<SatReadBody> back;
            ASSERT_TRUE(SatLoadBodies(reinterpret_cast<const char*>(bytes.data()), bytes.size(),
                                      back, err))
                << err;
            ASSERT_EQ(back.size(), 1u);
            EXPECT_EQ(back[0].body, nullptr);
            EXPECT_FALSE(back[0].message.empty());
            GEI_DeleteAcisEntity(back[0].body);
        }
    }
}

// Damaged files: every cut of a SAT and a SAB file and single damaged bytes either read or are
// refused; nothing crashes or reads past the end (the sanitizer build checks the latter).
TEST_F(SatBodyTest, CutAndDamagedFilesNeverCrash) {
    std::string text = ReadText("square_v4.sat");
    std::string sphere = ReadText("sphere_v7.sat");
    SatFile parsed;
    std::string err;
    ASSERT_TRUE(SatParseText(sphere.data(), sphere.size(), parsed, err)) << err;
    std::vector<uint8_t> sab = SatWriteBinary(parsed);
    const std::vector<std::vector<char>> files = {std::vector<char>(sab.begin(), sab.end()),
                                                  std::vector<char>(text.begin(), text.end())};
    for (const auto& file : files) {
        int read = 0;
        auto attempt = [&](const std::vector<char>& bytes) {
            // An exact-size copy, so reading past its end is caught.
            std::unique_ptr<char[]> exact(new char[bytes.size() + 1]);
            std::copy(bytes.begin(), bytes.end(), exact.get());
            std::vector<SatReadBody> out;
            std::string why;
            if (SatLoadBodies(exact.get(), bytes.size(), out, why)) ++read;
            for (auto& one : out) GEI_DeleteAcisEntity(one.body);
            SatFile f;
            if (SatParse(exact.get(), bytes.size(), f, why)) SatReadTopPoints(f);
        };
        for (size_t cut = 0; cut < file.size(); cut += 3) attempt(std::vector<char>(file.begin(), file.begin() + static_cast<long>(cut)));
        for (size_t at = 0; at < file.size(); at += 2) {
            for (char value : {char(0), char(0x7F), char(0xFF), char('$'), char('9')}) {
                std::vector<char> bad = file;
                bad[at] = value;
                attempt(bad);
            }
        }
        EXPECT_GT(read, 0);
    }
    // Edge parameters far out on a circle (once an endless loop in the kernel's trimming) and
    // numbers that are not finite.
    BodyPtr cylinder = Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1.0);
    SatFile f;
    ASSERT_TRUE(SatWriteBodies({cylinder.get()}, SatWriteOptions{}, f, err)) << err;
    for (double value : {1e14, -3e13, 1e300, std::nan(""), HUGE_VAL}) {
        SatFile g = f;
        int changed = 0;
        for (SatRecord& r : g.records) {
            if (r.type != "edge") continue;
            for (SatToken& t : r.tokens)
                if (t.kind == SatTokKind::Real) t.d[0] = value, ++changed;
        }
        ASSERT_GT(changed, 0);
        std::vector<SatReadBody> out;
        ASSERT_TRUE(SatReadBodies(g, out, err));
        for (auto& one : out) GEI_DeleteAcisEntity(one.body);
    }
}

TEST_F(SatBodyTest, SphereCornersOfABlockRoundTripInEveryOctant) {
    // The union of the block [0,2]^3 with a unit sphere centred at each corner: seven eighths
    // of the sphere stand out of the block, whatever the corner.  The sphere face is more than
    // half its surface, so its loops must be read with the sense the file gives them; judged by
    // area they would make the face the one eighth inside the block.
    const double expected = 8.0 + 7.0 * M_PI / 6.0;
    for (int corner = 0; corner < 8; ++corner) {
        const Pt3D centre(corner & 1 ? 2 : 0, corner & 2 ? 2 : 0, corner & 4 ? 2 : 0);
        BodyPtr body = Boolean(KernelBooleanOp::Unite, Block(0, 0, 0, 2, 2, 2), Sphere(centre, 1.0));
        ASSERT_NE(body, nullptr) << corner;
        ASSERT_NEAR(Volume(body.get()), expected, 1e-6 * expected) << corner;
        for (bool binary : {false, true}) {
            for (int major : {4, 7, 16}) {
                SCOPED_TRACE(testing::Message() << "corner (" << centre.x << "," << centre.y << ","
                                                << centre.z << ")" << (binary ? " SAB " : " SAT ")
                                                << major);
                std::vector<uint8_t> bytes;
                std::string err;
                SatWriteOptions opt;
                opt.major = major;
                ASSERT_TRUE(SatSaveBodies({body.get()}, opt, binary, bytes, err)) << err;
                std::vector<SatReadBody> back;
                ASSERT_TRUE(SatLoadBodies(reinterpret_cast<const char*>(bytes.data()), bytes.size(),
                                          back, err)) << err;
                ASSERT_EQ(back.size(), 1u);
                ASSERT_NE(back[0].body, nullptr) << back[0].message;
                BodyPtr copy(back[0].body);
                EXPECT_NEAR(Volume(copy.get()), expected, 1e-6 * expected);
                EXPECT_EQ(GEI_CheckEntity(copy.get()), 1);
                // At (0,2,0) the sphere's seam runs partly along the block face y = 2: the
                // quarter there is used once by the sphere face, at one side of the seam only.
                for (KernelKind k : {KernelKind::Face, KernelKind::Edge, KernelKind::Vertex})
                    EXPECT_EQ(KernelCount(copy.get(), k), KernelCount(body.get(), k));
            }
        }
    }
}

TEST_F(SatBodyTest, FilesWithLoopsOfTheForwardFaceStillRead) {
    // Written before a reversed face's loops ran with the face: the coedges of such faces run
    // as for the forward face, which the senses on the edges two faces share give away.
    std::string text = ReadText("corner_sphere_union_v7_older.sat");
    std::vector<SatReadBody> bodies;
    std::string err;
    ASSERT_TRUE(SatLoadBodies(text.data(), text.size(), bodies, err)) << err;
    ASSERT_EQ(bodies.size(), 1u);
    ASSERT_NE(bodies[0].body, nullptr) << bodies[0].message;
    BodyPtr body(bodies[0].body);
    EXPECT_NEAR(Volume(body.get()), 8.0 + 7.0 * M_PI / 6.0, 1e-5);
    EXPECT_EQ(KernelCount(body.get(), KernelKind::Face), 7);
    EXPECT_EQ(KernelCount(body.get(), KernelKind::Edge), 19);
    EXPECT_EQ(KernelCount(body.get(), KernelKind::Vertex), 11);
}


// Data of ASM (the ShapeManager branch of ACIS 7.0, which drawings from R2007 on carry): the
// header gives 21800 and the end marker is "End-of-ASM-data". It reads in the layout of save
// version 7.0, and writing it back keeps the ASM version and marker, text and binary alike.
TEST_F(SatBodyTest, AsmVersionsReadInTheLayoutOfVersion7) {
    std::string text = ReadText("sphere_v7.sat");
    ASSERT_EQ(text.rfind("700 ", 0), 0u);
    text.replace(0, 3, "21800");
    const size_t marker = text.find("End-of-ACIS-data");
    ASSERT_NE(marker, std::string::npos);
    text.replace(marker, 16, "End-of-ASM-data");
    EXPECT_EQ(SatLayoutVersion(21800), 700);
    EXPECT_EQ(SatLayoutVersion(21200), 700);
    EXPECT_EQ(SatLayoutVersion(400), 400);
    EXPECT_EQ(SatLayoutVersion(99), 0);
    SatFile file;
    std::string err;
    ASSERT_TRUE(SatParseText(text.data(), text.size(), file, err)) << err;
    EXPECT_EQ(file.header.version, 700);
    EXPECT_EQ(file.header.asmVersion, 21800);
    const std::string back = SatWriteText(file);
    EXPECT_EQ(back.rfind("21800 ", 0), 0u);
    EXPECT_NE(back.find("End-of-ASM-data"), std::string::npos);
    const std::vector<uint8_t> bin = SatWriteBinary(file);
    SatFile fromBinary;
    ASSERT_TRUE(SatParseBinary(reinterpret_cast<const char*>(bin.data()), bin.size(), fromBinary, err)) << err;
    EXPECT_EQ(fromBinary.header.version, 700);
    EXPECT_EQ(fromBinary.header.asmVersion, 21800);
    EXPECT_EQ(fromBinary.records.size(), file.records.size());
    std::vector<SatReadBody> bodies;
    SatHeader header;
    ASSERT_TRUE(SatLoadBodies(text.data(), text.size(), bodies, err, &header)) << err;
    EXPECT_EQ(header.asmVersion, 21800);
    ASSERT_EQ(bodies.size(), 1u);
    ASSERT_NE(bodies[0].body, nullptr) << bodies[0].message;
    BodyPtr body(bodies[0].body);
    double volume = 0;
    ASSERT_EQ(GEI_BodyMassProps(body.get(), &volume), 1);
    EXPECT_NEAR(volume, 4.0 / 3.0 * 3.14159265358979323846 * 125.0, 1e-6 * volume);
}
