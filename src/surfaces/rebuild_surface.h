// Rebuild Surface: a kernel surface replaced by one untrimmed spline face built as a net of
// curves through the kernel (its four edges, refined by section curves; its iso curves; a skin
// or cover of three edges), with the deviation from the surface it replaces reported.
#pragma once

#include <cstdint>

#include "base/qen_list.h"

class ASurfClass;
class EntData;

// Rebuild modes.
constexpr int16_t kRebuildNoMode = 0;
constexpr int16_t kRebuildFourSided = 1;
constexpr int16_t kRebuildCover = 2;
constexpr int16_t kRebuildIsoNet = 3;
constexpr int16_t kRebuildSkin = 10;

// Edges not longer than this are not counted.
inline constexpr double kRebuildMinEdgeLength = 0.0001;
// A four-sided net farther than this from its source is refined with section curves.
inline constexpr double kRebuildNetDeviation = 0.01;
// Iso nets grow until they come this close, up to kRebuildMaxIsoNet curves a family.
inline constexpr double kRebuildIsoDeviation = 0.001;
constexpr int32_t kRebuildMaxIsoNet = 7;
// The end of an edge counts as away from the first edge at this distance or more.
inline constexpr double kRebuildAwayDistance = 0.001;

// Message texts and titles.
constexpr uint32_t kRebuildTextDeviation = 3376;
constexpr uint32_t kRebuildTitle = 3377;
constexpr uint32_t kRebuildIsoTitle = 5026;
constexpr uint32_t kRebuildTextIsoDeviation = 5027;
constexpr uint32_t kRebuildTextFailed = 5028;

// The boundary families of a rebuild and the curves it made for them (copies of the surface's
// edge curves, section curves), which it deletes when it goes.
class RebuildCurves {
public:
    RebuildCurves() = default;
    ~RebuildCurves();
    RebuildCurves(const RebuildCurves&) = delete;
    RebuildCurves& operator=(const RebuildCurves&) = delete;

    // Takes a curve the rebuild made; it is deleted with the holder.
    EntData* Own(EntData* curve);

    qenList a;  // four edges: the first and the one opposite it; three edges: all three
    qenList b;  // four edges: the two that touch the first

private:
    qenList owned_;
};

// The new surface for the source (not in the document, kind and attributes not yet set), or
// null after message box 5028 (title 3377) when no usable edge set is found (and the surface
// is trimmed), its body has more than one loop, or the builder fails. Every curve made on the
// way is deleted on every path.
int16_t RebuildSurface_Apply(ASurfClass* surface, EntData** result);

// The edge curves (longer than 0.0001) into the families: three edges all into a (mode 2, or 10
// when the second is straight); four edges the first and each other one whose two ends lie at
// least 0.001 from the first into a, the rest into b (mode 1). Every curve is a copy (resampled
// when the body has tolerant edges and the kernel's edge check asks for it). False (mode 0) for
// any other count.
bool RebuildSurface_CollectEdges(ASurfClass* surface, RebuildCurves* curves, int16_t* mode);

// The mode builders: true when the new surface holds its body.
// The net of a and b has been built into *rebuilt: when it lies more than 0.01 from the source
// it is replaced by a net refined with three section curves a family (built into a new surface
// that then takes the place of *rebuilt); the deviation is shown in box 3376 (title 3377).
bool RebuildSurface_FourSided(ASurfClass* surface, RebuildCurves* curves, ASurfClass** rebuilt);
// Nets of the source's iso curves, 2 x 2 up to 7 x 7 while the best deviation stays above 0.001;
// the best deviation is shown in box 5027 (title 5026). The last attempt decides; the size of
// the last net goes to *lastSize when given.
bool RebuildSurface_IsoNet(ASurfClass* surface, RebuildCurves* curves, ASurfClass* rebuilt,
                           int32_t* lastSize = nullptr);
// An open skin between the first and the third of exactly three curves in a.
bool RebuildSurface_SkinThreeSided(RebuildCurves* curves, ASurfClass* rebuilt);

// The largest distance from the source of nine points on each of the rebuilt surface's u-iso
// curves at 1/4, 2/4 and 3/4; false when it gives none.
bool Surface_MaxDeviation(EntData* source, EntData* rebuilt, double* deviation);

// Whether the curve is straight: its ends more than 0.0001 apart and its points at 1/10 ...
// 9/10 on the line through them.
bool Curve_IsStraight(EntData* curve);

// The whole command in one undo step: the new surface (kind 225, regenerated) added to the
// document with the old one's attributes and render material and drawn, the old one marked
// deleted (it keeps its links). 1 with the new surface in *made (when given); 0 when nothing
// was replaced.
int16_t RebuildSurface_Replace(ASurfClass* surface, ASurfClass** made = nullptr);
