// The selection set of the program, its pick filter and hit records, and the geometric hit
// tests the entities' own pick tests are built from.
#pragma once

#include <cstdint>
#include <vector>

#include "base/qen_list.h"
#include "math/pt3d.h"

class EntData;

// The options of a pick that the hit tests read.
struct SelFilter {
    uint8_t multiHit = 0;      // record every vertex or segment hit, not only the first
    uint8_t pickVertices = 0;  // the base hit test tries the vertices first
    uint8_t pickSegments = 1;  // the base hit test tries the display segments
    // What a kernel body's pick tries: 0x1 or 0x20 its vertices, then 0x4, 0x8 or 0x20 a ray
    // along the line of sight through the pick box.
    uint16_t pickFlags = 0;
};

// One hit record: the entity, the indices hit (up to 10 with their points), the pick data and
// the kind of hit (1 vertex, 2 segment).
struct SelHit {
    static constexpr int32_t kMaxPoints = 10;
    EntData* entity = nullptr;
    std::vector<int32_t> indices;
    Pt3D points[kMaxPoints];
    double pickData[2] = {0.0, 0.0};
    int16_t kind = 0;
    int32_t IndexCount() const { return static_cast<int32_t>(indices.size()); }
};

// The selection set: the selected entities, in selection order.
class SelectSet {
public:
    // Takes the entity out of the items.
    void RemoveEntity(EntData* entity, int16_t all);
    // Takes the entity out of the items and clears its highlight byte.
    void DeselectEntity(EntData* entity, int16_t a, int16_t b, int16_t c);
    // Adds the entity to the items and highlights it.
    void SelectEntity(EntData* entity);
    int32_t GetCount() const { return items.GetCount(); }
    // The interactive pick with a copy of the selection filter, a required count and a flag:
    // answers true when something was picked; the picked entities are highlighted and in the
    // selection. Defined by the interface's picking (select/select_pick.cpp).
    bool Pick(SelFilter filter, int32_t required, int16_t flag);
    // Empties the selection and clears every selected entity's highlight (each redrawn when
    // asked). Defined with Pick.
    void DeselectAll(int16_t redraw);
    // Whether the selection takes the source entities of copies (Edit menu item 11).
    uint8_t GetSourceFlag() const { return sourceFlag; }
    void SetSourceFlag(uint8_t value) { sourceFlag = value; }

    qenList items;
    uint8_t sourceFlag = 0;
};

// The selection set; null before start-up and after shut-down.
extern SelectSet* gSelect;

// Number of displayable entities of the document that are highlighted or carry references;
// with all 0 it stops at the first.
int32_t Select_Count(int16_t all);
// 1 opens a deferred-redraw bracket, 2 closes one, 3 resets the count.
void Select_RedrawBracket(int16_t step);
int32_t Select_BracketDepth();

// Adds a hit; 1.
int16_t HitList_Add(SelHit* hit, EntData* entity, int32_t index, const Pt3D* point,
                    const double* pickData, int16_t kind);
// Defining points of the entity inside the pick box (view-plane minimum x, minimum y,
// maximum x, maximum y).
int16_t HitList_PointsInBox(EntData* entity, SelFilter* filter, const double* pickBox, SelHit* hit);
// Segments of the entity's display points crossing the pick box.
int16_t HitTest_PolyParts(EntData* entity, SelFilter* filter, const double* pickBox, SelHit* hit);
