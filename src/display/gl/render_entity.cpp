// Shaded drawing of solids, kernel surfaces and meshes: display arrays, face-by-face facets,
// analysis overlays, entity colours, the depth nudge and facet preparation.
#include "display/gl/render_entity.h"

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/log.h"
#include "base/memory.h"
#include "base/run_state.h"
#include "base/win_memory.h"
#include "display/analysis/analysis_dialogs.h"
#include "display/render_options.h"
#include "display/gl/sys_gl.h"
#include "display/gl/sys_gl_internal.h"
#include "document/document.h"
#include "document/ent_data_draw.h"
#include "document/ent_list.h"
#include "document/flag_data.h"
#include "document/layer_class.h"
#include "drafting/pict_class.h"
#include "facets/facet_cache.h"
#include "model/mesh_class.h"
#include "model/gei_face_queries.h"
#include "model/mesh_arrays.h"
#include "platform/plat/gl_context.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/win2d.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "views/view_class.h"
#include "views/view_record.h"

namespace {

bool FrameOpen() { return gAppContext && gAppContext->glFrameOpen != 0; }

bool DrawsNothing(int16_t mode) {
    return mode == 1 || mode == 7 || mode == 8 || mode == 12 || mode == 16;
}

SolidClass* AsSolid(EntData* e) {
    return e && e->IsType(0) == QEN_SOLID ? dynamic_cast<SolidClass*>(e) : nullptr;
}
ASurfClass* AsSurface(EntData* e) {
    return e && e->IsType(0) == QEN_ASURFACE ? dynamic_cast<ASurfClass*>(e) : nullptr;
}
MeshClass* AsMesh(EntData* e) {
    return e && e->IsType(0) == QEN_MESH ? dynamic_cast<MeshClass*>(e) : nullptr;
}

FaceListClass* FaceListOf(EntData* e) {
    if (SolidClass* s = AsSolid(e))
        return s->FaceList;
    if (ASurfClass* s = AsSurface(e))
        return s->FaceList;
    return nullptr;
}

MeshBuffers* OverlaysOf(EntData* e) {
    if (SolidClass* s = AsSolid(e))
        return &s->MeshBufs;
    if (ASurfClass* s = AsSurface(e))
        return &s->MeshBufs;
    return nullptr;
}

bool HasFaces(const FaceListClass* list) { return list && list->GetFaceCount() > 0; }

// A solid or surface without facets is faceted, its faceting-for-display byte set meanwhile.
void EnsureFacets(EntData* e) {
    if (SolidClass* s = AsSolid(e)) {
        if (HasFaces(s->FaceList))
            return;
        s->FacetingForDisplay = 1;
        GetMeshArrays(s, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 2);
        s->FacetingForDisplay = 0;
    } else if (ASurfClass* s = AsSurface(e)) {
        if (HasFaces(s->FaceList))
            return;
        s->FacetingForDisplay = 1;
        s->Facet();
        s->FacetingForDisplay = 0;
    }
}

bool Tiny(const DPt3D& n) {
    return std::fabs(n.x) < 1e-6f && std::fabs(n.y) < 1e-6f && std::fabs(n.z) < 1e-6f;
}

template <class Facet>
bool FacetOk(const Facet& f, int32_t vertexCount, int32_t normalCount) {
    const int32_t corners = FacetCorners(f);
    for (int32_t c = 0; c < corners; ++c)
        if (f.vertex[c] < 0 || f.vertex[c] >= vertexCount || f.Normal(c) < 0 ||
            f.Normal(c) >= normalCount)
            return false;
    return true;
}

void LogBadFacetOnce() {
    static std::atomic<bool> logged{false};
    if (logged.exchange(true))
        return;
    LOGGER_Error("A facet refers to a vertex or normal that does not exist; it is not drawn.",
                 __FILE__, __LINE__);
}

// The indexed display arrays in the making: every distinct pair of a vertex and a normal index
// of one facet array becomes one display vertex; a quad (a, b, c, d) gives the triangles
// (a, b, c) and (c, d, a); a zero corner normal is repaired in the source as (0, 0, 1).
struct IndexedBuilder {
    std::vector<float> positions, normals;
    std::vector<uint32_t> indices;
    std::vector<int32_t> slot, slotNormal;  // by vertex index: display vertex, its normal index
    std::unordered_map<uint64_t, uint32_t> others;  // further normals of one vertex

    // Facets: a mesh's MeshFace array or a cache face's FacetView.
    template <class Facets>
    void Add(const Facets& facets, int32_t facetCount, const DPt3D* vertices,
             int32_t vertexCount, DPt3D* normals, int32_t normalCount) {
        slot.assign(static_cast<size_t>(vertexCount), -1);
        slotNormal.assign(static_cast<size_t>(vertexCount), -1);
        others.clear();
        auto corner = [&](const auto& f, int c) {
            const int32_t v = f.vertex[c], n = f.Normal(c);
            uint32_t index = 0;
            if (slot[v] >= 0 && slotNormal[v] == n) {
                index = static_cast<uint32_t>(slot[v]);
            } else {
                const uint64_t key = (static_cast<uint64_t>(v) << 32) | static_cast<uint32_t>(n);
                if (slot[v] >= 0) {
                    auto it = others.find(key);
                    if (it != others.end()) {
                        indices.push_back(it->second);
                        return;
                    }
                }
                DPt3D& normal = normals[n];
                if (Tiny(normal))
                    normal = DPt3D(0, 0, 1);
                const DPt3D& p = vertices[v];
                index = static_cast<uint32_t>(this->positions.size() / 3);
                this->positions.insert(this->positions.end(), {p.x, p.y, p.z});
                this->normals.insert(this->normals.end(), {normal.x, normal.y, normal.z});
                if (slot[v] < 0) {
                    slot[v] = static_cast<int32_t>(index);
                    slotNormal[v] = n;
                } else {
                    others.emplace(key, index);
                }
            }
            indices.push_back(index);
        };
        for (int32_t i = 0; i < facetCount; ++i) {
            const auto& f = facets[i];
            if (!FacetOk(f, vertexCount, normalCount)) {
                LogBadFacetOnce();
                continue;
            }
            corner(f, 0);
            corner(f, 1);
            corner(f, 2);
            if (FacetCorners(f) == 4) {
                corner(f, 2);
                corner(f, 3);
                corner(f, 0);
            }
        }
    }
};

template <class Facets>
int32_t TriangleCount(const Facets& facets, int32_t n) {
    int32_t t = 0;
    for (int32_t i = 0; i < n; ++i)
        t += FacetCorners(facets[i]) - 2;
    return t;
}

// The indexed arrays of the entity's facets (a mesh's or a face list's) in the builder; false
// when there are none to draw. Reads the entity's facets only (and repairs their zero normals
// in place), so that several entities' arrays may be made at once.
bool MakeDisplayArrays(EntData* e, IndexedBuilder& built) {
    int64_t triangles = 0;
    MeshClass* mesh = AsMesh(e);
    FaceListClass* list = FaceListOf(e);
    if (mesh) {
        if (!mesh->Faces || !mesh->Vertices || !mesh->Normals || mesh->FaceCount <= 0)
            return false;
        triangles = TriangleCount(mesh->Faces, mesh->FaceCount);
    } else {
        if (!HasFaces(list))
            return false;
        for (int32_t i = 0; i < list->GetFaceCount(); ++i)
            if (list->GetFacetsAt(i))
                triangles += TriangleCount(list->GetFacetsAt(i), list->GetFacetCountAt(i));
    }
    if (triangles <= 0 || triangles * 3 > INT32_MAX)
        return false;
    built.indices.reserve(static_cast<size_t>(triangles) * 3);
    if (mesh) {
        built.Add(mesh->Faces, mesh->FaceCount, mesh->Vertices, mesh->VertexCount, mesh->Normals,
                  mesh->NormalCount);
    } else {
        for (int32_t i = 0; i < list->GetFaceCount(); ++i)
            if (list->GetFacetsAt(i) && list->GetVerticesAt(i) && list->GetNormalsAt(i))
                list->GetFacetsAt(i).Visit([&](const auto& typed) {
                    built.Add(typed, list->GetFacetCountAt(i), list->GetVerticesAt(i),
                              list->GetVertexCountAt(i), list->GetNormalsAt(i),
                              list->GetNormalCountAt(i));
                });
    }
    return !built.indices.empty();
}

// The builder's arrays become the display's, with a new serial; false when memory ran out.
bool InstallDisplayArrays(DisplayArrays* d, const IndexedBuilder& built) {
    return d->Adopt(built.positions, built.normals, built.indices);
}

// Fewer entities than this have their arrays made one after the other.
constexpr size_t kParallelArraysMin = 4;
// Entities whose arrays are made at once before they are handed over (bounds the memory the
// builders hold at one time).
constexpr size_t kArraysChunk = 256;

// The display arrays of the entities (none built yet), several made at a time, each chunk
// installed in list order as one after the other would: the same arrays and serials.
void BuildDisplayArraysOf(const std::vector<EntData*>& entities) {
    if (entities.size() < kParallelArraysMin) {
        for (EntData* e : entities)
            RENDER_BuildDisplayArrays(e);
        return;
    }
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 16);
    for (size_t from = 0; from < entities.size(); from += kArraysChunk) {
        const size_t count = std::min(kArraysChunk, entities.size() - from);
        std::vector<IndexedBuilder> built(count);
        std::vector<char> made(count, 0);
        std::atomic<size_t> next{0};
        const auto work = [&] {
            for (size_t i = next++; i < count; i = next++) {
                try {
                    made[i] = MakeDisplayArrays(entities[from + i], built[i]) ? 1 : 0;
                } catch (const std::exception&) {
                    built[i] = IndexedBuilder();  // out of memory: made when drawn
                }
            }
        };
        std::vector<std::thread> pool;
        try {
            for (size_t t = 1; t < std::min(threads, count); ++t)
                pool.emplace_back(work);
        } catch (const std::exception&) {
            // fewer threads than asked for: the caller's own and those started do it all
        }
        work();
        for (std::thread& t : pool)
            t.join();
        for (size_t i = 0; i < count; ++i) {
            DisplayArrays* d = RENDER_GetDisplayArrays(entities[from + i]);
            if (made[i] && d && !d->Built())
                InstallDisplayArrays(d, built[i]);
            built[i] = IndexedBuilder();
        }
    }
}

void FlipNormalsToViewer(DisplayArrays* d) {
    Pt3D dir = SYS_GetViewDirection();
    const double len = dir.Length();
    if (len <= 0.0)
        return;
    dir = dir / len;
    for (int32_t i = 0; i < d->vertexCount; ++i) {
        float* n = d->normals + 3 * static_cast<size_t>(i);
        if (n[0] * dir.x + n[1] * dir.y + n[2] * dir.z > 0.0) {
            n[0] = -n[0];
            n[1] = -n[1];
            n[2] = -n[2];
        }
    }
}

int16_t CullWord() { return gAppContext ? gAppContext->noClipPlanes : 0; }

// Before a still frame's first upload of a solid's build: the builds of every shown solid
// with facets that OpenGL does not hold yet (their arrays made first) are made ready several
// at a time, so that a frame of many solids after an open hands them over one by one.
void PrepareShownBuilds() {
    std::vector<SYS_TriangleBuild> builds;
    int64_t freePhysical = 0;
    Win_GetFreeMemory(&freePhysical);
    const bool mayBuild = (freePhysical >> 20) > RENDER_ARRAY_MIN_FREE_MB;
    LayerClass* layers = DocLayers();
    std::vector<EntData*> shown, unbuilt;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        SolidClass* s = AsSolid(e);
        if (!s || s->FeatureState == SOLID_FEATURE_SUPPRESSED || !RENDER_EntityShown(e, layers) ||
            !HasFaces(s->FaceList))
            continue;
        DisplayArrays* d = RENDER_GetDisplayArrays(e);
        if (!d)
            continue;
        shown.push_back(e);
        if (!d->Built() && mayBuild)
            unbuilt.push_back(e);
    }
    BuildDisplayArraysOf(unbuilt);
    for (EntData* e : shown) {
        DisplayArrays* d = RENDER_GetDisplayArrays(e);
        if (!d->Built())
            continue;
        if (!d->HasCopies() || SYS_KeepsTriangles(d->serial))
            continue;
        builds.push_back({d->serial, d->vertexCount, d->positions, d->normals, d->indexCount,
                          d->indices});
    }
    SYS_PrepareTriangleBuilds(builds);
}

int32_t DrawArrays(EntData* e, int16_t mode) {
    const int16_t normalMode = RENDER_GetNormalMode(e);
    RENDER_SetEntityColor(mode, e);
    EnsureFacets(e);
    DisplayArrays* d = RENDER_GetDisplayArrays(e);
    if (d)
        d->coarseShown = 0;  // set again below when the coarse arrays are drawn
    if (!d || (!d->Built() && !RENDER_BuildDisplayArrays(e)))
        return -1;  // nothing built: the caller draws face by face
    const int16_t cull = AsSolid(e) ? CullWord() : 0;
    // Normals turned towards the viewer change with the view: those arrays are drawn as they
    // are each time, not kept in buffers.
    const bool flip = !AsSolid(e) && normalMode == 3;
    // A build kept only in buffers is drawn from them; where they are gone (the contexts were
    // lost) or the arrays are drawn as they are, the arrays are made again from the facets.
    if (!d->HasCopies() && (flip || !SYS_KeepsTriangles(d->serial)) &&
        !RENDER_EnsureDisplayCopies(e))
        return -1;
    if (flip)
        FlipNormalsToViewer(d);
    // While the view moves, a solid is drawn from its coarser triangles.
    if (!flip)
        d = RENDER_MotionArrays(e, d);
    if (!flip && AsSolid(e) && d->HasCopies() && SYS_TriangleBuildsDue() &&
        !SYS_KeepsTriangles(d->serial))
        PrepareShownBuilds();
    SYS_DrawIndexedTriangles(flip ? 0 : d->serial, d->vertexCount, d->positions, d->normals,
                             d->indexCount, d->indices, cull, &d->uploaded);
    // Once OpenGL holds a build, fine or coarse, its buffers are the one copy kept.
    if (!flip && d->uploaded && d->HasCopies() && SYS_KeepsTriangles(d->serial))
        d->DropCopies();
    return d->indexCount / 3;
}

int32_t DrawFacetsOfEntity(EntData* e, int16_t mode) {
    if (MeshClass* m = AsMesh(e)) {
        const int16_t normalMode = gRenderOptions && gRenderOptions->FlipNormals ? 3 : 2;
        RENDER_SetEntityColor(mode, e);
        // Per-vertex colours are shown unlit in their own colours.
        if (m->Colors)
            SYS_DrawFacets(m->Faces, m->FaceCount, m->Vertices, m->VertexCount, m->Normals,
                           normalMode, m->NormalCount, DRAW_KIND_VERTEX_COLOURS, m->Colors, 0);
        else
            SYS_DrawFacets(m->Faces, m->FaceCount, m->Vertices, m->VertexCount, m->Normals,
                           normalMode, m->NormalCount, mode, nullptr, 0);
        return m->FaceCount;
    }
    EnsureFacets(e);
    FaceListClass* list = FaceListOf(e);
    if (!HasFaces(list))
        return 0;
    const int16_t cull = AsSolid(e) ? CullWord() : 0;
    int32_t drawn = 0;
    for (int32_t i = 0; i < list->GetFaceCount(); ++i) {
        const int16_t normalMode = RENDER_GetNormalMode(e);
        RENDER_SetEntityColor(mode, e);
        SYS_DrawFacets(list->GetFacetsAt(i), list->GetFacetCountAt(i), list->GetVerticesAt(i),
                       list->GetVertexCountAt(i), list->GetNormalsAt(i), normalMode,
                       list->GetNormalCountAt(i), mode, nullptr, cull);
        drawn += list->GetFacetCountAt(i);
    }
    return drawn;
}

// The second texture unit's selector, looked up once (none where OpenGL has one unit only).
using ActiveTextureFn = void (*)(GLenum);
ActiveTextureFn ActiveTexture() {
    static const auto fn =
        reinterpret_cast<ActiveTextureFn>(plat::GlContext::ProcAddress("glActiveTexture"));
    return fn;
}

// Whether the environment layer now drawn multiplies its map with the object's colour (a
// second texture unit holds the product).
bool gEnvironmentModulated = false;

void BindEnvironment() {
    PictClass* t = gCurrentAnalysisSettings ? gCurrentAnalysisSettings->envMap.Texture() : nullptr;
    if (!t || !t->BindTexture())
        return;
    const bool modulate = gCurrentAnalysisSettings->envMap.UseObjectColor != 0 && ActiveTexture();
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    // The map's colours over the shaded colour by the layer's alpha, as the decal mode lays a
    // texel over it by the texel's alpha; the alpha comes with each drawing, so the one
    // texture serves every percent. With the object's colour the map is multiplied with the
    // shaded colour first: the first unit lays the map over white by the layer's alpha, the
    // second multiplies that with the shaded colour.
    const GLfloat alpha = RENDER_GetTextureAlpha() / 255.0f;
    const GLfloat layer[4] = {modulate ? 1.0f : 0.0f, modulate ? 1.0f : 0.0f,
                              modulate ? 1.0f : 0.0f, alpha};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, layer);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, modulate ? GL_CONSTANT : GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_CONSTANT);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    gEnvironmentModulated = false;
    if (!modulate)
        return;
    // The second unit samples the same texture (a unit combines only with a texture bound)
    // but takes only what the first made and the shaded colour.
    ActiveTexture()(GL_TEXTURE1);
    if (t->BindTexture()) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PREVIOUS);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PREVIOUS);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        gEnvironmentModulated = true;
    }
    ActiveTexture()(GL_TEXTURE0);
}

void UnbindEnvironment() {
    if (gEnvironmentModulated) {
        ActiveTexture()(GL_TEXTURE1);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        ActiveTexture()(GL_TEXTURE0);
        gEnvironmentModulated = false;
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_2D);
}

}  // namespace

int16_t RENDER_GetNormalMode(EntData* e) {
    if (AsSolid(e))
        return 2;
    return gRenderOptions && gRenderOptions->FlipNormals ? 3 : 2;
}

DisplayArrays* RENDER_GetDisplayArrays(EntData* e) {
    if (SolidClass* s = AsSolid(e))
        return &s->Display;
    if (ASurfClass* s = AsSurface(e))
        return &s->Display;
    if (MeshClass* m = AsMesh(e))
        return &m->Display;
    return nullptr;
}

bool RENDER_BuildDisplayArrays(EntData* e) {
    DisplayArrays* d = RENDER_GetDisplayArrays(e);
    if (!d)
        return false;
    if (d->Built())
        return true;
    IndexedBuilder built;
    return MakeDisplayArrays(e, built) && InstallDisplayArrays(d, built);
}

bool RENDER_EnsureDisplayCopies(EntData* e) {
    DisplayArrays* d = RENDER_GetDisplayArrays(e);
    if (!d)
        return false;
    if (d->Built() && d->HasCopies())
        return true;
    d->Free();
    return RENDER_BuildDisplayArrays(e);
}

bool RENDER_EntityColor(int16_t mode, EntData* e, RGB8* out) {
    if (!e || !out)
        return false;
    if (mode == 9)
        return false;
    qenColorPrefsGroup* prefs = gPrefsStore ? gPrefsStore->ColorGroup() : nullptr;
    if (mode == 7) {
        *out = prefs ? *prefs->GetBackground() : RGB8(255, 255, 255);
        return true;
    }
    RGB8 c;
    LayerClass* layers = DocLayers();
    const int16_t layer = e->GetLayer();
    dsLineFont pen;
    if (!DisplayColourOverride(e, &c) && layers && layer > 0 &&
        layers->UsesLayerPen(static_cast<uint16_t>(layer)) &&
        layers->CopyItemPen(static_cast<uint16_t>(layer), &pen))
        c = pen.color;
    else
        e->GetEffectivePen(&c);
    if (e->IsHighlighted(255)) {
        c.red /= 2;
        c.green /= 2;
        c.blue /= 2;
    }
    if (c.red == 0 && c.green == 0 && c.blue == 0)
        c = RGB8(120, 120, 120);
    else if (c.red == 255 && c.green == 255 && c.blue == 255)
        c = RGB8(150, 150, 150);
    *out = c;
    return true;
}

void RENDER_SetEntityColor(int16_t mode, EntData* e) {
    RGB8 c;
    if (RENDER_EntityColor(mode, e, &c))
        W2D_SetColor(&c);
}

int32_t RENDER_DrawEntity(EntData* e, int16_t mode) {
    if (mode == 16 || !e || !FrameOpen() || DrawsNothing(mode))
        return 0;
    if (!AsSolid(e) && !AsSurface(e) && !AsMesh(e))
        return 0;
    SYS_SetLightingForMode(mode);
    W2D_PushColor(nullptr);
    DisplayArrays* d = RENDER_GetDisplayArrays(e);
    // The free memory decides only whether arrays not built yet are made.
    auto enoughMemory = [] {
        int64_t freePhysical = 0;
        Win_GetFreeMemory(&freePhysical);
        return (freePhysical >> 20) > RENDER_ARRAY_MIN_FREE_MB;
    };
    int32_t drawn = -1;
    if (d->Built() || enoughMemory())
        drawn = DrawArrays(e, mode);
    // Arrays that could not be built: drawn face by face.
    if (drawn < 0)
        drawn = DrawFacetsOfEntity(e, mode);
    W2D_PopColor();
    return drawn;
}

void RENDER_LayerAlphas(const double* w, double* a, int32_t n) {
    if (n < 1 || !w || !a) {
        LOGGER_Assert("error size!", __FILE__, __LINE__);
        return;
    }
    double sum = 0.0;
    bool any = false;
    for (int32_t i = 0; i < n; ++i) {
        if (w[i] > 0.0) {
            a[i] = -1.0;
            sum += w[i];
            any = true;
        } else {
            a[i] = 0.0;
        }
    }
    if (!any)
        return;
    const double divisor = sum > 1.0 ? sum : 1.0;
    for (int32_t i = n - 1; i >= 0; --i) {
        if (a[i] != -1.0)
            continue;
        const double share = w[i] / divisor;
        double left = 1.0;
        for (int32_t j = i + 1; j < n; ++j) {
            if (a[j] == -1.0)
                LOGGER_Assert("error r1!", __FILE__, __LINE__);
            left *= 1.0 - a[j];
        }
        a[i] = left > 0.0 ? share / left : 0.0;
    }
}

int32_t RENDER_DrawShadedEntity(EntData* e, int16_t kind) {
    MeshBuffers* o = OverlaysOf(e);
    if (!o || !SYS_GLReady())
        return 0;
    // A plot switched on without its colours gets them now, for this entity alone.
    if ((o->enabled[MESHBUF_CURVATURE] && !o->arrays[MESHBUF_CURVATURE]) ||
        (o->enabled[MESHBUF_DRAFT] && !o->arrays[MESHBUF_DRAFT])) {
        EntListClass alone;
        alone.Add(e);
        if (o->enabled[MESHBUF_CURVATURE] && !o->arrays[MESHBUF_CURVATURE]) {
            qenCrvPlotSettingsDlgC plot(&alone, 0, kPlotDialogFlags);
            plot.TimerTick(0);
        }
        if (o->enabled[MESHBUF_DRAFT] && !o->arrays[MESHBUF_DRAFT]) {
            qenDraftAnglePlotSettingsDlgC plot(&alone, 0, kPlotDialogFlags);
            plot.TimerTick(0);
        }
    }
    MeshFace* facets = nullptr;
    DPt3D *vertices = nullptr, *normals = nullptr;
    int32_t vertexCount = 0, facetCount = 0, normalCount = 0;
    GetMeshArrays(e, &facets, &vertexCount, &facetCount, &normalCount, &vertices, &normals, 2);
    if (facetCount <= 0)
        return 0;
    int16_t normalMode = gRenderOptions && gRenderOptions->FlipNormals ? 3 : 2;
    int16_t cull = 0;
    if (AsSolid(e)) {
        normalMode = 1;
        cull = CullWord();
    }
    RENDER_SetEntityColor(kind, e);
    const SYS_KeptState kept(SYS_KeptState::kDepth | SYS_KeptState::kColour);
    glDepthFunc(GL_LEQUAL);
    glPolygonOffset(-1.0f, 0.0f);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Both alphas are the process's own: they go back as they were for whatever draws next.
    const uint8_t savedAlpha = SYS_GetCurrentAlpha();
    const uint8_t savedTextureAlpha = RENDER_GetTextureAlpha();
    const double weights[3] = {
        o->enabled[MESHBUF_ENVIRONMENT] ? o->percent[MESHBUF_ENVIRONMENT] / 100.0 : 0.0,
        o->enabled[MESHBUF_CURVATURE] ? o->percent[MESHBUF_CURVATURE] / 100.0 : 0.0,
        o->enabled[MESHBUF_DRAFT] ? o->percent[MESHBUF_DRAFT] / 100.0 : 0.0};
    double alphas[3] = {0, 0, 0};
    RENDER_LayerAlphas(weights, alphas, 3);
    RENDER_SetTextureAlpha(static_cast<uint8_t>(alphas[0] * 255.0));
    if (o->enabled[MESHBUF_ENVIRONMENT]) {
        BindEnvironment();
        SYS_DrawFacets(facets, facetCount, vertices, vertexCount, normals, normalMode,
                       normalCount, kind, nullptr, cull);
        UnbindEnvironment();
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    const auto* curvature = static_cast<const uint8_t*>(o->arrays[MESHBUF_CURVATURE]);
    const auto* draft = static_cast<const uint8_t*>(o->arrays[MESHBUF_DRAFT]);
    // The colour arrays hold one colour a vertex of the arrays they were made for.
    const bool sized = o->value == vertexCount;
    SYS_SetCurrentAlpha(static_cast<uint8_t>(alphas[1] * 255.0));
    if (o->enabled[MESHBUF_CURVATURE] && curvature && sized)
        SYS_DrawFacets(facets, facetCount, vertices, vertexCount, normals, normalMode,
                       normalCount, kind, curvature, cull);
    SYS_SetCurrentAlpha(static_cast<uint8_t>(alphas[2] * 255.0));
    if (o->enabled[MESHBUF_DRAFT] && draft && sized)
        SYS_DrawFacets(facets, facetCount, vertices, vertexCount, normals, normalMode,
                       normalCount, kind, draft, cull);
    glDisable(GL_POLYGON_OFFSET_FILL);
    SYS_SetCurrentAlpha(savedAlpha);
    RENDER_SetTextureAlpha(savedTextureAlpha);
    return facetCount;
}

void RENDER_SetTextureAlpha(uint8_t alpha) { sysgl::TextureAlphaRef() = alpha; }
uint8_t RENDER_GetTextureAlpha() { return sysgl::TextureAlpha(); }

// ---- draw modes ------------------------------------------------------------------------------------

int16_t IsShadedMode(int16_t mode) {
    return (mode >= 2 && mode <= 6) || (mode >= 21 && mode <= 26) ? 1 : 0;
}

int16_t DrawModeChanged() {
    return gRenderOptions && gRenderOptions->DynamicMode != gRenderOptions->StaticMode ? 1 : 0;
}

int16_t SetDrawMode(int16_t kind, int16_t mode, EntData*, int16_t apply) {
    if (kind == 4)
        kind = 2;
    else if (kind == 5)
        kind = 3;
    if (!FrameOpen())
        return 0;
    if (mode == 1 || mode == 7 || mode == 8 || mode == 12)
        return 1;
    ViewClass* view = gCurrentView;
    if (!view)
        return 1;
    Pt3D eye, ref;
    double nearDist = 0, farDist = 0;
    view->GetPerspectiveParams(&eye, &ref, &nearDist, &farDist, view->IsPerspective());
    double d = (view->viewMax.x - view->viewMin.x) * 0.0035;
    const double depth = std::fabs(farDist - nearDist);
    if (d > depth)
        d = 0.3 * depth;
    Pt3D v;
    switch (kind) {
    case 0: v = Pt3DScaleToLength(eye - ref, d); break;
    case 1: v = Pt3DScaleToLength(ref - eye, d); break;
    case 2: v = Pt3DScaleToLength(eye - ref, 1.2 * d); break;
    case 3: v = Pt3DScaleToLength(ref - eye, 1.2 * d); break;
    default: return 1;
    }
    SYS_TranslateModel(v, apply);
    if (kind == 0 || kind == 3)
        SYS_SetLightingForMode(1);
    return 1;
}

// ---- facet preparation -------------------------------------------------------------------------

bool RENDER_EntityShown(EntData* e, LayerClass* layers) {
    if (!e || e->IsDeleted(255) || !e->Header.shown)
        return false;
    const int16_t layer = e->GetLayer();
    return !(layers && layer > 0 && !layers->IsVisible(static_cast<uint16_t>(layer)));
}

int16_t FacetAllVisibleEntities() {
    EntListClass* list = DocEntities();
    LayerClass* layers = DocLayers();
    for (EntListElement* n = EntListClass::GetFirst(list); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!RENDER_EntityShown(e, layers))
            continue;
        if (SolidClass* s = AsSolid(e); s && s->FeatureState == SOLID_FEATURE_SUPPRESSED)
            continue;
        GetMeshArrays(e, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 2);
        if (gRunState.errorCode == 333) {
            gRunState.errorCode = 0;
            return 0;
        }
    }
    return 1;
}

void PrepareFaceAnalysisArrays(int32_t count, const float* vertices, EntData* e) {
    MeshBuffers* o = OverlaysOf(e);
    // Arrays made for an earlier mesh of another vertex count are made again.
    if (!o || count <= 0 ||
        (o->value == count && o->arrays[MESHBUF_CURVATURE] && o->arrays[MESHBUF_DRAFT]))
        return;
    o->Free();
    const size_t n = static_cast<size_t>(count);
    auto alloc = [](size_t bytes) {
        void* p = MemAlloc(bytes);
        if (p)
            std::memset(p, 0, bytes);
        return p;
    };
    o->arrays[MESHBUF_CURVATURE] = alloc(3 * n);
    o->arrays[MESHBUF_DRAFT] = alloc(3 * n);
    o->arrays[MESHBUF_EVALUATIONS] = alloc(16 * n);
    if (o->arrays[MESHBUF_EVALUATIONS] && vertices)
        GEI_EvalFacePoints(e, count, static_cast<double*>(o->arrays[MESHBUF_EVALUATIONS]),
                           nullptr, vertices, nullptr);
    o->value = count;
}
