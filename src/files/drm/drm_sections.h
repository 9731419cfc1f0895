// The document-wide sections of the older Dorrin 3D file (layers, symbol definitions, header
// variables, standard views) and the name field that they and many records share.
#pragma once

#include <cstdint>
#include <string>

#include "files/drm/drm_file.h"
#include "math/pt3d.h"

class qenList;

// A symbol definition as read from section 3.
struct DrmSymbolDef {
    int16_t classNumber = 47;
    EntData* group = nullptr;        // the members as the import's group letter made them
    std::string name;                // the part after the last '/'
    Pt3D insertion;
    int32_t value = 0;
    uint16_t flags = 1;
};

// Program colour numbers and the file's colour codes.
int16_t DrmColorFromFile(int32_t code);
int32_t DrmColorToFile(int16_t colour);

// The name field: a fixed 64-byte field below version 10 of class 60, else a text. The name is
// UTF-8 in the program and Latin-1 in the file. -1 when the file failed.
int32_t DrmRecordName(std::string* name, DrmFile* file);
inline int32_t DrmName_Transfer(std::string* name, DrmFile* file) { return DrmRecordName(name, file); }

// The part after the last '/' (the whole text without one).
std::string DrmSplitPathTail(const std::string& path);
// A UTF-8 text cut to at most maxBytes bytes without splitting a character.
std::string DrmCutUtf8(const std::string& text, size_t maxBytes);

// The view count (writing stops after it) and, on reading, the views themselves.
int32_t DrmReadViews(DrmFile* file, int16_t write);

// Where the sections put what they make: the import's list of new entities (views). Without a
// list, views are read and dropped.
void DrmSetImportList(qenList* list);
