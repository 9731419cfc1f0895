// The import frame of the merging filters and the merge undo step.
#include "files/filters/import_frame.h"

#include "base/file_spec.h"
#include "base/istring.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "files/open_events.h"

namespace {

// At most max bytes, never inside a UTF-8 sequence.
std::string CutText(const std::string& text, size_t max) {
    if (text.size() <= max)
        return text;
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

}  // namespace

std::string FILTER_MergeUndoTitle(const char* fileName) {
    const std::string name = CutText(fileName ? fileName : "", 10);
    return CutText(std::string(IStringRef(770).Text()) + " " + name, 17);
}

UndoList* FILTER_BeginMergeUndo(const char* fileName) {
    if (!DocUndo() || !DocUndo()->InitList(FILTER_MergeUndoTitle(fileName).c_str(), 1))
        return nullptr;  // never record into an older command
    return DocUndo();
}

void FILTER_EndMergeUndo(UndoList* history, EntData* lastBefore) {
    // A reader that replaced the document's history leaves nothing to close here.
    if (history && history == DocUndo() && DocEntities()) {
        for (EntListElement* e = DocEntities()->GetNextAfter(lastBefore); e; e = e->GetNext()) {
            EntData* entity = e->GetEnt();
            if (!entity)
                continue;
            entity->UndoAction(UNDO_REMOVE, 0);
            // Entities whose class records nothing for a creation still become undoable.
            UndoCommand* group = history->TopUndoCmd();
            if (group && !group->FindAction(UNDO_REMOVE, entity))
                history->SaveRemove(entity, 0);
        }
    }
    if (history && history == DocUndo())
        history->CloseList();
    if (gDocument)
        gDocument->extentsDirty = 1;
}

int16_t FILTER_RunImportFrame(const FileSpec& spec, bool merge,
                              const std::function<int16_t(const FileSpec&)>& read) {
    EntData* lastBefore = DocEntities() ? DocEntities()->GetLastEnt() : nullptr;
    UndoList* history = nullptr;
    if (merge)
        history = FILTER_BeginMergeUndo(spec.name);
    else
        OpenEvts().OpenStarting();
    const int16_t result = read ? read(spec) : 0;
    OpenEvts().ShowModel(ReadView::FitToModel);
    if (merge)
        FILTER_EndMergeUndo(history, lastBefore);
    OpenEvts().OpenFinished(merge);
    return result;
}
