// Saving, backups and opening native documents by name: the document is written to a fresh
// file in the target's folder, synced, and renamed over the target, so that a failure at any
// step leaves the earlier file as it was.
#pragma once

#include <cstdint>
#include <string>

class EntListClass;
struct DocumentSettings;

// File types of the native document: 1 binary, 2 ASCII.
constexpr int16_t FILE_TYPE_NATIVE = 1;
constexpr int16_t FILE_TYPE_NATIVE_ASCII = 2;
// Other file types the save dispatcher writes or answers: the solid-modeller line's documents
// (native binary documents), RAW facets, CATIA V4 (no translator on this system).
constexpr int16_t FILE_TYPE_SOLID_MODELLER = 59;
constexpr int16_t FILE_TYPE_RAW_FACETS = 31;
constexpr int16_t FILE_TYPE_STL = 5;
constexpr int16_t FILE_TYPE_FACETS = 7;
constexpr int16_t FILE_TYPE_CATIA = 38;
constexpr int16_t FILE_TYPE_TEXT = 43;
constexpr int16_t FILE_TYPE_POLYLINES = 61;
constexpr int16_t FILE_TYPE_EPS = 12;
constexpr int16_t FILE_TYPE_CGM = 36;
constexpr int16_t FILE_TYPE_ILLUSTRATOR = 32;
// Save modes: 1 save, 2 save as, 3 the marked entities, 10 a backup copy.
constexpr int16_t FILE_SAVE_PLAIN = 1;
constexpr int16_t FILE_SAVE_AS = 2;
constexpr int16_t FILE_SAVE_SELECTION = 3;
constexpr int16_t FILE_SAVE_BACKUP = 10;

// The product's file-extension stem.
constexpr const char* FILE_PRODUCT_STEM = "zd";

// The backup digit goes back to '0' (tests).
void FILE_ResetBackupCounter();
// The backup path of a document: the backup folder, the name cut at its first '.' (at most
// 26 - stem length characters), ".bk", the rotating digit, "." and the stem.
bool FILE_MakeBackupSpec(const std::string& documentPath, std::string* out);
// Only the name part (no folder, no rotation of the counter): "Bracket" + digit.
std::string FILE_BackupNameFor(const std::string& documentName, char digit);
// Keeps the earlier file under its full path followed by the first free letter 'A' to 'Z'
// (a letter name that already names the file is taken as it is); letters taken by other files
// are left alone, and when all 26 are taken the file gets a unique name (the full path, ".bak"
// and six characters). False only when no second name can be made. The earlier file stays
// under its own name as well.
bool FILE_MoveAsideForSave(const std::string& fullPath, std::string* asidePath);
// Removes what saves of the document that were stopped half-way left next to it: temporary
// files (".save" and six letters or digits), and second names of the document itself (a letter
// 'A' to 'Z', or ".bak" and six characters, naming the same file). Other files of such names
// stay. Nothing when the document's own file is missing.
void FILE_RemoveSaveLeftovers(const std::string& fullPath);
std::string FILE_EnsureExtension(const std::string& name, const std::string& stem);
// The text of the pending application error (cleared); empty when none is pending.
std::string FILE_TakeErrorText(bool show);

// The save dispatcher: writes the current document (its marked entities for mode 3) to path as
// the file type: native documents (1 binary, 2 ASCII, 59 the solid-modeller line's, binary),
// RAW facets (31, the marked entities' bodies), STL (5), facets (7), text (43, one line per
// entity), polylines (61, no list offers them) and Illustrator files (32, the view as shown).
// CATIA V4 (38) and types without a writer are said so in a message box and write nothing. True on success. Only modes 1 and 2 bind the
// document to the file.
bool FILE_SaveDocumentAs(const std::string& path, int16_t fileType, int16_t mode);
// The document's own file (Document::file; an empty path unbinds the document). A path that
// does not fit a file specification is refused with an error in the log.
void FILE_SetDocumentPath(const std::string& path);
std::string FILE_GetDocumentPath();
// Save (mode 1) to the document's own file, save as (2) or the marked entities (3) under a
// name that is asked, or a backup (mode 10). With "NetFileSharing" the document's own file is
// kept read-only between saves; a read-only file chosen by name, a file that went away and an
// existing file under sharing are saved only when the user agrees. Answers true when written.
bool FILE_SaveDocument(int16_t fileType, int16_t mode);
// The close question's box style (yes, no, cancel) and its answers other than yes.
constexpr int32_t FILE_ASK_SAVE_STYLE = 3;
constexpr int32_t FILE_ANSWER_CANCEL = 2;
constexpr int32_t FILE_ANSWER_NO = 7;
// Asks whether to save a modified document (yes, no, cancel) and saves on yes; false when
// cancelled or when the save failed. True at once for an unmodified document.
bool FILE_AskSaveChanges();
// FILE_AskSaveChanges, then empties the document; false when the question stopped it.
bool FILE_CloseDocument();
// The file of the open document when it was opened in part (a damaged document, told to the
// user when it was read): a plain save then asks for a name instead of overwriting it. Empty
// when the document was read whole, saved under another name or closed.
void FILE_SetDamagedDocument(const std::string& path);
const std::string& FILE_DamagedDocument();
// The file of the open document when its open did not keep hidden feature inputs
// (FILE_ReadFlattenedInputs, told to the user when it was read): the first plain save over it
// asks before writing it without them. Empty once the document was saved or closed.
const std::string& FILE_FlattenedDocument();
// Empties the selection: every selected entity is deselected.
void DeselectAll();
// Empties the current document: undo history, layers (back to the defaults), selection,
// entities.
void FILE_ClearDocument();
// Opens (or merges) the file folder/name given by the shell; false when either is empty or
// the file does not exist.
bool FILE_OpenFromShell(const std::string& folder, const std::string& name, bool merge);
// Merges a document found by name in the layouts folder, its layers unmapped.
bool FILE_MergeNamedDocument(const std::string& name);

// What opening a native document came to.
enum class NativeOpen : uint8_t {
    Read,       // the document was read
    NotNative,  // the file is not a native document of either form (nothing was read)
    Failed,     // the reader refused the document (and said why); the document is unchanged
};
// Opens a native document of either form. Opened, it becomes a fresh document: its entities
// and layers replace the open ones, the undo history and selection are emptied, and the
// document is bound to the file and unmodified; only a document read whole does that, a
// failed read leaves the open one as it was. Merged, its entities go behind the open ones and
// its layers below a layer named after the file. settings (optional) receives the preamble.
NativeOpen FILE_OpenNativeFile(const std::string& path, bool merge, DocumentSettings* settings);
// FILE_OpenNativeFile; true when the document was read.
bool FILE_OpenDocument(const std::string& path, bool merge);
// Opens the document's file again into a fresh document, in its place only on success.
bool FILE_RevertDocument(const std::string& path);

// Faults for tests: the next save fails at that step.
enum class SaveFault { None, Write, Sync, Rename };
void FILE_SetSaveFault(SaveFault fault);
