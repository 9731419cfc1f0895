// Matching the curves an owner makes when it is rebuilt (drawing views, planar slices, surface
// intersections) against the ones it made before, so that the links and attributes of the old
// curves go over to their new copies.
#pragma once

#include <cstdint>

class EntData;
class CurveClass;
class qenList;

// The first curve of the list that is not matched yet (link-count field 0) and that is the same
// curve as the old one: the same type and kind, the same length, and the same points at the
// fractions 0, 1/4, 1/2, 3/4 and 1, in either direction. Null when none.
CurveClass* CurveClass_FindMatching(EntData* oldCurve, qenList* newList);

// Replaces the result entities of a rebuilt owner. Each old curve with a match hands its links
// to the match (mode 1 also its display attributes, mode 2 only its layer), is marked deleted,
// and the match is added to the document. Old entities without a match lose their links and
// are marked deleted, unless the owner is a drawing view in its render pass. New entities left
// unmatched are linked to the owner with the kind, added to the document and put on the layer
// of the last old curve.
void ReplaceResultCurves(qenList* oldList, qenList* newList, EntData* owner, int16_t mode,
                         uint8_t kind);
