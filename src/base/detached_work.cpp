#include "base/detached_work.h"

namespace {

struct DetachedState {
    bool active = false;
    int32_t ids = 0;
    int32_t kernelIds = 0;
    bool spoiled = false;
};

thread_local DetachedState tDetached;

}  // namespace

DetachedWork::DetachedWork()
    : wasActive_(tDetached.active), idsBefore_(tDetached.ids), kernelIdsBefore_(tDetached.kernelIds),
      spoiledBefore_(tDetached.spoiled) {
    tDetached = DetachedState{true, 0, 0, false};
}

DetachedWork::~DetachedWork() {
    tDetached = DetachedState{wasActive_, idsBefore_, kernelIdsBefore_, spoiledBefore_};
}

int32_t DetachedWork::IdsTaken() const { return tDetached.ids; }

int32_t DetachedWork::KernelIdsTaken() const { return tDetached.kernelIds; }

bool DetachedWork::Spoiled() const { return tDetached.spoiled; }

bool InDetachedWork() { return tDetached.active; }

int32_t TakeDetachedId() { return ++tDetached.ids; }

int32_t TakeDetachedKernelId() { return ++tDetached.kernelIds; }

void SpoilDetachedWork() {
    if (tDetached.active)
        tDetached.spoiled = true;
}
