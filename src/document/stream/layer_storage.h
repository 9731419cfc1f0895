// The stored form of the layer tree in native documents: the "LayerClass" record with one
// "LayerItem" record per item in pre-order, and its read, which rebuilds the items (below a
// merge layer when merging) and maps the new entities' layers to the numbers their layers got.
#pragma once

#include <cstdint>

class DocumentStream;
class EntData;
class LayerClass;

// Format versions 5 and earlier store a flat table of at most 256 layers, and entity records
// carry table indexes: before the entity records are written, the table is built and every
// entity's layer number is replaced by its index (groups and system layers 30000, drawing
// layers past the 253rd share index 253); the layer section's write puts the numbers back.
// Later format versions need no preparation.
void LayerStorage_PrepareFlat(LayerClass* tree, int16_t formatVersion);
// Gives the entities their own layer numbers back and forgets the table (a write that failed
// before the layer section).
void LayerStorage_RestoreFlat();
// Writes the layer section: the "LayerClass" record for format versions 6 and later, the flat
// table (then the restore) for earlier ones. Answers 1 on success, 0 on a failed write or when
// a flat table was not prepared; without a stream it writes nothing and answers the format
// version.
int16_t LayerStorage_Write(LayerClass* tree, DocumentStream* s, uint8_t type, int16_t formatVersion);
// Reads the layer section of a document of that section level (the flat table below level 2
// or without the record's marker); lastOld is the entity last in
// the document before the read (null when it was empty); mergeName names the merge layer when
// merging; layerOption maps the new entities' layers (else they go to the current layer).
bool LayerStorage_Read(LayerClass* tree, DocumentStream* s, uint8_t type, EntData* lastOld,
                       int16_t sectionLevel, const char* mergeName, int16_t layerOption);
