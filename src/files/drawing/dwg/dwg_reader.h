// Reading DWG files of R13, R14 and R2000 (AC1012, AC1014, AC1015) into a drawing database:
// the file header with its section locators, the header variables, the classes, the object map
// and every non-graphical object (the tables and their records, dictionaries, xrecords, groups,
// multiline styles, layouts ...). Entities are kept whole as their raw bits under their class
// name until their layouts are read; the blocks' BLOCK and ENDBLK records are placed by their
// handles.
//
// Every count, size and offset of the file is checked against the data before use, every
// section and object against its CRC; a file that breaks the format raises Error DamagedFile
// naming the section or the object's handle, a version outside R13 to R2000
// UnsupportedVersion, a protected drawing (R2004 and later) DecryptionFailed; the database of a
// failed read is dropped.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "files/drawing/database.h"

namespace drawing {

// The drawing of the bytes of a DWG file.
std::unique_ptr<Database> readDwg(std::string_view bytes);
// The drawing of a DWG file: Error CantOpenFile when it cannot be read.
std::unique_ptr<Database> readDwgFile(const std::string& path);

// Whether bytes open as a DWG file ("AC10.." or "MC0.0" and the like).
bool looksLikeDwg(std::string_view head);
// The version of a DWG file from its first bytes; Error UnsupportedVersion for a version the
// reader does not read (naming it), DecryptionFailed for a protected drawing, DamagedFile for
// bytes too short for the version.
Version dwgVersion(std::string_view bytes);

}  // namespace drawing
