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

// Reads and writes sheet records with their views and, on import, turns the views into drawing
// views. DrmSheets_Read walks the sheets: for each one ReadSheet has DrmSheetRead fill a record,
// and MakeDrawingView then works through the views it holds. The layout functions serve both
// directions through DrmRecord, so a change to a field or its place changes reading and writing
// together. The model entities must already be in the import list with their SourceMark set,
// because that mark decides which of them a view copies.
constexpr int32_t kMaxViews = 100000;

}  // namespace

int32_t DrmViewTransform(DrmFile* f, DrmSheetView* v) {
    double* m2 = v->matrices[2];
    double* m3 = v->matrices[3];
    if (f->mode != 'r' && std::all_of(m2, m2 + 16, [](double x) { return x == 0.0; })) {
        // A scale of zero counts as 1 here, which keeps the inverse free of a division by zero.
        // The matrices are stored by rows with the pan in the fourth column: scale 2 and pan x 10
        // map x to 2x + 10, and the inverse maps x to x / 2 - 5.
        const double s = v->scale != 0.0 ? v->scale : 1.0;
        const double m[16] = {s, 0, 0, v->pan[0], 0, s, 0, v->pan[1], 0, 0, s, 0, 0, 0, 0, 1};
        const double inv[16] = {1 / s, 0, 0, -v->pan[0] / s, 0, 1 / s, 0, -v->pan[1] / s,
                                0, 0, 1 / s, 0, 0, 0, 0, 1};
        std::copy(m, m + 16, m2);
        std::copy(inv, inv + 16, m3);
    }
    if (DrmRecord(f, "d 2d 3d 3d 3d", &v->scale, v->pan, v->eyeOffset, v->reference, v->up) < 0)
        return -1;
    if (DrmRecord(f, "16d 16d 16d 16d", v->matrices[0], v->matrices[1], m2, m3) < 0)
        return -1;
    if (f->mode == 'r') {
        v->scale = m2[0];
        v->pan[0] = m2[3];
        v->pan[1] = m2[7];
    }
    return DrmBytesLeft(f) >= 0 ? 0 : -1;
}

// Fields that the content version lacks keep what the view already holds, so reading expects a
// fresh DrmSheetView. In a version 1 file the view id therefore stays 0, and the view shows only
// entities whose own id is 0.
int32_t DrmViewRead(DrmFile* f, int16_t content, DrmSheetView* v) {
    if (DrmRecordName(&v->name, f) < 0 ||
        DrmRecord(f, "dddd i", v->frame, v->frame + 1, v->frame + 2, v->frame + 3, &v->model) < 0)
        return -1;
    if (content > 1 && DrmRecord(f, "i", &v->viewId) < 0)
        return -1;
    if (content > 11 && DrmRecord(f, "s s 3d s 3d d d", v->shorts, v->shorts + 1, v->points[0],
                                  v->shorts + 2, v->points[1], v->extra, v->extra + 1) < 0)
        return -1;
    return DrmViewTransform(f, v);
}

int32_t DrmSheetRead(DrmFile* f, int16_t content, bool last, DrmSheetRecord* sh) {
    const bool reading = f->mode == 'r';
    if (DrmRecordName(&sh->name, f) < 0 ||
        DrmRecord(f, "cssss", &sh->flag, sh->values, sh->values + 1, sh->values + 2,
                  sh->values + 3) < 0)
        return -1;
    // A last sheet holding 3 views writes 4; reading that 4 gives 3 views again, while viewCount
    // keeps the 4.
    int32_t count = static_cast<int32_t>(sh->views.size()) + (last ? 1 : 0);
    if (DrmRecord(f, "i", &count) < 0)
        return -1;
    if (reading) {
        sh->viewCount = count;
        sh->views.clear();
        // A count outside this range reads no views but is no failure in itself: the fields behind
        // the views are still read.
        if (count > 0 && count < kMaxViews) {
            const int32_t toRead = last ? count - 1 : count;
            for (int32_t i = 0; i < toRead; ++i) {
                // A view takes well over 64 bytes.
                if (DrmBytesLeft(f) < 64)
                    return -1;
                sh->views.emplace_back();
                if (DrmViewRead(f, content, &sh->views.back()) < 0) {
                    // The half-read view is dropped, but those before it stay in the record
                    // because ReadSheet still makes drawing views from them.
                    sh->views.pop_back();
                    return -1;
                }
            }
        }
    } else {
        for (DrmSheetView& v : sh->views)
            if (DrmViewRead(f, content, &v) < 0)
                return -1;
    }
    // The file holds the scale times 72: 0.5 is written as 36 and read back as 0.5.
    double scale72 = sh->scale * 72.0;
    if (DrmRecord(f, "3d ll", sh->origin, sh->longs, sh->longs + 1) < 0 ||
        DrmRecord(f, "d 16d 16d", &scale72, sh->matrix, sh->inverse) < 0)
        return -1;
    if (reading)
        sh->scale = scale72 / 72.0;
    if (content > 2 && DrmRecord(f, "4d d", sh->four, &sh->one) < 0)
        return -1;
    if (content > 10 && DrmRecord(f, "ccc", sh->bytes, sh->bytes + 1, sh->bytes + 2) < 0)
        return -1;
    return 0;
}

namespace {

// The import list also holds the drawing views made from earlier sheets, which must not be copied
// into later ones.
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
    // The frame's corners may come in either order, so they are sorted before the box and window
    // are built.
    const double left = std::min(v.frame[0], v.frame[2]), right = std::max(v.frame[0], v.frame[2]);
    const double bottom = std::min(v.frame[1], v.frame[3]), top = std::max(v.frame[1], v.frame[3]);
    auto* drawing = new AuxViewClass(*view, Pt3D(left, top, 0), Pt3D(right, bottom, 0));
    delete view;
    if (!drawing->OwnedView()) {
        delete drawing;
        return;
    }
    // The window is the frame moved back by the pan: a left edge of 100 with a pan of 30 gives 70.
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
    // The list does not grow during the loop: copies go to viewCopies, and the drawing view joins
    // the import list only afterwards.
    const int32_t n = ctx.importList->GetCount();
    for (int32_t i = 0; i < n; ++i) {
        auto* source = static_cast<EntData*>(ctx.importList->GetItem(i));
        if (!source || IsViewLike(source))
            continue;
        // The mark packs the 0-based model into the high 16 bits and the view id into the low 16.
        // 0x00020005 belongs to model 2 and shows only in its view 5; 0x00020000 shows in every
        // view of model 2.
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

// One sheet and the drawing views of its views. False when it is damaged (the views read
// before the damage are made).
bool ReadSheet(DrmFile* f, int16_t content, bool last, qenList* viewCopies, int32_t* viewsRead) {
    DrmSheetRecord sheet;
    const bool ok = DrmSheetRead(f, content, last, &sheet) >= 0;
    const int32_t count = sheet.viewCount;
    // This must run before the views are made, since it changes which entities they match. It uses
    // the count as read, so a last sheet with 3 views clears tag 4. It also runs for a damaged
    // sheet once its count is known.
    if (count > 0 && count < kMaxViews) {
        DrmImportContext& ctx = DrmImport();
        // Entities whose whole tag equals the count lose their tag: for model 0 they show in
        // every view of that model.
        if (ctx.importList)
            for (int32_t i = 0; i < ctx.importList->GetCount(); ++i)
                if (auto* e = static_cast<EntData*>(ctx.importList->GetItem(i)); e && e->SourceMark == count)
                    e->SourceMark = 0;
    }
    for (const DrmSheetView& v : sheet.views) {
        ++*viewsRead;
        MakeDrawingView(v, viewCopies);
    }
    return ok;
}

}  // namespace

int32_t DrmSheets_Read(DrmFile* f, qenList* viewCopies) {
    if (!f || !viewCopies)
        return 0;
    int32_t count = 0;
    // A sheet takes more than one byte, so a count above the bytes left cannot be genuine.
    if (DrmBytesLeft(f) <= 0 || DrmRecord(f, "i", &count) < 0 || count <= 0 || count > DrmBytesLeft(f))
        return 0;
    const int16_t content = DrmImport().fileClassVersion;
    int32_t views = 0;
    for (int32_t i = 0; i < count; ++i)
        if (!ReadSheet(f, content, i == count - 1, viewCopies, &views))
            break;
    return views;
}
