// Reading DXF files (text and binary, R12 to R2018: AC1009 to AC1032) into a drawing database:
// the header, the classes, the symbol tables, the blocks with their entities, the entities of
// model and paper space, the objects (dictionaries, layouts, xrecords ...) and the modeler data
// of solids, bodies and regions (SAT text out of the entity's groups, decoded; SAB out of the
// ACDSDATA section), held in memory for the kernel's codec. Kinds of objects and sections that
// the database does not model are kept as generic objects with their groups.
//
// A file that breaks the format (cut short, without its EOF, a value that does not parse for
// its code, a count that exceeds what follows, an object that owns itself or an owner cycle)
// raises Error with a description that names the line (or the byte offset of the binary form)
// and the group; the database of a failed read is dropped, never handed out.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "files/drawing/database.h"

namespace drawing {

// The drawing of the bytes of a DXF file.
std::unique_ptr<Database> readDxf(std::string_view bytes);
// The drawing of a DXF file: Error CantOpenFile when it cannot be read.
std::unique_ptr<Database> readDxfFile(const std::string& path);

// The whole of a drawing file as bytes; throws Error when it cannot be opened or read.
std::string readDrawingFileBytes(const std::string& path);

}  // namespace drawing
