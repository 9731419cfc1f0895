// Work a worker thread does for the main thread on entities of its own: curves fitted, say,
// that the main thread then adds to the document in its own order.
//
// While a DetachedWork lives on a thread, the entities made there take ids of that thread's own
// (1, 2, 3, ... in the order they are made) in place of the document's, and the faces and edges
// of their bodies kernel ids of its own in the same way: the main thread gives
// the one it keeps its real id later, at the moment the same work done there would have taken
// it, so that ids stay as a serial run gives them. Nothing there shows progress, tells the
// document's listeners, or touches the run state; whatever would report (a kernel failure, a
// failed allocation) is not reported but spoils the work, which the main thread then does
// again itself, reporting as it always does.
#pragma once

#include <cstdint>

class DetachedWork {
public:
    DetachedWork();
    ~DetachedWork();
    DetachedWork(const DetachedWork&) = delete;
    DetachedWork& operator=(const DetachedWork&) = delete;

    // Ids taken on this thread since the work began: entity ids, and the kernel's ids of faces
    // and edges.
    int32_t IdsTaken() const;
    int32_t KernelIdsTaken() const;
    // True when something on the way needed the main thread: the result is not to be used.
    bool Spoiled() const;

private:
    bool wasActive_;
    int32_t idsBefore_;
    int32_t kernelIdsBefore_;
    bool spoiledBefore_;
};

// True while a DetachedWork lives on the calling thread.
bool InDetachedWork();
// The next id of the detached work on this thread (1 for its first entity).
int32_t TakeDetachedId();
// The next kernel id of the detached work on this thread (1 for the first).
int32_t TakeDetachedKernelId();
// Something that needs the main thread was asked for.
void SpoilDetachedWork();
