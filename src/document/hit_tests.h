// The geometric hit tests the entities' own pick tests are built from: vertices, display
// points and segments against a pick box (minimum x, minimum y, maximum x, maximum y in
// view-plane coordinates). Each test appends what it finds to the hit record through
// HitList_Add. The facet test of solids, surfaces and meshes is the model's
// (model/hit_test_facets.h).
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class EntData;
struct SelFilter;
struct SelHit;

// Adds index (with its point while fewer than 10 indices are held), pick data (null: zero) and
// kind to the record, growing its indices array to 4 times the count (at least 10) when it
// runs short; 1, or 0 when it could not grow (nothing added).
int16_t HitList_Add(SelHit* hit, EntData* entity, int32_t index, const Pt3D* point,
                    const double* pickData, int16_t kind);
// Defining points strictly inside the pick box (kind 1, index = point number); true on a hit.
int16_t HitList_PointsInBox(EntData* entity, const SelFilter* filter, const double* pickBox,
                            SelHit* hit);
// Display points strictly inside the pick box (kind 1 for meshes, else 2; index = position).
int16_t HitTest_Normals(EntData* entity, const SelFilter* filter, const double* pickBox,
                        SelHit* hit);
// Whether the segment of two model points crosses the pick box, tested in window pixels; the
// parameter of the middle of the part inside (0 when the segment is one pixel).
bool HitTest_SegmentInBox(const Pt3D& a, const Pt3D& b, const double* pickBox, double* param);
// Segments of the defining points (pairs for lines of subtype 2): the point at the hit's
// parameter with index -1 and kind 2.
int16_t HitTest_Segments(EntData* entity, const SelFilter* filter, const double* pickBox,
                         SelHit* hit);
// Segments of the display point list by its kind: 5 multi-part (each part separately), 6
// separate segments, others one polyline. Counts of a damaged multi-part list (not finite,
// negative or past the list) stop the test.
int16_t HitTest_PolyParts(EntData* entity, const SelFilter* filter, const double* pickBox,
                          SelHit* hit);
// Whether the point lies strictly inside the pick box in x and y.
bool HitTest_InBox(const Pt3D& viewPoint, const double* pickBox);
