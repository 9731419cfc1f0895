// The facet cache: filling and reuse of faces, lookups, flattening, the unshared copy, record
// renumbering and the stored records in binary (against a hand-made fixture) and ASCII form.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/memory.h"
#include "common/test_support.h"
#include "document/stream/document_stream.h"
#include "facets/facet_cache.h"

namespace {

DPt3D P(float x, float y, float z) {
    return DPt3D(x, y, z);
}

// One face with n vertices at (i, 0, 0) and normals (0, 0, i).
void AddFace(FaceListClass& cache, int32_t id, int32_t n) {
    // The counts are room to start with, not limits: other tests begin a face with zeros and then
    // add vertices. An id already in the cache is emptied and filled again, which lets a test call
    // this twice for one face.
    cache.BeginFace(id, n, n, 1);
    for (int32_t i = 0; i < n; ++i) {
        cache.AddVertexXYZ(id, i, 0, 0);
        // The z of the normal is the vertex's index, so a checked corner shows which normal it was
        // given.
        const DPt3D normal = P(0, 0, static_cast<float>(i));
        cache.AddNormal(id, &normal);
    }
}

// Every facet corner as drawn: its position, then its normal.
using Corner = std::array<float, 6>;

Corner CornerOf(const DPt3D& p, const DPt3D& n) {
    return {p.x, p.y, p.z, n.x, n.y, n.z};
}

// Corners are compared instead of index lists, so two faces that number their vertices differently
// but draw the same triangles in the same order come out equal. Floats are compared exactly, which
// suits values that are only copied or stored.
std::vector<Corner> CornersOf(const FaceRecord& face) {
    std::vector<Corner> out;
    for (int32_t i = 0; i < face.FacetCount(); ++i) {
        const FacetRec& f = face.Facets()[i];
        for (int32_t c = 0; c < 3; ++c)
            out.push_back(CornerOf(face.Vertices()[f.vertex[c]], face.Normals()[f.Normal(c)]));
    }
    return out;
}

// The bytes of int32 values as the binary record stores them (big-endian).
std::string Longs(std::initializer_list<int32_t> values) {
    // The cast to unsigned comes before the shift, so -1 gives FF FF FF FF; 258 gives 00 00 01 02.
    std::string out;
    for (int32_t v : values)
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> shift) & 0xFF));
    return out;
}

// A unit square as face `id`: vertex i with the normal (0, 0, i + 1).
void AddSquare(FaceListClass& cache, int32_t id) {
    cache.BeginFace(id, 4, 4, 2);
    const DPt3D square[4] = {P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0)};
    for (int32_t i = 0; i < 4; ++i) {
        cache.AddVertex(id, &square[i]);
        // Starting at 1 keeps each normal different from the zero normal and from the others.
        const DPt3D n = P(0, 0, static_cast<float>(i + 1));
        cache.AddNormal(id, &n);
    }
}

class FacetStreamTest : public ::testing::Test {
protected:
    // Runs body on a stream opened for writing and returns the bytes of the file. They are read
    // after the close, when the stream is done with the file. A stream that fails to open gives an
    // empty string; ASSERT cannot be used here, since it needs a function that returns nothing.
    std::string Write(uint8_t type, const std::function<void(DocumentStream*)>& body) {
        DocumentStream* s = STRM_OpenFile(type, STRM_MODE_WRITE, path_.c_str(), nullptr, 0);
        EXPECT_NE(s, nullptr);
        if (!s)
            return {};
        body(s);
        STRM_CloseFile(s, type);
        return zdtest::ReadFileBytes(path_);
    }
    // Stores the bytes at the same path and runs body on a stream that reads them. A failed ASSERT
    // leaves only this helper, not the test that called it, so body may not have run when the test
    // goes on.
    void Read(uint8_t type, const std::string& bytes, const std::function<void(DocumentStream*)>& body) {
        ASSERT_TRUE(zdtest::WriteFileBytes(path_, bytes));
        DocumentStream* s = STRM_OpenFile(type, STRM_MODE_READ, path_.c_str(), nullptr, 0);
        ASSERT_NE(s, nullptr);
        body(s);
        STRM_CloseFile(s, type);
    }

    // The cache of the fixture: face 7 with a triangle, then a bare record appended as face 1.
    static void FillFixtureCache(FaceListClass& cache) {
        cache.BeginFace(7, 3, 3, 1);
        cache.FindFace(7)->colour = RGB8(10, 20, 30);
        for (const DPt3D& v : {P(0, 0, 0), P(1, 0, 0), P(0, 1.5f, 0)})
            cache.AddVertex(7, &v);
        // The third normal points the other way, so a mix-up of normal indices 0 and 2 shows in
        // the corners.
        for (const DPt3D& n : {P(0, 0, 1), P(0, 0, 1), P(0, 0, -1)})
            cache.AddNormal(7, &n);
        cache.AddFacet(7, 0, 1, 2, -1);
        // The record is handed over and not deleted here. It gets its position, 1, as its id, and
        // its lists stay null, which covers the stored form of absent lists.
        ASSERT_TRUE(cache.AppendFaceRecord(new FaceRecord()));
    }

    // Declared before path_, whose initialiser uses it: members are initialised in the order of
    // their declaration.
    zdtest::TempDir dir_;
    std::string path_ = dir_.file("facets.zd");
};

} // namespace

TEST(FacetCache, BeginFaceReusesAnIdAndKeepsColourAndPlace) {
    FaceListClass cache;
    AddFace(cache, 10, 3);
    AddFace(cache, 20, 2);
    // A colour other than the one a new face has, so that keeping it can be told from setting it
    // afresh.
    cache.FindFace(10)->colour = RGB8(1, 2, 3);
    EXPECT_TRUE(cache.AddFacet(10, 0, 1, 2, -1));

    // Beginning a face again empties its three lists, but its record stays at index 0 with its
    // colour.
    cache.BeginFace(10, 0, 0, 0);
    int32_t index = -1;
    const FaceRecord* again = cache.FindFace(10, &index);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(cache.GetFaceCount(), 2);
    EXPECT_EQ(again->colour.red, 1);
    EXPECT_EQ(cache.GetVertexCount(10), 0);
    EXPECT_EQ(cache.GetNormalCount(10), 0);
    EXPECT_EQ(cache.GetFacetCount(10), 0);
    EXPECT_EQ(cache.GetVertices(10), nullptr);  // a face without vertices

    cache.BeginFace(30, 0, 0, 0);  // a new id goes to the end
    EXPECT_EQ(cache.GetFaceId(2), 30);
    EXPECT_EQ(cache.FindFace(30)->colour.green, 255);
}

TEST(FacetCache, AddressingMissingFacesAndIndices) {
    FaceListClass cache;
    AddFace(cache, 5, 2);
    const DPt3D p = P(1, 1, 1);
    // A face id that no record has: nothing changes.
    EXPECT_EQ(cache.AddVertex(6, &p), 0);
    EXPECT_EQ(cache.AddNormal(6, &p), 0);
    EXPECT_FALSE(cache.AddFacet(6, 0, 1, 2, -1));
    // A null vertex also answers 0. Since 0 is the index of a face's first vertex too, the result
    // alone does not tell whether anything was added; the count below does.
    EXPECT_EQ(cache.AddVertex(5, nullptr), 0);
    EXPECT_EQ(cache.GetVertexCount(5), 2);
    EXPECT_EQ(cache.AddVertex(5, &p), 2);  // index within the face

    struct Case {
        int32_t index;
        int32_t id;
        int32_t vertices;
    };
    // Index 0 is the one face, with its two vertices and the one just added. Index 1 equals the
    // face count and is already outside, as are -1 and 1000: these give the id -1, no vertices and
    // a null pointer.
    const Case cases[] = {{0, 5, 3}, {1, -1, 0}, {-1, -1, 0}, {1000, -1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(cache.GetFaceId(c.index), c.id) << c.index;
        EXPECT_EQ(cache.GetVertexCountAt(c.index), c.vertices) << c.index;
        EXPECT_EQ(cache.GetVerticesAt(c.index) != nullptr, c.vertices > 0) << c.index;
        // The facet view tests as false both for a face without facets and for an index outside
        // the list.
        EXPECT_FALSE(cache.GetFacetsAt(c.index)) << c.index;
    }
    EXPECT_EQ(cache.GetVertexCount(99), 0);
    EXPECT_EQ(cache.GetNormals(99), nullptr);
}

TEST(FacetCache, AQuadrilateralIsKeptAsTwoTrianglesInItsWinding) {
    struct Case {
        const char* name;
        int32_t corners[4];
        std::vector<std::array<int32_t, 3>> triangles;
    };
    // A quadrilateral a, b, c, d is cut along a-c into (a, b, c) and (c, d, a), which run round
    // the same way: 3, 2, 1, 0 gives (3, 2, 1) and (1, 0, 3). A fourth corner of -1 means a
    // triangle; -2 stores nothing.
    const Case cases[] = {
        {"triangle", {0, 1, 2, -1}, {{0, 1, 2}}},
        {"quadrilateral", {0, 1, 2, 3}, {{0, 1, 2}, {2, 3, 0}}},
        {"quadrilateral turned", {3, 2, 1, 0}, {{3, 2, 1}, {1, 0, 3}}},
        {"quadrilateral with a negative corner", {0, 1, 2, -2}, {}},
    };
    for (const Case& c : cases) {
        FaceListClass cache;
        AddSquare(cache, 1);
        // True even for the negative corner, where no facet is added, so the facet count has to be
        // checked separately.
        EXPECT_TRUE(cache.AddFacet(1, c.corners[0], c.corners[1], c.corners[2], c.corners[3]))
            << c.name;
        ASSERT_EQ(cache.GetFacetCount(1), static_cast<int32_t>(c.triangles.size())) << c.name;
        for (size_t t = 0; t < c.triangles.size(); ++t)
            for (int32_t k = 0; k < 3; ++k)
                EXPECT_EQ(cache.GetFacets(1)[t].vertex[k], c.triangles[t][k]) << c.name;
    }
}

TEST(FacetCache, FlattenOffsetsLaterFacesAndMarksEveryFacetATriangle) {
    FaceListClass cache;
    AddFace(cache, 1, 3);
    cache.AddFacet(1, 0, 1, 2, -1);
    // The second face has more normals than vertices, so the third face's vertices and normals
    // start at different offsets.
    cache.BeginFace(2, 0, 0, 0);
    for (int32_t i = 0; i < 4; ++i)
        cache.AddVertexXYZ(2, 10 + i, 0, 0);
    for (int32_t i = 0; i < 6; ++i) {
        const DPt3D n = P(1, 0, 0);
        cache.AddNormal(2, &n);
    }
    cache.AddFacet(2, 0, 1, 2, 3);  // two triangles
    cache.AddFacet(2, 3, 2, 1, -1);
    AddFace(cache, 3, 1);
    cache.AddFacet(3, 0, 0, 0, -1);

    int32_t nv = -1, nf = -1, nn = -1;
    // The totals are 3 + 4 + 1 = 8 vertices, 1 + 2 + 1 + 1 = 5 facets with the quadrilateral
    // counted as two, and 3 + 6 + 1 = 10 normals.
    cache.Flatten(&nv, &nf, &nn);  // counts only
    EXPECT_EQ(nv, 8);
    EXPECT_EQ(nf, 5);
    EXPECT_EQ(nn, 10);
    cache.Flatten(&nv, nullptr, &nn);  // nothing without every count

    DPt3D* v = nullptr;
    DPt3D* n = nullptr;
    MeshFace* f = nullptr;
    cache.Flatten(&nv, &nf, &nn, &v, &n, &f);
    ASSERT_NE(f, nullptr);
    EXPECT_FLOAT_EQ(v[3].x, 10.0f);
    // Face 2 starts at 3 in both arrays, so its (2, 3, 0) becomes (5, 6, 3). Face 3 starts at
    // vertex 3 + 4 = 7 but at normal 3 + 6 = 9, which a single shared offset would get wrong. The
    // fourth corner is -1 throughout.
    const MeshFace expected[] = {{{0, 1, 2, -1}, {0, 1, 2, -1}},
                                 {{3, 4, 5, -1}, {3, 4, 5, -1}},
                                 {{5, 6, 3, -1}, {5, 6, 3, -1}},
                                 {{6, 5, 4, -1}, {6, 5, 4, -1}},
                                 {{7, 7, 7, -1}, {9, 9, 9, -1}}};
    for (int32_t i = 0; i < 5; ++i)
        for (int32_t c = 0; c < 4; ++c) {
            EXPECT_EQ(f[i].vertex[c], expected[i].vertex[c]) << i << "," << c;
            EXPECT_EQ(f[i].normal[c], expected[i].normal[c]) << i << "," << c;
        }
    // The per-face lists are not touched.
    EXPECT_EQ(cache.GetFacets(2)[0].vertex[0], 0);

    // Arrays that cannot be had: nothing is handed out and the totals read 0.
    MemSetFailAfter(1);
    cache.Flatten(&nv, &nf, &nn, &v, &n, &f);
    // Switched off again before the checks, so that only the one flattening meets the failure.
    MemSetFailAfter(-1);
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(n, nullptr);
    EXPECT_EQ(f, nullptr);
    // The counts are cleared along with the pointers, so a loop that runs to nf does not touch a
    // null array.
    EXPECT_EQ(nv + nf + nn, 0);
    cache.Flatten(&nv, &nf, &nn, &v, &n, &f);  // and the next flattening works again
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f[4].normal[0], 9);
}

TEST(FacetCache, UnsharedCopyOfAQuadAndATriangle) {
    FaceListClass cache;
    // Room for one facet is asked for, yet the quadrilateral below needs two, so the list has to
    // grow.
    cache.BeginFace(4, 4, 4, 1);
    for (int32_t i = 0; i < 4; ++i) {
        cache.AddVertexXYZ(4, i, 0, 0);
        const DPt3D n = P(0, 0, static_cast<float>(i));
        cache.AddNormal(4, &n);
    }
    cache.AddFacet(4, 0, 1, 2, 3);
    AddFace(cache, 9, 3);
    cache.AddFacet(9, 0, 1, 2, -1);

    FaceListClass* copy = cache.MakeUnsharedCopy();
    ASSERT_NE(copy, nullptr);
    // Both faces are merged into a single face with id 0. Each corner of the three triangles gets
    // a vertex and a normal of its own, 3 * 3 = 9.
    EXPECT_EQ(copy->GetFaceCount(), 1);
    EXPECT_EQ(copy->GetFaceId(0), 0);
    EXPECT_EQ(copy->GetVertexCount(0), 9);
    EXPECT_EQ(copy->GetNormalCount(0), 9);
    ASSERT_EQ(copy->GetFacetCount(0), 3);
    // The quadrilateral's triangles (0, 1, 2) and (2, 3, 0) are stored last corner first at 0-2
    // and 3-5, the triangle's corners 2, 1, 0 at 6-8.
    const DPt3D* v = copy->GetVertices(0);
    const DPt3D* n = copy->GetNormals(0);
    // One row serves both checks, because in the source vertex i has x = i and its normal z = i.
    const float cornerX[] = {2, 1, 0, 0, 3, 2, 2, 1, 0};
    for (int32_t i = 0; i < 9; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, cornerX[i]) << i;
        EXPECT_FLOAT_EQ(n[i].z, cornerX[i]) << i;
    }
    const FacetView f = copy->GetFacets(0);
    // The corners are stored last first and each facet also numbers its positions backwards, so
    // the two reversals cancel out: {2, 1, 0} reads x = 0, 1, 2, the winding of the source.
    const FacetRec expected[] = {{{2, 1, 0}}, {{5, 4, 3}}, {{8, 7, 6}}};
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t c = 0; c < 3; ++c)
            EXPECT_EQ(f[i].vertex[c], expected[i].vertex[c]);
    EXPECT_EQ(cache.GetFaceCount(), 2);  // the source is unchanged
    // The copy belongs to the caller.
    delete copy;
}

TEST(FacetCache, CopyIsDeepAndAppendRenumbersByPosition) {
    FaceListClass cache;
    AddFace(cache, 40, 2);
    auto* record = new FaceRecord();
    // This id does not survive the append: the record is renumbered to its position, 1.
    record->faceId = 77;
    ASSERT_TRUE(cache.AppendFaceRecord(record));
    EXPECT_EQ(cache.GetFaceId(1), 1);
    EXPECT_EQ(cache.GetVertexCountAt(1), 0);

    FaceListClass* copy = FaceListClass::FaceListClassCopy(cache);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetFaceCount(), 2);
    EXPECT_NE(copy->GetVertices(40), cache.GetVertices(40));
    // Adding to the copy must leave the source at two vertices. That, with the different pointers
    // above, shows that the lists are not shared.
    copy->AddVertexXYZ(40, 9, 9, 9);
    EXPECT_EQ(cache.GetVertexCount(40), 2);
    EXPECT_EQ(copy->FindFace(1)->vertices, nullptr);  // a bare record stays bare
    delete copy;

    cache.ClearFaces();
    EXPECT_EQ(cache.GetFaceCount(), 0);
}

TEST_F(FacetStreamTest, BinaryFormMatchesTheFixtureAndReadsBack) {
    FaceListClass cache;
    FillFixtureCache(cache);
    const std::string bytes =
        Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) { EXPECT_TRUE(cache.Write(s, STRM_BINARY_DOCUMENT)); });
    const std::string fixture = zdtest::ReadFileBytes(zdtest::FixturePath("solids/facet_cache.bin"));
    ASSERT_FALSE(fixture.empty());
    // Comparing whole files pins every offset and byte order of the binary form; the tests below
    // that patch bytes at fixed places rely on this.
    EXPECT_EQ(bytes, fixture);
    // The names that frame records in the ASCII form do not occur in the binary one.
    EXPECT_EQ(bytes.find("PerFaceInfo"), std::string::npos);

    FaceListClass back;
    // The hand-made fixture is read, not the bytes just written, so a mistake made alike in
    // writing and reading cannot cancel out.
    Read(STRM_BINARY_DOCUMENT, fixture, [&](DocumentStream* s) { EXPECT_TRUE(back.Read(s, STRM_BINARY_DOCUMENT)); });
    ASSERT_EQ(back.GetFaceCount(), 2);
    EXPECT_EQ(back.GetFaceId(0), 7);
    EXPECT_EQ(back.FindFace(7)->colour.blue, 30);
    EXPECT_FLOAT_EQ(back.GetVertices(7)[2].y, 1.5f);
    EXPECT_FLOAT_EQ(back.GetNormals(7)[2].z, -1.0f);
    ASSERT_EQ(back.GetFacetCount(7), 1);
    EXPECT_EQ(back.GetFacets(7)[0].vertex[2], 2);
    EXPECT_EQ(back.FindFace(1)->vertices, nullptr);
    EXPECT_EQ(back.FindFace(1)->facets, nullptr);
}

TEST_F(FacetStreamTest, AsciiFormFramesListFacesAndColoursAndReadsBack) {
    FaceListClass cache;
    FillFixtureCache(cache);
    const std::string text =
        Write(STRM_ASCII_DOCUMENT, [&](DocumentStream* s) { cache.Write(s, STRM_ASCII_DOCUMENT); });
    // Counts the places where a word occurs; the search goes on one character after each hit.
    auto count = [&](const std::string& word) {
        size_t n = 0;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            ++n;
        return n;
    };
    // One frame for the list, then a PerFaceInfo and a colour for each of the two faces, the bare
    // one included.
    EXPECT_EQ(count("FaceListClass"), 1u);
    EXPECT_EQ(count("PerFaceInfo"), 2u);
    EXPECT_EQ(count("RGB8"), 2u);
    // A comma anywhere would fail this, whether a decimal comma or a separator, so the ASCII form
    // may not use commas at all.
    EXPECT_EQ(text.find(','), std::string::npos);  // numbers are locale-free

    FaceListClass back;
    Read(STRM_ASCII_DOCUMENT, text, [&](DocumentStream* s) { EXPECT_TRUE(back.Read(s, STRM_ASCII_DOCUMENT)); });
    ASSERT_EQ(back.GetFaceCount(), 2);
    EXPECT_FLOAT_EQ(back.GetVertices(7)[2].y, 1.5f);
    ASSERT_EQ(back.GetFacetCount(7), 1);
    EXPECT_EQ(back.GetFacets(7)[0].vertex[2], 2);
}

TEST_F(FacetStreamTest, EmptyAndAbsentListsAndTheReservedWord) {
    const std::string fixture = zdtest::ReadFileBytes(zdtest::FixturePath("solids/facet_cache.bin"));
    // The offsets below depend on this layout: 10 bytes ahead of the first face, 141 for face 7
    // and 25 for the bare face make 176.
    ASSERT_EQ(fixture.size(), 176u);
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        int32_t faces;
    };
    std::string reserved = fixture;
    // The offset is 34: 10 bytes ahead of the face, its version (2), id (4), colour (3) and 12
    // more bytes, then the last byte of the big-endian word.
    reserved[10 + 2 + 4 + 3 + 12 + 3] = '\x5A';  // face 7's reserved presence word, low byte
    std::string badVersion = fixture;
    // The version is a big-endian 16-bit number, so byte 1 is its low half.
    badVersion[1] = 2;
    std::string badFaceVersion = fixture;
    badFaceVersion[10 + 141 + 1] = 9;  // the second face record's version
    // A failed read keeps the faces that were read whole before the failure. With a bad second
    // record face 7 stays, so one face is left; a cut at byte 60 falls inside face 7's vertices
    // and leaves none. Explicit lengths are given because the byte strings contain zeros, at which
    // a plain C string would end.
    const Case cases[] = {
        {"no record list", std::string("\x00\x01\x00\x00\x00\x00", 6), true, 0},
        {"empty list", std::string("\x00\x01\x00\x00\x00\x01\x00\x00\x00\x00", 10), true, 0},
        {"reserved word ignored", reserved, true, 2},
        {"list version 2", badVersion, false, 0},
        {"second face version 9", badFaceVersion, false, 1},
        {"truncated", fixture.substr(0, 60), false, 0},
    };
    for (const Case& c : cases) {
        FaceListClass cache;
        Read(STRM_BINARY_DOCUMENT, c.bytes, [&](DocumentStream* s) {
            EXPECT_EQ(cache.Read(s, STRM_BINARY_DOCUMENT), c.ok) << c.name;
        });
        EXPECT_EQ(cache.GetFaceCount(), c.faces) << c.name;
    }
}

TEST_F(FacetStreamTest, OversizedCountsAreRefusedBeforeAllocating) {
    // Face count, then a vertex count far beyond any real face: both refused outright (an
    // allocation of that size would abort under the address sanitizer).
    const std::string hugeFaces("\x00\x01\x00\x00\x00\x01\x7F\xFF\xFF\xFF", 10);
    std::string hugeVertices = zdtest::ReadFileBytes(zdtest::FixturePath("solids/facet_cache.bin"));
    ASSERT_EQ(hugeVertices.size(), 176u);
    // This is offset 35, the word right after the reserved one. Replacing four bytes with four
    // leaves the rest of the record in its place.
    const size_t vertexCount = 10 + 2 + 4 + 3 + 16;
    hugeVertices.replace(vertexCount, 4, std::string("\x7F\xFF\xFF\xF0", 4));
    // A count within the limit but with the data missing stops at the end of the stream.
    std::string shortData = hugeVertices;
    // 0x00100000 is 1,048,576 vertices, while only 137 bytes follow the count in the file.
    shortData.replace(vertexCount, 4, std::string("\x00\x10\x00\x00", 4));
    for (const std::string& bytes : {hugeFaces, hugeVertices, shortData}) {
        FaceListClass cache;
        Read(STRM_BINARY_DOCUMENT, bytes, [&](DocumentStream* s) {
            EXPECT_FALSE(cache.Read(s, STRM_BINARY_DOCUMENT));
        });
        // A face whose lists could not be read is not left behind half filled.
        EXPECT_EQ(cache.GetFaceCount(), 0);
    }
}

TEST(FacetCache, AFaceWithItsOwnNormalIndicesIsSplitIntoPairs) {
    const DPt3D square[4] = {P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0)};
    const DPt3D normals[4] = {P(0, 0, 1), P(1, 0, 0), P(0, 1, 0), P(0, 0, -1)};
    const DPt3D zero = P(0, 0, 0);
    // Each case gives facets with separate vertex and normal indices and what the face must hold
    // afterwards, where one index serves both the vertex and its normal.
    struct Case {
        const char* name;
        std::vector<MeshFace> facets;
        int32_t vertices;  // in the face afterwards (every vertex keeps its index, used or not)
        std::vector<Corner> corners;
    };
    // The expected corner of vertex v with normal n; a negative n stands for the zero normal given
    // when a normal index is out of range.
    const auto C = [&](int v, int n) { return CornerOf(square[v], n < 0 ? zero : normals[n]); };
    // The first normal used with a vertex stays at the vertex's own index, and each further one
    // adds a pair at the end. In the flat-shaded case vertices 0 and 2 meet normals 0 and 1, so 4
    // + 2 = 6. In the case of repeated pairs vertices 1 and 2 meet normals 3 and 2, again 6,
    // although five triangle corners use a pair that already exists or repeat one.
    const Case cases[] = {
        {"indices alike: kept as given, a quadrilateral as two triangles",
         {{{0, 1, 2, 3}, {0, 1, 2, 3}}}, 4, {C(0, 0), C(1, 1), C(2, 2), C(2, 2), C(3, 3), C(0, 0)}},
        {"a quadrilateral with its own normals", {{{0, 1, 2, 3}, {3, 3, 3, 3}}}, 4,
         {C(0, 3), C(1, 3), C(2, 3), C(2, 3), C(3, 3), C(0, 3)}},
        // One normal a triangle, as a flat-shaded mesh has: the two shared corners are split.
        {"flat shaded", {{{0, 1, 2, -1}, {0, 0, 0, -1}}, {{0, 2, 3, -1}, {1, 1, 1, -1}}}, 6,
         {C(0, 0), C(1, 0), C(2, 0), C(0, 1), C(2, 1), C(3, 1)}},
        {"a pair used twice is made once",
         {{{0, 1, 2, -1}, {3, 3, 3, -1}}, {{2, 1, 0, -1}, {2, 2, 3, -1}},
          {{0, 2, 1, -1}, {3, 2, 2, -1}}},
         6, {C(0, 3), C(1, 3), C(2, 3), C(2, 2), C(1, 2), C(0, 3), C(0, 3), C(2, 2), C(1, 2)}},
        {"a vertex out of range drops its facet",
         {{{0, 1, 9, -1}, {0, 0, 0, -1}}, {{3, 2, 1, -1}, {1, 2, 3, -1}}}, 4,
         {C(3, 1), C(2, 2), C(1, 3)}},
        {"a normal out of range gives a zero normal", {{{0, 1, 2, -1}, {0, 7, 0, -1}}}, 4,
         {C(0, 0), C(1, -1), C(2, 0)}},
    };
    for (const Case& c : cases) {
        FaceRecord face;
        ASSERT_TRUE(FACET_SetFaceFromPairs(&face, square, 4, normals, 4, c.facets.data(),
                                           static_cast<int32_t>(c.facets.size())))
            << c.name;
        EXPECT_EQ(face.VertexCount(), c.vertices) << c.name;
        // There are as many normals as vertices, which is what lets a facet store one index a
        // corner.
        EXPECT_EQ(face.NormalCount(), c.vertices) << c.name;
        EXPECT_EQ(CornersOf(face), c.corners) << c.name;
    }
}

TEST_F(FacetStreamTest, ARecordWithItsOwnNormalIndicesReadsBackWithTheSameCorners) {
    // The fixture's triangle written by an earlier build with normal indices 2, 2, 0 instead
    // of 0, 1, 2 (the four indices big-endian at bytes 135-150).
    std::string old = zdtest::ReadFileBytes(zdtest::FixturePath("solids/facet_cache.bin"));
    ASSERT_EQ(old.size(), 176u);
    // Twelve bytes replace the first three normal indices; the fourth, -1, stays and still marks a
    // triangle.
    old.replace(135, 12, std::string("\x00\x00\x00\x02\x00\x00\x00\x02\x00\x00\x00\x00", 12));
    FaceListClass cache;
    Read(STRM_BINARY_DOCUMENT, old, [&](DocumentStream* s) { EXPECT_TRUE(cache.Read(s, STRM_BINARY_DOCUMENT)); });
    ASSERT_EQ(cache.GetFaceCount(), 2);
    const FaceRecord* face = cache.FindFace(7);
    ASSERT_NE(face, nullptr);
    // Normal 2 of the fixture is (0, 0, -1) and normal 0 is (0, 0, 1), so the corners now get -1,
    // -1 and 1.
    const std::vector<Corner> expected = {CornerOf(P(0, 0, 0), P(0, 0, -1)),
                                          CornerOf(P(1, 0, 0), P(0, 0, -1)),
                                          CornerOf(P(0, 1.5f, 0), P(0, 0, 1))};
    EXPECT_EQ(CornersOf(*face), expected);
    EXPECT_EQ(face->colour.blue, 30);

    // Written again, it keeps that picture, now with the normal indices of its vertices.
    const std::string again =
        Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) { EXPECT_TRUE(cache.Write(s, STRM_BINARY_DOCUMENT)); });
    // A facet is stored as four vertex indices at 119-134, then four normal indices at 135-150.
    // The offsets still hold after the read because each vertex met one normal, so no pairs were
    // added and the record kept its size.
    EXPECT_EQ(again.substr(135, 16), again.substr(119, 16));
    FaceListClass back;
    Read(STRM_BINARY_DOCUMENT, again, [&](DocumentStream* s) { EXPECT_TRUE(back.Read(s, STRM_BINARY_DOCUMENT)); });
    ASSERT_NE(back.FindFace(7), nullptr);
    EXPECT_EQ(CornersOf(*back.FindFace(7)), expected);
}

TEST_F(FacetStreamTest, AStoredQuadrilateralReadsAsTwoTrianglesAndIsWrittenBackAsThem) {
    // A square face stored with the triangle (0, 1, 2); its stored facet then turned into the
    // quadrilateral (0, 1, 2, 3) the record has room for, with the normal indices of its
    // vertices or with normal indices of its own.
    FaceListClass cache;
    AddSquare(cache, 3);
    cache.AddFacet(3, 0, 1, 2, -1);
    const std::string written =
        Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) { EXPECT_TRUE(cache.Write(s, STRM_BINARY_DOCUMENT)); });
    // The search pattern is the facet count 1, four vertex indices and four normal indices: 9 * 4
    // = 36 bytes.
    const std::string triangle = Longs({1, 0, 1, 2, -1, 0, 1, 2, -1});  // count, then the facet
    const size_t at = written.find(triangle);
    ASSERT_NE(at, std::string::npos);
    // The pattern must occur just once, or the replacement below could change some other part of
    // the record.
    ASSERT_EQ(written.find(triangle, at + 1), std::string::npos);

    // What the same square written as its two triangles gives.
    FaceListClass halves;
    AddSquare(halves, 3);
    halves.AddFacet(3, 0, 1, 2, -1);
    // The second half starts at corner 2, as a split quadrilateral's does. Any other rotation of
    // the corners would draw the same but differ in bytes.
    halves.AddFacet(3, 2, 3, 0, -1);
    const std::string twoTriangles =
        Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) { EXPECT_TRUE(halves.Write(s, STRM_BINARY_DOCUMENT)); });

    const DPt3D square[4] = {P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0)};
    const auto C = [&](int v, float nz) { return CornerOf(square[v], P(0, 0, nz)); };
    struct Case {
        const char* name;
        std::string facet;
        std::vector<Corner> corners;
        bool writtenAsTheHalves;
    };
    // With the indices of its vertices, corner i keeps the normal z = i + 1. With 3, 3, 3, 3 all
    // four corners take normal 3, whose z is 4. That picture differs from the two halves, so its
    // bytes are not compared with theirs.
    const Case cases[] = {
        {"normals of its vertices", Longs({1, 0, 1, 2, 3, 0, 1, 2, 3}),
         {C(0, 1), C(1, 2), C(2, 3), C(2, 3), C(3, 4), C(0, 1)}, true},
        {"normals of its own", Longs({1, 0, 1, 2, 3, 3, 3, 3, 3}),
         {C(0, 4), C(1, 4), C(2, 4), C(2, 4), C(3, 4), C(0, 4)}, false},
    };
    for (const Case& c : cases) {
        std::string stored = written;
        // The new facet is as long as the old one, so nothing after it moves. The stored count
        // stays 1 although two triangles are read.
        stored.replace(at, c.facet.size(), c.facet);
        FaceListClass read;
        Read(STRM_BINARY_DOCUMENT, stored, [&](DocumentStream* s) { EXPECT_TRUE(read.Read(s, STRM_BINARY_DOCUMENT)); });
        ASSERT_NE(read.FindFace(3), nullptr) << c.name;
        EXPECT_EQ(read.GetFacetCount(3), 2) << c.name;
        EXPECT_EQ(CornersOf(*read.FindFace(3)), c.corners) << c.name;

        const std::string again =
            Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) { EXPECT_TRUE(read.Write(s, STRM_BINARY_DOCUMENT)); });
        if (c.writtenAsTheHalves) {
            EXPECT_EQ(again, twoTriangles) << c.name;
        }
        FaceListClass back;
        Read(STRM_BINARY_DOCUMENT, again, [&](DocumentStream* s) { EXPECT_TRUE(back.Read(s, STRM_BINARY_DOCUMENT)); });
        // Both cases go through a second write and read, which must keep the corners even where
        // the bytes differ from the halves.
        ASSERT_NE(back.FindFace(3), nullptr) << c.name;
        EXPECT_EQ(CornersOf(*back.FindFace(3)), c.corners) << c.name;
    }
}

namespace {

using Triangle = std::array<int32_t, 3>;

FacetRec Facet(const Triangle& t) {
    FacetRec f;
    for (int32_t c = 0; c < 3; ++c)
        f.vertex[c] = t[c];
    return f;
}

// The triangles as the view answers them one by one; its visit of one width answers the same.
std::vector<Triangle> TrianglesOf(const FacetView& view) {
    std::vector<Triangle> out, visited;
    for (int32_t i = 0; i < view.Count(); ++i) {
        const FacetRec f = view[i];
        out.push_back({f.vertex[0], f.vertex[1], f.vertex[2]});
    }
    // The visitor gets the facets in the type of their width, so it has to be a generic lambda.
    // The pointer it receives is tested before use.
    view.Visit([&](const auto& typed) {
        for (int32_t i = 0; typed && i < view.Count(); ++i) {
            const FacetRec f = typed[i];
            visited.push_back({f.vertex[0], f.vertex[1], f.vertex[2]});
        }
    });
    // A mismatch between the two ways of reading is reported here, and the caller still gets the
    // one-by-one result.
    EXPECT_EQ(out, visited);
    return out;
}

// Copies the flattened facets into a vector, so that the results of two caches can be held side by
// side. A flattening that hands out no facet array gives an empty vector.
std::vector<MeshFace> FlatFacets(FaceListClass& cache) {
    int32_t nv = 0, nf = 0, nn = 0;
    DPt3D* v = nullptr;
    DPt3D* n = nullptr;
    MeshFace* f = nullptr;
    cache.Flatten(&nv, &nf, &nn, &v, &n, &f);
    return f ? std::vector<MeshFace>(f, f + nf) : std::vector<MeshFace>();
}

} // namespace

TEST_F(FacetStreamTest, NarrowAndWideFacetsReadWriteAndCopyAlike) {
    // A face keeps 16-bit indices while every index fits them, 32-bit ones from the first that
    // does not. Each case fills face 1 (vertex i at (i, 0, 0), normal (0, 0, i)), then adds
    // more vertices and triangles to it.
    struct Case {
        const char* name;
        int32_t vertices;
        std::vector<Triangle> first;
        bool wideAfterFirst;
        int32_t laterVertices;
        std::vector<Triangle> later;
        bool wide;
    };
    // The largest 16-bit index is 65,535. A face of 65,536 vertices ends exactly there and stays
    // narrow; a facet that uses index 65,536 makes it wide. So does -1, which has no 16-bit form
    // and must come back as -1.
    const Case cases[] = {
        {"a small face", 4, {{0, 1, 2}, {2, 3, 0}}, false, 0, {}, false},
        {"65,536 vertices", 65536, {{0, 65535, 1}, {65535, 65534, 0}}, false, 0, {}, false},
        {"65,537 vertices", 65537, {{0, 65536, 1}, {2, 1, 0}}, true, 0, {}, true},
        {"widened by a vertex after its facets", 65536, {{0, 65535, 1}, {1, 2, 3}}, false, 1,
         {{65536, 0, 65535}, {3, 2, 1}}, true},
        {"an index outside the face, kept as given", 3, {{0, 1, 2}}, false, 0,
         {{0, 1, -1}, {2, 1, 0}}, true},
    };
    for (const Case& c : cases) {
        FaceListClass cache;
        AddFace(cache, 1, c.vertices);
        for (const Triangle& t : c.first)
            ASSERT_TRUE(cache.AddFacet(1, t[0], t[1], t[2], -1)) << c.name;
        EXPECT_EQ(cache.FindFace(1)->FacetsAreWide(), c.wideAfterFirst) << c.name;
        // Vertices and normals are added in two loops but in the same order and number, so that
        // they pair up again.
        for (int32_t i = 0; i < c.laterVertices; ++i)
            cache.AddVertexXYZ(1, c.vertices + i, 0, 0);
        for (int32_t i = 0; i < c.laterVertices; ++i) {
            const DPt3D normal = P(0, 0, static_cast<float>(c.vertices + i));
            cache.AddNormal(1, &normal);
        }
        for (const Triangle& t : c.later)
            ASSERT_TRUE(cache.AddFacet(1, t[0], t[1], t[2], -1)) << c.name;
        std::vector<Triangle> all = c.first;
        all.insert(all.end(), c.later.begin(), c.later.end());
        // Taken after the last change to the cache, so it refers to the finished face.
        const FaceRecord& face = *cache.FindFace(1);
        EXPECT_EQ(face.FacetsAreWide(), c.wide) << c.name;
        EXPECT_EQ(TrianglesOf(face.Facets()), all) << c.name;

        // The same triangles appended a batch at a time (into a face holding every vertex from
        // its start): the same width and triangles.
        FaceListClass batched;
        AddFace(batched, 1, c.vertices + c.laterVertices);
        FaceRecord& batchedFace = *batched.FindFace(1);
        // Where a case has no later triangles the second batch is empty, and appending none must
        // still succeed.
        for (const std::vector<Triangle>* batch : {&c.first, &c.later}) {
            std::vector<FacetRec> recs;
            for (const Triangle& t : *batch)
                recs.push_back(Facet(t));
            ASSERT_TRUE(batchedFace.AppendFacets(recs.data(), static_cast<int32_t>(recs.size()))) << c.name;
        }
        EXPECT_EQ(batchedFace.FacetsAreWide(), c.wide) << c.name;
        EXPECT_EQ(TrianglesOf(batchedFace.Facets()), all) << c.name;

        // The same triangles in a face kept wide from its start: both are written alike, byte
        // for byte, and flatten alike.
        FaceListClass wide;
        AddFace(wide, 1, c.vertices + c.laterVertices);
        // Index 1 << 20 = 1,048,576 does not fit 16 bits and makes the face wide from its first
        // facet, whatever the case.
        ASSERT_TRUE(wide.AddFacet(1, 0, 0, 1 << 20, -1));
        FaceRecord& wideFace = *wide.FindFace(1);
        // Overwriting that facet with the first real triangle does not make the face narrow again,
        // as the check of the width below confirms.
        ASSERT_TRUE(wideFace.SetFacet(0, Facet(all[0]))) << c.name;
        for (size_t i = 1; i < all.size(); ++i)
            ASSERT_TRUE(wideFace.AppendFacet(Facet(all[i]))) << c.name;
        ASSERT_TRUE(wideFace.FacetsAreWide()) << c.name;
        ASSERT_EQ(TrianglesOf(wideFace.Facets()), all) << c.name;
        const auto stored = [&](const FaceListClass& from) {
            return Write(STRM_BINARY_DOCUMENT,
                         [&](DocumentStream* s) { EXPECT_TRUE(from.Write(s, STRM_BINARY_DOCUMENT)); });
        };
        const std::string bytes = stored(cache);
        EXPECT_TRUE(bytes == stored(wide)) << c.name;  // (megabytes: not printed)
        const std::vector<MeshFace> flat = FlatFacets(cache), flatWide = FlatFacets(wide);
        ASSERT_EQ(flat.size(), all.size()) << c.name;
        // The flattened form has one layout for both widths, so the arrays can be compared as raw
        // bytes.
        EXPECT_EQ(std::memcmp(flat.data(), flatWide.data(), flat.size() * sizeof(MeshFace)), 0)
            << c.name;

        // A read of the stored cache and a copy answer the same triangles in the same width.
        FaceListClass back;
        Read(STRM_BINARY_DOCUMENT, bytes,
             [&](DocumentStream* s) { EXPECT_TRUE(back.Read(s, STRM_BINARY_DOCUMENT)); });
        ASSERT_NE(back.FindFace(1), nullptr) << c.name;
        EXPECT_EQ(TrianglesOf(back.GetFacets(1)), all) << c.name;
        // The narrow and the wide face gave the same bytes, so the file does not tell the width;
        // reading has to choose it from the indices themselves.
        EXPECT_EQ(back.FindFace(1)->FacetsAreWide(), c.wide) << c.name;
        // The copy is a new record owned here. Being separate, it can be reversed without changing
        // the cache's face.
        std::unique_ptr<FaceRecord> copy(FaceRecord::FaceRecordCopy(face));
        ASSERT_NE(copy, nullptr) << c.name;
        EXPECT_EQ(TrianglesOf(copy->Facets()), all) << c.name;
        EXPECT_EQ(copy->FacetsAreWide(), c.wide) << c.name;

        // Turned over: corners 0 and 2 swap in either width.
        copy->ReverseFacets();
        wideFace.ReverseFacets();
        // The expected result: (0, 1, 2) becomes (2, 1, 0), with the middle corner in place.
        std::vector<Triangle> reversed = all;
        for (Triangle& t : reversed)
            std::swap(t[0], t[2]);
        EXPECT_EQ(TrianglesOf(copy->Facets()), reversed) << c.name;
        EXPECT_EQ(TrianglesOf(wideFace.Facets()), reversed) << c.name;
    }

    // A wide face filled again as a small one is narrow again.
    FaceListClass cache;
    AddFace(cache, 1, 65537);
    ASSERT_TRUE(cache.AddFacet(1, 0, 65536, 1, -1));
    // The same id again, so the wide record is begun anew rather than joined by a second face.
    AddFace(cache, 1, 3);
    ASSERT_TRUE(cache.AddFacet(1, 0, 1, 2, -1));
    EXPECT_FALSE(cache.FindFace(1)->FacetsAreWide());
    EXPECT_EQ(TrianglesOf(cache.GetFacets(1)), (std::vector<Triangle>{{0, 1, 2}}));
}

TEST(FacetCache, PairsThatTakeAFacePast16BitIndicesKeepItsFacetsWide) {
    // 65,535 vertices; the second triangle's own normals make three more pairs, 65,535-65,537.
    std::vector<DPt3D> vertices;
    for (int32_t i = 0; i < 65535; ++i)
        vertices.push_back(P(static_cast<float>(i), 0, 0));
    const DPt3D normals[2] = {P(0, 0, 1), P(0, 0, -1)};
    // The first triangle's pairs take the places of vertices 0, 1 and 2. The second uses the same
    // vertices with normal 1, so its three pairs are appended at 65,535, 65,536 and 65,537. The
    // first of these still fits 16 bits, the other two do not.
    const MeshFace facets[2] = {{{0, 1, 2, -1}, {0, 0, 0, -1}}, {{0, 1, 2, -1}, {1, 1, 1, -1}}};
    FaceRecord face;
    ASSERT_TRUE(FACET_SetFaceFromPairs(&face, vertices.data(), 65535, normals, 2, facets, 2));
    EXPECT_EQ(face.VertexCount(), 65538);
    EXPECT_TRUE(face.FacetsAreWide());
    EXPECT_EQ(TrianglesOf(face.Facets()), (std::vector<Triangle>{{0, 1, 2}, {65535, 65536, 65537}}));
    // The last pair repeats vertex 2, whose x is 2, with the normal (0, 0, -1).
    EXPECT_EQ(face.Vertices()[65537].x, 2.0f);
    EXPECT_EQ(face.Normals()[65537].z, -1.0f);
}
