// The work plane's stored record and the current-plane block of native documents.
#include <string>

#include "base/app_folders.h"

#include "base/alert_sink.h"
#include "base/istring.h"
#include "document/stream/document_stream.h"
#include "document/stream/ent_data_stream.h"
#include "document/flag_data.h"
#include "workplane/cp_class.h"

namespace {

constexpr int16_t kDone = 101;
constexpr int16_t kDrop = 100;

CPClass* gPending = nullptr;

// A plane made only to be written or read takes no id of the document's.
CPClass* MakeQuietPlane(uint8_t kind) {
    const int32_t next = GetEntityIdCounter();
    auto* plane = new CPClass(kind);
    SetEntityIdCounter(next);
    return plane;
}

}  // namespace

int16_t CPClass::WriteData(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) {
    const int64_t start = STRM_BeginBlock(s, type);
    STRM_WriteShort(s, type, 1);
    for (const Pt3D* p : {&baseX, &baseY, &baseNormal, &baseOrigin, &workX, &workY, &workNormal,
                          &workOrigin})
        p->Write(s, type);
    transform1.Write(s, type);
    transform2.Write(s, type);
    STRM_WriteByte(s, type, shown);
    STRM_EndBlock(s, type, start);
    return kDone;
}

int16_t CPClass::ReadData(DocumentStream* s, uint8_t type) {
    if (!s || type == STRM_RAW_BINARY)
        return kDrop;
    STRM_ReadBlockLength(s, type);
    if (STRM_ReadShort(s, type) != 1 || s->LastReadFailed())
        return kDrop;
    for (Pt3D* p : {&baseX, &baseY, &baseNormal, &baseOrigin, &workX, &workY, &workNormal, &workOrigin})
        p->Read(s, type);
    transform1.Read(s, type);
    transform2.Read(s, type);
    shown = STRM_ReadByte(s, type);
    if (s->LastReadFailed())
        return ENT_RECORD_STOP;
    UpdateWorkingFrame();
    return kDone;
}

int16_t CPClass::WriteCurrent(DocumentStream* s, uint8_t type) {
    if (!s)
        return 0;
    STRM_WriteShort(s, type, QEN_CPLANE);
    if (gWorkPlane)
        return gWorkPlane->WriteBinary(s, type, GetFileFormatVersion());
    CPClass* global = MakeQuietPlane(kGlobalPlane);
    const int16_t result = global->WriteBinary(s, type, GetFileFormatVersion());
    delete global;
    return result;
}

int16_t CPClass::ReadCurrent(DocumentStream* s, uint8_t type) {
    if (!s)
        return 0;
    if (type == STRM_RAW_BINARY)
        return 100;
    const int16_t code = STRM_ReadShort(s, type);
    if (code != QEN_CPLANE || s->LastReadFailed()) {
        const char* text = gIString ? gIString->GetString(853) : nullptr;
        Alerts().ShowMessage(4, text && *text ? text : "Message 853");
        return 0;
    }
    DropPendingPlane();
    gPending = MakeQuietPlane(kScratchPlane);
    gPending->AssignPts(nullptr, 0);
    const int16_t result = gPending->ReadBinary(s, type);
    // A record that cannot be read leaves the stream where the rest cannot be trusted.
    if (result == ENT_RECORD_STOP || s->LastReadFailed()) {
        DropPendingPlane();
        return 0;
    }
    if (result != ENT_RECORD_DONE)
        DropPendingPlane();
    return 1;
}

void CPClass::ApplyReadPlane() {
    if (!gPending)
        return;
    if (gWorkPlane && gWorkPlane != gPending) {
        gWorkPlane->CopyFrom(gPending);
        gWorkPlane->Header.id = gPending->Header.id;
        gWorkPlane->SetSubType(gPending->Header.subtype);
    }
    DropPendingPlane();
}

const CPClass* CPClass::GetPendingPlane() { return gPending; }

void CPClass::DropPendingPlane() {
    delete gPending;
    gPending = nullptr;
}
