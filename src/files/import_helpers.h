// The construction helpers of the file importers: import lists, entity attributes and points,
// lines and circles, and the placement and grid rules of symbols and meshes. Every helper
// stores its result (0 success, -1 failure unless noted) through its first argument and answers it.
#pragma once

#include <cstdint>
#include <vector>

#include "base/ds_line_font.h"
#include "math/pt3d.h"
#include "document/document.h"

class EntData;
class qenList;
class CircleClass;
class SymbolClass;

using ImpResult = int32_t;

// ---- import lists and the document ----
// An empty import list (grow step 25); 1 without list out, -1 when the allocation fails.
ImpResult ImpNewList(ImpResult* result, qenList** listOut);
// Destroys every entity of the list, then the list; 1 without list.
ImpResult ImpDeleteList(ImpResult* result, qenList* list);
// Appends the entity when it has a type code; 0 when both are given, else 1.
ImpResult ImpAppendToList(ImpResult* result, qenList* list, EntData* entity);
// Moves the entities of *listRef into the open document (DocEntities()) and empties the list.
// 1 without list reference, -1 without a document or list.
ImpResult ImpAddToDocument(ImpResult* result, qenList** listRef, int16_t showProgress,
                           int16_t applyMemberMarks);
ImpResult ImpNoOp(ImpResult* result);

// ---- layers (drawing layers looked up by name over the whole tree; none is 0xFFFF) ----
// Makes the layer when missing (shown, locked and colour index then set: 0 to 9 an entry of
// the named colour table, 255 no layer colour); an existing one keeps its states. -1 when
// there is no layer afterwards.
ImpResult ImpGetLayer(ImpResult* result, const char* name, int16_t shown, int16_t locked,
                      int16_t colourIndex = 255);
// The same with an RGB layer colour.
ImpResult ImpGetLayerWithColor(ImpResult* result, const char* name, int16_t shown, int16_t locked,
                               RGB8 colour);
// -1 when the layer does not exist. Index 255 clears the layer colour, 0 to 9 takes the entry
// of the named colour table, other values change nothing.
ImpResult ImpSetLayerColorIndexByName(ImpResult* result, const char* name, int16_t colourIndex);
// The pen of a layer in and out; -1 when there is no such layer (or no pen argument).
ImpResult ImpSetLayerPenByNumber(ImpResult* result, int16_t number, const dsLineFont* pen);
ImpResult ImpSetLayerPenByName(ImpResult* result, const char* name, const dsLineFont* pen);
// The pen of the named layer (ImpSetLayerPenByName under the name the drawing importers use).
ImpResult ImpSetLayerPen(ImpResult* result, const char* name, const dsLineFont* pen);
ImpResult ImpGetLayerPenByNumber(ImpResult* result, int16_t number, dsLineFont* penOut);
ImpResult ImpGetLayerPenByName(ImpResult* result, const char* name, dsLineFont* penOut);
// The name of the entity's layer into the buffer (cut to length - 1 characters); 0 when a name
// was copied.
ImpResult ImpGetLayerName(ImpResult* result, EntData* entity, char* buffer, int32_t length);
// Symbol definitions go to "SymbolConLayer", other entities to the named layer (made when
// missing). -1 without entity or when no layer can be had.
ImpResult ImpSetLayer(ImpResult* result, EntData* entity, const char* name);
ImpResult ImpSetLayerNumber(ImpResult* result, EntData* entity, int16_t number);
// numberOut = the layer number, -1 when none; result -1 for number 0 or a missing argument.
ImpResult ImpFindLayer(ImpResult* result, const char* name, int16_t* numberOut);
ImpResult ImpLookupLayer(ImpResult* result, const char* name, int16_t* numberOut);
uint16_t ImpFindLayerNumber(const char* name);
// While one lives, the layer helpers remember the number of each layer name they found, so that
// an importer naming a layer for every entity searches the layer tree once a name. A remembered
// number answers only while that layer is still a drawing layer of the name; for a stretch in
// which no layer of the same name is put before it in the tree (an import's walk). Scopes nest.
class ImpLayerNameCache {
public:
    ImpLayerNameCache();
    ~ImpLayerNameCache();
    ImpLayerNameCache(const ImpLayerNameCache&) = delete;
    ImpLayerNameCache& operator=(const ImpLayerNameCache&) = delete;
};
// -1 when the layer does not exist.
ImpResult ImpSetLayerVisible(ImpResult* result, const char* name, int16_t shown);
ImpResult ImpSetLayerLockedByName(ImpResult* result, const char* name, int16_t locked);
ImpResult ImpSetCurrentLayerByName(ImpResult* result, const char* name);

// ---- attributes (-1 without entity or without an out argument) ----
ImpResult ImpSetName(ImpResult* result, EntData* entity, const char* text);
ImpResult ImpGetName(ImpResult* result, EntData* entity, char* buffer, int32_t length);
ImpResult ImpSetPen(ImpResult* result, EntData* entity, RGB8 colour);
// The pen of a colour a file gives in channels 0 to 1: each channel to the nearest of 0 to 255
// (so that a file's 8-bit colour comes back as it was written), clamped.
RGB8 ImpPenOfUnitColour(double r, double g, double b);
// Black without entity.
ImpResult ImpGetPenColor(ImpResult* result, EntData* entity, RGB8* colourOut);
ImpResult ImpSetWeight(ImpResult* result, EntData* entity, float weight);
ImpResult ImpSetWeightD(ImpResult* result, EntData* entity, double weight);
ImpResult ImpGetWeight(ImpResult* result, EntData* entity, float* weightOut);
ImpResult ImpSetScale(ImpResult* result, EntData* entity, float scale);
ImpResult ImpSetScaleD(ImpResult* result, EntData* entity, double scale);
ImpResult ImpGetScale(ImpResult* result, EntData* entity, float* scaleOut);
// The pen's line-type (pattern) scale, through the pen record so that a change ends the pen
// style it followed.
ImpResult ImpSetLineTypeScale(ImpResult* result, EntData* entity, float scale);
// Bit 0 of the header's flag mask.
ImpResult ImpSetFlagBit0(ImpResult* result, EntData* entity, int16_t on);
ImpResult ImpGetFlagBit0(ImpResult* result, EntData* entity, int16_t* valueOut);
ImpResult ImpSetLockedByte(ImpResult* result, EntData* entity, uint8_t value);
ImpResult ImpGetLockedByte(ImpResult* result, EntData* entity, int16_t* valueOut);
ImpResult ImpSetShowPoints(ImpResult* result, EntData* entity, int16_t on);
ImpResult ImpGetShowPoints(ImpResult* result, EntData* entity, int16_t* valueOut);
// A circle: its centre (the origin of its plane). Other kinds made here have no centre: -1.
ImpResult ImpGetCenter(ImpResult* result, EntData* entity, Pt3D* pointOut);

// Places the entity in the frame of an extrusion normal (the arbitrary-axis frame of the
// normal): the world axes about the origin are turned onto that frame. A circle whose normal
// is (0, 0, -1) within 1e-6 is turned half a turn about its own X axis through its centre
// instead. -1 without entity or for a zero normal.
ImpResult ImpApplyExtrusion(ImpResult* result, EntData* entity, const Pt3D& normal);

// ---- points (-1 without entity; setters regenerate) ----
ImpResult ImpSetPoint(ImpResult* result, const Pt3D& point, EntData* entity);
ImpResult ImpSetPoints2(ImpResult* result, const Pt3D& p1, const Pt3D& p2, EntData* entity);
ImpResult ImpSetTwoPoints(ImpResult* result, const Pt3D& p1, const Pt3D& p2, EntData* entity);
// -1 also for points missing with n > 0, or n < 0.
ImpResult ImpSetPoints(ImpResult* result, const Pt3D* points, int32_t n, EntData* entity);
ImpResult ImpGetFirstPoint(ImpResult* result, Pt3D* pointOut, EntData* entity);
ImpResult ImpGetFirstPointOf(ImpResult* result, Pt3D* pointOut, EntData* entity);
ImpResult ImpGetEndPoints(ImpResult* result, Pt3D* p1Out, Pt3D* p2Out, EntData* entity);
ImpResult ImpGetTwoPoints(ImpResult* result, Pt3D* p1Out, Pt3D* p2Out, EntData* entity);
ImpResult ImpGetPoints(ImpResult* result, Pt3D* firstOut, int32_t* countOut, EntData* entity);

// ---- points ----
// A point entity at the position; refused (nothing made) when the coordinates add up to 1e9 or
// more or are not all finite.
ImpResult ImpCreatePoint(ImpResult* result, const Pt3D& position, EntData** pointOut);

// ---- lines ----
ImpResult ImpCreateLine(ImpResult* result, const Pt3D& p1, const Pt3D& p2, EntData** lineOut);
// A text entity at the point (the importers' one-point text, without characters); -1 without
// an out pointer or when it cannot be made.
ImpResult ImpCreateText(ImpResult* result, const Pt3D& position, EntData** textOut);
ImpResult ImpCreateLineWithPts(ImpResult* result, const Pt3D* points, int32_t n, EntData** lineOut);
ImpResult ImpCreateLineFromArray(ImpResult* result, const Pt3D* points, int32_t n, EntData** lineOut);
// A construction line through the two points, reaching twice the width of the current view's
// window beyond each of them. -1 for equal points or without a view of positive width.
ImpResult ImpCreateConstructionLine(ImpResult* result, const Pt3D& p1, const Pt3D& p2,
                                    EntData** lineOut);

// A B-spline (subtype 3) holding the n > 3 points as control points, regenerated. 0 only when
// the regeneration succeeds; the entity is returned either way once made.
ImpResult ImpCreateBSpline(ImpResult* result, const Pt3D* points, int32_t n, EntData** splineOut);

// A B-spline of the kind (1 through points, 2 Bezier chain, 3 control points, 4 Hermite; 0 the
// class default 1) on the n >= 2 points, regenerated. Nothing is returned when it cannot be built
// (fewer than two points, equal points in a row, an unknown kind).
ImpResult ImpCreateBSplineFromPoints(ImpResult* result, int16_t kind, const Pt3D* points, int32_t n,
                                     EntData** splineOut);
// A through-point B-spline with both end slopes given: after the n through points its slope
// points are point 0 + start and point n - 1 + end, and both slope statuses are set. -1 for
// missing arguments or a failed fit.
ImpResult ImpCreateBSplineWithEnds(ImpResult* result, const Pt3D* points, int32_t n,
                                   const Pt3D& start, const Pt3D& end, EntData** splineOut);

// ---- circles and arcs (angles stored in degrees) ----
// Made only when 1e-14 < radius < 1e16.
ImpResult ImpCreateCircle(ImpResult* result, const Pt3D& centre, double radius, EntData** circleOut);
// A circle (subtype 2) in the plane of the normal; the same radius limits; a zero normal is refused.
ImpResult ImpCreateCircleWithNormal(ImpResult* result, const Pt3D& centre, double radius,
                                    const Pt3D& normal, EntData** circleOut);
// An arc in the XY plane; start and end in radians.
ImpResult ImpCreateArc(ImpResult* result, const Pt3D& centre, double radius, double start,
                       double end, EntData** arcOut);
// A circle by the circle's importer form: kind is its subtype, normal its plane, points the
// four definition points A, centre, B and D (radius |B - centre|). -1 without points or out,
// for points that are not finite or a radius outside the circle limits.
ImpResult ImpCreateCircleFromDef(ImpResult* result, int16_t kind, const Pt3D& normal,
                                 const Pt3D* points, EntData** circleOut);
// An ellipse (subtype 5) in the XY plane from its centre, the end point of its major axis (the
// axis and major radius), minor/major and the start and end angles in degrees (both 0: the whole
// ellipse). -1 for values that are not finite, a major axis of no length or a ratio not above 0.
ImpResult ImpCreateEllipseByAxis(ImpResult* result, const Pt3D& centre, const Pt3D& majorEnd,
                                 double ratio, double start, double end, EntData** ellipseOut);
ImpResult ImpSetCircle(ImpResult* result, const Pt3D& centre, double radius, EntData* circle);
ImpResult ImpGetCircle(ImpResult* result, Pt3D* centreOut, double* radiusOut, EntData* circle);
ImpResult ImpGetArc(ImpResult* result, Pt3D* centreOut, double* radiusOut, double* startOut,
                    double* endOut, EntData* circle);
// An ellipse's centre, the end point of its major axis, minor/major (at most 1: when the second
// radius is the larger, the axes change places and the angles turn back by 90 degrees) and its
// start and end parameter angles in degrees. -1 for another entity, a missing argument or an
// ellipse without a radius.
ImpResult ImpGetEllipse(ImpResult* result, EntData* ellipse, Pt3D* centreOut, Pt3D* majorEndOut,
                        double* ratioOut, double* startOut, double* endOut);

// ---- groups ----
// An empty group (type 22, subtype 1) with the name cut to 79 characters (none when null).
ImpResult ImpCreateGroup(ImpResult* result, const char* name, EntData** groupOut);
// Links the member to the group (LINK_GROUP, the member as parent); the member takes the
// group's subtype as its group kind and is marked consumed. -1 when either is missing or they
// are the same entity.
ImpResult ImpAddToGroup(ImpResult* result, EntData* member, EntData* group);

// ---- symbols (-1 without an out argument or when no memory) ----
// A symbol definition with the insertion point as its base point, named (cut to 79
// characters) or given the default name; consumed, on "SymbolConLayer". Not in any list.
ImpResult ImpCreateSymbol(ImpResult* result, const Pt3D& insertion, const char* name,
                          EntData** symbolOut);
// Links the member to the definition (LINK_SYMBOL, the member as parent); the member becomes
// consumed. -1 when either is missing or they are the same entity.
ImpResult ImpAddToSymbol(ImpResult* result, EntData* symbol, EntData* member);
// A symbol's insertion point (point 0) and name (cut to length - 1 characters). -1 for another
// entity or a missing argument.
ImpResult ImpGetSymbolInfo(ImpResult* result, Pt3D* pointOut, char* nameOut, int32_t length,
                           EntData* symbol);
// The first symbol definition (type 21, subtype 1, deleted ones too) of the list whose name
// equals the given one in its first 80 characters; null for a missing name or list.
SymbolClass* FindSymbolDefByName(const char* name, const qenList* list);
// While one lives, FindSymbolDefByName answers from an index of the list it was last asked
// about (the items appended since are indexed at the next question), so that an import placing
// many inserts among many definitions does not look through the list for each: for a stretch in
// which the list's items are only appended and definitions keep their names (an import's walk).
// Scopes nest.
class ImpSymbolNameIndex {
public:
    ImpSymbolNameIndex();
    ~ImpSymbolNameIndex();
    ImpSymbolNameIndex(const ImpSymbolNameIndex&) = delete;
    ImpSymbolNameIndex& operator=(const ImpSymbolNameIndex&) = delete;
};
// FindSymbolDefByName into definitionOut (null when none); -1 when there is none.
ImpResult ImpFindSymbolByName(ImpResult* result, const char* name, SymbolClass** definitionOut,
                              const qenList* list);
// Adds one to the int32_t counter when both are given; answers 1 (go on): the counting callback
// of the link walks.
int16_t ImpCountCallback(EntData* entity, void* counter);
// Each symbol definition of the list that is not deleted, is no instance and has no members
// (parents by LINK_SYMBOL): its instances (children by LINK_INSTANCE), when it has any, are
// deleted with their dependants (LinkMgr::InvalidateChildren), then it is marked deleted (2).
// -1 without list.
ImpResult ImpDeleteEmptySymbolDefs(ImpResult* result, qenList* list);
// An instance of the definition of that name (looked for in the list, then in the document;
// there may be none) at the position, its scales and angle (radians) normalised as below.
// Without a definition the instance keeps the name itself. Not in any list.
ImpResult ImpCreateSymbolInstance(ImpResult* result, const char* name, const Pt3D& position,
                                  const double scales[3], double angle, EntData** instanceOut,
                                  qenList* list);

// ---- lights ----
// A light of the kind (LIGHT_DISTANT, LIGHT_POINT, LIGHT_SPOT, LIGHT_AMBIENT) at the position,
// aimed at the target (straight down when they coincide), with the colour (channels 0 to 1),
// the intensity and switched on. Not in any list. -1 without an out argument, for values that
// are not finite or another kind.
ImpResult ImpCreateLight(ImpResult* result, const Pt3D& position, const Pt3D& target, uint8_t kind,
                         double red, double green, double blue, double intensity,
                         EntData** lightOut);

// ---- placement and grid rules ----
// The placement of a symbol instance: exact-zero scales become 1, negative ones positive with
// the mirror code 1 (x), 2 (y) or 3 (z) of the last negative one; a negative angle (radians)
// gains a full turn. Answers the mirror code.
int16_t ImpNormalizeSymbolPlacement(double scales[3], double* angle);
// Whether an imported point may be made: its coordinates add up to less than 1e9 and are all
// finite.
bool ImpPointInRange(const Pt3D& position);
// The start and end (degrees) of an imported ellipse: both 0 become 0 to 360.
void ImpNormalizeEllipseAngles(double* start, double* end);
// The faces of a grid mesh of rows by columns vertices (vertex (i, k) = i columns + k), four
// indices each. -1 (faces emptied) unless rows and columns are at least 2 and n holds the grid;
// else the number of faces.
int32_t ImpGridMeshFaces(int32_t n, int32_t rows, int32_t columns, int16_t closeRows,
                         int16_t closeColumns, std::vector<int32_t>* faces);

// ---- polygons and meshes ----
// A polygon (subtype 5) through the n >= 3 points in the plane they span (its normal turned
// towards +z where it has a z part), outline shown, not reversed, regenerated. -1 without an
// out argument, for fewer than 3 points, points that are not finite or all on one line.
ImpResult ImpCreatePoly(ImpResult* result, const Pt3D* points, int32_t n, EntData** polyOut);
// A mesh whose vertices are the n given points and whose faces are the grid of rows (M) by
// columns (N) (ImpGridMeshFaces). Closed in M, the last strip joins row M - 1 to row M of the
// points when the points hold that row (the importer's copy of row 0), else to row 0. One
// normal, from points 0, 1 and N + 1; regenerated. -1 (nothing made) without an out argument,
// for a grid that the points do not hold, points that are not finite, or no memory.
ImpResult ImpCreateGridMesh(ImpResult* result, const Pt3D* points, int32_t n, int32_t rows,
                            int32_t columns, int16_t closeRows, int16_t closeColumns,
                            EntData** meshOut);

// For a polygon (type 7) of subtype 5: countOut = its number of points and, when that is 4,
// the four points in pointsOut. 0 only for four points; -1 for anything else or a missing
// argument (countOut 0 then for another entity).
ImpResult ImpGetQuadPoints(ImpResult* result, Pt3D pointsOut[4], int32_t* countOut, EntData* polygon);
// A smooth mesh over the grid of rows by columns points (row by row, rows and columns at least
// 2): (rows - 1) x (columns - 1) cells, each corner with its point's own normal, the normal of
// the point and its neighbours to the next column and the next row (the last column, row and
// point turned back to the neighbours before them); regenerated. -1 (nothing made) without an
// out argument, for a grid too small, points that are not finite or no memory.
ImpResult ImpCreateGridMeshSmooth(ImpResult* result, const Pt3D* points, int32_t rows, int32_t columns,
                                  EntData** meshOut);

// ---- helpers of the catalog-part import ----
// The symbol definitions of the list, after their members were linked: each rebuilds its
// extents from its members. 0, or -1 for a null list.
ImpResult ImpFinishSymbols(ImpResult* result, qenList* list);
// The mesh of an entity (subtype 4, the extrusion mesh): the entity's samples swept along the
// given vector (the mesh's origin field), filled by Mesh_FromSurfaceGrid and linked to the
// entity as its child by LINK_EXTRUDE_MESH, so that it is rebuilt when the entity changes; a
// line in one strip, other curves at the mesh parameter (sample count) 20. -1 without entity or
// out argument, for a zero or non-finite vector or an entity that cannot be sampled.
ImpResult ImpCreateMeshFromEntity(ImpResult* result, EntData* entity, const Pt3D& origin,
                                  EntData** meshOut);
// The surface mesh of the fitted points of a smooth polygon mesh: rows by columns of the n
// points, as a smooth grid (ImpCreateGridMeshSmooth). -1 as that, or when n does not hold the
// grid.
ImpResult ImpCreateSurfaceMesh(ImpResult* result, const Pt3D* points, int32_t n, int32_t rows,
                               int32_t columns, EntData** meshOut);
// A B-spline through the fit points with the start and end tangents (zero tangents leave that
// end free): ImpCreateBSplineWithEnds when both are given, a plain fit when neither is; with
// one given the other end takes the chord's direction. -1 for fewer than 2 points or a failed
// fit.
ImpResult ImpCreateBSplineWithTangents(ImpResult* result, const Pt3D* points, int32_t n,
                                       const Pt3D& start, const Pt3D& end, EntData** splineOut);
