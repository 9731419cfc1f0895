// The questions of Save: a file that went away, shared (locked) document files, another
// read-only file chosen by name, clearing the undo history; closing with the save question;
// opening from the shell and merging a layout by name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/file_in_use.h"
#include "base/win_folders.h"
#include "base/app_folders.h"
#include "doc_test_support.h"
#include "platform/plat/system_dialogs.h"
#include "prefs/file_prefs_group.h"
#include "document/document.h"

namespace {

using zdtest::DocFile;
using zdtest::PlainEntity;
using zdtest::ReadFileBytes;
using zdtest::WriteFileBytes;

// The file dialogs come from the headless host, which wants a private runtime folder; one is
// made for the process when the environment has none, and removed at exit.
void EnsureRuntimeFolder() {
    static bool done = false;
    if (done || std::getenv("XDG_RUNTIME_DIR"))
        return;
    done = true;
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zd-doc-runtime-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
}

class DocSaveQuestions : public DocFile {
protected:
    void SetUp() override {
        EnsureRuntimeFolder();
        DocFile::SetUp();
        plat::ScriptedDialogs::Instance().Reset();
        PREFS_DestroyStore();
        PREFS_FilePrefs().SetClearUndoOnSave(false);
    }
    void TearDown() override {
        plat::ScriptedDialogs::Instance().Reset();
        PREFS_DestroyStore();
        PREFS_FilePrefs().SetClearUndoOnSave(false);
        WINF_SetProgramDir("");
        FILE_SetUserRoot("");
        FILE_SetSharedRoot("");
        DocFile::TearDown();
    }
    static PlainEntity* Add() {
        auto* e = new PlainEntity(27, 0);
        DocEntities()->Add(e);
        return e;
    }
    // An entity added as a command of the undo history (its creation recorded), the way an
    // edit changes the document.
    static PlainEntity* AddAsCommand() {
        EXPECT_TRUE(DocUndo()->InitList("Add", 1));
        PlainEntity* e = Add();
        EXPECT_TRUE(DocUndo()->SaveRemove(e, 0));
        DocUndo()->CloseList();
        return e;
    }
    static bool ReadOnly(const std::string& path) {
        bool ro = false;
        return Win_FileExists(path.c_str(), &ro) && ro;
    }
    // The texts of the questions asked since the last reset.
    static std::string Asked() {
        std::string out;
        for (const auto& q : MSGBOX_Questions())
            out += q.text + " | " + q.title + "\n";
        return out;
    }
};

TEST_F(DocSaveQuestions, SaveAsAsksTheNameAndAFileThatWentAwayIsConfirmed) {
    Add();
    plat::ScriptedDialogs::Instance().ScriptSave(doc_);
    ASSERT_TRUE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_AS));
    EXPECT_EQ(FILE_GetDocumentPath(), doc_);
    EXPECT_EQ(MSGBOX_Questions().size(), 0u);
    // A cancelled name question saves nothing.
    plat::ScriptedDialogs::Instance().ScriptCancel(plat::DialogKind::SaveFile);
    EXPECT_FALSE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_AS));

    // The document's own file was removed behind its back: the save asks first.
    std::filesystem::remove(doc_);
    MSGBOX_ScriptAnswer(0);
    EXPECT_FALSE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_PLAIN));
    EXPECT_FALSE(std::filesystem::exists(doc_));
    EXPECT_NE(Asked().find("Kind806\n\nKind807 | Kind25"), std::string::npos) << Asked();
    MSGBOX_Reset(true);
    MSGBOX_ScriptAnswer(1);
    EXPECT_TRUE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_PLAIN));
    EXPECT_TRUE(std::filesystem::exists(doc_));
}

TEST_F(DocSaveQuestions, SharedDocumentFilesAreLockedWhileOpenAndNeverMadeReadOnly) {
    const auto lockOf = [](const std::string& path) {
        const std::filesystem::path p(path);
        return (p.parent_path() / ("." + p.filename().string() + ".lock")).string();
    };
    const auto specOf = [](const std::string& path) {
        FileSpec spec;
        EXPECT_TRUE(spec.SetFullPath(path.c_str()));
        return spec;
    };
    // The page's changes are written to a user root of the test's own.
    FILE_SetUserRoot(dir_.file("user/"));
    PREFS_DestroyStore();
    PREFS_FilePrefs().SetNetFileSharing(true);
    PREFS_FilePrefs().Save();
    Add();
    plat::ScriptedDialogs::Instance().ScriptSave(doc_);
    ASSERT_TRUE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_AS));
    EXPECT_FALSE(ReadOnly(doc_));
    EXPECT_TRUE(FILE_HoldsInUse(specOf(doc_)));
    EXPECT_TRUE(std::filesystem::exists(lockOf(doc_)));
    // Its own file is saved again without a question and stays as the user made it.
    Add();
    const std::string before = ReadFileBytes(doc_);
    ASSERT_TRUE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_PLAIN));
    EXPECT_EQ(MSGBOX_Questions().size(), 0u) << Asked();
    EXPECT_NE(ReadFileBytes(doc_), before);
    EXPECT_FALSE(ReadOnly(doc_));

    // Save As moves the lock to the new file.
    const std::string second = (std::filesystem::path(doc_).parent_path() / "second.zd").string();
    plat::ScriptedDialogs::Instance().ScriptSave(second);
    ASSERT_TRUE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_AS));
    EXPECT_FALSE(std::filesystem::exists(lockOf(doc_)));
    EXPECT_TRUE(FILE_HoldsInUse(specOf(second)));

    // A file another program has open is not written over.
    const std::string busy = (std::filesystem::path(doc_).parent_path() / "busy.zd").string();
    WriteFileBytes(busy, "theirs");
    const int other = ::open(lockOf(busy).c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    MSGBOX_Reset(true);
    plat::ScriptedDialogs::Instance().ScriptSave(busy);
    EXPECT_FALSE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_AS));
    EXPECT_EQ(ReadFileBytes(busy), "theirs");
    EXPECT_EQ(FILE_GetDocumentPath(), second);
    EXPECT_NE(Asked().find("Kind814\n\nThe document was not saved. | Kind810"), std::string::npos)
        << Asked();
    ::close(other);

    // Switching sharing off on the page lets the open documents' files go; on takes them
    // again, except for a document opened read-only.
    PREFS_FilePrefs().SetNetFileSharing(false);
    PREFS_FilePrefs().Save();
    EXPECT_FALSE(FILE_HoldsInUse(specOf(second)));
    EXPECT_FALSE(std::filesystem::exists(lockOf(second)));
    PREFS_FilePrefs().SetNetFileSharing(true);
    PREFS_FilePrefs().Save();
    EXPECT_TRUE(FILE_HoldsInUse(specOf(second)));
    gDocument->file.openReadOnly = 1;
    PREFS_FilePrefs().SetNetFileSharing(false);
    PREFS_FilePrefs().Save();
    EXPECT_TRUE(FILE_HoldsInUse(specOf(second)));
    gDocument->file.openReadOnly = 0;
    PREFS_FilePrefs().SetNetFileSharing(false);
    PREFS_FilePrefs().Save();
    PREFS_FilePrefs().SetNetFileSharing(true);
    PREFS_FilePrefs().Save();
    ASSERT_TRUE(FILE_HoldsInUse(specOf(second)));

    // Closing the document frees its file.
    SetDocumentModified(false);
    ASSERT_TRUE(FILE_CloseDocument());
    EXPECT_FALSE(FILE_HoldsInUse(specOf(second)));
    EXPECT_FALSE(std::filesystem::exists(lockOf(second)));
    PREFS_FilePrefs().SetNetFileSharing(false);
}

TEST_F(DocSaveQuestions, AnotherReadOnlyFileIsReplacedOnlyAfterTwoAnswers) {
    Add();
    const std::string other = dir_.file("other.zd");
    ASSERT_TRUE(WriteFileBytes(other, "someone's file"));
    ASSERT_TRUE(Win_SetFileReadOnly(other.c_str(), true));
    struct Case {
        int32_t first, second;
        bool saved;
    };
    // The first question is "keep it?" (yes stops), the second "replace it?" (yes goes on).
    for (const Case& c : {Case{1, 1, false}, Case{0, 0, false}, Case{0, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.first << c.second);
        MSGBOX_Reset(true);
        plat::ScriptedDialogs::Instance().ScriptSave(other);
        MSGBOX_ScriptAnswer(c.first);
        MSGBOX_ScriptAnswer(c.second);
        EXPECT_EQ(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_AS), c.saved);
        EXPECT_EQ(ReadFileBytes(other) == "someone's file", !c.saved);
        EXPECT_NE(Asked().find("Kind802\n\nKind804 | Kind803"), std::string::npos) << Asked();
    }
    EXPECT_FALSE(ReadOnly(other));
}

TEST_F(DocSaveQuestions, ClearUndoOnSavePurgesDeletedEntities) {
    Add();
    PlainEntity* gone = Add();
    gone->SetDeleted(2);
    ASSERT_TRUE(DocUndo()->InitList("Layer", 1));
    ASSERT_TRUE(DocUndo()->SaveLayerState());
    DocUndo()->CloseList();
    ASSERT_FALSE(DocUndo()->IsUndoEmpty());
    plat::ScriptedDialogs::Instance().ScriptSave(doc_);
    PREFS_FilePrefs().SetClearUndoOnSave(true);
    ASSERT_TRUE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_AS));
    EXPECT_EQ(DocEntities()->Count(), 1);
    EXPECT_TRUE(DocUndo()->IsUndoEmpty());
}

TEST_F(DocSaveQuestions, CloseAsksWhetherToSaveAnEditedDocument) {
    Add();
    plat::ScriptedDialogs::Instance().ScriptSave(doc_);
    ASSERT_TRUE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_AS));
    ASSERT_FALSE(IsDocumentModified());
    const std::string saved = ReadFileBytes(doc_);
    AddAsCommand();
    ASSERT_TRUE(IsDocumentModified());
    // Cancel keeps the document open and as it was.
    MSGBOX_ScriptAnswer(FILE_ANSWER_CANCEL);
    EXPECT_FALSE(FILE_CloseDocument());
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].kind, FILE_ASK_SAVE_STYLE);
    EXPECT_NE(MSGBOX_Questions()[0].text.find("doc.zd"), std::string::npos);
    EXPECT_EQ(DocEntities()->Count(), 2);
    EXPECT_EQ(DocUndo()->CountUndo(), 1);
    EXPECT_TRUE(IsDocumentModified());
    EXPECT_EQ(FILE_GetDocumentPath(), doc_);
    // No closes without saving.
    MSGBOX_Reset(true);
    MSGBOX_ScriptAnswer(FILE_ANSWER_NO);
    EXPECT_TRUE(FILE_CloseDocument());
    EXPECT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(DocEntities()->Count(), 0);
    EXPECT_TRUE(DocUndo()->IsUndoEmpty());
    EXPECT_FALSE(IsDocumentModified());
    EXPECT_EQ(ReadFileBytes(doc_), saved);
    EXPECT_EQ(FILE_GetDocumentPath(), "");
    // Yes saves first.
    ASSERT_TRUE(FILE_OpenDocument(doc_, false));
    EXPECT_FALSE(IsDocumentModified());
    AddAsCommand();
    MSGBOX_Reset(true);
    MSGBOX_ScriptAnswer(6);
    EXPECT_TRUE(FILE_CloseDocument());
    EXPECT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_NE(ReadFileBytes(doc_), saved);
    ASSERT_TRUE(FILE_OpenDocument(doc_, false));
    EXPECT_EQ(DocEntities()->Count(), 2);
    // An unmodified document closes without a question.
    MSGBOX_Reset(true);
    EXPECT_TRUE(FILE_CloseDocument());
    EXPECT_EQ(MSGBOX_Questions().size(), 0u);
}

// Every way the document changes marks it, so that closing asks: a command, the undo and the
// redo of one, and a change of the layers.
TEST_F(DocSaveQuestions, EveryChangeMakesCloseAsk) {
    struct Case {
        const char* what;
        void (*change)();
    };
    const Case cases[] = {
        {"command", [] { AddAsCommand(); }},
        {"undo", [] { Undo_DoUndo(0); }},
        {"redo", [] { Undo_DoRedo(0); }},
        {"layer", [] { DocLayers()->AddLayer("Added", 0, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FILE_SetDocumentPath(doc_);
        SetDocumentModified(false);
        c.change();
        MSGBOX_Reset(true);
        MSGBOX_ScriptAnswer(FILE_ANSWER_CANCEL);
        EXPECT_FALSE(FILE_CloseDocument());
        EXPECT_EQ(MSGBOX_Questions().size(), 1u);
    }
}

TEST_F(DocSaveQuestions, OpenFromTheShellAndMergeALayoutByName) {
    Add();
    Add();
    plat::ScriptedDialogs::Instance().ScriptSave(doc_);
    ASSERT_TRUE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_AS));
    FILE_ClearDocument();
    EXPECT_EQ(DocEntities()->Count(), 0);
    EXPECT_FALSE(FILE_OpenFromShell("", "doc.zd", false));
    EXPECT_FALSE(FILE_OpenFromShell(dir_.path().string(), "missing.zd", false));
    ASSERT_TRUE(FILE_OpenFromShell(dir_.path().string(), "doc.zd", false));
    EXPECT_EQ(DocEntities()->Count(), 2);

    WINF_SetProgramDir(dir_.file("prog/bin/"));
    FILE_SetUserRoot(dir_.file("user/"));
    FILE_SetSharedRoot(dir_.file("shared/"));
    EXPECT_FALSE(FILE_MergeNamedDocument("no such layout.zd"));
    std::string layout;
    FILE_GetFolderPath(layout, 1, "Title.zd");
    ASSERT_FALSE(layout.empty());
    ASSERT_EQ(layout.rfind(dir_.path().string(), 0), 0u) << layout;
    std::filesystem::create_directories(std::filesystem::path(layout).parent_path());
    std::filesystem::copy_file(doc_, layout);
    ASSERT_TRUE(FILE_MergeNamedDocument("Title.zd"));
    EXPECT_EQ(DocEntities()->Count(), 4);
    EXPECT_EQ(FILE_GetDocumentPath(), doc_);
}

}  // namespace
