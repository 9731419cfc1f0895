// ViewClass: the view entity's record (construction, clone, document record), its perspective
// switch and pixel rectangle, the view globals and the views' environment.
#include "views/view_class.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/istring.h"
#include "base/log.h"
#include "document/stream/document_stream.h"
#include "document/stream/ent_data_stream.h"
#include "document/flag_data.h"
#include "views/view_env.h"

// Holds a view's state, writes and reads it as one versioned record, and keeps the two global view
// pointers and the environment that views ask about the program around them. WriteData and
// ReadData walk the same fields in the same order, so a change to one needs the same change in the
// other. Reading, cloning and copying all go through CopyFields. Both globals are plain pointers
// without ownership and are set together by View_SetMainView.
ViewClass* gCurrentView = nullptr;
ViewClass* gMainView = nullptr;

namespace {

constexpr uint32_t kNewViewNameText = 563;
constexpr int16_t kRecordVersion = 1;
// One byte of the field is kept for the terminator, so at most 254 characters of a name are used.
constexpr size_t kMaxNameChars = VIEW_NAME_FIELD - 1;

bool IsAscii(uint8_t type) { return type == STRM_ASCII_DOCUMENT || type == STRM_PLAIN_ASCII; }

// End of file counts as failure only for binary streams: in text, reading the last number can
// touch the end of the file although the value came whole.
bool StreamFailed(DocumentStream* s, uint8_t type) {
    std::FILE* f = s->GetFile();
    if (s->LastReadFailed() || !f || std::ferror(f))
        return true;
    return !IsAscii(type) && std::feof(f);
}

void ReportDamage(const char* what, long long value) {
    char text[160];
    std::snprintf(text, sizeof text, "Damaged saved views: %s %lld", what, value);
    LOGGER_Error(text, __FILE__, __LINE__);
}

ViewEnvironment gDefaultEnv;
ViewEnvironment* gEnv = nullptr;

}  // namespace

// Answers a usable object at any time, so callers need no null check; without an installed
// environment the defaults of ViewEnvironment reply.
ViewEnvironment& View_Env() { return gEnv ? *gEnv : gDefaultEnv; }

// Only the pointer is kept, so the caller must keep the environment alive while it is installed.
// The answer is null when the default was in force, and passing that back restores the default.
ViewEnvironment* View_InstallEnv(ViewEnvironment* env) {
    ViewEnvironment* before = gEnv;
    gEnv = env;
    return before;
}

void View_SetMainView(ViewClass* view) {
    gMainView = view;
    // An edited drawing view takes over projection while the window still shows the main view, so
    // the two globals can differ. With a null view and nothing edited, both become null.
    ViewClass* edited = View_Env().EditedDrawingView();
    gCurrentView = edited ? edited : view;
}

// ---- the record ---------------------------------------------------------------------------------

ViewClass::ViewClass() {
    Header.typeCode = QEN_VIEW;
    Header.subtype = 0;
    Header.consumed = 1;  // never displayable
    // Each history slot starts as the initial window, (0, 0, -1000) to (1000, 1000, 1000), because
    // the arrays have no initial values of their own.
    for (int i = 0; i < VIEW_HISTORY_SLOTS; ++i) {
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
        // Released only after the text was copied into name, since the pointer belongs to the
        // string table.
        gIString->ReleaseString(kNewViewNameText);
    }
}

void ViewClass::CopyFields(const ViewClass& o) {
    // The header is left alone, so the target keeps its own identity as an entity. A new field
    // that clones or loaded records must carry has to be added here by hand.
    if (&o == this)
        return;
    name = o.name;
    viewMatrix = o.viewMatrix;
    viewInverse = o.viewInverse;
    reservedWord1 = o.reservedWord1;
    reservedWord2 = o.reservedWord2;
    eyePt = o.eyePt;
    refPt = o.refPt;
    upPt = o.upPt;
    viewNorm = o.viewNorm;
    viewMin = o.viewMin;
    viewMax = o.viewMax;
    sMinX = o.sMinX;
    sMaxX = o.sMaxX;
    sMinY = o.sMinY;
    sMaxY = o.sMaxY;
    xScale = o.xScale;
    yScale = o.yScale;
    depth = o.depth;
    std::memcpy(oldViewMin, o.oldViewMin, sizeof oldViewMin);
    std::memcpy(oldViewMax, o.oldViewMax, sizeof oldViewMax);
    windowMinZ = o.windowMinZ;
    windowMaxZ = o.windowMaxZ;
    fieldAngle = o.fieldAngle;
    perspDistance = o.perspDistance;
    viewKind = o.viewKind;
    historyIndex = o.historyIndex;
    drawingViewFlag = o.drawingViewFlag;
    preciseHiddenLine = o.preciseHiddenLine;
}

// The caller receives a newly allocated view. The subtype is set after the header copy, so that
// the clone counts as a named view whatever subtype its source had.
EntData* ViewClass::CloneTransformed(const Matrix3D* /*transform*/) {
    auto* copy = new (std::nothrow) ViewClass();
    if (!copy)
        return nullptr;
    copy->CopyFields(*this);
    FlagData::Copy(&copy->Header, &Header);
    copy->Header.subtype = VIEW_SUBTYPE_NAMED;
    return copy;
}

void ViewClass::SetPerspective(int16_t on) {
    // The sign is the on/off switch and the magnitude is the distance, so switching off keeps the
    // distance: 250 becomes -250, and switching on again gives 250.
    perspDistance = on ? std::fabs(perspDistance) : -std::fabs(perspDistance);
}

double ViewClass::GetPerspectiveDistance() {
    // Zero carries no sign to switch, so it is replaced by the default in its "off" form; a later
    // SetPerspective(1) then gives 100.
    if (perspDistance == 0.0)
        perspDistance = -100.0;
    return std::fabs(perspDistance);
}

double ViewClass::GetPerspectiveDistance() const {
    // Gives the same answer as the other overload but cannot store the default, so a zero distance
    // stays zero in the view.
    return perspDistance == 0.0 ? 100.0 : std::fabs(perspDistance);
}

void ViewClass::SetPerspectiveDistance(double d) {
    // Keeps the switch as it is and ignores the sign of d: with perspective off, both 250 and -250
    // are stored as -250.
    perspDistance = IsPerspective() ? std::fabs(d) : -std::fabs(d);
}

// The arguments run left, top, right, bottom, while the fields and the stored record run min x,
// max x, min y, max y. Mixing the two orders compiles without complaint, as all are 16-bit.
void ViewClass::SetPixelRect(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    sMinX = left;
    sMinY = top;
    sMaxX = right;
    sMaxY = bottom;
}

int16_t ViewClass::SetViewMatrix(const Matrix3D& matrix) {
    // The inverse is worked out on a copy first, so a singular matrix leaves both members
    // untouched and they remain a matching pair.
    Matrix3D inverse(matrix);
    int16_t ok = 0;
    inverse.Invert(&ok);
    if (!ok)
        return 0;
    viewMatrix = matrix;
    viewInverse = inverse;
    return 1;
}

Pt3D ViewClass::ViewDirection() const {
    // The third row of the inverse is where the view's unit z axis lands in model space. The
    // translation plays no part, and normalizing removes any scale held in the matrix.
    Pt3D z(viewInverse.m[2][0], viewInverse.m[2][1], viewInverse.m[2][2]);
    z.Normalize();
    return z;
}

int16_t ViewClass::WriteData(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) {
    if (!s)
        return 0;
    const int64_t start = STRM_BeginBlock(s, type);
    STRM_WriteShort(s, type, kRecordVersion);
    STRM_WriteGroupBegin(s, type, "View");
    const size_t chars = std::min(strnlen(name.c_str(), kMaxNameChars), kMaxNameChars);
    // The stored length counts the terminator: "Front" has 5 characters and is written as length
    // 6.
    const auto length = static_cast<int16_t>(chars + 1);
    STRM_WriteShort(s, type, length);
    // The cut copy guarantees a zero right after the last kept character, which a name longer than
    // 254 would not have at that place.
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
    // Only slot 0 of each axis is stored; ReadData spreads it over the other slots.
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

int16_t ViewClass::ReadData(DocumentStream* s, uint8_t type) {
    if (!s || type == STRM_RAW_BINARY)
        return ENT_RECORD_DROP;
    const bool blocks = type == STRM_ASCII_DOCUMENT || type == STRM_BINARY_DOCUMENT;
    // Taken before the length is read, because the block length counts from this position.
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
    // (A scratch view takes no entity id from the program's counter.)
    const int32_t nextId = GetEntityIdCounter();
    ViewClass r;
    SetEntityIdCounter(nextId);
    // Fields the record does not carry, such as preciseHiddenLine, keep this view's values when
    // the scratch view is copied back.
    r.CopyFields(*this);
    bool failed = false;
    auto readShort = [&] {
        const int16_t v = STRM_ReadShort(s, type);
        // The flag gathers failures, so one in the middle of the record is not lost when a later
        // read succeeds. Reading simply goes on, as the values reach only the scratch view.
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
        // One byte larger than the longest accepted length, so the terminator written at
        // area[nameLength] fits even for 255.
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
    // The matrices read themselves without the lambdas above, so the stream is checked after each
    // one.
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
    // The last point at which the record can be refused; nothing in this view has changed so far.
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
    const int16_t kind = viewKind, flag = drawingViewFlag;
    const uint8_t index = historyIndex;
    CopyFields(r);  // viewKind, historyIndex and drawingViewFlag are this view's own
    viewKind = kind;
    drawingViewFlag = flag;
    historyIndex = index;
    return ENT_RECORD_DONE;
}

