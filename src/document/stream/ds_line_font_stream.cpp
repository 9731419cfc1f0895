// The stored forms of the pen values RGB8, DColor and dsLineFont in the document stream.
#include "base/ds_line_font.h"

#include "document/stream/document_stream.h"

// ---- DColor -------------------------------------------------------------------------------------

int16_t DColor::Write(DocumentStream* s, uint8_t type) const {
    if (!s)
        return 0;
    // The three doubles go out with no group around them, red first. dsLineFont::Write relies on
    // this to place the colour inside its own group, and Read has to take the values in the same
    // order.
    STRM_WriteDouble(s, type, red);
    STRM_WriteDouble(s, type, green);
    STRM_WriteDouble(s, type, blue);
    return 1;
}

int16_t DColor::Read(DocumentStream* s, uint8_t type) {
    if (!s)
        return 0;
    red = STRM_ReadDouble(s, type);
    green = STRM_ReadDouble(s, type);
    blue = STRM_ReadDouble(s, type);
    return 1;
}

int16_t DColor::WriteGroup(DocumentStream* s, uint8_t type, const char* label) const {
    if (!s)
        return 0;
    STRM_WriteGroupBegin(s, type, label);
    Write(s, type);
    STRM_WriteGroupEnd(s, type);
    return 1;
}

// Takes no label: the one given to WriteGroup is not compared with anything here, so the groups
// are matched by their order in the stream.
int16_t DColor::ReadGroup(DocumentStream* s, uint8_t type) {
    if (!s)
        return 0;
    STRM_ReadGroupBegin(s, type);
    Read(s, type);
    STRM_ReadGroupEnd(s, type);
    return 1;
}

// ---- RGB8 ---------------------------------------------------------------------------------------

int16_t RGB8::Write(DocumentStream* s, uint8_t type) const {
    if (!s)
        return 0;
    // Unlike DColor, the group is part of the plain form, so a caller such as WriteItems adds none
    // of its own.
    STRM_WriteGroupBegin(s, type, "RGB8");
    STRM_WriteByte(s, type, red);
    STRM_WriteByte(s, type, green);
    STRM_WriteByte(s, type, blue);
    STRM_WriteGroupEnd(s, type);
    return 1;
}

int16_t RGB8::Read(DocumentStream* s, uint8_t type) {
    if (!s)
        return 0;
    STRM_ReadGroupBegin(s, type);
    red = STRM_ReadByte(s, type);
    green = STRM_ReadByte(s, type);
    blue = STRM_ReadByte(s, type);
    STRM_ReadGroupEnd(s, type);
    return 1;
}

// ---- dsLineFont ---------------------------------------------------------------------------------

int16_t dsLineFont::Write(DocumentStream* s, uint8_t type, int16_t formatVersion) const {
    if (!s)
        return 0;
    STRM_WriteGroupBegin(s, type, "dsLineFont");
    // Formats above 5 start with a short 1 and the style index. For format 5 the pattern byte
    // comes straight after the group begin, and styleIndex is not stored.
    if (formatVersion > 5) {
        STRM_WriteShort(s, type, 1);
        STRM_WriteByte(s, type, styleIndex);
    }
    STRM_WriteByte(s, type, pattern);
    STRM_WriteByte(s, type, arrowStart);
    STRM_WriteByte(s, type, arrowEnd);
    color.Write(s, type);
    STRM_WriteFloat(s, type, scale);
    STRM_WriteFloat(s, type, weight);
    STRM_WriteFloat(s, type, arrowLength);
    STRM_WriteFloat(s, type, arrowWidth);
    STRM_WriteGroupEnd(s, type);
    return 1;
}

int16_t dsLineFont::Read(DocumentStream* s, uint8_t type, int16_t recordFormat) {
    if (!s)
        return 0;
    STRM_ReadGroupBegin(s, type);
    // The caller has to pass a format on the same side of 5 as the one used for writing, since
    // nothing in the record tells the two layouts apart. At 5 or below, styleIndex keeps the value
    // it had before the call.
    if (recordFormat > 5) {
        STRM_ReadShort(s, type);  // record version, always 1
        styleIndex = STRM_ReadByte(s, type);
    }
    pattern = STRM_ReadByte(s, type);
    arrowStart = STRM_ReadByte(s, type);
    arrowEnd = STRM_ReadByte(s, type);
    color.Read(s, type);
    scale = STRM_ReadFloat(s, type);
    weight = STRM_ReadFloat(s, type);
    arrowLength = STRM_ReadFloat(s, type);
    arrowWidth = STRM_ReadFloat(s, type);
    STRM_ReadGroupEnd(s, type);
    return 1;
}
