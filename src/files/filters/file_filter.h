// The base of the file filters: a format's identity (file-type id, the description it is listed
// under, its default extension, whether it imports, exports and writes text), the default file
// name an export offers, and the rewrite of a written text file's line ends.
#pragma once

#include <cstdint>
#include <string>

// The line-end text of the Import/Export dialog's choice: 0 "\r", 1 "\r\n" (the default and
// any other choice), 2 "\n".
const char* FILTER_LineEnd(int16_t choice);

class qenFileFilterC {
public:
    static constexpr size_t kDescriptionSize = 32;
    static constexpr size_t kExtensionSize = 16;

    // The texts are copied, cut to 32 and 16 bytes at a character boundary; null gives "".
    qenFileFilterC(int16_t typeId, const char* description, const char* extension,
                   int16_t canImport, int16_t canExport, int16_t isText);
    virtual ~qenFileFilterC();
    qenFileFilterC(const qenFileFilterC&) = delete;
    qenFileFilterC& operator=(const qenFileFilterC&) = delete;

    virtual int16_t GetTypeId() const { return typeId_; }
    // The description for an import (forImport non-zero) when the filter imports, for an
    // export when it exports; null otherwise.
    virtual const char* GetDescription(int16_t forImport) const;
    virtual int16_t CanImport() const { return canImport_; }
    virtual int16_t CanExport() const { return canExport_; }
    virtual int16_t IsTextFormat() const { return isText_; }
    // Rewrites the file's line ends with lineEnd when force is set or lineEnd is one character;
    // lines of any length, split at CR, LF or CR LF; for IGES (type 6) empty lines are dropped.
    // The new text goes to a temporary file of its own in the same folder, which replaces the
    // original only once it is whole: on any failure the original is untouched and the
    // answer is 0. 1 after a rewrite.
    virtual int16_t RewriteLineEnds(const std::string& path, const char* lineEnd, int16_t force);
    // Stores the direction (1 import, 0 export); the base has no option controls (0).
    virtual int16_t BuildOptionControls(int16_t forImport);
    // Hides the option controls; 1.
    virtual int16_t ApplyOptions() { return 1; }

    // The name an export offers: the document's file name up to its first point, a point and
    // the filter's extension ("part.v2.zd" gives "part.sat"); without a document name, text
    // 605 and the extension.
    std::string GetDefaultFileName(const std::string& documentName) const;

    const std::string& Description() const { return description_; }
    const std::string& Extension() const { return extension_; }
    // The section of the dialogs' settings file that holds the filter's options.
    const std::string& Section() const { return description_; }
    int16_t Direction() const { return direction_; }
    // Set by the owner before each import (merge) or export (selection only).
    int16_t mergeOrSelection = 0;

private:
    int16_t typeId_;
    std::string description_;
    std::string extension_;
    int16_t canImport_;
    int16_t canExport_;
    int16_t direction_ = 0;
    int16_t isText_;
};

// The rewrite on its own (what RewriteLineEnds does): dropEmpty drops empty lines.
int16_t FILTER_RewriteLineEnds(const std::string& path, const char* lineEnd, bool force,
                               bool dropEmpty);
