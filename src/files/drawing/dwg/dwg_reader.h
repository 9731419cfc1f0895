// Reading DWG files of R13, R14, R2000, R2004, R2007, R2010, R2013 and R2018 (AC1012, AC1014,
// AC1015, AC1018, AC1021, AC1024, AC1027, AC1032) into a drawing database: the file header with
// its section locators (R2004 and later: the paged container's sections, container_r2004.h; R2007
// its own coded container, container_r2007.h; R2007 and later
// with the object layout of R2007 and later, whose objects hold three streams: data, UTF-16
// strings and handles), the header variables, the classes, the object map
// and every non-graphical object (the tables and their records, dictionaries, xrecords, groups,
// multiline styles, layouts ...) and the entities: those of the kinds whose layouts the reader
// follows become the database's entities, in their blocks in the order of their links, with the
// attributes of inserts; the others are kept whole (GenericEntity) with their raw bits under
// their class name. From R2013 on the 3D solids, regions and bodies find their SAB in the data
// store (data_store.h) by their handle.
//
// Every count, size and offset of the file is checked against the data before use, every
// section and object against its CRC; a file that breaks the format raises Error DamagedFile
// naming the section or the object's handle, another version UnsupportedVersion, a protected drawing (R2004 and later) DecryptionFailed before
// anything of it is read; the database of a failed read is dropped.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/drawing/database.h"

namespace drawing {

// The drawing of the bytes of a DWG file; notes, when given, gets one line for each entity left
// out (a broken chain of attributes, an owner that holds no entities) and one for each kind of
// entity kept whole.
std::unique_ptr<Database> readDwg(std::string_view bytes, std::vector<std::string>* notes = nullptr);
// The drawing of a DWG file: Error CantOpenFile when it cannot be read.
std::unique_ptr<Database> readDwgFile(const std::string& path, std::vector<std::string>* notes = nullptr);

// Whether bytes open as a DWG file ("AC10.." or "MC0.0" and the like).
bool looksLikeDwg(std::string_view head);
// The version of a DWG file from its first bytes; Error UnsupportedVersion for a version the
// reader does not read (naming it), DecryptionFailed for a protected drawing, DamagedFile for
// bytes too short for the version.
Version dwgVersion(std::string_view bytes);

}  // namespace drawing
