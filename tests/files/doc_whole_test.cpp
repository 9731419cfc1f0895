// Whole documents: one entity of each kind this program stores (a solid with its kernel body,
// curves and a group among them) saved and opened again in both forms and in the format
// versions that store the body in its record and as the one SAT block at the end; compact
// documents whose primitives are rebuilt after the read; what the read leaves of drawing views
// and history; a body that cannot be written fails the save and leaves the earlier file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/qen_list.h"
#include "common/recording_progress.h"
#include "curves/acurve_class.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_kernel.h"
#include "curves/curve_makers.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "doc_test_support.h"
#include "document/document.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "entities/generic_class.h"
#include "entities/group_class.h"
#include "entities/material_class.h"
#include "files/file_progress.h"
#include "files/import_helpers.h"
#include "files/link_storage.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_startup.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "prefs/file_prefs_group.h"
#include "solids/primitives/prim_classes.h"
#include "solids/solid_record.h"

namespace {

// Keeps the lines the log receives while it lives.
class LogLines : public Log::IAppender {
public:
    explicit LogLines(std::vector<std::string>* lines) : lines_(lines) {}
    void SetLevel(int32_t) override {}
    void Append(Log::IFormatter& formatter, const LogRecord& record) override {
        std::ostringstream out;
        formatter.Format(out, record);
        lines_->push_back(out.str());
    }

private:
    std::vector<std::string>* lines_;
};

using zdtest::DocFile;
using zdtest::PlainEntity;
using zdtest::ReadFileBytes;

class DocWhole : public DocFile {
protected:
    void SetUp() override {
        DocFile::SetUp();
        FILE_SetUserRoot(dir_.file("user/"));
        ASSERT_EQ(GEI_StartKernel(), 1);
        // Every solid stores its body (a compact file would leave primitives to be rebuilt).
        PREFS_FilePrefs().SetCompactFile(false);
    }
    void TearDown() override {
        PREFS_FilePrefs().SetCompactFile(true);
        DocFile::TearDown();
        FILE_SetUserRoot("");
    }
    // A block solid, a material, a named work plane and a plain entity, with a link between
    // the solid and the plain entity.
    void Fill() {
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2.0, 3.0, 4.0);
        ASSERT_NE(GEI_GetEntity(block), nullptr);
        block->SetName("Box");
        DocEntities()->Add(block);
        DocEntities()->Add(new MaterialClass());
        auto* plane = new CPClass(CPClass::kNamedPlane);
        plane->SetBaseFrame(Pt3D(0, 0, 5), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
        DocEntities()->Add(plane);
        auto* plain = new PlainEntity(27, 0);
        plain->SetName("Note");
        DocEntities()->Add(plain);
        LinkMgr::AddLink(block, plain, LINK_GROUP, 0, 1);
    }
    // A line, a polyline, a full circle, an arc, a point, a kernel curve and a group of the
    // line and the circle.
    void FillCurves() {
        auto* line = new LineClass(Pt3D(1, 2, 3), Pt3D(4, 5, 6));
        line->SetName("Edge");
        DocEntities()->Add(line);
        const Pt3D poly[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0.5)};
        DocEntities()->Add(new LineClass(poly, 4, LINE_POLYLINE));
        auto* circle = new CircleClass(Pt3D(1, 1, 1), 2.5);
        DocEntities()->Add(circle);
        DocEntities()->Add(new CircleClass(Pt3D(0, 0, 2), 3.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 30.0, 120.0));
        const Pt3D at(7, 8, 9);
        DocEntities()->Add(PointClass::PointClassAt(&at));
        // A kernel curve holding a cubic edge.
        auto* arc = new ACurveClass();
        const Pt3D poles[4] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
        const double knots[6] = {0, 0, 0, 1, 1, 1};
        ASSERT_EQ(GEI_MakeEdgeFromControlPoints(3, 0, 4, 6, knots, poles, nullptr, arc), 1);
        arc->SetName("Kernel arc");
        DocEntities()->Add(arc);
        EntData* group = nullptr;
        ImpResult r{};
        ImpCreateGroup(&r, "Pair", &group);
        ASSERT_NE(group, nullptr);
        DocEntities()->Add(group);
        ImpAddToGroup(&r, line, group);
        ImpAddToGroup(&r, circle, group);
    }
    // The curves of FillCurves after a read, behind the four entities of Fill.
    void CheckCurves() {
        char name[64] = {};
        auto* line = dynamic_cast<LineClass*>(Nth(4));
        ASSERT_NE(line, nullptr);
        EXPECT_STREQ(line->GetName(name, sizeof name), "Edge");
        ASSERT_EQ(line->GetNumPts(), 2);
        EXPECT_EQ(line->Pts[1].y, 5);
        auto* poly = dynamic_cast<LineClass*>(Nth(5));
        ASSERT_NE(poly, nullptr);
        EXPECT_EQ(poly->Header.subtype, LINE_POLYLINE);
        ASSERT_EQ(poly->NumDefPts, 4);
        EXPECT_EQ(poly->Pts[3].z, 0.5);
        auto* circle = dynamic_cast<CircleClass*>(Nth(6));
        ASSERT_NE(circle, nullptr);
        EXPECT_DOUBLE_EQ(circle->GetRadius(), 2.5);
        Pt3D centre;
        circle->GetCenter(&centre);
        EXPECT_EQ(centre.z, 1);
        auto* arc = dynamic_cast<CircleClass*>(Nth(7));
        ASSERT_NE(arc, nullptr);
        EXPECT_DOUBLE_EQ(arc->GetRadius(), 3.0);
        EXPECT_DOUBLE_EQ(arc->GetStartAngle(), 30.0);
        EXPECT_DOUBLE_EQ(arc->GetEndAngle(), 120.0);
        auto* point = dynamic_cast<PointClass*>(Nth(8));
        ASSERT_NE(point, nullptr);
        ASSERT_GE(point->NumDefPts, 1);
        EXPECT_EQ(point->Pts[0].z, 9);
        // The kernel curve comes back with its kernel curve, from the record or the old
        // formats' kernel block.
        auto* kept = dynamic_cast<ACurveClass*>(Nth(9));
        ASSERT_NE(kept, nullptr);
        EXPECT_STREQ(kept->GetName(name, sizeof name), "Kernel arc");
        ASSERT_NE(kept->KernelCurve, nullptr);
        Pt3D mid;
        ASSERT_EQ(kept->Evaluate(1, 0.5, &mid, nullptr), 1);
        EXPECT_NEAR(mid.x, 2.0, 1e-9);
        EXPECT_NEAR(mid.y, 1.5, 1e-9);
        auto* group = dynamic_cast<GroupClass*>(Nth(10));
        ASSERT_NE(group, nullptr);
        EXPECT_STREQ(group->GetName(name, sizeof name), "Pair");
        qenList members(static_cast<int32_t>(sizeof(EntData*)), 4);
        EXPECT_TRUE(GroupClass::CollectMembers(group, &members, 0, nullptr));
        EXPECT_EQ(members.GetCount(), 2);
    }
    static EntData* Nth(int i) {
        EntListElement* n = DocEntities()->GetFirst();
        for (; n && i > 0; --i)
            n = n->GetNext();
        return n ? n->GetEnt() : nullptr;
    }
    static std::string Kinds() {
        std::string out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            out += std::to_string(n->GetEnt()->Header.typeCode) + " ";
        return out;
    }
};

TEST_F(DocWhole, EveryStoredKindRoundTripsInBothFormsAndOldFormats) {
    struct Case {
        uint8_t type;
        int16_t format;
    };
    const Case cases[] = {{STRM_BINARY_DOCUMENT, 9}, {STRM_ASCII_DOCUMENT, 9},
                          {STRM_BINARY_DOCUMENT, 7}, {STRM_ASCII_DOCUMENT, 7},
                          {STRM_BINARY_DOCUMENT, 5}, {STRM_ASCII_DOCUMENT, 5},
                          {STRM_BINARY_DOCUMENT, 1}, {STRM_ASCII_DOCUMENT, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " format " << c.format);
        ClearDoc();
        Fill();
        FillCurves();
        const std::string kinds = Kinds();
        const std::string bytes = WriteDoc(doc_, c.format, c.type);
        // Old formats carry the bodies as one SAT text block at the end.
        if (c.format <= 5 && c.type == STRM_BINARY_DOCUMENT) {
            EXPECT_NE(bytes.find("End-of-ACIS-data"), std::string::npos);
        }
        ClearDoc();
        ASSERT_TRUE(ReadDoc(doc_, c.type));
        EXPECT_EQ(Kinds(), kinds);
        EntData* solid = DocEntities()->GetFirstEnt();
        ASSERT_NE(solid, nullptr);
        char name[64] = {};
        EXPECT_STREQ(solid->GetName(name, sizeof name), "Box");
        // The body comes back from the record (format 6 on) or from the block (before).
        double volume = 0;
        ASSERT_NE(GEI_GetEntity(solid), nullptr) << "the body came back";
        EXPECT_EQ(GEI_BodyMassProps(GEI_GetEntity(solid), &volume), 1);
        EXPECT_NEAR(volume, 24.0, 1e-6);
        EXPECT_FALSE(SolidRecord_AwaitsBody(solid));
        EXPECT_EQ(LinkMgr::CountRecords(solid), 1);
        const auto* plane = dynamic_cast<CPClass*>(Nth(2));
        ASSERT_NE(plane, nullptr);
        EXPECT_EQ(plane->baseOrigin.z, 5);
        CheckCurves();
    }
}

TEST_F(DocWhole, CompactDocumentRebuildsPrimitivesAndHandsOldBlocksToTheRightSolid) {
    // Primitives are stored by their definition only; a plain body is stored whole. In the old
    // formats the one block holds the plain body alone, which must go to the solid behind the
    // primitives and not to the first one.
    PREFS_FilePrefs().SetCompactFile(true);
    for (const int16_t format : {9, 7, 5, 1}) {
        for (const uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
            SCOPED_TRACE(testing::Message() << "type " << int(type) << " format " << format);
            ClearDoc();
            DocEntities()->Add(new BlockClass(Pt3D(0, 0, 0), 2.0, 3.0, 4.0));
            DocEntities()->Add(new SphereClass(Pt3D(10, 0, 0), 1.5));
            auto* plain = new SolidClass();
            plain->SetKind(SOLID_KIND_BODY);
            SphereClass source(Pt3D(0, 10, 0), 2.0);
            BodyData* copy = nullptr;
            ASSERT_EQ(GEI_CopyBody(&source, &copy), 1);
            GEI_SetEntity(plain, copy, 0);
            DocEntities()->Add(plain);
            WriteDoc(doc_, format, type);
            ClearDoc();
            ASSERT_TRUE(ReadDoc(doc_, type));
            ASSERT_EQ(DocEntities()->Count(), 3);
            const double expected[] = {24.0, 4.0 / 3.0 * M_PI * 1.5 * 1.5 * 1.5,
                                       4.0 / 3.0 * M_PI * 8.0};
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                BodyData* body = GEI_GetEntity(Nth(i));
                ASSERT_NE(body, nullptr);
                double volume = 0;
                EXPECT_EQ(GEI_BodyMassProps(body, &volume), 1);
                EXPECT_NEAR(volume, expected[i], expected[i] * 1e-3);
                EXPECT_FALSE(SolidRecord_AwaitsBody(Nth(i)));
            }
        }
    }
}

TEST_F(DocWhole, MergedOldDocumentHandsItsBlockOnlyToTheSolidsItRead) {
    // The open document's own solid holds a body already; the block of the merged document
    // belongs to the merged solid alone.
    for (const int16_t format : {5, 1}) {
        SCOPED_TRACE(format);
        ClearDoc();
        DocEntities()->Add(new BlockClass(Pt3D(0, 0, 0), 2.0, 3.0, 4.0));
        WriteDoc(doc_, format);
        ClearDoc();
        DocEntities()->Add(new SphereClass(Pt3D(0, 0, 0), 1.0));
        std::vector<std::string> lines;
        LogManager::Instance().AddSink(new Log::Sink(new LogLines(&lines), new Log::LineFormatter));
        ASSERT_TRUE(ReadDoc(doc_, STRM_BINARY_DOCUMENT, FILE_READ_MERGE));
        LogManager::Reset();
        // The merged solid's id was raised after its body was stamped; it is its own body.
        for (const std::string& line : lines)
            EXPECT_EQ(line.find("id of another entity"), std::string::npos) << line;
        ASSERT_EQ(DocEntities()->Count(), 2);
        const double expected[] = {4.0 / 3.0 * M_PI, 24.0};
        for (int i = 0; i < 2; ++i) {
            double volume = 0;
            ASSERT_NE(GEI_GetEntity(Nth(i)), nullptr);
            EXPECT_EQ(GEI_BodyMassProps(GEI_GetEntity(Nth(i)), &volume), 1);
            EXPECT_NEAR(volume, expected[i], 1e-3) << i;
        }
    }
}

TEST_F(DocWhole, ARecordWhoseHeaderHasNoTypeIsLeftOutAndTheRestIsRead) {
    for (const char* name : {"First", "Second"}) {
        auto* e = new PlainEntity(27, 0);
        e->SetName(name);
        DocEntities()->Add(e);
    }
    std::string bytes = WriteDoc(doc_, 9);
    // The first record's header: tag, frame version, point count, misc size, DPtsMode, the
    // header's version short, then its type byte.
    const size_t typeAt = 132 + 2 + 2 + 4 + 4 + 2 + 2;
    ASSERT_EQ(static_cast<uint8_t>(bytes[typeAt]), 27);
    bytes[typeAt] = 0;
    ASSERT_TRUE(zdtest::WriteFileBytes(doc_, bytes));
    ClearDoc();
    ASSERT_TRUE(ReadDoc(doc_));
    ASSERT_EQ(DocEntities()->Count(), 1);
    char name[16] = {};
    EXPECT_STREQ(DocEntities()->GetFirstEnt()->GetName(name, sizeof name), "Second");
    // Left out, and the user is told.
    EXPECT_NE(FILE_ReadDamage().find("1 entity record whose header names no kind"),
              std::string::npos)
        << FILE_ReadDamage();
}

// What a read cannot show is never lost without a word: a record of a kind this program does
// not make (a text whose kind byte was changed) is kept as stored and told by its kind, and a
// primitive stored by its definition alone that cannot be rebuilt is told as shown without its
// body, in both forms.
TEST_F(DocWhole, RecordsKeptAsStoredAndSolidsLeftWithoutABodyAreTold) {
    PREFS_FilePrefs().SetCompactFile(true);
    for (const uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(type));
        ClearDoc();
        auto* flat = new BlockClass(Pt3D(0, 0, 0), 2.0, 3.0, 4.0);
        DocEntities()->Add(flat);
        DocEntities()->Add(new BlockClass(Pt3D(5, 0, 0), 1.0, 1.0, 1.0));
        for (double& d : flat->Dim)
            d = 0.0;  // a definition that builds nothing
        flat->Body = nullptr;
        WriteDoc(doc_, 9, type);
        ClearDoc();
        ASSERT_TRUE(ReadDoc(doc_, type));
        ASSERT_EQ(DocEntities()->Count(), 2);
        EXPECT_EQ(GEI_GetEntity(Nth(0)), nullptr);
        EXPECT_NE(GEI_GetEntity(Nth(1)), nullptr);
        EXPECT_NE(FILE_ReadDamage().find("not stored in the file and not rebuilt"), std::string::npos)
            << FILE_ReadDamage();
    }
    // A record of kind 30, which this program does not make (a newer version's, or a record
    // whose kind was damaged): kept, written back, and told by its number.
    ClearDoc();
    DocEntities()->Add(new zdtest::BlockEntity(30, 0));
    DocEntities()->Add(new PlainEntity(27, 0));
    WriteDoc(doc_, 9);
    ClearDoc();
    ASSERT_TRUE(ReadDoc(doc_));
    ASSERT_EQ(DocEntities()->Count(), 2);
    EXPECT_NE(dynamic_cast<GenericClass*>(Nth(0)), nullptr);
    EXPECT_NE(FILE_ReadDamage().find("1 entities of unknown kind 30 record kept as stored"),
              std::string::npos)
        << FILE_ReadDamage();
}

TEST_F(DocWhole, AfterTheReadNoDrawingViewNorFeatureLinkRemains) {
    auto* block = new BlockClass(Pt3D(0, 0, 0), 1.0, 1.0, 1.0);
    auto* other = new BlockClass(Pt3D(5, 0, 0), 1.0, 1.0, 1.0);
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    auto* view = new AuxViewClass();
    for (EntData* e : std::initializer_list<EntData*>{block, other, line, view})
        DocEntities()->Add(e);
    LinkMgr::AddLink(block, other, 66, 0, 1);          // a feature link: cut by the read
    LinkMgr::AddLink(line, other, LINK_GROUP, 0, 1);    // kept
    LinkMgr::AddLink(line, view, 23, 0, 1);             // a drawing view's member
    WriteDoc(doc_, 9);
    ClearDoc();
    ASSERT_TRUE(ReadDoc(doc_));
    // The drawing view stays only as a deleted entity, without links.
    EXPECT_EQ(Kinds(), "4 4 9 31 ");
    EXPECT_EQ(Nth(3)->IsDeleted(255), 2);
    EXPECT_EQ(LinkMgr::CountRecords(Nth(3)), 0);
    EXPECT_EQ(LinkMgr::CountRecords(Nth(0)), 0);
    EXPECT_EQ(LinkMgr::CountRecords(Nth(1)), 1);
    EXPECT_EQ(LinkMgr::CountRecords(Nth(2)), 1);
}

}  // namespace

namespace {

// An entity whose record cannot be written whole, as a solid whose body write failed. On the
// way it leaves errno set, as calls that succeed (or failures handled inside) may.
class FailingRecord : public PlainEntity {
public:
    FailingRecord() : PlainEntity(27, 0) {}
    int16_t WriteData(DocumentStream*, uint8_t, int16_t) override {
        errno = ENOENT;
        return 0;
    }
};

TEST_F(DocWhole, ARecordThatCannotBeWrittenFailsTheSaveAndKeepsTheFile) {
    Fill();
    ASSERT_TRUE(FILE_SaveDocumentAs(doc_, FILE_TYPE_NATIVE, FILE_SAVE_AS));
    const std::string before = ReadFileBytes(doc_);
    DocEntities()->Add(new FailingRecord());
    MSGBOX_Reset(true);
    EXPECT_FALSE(FILE_SaveDocumentAs(doc_, FILE_TYPE_NATIVE, FILE_SAVE_PLAIN));
    EXPECT_EQ(ReadFileBytes(doc_), before);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_NE(MSGBOX_Questions()[0].text.find("Kind793"), std::string::npos);
    EXPECT_EQ(MSGBOX_Questions()[0].text.find(std::strerror(ENOENT)), std::string::npos);
}

}  // namespace

TEST_F(DocWhole, ASaveThatRebuildsSolidsKeepsEveryLinkRecord) {
    // The oldest format stores no bodies: writing the solid that uses the block rebuilds the
    // block, whose header was already written; its link records must still all follow.
    KeepHistoryOnRead(true);
    for (const uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(type));
        ClearDoc();
        auto* input = new SolidClass();
        input->SetKind(120);
        const Pt3D base(0, 0, 0);
        input->AssignPts(&base, 1);
        input->Dim[0] = input->Dim[1] = input->Dim[2] = 1.0;
        DocEntities()->Add(input);
        auto* user = new SolidClass();
        user->SetKind(SOLID_KIND_BODY);
        SphereClass source(Pt3D(5, 0, 0), 1.0);
        BodyData* copy = nullptr;
        ASSERT_EQ(GEI_CopyBody(&source, &copy), 1);
        GEI_SetEntity(user, copy, 0);
        DocEntities()->Add(user);
        auto* member = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        DocEntities()->Add(member);
        LinkMgr::AddLink(input, user, 49, 0, 4);
        LinkMgr::AddLink(input, member, LINK_GROUP, 0, 1);
        LinkMgr::AddLink(member, user, LINK_GROUP, 0, 1);
        ASSERT_EQ(GEI_GetEntity(input), nullptr);
        WriteDoc(doc_, 0, type);
        ASSERT_NE(GEI_GetEntity(input), nullptr);  // rebuilt while writing
        EXPECT_EQ(input->Header.linkCount, 1);     // and marked so
        ClearDoc();
        ASSERT_TRUE(ReadDoc(doc_, type));
        ASSERT_EQ(DocEntities()->Count(), 3);
        EXPECT_EQ(LinkMgr::CountRecords(Nth(0)), 2);
        EXPECT_EQ(LinkMgr::CountRecords(Nth(1)), 2);
        EXPECT_EQ(LinkMgr::CountRecords(Nth(2)), 2);
    }
    KeepHistoryOnRead(false);
}

namespace {

// Where the big-endian bytes of the double stand in the file; npos when nowhere.
size_t FindDouble(const std::string& bytes, double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::string pattern(8, '\0');
    for (int i = 0; i < 8; ++i)
        pattern[static_cast<size_t>(i)] = static_cast<char>((bits >> (56 - 8 * i)) & 0xFF);
    return bytes.find(pattern);
}

}  // namespace

// A solid's feature references come back with the document; a reference count above the limit
// makes the solid's record, and with it the read, fail.
TEST_F(DocWhole, FeatureReferencesComeBackAndADamagedCountFailsTheRead) {
    auto* block = new BlockClass(Pt3D(0, 0, 0), 2.0, 3.0, 4.0);
    DocEntities()->Add(block);
    FeatureRef ref;
    ref.measure = 12345.678;
    ref.kind = 11;
    ref.id = 77;
    ref.extra = 6;
    block->FeatureRefs.emplace(1, ref);
    std::string bytes = WriteDoc(doc_, 9);
    ClearDoc();
    ASSERT_TRUE(ReadDoc(doc_));
    auto* back = dynamic_cast<SolidClass*>(DocEntities()->GetFirstEnt());
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->FeatureRefs.has_value());
    ASSERT_EQ(back->FeatureRefs->size(), 1u);
    EXPECT_TRUE(back->FeatureRefs->front() == ref);

    // The count stands before the record's version, its four points and two neighbours.
    const size_t measureAt = FindDouble(bytes, 12345.678);
    ASSERT_NE(measureAt, std::string::npos);
    const size_t countAt = measureAt - 8 - 96 - 2 - 4;
    ASSERT_EQ(bytes.substr(countAt, 4), std::string("\0\0\0\1", 4));
    bytes.replace(countAt, 4, std::string("\x00\x0F\x42\x41", 4));  // 1,000,001
    ASSERT_TRUE(zdtest::WriteFileBytes(doc_, bytes));
    std::vector<std::string> lines;
    ClearDoc();
    LogManager::Instance().AddSink(new Log::Sink(new LogLines(&lines), new Log::LineFormatter));
    EXPECT_FALSE(ReadDoc(doc_));
    LogManager::Reset();
    bool named = false;
    for (const std::string& line : lines)
        named = named || line.find("A solid record is damaged (feature references)") != std::string::npos;
    EXPECT_TRUE(named);
}

// The spinner turns at least once a record while a document is written and while it is read;
// the counted progress shows nothing for work done in a moment, and otherwise counts the
// records written, and the records, preparation and faceting of a read, ending each display.
TEST_F(DocWhole, TheSpinnerTurnsAndTheProgressCountsWhileADocumentIsWrittenAndRead) {
    constexpr int kRecords = 40;
    for (int i = 0; i < kRecords; ++i)
        DocEntities()->Add(new PlainEntity(27, 0));
    struct Case {
        uint32_t moment;
        bool shows;
    };
    for (const Case c : {Case{0, true}, Case{600, false}}) {
        FileProgress::SetMoment(c.moment);
        int written = 0, read = 0;
        std::vector<std::string> savedSteps, openedSteps;
        int savedEnds = 0, openedEnds = 0;
        {
            zdtest::RecordingProgress progress;
            WriteDoc(doc_, 9);
            written = progress.spinnerSteps;
            savedSteps = progress.shown;
            savedEnds = progress.ends;
        }
        ClearDoc();
        {
            zdtest::RecordingProgress progress;
            ASSERT_TRUE(ReadDoc(doc_));
            read = progress.spinnerSteps;
            openedSteps = progress.shown;
            openedEnds = progress.ends;
        }
        FileProgress::SetMoment(30);
        EXPECT_EQ(DocEntities()->Count(), kRecords);
        EXPECT_GE(written, kRecords);
        EXPECT_GE(read, kRecords);
        if (!c.shows) {
            EXPECT_TRUE(savedSteps.empty());
            EXPECT_TRUE(openedSteps.empty());
            EXPECT_EQ(savedEnds + openedEnds, 0);
            continue;
        }
        // One report for each percent reached: the write's from 0 to the last record, the
        // read's over three passes of the 40 entities, to the end.
        const auto count = [](const std::string& step) { return step.substr(step.rfind(' ') + 1); };
        ASSERT_FALSE(savedSteps.empty());
        EXPECT_EQ(count(savedSteps.front()), "0/40");
        EXPECT_EQ(count(savedSteps.back()), "39/40");
        EXPECT_EQ(savedSteps.size(), 40u);
        EXPECT_EQ(savedEnds, 1);
        ASSERT_FALSE(openedSteps.empty());
        EXPECT_EQ(count(openedSteps.front()), "0/120");
        EXPECT_EQ(count(openedSteps.back()), "120/120");
        EXPECT_NE(openedSteps.front().substr(0, 6), savedSteps.front().substr(0, 6));
        EXPECT_EQ(openedEnds, 1);
        ClearDoc();
        for (int i = 0; i < kRecords; ++i)
            DocEntities()->Add(new PlainEntity(27, 0));
    }
}

namespace {

// The message-line texts the file code shows while it lives, in order: "<kind>:<text>".
class RecordingMessages : public AlertSink {
public:
    RecordingMessages() { before_ = Alerts_Install(this); }
    ~RecordingMessages() override { Alerts_Install(before_); }
    RecordingMessages(const RecordingMessages&) = delete;
    RecordingMessages& operator=(const RecordingMessages&) = delete;
    void ShowMessage(int16_t kind, const char* text) override {
        shown.push_back(std::to_string(kind) + ":" + (kind == kMessagePromptAgain ? "" : text));
    }
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerOk; }
    std::vector<std::string> shown;

private:
    AlertSink* before_ = nullptr;
};

}  // namespace

// Saving and opening say what they are doing on the message line and give the running tool's
// prompt back when they end, whether they succeed or fail: no phase message is left behind.
TEST_F(DocWhole, SavesAndOpensGiveTheToolsPromptBackWhenTheyEnd) {
    Fill();
    const std::string bytes = WriteDoc(doc_, 9);
    struct Case {
        const char* name;
        size_t keep;  // bytes of the document kept for the read; 0 for all
        bool read;
    };
    for (const Case c : {Case{"whole", 0, true}, Case{"cut short", 140, false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(zdtest::WriteFileBytes(doc_, c.keep ? bytes.substr(0, c.keep) : bytes));
        ClearDoc();
        RecordingMessages messages;
        EXPECT_EQ(ReadDoc(doc_), c.read);
        ASSERT_GE(messages.shown.size(), 2u);
        EXPECT_EQ(messages.shown.front(), "4:Kind3763");
        EXPECT_EQ(messages.shown.back(), "5:");
        if (c.read) {
            // The link phases came in between; nothing of them is left on show.
            for (const char* phase : {"4:Kind924", "4:Kind925", "4:Kind3605"})
                EXPECT_NE(std::find(messages.shown.begin(), messages.shown.end(), phase),
                          messages.shown.end())
                    << phase;
        }
    }
    struct WriteCase {
        const char* name;
        bool failing;
    };
    for (const WriteCase c : {WriteCase{"written", false}, WriteCase{"record fails", true}}) {
        SCOPED_TRACE(c.name);
        ClearDoc();
        Fill();
        if (c.failing)
            DocEntities()->Add(new FailingRecord());
        RecordingMessages messages;
        DocumentStream* s = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_WRITE, doc_.c_str(),
                                          nullptr, 1);
        ASSERT_NE(s, nullptr);
        // The writer closes the stream in either case.
        EXPECT_EQ(FILE_WriteDocument(nullptr, 0, s, STRM_BINARY_DOCUMENT), c.failing ? 0 : 1);
        EXPECT_EQ(messages.shown, (std::vector<std::string>{"4:Kind800", "5:"}));
    }
}
