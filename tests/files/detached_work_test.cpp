// Work detached from the document on a worker: the entities made there take ids of their own and
// leave the document's counter alone; progress, the document's listeners and kernel reports are
// not reached, and a report spoils the work instead.
#include <gtest/gtest.h>

#include <thread>

#include "base/detached_work.h"
#include "base/progress_sink.h"
#include "curves/line_class.h"
#include "document/document_events.h"
#include "document/flag_data.h"
#include "kernel/kernel_types.h"
#include "model/kernel_report.h"

namespace {

struct CountingProgress : ProgressSink {
    void Advance(int16_t) override { ++steps; }
    int steps = 0;
};

struct CountingEvents : DocumentEvents {
    void EntityRebuilt(EntData*) override { ++rebuilt; }
    int rebuilt = 0;
};

}  // namespace

TEST(DetachedWork, EntitiesTakeIdsOfTheirOwnAndReachNothingOfTheMainThread) {
    CountingProgress progress;
    CountingEvents events;
    ProgressSink* progressBefore = Progress_Install(&progress);
    DocumentEvents* eventsBefore = DocEvents_Install(&events);
    const int16_t reportingBefore = GEI_SetErrorReporting(1);
    const int32_t counter = GetEntityIdCounter();
    int32_t ids[3] = {0, 0, 0};
    int32_t taken = 0;
    bool spoiledBeforeReport = true, spoiled = false, active = false;
    std::thread worker([&] {
        DetachedWork detached;
        active = InDetachedWork();
        LineClass a(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        LineClass b(Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        ids[0] = a.Header.id;
        ids[1] = b.Header.id;
        {
            // A nested piece of work counts afresh and gives the outer one back its count.
            DetachedWork inner;
            ids[2] = TakeNextEntityId();
        }
        Progress().Advance(kProgressSpinner);
        DocEvents().EntityRebuilt(&a);
        spoiledBeforeReport = detached.Spoiled();
        GEI_ReportError(KernelResult::Failure(KERR_NOT_DONE), &a, "a failure");
        spoiled = detached.Spoiled();
        taken = detached.IdsTaken();
    });
    worker.join();
    EXPECT_TRUE(active);
    EXPECT_FALSE(InDetachedWork());
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], 2);
    EXPECT_EQ(ids[2], 1);
    EXPECT_EQ(taken, 2);
    EXPECT_FALSE(spoiledBeforeReport);
    EXPECT_TRUE(spoiled);
    EXPECT_EQ(GetEntityIdCounter(), counter);
    EXPECT_EQ(progress.steps, 0);
    EXPECT_EQ(events.rebuilt, 0);
    // The main thread's own work reaches them as always.
    Progress().Advance(kProgressSpinner);
    EXPECT_EQ(progress.steps, 1);
    EXPECT_EQ(TakeNextEntityId(), counter);
    GEI_SetErrorReporting(reportingBefore);
    DocEvents_Install(eventsBefore);
    Progress_Install(progressBefore);
}
