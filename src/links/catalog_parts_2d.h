// The catalog's 2D parts in the document: a drawing the catalog wrote (its entities on layers
// named "0" to "40") read into the document, sorted onto the catalog's named layers with their
// colours and line patterns, gathered into one group that carries the catalog's id, protocol
// and draw order and turned into the work plane's orientation, in one undo step; a change puts
// a new group in the old one's place. The catalog's temporary file is removed on every path.
#pragma once

#include <cstdint>

class EntData;
class FileSpec;
class qenDXFFilterC;

// The catalog's layers: index 0 is "OUTLINE" (the drawing's "0"), 1 to 40 the keywords of the
// drawing's layers "1" to "40".
inline constexpr int32_t kCatalogLayerCount = 41;
const char* Catalog_LayerKeyword(int32_t number);
// The named colour of a catalog colour code: 0 0, 1 2, 2 8, 3 4, 4 5, 5 3, 6 7, 7 1, 8 6,
// any other 1.
int16_t Catalog_MapColor(int32_t code);
// The code of the "contrast" layers: 7 on a black background preference, else 0.
int32_t Catalog_ContrastCode();
// A draw order handed in as a floating-point value: truncated toward zero into the 32-bit
// range (not a number: 0).
int32_t Catalog_DrawOrderOf(double value);

// Inserts the drawing as a new part group (named by the part name when given): 1, or 0
// (without a document, or when the drawing cannot be read: the layers are then as before).
int16_t Catalog_Insert2dPartImpl(const char* path, const char* id, const char* protocol,
                                 int16_t millimetres, int32_t drawOrder, const char* name);
// Replaces the first undeleted part group whose catalog id is id by the drawing, in the old
// group's placement: 1, or 0 with nothing left behind.
int16_t Catalog_Change2dPartImpl(const char* path, const char* id, const char* protocol,
                                 int16_t millimetres, int32_t drawOrder, const char* name);

// The two halves of the layer mapping around the reading: document layers named by a keyword
// take its number as their name (so the drawing's numbered layers fall onto them), and the
// document's own layers named by such a number are set aside for the time; afterwards
// the numbered layers take their keywords, colours and visibility, and the entities read after
// last on the patterned layers their line patterns.
void Catalog_MapLayerKeywords();
void Catalog_PostProcessPart(EntData* last);
// The named line pattern for every entity after last (all entities when last is null) that lies
// on the layer.
void Catalog_SetLayerPattern(EntData* last, int32_t layer, const char* pattern);
// The part groups (draw order not 0, at most 512) to the front of the document's list in
// ascending draw order; equal orders keep their order.
void Catalog_SortPartGroups();

// Reads a part's drawing into the document with the filter's layer and unit options: 1 when it
// was read. The one place the 2D parts reach the drawing reader.
int16_t Catalog_ReadPartDrawing(const FileSpec& file, qenDXFFilterC* filter);
// Puts another reader in its place (tests); null gives the program's own back. Answers the one
// installed before.
using CatalogDrawingReader = int16_t (*)(const FileSpec& file, qenDXFFilterC* filter);
CatalogDrawingReader Catalog_SetDrawingReader(CatalogDrawingReader reader);
