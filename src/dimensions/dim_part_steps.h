// Small steps the dimension kinds share when they lay out their text parts: moving parts,
// placing and turning one, and setting a text cut to what a part holds.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "dimensions/dimen_class.h"
#include "entities/text_class.h"
#include "math/pt3d.h"

namespace dim_parts {

// Every text part moved by the vector.
inline void MoveAll(DimenClass& d, const Pt3D& by) { d.SetComponentsMoved(-1, by.x, by.y, by.z); }

// The part's first point, regenerated.
inline void PlaceAt(TextClass* part, const Pt3D& at) {
    part->AssignPts(&at, 1);
    part->Changed();
}

// The rotation of another part; the subtype stays the placement's.
inline void TurnLike(TextClass* part, const TextClass* like) {
    const uint8_t subtype = part->Header.subtype;
    part->SetAngle(like->GetAngle());
    part->SetSubType(subtype);
}

// The text, cut to what a part holds.
inline void SetCut(TextClass* part, const std::string& text) {
    char cut[kDimPartTextChars + 1] = {};
    std::memcpy(cut, text.data(), std::min(text.size(), kDimPartTextChars));
    part->SetText(cut);
}

// Whether the value shows stacked fractions (or the tolerance mode that stacks them).
inline bool Fractions(const DimenClass& d) {
    return d.IsStackedFraction() || d.GetTolDisplayMode() == 10;
}

}  // namespace dim_parts
