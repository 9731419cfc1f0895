// Coarser triangles for the frames drawn while the view moves: a shaded solid is drawn from a
// second mesh of its body, made on a copy of its shape with a deflection of at most half a
// pixel at the view's scale, so that the moving picture keeps its outline within half a pixel
// of the still one and OpenGL gets far fewer vertices; the still frame draws the fine
// triangles as ever. The coarse meshes are made ahead of need: a frame that draws a solid
// lacking one for its view notes it, and when the program is idle (the still picture is on
// screen) the shapes are copied and meshed on worker threads; a moving frame draws the solids
// whose coarse meshes are not ready yet from their fine arrays and never waits.
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/memory.h"
#include "base/qen_timer.h"
#include "display/render_entity.h"
#include "display/render_options.h"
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

// The coarse meshes being made: the job, and the solids and bodies it was made for (only
// compared with what the document holds when it is done, never followed).
struct Making {
    std::unique_ptr<KernelCoarseMeshJob> job;
    std::vector<EntData*> solids;
    std::vector<const BodyData*> bodies;
};
Making gMaking;
// The deflection a frame found solids lacking coarse meshes for (0: none noted).
double gWanted = 0.0;
// Whether the last noting came from a view zooming in past the solids' meshes.
bool gWantedZoomingIn = false;
// Looks for finished meshes and noted wants while the program is idle.
std::unique_ptr<qenTimer> gIdleTimer;
// Ticks (1/60 s) between two looks.
constexpr uint32_t kIdleTicks = 3;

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

// Whether coarse triangles for the deflection may have fewer than the body's fine ones: the
// deflection well above theirs, or their angle well below the one coarse ones are made with
// (fine triangles limited by the angle lie much closer to the surface than their deflection
// asks, so half a pixel may still need fewer of them); or the values are not known.
bool MayBeCoarser(EntData* e, double deflection) {
    double fineDeflection = 0.0, fineAngle = 0.0;
    if (!KernelLastMeshValues(GEI_GetEntity(e), &fineDeflection, &fineAngle))
        return true;  // not known (facets read with the document): a try tells
    return deflection > 1.5 * fineDeflection || 1.2 * fineAngle < kLeastAngle;
}

// Whether coarse arrays made with `made` serve the wanted deflection: none coarser than it,
// none so much finer that a new one pays.
bool Serves(double made, double wanted) {
    return made > 0.0 && made <= wanted * (1.0 + 1e-9) && made >= wanted / 2.0;
}

// Whether the solid wants coarse arrays for the deflection that it has not tried yet.
bool Wants(EntData* e, double deflection) {
    SolidClass* s = SolidOf(e);
    if (!s)
        return false;
    DisplayArrays& d = s->Display;
    if (!d.Built() || Serves(d.coarseDeflection, deflection))
        return false;
    // No coarser than the fine ones by enough to pay: nothing to make.
    return MayBeCoarser(e, deflection);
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

// Hands the finished meshes to the solids that are still shown with the very shapes that
// were copied; one deleted or changed meanwhile gets none (and is noted again when drawn).
void Deliver() {
    if (!gMaking.job || !gMaking.job->Done())
        return;
    std::unordered_map<EntData*, size_t> index;
    for (size_t i = 0; i < gMaking.solids.size(); ++i)
        index.emplace(gMaking.solids[i], i);
    if (DocEntities()) {
        LayerClass* layers = DocLayers();
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
            EntData* e = n->GetEnt();
            const auto it = index.find(e);
            if (it == index.end())
                continue;
            SolidClass* s = SolidOf(e);
            const BodyData* body = GEI_GetEntity(e);
            if (!s || !s->Display.Built() || !RENDER_EntityShown(e, layers) ||
                body != gMaking.bodies[it->second] || !gMaking.job->StillOf(it->second, body))
                continue;
            KernelLooseMesh mesh = gMaking.job->Take(it->second);
            Keep(s->Display, mesh, gMaking.job->Deflection());
        }
    }
    gMaking = Making();
}

// Copies the shapes of every shown solid lacking a coarse mesh for the deflection and starts
// meshing them in the background.
void Start(double wanted, bool zoomingIn) {
    if (!DocEntities())
        return;
    std::vector<EntData*> solids;
    std::vector<const BodyData*> bodies;
    double angle = kLeastAngle;
    LayerClass* layers = DocLayers();
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!SolidOf(e) || !RENDER_EntityShown(e, layers) || !Wants(e, wanted))
            continue;
        const BodyData* body = GEI_GetEntity(e);
        if (!body)
            continue;
        solids.push_back(e);
        bodies.push_back(body);
        double fineDeflection = 0.0, fineAngle = 0.0;
        if (KernelLastMeshValues(body, &fineDeflection, &fineAngle) && fineAngle > angle)
            angle = fineAngle;
    }
    if (solids.empty())
        return;
    // Zooming in: a little finer than needed.
    const double deflection =
        zoomingIn ? wanted * std::exp2(-kZoomInSteps / kStepsPerOctave) : wanted;
    gMaking.job = std::make_unique<KernelCoarseMeshJob>(bodies, deflection, angle);
    gMaking.solids = std::move(solids);
    gMaking.bodies = std::move(bodies);
}

void IdleTick(int32_t code) {
    if (code == kTimerFired)
        RENDER_CoarseMeshesIdle();
}

// Keeps the idle looks going while there is something to look for.
void LookWhenIdle() {
    if (!gIdleTimer) {
        gIdleTimer = std::make_unique<qenTimer>(IdleTick, kIdleTicks);
    }
    gIdleTimer->SetActive(1);
}

// The deflection coarse meshes of the current view are made with, moving or not; 0 in a
// perspective view.
double ViewDeflection() {
    if (!gCurrentView || gCurrentView->IsPerspective() || !gCurrentView->IsValid())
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

bool Moving() { return gRenderOptions && gRenderOptions->InMotion; }

}  // namespace

double RENDER_MotionDeflection() { return Moving() ? ViewDeflection() : 0.0; }

DisplayArrays* RENDER_MotionArrays(EntData* e, DisplayArrays* d) {
    SolidClass* s = SolidOf(e);
    if (!s || !d || d != &s->Display || !d->Built())
        return d;
    const double deflection = ViewDeflection();
    if (deflection <= 0.0)
        return d;
    Deliver();
    if (Wants(e, deflection)) {
        gWanted = deflection;
        gWantedZoomingIn = d->coarseDeflection > deflection;
        // A drag that finds nothing being made starts it at once; a still picture leaves it
        // to the program's idle time.
        if (Moving() && !gMaking.job) {
            Start(gWanted, gWantedZoomingIn);
            gWanted = 0.0;
        }
        LookWhenIdle();
    }
    if (!Moving())
        return d;
    if (Serves(d->coarseDeflection, deflection) && d->coarse && d->coarse->Built()) {
        gCoarseDrawn = true;
        return d->coarse.get();
    }
    return d;
}

void RENDER_CoarseMeshesIdle() {
    Deliver();
    if (!gMaking.job && gWanted > 0.0) {
        const double wanted = gWanted;
        gWanted = 0.0;
        Start(wanted, gWantedZoomingIn);
    }
    if (!gMaking.job && gWanted <= 0.0 && gIdleTimer)
        gIdleTimer->Stop();
}

bool RENDER_CoarseMeshesPending() { return gMaking.job != nullptr || gWanted > 0.0; }

void RENDER_FinishCoarseMeshes() {
    while (RENDER_CoarseMeshesPending()) {
        if (gMaking.job)
            gMaking.job->Wait();
        RENDER_CoarseMeshesIdle();
    }
}

void RENDER_StopCoarseMeshes() {
    gMaking = Making();
    gWanted = 0.0;
    if (gIdleTimer)
        gIdleTimer->Stop();
}

bool RENDER_TakeCoarseDrawn() {
    const bool drawn = gCoarseDrawn;
    gCoarseDrawn = false;
    return drawn;
}
