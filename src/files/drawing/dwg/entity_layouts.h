// The entities of DWG files, R13 to R2018: the common entity data (mode, reactors, extension
// dictionary, links to the previous and next entity, colour, line type, line-type scale,
// invisibility, line weight, layer) and one layout routine per kind the reader follows, both
// directions: texts, multi-line texts, attributes and their definitions, inserts and multiple inserts, 2D and 3D
// polylines, polygon and polyface meshes with their vertices, lightweight polylines, lines,
// points, circles, arcs, ellipses, splines, rays, construction lines, 3D faces, solids, traces,
// the seven kinds of dimension with the block that draws them, hatches with their boundary
// paths and pattern lines, regions, bodies and 3D solids with their SAT text, leaders, feature
// control frames, multilines, shapes, paper-space viewports, OLE frames, raster images and
// wipeouts. An entity of a kind without a routine is kept whole as a GenericEntity holding its
// raw bits under its class name, placed by its common data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/drawing/dwg/objects.h"

namespace drawing::dwg {

// The fixed types of the entities the reader follows.
namespace type {
inline constexpr int16_t kText = 0x01;
inline constexpr int16_t kAttrib = 0x02;
inline constexpr int16_t kAttdef = 0x03;
inline constexpr int16_t kSeqend = 0x06;
inline constexpr int16_t kInsert = 0x07;
inline constexpr int16_t kMinsert = 0x08;
inline constexpr int16_t kVertex2d = 0x0A;
inline constexpr int16_t kVertex3d = 0x0B;
inline constexpr int16_t kVertexMesh = 0x0C;
inline constexpr int16_t kVertexPface = 0x0D;
inline constexpr int16_t kVertexPfaceFace = 0x0E;
inline constexpr int16_t kPolyline2d = 0x0F;
inline constexpr int16_t kPolyline3d = 0x10;
inline constexpr int16_t kArc = 0x11;
inline constexpr int16_t kCircle = 0x12;
inline constexpr int16_t kLine = 0x13;
inline constexpr int16_t kPoint = 0x1B;
inline constexpr int16_t kFace3d = 0x1C;
inline constexpr int16_t kPolylinePface = 0x1D;
inline constexpr int16_t kPolylineMesh = 0x1E;
inline constexpr int16_t kSolid = 0x1F;
inline constexpr int16_t kTrace = 0x20;
inline constexpr int16_t kEllipse = 0x23;
inline constexpr int16_t kSpline = 0x24;
inline constexpr int16_t kRay = 0x28;
inline constexpr int16_t kXline = 0x29;
inline constexpr int16_t kMtext = 0x2C;
inline constexpr int16_t kDimOrdinate = 0x14;
inline constexpr int16_t kDimLinear = 0x15;
inline constexpr int16_t kDimAligned = 0x16;
inline constexpr int16_t kDimAng3Pt = 0x17;
inline constexpr int16_t kDimAng2Ln = 0x18;
inline constexpr int16_t kDimRadius = 0x19;
inline constexpr int16_t kDimDiameter = 0x1A;
inline constexpr int16_t kShape = 0x21;
inline constexpr int16_t kViewport = 0x22;
inline constexpr int16_t kRegion = 0x25;
inline constexpr int16_t kSolid3d = 0x26;
inline constexpr int16_t kBody = 0x27;
inline constexpr int16_t kLeader = 0x2D;
inline constexpr int16_t kTolerance = 0x2E;
inline constexpr int16_t kMline = 0x2F;
inline constexpr int16_t kOle2Frame = 0x4A;
inline constexpr int16_t kLwPolyline = 0x4D;
inline constexpr int16_t kHatch = 0x4E;
// Kinds that only come as classes: they stand for their class's number while being read, and
// the writer gives them the number of their class.
inline constexpr int16_t kImage = -1;
inline constexpr int16_t kWipeout = -2;
inline constexpr int16_t kTable = -3;
}  // namespace type

// Whether the reader follows the layout of an entity of the type (for classes, of their
// record name).
bool followsEntityLayout(int16_t type, const DwgClass* cls);

// The entity of an object whose data d holds up to its extended data (read); bitSize is the
// object's size in bits for R2000 (read before the handle), -1 for R13 and R14 (which give it
// after the preview). Fills out's object, owner, mode and links. Error DamagedFile for data
// that breaks the layout.
void decodeEntity(BitReader& d, const uint8_t* data, size_t size, int32_t bitSize, DecodedObject& out,
                  const DwgClass* cls, const std::string& kindName);

// Whether an entity is of a kind whose layout the writer follows.
bool writesEntityLayout(const Entity& entity);

// The bytes of an entity of a followed kind (without its size and CRC), its links given (null
// ones: none) and its extended data as the file holds it. A kind that only comes as a class
// (images, wipeouts) takes its type from classes (Error NotImplemented when they lack it).
Bytes encodeEntity(const Entity& entity, Version version, int codePage, Handle self, Handle previous,
                   Handle next, Handle firstOwned = kNullHandle, Handle lastOwned = kNullHandle,
                   const std::vector<DwgClass>& classes = {}, const std::vector<RawXData>* xdata = nullptr);

// R13 and R14 keep a paper-space viewport's view (its target, direction, twist, height, centre,
// lens and clipping, its modes, snap and grid, and the layers it freezes) in the extended data
// of the application "ACAD", opened by "MVIEW". Takes them into the viewport's fields and drops
// that extended data; extended data of another form is left as it is. Whether it was taken.
bool takeViewportExtendedData(Viewport& viewport);
// The other way, for writing R13 and R14: gives the viewport that extended data from its
// fields (unless it holds extended data of "ACAD" already).
void giveViewportExtendedData(Viewport& viewport);

// An R13 or R14 leader keeps the values of the dimension variables it is drawn with (the
// arrow's size, the gap) by group code: those that differ from its style's (style) and that
// its extended data does not already override become overrides ("DSTYLE" of the application
// "ACAD"), as the exchange format keeps them.
void takeLeaderStyleValues(Leader& leader, const std::vector<std::pair<int16_t, double>>& values,
                           const DimVars& style);

}  // namespace drawing::dwg
