// Light entities in the render world: each light becomes one light shader with its intensity,
// colour, place, fall-off, cone, shadows and scattering; line and area lights are sampled over
// their polyline or facets and can show that geometry as a primitive of the scene.
#include "renderdata/render_world_lights.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/folder_search.h"
#include "base/log.h"
#include "base/qen_folder.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "document/lw_primitive.h"
#include "facets/facet_cache.h"
#include "math/dpt3d.h"
#include "math/frames.h"
#include "raytrace/li_primitive.h"
#include "raytrace/li_shader.h"
#include "renderdata/light_class.h"
#include "renderdata/light_facets.h"
#include "renderdata/render_material.h"
#include "renderdata/render_props.h"
#include "renderdata/render_settings.h"
#include "renderdata/render_spec.h"
#include "renderdata/render_utils.h"
#include "renderdata/render_world.h"
#include "renderdata/shader_classes.h"

using namespace rt;

namespace {

// The scene primitive of a light's visible geometry, kept by the light from one render to the
// next and let go when the light changes.
struct LightScenePrimitive : LwPrimitive {
    // Takes over the handle: the destructor destroys it, so it must not be shared with another
    // owner.
    explicit LightScenePrimitive(LiHandle h) : handle(h) {}
    ~LightScenePrimitive() override {
        if (handle)
            LiPrimitiveDestroy(handle);
    }
    LiHandle handle = 0;
};

// Gives 0 for a missing slot, an empty slot or a slot holding some other kind of primitive, so
// callers need a single test.
LiHandle SlotHandle(LwPrimitive** slot) {
    auto* held = slot ? dynamic_cast<LightScenePrimitive*>(*slot) : nullptr;
    return held ? held->handle : 0;
}

// Returns a new primitive that the caller must destroy, or 0 when the renderer can't make one.
LiHandle PolyLine(const Pt3D* points, int32_t count) {
    std::vector<float> xyz;
    for (int32_t i = 0; i < count; ++i)
        xyz.insert(xyz.end(), {static_cast<float>(points[i].x), static_cast<float>(points[i].y),
                               static_cast<float>(points[i].z)});
    const LiVertexData data{kLiVertexPositions, kLiDataFloatTriples, xyz.data()};
    return LiPrimitiveCreatePolyLine(count, 1, &data);
}

// The triangles of the usable facets of every face, one vertex set per face.
LiHandle FacetMesh(const FaceListClass& faces) {
    std::vector<float> xyz, normals;
    std::vector<int32_t> indices;
    for (int32_t f = 0; f < faces.GetFaceCount(); ++f) {
        const FaceRecord* face = faces.GetRecordAt(f);
        const DPt3D* v = face ? face->Vertices() : nullptr;
        const DPt3D* n = face ? face->Normals() : nullptr;
        // A missing face record gives null arrays and an empty view, which ends the inner loop at
        // once and moves on to the next face.
        const FacetView facets = face ? face->Facets() : FacetView();
        for (int32_t i = 0; v && n && facets && i < face->FacetCount(); ++i) {
            const FacetRec r = facets[i];
            if (!LIGHT_FacetUsable(*face, r))
                continue;
            // Each usable facet brings three vertices of its own, even where neighbours share a
            // corner. After one facet xyz holds 9 floats, so the next base is 3 and its indices
            // are 3, 4, 5.
            const int32_t base = static_cast<int32_t>(xyz.size() / 3);
            for (int32_t k = 0; k < 3; ++k) {
                const DPt3D& p = v[r.vertex[k]];
                const DPt3D& q = n[r.Normal(k)];
                xyz.insert(xyz.end(), {p.x, p.y, p.z});
                normals.insert(normals.end(), {q.x, q.y, q.z});
            }
            indices.insert(indices.end(), {base, base + 1, base + 2});
        }
    }
    // Without a usable facet there is no mesh, and the area light that asked for it fails too.
    if (indices.empty())
        return 0;
    const LiVertexData data[2] = {{kLiVertexPositions, kLiDataFloatTriples, xyz.data()},
                                  {kLiVertexNormals, kLiDataFloatTriples, normals.data()}};
    return LiPrimitiveCreateMesh(static_cast<int32_t>(xyz.size() / 3), static_cast<int32_t>(indices.size() / 3), 3,
                                 indices.data(), 2, data);
}

// The fall-off and shadow switch of a sub-shader, reached through the light's argument.
void SetFallOffAndShadows(qenShader& light, const std::string& sub, int16_t fallOff, int16_t shadows) {
    // The dotted name reaches into the sub-shader, for example "goniometric shader.fall off", so
    // the sub-shader need not be at hand here.
    light.SetArgLong((sub + ".fall off").c_str(), fallOff);
    light.SetArgFlag((sub + ".shadows").c_str(), shadows ? 1 : 0);
}

// The properties' switches on the light's kept scene primitive.
void ApplyPropsSwitches(LwPrimitive** slot, const qenRenderProps* props) {
    // Does nothing when no scene primitive was kept, for instance because the copy failed.
    const LiHandle kept = SlotHandle(slot);
    if (!kept || !props)
        return;
    LiPrimitiveSetSidedness(kept, props->doubleSided);
    LiPrimitiveSetShadowCast(kept, props->shadowCast);
    LiPrimitiveSetShadowReceive(kept, props->shadowReceive);
    LiPrimitiveSetBackDrop(kept, props->backdrop);
}

}  // namespace

void RENDER_InitLightRenderProps(qenRenderProps* props) {
    if (!props)
        return;
    // The material is optional; the switches below are set without it as well. With entity colour
    // on, the visible shape can take the light's pen colour.
    if (qenRenderMaterial* material = props->GetMaterial())
        material->SetUseEntityColour(1);
    props->doubleSided = 1;
    props->shadowCast = 0;
    props->shadowReceive = 0;
}

// Finds the light's render properties or creates them with a default material and links them to
// the light. It can therefore change the document, even when called during a render.
qenRenderProps* RENDER_LightRenderProps(LightClass* light) {
    if (!light)
        return nullptr;
    // Existing properties are returned as they are, so settings already made aren't reset to the
    // defaults.
    if (qenRenderProps* found = RENU_FindRenderProps(light))
        return found;
    // A missing file is not reported here: the material is built from what the lookup gives.
    FolderDesc desc;
    desc.folderId = kSpecKindMaterial;
    qenFolder folder(desc);
    std::string path;
    // When the folder search finds nothing, the bare file name is used and creation carries on.
    if (!folder.GetFullName("LightDefault.dsm", path))
        path = "LightDefault.dsm";
    auto* material = new qenRenderMaterial(path.c_str());
    auto* props = new qenRenderProps(material, -1);
    LinkMgr::AddLink(light, props, LINK_RENDER_PROPS, 0, 1);
    // Applied after the link is made and just to newly created properties.
    RENDER_InitLightRenderProps(props);
    if (EntListClass* list = DocEntities())
        list->Add(props);
    props->UndoAction(UNDO_REMOVE, 0);
    return props;
}

// Codes 2 to 5 pass through and all others become 1: 0 gives 1, 3 gives 3, 6 gives 1.
int16_t RENDER_FallOffCode(int16_t code) { return code >= 2 && code <= 5 ? code : 1; }

void RENDER_ApplyLightShadows(qenShaderLight* shader, const LightClass& light) {
    if (!shader)
        return;
    const LightData& d = light.Data();
    // Softness 2, 3 and 4 select shadow edges 1, 2 and 3; 5 uses the light's own shadow values;
    // anything else falls back to edge 0.
    switch (d.softness) {
    case 2: shader->ApplyShadowEdge(1); break;
    case 3: shader->ApplyShadowEdge(2); break;
    case 4: shader->ApplyShadowEdge(3); break;
    case 5: {
        double tolerance = 0.0;
        // SetShadowParams takes all four values at once, so the shader's present tolerance is read
        // first and handed back unchanged. It starts at 0 in case the read gives nothing.
        shader->GetArgAsDouble("shadow tolerance", &tolerance);
        shader->SetShadowParams(d.shadowResolution, d.shadowSoftness, d.shadowQuality, tolerance);
        break;
    }
    default: shader->ApplyShadowEdge(0); break;
    }
    shader->SetArgFlag("scattering", d.scattering ? 1 : 0);
}

// The visible geometry: the slot keeps the scene primitive; shown, it joins the world's
// primitives with the material (0: the world's default look); hidden, a primitive left in the
// slot from before leaves them.
void RenderWorld::PlaceLightGeometry(LiHandle shape, bool shown, LiHandle material, LwPrimitive** geometry) {
    LiHandle kept = SlotHandle(geometry);
    // Hiding takes the handle out of both lists but leaves the primitive in the slot, so it can be
    // shown again without a new copy.
    if (!shown) {
        const auto drop = [&](std::vector<LiHandle>& list) {
            list.erase(std::remove(list.begin(), list.end(), kept), list.end());
        };
        if (kept) {
            drop(primitives_);
            drop(primitives3D_);
        }
        return;
    }
    if (!geometry || !shape)
        return;
    if (!kept) {
        // The callers destroy their shape straight after this call, so the slot needs a copy of
        // its own. A kept primitive is reused as it is, and the new shape is then ignored.
        kept = LiPrimitiveCopy(shape);
        if (!kept)
            return;
        // Whatever else the slot held is released before the pointer is overwritten.
        LwPrimitive_Release(geometry);
        *geometry = new LightScenePrimitive(kept);
    }
    // The kept primitive outlives a clearing of the world's lists, so it may need listing again.
    // The search keeps it from being listed twice; when it is already there, the material isn't
    // set anew.
    if (std::find(primitives_.begin(), primitives_.end(), kept) == primitives_.end())
        AddPrimitive(kept, material, 0);
}

// Makes a light that samples a polyline, with a separate goniometric shader as its argument. It
// needs at least two points. On failure out is null and no light has been added.
int16_t RenderWorld::AddLineGoniometricLight(double intensity, double r, double g, double b, const Pt3D* points,
                                             int32_t count, qenShaderLight** out, LiHandle material,
                                             LwPrimitive** geometry, int32_t property) {
    if (out)
        *out = nullptr;
    if (!points || count < 2)
        return 0;
    const LiHandle line = PolyLine(points, count);
    if (!line)
        return 0;
    // Marks the polyline itself before it is copied for display; property 0 means no mark.
    if (property)
        LiPrimitiveSetProperty(line, static_cast<uint32_t>(property), LiValue::Int(1));
    auto* light = new qenShaderLight("line goniometric");
    auto table = std::make_unique<qenShaderLight>("goniometric");
    // The handles are tested before anything is set on the shaders, and the first failing step
    // skips the rest.
    bool ok = light->GetHandle() != 0 && table->GetHandle() != 0 && light->SetIntensity(intensity) &&
              light->SetColour(r, g, b) &&
              LiShaderSetArg(light->GetHandle(), "primitive", LiValue::Handle(line)) == kLiOk &&
              light->SetArgShader("goniometric shader", *table) && light->SetShadows(1);
    // Must come before the polyline is destroyed, because the visible copy is taken from it.
    if (ok)
        PlaceLightGeometry(line, geometry != nullptr, material, geometry);
    LiPrimitiveDestroy(line);  // the light holds it
    // The light is deleted while its table still exists; the table's own pointer frees it on
    // return.
    if (!ok || !AddLight(light)) {
        delete light;
        return 0;
    }
    // The light refers to this shader, so the world keeps it until the lights are cleared.
    lightParts_.push_back(std::move(table));
    if (out)
        *out = light;
    return 1;
}

// Works like the line light, but with two sub-shaders: the facet mesh is given to the area shader,
// and the light takes that and the goniometric shader as arguments.
int16_t RenderWorld::AddAreaGoniometricLight(double intensity, double r, double g, double b,
                                             const FaceListClass* faces, qenShaderLight** out, LiHandle material,
                                             LwPrimitive** geometry) {
    if (out)
        *out = nullptr;
    if (!faces)
        return 0;
    const LiHandle mesh = FacetMesh(*faces);
    if (!mesh)
        return 0;
    auto* light = new qenShaderLight("area goniometric");
    auto area = std::make_unique<qenShaderLight>("area");
    auto table = std::make_unique<qenShaderLight>("goniometric");
    bool ok = light->GetHandle() != 0 && area->GetHandle() != 0 && table->GetHandle() != 0 &&
              light->SetIntensity(intensity) && light->SetColour(r, g, b) &&
              LiShaderSetArg(area->GetHandle(), "primitive", LiValue::Handle(mesh)) == kLiOk &&
              light->SetArgShader("area shader", *area) && light->SetArgShader("goniometric shader", *table) &&
              light->SetShadows(1);
    if (ok)
        PlaceLightGeometry(mesh, geometry != nullptr, material, geometry);
    LiPrimitiveDestroy(mesh);
    if (!ok || !AddLight(light)) {
        delete light;
        return 0;
    }
    // Both parts are handed over once the light is in the world; until then a failure frees them
    // here.
    lightParts_.push_back(std::move(area));
    lightParts_.push_back(std::move(table));
    if (out)
        *out = light;
    return 1;
}

// Turns a light entity into a light of the world, choosing the shader by its kind. A null world
// means the application's. Returns 1 when a light was added, otherwise 0.
int16_t RENDER_LightEntityToWorld(LightClass* light, double scale, RenderWorld* world) {
    if (!world)
        world = RENDER_AppWorld();
    if (!light || !world)
        return 0;
    const LightData& d = light->Data();
    const double intensity = d.intensity * scale;
    RGB8 pen;
    light->GetEffectivePen(&pen);
    // Pen components from 0 to 255 become 0 to 1, so 51 gives 0.2.
    const double r = pen.red / 255.0, g = pen.green / 255.0, b = pen.blue / 255.0;
    const int16_t fallOff = RENDER_FallOffCode(d.falloff);
    const int32_t n = light->HasPts() ? light->GetNumPts() : 0;
    const Pt3D* pts = n > 0 ? light->AccessPts(-99) : nullptr;
    const Pt3D p0 = n > 0 ? pts[0] : Pt3D(0, 0, 0);
    // A light with a single point aims straight down: from (0,0,5) the target is (0,0,4). With no
    // points it sits at the origin.
    const Pt3D p1 = n > 1 ? pts[1] : p0 + Pt3D(0, 0, -1);
    qenShaderLight* shader = nullptr;
    int16_t result = 0;
    // Shared ending of the distant, point, spot and projector cases. It captures shader by
    // reference, since the pointer is filled in later, and uses it after a success.
    const auto finish = [&](const char* failure) {
        if (!result) {
            LOGGER_Assert(failure, __FILE__, __LINE__);
            return;
        }
        // Creation switched shadows on, so the light's own setting has to be applied afterwards.
        shader->SetShadows(d.shadows);
        RENDER_ApplyLightShadows(shader, *light);
    };
    switch (light->Kind()) {
    case LIGHT_DISTANT:
        result = world->AddDistantLight(intensity, r, g, b, p0, p1, &shader);
        finish("AddDistantLight() failed");
        break;
    case LIGHT_POINT:
        result = world->AddPointLight(intensity, r, g, b, p0, &shader);
        // The shader pointer is null after a failed add, hence the guard; finish then logs the
        // failure.
        if (result)
            shader->SetArgLong("fall off", fallOff);
        finish("AddPointLight() failed");
        break;
    case LIGHT_SPOT: {
        const char* image = light->GetFileName(nullptr, 0);
        // An image file name turns the spot into a projector, which needs an up direction as well.
        // It comes from a frame built around the line of aim.
        if (image && *image) {
            Pt3D x, up;
            MakeFrameFromNormal(p1 - p0, &x, &up);
            result = world->AddProjectorLight(intensity, r, g, b, image, p0, p1, up, d.coneAngle, &shader);
            if (result)
                shader->SetArgLong("fall off", fallOff);
            finish("AddProjectorLight() failed");
        } else {
            result = world->AddSpotLight(intensity, r, g, b, p0, p1, d.coneAngle, &shader);
            if (result) {
                shader->SetArgValue("cone delta angle", d.coneDelta);
                shader->SetArgValue("beam distribution", d.beamDistribution);
                shader->SetArgLong("fall off", fallOff);
            }
            finish("AddSpotLight() failed");
        }
        break;
    }
    case LIGHT_AMBIENT: {
        // Every ambient light renders with the shared ambient values.
        if (!world->Settings().useAmbientLight)
            return 0;
        // The entity's own colour, intensity and the scale play no part here, and no shadow
        // settings are applied.
        const RGB8 c = RENDER_GetAmbientLightColour();
        result = world->AddAmbientLight(RENDER_GetAmbientIntensity(), c.red / 255.0, c.green / 255.0, c.blue / 255.0,
                                        &shader);
        if (!result)
            LOGGER_Assert("AddAmbientLight() failed", __FILE__, __LINE__);
        return result;
    }
    case LIGHT_LINE:
    case LIGHT_AREA: {
        // The visible geometry shows with the material of the light's own render properties,
        // coloured by the light when the material takes the entity colour.
        const bool line = light->Kind() == LIGHT_LINE;
        qenRenderProps* props = nullptr;
        LiHandle material = 0;
        if (d.visibleGeometry) {
            // Must be asked before the next line, which creates missing properties and would make
            // the answer always true.
            const bool existed = RENU_FindRenderProps(light) != nullptr;
            props = RENDER_LightRenderProps(light);
            qenRenderMaterial* m = props ? props->GetMaterial() : nullptr;
            if (m) {
                // For an area light whose properties were already there, the colour shader is
                // reset before the entity colour is set.
                if (!line && existed)
                    m->ApplyColourShader(nullptr);
                if (m->UsesEntityColour())
                    m->SetEntityColourValue(r, g, b, 1);
                material = m->GetMaterialHandle();
            }
        }
        LwPrimitive** slot = light->PrimitiveSlot();
        // Takes a shape left from an earlier render out of the world's lists. The light itself is
        // still added below, with no slot passed.
        if (!d.visibleGeometry)
            world->PlaceLightGeometry(0, false, 0, slot);
        if (line)
            result = world->AddLineGoniometricLight(intensity, r, g, b, pts, n, &shader, material,
                                                    d.visibleGeometry ? slot : nullptr, 1);
        else
            result = world->AddAreaGoniometricLight(intensity, r, g, b, light->FaceList(), &shader, material,
                                                    d.visibleGeometry ? slot : nullptr);
        if (!result) {
            LOGGER_Assert(line ? "AddLineGoniometricLight() failed" : "AddAreaGoniometricLight() failed", __FILE__,
                          __LINE__);
            return 0;
        }
        // After the add, so that a primitive made by this render gets the switches too.
        if (d.visibleGeometry)
            ApplyPropsSwitches(slot, props);
        // The fall-off belongs to the sub-shaders here, not to the light as in the point and spot
        // cases.
        SetFallOffAndShadows(*shader, "goniometric shader", fallOff, d.shadows);
        if (!line)
            SetFallOffAndShadows(*shader, "area shader", fallOff, d.shadows);
        // The light's switch is set as well as the sub-shaders', replacing the value from its
        // creation.
        shader->SetShadows(d.shadows);
        RENDER_ApplyLightShadows(shader, *light);
        break;
    }
    // Other kinds add nothing and aren't logged.
    default: return 0;
    }
    return result;
}

int16_t RenderWorld::AddLightEntity(LightClass* light, double scale) {
    // A negative scale asks for the world's default; 0 is a real scale and gives intensity 0.
    return RENDER_LightEntityToWorld(light, scale < 0 ? defaultLightScale : scale, this);
}
