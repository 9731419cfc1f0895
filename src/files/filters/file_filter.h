// The base of the file filters: a format's identity (file-type id, the description it is listed
// under, its default extension, whether it imports, exports and writes text), the default file
// name an export offers, and the rewrite of a written text file's line ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "files/filters/filter_owner.h"

class FileSpec;

// The line-end text of the Import/Export dialog's choice: 0 "\r", 1 "\r\n" (the default and
// any other choice), 2 "\n".
const char* FILTER_LineEnd(int16_t choice);

class qenFileFilterC {
public:
    static constexpr size_t kDescriptionSize = 32;
    static constexpr size_t kExtensionSize = 16;

    // The OK and Cancel items of the owning dialogs, and the reason of a push.
    static constexpr int32_t kOkItem = 98, kCancelItem = 99, kPushReason = 1280;

    // The texts are copied, cut to 32 and 16 bytes at a character boundary; null gives "".
    // owner and page may be null (a filter without owner neither loads nor saves settings).
    qenFileFilterC(FilterOwner* owner, FilterOptionsPage* page, int16_t typeId,
                   const char* description, const char* extension, int16_t canImport,
                   int16_t canExport, int16_t isText);
    // Without owner and page.
    qenFileFilterC(int16_t typeId, const char* description, const char* extension,
                   int16_t canImport, int16_t canExport, int16_t isText)
        : qenFileFilterC(nullptr, nullptr, typeId, description, extension, canImport, canExport,
                         isText) {}
    virtual ~qenFileFilterC();
    qenFileFilterC(const qenFileFilterC&) = delete;
    qenFileFilterC& operator=(const qenFileFilterC&) = delete;

    virtual int16_t GetTypeId() const { return typeId_; }
    // The description for an import (forImport non-zero) when the filter imports, for an
    // export when it exports; null otherwise.
    virtual const char* GetDescription(int16_t forImport) const;
    virtual int16_t CanImport() const { return canImport_; }
    // Imports the file (null: asks for one of the filter's type, 0 when the question is
    // cancelled) through the open dispatcher: merged into the open document when
    // mergeOrSelection is set, else opened as a document of its own. The dispatcher's result.
    virtual int16_t Import(const FileSpec* spec);
    // Writes the whole model, or with mergeOrSelection the selection, what is linked to it and
    // the render properties and decals of selected surfaces, through the save dispatcher; the
    // highlights are as before afterwards. The dispatcher's result (non-zero: written).
    virtual int16_t Export(const FileSpec& spec);
    // The export as the user asks for it: Export writes into a hidden folder beside the file
    // (ExportStaging), the text formats' line ends are rewritten there (lineEnd, when given),
    // and the files take their names only once whole. A file that cannot be written (a missing
    // folder, a full disk, a size limit) is said in a box naming the file and the reason, and
    // nothing is left under its name; the boxes the writer showed meanwhile follow the
    // export, the hidden folder's name shown as the file's. 1 when written.
    int16_t ExportFile(const FileSpec& spec, const char* lineEnd = nullptr);
    virtual int16_t CanExport() const { return canExport_; }
    // Whether the format's files can be read (forImport non-zero) or written on this system: 1;
    // a filter that cannot says why in a box and answers 0. The dialogs ask before any file
    // question, so that nothing is asked for in vain.
    virtual int16_t CheckTransfer(int16_t /*forImport*/) { return 1; }
    virtual int16_t IsTextFormat() const { return isText_; }
    // Rewrites the file's line ends with lineEnd when force is set or lineEnd is one character;
    // lines of any length, split at CR, LF or CR LF; for IGES (type 6) empty lines are dropped.
    // The new text goes to a temporary file of its own in the same folder, which replaces the
    // original only once it is whole: on any failure the original is untouched and the
    // answer is 0. 1 after a rewrite.
    virtual int16_t RewriteLineEnds(const std::string& path, const char* lineEnd, int16_t force);
    // Stores the direction (1 import, 0 export); the base has no option controls (0).
    virtual int16_t BuildOptionControls(int16_t forImport);
    // Hides the option controls of the direction last built; the base has none (1).
    virtual int16_t HideOptionControls() { return 1; }
    // An event of one of the filter's controls, or the owner's OK (98) and Cancel (99) with the
    // push reason 1280: on OK a filter reads its controls back.
    virtual void OnOptionEvent(int32_t /*id*/, int32_t /*reason*/) {}
    // The filter's keys in the owner's settings file, section = description; nothing here.
    virtual void SaveSettings() {}
    virtual void LoadSettings() {}

    // The name an export offers: the document's file name up to its first point, a point and
    // the filter's extension ("part.v2.zd" gives "part.sat"); without a document name, text
    // 605 and the extension.
    std::string GetDefaultFileName(const std::string& documentName) const;

    const std::string& Description() const { return description_; }
    const std::string& Extension() const { return extension_; }
    // The section of the dialogs' settings file that holds the filter's options.
    const std::string& Section() const { return description_; }
    int16_t Direction() const { return direction_; }
    FilterOwner* Owner() const { return owner_; }
    FilterOptionsPage* Page() const { return page_; }
    // Set by the owner before each import (merge) or export (selection only).
    int16_t mergeOrSelection = 0;

protected:
    // The file to import: the given one, else the one the user chooses among the filter's type;
    // false when the question is cancelled.
    bool ChooseImportFile(const FileSpec* spec, FileSpec* chosen) const;
    // Runs the writer with the exported entities marked (the selection with mergeOrSelection,
    // else everything: mode 3 or 2) and unmarks them afterwards; the writer's result.
    int16_t ExportMarked(const std::function<int16_t(int16_t mode)>& write);
    // A filter whose format is text or binary by its options sets the flag as they change.
    void SetTextFormat(int16_t isText) { isText_ = isText ? 1 : 0; }
    // An unsigned setting of the filter's section (def when the key is missing or there is no
    // owner and page), and its write (nothing without owner and page).
    uint32_t ReadSetting(const char* key, uint32_t def) const;
    void WriteSetting(const char* key, uint32_t value) const;

private:
    FilterOwner* owner_;
    FilterOptionsPage* page_;
    int16_t typeId_;
    std::string description_;
    std::string extension_;
    int16_t canImport_;
    int16_t canExport_;
    int16_t direction_ = 0;
    int16_t isText_;
};

// The box of an export that could not be written: the file and the reason (an errno value; 0
// when the writer told none).
std::string FILTER_ExportFailureText(const std::string& path, int reason);

// The rewrite on its own (what RewriteLineEnds does): dropEmpty drops empty lines.
int16_t FILTER_RewriteLineEnds(const std::string& path, const char* lineEnd, bool force,
                               bool dropEmpty);

// The open-file question of the filters' imports (the program's file dialog of a file kind):
// true when a file was chosen into *spec. The interface installs it at start-up; while none is
// installed no file is chosen.
class FilterFileQuestion {
public:
    virtual ~FilterFileQuestion() = default;
    virtual bool AskOpenFile(FileSpec* spec, int16_t fileTypeId) = 0;
};
// Installs a question (null: none); answers the one installed before.
FilterFileQuestion* FILTER_InstallFileQuestion(FilterFileQuestion* question);
// Asks the installed question; false without one.
bool FILTER_AskOpenFile(FileSpec* spec, int16_t fileTypeId);
