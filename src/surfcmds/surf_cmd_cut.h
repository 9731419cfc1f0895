// Cut (picked curves, meshes, solids and surfaces sectioned by picked plane entities: crossing
// points, section lines and section curves under hidden nodes; with Control held each plane's
// results on a layer of its own) and Silhouette Curve (the outlines of picked entities seen
// from one point towards another).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "math/pt3d.h"

class EntData;
class SurfClass;

constexpr uint8_t kSurfKindPlaneSection = 52;
// The crossing points a plane takes from one curve.
constexpr int16_t kCutMostCrossings = 9;
// The hidden point entity that holds a curve's crossings.
constexpr uint8_t kCutPointNodeSubtype = 20;
// Layer names are at most this long.
constexpr size_t kCutLayerNameMost = 255;

// The commands of the "SurfUtls:" pop-up's items 0 (Cut) and 7 (Silhouette Curve); each runs
// until the break flag stays raised.
void SurfCmd_Cut();
void SurfCmd_Silhouette();

// Every entity whose highlight value is 2 cut by the plane, recorded in the caller's undo
// group: a curve's crossings (at most 9) as point entities under a hidden point node (link 24
// from the curve and the plane), a mesh's section lines and a solid's or surface's section
// curves under a hidden kind-52 node (link 37 from the plane and the entity). Other entities,
// and entities that give no section, make nothing. The results made.
int32_t SurfCmd_CutWithPlane(SurfClass* plane);
// The cut of one turn once both picks are made: every plane of highlight value 1, in document
// order, cuts in one undo step (1452); in layer mode each plane's results go to a layer of its
// own under one group layer made under the current layer, which is current again afterwards.
// The results made.
int32_t SurfCmd_CutPicked(bool layerMode);

// The name of a plane's layer: a normal of exactly 1 along X, Y or Z gives text 1526, 1527 or
// 1528 with the origin's coordinate in the document unit (default decimals) and the unit's
// short name; any other normal text 1529 and the plane's name. At most 255 characters.
std::string CutCmd_PlaneLayerName(SurfClass* plane);
// The group layer's name under the parent: text 4804, or when that is taken there text 4804
// with the first free number 0, 1, 2 ...
std::string CutCmd_GroupLayerName(uint16_t parent);
// Makes (or finds) the plane's layer under the parent, moves the plane to it with undo when
// asked, makes it current and records its creation. Its number; -1 (the current layer left
// alone) without a plane, an unknown parent, or when the layer cannot be made.
int32_t CutCmd_PlaneLayer(SurfClass* plane, int32_t parent, bool move);

// Cut's hook: a Control press sets the layer mode (message 1531 during the second pick, else
// 1530); Control up clears it. Answers 0.
int16_t CutCmd_CtrlHook(int16_t code);
int16_t SurfCmd_CutLayerMode();
// Which pick is running (the hook's message depends on it): 1 the planes, 2 the entities.
void SurfCmd_CutSetPick(int16_t pick);

// The silhouette curves of each entity seen from the eye towards the target, each drawn,
// recorded for undo and added on the current layer, in one undo step (4807). The curves made.
int32_t SurfCmd_SilhouetteApply(const std::vector<EntData*>& entities, const Pt3D& eye,
                                const Pt3D& target);

// Back to the start state (tests).
void SurfCmdCut_Reset();
