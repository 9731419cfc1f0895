// An IGES file read into new entities for the program's own use (nothing enters the document):
// its faces and shells become kernel surfaces.
#pragma once

#include <cstdint>

class FileSpec;
class qenList;

// Reads the file (folder then name) through the kernel's IGES reader, its log going to
// "IGSRead.LOG" in the temporary folder, and appends one kind-225 surface per face or shell of
// the file to out (the caller owns them; none is added to the document). Solids, curves and
// points of the file are left out: nothing that reads through here uses them. 1 when the file
// was read; 0 after the kernel's report when it was not (out unchanged).
int16_t IgesRead_File(const FileSpec& spec, qenList* out);
