// Catalog part geometry files (".c3d"): a construction script in millimetres that makes
// primitives and profile curves, extrudes and revolves profiles, moves and rotates solids and
// combines them, each solid known by an integer id. One read leaves one solid, which the caller
// names and keeps; File > Insert Catalog Part... inserts a part file in one undo step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class EntData;
class SolidClass;
class qenList;

// The longest statement of a part file: the rest of a longer line is read as further lines.
inline constexpr int32_t kC3dMaxStatement = 1022;
// The id that stands for a missing id.
inline constexpr int32_t kC3dMissingId = -1000;
// The kind (subtype) a finished catalog part gets unless the caller keeps the primitive's kind.
inline constexpr uint8_t kCatalogPartKind = 250;

// Creates both working lists empty (the solids made so far and the profile curves) and notes
// the document's entities, so that a read that leaves no single solid can take back all it made.
void CatalogPart_BeginLists();
// Runs the statements of the file in order (the world's work plane current for the time of the
// read). False when the file cannot be opened or there is no document to build in.
bool ReadC3dPartFile(const std::string& path);
// Ends a read: the single solid left is named (and, unless keepKind, given the catalog part
// kind) and its entity id answered, *object set when given. Otherwise -1, *object untouched,
// and every entity the read added is removed from the document and freed. The lists are
// destroyed either way.
int32_t CatalogPart_BuildObject(const char* name, EntData** object, int16_t keepKind);
// Ends a read without keeping anything: the profile curves are freed and the lists destroyed;
// the solids made stay where the read put them.
void CatalogPart_EndLists();
// Millimetres to inches: the object scaled by 1/25.4 about the origin.
void CatalogPart_Finish(EntData* object);

// The first live solid of the read named by the text; null for none.
SolidClass* CatalogPart_FindById(const char* idText);
// Frees the profile curves read since the last extrusion or revolution.
void CatalogPart_ClearProfile();
// The read's live solids and profile curves (null outside a read).
qenList* CatalogPart_SolidList();
qenList* CatalogPart_ProfileList();

// ---- the fields of a statement ----
// Field n of a split line: false when the line has fewer fields or field n, or a field between
// it and the keyword, is empty.
bool C3d_GetField(const std::vector<std::string>& fields, size_t n, std::string* out);
// The number of field n read as the C library's atof would in the C locale (leading blanks,
// stop at the first bad character, no number reads 0). *bad is set for a value that is not
// finite.
bool C3d_GetDouble(const std::vector<std::string>& fields, size_t n, double* out, bool* bad);
// The number truncated toward zero; *bad also for a value outside the 32-bit range.
bool C3d_GetInt(const std::vector<std::string>& fields, size_t n, int32_t* out, bool* bad);
// Fields n, n + 1 and n + 2 as a point.
bool C3d_GetPoint(const std::vector<std::string>& fields, size_t n, double out[3], bool* bad);
// Splits a statement at every comma after its first character.
std::vector<std::string> C3d_SplitFields(const std::string& line);
// A number read as atof does in the C locale, whatever the process locale.
double C3d_ReadNumber(const char* text);

// The part name of a file name: the text before its first ".c3d" in any letter case.
std::string CatalogPart_NameOfFile(const std::string& fileName);
// File > Insert Catalog Part...: asks for a ".c3d" file, shows its part in the model window
// (Catalog_PreviewPartFile) and, when the user confirms it, inserts it as one solid named after
// the file, in one undo step. 1 when a part was inserted.
int16_t FILE_InsertCatalogPart();
// The same for a path (the command's work after the question).
int16_t CatalogPart_InsertFile(const std::string& path);
