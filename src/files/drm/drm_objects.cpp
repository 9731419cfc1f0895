// The object records of the older Dorrin 3D file beyond the curves and texts, each by one
// routine for both directions: the rows of a layout are read and written by the same format
// strings, with the versions of the file's class table choosing the rows.
#include "files/drm/drm_objects.h"

#include <algorithm>
#include <cstring>

#include "base/log.h"
#include "files/drm/drm_codec.h"
#include "files/drm/drm_import.h"
#include "files/drm/drm_sections.h"

namespace {

// Any mode other than 'r' takes the writing branch of the routines below.
bool Reading(const DrmFile* f) { return f->mode == 'r'; }

// An allocated text through letter S, kept as a string.
int32_t Text(DrmFile* f, std::string* text) {
    // The letter allocates the text on reading. It is copied and freed at once, also after a
    // failed read, so callers never own a raw pointer; a null text becomes an empty string.
    if (Reading(f)) {
        char* read = nullptr;
        const int32_t r = DrmRecord(f, "S", &read);
        *text = read ? read : "";
        DrmFreeText(&read);
        return r;
    }
    // The letter takes a pointer to a char pointer in both directions, hence the cast; the string
    // has to outlive the call only.
    char* written = const_cast<char*>(text->c_str());
    return DrmRecord(f, "S", &written);
}

// The second text is not tried when the first fails, since its start would be unknown.
int32_t Texts(DrmFile* f, std::string* a, std::string* b) {
    const int32_t r = Text(f, a);
    if (r < 0)
        return -1;
    const int32_t s = Text(f, b);
    return s < 0 ? -1 : r + s;
}

void InvalidCount() { LOGGER_Assert("count is invalid", __FILE__, __LINE__); }

// A member count from the file: each member takes at least two bytes of framing.
bool CountFits(DrmFile* f, int32_t count) {
    // On reading, 100 members need at least 200 bytes to be left. The product is made in 64 bits
    // so that a huge count cannot wrap round and pass. On writing the count is the caller's own
    // and only has to be non-negative.
    if (!Reading(f))
        return count >= 0;
    if (count < 0 || count > kDrmMaxCount || static_cast<int64_t>(count) * 2 > DrmBytesLeft(f)) {
        InvalidCount();
        return false;
    }
    return true;
}

// The members of a record: each read or written by the handler, or skipped by its length.
int32_t Members(DrmFile* f, int32_t count, const DrmMemberTransfer& handler) {
    // The count is already in the stream when this runs. On reading, a null handler steps over
    // each member; on writing it puts out nothing, so a record written with a count above 0 needs
    // its handler set. A handler that answers false ends the whole record.
    for (int32_t i = 0; i < count; ++i) {
        if (handler) {
            if (!handler(f, i))
                return -1;
        } else if (Reading(f) && !DrmSkipFramed(f)) {
            return -1;
        }
    }
    return 0;
}

}  // namespace

// Steps over one record without looking up its class. It is for reading only, and the end marker
// counts as a failure here, because the callers go by a count and expect a record.
bool DrmSkipFramed(DrmFile* f) {
    int32_t pos = 0, raw = 0;
    if (!Reading(f) || DrmRecord(f, "il", &pos, &raw) < 0 || pos < 0)
        return false;
    const int32_t length = DrmResolveLength(f, raw);
    if (length < 0 || length > DrmBytesLeft(f))
        return false;
    return DrmSeek(f, DrmTell(f) + length);
}

// ---- dimensions ----

void DrmDimenInit(int16_t classIndex, DrmDimenRecord* r) {
    *r = DrmDimenRecord{};
    // Comes after the reset above, which would wipe the class and the header defaults set here.
    // The inits below keep the same order.
    DrmGeomRecord_Init(classIndex, &r->g);
}

void DrmLinearDimenInit(int16_t classIndex, DrmLinearDimenRecord* r) {
    *r = DrmLinearDimenRecord{};
    DrmDimenInit(classIndex, &r->d);
    r->d.textPlacement = 2;
    // Both values derive from the base's default, so DrmDimenInit has to run first. With an
    // extensionBase of 0.5 each would be 0.2. They stand unless the file's version carries its
    // own.
    r->extensionGap = 0.4f * r->d.extensionBase;
    r->extensionOvershoot = 0.4f * r->d.extensionBase;
}

void DrmRadialDimenInit(int16_t classIndex, DrmRadialDimenRecord* r) {
    *r = DrmRadialDimenRecord{};
    DrmDimenInit(classIndex, &r->d);
}

void DrmAngularDimenInit(int16_t classIndex, DrmAngularDimenRecord* r) {
    *r = DrmAngularDimenRecord{};
    DrmDimenInit(classIndex, &r->d);
}

// The shared front part of the dimension layouts. Its rows go by the version of the base class,
// while the derived transfers go by the version of their own class, so a file may combine an old
// base with a newer dimension.
int32_t DrmDimenTransfer(DrmImportContext& ctx, DrmDimenRecord* r, DrmFile* f) {
    const uint16_t version = DrmClassVersionOr(f, kDrmClassDimen, 4);
    if (DrmGeomHeader(&r->g, f) < 0)
        return -1;
    // Versions 0 and 1 hold the common header alone; the text and the tolerances keep their
    // defaults.
    if (version < 2)
        return 0;
    if (Text(f, &r->text) < 0)
        return -1;
    // The flag is derived from the record at hand, so the flag written and the text layout that
    // follows it cannot disagree.
    if (!Reading(f))
        r->hasText = r->textRecord ? 1 : 0;
    if (DrmRecord(f, "ffbbbbi", &r->upperTolerance, &r->lowerTolerance, &r->decimals,
                  &r->toleranceMode, &r->arrowType, &r->flagByte, &r->hasText) < 0)
        return -1;
    if (r->hasText != 1)
        return 0;
    // The text record follows as a text layout of its own, without framing.
    if (!Reading(f))
        return DrmTextLayout(ctx, r->textRecord.get(), f) < 0 ? -1 : 0;
    auto text = std::make_unique<DrmTextRecord>();
    DrmText_Init(kDrmClassText, text.get());
    if (DrmTextLayout(ctx, text.get(), f) < 0)
        return -1;
    // Handed over only once the layout is complete, so a text that fails halfway is dropped with
    // its local pointer.
    r->textRecord = std::move(text);
    return 0;
}

namespace {

// The base's trailing fields as the linear and radial layouts of newer versions carry them.
int32_t BaseTail(DrmDimenRecord* d, DrmFile* f, bool withTexts) {
    // The angular layout does not use this row: it carries the first seven fields only, without
    // float075 and the two texts.
    if (DrmRecord(f, "bbbbffbf", &d->textPlacement, &d->reserved, &d->zeroSuppression,
                  &d->byte100, &d->arrowHeight, &d->arrowLength, &d->toleranceDecimals,
                  &d->float075) < 0)
        return -1;
    return withTexts && Texts(f, &d->text1, &d->text2) < 0 ? -1 : 0;
}

}  // namespace

int32_t DrmLinearDimenTransfer(DrmImportContext& ctx, DrmLinearDimenRecord* r, DrmFile* f) {
    const uint16_t version = DrmClassVersionOr(f, kDrmClassLinearDimen, 5);
    if (DrmDimenTransfer(ctx, &r->d, f) < 0)
        return -1;
    // Up to version 4 nothing beyond the base is read here; the points and axes keep the init's
    // values and the answer is still success.
    if (version <= 4)
        return 0;
    Pt3D* points[3] = {&r->p1, &r->p2, &r->p3};
    Pt3D* axes[3] = {&r->orientation, &r->xAxis, &r->yAxis};
    // The kind stands twice in the layout. Writing puts the same value in both places; reading
    // drops the first into this local and keeps the second.
    int16_t kindEcho = r->kind;
    // The format letters take the arguments strictly in order, and the same string serves both
    // directions. A field moved here without its letter would shift all that follow it, in files
    // read as well as written.
    if (DrmRecord(f, "3V ff s c 3d s 3V fbfs 6f", points, &r->value1, &r->value2, &kindEcho,
                  &r->rawByte, r->direction, &r->kind, axes, &r->extensionGap, &r->witness,
                  &r->extensionOvershoot, &r->lineInside, r->six) < 0)
        return -1;
    return BaseTail(&r->d, f, true);
}

int32_t DrmRadialDimenTransfer(DrmImportContext& ctx, DrmRadialDimenRecord* r, DrmFile* f) {
    // Every radial class reads the one layout; the writer writes "rdimen".
    const int16_t cls = Reading(f) ? r->d.g.classIndex : kDrmClassRadialDimen;
    const uint16_t version = DrmClassVersionOr(f, cls, 6);
    if (DrmDimenTransfer(ctx, &r->d, f) < 0)
        return -1;
    Pt3D* points[3] = {&r->p1, &r->p2, &r->p3};
    // Version 0 has a fourth point and a second text that no field takes; both are read into
    // locals to reach the record's end. Its first text replaces the one the base read.
    if (version == 0) {
        Pt3D fourth;
        Pt3D* dropped[1] = {&fourth};
        std::string further;
        if (DrmRecord(f, "3V V ff", points, dropped, &r->value1, &r->value2) < 0 ||
            Texts(f, &r->d.text, &further) < 0)
            return -1;
    } else {
        if (DrmRecord(f, "3V ff", points, &r->value1, &r->value2) < 0)
            return -1;
        // The rows add up with the version. Version 4, for example, has the three points, two
        // values, the kind, the plane and toleranceDecimals, and stops before zeroSuppression.
        // From version 6 the tail repeats both bytes, and on reading the later value stands.
        if (version >= 2 && DrmRecord(f, "b", &r->kind) < 0)
            return -1;
        Pt3D* plane[2] = {&r->normal, &r->xAxis};
        if (version >= 3 && DrmRecord(f, "2V", plane) < 0)
            return -1;
        if (version >= 4 && DrmRecord(f, "b", &r->d.toleranceDecimals) < 0)
            return -1;
        if (version >= 5 && DrmRecord(f, "b", &r->d.zeroSuppression) < 0)
            return -1;
        if (version >= 6 && BaseTail(&r->d, f, true) < 0)
            return -1;
    }
    // Versions before 3 store no plane, so the dimension is taken to lie in the XY plane with its
    // X axis along X.
    if (Reading(f) && version < 3) {
        r->normal = Pt3D(0, 0, 1);
        r->xAxis = Pt3D(1, 0, 0);
    }
    return 0;
}

int32_t DrmAngularDimenTransfer(DrmImportContext& ctx, DrmAngularDimenRecord* r, DrmFile* f) {
    const uint16_t version = DrmClassVersionOr(f, kDrmClassAngularDimen, 3);
    if (DrmDimenTransfer(ctx, &r->d, f) < 0)
        return -1;
    Pt3D* points[8];
    for (int32_t i = 0; i < 8; ++i)
        points[i] = &r->points[i];
    // Versions 0 and 1 store seven points, later ones eight, so points[7] keeps its default for
    // the old ones. The star in the format takes its count from the argument in front of the
    // pointer array.
    int32_t res = 0;
    if (version == 0)
        res = DrmRecord(f, "*V", int32_t{7}, points);
    else if (version == 1)
        res = DrmRecord(f, "*V f", int32_t{7}, points, &r->value1);
    else if (version == 2)
        res = DrmRecord(f, "*V ff", int32_t{8}, points, &r->value1, &r->value2);
    else
        res = DrmRecord(f, "*V ffff", int32_t{8}, points, &r->value1, &r->value2, &r->value3,
                        &r->value4);
    if (res < 0)
        return -1;
    if (version >= 3) {
        DrmDimenRecord* d = &r->d;
        if (DrmRecord(f, "bbbbffb", &d->textPlacement, &d->reserved, &d->zeroSuppression,
                      &d->byte100, &d->arrowHeight, &d->arrowLength, &d->toleranceDecimals) < 0)
            return -1;
    }
    // Old versions tell by the sign of the seventh point's z what newer ones keep in bit 0x10 of
    // the flag byte. With z -1 a flag byte 0x01 becomes 0x11; with z 0 or above 0x11 becomes 0x01,
    // and the other bits stay. This has to follow DrmDimenTransfer, which reads the flag byte.
    if (Reading(f) && version <= 1) {
        if (r->points[6].z < 0.0)
            r->d.flagByte = static_cast<uint8_t>(r->d.flagByte | 0x10);
        else
            r->d.flagByte = static_cast<uint8_t>(r->d.flagByte & ~0x10);
    }
    return 0;
}

// ---- clump ----

void DrmClumpInit(DrmClumpRecord* r) { *r = DrmClumpRecord{}; }

// The members come before the matrix, so a member handler runs while the placement is still
// unknown; whoever needs the members placed has to do it after this routine returns.
int32_t DrmClumpTransfer(DrmClumpRecord* r, DrmFile* f) {
    const uint16_t version = DrmClassVersionOr(f, kDrmClassClump, 3);
    if (DrmRecord(f, "i", &r->memberCount) < 0 || !CountFits(f, r->memberCount))
        return -1;
    if (Members(f, r->memberCount, r->members) < 0)
        return -1;
    if (version < 2) {
        r->hasMatrix = false;
        return 0;
    }
    // Three columns of four: column j holds elements (0, j) to (3, j).
    double columns[12];
    // Element (3, 0) is columns[3] and element (0, 1) is columns[4]. On reading the array is
    // merely cleared, as the record below fills it.
    for (int32_t j = 0; j < 3; ++j)
        for (int32_t i = 0; i < 4; ++i)
            columns[4 * j + i] = Reading(f) ? 0.0 : r->matrix[i][j];
    if (DrmRecord(f, "12d", columns) < 0)
        return -1;
    if (Reading(f)) {
        for (int32_t j = 0; j < 3; ++j)
            for (int32_t i = 0; i < 4; ++i)
                r->matrix[i][j] = columns[4 * j + i];
        // The file leaves out the fourth column because it is constant; it is put back as 0, 0, 0,
        // 1 so that the matrix is complete. hasMatrix is set only after all twelve values came in.
        r->matrix[0][3] = r->matrix[1][3] = r->matrix[2][3] = 0.0;
        r->matrix[3][3] = 1.0;
        r->hasMatrix = true;
    }
    return 0;
}

// ---- symbol instance ----

void DrmInstanceInit(int16_t classIndex, DrmInstanceRecord* r) {
    *r = DrmInstanceRecord{};
    DrmGeomRecord_Init(classIndex, &r->g);
    // Instances start from colour 254 in place of the header's default, so this has to follow the
    // header's init.
    r->g.colour = 254;
}

namespace {

// The symbol reference of an instance as the import's letter Y reads it: by the version of
// "symbmast" the name, the parameter count (none written) and the symbol's place in the file's
// symbol table (-1 when it holds none of that name), or the name and the count.
int32_t WriteSymbolRef(DrmFile* f, const std::string& symbol) {
    // The same class and the same fallbacks as in DrmReadSymbolRefs, so the form written is the
    // form that will be read back.
    const uint16_t version = DrmClassVersionOr(f, kDrmClassSymbolMaster, f->version > 1 ? 2 : 1);
    char* name = const_cast<char*>(symbol.c_str());
    int32_t parameters = 0, definition = -1;
    // The first definition of the name is taken, and empty table places are passed over. With -1
    // the reader falls back to the written name.
    for (size_t i = 0; i < f->symbols.size(); ++i)
        if (f->symbols[i] && f->symbols[i]->name == symbol) {
            definition = static_cast<int32_t>(i);
            break;
        }
    return version >= 1 ? DrmRecord(f, "Sii", &name, &parameters, &definition)
                        : DrmRecord(f, "Si", &name, &parameters);
}

}  // namespace

int32_t DrmInstanceTransfer(DrmInstanceRecord* r, DrmFile* f) {
    const uint16_t version = DrmClassVersionOr(f, kDrmClassInstance, 2);
    if (DrmGeomHeader(&r->g, f) < 0)
        return -1;
    if (Reading(f)) {
        // The symbol reference is the import's letter; outside an import its reader is called
        // as the letter would call it.
        DrmSymbolRefs refs;
        // DrmReadSymbolRefs answers the bytes it consumed even when it broke off, so the direct
        // call has to test the stream's flags as well before the transform is read.
        const int32_t res = DrmImport().symbolRefsLetter
                                ? DrmRecord(f, "Y 16R", &refs, r->transform)
                                : (DrmReadSymbolRefs(f, 1, &refs) >= 0 && !f->ended && !f->cut
                                       ? DrmRecord(f, "16R", r->transform)
                                       : -1);
        if (res < 0)
            return -1;
        // A reference list that gave no name leaves the vector empty, and the instance then has an
        // empty symbol name.
        r->symbol = refs.names.empty() ? std::string() : refs.names[0];
    } else if (WriteSymbolRef(f, r->symbol) < 0 || DrmRecord(f, "16R", r->transform) < 0) {
        return -1;
    }
    if (version > 0 && Texts(f, &r->text1, &r->text2) < 0)
        return -1;
    // Files before version 2 use 7 where later ones use 254, the value the init sets as well;
    // other colours are kept as read.
    if (Reading(f) && version < 2 && r->g.colour == 7)
        r->g.colour = 254;
    return 0;
}

// ---- wall, hatch, fill ----

void DrmWallInit(int16_t classIndex, DrmWallRecord* r) {
    *r = DrmWallRecord{};
    DrmGeomRecord_Init(classIndex, &r->g);
}

int32_t DrmWallTransfer(DrmWallRecord* r, DrmFile* f) {
    const uint16_t version = DrmClassVersionOr(f, kDrmClassWall, f->version >= 3 ? 1 : 0);
    if (DrmGeomHeader(&r->g, f) < 0)
        return -1;
    Pt3D* points[2] = {&r->p1, &r->p2};
    int32_t res = 0;
    if (version >= 1) {
        res = DrmRecord(f, "2V x s .b", points, &r->width, &r->side, int32_t{1}, &r->flagByte);
    } else {
        // Version 0 stores the side as a single byte, while the field has 16 bits. It goes through
        // a local of the stored size, and on reading is widened back afterwards.
        uint8_t side = static_cast<uint8_t>(r->side);
        res = DrmRecord(f, "2V x c .b", points, &r->width, &side, int32_t{1}, &r->flagByte);
        if (Reading(f))
            r->side = side;
    }
    if (res < 0)
        return -1;
    // Before version 2 the side is a bit pattern and is reduced to -1, 0 or 1. 0x0010 and 0x00FF
    // both hit the mask and give -1, 0x0001 gives 1, and 0 stays 0. The mask covers the high half
    // of each byte, so it works for the one-byte and the two-byte form.
    if (Reading(f) && version < 2)
        r->side = (r->side & 0xF0F0) ? int16_t{-1} : r->side != 0 ? int16_t{1} : int16_t{0};
    if (DrmRecord(f, "i", &r->contentCount) < 0 || !CountFits(f, r->contentCount))
        return -1;
    return Members(f, r->contentCount, r->contents);
}

void DrmHatchInit(int16_t classIndex, DrmHatchRecord* r) {
    *r = DrmHatchRecord{};
    DrmGeomRecord_Init(classIndex, &r->g);
}

int32_t DrmHatchTransfer(DrmImportContext& ctx, DrmHatchRecord* r, DrmFile* f) {
    // Two classes are read by this layout, each with its own version in the class table; the
    // writer puts out the hatch class alone.
    const int16_t cls = Reading(f) ? r->g.classIndex : kDrmClassHatch;
    const uint16_t version = DrmClassVersionOr(f, cls, f->version > 2 ? 3 : 2);
    if (DrmGeomHeader(&r->g, f) < 0)
        return -1;
    if (version >= 2 && DrmRecord(f, "x", &r->value) < 0)
        return -1;
    if (version >= 3 && DrmRecord(f, "6d", r->six) < 0)
        return -1;
    if (Reading(f)) {
        // The style reference comes back as a value that does not tell of a failure, so the
        // stream's flags are tested before the curve count is read from it.
        r->style = DrmStyleRef(ctx, f);
        if (f->ended || f->cut)
            return -1;
    } else if (DrmWriteStyleRef(r->style, f) < 0) {
        return -1;
    }
    if (DrmRecord(f, "i", &r->curveCount) < 0 || !CountFits(f, r->curveCount))
        return -1;
    return Members(f, r->curveCount, r->curves);
}

void DrmFillInit(int16_t classIndex, DrmFillRecord* r) {
    *r = DrmFillRecord{};
    DrmGeomRecord_Init(classIndex, &r->g);
}

int32_t DrmFillTransfer(DrmFillRecord* r, DrmFile* f) {
    if (DrmGeomHeader(&r->g, f) < 0)
        return -1;
    return DrmRecord(f, "x x 6d", &r->a, &r->b, r->six) < 0 ? -1 : 0;
}

// ---- NURBS surface ----

void DrmNurbSurfInit(int16_t classIndex, DrmNurbSurfRecord* r) {
    *r = DrmNurbSurfRecord{};
    DrmGeomRecord_Init(classIndex, &r->g);
}

void DrmNurbSurfAlloc(DrmNurbSurfRecord* r, int32_t uOrder, int32_t vOrder, int32_t uCount,
                      int32_t vCount, int32_t uIsolines, int32_t vIsolines, uint8_t flags) {
    // Replaces whatever the record held and sizes all arrays from the counts, which the caller
    // must have checked: a negative one would turn into a huge size in the cast. A direction with
    // 4 points and order 4 gets 8 knots. Weights start at 1, so a net that is not rational is
    // complete without them.
    r->uOrder = uOrder;
    r->vOrder = vOrder;
    r->uCount = uCount;
    r->vCount = vCount;
    r->uIsolines = uIsolines;
    r->vIsolines = vIsolines;
    r->flags = flags;
    const auto u = static_cast<size_t>(uCount), v = static_cast<size_t>(vCount);
    r->tags.assign(u, std::vector<uint8_t>(v, 0));
    r->points.assign(u, std::vector<Pt3D>(v));
    r->weights.assign(u, std::vector<double>(v, 1.0));
    r->uKnots.assign(u + static_cast<size_t>(uOrder), 0.0);
    r->vKnots.assign(v + static_cast<size_t>(vOrder), 0.0);
}

int32_t DrmNurbSurfTransfer(DrmImportContext& ctx, DrmNurbSurfRecord* r, DrmFile* f) {
    const uint16_t version = DrmClassVersionOr(f, kDrmClassNurbSurface, 4);
    if (DrmGeomHeader(&r->g, f) < 0)
        return -1;
    // Reading goes into locals, so the record keeps its old counts and arrays until the new counts
    // have been checked; on writing the locals simply carry the record's values.
    int32_t uo = r->uOrder, vo = r->vOrder, uc = r->uCount, vc = r->vCount;
    int32_t ui = r->uIsolines, vi = r->vIsolines;
    uint8_t flags = r->flags;
    if (DrmRecord(f, "iiiiiib", &uo, &vo, &uc, &vc, &ui, &vi, &flags) < 0)
        return -1;
    // Bit 1 of the flags marks a rational net and bit 2, tested further down, trim loops.
    const bool rational = flags & 1;
    if (Reading(f)) {
        // Each net point takes at least four bytes (tag and three coordinates), five rational.
        const int64_t net = static_cast<int64_t>(uc) * vc;
        // A rational net of 4 by 4 points with order 4 both ways needs at least 16 * 5 + 16 = 96
        // bytes, counting one for each knot. The limits on the counts come before the byte test,
        // and the net's size is taken in 64 bits, so the arrays are allocated only for a size the
        // file can really hold.
        const bool fits = uo >= 1 && uo <= kDrmMaxSurfaceOrder && vo >= 1 &&
                          vo <= kDrmMaxSurfaceOrder && uc >= 0 && uc <= kDrmMaxCount &&
                          vc >= 0 && vc <= kDrmMaxCount && net <= kDrmMaxNetPoints &&
                          net * (rational ? 5 : 4) + uc + uo + vc + vo <= DrmBytesLeft(f);
        if (!fits) {
            InvalidCount();
            return -1;
        }
        DrmNurbSurfAlloc(r, uo, vo, uc, vc, ui, vi, flags);
    }
    // The net runs with v fastest, all v of the first u and then the next u; the arrays are
    // indexed in the same order.
    for (int32_t u = 0; u < uc; ++u) {
        for (int32_t v = 0; v < vc; ++v) {
            Pt3D& p = r->points[static_cast<size_t>(u)][static_cast<size_t>(v)];
            double& w = r->weights[static_cast<size_t>(u)][static_cast<size_t>(v)];
            uint8_t& tag = r->tags[static_cast<size_t>(u)][static_cast<size_t>(v)];
            // A rational net is stored homogeneous.
            double xyz[3] = {p.x, p.y, p.z};
            // The point (2, 0, 0) with weight 0.5 is written as (1, 0, 0). The product is made in
            // a copy, so writing leaves the record's points alone.
            if (!Reading(f) && rational)
                for (double& c : xyz)
                    c *= w;
            if (rational ? DrmRecord(f, "b 3d d", &tag, xyz, &w) < 0
                         : DrmRecord(f, "b 3d", &tag, xyz) < 0)
                return -1;
            if (Reading(f)) {
                // Undoes the weighting: (1, 0, 0) with weight 0.5 gives (2, 0, 0) again. A weight
                // of 0 cannot be divided by, so such a point keeps its coordinates as stored.
                const double div = rational && w != 0.0 ? w : 1.0;
                if (!rational)
                    w = 1.0;
                p.Set(xyz[0] / div, xyz[1] / div, xyz[2] / div);
            }
        }
    }
    if (DrmRecord(f, "*d", uc + uo, r->uKnots.data()) < 0 ||
        DrmRecord(f, "*d", vc + vo, r->vKnots.data()) < 0)
        return -1;
    // The flag decides whether loops follow, not the loop list; without the bit the list is
    // emptied, on writing too.
    if (!(flags & 2)) {
        r->loops.clear();
        return 0;
    }
    // Up to version 3 the loops are left unread and the surface stands without them; the caller
    // skips the rest by the record's length.
    if (Reading(f) && version <= 3)
        return 0;
    return DrmTrimLoopsTransfer(ctx, &r->loops, f);
}

namespace {

// One trim curve as a framed record.
bool TrimCurve(DrmImportContext& ctx, DrmTrimCurve* c, DrmFile* f) {
    if (!Reading(f)) {
        if (c->line) {
            // The class is looked up with its creation allowed, so a file written without
            // free-standing lines still gets the table entry that the trim curve's frame refers
            // to.
            DrmBeginRecord(f, DrmFile_FindClass(f, kDrmClassLine, true));
            const int32_t r = DrmLineLayout(ctx, c->line.get(), f);
            // The frame is closed whether or not the layout succeeded; the result is passed on
            // afterwards.
            DrmEndRecord(f, 1);
            return r >= 0;
        }
        if (c->spline) {
            DrmBeginRecord(f, DrmFile_FindClass(f, kDrmClassSpline, true));
            const bool ok = DrmSplineTransfer(c->spline.get(), f);
            DrmEndRecord(f, 1);
            return ok;
        }
        return true;
    }
    int32_t pos = 0, raw = 0;
    // The curve count says a record is due here, so the end marker is a failure and not a normal
    // stop.
    if (DrmRecord(f, "il", &pos, &raw) < 0 || pos < 0)
        return false;
    const int32_t length = DrmResolveLength(f, raw);
    if (length < 0 || length > DrmBytesLeft(f))
        return false;
    const int64_t end = DrmTell(f) + length;
    // Any class other than line and spline leaves both pointers null; the curve is kept in its
    // place with its class and its body is skipped.
    c->classIndex = static_cast<size_t>(pos) < f->classes.size()
                        ? f->classes[static_cast<size_t>(pos)].index
                        : int16_t{0};
    // A curve cut short is kept as its class alone; the next one is read where it starts.
    const int64_t outer = DrmEnterRecord(f, end);
    if (c->classIndex == kDrmClassLine) {
        auto line = std::make_unique<DrmLineRecord>();
        DrmLine_Init(kDrmClassLine, line.get());
        if (DrmLineLayout(ctx, line.get(), f) >= 0)
            c->line = std::move(line);
    } else if (c->classIndex == kDrmClassSpline) {
        auto spline = std::make_unique<DrmSplineRecord>();
        DrmSpline_Init(kDrmClassSpline, spline.get());
        if (DrmRecords_Visit(spline.get(), f))
            c->spline = std::move(spline);
    }
    DrmLeaveRecord(f, outer);
    // Here even a short curve ends well as long as the position is within its record; only an
    // ended stream or a position past the end stops the loops.
    if (f->ended || DrmTell(f) > end)
        return false;
    return DrmSeek(f, end);
}

}  // namespace

int32_t DrmTrimLoopsTransfer(DrmImportContext& ctx, std::vector<DrmTrimLoop>* loops, DrmFile* f) {
    // Three levels share one pattern: a count, then its items, each loop holding sets and each set
    // holding curves. On reading, items are appended one at a time as the bytes for them are
    // found, so a wrong count never allocates more than the file can back.
    auto count = static_cast<int32_t>(loops->size());
    if (DrmRecord(f, "i", &count) < 0)
        return -1;
    if (Reading(f)) {
        loops->clear();
        // A count out of range leaves the surface without loops and answers success, so the
        // surface itself is still imported. The inner counts do the same and keep the loops read
        // so far.
        if (count < 0 || count > kDrmMaxTrimCount)
            return 0;
    }
    for (int32_t l = 0; l < count; ++l) {
        if (Reading(f)) {
            if (DrmBytesLeft(f) < 2)
                return -1;
            loops->emplace_back();
        }
        // Taken after the append, since appending may move the elements; it stays valid only until
        // the next loop is added.
        DrmTrimLoop& loop = (*loops)[static_cast<size_t>(l)];
        auto sets = static_cast<int32_t>(loop.sets.size());
        if (DrmRecord(f, "s i", &loop.flags, &sets) < 0)
            return -1;
        if (Reading(f) && (sets < 0 || sets > kDrmMaxTrimCount))
            return 0;
        for (int32_t s = 0; s < sets; ++s) {
            if (Reading(f)) {
                // A set holds at least its curve count, so one byte must be left; a loop and a
                // framed curve each need two.
                if (DrmBytesLeft(f) < 1)
                    return -1;
                loop.sets.emplace_back();
            }
            std::vector<DrmTrimCurve>& set = loop.sets[static_cast<size_t>(s)];
            auto curves = static_cast<int32_t>(set.size());
            if (DrmRecord(f, "i", &curves) < 0)
                return -1;
            if (Reading(f) && (curves < 0 || curves > kDrmMaxTrimCount))
                return 0;
            for (int32_t c = 0; c < curves; ++c) {
                if (Reading(f)) {
                    if (DrmBytesLeft(f) < 2)
                        return -1;
                    set.emplace_back();
                }
                if (!TrimCurve(ctx, &set[static_cast<size_t>(c)], f))
                    return -1;
            }
        }
    }
    return 0;
}

// ---- light, volume ----

void DrmLightInit(int16_t classIndex, DrmLightRecord* r) {
    *r = DrmLightRecord{};
    DrmGeomRecord_Init(classIndex, &r->g);
}

int32_t DrmLightTransfer(DrmLightRecord* r, DrmFile* f) {
    if (DrmGeomHeader(&r->g, f) < 0)
        return -1;
    Pt3D* target[1] = {&r->target};
    return DrmRecord(f, "bd3d3dVd", &r->kind, &r->intensity, r->colour, r->position, target,
                     &r->extra) < 0
               ? -1
               : 0;
}

void DrmVolumeInit(DrmVolumeRecord* r) { *r = DrmVolumeRecord{}; }

int32_t DrmVolumeTransfer(DrmVolumeRecord* r, DrmFile* f) {
    DrmClassVersionOr(f, kDrmClassVolume, 1);
    // The raised value is stored in the record itself, so after writing a volume with 2 isolines
    // its record holds 4.
    if (!Reading(f) && r->uIsolines < 4)
        r->uIsolines = 4;
    // Taken from the flags, the one list that holds an entry for each part, so the loop below
    // cannot run past it.
    if (!Reading(f))
        r->partCount = static_cast<int32_t>(r->partIsEdge.size());
    if (DrmRecord(f, "iii", &r->uIsolines, &r->vIsolines, &r->partCount) < 0 ||
        !CountFits(f, r->partCount))
        return -1;
    if (Reading(f))
        r->partIsEdge.assign(static_cast<size_t>(r->partCount), 0);
    for (int32_t i = 0; i < r->partCount; ++i) {
        if (DrmRecord(f, "b", &r->partIsEdge[static_cast<size_t>(i)]) < 0)
            return -1;
        // The part's flag is read just before its handler is called, so the handler can look up
        // partIsEdge[i] to tell an edge from a surface. The flags of later parts are still 0 at
        // that time.
        if (r->parts) {
            if (!r->parts(f, i))
                return -1;
        } else if (Reading(f) && !DrmSkipFramed(f)) {
            return -1;
        }
    }
    // The trailing transform is not written; a reader takes it when the record holds it.
    // Twelve doubles take at least twelve bytes.
    r->hasTransform = false;
    // With the position at 500, a record ending at 512 is taken to hold the transform and one
    // ending at 511 is not. A negative recordEnd means no record encloses the read, so there is no
    // end to judge by and the transform is not looked for.
    if (Reading(f) && f->recordEnd >= 0 && DrmTell(f) + 12 <= f->recordEnd) {
        if (DrmRecord(f, "12d", r->transform) < 0)
            return -1;
        r->hasTransform = true;
    }
    return 0;
}

// ---- work plane ----

int32_t DrmWorkPlaneEntryTransfer(DrmWorkPlaneEntry* e, DrmFile* f) {
    // The same shape as the named views that the import's leading data steps over: a name, a kind,
    // four doubles and two triples.
    if (DrmRecordName(&e->name, f) < 0)
        return -1;
    return DrmRecord(f, "s 4d 3d 3d", &e->kind, e->plane, e->origin, e->yAxis) < 0 ? -1 : 0;
}

int32_t DrmWorkPlaneBlock(DrmFile* f, int32_t write, DrmWorkPlaneEntry* entry) {
    if (write) {
        // Writing puts out one record, preceded by its count 1 and a 0. A null entry is written as
        // a default one, so the block has the same shape either way.
        int32_t one = 1, zero = 0;
        if (DrmRecord(f, "ii", &one, &zero) < 0)
            return -1;
        DrmWorkPlaneEntry empty;
        DrmBeginRecord(f, DrmFile_FindClass(f, kDrmClassWorkPlane, true));
        const int32_t r = DrmWorkPlaneEntryTransfer(entry ? entry : &empty, f);
        DrmEndRecord(f, 1);
        return r;
    }
    // Reading steps over the records by their length and leaves the entry untouched, so a caller
    // must not expect a work plane from it.
    int32_t records = 0, second = 0;
    if (DrmRecord(f, "ii", &records, &second) < 0 || records < 0 ||
        records > DrmBytesLeft(f))
        return -1;
    for (int32_t i = 0; i < records; ++i)
        if (!DrmSkipFramed(f))
            return -1;
    return 0;
}

// ---- model list ----

namespace {

// The header variables: framed records, each a name and a value, up to "$END". On read each
// value is kept as the bytes its record holds after the name; on write the variables are
// written back the same way and "$END" closes the block.
int32_t HeaderVariables(DrmFile* f, std::vector<DrmHeaderVariable>* variables) {
    if (!Reading(f)) {
        auto named = [f](const std::string& name, const std::vector<uint8_t>& value) {
            std::vector<char> buffer(name.begin(), name.end());
            buffer.push_back(0);
            // The length is capped at 256, the room the reader below has for a name; the buffer
            // carries a terminating zero of its own.
            auto length = static_cast<uint16_t>(std::min<size_t>(name.size(), 256));
            DrmBeginRecord(f, 0);
            const int32_t r = DrmRecord(f, "C", &length, buffer.data());
            DrmPutBytes(f, value.data(), static_cast<int32_t>(value.size()));
            DrmEndRecord(f, 1);
            return r >= 0;
        };
        // A "$END" among the variables is passed over, since it would close the block early and
        // leave the variables after it to be read as something else.
        for (const DrmHeaderVariable& v : *variables)
            if (v.name != "$END" && !named(v.name, v.value))
                return -1;
        return named("$END", {}) ? 0 : -1;
    }
    variables->clear();
    for (;;) {
        // The class place is read to get past it but not used: variables are told apart by their
        // names.
        int32_t pos = 0, raw = 0;
        if (DrmRecord(f, "il", &pos, &raw) < 0)
            return -1;
        const int32_t length = DrmResolveLength(f, raw);
        if (length < 0 || length > DrmBytesLeft(f))
            return -1;
        const int64_t end = DrmTell(f) + length;
        const int64_t outer = DrmEnterRecord(f, end);
        // One more than the capacity, so the name stays terminated at full length. The capacity
        // goes in as the room available and comes back as the name's length, which the assign
        // below relies on.
        char name[257] = {};
        uint16_t capacity = 256;
        const bool named = DrmRecord(f, "C", &capacity, name) >= 0;
        DrmHeaderVariable v;
        v.name.assign(name, capacity);
        if (named) {
            // What the record has left after the name is the value: in a body of 30 bytes whose
            // name took 6 it is 24 bytes. Its type is not interpreted, which is why it can be
            // written back unchanged.
            v.value.resize(static_cast<size_t>(end - DrmTell(f)));
            if (!v.value.empty())
                DrmRecord(f, "*c", static_cast<int32_t>(v.value.size()), v.value.data());
        }
        const bool whole = DrmLeaveRecord(f, outer);
        // The move to the end comes before the tests on the name, so a dropped variable still
        // leaves the position at the next one.
        if (f->ended || !DrmSeek(f, end))
            return -1;
        // A variable cut short of its name is dropped; the next one starts at its end.
        if (!named || !whole)
            continue;
        if (v.name == "$END")
            return 0;
        variables->push_back(std::move(v));
    }
}

}  // namespace

// content is the version that chooses the rows: the variables from 6 on and the work plane from 10
// on. The record count closes the entry, and the model's records follow it.
int32_t DrmModelEntryTransfer(DrmFile* f, int16_t content, DrmModelEntry* e) {
    if (DrmRecordName(&e->name, f) < 0)
        return -1;
    if (content >= 6) {
        // Derived from the list on writing, so the flag and the block after it agree. On reading,
        // only the value 1 announces a block.
        if (!Reading(f))
            e->hasVariables = e->variables.empty() ? 0 : 1;
        if (DrmRecord(f, "i", &e->hasVariables) < 0)
            return -1;
        if (Reading(f))
            e->variables.clear();
        if (e->hasVariables == 1 && HeaderVariables(f, &e->variables) < 0)
            return -1;
    }
    if (content >= 10 && DrmWorkPlaneBlock(f, Reading(f) ? 0 : 1, &e->workPlane) < 0)
        return -1;
    if (DrmRecord(f, "l", &e->recordCount) < 0)
        return -1;
    // A record takes at least one byte, so a count beyond the bytes left is refused here, before
    // the caller loops over the records.
    if (Reading(f) && (e->recordCount < 0 || e->recordCount > DrmBytesLeft(f)))
        return -1;
    return 0;
}
