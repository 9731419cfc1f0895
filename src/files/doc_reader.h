// The native document reader: version check, preamble, one entity per tagged record (records
// of types without a class are kept as generic entities), the trailing sections, and the
// undoing of a failed read.
#pragma once

#include <cstddef>

class FileSpec;

#include <string>

#include <cstdint>

class DocumentStream;
class EntData;

// What the preamble holds; the caller applies what it needs.
struct DocumentSettings {
    int16_t windowWidth = 0;
    int16_t windowHeight = 0;
    uint8_t backRed = 0, backGreen = 0, backBlue = 0;
    uint8_t backFlag = 0;
    uint8_t zoomExtents = 0;
    int16_t autoSpin = 0;
    int16_t asciiKernelData = 0;
    int16_t tutorialFile = 0;
    int16_t sectionLevel = 0;
    int16_t future[2] = {0, 0};
};

constexpr int16_t FILE_READ_OPEN = 101;
constexpr int16_t FILE_READ_MERGE = 102;
constexpr double FILE_NEWEST_VERSION = 8.24;

// Reads the body from a stream opened with its header (the stream is closed in every case).
// Answers true when the document was read; on failure the entities read are dropped and the
// document holds exactly what it held before. Unless the current product keeps feature history
// (feature bit 2 of the product table; never in this program) a successful read dissolves the
// document's drawing views and flattens its history.
bool FILE_ReadDocument(DocumentStream* s, uint8_t type, DocumentSettings* settings,
                       double version, int16_t mode, int16_t layerOption,
                       const char* mergeName = nullptr);
// The file name a file spec holds (the untitled name when it has none) with everything from
// its last '.' on removed, into area (cut to size - 1 characters); answers area.
const char* FILE_NameWithoutExtension(const FileSpec& spec, char* area, size_t size);
// The version of the document being read and the compatibility flag (8.05 and 8.06).
double FILE_GetReadVersion();
bool FILE_GetCompatibilityFlag();
// Sets the link-count field of every entity of the document to 0.
void FILE_ClearLinkCounts();
// Removes and destroys every entity behind last (all of them when last is null or absent).
void FILE_DropReadEntities(EntData* last);
// What the last successful FILE_ReadDocument could not read and dropped while keeping the rest
// (a section, kernel data, the bodies of solids), joined into one text; empty when the
// document was read whole. A damaged document is one with such a text.
std::string FILE_ReadDamage();
// How many hidden feature inputs (solids and kernel surfaces hidden in a Boolean or another
// feature) the last successful FILE_ReadDocument did not keep: this product keeps no feature
// history, so once the read document is flattened nothing uses them and they are purged. Not
// damage; the caller tells the user, and an opened document is marked so that the first save
// asks before writing over its file without them.
int32_t FILE_ReadFlattenedInputs();
// Whether the reader makes an entity of its own class for a record type (false: the record
// is kept as a generic entity). The writer uses it to keep such records readable.
bool FILE_ReaderMakesClass(int type);
// The passes over the entities behind last after a successful read (all of them when last is
// null). The preparation pass rebuilds solids stored without their body from their
// definition, builds the display and extents of every entity that is not deleted, and brings
// the face id lists of solids in step with their bodies (each entity built is told to the
// interface, DocumentEvents::EntityRebuilt). The facet pass facets the solids and the solid
// members of groups that are still without facets; it runs only while the display shows facets
// (OpenEvents::ShowsFacets).
void FILE_PrepareReadEntities(EntData* last);
void FILE_FacetReadEntities(EntData* last);
