// The import frame of the merging filters and the merge undo step.
#include "files/filters/import_frame.h"

#include "base/file_spec.h"
#include "base/istring.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "base/alert_sink.h"
#include "base/log.h"
#include "base/qen_list.h"
#include "document/layer_class.h"
#include "files/open_events.h"

#include <set>
#include <unordered_set>
#include <utility>

namespace {

// At most max bytes, never inside a UTF-8 sequence.
std::string CutText(const std::string& text, size_t max) {
    // The limit is in bytes, not characters.
    if (text.size() <= max)
        return text;
    size_t end = max;
    // text[end] is the first byte to be dropped; while it continues a character, the cut moves
    // back to that character's lead byte. For "aé" (three bytes) and a limit of 2, text[2] is a
    // continuation byte, so end falls to 1 and "a" is left.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// Passes everything on to the sink that was there, counting the boxes and questions.
class CountingAlerts final : public AlertSink {
public:
    // The inner sink is borrowed, so it must outlive this object.
    explicit CountingAlerts(AlertSink* inner) : inner_(inner) {}
    int32_t Ask(int32_t kind, const char* text, const char* title) override {
        ++asked;
        return inner_->Ask(kind, text, title);
    }
    int32_t RunBox(const char* text, const char* title, int32_t style) override {
        ++asked;
        return inner_->RunBox(text, title, style);
    }
    // These three pass through uncounted; only Ask and RunBox make ImportCheck take the user as
    // already told.
    void OutOfMemory() override { inner_->OutOfMemory(); }
    void MemoryFiguresChanged() override { inner_->MemoryFiguresChanged(); }
    void ShowMessage(int16_t kind, const char* text) override { inner_->ShowMessage(kind, text); }

    int32_t asked = 0;

private:
    AlertSink* inner_;
};

// The losses and refusals of the checks open now, innermost last.
std::vector<std::vector<std::string>*> gLossLists;
// Both stacks point into the State of an ImportCheck: its constructor pushes and Finish pops, so
// checks can nest and a reader's notes reach the innermost one.
std::vector<std::string*> gRefusals;

// One part stays as it is, two give "a and b", three give "a, b and c"; no parts give an empty
// text, which Finish takes as nothing lost.
std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            text += i + 1 == parts.size() ? " and " : ", ";
        text += parts[i];
    }
    return text;
}

}  // namespace

struct ImportCheck::State {
    std::string name;
    // Null when the document held no entity at the start; everything in the list then counts as
    // added.
    EntData* lastBefore = nullptr;
    std::set<uint16_t> layersBefore;
    uint16_t currentLayer = 0;
    std::vector<std::string> losses;
    std::string refusal;
    AlertSink* sinkBefore = nullptr;
    // Owned by the check for as long as it is the installed sink.
    CountingAlerts* counter = nullptr;
    bool finished = false;
};

void FILTER_NoteImportLoss(const std::string& what) {
    if (what.empty())
        return;
    Log::Warning("Import: not read: " + what);
    if (gLossLists.empty())
        return;
    std::vector<std::string>& losses = *gLossLists.back();
    // The same loss may be noted many times; each one is logged, but the box names it once.
    for (const std::string& known : losses)
        if (known == what)
            return;
    losses.push_back(what);
}

void FILTER_NoteImportRefusal(const std::string& why) {
    if (why.empty())
        return;
    Log::Warning("Import: refused: " + why);
    // A later refusal replaces an earlier one.
    if (!gRefusals.empty())
        *gRefusals.back() = why;
}

ImportCheck::ImportCheck(const FileSpec& spec) : state_(new State) {
    state_->name = spec.name;
    state_->lastBefore = DocEntities() ? DocEntities()->GetLastEnt() : nullptr;
    if (LayerClass* layers = DocLayers()) {
        qenList list;
        layers->CollectLayers(&list, 255, 1, -1);
        // The list items are layer numbers carried in the pointer value itself, so they are cast
        // back and not dereferenced.
        for (int32_t i = 0; i < list.GetCount(); ++i)
            state_->layersBefore.insert(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(list.GetItem(i))));
        state_->currentLayer = layers->GetCurrentLayer();
    }
    gLossLists.push_back(&state_->losses);
    gRefusals.push_back(&state_->refusal);
    AlertSink* before = &Alerts();
    state_->counter = new CountingAlerts(before);
    state_->sinkBefore = Alerts_Install(state_->counter);
}

ImportCheck::~ImportCheck() {
    // A check left without Finish, for instance through an exception in the reader, counts as a
    // failed read and is rolled back.
    if (!state_->finished)
        Finish(0);
    delete state_;
}

int32_t ImportCheck::Added() const {
    int32_t n = 0;
    if (DocEntities())
        for (EntListElement* e = DocEntities()->GetNextAfter(state_->lastBefore); e; e = e->GetNext())
            if (EntData* entity = e->GetEnt(); entity && !entity->IsDeleted(255))
                ++n;
    return n;
}

int16_t ImportCheck::Finish(int16_t result) {
    // The rollback and the box happen once; a second call just hands its argument back.
    if (state_->finished)
        return result;
    state_->finished = true;
    // Read while the counter still exists. The earlier sink must be back before the counter is
    // deleted, or the boxes below would go through a dangling pointer.
    const bool told = state_->counter->asked > 0;
    Alerts_Install(state_->sinkBefore);
    delete state_->counter;
    state_->counter = nullptr;
    if (!gLossLists.empty() && gLossLists.back() == &state_->losses)
        gLossLists.pop_back();
    if (!gRefusals.empty() && gRefusals.back() == &state_->refusal)
        gRefusals.pop_back();
    const int32_t added = Added();
    const std::string& losses = Joined(state_->losses);
    // Both conditions are needed: a result of 1 with nothing added fails, and so does a result of
    // 0 with five entities added, which are then removed.
    if (result != 0 && added > 0) {
        if (!losses.empty()) {
            const std::string text = "The file \"" + state_->name + "\" was imported in part. Not read: " +
                                     losses + ".";
            LOGGER_Error(text.c_str(), __FILE__, __LINE__);
            AlertBox(kMessageBoxOk, text.c_str(), "Import");
        }
        return result;
    }
    // Nothing was imported: whatever the read added goes, and the document is as it was.
    if (EntListClass* list = DocEntities()) {
        // Gathered first, because removing elements during the walk would pull the list from under
        // it. Entities marked as deleted go too, although Added does not count them.
        std::vector<EntData*> made;
        for (EntListElement* e = list->GetNextAfter(state_->lastBefore); e; e = e->GetNext())
            if (e->GetEnt())
                made.push_back(e->GetEnt());
        for (EntData* e : made) {
            list->RemoveEnt(e);
            delete e;
        }
    }
    if (LayerClass* layers = DocLayers()) {
        qenList list;
        layers->CollectLayers(&list, 255, 1, -1);
        std::vector<uint16_t> added;
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            const auto number = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(list.GetItem(i)));
            if (!state_->layersBefore.count(number))
                added.push_back(number);
        }
        // The current layer first (a current layer is not removed), then children before
        // their parents.
        if (layers->FindItem(state_->currentLayer))
            layers->SetCurrentLayer(state_->currentLayer);
        for (auto it = added.rbegin(); it != added.rend(); ++it)
            if (layers->FindItem(*it))
                layers->RemoveLayer(*it, 0, 0);
    }
    // The box is skipped only when the reader already showed a box or question and noted neither a
    // loss nor a refusal, so the user is not told twice.
    if (!told || !losses.empty() || !state_->refusal.empty()) {
        const std::string why = !state_->refusal.empty() ? state_->refusal
                                : losses.empty()         ? std::string("it holds nothing this program can read")
                                                         : "not read: " + losses;
        // A refusal that ends in a full stop gets no second one.
        const bool stop = !why.empty() && why.back() == '.';
        const std::string text =
            "Nothing could be imported from the file \"" + state_->name + "\": " + why + (stop ? "" : ".");
        LOGGER_Error(text.c_str(), __FILE__, __LINE__);
        AlertBox(kMessageBoxOk, text.c_str(), "Import");
    }
    return 0;
}

std::string FILTER_MergeUndoTitle(const char* fileName) {
    // The name is cut first, then the whole title. If text 770 had 8 bytes, the blank would make 9
    // and leave 8 of the name's 10. A null name leaves the text and its blank.
    const std::string name = CutText(fileName ? fileName : "", 10);
    return CutText(std::string(IStringRef(770).Text()) + " " + name, 17);
}

UndoList* FILTER_BeginMergeUndo(const char* fileName) {
    // Null here makes FILTER_EndMergeUndo record and close nothing.
    if (!DocUndo() || !DocUndo()->InitList(FILTER_MergeUndoTitle(fileName).c_str(), 1))
        return nullptr;  // never record into an older command
    return DocUndo();
}

void FILTER_EndMergeUndo(UndoList* history, EntData* lastBefore) {
    // A reader that replaced the document's history leaves nothing to close here.
    if (history && history == DocUndo() && DocEntities()) {
        // The entities whose creation the command records, kept up to date with the actions
        // appended since the last look, so that the command is read once however many entities
        // came in (a search of the whole command for each entity grew with the square of an
        // import's size).
        std::unordered_set<const EntData*> recorded;
        // read is the command that recorded describes, and lastRead the last action taken from it.
        UndoCommand* read = nullptr;
        UndoAction* lastRead = nullptr;
        const auto catchUp = [&](UndoCommand* group) {
            // When another command is on top, what was gathered no longer applies and reading
            // starts again at its first action.
            if (group != read) {
                recorded.clear();
                read = group;
                lastRead = nullptr;
            }
            // Resumes behind the last action seen: after ten actions, an entity that appends one
            // more costs one step, not eleven. With no command there is nothing to walk.
            for (UndoAction* a = lastRead ? lastRead->next : (group ? group->first : nullptr); a; a = a->next) {
                if (a->kind == UNDO_REMOVE)
                    recorded.insert(a->entity);
                lastRead = a;
            }
        };
        for (EntListElement* e = DocEntities()->GetNextAfter(lastBefore); e; e = e->GetNext()) {
            EntData* entity = e->GetEnt();
            if (!entity)
                continue;
            // The entity gets the first chance to record its own creation. The catch-up has to
            // follow this call, or that fresh action would be missed and SaveRemove would record
            // the entity twice.
            entity->UndoAction(UNDO_REMOVE, 0);
            // Entities whose class records nothing for a creation still become undoable.
            UndoCommand* group = history->TopUndoCmd();
            catchUp(group);
            if (group && !recorded.count(entity))
                history->SaveRemove(entity, 0);
        }
    }
    // Stands outside the entity walk so that the command is closed even when there is no entity
    // list.
    if (history && history == DocUndo())
        history->CloseList();
    // Set without a history as well, since entities may have come in all the same.
    if (gDocument)
        gDocument->extentsDirty = 1;
}

int16_t FILTER_RunImportFrame(const FileSpec& spec, bool merge,
                              const std::function<int16_t(const FileSpec&)>& read) {
    // Has to be taken before the read, as it marks where the new entities begin.
    EntData* lastBefore = DocEntities() ? DocEntities()->GetLastEnt() : nullptr;
    UndoList* history = nullptr;
    if (merge)
        history = FILTER_BeginMergeUndo(spec.name);
    else
        OpenEvts().OpenStarting();
    ImportCheck check(spec);
    // A missing reader counts as a failed read. Finish runs before the undo step is closed, so the
    // entities of a failed merge are already gone when FILTER_EndMergeUndo looks for new ones.
    const int16_t result = check.Finish(read ? read(spec) : 0);
    OpenEvts().ShowModel(ReadView::FitToModel);
    if (merge)
        FILTER_EndMergeUndo(history, lastBefore);
    OpenEvts().OpenFinished(merge);
    return result;
}
