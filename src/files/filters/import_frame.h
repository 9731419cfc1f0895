// The frame every filter that reads a file into the document runs its reader in: a merge is one
// undo step titled after the file (an open gets the model window), the view is fitted to the
// model afterwards and the windows are brought up to date. The open dispatcher's merges take the
// same undo step.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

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

// Runs read in the frame: remembers the document's last entity; merge: opens the undo step,
// else asks the interface for the model window; reads; fits the view to the model; merge: the
// undo step is closed with the new entities; the windows are updated. Answers the reader's
// result, whatever the bookkeeping did.
int16_t FILTER_RunImportFrame(const FileSpec& spec, bool merge,
                              const std::function<int16_t(const FileSpec&)>& read);
