// Tests of the dimension's entity operations: the kinds' dispatch, drawing of the components,
// scaling, copies, undo snapshots and explode.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/ini_log_capture.h"
#include "dimensions/dim_regen.h"
#include "dimensions/dimen_class.h"
#include "dimensions/gdt_frame.h"
#include "document/document.h"
#include "document/entity_test_support.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "entities/text_class.h"
#include "kernel/kernel_ids.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "solids/solid_class.h"

namespace {

using zdtest::EntityTest;

class DimRegenTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    static std::unique_ptr<DimenClass> WithTexts(uint8_t kind) {
        auto d = std::make_unique<DimenClass>();
        d->Header.subtype = kind;
        d->SetTextPart(0, "12.5");
        d->SetTextPart(6, "R");
        const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 1, 0)};
        d->AssignPts(pts, 3);
        return d;
    }
};

TEST(DimDispatch, EveryKindHasItsFamily) {
    const struct { uint8_t first, last; DimFamily family; } rows[] = {
        {76, 79, DimFamily::Linear},     {80, 81, DimFamily::None},
        {82, 82, DimFamily::CenterMark}, {83, 83, DimFamily::Angular},
        {84, 91, DimFamily::Balloon},    {92, 95, DimFamily::Radial},
        {96, 97, DimFamily::Ordinate},   {98, 98, DimFamily::OrdinateFree},
        {99, 101, DimFamily::Section},   {102, 102, DimFamily::Detail},
        {103, 103, DimFamily::Balloon},  {104, 104, DimFamily::Gdt},
        {105, 105, DimFamily::Length},   {106, 106, DimFamily::AlignedSection},
        {0, 75, DimFamily::None},        {107, 255, DimFamily::None}};
    for (const auto& r : rows)
        for (int k = r.first; k <= r.last; ++k)
            EXPECT_EQ(DimKindFamily(static_cast<uint8_t>(k)), r.family) << k;
    // The linear, radial and angular kinds and the centre mark run their own routines; the kinds with no geometry of their
    // own, and those whose own geometry is not in yet, draw nothing of their own and transform
    // generically.
    for (int k = 0; k <= 255; ++k) {
        const auto kind = static_cast<uint8_t>(k);
        const bool linear = (k >= 76 && k <= 79) || k == 82 || k == 83 || (k >= 92 && k <= 95);
        // The ordinates and balloons rebuild, regenerate and explode with their own geometry;
        // the ordinates transform generically (their class brings its own transform) and the free
        // ordinate draws nothing. The section lines and the detail label have their own geometry
        // and transform; the tolerance frame has its own geometry but the generic transform.
        const bool ordinate = k >= 96 && k <= 98;
        const bool balloon = (k >= 84 && k <= 91) || k == 103;
        const bool section = (k >= 99 && k <= 101) || k == 106;
        const bool own = linear || ordinate || balloon || k == 105 || section || k == 102 || k == 104;
        EXPECT_EQ(DimDrawRoutine(kind), (own && k != 98) ? DimRoutine::Own : DimRoutine::Nothing)
            << k;
        EXPECT_EQ(DimTransformRoutine(kind), (linear || balloon || k == 105 || section || k == 102)
                                                 ? DimRoutine::Own
                                                 : DimRoutine::Generic)
            << k;
        EXPECT_EQ(DimChangedRoutine(kind), own ? DimRoutine::Own : DimRoutine::Nothing) << k;
        EXPECT_EQ(DimRegenerateRoutine(kind), own ? DimRoutine::Own : DimRoutine::Nothing) << k;
        EXPECT_EQ(DimExplodeRoutine(kind), own ? DimRoutine::Own : DimRoutine::Nothing) << k;
    }
}

TEST_F(DimRegenTest, ComponentsAreDrawnExceptInModeTwo) {
    // A component drawn takes the dimension's layer and loses its point marks.
    for (uint8_t kind : {kDimNoKind80, kDimNoKind81, kDimOrdinateFree, kDimLinear}) {
        for (int16_t mode : {1, 2, -2}) {
            SCOPED_TRACE(testing::Message() << int(kind) << " mode " << mode);
            auto d = WithTexts(kind);
            d->Header.layer = 7;
            d->GetPart(0)->Header.layer = 3;
            d->GetPart(0)->Header.displayFlags = 0x01;
            d->NeedsRebuild = 1;
            d->DrawGeometry(mode);
            EXPECT_EQ(d->NeedsRebuild, 0);
            EXPECT_EQ(d->GetPart(0)->Header.layer, mode == 1 ? 7 : 3);
            EXPECT_EQ(d->GetPart(0)->Header.displayFlags, mode == 1 ? 0 : 1);
            EXPECT_EQ(d->Regenerate(0), 1);
        }
    }
}

TEST_F(DimRegenTest, ScalingDoublesTheSizesButNotTheFirstOffset) {
    auto d = WithTexts(kDimNoKind80);
    d->SetArrowLength(0.1, true);
    d->SetArrowHeight(0.05, true);
    d->SetArrowLeader(0.2, true);
    d->SetExtensionGap(0.03, true);
    d->SetExtensionOver(0.04, true);
    d->SetTextOffset(0.06, true);
    d->SetNextOffset(0.07, true);
    d->SetFirstOffset(0.5, true);
    d->SetFontHeight(0.125, true);
    Matrix3D scale;
    scale.ScaleUniform(2);
    scale.SetType(MATRIX_SCALE);
    ASSERT_EQ(scale.GetType(), MATRIX_SCALE);
    d->Transform(XFORM_ALL_POINTS, &scale);
    EXPECT_DOUBLE_EQ(d->GetArrowLength(true), 0.2);
    EXPECT_DOUBLE_EQ(d->GetArrowHeight(true), 0.1);
    EXPECT_DOUBLE_EQ(d->GetArrowLeader(true), 0.4);
    EXPECT_DOUBLE_EQ(d->GetExtensionGap(true), 0.06);
    EXPECT_DOUBLE_EQ(d->GetExtensionOver(true), 0.08);
    EXPECT_DOUBLE_EQ(d->GetTextOffset(true), 0.12);
    EXPECT_DOUBLE_EQ(d->GetNextOffset(true), 0.14);
    EXPECT_DOUBLE_EQ(d->GetFontHeight(true), 0.25);
    EXPECT_DOUBLE_EQ(d->GetFirstOffset(true), 0.5);
    EXPECT_DOUBLE_EQ(d->Pts[1].x, 8.0);
}

TEST_F(DimRegenTest, CopiesAreOfTheBaseClassAndOwnTheirParts) {
    // The ordinate's class keeps its own copy; the other kinds' classes copy into the base.
    HVPDim ordinate;
    ordinate.Header.subtype = kDimNoKind80;
    ordinate.SetTextPart(0, "5");
    ordinate.WitnessPts[0] = Pt3D(1, 1, 0);
    ordinate.AttachId[0] = 4;
    ordinate.AttachRef[0].emplace();
    const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(1, 2, 0)};
    ordinate.AssignPts(pts, 2);
    Matrix3D move;
    move.Translate(1, 0, 0);
    std::unique_ptr<EntData> copy(ordinate.CloneTransformed(&move));
    ASSERT_NE(copy, nullptr);
    auto* d = dynamic_cast<DimenClass*>(copy.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(dynamic_cast<HVPDim*>(copy.get()), nullptr);
    EXPECT_NE(d->Header.id, ordinate.Header.id);
    EXPECT_EQ(d->Kind(), kDimNoKind80);
    EXPECT_EQ(d->WitnessPts[0].x, 0.0);
    EXPECT_EQ(d->AttachId[0], 0);
    EXPECT_FALSE(d->AttachRef[0].has_value());
    EXPECT_DOUBLE_EQ(d->Pts[1].x, 2.0);
    ASSERT_NE(d->GetPart(0), nullptr);
    EXPECT_NE(d->GetPart(0), ordinate.GetPart(0));

    auto gdt = WithTexts(kDimGdt);
    GDTFrame frame;
    frame.Count = 3;
    gdt->SetGdtFrame(std::make_unique<GDTFrame>(frame));
    std::unique_ptr<EntData> gcopy(gdt->CloneTransformed(nullptr));
    auto* g = dynamic_cast<DimenClass*>(gcopy.get());
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->GetGdtFrame(), nullptr);
    EXPECT_NE(g->GetGdtFrame(), gdt->GetGdtFrame());
    EXPECT_EQ(g->GetGdtFrame()->Count, 3);
    gdt.reset();  // the copy's frame and parts outlive the original
    EXPECT_EQ(g->GetGdtFrame()->Count, 3);
    ASSERT_NE(g->GetPart(0), nullptr);
    EXPECT_STREQ(g->GetPart(0)->text, "3X ") << "the copy's texts are rebuilt from its frame";
}

TEST_F(DimRegenTest, UndoSnapshotsRestoreEveryTime) {
    auto d = WithTexts(kDimGdt);
    d->SetGdtFrame(std::make_unique<GDTFrame>());
    d->SetDecimals(2);
    ASSERT_TRUE(DocUndo()->InitList("edit", 1));
    EXPECT_EQ(d->UndoAction(UNDO_MISC_DATA, 0), 1);
    DocUndo()->CloseList();
    // The edit: other settings, another text, one text less, another frame.
    d->SetDecimals(5);
    d->GetPart(0)->SetText("99");
    d->RemovePart(6);
    GDTFrame other;
    other.Count = 7;
    d->SetGdtFrame(std::make_unique<GDTFrame>(other));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        DocUndo()->PerformUndo(0);
        EXPECT_EQ(d->GetDecimals(), 2);
        ASSERT_NE(d->GetPart(0), nullptr);
        EXPECT_STREQ(d->GetPart(0)->text, "12.5");
        EXPECT_NE(d->GetPart(6), nullptr);
        ASSERT_NE(d->GetGdtFrame(), nullptr);
        EXPECT_EQ(d->GetGdtFrame()->Count, 0);
        DocUndo()->PerformRedo();
        EXPECT_EQ(d->GetDecimals(), 5);
        ASSERT_NE(d->GetPart(0), nullptr);
        EXPECT_STREQ(d->GetPart(0)->text, "99");
        EXPECT_EQ(d->GetPart(6), nullptr);
        ASSERT_NE(d->GetGdtFrame(), nullptr);
        EXPECT_EQ(d->GetGdtFrame()->Count, 7);
    }
    // A foreign entity or a missing block restores nothing.
    TextClass text;
    DimUndoSnapshot* snapshot = d->MakeUndoSnapshot();
    EXPECT_EQ(DimenClass::RestoreUndoSnapshot(&text, &snapshot, sizeof snapshot), 0);
    EXPECT_EQ(DimenClass::RestoreUndoSnapshot(d.get(), nullptr, sizeof snapshot), 0);
    EXPECT_EQ(DimenClass::RestoreUndoSnapshot(d.get(), &snapshot, sizeof snapshot), 1);
    EXPECT_EQ(snapshot, nullptr);  // freed with its block
}

TEST_F(DimRegenTest, UndoOutsideTheRangeIsReported) {
    auto d = WithTexts(kDimLinear);
    ASSERT_TRUE(DocUndo()->InitList("edit", 1));
    zdtest::LogCapture log;
    EXPECT_EQ(d->UndoAction(0, 0), 0);
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_NE(log.records[0].text.find("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE"),
              std::string::npos);
    EXPECT_EQ(DocUndo()->TopUndoCmd()->CountActions(), 0);
    DocUndo()->CloseList();
}

TEST_F(DimRegenTest, ASnapshotNobodyTakesIsFreed) {
    // No command was ever opened: nothing is recorded (the sanitizer run finds no leak).
    auto d = WithTexts(kDimGdt);
    d->SetGdtFrame(std::make_unique<GDTFrame>());
    EXPECT_EQ(d->UndoAction(UNDO_MISC_DATA, 0), 0);
}

TEST_F(DimRegenTest, ExplodeCopiesComponentsOrCollectsTheFramesTexts) {
    for (uint8_t kind : {kDimNoKind80, kDimGdt}) {
        SCOPED_TRACE(int(kind));
        auto d = WithTexts(kind);
        if (kind == kDimGdt)
            d->SetGdtFrame(std::make_unique<GDTFrame>());
        std::vector<std::unique_ptr<EntData>> list;
        EXPECT_EQ(d->Explode(&list), 2);
        ASSERT_EQ(list.size(), 2u);
        for (const auto& e : list) {
            EXPECT_EQ(e->Header.typeCode, QEN_TEXT);
            EXPECT_EQ(e->Header.consumed, 0);
            EXPECT_NE(e.get(), d->GetPart(0));
            EXPECT_NE(e.get(), d->GetPart(6));
        }
        EXPECT_STREQ(static_cast<TextClass*>(list[0].get())->text, "12.5");
        if (kind == kDimGdt) {
            EXPECT_EQ(list[0]->Header.changed, 0);  // regenerated
        }
    }
}

} // namespace

namespace {

TEST_F(DimRegenTest, PicksOnTheTextAndOnTheConstructionSegments) {
    DimenClass d;
    d.Header.subtype = kDimNoKind80;
    d.SetFontNumber(32000);  // fixed advances
    d.SetTextPart(0, "10");
    // Far from the text box and the segments below.
    const Pt3D pts[3] = {Pt3D(-50, -50, 0), Pt3D(-40, -50, 0), Pt3D(-45, -45, 0)};
    d.AssignPts(pts, 3);
    Pt3D box[5];
    ASSERT_TRUE(d.GetTextBoxExtents(0, box));
    const double cx = (box[0].x + box[2].x) / 2, cy = (box[0].y + box[2].y) / 2;
    SelFilter filter;
    {
        SelHit hit;
        const double pick[4] = {cx - 0.001, cy - 0.001, cx + 0.001, cy + 0.001};
        ASSERT_EQ(d.HitTest(&filter, pick, &hit), 1);
        EXPECT_EQ(hit.entity, &d);
        EXPECT_EQ(hit.kind, 3);
        EXPECT_EQ(hit.IndexCount(), 1);
        EXPECT_EQ(hit.Index(0), 2);
        EXPECT_EQ(hit.points[0].x, -45.0);
    }
    {
        // A construction segment (the dimension line) is hit.
        d.DimLinePts[0] = Pt3D(20, 20, 0);
        d.DimLinePts[1] = Pt3D(30, 20, 0);
        SelHit hit;
        const double pick[4] = {24.9, 19.9, 25.1, 20.1};
        ASSERT_EQ(d.HitTest(&filter, pick, &hit), 1);
        EXPECT_EQ(hit.kind, 3);
        EXPECT_EQ(hit.Index(0), 2);
    }
    {
        SelHit hit;
        const double pick[4] = {100, 100, 101, 101};
        EXPECT_EQ(d.HitTest(&filter, pick, &hit), 0);
    }
}

// A dimension attached to an edge of a block: the block rebuilt with fresh ids and its end face
// moved by less than 0.005 keeps the attachment on the edge that matches; moved so far that no
// edge matches, and the stored edge gone, the attachment stays as it was.
TEST_F(DimRegenTest, AnAttachmentFollowsItsEdgeThroughARebuildOfTheBlock) {
    ASSERT_TRUE(KernelStart());
    SolidClass block;
    // A block to x = right whose faces and edges carry ids from `first` on.
    auto blockOf = [](double right, int32_t first) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(-2, -1, -0.5), Pt3D(right, 1, 0.5), &body).ok());
        for (KernelKind kind : {KernelKind::Face, KernelKind::Edge})
            for (int32_t i = 1; i <= KernelCount(body, kind); ++i)
                GEI_SetEntityId(KernelRef{body, kind, i}, first++);
        return body;
    };
    ASSERT_EQ(GEI_SetEntity(&block, blockOf(2, 1), 0), 1);
    // The edge along y on the end face x = 2, at z = -0.5.
    auto edgeAt = [&block](double x) {
        int16_t type = 0;
        Pt3D s, e, ts, te;
        double length = 0;
        int32_t count = 0;
        for (int32_t id = 1; id < 400; ++id)
            if (GEI_GetEdgeInfo(&block, id, &type, &s, &e, &ts, &te, &length, &count) &&
                std::abs(s.x - x) < 1e-9 && std::abs(e.x - x) < 1e-9 && std::abs(s.z + 0.5) < 1e-9 &&
                std::abs(e.z + 0.5) < 1e-9)
                return id;
        return 0;
    };
    const int32_t edge = edgeAt(2);
    ASSERT_GT(edge, 0);
    auto d = WithTexts(kDimLinear);
    LinkMgr::AddLink(&block, d.get(), 78, 0, 1);
    d->AttachId[0] = edge;
    d->CaptureAttachments();
    ASSERT_TRUE(d->AttachRef[0].has_value());
    EXPECT_EQ(d->AttachRef[0]->id, edge);

    struct Case {
        double right;     // the block's end face after the rebuild
        bool followed;    // the attachment moved to the rebuilt edge
    };
    const Case cases[] = {{2.003, true}, {2.5, false}};
    int32_t ids = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right);
        const int32_t before = d->AttachId[0];
        ASSERT_EQ(GEI_SetEntity(&block, blockOf(c.right, ids), 0), 1);  // new ids throughout
        ids += 100;
        const int32_t rebuilt = edgeAt(c.right);
        ASSERT_GT(rebuilt, 0);
        ASSERT_NE(rebuilt, before);
        d->RefreshAttachments();
        EXPECT_EQ(d->AttachId[0], c.followed ? rebuilt : before);
    }
    LinkMgr::RemoveLinkTo(&block, d.get());
    LinkMgr::RemoveLinkTo(d.get(), &block);
    GEI_SetEntity(&block, nullptr, 0);
}

} // namespace
