// The Rhino 3DM import: the chunk layer against damaged input, the tables (units, layers), the
// conversion of curves, points and surfaces with their attributes, the dump and the summary,
// the filter and its options, on files the test writer builds.
#include "files/rhino3dm/rhino_import.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "curves/acurve_class.h"
#include "curves/curve_kernel.h"
#include "curves/curve_makers.h"
#include "curves/splines/nurb_data_class.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/undo/undo_list.h"
#include "files/file_progress.h"
#include "files/filters/filter_lists.h"
#include "files/filters/rhino_filter.h"
#include "files/import_helpers.h"
#include "files/rhino3dm/rhino_archive.h"
#include "files/rhino3dm/rhino_model.h"
#include "filter_fakes.h"
#include "kernel/queries/face_queries.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "rhino3dm_writer.h"
#include "surfaces/asurf_class.h"
#include "views/view_class.h"

namespace {

using zdtest::Rhino3dmWriter;
using namespace rhino3dm;
using Attr = Rhino3dmWriter::Attributes;

// ---- reference evaluation of the file's NURBS ----------------------------------------------

using H = std::array<double, 4>;   // homogeneous control point (x w, y w, z w, w)

// Evaluates one point of a B-spline curve by de Boor's algorithm, on its own, so the tests have a
// reference that shares no code with the import. The knots come in the file's short form, point
// count + order - 2; the two lines below repeat the first and last knot to reach point count +
// order. Example: order 4 with 5 points and {0, 0, 0, 1.5, 3, 3, 3} becomes the 9 knots {0, 0, 0,
// 0, 1.5, 3, 3, 3, 3}.
H DeBoor(int order, std::vector<double> knots, const std::vector<H>& cv, double u) {
    knots.insert(knots.begin(), knots.front());
    knots.push_back(knots.back());
    const int p = order - 1;
    const int n = static_cast<int>(cv.size());
    // Looks for the knot span holding u. The limit n - 1 keeps the end of the domain in the last
    // span: with the 9 knots above, u = 1.5 moves span from 3 to 4, and u = 3 stays at 4 instead
    // of running into the repeated end knots.
    int span = p;
    while (span < n - 1 && u >= knots[static_cast<size_t>(span + 1)])
        ++span;
    // Only the p + 1 control points from span - p to span influence the curve at u, so the working
    // copy holds just these.
    std::vector<H> d(static_cast<size_t>(p + 1));
    for (int j = 0; j <= p; ++j)
        d[static_cast<size_t>(j)] = cv[static_cast<size_t>(span - p + j)];
    // Each round blends neighbouring points, and after p rounds the last entry is the curve point.
    // j runs downwards because d[j - 1] must still hold the value of the round before when d[j] is
    // computed in place.
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            const int i = span - p + j;
            // The divisor covers at least the span found above, so it is not 0 as long as that
            // span has a length. Repeated knots elsewhere do no harm.
            const double a = (u - knots[static_cast<size_t>(i)]) /
                             (knots[static_cast<size_t>(i + p + 1 - r)] - knots[static_cast<size_t>(i)]);
            // The weight is blended like the coordinates, as a rational curve needs; dividing by
            // it is left to Euclid after the last step.
            for (int k = 0; k < 4; ++k)
                d[static_cast<size_t>(j)][static_cast<size_t>(k)] =
                    (1 - a) * d[static_cast<size_t>(j - 1)][static_cast<size_t>(k)] +
                    a * d[static_cast<size_t>(j)][static_cast<size_t>(k)];
        }
    return d[static_cast<size_t>(p)];
}

// Takes a homogeneous point back to space by dividing by its weight, which must not be 0. H{4, -2,
// 2, 2} gives (2, -1, 1).
Pt3D Euclid(const H& h) { return Pt3D(h[0] / h[3], h[1] / h[3], h[2] / h[3]); }

// Compares coordinate by coordinate with an absolute tolerance, so callers working with large
// lengths pass one that grows with the length.
void ExpectNear(const Pt3D& a, const Pt3D& b, double tolerance = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A small file: the start section, properties, settings in the unit and the object table the
// body writes; layers when given. withLayers false leaves the layer table out.
struct FileParts {
    // The version also decides the size of the chunk length fields: 4 bytes for version 4, 8 bytes
    // for version 50.
    int32_t version = 50;
    // 8 stands for a factor of 1 to inches, so coordinates written with the default reach the
    // document unchanged.
    int32_t units = 8;
    std::vector<std::u16string> layerNames = {u"Default"};
    // Red is in the lowest byte: 0x0000FF is pure red, and 0x123456 has red 0x56, green 0x34 and
    // blue 0x12.
    std::vector<uint32_t> layerColours = {0x000000};
    // These run parallel to layerNames and may be shorter; MakeFile fills in the missing entries
    // as visible and not locked.
    std::vector<bool> layerVisible, layerLocked;
    bool withLayers = true;
};

// Builds the whole file in memory. The body is called once, between the start and the end of the
// object table, and must write nothing but objects. The layer table comes before the object table,
// and the objects refer to layers by their index in layerNames.
template <class Body>
std::string MakeFile(const FileParts& parts, const Body& objects) {
    Rhino3dmWriter w(parts.version);
    w.StartSection();
    w.Properties();
    w.Settings(parts.units);
    w.EmptyTable(kBitmapTable);
    w.EmptyTable(kMaterialTable);
    if (parts.withLayers) {
        w.Begin(kLayerTable);
        // The colour, visible and locked lists are checked for length at each index, so a test
        // that names five layers can give one colour and the other layers get 0.
        for (size_t i = 0; i < parts.layerNames.size(); ++i)
            w.Layer(parts.layerNames[i], i < parts.layerColours.size() ? parts.layerColours[i] : 0,
                    i < parts.layerVisible.size() ? parts.layerVisible[i] : true,
                    i < parts.layerLocked.size() ? parts.layerLocked[i] : false);
        w.EndOfTable();
        w.End();
    }
    w.EmptyTable(kGroupTable);
    w.EmptyTable(kLightTable);
    w.Begin(kObjectTable);
    objects(w);
    w.EndOfTable();
    w.End();
    w.EmptyTable(kUserTable);
    w.EndMark();
    return w.Bytes();
}

std::vector<uint8_t> AsBytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Goes through the same byte reader for good and damaged input; the tests below expect 1 when a
// model was read, also when part of it was lost.
int32_t Read(const std::string& bytes, Model* model) { return ReadModelBytes(AsBytes(bytes), model); }

// Finds the first occurrence of the 16 bytes of a UUID (for damaging a given object).
size_t Find(const std::string& bytes, const std::string& what, size_t from = 0) {
    return bytes.find(what, from);
}

// Gives the UUID as the 16 bytes it has in memory, so that it can be searched for in the written
// file. The text form would not do for that, as it is hexadecimal with dashes.
std::string UuidBytes(const char* text) {
    const Uuid u = Uuid::FromText(text);
    return std::string(reinterpret_cast<const char*>(u.bytes), 16);
}

constexpr const char* kPointClass = "C3101A1D-F157-11D3-BFE7-0010830122F0";

// ---- the chunk layer ---------------------------------------------------------------------

TEST(Rhino3dmArchive, TheStartSectionGivesTheLengthSizeAndRefusesOtherVersions) {
    // lengthSize is the width of a chunk's length field for the version, 4 bytes up to version 4
    // and 8 bytes from version 50. It is 0 for versions that must be refused.
    struct Case {
        const char* version;
        bool read;
        size_t lengthSize;
    };
    // The version is a right-aligned field of 8 characters. The refused cases cover numbers on
    // both sides of the accepted ones, a space between two digits and a field with no digits at
    // all.
    for (const Case& c : {Case{"       2", true, 4}, Case{"       4", true, 4},
                          Case{"      50", true, 8}, Case{"      80", true, 8},
                          Case{"       1", false, 0}, Case{"       5", false, 0},
                          Case{"      90", false, 0}, Case{"     4 0", false, 0},
                          Case{"        ", false, 0}}) {
        SCOPED_TRACE(c.version);
        std::string bytes = std::string("3D Geometry File Format ") + c.version;
        // A comment block of 3 bytes with a length field of the size the version calls for.
        const uint32_t tc = kCommentBlock;
        bytes.append(reinterpret_cast<const char*>(&tc), 4);
        const uint64_t length = 3;
        // Copies the low bytes of a 64-bit value, which on a little-endian machine gives the right
        // 4-byte field as well as the 8-byte one. Refused versions get 4 bytes, so they too carry
        // a complete comment block.
        bytes.append(reinterpret_cast<const char*>(&length), c.lengthSize ? c.lengthSize : 4);
        bytes += "abc";
        Archive a(AsBytes(bytes));
        int32_t version = 0;
        std::string comments;
        EXPECT_EQ(a.ReadStartSection(&version, &comments), c.read) << a.Error();
        // The comment text together with the end of the file proves the width of the length field:
        // a reader taking 4 bytes where 8 were written would start the text too early and stop
        // before the end.
        if (c.read) {
            EXPECT_EQ(comments, "abc");
            EXPECT_TRUE(a.AtEndOfFile());
        } else {
            EXPECT_FALSE(a.Error().empty());
        }
    }
}

// The same small file is opened three times: with an inner chunk too long for its holder, with a
// holder too long for the file, and undamaged but read with a value wider than the chunk. At
// version 50 a chunk header takes 12 bytes, 4 of type and 8 of length, so the inner header starts
// at offset 12 and its length at 16.
TEST(Rhino3dmArchive, AChunkRunningPastItsHolderIsRefusedWithoutReadingPastIt) {
    Rhino3dmWriter w(50);
    w.Begin(0x40000001);   // a holder of 12 bytes of data
    w.Begin(0x20000002);   // holding a chunk of 4 bytes
    w.I32(7);
    w.End();
    w.End();
    std::string bytes = w.Bytes();
    // The inner chunk claims 5 bytes: one more than its holder has.
    bytes[12 + 4] = 5;
    Archive a(AsBytes(bytes));
    a.SetVersion(50);
    ChunkHeader h;
    // Opening the holder must succeed, since its own length still fits the file; only the chunk
    // inside it is at fault.
    ASSERT_TRUE(a.BeginChunk(&h));
    EXPECT_FALSE(a.BeginChunk(&h));
    EXPECT_NE(a.Error().find("more than its holder"), std::string::npos) << a.Error();
    // A holder that claims more than the file is refused too.
    bytes[4] = 100;
    Archive b(AsBytes(bytes));
    b.SetVersion(50);
    EXPECT_FALSE(b.BeginChunk(&h));
    // And a value is not read past the end of its chunk.
    Archive c(AsBytes(w.Bytes()));
    c.SetVersion(50);
    ASSERT_TRUE(c.BeginChunk(&h));
    ASSERT_TRUE(c.BeginChunk(&h));
    int64_t v = 0;
    EXPECT_FALSE(c.ReadInt64(&v));
}

// Shows when a CRC is compared: after the data was read to its end, or when EndChunk is asked to
// check the rest. A caller that stops early and doesn't ask for the rest gets no error, as in the
// last case, where the damaged second value goes unnoticed.
TEST(Rhino3dmArchive, ACrcChunkIsCheckedWhenItsDataWasReadOrItsRestIsAskedFor) {
    Rhino3dmWriter w(4);
    w.Begin(0x20008001);
    w.I32(1);
    w.I32(2);
    w.End();
    const std::string good = w.Bytes();
    std::string bad = good;
    // At version 4 the chunk header takes 8 bytes, so the first value is at offset 8 and the
    // second at 12.
    bad[8 + 4] ^= 0x40;   // the second value
    struct Case {
        const std::string* bytes;
        int reads;
        bool checkRest;
        bool ok;
    };
    for (const Case& c : {Case{&good, 2, false, true}, Case{&bad, 2, false, false},
                          Case{&bad, 1, true, false}, Case{&bad, 1, false, true}}) {
        Archive a(AsBytes(*c.bytes));
        a.SetVersion(4);
        ChunkHeader h;
        ASSERT_TRUE(a.BeginChunk(&h));
        int32_t v = 0;
        for (int i = 0; i < c.reads; ++i)
            ASSERT_TRUE(a.ReadInt32(&v));
        EXPECT_EQ(a.EndChunk(c.checkRest), c.ok) << c.reads << " " << c.checkRest;
        // Checked for failures as well: EndChunk must leave the position behind the chunk and its
        // CRC even when it returns false, or a caller could not go on with what follows.
        EXPECT_TRUE(a.AtEndOfFile());
    }
}

TEST(Rhino3dmArchive, ACompressedBufferInflatesToItsDeclaredSizeOrIsRefused) {
    const std::string plain = "the same words again and again, the same words again and again";
    // compressBound gives an upper limit for the compressed size; compress then sets packedSize to
    // the size used, and the buffer is cut to that below.
    std::vector<uint8_t> packed(compressBound(plain.size()));
    uLongf packedSize = packed.size();
    ASSERT_EQ(compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(plain.data()),
                       plain.size()),
              Z_OK);
    packed.resize(packedSize);
    // The CRC is taken over the plain bytes, not the compressed ones, so it can only be checked
    // after inflating.
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(plain.data()), static_cast<uInt>(plain.size())));
    // Writes the buffer with a declared size and CRC that need not match the data, reads it back
    // with a limit on the size, and returns the success flag with the bytes. The compressed data
    // itself is the same in each call, so a refusal comes from the declared values alone.
    auto make = [&](int64_t size, uint32_t crcValue, size_t maxSize) {
        Rhino3dmWriter w(50);
        w.Begin(0x40000001);
        w.I64(size);
        w.U32(crcValue);
        w.U8(1);
        w.Begin(kAnonymousChunk);
        w.Raw(packed.data(), packed.size());
        w.End();
        w.End();
        Archive a(AsBytes(w.Bytes()));
        a.SetVersion(50);
        ChunkHeader h;
        EXPECT_TRUE(a.BeginChunk(&h));
        std::vector<uint8_t> out;
        const bool ok = a.ReadCompressedBuffer(&out, maxSize);
        return std::make_pair(ok, std::string(out.begin(), out.end()));
    };
    EXPECT_EQ(make(static_cast<int64_t>(plain.size()), crc, 1 << 20),
              std::make_pair(true, plain));
    EXPECT_FALSE(make(static_cast<int64_t>(plain.size()) + 1, crc, 1 << 20).first) << "too large";
    EXPECT_FALSE(make(static_cast<int64_t>(plain.size()) - 1, crc, 1 << 20).first) << "too small";
    EXPECT_FALSE(make(static_cast<int64_t>(plain.size()), crc ^ 1, 1 << 20).first) << "CRC";
    // 2 to the power of 40 bytes is far above the limit of 1 MiB passed here, so the size must be
    // turned down before memory is asked for.
    EXPECT_FALSE(make(static_cast<int64_t>(1) << 40, crc, 1 << 20).first) << "not allocated";
}

TEST(Rhino3dmArchive, WideStringsBecomeUtf8) {
    const std::u16string text = u"Ebauche \u00e9\u00fc \u2192 \U0001F600";
    // The size is counted in UTF-16 units, so the last character counts as two. Its surrogate pair
    // has to be joined into one code point before it becomes the 4 bytes F0 9F 98 80.
    const std::string utf8 = Utf16ToUtf8(reinterpret_cast<const uint16_t*>(text.data()), text.size());
    EXPECT_EQ(utf8, "Ebauche \xC3\xA9\xC3\xBC \xE2\x86\x92 \xF0\x9F\x98\x80");
    const uint16_t lone[] = {'a', 0xD800, 'b'};
    // A surrogate without its partner becomes U+FFFD, EF BF BD in UTF-8, and the text after it is
    // kept. The expected literal is split because b is a hexadecimal digit and would be taken into
    // the escape before it.
    EXPECT_EQ(Utf16ToUtf8(lone, 3), "a\xEF\xBF\xBD" "b");
}

// ---- reading the model -------------------------------------------------------------------

TEST(Rhino3dmModelRead, ADamagedObjectEndsItsTableAndTheRestOfTheFileIsStillRead) {
    const std::string bytes = MakeFile(FileParts{}, [](Rhino3dmWriter& w) {
        for (int i = 0; i < 3; ++i)
            w.Object(kTypePoint, Attr{}, [&] { w.Point(i, 0, 0); });
    });
    Model model;
    ASSERT_EQ(Read(bytes, &model), 1);
    EXPECT_EQ(model.objects.size(), 3u);
    EXPECT_FALSE(model.corrupt);
    EXPECT_GT(model.fileLength, 0);

    // A byte of the second point's x: its data chunk's CRC no longer matches.
    const std::string id = UuidBytes(kPointClass);
    // Starting 16 bytes after the first hit skips that UUID, so this finds the one in the second
    // object.
    const size_t second = Find(bytes, id, Find(bytes, id) + 16);
    ASSERT_NE(second, std::string::npos);
    std::string damaged = bytes;
    // The offset counts 16 bytes of UUID, 4 of CRC, 12 of chunk header and 1 of version, then goes
    // to byte 3 of x. That byte is low in the mantissa: 1 becomes about 1.00000006, still a
    // sensible number, so only the CRC can tell that it is wrong.
    damaged[second + 16 + 4 + 12 + 1 + 3] ^= 0x10;   // past the CRC, the header, the version
    // The model of the first read is used again, so the count of 1 below also shows that reading
    // starts afresh rather than adding to the 3 objects already there. The third object is intact
    // but lies behind the damaged one in the same table, so it is lost too.
    ASSERT_EQ(Read(damaged, &model), 1);
    EXPECT_EQ(model.objects.size(), 1u);
    EXPECT_TRUE(model.corrupt);
    bool said = false;
    for (const std::string& w : model.warnings)
        said = said || w.find("Corrupt object found") != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_GT(model.fileLength, 0) << "the end mark after the object table is still read";
}

TEST(Rhino3dmModelRead, UnitsLayersAndUnknownClassesComeFromTheirTables) {
    FileParts parts;
    parts.units = 2;
    parts.layerNames = {u"Stra\u00dfe", u"Hidden"};
    parts.layerColours = {0x0000FF, 0x00FF00};
    parts.layerVisible = {true, false};
    const std::string bytes = MakeFile(parts, [](Rhino3dmWriter& w) {
        // The first value of Attr is the layer index, here the second layer. An object whose class
        // is not known must stay in the model with its attributes, as kind Unknown, so that the
        // import can still count it.
        w.Object(kTypeSubD, Attr{1, 0, 0, 0}, [&] {
            w.Class("01234567-89AB-CDEF-0123-456789ABCDEF", [&] { w.I32(5); });
        });
    });
    Model model;
    ASSERT_EQ(Read(bytes, &model), 1);
    EXPECT_EQ(model.settings.unitSystem, 2);
    ASSERT_EQ(model.layers.size(), 2u);
    EXPECT_EQ(model.layers[0].name, "Stra\xC3\x9F" "e");
    EXPECT_EQ(model.layers[0].colour, 0x0000FFu);
    EXPECT_FALSE(model.layers[1].visible);
    ASSERT_EQ(model.objects.size(), 1u);
    EXPECT_EQ(model.objects[0].geometry->kind, ClassKind::Unknown);
    EXPECT_EQ(model.objects[0].attributes.layerIndex, 1);
}

// The factor is metres per unit divided by 0.0254. Unit 14 gives 0.1 / 0.0254, about 3.937. Unit 0
// and the unknown number 99 fall back to 1, which leaves coordinates as they are.
TEST(Rhino3dmModelRead, TheUnitSystemGivesTheFactorToInches) {
    struct Case {
        int32_t unit;
        double factor;
    };
    for (const Case& c : {Case{0, 1.0}, Case{8, 1.0}, Case{2, 1 / 25.4}, Case{3, 1 / 2.54},
                          Case{4, 1 / 0.0254}, Case{9, 12.0}, Case{1, 1e-6 / 0.0254},
                          Case{19, 36.0}, Case{14, 0.1 / 0.0254}, Case{99, 1.0}}) {
        Settings s;
        s.unitSystem = c.unit;
        // The tolerance is relative, because the factors run from about 0.00004 to 39; a fixed one
        // would say little about the smallest.
        EXPECT_NEAR(UnitScaleToInches(s), c.factor, 1e-12 * c.factor) << c.unit;
    }
    Settings custom;
    custom.unitSystem = 11;
    // Unit 11 takes its size from the file: 0.0762 metres per unit gives 3 inches.
    custom.metersPerCustomUnit = 0.0254 * 3;
    EXPECT_NEAR(UnitScaleToInches(custom), 3.0, 1e-12);
    // A size below 0 would mirror the model, so it counts as no scaling.
    custom.metersPerCustomUnit = -1;
    EXPECT_EQ(UnitScaleToInches(custom), 1.0);
}

// Tries each shorter copy of a small file and each single damaged byte after the start. The return
// value is ignored on purpose, as both reading and refusing are right; what counts is that the
// reader comes back and never finds more objects than were written. The time grows with the square
// of the file size, so the file should stay small.
TEST(Rhino3dmModelRead, EveryCutOrDamagedCopyOfAFileIsReadOrRefusedCleanly) {
    FileParts parts;
    parts.layerNames = {u"A", u"B"};
    const std::string bytes = MakeFile(parts, [](Rhino3dmWriter& w) {
        w.Object(kTypePoint, Attr{}, [&] { w.Point(1, 2, 3); });
        w.Object(kTypeCurve, Attr{1, 1, 0xFF, 2}, [&] {
            w.PolyCurve(2, [&] {
                w.Line(0, 0, 0, 1, 0, 0);
                w.NurbsCurve(2, false, {0, 1}, {1, 0, 0, 2, 0, 0});
            });
        });
        w.Object(kTypeSurface, Attr{}, [&] {
            w.NurbsSurface(2, 2, 2, 2, false, {0, 1}, {0, 1},
                           {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0});
        });
    });
    Model model;
    // The undamaged file must give its 3 objects first, otherwise the loops below would be testing
    // a file that was refused early.
    ASSERT_EQ(Read(bytes, &model), 1);
    ASSERT_EQ(model.objects.size(), 3u);
    for (size_t n = 0; n < bytes.size(); ++n) {
        Model cut;
        Read(bytes.substr(0, n), &cut);
        EXPECT_LE(cut.objects.size(), 3u);
    }
    // The first 32 bytes are the 24 characters of the file's title and the 8 of the version. The
    // XOR with 0xA5 changes the byte whatever its value was.
    for (size_t i = 32; i < bytes.size(); ++i) {
        std::string damaged = bytes;
        damaged[i] = static_cast<char>(damaged[i] ^ 0xA5);
        Model m;
        Read(damaged, &m);
        EXPECT_LE(m.objects.size(), 3u) << i;
    }
}

// ---- the import --------------------------------------------------------------------------

class Rhino3dmImportTest : public GeiTest {
protected:
    // The base class sets up first and tears down last, so the view is put in place and taken away
    // while the base's things exist.
    void SetUp() override {
        GeiTest::SetUp();
        MSGBOX_Reset();
        view_.viewMin = Pt3D(-10, -10, -10);
        view_.viewMax = Pt3D(10, 10, 10);
        savedView_ = gCurrentView;
        gCurrentView = &view_;
    }
    void TearDown() override {
        // view_ is a member of the fixture; leaving gCurrentView on it would give the next test a
        // pointer to a destroyed object.
        gCurrentView = savedView_;
        GeiTest::TearDown();
    }

    std::string Write(const char* name, const std::string& bytes) {
        const std::string path = dir_.file(name);
        // EXPECT and not ASSERT, since ASSERT returns without a value and can only be used in
        // functions returning void. A test writing the same name twice replaces the file.
        EXPECT_TRUE(zdtest::WriteFileBytes(path, bytes));
        return path;
    }
    int16_t Import(const std::string& path, Rhino3dmOptions options = {}) {
        return Rhino3dm_Import(FileSpec(path.c_str()), options);
    }
    // Collects entities in list order, of one type or, with 0, of any type. Those marked deleted
    // are left out, so an undo can be checked without knowing whether it removes entities or only
    // marks them. The tests rely on the order being that of the objects in the file.
    static std::vector<EntData*> Entities(int32_t type = 0) {
        std::vector<EntData*> out;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (!e->entity->IsDeleted(255) && (type == 0 || e->entity->IsType(type)))
                out.push_back(e->entity);
        return out;
    }
    static std::string LayerOf(EntData* e) {
        // Starts as an empty string and the result code is not looked at, so a failed lookup shows
        // up as a wrong name in the caller's comparison.
        char name[256] = {};
        ImpResult r = 0;
        ImpGetLayerName(&r, e, name, sizeof name);
        return name;
    }
    static RGB8 PenOf(EntData* e) {
        RGB8 c;
        ImpResult r = 0;
        ImpGetPenColor(&r, e, &c);
        return c;
    }
    static Pt3D PointOf(EntData* e, int32_t i = 0) {
        Pt3D p;
        e->GetPts(&p, i);
        return p;
    }
    static std::string Dumped() { return zdtest::ReadFileBytes(Rhino3dm_DumpPath()); }

    zdtest::TempDir dir_;
    ViewClass view_;
    ViewClass* savedView_ = nullptr;
};

TEST_F(Rhino3dmImportTest, ANurbsCurveKeepsItsControlPointsAndItsShape) {
    const std::vector<double> knots = {0, 0, 0, 1.5, 3, 3, 3};
    // The points are homogeneous: the third is (2, -1, 1) with weight 2, written as 4, -2, 2, 2. A
    // reader that forgets to divide, or multiplies once more, gives another point and another
    // shape.
    const std::vector<H> cv = {H{0, 0, 0, 1}, H{1, 2, 0, 1}, H{2 * 2, -1 * 2, 1 * 2, 2},
                               H{4, 1, 0, 1}, H{5, 0, 2, 1}};
    std::vector<double> flat;
    for (const H& h : cv)
        flat.insert(flat.end(), h.begin(), h.end());
    const std::string path = Write("curve.3dm", MakeFile(FileParts{}, [&](Rhino3dmWriter& w) {
        w.Object(kTypeCurve, Attr{}, [&] { w.NurbsCurve(4, true, knots, flat); });
    }));
    ASSERT_EQ(Import(path), 1);
    const auto curves = Entities(QEN_ACURVE);
    ASSERT_EQ(curves.size(), 1u);
    auto* curve = static_cast<ACurveClass*>(curves[0]);
    EXPECT_EQ(curve->IsSubType(255), 20);
    ASSERT_EQ(curve->GetNumPts(), 5);
    for (int i = 0; i < 5; ++i)
        ExpectNear(PointOf(curve, i), Euclid(cv[static_cast<size_t>(i)]));
    for (int s = 0; s <= 20; ++s) {
        // The kernel runs its curve from 0 to 1 while the file's knots run from 0 to 3, hence 3.0
        // * t for the reference. Step 10 falls on the inner knot 1.5.
        const double t = s / 20.0;
        Pt3D p;
        ASSERT_EQ(GEI_CurvePointAt(curve, t, &p, nullptr), 1);
        ExpectNear(p, Euclid(DeBoor(4, knots, cv, 3.0 * t)));
    }
    EXPECT_EQ(Rhino3dm_LastImport().skipped.curves, 0);
}

TEST_F(Rhino3dmImportTest, ACurveUnsmoothInItsParameterIsRebuiltByArcLengthWithinTolerance) {
    // A double knot where the tangent keeps its direction but not its length: the kernel's check
    // finds the edge continuous but not smooth in its parameter.
    const std::vector<double> knots = {0, 0, 1, 1, 2, 2};
    // The double knot at 1 puts the curve through the third point. The derivative is (2, 0, 0)
    // just before it and (4, 0, 0) just after, so the direction holds and the speed doubles.
    const std::vector<H> cv = {H{0, 1, 0, 1}, H{1, 0, 0, 1}, H{2, 0, 0, 1}, H{4, 0, 0, 1},
                               H{5, 1, 0, 1}};
    std::vector<double> flat;
    // The curve is written as not rational, with three coordinates per point and no weight.
    for (const H& h : cv)
        flat.insert(flat.end(), {h[0], h[1], h[2]});
    const std::string path = Write("kinked.3dm", MakeFile(FileParts{}, [&](Rhino3dmWriter& w) {
        w.Object(kTypeCurve, Attr{}, [&] { w.NurbsCurve(3, false, knots, flat); });
    }));
    ASSERT_EQ(Import(path), 1);
    const auto curves = Entities(QEN_ACURVE);
    ASSERT_EQ(curves.size(), 1u);
    char text[256] = {};
    EXPECT_LE(GEI_CheckEdgeText(curves[0], text, sizeof text), 6) << text;
    EXPECT_EQ(curves[0]->IsSubType(255), 20);
    for (int s = 0; s <= 40; ++s) {
        // Takes 41 points over the domain 0 to 2, with step 20 on the double knot. Rebuilding by
        // arc length changes which parameter belongs to which point, so the comparison is by the
        // nearest point on the new curve and not at equal parameters.
        const Pt3D onFile = Euclid(DeBoor(3, knots, cv, 2.0 * s / 40));
        Pt3D nearest, tangent;
        double t = 0;
        ASSERT_TRUE(GEI_ClosestPointOnEdge(curves[0], onFile, &nearest, &tangent, &t));
        EXPECT_LE((nearest - onFile).Length(), 0.005) << s;
    }
    // The ends stay where they were.
    Pt3D start, end;
    ASSERT_EQ(GEI_CurvePointAt(curves[0], 0.0, &start, nullptr), 1);
    ASSERT_EQ(GEI_CurvePointAt(curves[0], 1.0, &end, nullptr), 1);
    ExpectNear(start, Pt3D(0, 1, 0), 1e-6);
    ExpectNear(end, Pt3D(5, 1, 0), 1e-6);
}

TEST_F(Rhino3dmImportTest, CurvesTheImportCannotTakeAreCountedAndPolyCurvesCountTheirSegments) {
    // A weight of 0 is read as 1; 10,000 control points are too many; a poly curve of a line,
    // an arc and a NURBS segment gives two curves and one skipped.
    std::vector<double> many;
    std::vector<double> manyKnots;
    // An order 2 curve has as many knots in the file as points, 10,000 of each, so the knot count
    // is right and only the size is a reason to refuse it.
    for (int i = 0; i < 10000; ++i) {
        many.insert(many.end(), {double(i), 0, 0});
        manyKnots.push_back(i);
    }
    const std::string path = Write("curves.3dm", MakeFile(FileParts{}, [&](Rhino3dmWriter& w) {
        w.Object(kTypeCurve, Attr{}, [&] {
            w.NurbsCurve(2, true, {0, 1}, {2, 0, 0, 0, 3, 3, 0, 1});
        });
        w.Object(kTypeCurve, Attr{}, [&] { w.NurbsCurve(2, false, manyKnots, many); });
        w.Object(kTypeCurve, Attr{}, [&] {
            w.PolyCurve(3, [&] {
                w.Line(0, 0, 0, 1, 0, 0);
                w.Arc();
                w.NurbsCurve(2, false, {0, 1}, {1, 0, 0, 2, 1, 0});
            });
        });
    }));
    ASSERT_EQ(Import(path), 1);
    const auto lines = Entities(QEN_LINE);
    const auto curves = Entities(QEN_ACURVE);
    ASSERT_EQ(lines.size(), 1u);
    // One of the two comes from the curve with the weight 0, the other from the NURBS segment of
    // the poly curve; the line segment became a line entity.
    ASSERT_EQ(curves.size(), 2u);
    ExpectNear(PointOf(curves[0], 0), Pt3D(2, 0, 0));   // weight 0 read as 1
    ExpectNear(PointOf(curves[0], 1), Pt3D(3, 3, 0));
    // The curve with 10,000 points and the arc segment. A poly curve is counted by its segments,
    // not as one object.
    EXPECT_EQ(Rhino3dm_LastImport().skipped.curves, 2);
    EXPECT_EQ(MessageBox_Count(), 1);
    // The number is set to the right in four places, as in the summary tests below.
    EXPECT_EQ(MessageBox_LastText(), FILE_MessageText(4538) + ":\t\t   2");
    EXPECT_EQ(MessageBox_LastTitle(), FILE_MessageText(746));
}

TEST_F(Rhino3dmImportTest, LinesAndPointsAreScaledFromTheFileUnitToInches) {
    // length is what 25.4 file units measure in inches: 1 for unit 2, 25.4 / 0.0254 = 1000 for
    // unit 4, and 304.8 for unit 9. Unit 0 leaves the number as it is.
    struct Case {
        int32_t units;
        double length;
    };
    for (const Case& c : {Case{2, 1.0}, Case{4, 1000.0}, Case{9, 25.4 * 12}, Case{8, 25.4},
                          Case{0, 25.4}}) {
        SCOPED_TRACE(c.units);
        // An import adds to the open document, so without this the counts of 1 below would fail
        // from the second case on.
        DocEntities()->Clear(true);
        FileParts parts;
        parts.units = c.units;
        const std::string path = Write("units.3dm", MakeFile(parts, [](Rhino3dmWriter& w) {
            w.Object(kTypeCurve, Attr{}, [&] { w.Line(0, 0, 0, 25.4, 0, 0); });
            w.Object(kTypePoint, Attr{}, [&] { w.Point(25.4, 50.8, 0); });
        }));
        ASSERT_EQ(Import(path), 1);
        const auto lines = Entities(QEN_LINE);
        const auto points = Entities(QEN_POINT);
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(points.size(), 1u);
        const double f = c.length / 25.4;
        ExpectNear(PointOf(lines[0], 1), Pt3D(c.length, 0, 0), 1e-9 * c.length);
        ExpectNear(PointOf(points[0]), Pt3D(25.4 * f, 50.8 * f, 0), 1e-9 * c.length);
    }
}

TEST_F(Rhino3dmImportTest, AttributesGiveLayerColourAndModeInBothForms) {
    // Versions 4 and 50 store the object attributes in different forms; the same objects must give
    // the same result from both.
    for (int32_t version : {4, 50}) {
        SCOPED_TRACE(version);
        DocEntities()->Clear(true);
        FileParts parts;
        parts.version = version;
        parts.layerNames = {u"Red", u"Green"};
        parts.layerColours = {0x0000FF, 0x00FF00};
        const std::string path = Write("attributes.3dm", MakeFile(parts, [](Rhino3dmWriter& w) {
            // Attr holds layer index, colour source, colour and mode. Source 0 takes the layer's
            // colour, source 1 the object's own, and source 2 comes out black here. Mode 1 hides
            // the object and mode 2 locks it.
            w.Object(kTypePoint, Attr{1, 0, 0x123456, 0}, [&] { w.Point(0, 0, 0); });
            w.Object(kTypePoint, Attr{0, 1, 0x123456, 1}, [&] { w.Point(1, 0, 0); });
            w.Object(kTypePoint, Attr{1, 2, 0x123456, 2}, [&] { w.Point(2, 0, 0); });
            w.Object(kTypePoint, Attr{7, 0, 0x123456, 0}, [&] { w.Point(3, 0, 0); });
        }));
        ASSERT_EQ(Import(path), 1);
        const auto points = Entities(QEN_POINT);
        ASSERT_EQ(points.size(), 4u);
        struct Expect {
            const char* layer;
            uint8_t r, g, b;
            uint8_t shown, locked;
        };
        // The first object has a colour of its own but shows the green of its layer, because its
        // source is 0. The last one names layer 7 of a file with two layers, so it goes to the
        // layer Model and is black.
        const Expect expect[4] = {{"Green", 0, 255, 0, 1, 0},
                                  {"Red", 0x56, 0x34, 0x12, 0, 0},
                                  {"Green", 0, 0, 0, 1, 1},
                                  {"Model", 0, 0, 0, 1, 0}};
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(LayerOf(points[i]), expect[i].layer);
            const RGB8 pen = PenOf(points[i]);
            EXPECT_EQ(pen.red, expect[i].r);
            EXPECT_EQ(pen.green, expect[i].g);
            EXPECT_EQ(pen.blue, expect[i].b);
            EXPECT_EQ(points[i]->Header.shown, expect[i].shown);
            EXPECT_EQ(points[i]->Header.locked, expect[i].locked);
        }
    }
}

// Rendering attributes (item 5, a chunk of their own) before the colour items: the items after
// them still give colour, colour source and mode.
TEST_F(Rhino3dmImportTest, ItemsAfterTheRenderingAttributesAreStillRead) {
    FileParts parts;
    parts.version = 60;
    parts.layerNames = {u"Red"};
    parts.layerColours = {0x0000FF};
    // Layer colour and object colour differ, and the mode is hidden, so a reader that loses its
    // place after the rendering chunk shows itself: the pen would be red or the object shown.
    Attr a{0, 1, 0x00FF00, 1};
    a.renderingChunk = true;
    const std::string path = Write("rendering.3dm", MakeFile(parts, [&](Rhino3dmWriter& w) {
        w.Object(kTypePoint, a, [&] { w.Point(0, 0, 0); });
    }));
    ASSERT_EQ(Import(path), 1);
    const auto points = Entities(QEN_POINT);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(PenOf(points[0]).green, 255) << "coloured by the object";
    EXPECT_EQ(points[0]->Header.shown, 0) << "the mode after the rendering chunk";
}

TEST_F(Rhino3dmImportTest, LayersAreMadeShownOrHiddenAndLockedAndExistingOnesAreLeftAlone) {
    // This layer exists before the import, visible and not locked, while the file has it hidden
    // and locked. What the document already has must win.
    DocLayers()->AddLayer("Kept", 0);
    const uint16_t kept = static_cast<uint16_t>(DocLayers()->FindLayer("Kept"));
    FileParts parts;
    parts.layerNames = {u"Open", u"Hidden", u"Locked", u"Kept", u"\u00c9tage"};
    parts.layerVisible = {true, false, true, false, true};
    parts.layerLocked = {false, true, true, true, false};
    const std::string path = Write("layers.3dm", MakeFile(parts, [](Rhino3dmWriter&) {}));
    ASSERT_EQ(Import(path), 1);
    LayerClass* layers = DocLayers();
    struct Expect {
        const char* name;
        bool visible, locked;
    };
    // Hidden is also locked in the file but arrives unlocked: a layer that is not visible gets no
    // lock. Locked is visible and keeps its lock.
    for (const Expect& e : {Expect{"Open", true, false}, Expect{"Hidden", false, false},
                            Expect{"Locked", true, true}, Expect{"Kept", true, false},
                            Expect{"\xC3\x89tage", true, false}}) {
        SCOPED_TRACE(e.name);
        const int32_t n = layers->FindLayer(e.name);
        ASSERT_GE(n, 0);
        EXPECT_EQ(layers->IsVisible(static_cast<uint16_t>(n)), e.visible);
        EXPECT_EQ(layers->IsLocked(static_cast<uint16_t>(n)), e.locked);
    }
    // The same index as before shows that no second layer of that name was made and that the
    // import did not shift the existing ones.
    EXPECT_EQ(layers->FindLayer("Kept"), kept);
    EXPECT_EQ(MessageBox_Count(), 0);
}

TEST_F(Rhino3dmImportTest, AFileWithoutALayerTableStillImportsItsObjects) {
    FileParts parts;
    parts.withLayers = false;
    const std::string path = Write("nolayers.3dm", MakeFile(parts, [](Rhino3dmWriter& w) {
        // Layer index 3 has nothing to refer to here, so the object must fall back to the layer
        // Model and not be dropped.
        w.Object(kTypePoint, Attr{3, 0, 0, 0}, [&] { w.Point(1, 1, 1); });
    }));
    ASSERT_EQ(Import(path), 1);
    const auto points = Entities(QEN_POINT);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(LayerOf(points[0]), "Model");
}

TEST_F(Rhino3dmImportTest, AnUntrimmedNurbsSurfaceBecomesASplineSurfaceOfTheSameShape) {
    const int nu = 4, nv = 3;
    // The knots are in the short form in both directions: 4 + 3 - 2 = 5 in u and 3 + 3 - 2 = 4 in
    // v. The different point counts and domains make a mix-up of u and v visible.
    const std::vector<double> ku = {0, 0, 1, 2, 2}, kv = {0, 0, 5, 5};
    std::vector<double> flat;
    std::vector<std::vector<H>> rows(nu);
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            // One inner point gets weight 2, so the surface is truly rational. Its coordinates are
            // multiplied by the weight, as the file stores them: (10, 10, 0) is written as 20, 20,
            // 0, 2.
            const double w = (i == 1 && j == 1) ? 2.0 : 1.0;
            const H h = {i * 10.0 * w, j * 10.0 * w, ((i + j) % 2 ? 4.0 : 0.0) * w, w};
            rows[static_cast<size_t>(i)].push_back(h);
            // The points go out with v running fastest, in the same order in which rows is filled.
            flat.insert(flat.end(), h.begin(), h.end());
        }
    FileParts parts;
    parts.layerNames = {u"Skin"};
    const std::string path = Write("surface.3dm", MakeFile(parts, [&](Rhino3dmWriter& w) {
        w.Object(kTypeSurface, Attr{}, [&] { w.NurbsSurface(3, 3, nu, nv, true, ku, kv, flat); });
    }));
    ASSERT_EQ(Import(path), 1);
    const auto surfaces = Entities(QEN_ASURFACE);
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(surfaces[0]->IsSubType(255), ASURF_KIND_SPLINE_DATA);
    EXPECT_EQ(LayerOf(surfaces[0]), "Skin");
    const KernelRef face = KernelFaceAt(GEI_GetEntity(surfaces[0]), 1);
    for (double u : {0.0, 0.3, 1.0, 1.7, 2.0})
        for (double v : {0.0, 1.2, 2.5, 5.0}) {
            SCOPED_TRACE(std::to_string(u) + " " + std::to_string(v));
            // Evaluates in two steps: each row of points is reduced to one point at v, and these
            // points form the control points of a curve in u. They stay homogeneous until the end,
            // as dividing in between would lose the weights.
            std::vector<H> column;
            for (const auto& row : rows)
                column.push_back(DeBoor(3, kv, row, v));
            Pt3D p, n;
            // The same u and v are used for the face and for the reference, so this also checks
            // that the face keeps the file's domains, 0 to 2 and 0 to 5. The u value 1.0 lies on
            // the inner knot.
            ASSERT_TRUE(KernelEvalFaceAt(face, u, v, false, &p, &n));
            ExpectNear(p, Euclid(DeBoor(3, ku, column, u)));
        }
    EXPECT_EQ(Rhino3dm_LastImport().skipped.surfaces, 0);
}

TEST_F(Rhino3dmImportTest, TheDumpHoldsOnlyTheLastImportAndUnreadableFilesSayWhyOnce) {
    // A file that cannot be opened: the dump has its line and the empty headings, no summary,
    // one message.
    ASSERT_EQ(Import(dir_.file("missing.3dm")), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_NE(MessageBox_LastText().find("not a readable 3DM file"), std::string::npos)
        << MessageBox_LastText();
    std::string dump = Dumped();
    // rfind with position 0 only tests whether the dump starts with this text.
    EXPECT_EQ(dump.rfind("FILE: " + dir_.file("missing.3dm") + "\n", 0), 0u) << dump;
    for (const char* heading : {"Model summary:", "Material table:", "Layer table:",
                                "Light table:", "Group table:", "Object table:"})
        EXPECT_NE(dump.find(std::string("  ") + heading + "\n"), std::string::npos) << heading;
    EXPECT_NE(dump.find("  Object table:\n\n"), std::string::npos) << "nothing under it";

    // Not a 3DM file at all.
    MSGBOX_Reset();
    ASSERT_EQ(Import(Write("text.3dm", "just some words, not a model")), 0);
    EXPECT_EQ(MessageBox_Count(), 1);

    // A file without objects: no summary and no message.
    MSGBOX_Reset();
    ASSERT_EQ(Import(Write("empty.3dm", MakeFile(FileParts{}, [](Rhino3dmWriter&) {}))), 1);
    EXPECT_EQ(MessageBox_Count(), 0);
    EXPECT_NE(Dumped().find("  Object table:\n\n"), std::string::npos);

    // Two in a row: the second's dump only, its counters from 0.
    const std::string arcs = Write("arcs.3dm", MakeFile(FileParts{}, [](Rhino3dmWriter& w) {
        w.Object(kTypeCurve, Attr{}, [&] { w.Arc(); });
    }));
    ASSERT_EQ(Import(arcs), 1);
    // This skipped arc is here to be forgotten: after the next import the counter must be 0 again.
    EXPECT_EQ(Rhino3dm_LastImport().skipped.curves, 1);
    const std::string points = Write("points.3dm", MakeFile(FileParts{}, [](Rhino3dmWriter& w) {
        w.Object(kTypePoint, Attr{}, [&] { w.Point(1.5, 2, 3); });
    }));
    MSGBOX_Reset();
    // The dump's numbers do not follow the process locale.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // The German locale writes 1.5 as 1,5. Where it is not installed, setlocale changes nothing
    // and the import runs under the locale it had.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const int16_t read = Import(points);
    // Put back before the first ASSERT after the import, so a failure cannot leave the locale
    // changed for later tests.
    std::setlocale(LC_NUMERIC, before.c_str());
    ASSERT_EQ(read, 1);
    EXPECT_EQ(Rhino3dm_LastImport().skipped.curves, 0);
    EXPECT_EQ(MessageBox_Count(), 0);
    dump = Dumped();
    EXPECT_EQ(dump.find("arcs.3dm"), std::string::npos);
    EXPECT_NE(dump.find("ON_Point"), std::string::npos);
    EXPECT_NE(dump.find("point = 1.5, 2, 3\n"), std::string::npos) << dump;
}

TEST_F(Rhino3dmImportTest, ADamagedFileImportsWhatCouldBeReadAndSaysSo) {
    std::string bytes = MakeFile(FileParts{}, [](Rhino3dmWriter& w) {
        w.Object(kTypePoint, Attr{}, [&] { w.Point(1, 0, 0); });
        w.Object(kTypePoint, Attr{}, [&] { w.Point(2, 0, 0); });
    });
    const std::string id = UuidBytes(kPointClass);
    const size_t second = bytes.find(id, bytes.find(id) + 16);
    // The same byte of x as in the model test above, here in a point with x = 2. The change is
    // tiny, and the import must leave the point out rather than take the altered value.
    bytes[second + 16 + 4 + 12 + 1 + 3] ^= 0x10;
    ASSERT_EQ(Import(Write("damaged.3dm", bytes)), 1);
    EXPECT_EQ(Entities(QEN_POINT).size(), 1u);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_NE(MessageBox_LastText().find("damaged"), std::string::npos) << MessageBox_LastText();
}

TEST(Rhino3dmSummary, LinesFollowTheCounterOrderAndOnlyTheCurveLineStartsTheText) {
    Rhino3dmSkipCounts meshes;
    meshes.meshes = 3;
    // The lines other than that for curves bring their own line break in front, so a text without
    // skipped curves starts with an empty line.
    EXPECT_EQ(Rhino3dm_SummaryText(meshes), "\n" + FILE_MessageText(4543) + ":\t   3");
    Rhino3dmSkipCounts all;
    all.curves = 1;
    all.points = 12;
    all.other = 1234;
    // Numbers take at least four places: 1 has three spaces before it, 12 has two, and 1234 fills
    // the field. Counters at 0 give no line.
    EXPECT_EQ(Rhino3dm_SummaryText(all), FILE_MessageText(4538) + ":\t\t   1\n" +
                                             FILE_MessageText(4541) + ":\t  12\n" +
                                             FILE_MessageText(745) + ":\t1234");
    EXPECT_EQ(Rhino3dm_SummaryText(Rhino3dmSkipCounts{}), "");
}

// The arguments are order, point count and knots. Both forms are accepted: 4 + 3 - 2 = 5 knots,
// which get their first and last value repeated, and the full 7, which stay as they are.
TEST(Rhino3dmKnots, KnotVectorsAreMadeFullOrRefused) {
    std::vector<double> k = {0, 0, 1, 2, 2};
    ASSERT_TRUE(Rhino3dm_FitKnots(3, 4, &k));
    EXPECT_EQ(k, (std::vector<double>{0, 0, 0, 1, 2, 2, 2}));
    ASSERT_TRUE(Rhino3dm_FitKnots(3, 4, &k)) << "the full form is kept";
    EXPECT_EQ(k.size(), 7u);
    std::vector<double> wrong = {0, 1, 2};
    EXPECT_FALSE(Rhino3dm_FitKnots(3, 4, &wrong));
    // Three knots would be the right short form for order 3 with 2 points, so only the point count
    // can refuse this one.
    EXPECT_FALSE(Rhino3dm_FitKnots(3, 2, &wrong)) << "fewer points than the order";
}

// ---- the filter --------------------------------------------------------------------------

TEST_F(Rhino3dmImportTest, TheFilterImportsIntoTheOpenDocumentInOneUndoStep) {
    const std::string path = Write("model.3dm", MakeFile(FileParts{}, [](Rhino3dmWriter& w) {
        w.Object(kTypePoint, Attr{}, [&] { w.Point(1, 2, 3); });
        w.Object(kTypeCurve, Attr{}, [&] { w.Line(0, 0, 0, 1, 1, 1); });
    }));
    // Works without an owner and an option page, so the import must not depend on either.
    qenRhinoFilterC filter(nullptr, nullptr, "*.3DM");
    EXPECT_EQ(filter.GetTypeId(), 46);
    EXPECT_EQ(filter.CanExport(), 0);
    filter.mergeOrSelection = 0;   // not asked to merge: the import still merges
    const int32_t undoBefore = DocUndo()->CountUndo();
    const FileSpec spec(path.c_str());
    ASSERT_EQ(filter.Import(&spec), 1);
    EXPECT_EQ(Entities().size(), 2u);
    // Two objects came in but the count rises by 1, so a single undo has to take both away.
    EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1);
    DocUndo()->PerformUndo(0);
    EXPECT_TRUE(Entities().empty());
    // Without a file the question is asked for the format's type; Cancel imports nothing and
    // opens no undo step.
    struct Cancelling : FilterFileQuestion {
        bool AskOpenFile(FileSpec*, int16_t type) override {
            asked = type;
            return false;
        }
        int16_t asked = 0;
    } question;
    // question lives on this test's stack. The previous one is put back right after the import,
    // before any check, so nothing keeps a pointer to it.
    FilterFileQuestion* before = FILTER_InstallFileQuestion(&question);
    const int32_t undoAfter = DocUndo()->CountUndo();
    EXPECT_EQ(filter.Import(nullptr), 0);
    FILTER_InstallFileQuestion(before);
    EXPECT_EQ(question.asked, 46);
    EXPECT_EQ(DocUndo()->CountUndo(), undoAfter);
    // An unreadable file still answers 1: the import ran and said why.
    MSGBOX_Reset();
    const FileSpec missing(dir_.file("missing.3dm").c_str());
    // Rhino3dm_Import returns 0 for such a file, as tested above; the filter's 1 does not mean
    // that anything was imported.
    EXPECT_EQ(filter.Import(&missing), 1);
    EXPECT_EQ(MessageBox_Count(), 1);
}

TEST_F(Rhino3dmImportTest, TheFilterShowsItsOptionsKeepsThemAndShowsNoneForExport) {
    zdtest::RecordingOwner owner;
    zdtest::RecordingPage page(dir_.file("dialogs.ini"));
    {
        // The inner block closes the stream, so the settings are on disk before a filter reads
        // them.
        std::ofstream ini(dir_.file("dialogs.ini"));
        ini << "[*.3DM]\nCurveOption=2\nAutoHeal=5\n";
    }
    qenRhinoFilterC filter(&owner, &page, "*.3DM");
    EXPECT_EQ(filter.BuildOptionControls(0), 0) << "no export options";
    EXPECT_EQ(filter.HideOptionControls(), 0);
    EXPECT_TRUE(page.made.empty());
    ASSERT_EQ(filter.BuildOptionControls(1), 1);
    ASSERT_EQ(page.made.size(), 4u);
    EXPECT_EQ(page.made[0].kind, "group");
    EXPECT_EQ(page.made[1].id, 4600);
    EXPECT_EQ(page.made[2].id, 4601);
    EXPECT_EQ(page.made[3].id, 4602);
    // The value 2 is kept as it is although no button stands for it, so opening the options and
    // pressing OK does not change a setting the user never touched.
    EXPECT_FALSE(page.made[1].checked) << "CurveOption 2 checks neither button";
    EXPECT_FALSE(page.made[2].checked);
    EXPECT_TRUE(page.made[3].checked) << "a non-zero AutoHeal reads as 1";
    EXPECT_EQ(filter.Options().autoHeal, 1);
    filter.OnOptionEvent(qenFileFilterC::kOkItem, qenFileFilterC::kPushReason);
    EXPECT_EQ(filter.Options().curveOption, 2) << "OK without a button checked keeps 2";

    // 4601 clicked, another filter chosen and this one again: 4601 is still checked.
    page.SetChecked(3, true);   // the page's handles count from 1
    filter.OnOptionEvent(4601, 0);
    EXPECT_EQ(filter.Options().curveOption, 1);
    EXPECT_EQ(filter.HideOptionControls(), 1);
    // Hiding keeps the controls on the page, which is why building them again below shows the same
    // four instead of adding more.
    for (const auto& m : page.made)
        EXPECT_FALSE(m.shown);
    ASSERT_EQ(filter.BuildOptionControls(1), 1);
    EXPECT_EQ(page.made.size(), 4u) << "made once";
    EXPECT_TRUE(page.made[2].checked);
    EXPECT_FALSE(page.made[1].checked);
    // Handle 4 is made[3], the box 4602 for AutoHeal.
    page.SetChecked(4, false);
    filter.OnOptionEvent(4602, 0);
    filter.SaveSettings();
    // A new filter on the same page has nothing in memory from the first, so the values checked
    // below must have come through the saved settings.
    qenRhinoFilterC again(&owner, &page, "*.3DM");
    again.LoadSettings();
    EXPECT_EQ(again.Options().curveOption, 1);
    EXPECT_EQ(again.Options().autoHeal, 0);
}

TEST(Rhino3dmFilterLists, BothListsMakeTheRhinoFilter) {
    zdtest::RecordingOwner owner;
    for (FilterListKind list : {FilterListKind::ByFormat, FilterListKind::ByApplication}) {
        // Without this flag a list with no row of type 46 would pass, as the loop would check
        // nothing.
        bool found = false;
        for (const FilterRow& row : FILTER_Rows(list)) {
            if (row.typeId != 46)
                continue;
            found = true;
            auto filter = FILTER_MakeFilter(row, &owner, nullptr);
            // ASSERT, since the next line goes through the pointer.
            ASSERT_NE(filter, nullptr);
            EXPECT_NE(dynamic_cast<qenRhinoFilterC*>(filter.get()), nullptr);
        }
        EXPECT_TRUE(found);
    }
}

}  // namespace

namespace {

TEST(Rhino3dmRoadFixture, TheShippedFixtureIsThisModel) {
    // The roads import tests/fixtures/rhino3dm/road.3dm and box_mesh.3dm; ZD_WRITE_3DM_FIXTURE
    // writes them anew.
    const std::string bytes = zdtest::Rhino3dmRoadModel();
    // The comparison is byte for byte, so the writer must give the same bytes on each run, and a
    // change to the writer or the model shows here until the fixture is written anew.
    const std::string shipped = zdtest::FixturePath("rhino3dm/road.3dm");
    // Only whether the variable is set counts, not its value. The file is written before the
    // comparison, so a run with it set compares the fixture with what it has just written.
    if (std::getenv("ZD_WRITE_3DM_FIXTURE")) {
        ASSERT_TRUE(zdtest::WriteFileBytes(shipped, bytes));
    }
    EXPECT_EQ(zdtest::ReadFileBytes(shipped), bytes);
    const std::string boxMesh = zdtest::Rhino3dmBoxMeshModel();
    const std::string shippedBoxMesh = zdtest::FixturePath("rhino3dm/box_mesh.3dm");
    if (std::getenv("ZD_WRITE_3DM_FIXTURE")) {
        ASSERT_TRUE(zdtest::WriteFileBytes(shippedBoxMesh, boxMesh));
    }
    EXPECT_EQ(zdtest::ReadFileBytes(shippedBoxMesh), boxMesh);
}

}  // namespace
