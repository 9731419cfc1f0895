// History flattening: between commands every link but those that carry structure is cut,
// feature solids become plain bodies and kernel surfaces plain spline surfaces.
#pragma once

#include <cstdint>

class EntData;

// Whether a solid kind is a primitive (box, cylinder and the like) that keeps its kind.
bool SolidClass_IsPrimitiveKind(int32_t kind);
// Whether links of a kind survive flattening (9, 23, 29, 34, 87, 99, 100, 117, 118).
bool IsKeptLinkKind(uint8_t kind);
void FlattenDocumentHistory();
void CopyHistoryMaterials();
void CopyHistoryMaterial(EntData* solid);
// Cuts the first link of a cut kind (1 when it did) and demotes the entity in either case.
int16_t CutOneFeatureLink(EntData* entity);
void DemoteToPlainKind(EntData* entity);
