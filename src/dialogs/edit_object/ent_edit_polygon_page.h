// The Edit Object page of polygons: outline and fill of any number of them, and the sizes of
// their kind when all are of one kind (regular polygons, rectangles, stars), or the points of
// one polygon given by points.
#pragma once

#include <cstdint>

#include "dialogs/edit_object/ent_edit_curve_pages.h"
#include "dialogs/edit_object/ent_edit_page.h"
#include "dialogs/edit_object/ent_edit_point_list.h"

class qenDropDownControl;
class qenEvent;

class qenPolygonEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 17;
    enum : int32_t {
        kOutline = 550, kFill = 551,
        kDiameter = 552, kSides = 553, kKind = 554, kDiameterLabel = 555, kSidesLabel = 556,
        kKindLabel = 557,
        kWidth = 558, kHeight = 559, kWidthLabel = 560, kHeightLabel = 561,
        kGroup = 562, kX = 563, kY = 564, kZ = 565, kLabelX = 566, kLabelY = 567, kLabelZ = 568,
        kList = 569,
        kStarDiameter1 = 570, kStarDiameter2 = 571, kStarPoints = 572, kStarLabel1 = 573,
        kStarLabel2 = 574, kStarPointsLabel = 575
    };
    static constexpr uint8_t kMixedKind = 255;

    qenPolygonEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenPolygonEditPage() override;
    void Activate(int16_t show, int16_t focus) override;
    int16_t Load() override;
    void Reset() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    int16_t Accept(EntData* entity) override;
    void Apply() override;

    uint8_t CommonKind() const { return kind_; }
    const EntEditPointList& Points() const { return points_; }

private:
    void AccumulateKind(EntData* polygon, bool first);
    qenDropDownControl* Drop(int32_t id) const;
    EntData* OnePointPolygon();

    EntEditPointList points_;
    uint8_t kind_ = kMixedKind;
    // 0 or 1, or 99 once Load found the polygons mixed; the flags as for every page value.
    int16_t outline_ = 0, outlineFlag_ = 0;
    int16_t fill_ = 0, fillFlag_ = 0;
    EntEditValueField diameter_;
    int16_t sides_ = 0, sidesFlag_ = 0;
    EntEditValueField width_, height_;
    EntEditValueField starDiameter1_, starDiameter2_;
    int16_t starPoints_ = 0, starPointsFlag_ = 0;
};
