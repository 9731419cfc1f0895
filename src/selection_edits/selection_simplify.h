// The commands on the selection that need the entity classes: Simplify (curves replaced by
// simpler ones, the faces of solids and kernel surfaces merged) and the eyedropper's copy of
// one entity's attributes onto another.
#pragma once

#include <cstdint>
#include <string>

class EntData;

// What Simplify did, for its report. Face counts are [0] other and [1] analytic faces.
struct SimplifyTotals {
    int32_t facesBefore[2] = {0, 0};
    int32_t facesAfter[2] = {0, 0};
    int32_t curves = 0;        // curves looked at
    int32_t replacements = 0;  // curves replaced
};

// One undo command (text 4980) over every selected entity: a curve with a simpler form (a
// line, circle or arc) is replaced by it, a curve of zero length by a point at its start; the
// new entity takes over the links and the curve is hidden. A solid or kernel surface whose
// merged copy has fewer other faces is replaced by that copy and deleted; one that does not is
// left alone and counted unchanged.
SimplifyTotals Simplify_Pass();
// The report, lines separated by the character 13: the faces before and removed (when faces
// were counted), then the curves and replacements (when curves were counted); empty when
// neither. Numbers are written without the locale.
std::string Simplify_Report(const SimplifyTotals& totals);

// Copies the attributes the eyedropper's filter asks for from source to target (erased,
// changed, regenerated when needed and drawn again). Nothing when they are the same entity.
// The target's attributes are recorded by the caller.
void Eyedropper_Apply(EntData* source, EntData* target);
// False unless both are dimensions; dimensions are not in the program yet.
bool Eyedropper_CopyDimensionSettings(EntData* source, EntData* target);
