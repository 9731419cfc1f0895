// The stored form of the layer tree in native documents: the "LayerClass" record with one
// "LayerItem" record per item in pre-order, and its read, which rebuilds the items (below a
// merge layer when merging) and maps the new entities' layers to the numbers their layers got.
#pragma once

#include <cstdint>

class DocumentStream;
class EntData;
class LayerClass;

// Writes the layer section for format versions 6 and later; earlier versions store no layer
// section here. Answers 1 on success, 0 on a failed write.
int16_t LayerStorage_Write(LayerClass* tree, DocumentStream* s, uint8_t type, int16_t formatVersion);
// Reads the layer section of a document of that section level; lastOld is the entity last in
// the document before the read (null when it was empty); mergeName names the merge layer when
// merging; layerOption maps the new entities' layers (else they go to the current layer).
bool LayerStorage_Read(LayerClass* tree, DocumentStream* s, uint8_t type, EntData* lastOld,
                       int16_t sectionLevel, const char* mergeName, int16_t layerOption);
