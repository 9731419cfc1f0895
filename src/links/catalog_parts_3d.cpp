// The catalog's 3D parts: insert and change from the part geometry files it writes.
#include "links/catalog_parts_3d.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "base/qen_list.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "links/c3d_part_file.h"
#include "links/catalog_protocols.h"
#include "model/gei_entity.h"
#include "shell/ui_text.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace {

constexpr uint32_t kUndoInsertPart = 3654;
constexpr uint32_t kUndoChangePart = 3656;
constexpr int16_t kViewFitModel = 25;

// Removes the catalog's file when the scope ends, whatever the path taken.
class TempFile {
public:
    explicit TempFile(const char* path) : path_(path) {}
    ~TempFile() { Catalog_RemoveTempFile(path_); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

private:
    const char* path_;
};

// Reads the file and builds its single solid (kind 250, named by the name): null when the file
// leaves none or several (the read then takes back all it made).
SolidClass* BuildPart(const char* path, const char* name) {
    CatalogPart_BeginLists();
    ReadC3dPartFile(path);
    EntData* object = nullptr;
    if (CatalogPart_BuildObject(name, &object, 0) == -1 || !object)
        return nullptr;
    return dynamic_cast<SolidClass*>(object);
}

void SetCatalogTexts(SolidClass* part, const char* id, const char* protocol) {
    if (id)
        part->SetText1(id);
    if (protocol)
        part->SetText2(protocol);
}

}  // namespace

void Catalog_RemoveTempFile(const char* path) {
    if (!path || !*path)
        return;
    struct stat st;
    if (lstat(path, &st) == 0 && S_ISREG(st.st_mode))
        unlink(path);
}

int16_t Catalog_InsertPartImpl(const char* path, const char* id, const char* protocol,
                               const char* name) {
    TempFile file(path);
    if (!DocEntities() || !path || !*path)
        return 0;
    SolidClass* part = BuildPart(path, name);
    if (!part)
        return 0;
    if (UndoList* undo = DocUndo()) {
        undo->InitList(Menu_Text(kUndoInsertPart).c_str(), 1);
        part->UndoAction(UNDO_REMOVE, 0);
        undo->CloseList();
    }
    CatalogPart_Finish(part);
    part->SetName(name);
    SetCatalogTexts(part, id, protocol);
    if (gCurrentView)
        ViewClass::HandleViewCommand(gCurrentView, kViewFitModel);
    return 1;
}

int16_t Catalog_ChangePartImpl(const char* path, const char* id, const char* protocol,
                               const char* name) {
    TempFile file(path);
    if (!DocEntities() || !path || !*path)
        return 0;
    // The old part is looked for first: a change of an id no solid carries builds nothing.
    SolidClass* old = Catalog_FindSolidPart(id);
    if (!old)
        return 0;
    SolidClass* part = BuildPart(path, name);
    if (!part)
        return 0;
    CatalogPart_Finish(part);
    UndoList* undo = DocUndo();
    if (undo) {
        undo->InitList(Menu_Text(kUndoChangePart).c_str(), 1);
        undo->SaveReplaceLinks(old, part);
    }
    LinkMgr::ReplaceLinkedEntity(old, part);
    // The faces and edges of the new body take the old ids by place, so that what refers to
    // the old part's faces and edges finds them on the new one.
    if (old->FaceIds.GetCount() > 0) {
        GEI_ListSubEntities(part, 1, &old->FaceIds);
        GEI_GetEntityIds(part, 1, &part->FaceIds);
    }
    if (old->EdgeIds.GetCount() > 0) {
        GEI_ListSubEntities(part, 2, &old->EdgeIds);
        GEI_GetEntityIds(part, 2, &part->EdgeIds);
    }
    // The old part keeps its catalog texts while it lies deleted (the finds pass over deleted
    // parts), so that an undo brings back a part the catalog still knows.
    old->UndoAction(UNDO_FLAG, 1);
    part->Header.layer = old->Header.layer;
    part->Header.lineStyle = old->Header.lineStyle;
    part->Header.consumed = old->Header.consumed;
    part->Header.groupKind = old->Header.groupKind;
    LinkMgr::PropagateChange(1, part);
    SetCatalogTexts(part, id, protocol);
    part->UndoAction(UNDO_REMOVE, 0);
    if (undo)
        undo->CloseList();
    if (gSelect)
        gSelect->DeselectAll(1);
    LinkMgr::UpdateAll(0);
    old->Draw(0);
    part->Draw(1);
    return 1;
}
