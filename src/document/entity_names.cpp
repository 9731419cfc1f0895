// Entity names, counts, drawing-view rescaling and small helpers.
#include "document/entity_names.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/istring.h"
#include "base/qen_list.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/document.h"

namespace {

constexpr int32_t kSharedNameSize = 32;
// One buffer shared by all callers of BuildEntityName that pass none: the next such call
// overwrites the name, so copy it if it must last.
char gSharedName[kSharedNameSize];

// Copies at most len - 1 characters and a terminator.
const char* CopyOut(const char* text, char* dst, int32_t len) {
    if (!dst || len <= 0)
        return text;
    std::strncpy(dst, text, static_cast<size_t>(len - 1));
    dst[len - 1] = 0;
    return dst;
}

uint32_t PlaneNameId(uint8_t s) { return s == 10 ? 3864 : s == 73 ? 4962 : 3611; }

uint32_t PointNameId(uint8_t s) {
    switch (s) {
    case 0: return 3642;
    case 20: return 3641;
    case 21: return 3640;
    case 53: return 5474;
    default: return 3643;
    }
}

uint32_t CircleNameId(uint8_t s) {
    switch (s) {
    case 4: case 5: case 6: case 8: case 9: case 10: return 3638;
    default: return 3639;
    }
}

uint32_t ACurveNameId(uint8_t s) { return s == 10 ? 3637 : s == 20 ? 2171 : 3636; }

uint32_t BSplineNameId(uint8_t s) { return (s == 2 || s == 4) ? 399 : s == 3 ? 2171 : 3630; }

} // namespace

// Lines and the kinds with a helper above choose by subtype; for the others it is ignored.
// Unlisted types reach the default, so there is always an id to load.
uint32_t EntityKindNameId(int32_t type, uint8_t subtype) {
    switch (type) {
    case 1: return 3616;
    case QEN_SURFACE: return PlaneNameId(subtype);
    case QEN_MESH: return 3622;
    case QEN_SOLID: return 3621;
    case QEN_TEXT: return 3624;
    case 6: return 3625;
    case QEN_POLYGON: return 3623;
    case QEN_POINT: return PointNameId(subtype);
    case QEN_LINE: return subtype == 3 ? 5699 : 3617;
    case QEN_CIRCLE: return CircleNameId(subtype);
    case QEN_CONIC: return 3618;
    case QEN_SPLINE: return 3619;
    case QEN_ELLIPSE: return 3620;
    case QEN_ASURFACE: return 3612;
    case QEN_ACURVE: return ACurveNameId(subtype);
    case QEN_BSPLINE: return BSplineNameId(subtype);
    case QEN_GENERIC: return 3631;
    case QEN_SYMBOL: return 3613;
    case QEN_GROUP: return 3626;
    case QEN_VIEW: return 3627;
    case QEN_CPLANE: return 3628;
    case QEN_LIGHT: return 3629;
    case QEN_PICTURE: return 3615;
    case QEN_SOUND: return 3614;
    case QEN_DRAWINGVIEW: return 3610;
    case QEN_DIMENSION: return 3625;
    case QEN_RENDERPROPS: return 3633;
    case QEN_MODELRENDERPROPS: return 3634;
    case QEN_DECAL: return 3632;
    case QEN_HATCH: return 3635;
    case QEN_ATTRIBUTE: return 4696;
    default: return 3609;  // materials, hot buttons, calculations, constraints and the rest
    }
}

const char* GetPlaneKindName(uint8_t subtype, char* dst, int32_t len) {
    IStringRef text(PlaneNameId(subtype));
    return CopyOut(text.Text(), dst, len);
}

const char* GetPointKindName(uint8_t subtype, char* dst, int32_t len) {
    IStringRef text(PointNameId(subtype));
    return CopyOut(text.Text(), dst, len);
}

const char* GetCircleKindName(uint8_t subtype, char* dst, int32_t len) {
    IStringRef text(CircleNameId(subtype));
    return CopyOut(text.Text(), dst, len);
}

const char* GetACurveKindName(uint8_t subtype, char* dst, int32_t len) {
    IStringRef text(ACurveNameId(subtype));
    return CopyOut(text.Text(), dst, len);
}

const char* GetBSplineKindName(uint8_t subtype, char* dst, int32_t len) {
    IStringRef text(BSplineNameId(subtype));
    return CopyOut(text.Text(), dst, len);
}

const char* BuildEntityName(int32_t type, uint8_t subtype, char* dst, int32_t len, int32_t id) {
    if (!dst || len <= 0) {
        dst = gSharedName;
        len = kSharedNameSize;
    }
    IStringRef kind(EntityKindNameId(type, subtype));
    const char* name = kind.Text();
    // n includes the terminator. If the name does not fit, copied is len and the line after the
    // copy overwrites the last character with the terminator.
    const int32_t n = static_cast<int32_t>(std::strlen(name)) + 1;
    const int32_t copied = n < len ? n : len;
    std::memcpy(dst, name, static_cast<size_t>(copied));
    dst[copied - 1] = 0;
    // The space left for the id. A four-letter name has n = 5, so with len 32 room is 25, and at
    // most 4 + 25 characters plus the terminator are written. A name that was cut makes room
    // negative and gets no id.
    const int32_t room = len - n - 2;
    if (id > 0 && room > 0) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "_%ld", static_cast<long>(id));
        std::strncat(dst, suffix, static_cast<size_t>(room));
        dst[len - 1] = 0;
    }
    return dst;
}

const char* GetEntityDisplayName(EntData* entity, char* dst, int32_t len) {
    const char* name = entity ? entity->GetName(dst, len) : nullptr;
    // Covers both a null entity and an entity whose GetName answers null, so the caller never
    // receives null.
    if (!name)
        return CopyOut("?????", dst, len);
    return name;
}

int32_t CountEntities(int32_t selector, EntListClass* list) {
    // Without a document the list stays null; the static GetFirst accepts that and the count is 0.
    if (!list)
        list = DocEntities();
    int32_t count = 0;
    for (EntListElement* n = EntListClass::GetFirst(list); n; n = n->GetNext()) {
        const EntData* e = n->GetEnt();
        if (!e)
            continue;
        const FlagData& h = e->Header;
        switch (selector) {
        case COUNT_ALL:
            ++count;
            break;
        case COUNT_HIGHLIGHTED:
            count += h.highlight != 0;
            break;
        case COUNT_LIVE_FREE:
            count += h.deleted == 0 && h.consumed == 0;
            break;
        case COUNT_LIVE_CONSUMED:
            count += h.deleted == 0 && h.consumed != 0;
            break;
        default:
            // Any other selector from 0 up is a layer number, and an unknown negative one counts
            // nothing. A consumed value of 2 counts as present on its layer, although
            // COUNT_LIVE_FREE accepts only 0.
            if (selector >= 0)
                count += h.deleted == 0 && (h.consumed == 0 || h.consumed == 2) &&
                         h.layer == selector;
            break;
        }
    }
    return count;
}

bool RatioDiffersFromOne(double& ratio, double a, double b) {
    // Written as a negated comparison so that a NaN is refused as well. The ratio then keeps the
    // caller's value.
    if (!(a > 1e-6))
        return false;
    // With a = 2 and b = 1 the ratio is 0.5. A b of 0 means that a already is the ratio.
    ratio = b > 1e-6 ? b / a : a;
    // The ratio has been stored even when the answer is false, which only says that scaling by it
    // would change nothing noticeable.
    return std::fabs(1.0 - ratio) > 1e-8;
}

int16_t EntData::ScaleLineWeight(double a, double b) {
    double ratio = 1.0;
    // The factor is applied to the current scale, so repeated calls accumulate: a scale of 2 with
    // a = 0.5 and b = 0 becomes 1, and a second call makes it 0.5.
    if (RatioDiffersFromOne(ratio, a, b))
        Header.lineStyle.SetScale(static_cast<float>(Header.lineStyle.GetScale() * ratio));
    return 0;
}

int32_t RescaleDrawingView(int32_t viewId, double oldScale, double newScale) {
    double ratio = 1.0;
    if (!DocEntities() || !(oldScale > 1e-6) || !RatioDiffersFromOne(ratio, oldScale, newScale))
        return 0;
    int32_t count = 0;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || e->Header.drawingViewId != viewId || e->TestFlags(ENT_FLAG_NO_VIEW_SCALE, true))
            continue;
        if (!e->IsDisplayable())
            continue;
        // The ratio is already computed, and the 0 makes RatioDiffersFromOne take it as it is.
        // Going from scale 2 to 1 passes 0.5 and 0.0.
        if (e->ScaleLineWeight(ratio, 0.0)) {
            e->Changed();
            ++count;
        }
    }
    return count;
}

bool IsCurveOrPolygon(EntData* entity) {
    return entity && (entity->GetCategory() == ENT_CATEGORY_CURVE || entity->IsType(QEN_POLYGON));
}

bool IsDrawingScalable(EntData* entity) {
    if (!entity)
        return false;
    if (IsCurveOrPolygon(entity))
        return true;
    const int32_t t = entity->Header.typeCode;
    return t == QEN_TEXT || t == 6 || t == QEN_DRAWINGVIEW || t == QEN_DIMENSION || t == QEN_HATCH;
}

int32_t ReverseLinkedLights(EntData* entity) {
    if (!entity)
        return 0;
    qenList lights;
    // The lights are gathered in a separate list first, so the loop does not walk the links while
    // Reverse runs.
    const int32_t n = LinkMgr::CollectLinked(&lights, entity, LINK_DIR_TO_CHILD, 127);
    int32_t reversed = 0;
    for (int32_t i = 0; i < n; ++i) {
        auto* light = static_cast<EntData*>(lights.GetItem(i));
        if (light && light->IsType(QEN_LIGHT)) {
            light->Reverse();
            ++reversed;
        }
    }
    // One redraw after the last light, and none when nothing was reversed.
    if (reversed)
        entity->Draw(1);
    return reversed;
}

// ---- 2D and bit helpers -------------------------------------------------------------------------

Pt3D Vector2DFromTo(const Pt3D& from, const Pt3D& to) {
    // z is dropped, so the tests built on this look at the projection onto the xy plane.
    return Pt3D(to.x - from.x, to.y - from.y, 0.0);
}

// Positive when v points counterclockwise from u: (1, 0) and (0, 1) give 1. Parallel vectors give
// 0 and answer false.
bool Cross2DPositive(const Pt3D& u, const Pt3D& v) { return u.x * v.y - u.y * v.x > 0.0; }

// An exact comparison without a tolerance; it also holds for opposite vectors and when either one
// is zero.
bool Cross2DZero(const Pt3D& u, const Pt3D& v) { return u.y * v.x == u.x * v.y; }

bool PointInTriangle2D(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& p) {
    const Pt3D ab = Vector2DFromTo(a, b), bc = Vector2DFromTo(b, c), ca = Vector2DFromTo(c, a);
    const Pt3D ap = Vector2DFromTo(a, p), bp = Vector2DFromTo(b, p), cp = Vector2DFromTo(c, p);
    // On an edge or its extension, or a degenerate triangle: a zero cross product.
    if (Cross2DZero(ab, ap) || Cross2DZero(bc, bp) || Cross2DZero(ca, cp))
        return false;
    // Inside, the point lies on the same side of all three edges. For (0,0), (4,0), (0,4) and the
    // point (1,1) the products are 4, 8 and 4; for (5,1) the second is -8, so it is outside. A
    // clockwise triangle turns all the signs round, so the winding does not matter.
    const bool s1 = Cross2DPositive(ab, ap), s2 = Cross2DPositive(bc, bp), s3 = Cross2DPositive(ca, cp);
    return s1 == s2 && s2 == s3;
}

bool TestBits16(uint16_t value, uint16_t bits, bool all) {
    // For value 5 and bits 6 the common part is 4: true for any bit, false for all. With bits 0,
    // all answers true and any answers false.
    return all ? (value & bits) == bits : (value & bits) != 0;
}

bool TestBit16(uint16_t value, int16_t index) {
    // Checked before the shift below, which is undefined for a negative count.
    if (index < 0 || index > 15)
        return false;
    return TestBits16(value, static_cast<uint16_t>(1u << index), true);
}

uint16_t SetBit16(uint16_t word, int16_t index, bool on) {
    if (index < 0 || index > 15)
        return word;
    const auto bit = static_cast<uint16_t>(1u << index);
    // The operators work on int, where ~bit also sets the bits above 15; the cast cuts the result
    // back to 16. Word 5 with bit 1 on gives 7, with bit 0 off 4.
    return on ? static_cast<uint16_t>(word | bit) : static_cast<uint16_t>(word & ~bit);
}

uint16_t ClearBit16(uint16_t word, int16_t index) { return SetBit16(word, index, false); }
