// The Caligari trueSpace scene reader (.cob, binary form): every polygon object becomes a mesh
// placed by its position matrix, named after the object and coloured by the material after it.
#pragma once

#include <cstdint>
#include <string>

class FileSpec;

// Reads the file's bytes into the current document. 1 when the header is that of a binary COB
// file (meshes read before a cut-short chunk stay), 0 when it is not (nothing added).
int16_t Cob_ReadBytes(const std::string &bytes);

// Reads the file into the current document; a file that cannot be opened or is not a binary
// COB file is named in one message box and adds nothing. 1 when read, else 0.
int16_t CobImport(const FileSpec &spec);
