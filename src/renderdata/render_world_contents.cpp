// What a render world puts into the scene: the camera, analytic primitives, blocks and facet
// meshes with their flags, the lights it owns (also from ini sections), and their clearing.
#include "renderdata/render_world.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/ini_file.h"
#include "base/log.h"
#include "math/pt3d.h"
#include "raytrace/li_light.h"
#include "raytrace/li_primitive.h"
#include "raytrace/li_render.h"
#include "raytrace/li_shader.h"
#include "renderdata/render_files.h"
#include "renderdata/shader_classes.h"

using namespace rt;

namespace {

// The renderer calls here take float vectors, so coordinates are rounded to single precision on
// the way; above 16777216 neighbouring whole numbers start to fall together.
LiVec3 V(const Pt3D& p) { return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)}; }

// Every flag is written, so a primitive ends up with the caller's choices whatever it had before.
// The handle must be non-zero, which the callers check first.
void ApplyFlags(LiHandle p, const RenderPrimitiveFlags& f) {
    LiPrimitiveSetShadowCast(p, f.castShadows);
    LiPrimitiveSetShadowReceive(p, f.receiveShadows);
    LiPrimitiveSetSidedness(p, f.twoSided);
    LiPrimitiveSetBackDrop(p, f.backdrop);
}

}  // namespace

// Counts the triangles that AddTriFacetMesh will index, where -1 in the fourth index marks a
// triangle and anything else a quad cut in two. Three triangles and two quads give 3 + 4 = 7. Null
// facets or a count of zero or less give 0.
int32_t RENDER_CountMeshFaces(const RenderTriFacet* facets, int32_t count) {
    int32_t faces = 0;
    for (int32_t i = 0; facets && i < count; ++i)
        faces += facets[i].v[3] == -1 ? 1 : 2;
    return faces;
}

// ---- camera --------------------------------------------------------------------------------

int16_t RenderWorld::SetViewPoints(const DPt3D& e, const DPt3D& t, const DPt3D& u) {
    eye = e;
    target = t;
    up = u;
    return 1;
}

int16_t RenderWorld::SetViewKind(int16_t kind) {
    // A refused kind leaves the stored one as it was, so viewKind changes to 1 or 2 and nothing
    // else through this setter.
    if (kind != 1 && kind != 2)
        return 0;
    viewKind = kind;
    return 1;
}

int16_t RenderWorld::SetParallelSize(double size) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(size > 0))
        return 0;
    parallelSize = size;
    return 1;
}

void RenderWorld::SetFieldOfView(double degrees) {
    // Zero, negative and NaN angles are dropped without a report, and the earlier field of view
    // stays in force.
    if (degrees > 0)
        fieldOfView = degrees;
}

void RenderWorld::SetClipRange(double nearDistance, double farDistance) {
    // Both distances change together or not at all, so the stored near stays below the stored far;
    // equal values such as 5 and 5 are ignored. They are kept in the settings, not in the world
    // itself.
    if (nearDistance < farDistance) {
        settings_->clipNear = nearDistance;
        settings_->clipFar = farDistance;
    }
}

// ---- primitives ----------------------------------------------------------------------------

int16_t RenderWorld::AddPrimitive(LiHandle primitive, LiHandle material, int16_t alsoEdges) {
    // Every shape of this world passes through here. On 0 nothing has been listed, so the handle
    // is still the caller's to deal with.
    if (!primitive)
        return 0;
    // A zero material is allowed and leaves the primitive's material untouched. A material that
    // can't be set stops the add before either list is changed.
    if (material && LiPrimitiveSetMaterial(primitive, material) != kLiOk)
        return 0;
    // The list stores the bare handle and takes no ownership: clearing the world later forgets the
    // handle without destroying the primitive.
    primitives_.push_back(primitive);
    // The second list is a subset of the first. The shapes in this group ask for it with 1, while
    // the visible geometry of lights passes 0 and stays out of it.
    if (alsoEdges)
        primitives3D_.push_back(primitive);
    return 1;
}

int16_t RenderWorld::AddSphere(const Pt3D& centre, double radius, LiHandle material, const RenderPrimitiveFlags& f) {
    const LiHandle p = LiPrimitiveCreateSphere(V(centre), static_cast<float>(radius));
    if (!p)
        return 0;
    // The flags go onto the primitive itself, so they hold for every list that carries its handle.
    ApplyFlags(p, f);
    return AddPrimitive(p, material, 1);
}

// Builds an open cone body and closes it with up to two disks, each a primitive of its own with
// the same material and flags. The return value speaks for the body alone; a disk that can't be
// made doesn't change it.
int16_t RenderWorld::AddCone(const Pt3D& base, const Pt3D& top, double baseRadius, double topRadius,
                             LiHandle material, const RenderPrimitiveFlags& f) {
    const LiHandle p = LiPrimitiveCreateCone(V(base), V(top), static_cast<float>(baseRadius),
                                             static_cast<float>(topRadius));
    if (!p)
        return 0;
    ApplyFlags(p, f);
    const int16_t result = AddPrimitive(p, material, 1);
    // End disks facing outwards: the base's normal points from the top towards the base.
    Pt3D down = Pt3DSubtract(base, top);
    // Unit length makes this usable as a disk normal. With the base at (0,0,0) and the top at
    // (0,0,10), down is (0,0,-1) and upward is (0,0,1).
    down.Normalize();
    const Pt3D upward(-down.x, -down.y, -down.z);
    const auto disk = [&](const Pt3D& centre, const Pt3D& normal, double radius) {
        // A pointed end has no disk: base radius 3 and top radius 0 give the body and one disk at
        // the base.
        if (radius > 0) {
            // An inner radius of 0 makes a full disk rather than a ring.
            const LiHandle d = LiPrimitiveCreateDisk(V(centre), V(normal), 0.0f, static_cast<float>(radius));
            if (d) {
                ApplyFlags(d, f);
                AddPrimitive(d, material, 1);
            }
        }
    };
    disk(base, down, baseRadius);
    disk(top, upward, topRadius);
    return result;
}

// Made like the cone, from a body and separate end disks, with the result again taken from the
// body. Both ends share one radius, so a single loop serves them.
int16_t RenderWorld::AddCylinder(const Pt3D& base, const Pt3D& top, double radius, LiHandle material,
                                 const RenderPrimitiveFlags& f) {
    const LiHandle p = LiPrimitiveCreateCylinder(V(base), V(top), static_cast<float>(radius));
    if (!p)
        return 0;
    ApplyFlags(p, f);
    const int16_t result = AddPrimitive(p, material, 1);
    Pt3D down = Pt3DSubtract(base, top);
    down.Normalize();
    const Pt3D upward(-down.x, -down.y, -down.z);
    // Each end is paired with its outward normal; swapping the two would turn both disks to face
    // into the cylinder.
    for (const auto& [centre, normal] : {std::pair{base, down}, std::pair{top, upward}}) {
        const LiHandle d = LiPrimitiveCreateDisk(V(centre), V(normal), 0.0f, static_cast<float>(radius));
        if (d) {
            ApplyFlags(d, f);
            AddPrimitive(d, material, 1);
        }
    }
    return result;
}

int16_t RenderWorld::AddTorus(const Pt3D& centre, const Pt3D& axis, double major, double minor, LiHandle material,
                              const RenderPrimitiveFlags& f) {
    // The renderer wants the minor radius before the major one, the reverse of this method's own
    // parameter order.
    const LiHandle p = LiPrimitiveCreateTorus(V(centre), V(axis), static_cast<float>(minor), static_cast<float>(major));
    if (!p)
        return 0;
    ApplyFlags(p, f);
    return AddPrimitive(p, material, 1);
}

// Builds an axis-aligned box as a mesh of eight shared corners and six quads, after turning
// negative sizes into positive ones.
int16_t RenderWorld::AddBlock(const Pt3D& cornerIn, double sx, double sy, double sz, LiHandle material,
                              const RenderPrimitiveFlags& f) {
    Pt3D c = cornerIn;
    // A negative size runs from the other corner along its axis.
    if (sx < 0) { c.x += sx; sx = -sx; }
    if (sy < 0) { c.y += sy; sy = -sy; }
    if (sz < 0) { c.z += sz; sz = -sz; }
    // From here the sizes are not negative, so the small letters hold the lower bounds and the
    // capitals the upper ones. Corner x 5 with size -2 has become c.x 3 and sx 2, and the box
    // spans 3 to 5.
    const float x = static_cast<float>(c.x), y = static_cast<float>(c.y), z = static_cast<float>(c.z);
    const float X = static_cast<float>(c.x + sx), Y = static_cast<float>(c.y + sy), Z = static_cast<float>(c.z + sz);
    // Corners 0 to 3 go round the side at the lower y and 4 to 7 repeat them in the same order at
    // the upper y, so corner i + 4 lies opposite corner i. The face table depends on this order.
    const float corners[8 * 3] = {x, y, z, X, y, z, X, y, Z, x, y, Z, x, Y, z, X, Y, z, X, Y, Z, x, Y, Z};
    // Each quad runs counter-clockwise seen from outside, so its right-hand normal points out of
    // the box. For example 0, 1, 2, 3 goes along x and then z, which gives a normal towards
    // negative y. Reordering the corners means redoing this table.
    const int32_t faces[6 * 4] = {1, 5, 6, 2, 0, 3, 7, 4, 2, 6, 7, 3, 0, 4, 5, 1, 4, 7, 6, 5, 0, 1, 2, 3};
    const LiVertexData data{kLiVertexPositions, kLiDataFloatTriples, corners};
    // Eight vertices, six faces, four indices per face, and one vertex array: the positions, with
    // no normals supplied.
    const LiHandle mesh = LiPrimitiveCreateMesh(8, 6, 4, faces, 1, &data);
    if (!mesh)
        return 0;
    // A refused mesh is in no list, so its handle would be lost if it weren't destroyed here.
    if (!AddPrimitive(mesh, material, 1)) {
        LiPrimitiveDestroy(mesh);
        return 0;
    }
    ApplyFlags(mesh, f);
    return 1;
}

// Makes one triangle as a polygon primitive, reading exactly three vertices and three normals,
// where normal i belongs to vertex i. AddTriFacetMesh falls back on it facet by facet.
int16_t RenderWorld::AddTriFacet(const Pt3D* vertices, const Pt3D* normals, LiHandle material,
                                 const RenderPrimitiveFlags& f) {
    if (!vertices || !normals)
        return 0;
    float positions[9], directions[9];
    for (int i = 0; i < 3; ++i) {
        // The points are packed as x, y, z triples, so the y of vertex 1 lands in element 4.
        positions[3 * i] = static_cast<float>(vertices[i].x);
        positions[3 * i + 1] = static_cast<float>(vertices[i].y);
        positions[3 * i + 2] = static_cast<float>(vertices[i].z);
        directions[3 * i] = static_cast<float>(normals[i].x);
        directions[3 * i + 1] = static_cast<float>(normals[i].y);
        directions[3 * i + 2] = static_cast<float>(normals[i].z);
    }
    const LiVertexData data[2] = {{kLiVertexPositions, kLiDataFloatTriples, positions},
                                  {kLiVertexNormals, kLiDataFloatTriples, directions}};
    const LiHandle p = LiPrimitiveCreatePolygon(3, 2, data);
    if (!p)
        return 0;
    ApplyFlags(p, f);
    return AddPrimitive(p, material, 1);
}

// Takes one of two routes. With as many normals as vertices, the whole set becomes a single mesh;
// otherwise each facet is added as a primitive of its own. Missing arrays, no facets, fewer than
// three vertices or no normals give 0.
int16_t RenderWorld::AddTriFacetMesh(const RenderTriFacet* facets, int32_t facetCount, const Pt3D* vertices,
                                     int32_t vertexCount, const Pt3D* normals, int32_t normalCount,
                                     LiHandle material, const RenderPrimitiveFlags& f) {
    if (!facets || !vertices || !normals || facetCount <= 0 || vertexCount < 3 || normalCount < 1)
        return 0;
    // Equal counts are taken to mean that normal i belongs to vertex i. The vertex indices then
    // serve both arrays, and the facets' own normal indices aren't read on this route.
    if (vertexCount == normalCount) {
        const int32_t faceCount = RENDER_CountMeshFaces(facets, facetCount);
        std::vector<int32_t> indices;
        // Three indices per counted triangle, so 7 triangles reserve 21. The count and the loop
        // below must use the same test on the fourth index, since faceCount is also handed to the
        // renderer.
        indices.reserve(static_cast<size_t>(faceCount) * 3);
        for (int32_t i = 0; i < facetCount; ++i) {
            const int32_t* v = facets[i].v;
            indices.insert(indices.end(), {v[0], v[1], v[2]});
            // A quad is cut along the diagonal from its first to its third corner, keeping the
            // turning direction: 10, 11, 12, 13 becomes 10, 11, 12 and 12, 13, 10.
            if (v[3] != -1)
                indices.insert(indices.end(), {v[2], v[3], v[0]});
        }
        std::vector<float> positions, directions;
        for (int32_t i = 0; i < vertexCount; ++i) {
            positions.insert(positions.end(), {static_cast<float>(vertices[i].x), static_cast<float>(vertices[i].y),
                                               static_cast<float>(vertices[i].z)});
            directions.insert(directions.end(), {static_cast<float>(normals[i].x), static_cast<float>(normals[i].y),
                                                 static_cast<float>(normals[i].z)});
        }
        const LiVertexData data[2] = {{kLiVertexPositions, kLiDataFloatTriples, positions.data()},
                                      {kLiVertexNormals, kLiDataFloatTriples, directions.data()}};
        const LiHandle mesh = LiPrimitiveCreateMesh(vertexCount, faceCount, 3, indices.data(), 2, data);
        if (!mesh)
            return 0;
        ApplyFlags(mesh, f);
        return AddPrimitive(mesh, material, 1);
    }
    // One triangle per facet, each with the normals of its own normal indices.
    int16_t result = 1;
    for (int32_t i = 0; i < facetCount; ++i) {
        const RenderTriFacet& t = facets[i];
        bool inRange = true;
        // All six indices are tested before any of them is used to read from the arrays.
        for (int k = 0; k < 3; ++k)
            inRange = inRange && t.v[k] >= 0 && t.v[k] < vertexCount && t.n[k] >= 0 && t.n[k] < normalCount;
        // An out-of-range facet gets default points, so nothing is read outside the arrays; the
        // test below then skips its add.
        const Pt3D corner[3] = {inRange ? vertices[t.v[0]] : Pt3D(), inRange ? vertices[t.v[1]] : Pt3D(),
                                inRange ? vertices[t.v[2]] : Pt3D()};
        const Pt3D normal[3] = {inRange ? normals[t.n[0]] : Pt3D(), inRange ? normals[t.n[1]] : Pt3D(),
                                inRange ? normals[t.n[2]] : Pt3D()};
        // A bad facet is logged and the loop goes on. If the second of three fails, the first and
        // third are in the world although the result is 0.
        if (!inRange || !AddTriFacet(corner, normal, material, f)) {
            LOGGER_Assert("AddTriFacetMesh.AddTriFacet() failed", __FILE__, __LINE__);
            result = 0;
        }
    }
    return result;
}

// ---- lights --------------------------------------------------------------------------------

int16_t RenderWorld::AddLight(qenShaderLight* light) {
    // On 1 the world owns the light and the caller must not delete it; on 0 ownership stays with
    // the caller.
    if (!light)
        return 0;
    lights_.emplace_back(light);
    return 1;
}

namespace {

// A light of the prototype with its intensity and colour, the arguments set by the caller,
// added to the world; deleted when anything fails.
template <typename F>
int16_t MakeLight(RenderWorld& world, const char* prototype, double intensity, double r, double g, double b,
                  bool shadows, qenShaderLight** out, F arguments) {
    // Cleared before anything can fail, so the caller never sees a stale pointer next to a 0
    // result.
    if (out)
        *out = nullptr;
    auto* light = new qenShaderLight(prototype);
    // The chain stops at the first step that fails. The caller's own arguments come after
    // intensity and colour, and the shadow switch comes last, if it is wanted.
    bool ok = light->GetHandle() != 0 && light->SetIntensity(intensity) && light->SetColour(r, g, b) &&
              arguments(*light) && (!shadows || light->SetShadows(1));
    if (!ok || !world.AddLight(light)) {
        delete light;
        return 0;
    }
    // The pointer handed out is a borrowed one: the world still owns the light, and
    // ResetWorldLights ends its life.
    if (out)
        *out = light;
    return 1;
}

}  // namespace

int16_t RenderWorld::AddAmbientLight(double intensity, double r, double g, double b, qenShaderLight** out) {
    // Ambient light has no place or direction to set, so the callback just succeeds, and shadows
    // are left out.
    return MakeLight(*this, "ambient", intensity, r, g, b, false, out, [](qenShaderLight&) { return true; });
}

int16_t RenderWorld::AddDistantLight(double intensity, double r, double g, double b, const Pt3D& location,
                                     const Pt3D& to, qenShaderLight** out) {
    // Both points must be accepted; a refused one makes MakeLight delete the light and return 0.
    return MakeLight(*this, "distant", intensity, r, g, b, true, out, [&](qenShaderLight& l) {
        return l.SetArgPoint("location", location) && l.SetArgPoint("to", to);
    });
}

int16_t RenderWorld::AddPointLight(double intensity, double r, double g, double b, const Pt3D& location,
                                   qenShaderLight** out) {
    return MakeLight(*this, "point", intensity, r, g, b, true, out,
                     [&](qenShaderLight& l) { return l.SetArgPoint("location", location) != 0; });
}

int16_t RenderWorld::AddSpotLight(double intensity, double r, double g, double b, const Pt3D& location,
                                  const Pt3D& to, double coneAngle, qenShaderLight** out) {
    return MakeLight(*this, "spot", intensity, r, g, b, true, out, [&](qenShaderLight& l) {
        return l.SetArgPoint("location", location) && l.SetArgPoint("to", to) && l.SetArgValue("cone angle", coneAngle);
    });
}

int16_t RenderWorld::AddProjectorLight(double intensity, double r, double g, double b, const char* imageFile,
                                       const Pt3D& location, const Pt3D& to, const Pt3D& upVector, double angle,
                                       qenShaderLight** out) {
    char file[256];
    // The adjusted name lives in this local buffer. The callback captures it by reference, which
    // works because MakeLight runs the callback before returning.
    RENDER_FixFileName(imageFile, file, sizeof file);
    return MakeLight(*this, "projector", intensity, r, g, b, true, out, [&](qenShaderLight& l) {
        return l.SetArgString("file name", file) && l.SetArgPoint("location", location) && l.SetArgPoint("to", to) &&
               l.SetArgVector("up", upVector) && l.SetArgValue("angle", angle);
    });
}

// The list section names the lights: for an entry Lamp=LampData, section LampData describes the
// light and Lamp becomes its name. Returns how many were added; one that fails doesn't stop the
// rest.
int32_t RenderWorld::AddLightsFromIni(const IniFile& ini, const char* listSection, int16_t clearFirst) {
    // Clearing comes before the test of the section name, so a null name with clearFirst set still
    // empties the lights.
    if (clearFirst)
        ResetWorldLights();
    if (!listSection)
        return 0;
    std::vector<std::string> entries;
    ini.GetSectionEntries(listSection, entries);
    int32_t added = 0;
    for (const std::string& entry : entries) {
        const std::string section = ini.GetString(listSection, entry.c_str(), std::string());
        if (!section.empty() && AddLightFromIni(ini, section.c_str(), entry.c_str()))
            ++added;
    }
    return added;
}

int16_t RenderWorld::AddLightFromIni(const IniFile& ini, const char* section, const char* label) {
    // Room for 64 characters and the terminator. The type read here is used directly as the
    // shader's prototype name.
    char type[65] = {};
    ini.GetString(section, "Type", "", type, sizeof type);
    // A section without a type is passed over without a log entry, unlike the failures further
    // down.
    if (!type[0])
        return 0;
    auto* light = new qenShaderLight(type);
    char text[160];
    if (!light->GetHandle() || !light->ReadSection(ini, section)) {
        std::snprintf(text, sizeof text, "%s.LoadShaderArgsIni (%s) failed", type, section);
        LOGGER_Assert(text, __FILE__, __LINE__);
        delete light;
        return 0;
    }
    if (!AddLight(light)) {
        std::snprintf(text, sizeof text, "%s.AddLight (%s) failed", type, section);
        LOGGER_Assert(text, __FILE__, __LINE__);
        delete light;
        return 0;
    }
    // The light is already in the world's list, but the pointer stays valid because the world now
    // holds it.
    if (label)
        light->SetName(label);
    return 1;
}

// ---- background and foreground -----------------------------------------------------------

int16_t RenderWorld::SetBackgroundShader(const qenShader& shader) {
    // The world stores nothing of this shader. A later SetEnvironment with settings puts its ray
    // cube in the same place and so replaces it.
    return LiBackgroundSet(shader.GetHandle()) == kLiOk ? 1 : 0;
}

int16_t RenderWorld::SetForegroundShader(const qenShader& shader) {
    return LiForegroundSet(shader.GetHandle()) == kLiOk ? 1 : 0;
}

// ---- clearing ------------------------------------------------------------------------------

int16_t RenderWorld::ResetWorld() {
    // Primitives go first; if that step reported a failure, the lights would be left in place.
    if (!ResetWorldPrimitives())
        return 0;
    return ResetWorldLights();
}

int16_t RenderWorld::ResetWorldPrimitives() {
    // The primitives belong to their entities; the world only lets go of its lists.
    primitives_.clear();
    primitives3D_.clear();
    // The renderer is told to use no list before the list itself is destroyed.
    LiPrimitiveListSet(0);
    if (primitiveList) {
        LiPrimitiveReferenceDestroy(primitiveList);
        // Zeroed so that a second reset finds nothing to destroy.
        primitiveList = 0;
    }
    return 1;
}

int16_t RenderWorld::ResetWorldLights() {
    // Detached from the renderer first, as with the primitives, then the list, and after it the
    // lights that it referred to.
    LiLightListSet(0);
    if (lightList) {
        LiShaderReferenceDestroy(lightList, 0);
        lightList = 0;
    }
    while (!lights_.empty())
        lights_.pop_back();  // each light destroys its shadow first
    // These are the sub-shaders that line and area lights take as arguments, so they are let go
    // after the lights that use them.
    lightParts_.clear();
    return 1;
}
