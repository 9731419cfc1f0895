// The pen-style record of native documents.
#include "drafting/pen_style_table.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "document/stream/document_stream.h"
#include "document/ent_data.h"
#include "document/stream/ent_data_stream.h"
#include "document/ent_list.h"
#include "document/document.h"

namespace {

// Places the stream at the end of a block that began at start with the given length; false
// when the block does not fit the file.
bool SkipToBlockEnd(DocumentStream* s, long start, int32_t length) {
    if (length < 0 || start < 0)
        return false;
    // The length counts from the block's first byte, its own field included, so start must be the
    // position taken before that field was read.
    const long end = start + length;
    const long here = std::ftell(s->GetFile());
    // A block that began at 100 with length 40 ends at 140; with the stream at 106 the file must
    // still hold 34 bytes. An end behind the present position is refused, so the stream does not
    // go backwards.
    if (end < here || end - here > StreamBytesLeft(s))
        return false;
    return std::fseek(s->GetFile(), end, SEEK_SET) == 0;
}

// Names are compared with regard to case and the float fields exactly; one differing field makes
// two styles.
bool SameStyle(const PenStyle& a, const PenStyle& b) {
    return a.name == b.name && a.builtIn == b.builtIn && a.color.Equals(b.color) &&
           a.weight == b.weight && a.pattern == b.pattern && a.scale == b.scale &&
           a.arrowStart == b.arrowStart && a.arrowEnd == b.arrowEnd &&
           a.arrowLength == b.arrowLength && a.arrowWidth == b.arrowWidth;
}

}  // namespace

bool PenStyleTable::WriteToDocument(DocumentStream* s, uint8_t type) {
    if (!s)
        return false;
    const int64_t start = STRM_BeginBlock(s, type);
    STRM_WriteShort(s, type, 2);
    STRM_EndBlock(s, type, start);
    return true;
}

bool PenStyleTable::ReadFromDocument(DocumentStream* s, uint8_t type, EntData* lastOld) {
    if (!s)
        return false;
    const long start = std::ftell(s->GetFile());
    const int32_t length = STRM_ReadBlockLength(s, type);
    const int16_t version = STRM_ReadShort(s, type);
    if (s->LastReadFailed())
        return false;
    if (version != 1) {
        // The program's own record (version 2) holds nothing more: the stream goes behind it
        // and nothing changes.
        return SkipToBlockEnd(s, start, length);
    }
    const long end = start + length;
    const int32_t count = STRM_ReadLong(s, type);
    // A stored style takes at least one byte, so a count above the bytes left is damage and is
    // refused before the loop starts.
    if (s->LastReadFailed() || count < 0 || count > StreamBytesLeft(s))
        return false;
    // Styles added in the loop go to the end of the table, so this number still holds when the
    // pens are renumbered below.
    const int32_t builtIn = CountBuiltIn();
    // One entry for each style taken, in the order read: its number in the local table, or 0 when
    // the table was full.
    std::vector<int32_t> remap;
    bool whole = true;
    for (int32_t i = 0; i < count; ++i) {
        const long recordStart = std::ftell(s->GetFile());
        const int32_t recordLength = STRM_ReadBlockLength(s, type);
        // A style block must lie inside the record's own.
        if (s->LastReadFailed() || recordLength < 0 || recordStart + recordLength > end) {
            whole = false;
            break;
        }
        const int16_t format = STRM_ReadShort(s, type);
        if (s->LastReadFailed()) {
            whole = false;
            break;
        }
        if (format != 1) {
            if (!SkipToBlockEnd(s, recordStart, recordLength)) {
                whole = false;
                break;
            }
            continue;
        }
        char name[65] = {};
        STRM_ReadChars(s, type, name, 64);
        PenStyle style;
        style.color.Read(s, type);
        style.weight = STRM_ReadFloat(s, type);
        style.pattern = STRM_ReadByte(s, type);
        style.scale = STRM_ReadFloat(s, type);
        style.arrowStart = STRM_ReadByte(s, type);
        style.arrowEnd = STRM_ReadByte(s, type);
        style.arrowLength = STRM_ReadFloat(s, type);
        style.arrowWidth = STRM_ReadFloat(s, type);
        if (s->LastReadFailed()) {
            whole = false;
            break;
        }
        // A small positive weight is a width in inches.
        if (style.weight > 0 && style.weight <= 0.02f)
            style.weight = -style.weight;
        // Ends the text at 63 characters, the table's own limit, so that a long stored name can
        // equal one the table has cut.
        name[63] = 0;
        if (!name[0])
            continue;
        style.name = name;
        // The search starts behind the built-in styles and includes those added earlier in this
        // loop, so a style stored twice gives one local style.
        int32_t index = 0;
        for (int32_t n = builtIn + 1; n <= GetCount() && !index; ++n)
            if (SameStyle(*GetStyle(n), style))
                index = n;
        if (!index)
            index = AddStyle(style);
        remap.push_back(index);
    }
    // The pens of the entities read that name a stored user style follow the local one.
    if (DocEntities() && !remap.empty()) {
        // The entities up to lastOld already carry local numbers and must not be mapped a second
        // time; without a lastOld the whole list was read.
        EntListElement* n = lastOld ? DocEntities()->GetNextAfter(lastOld) : DocEntities()->GetFirst();
        for (; n; n = n->GetNext()) {
            EntData* e = n->GetEnt();
            if (!e)
                continue;
            const int32_t number = e->Header.lineStyle.GetStyleIndex();
            // With 9 built-in styles a pen numbered 11 has position 2 and takes the number in
            // remap[1]. Numbers up to 9 mean built-in styles and stay; an entry of 0 leaves the
            // pen as it was read.
            const int32_t position = number - builtIn;
            if (number > builtIn && position <= static_cast<int32_t>(remap.size()) &&
                remap[static_cast<size_t>(position - 1)] > 0)
                SetStyle(e->Header.lineStyle, static_cast<uint8_t>(remap[static_cast<size_t>(position - 1)]));
        }
    }
    return whole;
}
