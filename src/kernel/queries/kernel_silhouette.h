// The exact silhouettes (outlines) of a body seen from an eye point towards a target, each
// with the face it lies on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// A new wire body (owned by the caller) whose edges, in kernel order, are the outlines of the
// body's curved faces, visible and hidden, in model space; faceIds gets, for each edge, the id
// of the face it lies on (-1 when none is near). Perspective looks from the eye, else along
// the line from the eye to the target. An outline-free body gives *out null and succeeds.
// Outlines made ahead by KernelPrepareSilhouettes for this body and view are taken instead.
KernelResult KernelBodySilhouettes(BodyData* body, const Pt3D& eye, const Pt3D& target,
                                   int16_t perspective, BodyData** out,
                                   std::vector<int32_t>* faceIds);

// Makes the outlines of the bodies seen from one view several at a time (on worker threads,
// which read the bodies only) and keeps them for the KernelBodySilhouettes calls that follow,
// one body after another, on the calling thread. A body whose faces another body of the list
// shares is left to its own call. Outlines kept from an earlier preparation are dropped first.
void KernelPrepareSilhouettes(const std::vector<BodyData*>& bodies, const Pt3D& eye,
                              const Pt3D& target, int16_t perspective);
// Drops the outlines prepared and not taken; to be called once the calls that take them are
// done, before any of the bodies can go.
void KernelDropPreparedSilhouettes();
// How many prepared outlines are waiting to be taken.
int32_t KernelPreparedSilhouetteCount();

// Outlines of bodies seen from one view made in the background: while the thread that makes the
// job (the one that owns the bodies) waits, each body's faces and ids are read and its topology
// copied, several bodies at a time; a worker thread then outlines the copies, several at a time,
// while that thread goes on, and never reads the bodies. Publish hands the outlines to the
// KernelBodySilhouettes calls that follow, as KernelPrepareSilhouettes does: a body that no
// longer holds the shape outlined, or a call for another view, makes its own.
class KernelSilhouetteJob {
public:
    KernelSilhouetteJob(const std::vector<BodyData*>& bodies, const Pt3D& eye,
                        const Pt3D& target, int16_t perspective);
    // Bodies not begun yet are left out, and the worker is waited for.
    ~KernelSilhouetteJob();
    KernelSilhouetteJob(const KernelSilhouetteJob&) = delete;
    KernelSilhouetteJob& operator=(const KernelSilhouetteJob&) = delete;

    // Whether every body is outlined (no waiting).
    bool Done() const;
    void Wait();
    // The bodies taken into the job.
    size_t Count() const;
    // Whether the job outlines the body as it is now (its shape the one copied).
    bool Covers(const BodyData* body) const;
    // Waits, drops what was prepared before and hands over the outlines made, to be taken by
    // KernelBodySilhouettes and dropped with KernelDropPreparedSilhouettes; answers how many.
    int32_t Publish();

private:
    struct State;
    std::unique_ptr<State> state_;
};
