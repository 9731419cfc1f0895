// GDTDim: the routines of the geometric tolerance dimension (kind 104): the texts of its frame
// record, their layout in the size callout and the feature-control frame, the frame's lines,
// the leader and the all-around mark, and its explode into plain entities.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dimensions/dimen_class.h"

class GDTDim : public DimenClass {
public:
    // Kind 104 taking the given settings record whole.
    explicit GDTDim(const DimStdDef* settings = nullptr);
    using DimenClass::Explode;

    // The routines work on any dimension of kind 104, whatever its class. P0 is the arrow tip on
    // the feature, P1 the end of the leader where the shoulder starts.
    // Without a frame: false, nothing done. Otherwise the frame's TolType follows the
    // dimension's tolerance display mode, then the display points, the texts and the layout.
    static bool Rebuild(DimenClass& d);
    // D0 = P0, D1 = P1, D2 = the anchor (nothing with fewer than two points).
    static void ComputeDisplayPoints(DimenClass& d);
    // The shoulder's end: P1 plus or minus X by the shoulder length, on the side the leader runs
    // to; side receives the leader direction's component along X.
    static Pt3D GetAnchor(const DimenClass& d, double* side);
    // All 55 components deleted, then the texts of the size callout and of each shown row.
    static void BuildTexts(DimenClass& d);
    static void Layout(DimenClass& d);
    // Places one component centred on the pen line (symbols a little higher) and advances the
    // pen by the larger of its width and the minimum; 0 and the pen kept for an absent one.
    static double PlaceText(DimenClass& d, int32_t index, Pt3D* pen, double minimum,
                            double* width);
    static void MoveText(DimenClass& d, int32_t index, double dx, double dy);
    // Compartment k of row j: 0 the characteristic, 1 the tolerance with its modifiers and
    // projected zone, 2 to 4 the datums.
    static bool IsCompartmentFilled(const DimenClass& d, int32_t k, int32_t row);
    static double GetCompartmentWidth(const DimenClass& d, int32_t k, int32_t row);
    // The ascent part s of the dimension's font height and the rest t.
    static void FontParts(const DimenClass& d, double* s, double* t);
    static void Draw(DimenClass& d, int16_t mode);
    // The leader with its end arrow, the shoulder, the outline and the dividers as plain
    // entities (the texts are added by the dimension's explode).
    static void Explode(DimenClass& d, std::vector<std::unique_ptr<EntData>>* list);
};
