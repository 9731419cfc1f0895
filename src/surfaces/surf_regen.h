// The surface kinds: one row per kind with its name text, the link type its parents hang by, how
// many it needs and its rebuilder, and the rebuilders of the kinds whose kernel makers are in.
// ASurfClass::Regenerate runs the row of the surface's kind.
#pragma once

#include <cstdint>

#include "document/links/link_mgr.h"

class ASurfClass;

// The link types of the surface kinds' parents.
constexpr uint8_t LINK_RULED_SURF = 17;
constexpr uint8_t LINK_SOR_SURF = 20;
constexpr uint8_t LINK_COONS_SURF = 43;
constexpr uint8_t LINK_TUBE_SURF = 44;
constexpr uint8_t LINK_SWEEP_SURF = 45;
constexpr uint8_t LINK_SURFACE_SKIN = 61;
constexpr uint8_t LINK_SURFACE_OFFSET = 62;
constexpr uint8_t LINK_BLEND_SURF = 67;
constexpr uint8_t LINK_TANGENT_SURF = 68;
constexpr uint8_t LINK_FILLET_SURF = 69;
constexpr uint8_t LINK_SURFACE_BOOLEAN = 75;
constexpr uint8_t LINK_SURFACE_NET = 76;
constexpr uint8_t LINK_SURFACE_GUIDECURVE = 108;
constexpr uint8_t LINK_SURFACE_JOIN = 114;
constexpr uint8_t LINK_BRANCHED_SURF = 119;
constexpr uint8_t LINK_POLY_SURF = 18;
constexpr uint8_t LINK_ISECT_SURFSURF = 36;
constexpr uint8_t LINK_ISECT_PLNSURF = 37;
constexpr uint8_t LINK_ISECT_CRVSURF = 38;
constexpr uint8_t LINK_ISECT_CRVSURFPROJ = 40;
constexpr uint8_t LINK_TRIM_SURF = 74;
constexpr uint8_t LINK_SURFACE_MATCH = 112;
constexpr uint8_t LINK_SURFACE_CLIP = 122;

// The net over older linked profiles.
constexpr uint8_t ASURF_KIND_OLD_NET = 16;
// The report of a rebuild whose deformable modelling is not in the program yet.
constexpr uint32_t kDeformNotAvailableText = 5756;

// A rebuilder: 1 when the surface holds its new body, 0 on failure (the old body kept).
using SurfRebuilder = int16_t (*)(ASurfClass* surface);

struct SurfKindRow {
    uint8_t kind;
    uint32_t nameText;     // the language text of the kind's name; 0: text 3609 and the number
    uint8_t link;          // the link type of its parents (0: none)
    int16_t minParents;    // fewer by that link type fail before the maker is asked
    SurfRebuilder rebuild; // null: regenerates with success, keeping its body
};

// The row of a kind; null for a kind the table does not know (it regenerates with success).
const SurfKindRow* SurfRegen_Row(int kind);
// Every row, in kind order, and how many there are.
const SurfKindRow* SurfRegen_Rows(int32_t* count);

// ---- the rebuilders of surfaces/surf_regen_results.cpp --------------------------------------
// The result kinds: both parents required (else 0); the new results (curves, or points for
// kind 53) replace the surface's children of the link type in order (kind word 1 = 2: matched
// against the old ones, except for kinds 50 and 53); none, with a hidden surface as the second
// parent, shows it again; 1 whenever both parents exist. Kind 50 projects parent 1's edges onto
// parent 2 along the surface's point 0 to point 1 and clears the changed byte; kind 51 slices
// the two bodies; kind 52 slices a solid or surface by the plane of parent 1 (a
// mesh is cut into one line of segments by SurfMesh_EdgeLines; any other entity
// fails with a report); kind 53 makes a point where the curve crosses the faces (at most 100).
int16_t SurfRegen_Projection(ASurfClass* surface);
int16_t SurfRegen_SurfSurfIntersect(ASurfClass* surface);
int16_t SurfRegen_PlanarSlice(ASurfClass* surface);
int16_t SurfRegen_CurveSurfIntersect(ASurfClass* surface);
// Kind 55: parent 1 (role 1) is the surface to trim, roles 2 ... the trimming curves (none, or
// no surface: 0). The curves are imprinted on a copy of its body and split into one sheet per
// face (a failed split: 0, the pieces unchanged); each child piece by the link whose kind value
// 2 names one of the faces takes that face's body, the others leave the views, are marked
// deleted and unlinked; faces no piece takes are freed. 1.
int16_t SurfRegen_Trim(ASurfClass* surface);
// 1 for any kind but 16; kind 16: the net of parents 1 and 2 (LINK_POLY_SURF) against those
// from role 3 (kind word 1 = 2) or role 6 on; fewer than two in a family fails.
int16_t SurfRegen_Kind16(ASurfClass* surface);
// Kind 25: with kind value 2 = 0 the loft between the parents' edge chains; otherwise exactly
// two parents give the surface bounded by both (GEI_BoundarySurface); any other count fails.
int16_t SurfRegen_Blend(ASurfClass* surface);
// Kind 60: the curves (roles 2 ...) imprinted on a copy of parent 1's body along the surface's
// point 0 to point 1.
int16_t SurfRegen_Imprint(ASurfClass* surface);
// Kind 58: without the deformed entity 0; with it 0 too, reporting that deformable modelling
// is not in the program yet (the surface keeps its body).
int16_t SurfRegen_Kind58(ASurfClass* surface);
// Kind 72: without the clipping plane 1, unchanged. Otherwise the body is dropped; with the
// plane shown and live, the sections of every displayable solid by it are covered and
// combined into the surface's body (the solid's attributes taken), kernel reports off while it
// runs and back as they were on every path; 1.
int16_t SurfRegen_Combine(ASurfClass* surface);

// The rebuild of a kind-225 surface: its body is its definition. With spline data, or with the
// control net shown (header flag 1), the record is made again from the body and its control
// points become the surface's points: 1. Otherwise 1 with a body, 0 without.
int16_t SurfRegen_SplineData(ASurfClass* surface);
