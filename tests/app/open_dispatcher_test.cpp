// Tests of the open and import dispatcher with recording readers and the interface's reactions
// installed: handlers, native checks, merge as one undo step, PDF question, unknown types,
// unbound failed reads, in-use locks.
#include "files/doc_save.h"
#include "files/open_dispatcher.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/ui_open_events.h"
#include "base/app_tree_fixture.h"
#include "base/file_spec.h"
#include "common/layer_state.h"
#include "common/ui/session.h"
#include "dialogs/explorer/design_explorer.h"
#include "display/frame_window.h"
#include "display/views/view_commands.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "prefs/autosave.h"
#include "prefs/file_prefs_group.h"
#include "shell/app_context.h"
#include "shell/window_table.h"
#include "workplane/cp_class.h"

namespace {

struct ReaderCall {
    int16_t handler;
    int16_t fileTypeId;
    int16_t mode;
};
std::vector<ReaderCall> gCalls;
int16_t gReaderResult = 1;
int gEntitiesToAdd = 0;

// An entity that records its undo actions.
struct RecordingEntity : EntData {
    RecordingEntity() { SetType(QEN_LINE); }
    int16_t UndoAction(int16_t kind, int32_t) override {
        kinds.push_back(kind);
        return 1;
    }
    std::vector<int16_t> kinds;
};
std::vector<RecordingEntity*> gAdded;

template <int16_t H>
int16_t Record(FileSpec*, int16_t id, int16_t mode) {
    gCalls.push_back({H, id, mode});
    for (int i = 0; i < gEntitiesToAdd && DocEntities(); ++i) {
        gAdded.push_back(new RecordingEntity());
        DocEntities()->Add(gAdded.back());
    }
    return gReaderResult;
}

constexpr FileKindReader kDoubles[15] = {Record<0>, Record<1>,  Record<2>,  Record<3>, Record<4>,
                                         Record<5>, Record<6>,  Record<7>,  Record<8>, Record<9>,
                                         Record<10>, Record<11>, Record<12>, Record<13>, Record<14>};

class OpenDispatcher : public zdtest::AppTreeTest {
protected:
    UndoList* history = nullptr;
    void SetUp() override {
        zdtest::ResetProgramState();
        AppTreeTest::SetUp();
        InstallLanguage("Test", zdtest::BuildLanguageFile(zdtest::LanguageTexts(
                                    4000, {{770, "Import"}, {812, "Missing file"},
                                           {813, "Open"}, {814, "Read-only"}, {815, "Open anyway?"},
                                           {803, "Attention"}})));
        ASSERT_TRUE(IString_LoadTable());
        gCalls.clear();
        gReaderResult = 1;
        gEntitiesToAdd = 0;
        for (int16_t h = 0; h < 15; ++h)
            FILE_SetKindReader(h, kDoubles[h]);
        context = std::make_unique<AppContext>();
        gAppContext = context.get();
        gDocument = new Document();
        list = new EntListClass();
        gDocument->entities = list;
        // The frame with its message line (native slot 0) and a document window.
        ASSERT_TRUE(RegisterWindowClasses());
        ASSERT_TRUE(CreateFrameWindow());
        MessageLine_CreateWindow();
        context->activeWindow = OpenModelWindow(0);
        ASSERT_GT(context->activeWindow, 0);
        history = new UndoList();
        gDocument->undo = history;
        OpenEvts_Install(&UiOpenEvts());
    }
    void TearDown() override {
        for (int16_t h = 0; h < 15; ++h)
            FILE_SetKindReader(h, nullptr);
        // The entities are the tests' own.
        list->Clear(false);
        for (RecordingEntity* e : gAdded)
            delete e;
        gAdded.clear();
        AppTreeTest::TearDown();
        zdtest::ResetProgramState();
        context.reset();
    }
    // A spec of a file in the temporary folder, created with some bytes when asked.
    FileSpec Spec(const std::string& name, bool create = true) {
        const std::string path = dir.file(name);
        if (create) {
            EXPECT_TRUE(zdtest::WriteFileBytes(path, "data"));
        }
        return FileSpec(path.c_str());
    }
    WindowRecord* Active() {
        WindowRecord* w = nullptr;
        FindWindowById(context->activeWindow, &w);
        return w;
    }
    std::unique_ptr<AppContext> context;
    zdtest::ui::Session session;
    EntListClass* list = nullptr;
};

TEST_F(OpenDispatcher, EveryFileTypeReachesItsHandler) {
    struct Case {
        int32_t id;
        int16_t handler;  // -1: no reader is called
        bool fitsView;
    };
    const Case cases[] = {
        {1, 0, false},  {2, 0, false},  {59, 0, false}, {3, 1, true},   {18, 1, true},
        {7, 2, true},   {8, 3, false},  {15, 4, false}, {16, 5, false}, {32, 6, true},
        {33, 7, true},  {36, -1, true}, {38, 9, false}, {43, 10, true}, {44, 11, false},
        {45, 12, true},
    };
    for (const Case& c : cases) {
        gCalls.clear();
        View_ResetCommandLog();
        FileSpec spec = Spec("file" + std::to_string(c.id));
        for (int16_t readerResult : {0, 1}) {
            gCalls.clear();
            gReaderResult = readerResult;
            // A reader of another format that answers success has read something.
            gEntitiesToAdd = readerResult;
            MSGBOX_Reset();
            // Each read starts from an empty, unchanged document (the entities stay the
            // test's, freed at its end).
            list->Clear(false);
            SetDocumentModified(false);
            const int16_t r = FILE_OpenOrImport(&spec, c.id, kOpenModeHandOver);
            if (c.handler < 0) {
                EXPECT_TRUE(gCalls.empty()) << c.id;
                EXPECT_EQ(r, 1) << c.id;
            } else {
                ASSERT_EQ(gCalls.size(), 1u) << c.id;
                EXPECT_EQ(gCalls[0].handler, c.handler) << c.id;
                EXPECT_EQ(gCalls[0].fileTypeId, c.id) << c.id;
                EXPECT_EQ(gCalls[0].mode, kOpenModeHandOver) << c.id;
                // Every reader's failure is the dispatcher's: a native document's, and an
                // import's, which its check tells in one box naming the file.
                EXPECT_EQ(r, readerResult) << c.id;
                if (c.handler != 0)
                    EXPECT_EQ(MessageBox_Count(), readerResult ? 0 : 1) << c.id;
            }
        }
        const auto& log = View_CommandLog();
        const bool fitted = std::find(log.begin(), log.end(), 25) != log.end();
        EXPECT_EQ(fitted, c.fitsView) << c.id;
    }
    EXPECT_EQ(PREFS_AutoSaveSuspendCount(), 0);
    EXPECT_GT(Palette_RefreshCounts().explorer, 0);
    EXPECT_EQ(Palette_RefreshCounts().explorer, Palette_RefreshCounts().equations);
}

TEST_F(OpenDispatcher, AsciiDocumentSucceedsWithoutRecentFile) {
    FileSpec ascii = Spec("doc.asc");
    EXPECT_EQ(FILE_OpenOrImport(&ascii, 2, kOpenModeOpen), 1);
    EXPECT_TRUE(PREFS_FilePrefs().RecentFiles().empty());
    FileSpec binary = Spec("doc.zd");
    EXPECT_EQ(FILE_OpenOrImport(&binary, 1, kOpenModeOpen), 1);
    ASSERT_EQ(PREFS_FilePrefs().RecentFiles().size(), 1u);
    EXPECT_EQ(PREFS_FilePrefs().RecentFiles()[0], dir.file("doc.zd"));
    EXPECT_STREQ(gDocument->file.name, "doc.zd");
    EXPECT_EQ(gDocument->modified, 0);
    EXPECT_EQ(Active()->rememberedView, 1);
}

TEST_F(OpenDispatcher, FailedReadLeavesTheDocumentUnbound) {
    SetDocumentModified(true);
    FileSpec spec = Spec("broken.zd");
    gReaderResult = 0;
    // The open would replace the changed document: asked first (not saved).
    MSGBOX_ScriptAnswer(FILE_ANSWER_NO);
    EXPECT_EQ(FILE_OpenOrImport(&spec, 1, kOpenModeOpen), 0);
    EXPECT_STREQ(gDocument->file.name, "");
    EXPECT_EQ(gDocument->modified, 1);
    EXPECT_EQ(Active()->rememberedView, 0);
    EXPECT_TRUE(PREFS_FilePrefs().RecentFiles().empty());
}

TEST_F(OpenDispatcher, BuiltInNativeReaderRefusesWhatItCannotRead) {
    FILE_SetKindReader(0, nullptr);
    SetDocumentModified(true);
    FileSpec spec = Spec("garbage.zd");
    MSGBOX_ScriptAnswer(FILE_ANSWER_NO);
    EXPECT_EQ(FILE_OpenOrImport(&spec, 1, kOpenModeOpen), 0);
    EXPECT_EQ(spec.stream, 0);
    // Asked about the changed document it would replace; then, not a native document: said so.
    ASSERT_EQ(MSGBOX_Questions().size(), 2u);
    EXPECT_EQ(MSGBOX_Questions()[1].title, "Open");
    EXPECT_STREQ(gDocument->file.name, "");
    EXPECT_EQ(gDocument->modified, 1);
    EXPECT_TRUE(PREFS_FilePrefs().RecentFiles().empty());
}

TEST_F(OpenDispatcher, MissingAndReadOnlyNativeFiles) {
    FileSpec missing = Spec("gone.zd", false);
    EXPECT_EQ(FILE_OpenOrImport(&missing, 1, kOpenModeOpen), 0);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, "Missing file\n" + dir.file("gone.zd"));
    EXPECT_EQ(MSGBOX_Questions()[0].title, "Open");
    EXPECT_TRUE(gCalls.empty());

    FileSpec locked = Spec("locked.zd");
    ::chmod(dir.file("locked.zd").c_str(), 0444);
    MSGBOX_Reset(true);
    MSGBOX_ScriptAnswer(0);
    EXPECT_EQ(FILE_OpenOrImport(&locked, 1, kOpenModeOpen), 0);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, "Read-only. Open anyway?");
    EXPECT_EQ(MSGBOX_Questions()[0].title, "Attention");
    EXPECT_TRUE(gCalls.empty());

    MSGBOX_ScriptAnswer(1);
    EXPECT_EQ(FILE_OpenOrImport(&locked, 1, kOpenModeOpen), 1);
    EXPECT_EQ(locked.openReadOnly, 1);
    EXPECT_EQ(gCalls.size(), 1u);

    // A merge never asks.
    MSGBOX_Reset(true);
    EXPECT_EQ(FILE_OpenOrImport(&locked, 1, kOpenModeMerge), 1);
    EXPECT_TRUE(MSGBOX_Questions().empty());
    ::chmod(dir.file("locked.zd").c_str(), 0644);
}

TEST_F(OpenDispatcher, MergeIsOneUndoGroupNamedAfterTheFile) {
    RecordingEntity before;
    list->Add(&before);
    gEntitiesToAdd = 2;
    FileSpec spec = Spec("abcdefghijklmnopqrstuvwxy");  // 25 characters
    const int32_t windows = WindowTable_Count();
    EXPECT_EQ(FILE_OpenOrImport(&spec, 16, kOpenModeMerge), 1);
    ASSERT_EQ(history->CountUndo(), 1);
    const UndoCommand* group = history->TopUndoCmd();
    EXPECT_STREQ(group->name, "Import abcdefghij");
    EXPECT_EQ(group->redoable, 1);
    // Every added entity asked to record its creation, and the group holds exactly those
    // creations (the test entity records nothing itself, so the history does it for it).
    ASSERT_EQ(gAdded.size(), 2u);
    EXPECT_EQ(group->CountActions(), 2);
    for (RecordingEntity* e : gAdded) {
        EXPECT_EQ(e->kinds, std::vector<int16_t>{UNDO_REMOVE});
        EXPECT_NE(group->FindAction(UNDO_REMOVE, e), nullptr);
    }
    EXPECT_TRUE(before.kinds.empty());
    EXPECT_EQ(group->FindAction(UNDO_REMOVE, &before), nullptr);
    EXPECT_EQ(WindowTable_Count(), windows);  // no fresh window for a merge

    // A failed merge still closes its group, which holds nothing and is dropped: what the read
    // added goes with the failure, and the document is as it was.
    gReaderResult = 0;
    gEntitiesToAdd = 0;
    EXPECT_EQ(FILE_OpenOrImport(&spec, 16, kOpenModeMerge), 0);
    EXPECT_EQ(history->CountUndo(), 1);
    gEntitiesToAdd = 1;
    const int32_t count = list->Count();
    EXPECT_EQ(FILE_OpenOrImport(&spec, 16, kOpenModeMerge), 0);
    gAdded.pop_back();  // deleted with the failed read
    EXPECT_EQ(list->Count(), count);
    ASSERT_EQ(history->CountUndo(), 1);

    // Undoing the first import takes both of its entities away in one step.
    history->PerformUndo(0);
    EXPECT_EQ(history->CountUndo(), 0);
    EXPECT_EQ(gAdded[0]->Header.deleted, 2);
    EXPECT_EQ(gAdded[1]->Header.deleted, 2);
    EXPECT_EQ(before.Header.deleted, 0);

    // Without an undo history a merge still reads and records nothing.
    gDocument->undo = nullptr;
    gReaderResult = 1;
    EXPECT_EQ(FILE_OpenOrImport(&spec, 16, kOpenModeMerge), 1);
    EXPECT_TRUE(gAdded.back()->kinds.empty());
    gDocument->undo = history;
    EXPECT_EQ(history->CountUndo(), 0);
    list->Clear(false);
}

TEST_F(OpenDispatcher, OpenWithEntitiesGetsFreshWindow) {
    RecordingEntity e;
    list->Add(&e);
    const int16_t first = context->activeWindow;
    FileSpec spec = Spec("two.zd");
    EXPECT_EQ(FILE_OpenOrImport(&spec, 1, kOpenModeOpen), 1);
    EXPECT_NE(context->activeWindow, first);
    EXPECT_STREQ(gDocument->file.name, "two.zd");
    // The fresh window holds a document of its own, into which the file was read.
    EXPECT_EQ(Active()->document, gDocument);
    EXPECT_NE(gDocument->entities, list);
    list->Clear(false);
}

TEST_F(OpenDispatcher, PdfAsksTheSecondExportQuestion) {
    FileSpec spec = Spec("out.pdf");
    EXPECT_EQ(FILE_OpenOrImport(&spec, 63, kOpenModeOpen), 1);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].kind, 1);
    EXPECT_EQ(MSGBOX_Questions()[0].text, "Export to PDF second time");
    EXPECT_EQ(MSGBOX_Questions()[0].title, "Export to PDF");
    EXPECT_TRUE(gCalls.empty());
    EXPECT_STREQ(gDocument->file.name, "");
}

TEST_F(OpenDispatcher, UnknownExtensionReadsNothingAndSaysSo) {
    FileSpec spec = Spec("model.xyz");
    const int32_t id = FILE_GetKindByExtension("xyz");
    EXPECT_EQ(id, -1);
    EXPECT_EQ(FILE_GetKindHandler(id), 14);
    EXPECT_EQ(FILE_OpenOrImport(&spec, id, kOpenModeOpen), 0);
    EXPECT_TRUE(gCalls.empty());
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_NE(MSGBOX_Questions()[0].text.find("not available"), std::string::npos);
    EXPECT_STREQ(gDocument->file.name, "");
    EXPECT_EQ(FILE_GetKindHandler(64), 14);
    EXPECT_EQ(FILE_GetKindHandler(0), 14);
}

TEST_F(OpenDispatcher, ReadersNotBuiltAnswerNotAvailable) {
    // EPS files have no reader: no handler takes them.
    FileSpec spec = Spec("art.eps");
    EXPECT_EQ(FILE_OpenOrImport(&spec, 12, kOpenModeOpen), 0);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_NE(MSGBOX_Questions()[0].text.find("\"eps\""), std::string::npos);
    EXPECT_STREQ(gDocument->file.name, "");

    // The plain text reader is built in: the file's one field comes in as a text, and the
    // document stays unbound to the file.
    MSGBOX_Reset(true);
    FILE_SetKindReader(10, nullptr);
    FileSpec text = Spec("notes.txt");
    EXPECT_EQ(FILE_OpenOrImport(&text, 43, kOpenModeOpen), 1);
    EXPECT_TRUE(MSGBOX_Questions().empty());
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->GetFirstEnt()->IsType(0), QEN_TEXT);
    EXPECT_STREQ(gDocument->file.name, "");
    list->Clear(true);
}

TEST_F(OpenDispatcher, NetworkSharingLocksWithoutTouchingTheFile) {
    PREFS_FilePrefs().SetNetFileSharing(true);
    FileSpec spec = Spec("shared.zd");
    struct stat before {};
    ::stat(dir.file("shared.zd").c_str(), &before);
    EXPECT_EQ(FILE_OpenOrImport(&spec, 1, kOpenModeOpen), 1);
    struct stat after {};
    ::stat(dir.file("shared.zd").c_str(), &after);
    EXPECT_EQ(before.st_mode, after.st_mode);
    const std::string lock = dir.file(".shared.zd.lock");
    ASSERT_TRUE(std::filesystem::exists(lock));
    // Another program's open sees the lock.
    const int fd = ::open(lock.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
    FILE_ReleaseInUse(spec);
    EXPECT_FALSE(std::filesystem::exists(lock));

    // A lock held elsewhere makes the open ask, as for a read-only file.
    const std::string otherLock = dir.file(".other.zd.lock");
    const int other = ::open(otherLock.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    FileSpec otherSpec = Spec("other.zd");
    MSGBOX_Reset(true);
    MSGBOX_ScriptAnswer(0);
    EXPECT_EQ(FILE_OpenOrImport(&otherSpec, 1, kOpenModeOpen), 0);
    EXPECT_EQ(MSGBOX_Questions().size(), 1u);
    ::close(other);
}

TEST_F(OpenDispatcher, EntryBarModeFollowsTheWorkPlane) {
    EntryBar_SetExists(true);
    FileSpec spec = Spec("a.zd");
    FILE_OpenOrImport(&spec, 1, kOpenModeOpen);
    EXPECT_EQ(EntryBar_GetEntityMode(), 1);
    CPClass tilted(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, -1, 0));
    gWorkPlane = &tilted;
    FILE_OpenOrImport(&spec, 1, kOpenModeOpen);
    EXPECT_EQ(EntryBar_GetEntityMode(), 2);
    CPClass world;
    gWorkPlane = &world;
    FILE_OpenOrImport(&spec, 1, kOpenModeOpen);
    EXPECT_EQ(EntryBar_GetEntityMode(), 1);
}

}  // namespace
