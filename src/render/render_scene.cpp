// The scene build: the document's entities into renderer primitives of the render world, each
// primitive kept with its entity and reused until the entity changes.
#include "render/render_scene.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/qen_list.h"
#include "curves/curve_class.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "entities/group_class.h"
#include "entities/text_class.h"
#include "drafting/pict_class.h"
#include "facets/facet_cache.h"
#include "model/mesh_arrays.h"
#include "model/mesh_class.h"
#include "raytrace/li_primitive.h"
#include "raytrace/li_shader.h"
#include "renderdata/lw_render_primitive.h"
#include "renderdata/render_material.h"
#include "renderdata/render_props.h"
#include "renderdata/render_utils.h"
#include "renderdata/render_world.h"
#include "renderdata/wireframe_settings.h"
#include "solids/primitives/prim_classes.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"

using namespace rt;

namespace {

int32_t g_droppedFacets = 0;

struct BuiltInMaterial {
    LiHandle material = 0, colour = 0, reflectance = 0;
};

// The default material file read once per start of the renderer, and one copy of it per
// entity colour (a material that takes the entity colour holds one colour at a time).
// Materials of an earlier start are let go without being destroyed: their handles died with
// that renderer and could name objects of the new one.
struct DefaultMaterials {
    int32_t start = -1;
    bool read = false;
    std::string path;
    qenRenderMaterial* file = nullptr;
    std::map<uint32_t, qenRenderMaterial*> byColour;
    std::map<uint32_t, BuiltInMaterial> builtIn;
};

// Whether the material still is what the renderer holds (not a handle of an earlier start).
bool Alive(const qenRenderMaterial* m) {
    return m->GetMaterialHandle() && m->GetColorHandle() &&
           LiMaterialGetShader(m->GetMaterialHandle(), kLiClassColour) == m->GetColorHandle();
}

DefaultMaterials& Defaults() {
    static DefaultMaterials* d = new DefaultMaterials();  // outlives the renderer at exit
    if (d->start != RENDER_StartCount() || (d->file && !Alive(d->file))) {
        *d = DefaultMaterials();
        d->start = RENDER_StartCount();
    }
    return *d;
}

// A black entity (the pen a new document draws with) renders in the mid grey the shaded views,
// the printed and the exported pictures show it in: black lit by any light stays black.
RGB8 RenderColour(const RGB8& entityColour) {
    if (entityColour.red == 0 && entityColour.green == 0 && entityColour.blue == 0)
        return RGB8(128, 128, 128);
    return entityColour;
}

uint32_t ColourKey(const RGB8& c) {
    return static_cast<uint32_t>(c.red) << 16 | static_cast<uint32_t>(c.green) << 8 | c.blue;
}

// The renderer's own plastic in the entity colour: what entities wear when the default
// material file cannot be read.
LiHandle BuiltInDefault(const RGB8& c) {
    BuiltInMaterial& m = Defaults().builtIn[ColourKey(c)];
    if (m.material && LiMaterialGetShader(m.material, kLiClassColour) == m.colour && m.colour)
        return m.material;
    m.material = LiMaterialCreate();
    m.colour = LiShaderCreate(kLiClassColour, "plain");
    m.reflectance = LiShaderCreate(kLiClassReflectance, "plastic");
    LiShaderSetArg(m.colour, "colour",
                   LiValue::Triple(kLiColour, c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f));
    LiMaterialSetShader(m.material, m.colour);
    LiMaterialSetShader(m.material, m.reflectance);
    return m.material;
}

// The entity's primitive slot (null for entities that keep none).
LwPrimitive** Slot(EntData* entity) {
    switch (entity->Header.typeCode) {
    case QEN_MESH: return &static_cast<MeshClass*>(entity)->Primitive;
    case QEN_SOLID: return &static_cast<SolidClass*>(entity)->RenderPrimitive;
    case QEN_ASURFACE: return &static_cast<ASurfClass*>(entity)->RenderPrimitive;
    case QEN_LINE:
    case QEN_CIRCLE:
    case QEN_ELLIPSE:
    case QEN_ACURVE:
    case QEN_BSPLINE: return &static_cast<CurveClass*>(entity)->lwPrimitive;
    default: return nullptr;  // pictures are built for each render, their image kept
    }
}

bool Converted(int32_t type) {
    switch (type) {
    case QEN_MESH: case QEN_SOLID: case QEN_LINE: case QEN_CIRCLE: case QEN_ELLIPSE:
    case QEN_ASURFACE: case QEN_ACURVE: case QEN_BSPLINE: case QEN_PICTURE: return true;
    default: return false;
    }
}

void SetSwitches(LiHandle primitive, const RenderPrimitiveFlags& f) {
    LiPrimitiveSetShadowCast(primitive, f.castShadows);
    LiPrimitiveSetShadowReceive(primitive, f.receiveShadows);
    LiPrimitiveSetSidedness(primitive, f.twoSided);
    LiPrimitiveSetBackDrop(primitive, f.backdrop);
}

// The model's wireframe settings when they are in force for line geometry (null otherwise).
const WireframeSettings* LineSettings() {
    const WireframeSettings* wire = RENU_GetModelWireframeSettings(0);
    return wire && wire->_is_on && wire->wireframe_is_on ? wire : nullptr;
}

// A weight as whole pixels, at least 1 (a width in model units, below 0, counts as 1).
uint32_t Pixels(float weight) {
    const uint32_t pixels = weight >= 0 ? static_cast<uint32_t>(std::min(weight, 1000.0f)) : 1u;
    return pixels == 0 ? 1u : pixels;
}

// The width a curve renders with: the wireframe settings' common width when they override it,
// else its own pen weight.
uint32_t LineWeight(EntData* curve) {
    const WireframeSettings* wire = LineSettings();
    if (wire && wire->use_common_line_weight)
        return Pixels(wire->common_line_weight);
    return Pixels(curve->Header.lineStyle.GetWeight());
}

void SetLineWeight(LiHandle primitive, EntData* curve) {
    LiValue v;
    v.type = kLiUInt32;
    v.u = LineWeight(curve);
    LiPrimitiveSetProperty(primitive, kLiPropertyLineWeight, v);
}

int16_t AddCurve(RenderWorld& world, EntData* curve, LiHandle material, const RenderPrimitiveFlags& f) {
    std::vector<float> points;
    if (curve->IsType(QEN_LINE)) {
        for (int i = 0; i < 2; ++i) {
            Pt3D p;
            curve->GetPts(&p, i);
            points.insert(points.end(), {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
        }
    } else {
        if (curve->NumDPts < 2 || !curve->DPts)
            curve->Tessellate(0, 0, 0);
        for (int32_t i = 0; curve->DPts && i < curve->NumDPts; ++i)
            points.insert(points.end(), {curve->DPts[i].x, curve->DPts[i].y, curve->DPts[i].z});
    }
    const int32_t count = static_cast<int32_t>(points.size() / 3);
    if (count < 2)
        return 0;
    const LiVertexData data{kLiVertexPositions, kLiDataFloatTriples, points.data()};
    const LiHandle primitive = LiPrimitiveCreatePolyLine(count, 1, &data);
    if (!primitive)
        return 0;
    SetLineWeight(primitive, curve);
    SetSwitches(primitive, f);
    return world.AddPrimitive(primitive, material, 0);
}

// The entity's facets as a mesh; facets with an index out of range are dropped (logged once
// per entity).
int16_t AddFacets(RenderWorld& world, EntData* entity, LiHandle material, const RenderPrimitiveFlags& f) {
    MeshFace* facets = nullptr;
    DPt3D *vertices = nullptr, *normals = nullptr;
    int32_t vertexCount = 0, facetCount = 0, normalCount = 0;
    GetMeshArrays(entity, &facets, &vertexCount, &facetCount, &normalCount, &vertices, &normals, 0);
    if (!facets || !vertices || !normals || facetCount <= 0)
        return 0;
    std::vector<RenderTriFacet> kept;
    kept.reserve(static_cast<size_t>(facetCount));
    int32_t dropped = 0;
    for (int32_t i = 0; i < facetCount; ++i) {
        const MeshFace& r = facets[i];
        bool ok = true;
        for (int k = 0; k < 3; ++k)
            ok = ok && r.vertex[k] >= 0 && r.vertex[k] < vertexCount && r.normal[k] >= 0 && r.normal[k] < normalCount;
        ok = ok && (r.vertex[3] == -1 || (r.vertex[3] >= 0 && r.vertex[3] < vertexCount));
        if (!ok) {
            ++dropped;
            continue;
        }
        RenderTriFacet t{};
        for (int k = 0; k < 4; ++k)
            t.v[k] = r.vertex[k];
        for (int k = 0; k < 3; ++k)
            t.n[k] = r.normal[k];
        // A quadrilateral whose fourth normal differs from its vertex is still one face of
        // the vertex-normal mesh; the mesh takes vertex normals only when the counts agree.
        kept.push_back(t);
    }
    if (dropped) {
        g_droppedFacets += dropped;
        LOGGER_Error("Facets with an index out of range were left out of the render", __FILE__, __LINE__);
    }
    if (kept.empty())
        return 0;
    std::vector<Pt3D> v(static_cast<size_t>(vertexCount)), n(static_cast<size_t>(normalCount));
    for (int32_t i = 0; i < vertexCount; ++i)
        v[i] = Pt3D(vertices[i].x, vertices[i].y, vertices[i].z);
    for (int32_t i = 0; i < normalCount; ++i)
        n[i] = Pt3D(normals[i].x, normals[i].y, normals[i].z);
    return world.AddTriFacetMesh(kept.data(), static_cast<int32_t>(kept.size()), v.data(), vertexCount, n.data(),
                                 normalCount, material, f);
}

// The material of a picture: its pixels wrapped over the quadrilateral, lit evenly, one per
// picture and start of the renderer (a shared material would carry the picture onto every
// entity that wears it).
LiHandle PictureMaterial(PictClass* picture) {
    struct Held {
        LiHandle material = 0, colour = 0, image = 0;
    };
    static int32_t start = -1;
    static std::map<int32_t, Held>* held = new std::map<int32_t, Held>();  // outlives the renderer
    if (start != RENDER_StartCount()) {
        held->clear();
        start = RENDER_StartCount();
    }
    PictClass_InstallRendererGeneration(&RENDER_StartCount);
    const LiHandle image = picture->BuildLwImage(RENDER_StartCount());
    if (!image)
        return 0;
    Held& h = (*held)[picture->GetId()];
    if (h.material && h.image == image && LiMaterialGetShader(h.material, kLiClassColour) == h.colour)
        return h.material;
    h.material = LiMaterialCreate();
    h.colour = LiShaderCreate(kLiClassColour, "wrapped image");
    h.image = image;
    LiShaderSetArg(h.colour, "image", LiValue::Handle(image));
    LiMaterialSetShader(h.material, h.colour);
    LiMaterialSetShader(h.material, LiShaderCreate(kLiClassReflectance, "matte"));
    return h.material;
}

// A picture of four corners: one flat quadrilateral through corners 0, 3, 1 and 2 with its
// image from (0, 0) to (1, 1).
int16_t AddPicture(RenderWorld& world, EntData* entity, const RenderPrimitiveFlags& f) {
    auto* picture = dynamic_cast<PictClass*>(entity);
    if (!picture || picture->Unusable() || !picture->Pts || picture->NumDefPts != 4)
        return 0;
    const LiHandle material = PictureMaterial(picture);
    if (!material)
        return 0;
    std::vector<float> points;
    for (int i : {0, 3, 1, 2}) {
        const Pt3D& p = picture->Pts[i];
        points.insert(points.end(), {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
    }
    const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    const LiVertexData data[2] = {{kLiVertexPositions, kLiDataFloatTriples, points.data()},
                                  {kLiVertexUVs, kLiDataFloatPairs, uv}};
    const LiHandle primitive = LiPrimitiveCreatePolygon(4, 2, data);
    if (!primitive)
        return 0;
    SetSwitches(primitive, f);
    LiPrimitiveSetSidedness(primitive, 1);  // seen from either side
    return world.AddPrimitive(primitive, material, 1);
}

int16_t BuildPrimitive(RenderWorld& world, EntData* entity, LiHandle material, const RenderPrimitiveFlags& f) {
    switch (entity->Header.typeCode) {
    case QEN_PICTURE: return AddPicture(world, entity, f);
    case QEN_SOLID: {
        auto* solid = static_cast<SolidClass*>(entity);
        const int16_t subtype = entity->IsSubType(255);
        if (subtype >= 100 && subtype <= 102) {
            Pt3D centre;
            double radius = 0;
            if (SphereClass::GetCenterAndRadius(solid, &centre, &radius))
                return world.AddSphere(centre, radius, material, f);
        } else if (subtype >= 150 && subtype <= 152) {
            return world.AddTorus(TorusClass::GetCenter(solid), TorusClass::GetAxis(solid),
                                  TorusClass::GetMajorRadius(solid), TorusClass::GetMinorRadius(solid), material, f);
        }
        return AddFacets(world, entity, material, f);
    }
    case QEN_MESH:
    case QEN_ASURFACE: return AddFacets(world, entity, material, f);
    default: return AddCurve(world, entity, material, f);
    }
}

bool HasDecals(EntData* entity) {
    EntData* child = nullptr;
    for (int32_t n = 1; LinkMgr::GetChild(entity->Links, LINK_RENDER_DECAL, n, &child); ++n)
        if (child && child->IsType(QEN_DECAL) && child->IsDisplayable())
            return true;
    return false;
}

void RestoreOwnColour(qenRenderMaterial* material) {
    const LiHandle lw = material->GetMaterialHandle();
    const LiHandle own = material->GetColorHandle();
    if (lw && own && LiMaterialGetShader(lw, kShaderClassCodeBase + kShaderClassColor) != own)
        material->ApplyColourShader(nullptr);
}

// The primitive switches of an entity from the render properties it renders with (casting,
// receiving, two-sided without any); curves of a model in wireframe take the wireframe
// settings' shadow switches.
RenderPrimitiveFlags Switches(const qenRenderProps* props, bool curveLike) {
    RenderPrimitiveFlags f;
    if (props) {
        f.castShadows = props->shadowCast;
        f.receiveShadows = props->shadowReceive;
        f.twoSided = props->doubleSided ? 1 : 0;
        f.backdrop = props->backdrop;
    }
    const WireframeSettings* wire = curveLike ? LineSettings() : nullptr;
    if (wire) {
        f.castShadows = wire->shadow_cast;
        f.receiveShadows = wire->shadow_receive;
    }
    return f;
}

// Steps 2 to 9 of a conversion for one entity; props are the render properties it renders with.
int16_t ConvertOne(RenderWorld& world, EntData* entity, LiHandle given, qenRenderProps* props) {
    qenRenderMaterial* own = props ? props->GetMaterial() : nullptr;
    if (!Converted(entity->Header.typeCode))
        return 1;  // not rendered: nothing added, nothing failed
    const bool curveLike = RENDER_EntityClass(entity) == 1;
    RGB8 colour;
    entity->GetEffectivePen(&colour);
    // The wireframe settings' common line colour stands for the curve's pen and its own
    // material: the curve wears the default material in that colour, taken as it is (a
    // black chosen there is meant black).
    const WireframeSettings* wire = curveLike ? LineSettings() : nullptr;
    const bool commonColour = wire && wire->use_common_line_colour;
    qenRenderMaterial* material = nullptr;
    LiHandle handle = 0;
    if (world.useMaterials && given) {
        handle = given;
    } else if (commonColour) {
        const RGB8 line = wire->GetLineColour();
        material = RENDER_DefaultMaterial(line);
        if (material && material->UsesEntityColour())
            material->SetEntityColour(line, 0);
        handle = material ? material->GetMaterialHandle() : BuiltInDefault(line);
    } else {
        // An entity that carries decals gets a material of its own for good: the shared
        // default material would carry its decals onto every other entity wearing it.
        if (world.useMaterials && !own && HasDecals(entity) && RENU_AssignDefaultMaterial(entity, nullptr))
            own = RENDER_EntityMaterial(entity);
        material = world.useMaterials && own ? own : RENDER_DefaultMaterial(colour);
        if (material) {
            if (material->UsesEntityColour())
                material->SetEntityColour(RenderColour(colour), 0);
            if (material == own) {
                // Decals left over from an earlier render come off first, so that a removed
                // decal is gone and the rest stack afresh on the material's own colour.
                RestoreOwnColour(material);
                RENU_ApplyDecals(entity, material);
            }
            handle = material->GetMaterialHandle();
        } else {
            handle = BuiltInDefault(RenderColour(colour));
        }
    }
    // The switches come with the material of the properties: a given material or the default
    // one (materials left out of the render) brings the defaults.
    const RenderPrimitiveFlags f = Switches(world.useMaterials && !given ? props : nullptr, curveLike);
    LwPrimitive** slot = Slot(entity);
    LiHandle held = slot ? LwRenderPrimitive_Handle(*slot) : 0;
    const size_t before = world.Primitives().size();
    int16_t ok = 0;
    if (held) {
        ok = world.AddPrimitive(held, handle, curveLike ? 0 : 1);
        if (ok) {
            if (curveLike)
                SetLineWeight(held, entity);
            SetSwitches(held, f);
        } else {
            // A primitive the renderer no longer knows (it was started again): built anew.
            LwPrimitive_Release(slot);
            held = 0;
        }
    }
    if (!held)
        ok = BuildPrimitive(world, entity, handle, f);
    // A picture wears its own image, whatever material its properties name.
    if (ok && material && world.Primitives().size() > before && !entity->IsType(QEN_PICTURE))
        material->ApplyToPrimitive(world.Primitives().back());  // with its texture space
    if (ok && slot && !held && world.Primitives().size() == before + 1) {
        LwPrimitive_Release(slot);
        *slot = new LwRenderPrimitive(world.Primitives().back());
    }
    return ok;
}

}  // namespace

void RENDER_CollectEntities(const RenderFilter& filter, std::vector<EntData*>& list) {
    list.clear();
    for (EntListElement* e = EntListClass::GetFirst(DocEntities()); e; e = e->GetNext()) {
        EntData* entity = e->GetEnt();
        if (entity && !entity->IsDeleted(1) && RENDER_IsEntityRenderable(entity, filter))
            list.push_back(entity);
    }
}

int16_t RENDER_IsAnalyticSolid(EntData* entity) {
    if (!entity || !entity->IsType(QEN_SOLID))
        return 0;
    const int16_t s = entity->IsSubType(255);
    return (s >= 100 && s <= 102) || (s >= 150 && s <= 152) ? 1 : 0;
}

int16_t RENDER_AddObject(RenderWorld& world, EntData* entity, LiHandle material) {
    if (!entity)
        return 0;
    if (entity->IsType(QEN_TEXT)) {
        auto* text = static_cast<TextClass*>(entity);
        if (text->GetFontId() == 32000)
            return 1;  // the stroke font has no outlines: nothing to render
        qenList curves;
        text->BuildOutlineCurves(&curves, nullptr);
        int16_t ok = 1;
        for (int32_t i = 0; i < curves.GetCount(); ++i) {
            auto* curve = static_cast<EntData*>(curves.GetItem(i));
            if (!RENDER_ConvertEntity(world, curve, material))
                ok = 0;
            delete curve;  // the primitive stays in the world's lists
        }
        return ok;
    }
    return RENDER_ConvertEntity(world, entity, material);
}

int16_t RENDER_ConvertEntity(RenderWorld& world, EntData* entity, LiHandle material) {
    if (!entity)
        return 0;
    if (!entity->IsType(QEN_GROUP))
        return ConvertOne(world, entity, material, RENU_FindRenderProps(entity));
    qenList members, owners;
    if (!GroupClass::CollectMembers(entity, &members, 1, &owners))
        return 0;
    qenRenderProps* outer = RENU_FindRenderProps(entity);
    int16_t result = 1;
    for (int32_t i = 0; i < members.GetCount(); ++i) {
        auto* member = static_cast<EntData*>(members.GetItem(i));
        if (!member || member->IsDeleted(1))
            continue;
        // A member wears the material of the group that holds it, else the outer group's;
        // its own is not asked.
        qenRenderProps* own =
            i < owners.GetCount() ? RENU_FindRenderProps(static_cast<EntData*>(owners.GetItem(i))) : nullptr;
        result = ConvertOne(world, member, material, own && own->GetMaterial() ? own : outer);
    }
    return result;
}

qenRenderMaterial* RENDER_EntityMaterial(EntData* entity) {
    qenRenderMaterial* material = nullptr;
    if (!entity || !RENU_GetEntityMaterial(entity, nullptr, &material))
        return nullptr;
    return material;
}

qenRenderMaterial* RENDER_DefaultMaterial(const RGB8& entityColour) {
    DefaultMaterials& d = Defaults();
    if (!d.read) {
        d.read = true;
        d.path = RENU_DefaultMaterialFile();
        const std::string& path = d.path;
        qenMaterialSpec spec(path.empty() ? nullptr : path.c_str());
        if (!path.empty() && spec.IsValid()) {
            d.file = new qenRenderMaterial(spec);
            if (!d.file->GetMaterialHandle()) {
                delete d.file;
                d.file = nullptr;
            }
        }
        if (!d.file)
            LOGGER_Error("The default material could not be read; entities without a material render in "
                         "plain plastic",
                         __FILE__, __LINE__);
    }
    if (!d.file)
        return nullptr;
    if (!d.file->UsesEntityColour())
        return d.file;
    const RGB8 c = RenderColour(entityColour);
    qenRenderMaterial*& m = d.byColour[ColourKey(c)];
    if (!m) {
        m = new qenRenderMaterial(*d.file);
        m->SetEntityColour(c, 0);
    }
    return m;
}

void RENDER_RefreshDefaultMaterial() {
    DefaultMaterials& d = Defaults();
    if (!d.read || RENU_DefaultMaterialFile() == d.path)
        return;
    // Primitives that wear the old materials keep them alive until they are given others.
    for (auto& [key, m] : d.byColour)
        delete m;
    delete d.file;
    d.byColour.clear();
    d.file = nullptr;
    d.read = false;
}

LiHandle RENDER_EntityPrimitive(EntData* entity) {
    LwPrimitive** slot = entity ? Slot(entity) : nullptr;
    return slot ? LwRenderPrimitive_Handle(*slot) : 0;
}

int32_t RENDER_DroppedFacetCount() { return g_droppedFacets; }
