// Patterns and feature arrays of solids, with their rebuilds in the regeneration table.
//
// Patterns (kinds 208 and 209) repeat the tools of a union or subtraction solid, the source:
// parent 1 of the pattern through LINK_SOLID_RECT_ARRAY (208) or LINK_SOLID_POLAR_ARRAY (209).
// The source's blank is its parent 1 through its own Boolean link (49 union, 50 subtraction),
// its tools its parents 2, 3, ... of that link. Every tool is copied to every place of the
// pattern and all copies go into one Boolean with a copy of the blank (the source's kind:
// union or subtraction); copy (0, 0) is the tool where it stands. Fields of the pattern:
//   208: S1 columns, S2 rows, Dim[0] column spacing, Dim[1] row spacing, ExtraPt[0] and
//        ExtraPt[1] the column and row directions (the solid's X and Y axes when zero).
//   209: S1 copies, Dim[0] the angle between copies in degrees (360 or more: the copies spread
//        evenly over a full turn), ExtraPt[0] the axis direction (X axis x Y axis when zero),
//        ExtraPt[1] a point on the axis. Copy k is turned by k times the angle.
// Counts below 1, more than kMostPatternCopies copies or values that are not finite are
// refused with a report before any Boolean.
//
// Feature arrays (kinds 247, 251-254) repeat a feature of one body: the source is parent 1 of
// the array through LINK_SOLID_FEATURE_ARRAY; the array's parameter records list the ids of the
// source's faces that make the feature. Three bodies are made once per rebuild: R the source
// without those faces (a closed body, else nothing is rebuilt), A = source - R (what the
// feature adds), S = R - source (what it takes away). The result starts as a copy of R and
// every placement X unites A moved by X and subtracts S moved by X; X = identity puts the
// feature back where it was. Fields (the option values S1-S4, dimensions Dim[0]-Dim[4], points
// ExtraPt[0]-ExtraPt[3]):
//   | field      | 251 step               | 252 polar           | 253 grid   | 254 general        |
//   | S1         | copies per row         | first-rotation count| columns    | copies per row     |
//   | S2         | rows                   | second-rotation cnt | rows       | rows or rings      |
//   | S3         |                        |                     |            | turn the copies    |
//   | S4         | stagger odd rows       |                     |            | polar rings        |
//   | Dim[0]     | angle step             | first angle         | col spacing| angle step         |
//   | Dim[1]     |                        | second angle        | row spacing| total angle        |
//   | Dim[2]     | row spacing on the axis|                     |            | step length        |
//   | Dim[3]     | twist per row          |                     | face u     | face u             |
//   | Dim[4]     |                        |                     | face v     | face v             |
//   | ExtraPt[0] | axis direction         |                     | D1         | D1                 |
//   | ExtraPt[1] | point on the axis      | third plane point Q |            | D2                 |
//   | ExtraPt[2] |                        | centre Pc           |            | centre Pc          |
//   | ExtraPt[3] |                        | point P, 2nd axis   |            | point P            |
// (253: ExtraPt[1] is D2.) The array face id (FeatureArray_FaceId) names the source face whose
// normal kinds 253 and 254 follow. Kind 247 takes its placements from the copies linked to it
// as children through LINK_ARRAY_COPY: each copy's body transform is its placement; a copy
// whose header class byte (its skip byte) is set is passed over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "kernel/kernel_body.h"
#include "math/matrix3d.h"
#include "math/pt3d.h"

class EntData;
class SolidClass;

// Links.
constexpr uint8_t LINK_SOLID_POLAR_ARRAY = 70;
constexpr uint8_t LINK_SOLID_RECT_ARRAY = 71;
constexpr uint8_t LINK_ARRAY_COPY = 124;  // a linked copy of a kind-247 array (child)

// Kinds.
constexpr uint8_t SOLID_KIND_RECT_PATTERN = 208;
constexpr uint8_t SOLID_KIND_POLAR_PATTERN = 209;
constexpr uint8_t SOLID_KIND_ARRAY_LINKED = 247;
constexpr uint8_t SOLID_KIND_ARRAY_COPY = 248;
constexpr uint8_t SOLID_KIND_ARRAY_STEP = 251;
constexpr uint8_t SOLID_KIND_ARRAY_POLAR = 252;
constexpr uint8_t SOLID_KIND_ARRAY_GRID = 253;
constexpr uint8_t SOLID_KIND_ARRAY_FACE = 254;

// Language texts.
constexpr uint32_t ARRAY_TEXT_COPY_NAME = 5476;   // the name of a linked copy
constexpr uint32_t ARRAY_TEXT_COLLINEAR = 5602;   // three points on one line

// The most copies one pattern places.
constexpr int64_t kMostPatternCopies = 10000;

// ---- patterns ---------------------------------------------------------------------------
// The placements of a pattern's tool copies, in order (columns fastest for 208). False, with
// nothing listed, when the pattern's values are refused (counts, finiteness, axis).
bool Pattern_Placements(SolidClass* pattern, std::vector<Matrix3D>* placements);
// The rectangular (208) and polar (209) pattern rebuilds: 1 stored, 0 failed (reported once,
// naming the pattern; the pattern keeps its body).
int16_t GEI_GridPatternFeature(SolidClass* pattern);
int16_t GEI_PatternFeature(SolidClass* pattern);

// ---- feature arrays ---------------------------------------------------------------------
// The array face id: reference id 1 when above 0, else extra short 0.
int32_t FeatureArray_FaceId(const SolidClass* array);
// R, A and S of the array from the source's body (the caller owns them). 1 when the three
// were made; 0 when the feature's faces cannot be removed (GEI_RemoveFaces shows why) or the
// Booleans fail (reported without an entity).
int16_t GEI_ArrayFeatureBodies(SolidClass* array, EntData* source, BodyData** remaining,
                               BodyData** added, BodyData** removed);
// The faces the array's records list removed from the held body (GEI_RemoveFaces).
int16_t GEI_RemoveFeatureFaces(BodyHolder* body, SolidClass* array);
// Moves the body by the body transform of the copy's kernel body. 0 when the copy has none
// ("!profile entity" logged) or the move fails (reported without an entity).
int16_t GEI_MoveByCopyTransform(BodyData* body, EntData* copy);
// The ids of the body's edges that have one.
void GEI_CollectEdgeIds(std::set<int32_t>* ids, BodyData* body);
// The placement of copy b of row or ring a (see the rebuilds below for the arguments each
// kind passes). With the polar flag the ring's count and angle step are recomputed into
// *count and *angleStep (ArrayRingSize). The result is composed into *out, which keeps its
// value when the placement is the identity.
void GEI_ArrayTransforms(const Pt3D& axis, const Pt3D& d2, const Pt3D& p3, const Pt3D& p4,
                         const Pt3D& d, int32_t a, int32_t b, int32_t* count, int16_t rotation,
                         int16_t polar, double angleOffset, double* angleStep, double totalAngle,
                         double stepLength, Matrix3D* out);
// The copies of polar ring a over the total angle (degrees) and their angle step: N = the
// whole part of 2 pi x total / 360 x a; a ring that is not a full turn gets N + 1 (its first
// and last copies at the ends of the arc); at least 1, at most kMostPatternCopies.
int32_t ArrayRingSize(int32_t ring, double totalAngle, double* angleStep);
// D1 and D2 of a kind-253 grid turned from the frame of D1 x D2 onto the frame of the face
// normal (unchanged when the two agree within 1e-6 in every component).
void FeatureArray_GridDirections(const Pt3D& faceNormal, Pt3D* d1, Pt3D* d2);
// The placements of kinds 251, 253 and 254 (in placing order), or 252 (the rotations). False
// when the values are refused (252: its three points on one line; the "Error" box is shown).
bool FeatureArray_Placements(SolidClass* array, EntData* source, std::vector<Matrix3D>* out);

// The five arrays. 247: 1 stored; 0 when the bodies cannot be made or a placement failed
// (nothing stored). 251, 253, 254: 1 (whatever the placements that succeeded give, the failed
// ones reported one by one), 0 when the bodies cannot be made. 252: 1 stored when at least one
// union or subtraction succeeded (the failures reported once), else 0.
int16_t GEI_ArrayFeature(EntData* source, SolidClass* array);
int16_t GEI_StepArray(EntData* source, SolidClass* array);
int16_t GEI_PolarArray(EntData* source, SolidClass* array);
int16_t GEI_FaceGridArray(EntData* source, SolidClass* array);
int16_t GEI_FaceArray(EntData* source, SolidClass* array);

// ---- the rebuilds -----------------------------------------------------------------------
int16_t Regen_RectArray(SolidClass* solid);      // 208
int16_t Regen_PolarArray(SolidClass* solid);     // 209
// 247, 251, 252, 253, 254: the source is parent 1 of LINK_SOLID_FEATURE_ARRAY; without it the
// failed lookup is logged and the rebuild answers 0 before any kernel call.
int16_t Regen_FeatureArray1(SolidClass* solid);  // 247
int16_t Regen_FeatureArray2(SolidClass* solid);  // 251
int16_t Regen_FeatureArray3(SolidClass* solid);  // 252
int16_t Regen_FeatureArray4(SolidClass* solid);  // 253
int16_t Regen_FeatureArray5(SolidClass* solid);  // 254

// Registers the pattern and array kinds' rebuilds (kept when something else is registered).
void PatternRegen_EnsureRegistered();
