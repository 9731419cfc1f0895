// The dimension's own data in the native document: its settings record, text components,
// construction points, attachments and, for the tolerance frame, the frame record, in every
// record format from 1 to 11.
#include "dimensions/dim_storage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>

#include "base/istring.h"
#include "base/log.h"
#include "dimensions/dim_record_reader.h"
#include "dimensions/dimen_class.h"
#include "dimensions/gdt_frame.h"
#include "document/stream/document_stream.h"
#include "entities/text_class.h"

namespace {

// Writes the dimension's data block and fills the object again from one. The writer derives the
// record format from the target version and stores it first; the reader branches on that stored
// number, so both sides must visit the fields in the same order, and a field added to one needs
// its twin in the other. Codes that older formats number differently pass through the small
// mapping functions on the way out and back. Two globals steer the work: the document version,
// consulted on reading for the section flag, and the standards table, used by both sides to turn
// numbers into names and names into numbers.
double gDocumentVersion = 8.24;

// The display names of the built-in standards (language texts).
class BuiltInStandards : public DimStandardNames {
public:
    // The text is copied into names_ before the language string is released, so the returned
    // pointer outlives the release and stays good until the same number is asked for again. TextId
    // answers 0 outside 1 to 9, which also keeps the index inside the ten slots.
    const char* NameOf(int32_t number) const override {
        const uint32_t id = TextId(number);
        if (id == 0 || !gIString)
            return nullptr;
        names_[number] = gIString->GetString(id);
        gIString->ReleaseString(id);
        return names_[number].empty() ? nullptr : names_[number].c_str();
    }
    int32_t NumberOf(const char* name) const override {
        if (!name || !*name)
            return -1;
        for (int32_t n = 1; n <= 9; ++n) {
            const char* own = NameOf(n);
            if (own && strcasecmp(own, name) == 0)
                return n;
        }
        return -1;
    }

private:
    static uint32_t TextId(int32_t number) {
        // Standards 1 to 8 have consecutive texts, 4117 to 4124; number 9 stands apart at 5101.
        if (number >= 1 && number <= 8)
            return static_cast<uint32_t>(4116 + number);
        return number == 9 ? 5101u : 0u;
    }
    mutable std::string names_[10];
};

const BuiltInStandards gBuiltIn;
const DimStandardNames* gStandards = nullptr;

// Several modes share an old code, so the way back through ModeFromOld is not exact: mode 3 is
// written as 1 and returns as 1, mode 13 is written as 3 and returns as 4. The other listed modes
// survive the round trip.
int16_t OldModeFor(int16_t mode) {
    switch (mode) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 1;
    case 4: return 3;
    case 5: return 4;
    case 6: return 5;
    case 7: return 6;
    case 8: return 7;
    case 9: return 8;
    case 10: return 9;
    case 11: return 11;
    case 12: return 12;
    case 13: return 3;
    default: return 1;
    }
}

int16_t ModeFromOld(int16_t old) {
    switch (old) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    case 4: return 5;
    case 5: return 6;
    case 6: return 7;
    case 7: return 8;
    case 8: return 9;
    case 9: return 10;
    case 11: return 11;
    case 12: return 12;
    default: return 1;
    }
}

// Units without an old code, among them -1 for following the document, are written as 0, which
// UnitsFromOld turns into -1 again.
int16_t OldUnitsFor(int16_t units) {
    switch (units) {
    case 1: return -4;
    case 2: return -5;
    case 3: return -2;
    case 4: return -7;
    case 5: return -8;
    case 6: return -9;
    default: return 0;
    }
}

int16_t UnitsFromOld(int16_t old) {
    // Zero and positive old codes mean following the document. A negative code missing from the
    // switch, -4 included, gives unit 1, which is the inverse of OldUnitsFor(1).
    if (old >= 0)
        return -1;
    switch (old) {
    case -9: return 6;
    case -8: return 5;
    case -7: return 4;
    case -5: return 2;
    case -2: return 3;
    default: return 1;
    }
}

bool SectionFlagStored(int16_t format, double v) {
    if (v < 1.0 || v > 1000.0)
        return true;
    // For a version between 1 and 1000 the flag is in the record from format 10 on, except in
    // documents of versions 8.0 to 8.09: format 10 from version 8.24 has it, from 8.05 it has not.
    // The extra 0.000001 on the bounds keeps a version such as 8.09 inside the span although its
    // double is not exact.
    return format >= 10 && v > 6.140001 && !(v >= 8.0 && v <= 8.090001);
}

}  // namespace

int16_t DimStorage_FormatFor(int16_t target) {
    // Formats 1, 3, 6 and 9 are not produced here, but the reader accepts them. Target 3 gives
    // format 4, target 7 gives 8, and targets from 9 upwards give 11.
    if (target <= 1)
        return 2;
    if (target <= 3)
        return 4;
    if (target == 4)
        return 5;
    if (target == 5)
        return 7;
    if (target <= 7)
        return 8;
    if (target == 8)
        return 10;
    return 11;
}

void DimStorage_SetDocumentVersion(double version) { gDocumentVersion = version; }
double DimStorage_DocumentVersion() { return gDocumentVersion; }

void DimStorage_SetStandards(const DimStandardNames* table) { gStandards = table; }
// The installed table is held by pointer and not owned, so it must live as long as it is
// installed; installing null brings the built-in names back.
const DimStandardNames& DimStorage_Standards() { return gStandards ? *gStandards : gBuiltIn; }

int16_t DimenClass::WriteBinary(DocumentStream* s, uint8_t t, int16_t targetVersion) {
    if (Kind() == kDimLength)
        LengthDimen::GetCurve(*this);
    return EntData::WriteBinary(s, t, targetVersion);
}

int16_t DimenClass::WriteData(DocumentStream* s, uint8_t t, int16_t targetVersion) {
    // The frame is stored from format 5 on, and targets below 4 get format 2 or 4. The entity is
    // refused before a block is opened, so nothing of it reaches the stream.
    if (Kind() == kDimGdt && targetVersion < 4)
        return ENT_RECORD_DROP;
    const DimStdDef& d = settings_;
    const int16_t format = DimStorage_FormatFor(targetVersion);
    const int64_t start = STRM_BeginBlock(s, t);
    STRM_WriteShort(s, t, format);
    for (double v : {d.ExtensionOver, d.ExtensionGap, d.TextOffset, d.NextOffset, d.FirstOffset})
        STRM_WriteDouble(s, t, v);
    // Format 8 is the last with the old mode codes, while the units change over earlier, after
    // format 6. The reader tests the same two limits.
    STRM_WriteShort(s, t, format <= 8 ? OldModeFor(d.TolDisplayMode) : d.TolDisplayMode);
    STRM_WriteShort(s, t, d.Decimals);
    STRM_WriteShort(s, t, d.TolDecimals);
    STRM_WriteByte(s, t, d.TextPlacement);
    for (int16_t z : {d.DimLeadingZeros, d.DimTrailingZeros, d.TolLeadingZeros, d.TolTrailingZeros})
        STRM_WriteByte(s, t, static_cast<uint8_t>(z));
    STRM_WriteShort(s, t, format <= 6 ? OldUnitsFor(d.Units) : d.Units);
    STRM_WriteShort(s, t, d.ArrowType);
    for (double v : {d.ArrowLeader, d.ArrowHeight, d.ArrowLength, d.TolTextSizePct})
        STRM_WriteDouble(s, t, v);
    double lower = d.LowerTolerance;
    // Older programs keep the lower deviation as a magnitude.
    if (format <= 8 && d.TolDisplayMode != 4 && d.UpperTolerance >= 0 && lower <= 0)
        lower = std::fabs(lower);
    STRM_WriteDouble(s, t, d.UpperTolerance);
    STRM_WriteDouble(s, t, lower);
    for (int16_t b : {d.DimLineInside, d.WitnessStart, d.WitnessEnd})
        STRM_WriteByte(s, t, static_cast<uint8_t>(b));
    d.PlaneX.Write(s, t);
    d.PlaneY.Write(s, t);
    d.PlaneNormal.Write(s, t);
    STRM_WriteShort(s, t, d.FontNumber);
    STRM_WriteByte(s, t, d.FontStyle);
    STRM_WriteDouble(s, t, d.FontHeight);
    // Format 2 has no component count in the record, so the reader assumes 7 there; from format 3
    // on the number is stored before the components.
    const int32_t count = format <= 2 ? 7 : kDimParts;
    if (format >= 3)
        STRM_WriteShort(s, t, static_cast<int16_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        TextClass* part = parts_[static_cast<size_t>(i)].get();
        // A presence flag precedes the component in its slot, so empty slots keep their place and
        // the reader can restore the indices.
        STRM_WriteLong(s, t, part ? 1 : 0);
        if (part)
            part->WriteBinary(s, t, targetVersion);
    }
    if (format >= 4) {
        const char* name = "";
        // Standard 0xFFFF is one known by its own name alone, which comes from the settings. A
        // number the table cannot name leaves the empty string, and the reader turns that into
        // standard 0.
        if (d.Standard == 0xFFFF) {
            name = d.Name;
        } else if (const char* own = DimStorage_Standards().NameOf(d.Standard)) {
            name = own;
        }
        // The buffer starts zeroed and at most kDimNameChars - 1 characters are copied, so a
        // longer name is cut and still terminated.
        char bounded[kDimNameChars] = {};
        std::memcpy(bounded, name, strnlen(name, kDimNameChars - 1));
        STRM_WriteString(s, t, bounded);
    }
    if (format >= 2)
        STRM_WriteByte(s, t, d.AutoValue);
    int16_t result = ENT_RECORD_DONE;
    if (format >= 5) {
        STRM_WriteShort(s, t, d.DimFlags);
        // A tolerance frame dimension without a frame writes a default one, because the reader
        // expects a frame here for that kind. The result is kept and returned at the end, so the
        // remaining fields and the end of the block are written whatever it is.
        if (Kind() == kDimGdt)
            result = GDT_WriteFrame(s, t, frame_ ? *frame_ : GDTFrame());
    }
    if (format >= 6) {
        for (int i = 0; i < 4; ++i) {
            WitnessPts[i].Write(s, t);
            DimLinePts[i].Write(s, t);
        }
        for (int32_t v : {AttachId[0], AttachId[1], AttachPoint[0], AttachPoint[1]}) {
            if (format == 6)
                STRM_WriteShort(s, t, static_cast<int16_t>(v));
            else
                STRM_WriteLong(s, t, v);
        }
        STRM_WriteDouble(s, t, AttachParam[0]);
        STRM_WriteDouble(s, t, AttachParam[1]);
    }
    if (format >= 8) {
        // Both presence flags come before the first reference; the reader takes them as a pair
        // before it reads either.
        STRM_WriteLong(s, t, AttachRef[0] ? 1 : 0);
        STRM_WriteLong(s, t, AttachRef[1] ? 1 : 0);
        for (const auto& ref : AttachRef)
            if (ref)
                ref->Write(s, t, 1);
    }
    if (format >= 10)
        STRM_WriteShort(s, t, d.SectionFlag);
    STRM_EndBlock(s, t, start);
    return result;
}

// Shifts the ids of the components this dimension holds by the same amount and returns the highest
// new id, so a caller can keep its own id counter above them. Without components the answer is 0.
int32_t DimenClass::RaiseOwnedIds(int32_t raise) {
    int32_t highest = 0;
    for (auto& part : parts_) {
        if (!part)
            continue;
        part->Header.id += raise;
        highest = std::max(highest, part->Header.id);
    }
    return highest;
}

void DimenClass::ClearRecord() {
    for (auto& part : parts_)
        part.reset();
    frame_.reset();
    settings_ = DimStdDef{};
    for (int i = 0; i < 4; ++i)
        WitnessPts[i] = DimLinePts[i] = Pt3D();
    AttachId[0] = AttachId[1] = 0;
    AttachPoint[0] = AttachPoint[1] = 0;
    AttachParam[0] = AttachParam[1] = 0;
    AttachRef[0].reset();
    AttachRef[1].reset();
}

int16_t DimenClass::ReadData(DocumentStream* s, uint8_t t) {
    if (!s || t == STRM_RAW_BINARY)
        return ENT_RECORD_DROP;
    // The position is taken before the block length is read, because the damage path seeks to
    // start plus length.
    const int64_t start = ftello(s->GetFile());
    const int32_t length = STRM_ReadBlockLength(s, t);
    DimRecordReader r{s, t};
    r.Note(0);
    const int16_t format = r.Short();
    // Components and a frame already held are freed before the record is zeroed.
    ClearRecord();
    // A damaged record: whatever was read is dropped and the stream placed after the block.
    auto damaged = [&]() {
        ClearRecord();
        if (length > 0)
            STRM_Seek(s, t, start + length);
        LOGGER_Error("Damaged dimension record", __FILE__, __LINE__);
        return ENT_RECORD_DROP;
    };
    if (r.failed)
        return damaged();
    if (format < 1 || format > 11)
        return ENT_RECORD_DROP;
    DimStdDef& d = settings_;
    d.ExtensionOver = r.Double();
    d.ExtensionGap = r.Double();
    d.TextOffset = r.Double();
    d.NextOffset = r.Double();
    d.FirstOffset = r.Double();
    const int16_t mode = r.Short();
    d.TolDisplayMode = format <= 8 ? ModeFromOld(mode) : mode;
    d.Decimals = r.Short();
    d.TolDecimals = r.Short();
    d.TextPlacement = r.Byte();
    d.DimLeadingZeros = r.Byte();
    d.DimTrailingZeros = r.Byte();
    d.TolLeadingZeros = r.Byte();
    d.TolTrailingZeros = r.Byte();
    const int16_t units = r.Short();
    // The four bytes were consumed above to stay in step with the record, but up to format 5 their
    // values are not used and the zeros are all shown.
    if (format <= 5)
        d.DimLeadingZeros = d.DimTrailingZeros = d.TolLeadingZeros = d.TolTrailingZeros = 1;
    SetUnits(format <= 6 ? UnitsFromOld(units) : units);
    d.ArrowType = r.Short();
    d.ArrowLeader = r.Double();
    d.ArrowHeight = r.Double();
    d.ArrowLength = r.Double();
    d.TolTextSizePct = r.Double();
    d.UpperTolerance = r.Double();
    d.LowerTolerance = r.Double();
    // Undoes the magnitude form of older records: 0.1 and 0.05 become 0.1 and -0.05. The mode
    // tested is the one already translated by ModeFromOld, so this has to come after the mode is
    // set.
    if (format <= 8 && d.TolDisplayMode >= 1 && d.TolDisplayMode <= 12 &&
        d.TolDisplayMode != 3 && d.TolDisplayMode != 4 && d.UpperTolerance >= 0 &&
        d.LowerTolerance >= 0)
        d.LowerTolerance = -d.LowerTolerance;
    d.DimLineInside = r.Byte();
    d.WitnessStart = r.Byte();
    d.WitnessEnd = r.Byte();
    r.Point(&d.PlaneX);
    r.Point(&d.PlaneY);
    r.Point(&d.PlaneNormal);
    d.FontNumber = r.Short();
    d.FontStyle = r.Byte();
    d.FontHeight = r.Double();
    NeedsRebuild = 1;
    if (r.failed)
        return damaged();

    const int32_t count = format <= 2 ? 7 : r.Short();
    if (r.failed || count < 0)
        return damaged();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t present = r.Long();
        if (r.failed)
            return damaged();
        if (present == 0)
            continue;
        auto part = std::make_unique<TextClass>();
        // A component is read in full even if it will not be kept, since the next flag lies behind
        // it. On failure the unique_ptr frees the half-read text.
        if (part->ReadBinary(s, t) != ENT_RECORD_DONE)
            return damaged();
        // Surplus components and ones that are not texts are read and dropped.
        if (i < kDimParts && part->Header.typeCode == QEN_TEXT)
            parts_[static_cast<size_t>(i)] = std::move(part);
    }
    if (format >= 4) {
        char name[kDimNameChars] = {};
        r.String(name, sizeof name);
        // The name is stored before the number is chosen, so a standard the table does not know
        // keeps its name under 0xFFFF and is written out by that name again.
        d.SetName(name);
        if (!name[0])
            d.SetStandard(0);
        else
            d.SetStandard(DimStorage_Standards().NumberOf(name) > 0
                              ? DimStorage_Standards().NumberOf(name)
                              : 0xFFFF);
    }
    if (format >= 2)
        d.AutoValue = r.Byte();
    int16_t result = ENT_RECORD_DONE;
    if (format >= 5) {
        d.DimFlags = r.Short();
        // Horizontal texts not forced to align get subtype 1 here whatever their own records said;
        // the flag that decides this exists from format 5 on.
        if (d.TextPlacement == kDimTextHorizontal && (d.DimFlags & kDimFlagAlwaysAligned) == 0)
            for (auto& part : parts_)
                if (part)
                    part->Header.subtype = 1;
        if (Kind() == kDimGdt) {
            // The frame is read into a local object and handed to the dimension after success, so
            // a failed read leaves no partial frame behind.
            auto frame = std::make_unique<GDTFrame>();
            result = GDT_ReadFrame(s, t, frame.get());
            if (result != ENT_RECORD_DONE)
                return damaged();
            frame_ = std::move(frame);
        }
    }
    if (r.failed)
        return damaged();
    if (format >= 6) {
        for (int i = 0; i < 4; ++i) {
            r.Point(&WitnessPts[i]);
            r.Point(&DimLinePts[i]);
        }
        int32_t v[4];
        // Ids and points are 16 bits wide in format 6 and 32 bits from format 7 on.
        for (int32_t& x : v)
            x = format == 6 ? r.Short() : r.Long();
        AttachId[0] = v[0];
        AttachId[1] = v[1];
        AttachPoint[0] = v[2];
        AttachPoint[1] = v[3];
        AttachParam[0] = r.Double();
        AttachParam[1] = r.Double();
    }
    if (format >= 8) {
        const int32_t first = r.Long();
        const int32_t second = r.Long();
        if (r.failed)
            return damaged();
        for (int k = 0; k < 2; ++k) {
            if ((k == 0 ? first : second) == 0)
                continue;
            AttachRef[k].emplace();
            AttachRef[k]->Read(s, t);
            r.Note(0);
        }
    }
    if (SectionFlagStored(format, gDocumentVersion))
        d.SectionFlag = r.Short();
    else
        d.SectionFlag = format <= 8 ? 1 : 0;
    if (r.failed)
        return damaged();
    return result;
}
