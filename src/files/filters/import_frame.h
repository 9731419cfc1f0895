// The frame every filter that reads a file into the document runs its reader in: a merge is one
// undo step titled after the file (an open gets the model window), the view is fitted to the
// model afterwards and the windows are brought up to date. The open dispatcher's merges take the
// same undo step.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class EntData;
class FileSpec;
class UndoList;

// The undo title of a merge: text 770, a blank and the first 10 characters of the file name,
// at most 17 characters in all.
std::string FILTER_MergeUndoTitle(const char* fileName);

// The undo step of a merge: opened in the document's history before the read (null without a
// history), closed after it with the creation of every entity behind lastBefore recorded (all of
// them when lastBefore is null), so that one Undo takes the import back.
UndoList* FILTER_BeginMergeUndo(const char* fileName);
void FILTER_EndMergeUndo(UndoList* history, EntData* lastBefore);

// What a reader running in an import check could not read ("3 faces whose corners lie outside
// their object"); the check's box names it. Outside a check it only goes to the log.
void FILTER_NoteImportLoss(const std::string& what);
// Why a reader refused the whole file, as its box says it ("it is damaged: DXF line 12, group
// 10: ..."; "it is protected by a password: ..."): the box of a check that imported nothing
// names it, even when the reader asked something of its own. Outside a check it only goes to
// the log.
void FILTER_NoteImportRefusal(const std::string& why);

// Every import tells what it read. The check is opened before a reader runs and finished with
// the reader's result:
// - a read that answers success with no entity added fails (an empty or unreadable file is no
//   import);
// - a failed read takes out the entities and layers it added, so that the document is as it
//   was, and one box names the file and what was not read (the losses noted, else that nothing
//   in it could be read), unless the reader said why in a box of its own and noted nothing;
// - a read that added entities but noted losses tells them in one box naming the file.
// Answers the result to pass on: 0 for a failure, else the reader's.
class ImportCheck {
public:
    explicit ImportCheck(const FileSpec& spec);
    ~ImportCheck();
    ImportCheck(const ImportCheck&) = delete;
    ImportCheck& operator=(const ImportCheck&) = delete;
    int16_t Finish(int16_t result);
    // The entities the read added so far (not deleted ones).
    int32_t Added() const;

private:
    struct State;
    State* state_;
};

// Runs read in the frame: remembers the document's last entity; merge: opens the undo step,
// else asks the interface for the model window; reads in an import check; fits the view to the
// model; merge: the undo step is closed with the new entities; the windows are updated. Answers
// the import check's result.
int16_t FILTER_RunImportFrame(const FileSpec& spec, bool merge,
                              const std::function<int16_t(const FileSpec&)>& read);
