// Opening and saving where work used to be lost: the save question's caption, a save failure
// that names the file and the reason, a document opened through a symbolic link, older copies
// left by a stopped save, solids whose stored body cannot be read, kernel surfaces across a
// save, the hidden inputs of Booleans, and an open that asks only about the document it
// replaces.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/product_table.h"
#include "curves/line_class.h"
#include "doc_test_support.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/links/history_flatten.h"
#include "document/links/link_mgr.h"
#include "files/open_dispatcher.h"
#include "files/file_progress.h"
#include "files/open_events.h"
#include "kernel/ops/body_cover.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_curve_eval.h"
#include "kernel/queries/face_queries.h"
#include "kernel/kernel_startup.h"
#include "model/gei_acis_data.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "kernel/kernel_ids.h"
#include "platform/plat/system_dialogs.h"
#include "prefs/file_prefs_group.h"
#include "solids/body_to_entity.h"
#include "solids/features/boolean_regen.h"
#include "solids/primitives/prim_classes.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "surfaces/gei_extract.h"
#include "surfaces/spline_surface_entities.h"
#include "surfaces/surf_lofts.h"

namespace {

using zdtest::DocFile;
using zdtest::PlainEntity;
using zdtest::ReadFileBytes;
using zdtest::WriteFileBytes;

// What the open tells the interface, in order.
class RecordingOpenEvents : public OpenEvents {
public:
    RecordingOpenEvents() { OpenEvts_Install(this); }
    ~RecordingOpenEvents() override { OpenEvts_Install(nullptr); }
    void OpenStarting() override { told.push_back("starting"); }
    void OpenFailed() override { told.push_back("failed"); }
    void OpenFinished(bool merged) override { told.push_back(merged ? "merged" : "finished"); }
    std::vector<std::string> told;
};

class OpenSaveMends : public DocFile {
protected:
    void SetUp() override {
        DocFile::SetUp();
        FILE_SetUserRoot(dir_.file("user/"));
        ASSERT_EQ(GEI_StartKernel(), 1);
        PREFS_FilePrefs().SetCompactFile(false);
        plat::ScriptedDialogs::Instance().Reset();
    }
    void TearDown() override {
        plat::ScriptedDialogs::Instance().Reset();
        PREFS_FilePrefs().SetCompactFile(true);
        FILE_CloseDocument();
        DocFile::TearDown();
        FILE_SetUserRoot("");
    }
    static std::vector<EntData*> Entities() {
        std::vector<EntData*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            out.push_back(n->GetEnt());
        return out;
    }
    static int32_t Count() { return DocEntities()->Count(); }
    static int32_t SolidsWithBodies() {
        int32_t n = 0;
        for (EntData* e : Entities())
            n += e->IsType(QEN_SOLID) && GEI_GetEntity(e) ? 1 : 0;
        return n;
    }
    // Opens the file into a fresh document as File > Open does.
    static int16_t Open(const std::string& path) {
        FileSpec spec(path.c_str());
        return FILE_OpenOrImport(&spec, 1, kOpenModeOpen);
    }
    static std::string AllQuestions() {
        std::string text;
        for (const MessageBoxQuestion& q : MSGBOX_Questions())
            text += "[" + q.title + "] " + q.text + "\n";
        return text;
    }
    // The positions of the stored bodies (SAB) in a document's bytes, in document order.
    static std::vector<size_t> BodyPositions(const std::string& bytes) {
        std::vector<size_t> at;
        for (size_t p = bytes.find("ACIS BinaryFile"); p != std::string::npos;
             p = bytes.find("ACIS BinaryFile", p + 1))
            at.push_back(p);
        return at;
    }
};

// ---- the save question ---------------------------------------------------------------------

TEST_F(OpenSaveMends, TheSaveQuestionIsCaptionedWithTheProductName) {
    if (ProductTable::IsEmpty())
        ProductTable::Add(gThisProduct);
    const char* product = ProductTable::Current().GetName(nullptr, 0);
    ASSERT_NE(product, nullptr);
    ASSERT_STRNE(product, "");
    DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    SetDocumentModified(true);
    MSGBOX_ScriptAnswer(FILE_ANSWER_NO);
    EXPECT_TRUE(FILE_AskSaveChanges());
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].title, product);
}

// ---- save failures, links and leftovers --------------------------------------------------------

TEST_F(OpenSaveMends, ASaveFailureNamesTheFileAndTheReason) {
    DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    const std::string nowhere = dir_.file("no such folder/part.zd");
    EXPECT_FALSE(FILE_SaveDocumentAs(nowhere, FILE_TYPE_NATIVE, FILE_SAVE_AS));
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    const std::string text = MSGBOX_Questions()[0].text;
    EXPECT_NE(text.find(nowhere), std::string::npos) << text;
    EXPECT_NE(text.find("No such file or directory"), std::string::npos) << text;

    // Without the right to write the folder: run as another user where this one may change
    // users (root), the reason is the permission.
    if (::geteuid() != 0)
        GTEST_SKIP() << "the permission case needs a user it can become";
    const std::string shut = dir_.file("shut");
    std::filesystem::create_directories(shut);
    ::chmod(dir_.path().c_str(), 0755);
    ::chmod(shut.c_str(), 0555);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(3);
        MSGBOX_Reset(true);
        const bool saved = FILE_SaveDocumentAs(shut + "/part.zd", FILE_TYPE_NATIVE, FILE_SAVE_AS);
        if (saved || MSGBOX_Questions().size() != 1)
            ::_exit(1);
        const std::string said = MSGBOX_Questions()[0].text;
        ::_exit(said.find(shut + "/part.zd: Permission denied") != std::string::npos ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(OpenSaveMends, AReadOnlyDocumentOpensWithANoticeAndItsSaveSaysWhyItFailed) {
    DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    ASSERT_TRUE(FILE_SaveDocumentAs(doc_, FILE_TYPE_NATIVE, FILE_SAVE_AS));
    FILE_CloseDocument();
    ::chmod(doc_.c_str(), 0444);
    const std::string before = ReadFileBytes(doc_);
    // Opening says it is read-only (and the document is marked so: its window's title says it).
    MSGBOX_Reset(true);
    FileSpec spec(doc_.c_str());
    ASSERT_EQ(FILE_OpenOrImport(&spec, 1, kOpenModeOpen), 1);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].title, FILE_MessageText(803));  // "Read-Only File"
    EXPECT_EQ(gDocument->file.openReadOnly, 1);
    // An edit, then Save: refused with the file and the reason; the file is as it was.
    DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(0, 1, 0)));
    SetDocumentModified(true);
    MSGBOX_Reset(true);
    EXPECT_FALSE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_PLAIN));
    ASSERT_FALSE(MSGBOX_Questions().empty());
    const std::string said = MSGBOX_Questions().back().text;
    EXPECT_NE(said.find(doc_ + ": Permission denied"), std::string::npos) << said;
    EXPECT_EQ(ReadFileBytes(doc_), before);
    EXPECT_TRUE(IsDocumentModified());
    ::chmod(doc_.c_str(), 0644);
}

TEST_F(OpenSaveMends, SavingADocumentOpenedThroughALinkWritesTheLinksTarget) {
    DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    std::filesystem::create_directories(dir_.file("real"));
    const std::string target = dir_.file("real/part.zd");
    ASSERT_TRUE(FILE_SaveDocumentAs(target, FILE_TYPE_NATIVE, FILE_SAVE_AS));
    FILE_CloseDocument();
    // A link beside it by a relative path, and a link to that link.
    const std::string link = dir_.file("part-link.zd");
    const std::string second = dir_.file("second-link.zd");
    std::filesystem::create_symlink("real/part.zd", link);
    std::filesystem::create_symlink(link, second);
    for (const std::string& through : {link, second}) {
        SCOPED_TRACE(through);
        ASSERT_EQ(Open(through), 1) << AllQuestions();
        EXPECT_EQ(FILE_GetDocumentPath(), through);
        const int32_t before = Count();
        DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(0, 1, 0)));
        SetDocumentModified(true);
        ASSERT_TRUE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_PLAIN));
        // The links are links still, the target holds the edit and the document keeps the name
        // it was opened by.
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_TRUE(std::filesystem::is_symlink(second));
        EXPECT_EQ(FILE_GetDocumentPath(), through);
        ASSERT_EQ(Open(target), 1);
        EXPECT_EQ(Count(), before + 1);
        // Nothing was left beside the link or the target.
        for (const auto& entry : std::filesystem::directory_iterator(dir_.file("real")))
            EXPECT_EQ(entry.path().filename(), "part.zd");
    }
}

TEST_F(OpenSaveMends, OlderCopiesAStoppedSaveLeftGoWithTheNextSave) {
    DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    ASSERT_TRUE(FILE_SaveDocumentAs(doc_, FILE_TYPE_NATIVE, FILE_SAVE_AS));
    // A save killed after its rename: the earlier file stays under its second name while the
    // document is already the new file. Two such (a letter and a unique name), and the user's
    // own files of such names, which stay.
    for (const std::string& aside : {doc_ + "C", doc_ + ".bakQ1w2E3"}) {
        std::filesystem::create_hard_link(doc_, aside);
        DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(0, 1, 0)));
        const std::string fresh = dir_.file("fresh.zd");
        ASSERT_TRUE(FILE_SaveDocumentAs(fresh, FILE_TYPE_NATIVE, FILE_SAVE_AS));
        std::filesystem::rename(fresh, doc_);
    }
    ASSERT_TRUE(WriteFileBytes(doc_ + "D", "my own notes"));
    ASSERT_TRUE(WriteFileBytes(doc_ + ".bakA1b2C3", "my own notes too"));
    FILE_SetDocumentPath(doc_);
    SetDocumentModified(true);
    ASSERT_TRUE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_PLAIN));
    EXPECT_FALSE(std::filesystem::exists(doc_ + "C"));
    EXPECT_FALSE(std::filesystem::exists(doc_ + ".bakQ1w2E3"));
    EXPECT_EQ(ReadFileBytes(doc_ + "D"), "my own notes");
    EXPECT_EQ(ReadFileBytes(doc_ + ".bakA1b2C3"), "my own notes too");
}

// ---- solids whose stored body cannot be read -------------------------------------------------

TEST_F(OpenSaveMends, AnUnreadableBodyIsRebuiltOrKeptAsStoredAndTheUserIsTold) {
    // A block (a primitive: it has its parameters) and a plain body (nothing to rebuild it
    // from), both storing their bodies.
    auto* block = new BlockClass(Pt3D(0, 0, 0), 2.0, 3.0, 4.0);
    DocEntities()->Add(block);
    BodyData* copy = nullptr;
    ASSERT_EQ(GEI_CopyBody(block, &copy), 1);
    SolidClass* plain = nullptr;
    ASSERT_EQ(GEI_BodyToEntity(copy, &plain, nullptr, nullptr), 1);
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->GetKind(), SOLID_KIND_BODY);
    DocEntities()->Add(plain);
    ASSERT_TRUE(FILE_SaveDocumentAs(doc_, FILE_TYPE_NATIVE, FILE_SAVE_AS));
    FILE_CloseDocument();
    const std::string good = ReadFileBytes(doc_);
    const std::vector<size_t> bodies = BodyPositions(good);
    ASSERT_EQ(bodies.size(), 2u);

    // The bodies damaged in two ways: one whose bytes no longer parse, and one cut into by a
    // run of 0xFF.
    for (size_t way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        std::string bad = good;
        for (size_t at : bodies) {
            if (way == 0)
                bad[at] = 'X';
            else
                std::fill(bad.begin() + at + 40, bad.begin() + at + 72, '\xFF');
        }
        ASSERT_TRUE(WriteFileBytes(doc_, bad));
        MSGBOX_Reset(true);
        ASSERT_EQ(Open(doc_), 1) << AllQuestions();
        // Both solids are there; the block has its body again, the plain body has none.
        ASSERT_EQ(Count(), 2);
        auto* readBlock = dynamic_cast<SolidClass*>(Entities()[0]);
        auto* readPlain = dynamic_cast<SolidClass*>(Entities()[1]);
        ASSERT_NE(readBlock, nullptr);
        ASSERT_NE(readPlain, nullptr);
        ASSERT_NE(GEI_GetEntity(readBlock), nullptr);
        double volume = 0;
        EXPECT_EQ(GEI_BodyMassProps(GEI_GetEntity(readBlock), &volume), 1);
        EXPECT_NEAR(volume, 24.0, 1e-6);
        EXPECT_EQ(GEI_GetEntity(readPlain), nullptr);
        ASSERT_NE(GEI_GetRawAcisData(readPlain), nullptr);
        // Told which solid was rebuilt and which is kept as stored.
        ASSERT_EQ(MSGBOX_Questions().size(), 1u) << AllQuestions();
        const std::string told = MSGBOX_Questions()[0].text;
        EXPECT_NE(told.find("stored body of solid " + std::to_string(readBlock->GetId()) +
                            " (rebuilt from its definition)"),
                  std::string::npos)
            << told;
        EXPECT_NE(told.find("body of solid " + std::to_string(readPlain->GetId()) +
                            " (kept as stored"),
                  std::string::npos)
            << told;
        // A plain save does not write over the original without asking for a name; saved under
        // another name, the kept body's bytes are written back unchanged.
        auto& dialogs = plat::ScriptedDialogs::Instance();
        dialogs.Reset();
        const std::string other = dir_.file("other.zd");
        dialogs.ScriptSave(other);
        ASSERT_TRUE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_PLAIN));
        ASSERT_EQ(dialogs.Questions().size(), 1u);
        EXPECT_EQ(ReadFileBytes(doc_), bad);
        const std::string saved = ReadFileBytes(other);
        const size_t keptAt = bodies[1];
        const std::string keptBytes = bad.substr(keptAt, 200);
        EXPECT_NE(saved.find(keptBytes), std::string::npos);
        // Opened again: the same solid is kept the same way, nothing more lost.
        MSGBOX_Reset(true);
        ASSERT_EQ(Open(other), 1);
        EXPECT_EQ(Count(), 2);
        EXPECT_EQ(SolidsWithBodies(), 1);
        ASSERT_EQ(MSGBOX_Questions().size(), 1u);
        EXPECT_NE(MSGBOX_Questions()[0].text.find("kept as stored"), std::string::npos);
        FILE_CloseDocument();
        dialogs.Reset();
    }
}

// ---- kernel surfaces -------------------------------------------------------------------------

// Each kind of kernel surface the program makes, added to the document; answers its area.
struct SurfaceKind {
    const char* what;
    std::function<ASurfClass*()> make;
};

BodyData* Sheet(std::vector<Pt3D> corners) {
    BodyData* b = nullptr;
    EXPECT_TRUE(KernelMakePolygonSheet(corners.data(), static_cast<int32_t>(corners.size()), &b).ok());
    return b;
}

// The id of the straight edge of the entity's body between the two points.
int32_t EdgeId(EntData* e, const Pt3D& a, const Pt3D& b) {
    BodyData* body = GEI_GetEntity(e);
    const auto near = [](const Pt3D& p, const Pt3D& q) {
        return std::fabs(p.x - q.x) + std::fabs(p.y - q.y) + std::fabs(p.z - q.z) < 1e-9;
    };
    for (int32_t i = 1; i <= KernelCount(body, KernelKind::Edge); ++i) {
        const KernelRef edge{body, KernelKind::Edge, i};
        Pt3D s, t;
        if (!KernelEdgePointAt(edge, 0.0, &s, nullptr) || !KernelEdgePointAt(edge, 1.0, &t, nullptr))
            continue;
        if ((near(s, a) && near(t, b)) || (near(s, b) && near(t, a)))
            return GEI_GetEntityId(edge);
    }
    return -1;
}

// The id of the planar face through the point with the outward normal.
int32_t FaceId(EntData* e, const Pt3D& point, const Pt3D& normal) {
    BodyData* body = GEI_GetEntity(e);
    for (int32_t i = 1; i <= KernelCount(body, KernelKind::Face); ++i) {
        const KernelRef face{body, KernelKind::Face, i};
        Pt3D p, n;
        if (KernelEvalFaceAt(face, 0.5, 0.5, true, &p, &n) &&
            std::fabs(n.x - normal.x) + std::fabs(n.y - normal.y) + std::fabs(n.z - normal.z) < 1e-9 &&
            std::fabs((p.x - point.x) * n.x + (p.y - point.y) * n.y + (p.z - point.z) * n.z) < 1e-9)
            return GEI_GetEntityId(face);
    }
    return -1;
}

TEST_F(OpenSaveMends, EveryKindOfKernelSurfaceComesBackWithItsBody) {
    const std::vector<SurfaceKind> kinds = {
        {"an imported sheet", [] {
             ASurfClass* surface = nullptr;
             EXPECT_EQ(GEI_BodyToEntity(Sheet({Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 3, 0),
                                               Pt3D(0, 3, 0)}),
                                        nullptr, &surface, nullptr),
                       1);
             return surface;
         }},
        {"a face sheet of a solid's curved face", [] {
             CylinderClass cylinder(Pt3D(0, 0, 0), 1.0, 1.0, 2.0);
             qenList sheets;
             EXPECT_EQ(GEI_ExtractFacesAsSurfaces(&cylinder, &sheets), 1);
             // The curved side: the largest of the sheets.
             BodyData* side = nullptr;
             double best = 0;
             for (int32_t i = 0; i < sheets.GetCount(); ++i) {
                 auto* sheet = static_cast<BodyData*>(sheets.GetItem(i));
                 const double area = KernelSheetArea(sheet);
                 if (area > best) {
                     GEI_DeleteAcisEntity(side);
                     side = sheet;
                     best = area;
                 } else {
                     GEI_DeleteAcisEntity(sheet);
                 }
             }
             ASurfClass* pick = nullptr;
             if (side) {
                 pick = new ASurfClass();
                 GEI_SetEntity(pick, side, 0);
             }
             if (pick)
                 pick->SetSubType(ASURF_KIND_FACE_SHEET);
             return pick;
         }},
        {"a spline surface through points", [] {
             ASurfClass source;
             GEI_SetEntity(&source, Sheet({Pt3D(0, 0, 1), Pt3D(4, 0, 1), Pt3D(4, 4, 1), Pt3D(0, 4, 1)}), 0);
             SplineSurfData record;
             EXPECT_EQ(GEI_DumpSplineSurface(&source, &record), 1);
             auto* surface = new ASurfClass();
             EXPECT_EQ(GEI_MakeSplineFaceFromPoints(&record, surface), 1);
             surface->SetSubType(ASURF_KIND_SPLINE_DATA);
             return surface;
         }},
        {"a loft between two solids' edges", [] {
             const auto cube = [](const Pt3D& from, const Pt3D& to) {
                 BodyData* b = nullptr;
                 EXPECT_TRUE(KernelMakeBlock(from, to, &b).ok());
                 SolidClass* solid = nullptr;
                 EXPECT_EQ(GEI_BodyToEntity(b, &solid, nullptr, nullptr), 1);
                 return solid;
             };
             SolidClass* low = cube(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
             SolidClass* high = cube(Pt3D(2, 0.5, 2), Pt3D(3, 1.5, 3));
             DocEntities()->Add(low);
             DocEntities()->Add(high);
             // The top front edge of the lower cube to the bottom front edge of the upper one.
             auto* surface = new ASurfClass();
             surface->Dimension[0] = 0.0;
             surface->Dimension[1] = 0.0;
             surface->Dimension[2] = EdgeId(low, Pt3D(0, 0, 1), Pt3D(1, 0, 1));
             surface->Dimension[3] = EdgeId(high, Pt3D(2, 0.5, 2), Pt3D(3, 0.5, 2));
             surface->Dimension[4] = FaceId(low, Pt3D(0.5, 0, 0.5), Pt3D(0, -1, 0));
             surface->Dimension[5] = FaceId(high, Pt3D(2.5, 0.5, 2.5), Pt3D(0, -1, 0));
             if (GEI_LoftTwoEdges(low, high, surface) != 1) {
                 ADD_FAILURE() << "the loft was not made: " << MessageBox_LastText();
                 delete surface;
                 return static_cast<ASurfClass*>(nullptr);
             }
             return surface;
         }},
    };
    for (int16_t fileType : {FILE_TYPE_NATIVE, FILE_TYPE_NATIVE_ASCII}) {
        for (const SurfaceKind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.what) + (fileType == FILE_TYPE_NATIVE ? " binary" : " ascii"));
            FILE_CloseDocument();
            DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
            ASurfClass* surface = kind.make();
            ASSERT_NE(surface, nullptr);
            ASSERT_NE(GEI_GetEntity(surface), nullptr);
            DocEntities()->Add(surface);
            const double area = KernelSheetArea(GEI_GetEntity(surface));
            const int32_t faces = KernelCount(GEI_GetEntity(surface), KernelKind::Face);
            ASSERT_GT(area, 0.0);
            const int32_t count = Count();
            ASSERT_TRUE(FILE_SaveDocumentAs(doc_, fileType, FILE_SAVE_AS));
            FILE_CloseDocument();
            MSGBOX_Reset(true);
            ASSERT_EQ(Open(doc_), 1);
            EXPECT_TRUE(MSGBOX_Questions().empty()) << AllQuestions();
            ASSERT_EQ(Count(), count);
            ASurfClass* read = nullptr;
            for (EntData* e : Entities())
                if (auto* s = dynamic_cast<ASurfClass*>(e))
                    read = s;
            ASSERT_NE(read, nullptr);
            ASSERT_NE(GEI_GetEntity(read), nullptr);
            EXPECT_NEAR(KernelSheetArea(GEI_GetEntity(read)), area, 1e-6 * std::max(1.0, area));
            EXPECT_EQ(KernelCount(GEI_GetEntity(read), KernelKind::Face), faces);
            // And once more through the program's own save of the document read.
            ASSERT_TRUE(FILE_SaveDocumentAs(doc_, fileType, FILE_SAVE_AS));
            FILE_CloseDocument();
            ASSERT_EQ(Open(doc_), 1);
            ASSERT_EQ(Count(), count);
            int32_t withBodies = 0;
            for (EntData* e : Entities())
                withBodies += dynamic_cast<ASurfClass*>(e) && GEI_GetEntity(e) ? 1 : 0;
            EXPECT_EQ(withBodies, 1);
        }
    }
}

// A kernel surface as documents wrote it while surface records carried no data of their own:
// empty class data, the body in a block behind the document's sections.
class SurfaceOfBlockDocuments : public ASurfClass {
public:
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) override {
        STRM_WriteLong(s, type, 4);
        return ENT_RECORD_DONE;
    }
};

// Saves the document holding such a surface and appends the block those documents carried.
void SaveAsBlockDocument(const std::string& path, int16_t fileType, EntData* surface) {
    ASSERT_TRUE(FILE_SaveDocumentAs(path, fileType, FILE_SAVE_AS));
    const uint8_t type = fileType == FILE_TYPE_NATIVE ? STRM_BINARY_DOCUMENT : STRM_ASCII_DOCUMENT;
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fseek(f, 0, SEEK_END), 0);
    auto* s = new DocumentStream(f, type);
    int16_t major = 0, minor = 0;
    GEI_SaveVersionForFormat(GetFileFormatVersion(), &major, &minor);
    STRM_WriteShort(s, type, 2000);
    const int64_t start = STRM_BeginBlock(s, type);
    ASSERT_EQ(GEI_SaveBodyBlock(s, {surface}, major, minor), 1);
    STRM_EndBlock(s, type, start);
    ASSERT_EQ(STRM_CloseFile(s, type), 0);
}

TEST_F(OpenSaveMends, DocumentsThatKeptSurfaceBodiesBehindTheirSectionsStillOpen) {
    for (int16_t fileType : {FILE_TYPE_NATIVE, FILE_TYPE_NATIVE_ASCII}) {
        SCOPED_TRACE(fileType == FILE_TYPE_NATIVE ? "binary" : "ascii");
        FILE_CloseDocument();
        DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
        auto* surface = new SurfaceOfBlockDocuments();
        GEI_SetEntity(surface, Sheet({Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 3, 0), Pt3D(0, 3, 0)}), 0);
        surface->SetSubType(ASURF_KIND_SPLINE_DATA);
        DocEntities()->Add(surface);
        SaveAsBlockDocument(doc_, fileType, surface);
        FILE_CloseDocument();
        MSGBOX_Reset(true);
        ASSERT_EQ(Open(doc_), 1);
        EXPECT_TRUE(MSGBOX_Questions().empty()) << AllQuestions();
        ASSERT_EQ(Count(), 2);
        ASurfClass* read = dynamic_cast<ASurfClass*>(Entities()[1]);
        ASSERT_NE(read, nullptr);
        ASSERT_NE(GEI_GetEntity(read), nullptr);
        EXPECT_NEAR(KernelSheetArea(GEI_GetEntity(read)), 6.0, 1e-9);
        EXPECT_EQ(read->PendingBody, 0);
        // Saved again, the body goes with the surface's own record and no block follows.
        ASSERT_TRUE(FILE_SaveDocumentAs(doc_, fileType, FILE_SAVE_AS));
        FILE_CloseDocument();
        ASSERT_EQ(Open(doc_), 1);
        ASSERT_EQ(Count(), 2);
        EXPECT_NE(GEI_GetEntity(Entities()[1]), nullptr);
    }
}

TEST_F(OpenSaveMends, ASurfaceWhoseBodyDidNotComeIsToldAsMissing) {
    auto* surface = new SurfaceOfBlockDocuments();
    GEI_SetEntity(surface, Sheet({Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 3, 0)}), 0);
    surface->SetSubType(ASURF_KIND_SPLINE_DATA);
    DocEntities()->Add(surface);
    SaveAsBlockDocument(doc_, FILE_TYPE_NATIVE, surface);
    FILE_CloseDocument();
    const std::string good = ReadFileBytes(doc_);
    const std::vector<size_t> bodies = BodyPositions(good);
    ASSERT_EQ(bodies.size(), 1u);
    // The block behind the sections cut off: the surface opens without a body, and says so.
    ASSERT_TRUE(WriteFileBytes(doc_, good.substr(0, bodies[0] - 6)));
    MSGBOX_Reset(true);
    ASSERT_EQ(Open(doc_), 1);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(GEI_GetEntity(Entities()[0]), nullptr);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_NE(MSGBOX_Questions()[0].text.find("the body of 1 entity"), std::string::npos)
        << AllQuestions();
}

TEST_F(OpenSaveMends, ASurfaceWhoseStoredBodyIsDamagedOpensFailedAndIsTold) {
    auto* surface = new ASurfClass();
    GEI_SetEntity(surface, Sheet({Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 3, 0)}), 0);
    surface->SetSubType(ASURF_KIND_SPLINE_DATA);
    DocEntities()->Add(surface);
    DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    ASSERT_TRUE(FILE_SaveDocumentAs(doc_, FILE_TYPE_NATIVE, FILE_SAVE_AS));
    FILE_CloseDocument();
    std::string bad = ReadFileBytes(doc_);
    const std::vector<size_t> bodies = BodyPositions(bad);
    ASSERT_EQ(bodies.size(), 1u);
    for (size_t i = bodies[0] + 20; i < bodies[0] + 60; ++i)
        bad[i] = '\xFF';
    ASSERT_TRUE(WriteFileBytes(doc_, bad));
    MSGBOX_Reset(true);
    ASSERT_EQ(Open(doc_), 1);
    ASSERT_EQ(Count(), 2) << "the surface and the line after it";
    auto* read = dynamic_cast<ASurfClass*>(Entities()[0]);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(GEI_GetEntity(read), nullptr);
    EXPECT_EQ(read->State, ASURF_STATE_FAILED);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_NE(MSGBOX_Questions()[0].text.find("the body of 1 entity"), std::string::npos)
        << AllQuestions();
}

TEST_F(OpenSaveMends, ACompactFileRebuildsASurfaceStoredWithoutItsBody) {
    PREFS_FilePrefs().SetCompactFile(true);
    auto* block = new BlockClass(Pt3D(0, 0, 0), 1.0, 2.0, 3.0);
    DocEntities()->Add(block);
    ASSERT_EQ(block->Regenerate(), 1);
    auto* sheet = new ASurfClass();
    sheet->SetSubType(ASURF_KIND_FACE_SHEET);
    sheet->Dimension[0] = GEI_GetEntityId(KernelRef{GEI_GetEntity(block), KernelKind::Face, 1});
    LinkMgr::AddLink(block, sheet, LINK_COPY, 0, 1);
    DocEntities()->Add(sheet);
    ASSERT_EQ(sheet->Regenerate(), 1);
    const double area = KernelSheetArea(GEI_GetEntity(sheet));
    ASSERT_GT(area, 0.0);
    ASSERT_FALSE(sheet->ShouldWriteBody());
    ASSERT_TRUE(FILE_SaveDocumentAs(doc_, FILE_TYPE_NATIVE, FILE_SAVE_AS));
    FILE_CloseDocument();
    EXPECT_TRUE(BodyPositions(ReadFileBytes(doc_)).empty()) << "both bodies are rebuilt";
    MSGBOX_Reset(true);
    ASSERT_EQ(Open(doc_), 1);
    EXPECT_TRUE(MSGBOX_Questions().empty()) << AllQuestions();
    ASurfClass* read = nullptr;
    for (EntData* e : Entities())
        if (auto* s = dynamic_cast<ASurfClass*>(e))
            read = s;
    ASSERT_NE(read, nullptr);
    ASSERT_NE(GEI_GetEntity(read), nullptr);
    EXPECT_NEAR(KernelSheetArea(GEI_GetEntity(read)), area, 1e-9);
    EXPECT_EQ(read->IsSubType(255), ASURF_KIND_SPLINE_DATA) << "flattened after the read";
}

// ---- the hidden inputs of Booleans -----------------------------------------------------------

// A Boolean of the kind over two blocks, the inputs hidden in the result, flattened as the
// main loop flattens the model after every command.
SolidClass* Boolean(uint8_t kind, uint8_t link) {
    BooleanRegen_EnsureRegistered();
    auto* blank = new BlockClass(Pt3D(0, 0, 0), 4.0, 4.0, 4.0);
    auto* tool = new CylinderClass(Pt3D(2, 2, -1), 1.0, 1.0, 6.0);
    DocEntities()->Add(blank);
    DocEntities()->Add(tool);
    auto* result = new SolidClass();
    result->SetKind(kind);
    LinkMgr::AddLink(blank, result, link, 0, 4);
    LinkMgr::AddLink(tool, result, link, 0, 1);
    DocEntities()->Add(result);
    EXPECT_EQ(result->Regenerate(), 1);
    EXPECT_NE(GEI_GetEntity(result), nullptr);
    blank->Header.consumed = 1;
    tool->Header.consumed = 1;
    FlattenDocumentHistory();
    return result;
}

TEST_F(OpenSaveMends, TheHiddenInputsOfEveryBooleanAreToldAndTheFirstSaveAsks) {
    const struct {
        const char* what;
        uint8_t kind;
        uint8_t link;
    } kinds[] = {
        {"union", SOLID_KIND_UNION, LINK_SOLID_UNION},
        {"subtract", SOLID_KIND_SUBTRACT, LINK_SOLID_SUBTRACT},
        {"intersect", SOLID_KIND_INTERSECT, LINK_SOLID_INTERSECT},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.what);
        FILE_CloseDocument();
        DocEntities()->Add(new LineClass(Pt3D(9, 9, 0), Pt3D(9, 8, 0)));
        SolidClass* result = Boolean(k.kind, k.link);
        double volume = 0;
        ASSERT_EQ(GEI_BodyMassProps(GEI_GetEntity(result), &volume), 1);
        ASSERT_EQ(Count(), 4);
        // Written as an edition that keeps feature history writes it: with the used-up inputs
        // (this product leaves them out).
        if (ProductTable::IsEmpty())
            ProductTable::Add(gThisProduct);
        ProductTable::SetFeatureBit2(true);
        ASSERT_TRUE(ProductTable::HasFeatureBit2());
        ASSERT_TRUE(FILE_SaveDocumentAs(doc_, FILE_TYPE_NATIVE, FILE_SAVE_AS));
        ProductTable::SetFeatureBit2(false);
        const std::string written = ReadFileBytes(doc_);
        FILE_CloseDocument();

        // Opened: the line and the result, and the user told of the two inputs not kept.
        MSGBOX_Reset(true);
        ASSERT_EQ(Open(doc_), 1);
        EXPECT_EQ(Count(), 2);
        EXPECT_EQ(SolidsWithBodies(), 1);
        ASSERT_EQ(MSGBOX_Questions().size(), 1u) << AllQuestions();
        EXPECT_NE(MSGBOX_Questions()[0].text.find("holds 2 hidden feature inputs"), std::string::npos)
            << AllQuestions();
        EXPECT_EQ(FILE_FlattenedDocument(), doc_);
        // The first save over the file asks; cancelled, the file stays as written.
        MSGBOX_Reset(true);
        MSGBOX_ScriptAnswer(kAnswerCancel);
        EXPECT_FALSE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_PLAIN));
        ASSERT_EQ(MSGBOX_Questions().size(), 1u);
        EXPECT_NE(MSGBOX_Questions()[0].text.find("without the 2 hidden feature inputs"),
                  std::string::npos);
        EXPECT_EQ(ReadFileBytes(doc_), written);
        // Agreed, it writes; the next save asks nothing.
        MSGBOX_Reset(true);
        ASSERT_TRUE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_PLAIN));
        EXPECT_EQ(MSGBOX_Questions().size(), 1u);
        EXPECT_TRUE(FILE_FlattenedDocument().empty());
        MSGBOX_Reset(true);
        SetDocumentModified(true);
        ASSERT_TRUE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_PLAIN));
        EXPECT_TRUE(MSGBOX_Questions().empty());
        // Open -> save -> open: the same two entities, the same body, without a word.
        FILE_CloseDocument();
        MSGBOX_Reset(true);
        ASSERT_EQ(Open(doc_), 1);
        EXPECT_TRUE(MSGBOX_Questions().empty()) << AllQuestions();
        EXPECT_EQ(Count(), 2);
        double again = 0;
        for (EntData* e : Entities()) {
            if (e->IsType(QEN_SOLID)) {
                ASSERT_EQ(GEI_BodyMassProps(GEI_GetEntity(e), &again), 1);
            }
        }
        EXPECT_NEAR(again, volume, 1e-6);
    }
}

// ---- the open asks only about the document it replaces ---------------------------------------

TEST_F(OpenSaveMends, AnOpenAsksOnlyAboutTheDocumentItReplacesAndAFailedOneTellsTheInterface) {
    DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    ASSERT_TRUE(FILE_SaveDocumentAs(doc_, FILE_TYPE_NATIVE, FILE_SAVE_AS));
    FILE_CloseDocument();

    // An unmodified document is replaced without a question.
    {
        RecordingOpenEvents opening;
        MSGBOX_Reset(true);
        ASSERT_EQ(Open(doc_), 1);
        EXPECT_TRUE(MSGBOX_Questions().empty()) << AllQuestions();
        EXPECT_EQ(opening.told, (std::vector<std::string>{"starting", "finished"}));
    }
    // A modified one that the open would replace is asked about; Cancel keeps it, says so and
    // tells the interface the open did not happen.
    DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(0, 1, 0)));
    SetDocumentModified(true);
    {
        RecordingOpenEvents opening;
        MSGBOX_Reset(true);
        MSGBOX_ScriptAnswer(FILE_ANSWER_CANCEL);
        EXPECT_EQ(Open(doc_), 0);
        ASSERT_EQ(MSGBOX_Questions().size(), 1u);
        EXPECT_NE(MSGBOX_Questions()[0].text.find("doc.zd"), std::string::npos);
        EXPECT_EQ(Count(), 2);
        EXPECT_TRUE(IsDocumentModified());
        EXPECT_EQ(opening.told, (std::vector<std::string>{"starting", "failed", "finished"}));
        EXPECT_NE(std::string(Alerts_Shown()).find("not opened"), std::string::npos);
    }
    // A file that is not a document: the reader says why and the interface puts its windows
    // back.
    const std::string junk = dir_.file("junk.zd");
    ASSERT_TRUE(WriteFileBytes(junk, std::string(300, 'j')));
    SetDocumentModified(false);
    {
        RecordingOpenEvents opening;
        MSGBOX_Reset(true);
        EXPECT_EQ(Open(junk), 0);
        ASSERT_EQ(MSGBOX_Questions().size(), 1u);
        EXPECT_EQ(opening.told, (std::vector<std::string>{"starting", "failed", "finished"}));
        EXPECT_EQ(Count(), 2);
    }
    // A file that is not there says so with its path.
    {
        MSGBOX_Reset(true);
        EXPECT_EQ(Open(dir_.file("gone.zd")), 0);
        ASSERT_EQ(MSGBOX_Questions().size(), 1u);
        EXPECT_NE(MSGBOX_Questions()[0].text.find(dir_.file("gone.zd")), std::string::npos);
    }
}

}  // namespace
