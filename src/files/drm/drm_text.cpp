// Style records, style references and text records of the older Dorrin 3D file, and texts made
// from their paragraphs: each paragraph a text entity on its own line of the text's box.
#include "files/drm/drm_text.h"

#include <cmath>

#include "base/log.h"
#include "document/ent_data.h"
#include "entities/app_fonts.h"
#include "entities/font_table.h"
#include "entities/text_class.h"
#include "files/drm/drm_codec.h"
#include "files/drm/drm_import.h"
#include "files/import_extras.h"
#include "math/frames.h"
#include "math/point_geometry.h"

namespace {

// Lays out style and text records for reading and writing, and makes text entities from the
// paragraphs read. DrmTextLayout handles the text record and goes through DrmStyleRef or
// DrmWriteStyleRef for the style of the text, of each paragraph and of each run. Those two share
// the table f->styles, whose order gives the reference numbers, so styles must be added in the
// order they stand in the file. A style read as a record of its own reaches DrmStyleRef through
// ctx.lastStyle. DrmConvertText works on a filled record and touches no file.
constexpr uint16_t kStyleVersion = 4;
// One below the 16-bit maximum, because CountedText passes length + 1 as a uint16_t: 0xFFFE
// becomes 0xFFFF, while one more would wrap to 0.
constexpr int32_t kMaxTextLength = 0xFFFE;

// A counted text of the given length ("C" with capacity length + 1).
int32_t CountedText(std::string* text, int32_t length, DrmFile* f) {
    if (f->mode == 'w') {
        std::vector<char> buffer(text->begin(), text->end());
        buffer.push_back(0);
        auto n = static_cast<uint16_t>(text->size());
        return DrmRecord(f, "C", &n, buffer.data());
    }
    // The length comes from the file, so it is checked against the bytes left before a buffer of
    // that size is made.
    if (length < 0 || length > kMaxTextLength || length > DrmBytesLeft(f))
        return -1;
    std::vector<char> buffer(static_cast<size_t>(length) + 1, 0);
    auto capacity = static_cast<uint16_t>(length + 1);
    const int32_t r = DrmRecord(f, "C", &capacity, buffer.data());
    if (r < 0)
        return -1;
    // After the call capacity is taken as the number of bytes read, so the text may be shorter
    // than the announced length.
    text->assign(buffer.data(), capacity);
    return r;
}

}  // namespace

int32_t DrmStyleLayout(DrmStyle* s, DrmFile* f) {
    const uint16_t version = DrmClassVersionOr(f, kDrmClassStyle, kStyleVersion);
    const bool reading = f->mode == 'r';
    int16_t fileKind = 0;
    switch (s->kind) {
    case kDrmStyle256: fileKind = 1; break;
    case kDrmStyleParagraph: fileKind = 2; break;
    case kDrmStyleHatch: fileKind = 3; break;
    default: fileKind = 0; break;
    }
    int32_t nameLength = static_cast<int32_t>(s->name.size());
    if (reading) {
        if (DrmRecord(f, "si", &fileKind, &nameLength) < 0)
            return -1;
    } else {
        auto shortLength = static_cast<int16_t>(nameLength);
        if (DrmRecord(f, "ss", &fileKind, &shortLength) < 0)
            return -1;
    }
    if (nameLength != 0 && CountedText(&s->name, nameLength, f) < 0)
        return -1;
    if (reading) {
        // A kind outside 0 to 3 is kept as its raw number. Only its name is read then, as the
        // switch below has no fields for it.
        s->kind = fileKind == 0 ? kDrmStyleText : fileKind == 1 ? kDrmStyle256
                : fileKind == 2 ? kDrmStyleParagraph : fileKind == 3 ? kDrmStyleHatch : fileKind;
    }
    switch (fileKind) {
    case 0: {
        auto fontLength = static_cast<int16_t>(s->fontName.size());
        if (DrmRecord(f, "ffsss", &s->size, &s->size2, &s->code, &s->value2, &fontLength) < 0)
            return -1;
        if (CountedText(&s->fontName, fontLength, f) < 0)
            return -1;
        // Writing uses the newest layout throughout, so the version tests apply to reading only. A
        // version 1 style leaves raw as it was.
        if ((!reading || version >= 2) && DrmRecord(f, "c", &s->raw) < 0)
            return -1;
        // An index of -1 tells DrmConvertText to leave the font of the new text alone.
        if (reading)
            s->fontIndex = s->fontName.empty() ? -1 : FindFontByName(s->fontName.c_str());
        return 0;
    }
    case 1:
        return (reading && version < 3 ? DrmRecord(f, "4D", s->values256)
                                       : DrmRecord(f, "4x", s->values256)) < 0 ? -1 : 0;
    case 2:
        return (reading && version < 3 ? DrmRecord(f, "s5D", &s->alignment, s->values512)
                                       : DrmRecord(f, "s5x", &s->alignment, s->values512)) < 0
                   ? -1 : 0;
    case 3: {
        auto n = static_cast<int16_t>(s->lines.size());
        if (DrmRecord(f, "s4f", &n, s->hatch) < 0)
            return -1;
        // The count is checked before the lines are allocated: 1000 lines need at least 9000 bytes
        // still to come. The vector is then sized at once, so the loop below can walk it in both
        // directions.
        if (reading) {
            // Each line takes at least nine bytes.
            if (n < 0 || static_cast<int64_t>(n) * 9 > DrmBytesLeft(f))
                return -1;
            s->lines.assign(static_cast<size_t>(n), DrmHatchLine{});
        }
        for (DrmHatchLine& l : s->lines) {
            if (DrmRecord(f, "5f2s2f", l.a, l.s, l.b) < 0)
                return -1;
            if ((!reading || version >= 4) && DrmRecord(f, "sf s6f", &l.t, &l.c, &l.u, l.d) < 0)
                return -1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

// The style is handed over only when it was read whole; on failure ctx.lastStyle stays as it was.
int32_t DrmReadStyle(DrmImportContext& ctx, DrmFile* f) {
    if (f->mode != 'r')
        return 0;
    auto style = std::make_shared<DrmStyle>();
    if (DrmStyleLayout(style.get(), f) < 0)
        return -1;
    ctx.lastStyle = std::move(style);
    return 0;
}

std::shared_ptr<DrmStyle> DrmStyleRef(DrmImportContext& ctx, DrmFile* f) {
    int32_t n = 0;
    if (DrmRecord(f, "l", &n) < 0)
        return nullptr;
    // Zero means that the style record itself follows. ctx.lastStyle is emptied first, so that a
    // record which yields no style cannot pass off an earlier one as its own. The new style joins
    // the table after its record is read, which makes the first one reference 1.
    if (n == 0) {
        ctx.lastStyle.reset();
        int16_t status = 0;
        DrmReadRecord(f, &status);
        std::shared_ptr<DrmStyle> style = std::move(ctx.lastStyle);
        ctx.lastStyle.reset();
        if (style)
            f->styles.push_back(style);
        return style;
    }
    // References count from 1: with three styles in the table, 2 gives styles[1]. A number outside
    // the table, such as the -1 written for no style, gives null.
    if (n >= 1 && static_cast<size_t>(n) <= f->styles.size())
        return f->styles[static_cast<size_t>(n - 1)];
    return nullptr;
}

int32_t DrmWriteStyleRef(const std::shared_ptr<DrmStyle>& style, DrmFile* f) {
    // Reference 0 announces a style record; without a style none follows, so the reference
    // names no position of the table.
    int32_t none = -1;
    if (!style)
        return DrmRecord(f, "l", &none);
    int32_t zero = 0;
    int32_t total = DrmRecord(f, "l", &zero);
    DrmBeginRecord(f, DrmFile_FindClass(f, kDrmClassStyle, true));
    DrmClassVersionOr(f, kDrmClassStyle, kStyleVersion);
    DrmStyleLayout(style.get(), f);
    total += DrmEndRecord(f, 1);
    // Each style is written in full, even one that is already in the table. Adding it here keeps
    // the table in step with the one a reader of the file builds.
    f->styles.push_back(style);
    return total;
}

void DrmText_Init(int16_t classIndex, DrmTextRecord* r) {
    *r = DrmTextRecord{};
    // This has to follow the reset, which would otherwise wipe the geometry part again.
    DrmGeomRecord_Init(classIndex, &r->g);
}

namespace {
// The most paragraphs of a text and runs of a paragraph a file may give.
constexpr int32_t kMaxTextCount = 100000;
}  // namespace

int32_t DrmTextLayout(DrmImportContext& ctx, DrmTextRecord* r, DrmFile* f) {
    const bool reading = f->mode == 'r';
    if (DrmGeomHeader(&r->g, f) < 0)
        return -1;
    uint16_t flags = reading ? 0 : r->flags;
    if (!reading)
        r->paragraphCount = static_cast<int32_t>(r->paragraphs.size());
    if (DrmRecord(f, "16dxxs3dii", r->m, &r->boxWidth, &r->second, &flags, r->base, &r->value,
                  &r->paragraphCount) < 0)
        return -1;
    if (reading) {
        // Flags from the file are added to those already set: 1 in the record and 4 in the file
        // give 5.
        r->flags |= flags;
        if (r->boxWidth > 1e15)
            r->boxWidth = 1e15;
        // Each paragraph takes at least five bytes.
        if (r->paragraphCount < 0 || r->paragraphCount > kMaxTextCount ||
            static_cast<int64_t>(r->paragraphCount) * 5 > DrmBytesLeft(f)) {
            LOGGER_Assert("count is invalid", __FILE__, __LINE__);
            return -1;
        }
    }
    // A style reference either way: read into the table, or written as a record of its own.
    auto styleRef = [&](std::shared_ptr<DrmStyle>* style) {
        if (!reading)
            return DrmWriteStyleRef(*style, f) >= 0;
        *style = DrmStyleRef(ctx, f);
        // A null style is a valid result, so failure is judged by the state of the file and not by
        // the pointer.
        return !f->ended && !f->cut;
    };
    if (!styleRef(&r->style))
        return -1;
    if (reading)
        r->paragraphs.clear();
    for (int32_t p = 0; p < r->paragraphCount; ++p) {
        DrmParagraph read;
        // When reading, the paragraph is built in a local and joins the record only once complete,
        // so damage midway leaves no partial paragraph behind.
        DrmParagraph& paragraph = reading ? read : r->paragraphs[static_cast<size_t>(p)];
        if (!styleRef(&paragraph.style))
            return -1;
        // Two values that are written as -1 and ignored on reading; they must still be passed to
        // keep the fields after them in place.
        int32_t dropped[2] = {-1, -1};
        auto runs = static_cast<int32_t>(paragraph.runs.size());
        auto length = static_cast<int32_t>(paragraph.text.size());
        if (DrmRecord(f, "iiii", dropped, dropped + 1, &runs, &length) < 0)
            return -1;
        if (reading &&
            (runs < 0 || runs > kMaxTextCount || static_cast<int64_t>(runs) * 2 > DrmBytesLeft(f))) {
            LOGGER_Assert("count is invalid", __FILE__, __LINE__);
            return -1;
        }
        for (int32_t k = 0; k < runs; ++k) {
            if (reading)
                paragraph.runs.emplace_back();
            // The reference is taken anew for each run, because emplace_back may move the runs
            // already stored.
            DrmTextRun& run = paragraph.runs[static_cast<size_t>(k)];
            if (!styleRef(&run.style) || DrmRecord(f, "i", &run.value) < 0)
                return -1;
        }
        // The length stands before the runs but the characters after them, so the text can only be
        // read here.
        if (CountedText(&paragraph.text, length, f) < 0)
            return -1;
        if (reading)
            r->paragraphs.push_back(std::move(paragraph));
    }
    return 0;
}

void DrmConvertText(DrmImportContext& ctx, const DrmTextRecord& r) {
    // The matrix is stored by rows, so the axes are its first three columns and the translation is
    // the fourth.
    const Pt3D x(r.m[0], r.m[4], r.m[8]);
    const Pt3D y(r.m[1], r.m[5], r.m[9]);
    const Pt3D z(r.m[2], r.m[6], r.m[10]);
    const Pt3D translation(r.m[3], r.m[7], r.m[11]);
    const Pt3D base(r.base[0], r.base[1], r.base[2]);
    double offset = 0.0;
    double remembered = 1.0;
    for (const DrmParagraph& paragraph : r.paragraphs) {
        // Only the first run's style counts; it sets font, height and style code for the whole
        // paragraph.
        const DrmStyle* runStyle =
            paragraph.runs.empty() ? nullptr : paragraph.runs.front().style.get();
        // An empty paragraph makes no entity but still takes up its line. With sizes 10, 5 (empty)
        // and 10, the texts stand 10 and 25 below the translation.
        if (paragraph.text.empty()) {
            if (runStyle && std::isfinite(runStyle->size))
                offset += runStyle->size;
            continue;
        }
        EntData* text = nullptr;
        ImpResult res = 0;
        ImpCreateText(&res, base, &text);
        if (res != 0 || !text)
            continue;
        // These paragraphs keep the whole field, 255 characters of one byte each: one more
        // than the importers' text setter keeps.
        static_cast<TextClass*>(text)->SetText(paragraph.text.substr(0, kTextChars - 1).c_str());
        if (runStyle) {
            if (runStyle->fontIndex >= 0)
                ImpSetTextFont(&res, runStyle->fontIndex, text);
            double height = runStyle->size;
            // The test is negated so that NaN fails it too. The fallback is the height of the
            // first line, or 1 when there is none yet.
            if (!(height >= 0.0 && height <= 2147483647.0))
                height = remembered;
            ImpSetTextHeightF(&res, static_cast<float>(height), text);
            if (offset == 0.0)
                remembered = height;
            offset += height;
            // Without a paragraph style the text stays at the base point it was created with,
            // though its height still moves the later lines down.
            if (const DrmStyle* para = paragraph.style.get()) {
                Pt3D at = translation - y * offset;
                // The width is measured after font and height are set. In a box 100 wide, a text
                // 30 wide moves by 70 for alignment 1, which is flush right, and by 35 for
                // alignment 2, which is centred.
                const double width = static_cast<TextClass*>(text)->GetWidth();
                if (para->alignment == 1)
                    at = at + x * (r.boxWidth - width);
                else if (para->alignment == 2)
                    at = at + x * (r.boxWidth / 2.0 - width / 2.0);
                ImpSetPoint(&res, at, text);
                ImpSetTextStyleCode(&res, runStyle->code, text);
            }
        }
        Pt3D frameX, frameY;
        // The rotation is measured about z, from the x axis of the frame derived from that normal
        // to the text's own x axis. An axis of zero length has no direction, so the angle then
        // stays 0.
        MakeFrameFromNormal(z, &frameX, &frameY);
        const Pt3D origin;
        double angle = 0.0;
        if (x.Length() > 0.0 && z.Length() > 0.0)
            angle = AngleAroundAxis(&frameX, &origin, &x, &z);
        if (!std::isfinite(angle))
            angle = 0.0;
        ImpSetHeight(&res, angle, text);  // the style's size value: the angle, with its subtype
        if (std::fabs(angle) < 0.000036 && static_cast<TextClass*>(text)->GetFontAttr() == 0)
            ImpSetTextFont(&res, FONT_GetIdAt(FONT_GetDefaultIndex()), text);
        text->Changed();
        DrmApplyAttributes(ctx, text, r.g);
    }
}
