// The renderer's primitives: triangle meshes, polygons and polylines from vertex data sets,
// and the analytic sphere, cone, cylinder, disk and torus; their flags, material and
// properties; primitive lists (references) and the list the render uses.
#pragma once

#include "raytrace/li_types.h"

namespace rt {

struct LiVec3 {
    float x, y, z;
};

// A vertex data set: what it holds (1025 positions, 1030 normals, 1031 texture coordinates),
// its data kind (14 single-precision triples, 13 single-precision pairs) and the data, one
// entry per vertex.
constexpr uint32_t kLiVertexPositions = 1025;
constexpr uint32_t kLiVertexNormals = 1030;
constexpr uint32_t kLiVertexUVs = 1031;
constexpr uint32_t kLiDataFloatPairs = 13;
constexpr uint32_t kLiDataFloatTriples = 14;
struct LiVertexData {
    uint32_t kind;
    uint32_t dataKind;
    const float* data;
};

// Creation answers the new primitive or 0: no positions, a count out of range, an index
// outside the vertices, a non-finite coordinate or a radius not above 0 (a disk's inner radius
// may be 0). The data is copied. New primitives cast and receive shadows, are two-sided
// (sidedness 1) and no backdrop.
// A mesh of faceCount faces of faceSize (3 or 4) vertex indices each; quadrilaterals become two
// triangles (a, b, c) and (a, c, d).
LiHandle LiPrimitiveCreateMesh(int32_t vertexCount, int32_t faceCount, int32_t faceSize,
                               const int32_t* indices, int32_t sets, const LiVertexData* data);
// A planar convex polygon of count (3 or more) vertices, fanned from its first vertex.
LiHandle LiPrimitiveCreatePolygon(int32_t count, int32_t sets, const LiVertexData* data);
// An open polyline of count (2 or more) points; its width on screen is property 299, the line
// weight in pixels (1 when not set).
LiHandle LiPrimitiveCreatePolyLine(int32_t count, int32_t sets, const LiVertexData* data);
LiHandle LiPrimitiveCreateSphere(LiVec3 centre, float radius);
// The side surface only between its base and top circles (either radius may be 0, not both).
LiHandle LiPrimitiveCreateCone(LiVec3 base, LiVec3 top, float baseRadius, float topRadius);
LiHandle LiPrimitiveCreateCylinder(LiVec3 base, LiVec3 top, float radius);
// A flat ring between the two radii around the centre, facing along the normal.
LiHandle LiPrimitiveCreateDisk(LiVec3 centre, LiVec3 normal, float innerRadius, float outerRadius);
// The ring of tube radius minor around the axis through the centre at distance major (major
// above minor).
LiHandle LiPrimitiveCreateTorus(LiVec3 centre, LiVec3 axis, float minorRadius, float majorRadius);
// A new primitive of the same shape, flags, material and properties.
LiHandle LiPrimitiveCopy(LiHandle primitive);
// Lets go of the handle; lists that hold the primitive keep it.
LiStatus LiPrimitiveDestroy(LiHandle primitive);

// Flags. Sidedness 1 turns the shading normal towards the viewer; 0 leaves back faces unlit
// (never culled). A backdrop is seen but casts no shadows.
LiStatus LiPrimitiveSetShadowCast(LiHandle primitive, int32_t on);
LiStatus LiPrimitiveSetShadowReceive(LiHandle primitive, int32_t on);
LiStatus LiPrimitiveSetSidedness(LiHandle primitive, int32_t sidedness);
LiStatus LiPrimitiveSetBackDrop(LiHandle primitive, int32_t on);
// The flags (0 for a stale handle).
int32_t LiPrimitiveGetShadowCast(LiHandle primitive);
int32_t LiPrimitiveGetBackDrop(LiHandle primitive);
// The material (0 takes it off); the primitive holds it.
LiStatus LiPrimitiveSetMaterial(LiHandle primitive, LiHandle material);
// The texture-space shader of class 5 (0 takes it off; kLiWrongType for another class); the
// primitive holds it, and it comes before its material's own texture space (li_texture.h).
LiStatus LiPrimitiveSetTextureSpace(LiHandle primitive, LiHandle shader);
// A property: 299 line weight in pixels (UINT32, or pUINT32 read at once); others are kept.
constexpr uint32_t kLiPropertyLineWeight = 299;
LiStatus LiPrimitiveSetProperty(LiHandle primitive, uint32_t property, const LiValue& value);

// Lists. A list holds its primitives. Append moves the primitives of the second list to the
// end of the first and lets go of the second; a first list of 0 answers the second.
LiHandle LiPrimitiveListCreate(int32_t count, const LiHandle* primitives);
LiHandle LiPrimitiveReferenceAppend(LiHandle list, LiHandle appended);
LiStatus LiPrimitiveReferenceDestroy(LiHandle list);
// The primitives of the scene (0: none). The render takes what the list holds at its start.
LiStatus LiPrimitiveListSet(LiHandle list);

}  // namespace rt
