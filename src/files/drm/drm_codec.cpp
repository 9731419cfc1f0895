// The value codec of the older Dorrin 3D file: byte forms of integers, reals and texts, the
// letters of DrmRecord and the framing of records into nested levels and continuation chunks.
#include "files/drm/drm_codec.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "math/pt3d.h"

namespace {

// Each entry is the upper 32 bits of a double whose lower half is zero, and its index is the whole
// one-byte form: 1.0 is 0x3FF00000 and is stored as the byte 0x01. The order is therefore part of
// the file format. The second half repeats the first with the sign bit set where the value is in
// use.
constexpr uint32_t kRealConstants[16] = {
    0x00000000, 0x3FF00000, 0x40000000, 0x00000000, 0x00000000, 0x3FD00000, 0x3FE00000, 0x3FE80000,
    0x80000000, 0xBFF00000, 0xC0000000, 0x00000000, 0x00000000, 0xBFD00000, 0xBFE00000, 0xBFE80000,
};

// A character's position here plus one is the code written after the 0xFF escape byte, so
// reordering the entries would change how existing files read.
constexpr uint8_t kEscapeChars[5] = {0xFF, 0xB0, 0xB1, 0xD8, 0xAD};
// Upper bound for the count in ReadAllocated, tested before a buffer of that size is made; a
// larger or negative count gives a null text.
constexpr int32_t kMaxTextLength = 0x1000000;

// Gives the escape code 1 to 5 of a character, or 0 when it is written as it is. The early test is
// a shortcut for plain text and holds because each entry of kEscapeChars lies above 0x7F.
int32_t EscapeIndex(uint8_t c) {
    if (c < 0x7F)
        return 0;
    for (int32_t i = 0; i < 5; ++i)
        if (kEscapeChars[i] == c)
            return i + 1;
    return 0;
}

uint8_t Unescape(uint8_t k) {
    if (k >= 1 && k <= 5)
        return kEscapeChars[k - 1];
    if (k >= 1 && k <= 25)
        return static_cast<uint8_t>(65 + k);
    return 0xA5;
}

// Copying the bytes is the defined way to see a double's bits; reading it through a cast pointer
// would break the aliasing rules.
uint64_t BitsOf(double v) {
    uint64_t b = 0;
    std::memcpy(&b, &v, 8);
    return b;
}

double DoubleOf(uint64_t b) {
    double v = 0;
    std::memcpy(&v, &b, 8);
    return v;
}

bool Reading(const DrmFile* f) { return f->mode == 'r'; }

// Counts the bytes DrmPutCompactInt would write, without writing them, so the ranges and the loop
// in both must stay alike. For 100 one shift leaves 0, giving 2 bytes; for 5000 the first shift
// leaves 19, which is above 15, so a second is needed and the answer is 3.
int32_t CompactIntSize(int32_t value) {
    if (value >= -64 && value <= 63)
        return 1;
    int32_t n = 0;
    do {
        ++n;
        value >>= 8;
    } while (!(value >= -16 && value <= 15));
    return n + 1;
}

void EnsureLevels(DrmFile* f) {
    if (f->levels.empty())
        f->levels.resize(4);
}

// Appends to the current level (depth 1 and more) without cutting.
void AppendToLevel(DrmFile* f, const uint8_t* data, int32_t length) {
    auto& b = f->levels[f->depth].bytes;
    b.insert(b.end(), data, data + length);
}

// A failed write is not reported here and its bytes are still counted; RunRecord finds the failure
// through ferror on the stream.
void StreamWrite(DrmFile* f, const uint8_t* data, int32_t length) {
    if (f->stream && length > 0) {
        std::fwrite(data, 1, static_cast<size_t>(length), f->stream);
        f->fileBytes += static_cast<uint32_t>(length);
    }
}

// n counts bytes in the file, not characters, so an escaped character uses up two of it.
// Characters beyond the capacity are still read and dropped, which leaves the file position after
// the text.
void ReadText(DrmFile* f, int32_t n, uint8_t* out, int32_t capacity, int32_t* stored,
              bool keepTrailingEscape) {
    int32_t used = 0;
    *stored = 0;
    while (used < n && !f->ended) {
        uint8_t c = DrmGetByte(f);
        ++used;
        // With keepTrailingEscape, a 0xFF as the last counted byte is taken as a character, since
        // its partner would lie outside the text. Without it the partner is read even then.
        if (c == 0xFF && !(keepTrailingEscape && used >= n)) {
            c = Unescape(DrmGetByte(f));
            ++used;
        }
        if (*stored < capacity)
            out[(*stored)++] = c;
    }
}

// Writes Latin-1 characters, each escaped one as its pair; the count of bytes written.
int32_t WriteText(DrmFile* f, const uint8_t* text, int32_t length) {
    int32_t written = 0;
    for (int32_t i = 0; i < length; ++i) {
        const int32_t e = EscapeIndex(text[i]);
        if (e) {
            DrmPutByte(f, 0xFF);
            DrmPutByte(f, static_cast<uint8_t>(e));
            written += 2;
        } else {
            DrmPutByte(f, text[i]);
            ++written;
        }
    }
    return written;
}

// The number of extra bytes WriteText will add. The count in front of a text is written first and
// must cover the escape bytes, so it is needed before any character goes out.
int32_t EscapedCount(const uint8_t* text, int32_t length) {
    int32_t n = 0;
    for (int32_t i = 0; i < length; ++i)
        n += EscapeIndex(text[i]) ? 1 : 0;
    return n;
}

}  // namespace

// ---- bytes ----

uint8_t DrmGetByte(DrmFile* f) {
    // Past the end this answers 0xFF, which is also a valid byte, so callers must look at ended or
    // cut to tell the two apart.
    if (!f || !f->stream || f->ended) {
        if (f)
            f->ended = true;
        return 0xFF;
    }
    if (f->recordEnd >= 0) {
        // Within a record nothing beyond its end is read: what follows is the next record's.
        if (f->cut)
            return 0xFF;
        // The position is asked from the stream just once and then counted along in readAt, which
        // avoids an ftell for every byte. A negative readAt means that it is not known.
        if (f->readAt < 0)
            f->readAt = std::ftell(f->stream);
        // Reaching the record's end sets cut and leaves ended alone, so the file can still be read
        // on at the next record.
        if (f->readAt < 0 || f->readAt >= f->recordEnd) {
            f->cut = true;
            return 0xFF;
        }
    }
    const int c = std::fgetc(f->stream);
    if (c == EOF) {
        f->ended = true;
        f->readAt = -1;
        return 0xFF;
    }
    if (f->readAt >= 0)
        ++f->readAt;
    return static_cast<uint8_t>(c);
}

void DrmPutByte(DrmFile* f, uint8_t byte) {
    DrmPutBytes(f, &byte, 1);
}

void DrmPutBytes(DrmFile* f, const uint8_t* data, int32_t length) {
    // The levels are first made by DrmBeginRecord; at depth 0 they are not touched, because the
    // bytes go straight to the stream.
    if (!f || !f->output || length <= 0)
        return;
    // Bytes are counted when they first enter a level. While DrmEndRecord passes a finished body
    // up to its parent, cutDepth is raised, so the same bytes are not counted again at each level.
    if (f->cutDepth == 0)
        f->encoded += static_cast<uint32_t>(length);
    if (f->depth == 0) {
        StreamWrite(f, data, length);
        return;
    }
    auto* level = &f->levels[f->depth];
    const auto held = static_cast<int32_t>(level->bytes.size());
    // A level may be filled exactly; it is cut when the new bytes would go over the limit. Cutting
    // empties the level but keeps the record open at the same depth.
    if (held + length > kDrmLevelBytes) {
        // The record so far becomes a chunk; what exceeds a level goes out in full chunks.
        ++f->cutDepth;
        if (held > 0)
            DrmEndRecord(f, 0);
        // The level is empty here, so the inner call with exactly one level's worth appends
        // without cutting again. With data for two and a half levels, two full chunks go out and
        // the remaining half is appended below.
        while (length > kDrmLevelBytes) {
            DrmPutBytes(f, data, kDrmLevelBytes);
            DrmEndRecord(f, 0);
            data += kDrmLevelBytes;
            length -= kDrmLevelBytes;
        }
        --f->cutDepth;
    }
    AppendToLevel(f, data, length);
}

// ---- compact integers ----

int32_t DrmGetCompactInt(DrmFile* f) {
    // The lead byte is taken as signed: with an upper nibble of 0 to 3 or 0xC to 0xF it is itself
    // the value, -64 to 63. The other nibbles tell how many bytes follow.
    const auto lead = static_cast<int8_t>(DrmGetByte(f));
    const int32_t nibble = (static_cast<uint8_t>(lead) >> 4) & 0xF;
    int64_t value = lead;
    int32_t tail = 0;
    // The exclusive or removes the byte count from the lead and restores its sign bits. Lead 0x40
    // becomes 0 and lead 0xBF becomes -1, so 0x40 0x64 reads as 100 and 0xBF 0x9C as -256 + 156 =
    // -100.
    switch (nibble) {
    case 0x4: case 0xB: value ^= 0x40; tail = 1; break;
    case 0x5: case 0xA: value ^= 0x50; tail = 2; break;
    case 0x6: case 0x9: value ^= 0x60; tail = 3; break;
    case 0x7: case 0x8: value ^= 0x70; tail = 4; break;
    default: break;
    }
    // The sum is kept in 64 bits because a lead with four tail bytes passes through more than 32;
    // multiplying also carries a negative lead correctly.
    for (int32_t i = 0; i < tail; ++i)
        value = value * 256 + DrmGetByte(f);
    return static_cast<int32_t>(value);
}

void DrmPutCompactInt(DrmFile* f, int32_t value) {
    if (value >= -64 && value <= 63) {
        DrmPutByte(f, static_cast<uint8_t>(value & 0xFF));
        return;
    }
    uint8_t tail[4];
    int32_t n = 0;
    int32_t rest = value;
    // Takes low bytes off until the rest fits the lead byte beside the count. Four rounds are
    // enough for any 32-bit value, since the shift then leaves 0 or -1, so tail cannot overflow.
    do {
        tail[n++] = static_cast<uint8_t>(rest & 0xFF);
        rest >>= 8;
    } while (!(rest >= -16 && rest <= 15));
    uint8_t out[5];
    // One tail byte marks the lead with 0x40, four with 0x70. For a negative rest the same
    // exclusive or gives upper nibbles 0xB down to 0x8, which is how the reader knows the sign.
    out[0] = static_cast<uint8_t>((rest ^ (0x40 + 0x10 * (n - 1))) & 0xFF);
    // The tail was gathered lowest byte first; the file holds the highest first.
    for (int32_t i = 0; i < n; ++i)
        out[1 + i] = tail[n - 1 - i];
    DrmPutBytes(f, out, n + 1);
}

// ---- compact reals ----

double DrmGetCompactDouble(DrmFile* f) {
    const uint8_t lead = DrmGetByte(f);
    // The upper nibble picks the form: 0 a constant, 1 or 9 two bytes, 8 all eight bytes of the
    // double, and otherwise its low three bits give the number of bytes that follow.
    const int32_t nibble = lead >> 4;
    if (nibble == 0x0)
        return DoubleOf(static_cast<uint64_t>(kRealConstants[lead & 0xF]) << 32);
    if (nibble == 0x1 || nibble == 0x9) {
        const uint32_t sign = lead & 0x80;
        // 1016 is the double bias 1023 less 7, so the lower nibble covers the exponents -7 to 8.
        // For 3.0 the bytes are 0x18 0x80: 8 + 1016 = 1024, and the mantissa byte completes the
        // upper word 0x40080000.
        const uint32_t exponent = (lead & 0xFu) + 1016;
        const uint32_t mantissa = DrmGetByte(f);
        const uint32_t hi = (sign << 24) | (exponent << 20) | (mantissa << 12);
        return DoubleOf(static_cast<uint64_t>(hi) << 32);
    }
    uint8_t bytes[8] = {};
    if (nibble == 0x8) {
        for (auto& b : bytes)
            b = DrmGetByte(f);
    } else {
        // What stays in the lead is the sign and the upper four bits of an 8-bit exponent.
        // Mantissa bytes that were left out remain zero from the initialisation.
        bytes[0] = lead & 0x8F;
        const int32_t n = (lead >> 4) & 7;
        for (int32_t i = 0; i < n; ++i)
            bytes[1 + i] = DrmGetByte(f);
        // Changes the exponent bias from 127 to 1023: the difference 896, shifted past the four
        // mantissa bits, is 0x3800. The leading bytes 0x08 0x8F become 0x408F.
        const uint32_t top = ((static_cast<uint32_t>(bytes[0]) << 8) | bytes[1]) + 0x3800;
        bytes[0] = static_cast<uint8_t>(top >> 8);
        bytes[1] = static_cast<uint8_t>(top);
    }
    uint64_t b = 0;
    for (const uint8_t v : bytes)
        b = (b << 8) | v;
    return DoubleOf(b);
}

void DrmPutCompactDouble(DrmFile* f, double value) {
    const uint64_t bits = BitsOf(value);
    const auto hi = static_cast<uint32_t>(bits >> 32);
    const auto lo = static_cast<uint32_t>(bits);
    // Tries the forms from the shortest up. The match is on bits, not on value, so a negative zero
    // keeps its sign. A value with mantissa bits, such as 0.75, does not enter here and takes the
    // two-byte form.
    if (lo == 0 && (hi & 0xFFFFF) == 0) {
        for (uint8_t i = 0; i < 16; ++i)
            if (kRealConstants[i] == hi) {
                DrmPutByte(f, i);
                return;
            }
    }
    const int32_t e = static_cast<int32_t>((hi >> 20) & 0x7FF) - 1023;
    const uint8_t sign = (hi & 0x80000000u) ? 0x80 : 0x00;
    // Exponents that do not fit the 8-bit form go out as the untouched eight bytes after 0x80.
    // Infinities, NaNs and denormals have exponents of 1024 or -1023 and so take this way too.
    if (e <= -127 || e >= 127) {
        uint8_t out[9];
        out[0] = 0x80;
        for (int32_t i = 0; i < 8; ++i)
            out[1 + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
        DrmPutBytes(f, out, 9);
        return;
    }
    // The two-byte form holds just the top eight mantissa bits, so all lower ones must be zero.
    // 100.5 has the upper word 0x40592000 and exponent 6, and becomes 0x1D 0x92.
    if ((hi & 0xFFF) == 0 && lo == 0 && e >= -7 && e <= 8) {
        const uint8_t out[2] = {static_cast<uint8_t>(sign | 0x10 | (e + 7)),
                                static_cast<uint8_t>((hi >> 12) & 0xFF)};
        DrmPutBytes(f, out, 2);
        return;
    }
    const int32_t exp = e + 127;
    // Counts the trailing zero bytes that can be left out. It stops at 5 so that at least one
    // mantissa byte follows: the lead's count is then 2 to 7 and cannot be mistaken for the
    // constant, two-byte or eight-byte forms.
    int32_t zeros = 5;
    if (lo & 0xFF) zeros = 0;
    else if (lo & 0xFFFF) zeros = 1;
    else if (lo & 0xFFFFFF) zeros = 2;
    else if (lo) zeros = 3;
    else if (hi & 0xFF) zeros = 4;
    const int32_t k = 6 - zeros;
    const uint8_t mantissa[6] = {static_cast<uint8_t>(hi >> 8), static_cast<uint8_t>(hi),
                                 static_cast<uint8_t>(lo >> 24), static_cast<uint8_t>(lo >> 16),
                                 static_cast<uint8_t>(lo >> 8), static_cast<uint8_t>(lo)};
    uint8_t out[8];
    // The count in the lead is k + 1 because the next byte, with the rest of the exponent and four
    // mantissa bits, is included. 1000.0 has k = 1 and exponent 136, and becomes 0x28 0x8F 0x40.
    out[0] = static_cast<uint8_t>(sign | ((k + 1) << 4) | (exp >> 4));
    out[1] = static_cast<uint8_t>(((exp & 0xF) << 4) | ((hi >> 16) & 0xF));
    for (int32_t i = 0; i < k; ++i)
        out[2 + i] = mantissa[i];
    DrmPutBytes(f, out, k + 2);
}

double DrmLegacyToDouble(const uint8_t bytes[8]) {
    const uint32_t t = (static_cast<uint32_t>(bytes[0]) << 8) | bytes[1];
    // The mantissa comes from the last four bytes; bytes 2 and 3 take no part in the result.
    const uint32_t m = (static_cast<uint32_t>(bytes[4]) << 24) | (static_cast<uint32_t>(bytes[5]) << 16) |
                       (static_cast<uint32_t>(bytes[6]) << 8) | bytes[7];
    if ((t & 0x3FFF) <= 0x3C00)
        return 0.0;
    const uint32_t hi = ((t - 0x3C00) << 20) | (m >> 12);
    // The 32 mantissa bits straddle both words: the upper 20 went into hi and the lower 12 go to
    // the top of lo.
    const uint32_t lo = m << 20;
    return DoubleOf((static_cast<uint64_t>(hi) << 32) | lo);
}

// ---- texts ----

std::string DrmLatin1ToUtf8(const char* text, size_t length) {
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // A character from 0x80 up becomes two bytes: 0xE9 gives 0xC3 0xA9. The result can
            // thus be up to twice as long as the input.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string DrmUtf8ToLatin1(const char* text) {
    std::string out;
    if (!text)
        return out;
    const auto* s = reinterpret_cast<const uint8_t*>(text);
    while (*s) {
        const uint8_t c = *s;
        // Any code above 0xFF comes out as a question mark, so 0x100 serves as the mark for a
        // sequence that cannot be decoded.
        uint32_t code = '?';
        int32_t extra = 0;
        if (c < 0x80) { code = c; }
        else if ((c & 0xE0) == 0xC0) { code = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { code = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { code = c & 0x07; extra = 3; }
        else { code = 0x100; }   // a stray continuation byte
        ++s;
        for (int32_t i = 0; i < extra; ++i) {
            // The byte that breaks a sequence is not consumed and starts the next character. This
            // also stops at the terminating zero, so a text cut off inside a sequence is not read
            // past its end.
            if ((*s & 0xC0) != 0x80) { code = 0x100; break; }
            code = (code << 6) | (*s & 0x3F);
            ++s;
        }
        out += code <= 0xFF ? static_cast<char>(code) : '?';
    }
    return out;
}

void DrmFreeText(char** text) {
    if (text && *text) {
        std::free(*text);
        *text = nullptr;
    }
}

// ---- framing ----

void DrmBeginRecord(DrmFile* f, int32_t classPos) {
    // contIndex is deliberately untouched in this function: when DrmEndRecord reopens a level
    // after a cut, the next chunk must still know its entry in lengths.
    EnsureLevels(f);
    ++f->depth;
    if (f->depth >= static_cast<int32_t>(f->levels.size()))
        f->levels.resize(static_cast<size_t>(f->depth) + 4);
    // The reference is taken after the resize, which may move the levels.
    auto& level = f->levels[f->depth];
    level.bytes.clear();
    level.classPos = classPos;
}

int32_t DrmEndRecord(DrmFile* f, int32_t final) {
    // With final nonzero the record is closed; with 0 its bytes so far are passed on as a chunk
    // and the same record stays open for more.
    if (!f || f->depth <= 0)
        return 0;
    const int32_t ended = f->depth;
    // The ended level's bytes are moved aside, so that writing into the parent (which may cut
    // the parent into chunks of its own) never touches them.
    std::vector<uint8_t> body;
    body.swap(f->levels[ended].bytes);
    const int32_t classPos = f->levels[ended].classPos;
    int32_t contIndex = f->levels[ended].contIndex;
    --f->depth;
    const auto bodyLength = static_cast<int32_t>(body.size());
    // A counter rather than a flag, because writing into the parent may cut the parent and come
    // back here one level up.
    ++f->cutDepth;
    int32_t headerBytes = 0;
    // The header is written once, in front of the first chunk or of an uncut body. Later chunks of
    // the same record follow as bare bytes.
    if (contIndex == 0) {
        int32_t length = bodyLength;
        // At the first cut the full length is not yet known, so the header carries the index of an
        // entry in lengths, marked with kDrmContinuation, and the entry grows with every chunk.
        if (!final) {
            // Since entry 0 is reserved, a contIndex of 0 can mean that the record has not been
            // cut.
            if (f->lengths.empty()) {
                f->lengths.push_back(0);   // entry 0 stays unused
                if (f->version < 2)
                    f->version = 2;
            }
            contIndex = static_cast<int32_t>(f->lengths.size());
            f->lengths.push_back(0);
            f->levels[ended].contIndex = contIndex;
            length = kDrmContinuation | contIndex;
        }
        int32_t pos = classPos;
        // The depth is already lowered, so the header lands in the parent level, or in the stream
        // at depth 0.
        DrmRecord(f, "il", &pos, &length);
        // The header's size is worked out from the values, as encoded stands still while cutDepth
        // is raised.
        headerBytes = CompactIntSize(pos) + CompactIntSize(length);
    }
    // Runs for the last chunk as well, so the entry ends up as the whole body's length. Chunks of
    // 300 and 50 bytes leave 350.
    if (contIndex)
        f->lengths[static_cast<size_t>(contIndex)] += static_cast<uint32_t>(bodyLength);
    for (int32_t at = 0; at < bodyLength; at += 4096)
        DrmPutBytes(f, body.data() + at, std::min(4096, bodyLength - at));
    --f->cutDepth;
    const int32_t written = bodyLength + headerBytes;
    // The level keeps its buffer for the next record at this depth.
    body.clear();
    f->levels[ended].bytes.swap(body);
    // Clearing the index lets the next record at this depth start uncut; keeping it would leave
    // that record without a header.
    if (final) {
        f->levels[ended].contIndex = 0;
    } else {
        DrmBeginRecord(f, classPos);
    }
    return written;
}

int32_t DrmResolveLength(DrmFile* f, int32_t value) {
    if (!(value & kDrmContinuation))
        return value;
    // The bits below the mark are the index into lengths, so the table must be filled before a cut
    // record's length can be resolved. Without such an entry the low 16 bits are used.
    const int32_t k = value & (kDrmContinuation - 1);
    if (k >= 0 && static_cast<size_t>(k) < f->lengths.size())
        return static_cast<int32_t>(f->lengths[static_cast<size_t>(k)]);
    return value & 0xFFFF;
}

int16_t DrmReadRecord(DrmFile* f, int32_t* classPos, int32_t* length) {
    int32_t pos = 0;
    int32_t raw = 0;
    if (DrmRecord(f, "il", &pos, &raw) < 0)
        return 0;
    const int32_t body = DrmResolveLength(f, raw);
    *classPos = pos;
    *length = body;
    // A length beyond the bytes left is refused, but the position and length are handed out all
    // the same. When the header itself cannot be read they keep their old values.
    return body >= 0 && body <= DrmBytesLeft(f) ? 1 : 0;
}

// ---- DrmRecord ----

namespace drm_detail {

namespace {

// A text longer than what is left: the record holding it is cut short, or, outside a
// record, the file is damaged.
void ShortOfBytes(DrmFile* f) {
    if (f->recordEnd >= 0)
        f->cut = true;
    else
        f->ended = true;
}

void ReadCounted(DrmFile* f, uint16_t* lengthArg, char* buffer) {
    // The length argument works both ways: the buffer's capacity goes in and the number of
    // characters stored comes out.
    const int32_t capacity = *lengthArg;
    const int32_t n = DrmGetCompactInt(f);
    if (f->cut)
        return;
    int32_t stored = 0;
    // The count is held against the bytes left before any are read, so a damaged count cannot send
    // the loop through the following data.
    if (n > 0 && n <= DrmBytesLeft(f)) {
        ReadText(f, n, reinterpret_cast<uint8_t*>(buffer), capacity, &stored, false);
    } else if (n > 0) {
        ShortOfBytes(f);
    }
    // The terminating zero is added when there is room; a completely filled buffer has none, and
    // the length must be used.
    if (stored < capacity)
        buffer[stored] = 0;
    *lengthArg = static_cast<uint16_t>(stored);
}

void WriteCounted(DrmFile* f, const uint16_t* lengthArg, const char* buffer) {
    const int32_t length = *lengthArg;
    const auto* text = reinterpret_cast<const uint8_t*>(buffer);
    DrmPutCompactInt(f, length + EscapedCount(text, length));
    WriteText(f, text, length);
}

void ReadAllocated(DrmFile* f, char** target) {
    // The stored count is one more than the bytes that follow, which keeps a null text (0) apart
    // from an empty one (1).
    int32_t n = DrmGetCompactInt(f);
    // Leaves before the old text is freed, so a field missing from a short record keeps its text.
    // From the next step on the old text is gone, and a bad count or too few bytes leave null.
    if (f->cut)
        return;
    DrmFreeText(target);
    if (n < 0 || n > kMaxTextLength)
        n = 0;
    if (n == 0)
        return;
    if (n - 1 > DrmBytesLeft(f)) {
        ShortOfBytes(f);
        return;
    }
    std::string latin(static_cast<size_t>(n), '\0');
    int32_t stored = 0;
    ReadText(f, n - 1, reinterpret_cast<uint8_t*>(latin.data()), n - 1, &stored, true);
    const std::string utf8 = DrmLatin1ToUtf8(latin.data(), static_cast<size_t>(stored));
    *target = static_cast<char*>(std::calloc(utf8.size() + 1, 1));
    // The zeroed allocation has one byte more than the text, which supplies the terminator. If it
    // fails, the target stays null.
    if (*target)
        std::memcpy(*target, utf8.data(), utf8.size());
}

void WriteAllocated(DrmFile* f, char* const* target) {
    if (!*target) {
        DrmPutCompactInt(f, 0);
        return;
    }
    const std::string latin = DrmUtf8ToLatin1(*target);
    const auto* text = reinterpret_cast<const uint8_t*>(latin.data());
    const auto length = static_cast<int32_t>(latin.size());
    // The count covers the escape bytes plus the one that marks the text as present: three
    // characters, one of them escaped, are written with the count 5.
    DrmPutCompactInt(f, length + EscapedCount(text, length) + 1);
    WriteText(f, text, length);
}

int32_t ReadInt(DrmFile* f) { return DrmGetCompactInt(f); }

// A value read is kept only when the whole of it lay within the record: the fields a short
// record lacks keep what they held.
template <class T>
void Store(DrmFile* f, T* target, T value) {
    if (!f->cut)
        *target = value;
}

}  // namespace

// Walks the format letter by letter, each taking its arguments in order, with the file's mode
// deciding the direction. Answers -1 on failure; otherwise the sum of the handlers' results when
// reading, to which writing adds the bytes encoded.
int32_t RunRecord(DrmFile* f, const char* format, const Arg* args, size_t n) {
    if (!f)
        return -1;
    const bool reading = Reading(f);
    const uint32_t encodedBefore = f->encoded;
    int32_t custom = 0;
    bool refused = false;
    uint32_t memory = 0;
    int32_t count = 1;
    size_t a = 0;
    // Once the arguments are used up this keeps answering the entry at n, so the array must have
    // one element beyond the n counted ones.
    auto next = [&]() -> const Arg& { return args[a < n ? a++ : n]; };
    for (const char* p = format; *p; ++p) {
        const char c = *p;
        if (c == ' ' || (c >= '\t' && c <= '\r'))
            continue;
        // Digits form a repeat count for the letter after them, so 12d handles twelve doubles from
        // one pointer. The continue skips the reset to 1 at the loop's end, which is what carries
        // the count over.
        if (c >= '0' && c <= '9') {
            count = c - '0';
            while (p[1] >= '0' && p[1] <= '9')
                count = count * 10 + (*++p - '0');
            continue;
        }
        if (c == '*' || c == 'A') {
            count = next().i;
            continue;
        }
        // The fields after a record's end keep what they held.
        if (reading && f->cut)
            break;
        switch (c) {
        // One flag within a wider field: the letter after the dot gives the field's width, and the
        // mask and the pointer are the arguments. Reading changes the mask's bits and leaves the
        // others; writing gives 1 when any of them is set.
        case '.': {
            const char t = *++p;
            const int32_t mask = next().i;
            void* target = next().p;
            if (reading && f->cut) {
                break;
            } else if (reading) {
                const bool on = ReadInt(f) != 0;
                if (f->cut)
                    break;
                if (t == 'i' || t == 'l') {
                    auto* v = static_cast<uint32_t*>(target);
                    *v = on ? (*v | static_cast<uint32_t>(mask)) : (*v & ~static_cast<uint32_t>(mask));
                } else if (t == 's') {
                    auto* v = static_cast<uint16_t*>(target);
                    *v = static_cast<uint16_t>(on ? (*v | mask) : (*v & ~mask));
                } else {
                    auto* v = static_cast<uint8_t*>(target);
                    *v = static_cast<uint8_t>(on ? (*v | mask) : (*v & ~mask));
                }
            } else {
                uint32_t v = 0;
                if (t == 'i' || t == 'l') v = *static_cast<uint32_t*>(target);
                else if (t == 's') v = *static_cast<uint16_t*>(target);
                else v = *static_cast<uint8_t*>(target);
                DrmPutCompactInt(f, (v & static_cast<uint32_t>(mask)) ? 1 : 0);
            }
            break;
        }
        case 'b': {
            auto* v = static_cast<int8_t*>(next().p);
            for (int32_t i = 0; i < count; ++i) {
                if (reading) Store(f, &v[i], static_cast<int8_t>(ReadInt(f)));
                else DrmPutCompactInt(f, v[i]);
            }
            memory += static_cast<uint32_t>(count);
            break;
        }
        case 's': {
            auto* v = static_cast<int16_t*>(next().p);
            for (int32_t i = 0; i < count; ++i) {
                if (reading) Store(f, &v[i], static_cast<int16_t>(ReadInt(f)));
                else DrmPutCompactInt(f, v[i]);
            }
            memory += 2u * static_cast<uint32_t>(count);
            break;
        }
        case 'i': case 'l': {
            auto* v = static_cast<int32_t*>(next().p);
            for (int32_t i = 0; i < count; ++i) {
                if (reading) Store(f, &v[i], ReadInt(f));
                else DrmPutCompactInt(f, v[i]);
            }
            memory += 4u * static_cast<uint32_t>(count);
            break;
        }
        case 'c': {
            auto* v = static_cast<uint8_t*>(next().p);
            // Raw bytes, with neither the compact integer form nor text escapes.
            if (reading) {
                for (int32_t i = 0; i < count; ++i)
                    Store(f, &v[i], DrmGetByte(f));
            } else {
                DrmPutBytes(f, v, count);
            }
            memory += static_cast<uint32_t>(count);
            break;
        }
        case 'f': {
            auto* v = static_cast<float*>(next().p);
            for (int32_t i = 0; i < count; ++i) {
                if (reading) Store(f, &v[i], static_cast<float>(DrmGetCompactDouble(f)));
                else DrmPutCompactDouble(f, v[i]);
            }
            memory += 4u * static_cast<uint32_t>(count);
            break;
        }
        case 'd': case 'R': case 'E': case 'x': {
            auto* v = static_cast<double*>(next().p);
            for (int32_t i = 0; i < count; ++i) {
                if (reading) Store(f, &v[i], DrmGetCompactDouble(f));
                else DrmPutCompactDouble(f, v[i]);
            }
            memory += 8u * static_cast<uint32_t>(count);
            break;
        }
        case 'D': {
            auto* v = static_cast<double*>(next().p);
            if (reading) {
                for (int32_t i = 0; i < count; ++i) {
                    // Each value occupies a fixed eight bytes here, unlike the compact reals. All
                    // eight are read before Store decides whether the record really held them.
                    uint8_t raw[8];
                    for (auto& b : raw)
                        b = DrmGetByte(f);
                    Store(f, &v[i], DrmLegacyToDouble(raw));
                }
                memory += 8u * static_cast<uint32_t>(count);
            }
            break;
        }
        case 'C': {
            auto* length = static_cast<uint16_t*>(next().p);
            auto* buffer = static_cast<char*>(next().p);
            if (reading) ReadCounted(f, length, buffer);
            else WriteCounted(f, length, buffer);
            memory += *length;
            break;
        }
        case 'S': {
            auto* text = static_cast<char**>(next().p);
            if (reading) ReadAllocated(f, text);
            else WriteAllocated(f, text);
            memory += sizeof(char*);
            break;
        }
        case 'L': {
            auto* layer = static_cast<uint8_t*>(next().p);
            if (reading) Store(f, layer, static_cast<uint8_t>(ReadInt(f)));
            else DrmPutCompactInt(f, static_cast<int16_t>(*layer));
            memory += 1;
            break;
        }
        case 'V': {
            auto* points = static_cast<Pt3D**>(next().p);
            for (int32_t i = 0; i < count; ++i) {
                double xyz[3] = {};
                // A null point is written as three zeros and its coordinates are read and dropped,
                // so the number of values in the file does not depend on which pointers are set.
                if (!reading && points[i]) {
                    xyz[0] = points[i]->x;
                    xyz[1] = points[i]->y;
                    xyz[2] = points[i]->z;
                }
                for (double& v : xyz) {
                    if (reading) v = DrmGetCompactDouble(f);
                    else DrmPutCompactDouble(f, v);
                }
                // The point is set in one go, so a record ending between coordinates leaves it as
                // it was instead of half changed.
                if (reading && points[i] && !f->cut)
                    points[i]->Set(xyz[0], xyz[1], xyz[2]);
            }
            memory += 24u * static_cast<uint32_t>(count);
            break;
        }
        case 'G': {
            auto* group = static_cast<EntData**>(next().p);
            auto& ctx = DrmImport();
            // Limits the recursion that arises when a group's members hold groups themselves. The
            // loop goes on after a refusal, but the call then answers -1.
            if (ctx.groupDepth >= kDrmMaxGroupDepth) {
                refused = true;   // nested too deep: the caller skips the record by its length
                break;
            }
            if (ctx.groupLetter) {
                // The depth is raised just around the handler call, so groups side by side do not
                // add up, only nested ones.
                ++ctx.groupDepth;
                const int32_t r = ctx.groupLetter(f, count, group);
                --ctx.groupDepth;
                custom += r;
            }
            break;
        }
        case 'Y': {
            auto* refs = static_cast<DrmSymbolRefs*>(next().p);
            auto& ctx = DrmImport();
            if (ctx.symbolRefsLetter)
                custom += ctx.symbolRefsLetter(f, count, refs);
            break;
        }
        default:
            break;
        }
        // A repeat count holds for a single letter.
        count = 1;
    }
    f->memoryBytes += memory;
    // Failures are gathered here rather than at each letter, so some targets may already have new
    // values when -1 is returned.
    const bool failed = f->ended || (reading && f->cut) || (f->stream && std::ferror(f->stream));
    if (failed || refused)
        return -1;
    return reading ? custom : static_cast<int32_t>(f->encoded - encodedBefore) + custom;
}

void FormatDoesNotFitItsArguments() {}

}  // namespace drm_detail
