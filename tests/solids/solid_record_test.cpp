// The solid record in native documents: the version by file format, which solids store their
// body, the stored bytes of a block, every record version read, damaged records and text
// documents under a German locale.
#include <clocale>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "base/app_folders.h"
#include "common/test_support.h"
#include "document/stream/document_stream.h"
#include "document/links/link_mgr.h"
#include "facets/facet_cache.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/sat/sat_tokens.h"
#include "model/gei_acis_data.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "prefs/display_prefs_group.h"
#include "prefs/file_prefs_group.h"
#include "solids/primitives/prim_classes.h"
#include "solids/primitives/prim_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_param.h"
#include "solids/solid_record.h"

namespace {

class SolidRecord : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        SolidPrim_EnsureRegistered();
        PREFS_DestroyStore();
        savedFormat_ = GetFileFormatVersion();
    }
    void TearDown() override {
        SetFileFormatVersion(savedFormat_);
        PREFS_DestroyStore();
        GEI_ResetRawAcisData();
        SolidRecord_ResetAwaitedBodies();
        GeiTest::TearDown();
    }
    std::string Path(const char* name) const { return (Temp().path() / name).string(); }

    // The solid's record written for a file format into a file of its own; the file's bytes.
    std::string Write(SolidClass* solid, int16_t format, uint8_t type = STRM_BINARY_DOCUMENT,
                      int16_t* answer = nullptr) {
        SetFileFormatVersion(format);
        const std::string path = Path("record");
        DocumentStream* s = STRM_OpenFile(type, STRM_MODE_WRITE, path.c_str(), nullptr, 0);
        EXPECT_NE(s, nullptr);
        const int16_t a = solid->WriteData(s, type, format);
        if (answer)
            *answer = a;
        STRM_CloseFile(s, type);
        return zdtest::ReadFileBytes(path);
    }
    // Reads a record from the bytes into the solid (kind set by the caller, as the frame
    // would); the answer, and whether the reader stopped exactly at the record's end.
    int16_t Read(SolidClass* solid, const std::string& bytes, uint8_t type = STRM_BINARY_DOCUMENT,
                 bool* atEnd = nullptr) {
        const std::string path = Path("read");
        EXPECT_TRUE(zdtest::WriteFileBytes(path, bytes + (type == STRM_BINARY_DOCUMENT ? std::string("\x12\x34", 2) : std::string("4660\n"))));
        DocumentStream* s = STRM_OpenFile(type, STRM_MODE_READ, path.c_str(), nullptr, 0);
        EXPECT_NE(s, nullptr);
        const int16_t answer = solid->ReadData(s, type);
        if (atEnd)
            *atEnd = STRM_ReadShort(s, type) == 0x1234;
        STRM_CloseFile(s, type);
        return answer;
    }
    static std::vector<int32_t> List(const qenList& list) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            out.push_back(*static_cast<const int32_t*>(list.GetItem(i)));
        return out;
    }
    static uint32_t Be32(const std::string& b, size_t at) {
        return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
               (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
    }
    static int16_t Be16(const std::string& b, size_t at) {
        return static_cast<int16_t>((uint8_t(b[at]) << 8) | uint8_t(b[at + 1]));
    }
    // A solid holding a plain block body of its own, not a primitive.
    static std::unique_ptr<SolidClass> BodySolid(uint8_t kind) {
        auto s = std::make_unique<SolidClass>();
        s->SetKind(kind);
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 2, 3), &body).ok());
        GEI_SetEntity(s.get(), body, 1);
        s->SyncFaceLists(false);
        return s;
    }

private:
    int16_t savedFormat_ = 9;
};

// Writes a record of any version by hand, with values that tell the fields apart; a version
// above 14 gets a field the reader does not know.
std::string HandRecord(const std::string& path, int16_t v) {
    const uint8_t t = STRM_BINARY_DOCUMENT;
    DocumentStream* s = STRM_OpenFile(t, STRM_MODE_WRITE, path.c_str(), nullptr, 0);
    const int64_t block = STRM_BeginBlock(s, t);
    STRM_WriteShort(s, t, v);
    const int32_t arrays = v < 7 ? 1 : 0;
    for (int i = 0; i < 3; ++i)
        STRM_WriteLong(s, t, arrays);
    STRM_WriteLong(s, t, 22);
    STRM_WriteLong(s, t, 11);
    for (int16_t o : {1, 2, 3, 4})
        STRM_WriteShort(s, t, o);
    for (double d : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0})
        STRM_WriteDouble(s, t, d);
    if (v >= 12) {
        for (int i = 0; i < 12; ++i)
            STRM_WriteDouble(s, t, i + 0.5);
        STRM_WriteShort(s, t, 5);
        STRM_WriteShort(s, t, 6);
    }
    if (v >= 13) {
        STRM_WriteLong(s, t, 7);
        STRM_WriteLong(s, t, 8);
    }
    if (v >= 14) {
        STRM_WriteShort(s, t, 1);
        for (uint8_t f : {1, 0, 1})
            STRM_WriteByte(s, t, f);
        for (double d : {30.0, 10.0, 20.0})
            STRM_WriteDouble(s, t, d);
    }
    for (int i = 0; i < 7; ++i)
        STRM_WriteDouble(s, t, i + 1.25);
    for (uint8_t b : {1, 2, 1})
        STRM_WriteByte(s, t, b);
    if (v < 7) {
        for (int i = 0; i < 6; ++i)
            STRM_WriteFloat(s, t, 0.5f);
        for (int i = 0; i < 8; ++i)
            STRM_WriteLong(s, t, 0);
    } else {
        STRM_WriteHex32(s, t, 0);
    }
    STRM_WriteHex32(s, t, 0x0BADF00D);  // a body key as old programs wrote it
    if (v >= 3) {
        STRM_WriteLong(s, t, 1);
        for (double d : {1.0, 2.0, 3.0})
            STRM_WriteDouble(s, t, d);
        for (int32_t i : {42, 1, 2, 3, 4})
            STRM_WriteLong(s, t, i);
        STRM_WriteByte(s, t, 0xFF);
        STRM_WriteByte(s, t, 2);
        if (v >= 9) {
            STRM_WriteDouble(s, t, 4.0);
            STRM_WriteDouble(s, t, 5.0);
        }
        STRM_WriteShort(s, t, 3);
        STRM_WriteShort(s, t, 4);
    }
    if (v >= 4) {
        STRM_WriteLong(s, t, 2);
        STRM_WriteLong(s, t, 7);
        STRM_WriteLong(s, t, 8);
        STRM_WriteLong(s, t, 1);
        STRM_WriteLong(s, t, 1);
    }
    if (v >= 5)
        STRM_WriteByte(s, t, 1);
    if (v >= 6) {
        STRM_WriteLong(s, t, 1);
        STRM_WriteShort(s, t, 1);
        for (int i = 0; i < 12; ++i)
            STRM_WriteDouble(s, t, i);
        STRM_WriteLong(s, t, 61);
        STRM_WriteLong(s, t, 62);
        STRM_WriteDouble(s, t, 6.5);
        for (int32_t i : {63, 64, 65})
            STRM_WriteLong(s, t, i);
    }
    if (v >= 8) {
        STRM_WriteLong(s, t, 6);
        STRM_WriteChars(s, t, "Hello", 6);
        STRM_WriteLong(s, t, 0);
    }
    if (v >= 10) {
        STRM_WriteShort(s, t, 3);
        STRM_WriteDouble(s, t, 2.5);
    }
    if (v >= 11)
        STRM_WriteShort(s, t, 0);
    if (v >= 15)
        STRM_WriteLong(s, t, 999);
    STRM_EndBlock(s, t, block);
    STRM_CloseFile(s, t);
    return zdtest::ReadFileBytes(path);
}

}  // namespace

TEST_F(SolidRecord, VersionFollowsTheFileFormat) {
    const int16_t expected[][2] = {{0, 3}, {1, 4}, {2, 6}, {3, 9}, {4, 10}, {5, 10},
                                   {6, 11}, {7, 11}, {8, 11}, {9, 14}, {12, 14}};
    BlockClass block(Pt3D(), 1, 1, 1);
    for (const auto& e : expected) {
        EXPECT_EQ(SolidRecord_VersionForFormat(e[0]), e[1]);
        const std::string bytes = Write(&block, e[0]);
        ASSERT_GE(bytes.size(), 6u);
        EXPECT_EQ(Be16(bytes, 4), e[1]) << "format " << e[0];
        EXPECT_EQ(Be32(bytes, 0), bytes.size());
    }
}

TEST_F(SolidRecord, StoredBlockBytes) {
    BlockClass block(Pt3D(1, 2, 3), 2, 3, 4);
    ASSERT_NE(block.Body, nullptr);
    const std::string bytes = Write(&block, 9);
    ASSERT_EQ(bytes.size(), 4u + 395u);
    EXPECT_EQ(bytes, zdtest::ReadFileBytes(zdtest::FixturePath("solid/block120_v14.bin")));
    // Counts 0 0 0, facet mark 0, body key 0, body flag 0.
    for (size_t at : {6u, 10u, 14u})
        EXPECT_EQ(Be32(bytes, at), 0u);
    EXPECT_EQ(Be32(bytes, 4 + 274), 0u);
    EXPECT_EQ(Be32(bytes, 4 + 278), 0u);
    EXPECT_EQ(Be16(bytes, bytes.size() - 2), 0);

    // Read back as a plain solid, it has no body until its rebuild.
    SolidClass back;
    back.SetKind(120);
    back.AssignPts(block.Pts, block.GetNumPts());
    bool atEnd = false;
    EXPECT_EQ(Read(&back, bytes, STRM_BINARY_DOCUMENT, &atEnd), ENT_RECORD_DONE);
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(back.Body, nullptr);
    EXPECT_EQ(back.Dim[2], 4.0);
    EXPECT_EQ(List(back.FaceIds), List(block.FaceIds));
    ASSERT_EQ(back.Regenerate(), 1);
    double volume = 0;
    GEI_BodyMassProps(back.Body, &volume);
    EXPECT_NEAR(volume, 24.0, 0.03);
}

TEST_F(SolidRecord, WhichSolidsStoreTheirBody) {
    // A chain: a block, a union after it, a second union at the end.
    BlockClass base(Pt3D(), 1, 1, 1);
    auto middle = BodySolid(SOLID_KIND_UNION);
    auto last = BodySolid(SOLID_KIND_UNION);
    LinkMgr::AddLink(&base, middle.get(), 49, 0, 4);
    LinkMgr::AddLink(middle.get(), last.get(), 49, 0, 4);
    auto lone = BodySolid(SOLID_KIND_UNION);
    auto imported = BodySolid(SOLID_KIND_BODY);
    LinkMgr::AddLink(&base, imported.get(), 49, 0, 4);
    SetFileFormatVersion(9);

    struct Case {
        const char* name;
        SolidClass* solid;
        bool compact, stores;
    };
    const Case cases[] = {
        {"block", &base, true, false},        {"intermediate union", middle.get(), true, false},
        {"chain end", last.get(), true, true}, {"no parents", lone.get(), true, true},
        {"plain body", imported.get(), true, true}, {"block, not compact", &base, false, true},
        {"intermediate, not compact", middle.get(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PREFS_FilePrefs().SetCompactFile(c.compact);
        EXPECT_EQ(Solid_ShouldSaveBody(c.solid), c.stores);
        const std::string bytes = Write(c.solid, 9);
        if (c.compact) {
            EXPECT_EQ(Be32(bytes, 4 + 278), c.stores ? 1u : 0u);  // the body key
        }
        SolidClass back;
        back.SetKind(c.solid->GetKind());
        ASSERT_EQ(Read(&back, bytes), ENT_RECORD_DONE);
        EXPECT_EQ(back.Body != nullptr, c.stores);
    }
    PREFS_FilePrefs().SetCompactFile(true);
    // A failed or changed solid always keeps its body; so does everything in format 0.
    middle->FeatureState = SOLID_FEATURE_FAILED;
    EXPECT_TRUE(Solid_ShouldSaveBody(middle.get()));
    middle->FeatureState = SOLID_FEATURE_ACTIVE;
    middle->SetDirty(1);
    EXPECT_TRUE(Solid_ShouldSaveBody(middle.get()));
    middle->SetDirty(0);
    SetFileFormatVersion(0);
    EXPECT_TRUE(Solid_ShouldSaveBody(middle.get()));
}

TEST_F(SolidRecord, FormatFourKeepsEverythingButTheBody) {
    auto s = BodySolid(SOLID_KIND_UNION);
    s->SetParam(1, 42, 0, 2.5);
    s->SetText1("note");
    s->SetAttrIndex(3);
    s->SetAttrValue(7.5);
    s->FeatureState = SOLID_FEATURE_SUPPRESSED;
    PREFS_FilePrefs().SetCompactFile(false);
    const std::string bytes = Write(s.get(), 4);
    EXPECT_EQ(Be16(bytes, 4), 10);
    SolidClass back;
    back.SetKind(SOLID_KIND_UNION);
    bool atEnd = false;
    ASSERT_EQ(Read(&back, bytes, STRM_BINARY_DOCUMENT, &atEnd), ENT_RECORD_DONE);
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(back.Body, nullptr);  // the key says a body existed; it is never a pointer
    ASSERT_EQ(back.GetParamCount(), 1);
    EXPECT_EQ(back.FindParam(42)->real[0], 2.5);
    EXPECT_STREQ(back.Text1, "note");
    EXPECT_EQ(back.Text2, nullptr);
    EXPECT_EQ(back.GetAttrIndex(), 3);
    EXPECT_EQ(back.GetAttrValue(), 7.5);
    EXPECT_EQ(back.FeatureState, SOLID_FEATURE_SUPPRESSED);
    EXPECT_EQ(List(back.FaceIds), List(s->FaceIds));
    EXPECT_EQ(List(back.EdgeIds), List(s->EdgeIds));
}

TEST_F(SolidRecord, OldestFormatBringsTheSolidAndItsInputsUpToDateFirst) {
    // Records of format 0 carry no body data: a solid written for it, and its inputs, are
    // rebuilt first when they are changed or have no body.
    SolidClass input;
    input.SetKind(120);
    const Pt3D base(0, 0, 0);
    input.AssignPts(&base, 1);
    input.Dim[0] = input.Dim[1] = input.Dim[2] = 1.0;
    ASSERT_EQ(input.Body, nullptr);
    auto user = BodySolid(SOLID_KIND_BODY);
    LinkMgr::AddLink(&input, user.get(), 49, 0, 4);

    Write(user.get(), 1);  // not the oldest format: nothing is rebuilt
    EXPECT_EQ(input.Body, nullptr);

    // An input without a body.
    const std::string bytes = Write(user.get(), 0);
    EXPECT_EQ(Be16(bytes, 4), 3);
    EXPECT_NE(input.Body, nullptr);
    EXPECT_EQ(input.FeatureState, SOLID_FEATURE_ACTIVE);
    // The writing solid itself, marked changed.
    user->SetDirty(1);
    Write(user.get(), 0);
    EXPECT_EQ(user->IsDirty(255), 0);
}

TEST_F(SolidRecord, EveryVersionReads) {
    for (int16_t v = 1; v <= 15; ++v) {
        SCOPED_TRACE(v);
        const std::string bytes = HandRecord(Path("hand"), v);
        SolidClass s;
        s.SetKind(SOLID_KIND_UNION);
        bool atEnd = false;
        EXPECT_EQ(Read(&s, bytes, STRM_BINARY_DOCUMENT, &atEnd), v <= 14 ? ENT_RECORD_DONE : ENT_RECORD_DROP);
        EXPECT_TRUE(atEnd);
        EXPECT_EQ(s.RefId2, 22);
        EXPECT_EQ(s.RefId1, 11);
        EXPECT_EQ(s.S4, 4);
        EXPECT_EQ(s.Dim[6], 7.25);
        EXPECT_EQ(s.SilhouetteMode, 2);
        EXPECT_EQ(s.Body, nullptr);
        EXPECT_EQ(SolidRecord_AwaitsBody(&s), v < 11);  // the old key: a body in the SAT block
        SolidRecord_ForgetAwaitedBody(&s);
        EXPECT_EQ(s.ExtraPt[3].z, v >= 12 ? 11.5 : 0.0);
        EXPECT_EQ(s.ExtraShort[1], v >= 12 ? 6 : 0);
        EXPECT_EQ(s.ExtraInt[1], v >= 13 ? 8 : 0);
        EXPECT_EQ(s.MeshBufs.percent[2], v >= 14 ? 30.0 : 100.0);  // stored in the order 3, 1, 2
        EXPECT_EQ(s.MeshBufs.percent[0], v >= 14 ? 10.0 : 100.0);
        EXPECT_EQ(s.MeshBufs.enabled[2], v >= 14 ? 1 : 0);
        EXPECT_EQ(s.MeshBufs.enabled[0], 0);
        ASSERT_EQ(s.GetParamCount(), v >= 3 ? 1 : 0);
        if (v >= 3) {
            const SolidParam* p = s.FindParam(42);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->ints[3], 4);
            EXPECT_EQ(p->flags[0], -1);  // sign-extended
            EXPECT_EQ(p->flags[1], 2);
            EXPECT_EQ(p->real[4], v >= 9 ? 5.0 : 0.0);
        }
        EXPECT_EQ(s.IsoV, v >= 3 ? 4 : 0);
        const std::vector<int32_t> none;
        EXPECT_EQ(List(s.EdgeIds), v >= 4 ? std::vector<int32_t>({7, 8}) : none);
        EXPECT_EQ(List(s.FaceIds), v >= 4 ? std::vector<int32_t>({1}) : none);
        EXPECT_EQ(s.FeatureState, v >= 5 ? 1 : 0);
        // Version 5 and below carry no references; 6 and above the list, even when empty.
        EXPECT_EQ(s.FeatureRefs.has_value(), v >= 6);
        EXPECT_EQ(s.FeatureRefs ? s.FeatureRefs->size() : 0u, v >= 6 ? 1u : 0u);
        if (v >= 6) {
            const FeatureRef* r = &s.FeatureRefs->front();
            EXPECT_EQ(r->points[3].z, 11.0);
            EXPECT_EQ(r->measure, 6.5);
            EXPECT_EQ(r->extra, 65);
        }
        if (v >= 8) {
            EXPECT_STREQ(s.Text1, "Hello");
        } else {
            EXPECT_EQ(s.Text1, nullptr);
        }
        EXPECT_EQ(s.Text2, nullptr);
        EXPECT_EQ(s.GetAttrIndex(), v >= 10 ? 3 : -1);
    }
}

TEST_F(SolidRecord, DamagedRecordsStopOrLoseOnlyTheBody) {
    const std::string good = HandRecord(Path("hand"), 14);
    // Offsets after the length word: parameter count at 282 (version 14, no facet cache).
    struct Case {
        const char* name;
        size_t at;
        uint32_t value;
    };
    const Case cases[] = {
        {"parameter count", 4 + 282, 1000001},
        {"negative parameter count", 4 + 282, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[c.at + i] = static_cast<char>((c.value >> (24 - 8 * i)) & 0xFF);
        SolidClass s;
        s.SetKind(SOLID_KIND_UNION);
        EXPECT_EQ(Read(&s, bytes), ENT_RECORD_STOP);
        EXPECT_EQ(s.GetParamCount(), 0);
    }
    // A text length far beyond the file, with a block length that cannot bound it (none, or
    // one past the end of the file): refused before anything is allocated for the text.
    const size_t hello = good.find("Hello");
    ASSERT_NE(hello, std::string::npos);
    for (uint32_t blockLength : {0u, 0x7FFFFFFFu}) {
        SCOPED_TRACE(blockLength);
        std::string bytes = good;
        for (int i = 0; i < 4; ++i) {
            bytes[i] = static_cast<char>((blockLength >> (24 - 8 * i)) & 0xFF);
            bytes[hello - 4 + i] = static_cast<char>((0x7FFFFFF0u >> (24 - 8 * i)) & 0xFF);
        }
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        SolidClass s;
        s.SetKind(SOLID_KIND_UNION);
        EXPECT_EQ(Read(&s, bytes), ENT_RECORD_STOP);
        EXPECT_EQ(s.Text1, nullptr);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256L * 1024) << "kilobytes taken for the text";
    }

    // Cut short anywhere: the reader stops, nothing more.
    for (size_t cut : {size_t(3), size_t(40), size_t(200), size_t(300), good.size() - 3}) {
        SolidClass s;
        s.SetKind(SOLID_KIND_UNION);
        const std::string path = Path("cut");
        zdtest::WriteFileBytes(path, good.substr(0, cut));
        DocumentStream* st = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_READ, path.c_str(), nullptr, 0);
        EXPECT_EQ(s.ReadData(st, STRM_BINARY_DOCUMENT), ENT_RECORD_STOP) << cut;
        STRM_CloseFile(st, STRM_BINARY_DOCUMENT);
    }

    // A body flag followed by bytes that are no SAB: the solid stays, without a body, failed,
    // and the reader goes on behind the record.
    auto solid = BodySolid(SOLID_KIND_BODY);
    std::string bytes = Write(solid.get(), 9);
    ASSERT_GT(bytes.size(), 420u);
    const size_t flagAt = 4 + 393;  // the body flag follows the attribute fields
    ASSERT_EQ(Be16(bytes, flagAt), 1);
    for (size_t i = flagAt + 2; i < bytes.size(); ++i)
        bytes[i] = 'x';
    SolidClass back;
    back.SetKind(SOLID_KIND_BODY);
    bool atEnd = false;
    EXPECT_EQ(Read(&back, bytes, STRM_BINARY_DOCUMENT, &atEnd), ENT_RECORD_DONE);
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(back.Body, nullptr);
    EXPECT_EQ(back.FeatureState, SOLID_FEATURE_FAILED);
    EXPECT_EQ(List(back.FaceIds).size(), 6u);
}

// Isoline counts come from the record as 16-bit numbers; each redraw builds that many lines
// per face, so a count outside 0..kSolidMaxIsolines is taken as the nearest end (32767 made a
// small document take seconds and gigabytes to open). Damaged copies of a record the class
// wrote.
TEST_F(SolidRecord, IsolineCountsAreTakenWithinTheirRange) {
    auto solid = BodySolid(SOLID_KIND_BODY);
    solid->IsoU = 7;
    solid->IsoV = 9;
    const std::string good = Write(solid.get(), 9);
    // No parameters: the count (0) at 282 after the length word, then the two isoline counts.
    const size_t at = 4 + 286;
    ASSERT_EQ(Be32(good, 4 + 282), 0u);
    ASSERT_EQ(Be16(good, at), 7);
    ASSERT_EQ(Be16(good, at + 2), 9);
    struct Case {
        int16_t stored, taken;
    };
    const Case cases[] = {{32767, kSolidMaxIsolines}, {-5, 0}, {kSolidMaxIsolines, kSolidMaxIsolines},
                          {12, 12}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::string bytes = good;
        for (size_t field : {at, at + 2}) {
            bytes[field] = static_cast<char>((static_cast<uint16_t>(c.stored) >> 8) & 0xFF);
            bytes[field + 1] = static_cast<char>(static_cast<uint16_t>(c.stored) & 0xFF);
        }
        SolidClass back;
        back.SetKind(SOLID_KIND_BODY);
        bool atEnd = false;
        ASSERT_EQ(Read(&back, bytes, STRM_BINARY_DOCUMENT, &atEnd), ENT_RECORD_DONE);
        EXPECT_TRUE(atEnd);
        EXPECT_EQ(back.IsoU, c.taken);
        EXPECT_EQ(back.IsoV, c.taken);
    }
}

TEST_F(SolidRecord, UnreadableBodyBytesAreWrittenBackUnchanged) {
    // A record whose SAB is whole but holds a surface the reader does not know.
    SatFile sat;
    std::string err;
    const std::string text = zdtest::ReadFileBytes(zdtest::FixturePath("sat/unknown_surface_v7.sat"));
    ASSERT_TRUE(SatParseText(text.data(), text.size(), sat, err)) << err;
    const std::vector<uint8_t> sab = SatWriteBinary(sat);
    const std::string hexPath = Path("sab");
    DocumentStream* h = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_WRITE, hexPath.c_str(), nullptr, 0);
    ASSERT_NE(h, nullptr);
    STRM_WriteHexBytes(h, STRM_BINARY_DOCUMENT, sab.data(), static_cast<int32_t>(sab.size()));
    STRM_CloseFile(h, STRM_BINARY_DOCUMENT);

    auto solid = BodySolid(SOLID_KIND_BODY);
    const std::string plain = Write(solid.get(), 9);
    const size_t dataAt = 4 + 393 + 2;  // behind the body flag
    ASSERT_EQ(Be16(plain, dataAt - 2), 1);
    std::string record = plain.substr(0, dataAt) + zdtest::ReadFileBytes(hexPath);
    for (int i = 0; i < 4; ++i)
        record[i] = static_cast<char>((record.size() >> (24 - 8 * i)) & 0xFF);

    SolidClass back;
    back.SetKind(SOLID_KIND_BODY);
    bool atEnd = false;
    ASSERT_EQ(Read(&back, record, STRM_BINARY_DOCUMENT, &atEnd), ENT_RECORD_DONE);
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(back.Body, nullptr);
    EXPECT_EQ(back.FeatureState, SOLID_FEATURE_FAILED);
    ASSERT_NE(GEI_GetRawAcisData(&back), nullptr);

    // Saved again, compact or not, the body's bytes go back as they came.
    for (bool compact : {true, false}) {
        SCOPED_TRACE(compact);
        PREFS_FilePrefs().SetCompactFile(compact);
        const std::string again = Write(&back, 9);
        const std::string tail = record.substr(dataAt - 2);  // flag and body
        ASSERT_GE(again.size(), tail.size());
        EXPECT_EQ(again.substr(again.size() - tail.size()), tail);
    }
    GEI_ForgetRawAcisData(&back);
}

TEST_F(SolidRecord, BodiesAndTextDocumentsRoundTrip) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(type);
        auto s = BodySolid(SOLID_KIND_BODY);
        s->Dim[0] = 1.5;
        s->Dim[6] = -2.25e-7;
        s->Dim[1] = -1.5e300;  // over 300 digits as text
        s->XAxis = Pt3D(0.6, 0.8, 0);
        s->SetParam(13, 9, 0, 0.125);
        s->SetText2("Zwei Wörter");
        int16_t answer = 0;
        const std::string bytes = Write(s.get(), 9, type, &answer);
        EXPECT_EQ(answer, ENT_RECORD_DONE);
        SolidClass back;
        back.SetKind(SOLID_KIND_BODY);
        bool atEnd = false;
        ASSERT_EQ(Read(&back, bytes, type, &atEnd), ENT_RECORD_DONE);
        EXPECT_TRUE(atEnd);
        EXPECT_EQ(back.Dim[0], 1.5);
        EXPECT_EQ(back.Dim[6], -2.25e-7);
        EXPECT_EQ(back.Dim[1], -1.5e300);
        EXPECT_EQ(back.XAxis.y, 0.8);
        EXPECT_EQ(back.FindParam(9)->real[2], 0.125);
        EXPECT_STREQ(back.Text2, "Zwei Wörter");
        ASSERT_NE(back.Body, nullptr);
        double volume = 0;
        GEI_BodyMassProps(back.Body, &volume);
        EXPECT_NEAR(volume, 6.0, 0.01);
        EXPECT_EQ(List(back.FaceIds), List(s->FaceIds));
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!german)
        GTEST_SKIP() << "no German locale here; ran in the process locale";
}

TEST_F(SolidRecord, FacetsAreStoredOnlyWhenNotCompact) {
    auto s = BodySolid(SOLID_KIND_BODY);
    ASSERT_NE(s->FaceList, nullptr);
    s->FaceList->BeginFace(5, 3, 3, 1);
    const DPt3D up(0.0f, 0.0f, 1.0f);
    for (int i = 0; i < 3; ++i) {
        s->FaceList->AddVertexXYZ(5, i, i * i, 0);
        s->FaceList->AddNormal(5, &up);
    }
    s->FaceList->AddFacet(5, 0, 1, 2, -1);
    PREFS_FilePrefs().SetCompactFile(false);
    for (int16_t format : {9, 2}) {
        SCOPED_TRACE(format);
        const std::string bytes = Write(s.get(), format);
        EXPECT_EQ(Be32(bytes, 6), 3u);   // vertex count
        EXPECT_EQ(Be32(bytes, 10), 3u);  // normal count
        EXPECT_EQ(Be32(bytes, 14), 1u);  // facet count
        SolidClass back;
        back.SetKind(SOLID_KIND_BODY);
        bool atEnd = false;
        ASSERT_EQ(Read(&back, bytes, STRM_BINARY_DOCUMENT, &atEnd), ENT_RECORD_DONE);
        EXPECT_TRUE(atEnd);
        // Version 14 keeps the cache; version 6's flat arrays have no face to go to.
        const int32_t faces = back.FaceList ? back.FaceList->GetFaceCount() : 0;
        EXPECT_EQ(faces, format == 9 ? 1 : 0);
        if (format == 9) {
            EXPECT_EQ(back.FaceList->GetVertexCount(5), 3);
            EXPECT_EQ(back.FaceList->GetFacetCount(5), 1);
        }
        EXPECT_EQ(back.Body != nullptr, format == 9);  // version 6 carries no body data
    }
    PREFS_FilePrefs().SetCompactFile(true);
    const std::string compact = Write(s.get(), 9);
    EXPECT_EQ(Be32(compact, 6), 0u);
    EXPECT_EQ(Be32(compact, 4 + 274), 0u);  // facet mark
}

TEST_F(SolidRecord, TheTransparencyByteTravelsWithTheSolid) {
    // A new solid takes it from the display preferences; it is written in the entity's frame,
    // read back and copied with the solid's attributes.
    // The saved preferences go to a user folder of the test's own.
    struct UserRoot {
        zdtest::TempDir dir;
        UserRoot() { FILE_SetUserRoot(dir.path().string()); }
        ~UserRoot() {
            PREFS_DestroyStore();
            FILE_SetUserRoot(std::string());
        }
    } userRoot;
    PREFS_CreateStore();
    qenDisplayPrefsGroup* prefs = PREFS_GetDisplayGroup();
    DisplayKindPrefs solid = prefs->GetKind(qenDisplayPrefsGroup::kSolid);
    solid.transparent = 1;
    prefs->SetKind(qenDisplayPrefsGroup::kSolid, solid);
    prefs->Save();
    auto transparent = BodySolid(SOLID_KIND_BODY);
    solid.transparent = 0;
    prefs->SetKind(qenDisplayPrefsGroup::kSolid, solid);
    prefs->Save();
    auto opaque = BodySolid(SOLID_KIND_BODY);
    PREFS_DestroyStore();
    EXPECT_EQ(transparent->AuxByte, 1);
    EXPECT_EQ(opaque->AuxByte, 0);
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(type);
        for (SolidClass* solid : {transparent.get(), opaque.get()}) {
            SetFileFormatVersion(9);
            const std::string path = Path("frame");
            DocumentStream* out = STRM_OpenFile(type, STRM_MODE_WRITE, path.c_str(), nullptr, 0);
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(solid->WriteBinary(out, type, 9), ENT_RECORD_DONE);
            STRM_CloseFile(out, type);
            DocumentStream* in = STRM_OpenFile(type, STRM_MODE_READ, path.c_str(), nullptr, 0);
            ASSERT_NE(in, nullptr);
            SolidClass back;
            back.AuxByte = 7;
            EXPECT_EQ(back.ReadBinary(in, type), ENT_RECORD_DONE);
            STRM_CloseFile(in, type);
            EXPECT_EQ(back.AuxByte, solid->AuxByte);
            EXPECT_NE(back.Body, nullptr);
        }
    }
    SolidClass copy;
    EntData::CopyAttributes(transparent.get(), &copy);
    EXPECT_EQ(copy.AuxByte, 1);
}

// ---- feature references in the record ----------------------------------------------------

namespace {

FeatureRef SampleRef(int32_t seed) {
    FeatureRef r;
    for (int i = 0; i < 4; ++i)
        r.points[i] = Pt3D(seed + i, -0.5 * i, 0.125 * seed);
    r.neighbour1 = seed + 10;
    r.neighbour2 = -seed;
    r.measure = 0.25 * seed + 2.0;
    r.kind = 5;
    r.id = 100000 + seed;
    r.extra = 12;
    return r;
}

}  // namespace

TEST_F(SolidRecord, FeatureRefsRoundTripInBothStreamForms) {
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(type);
        SolidClass s;
        s.SetKind(212);
        s.FeatureRefs.emplace();
        s.FeatureRefs->push_back(SampleRef(1));
        s.FeatureRefs->push_back(SampleRef(2));
        const std::string bytes = Write(&s, 9, type);
        SolidClass back;
        back.SetKind(212);
        bool atEnd = false;
        ASSERT_EQ(Read(&back, bytes, type, &atEnd), ENT_RECORD_DONE);
        EXPECT_TRUE(atEnd);
        ASSERT_TRUE(back.FeatureRefs.has_value());
        ASSERT_EQ(back.FeatureRefs->size(), 2u);
        EXPECT_TRUE((*back.FeatureRefs)[0] == SampleRef(1));
        EXPECT_TRUE((*back.FeatureRefs)[1] == SampleRef(2));
    }
}

TEST_F(SolidRecord, FeatureRefOfVersionZeroReadsNothing) {
    const std::string path = Path("ref");
    DocumentStream* w = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_WRITE, path.c_str(), nullptr, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(SampleRef(3).Write(w, STRM_BINARY_DOCUMENT, 0), ENT_RECORD_DONE);  // writes nothing
    STRM_WriteShort(w, STRM_BINARY_DOCUMENT, 0);                                 // a version 0
    STRM_WriteShort(w, STRM_BINARY_DOCUMENT, 0x1234);
    STRM_CloseFile(w, STRM_BINARY_DOCUMENT);
    EXPECT_EQ(zdtest::ReadFileBytes(path).size(), 4u);
    DocumentStream* r = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_READ, path.c_str(), nullptr, 0);
    ASSERT_NE(r, nullptr);
    FeatureRef ref;
    EXPECT_EQ(ref.Read(r, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
    EXPECT_TRUE(ref == FeatureRef());
    EXPECT_EQ(STRM_ReadShort(r, STRM_BINARY_DOCUMENT), 0x1234);
    STRM_CloseFile(r, STRM_BINARY_DOCUMENT);
}

TEST_F(SolidRecord, DamagedFeatureRefCountStopsTheRead) {
    SolidClass none;
    none.SetKind(212);
    SolidClass one;
    one.SetKind(212);
    one.FeatureRefs.emplace(1, SampleRef(4));
    const std::string zero = Write(&none, 9);
    const std::string good = Write(&one, 9);
    // The count is the first word behind the length word where the two records differ (0
    // against 1).
    size_t at = 4;
    while (at < zero.size() && zero[at] == good[at])
        ++at;
    ASSERT_GE(at, 3u);
    at -= 3;
    ASSERT_EQ(Be32(good, at), 1u);
    ASSERT_EQ(Be16(good, at + 4), 1);  // the record's version follows

    struct Case {
        const char* name;
        uint32_t count;
        bool truncate;
    };
    const Case cases[] = {
        {"above the limit", 1000001, false},
        {"negative", 0xFFFFFFFF, false},
        {"at the limit, stream cut short", 1000000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((c.count >> (24 - 8 * i)) & 0xFF);
        if (c.truncate)
            bytes = bytes.substr(0, at + 4 + 200);
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        SolidClass s;
        s.SetKind(212);
        EXPECT_EQ(Read(&s, bytes), ENT_RECORD_STOP);
        // Only what the stream held was read: a few records, never the million announced.
        EXPECT_LE(s.FeatureRefs ? s.FeatureRefs->size() : 0u, 200u);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 16L * 1024) << "kilobytes taken";
    }
}
