// The CGM picture writer: elements of the binary encoding assembled one at a time and appended
// whole to the picture's buffer, big-endian, with the short and long command forms and fillers.
#include "files/cgm_picture.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr char kMetafileName[] = "cgmw: Korvane, Inc.";
// The position of a name in this list, counted from 1, is the index cdSetTextFont writes, so the
// order is fixed by the callers. kFontCount must stay equal to the number of names, because it is
// the upper bound of that check.
constexpr char kFontList[] =
    "TIMES_ROMAN,TIMES_BOLD,TIMES_ITALIC,TIMES_BOLD_ITALIC,HELVETICA,HELVETICA_BOLD,"
    "HELVETICA_ITALIC,HELVETICA_BOLD_ITALIC,COURIER,COURIER_BOLD,COURIER_ITALIC,"
    "COURIER_BOLD_ITALIC";
constexpr int32_t kFontCount = 12;
// A string's length goes into one byte where 255 announces the long form, so a description cut at
// 250 always fits the short form that WriteHeader uses.
constexpr size_t kMaxDescription = 250;
// A point takes 4 parameter bytes, and 8190 * 4 = 32760 still fits the 15-bit length of a
// long-form command (at most 32767).
constexpr int32_t kMaxPoints = 8190;
// Keeps both the string's own 15-bit length and the element around it in range: 32700 characters
// plus 9 bytes of position, flag and length make 32709.
constexpr int32_t kMaxText = 32700;

std::string gDescription;

// One element being assembled: its parameters, then the command word(s) in front.
class Element {
public:
    Element(int cls, int id) : cls_(cls), id_(id) {}
    void Byte(int v) { params_.push_back(static_cast<uint8_t>(v & 0xFF)); }
    // High byte first; only the low 16 bits survive, so -1 becomes FF FF.
    void Word(int32_t v) {
        Byte(v >> 8);
        Byte(v);
    }
    // A coordinate or integer: the value clamped to the 16-bit range.
    void Int16(int32_t v) { Word(std::clamp<int32_t>(v, -32768, 32767)); }
    // The length is masked to one byte, so this form is for strings under 255 characters; longer
    // ones need LongString.
    void String(const char* s, size_t n) {
        Byte(static_cast<int>(n));
        params_.insert(params_.end(), s, s + n);
    }
    // The byte 255 tells a reader that a 16-bit length follows. The top bit of that word is a
    // continuation flag in the standard, so n has to stay below 32768.
    void LongString(const char* s, size_t n) {
        Byte(255);
        Word(static_cast<int32_t>(n));
        params_.insert(params_.end(), s, s + n);
    }
    // The bytes of the whole element: the short form up to 30 parameter bytes unless the long
    // form is asked for, a filler byte after an odd parameter list, and zeros up to a multiple of
    // 4 when asked.
    std::vector<uint8_t> Bytes(bool longForm, bool fillTo4) const {
        std::vector<uint8_t> out;
        const size_t n = params_.size();
        // The command word holds the class in the top 4 bits, the id in the next 7 and the length
        // in the low 5. A two-point line (class 4, id 1, 8 bytes) gives 0x4000 | 0x20 | 8 =
        // 0x4028.
        const int head = (cls_ << 12) | (id_ << 5);
        if (longForm || n > 30) {
            // A length field of 31 marks the long form, which is why the short form ends at 30.
            // The real length follows in 15 bits, with the top bit clear to say that no further
            // partition comes.
            out.push_back(static_cast<uint8_t>((head | 31) >> 8));
            out.push_back(static_cast<uint8_t>((head | 31) & 0xFF));
            out.push_back(static_cast<uint8_t>((n >> 8) & 0x7F));
            out.push_back(static_cast<uint8_t>(n & 0xFF));
        } else {
            out.push_back(static_cast<uint8_t>((head | static_cast<int>(n)) >> 8));
            out.push_back(static_cast<uint8_t>((head | static_cast<int>(n)) & 0xFF));
        }
        out.insert(out.end(), params_.begin(), params_.end());
        // Commands start on even offsets. The filler is not counted in the length, since a reader
        // skips it by itself.
        if (n % 2)
            out.push_back(0);
        // The size is even by now, so zeros are added in pairs, and each pair reads as a no-op
        // command. The size is that of this element alone, not its offset in the buffer.
        while (fillTo4 && out.size() % 4)
            out.push_back(0);
        return out;
    }

private:
    int cls_, id_;
    std::vector<uint8_t> params_;
};

// Appends whole elements or nothing.
bool Append(CgmPicture* p, const std::vector<uint8_t>& bytes) {
    try {
        p->buffer.insert(p->buffer.end(), bytes.begin(), bytes.end());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool Append(CgmPicture* p, const Element& e, bool longForm = false, bool fillTo4 = false) {
    // Building the bytes allocates as well, so it needs its own guard besides the one around the
    // insertion.
    try {
        return Append(p, e.Bytes(longForm, fillTo4));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// These are the values a reader assumes when a picture begins. The setters write nothing for a
// value equal to the current one, so a value here that differs from the reader's default would
// leave an attribute silently wrong. The height of -1 matches no real height, so the first one set
// is always written.
void ResetAttributes(CgmPicture* p) {
    p->lineColour = 1;
    p->interiorStyle = 0;
    p->fillColour = 1;
    p->edgeType = 1;
    p->edgeWidth = 1;
    p->edgeColour = 1;
    p->edgeVisibility = 0;
    p->textFont = 1;
    p->textColour = 1;
    p->charHeight = -1;
}

bool WriteHeader(CgmPicture* p) {
    if (p->state != 0)
        return false;
    // The header is collected here and appended in one go, so a failure cannot leave half of it in
    // the buffer.
    std::vector<uint8_t> all;
    auto add = [&](const Element& e, bool longForm, bool fillTo4) {
        const std::vector<uint8_t> b = e.Bytes(longForm, fillTo4);
        all.insert(all.end(), b.begin(), b.end());
    };
    Element begin(0, 1);
    begin.String(kMetafileName, sizeof kMetafileName - 1);
    add(begin, false, true);
    Element version(1, 1);
    version.Word(1);
    add(version, false, false);
    Element description(1, 2);
    description.String(p->description.data(), p->description.size());
    add(description, true, true);
    // The two precisions of 8 bits are what allow colour components and colour indices to be
    // written with Byte everywhere else; changing one means changing those calls too.
    Element colourPrecision(1, 7);
    colourPrecision.Word(8);
    add(colourPrecision, false, false);
    Element indexPrecision(1, 8);
    indexPrecision.Word(8);
    add(indexPrecision, false, false);
    Element maxIndex(1, 9);
    maxIndex.Byte(255);
    add(maxIndex, false, false);
    Element elementList(1, 11);
    elementList.Word(1);
    elementList.Word(-1);
    elementList.Word(1);
    add(elementList, false, false);
    Element fonts(1, 13);
    const std::string list = p->fontList;
    // Each name becomes a counted string of its own: "TIMES_ROMAN" is written as the byte 11 and
    // its 11 characters, and the search goes on at 12. The last name ends at list.size(), which
    // moves at one past it and ends the loop.
    for (size_t at = 0; at <= list.size();) {
        size_t comma = list.find(',', at);
        if (comma == std::string::npos)
            comma = list.size();
        fonts.String(list.data() + at, comma - at);
        at = comma + 1;
    }
    add(fonts, true, true);
    return Append(p, all);
}

bool BeginPicture(CgmPicture* p) {
    // A picture may follow the header or an ended picture, but not an open one.
    if (p->state != 0 && p->state != 2)
        return false;
    const std::string name = "picture " + std::to_string(p->pictureCount + 1);
    std::vector<uint8_t> all;
    auto add = [&](const Element& e, bool fillTo4) {
        const std::vector<uint8_t> b = e.Bytes(false, fillTo4);
        all.insert(all.end(), b.begin(), b.end());
    };
    Element begin(0, 3);
    begin.String(name.data(), name.size());
    add(begin, true);
    Element selection(2, 2);
    selection.Word(0);
    add(selection, false);
    // The extent is given by two opposite corners, (0, 0) and (width, height). Inside accepts
    // points only below the second corner.
    Element extent(2, 6);
    extent.Int16(0);
    extent.Int16(0);
    extent.Int16(p->vdcWidth);
    extent.Int16(p->vdcHeight);
    add(extent, false);
    add(Element(0, 4), false);
    if (!Append(p, all))
        return false;
    // Count, attributes, colours and state change only after the append has succeeded, so a failed
    // opening leaves the picture as it was.
    ++p->pictureCount;
    ResetAttributes(p);
    for (CgmPicture::Colour& c : p->colours)
        c.free = true;
    p->state = 1;
    return true;
}

bool Inside(const CgmPicture* p, int32_t x, int32_t y) {
    // Half-open on both axes: in a picture 100 wide, x = 99 is accepted and x = 100 refused.
    return x >= 0 && x < p->vdcWidth && y >= 0 && y < p->vdcHeight;
}

bool ValidColour(const CgmPicture* p, int32_t index) {
    return index >= 0 && index < p->coloursUsed;
}

// The shared rule of the colour-index attributes.
int16_t SetIndexAttribute(CgmPicture* p, int32_t* current, int id, int32_t index) {
    if (!p)
        return 0;
    // Tested before the range, so index 1, the initial value, succeeds on a new picture even while
    // its colour table is empty.
    if (index == -1 || index == *current)
        return 1;
    if (!ValidColour(p, index))
        return 0;
    Element e(5, id);
    e.Byte(index);
    // The remembered value changes only once the element is in the buffer; otherwise a repeated
    // call would be taken for a no-op and the colour never written.
    if (!Append(p, e))
        return 0;
    *current = index;
    return 1;
}

int16_t Points(CgmPicture* p, int id, const CgmPoint* points, int32_t n, int32_t least) {
    // Only the count is checked here. Points outside the picture are accepted, and Int16 clamps
    // them to the 16-bit range.
    if (!p || !points || n < least || n > kMaxPoints)
        return 0;
    Element e(4, id);
    for (int32_t i = 0; i < n; ++i) {
        e.Int16(points[i].x);
        e.Int16(points[i].y);
    }
    // Seven points take 28 bytes and fit the short form; eight take 32 and need the long one.
    return Append(p, e, n > 7) ? 1 : 0;
}

} // namespace

// Shared by all pictures but copied on creation, so a later call does not alter a picture that
// already exists.
void CgmPicture_SetDescription(const std::string& text) { gDescription = text; }

CgmPicture* CgmPicture_Create(int32_t vdcWidth, int32_t vdcHeight) {
    if (vdcWidth < 1 || vdcHeight < 1 || vdcWidth > kCgmMaxVdc || vdcHeight > kCgmMaxVdc)
        return nullptr;
    CgmPicture* p = new (std::nothrow) CgmPicture;
    if (!p)
        return nullptr;
    try {
        p->buffer.reserve(4096);
        p->description = gDescription.substr(0, kMaxDescription);
        p->fontList = kFontList;
    } catch (const std::bad_alloc&) {
        delete p;
        return nullptr;
    }
    p->fontCount = kFontCount;
    p->vdcWidth = vdcWidth;
    p->vdcHeight = vdcHeight;
    ResetAttributes(p);
    // The header must come first, and both steps rely on the state still being 0. The caller
    // receives a picture that is already open for primitives, or null with nothing left allocated.
    if (!WriteHeader(p) || !BeginPicture(p)) {
        delete p;
        return nullptr;
    }
    return p;
}

int16_t CgmPicture_WriteFile(CgmPicture* p, std::FILE* file) {
    if (!p || !file)
        return 0;
    p->file = file;
    // The two tests run in sequence, so an open picture goes from 1 through 2 to 3 in one call.
    // The state advances after each append, so a repeated call adds no second end element and
    // writes the same bytes again.
    if (p->state == 1) {
        if (!Append(p, Element(0, 5)))
            return 0;
        p->state = 2;
    }
    if (p->state == 2) {
        if (!Append(p, Element(0, 2)))
            return 0;
        p->state = 3;  // the metafile is closed
    }
    const size_t n = p->buffer.size();
    // The stream is neither flushed nor closed here; that stays with the caller, as does any error
    // that shows up only then.
    return std::fwrite(p->buffer.data(), 1, n, file) == n ? 1 : 0;
}

void CgmPicture_Destroy(CgmPicture* p) { delete p; }

int32_t cdImageColorAllocate(CgmPicture* p, int32_t r, int32_t g, int32_t b) {
    if (!p)
        return -1;
    int32_t index = -1;
    // A freed entry below coloursUsed is reused before the table grows, so the lowest free index
    // wins.
    for (int32_t i = 0; i < p->coloursUsed; ++i)
        if (p->colours[i].free) {
            index = i;
            break;
        }
    const bool raise = index < 0;
    if (raise) {
        if (p->coloursUsed >= 256)
            return -1;
        index = p->coloursUsed;
    }
    Element e(5, 34);
    e.Byte(index);
    e.Byte(r);
    e.Byte(g);
    e.Byte(b);
    // The entry is taken even when its table element cannot be written.
    if (raise)
        ++p->coloursUsed;
    CgmPicture::Colour& c = p->colours[index];
    c.r = static_cast<uint8_t>(r);
    c.g = static_cast<uint8_t>(g);
    c.b = static_cast<uint8_t>(b);
    c.free = false;
    // Four parameter bytes and the command word make 6 bytes, filled up to 8.
    if (!Append(p, e, false, true))
        return -1;
    return index;
}

int32_t CgmPicture_FindColor(const CgmPicture* p, int32_t r, int32_t g, int32_t b) {
    if (!p)
        return -1;
    for (int32_t i = 0; i < p->coloursUsed; ++i) {
        const CgmPicture::Colour& c = p->colours[i];
        if (!c.free && c.r == r && c.g == g && c.b == b)
            return i;
    }
    return -1;
}

int16_t cdSetLineColor(CgmPicture* p, int32_t index) {
    return p ? SetIndexAttribute(p, &p->lineColour, 4, index) : 0;
}

int16_t cdSetFillColor(CgmPicture* p, int32_t index) {
    return p ? SetIndexAttribute(p, &p->fillColour, 23, index) : 0;
}

int16_t cdSetTextColor(CgmPicture* p, int32_t index) {
    return p ? SetIndexAttribute(p, &p->textColour, 14, index) : 0;
}

int16_t CgmPicture_SetInteriorStyle(CgmPicture* p, int32_t style) {
    if (!p)
        return 0;
    if (style == -1 || style == p->interiorStyle)
        return 1;
    // Style 2 is refused, although it lies between accepted values.
    if (style != 0 && style != 1 && style != 3 && style != 4)
        return 0;
    Element e(5, 22);
    e.Word(style);
    if (!Append(p, e))
        return 0;
    p->interiorStyle = style;
    return 1;
}

int16_t cdSetShapeEdgeAttrib(CgmPicture* p, int32_t type, int32_t width, int32_t colour,
                             int32_t visibility) {
    if (!p)
        return 0;
    // An attribute is written only if it is neither -1 nor already current. When none of the four
    // qualifies, the list below stays empty and the call still succeeds.
    const bool setType = type != -1 && type != p->edgeType;
    const bool setWidth = width != -1 && width != p->edgeWidth;
    const bool setColour = colour != -1 && colour != p->edgeColour;
    const bool setVisibility = visibility != -1 && visibility != p->edgeVisibility;
    // All four are checked first, so that a refusal writes none of them.
    if ((setType && (type < 1 || type > 5)) || (setColour && !ValidColour(p, colour)))
        return 0;
    std::vector<uint8_t> all;
    auto add = [&](const Element& e) {
        const std::vector<uint8_t> b = e.Bytes(false, false);
        all.insert(all.end(), b.begin(), b.end());
    };
    if (setType) {
        Element e(5, 27);
        e.Word(type);
        add(e);
    }
    if (setWidth) {
        Element e(5, 28);
        // The width is a fixed-point real: a 16-bit whole part followed by a 16-bit fraction, here
        // zero. A width of 3 is written 00 03 00 00.
        e.Int16(width);
        e.Word(0);
        add(e);
    }
    if (setColour) {
        Element e(5, 29);
        e.Byte(colour);
        add(e);
    }
    if (setVisibility) {
        Element e(5, 30);
        e.Word(visibility);
        add(e);
    }
    // All the elements go in with one append and the remembered values follow, so buffer and state
    // cannot disagree after a failure.
    if (!Append(p, all))
        return 0;
    if (setType)
        p->edgeType = type;
    if (setWidth)
        p->edgeWidth = width;
    if (setColour)
        p->edgeColour = colour;
    if (setVisibility)
        p->edgeVisibility = visibility;
    return 1;
}

int16_t cdSetTextFont(CgmPicture* p, int32_t index) {
    if (!p)
        return 0;
    if (index == -1 || index == p->textFont)
        return 1;
    // Font indices count from 1, unlike colour indices, which start at 0.
    if (index < 1 || index > p->fontCount)
        return 0;
    Element e(5, 10);
    e.Word(index);
    if (!Append(p, e))
        return 0;
    p->textFont = index;
    return 1;
}

int16_t cdSetTextHeight(CgmPicture* p, int32_t height) {
    if (!p)
        return 0;
    if (height == -1 || height == p->charHeight)
        return 1;
    Element e(5, 15);
    e.Int16(height);
    if (!Append(p, e))
        return 0;
    p->charHeight = height;
    return 1;
}

int16_t cdLine(CgmPicture* p, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (!p || !Inside(p, x1, y1) || !Inside(p, x2, y2))
        return 0;
    // A line is a polyline of two points. The check on both ends is made here because Points has
    // none.
    const CgmPoint points[2] = {{x1, y1, 0}, {x2, y2, 0}};
    return Points(p, 1, points, 2, 2);
}

int16_t cdPolyLine(CgmPicture* p, const CgmPoint* points, int32_t n) {
    return Points(p, 1, points, n, 2);
}

int16_t cdPolygon(CgmPicture* p, const CgmPoint* points, int32_t n) {
    return Points(p, 7, points, n, 3);
}

int16_t cdCircle(CgmPicture* p, int32_t cx, int32_t cy, int32_t r) {
    // Only the centre has to lie in the picture; the circle itself may reach beyond the edge.
    if (!p || !Inside(p, cx, cy))
        return 0;
    Element e(4, 12);
    e.Int16(cx);
    e.Int16(cy);
    e.Int16(r);
    return Append(p, e) ? 1 : 0;
}

int16_t cdArc3Pt(CgmPicture* p, int32_t sx, int32_t sy, int32_t ix, int32_t iy, int32_t ex,
                 int32_t ey) {
    if (!p || !Inside(p, sx, sy) || !Inside(p, ix, iy) || !Inside(p, ex, ey))
        return 0;
    Element e(4, 13);
    // Start, a point in between, end: the order of the parameters is the direction in which the
    // arc is described.
    for (int32_t v : {sx, sy, ix, iy, ex, ey})
        e.Int16(v);
    return Append(p, e) ? 1 : 0;
}

int16_t cdEllipse(CgmPicture* p, int32_t cx, int32_t cy, int32_t d1x, int32_t d1y, int32_t d2x,
                  int32_t d2y) {
    // The centre and both diameter end points must be inside, so an ellipse with one of these
    // points off the picture is refused, not clipped.
    if (!p || !Inside(p, cx, cy) || !Inside(p, d1x, d1y) || !Inside(p, d2x, d2y))
        return 0;
    Element e(4, 17);
    for (int32_t v : {cx, cy, d1x, d1y, d2x, d2y})
        e.Int16(v);
    return Append(p, e) ? 1 : 0;
}

int16_t cdText(CgmPicture* p, int32_t x, int32_t y, const char* text) {
    if (!p || !text || !Inside(p, x, y))
        return 0;
    const size_t n = std::strlen(text);
    if (n > static_cast<size_t>(kMaxText))
        return 0;
    Element e(4, 4);
    e.Int16(x);
    e.Int16(y);
    // The final flag: 1 says the string is complete and no appended text follows.
    e.Word(1);
    e.LongString(text, n);
    // Always the long form, even for short texts. "AB" has 4 + 2 + 3 + 2 = 11 parameter bytes;
    // with the 4-byte head and one filler that makes 16, already a multiple of 4.
    return Append(p, e, true, true) ? 1 : 0;
}
