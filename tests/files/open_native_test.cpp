// Native documents through the open dispatcher: a document the program wrote (a solid with its
// kernel body, a line and a circle) opens into a fresh document in either form; a damaged one is
// refused with the reader's message and leaves the open document as it was; a merge adds the
// document's entities as one undo step.
#include "base/product_table.h"
#include "files/open_dispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "doc_test_support.h"
#include "document/document.h"
#include "document/recording_doc_events.h"
#include "files/doc_reader.h"
#include "files/doc_save.h"
#include "files/open_events.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_startup.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "platform/plat/system_dialogs.h"
#include "prefs/file_prefs_group.h"
#include "solids/primitives/prim_classes.h"
#include "solids/solid_class.h"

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
    void PictureImportStarting() override { told.push_back("picture"); }
    void ShowModel(ReadView view) override {
        told.push_back(view == ReadView::FitToModel ? "fit" : "as stored");
    }
    void DocumentOpened() override { told.push_back("opened"); }
    void OpenFinished(bool merged) override { told.push_back(merged ? "merged" : "finished"); }
    std::vector<std::string> told;
};

class OpenNative : public DocFile {
protected:
    void SetUp() override {
        DocFile::SetUp();
        FILE_SetUserRoot(dir_.file("user/"));
        ASSERT_EQ(GEI_StartKernel(), 1);
        // The solid stores its body.
        PREFS_FilePrefs().SetCompactFile(false);
    }
    // Writes a block of 2 x 3 x 4, a line and a circle in the form, then empties the document.
    void WriteModel(const std::string& path, int16_t fileType) {
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2.0, 3.0, 4.0);
        ASSERT_NE(GEI_GetEntity(block), nullptr);
        DocEntities()->Add(block);
        DocEntities()->Add(new LineClass(Pt3D(1, 2, 3), Pt3D(4, 5, 6)));
        DocEntities()->Add(new CircleClass(Pt3D(1, 1, 1), 2.5));
        ASSERT_TRUE(FILE_SaveDocumentAs(path, fileType, FILE_SAVE_AS));
        FILE_CloseDocument();
    }
    // The document the open window shows before the open: two entities, one added as a
    // command, bound to a file of its own and modified.
    void MakeOpenDocument() {
        DocEntities()->Add(new PlainEntity(27, 0));
        ASSERT_TRUE(DocUndo()->InitList("Add", 1));
        auto* added = new PlainEntity(27, 0);
        DocEntities()->Add(added);
        DocUndo()->SaveRemove(added, 0);
        DocUndo()->CloseList();
        FILE_SetDocumentPath(dir_.file("current.zd"));
        ASSERT_TRUE(IsDocumentModified());
    }
    static std::vector<EntData*> Entities() {
        std::vector<EntData*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            out.push_back(n->GetEnt());
        return out;
    }
};

TEST_F(OpenNative, ADocumentTheProgramWroteOpensIntoAFreshDocument) {
    struct Case {
        const char* what;
        int16_t fileType;
        int32_t fileTypeId;
    };
    for (const Case& c : {Case{"binary", FILE_TYPE_NATIVE, 1}, Case{"ascii", FILE_TYPE_NATIVE_ASCII, 2}}) {
        SCOPED_TRACE(c.what);
        WriteModel(doc_, c.fileType);
        MakeOpenDocument();
        FileSpec spec(doc_.c_str());
        RecordingOpenEvents opening;
        zdtest::RecordingDocEvents document;
        // The open replaces the changed document (no window of its own comes here): asked
        // about it first, and not saved.
        MSGBOX_ScriptAnswer(FILE_ANSWER_NO);
        EXPECT_EQ(FILE_OpenOrImport(&spec, c.fileTypeId, kOpenModeOpen), 1);
        ASSERT_EQ(MSGBOX_Questions().size(), 1u);
        EXPECT_EQ(MSGBOX_Questions()[0].text, "Kind3988 \"current.zd\"?");
        EXPECT_EQ(opening.told,
                  (std::vector<std::string>{"starting", "as stored", "opened", "finished"}));

        const std::vector<EntData*> read = Entities();
        ASSERT_EQ(read.size(), 3u);
        auto* solid = dynamic_cast<SolidClass*>(read[0]);
        ASSERT_NE(solid, nullptr);
        EXPECT_EQ(solid->Header.typeCode, QEN_SOLID);
        ASSERT_NE(GEI_GetEntity(solid), nullptr);
        double volume = 0;
        EXPECT_EQ(GEI_BodyMassProps(GEI_GetEntity(solid), &volume), 1);
        EXPECT_NEAR(volume, 24.0, 1e-6);
        auto* line = dynamic_cast<LineClass*>(read[1]);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->Header.typeCode, QEN_LINE);
        EXPECT_EQ(line->Pts[1].z, 6);
        auto* circle = dynamic_cast<CircleClass*>(read[2]);
        ASSERT_NE(circle, nullptr);
        EXPECT_EQ(circle->Header.typeCode, QEN_CIRCLE);
        EXPECT_DOUBLE_EQ(circle->GetRadius(), 2.5);
        // Each entity built after the read is told to the interface (its snap points); a solid
        // rebuilt from its definition is told by its regeneration as well.
        std::vector<EntData*> told;
        for (EntData* e : document.rebuilt)
            if (told.empty() || told.back() != e)
                told.push_back(e);
        EXPECT_EQ(told, read);

        // The document is the file's now: bound to it, unmodified, with no history.
        EXPECT_EQ(FILE_GetDocumentPath(), doc_);
        EXPECT_FALSE(IsDocumentModified());
        EXPECT_TRUE(DocUndo()->IsUndoEmpty());
        FILE_CloseDocument();
        MSGBOX_Reset(true);
    }
}

TEST_F(OpenNative, ADamagedDocumentIsRefusedAndTheOpenDocumentStays) {
    WriteModel(doc_, FILE_TYPE_NATIVE);
    const std::string good = ReadFileBytes(doc_);
    // Cut inside the entity records.
    ASSERT_TRUE(WriteFileBytes(doc_, good.substr(0, good.size() / 2)));
    MakeOpenDocument();
    const std::vector<EntData*> before = Entities();
    LayerClass* layers = DocLayers();
    const int32_t layerCount = DocLayers()->CountDrawingLayers(1, 0);
    const int32_t commands = DocUndo()->CountUndo();

    FileSpec spec(doc_.c_str());
    RecordingOpenEvents opening;
    // Asked about the changed document the open would replace (No), then the reader says why
    // it read nothing.
    MSGBOX_ScriptAnswer(FILE_ANSWER_NO);
    EXPECT_EQ(FILE_OpenOrImport(&spec, 1, kOpenModeOpen), 0);
    EXPECT_EQ(opening.told, (std::vector<std::string>{"starting", "finished"}));
    ASSERT_EQ(MSGBOX_Questions().size(), 2u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, "Kind3988 \"current.zd\"?");
    EXPECT_EQ(MSGBOX_Questions()[1].text, "Kind3766");
    const char* product = ProductTable::Current().GetName(nullptr, 0);
    EXPECT_EQ(MSGBOX_Questions()[1].title, product ? product : "") << "captioned with the product";
    // The open document is as it was.
    EXPECT_EQ(Entities(), before);
    EXPECT_EQ(DocLayers(), layers);
    EXPECT_EQ(DocLayers()->CountDrawingLayers(1, 0), layerCount);
    EXPECT_EQ(DocUndo()->CountUndo(), commands);
    EXPECT_TRUE(IsDocumentModified());
    EXPECT_EQ(FILE_GetDocumentPath(), dir_.file("current.zd"));
    EXPECT_TRUE(PREFS_FilePrefs().RecentFiles().empty());
}

TEST_F(OpenNative, ADocumentReadInPartIsToldAndNotOverwrittenByAPlainSave) {
    WriteModel(doc_, FILE_TYPE_NATIVE);
    const std::string good = ReadFileBytes(doc_);
    // Cut by one byte: the last section cannot be read; the entities are all there.
    const std::string cut = good.substr(0, good.size() - 1);
    ASSERT_TRUE(WriteFileBytes(doc_, cut));
    FileSpec spec(doc_.c_str());
    RecordingOpenEvents opening;
    ASSERT_EQ(FILE_OpenOrImport(&spec, 1, kOpenModeOpen), 1);
    EXPECT_EQ(Entities().size(), 3u);
    // Told once, naming the file and what was dropped.
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_NE(MSGBOX_Questions()[0].text.find("\"doc.zd\" is damaged"), std::string::npos)
        << MSGBOX_Questions()[0].text;
    EXPECT_EQ(FILE_DamagedDocument(), doc_);
    EXPECT_FALSE(FILE_ReadDamage().empty());

    // A plain save asks for a name; cancelled, the file stays as it is.
    auto& dialogs = plat::ScriptedDialogs::Instance();
    dialogs.Reset();
    dialogs.ScriptCancel(plat::DialogKind::SaveFile);
    EXPECT_FALSE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_PLAIN));
    EXPECT_EQ(ReadFileBytes(doc_), cut);
    ASSERT_EQ(dialogs.Questions().size(), 1u);
    EXPECT_EQ(dialogs.Questions()[0].kind, plat::DialogKind::SaveFile);
    // Saved under a new name, the document is whole again and saves plainly.
    const std::string copy = dir_.file("copy.zd");
    dialogs.ScriptSave(copy);
    ASSERT_TRUE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_PLAIN));
    EXPECT_EQ(FILE_GetDocumentPath(), copy);
    EXPECT_TRUE(FILE_DamagedDocument().empty());
    EXPECT_EQ(ReadFileBytes(doc_), cut);
    EXPECT_TRUE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_PLAIN));
    EXPECT_EQ(dialogs.Questions().size(), 2u);
    dialogs.Reset();

    // The whole document opens without a word.
    MSGBOX_Reset(true);
    ASSERT_TRUE(WriteFileBytes(doc_, good));
    ASSERT_EQ(FILE_OpenOrImport(&spec, 1, kOpenModeOpen), 1);
    EXPECT_TRUE(MSGBOX_Questions().empty());
    EXPECT_TRUE(FILE_DamagedDocument().empty());
    EXPECT_TRUE(FILE_ReadDamage().empty());
}

TEST_F(OpenNative, AnOlderDocumentCutShortOpensWithoutTouchingAReplacedCache) {
    // A format-5 document keeps its kernel data in a block at its end; cut short, its solids
    // come without bodies and rebuild from their definitions while their extents are taken
    // (run under the address sanitizer, a stale cache reference shows here).
    auto* block = new BlockClass(Pt3D(0, 0, 0), 2.0, 3.0, 4.0);
    ASSERT_NE(GEI_GetEntity(block), nullptr);
    DocEntities()->Add(block);
    const std::string good = WriteDoc(doc_, 5);
    FILE_CloseDocument();
    const size_t step = std::max<size_t>(1, good.size() / 40);
    for (size_t cut = good.size() - 1; cut > good.size() / 10; cut -= std::min(cut, step)) {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(WriteFileBytes(doc_, good.substr(0, cut)));
        FileSpec spec(doc_.c_str());
        FILE_OpenOrImport(&spec, 1, kOpenModeOpen);
        for (EntData* e : Entities()) {
            e->UpdateExtents(17);
            ASSERT_NE(e->Extents, nullptr);
            if (auto* solid = dynamic_cast<SolidClass*>(e); solid && GEI_GetEntity(solid)) {
                EXPECT_NEAR(solid->Extents->modelMax.z - solid->Extents->modelMin.z, 4.0, 1e-3);
            }
        }
        FILE_CloseDocument();
        MSGBOX_Reset(true);
    }
}

TEST_F(OpenNative, AMergeIsOneUndoStep) {
    WriteModel(doc_, FILE_TYPE_NATIVE);
    MakeOpenDocument();
    const std::vector<EntData*> before = Entities();
    const int32_t commands = DocUndo()->CountUndo();
    FileSpec spec(doc_.c_str());
    RecordingOpenEvents opening;
    EXPECT_EQ(FILE_OpenOrImport(&spec, 1, kOpenModeMerge), 1);
    EXPECT_EQ(opening.told, (std::vector<std::string>{"as stored", "merged"}));
    const std::vector<EntData*> after = Entities();
    ASSERT_EQ(after.size(), before.size() + 3);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    EXPECT_NE(dynamic_cast<SolidClass*>(after[before.size()]), nullptr);
    // Still the open document's own file.
    EXPECT_EQ(FILE_GetDocumentPath(), dir_.file("current.zd"));
    ASSERT_EQ(DocUndo()->CountUndo(), commands + 1);
    EXPECT_STREQ(DocUndo()->TopUndoCmd()->name, "Kind770 doc.zd");

    Undo_DoUndo(0);
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i]->IsDeleted(255) != 0, i >= before.size()) << i;
    EXPECT_EQ(DocUndo()->CountUndo(), commands);
}

}  // namespace
