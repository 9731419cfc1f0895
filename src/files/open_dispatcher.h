// The open and import dispatcher: checks native documents, prepares the document (one undo
// step for a merge), hands the file to the reader of its type, binds an opened document to its
// file, and tells the interface where the open stands (OpenEvents), which brings its windows
// and palettes up to date.
#pragma once

#include <cstdint>
#include <string>

#include "base/file_in_use.h"

class FileSpec;

// Modes: open into the current window, merge into the open document, open handed over.
constexpr int16_t kOpenModeOpen = 101;
constexpr int16_t kOpenModeMerge = 102;
constexpr int16_t kOpenModeHandOver = 103;

// The reader of a handler: reads the file into the document; 1 on success.
using FileKindReader = int16_t (*)(FileSpec* spec, int16_t fileTypeId, int16_t mode);

// Handler numbers 0..14 of the file-type ids (ids outside 1..63 and unlisted ids: 14).
int16_t FILE_GetKindHandler(int32_t fileTypeId);
// The reader of a handler (0 native documents, 1 DXF and DWG drawings (read with the options
// the Import/Export dialog stored last), 2 facets, 3 pictures, 4 spline text, 5 older
// 3D format, 6 Illustrator, 7 3D Studio, 9 CATIA, 10 text, 11 surface grids, 12 COB). Native
// documents, older 3D files, spline text files, surface grids, facets, Illustrator files (every
// import option on), 3D Studio, text and COB files have built-in readers; CATIA V4 files cannot
// be read on this system (said in a message box, 0); formats whose reader is not built answer
// "not available" in a message box and read nothing. Null restores the built-in reader; the
// previous reader is returned.
FileKindReader FILE_SetKindReader(int16_t handler, FileKindReader reader);

// The word to the user about CATIA V4 files (file type 38), which no translator reads or writes
// on this system.
std::string FILE_CatiaUnavailableText(bool writing);

// Opens or imports the file as the file type in the mode; see the handler table for the result.
int16_t FILE_OpenOrImport(FileSpec* spec, int32_t fileTypeId, int16_t mode);
// Opens a native document by its full path the way File > Open does (a file handed over by a
// second start or dropped on the program): FILE_OpenOrImport when a file specification holds
// the path; a longer path goes the same road by the path itself (the window the interface
// gives it, the question about a document it replaces, the reader's messages, the windows as
// they were when nothing was read), the document then left unbound. 1 when it was read.
int16_t FILE_OpenDocumentPath(const std::string& path);
// Reads a native document (types 1 and 59 binary, 2 ASCII; the file's header tells the form)
// with the document reader: opened into a fresh document, or merged behind the open one's
// entities (FILE_OpenNativeFile). A file that is no native document is said so in a message
// box; a document the reader refuses leaves the open one as it was. 1 on success.
int16_t FILE_OpenNativeDocument(FileSpec* spec, int16_t fileTypeId, int16_t mode);


