// The text entity: construction in the current work plane, style accessors, its stored record,
// its undo snapshot, transforms and copies, and its outline curves through the installed builder.
#include "entities/text_class.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/memory.h"
#include "base/qen_list.h"
#include "document/document.h"
#include "document/document_events.h"
#include "document/stream/document_stream.h"
#include "document/undo/entity_undo.h"
#include "document/links/link_mgr.h"
#include "drafting/drawing_views.h"
#include "entities/font_table.h"
#include "entities/text_draw.h"
#include "entities/text_metrics.h"
#include "entities/text_outline_curves.h"
#include "math/frames.h"
#include "math/matrix3d.h"
#include "model/body_entity.h"
#include "workplane/cp_class.h"

namespace {

constexpr int32_t kFontNameChars = 64;
constexpr int16_t kFormatPlain = 1;
constexpr int16_t kFormatWithBox = 2;
constexpr int16_t kFirstSaveWithBox = 6;

// Copies at most width - 1 characters and terminates.
void CopyBounded(char* target, size_t width, const char* source) {
    const size_t n = source ? strnlen(source, width - 1) : 0;
    if (n)
        std::memcpy(target, source, n);
    std::memset(target + n, 0, width - n);
}

// A fixed-width field read whole: a binary field that ends early is a cut record.
bool ReadField(DocumentStream* s, uint8_t type, char* area, int32_t width) {
    const int32_t got = STRM_ReadChars(s, type, area, width);
    if (s->LastReadFailed() || got < 0)
        return false;
    return type == STRM_ASCII_DOCUMENT || got == width;
}

// A direction through the matrix's 3x3 part with its length kept: the X axis's length is the
// text's width factor, and a scale reaches the text through its height.
void TransformAxis(Pt3D* axis, const Matrix3D* matrix) {
    const double length = axis->Length();
    TransformVectors(1, axis, matrix);
    *axis = *axis * length;
}

// The undo snapshot of kind 6: the text's fields (no glyphs), followed by the box text's bytes
// when it has one.
struct TextSnapshot {
    char text[kTextChars];
    TextStyle style;
    Pt3D normal, xAxis, yAxis;
    int16_t extentsViewKind;
    uint8_t boxAlign;
    uint8_t hasBoxText;
    int32_t boxTextLength;
};

}  // namespace

TextClass::TextClass() {
    style = TextStyle::FromDefaults();
    InitDefaults();
}

TextClass::TextClass(const Pt3D& at) : TextClass() { AssignPts(&at, 1); }

TextClass::TextClass(const Pt3D& at, const char* characters) : TextClass(at) {
    if (characters)
        SetText(characters);
    Changed();
}

TextClass::~TextClass() { FreeGlyphs(); }

void TextClass::InitDefaults() {
    xAxis = Pt3D(1, 0, 0);
    yAxis = Pt3D(0, 1, 0);
    normal = Pt3D(0, 0, 1);
    if (gWorkPlane) {
        gWorkPlane->GetXAxis(&xAxis);
        gWorkPlane->GetYAxis(&yAxis);
        gWorkPlane->GetNormal(&normal);
    }
    boxText.reset();
    std::memset(text, 0, sizeof text);
    FreeGlyphs();
    extentsViewKind = 0;
    boxAlign = 0;
    SetType(QEN_TEXT);
    SetSubType(1);
    Header.lineStyle.pattern = 0;  // the solid line (entry 0 of the line-pattern table)
    Header.lineStyle.scale = 1.0f;
    Header.lineStyle.arrowStart = static_cast<uint8_t>(Header.lineStyle.arrowStart & ~ARROW_SHOWN_FLAG);
    Header.lineStyle.arrowEnd = static_cast<uint8_t>(Header.lineStyle.arrowEnd & ~ARROW_SHOWN_FLAG);
}

// ---- accessors ------------------------------------------------------------------------------

double TextClass::DrawingScale() const {
    const double scale = GetEntityDrawingScale(const_cast<TextClass*>(this), nullptr);
    return scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
}

double TextClass::GetHeight(float* out, bool unscaled) const {
    const double value = style.height * (unscaled ? 1.0 : DrawingScale());
    if (out)
        *out = static_cast<float>(value);
    return value;
}

void TextClass::SetHeight(double height, bool unscaled) {
    style.SetHeightPixels(height, unscaled ? 1.0 : DrawingScale());
}

void TextClass::SetHeightPoints(float points, bool unscaled) {
    style.SetHeightPixels(std::fabs(points) / 72.0, unscaled ? 1.0 : DrawingScale());
}

float TextClass::GetHeightPoints(float* out, bool unscaled) const {
    const float value = static_cast<float>(style.height * (unscaled ? 1.0 : DrawingScale()) * 72.0);
    if (out)
        *out = value;
    return value;
}

double TextClass::GetAscentDescent(double* ascent, double* descent, bool unscaled) const {
    const double height = GetHeight(nullptr, unscaled);
    double up = height;
    if (style.fontId != kFontPlotterId) {
        int16_t a = 0, d = 0;
        if (Text_Metrics().FontAscentDescent(style.fontId, style.pixelHeight, style.flags, &a, &d) &&
            a + d > 0)
            up = height * a / (a + d);
    }
    if (ascent)
        *ascent = up;
    if (descent)
        *descent = height - up;
    return height;
}

void TextClass::SetAngle(double degrees) {
    style.SetAngle(degrees);
    if (Header.subtype == 3)
        return;
    const bool stroke = style.fontId == kFontPlotterId;
    if (Header.subtype == 1 && (style.angle != 0.0f || stroke))
        SetSubType(2);
    else if (Header.subtype == 2 && style.angle == 0.0f)
        SetSubType(1);
    if (stroke)
        SetSubType(2);
    FreeGlyphs();
}

void TextClass::SetText(const char* characters) { CopyBounded(text, sizeof text, characters); }

int16_t TextClass::SetString(const char* characters) {
    boxText = std::string(characters ? characters : "");
    return 1;
}

const char* TextClass::CopyBoxText(char* buffer, int32_t length) const {
    const char* box = GetString();
    if (buffer && length > 0 && box)
        CopyBounded(buffer, static_cast<size_t>(length), box);
    return box;
}

void TextClass::SetBoxAlign(uint8_t align) {
    if (align <= 2)
        boxAlign = align;
}

void TextClass::SetFlagBit29(int16_t on) {
    if (on == 0)
        SetFlags(ENT_FLAG_NO_OUTLINE);
    else
        ClearFlags(ENT_FLAG_NO_OUTLINE);
}

namespace {
TextClass::OutlineConverter gOutlineConverter = nullptr;
}  // namespace

TextClass::OutlineConverter TextClass::InstallOutlineConverter(OutlineConverter converter) {
    const OutlineConverter before = gOutlineConverter;
    gOutlineConverter = converter;
    return before;
}

int16_t TextClass::ExplodeToList(qenList* list) {
    if (!list || !gOutlineConverter)
        return 0;
    return gOutlineConverter(this, 1, list);
}

void TextClass::FreeGlyphs() {
    if (glyphs) {
        for (int32_t g = 0; g < glyphCount; ++g) {
            TextGlyph& glyph = glyphs[g];
            for (int32_t c = 0; glyph.contours && c < glyph.contourCount; ++c) {
                MemFree(glyph.contours[c].points);
                MemFree(glyph.contours[c].pointFlags);
            }
            MemFree(glyph.contours);
        }
        MemFree(glyphs);
    }
    glyphs = nullptr;
    glyphCount = 0;
}

// ---- outline curves -------------------------------------------------------------------------

void TextClass::BuildOutlineCurves(qenList* curves, qenList* groups) {
    if (!curves)
        return;
    // A plain text is laid out as a transformed one for the duration: its outlines then lie on
    // its own axes whatever the view.
    const bool plain = Header.subtype == 1;
    if (plain)
        SetSubType(2);
    FreeGlyphs();
    Tessellate(0, 0, 0);
    Header.lineStyle.pattern = 0;
    Text_OutlineCurves().Build(this, curves, groups);
    if (plain) {
        SetSubType(1);
        FreeGlyphs();
        Tessellate(0, 0, 0);
    }
}

int32_t TextClass::GetFontAttr() const { return TextFont_IsTrueType(style.fontId) ? 1 : 0; }

namespace {
TextOutlineCurves gNoOutlineCurves;
TextOutlineCurves* gOutlineCurves = nullptr;
}  // namespace

TextOutlineCurves& Text_OutlineCurves() { return gOutlineCurves ? *gOutlineCurves : gNoOutlineCurves; }

TextOutlineCurves* Text_InstallOutlineCurves(TextOutlineCurves* builder) {
    TextOutlineCurves* before = gOutlineCurves;
    gOutlineCurves = builder;
    return before;
}

// ---- record ---------------------------------------------------------------------------------

int16_t TextClass::WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) {
    const int16_t format = formatVersion < kFirstSaveWithBox ? kFormatPlain : kFormatWithBox;
    const int64_t start = STRM_BeginBlock(s, type);
    STRM_WriteShort(s, type, format);
    STRM_WriteChars(s, type, text, kTextChars - 1);
    char fontName[kFontNameChars] = {};
    GetFontNameById(style.fontId, fontName, kFontNameChars);
    STRM_WriteChars(s, type, fontName, kFontNameChars);
    STRM_WriteShort(s, type, style.GetHeightPixels());
    STRM_WriteByte(s, type, style.flags);
    STRM_WriteFloat(s, type, style.height);
    STRM_WriteFloat(s, type, style.angle);
    normal.Write(s, type);
    xAxis.Write(s, type);
    yAxis.Write(s, type);
    if (format == kFormatWithBox) {
        STRM_WriteByte(s, type, boxAlign);
        const size_t length = boxText ? boxText->size() + 1 : 0;
        // The length field is 16 bits: a longer box text is stored cut to fit.
        const int16_t stored = static_cast<int16_t>(std::min<size_t>(length, 32767));
        STRM_WriteShort(s, type, stored);
        if (stored > 0) {
            std::string bytes = boxText->substr(0, static_cast<size_t>(stored - 1));
            STRM_WriteChars(s, type, bytes.c_str(), stored);
        }
    }
    STRM_EndBlock(s, type, start);
    return ENT_RECORD_DONE;
}

namespace {

// The fields of a text record as read, before any of them is taken.
struct TextRecordFields {
    char area[kTextChars + 1] = {};
    char fontName[kFontNameChars + 1] = {};
    int16_t pixels = 0;
    uint8_t flags = 0;
    float height = 0.0f;
    float angle = 0.0f;
    Pt3D n, x, y;
    uint8_t align = 0;
    std::optional<std::string> box;
};

// Reads a record's fields after its block length. textLines 0 reads the text field as its own
// item; more reads it as a text of an earlier version's ASCII form that spans that many lines
// (those documents wrote a text's line breaks as they were), ending before limit. The box text,
// whose byte count the record gives, is read by it in either case. False for a record that is
// not whole or of another format.
enum class TextRecordRead { Whole, Broken, TextPastLimit };

TextRecordRead ReadTextRecordFields(DocumentStream* s, uint8_t type, int32_t textLines,
                                    int64_t limit, TextRecordFields* f) {
    *f = TextRecordFields{};
    const int16_t format = STRM_ReadShort(s, type);
    if (s->LastReadFailed() || (format != kFormatPlain && format != kFormatWithBox))
        return TextRecordRead::Broken;
    if (textLines > 0) {
        std::string text;
        if (!STRM_ReadEarlierTextLines(s, type, textLines, limit, &text))
            return TextRecordRead::TextPastLimit;
        CopyBounded(f->area, kTextChars, text.c_str());
    } else if (!ReadField(s, type, f->area, kTextChars - 1)) {
        return TextRecordRead::Broken;
    }
    if (!ReadField(s, type, f->fontName, kFontNameChars))
        return TextRecordRead::Broken;
    f->area[kTextChars - 1] = '\0';
    f->fontName[kFontNameChars - 1] = '\0';
    // Each read answers for itself only: a value that did not parse anywhere breaks the record.
    bool failed = false;
    const auto take = [&](auto value) {
        failed = failed || s->LastReadFailed();
        return value;
    };
    f->pixels = take(STRM_ReadShort(s, type));
    f->flags = take(STRM_ReadByte(s, type));
    f->height = take(STRM_ReadFloat(s, type));
    f->angle = take(STRM_ReadFloat(s, type));
    for (Pt3D* p : {&f->n, &f->x, &f->y})
        for (double* c : {&p->x, &p->y, &p->z})
            *c = take(STRM_ReadDouble(s, type));
    if (failed)
        return TextRecordRead::Broken;
    if (format == kFormatWithBox) {
        f->align = take(STRM_ReadByte(s, type));
        const int16_t length = take(STRM_ReadShort(s, type));
        if (failed)
            return TextRecordRead::Broken;
        if (length > 0) {
            std::vector<char> bytes(static_cast<size_t>(length) + 1, '\0');
            const int32_t got = STRM_ReadCharsOfLength(s, type, bytes.data(), length, length - 1);
            if (s->LastReadFailed() || got < 0 || (type != STRM_ASCII_DOCUMENT && got != length))
                return TextRecordRead::Broken;
            bytes[static_cast<size_t>(length) - 1] = '\0';
            f->box = std::string(bytes.data());
        } else if (length < 0) {
            return TextRecordRead::Broken;
        }
    }
    return s->LastReadFailed() ? TextRecordRead::Broken : TextRecordRead::Whole;
}

}  // namespace

int16_t TextClass::ReadData(DocumentStream* s, uint8_t type) {
    if (!s || type == STRM_RAW_BINARY)
        return ENT_RECORD_DROP;
    const bool ascii = type == STRM_ASCII_DOCUMENT;
    const int64_t blockStart = ascii ? ftello(s->GetFile()) : -1;
    const int32_t blockLength = STRM_ReadBlockLength(s, type);
    const bool lengthRead = !s->LastReadFailed();
    const int64_t body = ascii ? ftello(s->GetFile()) : -1;
    // Everything is read into locals first: a record that ends early leaves the text as it was.
    TextRecordFields f;
    bool whole = ReadTextRecordFields(s, type, 0, -1, &f) == TextRecordRead::Whole;
    if (ascii && lengthRead && blockStart >= 0 && body >= 0 && blockLength > 0) {
        // In the ASCII form the record's length tells where it ends. A document of an earlier
        // version wrote a multi-line text as its lines: the text field is the number of lines
        // that brings the record to its end (its box text is read by its stored length).
        // A record read whole that ends elsewhere (of a form with more fields) is taken as
        // read when no number of lines ends it, and the read goes on at its end.
        const int64_t end = blockStart + blockLength;
        if (!whole || ftello(s->GetFile()) != end) {
            TextRecordFields earlier;
            bool found = false;
            for (int32_t lines = 2; !found && lines <= kTextChars; ++lines) {
                if (STRM_Seek(s, type, body) != 0)
                    break;
                const TextRecordRead read = ReadTextRecordFields(s, type, lines, end, &earlier);
                if (read == TextRecordRead::TextPastLimit)
                    break;  // more lines of text would pass the record's end
                found = read == TextRecordRead::Whole && ftello(s->GetFile()) == end;
            }
            if (found) {
                f = std::move(earlier);
                whole = true;
            }
            if (whole && STRM_Seek(s, type, end) != 0)
                return ENT_RECORD_DROP;
        }
    }
    if (!whole)
        return ENT_RECORD_DROP;
    FreeGlyphs();
    SetText(f.area);
    style.fontId = FindFontByName(f.fontName);
    style.pixelHeight = f.pixels;
    style.flags = f.flags;
    style.height = std::isfinite(f.height) ? std::fabs(f.height) : 0.0f;
    style.SetAngle(std::isfinite(f.angle) ? f.angle : 0.0f);
    normal = f.n;
    xAxis = f.x;
    yAxis = f.y;
    boxAlign = 0;
    SetBoxAlign(f.align);
    boxText = std::move(f.box);
    return ENT_RECORD_DONE;
}

// ---- undo -----------------------------------------------------------------------------------

int16_t TextClass::UndoAction(int16_t kind, int32_t argument) {
    if (kind != UNDO_MISC_DATA)
        return RecordEntityUndo(this, kind, argument, nullptr, 0, nullptr);
    FreeGlyphs();
    TextSnapshot snap{};
    std::memcpy(snap.text, text, sizeof snap.text);
    snap.style = style;
    snap.normal = normal;
    snap.xAxis = xAxis;
    snap.yAxis = yAxis;
    snap.extentsViewKind = extentsViewKind;
    snap.boxAlign = boxAlign;
    snap.hasBoxText = boxText ? 1 : 0;
    snap.boxTextLength = boxText ? static_cast<int32_t>(boxText->size()) : 0;
    std::vector<uint8_t> bytes(sizeof snap + static_cast<size_t>(snap.boxTextLength));
    std::memcpy(bytes.data(), &snap, sizeof snap);
    if (boxText && !boxText->empty())
        std::memcpy(bytes.data() + sizeof snap, boxText->data(), boxText->size());
    return RecordEntityUndo(this, kind, argument, bytes.data(), static_cast<int32_t>(bytes.size()),
                            &TextClass::RestoreUndoSnapshot);
}

int16_t TextClass::RestoreUndoSnapshot(EntData* entity, void* data, int32_t size) {
    if (!entity || !data || size < static_cast<int32_t>(sizeof(TextSnapshot)) ||
        !entity->IsType(QEN_TEXT))
        return 0;
    auto* target = dynamic_cast<TextClass*>(entity);
    if (!target)
        return 0;
    TextSnapshot snap;
    std::memcpy(&snap, data, sizeof snap);
    if (snap.boxTextLength < 0 ||
        static_cast<int64_t>(sizeof snap) + snap.boxTextLength != static_cast<int64_t>(size))
        return 0;
    target->FreeGlyphs();
    std::memcpy(target->text, snap.text, sizeof target->text);
    target->text[kTextChars - 1] = '\0';
    target->style = snap.style;
    target->normal = snap.normal;
    target->xAxis = snap.xAxis;
    target->yAxis = snap.yAxis;
    target->extentsViewKind = snap.extentsViewKind;
    target->boxAlign = snap.boxAlign;
    if (snap.hasBoxText)
        target->boxText = std::string(static_cast<const char*>(data) + sizeof snap,
                                      static_cast<size_t>(snap.boxTextLength));
    else
        target->boxText.reset();
    return 1;
}

// ---- regeneration, transforms, copies ---------------------------------------------------

int16_t TextClass::Tessellate(int16_t /*mode*/, int32_t /*a*/, int32_t /*b*/) {
    RegenerateGlyphs();
    return 1;
}

int16_t TextClass::Changed() {
    if (!LinkMgr::UpdateDependents(this)) {
        if (gDocument)
            gDocument->propagationState = 0;
        return 0;
    }
    FreeGlyphs();
    Tessellate(0, 0, 0);
    UpdateExtents(17);
    DocEvents().EntityRebuilt(this);
    LinkMgr::PropagateChange(0, this);
    SetDirty(0);
    return 1;
}

int16_t TextClass::Transform(int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    if (mode == XFORM_REFS_ONLY && (NumRefs <= 0 || !Refs || NumDefPts <= 0 || !Pts))
        mode = XFORM_ALL_POINTS;
    if (mode == XFORM_REFS_ONLY) {
        const Pt3D move(matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]);
        for (int32_t i = 0; i < NumRefs; ++i) {
            const int32_t k = Refs[i].index;
            if (k >= 0 && k < NumDefPts)
                Pts[k].Add(move);
        }
    } else {
        if (Pts && NumDefPts > 0)
            TransformPoints(NumDefPts, Pts, matrix);
        TransformAxis(&xAxis, matrix);
        TransformAxis(&yAxis, matrix);
        normal = xAxis.Cross(yAxis);
        if (matrix->GetType() == MATRIX_ROTATION && Header.subtype == 1)
            SetSubType(2);
        if (matrix->GetType() == MATRIX_SCALE) {
            const double scaled = style.height * matrix->GetScale();
            if (std::isfinite(scaled))
                style.height = static_cast<float>(std::fabs(scaled));
        }
    }
    Changed();
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, this);
    return 1;
}

EntData* TextClass::CloneTransformed(const Matrix3D* transform) {
    auto* copy = new (std::nothrow) TextClass();
    if (!copy)
        return nullptr;
    if (Pts && NumDefPts > 0) {
        copy->AssignPts(Pts, NumDefPts);
        if (copy->NumDefPts != NumDefPts) {
            delete copy;
            return nullptr;
        }
    }
    FlagData::Copy(&copy->Header, &Header);
    std::memcpy(copy->text, text, sizeof copy->text);
    copy->style = style;
    copy->normal = normal;
    copy->xAxis = xAxis;
    copy->yAxis = yAxis;
    copy->extentsViewKind = extentsViewKind;
    copy->boxAlign = boxAlign;
    copy->boxText = boxText;
    const Matrix3D identity;
    copy->Transform(XFORM_ALL_POINTS, transform ? transform : &identity);
    return copy;
}

int16_t TextClass::ScaleLineWeight(double first, double second) {
    if (!(first > 1e-6))
        return 0;
    const double ratio = second > 1e-6 ? second / first : first;
    if (!(std::fabs(ratio - 1.0) > 1e-8) || !std::isfinite(ratio))
        return 0;
    style.height = static_cast<float>(style.height * ratio);
    return 1;
}
