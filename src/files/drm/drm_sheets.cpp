// The sheets of an older Dorrin 3D file and the views placed on them.
#include "files/drm/drm_sheets.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/qen_list.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "files/drm/drm_codec.h"
#include "files/drm/drm_file.h"
#include "files/drm/drm_sections.h"
#include "files/import_helpers.h"
#include "files/import_views.h"
#include "math/matrix3d.h"

namespace {

constexpr int32_t kMaxViews = 100000;

struct DrmSheetView {
    std::string name;
    double frame[4] = {};        // x0, y0, x1, y1 on the sheet
    int32_t model = 0;           // 0-based
    int32_t viewId = 0;
    double scale = 1.0;
    double pan[2] = {};
    double eyeOffset[3] = {0, 0, 1};
    double reference[3] = {};
    double up[3] = {0, 1, 0};
};

// The view record: its name, frame, model and view id, the fields of newer files that are
// carried and not used, and the view transform with its four matrices, the third giving the
// scale and the pan.
bool ReadViewRecord(DrmFile* f, int16_t content, DrmSheetView* v) {
    if (DrmRecordName(&v->name, f) < 0 || DrmRecord(f, "dddd", v->frame, v->frame + 1, v->frame + 2, v->frame + 3) < 0 ||
        DrmRecord(f, "i", &v->model) < 0)
        return false;
    if (content > 1 && DrmRecord(f, "i", &v->viewId) < 0)
        return false;
    if (content > 11) {
        int16_t a = 0, b = 0, c = 0;
        double p[3] = {}, q[3] = {}, d1 = 0, d2 = 0;
        if (DrmRecord(f, "s s 3d s 3d d d", &a, &b, p, &c, q, &d1, &d2) < 0)
            return false;
    }
    double scale = 1.0;
    if (DrmRecord(f, "d 2d 3d 3d 3d", &scale, v->pan, v->eyeOffset, v->reference, v->up) < 0)
        return false;
    double m[4][16] = {};
    if (DrmRecord(f, "16d 16d 16d 16d", m[0], m[1], m[2], m[3]) < 0)
        return false;
    v->scale = m[2][0];
    v->pan[0] = m[2][3];
    v->pan[1] = m[2][7];
    return DrmBytesLeft(f) >= 0;
}

bool IsViewLike(const EntData* e) {
    return e->IsType(QEN_VIEW) || e->IsType(QEN_DRAWINGVIEW);
}

// A drawing view of the record on its model's layer, showing copies of the model's entities
// of its view id or of none.
void MakeDrawingView(const DrmSheetView& v, qenList* viewCopies) {
    DrmImportContext& ctx = DrmImport();
    if (!ctx.importList)
        return;
    const Pt3D ref(v.reference[0], v.reference[1], v.reference[2]);
    const Pt3D eye = ref + Pt3D(v.eyeOffset[0], v.eyeOffset[1], v.eyeOffset[2]);
    const Pt3D up(v.up[0], v.up[1], v.up[2]);
    EntData* view = nullptr;
    ImpResult res = 0;
    ImpCreateView(&res, v.name.empty() ? "View" : v.name.c_str(), eye, ref, up, &view);
    if (res != 0 || !view)
        return;
    const double left = std::min(v.frame[0], v.frame[2]), right = std::max(v.frame[0], v.frame[2]);
    const double bottom = std::min(v.frame[1], v.frame[3]), top = std::max(v.frame[1], v.frame[3]);
    auto* drawing = new AuxViewClass(*view, Pt3D(left, top, 0), Pt3D(right, bottom, 0));
    delete view;
    if (!drawing->OwnedView()) {
        delete drawing;
        return;
    }
    drawing->settings.windowMinX = left - v.pan[0];
    drawing->settings.windowMaxX = right - v.pan[0];
    drawing->settings.windowMinY = bottom - v.pan[1];
    drawing->settings.windowMaxY = top - v.pan[1];
    drawing->SetSubType(AUXVIEW_DRAWING);
    drawing->SetScale(v.scale > 0 ? v.scale : 1.0);
    if (!v.name.empty())
        drawing->SetName(v.name.c_str());
    char layer[32];
    std::snprintf(layer, sizeof layer, "Model %u", static_cast<unsigned>(v.model + 1));
    ImpSetLayer(&res, drawing, layer);

    Matrix3D identity;
    const int32_t n = ctx.importList->GetCount();
    for (int32_t i = 0; i < n; ++i) {
        auto* source = static_cast<EntData*>(ctx.importList->GetItem(i));
        if (!source || IsViewLike(source))
            continue;
        const auto mark = static_cast<uint32_t>(source->SourceMark);
        const uint32_t model = mark >> 16, id = mark & 0xFFFFu;
        if (model != static_cast<uint32_t>(v.model) ||
            (id != 0 && id != (static_cast<uint32_t>(v.viewId) & 0xFFFFu)))
            continue;
        EntData* copy = source->CloneTransformed(&identity);
        if (!copy)
            continue;
        copy->SetLayer(drawing->Header.layer, copy);
        LinkMgr::AddLink(source, drawing, LINK_AUXVIEW_COPY, 0, 2);
        LinkMgr::AddLink(drawing, copy, LINK_AUXVIEW_COPY, 0, 1);
        copy->Header.drawingViewId = drawing->GetId();
        copy->SourceMark = 0;
        viewCopies->Append(copy);
    }
    drawing->UpdateViewport();
    ImpAppendToList(&res, ctx.importList, drawing);
}

// One sheet: its name, flag byte and four values, its views (one fewer on the last sheet),
// the origin, the scale and matrices, and the values of newer files. False when it is damaged.
bool ReadSheet(DrmFile* f, int16_t content, bool last, qenList* viewCopies, int32_t* viewsRead) {
    std::string name;
    uint8_t flag = 0;
    int16_t values[4] = {};
    if (DrmRecordName(&name, f) < 0 || DrmRecord(f, "cssss", &flag, values, values + 1, values + 2, values + 3) < 0)
        return false;
    int32_t count = 0;
    if (DrmRecord(f, "i", &count) < 0)
        return false;
    if (count > 0 && count < kMaxViews) {
        DrmImportContext& ctx = DrmImport();
        // Entities whose whole tag equals the count lose their tag: for model 0 they show in
        // every view of that model.
        if (ctx.importList)
            for (int32_t i = 0; i < ctx.importList->GetCount(); ++i)
                if (auto* e = static_cast<EntData*>(ctx.importList->GetItem(i)); e && e->SourceMark == count)
                    e->SourceMark = 0;
        const int32_t toRead = last ? count - 1 : count;
        for (int32_t i = 0; i < toRead; ++i) {
            DrmSheetView v;
            if (!ReadViewRecord(f, content, &v))
                return false;
            ++*viewsRead;
            MakeDrawingView(v, viewCopies);
        }
    }
    double origin[3] = {}, scale = 0, m1[16] = {}, m2[16] = {};
    int32_t l1 = 0, l2 = 0;
    if (DrmRecord(f, "3d ll", origin, &l1, &l2) < 0 || DrmRecord(f, "d 16d 16d", &scale, m1, m2) < 0)
        return false;
    if (content > 2) {
        double four[4] = {}, one = 0;
        if (DrmRecord(f, "4d d", four, &one) < 0)
            return false;
    }
    if (content > 10) {
        uint8_t bytes[3] = {};
        if (DrmRecord(f, "ccc", bytes, bytes + 1, bytes + 2) < 0)
            return false;
    }
    return true;
}

}  // namespace

int32_t DrmSheets_Read(DrmFile* f, qenList* viewCopies) {
    if (!f || !viewCopies)
        return 0;
    int32_t count = 0;
    if (DrmBytesLeft(f) <= 0 || DrmRecord(f, "i", &count) < 0 || count <= 0 || count > DrmBytesLeft(f))
        return 0;
    const int16_t content = DrmImport().fileClassVersion;
    int32_t views = 0;
    for (int32_t i = 0; i < count; ++i)
        if (!ReadSheet(f, content, i == count - 1, viewCopies, &views))
            break;
    return views;
}
