// The list of saved views and the saved-view group of native documents.
#include "views/saved_view_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/istring.h"
#include "base/log.h"
#include "views/view_class.h"
#include "document/stream/document_stream.h"
#include "document/stream/ent_data_stream.h"
#include "document/doc_extents.h"
#include "document/flag_data.h"
#include "views/view_env.h"

SavedViewList gSavedViews;

namespace {

// Characters compared when a view is looked up by name without case.
constexpr size_t kActivateNameChars = 200;

constexpr int16_t kRefreshCommand = 1001;

std::unique_ptr<ViewClass> gMainRecord;

bool IsAscii(uint8_t type) { return type == STRM_ASCII_DOCUMENT || type == STRM_PLAIN_ASCII; }

bool StreamFailed(DocumentStream* s, uint8_t type) {
    std::FILE* f = s->GetFile();
    if (s->LastReadFailed() || !f || std::ferror(f))
        return true;
    return !IsAscii(type) && std::feof(f);
}

// A view made for reading or writing a record: it takes no id from the program's counter (a
// read gives it the stored id; the main view's record stands for the window's view).
std::unique_ptr<ViewClass> NewDetachedRecord() {
    const int32_t next = GetEntityIdCounter();
    auto record = std::make_unique<ViewClass>();
    SetEntityIdCounter(next);
    return record;
}

bool IsWrittenSavedView(const ViewClass& v) {
    return v.Header.typeCode == QEN_VIEW && v.Header.subtype == VIEW_SUBTYPE_NAMED &&
           v.Header.deleted == 0 && v.Header.shown != 0;
}

bool EqualNoCase(const std::string& a, const char* b, size_t limit) {
    const size_t nb = strnlen(b, limit);
    const size_t na = std::min(a.size(), limit);
    if (na != nb)
        return false;
    for (size_t i = 0; i < na; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        const auto la = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
        const auto lb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
        if (la != lb)
            return false;
    }
    return true;
}

void ReportDamage(const char* what, long long value) {
    char text[160];
    std::snprintf(text, sizeof text, "Damaged saved views: %s %lld", what, value);
    LOGGER_Error(text, __FILE__, __LINE__);
}

}  // namespace

// ---- the list -----------------------------------------------------------------------------------

ViewClass* View_MainViewRecord() {
    if (!gMainRecord)
        gMainRecord = NewDetachedRecord();
    return gMainRecord.get();
}

void View_ResetSavedViews() {
    // The main and current views may be views of the list: they would be left dangling.
    bool mainGoes = gMainView && gMainView == gMainRecord.get();
    for (const auto& v : gSavedViews)
        mainGoes = mainGoes || v.get() == gMainView || v.get() == gCurrentView;
    if (mainGoes)
        View_SetMainView(nullptr);
    gSavedViews.clear();
    gMainRecord.reset();
}

int32_t View_CountSavedViews() {
    return static_cast<int32_t>(std::count_if(gSavedViews.begin(), gSavedViews.end(),
                                              [](const auto& v) { return v && IsWrittenSavedView(*v); }));
}

int16_t View_IsSavedViewNameFree(const char* name) {
    const std::string wanted = name ? name : "";
    for (const auto& v : gSavedViews)
        if (v && v->Header.typeCode == QEN_VIEW && v->Header.deleted == 0 && v->name == wanted)
            return 0;
    return 1;
}

bool View_IsLiveSavedView(const ViewClass& v) {
    return v.Header.typeCode == QEN_VIEW && v.Header.deleted == 0 && v.Header.shown != 0;
}

ViewClass* View_FindSavedViewByName(const char* name) {
    if (!name)
        return nullptr;
    for (const auto& v : gSavedViews) {
        if (v && View_IsLiveSavedView(*v) && EqualNoCase(v->name, name, std::string::npos)) {
            if (v->perspDistance == 0.0)
                v->perspDistance = -100.0;
            return v.get();
        }
    }
    return nullptr;
}

ViewClass* View_FindSavedViewBySubtype(uint8_t subtype) {
    for (const auto& v : gSavedViews)
        if (v && View_IsLiveSavedView(*v) && v->Header.subtype == subtype)
            return v.get();
    return nullptr;
}

bool View_ActivateByName(const char* name, int16_t refresh) {
    if (!name)
        return false;
    for (const auto& v : gSavedViews) {
        if (v && View_IsLiveSavedView(*v) && EqualNoCase(v->name, name, kActivateNameChars)) {
            View_SetMainView(v.get());
            if (refresh) {
                View_Env().ViewCommand(gCurrentView, kRefreshCommand);
                SetExtentsStale(1);
            }
            return true;
        }
    }
    return false;
}

// ---- the group ----------------------------------------------------------------------------------

int16_t View_WriteSavedViews(DocumentStream* s, uint8_t type, int16_t formatVersion) {
    if (!s)
        return 0;
    // The count a reader accepts bounds the views written.
    const int32_t written = std::min<int32_t>(View_CountSavedViews(), VIEW_GROUP_MAX_COUNT - 1);
    STRM_WriteShort(s, type, static_cast<int16_t>(written + 1));
    int32_t n = 0;
    for (const auto& v : gSavedViews) {
        if (n == written)
            break;
        if (v && IsWrittenSavedView(*v)) {
            v->WriteBinary(s, type, formatVersion);
            ++n;
        }
    }
    // Without a window the record kept from the last read stands for the window's view.
    ViewClass* main = gMainView ? gMainView : View_MainViewRecord();
    main->WriteBinary(s, type, formatVersion);
    return 1;
}

namespace {

// One view record of the group into a new view: the view (null for a record of a version this
// program does not know, which was stepped over) and whether the group can go on.
bool ReadOneView(DocumentStream* s, uint8_t type, std::unique_ptr<ViewClass>* out) {
    auto view = NewDetachedRecord();
    const int16_t result = view->ReadBinary(s, type);
    if (view->Header.typeCode != QEN_VIEW) {
        ReportDamage("record of type", view->Header.typeCode);
        return false;
    }
    if (result == ENT_RECORD_DONE)
        *out = std::move(view);
    else
        out->reset();
    return result == ENT_RECORD_DONE || result == ENT_RECORD_DROP;
}

}  // namespace

int16_t View_ReadSavedViews(DocumentStream* s, uint8_t type, int16_t applyMain) {
    if (!s)
        return 0;
    if (type == STRM_RAW_BINARY)
        return 100;
    const int16_t count = STRM_ReadShort(s, type);
    if (StreamFailed(s, type)) {
        ReportDamage("no count, at", 0);
        return 0;
    }
    if (count == 0) {
        View_Env().ViewsMenuChanged();  // nothing stored
        return 1;
    }
    if (count < 0 || count > VIEW_GROUP_MAX_COUNT) {
        ReportDamage("count", count);
        View_Env().ViewsMenuChanged();
        return 0;
    }

    // Every record of the group is read before the list changes, so that a damaged group
    // leaves the list as it was.
    std::vector<std::unique_ptr<ViewClass>> read;
    for (int32_t i = 0; i < count - 1; ++i) {
        std::unique_ptr<ViewClass> view;
        if (!ReadOneView(s, type, &view))
            return 0;
        if (view)
            read.push_back(std::move(view));
    }
    std::unique_ptr<ViewClass> main;
    if (!ReadOneView(s, type, &main))
        return 0;

    for (auto& view : read) {
        if (!View_IsSavedViewNameFree(view->name.c_str()))
            continue;  // the view already in the list stays
        if (gMainView)
            view->SetPixelRect(gMainView->sMinX, gMainView->sMinY, gMainView->sMaxX,
                               gMainView->sMaxY);
        gSavedViews.push_back(std::move(view));
    }
    if (applyMain && main) {
        if (gMainView) {
            main->SetPixelRect(gMainView->sMinX, gMainView->sMinY, gMainView->sMaxX,
                               gMainView->sMaxY);
            View_ActivateByName(main->name.c_str(), 0);
            gMainView->SetViewWindow(main->viewMin.x, main->viewMin.y, main->viewMin.z,
                                     main->viewMax.x, main->viewMax.y, main->viewMax.z);
        } else {
            // No window: the record is kept as the main view the next write stores.
            gMainRecord = std::move(main);
        }
    }
    return 1;
}
