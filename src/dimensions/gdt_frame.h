// GDTFrame: the frame record of a geometric tolerance (feature-control frame) dimension, owned
// by the dimension: the size callout, the rows with their zones, modifiers and datums, its
// stored form inside the dimension record, and the checks the tolerance dialogs use.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class DocumentStream;

struct GDTUnitBasis {
    int16_t Kind = -1;  // 1 per unit length, 2 per unit area, other values none
    double Length1 = 0;
    double Length2 = 0;
    void Copy(const GDTUnitBasis& other) { *this = other; }
    bool operator==(const GDTUnitBasis&) const = default;
};

struct GDTDatumRef {
    int16_t Kind = -1;       // -1 none, 1 single datum, 2 compound datum
    char Letters1[4] = {};   // at most 3 letters and a terminator
    char Letters2[4] = {};
    int16_t Mod1 = -1;       // material condition, coded like the row's MatCond
    int16_t Mod2 = -1;
    void Copy(const GDTDatumRef& other) { *this = other; }
    bool operator==(const GDTDatumRef&) const = default;
};

struct GDTFrameRow {
    int16_t Characteristic = -1;  // -1 no row, 0 no symbol, 1 to 14 the characteristics
    int16_t ZoneShape = -1;       // 1 diametral zone
    double Tolerance = 0;
    GDTUnitBasis UnitBasis;
    int16_t MatCond = -1;
    int16_t OtherMod = -1;
    int16_t ProjZone = -1;
    double ProjHeight = 0;
    GDTDatumRef Datums[3];
    bool operator==(const GDTFrameRow&) const = default;
};

// Holds no pointers: copying the record copies everything.
struct GDTFrame {
    int16_t Leader = 1;
    int16_t FrameOnly = 0;
    int16_t TolType = 13;
    int16_t Count = 0;
    int16_t SizeSymbol = -1;
    double Value = 0;
    double UpperTol = 0;
    double LowerTol = 0;
    int16_t MinMax = -1;
    int16_t SizeModifier = -1;
    int16_t Reference = 0;
    int16_t FrameKind = 1;  // 1 one row, 2 two rows, 3 composite, -1 none
    int16_t AllAroundMark = 0;
    GDTFrameRow Rows[2];
    // Layout results, recomputed before every use and never stored.
    Pt3D Origin;
    double Widths[7] = {};
    double RowHeight = 0;

    // The rows to show (0, 1 or 2); composite receives whether they form a composite frame.
    int16_t GetRowCount(int16_t* composite) const;
    // Whether the stored fields (not the layout results) are equal.
    bool SameStoredFields(const GDTFrame& other) const;
};

// The frame's part of the dimension record: a short 1, the frame, its two rows. Answers 101.
int16_t GDT_WriteFrame(DocumentStream* s, uint8_t type, const GDTFrame& frame);
// Reads that part into a frame of defaults; 101, or 100 when the stream ends or fails early.
int16_t GDT_ReadFrame(DocumentStream* s, uint8_t type, GDTFrame* frame);

// True for a non-empty text of the capitals a datum may use (no I, O or Q).
bool GDT_IsValidDatumLetters(const char* text);
