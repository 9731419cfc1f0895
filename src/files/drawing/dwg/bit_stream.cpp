// The DWG bit codes: reading with every length checked against the bits left, and writing.
#include "files/drawing/dwg/bit_stream.h"

#include <cstring>

#include "files/drawing/colors.h"
#include "files/drawing/text_codec.h"
#include "platform/plat/code_page.h"

namespace drawing::dwg {

namespace {

// The CRC table of the description (the reflected polynomial 0xA001).
struct CrcTable {
    // Entry i holds the CRC of the single byte value i, worked out bit by bit in the constructor,
    // so crc16 needs one lookup per byte instead of eight shifts.
    uint16_t t[256];
    CrcTable() {
        for (int i = 0; i < 256; ++i) {
            uint16_t c = static_cast<uint16_t>(i);
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0xA001) : static_cast<uint16_t>(c >> 1);
            t[i] = c;
        }
    }
};

// Relies on the Version enumerators ascending with age, as do the other version comparisons here.
// It gates the one-bit short forms of BT and BE in the reader and the writer alike, so both sides
// must keep using the same test.
bool Since2000(Version v) { return v >= Version::R2000; }

}  // namespace

// Takes the lowest hex digit first and inserts it at the front, so 0x1AF grows as F, AF, 1AF.
std::string hexHandle(Handle h) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    // The body runs once before the test, so handle 0 gives "0" and not an empty string.
    do {
        s.insert(s.begin(), digits[h & 15]);
        h >>= 4;
    } while (h);
    return s;
}

// The low byte of the running CRC picks the table entry and the rest shifts down. The seed is
// simply the starting state, so the result over one run can be passed as the seed for the next to
// get the CRC of both together; an empty run returns the seed.
uint16_t crc16(const uint8_t* data, size_t size, uint16_t seed) {
    // Built on the first call and shared by later ones.
    static const CrcTable table;
    uint16_t crc = seed;
    for (size_t i = 0; i < size; ++i)
        crc = static_cast<uint16_t>((crc >> 8) ^ table.t[(crc ^ data[i]) & 0xFF]);
    return crc;
}

// Codes 0 to 5 carry the handle itself, and the others are relative to self. A break leaves the
// switch for the range error at the end, while an unknown code has its own error. With self 0x2F,
// code 0xC and value 0xF give 0x20.
Handle HandleRef::absolute(Handle self) const {
    switch (code) {
    case 0: case 1: case 2: case 3: case 4: case 5:
        return value;
    case 6:
        return self + 1;
    case 8:
        // Handle is unsigned, so 0 - 1 would wrap to the largest handle.
        if (self == 0)
            break;
        return self - 1;
    case 0xA:
        // With both terms at most 2^62 the sum is at most 2^63 and cannot wrap.
        if (value > (Handle{1} << 62) || self > (Handle{1} << 62))
            break;
        return self + value;
    case 0xC:
        // An offset equal to self is let through and gives handle 0; a larger one would wrap.
        if (value > self)
            break;
        return self - value;
    default:
        throw Error(ErrorCode::DamagedFile, "DWG: a handle reference has the unknown code " + std::to_string(code));
    }
    throw Error(ErrorCode::DamagedFile, "DWG: a relative handle reference (code " + std::to_string(code) + ", offset " +
                                            hexHandle(value) + ") leaves the handles' range");
}

// Works backwards from the end, since only the last bit has a known place: first the flag, then
// the low size word, then the high word if there is one, then the texts. It is the counterpart of
// BitWriter::appendStringStream.
StringStream locateStringStream(const uint8_t* data, size_t size, size_t floor, size_t endBit,
                                const std::string& where) {
    // An empty run is refused too, because endBit - 1 must be a bit at or after floor.
    if (endBit > size * 8 || endBit <= floor)
        throw Error(ErrorCode::DamagedFile, where + ": the strings flag lies outside the object's data");
    StringStream s;
    BitReader r(data, size, floor, endBit, Version::R2007, where + " (strings)");
    r.seek(endBit - 1);
    s.present = r.readB();
    // Without texts the three positions stay on the flag bit, so the other data runs right up to
    // it.
    s.begin = s.end = s.dataEnd = endBit - 1;
    if (!s.present)
        return s;
    // The size words lie before the flag, the low one last.
    auto word = [&](size_t at) -> uint32_t {
        // seek checks only the upper end of the run, so the lower end has to be checked here. It
        // also keeps at - 16 from wrapping and leaves at no smaller than floor for the size test
        // below.
        if (at < floor + 16)
            r.fail("the strings stream's size lies before the object's data");
        r.seek(at - 16);
        // The cast to unsigned keeps a word with its top bit set from being sign-extended into the
        // size.
        return static_cast<uint16_t>(r.readRS());
    };
    size_t at = endBit - 1;
    uint64_t n = word(at);
    at -= 16;
    if (n & 0x8000) {
        // The low word gives 15 bits and the high word the bits above them. Low word 0x9000 with
        // high word 1 gives 0x1000 + 0x8000 = 0x9000 bits.
        n = (n & 0x7FFF) | (static_cast<uint64_t>(word(at)) << 15);
        at -= 16;
    }
    if (n > at - floor)
        r.fail("the strings stream's size (" + std::to_string(n) + " bits) leaves the object's data");
    s.end = at;
    // The data before the texts ends exactly where they begin, as there is no padding between the
    // two.
    s.begin = s.dataEnd = at - static_cast<size_t>(n);
    return s;
}

std::string utf16ToUtf8(const std::vector<uint16_t>& units) {
    std::string out;
    auto put = [&](uint32_t c) { plat::AppendUtf8(out, c); };
    for (size_t i = 0; i < units.size(); ++i) {
        const uint32_t u = units[i];
        // The test of i + 1 must come before units[i + 1] is read: a high surrogate may be the
        // last unit.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            // Each half gives ten bits. D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            put(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            put(0xFFFD);
        } else {
            put(u);
        }
    }
    return out;
}

// Decodes by the lead byte alone and does not check the continuation bytes, which is why the input
// goes through sanitizeUtf8 first.
std::vector<uint16_t> utf8ToUtf16(std::string_view utf8) {
    const std::string clean = sanitizeUtf8(utf8);
    std::vector<uint16_t> out;
    for (size_t i = 0; i < clean.size();) {
        const auto b = static_cast<uint8_t>(clean[i]);
        uint32_t c = b;
        size_t n = 1;
        // The lead bytes are tested from the highest range down, as each test is only a lower
        // bound.
        if (b >= 0xF0) c = b & 0x07, n = 4;
        else if (b >= 0xE0) c = b & 0x0F, n = 3;
        else if (b >= 0xC0) c = b & 0x1F, n = 2;
        for (size_t k = 1; k < n && i + k < clean.size(); ++k)
            c = (c << 6) | (static_cast<uint8_t>(clean[i + k]) & 0x3F);
        i += n;
        // Above the 16-bit range the code point is split into a surrogate pair: 0x1F600 less
        // 0x10000 is 0xF600, which gives D83D and DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<uint16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<uint16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<uint16_t>(c));
        }
    }
    return out;
}

// ---- reading -------------------------------------------------------------------------------

BitReader::BitReader(const uint8_t* data, size_t size, Version version, std::string where)
    : BitReader(data, size, 0, size * 8, version, std::move(where)) {}

// Sets up the invariant pos_ <= end_ that bitsLeft and need depend on: their unsigned difference
// would wrap otherwise. seek and the reads keep it. Positions count from the start of data, not
// from beginBit.
BitReader::BitReader(const uint8_t* data, size_t size, size_t beginBit, size_t endBit, Version version,
                     std::string where)
    : data_(data), pos_(beginBit), end_(endBit), version_(version), where_(std::move(where)) {
    // The message uses where_, as the parameter has already been moved from.
    if (endBit > size * 8 || beginBit > endBit)
        throw Error(ErrorCode::DamagedFile, where_ + ": the bit run lies outside its data");
}

void BitReader::fail(const std::string& what) const {
    throw Error(ErrorCode::DamagedFile, where_ + ", bit " + std::to_string(pos_) + ": " + what);
}

void BitReader::seek(size_t bit) {
    // The end itself is a valid position, with no bits left to read.
    if (bit > end_)
        fail("a position beyond the end of the data (bit " + std::to_string(bit) + ")");
    pos_ = bit;
}

void BitReader::need(size_t bits, const char* what) const {
    // Compared by subtraction, so that a large bits cannot overflow a sum with pos_.
    if (bits > end_ - pos_)
        fail(std::string("the data ends inside ") + what);
}

// Meant to be called before memory is set aside for the items. With 100 bits left and minBits 16,
// a count of 6 passes and 7 fails. A minBits of 0 turns off the upper check, leaving only the one
// for negative counts.
size_t BitReader::checkCount(int64_t count, size_t minBits, const char* what) const {
    if (count < 0)
        fail(std::string("a negative count of ") + what + " (" + std::to_string(count) + ")");
    const uint64_t n = static_cast<uint64_t>(count);
    if (minBits > 0 && n > bitsLeft() / minBits)
        fail(std::string("a count of ") + what + " (" + std::to_string(count) + ") beyond the data left");
    return static_cast<size_t>(n);
}

// The other reads end up here. The whole length is checked before the first bit is taken, so a
// failed call leaves the position where it was.
uint64_t BitReader::readBits(int n) {
    need(static_cast<size_t>(n), "a value");
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) {
        const size_t p = pos_++;
        // Bits count from the top of each byte: position 10 is in byte 1 and is brought down by a
        // shift of 5.
        v = (v << 1) | ((data_[p >> 3] >> (7 - (p & 7))) & 1);
    }
    return v;
}

bool BitReader::readB() { return readBits(1) != 0; }
uint8_t BitReader::readBB() { return static_cast<uint8_t>(readBits(2)); }

// A zero bit ends the code early, so the results are 0, 2 (bits 10), 6 (bits 110) and 7 (bits
// 111).
uint8_t BitReader::read3B() {
    uint8_t v = 0;
    for (int i = 0; i < 3; ++i) {
        const bool bit = readB();
        v = static_cast<uint8_t>((v << 1) | (bit ? 1 : 0));
        if (!bit)
            break;
    }
    return v;
}

uint8_t BitReader::readRC() { return static_cast<uint8_t>(readBits(8)); }

// The low byte comes first, though the bits within each byte run from the high one down: bytes 34
// 12 give 0x1234. The bytes need not start on a byte boundary of the data.
int16_t BitReader::readRS() {
    // Checked for the full width ahead of the byte reads, so the error names the short and the
    // position is not left halfway through it.
    need(16, "a short");
    const uint16_t lo = readRC();
    const uint16_t hi = readRC();
    return static_cast<int16_t>(lo | (hi << 8));
}

int32_t BitReader::readRL() {
    need(32, "a long");
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(readRC()) << (8 * i);
    return static_cast<int32_t>(v);
}

// The bytes are put together by shifts, which gives the same value whatever the byte order of the
// machine; memcpy then takes the bits over unchanged.
double BitReader::readRD() {
    need(64, "a double");
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<uint64_t>(readRC()) << (8 * i);
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
}

int16_t BitReader::readBS() {
    switch (readBB()) {
    case 0: return readRS();
    // The byte is unsigned, so this form covers 0 to 255. Negative values come only in the full
    // form.
    case 1: return readRC();
    case 2: return 0;
    default: return 256;
    }
}

int32_t BitReader::readBL() {
    switch (readBB()) {
    case 0: return readRL();
    case 1: return readRC();
    case 2: return 0;
    // fail does not return, so no value is needed after the switch.
    default: fail("a bit long with the unused code 11");
    }
}

// Three bits give the number of bytes, 0 to 7, lowest first. There is no sign extension, so the
// result is never negative.
int64_t BitReader::readBLL() {
    const int n = static_cast<int>(readBits(3));
    need(static_cast<size_t>(n) * 8, "a bit long long");
    uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= static_cast<uint64_t>(readRC()) << (8 * i);
    return static_cast<int64_t>(v);
}

double BitReader::readBD() {
    switch (readBB()) {
    case 0: return readRD();
    case 1: return 1.0;
    case 2: return 0.0;
    default: fail("a bit double with the unused code 11");
    }
}

// Starts from the bits of def and replaces only the low bytes that the file gives, so def must be
// the very value the writer used. With def 1.0 (0x3FF0000000000000), code 1 and bytes 01 00 00 00
// give 0x3FF0000000000001.
double BitReader::readDD(double def) {
    uint64_t v;
    std::memcpy(&v, &def, sizeof v);
    switch (readBB()) {
    case 0:
        return def;
    case 1: {
        // The four low bytes change.
        need(32, "a double with default");
        for (int i = 0; i < 4; ++i)
            v = (v & ~(uint64_t{0xFF} << (8 * i))) | (static_cast<uint64_t>(readRC()) << (8 * i));
        break;
    }
    case 2: {
        // Bytes 4 and 5, then the four low bytes.
        need(48, "a double with default");
        for (int i = 4; i < 6; ++i)
            v = (v & ~(uint64_t{0xFF} << (8 * i))) | (static_cast<uint64_t>(readRC()) << (8 * i));
        for (int i = 0; i < 4; ++i)
            v = (v & ~(uint64_t{0xFF} << (8 * i))) | (static_cast<uint64_t>(readRC()) << (8 * i));
        break;
    }
    default:
        return readRD();
    }
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
}

// Groups of 7 bits, the lowest first, with 0x80 set while more follow. The last byte has only 6
// value bits, as 0x40 is the sign: E5 41 is 0x65 + (1 << 7) = 229, negated to -229.
int64_t BitReader::readMC() {
    uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
        const uint8_t b = readRC();
        if (!(b & 0x80)) {
            if (shift > 56)
                fail("a modular char longer than a 64-bit value");
            v |= static_cast<uint64_t>(b & 0x3F) << shift;
            const int64_t s = static_cast<int64_t>(v);
            return (b & 0x40) ? -s : s;
        }
        if (shift > 56)
            fail("a modular char longer than a 64-bit value");
        v |= static_cast<uint64_t>(b & 0x7F) << shift;
    }
}

// Like readMC but without a sign, so the last byte keeps all 7 bits: AC 02 is 0x2C + (2 << 7) =
// 300.
uint64_t BitReader::readUMC() {
    uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
        const uint8_t b = readRC();
        // Nine bytes fill 63 bits, so a tenth can add only its lowest bit.
        if (shift > 63 || (shift == 63 && (b & 0x7E)))
            fail("an unsigned modular char longer than a 64-bit value");
        v |= static_cast<uint64_t>(b & 0x7F) << shift;
        if (!(b & 0x80))
            return v;
    }
}

uint32_t BitReader::readMS() {
    uint32_t v = 0;
    for (int shift = 0;; shift += 15) {
        const uint16_t w = static_cast<uint16_t>(readRS());
        if (shift > 30)
            fail("a modular short longer than a 32-bit value");
        v |= static_cast<uint32_t>(w & 0x7FFF) << shift;
        if (!(w & 0x8000))
            return v;
    }
}

// The first byte holds the code above and the byte count below. Unlike the numbers, the value has
// its highest byte first: 42 01 AF is code 4, handle 0x1AF. A count of 0 leaves the value at
// kNullHandle.
HandleRef BitReader::readH() {
    const uint8_t first = readRC();
    HandleRef h;
    h.code = first >> 4;
    const int counter = first & 15;
    if (counter > 8)
        fail("a handle of " + std::to_string(counter) + " bytes");
    need(static_cast<size_t>(counter) * 8, "a handle");
    for (int i = 0; i < counter; ++i)
        h.value = (h.value << 8) | readRC();
    return h;
}

std::string BitReader::readRawTV() {
    const int16_t n = readBS();
    // The count is taken as unsigned, so lengths from 32768 up do not turn negative.
    const size_t count = checkCount(static_cast<uint16_t>(n), 8, "text bytes");
    std::string s(count, '\0');
    for (size_t i = 0; i < count; ++i)
        s[i] = static_cast<char>(readRC());
    // Texts may end in a zero byte.
    while (!s.empty() && s.back() == '\0')
        s.pop_back();
    return s;
}

// From R2007 on, with a strings stream set, the text moves that stream's position and not this
// one's. Texts must therefore be read in the order they were written, even those whose value is
// not wanted.
std::string BitReader::readTV() {
    if (version_ >= Version::R2007)
        return strings_ ? strings_->readTU() : readTU();
    return decodeEscapes(decodeText(readRawTV(), codePage_));
}

std::string BitReader::readTU() {
    const int16_t n = readBS();
    const size_t count = checkCount(static_cast<uint16_t>(n), 16, "text units");
    std::vector<uint16_t> units(count);
    for (uint16_t& u : units)
        u = static_cast<uint16_t>(readRS());
    // Texts may end in a zero unit.
    while (!units.empty() && units.back() == 0)
        units.pop_back();
    return decodeEscapes(utf16ToUtf8(units));
}

int16_t BitReader::readOT() {
    switch (readBB()) {
    case 0: return readRC();
    // Covers the types 0x1F0 to 0x2EF in one byte.
    case 1: return static_cast<int16_t>(readRC() + 0x1F0);
    default: return readRS();
    }
}

double BitReader::readBT() {
    if (Since2000(version_) && readB())
        return 0.0;
    return readBD();
}

Vector3 BitReader::readBE() {
    if (Since2000(version_) && readB())
        return {0, 0, 1};
    Vector3 v;
    BD3(v);
    return v;
}

// Brings each form down to a single index. From R2004 on a nonzero index wins; otherwise the high
// byte of the colour word decides, and an RGB value becomes the nearest index.
int16_t BitReader::readCMC() {
    const int16_t index = readBS();
    if (version_ < Version::R2004)
        return index;
    // R2004 and later: the index (0), the colour word (its high byte the method), and the
    // colour's and book's names when the flags name them.
    const uint32_t value = static_cast<uint32_t>(readBL());
    const uint8_t names = readRC();
    // The names are dropped but have to be read, or the next value would start in the wrong place.
    if (names & 1)
        readTV();
    if (names & 2)
        readTV();
    if (index != 0)
        return index;
    switch (value >> 24) {
    case 0xC0: return 256;
    case 0xC1: return 0;
    case 0xC2: return static_cast<int16_t>(nearestAci({static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                                                        static_cast<uint8_t>(value)}));
    case 0xC3: return static_cast<int16_t>(value & 0xFF);
    default: return 256;
    }
}

void BitReader::Bytes(drawing::Bytes& v, size_t n) {
    // Comes before the resize, so v is left as it was when the check fails.
    need(n * 8, "a run of bytes");
    v.resize(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = readRC();
}

// ---- writing -------------------------------------------------------------------------------

void BitWriter::writeCMC(int16_t v) {
    if (version_ < Version::R2004) {
        writeBS(v);
        return;
    }
    writeBS(0);
    // The values 256 and 0 have methods of their own and the rest go into the low byte, so 7
    // becomes 0xC3000007. The index before it is written as 0 because readCMC looks at this word
    // only then.
    const uint32_t method = v == 256 ? 0xC0000000u : v == 0 ? 0xC1000000u : 0xC3000000u | static_cast<uint8_t>(v);
    writeBL(static_cast<int32_t>(method));
    // No name flags, so no texts follow.
    writeRC(0);
}

// Keeps bytes_ just long enough for bits_, with the unused low bits of the last byte zero; the OR
// below depends on that. Writing 10110 with 6 bits used puts 10 into the last two places and 110
// at the top of a new byte.
void BitWriter::writeBits(uint64_t value, int n) {
    // The low n bits of value, the highest first, as many at a time as the last byte takes.
    while (n > 0) {
        const int used = static_cast<int>(bits_ & 7);
        if (used == 0)
            bytes_.push_back(0);
        const int room = 8 - used;
        const int take = n < room ? n : room;
        const auto chunk = static_cast<uint8_t>((value >> (n - take)) & ((1u << take) - 1));
        bytes_.back() |= static_cast<uint8_t>(chunk << (room - take));
        bits_ += static_cast<size_t>(take);
        n -= take;
    }
}

void BitWriter::append(const BitWriter& other) {
    const size_t whole = other.bits_ / 8;
    // On a byte boundary whole bytes can be copied. bits_ must grow with them, since writeBits
    // below uses it to decide whether to start a new byte.
    if ((bits_ & 7) == 0) {
        bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.begin() + static_cast<ptrdiff_t>(whole));
        bits_ += whole * 8;
    } else {
        for (size_t i = 0; i < whole; ++i)
            writeBits(other.bytes_[i], 8);
    }
    if (const int rest = static_cast<int>(other.bits_ & 7))
        writeBits(static_cast<uint64_t>(other.bytes_[whole] >> (8 - rest)), rest);
}

// Only these four codes exist, so a value other than 0, 2 and 6 is written as 7.
void BitWriter::write3B(uint8_t v) {
    // 0, 10, 110 or 111.
    if (v == 0)
        writeBits(0, 1);
    else if (v == 2)
        writeBits(2, 2);
    else if (v == 6)
        writeBits(6, 3);
    else
        writeBits(7, 3);
}

void BitWriter::writeRS(int16_t v) {
    const uint16_t u = static_cast<uint16_t>(v);
    writeRC(static_cast<uint8_t>(u & 0xFF));
    writeRC(static_cast<uint8_t>(u >> 8));
}

void BitWriter::writeRL(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        writeRC(static_cast<uint8_t>(u >> (8 * i)));
}

void BitWriter::writeRD(double v) {
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 8; ++i)
        writeRC(static_cast<uint8_t>(u >> (8 * i)));
}

// Picks the shortest form readBS can undo: 2 bits for 0 and 256, 10 for 1 to 255 and 18 for the
// rest, negatives included.
void BitWriter::writeBS(int16_t v) {
    if (v == 0) {
        writeBB(2);
    } else if (v == 256) {
        writeBB(3);
    } else if (v > 0 && v < 256) {
        writeBB(1);
        writeRC(static_cast<uint8_t>(v));
    } else {
        writeBB(0);
        writeRS(v);
    }
}

void BitWriter::writeBL(int32_t v) {
    if (v == 0) {
        writeBB(2);
    } else if (v > 0 && v < 256) {
        writeBB(1);
        writeRC(static_cast<uint8_t>(v));
    } else {
        writeBB(0);
        writeRL(v);
    }
}

void BitWriter::writeBLL(int64_t v) {
    uint64_t u = static_cast<uint64_t>(v);
    int n = 0;
    while (n < 8 && (u >> (8 * n)))
        ++n;
    if (n == 8)
        n = 7;  // three bits count at most seven bytes
    writeBits(static_cast<uint64_t>(n), 3);
    for (int i = 0; i < n; ++i)
        writeRC(static_cast<uint8_t>(u >> (8 * i)));
}

void BitWriter::writeBD(double v) {
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    if (v == 1.0) {
        writeBB(1);
    } else if (u == 0) {
        writeBB(2);  // +0.0 only: -0.0 keeps its sign in the full form
    } else {
        writeBB(0);
        writeRD(v);
    }
}

// Compares bit patterns and not values, so -0.0 against a default of 0.0 is written in full and a
// NaN equal to its default bit for bit takes the short code. The tests run from the shortest form
// to the longest: 2, 34, 50 and 66 bits.
void BitWriter::writeDD(double v, double def) {
    uint64_t u, d;
    std::memcpy(&u, &v, sizeof u);
    std::memcpy(&d, &def, sizeof d);
    if (u == d) {
        writeBB(0);
    } else if ((u >> 32) == (d >> 32)) {
        writeBB(1);
        for (int i = 0; i < 4; ++i)
            writeRC(static_cast<uint8_t>(u >> (8 * i)));
    } else if ((u >> 48) == (d >> 48)) {
        writeBB(2);
        // Bytes 4 and 5 go ahead of the low four, the order in which readDD takes them.
        writeRC(static_cast<uint8_t>(u >> 32));
        writeRC(static_cast<uint8_t>(u >> 40));
        for (int i = 0; i < 4; ++i)
            writeRC(static_cast<uint8_t>(u >> (8 * i)));
    } else {
        writeBB(3);
        writeRD(v);
    }
}

void BitWriter::writeMC(int64_t v) {
    const bool negative = v < 0;
    uint64_t u = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    // 7 bits a byte; the last one holds 6 and the sign.
    while (u >= 0x40) {
        writeRC(static_cast<uint8_t>(0x80 | (u & 0x7F)));
        u >>= 7;
    }
    writeRC(static_cast<uint8_t>(u | (negative ? 0x40 : 0)));
}

void BitWriter::writeUMC(uint64_t v) {
    while (v >= 0x80) {
        writeRC(static_cast<uint8_t>(0x80 | (v & 0x7F)));
        v >>= 7;
    }
    writeRC(static_cast<uint8_t>(v));
}

// Low 15 bits first, with 0x8000 marking that more follow: 0x12345 becomes the words A345 and
// 0002.
void BitWriter::writeMS(uint32_t v) {
    while (v >= 0x8000) {
        writeRS(static_cast<int16_t>(0x8000 | (v & 0x7FFF)));
        v >>= 15;
    }
    writeRS(static_cast<int16_t>(v));
}

// Writes only the bytes the value needs, highest first, so handle 0 is the first byte alone.
void BitWriter::writeH(const HandleRef& h) {
    int n = 0;
    // n < 8 is tested first, as a shift by 64 bits would be undefined.
    while (n < 8 && (h.value >> (8 * n)))
        ++n;
    writeRC(static_cast<uint8_t>((h.code << 4) | n));
    for (int i = n - 1; i >= 0; --i)
        writeRC(static_cast<uint8_t>(h.value >> (8 * i)));
}

void BitWriter::writeRawTV(std::string_view bytes) {
    writeBS(static_cast<int16_t>(bytes.size()));
    for (char c : bytes)
        writeRC(static_cast<uint8_t>(c));
}

// From R2007 on the text goes to the strings stream if one is set, and this writer's position
// stays put. Before that, characters the code page lacks are written as escapes, which readTV
// turns back with decodeEscapes.
void BitWriter::writeTV(std::string_view utf8) {
    if (version_ >= Version::R2007) {
        (strings_ ? *strings_ : *this).writeTU(utf8);
        return;
    }
    writeRawTV(encodeText(utf8, codePage_, Unmappable::Escape));
}

void BitWriter::writeTU(std::string_view utf8) {
    const std::vector<uint16_t> units = utf8ToUtf16(utf8);
    writeBS(static_cast<int16_t>(units.size()));
    for (uint16_t u : units)
        writeRS(static_cast<int16_t>(u));
}

void BitWriter::writeOT(int16_t type) {
    const auto t = static_cast<uint16_t>(type);
    if (t < 0x100) {
        writeBB(0);
        // Types 0x100 to 0x1EF fit neither byte form and take the full word, while 0x1F4 is code 1
        // with byte 04.
        writeRC(static_cast<uint8_t>(t));
    } else if (t >= 0x1F0 && t < 0x2F0) {
        writeBB(1);
        writeRC(static_cast<uint8_t>(t - 0x1F0));
    } else {
        writeBB(2);
        writeRS(type);
    }
}

// To be called after the rest of the object's data is written, since locateStringStream looks for
// the flag in the last bit.
void BitWriter::appendStringStream(const BitWriter& strings) {
    const size_t n = strings.position();
    if (n == 0) {
        writeB(false);
        return;
    }
    append(strings);
    if (n >= 0x8000) {
        // The high word goes first, so that the low word, whose top bit announces it, is next to
        // the flag and is met first when reading backwards. For 0x9000 bits the words are 0001 and
        // 9000.
        writeRS(static_cast<int16_t>(n >> 15));
        writeRS(static_cast<int16_t>(0x8000 | (n & 0x7FFF)));
    } else {
        writeRS(static_cast<int16_t>(n));
    }
    writeB(true);
}

void BitWriter::writeBT(double v) {
    if (Since2000(version_)) {
        // Only +0.0 takes the short form: -0.0 keeps its sign.
        uint64_t u;
        std::memcpy(&u, &v, sizeof u);
        writeB(u == 0);
        if (u == 0)
            return;
    }
    writeBD(v);
}

// The one-bit form stands for the direction (0, 0, 1) that readBE returns for it. Versions before
// R2000 have no such bit and get all three values.
void BitWriter::writeBE(const Vector3& v) {
    if (Since2000(version_)) {
        const bool z = v == Vector3{0, 0, 1};
        writeB(z);
        if (z)
            return;
    }
    writeBD(v.x), writeBD(v.y), writeBD(v.z);
}

// Writes exactly n bytes whatever the size of v, filling up with zeros or cutting off, so that a
// reader asking for the same n stays in step.
void BitWriter::Bytes(drawing::Bytes& v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        writeRC(i < v.size() ? v[i] : 0);
}

}  // namespace drawing::dwg
