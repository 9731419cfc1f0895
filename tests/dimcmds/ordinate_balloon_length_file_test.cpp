// Ordinates, a balloon and a curve-length dimension made by their tools, saved as a native
// document and opened again: kinds, flags, points, parameters, values and texts come back; the
// links, cut on reading, leave the ordinates measured from the base's origin and the length
// frozen into the polyline it showed.
#include <cstring>
#include <string>
#include <vector>

#include "curves/splines/spline_class.h"
#include "dim_tool_fixture.h"
#include "dimcmds/dim_tools_balloon.h"
#include "dimcmds/dim_tools_length.h"
#include "dimcmds/dim_tools_ordinate.h"
#include "entities/text_class.h"
#include "files/doc_save.h"

namespace zdtest {
namespace {

constexpr uint8_t kLinkOrdinateBase = 46;
constexpr uint8_t kLinkDimText = 78;

EntData *ParentOf(EntData *e, uint8_t kind) {
    EntData *parent = nullptr;
    LinkMgr::FindNextMatching(e, nullptr, LINK_DIR_TO_PARENT, kind, &parent);
    return parent;
}

// What a dimension shows and keeps, for comparing a reopened one with the one saved.
struct Kept {
    uint8_t kind = 0;
    int16_t flags = 0;
    std::vector<Pt3D> points;
    double params[2] = {0, 0};
    double value = 0;
    std::vector<std::string> texts;
};

Kept KeptOf(DimenClass *d) {
    Kept k;
    k.kind = d->Kind();
    k.flags = d->GetDimFlags();
    for (int i = 0; i < d->NumDefPts; ++i)
        k.points.push_back(d->Pts[i]);
    k.params[0] = d->AttachParam[0];
    k.params[1] = d->AttachParam[1];
    k.value = d->MeasureValue();
    for (int32_t i = 0; i < kDimParts; ++i)
        if (TextClass *t = d->GetPart(i))
            k.texts.push_back(std::to_string(i) + ":" + (t->text ? t->text : ""));
    return k;
}

void ExpectSame(const Kept &a, const Kept &b) {
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.flags, b.flags);
    ASSERT_EQ(a.points.size(), b.points.size());
    for (size_t i = 0; i < a.points.size(); ++i)
        EXPECT_LT((a.points[i] - b.points[i]).Length(), 1e-9) << "point " << i;
    EXPECT_DOUBLE_EQ(a.params[0], b.params[0]);
    EXPECT_DOUBLE_EQ(a.params[1], b.params[1]);
    EXPECT_NEAR(a.value, b.value, 1e-9);
    EXPECT_EQ(a.texts, b.texts);
}

class OrdinateBalloonLengthFileTest : public DimToolTest {
protected:
    void SetUp() override {
        DimToolTest::SetUp();
        gCurrentView->SetViewWindow(-30, -30, -30, 30, 30, 30);
    }
    static SplineClass *Spline() {
        for (EntListElement *n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (auto *s = dynamic_cast<SplineClass *>(n->GetEnt()); s && !s->IsDeleted(255))
                return s;
        return nullptr;
    }
};

TEST_F(OrdinateBalloonLengthFileTest,
       TheThreeKindsComeBackFromTheDocumentWithWhatTheirLinksGaveThem) {
    auto *spline = new SplineClass();
    spline->SetSubType(3);
    const Pt3D through[4] = {Pt3D(0, 0, 0), Pt3D(2, 1, 0), Pt3D(4, -1, 0), Pt3D(6, 0, 0)};
    spline->SetPointsAndHandles(4, through, nullptr);
    Add(spline);

    DimenClass *base =
        OrdinateTool_Create(kDimOrdinateX, Pt3D(-2, -3, 0), Pt3D(-2, -3, 0), nullptr);
    ASSERT_NE(base, nullptr);
    DimenClass *x1 = OrdinateTool_Create(kDimOrdinateX, Pt3D(-2, -3, 0), Pt3D(1.5, -3, 0), base);
    DimenClass *y1 = OrdinateTool_Create(kDimOrdinateY, Pt3D(-2, -3, 0), Pt3D(3, 2.25, 0), base);
    ASSERT_NE(x1, nullptr);
    ASSERT_NE(y1, nullptr);
    DimenClass *balloon = BalloonTool_Create(1, Pt3D(4, -1, 0), Pt3D(7, 3, 0));
    ASSERT_NE(balloon, nullptr);
    balloon->SetTextPart(0, "7");
    balloon->Changed();
    // The length from the spline's second vertex to a point beyond.
    Pt3D along, tangent;
    double t = 0;
    spline->ClosestPoint(0, Pt3D(5, -0.6, 0), &along, &tangent, &t);
    DimenClass *length = LengthTool_Create(spline, Pt3D(2, 1, 0), along);
    ASSERT_NE(length, nullptr);
    ASSERT_EQ(Dimensions().size(), 5u);
    EXPECT_NEAR(x1->MeasureValue(), 3.5, 1e-9);
    EXPECT_NEAR(y1->MeasureValue(), 5.25, 1e-9);
    EXPECT_GT(length->MeasureValue(), 3.0);

    const Kept savedLength = KeptOf(length);
    const int32_t shown = length->NumDPts;
    ASSERT_GT(shown, 100);
    std::vector<Kept> saved;
    for (DimenClass *d : Dimensions())
        saved.push_back(KeptOf(d));
    const std::string path = dir.file("three_kinds.zd");
    ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
    ClearDocument();
    ASSERT_TRUE(FILE_OpenDocument(path, false));

    // The program keeps no history: a document read has its dimensions' links cut. The
    // ordinates keep the origin the base gave them, the balloon its place and texts.
    const std::vector<DimenClass *> read = Dimensions();
    ASSERT_EQ(read.size(), saved.size());
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ParentOf(read[i], kLinkOrdinateBase), nullptr);
        read[i]->Changed();
        ExpectSame(KeptOf(read[i]), saved[i]);
    }
    EXPECT_NE(read[0]->GetDimFlags() & 0x10, 0) << "still the base";
    EXPECT_NEAR(read[1]->MeasureValue(), 3.5, 1e-9);
    EXPECT_NEAR(read[2]->MeasureValue(), 5.25, 1e-9);
    EXPECT_EQ(read[3]->GetPart(0)->text, std::string("7"));

    // The length, its curve link cut on reading, is frozen into the polyline it showed: its
    // texts stay, it still has a dimension line to draw.
    DimenClass *frozen = read[4];
    EXPECT_EQ(ParentOf(frozen, kLinkDimText), nullptr);
    frozen->Changed();
    const Kept back = KeptOf(frozen);
    EXPECT_EQ(back.kind, kDimLength);
    EXPECT_EQ(back.texts, savedLength.texts);
    EXPECT_EQ(frozen->NumDefPts, shown) << "the polyline it showed, drawn from its points";

    // Saved again (now frozen, without its link) and read back: the same polyline.
    ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
    ClearDocument();
    ASSERT_TRUE(FILE_OpenDocument(path, false));
    const std::vector<DimenClass *> again = Dimensions();
    ASSERT_EQ(again.size(), saved.size());
    again[4]->Changed();
    ExpectSame(KeptOf(again[4]), back);
}

// A length whose link was cut while the document was open (between two commands) and that
// nothing has looked at since is written frozen: the document keeps its shape.
TEST_F(OrdinateBalloonLengthFileTest, ALengthWhoseLinkWasCutIsSavedAsThePolylineItShows) {
    auto *spline = new SplineClass();
    spline->SetSubType(3);
    const Pt3D through[3] = {Pt3D(0, 0, 0), Pt3D(2, 1, 0), Pt3D(4, -1, 0)};
    spline->SetPointsAndHandles(3, through, nullptr);
    Add(spline);
    DimenClass *length = LengthTool_Create(spline, Pt3D(0, 0, 0), Pt3D(4, -1, 0));
    ASSERT_NE(length, nullptr);
    const int32_t shown = length->NumDPts;
    ASSERT_GT(shown, 100);
    LinkMgr::UnlinkEntity(length, 0, 0);
    EXPECT_EQ(length->NumDefPts, 3);
    const std::string path = dir.file("cut.zd");
    ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
    ClearDocument();
    ASSERT_TRUE(FILE_OpenDocument(path, false));
    const std::vector<DimenClass *> read = Dimensions();
    ASSERT_EQ(read.size(), 1u);
    read[0]->Changed();
    EXPECT_EQ(read[0]->NumDefPts, shown) << "the polyline it showed";
}

} // namespace
} // namespace zdtest
