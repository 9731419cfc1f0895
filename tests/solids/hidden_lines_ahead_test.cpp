// Hidden lines of several drawing views computed together: the same curves, in the same order,
// with the same pens as views computed one by one (a part with holes, a cylinder and a sphere,
// the four standard directions and a perspective view); drawing views rebuilt together give
// the members they get one by one; an interruption while views compute together leaves every
// view not yet rebuilt as it was and nothing behind; a view alone is computed as always.
#include "model/model_test_support.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/qen_list.h"
#include "base/run_state.h"
#include "curves/curve_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "drafting/aux_view_content.h"
#include "drafting/aux_view_membership.h"
#include "drafting/drawing_views.h"
#include "drafting/line_pattern_table.h"
#include "drafting/pen_style_table.h"
#include "kernel/kernel_body.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/queries/kernel_hlr_exact.h"
#include "model/gei_entity.h"
#include "solids/hidden_lines/hidden_line_view.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace {

// Any value other than 0 would serve, since 0 is what the fixture sets as the state without an
// interruption.
constexpr int16_t kInterrupted = 333;
// Passed to the direct view computations and copied entry by entry into the edgePens of the
// drawing views; that copy loop runs to 5, so the length must stay 5.
const uint8_t kAllPens[5] = {255, 255, 255, 255, 255};

// A plate with 3 x 3 holes beside a cylinder and a sphere.
std::vector<BodyData*> PartsWithHolesCylinderAndSphere() {
    // Spans 0 to 30 in x and y and 0 to 3 in z. The other two bodies stand clear of it, so the
    // three overlap in a view by hiding one another, not by intersecting.
    BodyData* plate = nullptr;
    EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(30, 30, 3), &plate).ok());
    std::vector<BodyData*> drills;
    std::vector<const BodyData*> cutters;
    for (int i = 0; i < 9; ++i) {
        BodyData* c = nullptr;
        // The remainder picks the column and the quotient the row: i = 5 gives x = 5 + 10 * 2 = 25
        // and y = 5 + 10 * 1 = 15.
        const double x = 5 + 10.0 * (i % 3), y = 5 + 10.0 * (i / 3);
        // The drill runs from z = -1 to 4, past both faces of the plate, so its end caps never
        // coincide with a plate face and the hole goes right through.
        EXPECT_TRUE(KernelMakeCylinderCone(Pt3D(x, y, -1), Pt3D(x, y, 4), 2, 2, &c).ok());
        drills.push_back(c);
        cutters.push_back(c);
    }
    EXPECT_TRUE(KernelSubtractAll(plate, cutters).ok());
    // The drills belong to this function and are freed once the subtraction is done; the pointers
    // in cutters dangle from here on.
    for (BodyData* d : drills)
        GEI_DeleteAcisEntity(d);
    BodyData* cylinder = nullptr;
    EXPECT_TRUE(KernelMakeCylinderCone(Pt3D(45, 15, 0), Pt3D(45, 15, 20), 6, 6, &cylinder).ok());
    BodyData* sphere = nullptr;
    EXPECT_TRUE(KernelMakeSphere(Pt3D(15, 45, 8), 8, &sphere).ok());
    // The caller takes over the three bodies. Their order counts: a later test replaces the sphere
    // through index 2 of sources_.
    return {plate, cylinder, sphere};
}

// The vector from leads from the centre looked at towards the eye and need not have unit length;
// Look scales it.
struct Direction {
    const char* name;
    Pt3D from;
    bool perspective;
};
// Tests refer to entries by position (0 is the top, 3 the isometric view), so reordering them
// changes what those tests look at.
const Direction kDirections[] = {{"top", Pt3D(0, 0, 1), false},
                                 {"front", Pt3D(0, -1, 0), false},
                                 {"right", Pt3D(1, 0, 0), false},
                                 {"isometric", Pt3D(1, -1, 1), false},
                                 {"perspective", Pt3D(1, -1.5, 0.8), true}};
const Pt3D kCentre(27, 27, 8);

void Look(ViewClass* view, const Direction& d) {
    const double l = d.from.Length();
    // Dividing by the length puts the eye 200 from the centre whatever the vector. For the
    // isometric entry the length is about 1.732, the factor 115.47 and the eye about (142.5,
    // -88.5, 123.5).
    const Pt3D eye = kCentre + d.from * (200.0 / l);
    // The up vector must not be parallel to the line of sight. Seen from the top z / l is 1, so Y
    // is up; for the isometric view it is about 0.577 and Z serves.
    ASSERT_EQ(view->SetCamera(eye, kCentre,
                              std::abs(d.from.z) / l > 0.99 ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1)),
              1);
    view->viewMin = Pt3D(-60, -60, -1000);
    view->viewMax = Pt3D(60, 60, 1000);
    // The size equals the eye distance set above; the sign is positive for the perspective entry
    // and negative for the parallel ones.
    view->perspDistance = d.perspective ? 200 : -200;
    view->preciseHiddenLine = 1;
}

// Everything a generated curve carries: its kind, defining points and points along it to the
// last bit, its model edge and every field of its pen.
std::string Describe(EntData* e) {
    char buf[160];
    std::string s = std::to_string(e->IsType(0)) + "/" + std::to_string(e->Header.subtype);
    for (int32_t i = 0; i < e->NumDefPts; ++i) {
        // The %a format writes the exact binary value in hexadecimal, so points that differ in the
        // last bit give different strings, which rounded decimals could hide.
        std::snprintf(buf, sizeof buf, " (%a %a %a)", e->Pts[i].x, e->Pts[i].y, e->Pts[i].z);
        s += buf;
    }
    if (auto* c = dynamic_cast<CurveClass*>(e)) {
        s += " edge " + std::to_string(c->GetEdgeId());
        // Both ends and one point off the middle, so that curves with the same ends but another
        // course or parameter direction differ. A failed evaluation adds nothing, which also shows
        // up as a difference.
        for (double t : {0.0, 0.37, 1.0}) {
            Pt3D p;
            if (c->Evaluate(0, t, &p, nullptr)) {
                std::snprintf(buf, sizeof buf, " [%a %a %a]", p.x, p.y, p.z);
                s += buf;
            }
        }
    }
    const dsLineFont& pen = e->Header.lineStyle;
    std::snprintf(buf, sizeof buf, " pen %d %d %d %d %a %a %d,%d,%d %a %a", pen.styleIndex,
                  pen.pattern, pen.arrowStart, pen.arrowEnd, pen.arrowLength, pen.arrowWidth,
                  pen.color.red, pen.color.green, pen.color.blue, pen.scale, pen.weight);
    return s + buf;
}

// Consumes the list: the entities are described in list order, since the order is part of the
// comparison, and deleted. The list is emptied last, as it would otherwise keep dangling pointers.
std::vector<std::string> DescribeAndFree(qenList* list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        auto* e = static_cast<EntData*>(list->GetItem(i));
        out.push_back(Describe(e));
        delete e;
    }
    list->RemoveAll(0, 0);
    return out;
}

class HiddenLinesAheadTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        PenStyleTable_Create();
        // The pattern is a global, so it is saved here and put back in TearDown; other tests in
        // the same process would otherwise inherit the value 3.
        savedPattern_ = gHiddenLinePattern;
        gHiddenLinePattern = 3;
        gRunState.interruptCode = 0;
        for (BodyData* b : PartsWithHolesCylinderAndSphere()) {
            auto solid = std::make_unique<SolidClass>();
            GEI_SetEntity(solid.get(), b, 1);
            // The solids get red 0, 10 and 20, because size() is read before the solid is added. A
            // curve given the pen of the wrong solid therefore changes its description.
            solid->Header.lineStyle.SetColor(RGB8(static_cast<uint8_t>(10 * solids_.size()), 2, 3));
            // A plain pointer beside the owning one. Moving the unique_ptr on the next line does
            // not move the solid, so the pointer stays valid.
            sources_.push_back(solid.get());
            solids_.push_back(std::move(solid));
        }
    }
    void TearDown() override {
        gRunState.interruptCode = 0;
        gHiddenLinePattern = savedPattern_;
        solids_.clear();
        GeiTest::TearDown();
    }

    // Every direction's curves, each view computed on its own (nothing computed ahead).
    std::vector<std::vector<std::string>> OneByOne(std::vector<ViewClass>& views) {
        std::vector<std::vector<std::string>> all;
        for (size_t i = 0; i < views.size(); ++i) {
            // The perspective flag below is looked up by the index in views, not by the direction
            // the view was given. A caller that places direction 3 at index 1 gets the right flag
            // because both entries are parallel.
            qenList list, results;
            for (EntData* s : sources_)
                list.Append(s);
            EXPECT_EQ(ComputeHiddenLineView(&views[i], 0.5, kDirections[i].perspective, &list,
                                            &results, kAllPens),
                      1);
            all.push_back(DescribeAndFree(&results));
        }
        return all;
    }

    std::vector<std::unique_ptr<SolidClass>> solids_;
    std::vector<EntData*> sources_;
    int32_t savedPattern_ = -1;
};

} // namespace

TEST_F(HiddenLinesAheadTest, ViewsTogetherGiveTheCurvesOfViewsOneByOne) {
    // Sized once and not grown afterwards, because the requests below hold pointers to its
    // elements.
    std::vector<ViewClass> views(std::size(kDirections));
    for (size_t i = 0; i < views.size(); ++i)
        Look(&views[i], kDirections[i]);
    // Cold (nothing kept of the shapes) and warm (the views' shapes kept from the run before),
    // several times: the computations race each other for what is kept of the shapes.
    for (bool cold : {true, false}) {
        if (cold)
            KernelForgetHiddenLineShapes();
        const std::vector<std::vector<std::string>> expected = OneByOne(views);
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::string(cold ? "cold" : "warm") + " round " + std::to_string(round));
            // Needed in every cold round, as the baseline or the round before has filled the kept
            // shapes again.
            if (cold)
                KernelForgetHiddenLineShapes();
            const int32_t bodiesBefore = KernelLiveBodyCount();
            // The counter runs on across tests and rounds, so only its growth is compared.
            const int64_t takenBefore = HiddenLines_ViewsTakenAhead();
            {
                std::vector<DrawingViewHiddenLinesAhead> ahead;
                for (size_t i = 0; i < views.size(); ++i)
                    ahead.push_back({&views[i], static_cast<int16_t>(kDirections[i].perspective),
                                     sources_});
                // The handle owns the results computed together and has to stay alive until the
                // last view below has asked for its own.
                const auto together = HiddenLines_ComputeAhead(ahead);
                ASSERT_NE(together, nullptr);
                for (size_t i = 0; i < views.size(); ++i) {
                    SCOPED_TRACE(kDirections[i].name);
                    qenList list, results;
                    for (EntData* s : sources_)
                        list.Append(s);
                    // The call gets no handle: it finds a result computed ahead by itself, from
                    // the same view, flag and sources. The arguments must therefore match those of
                    // the request.
                    ASSERT_EQ(ComputeHiddenLineView(&views[i], 0.5, kDirections[i].perspective,
                                                    &list, &results, kAllPens),
                              1);
                    const std::vector<std::string> got = DescribeAndFree(&results);
                    // Without this, two empty results would compare equal and the test would prove
                    // nothing.
                    ASSERT_FALSE(got.empty());
                    EXPECT_EQ(got, expected[i]);
                }
            }
            // A view computed on the spot would give the same curves, so the comparison above
            // cannot tell; only a growth by 5 shows that the results ahead were used.
            EXPECT_EQ(HiddenLines_ViewsTakenAhead() - takenBefore,
                      static_cast<int64_t>(views.size()));
            // Counted after the inner block, when the handle and all it held are gone.
            EXPECT_EQ(KernelLiveBodyCount(), bodiesBefore);
        }
    }
}

TEST_F(HiddenLinesAheadTest, WhatIsNotTakenGoesAndAnotherViewIsComputedAsAlways) {
    std::vector<ViewClass> views(2);
    Look(&views[0], kDirections[0]);
    Look(&views[1], kDirections[3]);
    const std::vector<std::vector<std::string>> expected = OneByOne(views);
    const int32_t bodiesBefore = KernelLiveBodyCount();
    const int64_t takenBefore = HiddenLines_ViewsTakenAhead();
    {
        // Only the top view ahead; the isometric view is then asked for: computed on the spot.
        const auto together = HiddenLines_ComputeAhead({{&views[0], 0, sources_}});
        ASSERT_NE(together, nullptr);
        qenList list, results;
        for (EntData* s : sources_)
            list.Append(s);
        ASSERT_EQ(ComputeHiddenLineView(&views[1], 0.5, 0, &list, &results, kAllPens), 1);
        EXPECT_EQ(DescribeAndFree(&results), expected[1]);
        // The top view's result is never taken: it goes with the handle.
    }
    // Unchanged, because the isometric view found no result ahead and the top view was not asked
    // for.
    EXPECT_EQ(HiddenLines_ViewsTakenAhead(), takenBefore);
    EXPECT_EQ(KernelLiveBodyCount(), bodiesBefore);
    // Views without bodies or of meshes give nothing to compute ahead.
    EXPECT_EQ(HiddenLines_ComputeAhead({{&views[0], 0, {}}}), nullptr);
}

TEST_F(HiddenLinesAheadTest, KernelViewsTakenOnceAndMatchedExactly) {
    std::vector<const BodyData*> bodies;
    for (EntData* s : sources_)
        bodies.push_back(GEI_GetEntity(s));
    const Pt3D eye(27, 27, 208), reference = kCentre;
    KernelHiddenLinesAhead ahead({{bodies, eye, reference, 0}});
    // Each of these three lookups differs from the prepared view in one thing: the last argument,
    // the eye by 0.0000001 in z, or one body in place of three. The match is exact, without a
    // tolerance.
    EXPECT_EQ(ahead.Find(bodies, eye, reference, 1), -1);
    EXPECT_EQ(ahead.Find(bodies, Pt3D(27, 27, 208.0000001), reference, 0), -1);
    EXPECT_EQ(ahead.Find({bodies[0]}, eye, reference, 0), -1);
    ASSERT_EQ(ahead.Find(bodies, eye, reference, 0), 0);
    KernelExactHlrResult together, alone;
    ASSERT_TRUE(ahead.Take(0, nullptr, &together).ok());
    ASSERT_TRUE(KernelExactHiddenLines(bodies, eye, reference, 0, nullptr, &alone).ok());
    ASSERT_EQ(together.segments.size(), alone.segments.size());
    EXPECT_EQ(together.silhouettes.size(), alone.silhouettes.size());
    // Taking a view uses it up: it is no longer found, and taking it again is refused just like
    // index 5, which lies beyond the single view.
    EXPECT_EQ(ahead.Find(bodies, eye, reference, 0), -1);
    EXPECT_EQ(ahead.Take(0, nullptr, &together).code, KERR_BAD_ARGUMENT);
    EXPECT_EQ(ahead.Take(5, nullptr, &together).code, KERR_BAD_ARGUMENT);
}

TEST_F(HiddenLinesAheadTest, KernelViewsAllStopWhenTheTakerIsInterrupted) {
    std::vector<const BodyData*> bodies;
    for (EntData* s : sources_)
        bodies.push_back(GEI_GetEntity(s));
    const int32_t bodiesBefore = KernelLiveBodyCount();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        KernelForgetHiddenLineShapes();
        std::vector<KernelHiddenLinesAhead::View> views;
        // The vectors are not scaled to unit length here, so the isometric eye lies about 346 from
        // the centre. That does no harm, as these results are not compared with others.
        for (const Direction& d : kDirections)
            views.push_back({bodies, kCentre + d.from * 200.0, kCentre, 0});
        KernelHiddenLinesAhead ahead(views);
        // The first taker's stop test answers true: its view stops, and so does every other
        // still running or not started; one finished before keeps its lines.
        KernelExactHlrResult out;
        const KernelResult first = ahead.Take(0, [] { return true; }, &out);
        // Both outcomes are right, depending on timing: the view may have finished before its stop
        // test was asked.
        EXPECT_TRUE(first.ok() || (first.code == KERR_NOT_DONE && out.interrupted));
        for (int32_t i = 1; i < ahead.Count(); ++i) {
            // These takers bring no stop test of their own, so an interrupted result here can come
            // only from the first taker.
            const KernelResult r = ahead.Take(i, nullptr, &out);
            EXPECT_TRUE(r.ok() || (r.code == KERR_NOT_DONE && out.interrupted)) << i;
        }
        out.Clear();
    }
    KernelForgetHiddenLineShapes();
    EXPECT_EQ(KernelLiveBodyCount(), bodiesBefore);
}

namespace {

class DrawingViewsTogether : public HiddenLinesAheadTest {
protected:
    void SetUp() override {
        HiddenLinesAheadTest::SetUp();
        // The solids become the document's.
        for (auto& s : solids_)
            DocEntities()->Add(s.release());
        // Drops the emptied unique_ptrs; sources_ still points to the solids, which the document
        // now holds.
        solids_.clear();
        for (const Direction& d : kDirections) {
            auto* v = new AuxViewClass();
            v->SetSubType(AUXVIEW_DRAWING);
            auto owned = std::make_unique<ViewClass>();
            Look(owned.get(), d);
            v->SetOwnedView(std::move(owned));
            v->settings.lineMode = 7;
            v->settings.renderMode = 0;
            v->settings.displayMode = 7;
            for (int i = 0; i < 5; ++i)
                v->settings.edgePens[i] = kAllPens[i];
            v->Header.layer = 7;
            DocEntities()->Add(v);
            // The links make the solids the sources of the view, added in the order of sources_.
            for (EntData* s : sources_)
                LinkMgr::AddLink(s, v, LINK_AUXVIEW_PARENT, 0, 1);
            views_.push_back(v);
        }
    }
    static std::vector<EntData*> Members(AuxViewClass* v) {
        std::vector<EntData*> m;
        v->ForEachViewEntity(LINK_AUXVIEW_CHILD, &m);
        return m;
    }
    // Describes without freeing, unlike DescribeAndFree, because the members stay in use by their
    // views.
    std::vector<std::vector<std::string>> AllMembers() const {
        std::vector<std::vector<std::string>> all;
        for (AuxViewClass* v : views_) {
            std::vector<std::string> d;
            for (EntData* m : Members(v))
                d.push_back(Describe(m));
            all.push_back(d);
        }
        return all;
    }
    std::vector<AuxViewClass*> views_;
};

} // namespace

TEST_F(DrawingViewsTogether, RebuiltTogetherAsOneByOne) {
    KernelForgetHiddenLineShapes();
    for (AuxViewClass* v : views_)
        ASSERT_EQ(v->RebuildPasses(), 1);
    const std::vector<std::vector<std::string>> oneByOne = AllMembers();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        KernelForgetHiddenLineShapes();
        const int64_t takenBefore = HiddenLines_ViewsTakenAhead();
        EXPECT_EQ(RegenerateDrawingViews(), static_cast<int16_t>(views_.size()));
        EXPECT_EQ(HiddenLines_ViewsTakenAhead() - takenBefore,
                  static_cast<int64_t>(views_.size()));
        EXPECT_EQ(AllMembers(), oneByOne);
    }
    // A view alone is computed as always; so is every view when a source is to be rebuilt
    // first (its rebuild comes with the first view's).
    EXPECT_EQ(DrawingViews_ComputeAhead({views_[0]}), nullptr);
    // The handle is a temporary, so all that was computed is dropped at the end of this statement
    // without being taken.
    EXPECT_NE(DrawingViews_ComputeAhead(views_), nullptr);
    sources_[1]->SetDirty(1);
    EXPECT_EQ(DrawingViews_ComputeAhead(views_), nullptr);
    sources_[1]->SetDirty(0);
}

TEST_F(DrawingViewsTogether, InterruptedWhileComputingTogetherLeavesTheViewsAsTheyWere) {
    for (AuxViewClass* v : views_)
        ASSERT_EQ(v->RebuildPasses(), 1);
    const std::vector<std::vector<std::string>> before = AllMembers();
    // Keeps the pointers besides the descriptions: a view rebuilt into equal curves would match
    // its description but not its pointers.
    std::vector<std::vector<EntData*>> members;
    for (AuxViewClass* v : views_)
        members.push_back(Members(v));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        KernelForgetHiddenLineShapes();
        // What the first view's rebuild alone leaves alive (the replaced members stay, deleted,
        // for the undo): the views computed together and dropped leave nothing more.
        int32_t bodiesBefore = KernelLiveBodyCount();
        ASSERT_EQ(views_[0]->RebuildPasses(), 1);
        const int32_t firstViewLeaves = KernelLiveBodyCount() - bodiesBefore;
        bodiesBefore = KernelLiveBodyCount();
        // The rebuild just measured has filled the kept shapes, so they are dropped for the views
        // together to start cold again.
        KernelForgetHiddenLineShapes();
        {
            const std::shared_ptr<void> ahead = DrawingViews_ComputeAhead(views_);
            ASSERT_NE(ahead, nullptr);
            // The first view is rebuilt; Escape comes while the others compute.
            ASSERT_EQ(views_[0]->RebuildPasses(), 1);
            // Set after the first view has its result and before the others ask for theirs; their
            // rebuilds must then report 0 and change nothing.
            gRunState.interruptCode = kInterrupted;
            for (size_t i = 1; i < views_.size(); ++i)
                EXPECT_EQ(views_[i]->RebuildPasses(), 0);
        }
        // Reset once the handle is gone, since the next round begins with a rebuild that must
        // succeed.
        gRunState.interruptCode = 0;
        EXPECT_EQ(AllMembers(), before);
        for (size_t i = 1; i < views_.size(); ++i) {
            // Starts at view 1, because view 0 was rebuilt and has new members, equal in
            // description only.
            EXPECT_EQ(Members(views_[i]), members[i]);
            for (EntData* m : members[i])
                EXPECT_EQ(m->IsDeleted(255), 0);
        }
        EXPECT_EQ(KernelLiveBodyCount() - bodiesBefore, firstViewLeaves);
    }
}

TEST_F(DrawingViewsTogether, ViewsOfAChangedPartRegeneratedTogetherAsOneByOne) {
    for (AuxViewClass* v : views_)
        ASSERT_EQ(v->RebuildPasses(), 1);
    // The sphere grows; every view is marked changed, as the change of its source marks it.
    const auto change = [&](double radius) {
        BodyData* b = nullptr;
        ASSERT_TRUE(KernelMakeSphere(Pt3D(15, 45, 8), radius, &b).ok());
        // Puts a new body into the same solid, so the links from the views to their source remain.
        GEI_SetEntity(sources_[2], b, 1);
        for (AuxViewClass* v : views_)
            v->SetDirty(1);
    };
    change(9);
    KernelForgetHiddenLineShapes();
    for (AuxViewClass* v : views_) {
        ASSERT_EQ(v->RebuildPasses(), 1);
        // Calling the rebuild directly stands outside the regeneration, so the mark is taken off
        // by hand.
        v->SetDirty(0);
    }
    const std::vector<std::vector<std::string>> oneByOne = AllMembers();
    // Brings the views back to radius 8 before the real run. Otherwise their members would already
    // match the radius 9 baseline and an update that did nothing would pass.
    change(8);
    for (AuxViewClass* v : views_)
        ASSERT_EQ(v->RebuildPasses(), 1);
    change(9);
    KernelForgetHiddenLineShapes();
    const int64_t takenBefore = HiddenLines_ViewsTakenAhead();
    // This time the rebuild is reached through the update of the links and the marks set by
    // change, not through RegenerateDrawingViews.
    EXPECT_EQ(LinkMgr::UpdateAll(0), 1);
    EXPECT_EQ(HiddenLines_ViewsTakenAhead() - takenBefore, static_cast<int64_t>(views_.size()));
    EXPECT_EQ(AllMembers(), oneByOne);
}
