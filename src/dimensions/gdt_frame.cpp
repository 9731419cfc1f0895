// The tolerance frame record: row count, datum letter check and its stored form inside the
// dimension record.
#include "dimensions/gdt_frame.h"

#include <cstring>

#include "dimensions/dim_record_reader.h"
#include "document/stream/document_stream.h"
#include "document/ent_data.h"

// Works out which rows of a frame are shown, compares and checks its data, and moves it to and
// from a stream. A kind outside 1 to 3 or a first characteristic of -1 gives no rows; a second
// characteristic of -1 cuts kind 2 to one row but does not affect the composite kind 3.
// GDT_WriteFrame and GDT_ReadFrame, with WriteRow and ReadRow, must keep the same fields in the
// same order, because the reader finds each value only by its position.
int16_t GDTFrame::GetRowCount(int16_t* composite) const {
    int16_t rows = 0;
    int16_t comp = 0;
    switch (FrameKind) {
    case 1: rows = 1; break;
    case 2: rows = 2; break;
    case 3: rows = 2; comp = 1; break;
    default: rows = 0; break;
    }
    if (Rows[0].Characteristic == -1) {
        rows = 0;
        comp = 0;
    } else if (!comp && rows > 1 && Rows[1].Characteristic == -1) {
        rows = 1;
    }
    if (composite)
        *composite = comp;
    return rows;
}

// These are the fields GDT_WriteFrame stores. The layout results Origin, Widths and RowHeight are
// left out, so a new layout alone does not make two frames differ. Numbers are compared exactly.
bool GDTFrame::SameStoredFields(const GDTFrame& o) const {
    return Leader == o.Leader && FrameOnly == o.FrameOnly && TolType == o.TolType &&
           Count == o.Count && SizeSymbol == o.SizeSymbol && Value == o.Value &&
           UpperTol == o.UpperTol && LowerTol == o.LowerTol && MinMax == o.MinMax &&
           SizeModifier == o.SizeModifier && Reference == o.Reference &&
           FrameKind == o.FrameKind && AllAroundMark == o.AllAroundMark &&
           Rows[0] == o.Rows[0] && Rows[1] == o.Rows[1];
}

bool GDT_IsValidDatumLetters(const char* text) {
    if (!text || !*text)
        return false;
    // I, O and Q are missing from the list, and lower case fails too: "AB" passes, "A-B" and "a"
    // do not. The length is not limited here, while only three letters are stored.
    for (const char* p = text; *p; ++p)
        if (!std::strchr("ABCDEFGHJKLMNPRSTUVWXYZ", *p))
            return false;
    return true;
}

namespace {

void WriteRow(DocumentStream* s, uint8_t t, const GDTFrameRow& r) {
    STRM_WriteShort(s, t, 1);
    STRM_WriteShort(s, t, r.Characteristic);
    STRM_WriteShort(s, t, r.ZoneShape);
    STRM_WriteDouble(s, t, r.Tolerance);
    STRM_WriteShort(s, t, r.MatCond);
    STRM_WriteShort(s, t, r.OtherMod);
    STRM_WriteShort(s, t, r.ProjZone);
    STRM_WriteDouble(s, t, r.ProjHeight);
    STRM_WriteShort(s, t, 1);
    STRM_WriteShort(s, t, r.UnitBasis.Kind);
    STRM_WriteDouble(s, t, r.UnitBasis.Length1);
    STRM_WriteDouble(s, t, r.UnitBasis.Length2);
    // All three datums are written even when unused, so a row has the same sequence of fields
    // whatever it shows.
    for (const GDTDatumRef& d : r.Datums) {
        // The zeroed fourth byte ends the string even when the field holds three letters without a
        // terminator.
        char a[4] = {}, b[4] = {};
        std::memcpy(a, d.Letters1, strnlen(d.Letters1, 3));
        std::memcpy(b, d.Letters2, strnlen(d.Letters2, 3));
        STRM_WriteShort(s, t, 1);
        STRM_WriteShort(s, t, d.Kind);
        STRM_WriteString(s, t, a);
        STRM_WriteString(s, t, b);
        STRM_WriteShort(s, t, d.Mod1);
        STRM_WriteShort(s, t, d.Mod2);
    }
}

void ReadRow(DimRecordReader& r, GDTFrameRow* row) {
    // The number written before each group is read and dropped; skipping the read would shift
    // every later field.
    r.Short();
    row->Characteristic = r.Short();
    row->ZoneShape = r.Short();
    row->Tolerance = r.Double();
    row->MatCond = r.Short();
    row->OtherMod = r.Short();
    row->ProjZone = r.Short();
    row->ProjHeight = r.Double();
    r.Short();
    row->UnitBasis.Kind = r.Short();
    row->UnitBasis.Length1 = r.Double();
    row->UnitBasis.Length2 = r.Double();
    for (GDTDatumRef& d : row->Datums) {
        r.Short();
        d.Kind = r.Short();
        // Each field keeps at most three letters and its terminator whatever the file holds.
        r.String(d.Letters1, sizeof d.Letters1);
        r.String(d.Letters2, sizeof d.Letters2);
        d.Mod1 = r.Short();
        d.Mod2 = r.Short();
    }
}

}  // namespace

int16_t GDT_WriteFrame(DocumentStream* s, uint8_t t, const GDTFrame& f) {
    STRM_WriteShort(s, t, 1);
    STRM_WriteShort(s, t, 1);
    STRM_WriteBool(s, t, f.Leader);
    STRM_WriteBool(s, t, f.FrameOnly);
    STRM_WriteShort(s, t, f.TolType);
    STRM_WriteShort(s, t, f.Count);
    STRM_WriteShort(s, t, f.SizeSymbol);
    STRM_WriteDouble(s, t, f.Value);
    STRM_WriteDouble(s, t, f.UpperTol);
    STRM_WriteDouble(s, t, f.LowerTol);
    STRM_WriteShort(s, t, f.MinMax);
    STRM_WriteShort(s, t, f.SizeModifier);
    STRM_WriteBool(s, t, f.Reference);
    STRM_WriteShort(s, t, f.FrameKind);
    STRM_WriteBool(s, t, f.AllAroundMark);
    WriteRow(s, t, f.Rows[0]);
    WriteRow(s, t, f.Rows[1]);
    return ENT_RECORD_DONE;
}

// The record is read into a local frame and copied out only when no read has failed, so a dropped
// record leaves the caller's frame as it was.
int16_t GDT_ReadFrame(DocumentStream* s, uint8_t t, GDTFrame* out) {
    if (!s || !out)
        return ENT_RECORD_DROP;
    DimRecordReader r{s, t};
    GDTFrame f;
    r.Short();
    r.Short();
    f.Leader = r.Bool();
    f.FrameOnly = r.Bool();
    f.TolType = r.Short();
    f.Count = r.Short();
    f.SizeSymbol = r.Short();
    f.Value = r.Double();
    f.UpperTol = r.Double();
    f.LowerTol = r.Double();
    f.MinMax = r.Short();
    f.SizeModifier = r.Short();
    f.Reference = r.Bool();
    f.FrameKind = r.Short();
    f.AllAroundMark = r.Bool();
    ReadRow(r, &f.Rows[0]);
    ReadRow(r, &f.Rows[1]);
    if (r.failed)
        return ENT_RECORD_DROP;
    *out = f;
    return ENT_RECORD_DONE;
}
