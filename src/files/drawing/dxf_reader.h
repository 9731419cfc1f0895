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
#include <vector>

#include "files/drawing/database.h"

namespace drawing {

// The drawing of the bytes of a DXF file.
std::unique_ptr<Database> readDxf(std::string_view bytes);
// The drawing of a DXF file: Error CantOpenFile when it cannot be read.
std::unique_ptr<Database> readDxfFile(const std::string& path);

// The whole of a drawing file as bytes; throws Error when it cannot be opened or read.
std::string readDrawingFileBytes(const std::string& path);

// The SAT text of a modeler body (region, body, 3D solid) from the encoded form drawings keep
// it in: each character c from 33 to 126 stored as 159 - c, blanks as they are. The lines
// come without their ends; in the exchange format an encoded 'A' ('^') is followed by a blank
// that belongs to no character (caretPairs). Lines whose first opens with a digit are plain
// SAT. The text's lines each end in "\n"; empty when they give no SAT text.
std::string decodeSatLines(const std::vector<std::string>& lines, bool caretPairs);
// The same from one run of encoded bytes whose lines end in "\n" or "\r\n" (the binary
// drawings' form).
std::string decodeSatText(std::string_view encoded);
// The encoded run of SAT text, its line ends as they are.
std::string encodeSatText(std::string_view sat);

}  // namespace drawing
