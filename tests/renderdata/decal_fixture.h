// Shared set-up of the decal suites: a started renderer, a document with its undo history and
// texts, and a host whose carrier face is scripted: the plane z = carrier z through the
// carrier's first point, (u, v) spanning 10 by 10 inches, with curvatures the test chooses.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "base/app_folders.h"
#include "base/istring.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "prefs/prefs_store.h"
#include "renderdata/decal_host.h"
#include "renderdata/decal_images.h"
#include "renderdata/render_decal.h"
#include "renderdata_fixture.h"

namespace zdtest {

class ScriptedDecalHost : public DecalHost {
public:
    bool HasContext() const override { return context; }
    EntData* TargetOf(EntData* carrier, int16_t) const override { return carrier; }
    int16_t EvalFace(EntData* target, int32_t faceId, double u, double v, Pt3D* point,
                     Pt3D* normal) const override {
        if (!target || !target->HasPts() || faceId != liveFace)
            return 0;
        *point = target->Pts[0] + Pt3D(u * 10.0, v * 10.0, 0.0);
        *normal = Pt3D(0, 0, 1);
        return 1;
    }
    int16_t FaceCurvatures(EntData*, int32_t, double, double, double* a, double* b) const override {
        *a = k1;
        *b = k2;
        return 1;
    }
    double ModelDiagonal() const override { return diagonal; }
    const Matrix3D* ApplyingTransform() const override { return applying; }

    bool context = true;
    int32_t liveFace = 7;
    double k1 = 0.0, k2 = 0.0;
    double diagonal = 100.0;
    const Matrix3D* applying = nullptr;
};

class DecalTest : public RenderData {
protected:
    void SetUp() override {
        RenderData::SetUp();
        gDocument = new Document();
        gDocument->layers = new LayerClass(1, 0);
        gDocument->entities = new EntListClass();
        gSelect = new SelectSet();
        gDocument->undo = new UndoList();
        gIString = new IString();
        gIString->AppendEntry("");
        PREFS_CreateStore();
        before_ = RENDER_SetDecalHost(&host_);
    }
    void TearDown() override {
        RENDER_SetDecalHost(before_);
        RenderData::TearDown();
    }

    // A carrier entity (its first point is the face's origin) in the document.
    EntData* AddCarrier(const Pt3D& at = Pt3D(0, 0, 0)) {
        auto* e = new EntData();
        e->SetType(QEN_POINT);
        e->AssignPts(&at, 1);
        DocEntities()->Add(e);
        return e;
    }
    // A decal in the document linked to the carrier, sitting on its face at (u, v).
    qenRenderDecal* AddDecal(EntData* carrier, double u = 0.0, double v = 0.0) {
        auto* d = new qenRenderDecal();
        DocEntities()->Add(d);
        if (carrier)
            LinkMgr::AddLink(carrier, d, LINK_RENDER_DECAL, 0, 1);
        d->Placement().faceId = host_.liveFace;
        d->Placement().u = u;
        d->Placement().v = v;
        return d;
    }
    // A picture file of the size whose pixel i is filled by the function (blue, green, red,
    // alpha).
    std::string WritePicture(const std::string& name, int w, int h,
                             const std::function<void(int, uint8_t*)>& fill) {
        DecalPicture p;
        p.width = w;
        p.height = h;
        p.bgra.assign(static_cast<size_t>(w * h * 4), 0);
        for (int i = 0; i < w * h; ++i)
            fill(i, &p.bgra[static_cast<size_t>(i) * 4]);
        const std::string path = pictures_.file(name);
        EXPECT_TRUE(DECAL_WritePicture(path, p));
        return path;
    }
    // The files of the temporary folder whose names begin with the prefix.
    static std::vector<std::string> TempFiles(const std::string& prefix) {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& f : std::filesystem::directory_iterator(FILE_GetTempFolder(), ec))
            if (f.path().filename().string().rfind(prefix, 0) == 0)
                out.push_back(f.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    ScriptedDecalHost host_;
    DecalHost* before_ = nullptr;
    TempDir pictures_;
};

}  // namespace zdtest
