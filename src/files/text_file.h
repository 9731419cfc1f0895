// Plain text files (.txt): the comma-separated fields of each line laid out as text entities in
// a grid, and the document's texts and object names written back one per line.
#pragma once

#include <cstdint>
#include <string>

#include "math/pt3d.h"

class FileSpec;

// The text height of the imports: 0.25 at start-up, changed by a "TextHeight" line of a file and
// kept for later imports of the same run.
struct TextFileImportState {
    double textHeight = 0.25;
    void Reset() { *this = TextFileImportState(); }
};
TextFileImportState &TextFile_State();

// The number of lines of the file (a final line end counts one more, empty, line) and the
// length in characters of its longest field; 0 when the file cannot be opened, is empty or holds
// a zero byte among its first 250 bytes.
int32_t TextFile_Scan(const std::string &path, int32_t *longestField);

// Lays out the lines of the text as texts in the open document, the first line highest: fields
// by the column spacings, rows by the text height. "ColumnSpacing" and "TextHeight" lines change
// those while reading. The texts added.
int32_t TextFile_ReadText(const std::string &text);
// Imports the file in one undo step (the open one when a merge holds one). A file that is no
// readable text is said so in a box and nothing is imported: 0; else 1.
int16_t TextFile_Read(const FileSpec &spec);

// One text entity with the characters at the position, at the current text height, added to the
// document and recorded for undo; nothing for a text of blanks and tabs only.
int16_t TextFile_MakeText(const Pt3D &at, const std::string &characters);

// What the export writes: one line per entity, the marked (highlighted) ones in pick order for
// mode 3, else every displayable one in list order; a text gives its name when it has one, else
// its text, every other entity its name.
std::string TextFile_Text(int16_t mode);
// Writes TextFile_Text to the file; 1 when written, 0 when the file could not be created.
int16_t TextFile_Write(const FileSpec &spec, int16_t mode);
