// The Edit Object pages of meshes: the counts and the picked points of one arbitrary mesh, and
// the sample count and spacing mode of meshes built from curves.
#pragma once

#include <cstdint>

#include "dialogs/edit_object/ent_edit_page.h"
#include "dialogs/edit_object/ent_edit_point_list.h"

class qenEvent;

// One arbitrary mesh (type 3, subtype 1); its points are listed when it has 3 or 4.
class qenMeshArbEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 18;
    enum : int32_t {
        kGroup = 600, kX = 601, kY = 602, kZ = 603, kLabelX = 604, kLabelY = 605, kLabelZ = 606,
        kList = 607, kVerticesLabel = 608, kVertices = 609, kFacesLabel = 610, kFaces = 611
    };
    qenMeshArbEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenMeshArbEditPage() override;
    void Activate(int16_t show, int16_t focus) override;
    int16_t Load() override;
    void Reset() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    int16_t Accept(EntData* entity) override;
    void Apply() override;

    bool EditsPoints() const { return editPoints_ != 0; }
    const EntEditPointList& Points() const { return points_; }

private:
    EntData* One();
    EntEditPointList points_;
    int16_t editPoints_ = 0;
};

// Extruded meshes (subtype 4) and meshes through curves (subtype 5), any number of them.
class qenMeshCCrvEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 19;
    enum : int32_t {
        kMode = 650, kCount = 651, kVerticesLabel = 652, kVertices = 653, kFacesLabel = 654,
        kFaces = 655
    };
    qenMeshCCrvEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenMeshCCrvEditPage() override;
    void Activate(int16_t show, int16_t focus) override;
    int16_t Load() override;
    void Reset() override;
    int16_t Accept(EntData* entity) override;
    void Apply() override;

private:
    int16_t mode_ = 1, modeFlag_ = 0;
    int16_t count_ = 0, countFlag_ = 0;
    int16_t hasCurveMesh_ = 0;
};
