// One open document: its parts and its modified flag.
#include "document/document.h"

#include <set>

#include "base/file_in_use.h"
#include "document/document_events.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/undo/undo_list.h"
#include "prefs/file_prefs_group.h"

Document* gDocument = nullptr;

namespace {
std::set<const Document*>& LiveDocuments() {
    static std::set<const Document*> live;
    return live;
}
}  // namespace

Document::Document() { LiveDocuments().insert(this); }

bool Document_IsLive(const Document* doc) { return doc && LiveDocuments().count(doc) != 0; }

FileSharingListener& Document_SharingLocks() {
    class Locks final : public FileSharingListener {
    public:
        void SharingChanged(bool on) override {
            for (const Document* doc : LiveDocuments()) {
                if (!doc->file.name[0] || doc->file.openReadOnly)
                    continue;
                if (on)
                    FILE_MarkInUse(doc->file);
                else
                    FILE_ReleaseInUse(doc->file);
            }
        }
    };
    static Locks locks;
    return locks;
}

Document::~Document() {
    LiveDocuments().erase(this);
    FILE_ReleaseInUse(file);  // a shared document's file is free again once it is closed
    if (entities) {
        entities->Clear(true);
        delete entities;
    }
    delete undo;
    delete layers;
}

Document* Document_CreateActive() {
    auto* doc = new Document();
    gDocument = doc;
    doc->entities = new EntListClass();
    // The layer tree is built for the active document, whose list it sees.
    doc->layers = new LayerClass(1, 0);
    doc->undo = new UndoList();
    // Building the default layers is no change of the user's (and the interface hears so).
    SetDocumentModified(false);
    return doc;
}

void SetDocumentModified(bool modified) {
    if (!gDocument)
        return;
    gDocument->modified = modified ? 1 : 0;
    // Every change counts towards the automatic backup; a clean document starts it again.
    if (qenFilePrefsGroup* filing = PREFS_GetFileGroup()) {
        if (modified)
            filing->CheckAutoSave();
        else
            filing->UncountCommand(1);
    }
    DocEvents().ModifiedChanged();
}

bool IsDocumentModified() { return gDocument && gDocument->modified != 0; }
