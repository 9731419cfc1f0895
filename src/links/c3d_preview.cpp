// The preview of a catalog part file in a rectangle of the active model window.
#include "links/c3d_preview.h"

#include <memory>
#include <vector>

#include "base/file_spec.h"
#include "display/gl/sys_gl.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "links/c3d_part_file.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/window_table.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace {

constexpr int16_t kPreviewMode = 4;  // shaded

// The preview's own view, made on first use and kept for the run. It is not one of the
// document's saved views: a preview changes neither the document nor its Views menu.
ViewClass* PreviewView() {
    static std::unique_ptr<ViewClass> view;
    if (!view) {
        view = std::make_unique<ViewClass>();
        view->SetSubType(VIEW_SUBTYPE_NAMED);
        view->name = "c3dView";
        view->SetCamera(Pt3D(500, -500, 500), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    }
    return view.get();
}

// The document's entity list stands aside for the time of the preview and is put back on
// every path; what the read made is freed with the temporary list.
class PreviewEntities {
public:
    PreviewEntities() : saved_(gDocument->entities) { gDocument->entities = &own_; }
    ~PreviewEntities() {
        gDocument->entities = saved_;
        std::vector<EntData*> made;
        for (EntListElement* n = own_.GetFirst(); n; n = n->GetNext())
            if (n->GetEnt())
                made.push_back(n->GetEnt());
        for (EntData* e : made)
            LinkMgr::UnlinkEntity(e, 0, 0);
        for (EntData* e : made) {
            own_.RemoveEnt(e);
            delete e;
        }
        SetExtentsStale(1);
    }
    PreviewEntities(const PreviewEntities&) = delete;
    PreviewEntities& operator=(const PreviewEntities&) = delete;

    // The live solids the read made, their facets built for the shaded drawing.
    int32_t ShownSolids() {
        int32_t count = 0;
        for (EntListElement* n = own_.GetFirst(); n; n = n->GetNext())
            if (auto* solid = dynamic_cast<SolidClass*>(n->GetEnt()); solid && solid->IsDeleted(255) == 0) {
                if (solid->Body && solid->FacetsStale != 0)
                    solid->Tessellate(1, 0, 0);
                ++count;
            }
        return count;
    }

private:
    EntListClass* saved_;
    EntListClass own_;
};

}  // namespace

int16_t Catalog_PreviewPartFile(const FileSpec* file, const w32::RECT& rect) {
    if (!file || !gDocument || !gAppContext || rect.right <= rect.left || rect.bottom <= rect.top)
        return 0;
    const w32::HWND window = Win_GetAppWindow(gAppContext->activeWindow);
    w32::RECT client{};
    if (!window || !w32::GetClientRect(window, &client))
        return 0;
    char path[2 * kFileSpecTextSize + 2];
    file->GetFullPath(path, sizeof path);
    int16_t drawn = 0;
    {
        PreviewEntities entities;
        CatalogPart_BeginLists();
        ReadC3dPartFile(path);
        CatalogPart_EndLists();
        if (entities.ShownSolids() > 0) {
            ViewClass* previous = gCurrentView;
            ViewClass* view = PreviewView();
            view->SetPixelRect(0, 0, static_cast<int16_t>(client.right - client.left),
                               static_cast<int16_t>(client.bottom - client.top));
            gCurrentView = view;
            SetExtentsStale(1);
            view->ZoomExtents(0, 0);
            // The view fitted to the whole window, drawn only inside the rectangle.
            const bool whole = rect.left <= client.left && rect.top <= client.top &&
                               rect.right >= client.right && rect.bottom >= client.bottom;
            const Pt3D fullMin = view->viewMin, fullMax = view->viewMax;
            if (!whole) {
                double z = 0.0;
                view->PixelToView(static_cast<int16_t>(rect.left), static_cast<int16_t>(rect.bottom),
                                  &view->viewMin.x, &view->viewMin.y, &z);
                view->PixelToView(static_cast<int16_t>(rect.right), static_cast<int16_t>(rect.top),
                                  &view->viewMax.x, &view->viewMax.y, &z);
                SYS_SetSubViewport(static_cast<int16_t>(rect.left), static_cast<int16_t>(rect.top),
                                   static_cast<int16_t>(rect.right), static_cast<int16_t>(rect.bottom));
            }
            ViewClass::DrawView(view, kPreviewMode, 1, 0, nullptr);
            if (!whole)
                SYS_SetSubViewport(-1, 0, 0, 0);
            view->viewMin = fullMin;
            view->viewMax = fullMax;
            gCurrentView = previous;
            drawn = 1;
        }
    }
    return drawn;
}
