// The kernel surface entity: construction with the display defaults, its record in both stream
// forms (version by file format, the exact bytes of a version-1 record, round trips, compact
// files, damaged facets and bodies), undo of its own fields, turning over, names by kind and the
// spline record of its face.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_log_capture.h"
#include "base/istring.h"
#include "base/memory.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "facets/facet_cache.h"
#include "kernel/kernel_body.h"
#include "model/gei_acis_data.h"
#include "model/gei_face_queries.h"
#include "model/mesh_arrays.h"
#include "prefs/file_prefs_group.h"
#include "prefs/prefs_store.h"
#include "surfaces/spline_surface_entities.h"
#include "surfaces/surface_test_support.h"

namespace {

using namespace surftest;

// Compares without a tolerance. The axes in these tests are made of zeros and ones, which a stored
// double gives back exactly, so a difference is a real one.
bool Same(const Pt3D& a, const Pt3D& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// A big-endian byte image made by hand, value by value, as the binary record stores them.
class Bytes {
public:
    // Like the other writers, appends its value and returns the object, so a chain of calls reads
    // in the order of the fields in the record.
    Bytes& U8(uint8_t v) {
        out_.push_back(static_cast<char>(v));
        return *this;
    }
    Bytes& U16(uint16_t v) { return Raw(v, 2); }
    // Negative values go in as two's complement: -1 becomes four bytes of FF, the form the
    // triangle marks and the unset values take.
    Bytes& I32(int32_t v) { return Raw(static_cast<uint32_t>(v), 4); }
    Bytes& F32(float v) {
        // Takes the bits of the float unchanged, so 1.0f is stored as 3F 80 00 00.
        uint32_t u;
        std::memcpy(&u, &v, 4);
        return Raw(u, 4);
    }
    Bytes& F64(double v) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        return Raw(u, 8);
    }
    // The record's block: its length (the field included) in front.
    std::string Block() const {
        // The length counts its own four bytes: a payload of 2 bytes gives 00 00 00 06 and then
        // the payload. The object itself isn't changed, so Block can be called again or after more
        // fields.
        Bytes b;
        b.I32(static_cast<int32_t>(out_.size() + 4));
        return b.out_ + out_;
    }

private:
    Bytes& Raw(uint64_t v, int n) {
        // Goes from the highest byte down: 0x1234 with n = 2 gives 12 and then 34.
        for (int i = n - 1; i >= 0; --i)
            out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    std::string out_;
};

// The file format version and the preferences are shared by the whole program, so the fixture puts
// both back around each test. Write and Read take a record through a real file, and FillFixture
// and FixtureFields describe the same surface once as an object and once as bytes.
class ASurfRecord : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        // Dropping the store here as well as in TearDown keeps a compact-file setting made
        // elsewhere from deciding what these records contain.
        PREFS_DestroyStore();
        savedFormat_ = GetFileFormatVersion();
    }
    void TearDown() override {
        SetFileFormatVersion(savedFormat_);
        PREFS_DestroyStore();
        GEI_ResetRawAcisData();
        GeiTest::TearDown();
    }
    std::string Path(const char* name) const { return (Temp().path() / name).string(); }

    // Writes the surface alone as one record and returns the bytes of the file. The global version
    // and the format argument are set to the same value. Each call reuses the same file name, so
    // only the returned string outlives the next call.
    std::string Write(ASurfClass* surface, int16_t format, uint8_t type = STRM_BINARY_DOCUMENT) {
        SetFileFormatVersion(format);
        const std::string path = Path("record");
        DocumentStream* s = STRM_OpenFile(type, STRM_MODE_WRITE, path.c_str(), nullptr, 0);
        EXPECT_NE(s, nullptr);
        EXPECT_EQ(surface->WriteData(s, type, format), ENT_RECORD_DONE);
        // The stream is closed before the file is read, so that the whole record is in it.
        STRM_CloseFile(s, type);
        return zdtest::ReadFileBytes(path);
    }
    // Reads the record from the bytes; whether the reader stopped exactly at its end (a marker
    // placed behind it reads back).
    int16_t Read(ASurfClass* surface, const std::string& bytes, uint8_t type = STRM_BINARY_DOCUMENT,
                 bool* atEnd = nullptr) {
        const std::string path = Path("read");
        // The marker has the same value in both forms: the bytes 12 34 in the binary one and 4660,
        // which is 0x1234, as text. The explicit length of 2 takes just those bytes.
        EXPECT_TRUE(zdtest::WriteFileBytes(
            path, bytes + (type == STRM_BINARY_DOCUMENT ? std::string("\x12\x34", 2)
                                                         : std::string("4660\n"))));
        DocumentStream* s = STRM_OpenFile(type, STRM_MODE_READ, path.c_str(), nullptr, 0);
        EXPECT_NE(s, nullptr);
        const int16_t answer = surface->ReadData(s, type);
        // A reader that stopped short of the record's end, or ran past it, would get something
        // other than the marker here.
        if (atEnd)
            *atEnd = STRM_ReadShort(s, type) == 0x1234;
        STRM_CloseFile(s, type);
        return answer;
    }

    // The fixture surface: kind 13 fields and one face holding a triangle and a quad.
    static void FillFixture(ASurfClass* s) {
        // FixtureFields spells out the bytes of the values set here, so a change to either needs
        // the same change in the other.
        s->SetSubType(13);
        s->FaceId = 7;
        s->KindValue2 = -1;
        s->OptionValue[0] = 3;
        s->OptionValue[1] = -2;
        s->IsoU = 2;
        s->IsoV = 3;
        s->XAxis = Pt3D(0, 1, 0);
        s->YAxis = Pt3D(0, 0, 1);
        // Fractions, zeros and both signs are mixed, so that a dimension stored in the wrong place
        // or with a lost sign shows up.
        const double dims[7] = {1.5, 0, 0, 0, 5, -5, 10.0};
        std::memcpy(s->Dimension, dims, sizeof dims);
        s->Reversed = 1;
        s->SilhouetteMode = 101;
        s->FacetsStale = 0;
        s->FaceList->ClearFaces();
        // Announces four vertices, four normals and two facets for face 0. The quad added last is
        // kept as two triangles, so the face ends up with three facets.
        s->FaceList->BeginFace(0, 4, 4, 2);
        const DPt3D corners[4] = {DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(1, 1, 0), DPt3D(0, 1, 0)};
        for (const DPt3D& c : corners) {
            s->FaceList->AddVertex(0, &c);
            const DPt3D up(0, 0, 1);
            s->FaceList->AddNormal(0, &up);
        }
        // A fourth corner of -1 marks a triangle.
        s->FaceList->AddFacet(0, 0, 1, 2, -1);
        s->FaceList->AddFacet(0, 0, 1, 2, 3);
    }
    // The fixed fields of the fixture from field 5 on, as the binary record stores them.
    static void FixtureFields(Bytes& b) {
        // In order: FaceId, KindValue2, the two option values, IsoU and IsoV. The axes follow as
        // six doubles, then the seven dimensions and three single bytes.
        b.I32(7).I32(-1).I32(3).I32(-2).I32(2).I32(3);
        b.F64(0).F64(1).F64(0).F64(0).F64(0).F64(1);
        for (double d : {1.5, 0.0, 0.0, 0.0, 5.0, -5.0, 10.0})
            b.F64(d);
        b.U8(1).U8(101).U8(0);
    }

    int16_t savedFormat_ = 0;
};

TEST_F(ASurfRecord, ANewSurfaceTakesTheDisplayDefaultsAndKeepsItsOwnSettingsMarker) {
    // Built without the preferences store, which SetUp removed, so these are the defaults a
    // surface has with no stored settings.
    ASurfClass s;
    EXPECT_EQ(s.Header.displayQuality, 2);
    EXPECT_EQ(s.GetSilhouetteMode(), 2);
    EXPECT_EQ(s.IsoU, 0);
    EXPECT_EQ(s.IsoV, 0);
    EXPECT_TRUE(Same(s.XAxis, Pt3D(1, 0, 0)));
    EXPECT_TRUE(Same(s.YAxis, Pt3D(0, 1, 0)));
    EXPECT_EQ(s.Dimension[6], 1e-6);
    EXPECT_EQ(s.KindValue2, -1);
    EXPECT_EQ(s.FacetsStale, 1);
    EXPECT_FALSE(s.HasOwnDisplaySettings());

    // The marker for own settings is kept in the same field as the mode, as an added 100. Mode 1
    // is therefore stored as 101 and still reads as 1, and taking the marker off leaves plain 1.
    // Both calls answer with the bare mode.
    EXPECT_EQ(s.SetOwnDisplaySettings(true), 2);
    s.SetSilhouetteMode(1);
    EXPECT_EQ(s.SilhouetteMode, 101);
    EXPECT_EQ(s.GetSilhouetteMode(), 1);
    EXPECT_TRUE(s.HasOwnFacetQuality());
    EXPECT_EQ(s.SetOwnDisplaySettings(false), 1);
    EXPECT_EQ(s.SilhouetteMode, 1);
}

TEST_F(ASurfRecord, TheRecordVersionFollowsTheFileVersionAndUnknownVersionsAreDropped) {
    const struct {
        // The cases sit on both sides of each change: formats up to 2 give version 1, 3 to 5 give
        // version 2, and 6 and 9 give version 3.
        int16_t format, version;
    } cases[] = {{0, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {9, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(ASurfClass::RecordVersionFor(c.format), c.version);
        ASurfClass s;
        const std::string bytes = Write(&s, c.format);
        // Guards the two index accesses below, which need the four length bytes and the two of the
        // version.
        ASSERT_GE(bytes.size(), 6u);
        // The version follows the block length, high byte first. The casts to uint8_t keep a char
        // with its top bit set from turning negative before the shift.
        EXPECT_EQ((uint8_t(bytes[4]) << 8) | uint8_t(bytes[5]), c.version);
    }
    ASurfClass s;
    // A properly formed block whose only oddity is the version, so the drop is due to the number
    // 4.
    Bytes v4;
    v4.U16(4).I32(0).I32(0).I32(0);
    EXPECT_EQ(Read(&s, v4.Block()), ENT_RECORD_DROP);
    // The raw form is refused before a stream is needed, so a null one will do.
    DocumentStream* raw = nullptr;
    EXPECT_EQ(s.ReadData(raw, STRM_RAW_BINARY), ENT_RECORD_DROP);
}

TEST_F(ASurfRecord, AVersion1RecordIsExactlyTheFacetMeshFormatAndReadsBack) {
    // Without this the facets would be left out and the byte comparison would have no mesh to look
    // at.
    PREFS_FilePrefs().SetCompactFile(false);
    ASurfClass s;
    FillFixture(&s);
    const std::string written = Write(&s, 2);

    // The fixture's quadrilateral is kept, and stored, as its two triangles.
    Bytes b;
    // Version 1, then the counts: four vertices, four normals and three facets, the quad counting
    // as two.
    b.U16(1).I32(4).I32(4).I32(3);
    FixtureFields(b);
    for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 1.f, 1.f, 0.f, 0.f, 1.f, 0.f})
        b.F32(v);
    for (int i = 0; i < 4; ++i)
        b.F32(0).F32(0).F32(1);
    // Each facet takes eight indices, four for the vertices and four for the normals. The quad 0 1
    // 2 3 becomes the halves 0 1 2 and 2 3 0, each closed with -1.
    for (int32_t v : {0, 1, 2, -1, 0, 1, 2, -1, 0, 1, 2, -1, 0, 1, 2, -1, 2, 3, 0, -1, 2, 3, 0, -1})
        b.I32(v);
    b.I32(0);  // no body
    // Compares the whole record, the length in front included, so one extra or missing byte is
    // enough to fail.
    EXPECT_EQ(written, b.Block());

    // The same record from an earlier build, whose quad named its normals in reverse order:
    // its corners read back at the same places with the same normals, as two triangles.
    Bytes old;
    old.U16(1).I32(4).I32(4).I32(2);
    FixtureFields(old);
    for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 1.f, 1.f, 0.f, 0.f, 1.f, 0.f})
        old.F32(v);
    // The normals get the z values 1 to 4, which makes it possible to tell which one a corner
    // ended up with.
    for (int i = 0; i < 4; ++i)
        old.F32(0).F32(0).F32(i + 1.0f);
    // The triangle names its normals in order. The quad has vertices 0 1 2 3 but normals 3 2 1 0,
    // so corner 0 uses normal 3.
    for (int32_t v : {0, 1, 2, -1, 0, 1, 2, -1, 0, 1, 2, 3, 3, 2, 1, 0})
        old.I32(v);
    old.I32(0);
    ASurfClass earlier;
    ASSERT_EQ(Read(&earlier, old.Block()), ENT_RECORD_DONE);
    ASSERT_EQ(earlier.FaceList->GetFacetCountAt(0), 3);
    const DPt3D* vs = earlier.FaceList->GetVerticesAt(0);
    const DPt3D* ns = earlier.FaceList->GetNormalsAt(0);
    // What each corner of the quad must have: corner c uses normal 3 - c, whose z is 4 - c, which
    // gives 4, 3, 2 and 1.
    const float cornerX[4] = {0, 1, 1, 0}, normalZ[4] = {4, 3, 2, 1};
    const int halves[2][3] = {{0, 1, 2}, {2, 3, 0}};
    for (int t = 0; t < 2; ++t) {
        // Facet 0 is the triangle, so the halves of the quad are facets 1 and 2.
        const FacetRec& half = earlier.FaceList->GetFacetsAt(0)[1 + t];
        for (int k = 0; k < 3; ++k) {
            const int c = halves[t][k];
            // Looks the coordinates up through the facet's index, so the check is about places and
            // normals and not about how the reader numbers them.
            EXPECT_EQ(vs[half.vertex[k]].x, cornerX[c]) << c;
            EXPECT_EQ(ns[half.Normal(k)].z, normalZ[c]) << c;
        }
    }
    // The triangle keeps normal 2 with z = 3 at the corner where the quad has z = 2, so one vertex
    // can carry two normals.
    EXPECT_EQ(ns[earlier.FaceList->GetFacetsAt(0)[0].Normal(2)].z, 3.0f);

    ASurfClass back;
    bool atEnd = false;
    ASSERT_EQ(Read(&back, written, STRM_BINARY_DOCUMENT, &atEnd), ENT_RECORD_DONE);
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(back.FaceId, 7);
    EXPECT_EQ(back.OptionValue[1], -2);
    EXPECT_EQ(back.IsoV, 3);
    EXPECT_EQ(back.SilhouetteMode, 101);
    EXPECT_EQ(back.Dimension[6], 10.0);
    EXPECT_TRUE(Same(back.YAxis, Pt3D(0, 0, 1)));
    ASSERT_EQ(back.FaceList->GetFaceCount(), 1);
    ASSERT_EQ(back.FaceList->GetFacetCountAt(0), 3);
    EXPECT_EQ(back.FaceList->GetFacetsAt(0)[1].vertex[0], 0);
    EXPECT_EQ(back.FaceList->GetFacetsAt(0)[2].vertex[0], 2);
    // The record ended with a body marker of 0, so no body is waiting to be found or rebuilt.
    EXPECT_EQ(back.PendingBody, 0);
}

TEST_F(ASurfRecord, AVersion3RecordRoundTripsWithItsBodyInBothForms) {
    PREFS_FilePrefs().SetCompactFile(false);
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(type));
        auto s = Holding(SquareSheet(0, 0, 2));
        FillFixture(s.get());
        // Has to come after FillFixture, which sets the kind to 13.
        s->SetSubType(ASURF_KIND_SPLINE_DATA);
        const std::string written = Write(s.get(), 9, type);
        ASurfClass back;
        bool atEnd = false;
        ASSERT_EQ(Read(&back, written, type, &atEnd), ENT_RECORD_DONE);
        EXPECT_TRUE(atEnd);
        ASSERT_NE(back.Body, nullptr);
        // The sheet has a side of 2 and so an area of 4. The area comes from the body that was
        // read, not from the facets.
        EXPECT_NEAR(AreaOf(&back), 4.0, 1e-9);
        // State 0 together with an empty PendingBody is how a body that was read properly looks; a
        // failed one is shown further down.
        EXPECT_EQ(back.State, 0);
        EXPECT_EQ(back.PendingBody, 0);
        EXPECT_EQ(back.OptionValue[0], 3);
        EXPECT_TRUE(Same(back.XAxis, Pt3D(0, 1, 0)));
        EXPECT_EQ(back.Dimension[4], 5.0);
        EXPECT_EQ(back.Reversed, 1);
        ASSERT_EQ(back.FaceList->GetFaceCount(), 1);
        EXPECT_EQ(back.FaceList->GetVertexCountAt(0), 4);
        // What was read writes the same record again.
        EXPECT_EQ(Write(&back, 9, type), written);
    }
}

TEST_F(ASurfRecord, ACompactFileLeavesOutFacetsAndTheBodiesThatCanBeRebuilt) {
    PREFS_FilePrefs().SetCompactFile(true);
    // The two lines live outside the loop and are shared by the cases, so each round has to take
    // its links off again.
    LineClass parent(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass child(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    const struct {
        // The first row meets every condition for leaving the body out: kind 13, a parent, nothing
        // depending on it, unchanged and in state 0. Each row below it changes one of these, and
        // the body is then written.
        const char* what;
        uint8_t kind;
        bool linkParent, linkChild, changed;
        uint8_t state;
        bool body;
    } cases[] = {
        {"a skin of its profiles", 13, true, false, false, 0, false},
        {"a skin something depends on", 13, true, true, false, 0, true},
        {"a skin without parents", 13, false, false, false, 0, true},
        {"a plain spline surface", 225, true, false, false, 0, true},
        {"a changed skin", 13, true, false, true, 0, true},
        {"a failed skin", 13, true, false, false, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = Holding(SquareSheet(0, 0, 1));
        // Makes a real facet cache, so that the zero counts in the file show it was left out and
        // not merely absent.
        s->Facet();
        ASSERT_GT(s->FaceList->GetFaceCount(), 0);
        s->SetSubType(c.kind);
        if (c.linkParent)
            LinkMgr::AddLink(&parent, s.get(), LINK_PROFILE, 0, 1);
        if (c.linkChild)
            LinkMgr::AddLink(s.get(), &child, LINK_PROFILE, 0, 1);
        // Set in each case and after the links, so that nothing done while preparing the surface
        // passes for a change.
        s->SetDirty(c.changed ? 1 : 0);
        s->State = c.state;
        EXPECT_EQ(s->ShouldWriteBody(), c.body);
        const std::string bytes = Write(s.get(), 9);
        // The three counts are 0 and the facet mark says none follow.
        EXPECT_EQ(bytes.substr(6, 12), std::string(12, '\0'));
        ASurfClass back;
        // The kind is given to the reading surface by hand; the version-1 bytes spelled out above
        // have no field for it.
        back.SetSubType(c.kind);
        ASSERT_EQ(Read(&back, bytes), ENT_RECORD_DONE);
        EXPECT_EQ(back.Body != nullptr, c.body);
        EXPECT_EQ(back.FaceList->GetFaceCount(), 0);
        // A surface stored without its body waits to be rebuilt from its parents.
        EXPECT_EQ(back.PendingBody, c.body ? 0 : ASURF_BODY_REBUILD);
        // The sheet is destroyed at the end of the round while the parent and child live on, so
        // links left in place would reach into the next case.
        LinkMgr::UnlinkEntity(s.get(), 0, 0);
    }
}

TEST_F(ASurfRecord, AnUnreadableBodyLeavesTheSurfaceFailedAndTheReadAtTheRecordsEnd) {
    auto s = Holding(SquareSheet(0, 0, 1));
    std::string bytes = Write(s.get(), 9);
    // The body is found by the text its binary ACIS form begins with. Not finding it means no body
    // was written and there is nothing to damage.
    const size_t sab = bytes.find("ACIS BinaryFile");
    ASSERT_NE(sab, std::string::npos);
    // Starts behind the 15 letters of the header, so the data still looks like a body, and changes
    // bytes without adding or removing one, so the block length stays true.
    for (size_t i = sab + 20; i < bytes.size() - 8; ++i)
        bytes[i] = '\xFF';
    ASurfClass back;
    bool atEnd = false;
    // The record counts as read although its body is lost: the surface stays in the document,
    // marked as failed, and the reader still moves on to the end of the block.
    ASSERT_EQ(Read(&back, bytes, STRM_BINARY_DOCUMENT, &atEnd), ENT_RECORD_DONE);
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(back.Body, nullptr);
    EXPECT_EQ(back.State, ASURF_STATE_FAILED);
    EXPECT_EQ(back.PendingBody, ASURF_BODY_UNREAD);
    GEI_TakeUnreadBodies();
}

TEST_F(ASurfRecord, DamagedFacetMeshesAreDroppedAndTheSurfaceKept) {
    // Version-1 records: the counts, a mesh of three vertices, one normal and one facet, and a
    // body marker of 1 behind it.
    const struct {
        const char* what;
        // A facet takes eight 32-bit indices, or 32 bytes, so 100000 facets would need 3.2 million
        // bytes and can't fit in the block. In the later rows the four vertices allow indices 0 to
        // 3 and the single normal allows only 0; -1 is accepted for a vertex only in fourth place.
        int32_t vertices, normals, facets;
        std::vector<int32_t> indices;
        bool markerRead;  // the mesh was read past: what follows it is still found
    } cases[] = {
        {"counts larger than the block", 3, 1, 100000, {0, 1, 2, -1, 0, 0, 0, -1}, false},
        {"a negative count", 3, -1, 1, {0, 1, 2, -1, 0, 0, 0, -1}, false},
        {"a vertex index beyond the count", 4, 1, 1, {0, 1, 4, 2, 0, 0, 0, 0}, true},
        {"-1 among the first three corners", 4, 1, 1, {0, -1, 2, 3, 0, 0, 0, 0}, true},
        {"a normal index beyond the count", 4, 1, 1, {0, 1, 2, 3, 0, 0, 1, 0}, true},
    };
    for (uint8_t type : {STRM_BINARY_DOCUMENT}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            Bytes b;
            b.U16(1).I32(c.vertices).I32(c.normals).I32(c.facets);
            // The fixed fields in the order of FixtureFields: six integers, then 6 + 7 doubles for
            // the axes and dimensions, then three bytes.
            b.I32(0).I32(-1).I32(0).I32(0).I32(0).I32(0);
            for (int i = 0; i < 6 + 7; ++i)
                b.F64(0);
            b.U8(0).U8(2).U8(0);
            // The max keeps a negative count from being used as a length; such a record simply has
            // no values in that place.
            for (int i = 0; i < 3 * std::max(c.vertices, 0); ++i)
                b.F32(0.5f);
            for (int i = 0; i < 3 * std::max(c.normals, 0); ++i)
                b.F32(1.0f);
            for (int32_t v : c.indices)
                b.I32(v);
            // Stands directly behind the mesh, so it can only be read as a body marker if the
            // reader used up exactly the mesh.
            b.I32(1);
            ASurfClass back;
            bool atEnd = false;
            ASSERT_EQ(Read(&back, b.Block(), type, &atEnd), ENT_RECORD_DONE);
            // Holds even where the counts were refused, since the block length tells where the
            // record ends without the mesh being read.
            EXPECT_TRUE(atEnd);
            EXPECT_EQ(back.FaceList->GetFaceCount(), 0);
            // With the stored mesh gone the facets are marked stale, so that they are made again
            // from the surface.
            EXPECT_EQ(back.FacetsStale, 1);
            // Bad indices are found after the mesh has been read, so the marker of 1 behind it
            // still counts. Bad counts stop the reading before the mesh, and PendingBody stays 0.
            EXPECT_EQ(back.PendingBody, c.markerRead ? ASURF_BODY_IN_DOCUMENT : 0);
        }
    }
}

TEST_F(ASurfRecord, AMeshOfThreeVerticesReadsEveryFacetAsATriangle) {
    Bytes b;
    // Vertex i gets the coordinates 3i, 3i + 1 and 3i + 2, so the x of vertex 2 is 6.
    for (int i = 0; i < 9; ++i)
        b.F32(float(i));
    for (int i = 0; i < 3; ++i)
        b.F32(0).F32(0).F32(1);
    // The fourth indices, 7 and 9, lie outside the mesh. With only three vertices they are
    // replaced by -1, where a larger mesh would be dropped for them.
    for (int32_t v : {0, 1, 2, 7, 0, 1, 2, 9})
        b.I32(v);
    const std::string path = Path("mesh");
    const std::string block = b.Block();
    // ReadFacets starts at the vertices, not at a record, so the four length bytes that Block puts
    // in front are cut off.
    ASSERT_TRUE(zdtest::WriteFileBytes(path, block.substr(4)));
    DocumentStream* s = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_READ, path.c_str(), nullptr, 0);
    ASSERT_NE(s, nullptr);
    DPt3D* v = nullptr;
    DPt3D* n = nullptr;
    MeshFace* f = nullptr;
    ASSERT_EQ(ASurfClass::ReadFacets(s, STRM_BINARY_DOCUMENT, 3, 3, 1, 1000, &v, &n, &f), 1);
    EXPECT_EQ(f[0].vertex[3], -1);
    EXPECT_EQ(f[0].normal[3], -1);
    EXPECT_EQ(v[2].x, 6.0f);
    // The three arrays belong to the caller after a successful read and are released with MemFree.
    MemFree(v);
    MemFree(n);
    MemFree(f);
    // A count of 0 is refused. The pointers still hold the freed addresses at this point, so the
    // call has to set them to null itself.
    EXPECT_EQ(ASurfClass::ReadFacets(s, STRM_BINARY_DOCUMENT, 0, 3, 1, 1000, &v, &n, &f), 0);
    EXPECT_EQ(v, nullptr);
    STRM_CloseFile(s, STRM_BINARY_DOCUMENT);
}

TEST_F(ASurfRecord, UndoOfTheOwnFieldsKeepsTheBodyAndMakesTheCachesAgain) {
    auto* s = new ASurfClass();
    GEI_SetEntity(s, SquareSheet(0, 0, 1), 0);
    DocEntities()->Add(s);
    s->SetSubType(13);
    s->Dimension[0] = 1.0;
    s->OptionValue[1] = 1;
    s->IsoU = 2;
    s->FaceId = 5;
    s->Facet();
    // Kept to show by its address that undo leaves this very body in place.
    BodyData* body = s->Body;
    ASSERT_TRUE(DocUndo()->InitList("change", 1));
    // The snapshot has to be taken inside the open list and before the fields change, because it
    // holds the values undo will put back.
    EXPECT_EQ(s->UndoAction(UNDO_MISC_DATA, 0), 1);
    s->Dimension[0] = 9.0;
    s->OptionValue[1] = 10;
    s->IsoU = 7;
    s->FaceId = 0;
    s->XAxis = Pt3D(0, 0, 1);
    DocUndo()->CloseList();
    DocUndo()->PerformUndo(0);
    EXPECT_EQ(s->Dimension[0], 1.0);
    EXPECT_EQ(s->OptionValue[1], 1);
    EXPECT_EQ(s->IsoU, 2);
    EXPECT_EQ(s->FaceId, 5);
    EXPECT_TRUE(Same(s->XAxis, Pt3D(1, 0, 0)));
    EXPECT_EQ(s->Body, body);
    // The facets were made for the changed fields' surface, so the restore empties the cache and
    // marks it stale instead of keeping it.
    EXPECT_EQ(s->FaceList->GetFaceCount(), 0);
    EXPECT_EQ(s->FacetsStale, 1);
    // Redo brings the change back.
    DocUndo()->PerformRedo();
    EXPECT_EQ(s->Dimension[0], 9.0);

    ASSERT_TRUE(DocUndo()->InitList("bad", 1));
    zdtest::LogCapture log;
    // Both ends of the range are excluded, so 0 is refused just like 16. Each refusal logs one
    // record, which makes two.
    EXPECT_EQ(s->UndoAction(16, 0), 0);
    EXPECT_EQ(s->UndoAction(0, 0), 0);
    ASSERT_EQ(log.records.size(), 2u);
    EXPECT_NE(log.records[0].text.find("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE"),
              std::string::npos);
    // The refused calls added nothing, and closing an empty list answers 0.
    EXPECT_EQ(DocUndo()->CloseList(), 0) << "nothing was recorded";
    // The restore refuses what is not a kernel surface's snapshot.
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // Eight zero bytes. The line is refused for being another type of entity, the surface because
    // the block is no snapshot.
    char block[8] = {};
    EXPECT_EQ(ASurfClass::RestoreSnapshot(&line, block, sizeof block), 0);
    EXPECT_EQ(ASurfClass::RestoreSnapshot(s, block, sizeof block), 0);
}

TEST_F(ASurfRecord, TurningOverFlipsTheCachedFacetsInPlaceAndTwiceGivesThemBack) {
    auto s = Holding(SquareSheet(0, 0, 1));
    ASSERT_TRUE(s->Facet());
    Pt3D before;
    ASSERT_EQ(s->GetNormal(&before), 1);
    // The address is kept to show that turning over works on this cache and doesn't put a new one
    // in its place.
    FaceListClass* cache = s->FaceList;
    ASSERT_GT(cache->GetFaceCount(), 0);
    const int32_t nv = cache->GetNormalCountAt(0), nf = cache->GetFacetCountAt(0);
    ASSERT_GT(nf, 0);
    // Real copies are needed, since Reverse changes the arrays in place and a pointer into them
    // would show the new values.
    const std::vector<DPt3D> normals(cache->GetNormalsAt(0), cache->GetNormalsAt(0) + nv);
    // GetFacetsAt gives a view and not an array, so the facets are copied out one at a time for
    // the byte comparison at the end.
    auto facetsOf = [&]() {
        std::vector<FacetRec> out;
        const FacetView view = cache->GetFacetsAt(0);
        for (int32_t i = 0; i < view.Count(); ++i)
            out.push_back(view[i]);
        return out;
    };
    const std::vector<FacetRec> facets = facetsOf();

    s->Reverse();
    EXPECT_EQ(s->Reversed, 1);
    EXPECT_EQ(s->FaceList, cache);
    ASSERT_EQ(cache->GetFacetCountAt(0), nf) << "turned over, not made again";
    // Only the direction changes: each normal keeps its place in the array, and the facets'
    // corners are what is swapped.
    EXPECT_EQ(cache->GetNormalsAt(0)[0].z, -normals[0].z);
    const FacetRec& first = cache->GetFacetsAt(0)[0];
    // The winding is reversed by exchanging the first and third corners: 0 1 2 becomes 2 1 0, and
    // the normal indices move with their corners.
    EXPECT_EQ(first.vertex[0], facets[0].vertex[2]);
    EXPECT_EQ(first.vertex[1], facets[0].vertex[1]);
    EXPECT_EQ(first.vertex[2], facets[0].vertex[0]);
    EXPECT_EQ(first.Normal(0), facets[0].Normal(2));
    Pt3D after;
    ASSERT_EQ(s->GetNormal(&after), 1);
    EXPECT_NEAR(after.Dot(before), -1.0, 1e-9);

    s->Reverse();
    EXPECT_EQ(s->Reversed, 0);
    // A byte comparison also tells 0 from -0, which == does not, so turning twice must restore the
    // exact bits.
    EXPECT_EQ(std::memcmp(cache->GetNormalsAt(0), normals.data(), sizeof(DPt3D) * nv), 0);
    const std::vector<FacetRec> back = facetsOf();
    // The sizes must agree first, or the comparison below could read past the end of the shorter
    // one.
    ASSERT_EQ(back.size(), facets.size());
    EXPECT_EQ(std::memcmp(back.data(), facets.data(), sizeof(FacetRec) * nf), 0);
}

TEST_F(ASurfRecord, NamesComeFromTheKindAndAreCutToTheBuffer) {
    ASurfClass s;
    s.Header.id = 42;
    char name[128];
    s.SetSubType(11);
    EXPECT_EQ(std::string(s.GetDefaultName(name, sizeof name, 0)), IStringRef(4707).Text());
    s.SetSubType(225);
    EXPECT_EQ(std::string(s.GetDefaultName(name, sizeof name, 0)), IStringRef(3884).Text());
    // Kind 99 gets no name of its own: it takes the general word followed by the kind number.
    s.SetSubType(99);
    const std::string other = std::string(IStringRef(3609).Text()) + " 99";
    EXPECT_EQ(std::string(s.GetDefaultName(name, sizeof name, 0)), other);
    // The last argument asks for the id, which is put behind an underscore: 42 gives _42.
    EXPECT_EQ(std::string(s.GetDefaultName(name, sizeof name, 1)), other + "_42");
    char tiny[4];
    // Four bytes hold three characters and the closing zero, so the name is cut and still ends
    // properly.
    EXPECT_EQ(std::string(s.GetDefaultName(tiny, sizeof tiny, 1)), other.substr(0, 3));
}

TEST_F(ASurfRecord, ThePlanarFaceGivesAConvertedSplineRecordThatBuildsTheSameSurface) {
    auto s = Holding(SquareSheet(0, 0, 2));
    SplineSurfData record;
    const std::string dump = Path("spline.txt");
    ASSERT_EQ(GEI_DumpSplineSurface(s.get(), &record, dump.c_str()), 1);
    ASSERT_FALSE(record.Empty());
    // There is a weight for each control point even on a flat face, where they are all 1.
    ASSERT_EQ(record.weights.size(), record.points.size());
    for (double w : record.weights)
        EXPECT_EQ(w, 1.0);

    // The text dump: the counts first, then every value one a line.
    const std::string text = zdtest::ReadFileBytes(dump);
    std::vector<std::string> lines;
    // Collects only what a newline ends, so a last value without one would make the count below
    // come out short.
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    // Twelve lines of header, then one for each knot and weight and three for each point.
    ASSERT_EQ(lines.size(), 12 + record.knotsU.size() + record.knotsV.size() +
                                record.weights.size() + 3 * record.points.size());
    EXPECT_EQ(lines[0], std::to_string(record.nu));
    EXPECT_EQ(lines[1], std::to_string(record.nv));
    // A comma would mean that a decimal mark from the locale had got into the numbers.
    EXPECT_EQ(text.find(','), std::string::npos);
    // The file ends with the x, y and z of the last point, so its x is the third line from the
    // end.
    const size_t lastX = lines.size() - 3;
    // Compared exactly, so the text must carry enough digits to give back the same double.
    EXPECT_EQ(std::stod(lines[lastX]), record.points.back().x);

    // Made again from the record: the same surface at 30 sample points.
    auto again = Holding(SquareSheet(5, 5, 1));
    ASSERT_EQ(GEI_MakeSplineSurface(again.get(), &record), 1);
    for (int i = 0; i < 30; ++i) {
        // Steps through a grid of 6 by 5 from edge to edge. The whole-number division picks the
        // row: i = 29 gives column 5 and row 4, so both fractions are 1.
        const double u = (i % 6) / 5.0, v = (i / 6) / 4.0;
        Pt3D a, b, na, nb;
        ASSERT_EQ(GEI_EvalFaceAtFraction(s.get(), u, v, &a, &na, 1), 1);
        ASSERT_EQ(GEI_EvalFaceAtFraction(again.get(), u, v, &b, &nb, 1), 1);
        EXPECT_NEAR(std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z)), 0.0, 1e-9);
    }

    SplineSurfData empty;
    // Freed twice on purpose: the second call on an empty record must do no harm.
    empty.Free();
    empty.Free();
    EXPECT_TRUE(empty.Empty());
    ASurfClass none;
    EXPECT_EQ(GEI_DumpSplineSurface(&none, &record), 0);
    EXPECT_FALSE(record.Empty()) << "a failed fill leaves the record as it was";
}

}  // namespace
