// The stored forms of the geometry values in the document stream: points (three doubles),
// float points (three floats) and matrices (row groups, descriptor, axes and origin).
#include "math/matrix3d.h"
#include "math/pt3d.h"

#include <cstdio>

#include "document/stream/document_stream.h"

// ---- Pt3D ----------------------------------------------------------------------------------

int16_t Pt3D::Write(DocumentStream* s, uint8_t type) const {
    if (!s)
        return 0;
    // Three doubles without a group, 24 bytes in binary, which is the size ReadBinaryHeader
    // reckons with for a point.
    STRM_WriteDouble(s, type, x);
    STRM_WriteDouble(s, type, y);
    STRM_WriteDouble(s, type, z);
    return 1;
}

int16_t Pt3D::WriteGroup(DocumentStream* s, uint8_t type, const char* label) const {
    if (!s)
        return 0;
    STRM_WriteGroupBegin(s, type, label);
    Write(s, type);
    STRM_WriteGroupEnd(s, type);
    return 1;
}

int16_t Pt3D::Read(DocumentStream* s, uint8_t type) {
    if (!s)
        return 0;
    x = STRM_ReadDouble(s, type);
    y = STRM_ReadDouble(s, type);
    z = STRM_ReadDouble(s, type);
    return 1;
}

// The label is not checked against the one in the stream, so a group is matched here by its place
// alone.
int16_t Pt3D::ReadGroup(DocumentStream* s, uint8_t type, const char* label) {
    (void)label;
    if (!s)
        return 0;
    STRM_ReadGroupBegin(s, type);
    Read(s, type);
    STRM_ReadGroupEnd(s, type);
    return 1;
}

// ---- DPt3D ---------------------------------------------------------------------------------

int16_t DPt3D::Write(DocumentStream* s, uint8_t type) const {
    if (!s)
        return 0;
    // Stored as floats, so a reader has to know which of the two point types was written:
    // Pt3D::Read would take doubles from the same bytes.
    STRM_WriteFloat(s, type, x);
    STRM_WriteFloat(s, type, y);
    STRM_WriteFloat(s, type, z);
    return 1;
}

int16_t DPt3D::WriteGroup(DocumentStream* s, uint8_t type, const char* label) const {
    if (!s)
        return 0;
    STRM_WriteGroupBegin(s, type, label);
    Write(s, type);
    STRM_WriteGroupEnd(s, type);
    return 1;
}

int16_t DPt3D::Read(DocumentStream* s, uint8_t type) {
    if (!s)
        return 0;
    x = STRM_ReadFloat(s, type);
    y = STRM_ReadFloat(s, type);
    z = STRM_ReadFloat(s, type);
    return 1;
}

int16_t DPt3D::ReadGroup(DocumentStream* s, uint8_t type, const char* label) {
    (void)label;
    if (!s)
        return 0;
    STRM_ReadGroupBegin(s, type);
    Read(s, type);
    STRM_ReadGroupEnd(s, type);
    return 1;
}

// ---- Matrix3D ------------------------------------------------------------------------------

int16_t Matrix3D::Write(DocumentStream* s, uint8_t t) const {
    if (!s)
        return 0;
    for (int i = 1; i <= 4; ++i) {
        char label[16];
        // Labels count from 1 and the array from 0, so "row 1" holds m[0]. The reader passes no
        // label and goes by order.
        std::snprintf(label, sizeof label, "row %d", i);
        STRM_WriteGroupBegin(s, t, label);
        for (int j = 0; j < 4; ++j)
            STRM_WriteDouble(s, t, m[i - 1][j]);
        STRM_WriteGroupEnd(s, t);
    }
    STRM_WriteGroupBegin(s, t, "type, scalar, angle");
    // Bit 15 is a mark that the axes and origin follow the descriptor: type 3 goes out as 0x8003.
    // It leaves 15 bits for the type, so values from 0 to 32767 come back unchanged.
    STRM_WriteShort(s, t, static_cast<int16_t>(static_cast<uint16_t>(type) | 0x8000u));
    STRM_WriteDouble(s, t, scale);
    STRM_WriteDouble(s, t, angle);
    STRM_WriteGroupEnd(s, t);
    // These three groups are what the mark above promises; leaving one out would shift Read onto
    // whatever follows the matrix.
    xAxis.WriteGroup(s, t, "XAxis");
    yAxis.WriteGroup(s, t, "YAxis");
    origin.WriteGroup(s, t, "Origin");
    return 1;
}

int16_t Matrix3D::WriteGroup(DocumentStream* s, uint8_t t, const char* label) const {
    if (!s)
        return 0;
    STRM_WriteGroupBegin(s, t, label);
    Write(s, t);
    STRM_WriteGroupEnd(s, t);
    return 1;
}

int16_t Matrix3D::Read(DocumentStream* s, uint8_t t) {
    if (!s)
        return 0;
    for (int i = 0; i < 4; ++i) {
        STRM_ReadGroupBegin(s, t);
        for (int j = 0; j < 4; ++j)
            m[i][j] = STRM_ReadDouble(s, t);
        STRM_ReadGroupEnd(s, t);
    }
    STRM_ReadGroupBegin(s, t);
    // Made unsigned before the bit tests, as 0x8003 read as a signed short is -32765.
    const auto code = static_cast<uint16_t>(STRM_ReadShort(s, t));
    scale = STRM_ReadDouble(s, t);
    angle = STRM_ReadDouble(s, t);
    STRM_ReadGroupEnd(s, t);
    type = static_cast<int16_t>(code & 0x7FFFu);
    // Without the mark, nothing more belongs to the matrix. Reading on would eat the next value in
    // the stream, so xAxis, yAxis and origin keep what they held before the call.
    if (code & 0x8000u) {
        xAxis.ReadGroup(s, t, "XAxis");
        yAxis.ReadGroup(s, t, "YAxis");
        origin.ReadGroup(s, t, "Origin");
    }
    return 1;
}

int16_t Matrix3D::ReadGroup(DocumentStream* s, uint8_t t, const char* label) {
    (void)label;
    if (!s)
        return 0;
    STRM_ReadGroupBegin(s, t);
    Read(s, t);
    STRM_ReadGroupEnd(s, t);
    return 1;
}
