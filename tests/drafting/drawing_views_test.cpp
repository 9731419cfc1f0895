// Tests of the drawing views of the document: the scale of a view and of the entities on it.
#include "drafting/drawing_views.h"

#include <gtest/gtest.h>

#include "document/entity_test_support.h"
#include "drafting/aux_view_class.h"

namespace {

using zdtest::EntityTest;
using zdtest::PlainEntity;

using DrawingViewTest = EntityTest;

TEST_F(DrawingViewTest, Scale) {
    MakeDocument();
    AuxViewClass view;
    view.SetScale(0.5);
    PlainEntity model, member, exempt;
    member.Header.drawingViewId = view.GetId();
    exempt.Header.drawingViewId = view.GetId();
    exempt.SetFlags(ENT_FLAG_NO_VIEW_SCALE);
    EXPECT_EQ(GetDrawingViewScale(nullptr), 1.0);
    EXPECT_EQ(GetDrawingViewScale(&view), 0.5);
    EXPECT_EQ(GetDrawingViewScale(&model), 1.0);  // not a drawing view
    // An entity of the drawing-view type that is no drawing view has no scale of its own.
    PlainEntity impostor(QEN_DRAWINGVIEW, 0);
    EXPECT_EQ(GetDrawingViewScale(&impostor), 1.0);
    gDocument->activeDrawingView = &view;
    EXPECT_EQ(GetDrawingViewScale(nullptr), 0.5);
    EXPECT_EQ(GetEntityDrawingScale(&model, &view), 1.0);
    EXPECT_EQ(GetEntityDrawingScale(&exempt, &view), 1.0);
    EXPECT_EQ(GetEntityDrawingScale(&member, &view), 0.5);
    EXPECT_EQ(GetEntityDrawingScale(&member, nullptr), 0.5);
    EXPECT_EQ(GetEntityDrawingScale(nullptr, &view), 1.0);
}

}  // namespace
