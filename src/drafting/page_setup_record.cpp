// The page set-up and PDF option records of native documents.
#include "drafting/page_setup_record.h"

#include "document/stream/document_stream.h"
#include "document/stream/ent_data_stream.h"

WindowPageSetup* gCurrentPageSetup = nullptr;
PdfOptions* gCurrentPdfOptions = nullptr;

namespace {
constexpr int16_t kDone = 101;
constexpr int16_t kDrop = 100;
}  // namespace

double WindowPageSetup::GetPageSize(double* width, double* height, double atScale) const {
    const double used = atScale > 0.0 ? atScale : scale;
    if (width)
        *width = std::fabs(sheetWidth) / used;
    if (height)
        *height = std::fabs(sheetHeight) / used;
    return used;
}

// The printer's orientation follows the print layout when it prints (no printer orientation is
// kept apart from the record).
void WindowPageSetup::SetOrientation(int16_t value) { orientation = value; }

int16_t WindowPageSetup::Write(DocumentStream* s, uint8_t type, int16_t saveVersion) const {
    if (!s || saveVersion <= 1)
        return kDone;
    STRM_WriteShort(s, type, 1);
    origin.Write(s, type);
    STRM_WriteLong(s, type, layoutMode);
    STRM_WriteDouble(s, type, factor);
    for (int16_t v : switches)
        STRM_WriteBool(s, type, v);
    STRM_WriteDouble(s, type, overlap);
    STRM_WriteBool(s, type, orientation);
    STRM_WriteDouble(s, type, sheetHeight);
    STRM_WriteDouble(s, type, sheetWidth);
    STRM_WriteDouble(s, type, scale);
    STRM_WriteShort(s, type, 1);
    for (int16_t v : flags)
        STRM_WriteBool(s, type, v);
    return kDone;
}

int16_t WindowPageSetup::Read(DocumentStream* s, uint8_t type) {
    if (!s || STRM_ReadShort(s, type) != 1)
        return kDrop;
    WindowPageSetup r;
    r.origin.Read(s, type);
    r.layoutMode = STRM_ReadLong(s, type);
    r.factor = STRM_ReadDouble(s, type);
    for (int16_t& v : r.switches)
        v = STRM_ReadBool(s, type);
    r.overlap = STRM_ReadDouble(s, type);
    r.orientation = STRM_ReadBool(s, type);
    r.sheetHeight = STRM_ReadDouble(s, type);
    r.sheetWidth = STRM_ReadDouble(s, type);
    r.scale = STRM_ReadDouble(s, type);
    if (STRM_ReadShort(s, type) != 1 || s->LastReadFailed())
        return kDrop;
    for (int16_t& v : r.flags)
        v = STRM_ReadBool(s, type);
    if (s->LastReadFailed())
        return kDrop;
    *this = r;
    return kDone;
}

int16_t PdfOptions_Write(const PdfOptions& o, DocumentStream* s, uint8_t type) {
    if (!s)
        return 0;
    STRM_WriteGroupBegin(s, type, "PdfOpts");
    STRM_WriteShort(s, type, 2);
    STRM_WriteInt(s, type, static_cast<int32_t>(o.maps.size()));
    for (const auto& entry : o.maps) {
        STRM_WriteInt(s, type, static_cast<int32_t>(entry.size()));
        for (int16_t v : entry)
            STRM_WriteLong(s, type, v);
    }
    STRM_WriteInt(s, type, static_cast<int32_t>(o.items.size()));
    for (const PdfItem& item : o.items) {
        STRM_WriteShort(s, type, 1);
        for (double v : item.values)
            STRM_WriteDouble(s, type, v);
        for (int16_t v : item.switches)
            STRM_WriteBool(s, type, v);
        STRM_WriteInt(s, type, item.number);
    }
    STRM_WriteInt(s, type, o.option);
    STRM_WriteGroupEnd(s, type);
    return 1;
}

int16_t PdfOptions_Read(PdfOptions* o, DocumentStream* s, uint8_t type) {
    if (!s || !o)
        return 0;
    STRM_ReadGroupBegin(s, type);
    const int16_t version = STRM_ReadShort(s, type);
    if (s->LastReadFailed())
        return 0;
    if (version > 0) {
        // Every value takes at least one byte of the file: counts beyond it are damage.
        const int32_t maps = STRM_ReadInt(s, type);
        if (s->LastReadFailed() || maps < 0 || maps > StreamBytesLeft(s))
            return 0;
        for (int32_t i = 0; i < maps; ++i) {
            const int32_t n = STRM_ReadInt(s, type);
            if (s->LastReadFailed() || n < 0 || n > StreamBytesLeft(s))
                return 0;
            std::vector<int16_t> entry;
            for (int32_t k = 0; k < n; ++k) {
                entry.push_back(static_cast<int16_t>(STRM_ReadLong(s, type)));
                if (s->LastReadFailed())
                    return 0;
            }
            o->maps.push_back(std::move(entry));
        }
        const int32_t items = STRM_ReadInt(s, type);
        if (s->LastReadFailed() || items < 0 || items > StreamBytesLeft(s))
            return 0;
        for (int32_t i = 0; i < items; ++i) {
            PdfItem item;
            STRM_ReadShort(s, type);
            for (double& v : item.values)
                v = STRM_ReadDouble(s, type);
            for (int16_t& v : item.switches)
                v = STRM_ReadBool(s, type);
            item.number = STRM_ReadInt(s, type);
            if (s->LastReadFailed())
                return 0;
            o->items.push_back(item);
        }
    }
    if (version > 1)
        o->option = STRM_ReadInt(s, type);
    STRM_ReadGroupEnd(s, type);
    return s->LastReadFailed() ? 0 : 1;
}
