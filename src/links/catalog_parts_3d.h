// The catalog's 3D parts in the document: a part geometry file the catalog wrote turned into
// one solid (kind 250, in inches) that carries the catalog's id and protocol, and a change that
// puts a new part in the place of the old one with everything linked to it. Each is one undo
// step; the catalog's temporary file is removed afterwards on every path.
#pragma once

#include <cstdint>

// Inserts the part file as one solid named by the part name: 1, or 0 (without a document or a
// path, or when the file does not leave exactly one solid: then nothing stays behind and no
// undo step is recorded). Any text may be null.
int16_t Catalog_InsertPartImpl(const char* path, const char* id, const char* protocol,
                               const char* name);
// Replaces the first undeleted solid whose catalog id is id by the part of the file: the new
// part takes the old one's layer, line style and member byte and every link to it, the old one
// stays deleted in the list (one undo brings it back). 1, or 0 with nothing left behind.
int16_t Catalog_ChangePartImpl(const char* path, const char* id, const char* protocol,
                               const char* name);

// Removes a temporary file of the catalog: regular files only (never a folder or a link's
// target). Nothing for a null or empty path.
void Catalog_RemoveTempFile(const char* path);
