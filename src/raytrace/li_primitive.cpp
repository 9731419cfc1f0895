// The renderer's primitives: creation from vertex data and analytic shapes, flags, materials,
// properties and lists.
#include "raytrace/li_primitive.h"

#include "raytrace/li_shader.h"
#include "raytrace/li_state.h"

#include <cmath>

namespace rt {
using namespace detail;

namespace {

// Builds the renderer's shapes and lists behind integer handles. Input is checked and a
// PrimitiveObject filled before it goes into the handle table, so refused input leaves nothing
// behind. Vertex shapes share one copying step and, except for polylines, are cut into index
// triples. Analytic shapes keep up to two vectors and two radii in a, b, r0 and r1, whose meaning
// depends on kind. Later calls look the handle up again and change the shared object in place, so
// a list holding the primitive sees the change.
constexpr int32_t kMaxVertices = 1 << 26;

// n counts floats, not vertices: four positions are checked with n = 12.
bool Finite(const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}
bool Finite(LiVec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float Length(LiVec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Copies the vertex data sets; false when positions are missing or a set is malformed.
bool TakeVertexData(PrimitiveObject& p, int32_t count, int32_t sets, const LiVertexData* data) {
    // The length of the data cannot be checked, so the caller must supply count entries in each
    // set: 100 vertices mean 300 floats of positions and 200 of texture coordinates.
    if (count <= 0 || count > kMaxVertices || sets <= 0 || sets > 8 || !data)
        return false;
    const size_t n = static_cast<size_t>(count);
    for (int32_t i = 0; i < sets; ++i) {
        const LiVertexData& d = data[i];
        if (!d.data)
            return false;
        // Positions and normals have the same layout, so the kind only picks the destination. A
        // kind given twice keeps the later set, as assign replaces the whole array.
        if (d.kind == kLiVertexPositions || d.kind == kLiVertexNormals) {
            if (d.dataKind != kLiDataFloatTriples || !Finite(d.data, n * 3))
                return false;
            (d.kind == kLiVertexPositions ? p.positions : p.normals).assign(d.data, d.data + n * 3);
        } else if (d.kind == kLiVertexUVs) {
            if (d.dataKind != kLiDataFloatPairs || !Finite(d.data, n * 2))
                return false;
            p.uvs.assign(d.data, d.data + n * 2);
        } else {
            // An unknown kind refuses the whole primitive instead of being skipped.
            return false;
        }
    }
    // Normals and texture coordinates are optional and stay empty when not given. After a false
    // answer p may be half filled, so the callers drop it.
    return !p.positions.empty();
}

LiHandle Add(std::shared_ptr<PrimitiveObject> p) { return Sys().handles.Add(Kind::Primitive, p); }

// Empty when the handle is not a live primitive, which callers must test. The shared pointer keeps
// the object alive for the rest of the call even if its handle is removed.
std::shared_ptr<PrimitiveObject> Prim(LiHandle h) {
    return Sys().handles.Get<PrimitiveObject>(h, Kind::Primitive);
}

void Put(float* to, LiVec3 v) {
    to[0] = v.x;
    to[1] = v.y;
    to[2] = v.z;
}

}  // namespace

LiHandle LiPrimitiveCreateMesh(int32_t vertexCount, int32_t faceCount, int32_t faceSize,
                               const int32_t* indices, int32_t sets, const LiVertexData* data) {
    if (faceCount <= 0 || faceCount > kMaxVertices || (faceSize != 3 && faceSize != 4) || !indices)
        return 0;
    auto p = std::make_shared<PrimitiveObject>();
    p->kind = PrimitiveKind::Mesh;
    if (!TakeVertexData(*p, vertexCount, sets, data))
        return 0;
    // A quadrilateral takes two triangles, so 10 of them reserve 60 indices.
    p->triangles.reserve(static_cast<size_t>(faceCount) * (faceSize == 4 ? 6 : 3));
    for (int32_t f = 0; f < faceCount; ++f) {
        const int32_t* v = indices + static_cast<size_t>(f) * faceSize;
        // Corners are checked before the casts below, where a negative index would turn into a
        // huge unsigned one. One bad index refuses the whole mesh.
        for (int32_t k = 0; k < faceSize; ++k)
            if (v[k] < 0 || v[k] >= vertexCount)
                return 0;
        p->triangles.insert(p->triangles.end(), {uint32_t(v[0]), uint32_t(v[1]), uint32_t(v[2])});
        // The second triangle shares the diagonal from corner 0 to corner 2 and keeps the winding:
        // 4, 5, 6, 7 gives (4, 5, 6) and (4, 6, 7).
        if (faceSize == 4)
            p->triangles.insert(p->triangles.end(), {uint32_t(v[0]), uint32_t(v[2]), uint32_t(v[3])});
    }
    Journal("LiPrimitiveCreateMesh(" + std::to_string(vertexCount) + ", " + std::to_string(faceCount) + ")");
    return Add(p);
}

LiHandle LiPrimitiveCreatePolygon(int32_t count, int32_t sets, const LiVertexData* data) {
    if (count < 3)
        return 0;
    auto p = std::make_shared<PrimitiveObject>();
    p->kind = PrimitiveKind::Polygon;
    if (!TakeVertexData(*p, count, sets, data))
        return 0;
    // Five vertices give (0, 1, 2), (0, 2, 3) and (0, 3, 4), always count - 2 triangles.
    for (int32_t i = 1; i + 1 < count; ++i)
        p->triangles.insert(p->triangles.end(), {0u, uint32_t(i), uint32_t(i + 1)});
    Journal("LiPrimitiveCreatePolygon(" + std::to_string(count) + ")");
    return Add(p);
}

LiHandle LiPrimitiveCreatePolyLine(int32_t count, int32_t sets, const LiVertexData* data) {
    if (count < 2)
        return 0;
    auto p = std::make_shared<PrimitiveObject>();
    p->kind = PrimitiveKind::PolyLine;
    if (!TakeVertexData(*p, count, sets, data))
        return 0;
    Journal("LiPrimitiveCreatePolyLine(" + std::to_string(count) + ")");
    return Add(p);
}

LiHandle LiPrimitiveCreateSphere(LiVec3 centre, float radius) {
    // Written as !(radius > 0) because every comparison with NaN is false, so NaN is refused along
    // with zero and negative radii.
    if (!Finite(centre) || !(radius > 0.0f) || !std::isfinite(radius))
        return 0;
    auto p = std::make_shared<PrimitiveObject>();
    p->kind = PrimitiveKind::Sphere;
    Put(p->a, centre);
    p->r0 = radius;
    Journal("LiPrimitiveCreateSphere()");
    return Add(p);
}

LiHandle LiPrimitiveCreateCone(LiVec3 base, LiVec3 top, float baseRadius, float topRadius) {
    LiVec3 axis{top.x - base.x, top.y - base.y, top.z - base.z};
    // The ends must differ, or there is no axis. With both radii known not to be negative, a sum
    // above 0 means at least one is positive, so 2 and 0 make a pointed cone while 0 and 0 are
    // refused.
    if (!Finite(base) || !Finite(top) || !(Length(axis) > 0.0f) || !std::isfinite(baseRadius) ||
        !std::isfinite(topRadius) || baseRadius < 0.0f || topRadius < 0.0f ||
        !(baseRadius + topRadius > 0.0f))
        return 0;
    auto p = std::make_shared<PrimitiveObject>();
    p->kind = PrimitiveKind::Cone;
    Put(p->a, base);
    Put(p->b, top);
    p->r0 = baseRadius;
    p->r1 = topRadius;
    Journal("LiPrimitiveCreateCone()");
    return Add(p);
}

LiHandle LiPrimitiveCreateCylinder(LiVec3 base, LiVec3 top, float radius) {
    if (!(radius > 0.0f))
        return 0;
    // The cone does the remaining checks, including the one for an infinite radius, and stores the
    // radius in both r0 and r1. Only the kind is changed afterwards, so the journal shows a cone's
    // creation.
    LiHandle h = LiPrimitiveCreateCone(base, top, radius, radius);
    if (auto p = Prim(h))
        p->kind = PrimitiveKind::Cylinder;
    return h;
}

LiHandle LiPrimitiveCreateDisk(LiVec3 centre, LiVec3 normal, float innerRadius, float outerRadius) {
    const float n = Length(normal);
    if (!Finite(centre) || !Finite(normal) || !(n > 0.0f) || !std::isfinite(outerRadius) ||
        !(outerRadius > 0.0f) || !(innerRadius >= 0.0f) || !(innerRadius < outerRadius))
        return 0;
    auto p = std::make_shared<PrimitiveObject>();
    p->kind = PrimitiveKind::Disk;
    Put(p->a, centre);
    // b holds a direction of unit length here, not a second point as for a cone: a normal of (0,
    // 0, 5) is stored as (0, 0, 1).
    Put(p->b, {normal.x / n, normal.y / n, normal.z / n});
    p->r0 = innerRadius;
    p->r1 = outerRadius;
    Journal("LiPrimitiveCreateDisk()");
    return Add(p);
}

LiHandle LiPrimitiveCreateTorus(LiVec3 centre, LiVec3 axis, float minorRadius, float majorRadius) {
    const float n = Length(axis);
    // The minor radius needs no finiteness test of its own: it must be below a major radius that
    // is finite.
    if (!Finite(centre) || !Finite(axis) || !(n > 0.0f) || !(minorRadius > 0.0f) ||
        !std::isfinite(majorRadius) || !(majorRadius > minorRadius))
        return 0;
    auto p = std::make_shared<PrimitiveObject>();
    p->kind = PrimitiveKind::Torus;
    Put(p->a, centre);
    Put(p->b, {axis.x / n, axis.y / n, axis.z / n});
    p->r0 = minorRadius;
    p->r1 = majorRadius;
    Journal("LiPrimitiveCreateTorus()");
    return Add(p);
}

LiHandle LiPrimitiveCopy(LiHandle primitive) {
    auto p = Prim(primitive);
    // The vertex arrays are duplicated, but the material and texture space are the same objects as
    // the original's, so editing either shader object shows on both primitives.
    return p ? Add(std::make_shared<PrimitiveObject>(*p)) : 0;
}

LiStatus LiPrimitiveDestroy(LiHandle primitive) {
    return Sys().handles.Remove(primitive, Kind::Primitive) ? kLiOk : kLiBadHandle;
}

// Each use defines one public setter. The expression is written in terms of the parameter on, so
// that name must stay. Any nonzero value counts as on, so a sidedness of 2 is stored as 1.
#define RT_FLAG_SETTER(Name, field, expr)                       \
    LiStatus LiPrimitiveSet##Name(LiHandle primitive, int32_t on) { \
        auto p = Prim(primitive);                               \
        if (!p)                                                 \
            return kLiBadHandle;                                \
        p->field = expr;                                        \
        return kLiOk;                                           \
    }
RT_FLAG_SETTER(ShadowCast, shadowCast, on != 0)
RT_FLAG_SETTER(ShadowReceive, shadowReceive, on != 0)
RT_FLAG_SETTER(BackDrop, backdrop, on != 0)
RT_FLAG_SETTER(Sidedness, sidedness, on != 0 ? 1 : 0)
#undef RT_FLAG_SETTER

int32_t LiPrimitiveGetShadowCast(LiHandle primitive) {
    auto p = Prim(primitive);
    return p && p->shadowCast ? 1 : 0;
}

int32_t LiPrimitiveGetBackDrop(LiHandle primitive) {
    auto p = Prim(primitive);
    return p && p->backdrop ? 1 : 0;
}

LiStatus LiPrimitiveSetMaterial(LiHandle primitive, LiHandle material) {
    auto p = Prim(primitive);
    if (!p)
        return kLiBadHandle;
    // The primitive is looked up first, so clearing the material of a stale primitive still
    // reports kLiBadHandle.
    if (material == 0) {
        p->material.reset();
        return kLiOk;
    }
    auto m = Sys().handles.Get<MaterialObject>(material, Kind::Material);
    if (!m)
        return kLiBadHandle;
    p->material = m;
    return kLiOk;
}

LiStatus LiPrimitiveSetTextureSpace(LiHandle primitive, LiHandle shader) {
    auto p = Prim(primitive);
    if (!p)
        return kLiBadHandle;
    if (shader == 0) {
        p->textureSpace.reset();
        return kLiOk;
    }
    auto s = Sys().handles.Get<ShaderObject>(shader, Kind::Shader);
    if (!s)
        return kLiBadHandle;
    // Every failure returns before the assignment, so the earlier texture space stays in place.
    if (s->classCode != kLiClassTextureSpace)
        return kLiWrongType;
    p->textureSpace = s;
    return kLiOk;
}

LiStatus LiPrimitiveSetProperty(LiHandle primitive, uint32_t property, const LiValue& value) {
    auto p = Prim(primitive);
    if (!p)
        return kLiBadHandle;
    LiValue v = value;
    if (property == kLiPropertyLineWeight) {
        if (v.type == kLiPUInt32) {
            if (!v.pu)
                return kLiBadArgument;
            v = LiValue::Int(static_cast<int32_t>(*value.pu));  // read now: the caller's storage may go
        }
        if (v.type != kLiUInt32 && v.type != kLiInt32)
            return kLiWrongType;
        // A pointed-to count above the signed range turns negative in the cast above and is
        // refused here: 4294967295 becomes -1.
        if (v.i <= 0 || v.i > 1000)
            return kLiBadArgument;
    }
    return StoreValue(p->properties[property], v);
}

LiHandle LiPrimitiveListCreate(int32_t count, const LiHandle* primitives) {
    if (count < 0 || (count > 0 && !primitives))
        return 0;
    auto list = std::make_shared<PrimitiveListObject>();
    for (int32_t i = 0; i < count; ++i) {
        auto p = Prim(primitives[i]);
        // One stale handle refuses the whole list. A count of 0 makes an empty list, and a handle
        // given twice is held twice.
        if (!p)
            return 0;
        list->primitives.push_back(p);
    }
    return Sys().handles.Add(Kind::PrimitiveList, list);
}

LiHandle LiPrimitiveReferenceAppend(LiHandle list, LiHandle appended) {
    auto second = Sys().handles.Get<PrimitiveListObject>(appended, Kind::PrimitiveList);
    if (list == 0)
        return second ? appended : 0;
    auto first = Sys().handles.Get<PrimitiveListObject>(list, Kind::PrimitiveList);
    // Appending a list to itself is refused, since the insertion would read from the array it is
    // growing. On failure both lists stay as they were.
    if (!first || !second || first == second)
        return 0;
    // The first list grows in place: {A, B} with {C} becomes {A, B, C} under the same handle. If
    // it is the scene's list, the scene gains the primitives too.
    first->primitives.insert(first->primitives.end(), second->primitives.begin(),
                             second->primitives.end());
    Sys().handles.Remove(appended, Kind::PrimitiveList);
    return list;
}

LiStatus LiPrimitiveReferenceDestroy(LiHandle list) {
    return Sys().handles.Remove(list, Kind::PrimitiveList) ? kLiOk : kLiBadHandle;
}

LiStatus LiPrimitiveListSet(LiHandle list) {
    if (list == 0) {
        Sys().primitives.reset();
        return kLiOk;
    }
    auto l = Sys().handles.Get<PrimitiveListObject>(list, Kind::PrimitiveList);
    if (!l)
        return kLiBadHandle;
    // The scene refers to the list object, not to a copy of its members, so later appends reach it
    // without another call.
    Sys().primitives = l;
    Journal("LiPrimitiveListSet(" + std::to_string(list) + ")");
    return kLiOk;
}

}  // namespace rt
