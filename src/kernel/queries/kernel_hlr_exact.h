// Exact hidden-line removal of kernel bodies seen from an eye point (Open CASCADE's HLRBRep_Algo
// and its edge walk): plain bodies in, plain segments out, each on a model edge's own curve or
// on a silhouette made for the occasion, with the pieces of edge the drawing views build.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// One visible or hidden stretch of a model edge or of a silhouette.
struct KernelExactHlrSegment {
    int32_t body = 0;          // index into the bodies given
    KernelRef edge;            // the model edge; null for a silhouette
    int32_t silhouette = -1;   // index into the result's silhouettes; -1 for a model edge
    KernelRef face;            // the face a silhouette outlines (null for model edges)
    int16_t visible = 0;       // 1 visible, 0 hidden
    int16_t outline = 0;       // 1 for a silhouette
    int16_t smooth = 0;        // 1 when the model edge's faces meet smoothly (GEI_EdgeFacesTangent)
    double t0 = 0.0, t1 = 0.0; // parameters on the edge's curve, t0 < t1 in the curve's sense
    Pt3D start, end;           // model points at t0 and t1
};

// What a computation gives. The silhouettes (one-edge wire bodies in model space) belong to the
// result and go with it.
struct KernelExactHlrResult {
    std::vector<KernelExactHlrSegment> segments;
    std::vector<BodyData*> silhouettes;
    bool interrupted = false;        // the abort test answered true between two steps
    double longestStepSeconds = 0.0; // the longest step that could not be interrupted
    int32_t steps = 0;               // how many such steps ran

    KernelExactHlrResult() = default;
    ~KernelExactHlrResult();
    KernelExactHlrResult(const KernelExactHlrResult&) = delete;
    KernelExactHlrResult& operator=(const KernelExactHlrResult&) = delete;
    // Frees the silhouettes and forgets every segment.
    void Clear();
};

// Looks from eye at reference (perspective: a central projection with the eye at its focus,
// else a parallel one along reference -> eye). Every body's edges come out cut into visible and
// hidden stretches; edges seen end-on give nothing, seam edges of periodic faces are left out,
// and an edge split at silhouette points gives its stretches on the one model edge. The
// computation runs in steps (loading, each body against itself, each pair of bodies); abort is
// asked before each, and a true answer stops with KERR_NOT_DONE and interrupted set. Null bodies
// and empty ones are skipped but keep their index, and so is a body whose shape an earlier
// one has (the same shape in the same place: its stretches are the earlier one's).
KernelResult KernelExactHiddenLines(const std::vector<const BodyData*>& bodies, const Pt3D& eye,
                                    const Pt3D& reference, int16_t perspective,
                                    const std::function<bool()>& abort,
                                    KernelExactHlrResult* out);

// Several views' computations at once, each as KernelExactHiddenLines makes it, on threads of
// their own, for a caller that then takes their results one after another on its own thread
// (the views of a drawing regenerated together). The bodies must stay as they are, and alive,
// until it is let go of: the computations read them while the caller works. What a body
// computes lazily and keeps (the table of its edges' faces) is made here, on the caller's
// thread, before any computation starts.
class KernelHiddenLinesAhead {
public:
    struct View {
        std::vector<const BodyData*> bodies;
        Pt3D eye, reference;
        int16_t perspective = 0;
    };
    // Starts the views' computations (at most a few at a time, in the order given).
    explicit KernelHiddenLinesAhead(std::vector<View> views);
    // Stops the computations still running, waits for them and drops every result not taken.
    ~KernelHiddenLinesAhead();
    KernelHiddenLinesAhead(const KernelHiddenLinesAhead&) = delete;
    KernelHiddenLinesAhead& operator=(const KernelHiddenLinesAhead&) = delete;

    int32_t Count() const { return static_cast<int32_t>(jobs_.size()); }
    // The first view not yet taken that has these bodies (the same ones in the same order), eye,
    // reference and perspective exactly; -1 for none.
    int32_t Find(const std::vector<const BodyData*>& bodies, const Pt3D& eye,
                 const Pt3D& reference, int16_t perspective) const;
    // Hands the view's result over into out, as KernelExactHiddenLines would have given it:
    // waits for a computation still running (asking stop on this thread meanwhile, a few times
    // a second; a true answer stops every view), and computes one not yet started here. A view
    // is taken once; KERR_BAD_ARGUMENT for one taken already or out of range.
    KernelResult Take(int32_t index, const std::function<bool()>& stop, KernelExactHlrResult* out);
    // Every computation still running stops at its next step; none not started starts.
    void StopAll();

private:
    struct Job;
    struct Shared;
    void Work();
    std::vector<std::unique_ptr<Job>> jobs_;
    std::shared_ptr<Shared> shared_;
    std::vector<std::thread> workers_;
};

// The computation keeps, for the shapes of its latest views (up to a bound on their faces and
// edges), what it learns of them that no view changes: each face's topology tool and each
// edge's smooth and seam answers, so that the other views of a drawing find them made. Forgets
// all of it (for a cold start, or to give the memory back), once the teardowns of the finished
// computations, which run on threads of their own, are done.
void KernelForgetHiddenLineShapes();

class HLRBRep_Algo;
class TopoDS_Shape;

// Loads the algorithm's shapes and finds their outlines (HLRBRep_Algo::Update) while no other
// computation of this process finds outlines by sampling: Open CASCADE's outline search keeps
// the bounds of the surface it samples in variables of its own file between two calls, so two
// searches at once may sample one surface within the other's bounds. Planes, spheres,
// cylinders and cones have their outlines worked out without sampling: given sampledOf, a
// shape none of whose faces is of another kind does not wait.
void KernelUpdateOutlines(HLRBRep_Algo& algo, const TopoDS_Shape* sampledOf = nullptr);

// ---- pieces of edges ---------------------------------------------------------------------
// A one-edge wire body on the edge's curve from start to end (the curve's sense); null when the
// points lie no further apart than the kernel's absolute resolution or the kernel refuses.
BodyData* GEI_MakeEdgeBetweenPoints(const KernelRef& edge, const Pt3D& start, const Pt3D& end);
// The same between two curve parameters; the edge is closed (one vertex) when its evaluated ends
// are closer than the resolution. Null when the kernel refuses.
BodyData* GEI_MakeEdgeBetweenParams(const KernelRef& edge, double t0, double t1);
// The geometry of a stretch of an edge's curve between two points on it, for a caller that needs
// the curve and no kernel edge: straight, circular and elliptical curves give the stretch exactly
// as GEI_MakeEdgeBetweenPoints would bound it (its points put on the curve, the range of a closed
// curve within one turn after its start); any other curve gives kind 0 (KCURVE_NONE).
struct KernelStretchCurve {
    int16_t kind = 0;             // KCURVE_STRAIGHT, KCURVE_ELLIPSE or 0
    Pt3D start, end;              // the stretch's ends on the curve, in its sense
    Pt3D centre, majorAxis, normal;  // a circle or ellipse: its frame, the major axis at its length
    double ratio = 1.0;           // minor over major radius
    double first = 0.0, last = 0.0;  // the range of a circle or ellipse, in radians
};

// Stretches of the edges of some bodies: each edge's curve is looked up once and kept for the
// edge's other stretches. The bodies must outlive it.
class KernelStretchCurves {
public:
    KernelStretchCurves();
    ~KernelStretchCurves();
    KernelStretchCurves(const KernelStretchCurves&) = delete;
    KernelStretchCurves& operator=(const KernelStretchCurves&) = delete;
    // The stretch from start to end, or, where those points lie no further apart than the
    // kernel's absolute resolution, from t0 to t1 (a closed piece when its ends meet), as
    // GEI_MakeEdgeBetweenPoints and GEI_MakeEdgeBetweenParams bound it; start and end are the
    // curve's points at t0 and t1 as an adaptor of the edge gives them (as KernelExactHiddenLines
    // gives a segment's). False (out untouched)
    // when the curve is of another kind or the edge maker would refuse the piece: the caller
    // then builds the piece itself.
    bool Between(const KernelRef& edge, const Pt3D& start, const Pt3D& end, double t0, double t1,
                 KernelStretchCurve* out);

private:
    bool BetweenPoints(const KernelRef& edge, const Pt3D& start, const Pt3D& end,
                       KernelStretchCurve* out);
    // at0 and at1, when given, are the curve's points at t0 and t1 as an adaptor of the edge
    // gives them.
    bool BetweenParams(const KernelRef& edge, double t0, double t1, KernelStretchCurve* out,
                       const Pt3D* at0 = nullptr, const Pt3D* at1 = nullptr);

public:
    // GEI_HasFullCircle's answer, asked once a face (or an edge without one).
    bool HasFullCircle(const KernelRef& edge, const KernelRef& face);

private:
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

// True when any edge of the face lies on a circle or ellipse and spans more than 6.28318.
bool GEI_FaceHasFullCircleEdge(const KernelRef& face);
// With a face: true when it is a conical (or cylindrical) face with a full-circle edge. Without
// one: true when the edge lies on a circle or ellipse and spans more than 6.28318.
bool GEI_HasFullCircle(const KernelRef& edge, const KernelRef& face);
// Whether the first two faces of an edge meet smoothly there: their normals at the edge's start
// (through the edge's curves on the faces) have an absolute dot product above 0.999. False for
// fewer than two faces or when the kernel fails.
bool GEI_EdgeFacesTangent(const KernelRef& edge);
