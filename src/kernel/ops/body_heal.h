// Healing and tolerant repair of bodies: a healed copy of a body that fails the entity check,
// a tolerant repair after scaling, and the joining of bodies (faces of a mesh) into one closed
// body.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"

// A healed copy of the body (shape fixing with tolerance 0.01), which must pass the entity
// check; 1 with *healed (the caller owns it), 0 without. The body is not changed.
int16_t GEI_HealBody(BodyData* body, BodyData** healed);
// Repairs the body in place so that its tolerances cover its gaps; 1 on success, 0 on
// failure, without a message.
int16_t GEI_MakeTolerant(BodyData* body);

// How GEI_HealBodies joins and heals; every caller fills it.
struct HealOptions {
    int16_t simplify = 0;                 // simplify the geometry (not done by this healing)
    int16_t secondFlag = 0;               // kept for callers; not read
    double stitchTolerance = 0.1;         // gaps up to this are sewn shut (0: touching only)
    double geometryBuildTolerance = 0.0;  // the sewn shape fixed at this tolerance (0: not)
    int16_t makeTolerant = 0;             // the result made tolerant (GEI_MakeTolerant)
    int16_t splitFailingBodies = 0;       // not done by this healing (every face is sewn alone)
    int16_t checkResult = 1;              // the validity check on the result
};

// Sews the faces of the bodies together at the stitch tolerance, fixes the result at the
// geometry-build tolerance and, when asked, makes it tolerant. Closed shells become a solid
// (ShapeFix_Solid, turned outward): 1; otherwise the sewn faces: -1; -2 when the check
// (topology and geometry, without the self-intersection test) is asked for and fails. On 1, -1
// and -2 the new body (the caller owns it; ids of the inputs' faces and edges carried) is
// appended to *out; the inputs are not changed. 0 (nothing appended) when there is nothing to
// heal or sewing fails. With woundVolume, a closed result gives the volume its shells enclose
// as sewn, before the solid is turned outward (negative when they wind inward); 0 otherwise.
int16_t GEI_HealBodies(const std::vector<BodyData*>& bodies, std::vector<BodyData*>* out,
                       const HealOptions& options, double* woundVolume = nullptr);

// A seam for tests of the check: when set, it is asked with the healed body instead of the
// validity check; null resets it. The program never sets it.
using KernelHealCheckProbe = bool (*)(const BodyData* body);
void KernelSetHealCheckProbe(KernelHealCheckProbe probe);

// What the import's repair compares between a body as read and its healed form.
struct BodyMeasure {
    bool valid = false;    // passes the validity check (topology and geometry)
    bool closed = false;   // has faces, every shell closed and no face outside a shell
    int32_t solids = 0;    // solids in the body
    double volume = 0.0;   // enclosed volume (magnitude), when asked
    double size = 0.0;     // diagonal of the bounding box
    bool large = false;    // more faces than a worker's share of the bodies measured with it:
                           // work on it alone is best done several faces at a time
    bool ahead = false;    // given to a follow-up before the check is done (see below)
};
// Measures each body, several bodies at a time (the checks are thread-safe on separate
// shapes; instances of one shape are checked once). The self-interference test of the full
// entity check, which costs many times the rest on large bodies, runs only when asked; the
// volume only with volumes. The size is the diagonal of the body's plain box, which is kept
// with the body (KernelBodyPlainBox) for those that ask for it later. With shareDone,
// shareDone(measured, shapes) is called on the caller's thread before the first shape is
// measured, as each share of them is done and once all are (for a progress display), shapes
// being the count of distinct shapes among the bodies; the shapes are measured in one pass
// all the same.
// With measured, measured(measuredContext, i, measure) follows each shape's measure on the
// worker that made it (i its first place among the bodies): work of the caller's on that body
// alone, such as its mesh, overlapping the others' checks. Shapes sharing an edge or a vertex
// are then measured, and followed, one after the other on one worker. A large closed shape's
// follow-up may instead run beside its check (which then looks at a copy of the shape's
// topology): it is given a measure with ahead set, valid and closed as a forecast, the check's
// answer coming in the result all the same.
using KernelShareDone = void (*)(void* context, size_t measured, size_t shapes);
using KernelMeasured = void (*)(void* context, size_t body, const BodyMeasure& measure);
std::vector<BodyMeasure> KernelMeasureBodies(const std::vector<const BodyData*>& bodies,
                                             bool selfInterference, bool volumes,
                                             KernelShareDone shareDone = nullptr,
                                             void* context = nullptr,
                                             KernelMeasured measured = nullptr,
                                             void* measuredContext = nullptr);
// A healed copy of the body by shape fixing at the given precision (and no larger
// tolerance), without a check of its own; 1 with *healed (the caller owns it), 0 without.
int16_t GEI_HealBodyAt(const BodyData* body, double precision, BodyData** healed);
// One solid for each closed outer shell of the body, shells that lie inside another kept in
// that one as its voids; ids carried. The caller owns the pieces. A body with fewer than two
// closed shells, or with a face outside every shell, gives nothing (false).
bool KernelSolidsOfShells(const BodyData* body, std::vector<BodyData*>* solids);
