// The work-plane entities of a document and the current work plane.
#include "workplane/cp_plane_entities.h"

#include <cstdio>
#include <string>

#include "base/istring.h"
#include "base/text_utils.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "prefs/prefs_store.h"
#include "workplane/cp_class.h"

namespace {

constexpr uint8_t kAnyKind = 255;
constexpr uint32_t kGlobalPlaneText = 4667;
constexpr uint32_t kScratchPlaneText = 4668;
constexpr uint32_t kDefaultNameText = 4666;
constexpr int32_t kNameSize = 128;

CurrentPlaneHook gCurrentPlaneHook = nullptr;

std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    const char* text = gIString->GetString(id);
    std::string s = text ? text : "";
    gIString->ReleaseString(id);
    return s;
}

}  // namespace

std::string WorkPlaneName(EntData* plane) {
    char name[kNameSize] = {};
    if (plane)
        plane->GetName(name, sizeof name);
    return name;
}

bool WorkPlane_AerospaceAxes() {
    return gPrefsStore && gPrefsStore->GeneralGroup() &&
           gPrefsStore->GeneralGroup()->GetAerospaceViewDefs();
}

CPClass* FindWorkPlaneEntity(const char* name, uint8_t kind, int32_t id, int16_t create) {
    const bool named = name != nullptr;
    if (!named && kind == kAnyKind && id < 1)
        return nullptr;
    EntListClass* list = DocEntities();
    if (!list)
        return nullptr;
    for (EntListElement* el = list->GetFirst(); el; el = el->GetNext()) {
        EntData* e = el->GetEnt();
        if (!e || e->Header.deleted || e->IsType(QEN_CPLANE) != QEN_CPLANE)
            continue;
        auto* plane = static_cast<CPClass*>(e);
        const bool kindMatches = kind == kAnyKind || plane->GetKind() == kind;
        if (id >= 1) {
            if (plane->Header.id == id && kindMatches)
                return plane;
        } else if (!named) {
            if (plane->GetKind() == kind)
                return plane;
        } else if (kindMatches && StrEqualNoCase(WorkPlaneName(plane).c_str(), name, -1)) {
            return plane;
        }
    }
    if (!create)
        return nullptr;
    const char* newName = named ? name : NextWorkPlaneName();
    if (!newName)
        return nullptr;  // every default name is taken
    const std::string kept = newName;  // the default name lives in a shared buffer
    auto* plane = new CPClass(kind == kAnyKind ? CPClass::kNamedPlane : kind);
    plane->SetName(kept.c_str());
    list->Add(plane);
    SetDocumentModified(true);
    return plane;
}

CPClass* FindNamedWorkPlane(const char* name, int16_t create) {
    return FindWorkPlaneEntity(name, CPClass::kNamedPlane, 0, create);
}

CPClass* GetGlobalWorkPlane(int16_t create) {
    const std::string name = Text(kGlobalPlaneText);
    return FindWorkPlaneEntity(name.c_str(), CPClass::kGlobalPlane, 0, create);
}

CPClass* GetScratchWorkPlane(int16_t create) {
    const std::string name = Text(kScratchPlaneText);
    return FindWorkPlaneEntity(name.c_str(), CPClass::kScratchPlane, 0, create);
}

const char* NextWorkPlaneName() {
    static char name[kNameSize];
    const std::string base = Text(kDefaultNameText);
    for (int n = 1; n <= 99; ++n) {
        std::snprintf(name, sizeof name, "%s%02d", base.c_str(), n);
        if (!FindWorkPlaneEntity(name, kAnyKind, 0, 0))
            return name;
    }
    return nullptr;
}

void SetCurrentWorkPlane(CPClass* plane, int16_t refresh) {
    if (!plane)
        plane = GetGlobalWorkPlane(0);
    if (!plane || !gWorkPlane || plane == gWorkPlane)
        return;
    const uint8_t shown = gWorkPlane->IsShown();
    gWorkPlane->CopyFrom(plane);
    gWorkPlane->Header.id = plane->Header.id;
    gWorkPlane->SetKind(plane->GetKind());
    // The current plane goes by the name of the plane it came from, so the menus name it.
    gWorkPlane->SetName(WorkPlaneName(plane).c_str());
    gWorkPlane->shown = shown;
    gWorkPlane->UpdateWorkingFrame();
    // The interface follows (coordinate mode, and the view drawn again with refresh).
    if (gCurrentPlaneHook)
        gCurrentPlaneHook(plane->GetKind(), refresh);
    if (refresh)
        CPClass::UpdateMenu(nullptr, 1);
}

CurrentPlaneHook CPClass_SetCurrentPlaneHook(CurrentPlaneHook hook) {
    const CurrentPlaneHook previous = gCurrentPlaneHook;
    gCurrentPlaneHook = hook;
    return previous;
}
