// The kernel-curve entity: its record, regeneration by subtype, editing, NURBS record upkeep and
// display. The linked kinds (edge curves, space curves) are in acurve_linked.cpp.
#include "curves/acurve_class.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "base/istring.h"
#include "base/log.h"
#include "base/qen_list.h"
#include "base/run_state.h"
#include "curves/splines/bspline_class.h"
#include "curves/curve_kernel.h"
#include "curves/curve_makers.h"
#include "curves/splines/nurb_data_class.h"
#include "document/document.h"
#include "document/document_events.h"
#include "document/stream/document_stream.h"
#include "document/ent_data_draw.h"
#include "document/draw_target.h"
#include "document/flag_data.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/curves/kernel_helix.h"
#include "kernel/kernel_ids.h"
#include "kernel/curves/kernel_wires.h"
#include "math/frames.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "model/gei_acis_data.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"

namespace {

// Formats 1 and 2 give record 1, 3 to 5 give 2, and 6 and up give 3. Record 2 adds the NURBS
// marker and record, record 3 the kernel state and the kernel data inside the record; ReadData
// branches on the same numbers.
int16_t RecordVersionFor(int16_t formatVersion) {
    if (formatVersion < 3)
        return 1;
    if (formatVersion <= 5)
        return 2;
    return 3;
}

bool Finite(double v) { return std::isfinite(v); }

// Definition points as a vector (empty without any).
std::vector<Pt3D> PointsOf(const EntData* e) {
    if (!e->Pts || e->NumDefPts <= 0)
        return {};
    // A separate copy, so callers can insert or erase points and then pass the result to AssignPts
    // of the same entity.
    return std::vector<Pt3D>(e->Pts, e->Pts + e->NumDefPts);
}

// The stream position of the length field of a block just read, and the block's end (-1 when
// the length is not known).
struct BlockSpan {
    int64_t end = -1;
};

// The block length counts from the start of its own length field, which takes 4 bytes in a binary
// document and 12 otherwise. In a binary document with the file at 104 after the field and a
// length of 60, the block starts at 100 and ends at 160. A length of zero or less leaves the end
// unknown.
BlockSpan ReadBlock(DocumentStream* s, uint8_t type) {
    BlockSpan span;
    const int32_t length = STRM_ReadBlockLength(s, type);
    if (s->LastReadFailed())
        return span;
    const int64_t afterLength = ftello(s->GetFile());
    const int64_t start = afterLength - (type == STRM_BINARY_DOCUMENT ? 4 : 12);
    if (length > 0)
        span.end = start + length;
    return span;
}

// Moves only forward: an unknown end or a position already at or past it leaves the stream where
// it is.
void SkipTo(DocumentStream* s, uint8_t type, int64_t end) {
    if (end > 0 && end > ftello(s->GetFile()))
        STRM_Seek(s, type, end);
}

} // namespace

// ---- construction -------------------------------------------------------------------------------

ACurveClass::ACurveClass() {
    SetType(QEN_ACURVE);
}

// The record is copied, so the caller keeps its own, and the caller owns the new curve. Neither
// points nor kernel entity exist yet; Changed() builds them from the record. Null when memory runs
// out.
ACurveClass* ACurveClass::ACurveClassFromNurbs(const NurbDataClass& record) {
    auto* curve = new (std::nothrow) ACurveClass();
    if (curve == nullptr)
        return nullptr;
    NurbDataClass* copy = record.Copy();
    if (copy == nullptr) {
        delete curve;
        return nullptr;
    }
    curve->SetSubType(20);
    curve->Nurbs = copy;
    return curve;
}

// The curve owns both its NURBS record and its kernel entity, which is why copies of a curve need
// their own of each.
ACurveClass::~ACurveClass() {
    delete Nurbs;
    Nurbs = nullptr;
    GEI_DeleteAcisEntity(KernelCurve);
    KernelCurve = nullptr;
}

// Takes over the record; null just drops the old one. The early return matters: handing in the
// record already held would otherwise delete it and keep a dangling pointer.
void ACurveClass::ReplaceNurbs(NurbDataClass* record) {
    if (record == Nurbs)
        return;
    delete Nurbs;
    Nurbs = record;
}

// Plain values only. The points, subtype, NURBS record and kernel entity are left to the callers,
// since the last two are owned and need real copies.
void ACurveClass::CopyFields(const ACurveClass& from) {
    PId = from.PId;
    S1 = from.S1;
    S2 = from.S2;
    S3 = from.S3;
    S4 = from.S4;
    R1 = from.R1;
    R2 = from.R2;
    R3 = from.R3;
    R4 = from.R4;
    R5 = from.R5;
    R6 = from.R6;
    R7 = from.R7;
    ReverseNormals = from.ReverseNormals;
    DisplayMethod = from.DisplayMethod;
    KernelState = from.KernelState;
}

// ---- record -----------------------------------------------------------------------------------

int16_t ACurveClass::WriteBinary(DocumentStream* s, uint8_t type, int16_t formatVersion) {
    if (formatVersion < 3 && Header.subtype == 20) {
        // Old formats know no NURBS record: the curve goes as a held kernel curve.
        Header.subtype = 0;
        const int16_t r = EntData::WriteBinary(s, type, formatVersion);
        // The subtype is switched only for the duration of the write, so the curve in memory is
        // still a NURBS curve afterwards.
        Header.subtype = 20;
        return r;
    }
    return EntData::WriteBinary(s, type, formatVersion);
}

// The order of the writes is the file format: ReadData takes the same fields in the same order, so
// a new field needs a new record version and a matching branch there.
int16_t ACurveClass::WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) {
    const int16_t version = RecordVersionFor(formatVersion);
    const int64_t block = STRM_BeginBlock(s, type);
    STRM_WriteShort(s, type, version);
    STRM_WriteGroupBegin(s, type, "ACurve");
    STRM_WriteGroupBegin(s, type, "PId, S1..S4");
    STRM_WriteLong(s, type, PId);
    STRM_WriteShort(s, type, S1);
    STRM_WriteShort(s, type, S2);
    STRM_WriteShort(s, type, S3);
    STRM_WriteShort(s, type, S4);
    STRM_WriteGroupEnd(s, type);
    STRM_WriteGroupBegin(s, type, "R1..R7");
    for (double r : {R1, R2, R3, R4, R5, R6, R7})
        STRM_WriteDouble(s, type, r);
    STRM_WriteGroupEnd(s, type);
    STRM_WriteGroupBegin(s, type, "ReverseNormals, DisplayMethod, Surfaces Ptr");
    STRM_WriteByte(s, type, ReverseNormals);
    STRM_WriteByte(s, type, DisplayMethod);
    // Markers, never addresses: readers only ask whether there was kernel data or a record.
    const bool kernel = KernelCurve != nullptr && GEI_HasAcisData(this);
    STRM_WriteHex32(s, type, kernel ? 1u : 0u);
    if (formatVersion >= 3) {
        // A record held by a curve of another subtype is not written, and its marker is 0. The
        // marker and the record that follows must agree, because the reader expects a record after
        // any non-zero marker.
        const bool record = Nurbs != nullptr && Header.subtype == 20;
        STRM_WriteHex32(s, type, record ? 1u : 0u);
        if (record && Nurbs->Write(s, type, formatVersion) != ENT_RECORD_DONE) {
            STRM_EndBlock(s, type, block);
            return ENT_RECORD_STOP;
        }
    }
    STRM_WriteGroupEnd(s, type);
    STRM_WriteGroupEnd(s, type);
    int16_t answer = ENT_RECORD_DONE;
    if (version >= 3) {
        STRM_WriteByte(s, type, KernelState);
        // Kernel data may be present as a live entity or still as raw data from reading; either
        // can be written.
        const bool hasData = KernelCurve != nullptr || GEI_GetRawAcisData(this) != nullptr;
        if (hasData && GEI_HasAcisData(this)) {
            // The flag goes out as 1 before the data. If the data is not written, the stream
            // returns to the flag, puts 0 over it and goes on from there, so a reader doesn't look
            // for data that is missing. Only a negative result counts as an error and turns the
            // answer to 0.
            const int64_t flagAt = ftello(s->GetFile());
            STRM_WriteShort(s, type, 1);
            const int16_t written = GEI_WriteAcisData(this, s);
            if (written != 1) {
                STRM_Seek(s, type, flagAt);
                STRM_WriteShort(s, type, 0);
                if (written < 0) {
                    Log::Error("The kernel data of a curve could not be written; the document is incomplete.");
                    answer = 0;
                }
            }
        } else {
            STRM_WriteShort(s, type, 0);
        }
    }
    STRM_EndBlock(s, type, block);
    return answer;
}

// Answers DROP when this one record can't be used and the stream has been moved to the end of its
// block, and STOP when reading can't go on. Damaged kernel data alone loses neither the record nor
// the curve.
int16_t ACurveClass::ReadData(DocumentStream* s, uint8_t type) {
    if (s == nullptr || type == STRM_RAW_BINARY)
        return ENT_RECORD_DROP;
    const BlockSpan span = ReadBlock(s, type);
    if (s->LastReadFailed())
        return ENT_RECORD_STOP;
    // Shared exit for an unusable record: it logs the reason and skips the rest of the block, so
    // the next record is read from its proper start.
    auto drop = [&](const char* what) {
        Log::Warning(std::string("A kernel curve record was not taken (") + what + ").");
        SkipTo(s, type, span.end);
        return ENT_RECORD_DROP;
    };
    const int16_t version = STRM_ReadShort(s, type);
    if (s->LastReadFailed() || version < 1 || version > kRecordVersion)
        return drop("version");
    STRM_ReadGroupBegin(s, type);
    STRM_ReadGroupBegin(s, type);
    // The numbers go to locals first. The curve's fields are set only after the reads have
    // succeeded and the seven parameters have proved finite, so a record dropped up to that point
    // leaves them unchanged.
    const int32_t pid = STRM_ReadLong(s, type);
    int16_t flags[4];
    for (int16_t& f : flags)
        f = STRM_ReadShort(s, type);
    STRM_ReadGroupEnd(s, type);
    STRM_ReadGroupBegin(s, type);
    double r[7];
    for (double& v : r)
        v = STRM_ReadDouble(s, type);
    STRM_ReadGroupEnd(s, type);
    if (s->LastReadFailed())
        return drop("fields");
    for (double v : r)
        if (!Finite(v))
            return drop("a parameter is not a number");
    PId = pid;
    S1 = flags[0];
    S2 = flags[1];
    S3 = flags[2];
    S4 = flags[3];
    R1 = r[0];
    R2 = r[1];
    R3 = r[2];
    R4 = r[3];
    R5 = r[4];
    R6 = r[5];
    R7 = r[6];

    if (Header.subtype == 10) {
        // Old helices: the handedness was not stored and a zero height meant the axis length;
        // a zero height that cannot make a spiral is taken the same way.
        const double axis = Pts && NumDefPts >= 2 ? Pt3DDistance(&Pts[0], &Pts[1]) : 0.0;
        if (version == 1) {
            S1 = 1;
            if (R4 == 0.0)
                R4 = axis;
        } else if (R4 == 0.0 && 2.0 * R1 >= R2) {
            // R2 / 2 is the radius of the start point. With R1 = 3 and R2 = 5, 6 >= 5 holds and
            // the height becomes the axis length; with R1 = 1 and R2 = 10 the zero height stays
            // and means a flat spiral.
            S1 = 1;
            R4 = axis;
        }
    }

    STRM_ReadGroupBegin(s, type);
    ReverseNormals = STRM_ReadByte(s, type);
    DisplayMethod = STRM_ReadByte(s, type);
    const uint32_t kernelMarker = STRM_ReadHex32(s, type);
    if (s->LastReadFailed())
        return drop("markers");
    // A record from before this read must not survive, since the stream may announce none.
    ReplaceNurbs(nullptr);
    if (version >= 2) {
        const uint32_t recordMarker = STRM_ReadHex32(s, type);
        if (s->LastReadFailed())
            return drop("markers");
        if (recordMarker != 0) {
            auto* record = new (std::nothrow) NurbDataClass();
            if (record == nullptr)
                return ENT_RECORD_STOP;
            // The bytes left in the block limit how far the record may read; -1 says that the
            // limit is unknown.
            const int64_t left = span.end > 0 ? span.end - ftello(s->GetFile()) : -1;
            const int16_t got = record->Read(s, type, left < 0 ? -1 : left);
            if (got != ENT_RECORD_DONE) {
                delete record;
                if (got == ENT_RECORD_STOP)
                    return ENT_RECORD_STOP;
                return drop("NURBS record");
            }
            ReplaceNurbs(record);
        }
    }
    STRM_ReadGroupEnd(s, type);
    STRM_ReadGroupEnd(s, type);

    // Cleared first, so only a record of version 1 or 2 with a non-zero marker leaves the curve
    // waiting for a body.
    AwaitsBody = false;
    if (version >= 3) {
        KernelState = STRM_ReadByte(s, type);
        if (KernelCurve) {
            GEI_DeleteAcisEntity(KernelCurve);
            KernelCurve = nullptr;
        }
        const int16_t flag = STRM_ReadShort(s, type);
        if (s->LastReadFailed())
            return drop("kernel flag");
        if (flag != 0) {
            // A failed read removes whatever entity was set up, sets the state to 3 and skips to
            // the end of the block. The record still counts as read, so the points and parameters
            // are kept.
            if (GEI_ReadAcisData(this, s, static_cast<long>(span.end)) != 1) {
                KernelState = 3;
                if (KernelCurve) {
                    GEI_DeleteAcisEntity(KernelCurve);
                    KernelCurve = nullptr;
                }
                SkipTo(s, type, span.end);
            }
        }
    } else {
        // The kernel data of these formats follows the entities in one block, handed out in
        // document order to the records that announced it.
        AwaitsBody = kernelMarker != 0;
    }
    // Also steps over bytes at the end of the block that were not read above, so the next record
    // starts in the right place.
    SkipTo(s, type, span.end);
    return ENT_RECORD_DONE;
}

// ---- entity slots -------------------------------------------------------------------------------

int16_t ACurveClass::UndoAction(int16_t kind, int32_t argument) {
    if (!(0 < kind && kind < 16))
        LOGGER_Assert("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE", __FILE__, __LINE__);
    UndoList* undo = DocUndo();
    if (undo == nullptr)
        return 0;
    switch (kind) {
    case 1:
    case 6: {
        // Both saves run before the results are joined, so a failed first one doesn't skip the
        // second; the answer is 1 only when both worked.
        const bool a = undo->SavePts(this);
        const bool b = undo->SaveACurveCopy(this);
        return a && b ? 1 : 0;
    }
    case 2:
        return undo->SaveFlags(this) ? 1 : 0;
    case 3:
        return undo->SaveRemove(this, argument) ? 1 : 0;
    case 5:
        return undo->SaveFlag(this, argument) ? 1 : 0;
    default:
        return 0;
    }
}

// The quality sets a base, a helix raises it by its number of turns, and the point count
// multiplies it. Quality 1 with an axis of 60 and R1 = 5 gives 12 turns, so 25 * 6 = 150, and with
// a point count of 3 the answer is 450.
int16_t ACurveClass::GetDisplaySegments() {
    int32_t base = 10;
    switch (Header.displayQuality) {
    case 1: base = 25; break;
    case 2: base = 50; break;
    case 3: base = 85; break;
    case 4: base = 250; break;
    case 5: base = 125; break;
    default: break;
    }
    if (Header.subtype == 10 && Pts && NumDefPts >= 2 && R1 != 0.0) {
        const double ratio = Pt3DDistance(&Pts[0], &Pts[1]) / R1;
        // Clamped before the cast, because converting a double outside the integer's range is
        // undefined; a tiny R1 can make the ratio huge.
        const int64_t turns = Finite(ratio) ? static_cast<int64_t>(std::clamp(ratio, -1e9, 1e9)) : 0;
        base *= turns < 5 ? 2 : turns < 10 ? 5 : turns < 15 ? 6 : turns < 20 ? 7 : 8;
    }
    // Multiplied in 64 bits and limited before the cast to int16_t: from 4000 on the answer is
    // 3998, and zero or less gives 125.
    const int64_t product = static_cast<int64_t>(base) * GetNumPts();
    if (product >= 4000)
        return 3998;
    if (product <= 0)
        return 125;
    return static_cast<int16_t>(product);
}

// Moves either the points named in Refs or all of them, carries them into the NURBS record, brings
// a held kernel entity along and then regenerates. Answers 0 only without a matrix; the result of
// Changed() is not passed on.
int16_t ACurveClass::Transform(int16_t mode, const Matrix3D* matrix) {
    if (matrix == nullptr)
        return 0;
    ReleasePrimitive();
    if (Header.subtype == 20)
        RefreshNurbData();  // the points stand for the record's poles from here on
    // Without usable references or points there is nothing to move singly, so the whole curve is
    // transformed instead.
    if (mode == XFORM_REFS_ONLY && (NumRefs <= 0 || !Refs || NumDefPts <= 0 || !Pts))
        mode = XFORM_ALL_POINTS;
    if (mode == XFORM_REFS_ONLY) {
        for (int32_t i = 0; i < NumRefs; ++i) {
            const int32_t k = Refs[i].index;
            if (k < 0 || k >= NumDefPts)
                continue;
            // Row 3 of the matrix is its translation. Picked points are only shifted; rotation and
            // scale are not applied to them.
            Pts[k].x += matrix->m[3][0];
            Pts[k].y += matrix->m[3][1];
            Pts[k].z += matrix->m[3][2];
            if (Header.subtype == 2 && k == NumDefPts - 2)
                S1 = 1;  // a dragged handle fixes its tangent
            if (Header.subtype == 2 && k == NumDefPts - 1)
                S2 = 1;
        }
        // The record has to get the new poles before Changed() below, since a NURBS curve is
        // rebuilt from its record and not from its points.
        StoreControlPoints();
    } else {
        TransformPoints(NumDefPts, Pts, matrix);
        StoreControlPoints();
        // The kernel entity of the curves rebuilt from their definition follows on regeneration;
        // the held ones are transformed here.
        const bool rebuilt = Header.subtype == 20 && Nurbs != nullptr;
        if (KernelCurve && !rebuilt) {
            // The lengths of the first three rows are the scales along the axes. Lengths 2, 2, 2
            // count as uniform and the entity is transformed as it is; 2, 2, 1 go to the spline
            // version, because uneven scaling turns a circle, for one, into another kind of curve.
            const double sx = Pt3D(matrix->m[0][0], matrix->m[0][1], matrix->m[0][2]).Length();
            const double sy = Pt3D(matrix->m[1][0], matrix->m[1][1], matrix->m[1][2]).Length();
            const double sz = Pt3D(matrix->m[2][0], matrix->m[2][1], matrix->m[2][2]).Length();
            const bool uniform = std::fabs(sx - sy) <= 1e-12 * std::max(sx, sy) &&
                                 std::fabs(sx - sz) <= 1e-12 * std::max(sx, sz);
            if (uniform)
                GEI_TransformAcisEntity(KernelCurve, matrix);
            else
                GEI_TransformSplineEdge(this, *matrix);
        }
    }
    Changed();
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, this);
    return 1;
}

// Makes this curve a copy of the other one: points, fields, record and kernel entity, then the
// base class's part and a regeneration. Anything but another ACurveClass answers 0. The test for
// the curve itself is needed, as its own record and entity would be deleted before they were
// copied.
int16_t ACurveClass::ClearCache(EntData* other) {
    auto* source = dynamic_cast<ACurveClass*>(other);
    if (source == nullptr || source == this)
        return 0;
    const std::vector<Pt3D> pts = PointsOf(source);
    AssignPts(pts.empty() ? nullptr : pts.data(), static_cast<int32_t>(pts.size()));
    CopyFields(*source);
    ReplaceNurbs(source->Nurbs ? source->Nurbs->Copy() : nullptr);
    // The curve's own kernel entity goes; the source's is copied in.
    GEI_DeleteAcisEntity(KernelCurve);
    KernelCurve = nullptr;
    if (source->KernelCurve)
        GEI_CopyEntity(source, this, 0);
    CurveClass::ClearCache(other);
    Changed();
    return 1;
}

// The caller owns the copy. Null means that memory ran out or the points or the record could not
// be copied; the half-made copy is then deleted.
EntData* ACurveClass::CloneTransformed(const Matrix3D* transform) {
    auto* copy = new (std::nothrow) ACurveClass();
    if (copy == nullptr)
        return nullptr;
    const std::vector<Pt3D> pts = PointsOf(this);
    if (!pts.empty()) {
        copy->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
        // AssignPts gives no answer that is tested here, so the point count shows whether the
        // points arrived.
        if (copy->NumDefPts != NumDefPts) {
            delete copy;
            return nullptr;
        }
    }
    copy->CopyFields(*this);
    if (Nurbs) {
        copy->Nurbs = Nurbs->Copy();
        if (copy->Nurbs == nullptr) {
            delete copy;
            return nullptr;
        }
    }
    FlagData::Copy(&copy->Header, &Header);
    if (KernelCurve)
        GEI_CopyEntity(this, copy, 1);
    const Matrix3D identity;
    // A null transform becomes the identity instead of skipping the call, because Transform also
    // regenerates the copy.
    copy->Transform(XFORM_ALL_POINTS, transform ? transform : &identity);
    return copy;
}

// Points that are not displayed must not be picked, so the point count is lowered during the base
// class's test. With display flag 0x01 off, a NURBS curve offers no points, and a subtype 2 curve
// with 6 definition points offers the first 4 without its two handles.
int16_t ACurveClass::HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) {
    const int32_t n = NumDefPts;
    if (!(Header.displayFlags & 0x01)) {
        if (Header.subtype == 20)
            NumDefPts = 0;
        else if (Header.subtype == 2 && n >= 2)
            NumDefPts = n - 2;
    }
    const int16_t r = CurveClass::HitTest(filter, pickBox, hit);
    // The real count must come back before returning, or the curve would lose its points or
    // handles for good.
    NumDefPts = n;
    return r;
}

// With no buffer the answer points to text kept per thread, which holds until the next call on
// that thread. Unlisted subtypes get their number added, so subtype 7 with id 42 and no name text
// gives "Curve 7", or "Curve 7_42" with the id.
const char* ACurveClass::GetDefaultName(char* dst, int32_t len, int16_t withId) {
    static thread_local std::string text;
    uint32_t id = kACurveNameOther;
    switch (Header.subtype) {
    case 0:
    case 2:
    case 20: id = kACurveNameKernel; break;
    case 1: id = kACurveNameEdge; break;
    case 10: id = kACurveNameHelix; break;
    default: break;
    }
    const IStringRef kind(id);
    std::string name = kind.HasText() ? kind.Text() : "Curve";
    if (id == kACurveNameOther) {
        char buf[300];
        std::snprintf(buf, sizeof buf, "%s %hd", name.c_str(), static_cast<short>(Header.subtype));
        name = buf;
    }
    if (withId) {
        char buf[320];
        std::snprintf(buf, sizeof buf, "%s_%ld", name.c_str(), static_cast<long>(Header.id));
        name = buf;
    }
    text = name;
    if (dst == nullptr || len <= 0)
        return text.c_str();
    // One byte is kept for the terminator: with len 4, "Curve" is cut to "Cur".
    const size_t n = std::min<size_t>(text.size(), static_cast<size_t>(len - 1));
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), dst);
    dst[n] = '\0';
    return dst;
}

// An edge curve without links has nothing left to follow, so it becomes a free NURBS curve with
// the shape it last had. One with S4 at 1 keeps its subtype and is handled in Regenerate.
int16_t ACurveClass::DetachLinks(int16_t saveUndo, int16_t demote) {
    EntData::DetachLinks(saveUndo, demote);
    if (Header.subtype == 1 && S4 != 1) {
        if (saveUndo) {
            // The undo data has to be saved before SetSubType, while the old subtype and fields
            // are still there.
            UndoAction(5, 10);
            UndoAction(6, 0);
        }
        SetSubType(20);
        RefreshNurbData();
    }
    return 1;
}

// Mode 0 reverses the curve, mode 1 only draws its direction, other modes do nothing. For a NURBS
// curve the points and the record are turned here, while its kernel entity follows when Changed()
// next rebuilds it.
void ACurveClass::Reverse(int16_t mode) {
    if (mode == 1) {
        DrawDirection(1);
        return;
    }
    if (mode != 0)
        return;
    if (Header.subtype == 20 && Nurbs) {
        if (Pts && NumDefPts > 1)
            std::reverse(Pts, Pts + NumDefPts);
        NurbDataClass& r = *Nurbs;
        if (r.ctrlPts && r.numCtrlPts > 1)
            std::reverse(r.ctrlPts, r.ctrlPts + r.numCtrlPts);
        // Each weight belongs to the pole at the same index, so the weights have to turn together
        // with the poles.
        if (r.weights && r.numCtrlPts > 1)
            std::reverse(r.weights, r.weights + r.numCtrlPts);
        // The knots mirrored in their range, so the record describes the reversed curve.
        if (r.knots && r.numKnots > 0) {
            const double a = r.knots[0], b = r.knots[r.numKnots - 1];
            std::reverse(r.knots, r.knots + r.numKnots);
            // Knots 0 0 0 1 4 4 4 are first turned to 4 4 4 1 0 0 0 and then taken from 0 + 4,
            // giving 0 0 0 3 4 4 4: ascending again, over the same range, with the spacing
            // mirrored.
            for (int32_t i = 0; i < r.numKnots; ++i)
                r.knots[i] = a + b - r.knots[i];
        }
        return;
    }
    GEI_ReverseCurveEntity(this);
}

// ---- regeneration -------------------------------------------------------------------------------

int16_t ACurveClass::Changed() {
    ReleasePrimitive();
    if (!gRunState.regenAllowed)
        return 1;
    if (!LinkMgr::UpdateDependents(this)) {
        if (gDocument)
            gDocument->propagationState = 0;
        return 0;
    }
    const bool failedBefore = (DisplayMethod & 0x01) != 0;
    // A curve that keeps failing is reported once.
    const int16_t reporting = failedBefore ? GEI_SetErrorReporting(0) : GEI_GetErrorReporting();
    const int16_t result = Regenerate();
    // Error reporting is a global setting, so it is put back as soon as the quiet attempt is over.
    if (failedBefore)
        GEI_SetErrorReporting(reporting);
    // Success clears the bit, so a later failure is reported again. DisplayMethod is written with
    // the record, so the mark also lasts through saving and loading.
    if (result)
        DisplayMethod &= static_cast<uint8_t>(~0x01);
    else
        DisplayMethod |= 0x01;
    return result;
}

// Corrects the definition points, rebuilds the kernel curve, derives points from the result where
// the subtype asks for it, and then refreshes the display and the dependents. A failed rebuild
// returns before the display steps, which leaves the earlier display data in place.
int16_t ACurveClass::Regenerate() {
    if (Header.subtype == 10 && Pts && NumDefPts >= 2) {
        const Pt3D axis = Pts[1] - Pts[0];
        // A helix given by its axis alone gets a start point at distance R2 / 2 from the axis
        // start, in any direction square to the axis.
        if (NumDefPts == 2) {
            Pt3D x, y;
            MakeFrameFromNormal(axis, &x, &y);
            std::vector<Pt3D> pts = PointsOf(this);
            pts.push_back(Pts[0] + x.GetNormalized() * (R2 / 2.0));
            AssignPts(pts.data(), 3);
        }
        // The start point is brought into the plane through the axis start and to the distance R2
        // / 2. With an axis from (0,0,0) to (0,0,10), R2 = 8 and a point (3,0,2), the foot is
        // (3,0,0) and the point becomes (4,0,0). A point on the axis gives no direction and is
        // left alone.
        if (NumDefPts >= 3 && axis.Length() > 0.0) {
            Pt3D foot;
            ProjectPointToPlane(&foot, &Pts[2], &axis, &Pts[0]);
            const Pt3D off = foot - Pts[0];
            if (off.Length() > 1e-12)
                Pts[2] = Pts[0] + Pt3DScaleToLength(off, R2 / 2.0);
        }
    }

    if (Header.subtype == 1 && Links == nullptr) {
        // Unless S4 is 1 this turns the curve into subtype 20, and the steps below then treat it
        // as a NURBS curve. Only a curve with S4 at 1 is still subtype 1 at the next test.
        DetachLinks(0, 1);
        if (Header.subtype == 1 && (DisplayMethod & 0x01)) {
            // An unlinked tracking curve that failed before: it keeps its last curve as a
            // free NURBS curve, or goes.
            SetSubType(20);
            if (RefreshNurbData()) {
                DisplayMethod &= static_cast<uint8_t>(~0x01);
                return 1;
            }
            Header.deleted = 2;
            return 0;
        }
    }
    // With S4 at 1 the tracking step does the whole regeneration, and none of the steps below run.
    if ((Header.subtype == 5 || Header.subtype == 1) && S4 == 1)
        return ACurve_TrackingStep(this);

    // Has to come before the rebuild, because ACurve_MakeWire looks up the edge in the parent body
    // by PId.
    if (Header.subtype == 1)
        RelocateEdgeId();
    // Held curves (subtype 0) keep their kernel entity: nothing to rebuild.
    if (Header.subtype != 0 && !GEI_RebuildCurveEntity(this))
        return 0;
    if (Header.subtype == 20 && (!Pts || NumDefPts == 0))
        RefreshNurbData();
    // The last two points are the tangent handles. An end whose tangent is not fixed (S1 or S2 at
    // 0) has its handle placed on the computed tangent at distance R1; with 3 points and 2 handles
    // these are indexes 3 and 4. A fixed handle is the user's and isn't moved.
    if (Header.subtype == 2 && Pts && NumDefPts >= 4) {
        const int32_t n = NumDefPts;
        Pt3D start, startTan, end, endTan;
        if (S1 == 0 && Evaluate(1, 0.0, &start, &startTan) && startTan.Length() > 1e-12)
            Pts[n - 2] = start + Pt3DScaleToLength(startTan, R1);
        if (S2 == 0 && Evaluate(1, 1.0, &end, &endTan) && endTan.Length() > 1e-12)
            Pts[n - 1] = end + Pt3DScaleToLength(endTan, R1);
    }
    const uint8_t st = Header.subtype;
    if (KernelCurve && (st == 0 || st == 3 || st == 4 || (st > 5 && st != 10 && st != 20))) {
        // Held curves show the ends of their edges as their points.
        std::vector<Pt3D> points;
        const int32_t edges = KernelCount(KernelCurve, KernelKind::Edge);
        for (int32_t i = 1; i <= edges; ++i) {
            const std::vector<Pt3D> p = KernelEdgePolyline(KernelRef{KernelCurve, KernelKind::Edge, i});
            if (p.empty())
                continue;
            // The first edge gives its start and every edge its end, so a chain of 3 edges gives 4
            // points. Edges without a polyline are passed over.
            if (points.empty())
                points.push_back(p.front());
            points.push_back(p.back());
        }
        if (!points.empty())
            AssignPts(points.data(), static_cast<int32_t>(points.size()));
    }
    DocEvents().EntityRebuilt(this);
    // Display data and extents are renewed before PropagateChange, so dependents meet a finished
    // curve; the dirty mark is cleared last.
    Tessellate(1, 0, 0);
    RefreshExtentsOf(this);
    LinkMgr::PropagateChange(0, this);
    SetDirty(0);
    return 1;
}

// ---- NURBS record -------------------------------------------------------------------------------

int16_t ACurveClass::RefreshNurbData() {
    if (Header.subtype != 20)
        return 0;
    if (Nurbs == nullptr) {
        auto* record = new (std::nothrow) NurbDataClass();
        if (record == nullptr)
            return 0;
        // The record goes to the curve only once it has poles; a failed reading leaves the curve
        // without one, as before.
        if (!GEI_GetCurveSplineData(this, record, true) || record->numCtrlPts <= 0) {
            delete record;
            return 0;
        }
        ReplaceNurbs(record);
        AssignPts(record->ctrlPts, record->numCtrlPts);
        DocEvents().EntityRebuilt(this);
        UpdateExtents(17);
        return 1;
    }
    if (!Pts || NumDefPts <= 0) {
        if (Nurbs->numCtrlPts <= 0 || !Nurbs->ctrlPts)
            return 0;
        AssignPts(Nurbs->ctrlPts, Nurbs->numCtrlPts);
        DocEvents().EntityRebuilt(this);
        UpdateExtents(17);
        return 1;
    }
    return 0;
}

// The reverse of RefreshNurbData: moved points go back into the poles. Only the entries both
// arrays have are copied, so a differing count can't run past either one; degree, knots and
// weights stay as they are.
int16_t ACurveClass::StoreControlPoints() {
    if (Header.subtype != 20 || Nurbs == nullptr || !Nurbs->ctrlPts || !Pts)
        return 0;
    const int32_t n = std::min<int32_t>(NumDefPts, Nurbs->numCtrlPts);
    for (int32_t i = 0; i < n; ++i)
        Nurbs->ctrlPts[i] = Pts[i];
    return 1;
}

// Needed when the number of points changes, since the old knots and weights no longer fit. A
// temporary spline through the points is built and its data becomes the new record. With fewer
// than two points or after a failure the old record is kept.
void ACurveClass::RefitNurbData() {
    const std::vector<Pt3D> pts = PointsOf(this);
    if (pts.size() < 2)
        return;
    BSplClass temporary;
    temporary.SetSubType(3);
    temporary.AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
    if (!GEI_RebuildCurveEntity(&temporary))
        return;
    auto* record = new (std::nothrow) NurbDataClass();
    if (record == nullptr)
        return;
    if (!GEI_GetCurveSplineData(&temporary, record, true)) {
        delete record;
        return;
    }
    ReplaceNurbs(record);
}

// A point beside the curve is put in at its foot between its neighbours; one beyond an end
// lengthens the curve along the tangent there. Other subtypes and curves with fewer than two
// points stay unchanged.
void ACurveClass::AddPoint(const Pt3D& point) {
    if (Header.subtype != 2 && Header.subtype != 20)
        return;
    std::vector<Pt3D> pts = PointsOf(this);
    const int32_t n = static_cast<int32_t>(pts.size());
    if (n < 2)
        return;
    double t = 0.0;
    Pt3D foot, tan;
    ClosestPoint(0, point, &foot, &tan, &t);
    if (t > 0.0 && t < 1.0) {
        int32_t k = -1;
        for (int32_t i = 0; i < n; ++i) {
            double ti = 0.0;
            Pt3D f;
            ClosestPoint(0, pts[static_cast<size_t>(i)], &f, nullptr, &ti);
            // Two points at practically the same parameter would make a span without length, so
            // nothing is added.
            if (std::fabs(ti - t) < 1e-7)
                return;  // already a point there
            // The foot goes before the first point further along the curve. For parameters 0, 0.4
            // and 1 and a foot at 0.6, that is index 2, between 0.4 and 1.
            if (ti > t) {
                k = i;
                break;
            }
        }
        if (k < 0)
            return;
        pts.insert(pts.begin() + k, foot);
    } else {
        // Written as a negation, so a parameter that is not a number also counts as the start.
        const bool atStart = !(t > 0.0);
        Pt3D p, d;
        if (!Evaluate(1, atStart ? 0.0 : 1.0, &p, &d))
            return;
        // The end point itself is the fallback when the derivative there is practically zero and
        // gives no line to project on.
        Pt3D g = p;
        const Pt3D q = p + d;
        if (d.Length() > 1e-12)
            ProjectPointOnLine(&point, &p, &q, &g);
        if (atStart)
            pts.insert(pts.begin(), g);
        else
            pts.insert(pts.end() - std::min<int32_t>(2, n), g);  // the handles stay last
    }
    AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
    if (Header.subtype == 20)
        RefitNurbData();
    Changed();
}

// Removes the first point that matches within 1e-6 on each axis. At least five points are needed,
// so four remain: for subtype 2 those are two points and two handles, the fewest that
// ACurve_MakeWire accepts.
void ACurveClass::RemovePoint(const Pt3D& point) {
    if (Header.subtype != 2 && Header.subtype != 20)
        return;
    std::vector<Pt3D> pts = PointsOf(this);
    const int32_t n = static_cast<int32_t>(pts.size());
    if (n < 5)
        return;
    // The two handles of a subtype 2 curve can't be removed: with 6 points the search ends at
    // index 3.
    const int32_t last = Header.subtype == 2 ? n - 3 : n - 1;
    for (int32_t i = 0; i <= last; ++i) {
        const Pt3D& p = pts[static_cast<size_t>(i)];
        if (std::fabs(p.x - point.x) < 1e-6 && std::fabs(p.y - point.y) < 1e-6 &&
            std::fabs(p.z - point.z) < 1e-6) {
            pts.erase(pts.begin() + i);
            AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
            if (Header.subtype == 20)
                RefitNurbData();
            Changed();
            return;
        }
    }
}

// Answers 1 for any kernel curve, even when no record could be made from it, and 0 for other
// entities.
int16_t ACurveClass::ConvertToSubtype20(EntData* entity) {
    auto* curve = dynamic_cast<ACurveClass*>(entity);
    if (curve == nullptr)
        return 0;
    curve->SetSubType(20);
    curve->RefreshNurbData();
    return 1;
}

// Counts the kernel curves in the list; other entities are passed over, and the list itself is not
// changed.
int32_t ACurveClass::ConvertACurveList(qenList* list) {
    if (list == nullptr)
        return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < list->GetCount(); ++i)
        count += ConvertToSubtype20(static_cast<EntData*>(list->GetItem(i)));
    return count;
}

// ---- display ------------------------------------------------------------------------------------

void ACurveClass::DrawControlPolygon() {
    if (Header.subtype != 20)
        return;
    RefreshNurbData();
    if (!Pts || NumDefPts < 2)
        return;
    DrawOut().SetPen(0, 1, 2);
    for (int32_t i = 0; i + 1 < NumDefPts; ++i)
        DrawOut().Polyline(2, &Pts[i], nullptr, 0);
    DrawOut().SetPen(0, 1, 1);
}

// Three display flags add to the plain curve: 0x01 its handles, end points or control polygon by
// subtype, 0x02 the curvature comb and 0x04 the direction.
void ACurveClass::DrawGeometry(int16_t mode) {
    EntData::DrawGeometry(mode);
    if (Header.displayFlags & 0x01) {
        if (Header.subtype == 2 && Pts && NumDefPts >= 3) {
            const int32_t n = NumDefPts;
            DrawOut().SetPen(mode, 1, 2);
            // The handles sit behind the real points: the first point is joined to the one at n -
            // 2, and the last real point, at n - 3, to the one at n - 1.
            const Pt3D a[2] = {Pts[0], Pts[n - 2]};
            const Pt3D b[2] = {Pts[n - 3], Pts[n - 1]};
            DrawOut().Polyline(2, a, nullptr, mode);
            DrawOut().Polyline(2, b, nullptr, mode);
            DrawOut().SetPen(mode, 1, 1);
        } else if (Header.subtype == 0) {
            Pt3D p;
            if (Evaluate(1, 0.0, &p, nullptr))
                DrawOut().PointSymbol(p, 1);
            if (Evaluate(1, 1.0, &p, nullptr))
                DrawOut().PointSymbol(p, 1);
        } else if (Header.subtype == 20) {
            DrawControlPolygon();
        }
    }
    if (Header.displayFlags & 0x02)
        DrawCurvatureComb(mode);
    if (Header.displayFlags & 0x04)
        DrawDirection(mode);
}

// ---- the kernel wire by subtype -----------------------------------------------------------------

KernelResult ACurve_MakeWire(ACurveClass* curve, BodyData** out) {
    if (curve == nullptr || out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    const int32_t n = curve->Pts ? curve->NumDefPts : 0;
    switch (curve->Header.subtype) {
    case 1: {
        EntData* parent = nullptr;
        if (!LINK_GetPLink(curve->Links, LINK_EDGE_SURF, 1, &parent) || parent == nullptr)
            return KernelResult::Failure(KERR_NO_BODY, "the curve has no body to follow");
        BodyData* body = GEI_GetEntity(parent);
        if (body == nullptr)
            return KernelResult::Failure(KERR_NO_BODY, "the body of the curve is missing");
        // The edge is searched by its id each time, as the body may have been rebuilt since. It is
        // copied out first, and the copy is deleted whether or not the wire succeeds.
        const KernelRef edge = GEI_FindEdge(body, curve->PId, 0);
        if (edge.body == nullptr)
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "the edge of the curve is gone");
        BodyData* copy = nullptr;
        KernelResult r = KernelCopyEntity(edge, &copy);
        if (!r.ok())
            return r;
        r = KernelMakeWire(copy, out);
        GEI_DeleteAcisEntity(copy);
        return r;
    }
    case 2: {
        if (n < 4)
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "the curve needs two points and two handles");
        const Pt3D* p = curve->Pts;
        const Pt3D startTan = p[n - 2] - p[0];
        const Pt3D endTan = p[n - 1] - p[n - 3];
        // Only the first n - 2 points are passed through. A tangent is given only where S1 or S2
        // fixes it; with null the kernel chooses, and Regenerate then moves the handle to match.
        return KernelMakeInterpolatedWire(p, n - 2, curve->S1 ? &startTan : nullptr,
                                          curve->S2 ? &endTan : nullptr, 0.001, out);
    }
    case 10: {
        if (n < 3)
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "the helix needs its axis and start");
        KernelHelixData h;
        h.axisStart = curve->Pts[0];
        h.axisDir = curve->Pts[1] - curve->Pts[0];
        // This point carries the radius: Regenerate has placed it square to the axis at R2 / 2, so
        // it must have run before this.
        h.start = curve->Pts[2];
        h.pitch = curve->R1;
        h.height = curve->R4;
        h.taperDeg = curve->R3;
        h.rightHanded = curve->S1 != 0;
        h.innerRadius = curve->R1;
        return KernelMakeHelixWire(h, out);
    }
    case 20: {
        const NurbDataClass* r = curve->Nurbs;
        if (r == nullptr || r->numCtrlPts <= 0)
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "the curve has no NURBS record");
        if (!KernelMakeNurbsWire(r->degree, r->rational, r->numCtrlPts, r->numKnots, r->knots,
                                 r->ctrlPts, r->weights, out))
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the NURBS record gives no curve");
        return KernelResult::Success();
    }
    default: {
        // Held curves: a copy of the first edge of the held kernel entity.
        BodyData* held = curve->KernelCurve;
        if (held == nullptr)
            return KernelResult::Failure(KERR_NO_BODY, "the curve holds no kernel curve");
        // Subtype 0 takes the held entity whole; the remaining held kinds use only its first edge.
        if (curve->Header.subtype == 0)
            return KernelMakeWire(held, out);
        if (KernelCount(held, KernelKind::Edge) < 1)
            return KernelResult::Failure(KERR_NO_BODY, "the curve holds no edge");
        BodyData* copy = nullptr;
        KernelResult r = KernelCopyEntity(KernelRef{held, KernelKind::Edge, 1}, &copy);
        if (!r.ok())
            return r;
        r = KernelMakeWire(copy, out);
        GEI_DeleteAcisEntity(copy);
        return r;
    }
    }
}

// Takes only a body with edges and no faces, so a solid or sheet answers 0. The output is null on
// every failure. The answer is 1 once the curve exists, even if its regeneration fails.
int16_t GEI_BodyToCurve(BodyData* body, ACurveClass** out) {
    if (out)
        *out = nullptr;
    if (out == nullptr || !KernelIsBody(body) || KernelCount(body, KernelKind::Face) != 0 ||
        KernelCount(body, KernelKind::Edge) == 0)
        return 0;
    auto* c = new (std::nothrow) ACurveClass();
    if (c == nullptr)
        return 0;
    GEI_SetEntity(c, body, 0);
    c->Changed();
    *out = c;
    return 1;
}

// The same test as the kernel marker in WriteData, and the two have to stay alike: in the older
// formats bodies are matched to records in document order, so one announced too many or too few
// would shift those after it.
bool ACurveClass::AnnouncesSatBody() {
    return KernelCurve != nullptr && GEI_HasAcisData(this);
}

// Only an entity of exactly this type uses its own slot; derived kinds with another type fall back
// to the base class's.
BodyData** ACurveClass::KernelSlot() {
    return IsType(QEN_ACURVE) ? &KernelCurve : CurveClass::KernelSlot();
}
