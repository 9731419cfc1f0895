// Coarser triangles for the frames drawn while the view moves: a shaded solid is drawn from a
// second mesh of its body, made on a copy of its shape with a deflection of at most half a
// pixel at the view's scale, so that the moving picture keeps its outline within half a pixel
// of the still one and OpenGL gets far fewer vertices; the still frame draws the fine
// triangles as ever.
#include <cmath>
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "display/render_entity.h"
#include "display/render_options.h"
#include "display/sys_gl.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/flag_data.h"
#include "document/layer_class.h"
#include "kernel/kernel_coarse_mesh.h"
#include "model/gei_entity.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace {

bool gCoarseDrawn = false;

// Steps of the deflections coarse meshes are made with: an eighth of a binary order apart, so
// that a view zoomed by a little keeps the meshes it has.
constexpr double kStepsPerOctave = 8.0;
// A view zoomed in past its coarse meshes gets new ones this many steps finer than it needs,
// so that zooming on does not make them anew at every step.
constexpr double kZoomInSteps = 4.0;
// The coarse mesh is kept only when it has at most this share of the fine triangles.
constexpr double kMostShare = 0.7;
// The least angle between the normals of a coarse triangle's corners that is asked for
// (radians); where the fine faceting allowed more, that.
constexpr double kLeastAngle = 0.5;

SolidClass* SolidOf(EntData* e) {
    return e && e->IsType(0) == QEN_SOLID ? dynamic_cast<SolidClass*>(e) : nullptr;
}

// The deflection the body's fine triangles were made with; 0 when unknown.
double FineDeflection(EntData* e) {
    double deflection = 0.0, angle = 0.0;
    return KernelLastMeshValues(GEI_GetEntity(e), &deflection, &angle) ? deflection : 0.0;
}

// Whether coarse arrays made with `made` serve the wanted deflection: none coarser than it,
// none so much finer that a new one pays.
bool Serves(double made, double wanted) {
    return made > 0.0 && made <= wanted * (1.0 + 1e-9) && made >= wanted / 2.0;
}

// Whether the solid wants coarse arrays for the deflection that it has not tried yet. Coarse
// arrays kept only in buffers that are gone (their contexts went) are forgotten: they are made
// again.
bool Wants(EntData* e, double deflection) {
    SolidClass* s = SolidOf(e);
    if (!s)
        return false;
    DisplayArrays& d = s->Display;
    if (d.coarse && !d.coarse->HasCopies() && !SYS_KeepsTriangles(d.coarse->serial)) {
        d.coarse.reset();
        d.coarseDeflection = 0.0;
    }
    if (!d.Built() || Serves(d.coarseDeflection, deflection))
        return false;
    // No coarser than the fine ones by enough to pay: nothing to make.
    return deflection > 1.5 * FineDeflection(e);
}

// Stores a coarse mesh in the fine arrays (none when it has no fewer triangles).
void Keep(DisplayArrays& d, KernelLooseMesh& mesh, double deflection) {
    d.coarse.reset();
    d.coarseDeflection = deflection;
    const size_t triangles = mesh.indices.size() / 3;
    if (triangles == 0 || mesh.positions.empty() ||
        static_cast<double>(triangles) > kMostShare * (d.indexCount / 3))
        return;
    const size_t vertexBytes = mesh.positions.size() * sizeof(float);
    const size_t indexBytes = mesh.indices.size() * sizeof(uint32_t);
    auto* pos = static_cast<float*>(MemAlloc(vertexBytes));
    auto* nor = static_cast<float*>(MemAlloc(vertexBytes));
    auto* idx = static_cast<uint32_t*>(MemAlloc(indexBytes));
    if (!pos || !nor || !idx) {
        MemFree(pos);
        MemFree(nor);
        MemFree(idx);
        return;
    }
    std::memcpy(pos, mesh.positions.data(), vertexBytes);
    std::memcpy(nor, mesh.normals.data(), vertexBytes);
    std::memcpy(idx, mesh.indices.data(), indexBytes);
    auto coarse = std::make_unique<DisplayArrays>();
    coarse->positions = pos;
    coarse->normals = nor;
    coarse->indices = idx;
    coarse->vertexCount = static_cast<int32_t>(mesh.positions.size() / 3);
    coarse->indexCount = static_cast<int32_t>(mesh.indices.size());
    coarse->serial = DisplayArrays::NewSerial();
    d.coarse = std::move(coarse);
}

// Makes the coarse arrays of the solids, several bodies at a time.
void Make(const std::vector<SolidClass*>& solids, double deflection) {
    std::vector<const BodyData*> bodies;
    bodies.reserve(solids.size());
    double angle = kLeastAngle;
    for (SolidClass* s : solids) {
        const BodyData* body = GEI_GetEntity(s);
        bodies.push_back(body);
        double fineDeflection = 0.0, fineAngle = 0.0;
        if (KernelLastMeshValues(body, &fineDeflection, &fineAngle) && fineAngle > angle)
            angle = fineAngle;
    }
    std::vector<KernelLooseMesh> meshes = KernelCoarseMeshes(bodies, deflection, angle);
    for (size_t i = 0; i < solids.size(); ++i)
        Keep(solids[i]->Display, meshes[i], deflection);
}

}  // namespace

double RENDER_MotionDeflection() {
    if (!gRenderOptions || !gRenderOptions->InMotion || !gCurrentView ||
        gCurrentView->IsPerspective() || !gCurrentView->IsValid())
        return 0.0;
    // The model length of a pixel, across and up.
    const ViewClass& v = *gCurrentView;
    const double cx = 0.5 * (v.sMinX + v.sMaxX), cy = 0.5 * (v.sMinY + v.sMaxY);
    Pt3D o, x, y;
    v.PixelToModelF(cx, cy, &o.x, &o.y, &o.z);
    v.PixelToModelF(cx + 1.0, cy, &x.x, &x.y, &x.z);
    v.PixelToModelF(cx, cy + 1.0, &y.x, &y.y, &y.z);
    const double pixel = std::max((x - o).Length(), (y - o).Length());
    if (!(pixel > 0.0) || !std::isfinite(pixel))
        return 0.0;
    // The step at or below half a pixel.
    const double steps = std::floor(kStepsPerOctave * std::log2(0.5 * pixel));
    return std::exp2(steps / kStepsPerOctave);
}

DisplayArrays* RENDER_MotionArrays(EntData* e, DisplayArrays* d) {
    SolidClass* s = SolidOf(e);
    if (!s || !d || d != &s->Display || !d->Built())
        return d;
    const double deflection = RENDER_MotionDeflection();
    if (deflection <= 0.0)
        return d;
    if (Wants(e, deflection)) {
        // The first solid of a frame that lacks them makes them for every shown solid of the
        // document that does, several at a time.
        std::vector<SolidClass*> solids{s};
        LayerClass* layers = DocLayers();
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
            EntData* other = n->GetEnt();
            SolidClass* os = SolidOf(other);
            if (os && os != s && RENDER_EntityShown(other, layers) && Wants(other, deflection))
                solids.push_back(os);
        }
        // Zooming in: a little finer than needed.
        const bool zoomingIn = d->coarseDeflection > deflection;
        Make(solids, zoomingIn ? deflection * std::exp2(-kZoomInSteps / kStepsPerOctave)
                               : deflection);
    }
    if (Serves(d->coarseDeflection, deflection) && d->coarse && d->coarse->Built()) {
        gCoarseDrawn = true;
        return d->coarse.get();
    }
    return d;
}

bool RENDER_TakeCoarseDrawn() {
    const bool drawn = gCoarseDrawn;
    gCoarseDrawn = false;
    return drawn;
}
