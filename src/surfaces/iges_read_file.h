// Reading an IGES file into new entities that stay outside the document, for the surfaces' own
// use (the trimmed-surface read-back). The file readers install the reader at start-up.
#pragma once

#include <cstdint>

class FileSpec;
class qenList;

class IgesFileReader {
public:
    virtual ~IgesFileReader() = default;
    // Appends every entity made from the file to out (the caller owns them; the document, the
    // view and the user are not touched). 1 when the file was read, else 0 (out unchanged).
    // Until a reader is installed nothing can be read: 0.
    virtual int16_t ReadInto(const FileSpec& /*spec*/, qenList* /*out*/) { return 0; }
};

// The installed reader (the default while none is).
IgesFileReader& Surf_IgesFileReader();
// Installs the reader (null restores the default); the caller keeps it alive while installed.
// Answers the one installed before.
IgesFileReader* Surf_InstallIgesFileReader(IgesFileReader* reader);
