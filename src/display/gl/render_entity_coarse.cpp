// Coarser triangles for the frames drawn while the view moves: a shaded solid is drawn from a
// second mesh of its body, made on a copy of its shape with a deflection of at most half a
// pixel at the view's scale, so that the moving picture keeps its outline within half a pixel
// of the still one and OpenGL gets far fewer vertices; the still frame draws the fine
// triangles as ever. The coarse meshes are made when the view first moves: a moving frame that
// draws a solid lacking one for its view has the shapes of every shown solid lacking one
// copied and meshed on worker threads, and draws the solids whose coarse meshes are not ready
// yet from their fine arrays; nothing waits for them. A still frame makes none: a document
// that is only looked at keeps no second mesh.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/memory.h"
#include "base/qen_timer.h"
#include "display/gl/render_entity.h"
#include "display/render_options.h"
#include "display/gl/sys_gl.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/flag_data.h"
#include "document/layer_class.h"
#include "document/ent_data.h"
#include "facets/mesh_outline.h"
#include "kernel/mesh/kernel_coarse_mesh.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "platform/plat/frame_log.h"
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
// The scale of a view as coarse meshes need it: the model length of a pixel on its view plane,
// and for a perspective view the eye's distance and the model-to-view transform (the pixel
// shrinks towards the eye).
struct ViewScale {
    double pixel = 0.0;
    double distance = 0.0;  // above 0: perspective
    Matrix3D toView;
};
// Whether a frame found solids lacking coarse meshes, and the scale of its view.
bool gNoted = false;
ViewScale gNotedScale;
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
    auto coarse = std::make_unique<DisplayArrays>();
    if (!coarse->Adopt(mesh.positions, mesh.normals, mesh.indices))
        return;
    // The edges along them, drawn while their faces are (none when memory runs out: the
    // solid's own edge curves are drawn then).
    const size_t edgeBytes = mesh.edgeSegments.size() * sizeof(float);
    if (edgeBytes > 0) {
        coarse->edgeSegments = static_cast<float*>(MemAlloc(edgeBytes));
        if (coarse->edgeSegments) {
            std::memcpy(coarse->edgeSegments, mesh.edgeSegments.data(), edgeBytes);
            coarse->edgeSegmentCount = static_cast<int32_t>(mesh.edgeSegments.size() / 6);
            coarse->edgeCount = mesh.edgeCount;
        }
    }
    // The curved triangles again, for the outline of the view each moving frame has (none
    // when memory runs out: the frame then draws no outline for the solid).
    const MeshOutlinePart curved = MeshOutline_CurvedPart(
        mesh.positions.data(), mesh.normals.data(), coarse->vertexCount, mesh.indices.data(),
        coarse->indexCount);
    const size_t cornerBytes = curved.corners.size() * sizeof(float);
    const size_t triangleBytes = curved.triangles.size() * sizeof(uint32_t);
    if (cornerBytes > 0 && triangleBytes > 0) {
        coarse->outlineCorners = static_cast<float*>(MemAlloc(cornerBytes));
        coarse->outlineIndices = static_cast<uint32_t*>(MemAlloc(triangleBytes));
        if (coarse->outlineCorners && coarse->outlineIndices) {
            std::memcpy(coarse->outlineCorners, curved.corners.data(), cornerBytes);
            std::memcpy(coarse->outlineIndices, curved.triangles.data(), triangleBytes);
            coarse->outlineVertexCount = static_cast<int32_t>(curved.corners.size() / 6);
            coarse->outlineIndexCount = static_cast<int32_t>(curved.triangles.size());
        } else {
            MemFree(coarse->outlineCorners);
            MemFree(coarse->outlineIndices);
            coarse->outlineCorners = nullptr;
            coarse->outlineIndices = nullptr;
        }
    }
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
            Keep(s->Display, mesh, gMaking.job->Deflection(it->second));
        }
    }
    gMaking = Making();
}

// The step at or below the length.
double StepBelow(double length) {
    const double steps = std::floor(kStepsPerOctave * std::log2(length));
    return std::exp2(steps / kStepsPerOctave);
}

// The scale of the view; false when it has none.
bool ScaleOf(const ViewClass* v, ViewScale* out) {
    if (!v || !v->IsValid())
        return false;
    // The model length of a pixel, across and up.
    const double cx = 0.5 * (v->sMinX + v->sMaxX), cy = 0.5 * (v->sMinY + v->sMaxY);
    Pt3D o, x, y;
    v->PixelToModelF(cx, cy, &o.x, &o.y, &o.z);
    v->PixelToModelF(cx + 1.0, cy, &x.x, &x.y, &x.z);
    v->PixelToModelF(cx, cy + 1.0, &y.x, &y.y, &y.z);
    out->pixel = std::max((x - o).Length(), (y - o).Length());
    if (!(out->pixel > 0.0) || !std::isfinite(out->pixel))
        return false;
    out->distance = v->IsPerspective() ? v->GetPerspectiveDistance() : 0.0;
    out->toView = v->viewMatrix;
    return true;
}

// The deflection the solid's coarse mesh is made with under the scale: the step at or below
// half a pixel, in a perspective view half a pixel at the nearest depth of the solid's box;
// 0 when there is none (a box not known, or reaching the eye).
double WantedFor(EntData* e, const ViewScale& scale) {
    double pixel = scale.pixel;
    if (scale.distance > 0.0) {
        if (!e->Extents)
            e->UpdateExtents(0);  // the entity's cached box, made as a frame makes it
        const ExtentsCache* box = e->Extents;
        if (!box || std::fabs(box->modelMin.x) == ENT_EMPTY_BOX || box->modelMin.x > box->modelMax.x)
            return 0.0;
        Pt3D corners[8];
        for (int i = 0; i < 8; ++i)
            corners[i] = Pt3D(i & 1 ? box->modelMax.x : box->modelMin.x,
                              i & 2 ? box->modelMax.y : box->modelMin.y,
                              i & 4 ? box->modelMax.z : box->modelMin.z);
        Matrix3D::TransformPoints(8, corners, &scale.toView);
        double nearest = corners[0].z;
        for (const Pt3D& c : corners)
            nearest = std::max(nearest, c.z);
        const double share = (scale.distance - nearest) / scale.distance;
        if (!(share > 1e-6) || !std::isfinite(share))
            return 0.0;
        pixel *= share;
    }
    return StepBelow(0.5 * pixel);
}

// Copies the shapes of every shown solid lacking a coarse mesh for the scale and starts meshing
// them in the background.
void Start(const ViewScale& scale) {
    if (!DocEntities())
        return;
    std::vector<EntData*> solids;
    std::vector<const BodyData*> bodies;
    std::vector<double> deflections;
    double angle = kLeastAngle;
    LayerClass* layers = DocLayers();
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        SolidClass* s = SolidOf(e);
        if (!s || !RENDER_EntityShown(e, layers))
            continue;
        const double wanted = WantedFor(e, scale);
        const BodyData* body = GEI_GetEntity(e);
        if (!(wanted > 0.0) || !Wants(e, wanted) || !body)
            continue;
        solids.push_back(e);
        bodies.push_back(body);
        // Zooming in: a little finer than needed.
        const bool zoomingIn = s->Display.coarseDeflection > wanted;
        deflections.push_back(zoomingIn ? wanted * std::exp2(-kZoomInSteps / kStepsPerOctave)
                                        : wanted);
        double fineDeflection = 0.0, fineAngle = 0.0;
        if (KernelLastMeshValues(body, &fineDeflection, &fineAngle) && fineAngle > angle)
            angle = fineAngle;
    }
    if (solids.empty())
        return;
    // A program that ends while meshes are being made stops the worker before anything it
    // may touch is destroyed: at exit the handler runs before the destructors of whatever was
    // made before it (the kernel's and this program's objects alike).
    static const bool stoppedAtExit = [] {
        std::atexit([] { gMaking = Making(); });
        return true;
    }();
    (void)stoppedAtExit;
    // The speed checks mesh the same bodies alike for the viewer they compare with.
    plat::LogFrameValues("coarse", *std::min_element(deflections.begin(), deflections.end()),
                         angle);
    gMaking.job = std::make_unique<KernelCoarseMeshJob>(bodies, deflections, angle);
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

bool Moving() { return gRenderOptions && gRenderOptions->InMotion; }

}  // namespace

double RENDER_MotionDeflection(EntData* e) {
    ViewScale scale;
    return e && Moving() && ScaleOf(gCurrentView, &scale) ? WantedFor(e, scale) : 0.0;
}

DisplayArrays* RENDER_MotionArrays(EntData* e, DisplayArrays* d) {
    SolidClass* s = SolidOf(e);
    if (!s || !d || d != &s->Display)
        return d;
    d->coarseShown = 0;
    if (!d->Built())
        return d;
    ViewScale scale;
    if (!ScaleOf(gCurrentView, &scale))
        return d;
    const double deflection = WantedFor(e, scale);
    if (deflection <= 0.0)
        return d;
    Deliver();
    if (!Moving())
        return d;
    if (Wants(e, deflection)) {
        gNoted = true;
        gNotedScale = scale;
        // A drag that finds nothing being made starts it at once; what it notes meanwhile is
        // started when the program is next idle.
        if (!gMaking.job) {
            Start(scale);
            gNoted = false;
        }
        LookWhenIdle();
    }
    if (Serves(d->coarseDeflection, deflection) && d->coarse && d->coarse->Built()) {
        gCoarseDrawn = true;
        d->coarseShown = 1;
        return d->coarse.get();
    }
    return d;
}

void RENDER_CoarseMeshesIdle() {
    Deliver();
    if (!gMaking.job && gNoted) {
        gNoted = false;
        Start(gNotedScale);
    }
    if (!gMaking.job && !gNoted && gIdleTimer)
        gIdleTimer->Stop();
}

bool RENDER_CoarseMeshesPending() { return gMaking.job != nullptr || gNoted; }

void RENDER_FinishCoarseMeshes() {
    while (RENDER_CoarseMeshesPending()) {
        if (gMaking.job)
            gMaking.job->Wait();
        RENDER_CoarseMeshesIdle();
    }
}

void RENDER_StopCoarseMeshes() {
    gMaking = Making();
    gCoarseDrawn = false;
    gNoted = false;
    if (gIdleTimer)
        gIdleTimer->Stop();
}

bool RENDER_TakeCoarseDrawn() {
    const bool drawn = gCoarseDrawn;
    gCoarseDrawn = false;
    return drawn;
}
