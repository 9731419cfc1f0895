// The view entity's document record, the list of saved views and the saved-view group of
// native documents.
#include "views/saved_view_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/istring.h"
#include "base/log.h"
#include "views/view_class.h"
#include "document/document_stream.h"
#include "document/ent_data_stream.h"
#include "document/flag_data.h"

SavedViewList gSavedViews;

namespace {

constexpr uint32_t kNewViewNameText = 563;
constexpr int16_t kRecordVersion = 1;
constexpr size_t kMaxNameChars = VIEW_NAME_FIELD - 1;
// Characters compared when a view is looked up by name without case.
constexpr size_t kActivateNameChars = 200;

std::unique_ptr<SavedViewRecord> gMainRecord;

bool IsAscii(uint8_t type) { return type == STRM_ASCII_DOCUMENT || type == STRM_PLAIN_ASCII; }

bool StreamFailed(DocumentStream* s, uint8_t type) {
    std::FILE* f = s->GetFile();
    if (s->LastReadFailed() || !f || std::ferror(f))
        return true;
    return !IsAscii(type) && std::feof(f);
}

// A view made for reading or writing a record: it takes no id from the program's counter (a
// read gives it the stored id; the main view's record stands for the window's view).
std::unique_ptr<SavedViewRecord> NewDetachedRecord() {
    const int32_t next = GetEntityIdCounter();
    auto record = std::make_unique<SavedViewRecord>();
    SetEntityIdCounter(next);
    return record;
}

bool IsWrittenSavedView(const SavedViewRecord& v) {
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

// ---- the record ---------------------------------------------------------------------------------

ViewFields::ViewFields() {
    for (int i = 0; i < 8; ++i) {
        oldViewMin[0][i] = viewMin.x;
        oldViewMin[1][i] = viewMin.y;
        oldViewMin[2][i] = viewMin.z;
        oldViewMax[0][i] = viewMax.x;
        oldViewMax[1][i] = viewMax.y;
        oldViewMax[2][i] = viewMax.z;
    }
    if (gIString) {
        const char* text = gIString->GetString(kNewViewNameText);
        if (text)
            name.assign(text, strnlen(text, kMaxNameChars));
        gIString->ReleaseString(kNewViewNameText);
    }
}

SavedViewRecord::SavedViewRecord() {
    Header.typeCode = QEN_VIEW;
    Header.subtype = 0;
    Header.consumed = 1;  // never displayable
}

EntData* SavedViewRecord::CloneTransformed(const Matrix3D* /*transform*/) {
    auto* copy = new (std::nothrow) SavedViewRecord();
    if (!copy)
        return nullptr;
    static_cast<ViewFields&>(*copy) = *this;
    FlagData::Copy(&copy->Header, &Header);
    copy->Header.subtype = VIEW_SUBTYPE_NAMED;
    return copy;
}

void SavedViewRecord::SetPerspective(int16_t on) {
    perspDistance = on ? std::fabs(perspDistance) : -std::fabs(perspDistance);
}

double SavedViewRecord::GetPerspectiveDistance() {
    if (perspDistance == 0.0)
        perspDistance = -100.0;
    return std::fabs(perspDistance);
}

void SavedViewRecord::SetPerspectiveDistance(double d) {
    perspDistance = IsPerspective() ? std::fabs(d) : -std::fabs(d);
}

void SavedViewRecord::SetPixelRect(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    sMinX = left;
    sMinY = top;
    sMaxX = right;
    sMaxY = bottom;
}

void SavedViewRecord::TakeFrom(const ViewClass& view) {
    viewMatrix = view.viewMatrix;
    viewInverse = view.viewInverse;
    viewMin = view.viewMin;
    viewMax = view.viewMax;
    perspDistance = view.perspDistance;
    SetPixelRect(view.x1, view.y1, view.x2, view.y2);
    Header.subtype = view.IsSubType(255);
}

void SavedViewRecord::ApplyTo(ViewClass* view) const {
    if (!view)
        return;
    // A singular matrix (a damaged record) leaves the view's camera as it was.
    if (view->SetViewMatrix(viewMatrix))
        view->viewInverse = viewInverse;
    view->viewMin = viewMin;
    view->viewMax = viewMax;
    view->perspDistance = perspDistance;
}

int16_t SavedViewRecord::WriteData(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) {
    if (!s)
        return 0;
    const int64_t start = STRM_BeginBlock(s, type);
    STRM_WriteShort(s, type, kRecordVersion);
    STRM_WriteGroupBegin(s, type, "View");
    const size_t chars = std::min(strnlen(name.c_str(), kMaxNameChars), kMaxNameChars);
    const auto length = static_cast<int16_t>(chars + 1);
    STRM_WriteShort(s, type, length);
    const std::string field(name.c_str(), chars);
    STRM_WriteChars(s, type, field.c_str(), length);
    viewMatrix.WriteGroup(s, type, "View matrix");
    viewInverse.WriteGroup(s, type, "View matrix Inverse");
    STRM_WriteShort(s, type, reservedWord1);
    STRM_WriteShort(s, type, reservedWord2);
    eyePt.WriteGroup(s, type, "Eye Pt");
    refPt.WriteGroup(s, type, "Ref Pt");
    upPt.WriteGroup(s, type, "Up Pt");
    viewNorm.WriteGroup(s, type, "View Norm");
    STRM_WriteGroupBegin(s, type, "View Min");
    viewMin.Write(s, type);
    STRM_WriteGroupEnd(s, type);
    STRM_WriteGroupBegin(s, type, "View Max");
    viewMax.Write(s, type);
    STRM_WriteGroupEnd(s, type);
    STRM_WriteGroupBegin(s, type, "SMinX, SMaxX, SMinY, SMaxY");
    STRM_WriteShort(s, type, sMinX);
    STRM_WriteShort(s, type, sMaxX);
    STRM_WriteShort(s, type, sMinY);
    STRM_WriteShort(s, type, sMaxY);
    STRM_WriteGroupEnd(s, type);
    STRM_WriteGroupBegin(s, type, "X-Scale, Y-Scale, Depth");
    STRM_WriteDouble(s, type, xScale);
    STRM_WriteDouble(s, type, yScale);
    STRM_WriteDouble(s, type, depth);
    STRM_WriteGroupEnd(s, type);
    STRM_WriteGroupBegin(s, type, "Old View Min");
    for (const auto& axis : oldViewMin)
        STRM_WriteDouble(s, type, axis[0]);
    STRM_WriteGroupEnd(s, type);
    STRM_WriteGroupBegin(s, type, "Old View Max");
    for (const auto& axis : oldViewMax)
        STRM_WriteDouble(s, type, axis[0]);
    STRM_WriteGroupEnd(s, type);
    STRM_WriteDouble(s, type, windowMinZ);
    STRM_WriteDouble(s, type, windowMaxZ);
    STRM_WriteDouble(s, type, fieldAngle);
    STRM_WriteDouble(s, type, perspDistance);
    STRM_WriteGroupEnd(s, type);
    STRM_EndBlock(s, type, start);
    return ENT_RECORD_DONE;
}

int16_t SavedViewRecord::ReadData(DocumentStream* s, uint8_t type) {
    if (!s || type == STRM_RAW_BINARY)
        return ENT_RECORD_DROP;
    const bool blocks = type == STRM_ASCII_DOCUMENT || type == STRM_BINARY_DOCUMENT;
    const int64_t start = blocks && s->GetFile() ? ftello(s->GetFile()) : -1;
    const int32_t length = STRM_ReadBlockLength(s, type);
    if (blocks && (StreamFailed(s, type) || length < 0 || length - 16 > StreamBytesLeft(s))) {
        ReportDamage("view block length", length);
        return ENT_RECORD_STOP;
    }
    const int16_t version = STRM_ReadShort(s, type);
    if (StreamFailed(s, type))
        return ENT_RECORD_STOP;
    if (version != kRecordVersion) {
        // A record of another version: step over its block so that the group reads on.
        if (blocks && start >= 0 && length > 0 && STRM_Seek(s, type, start + length) == 0)
            return ENT_RECORD_DROP;
        return ENT_RECORD_STOP;
    }

    // Read into a copy; the view changes only when the whole record came.
    ViewFields r = *this;
    bool failed = false;
    auto readShort = [&] {
        const int16_t v = STRM_ReadShort(s, type);
        failed = failed || s->LastReadFailed();
        return v;
    };
    auto readDouble = [&] {
        const double v = STRM_ReadDouble(s, type);
        failed = failed || s->LastReadFailed();
        return v;
    };
    auto readPoint = [&](Pt3D* p) {
        p->x = readDouble();
        p->y = readDouble();
        p->z = readDouble();
    };

    STRM_ReadGroupBegin(s, type);
    const int16_t nameLength = readShort();
    // The field holds VIEW_NAME_FIELD bytes with the terminator; a longer name is damage.
    if (failed || nameLength < 0 || nameLength > VIEW_NAME_FIELD) {
        ReportDamage("view name length", nameLength);
        return ENT_RECORD_STOP;
    }
    r.name.clear();
    if (nameLength > 0) {
        char area[VIEW_NAME_FIELD + 1] = {};
        const int32_t got = STRM_ReadChars(s, type, area, nameLength);
        if (got < 0) {
            ReportDamage("view name, length", nameLength);
            return ENT_RECORD_STOP;
        }
        area[nameLength] = 0;
        r.name.assign(area, strnlen(area, kMaxNameChars));
    }
    r.viewMatrix.ReadGroup(s, type, "View matrix");
    failed = failed || StreamFailed(s, type);
    r.viewInverse.ReadGroup(s, type, "View matrix Inverse");
    failed = failed || StreamFailed(s, type);
    r.reservedWord1 = readShort();
    r.reservedWord2 = readShort();
    for (Pt3D* p : {&r.eyePt, &r.refPt, &r.upPt, &r.viewNorm}) {
        STRM_ReadGroupBegin(s, type);
        readPoint(p);
        STRM_ReadGroupEnd(s, type);
    }
    STRM_ReadGroupBegin(s, type);
    readPoint(&r.viewMin);
    STRM_ReadGroupEnd(s, type);
    STRM_ReadGroupBegin(s, type);
    readPoint(&r.viewMax);
    STRM_ReadGroupEnd(s, type);
    STRM_ReadGroupBegin(s, type);
    r.sMinX = readShort();
    r.sMaxX = readShort();
    r.sMinY = readShort();
    r.sMaxY = readShort();
    STRM_ReadGroupEnd(s, type);
    STRM_ReadGroupBegin(s, type);
    r.xScale = readDouble();
    r.yScale = readDouble();
    r.depth = readDouble();
    STRM_ReadGroupEnd(s, type);
    STRM_ReadGroupBegin(s, type);
    for (auto& axis : r.oldViewMin)
        axis[0] = readDouble();
    STRM_ReadGroupEnd(s, type);
    STRM_ReadGroupBegin(s, type);
    for (auto& axis : r.oldViewMax)
        axis[0] = readDouble();
    STRM_ReadGroupEnd(s, type);
    r.windowMinZ = readDouble();
    r.windowMaxZ = readDouble();
    r.fieldAngle = readDouble();
    r.perspDistance = readDouble();
    STRM_ReadGroupEnd(s, type);
    if (failed || StreamFailed(s, type)) {
        ReportDamage("view record ends early, name length", nameLength);
        return ENT_RECORD_STOP;
    }

    // The history starts full of the stored window.
    for (int a = 0; a < 3; ++a) {
        for (int i = 1; i < 8; ++i) {
            r.oldViewMin[a][i] = r.oldViewMin[a][0];
            r.oldViewMax[a][i] = r.oldViewMax[a][0];
        }
    }
    // An angle out of range (or not a number) becomes the usual 60 degrees.
    if (!(r.fieldAngle >= 1e-6 && r.fieldAngle <= 180.0))
        r.fieldAngle = 60.0;
    static_cast<ViewFields&>(*this) = r;  // viewKind, historyIndex and drawingViewFlag are this view's own
    return ENT_RECORD_DONE;
}

// ---- the list -----------------------------------------------------------------------------------

SavedViewRecord* View_MainViewRecord() {
    if (!gMainRecord)
        gMainRecord = NewDetachedRecord();
    return gMainRecord.get();
}

void View_ResetSavedViews() {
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

bool View_ActivateByName(const char* name, int16_t /*refresh*/) {
    if (!name)
        return false;
    for (const auto& v : gSavedViews) {
        if (v && v->Header.typeCode == QEN_VIEW && EqualNoCase(v->name, name, kActivateNameChars)) {
            v->ApplyTo(gMainView);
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
    // Without a window the record stands for the window's view, so that writes agree.
    SavedViewRecord* main = View_MainViewRecord();
    if (gMainView)
        main->TakeFrom(*gMainView);
    main->WriteBinary(s, type, formatVersion);
    return 1;
}

namespace {

// One view record of the group into a new view: the view (null for a record of a version this
// program does not know, which was stepped over) and whether the group can go on.
bool ReadOneView(DocumentStream* s, uint8_t type, std::unique_ptr<SavedViewRecord>* out) {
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
    if (count == 0)
        return 1;  // nothing stored (the menus follow the list as it is)
    if (count < 0 || count > VIEW_GROUP_MAX_COUNT) {
        ReportDamage("count", count);
        return 0;
    }

    // Every record of the group is read before the list changes, so that a damaged group
    // leaves the list as it was.
    std::vector<std::unique_ptr<SavedViewRecord>> read;
    for (int32_t i = 0; i < count - 1; ++i) {
        std::unique_ptr<SavedViewRecord> view;
        if (!ReadOneView(s, type, &view))
            return 0;
        if (view)
            read.push_back(std::move(view));
    }
    std::unique_ptr<SavedViewRecord> main;
    if (!ReadOneView(s, type, &main))
        return 0;

    for (auto& view : read) {
        if (!View_IsSavedViewNameFree(view->name.c_str()))
            continue;  // the view already in the list stays
        if (gMainView)
            view->SetPixelRect(gMainView->x1, gMainView->y1, gMainView->x2, gMainView->y2);
        gSavedViews.push_back(std::move(view));
    }
    if (applyMain && main) {
        if (gMainView) {
            main->SetPixelRect(gMainView->x1, gMainView->y1, gMainView->x2, gMainView->y2);
            View_ActivateByName(main->name.c_str(), 0);
            gMainView->viewMin = main->viewMin;
            gMainView->viewMax = main->viewMax;
        }
        // Kept for the next write: what the window's view cannot hold.
        gMainRecord = std::move(main);
    }
    return 1;
}
