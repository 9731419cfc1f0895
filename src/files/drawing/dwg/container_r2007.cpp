// The container of R2007 DWG files: Reed-Solomon coding, the R2007 compression, CRC64, and the
// file header, page map, section map and pages, read and written.
#include "files/drawing/dwg/container_r2007.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

#include "files/drawing/drawing_types.h"

namespace drawing::dwg {

namespace {

// Reads and writes the R2007 container, where pages are protected by interleaved Reed-Solomon
// blocks and checked by CRC64. Reading goes from the coded file header to the page map, from there
// to the section map, and then through each section's pages: correct, check the CRC, decompress,
// check again, append. Writing goes the other way, data pages first, then the section map, the
// page map and last the header, because each later part records sizes, ids and checksums of the
// earlier ones. The writer decodes the pages it makes before it accepts them. Both directions
// share the block counts and the compression format, so a change to one side needs the same change
// on the other.
[[noreturn]] void Damaged(const std::string& what) { throw Error(ErrorCode::DamagedFile, "DWG: " + what); }

uint64_t Le64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
void Put64(Bytes& b, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Set64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Set32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
// Rounds up to a multiple of 8: 13 becomes 16, and 16 stays 16.
size_t Align8(size_t n) { return (n + 7) & ~size_t(7); }

// ---- GF(256) ---------------------------------------------------------------------------------

struct Field {
    std::array<uint8_t, 512> exp{};
    std::array<int, 256> log{};
    explicit Field(int poly) {
        int x = 1;
        for (int i = 0; i < 255; ++i) {
            exp[i] = static_cast<uint8_t>(x);
            log[x] = i;
            x <<= 1;
            // A value that reaches x^8 is reduced by the polynomial, whose own x^8 bit clears the
            // overflow, so x stays below 256.
            if (x & 0x100)
                x ^= poly;
        }
        // The powers repeat after 255. The table is doubled so that mul can add two logarithms, at
        // most 508, without a remainder.
        for (int i = 255; i < 512; ++i)
            exp[i] = exp[i - 255];
        // Zero has no logarithm. The -1 is only a marker, and mul and div test for zero operands
        // before they would use it, except the divisor.
        log[0] = -1;
    }
    uint8_t mul(uint8_t a, uint8_t b) const { return a && b ? exp[log[a] + log[b]] : 0; }
    // b must not be zero: it is not tested, and the marker in the logarithm table would give a
    // meaningless value. The callers here divide only by values known to be nonzero.
    uint8_t div(uint8_t a, uint8_t b) const { return a ? exp[(log[a] + 255 - log[b]) % 255] : 0; }
    // The double remainder brings negative exponents into range, so pow(-1) is exp[254], the
    // inverse of the element 2.
    uint8_t pow(int e) const { return exp[((e % 255) + 255) % 255]; }
};
// The fields of the two codes: the system pages' (16 check bytes) over x^8 + x^6 + x^5 + x^3 + 1,
// the data pages' (4 check bytes) over x^8 + x^4 + x^3 + x^2 + 1, as other writers' files and
// readers have them.
const Field& GF(int checks) {
    static const Field system(0x169), data(0x11D);
    return checks == 4 ? data : system;
}

// The first power of a that the codes' generators take as a root.
constexpr int kFirstRoot = 1;

// The generator polynomial of the code with checks check bytes: the product of (x - a^i),
// i = 1 .. checks, its highest coefficient first.
std::vector<uint8_t> Generator(int checks) {
    const Field& f = GF(checks);
    std::vector<uint8_t> g{1};
    for (int i = 0; i < checks; ++i) {
        std::vector<uint8_t> next(g.size() + 1, 0);
        // Multiplies g by (x - a^(i+1)): the shifted copy of g and the copy times the root are
        // XORed together. The leading coefficient stays 1, which the encoder relies on, and the
        // result has checks + 1 coefficients.
        for (size_t j = 0; j < g.size(); ++j) {
            next[j] ^= g[j];
            next[j + 1] ^= f.mul(g[j], f.pow(i + kFirstRoot));
        }
        g = std::move(next);
    }
    return g;
}

}  // namespace

// ---- CRC64 -----------------------------------------------------------------------------------

uint64_t crc64(const uint8_t* p, size_t n, uint64_t seed) {
    static const auto table = [] {
        std::array<uint64_t, 256> t{};
        for (uint64_t i = 0; i < 256; ++i) {
            uint64_t c = i << 56;
            for (int k = 0; k < 8; ++k)
                c = (c & (1ULL << 63)) ? (c << 1) ^ 0x42F0E1EBA9EA3693ULL : c << 1;
            t[i] = c;
        }
        return t;
    }();
    uint64_t c = seed;
    for (size_t i = 0; i < n; ++i)
        c = table[((c >> 56) ^ p[i]) & 0xFF] ^ (c << 8);
    return c;
}

// ---- Reed-Solomon ----------------------------------------------------------------------------

namespace {

// The codeword with its highest coefficient first (block[0] that of x^254), the data first.
void EncodeHighFirst(const uint8_t* data, int checks, uint8_t* block) {
    // The two codes the container uses are made once.
    static const std::vector<uint8_t> g16 = Generator(16), g4 = Generator(4);
    // Any other count of check bytes works too, but builds its polynomial again on each call.
    const std::vector<uint8_t> gOther = checks == 16 || checks == 4 ? std::vector<uint8_t>() : Generator(checks);
    const std::vector<uint8_t>& g = checks == 16 ? g16 : checks == 4 ? g4 : gOther;
    const Field& f = GF(checks);
    const int k = 255 - checks;
    std::memcpy(block, data, static_cast<size_t>(k));
    // Long division by the generator, with r as a shift register holding the remainder, r[0] its
    // highest coefficient. Since g[0] is 1, the feedback byte is simply the data byte XOR r[0],
    // and the taps start at g[1].
    std::vector<uint8_t> r(static_cast<size_t>(checks), 0);
    for (int i = 0; i < k; ++i) {
        const uint8_t fb = data[i] ^ r[0];
        for (int j = 0; j + 1 < checks; ++j)
            r[j] = r[j + 1] ^ f.mul(fb, g[j + 1]);
        r[checks - 1] = f.mul(fb, g[checks]);
    }
    std::memcpy(block + k, r.data(), r.size());
}

// Corrects a block in place and returns the number of bytes corrected, 0 for an intact block, or
// -1 when it cannot be corrected. On -1 the block is left as it came. The steps are syndromes,
// error locator, error positions, error values and a final recheck.
int DecodeHighFirst(uint8_t* block, int checks) {
    const Field& f = GF(checks);
    // The syndromes: the block's polynomial (block[0] the coefficient of x^254) at a^j.
    std::vector<uint8_t> s(static_cast<size_t>(checks), 0);
    bool clean = true;
    for (int j = 0; j < checks; ++j) {
        uint8_t v = 0;
        const uint8_t a = f.pow(j + kFirstRoot);
        // Horner's scheme from the highest coefficient down. A valid codeword is a multiple of the
        // generator, so its value at each root is 0, and a nonzero value shows an error.
        for (int i = 0; i < 255; ++i)
            v = f.mul(v, a) ^ block[i];
        s[j] = v;
        clean = clean && v == 0;
    }
    if (clean)
        return 0;
    // Berlekamp-Massey: the error locator, lowest coefficient first.
    std::vector<uint8_t> c{1}, b{1};
    // l is the number of errors assumed so far, m the steps since b was last replaced, and bd the
    // discrepancy that belonged to b. bd starts at 1 and is only ever set to a nonzero d, so the
    // division below is defined.
    int l = 0, m = 1;
    uint8_t bd = 1;
    for (int n = 0; n < checks; ++n) {
        // The discrepancy: how far the next syndrome is from what the current locator predicts. At
        // 0 the locator still fits and only the shift grows.
        uint8_t d = s[n];
        for (int i = 1; i <= l && i < static_cast<int>(c.size()); ++i)
            d ^= f.mul(c[i], s[n - i]);
        if (d == 0) {
            ++m;
            continue;
        }
        // Kept because c is changed below, while b must become the locator as it was before the
        // change.
        std::vector<uint8_t> t = c;
        const uint8_t coef = f.div(d, bd);
        if (c.size() < b.size() + m)
            c.resize(b.size() + m, 0);
        for (size_t i = 0; i < b.size(); ++i)
            c[i + m] ^= f.mul(coef, b[i]);
        // The locator has become too short for the syndromes seen so far, so its length grows and
        // the old locator becomes the new correction term.
        if (2 * l <= n) {
            l = n + 1 - l;
            b = std::move(t);
            bd = d;
            m = 1;
        } else {
            ++m;
        }
    }
    // Two check bytes are needed per wrong byte, one for its place and one for its value: 16
    // correct up to 8 errors and 4 correct up to 2.
    if (l > checks / 2)
        return -1;
    // Gives c exactly the coefficients 0 to l, which the loops below index without a bounds check.
    c.resize(static_cast<size_t>(l) + 1, 0);
    // The error evaluator: S(x) C(x) mod x^checks.
    std::vector<uint8_t> omega(static_cast<size_t>(checks), 0);
    for (int i = 0; i < checks; ++i)
        for (int j = 0; j <= i && j <= l; ++j)
            omega[i] ^= f.mul(c[j], s[i - j]);
    // Chien search over the positions and Forney's magnitudes.
    int found = 0;
    std::vector<std::pair<int, uint8_t>> fixes;
    // Tries each of the 255 positions: position i holds the coefficient of x^(254 - i), and it is
    // wrong where the locator is zero at the inverse of a^(254 - i).
    for (int i = 0; i < 255; ++i) {
        const int degree = 254 - i;
        const uint8_t xinv = f.pow(-degree);
        uint8_t v = 0;
        for (int j = l; j >= 0; --j)
            v = f.mul(v, xinv) ^ c[j];
        if (v != 0)
            continue;
        ++found;
        uint8_t om = 0;
        for (int j = checks - 1; j >= 0; --j)
            om = f.mul(om, xinv) ^ omega[j];
        // The formal derivative at x^-1: the odd terms.
        uint8_t der = 0;
        // In this field a derivative keeps only the odd powers, as even multiples cancel out. The
        // term c[j] x^j becomes c[j] x^(j - 1), hence the exponent j - 1.
        for (int j = 1; j <= l; j += 2)
            der ^= f.mul(c[j], f.pow(-degree * (j - 1)));
        // A zero derivative means a repeated root, which no set of distinct error positions gives;
        // it would also be the divisor below.
        if (der == 0)
            return -1;
        // The first factor depends on the first root of the generator. With kFirstRoot at 1 the
        // exponent is 0 and the factor 1, but it keeps the formula right if the constant changes.
        fixes.push_back({i, f.mul(f.pow(degree * (1 - kFirstRoot)), f.div(om, der))});
    }
    // A locator of degree l must have l roots among the positions. Fewer means that the block has
    // more errors than the code can place.
    if (found != l)
        return -1;
    // The corrections go into a copy and its syndromes are computed again, so a false correction
    // is noticed before the caller's block is touched.
    std::array<uint8_t, 255> fixed;
    std::memcpy(fixed.data(), block, 255);
    for (const auto& [i, e] : fixes)
        fixed[i] ^= e;
    for (int j = 0; j < checks; ++j) {
        uint8_t v = 0;
        const uint8_t a = f.pow(j + kFirstRoot);
        for (int i = 0; i < 255; ++i)
            v = f.mul(v, a) ^ fixed[i];
        if (v != 0)
            return -1;
    }
    std::memcpy(block, fixed.data(), 255);
    return found;
}

}  // namespace

// As the file holds a block: its data in order, then the check bytes lowest first, so that
// block[p] is the coefficient of x^((p + checks) mod 255) of the codeword.
void rsEncode(const uint8_t* data, int checks, uint8_t* block) {
    const int k = 255 - checks;
    std::array<uint8_t, 255> reversed{}, high{};
    std::reverse_copy(data, data + k, reversed.begin());
    EncodeHighFirst(reversed.data(), checks, high.data());
    std::memcpy(block, data, static_cast<size_t>(k));
    for (int j = 0; j < checks; ++j)
        block[k + j] = high[static_cast<size_t>(k + checks - 1 - j)];
}

// Undoes the reversal of rsEncode, corrects, and reverses back. The block is rewritten only when
// something was corrected, so an intact or uncorrectable one stays as it was. The data is in the
// first 255 - checks bytes afterwards.
int rsDecode(uint8_t* block, int checks) {
    const int k = 255 - checks;
    std::array<uint8_t, 255> high{};
    for (int i = 0; i < k; ++i)
        high[static_cast<size_t>(i)] = block[k - 1 - i];
    for (int j = 0; j < checks; ++j)
        high[static_cast<size_t>(k + checks - 1 - j)] = block[k + j];
    const int found = DecodeHighFirst(high.data(), checks);
    if (found <= 0)
        return found;
    for (int i = 0; i < k; ++i)
        block[k - 1 - i] = high[static_cast<size_t>(i)];
    for (int j = 0; j < checks; ++j)
        block[k + j] = high[static_cast<size_t>(k + checks - 1 - j)];
    return found;
}

Bytes rsEncodeInterleaved(const uint8_t* data, size_t n, int checks) {
    const size_t k = static_cast<size_t>(255 - checks);
    // At least one block is made, even for no data. With 4 check bytes a block carries 251 bytes,
    // so 500 bytes need (500 + 250) / 251 = 2 blocks, 510 bytes coded.
    const size_t blocks = std::max<size_t>(1, (n + k - 1) / k);
    Bytes out(blocks * 255);
    std::vector<uint8_t> chunk(k), block(255);
    for (size_t b = 0; b < blocks; ++b) {
        // Cleared for each block, so the last one is padded with zeros and not with bytes of the
        // block before it.
        std::fill(chunk.begin(), chunk.end(), 0);
        const size_t at = b * k;
        if (at < n)
            std::memcpy(chunk.data(), data + at, std::min(k, n - at));
        rsEncode(chunk.data(), checks, block.data());
        // Byte j of all the blocks lies side by side, so damage to neighbouring bytes is shared
        // out among the blocks. With three blocks of 16 check bytes, 24 damaged bytes in a row
        // cost each block 8, which is still correctable.
        for (size_t j = 0; j < 255; ++j)
            out[j * blocks + b] = block[j];
    }
    return out;
}

// The result has the full data part of the blocks, padding included; callers cut it to the length
// they know. The number of blocks must be the encoder's, since it is also the interleaving step: a
// wrong one mixes bytes of different blocks.
Bytes rsDecodeInterleaved(const uint8_t* coded, size_t n, size_t blocks, int checks, const std::string& where) {
    const size_t k = static_cast<size_t>(255 - checks);
    // Dividing n avoids a product of the stated block count that could wrap.
    if (blocks == 0 || blocks > n / 255)
        Damaged(where + ": its " + std::to_string(blocks) + " coded blocks do not fit in its " + std::to_string(n) +
                " bytes");
    Bytes out(blocks * k);
    std::array<uint8_t, 255> block;
    for (size_t b = 0; b < blocks; ++b) {
        for (size_t j = 0; j < 255; ++j)
            block[j] = coded[j * blocks + b];
        if (rsDecode(block.data(), checks) < 0)
            Damaged(where + ": its coded block " + std::to_string(b) + " has more errors than its check bytes correct");
        std::memcpy(out.data() + b * k, block.data(), k);
    }
    return out;
}

// ---- compression -----------------------------------------------------------------------------
//
// A stream opens with a literal run: an opcode 0x00-0x0F for 8 to 23 bytes (0x0F: a byte more is
// added, 0xFF: then 16-bit words until one is not 0xFFFF), or 0x20, two bytes and a byte whose
// low three bits count 1 to 7 bytes. A match follows a literal run; each match's last byte gives
// in its low three bits the literal bytes that follow it (0: another match or a long literal
// run follows). The matches (length, distance back from the output's end):
//   0x10-0x1F  b1 b2      length (op & 15) + 3, distance b1 + (b2 >> 3 << 8) + 1
//   0x00-0x0F  b1 b2      (after a literal run; 0xF0-0xFF after a match) length (op & 15) + 19
//                         (+16 when b2's top bit is set), distance b1 + ((b2 >> 3 & 15) << 8) + 1
//   0x20-0x27  b1 b2 b3   length (op & 7) + (b3 & 0xF8), distance b1 + (b2 << 8)
//   0x28-0x2F  b1 b2 b3 b4  length (op & 7) + (b3 << 3) + (b4 >> 3 << 11) + 0x100, distance
//                         b1 + (b2 << 8) + 1
//   0x30-0xEF  b1         length op >> 4, distance (op & 15) + (b1 >> 3 << 4) + 1

namespace {

// The bytes of a literal run lie in an order of their own: the run is taken 32 bytes at a time,
// each piece (and the shorter rest) in the order of its length's row: output byte j of a piece
// of n bytes is its input byte kLiteralOrder[n - 1][j].
constexpr uint8_t kLiteralOrder[32][32] = {
    {0},
    {1, 0},
    {2, 1, 0},
    {0, 1, 2, 3},
    {4, 0, 1, 2, 3},
    {5, 1, 2, 3, 4, 0},
    {6, 5, 1, 2, 3, 4, 0},
    {0, 1, 2, 3, 4, 5, 6, 7},
    {8, 0, 1, 2, 3, 4, 5, 6, 7},
    {9, 1, 2, 3, 4, 5, 6, 7, 8, 0},
    {10, 9, 1, 2, 3, 4, 5, 6, 7, 8, 0},
    {8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7},
    {12, 8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7},
    {13, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 0},
    {14, 13, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 0},
    {8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {9, 10, 11, 12, 13, 14, 15, 16, 8, 0, 1, 2, 3, 4, 5, 6, 7},
    {17, 9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8, 0},
    {18, 17, 16, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {16, 17, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {20, 16, 17, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {21, 20, 16, 17, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {22, 21, 20, 16, 17, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {17, 18, 19, 20, 21, 22, 23, 24, 16, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {25, 17, 18, 19, 20, 21, 22, 23, 24, 16, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {26, 25, 17, 18, 19, 20, 21, 22, 23, 24, 16, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {24, 25, 26, 27, 16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {28, 24, 25, 26, 27, 16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {29, 28, 24, 25, 26, 27, 16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {30, 26, 27, 28, 29, 18, 19, 20, 21, 22, 23, 24, 25, 10, 11, 12, 13, 14, 15, 16, 17, 2, 3, 4, 5, 6, 7, 8, 9, 1, 0},
    {24, 25, 26, 27, 28, 29, 30, 31, 16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
};

// The output of a literal run of n bytes read from in.
void TakeLiteral(const uint8_t* in, size_t n, Bytes& out) {
    // A run of 40 bytes is one piece of 32 in the order of the last row, then a piece of 8 in the
    // order of its own row. For 5 bytes the output is in[4], in[0], in[1], in[2], in[3].
    for (size_t at = 0; at < n; at += 32) {
        const size_t piece = std::min<size_t>(32, n - at);
        for (size_t j = 0; j < piece; ++j)
            out.push_back(in[at + kLiteralOrder[piece - 1][j]]);
    }
}

// The stored form of n literal bytes (what TakeLiteral turns back into them).
void PutLiteral(const uint8_t* data, size_t n, Bytes& out) {
    for (size_t at = 0; at < n; at += 32) {
        const size_t piece = std::min<size_t>(32, n - at);
        uint8_t stored[32];
        // The same table used from the other side, as the index of the target and not of the
        // source. This inverts TakeLiteral because each row holds each position once.
        for (size_t j = 0; j < piece; ++j)
            stored[kLiteralOrder[piece - 1][j]] = data[at + j];
        out.insert(out.end(), stored, stored + piece);
    }
}

}  // namespace

// Gives exactly outSize bytes or raises an error. There is no end opcode: the stream is over when
// its input is used up. outSize is reserved at once, so callers must bound it before the call, as
// the readers below do.
Bytes decompressR2007(const uint8_t* in, size_t n, size_t outSize, const std::string& where) {
    Bytes out;
    out.reserve(outSize);
    size_t i = 0;
    auto fail = [&](const std::string& why) { Damaged(where + ": " + why); };
    auto next = [&]() -> uint8_t {
        if (i >= n)
            fail("the compressed data ends inside an opcode");
        return in[i++];
    };
    auto literal = [&](size_t len) {
        if (len > n - i)
            fail("a literal run of " + std::to_string(len) + " bytes passes the compressed data's end");
        if (len > outSize - out.size())
            fail("a literal run passes the page's size of " + std::to_string(outSize) + " bytes");
        TakeLiteral(in + i, len, out);
        i += len;
    };
    // Gets an opcode already taken from the input, below 0x10. Opcode 0x05 means 13 bytes; 0x0F
    // gives 0x17 (23) and one byte more to add, so 0F 29 means 23 + 41 = 64.
    auto literalLength = [&](uint8_t op) -> size_t {
        size_t len = op + 8u;
        if (len == 0x17) {
            uint8_t b = next();
            len += b;
            if (b == 0xFF) {
                uint16_t w;
                do {
                    w = static_cast<uint16_t>(next() | (next() << 8));
                    len += w;
                    if (len > outSize)
                        fail("a literal run passes the page's size of " + std::to_string(outSize) + " bytes");
                } while (w == 0xFFFF);
            }
        }
        return len;
    };
    // No input is valid only for no output; compressR2007 gives an empty stream for empty data.
    if (n == 0) {
        if (outSize != 0)
            fail("the compressed data is empty");
        return out;
    }
    uint8_t op = next();
    size_t len = 0;
    if ((op & 0xF0) == 0x20) {
        // The two bytes after 0x20 are skipped and only the low three bits of the third count.
        // This form exists for an opening run shorter than 8 bytes, which has no match before it
        // to carry its length.
        next();
        next();
        len = next() & 7;
        if (len == 0)
            fail("the stream opens with an empty literal run");
    } else if (op >= 0x10) {
        fail("the stream opens with a match");
    }
    // Each round takes one literal run and then the matches up to the next run. A len other than 0
    // was set by the opening or by the last match; 0 means that op is a run's opcode.
    while (i < n) {
        if (len == 0)
            len = literalLength(op);
        literal(len);
        len = 0;
        if (i >= n)
            break;
        op = next();
        // Directly after a literal run an opcode below 0x10 is a match, as one run never follows
        // another. After a match the same values open a literal run.
        for (;;) {
            size_t length = 0, distance = 0;
            switch (op >> 4) {
            case 0: {
                // Example: 02 10 8B gives length 2 + 19 + 16 = 37, distance 0x100 + 1 + 0x10 =
                // 273, and the low bits of 8B announce 3 literal bytes.
                length = (op & 15u) + 0x13;
                const uint8_t b1 = next(), b2 = next();
                length += (b2 >> 3) & 0x10;
                distance = ((b2 & 0x78u) << 5) + 1 + b1;
                // op keeps the last byte of the match from here on, since its low three bits are
                // read after the copy.
                op = b2;
                break;
            }
            case 1: {
                length = (op & 15u) + 3;
                const uint8_t b1 = next(), b2 = next();
                distance = ((b2 & 0xF8u) << 5) + 1 + b1;
                op = b2;
                break;
            }
            case 2: {
                const uint8_t b1 = next(), b2 = next();
                // The short form stores the distance itself, without the usual 1 taken off. So it
                // can hold 0, which the check after the switch refuses.
                distance = b1 | (static_cast<size_t>(b2) << 8);
                length = op & 7u;
                if ((op & 8) == 0) {
                    const uint8_t b3 = next();
                    length += b3 & 0xF8u;
                    op = b3;
                } else {
                    ++distance;
                    const uint8_t b3 = next(), b4 = next();
                    length += (static_cast<size_t>(b3) << 3) + (static_cast<size_t>(b4 & 0xF8u) << 8) + 0x100;
                    op = b4;
                }
                break;
            }
            default: {
                // Example: 35 1A gives length 3, distance 48 + 5 + 1 = 54 and 2 literal bytes to
                // follow.
                length = op >> 4;
                const size_t low = op & 15u;
                const uint8_t b1 = next();
                distance = ((b1 & 0xF8u) << 1) + low + 1;
                op = b1;
                break;
            }
            }
            if (distance == 0 || distance > out.size())
                fail("a match reaches " + std::to_string(distance) + " bytes back, before the output's start (at " +
                     std::to_string(out.size()) + ")");
            if (length > outSize - out.size())
                fail("a match passes the page's size of " + std::to_string(outSize) + " bytes");
            // Copied byte by byte from a fixed start, so a distance shorter than the length
            // repeats the bytes just written.
            const size_t from = out.size() - distance;
            for (size_t k = 0; k < length; ++k)
                out.push_back(out[from + k]);
            len = op & 7u;
            if (len != 0 || i >= n)
                break;
            op = next();
            // A long literal run follows. op is kept, and the outer loop reads the length from it
            // because len is 0.
            if ((op >> 4) == 0)
                break;
            // After a match 0x00 to 0x0F is taken by literal runs, so the match with length base
            // 19 is written as 0xF0 to 0xFF. Removing the upper bits sends it to case 0.
            if ((op >> 4) == 15)
                op &= 15;
        }
    }
    // Input that ends early or gives too little is caught here, as the stream itself has no mark
    // for its end.
    if (out.size() != outSize)
        fail("the compressed data gives " + std::to_string(out.size()) + " bytes, not " + std::to_string(outSize));
    return out;
}

namespace {

// The encoder's state: the literal bytes waiting for their run, and where the low bits of the
// last match's byte go.
struct Encoder {
    Bytes out;
    bool started = false;
    bool afterMatch = false;
    size_t lastMatchByte = 0;

    void literal(const uint8_t* p, size_t n) {
        if (n == 0)
            return;
        if (!started) {
            started = true;
            if (n < 8) {
                out.insert(out.end(), {0x20, 0, 0, static_cast<uint8_t>(n)});
            } else {
                runLength(n);
            }
        } else if (afterMatch && n < 8) {
            // Fewer than 8 bytes have no opcode of their own here, so the count goes into the last
            // byte of the match before. That works because each form in match leaves those three
            // bits at zero.
            out[lastMatchByte] |= static_cast<uint8_t>(n);
        } else {
            runLength(n);
        }
        PutLiteral(p, n, out);
        afterMatch = false;
    }
    // Needs n of 8 or more. A run of 300 leaves 277 after the first 23, which is written as 0F FF
    // and then the word 22: 23 + 255 + 22 = 300.
    void runLength(size_t n) {
        if (n < 0x17) {
            out.push_back(static_cast<uint8_t>(n - 8));
            return;
        }
        out.push_back(0x0F);
        size_t rest = n - 0x17;
        if (rest < 0xFF) {
            out.push_back(static_cast<uint8_t>(rest));
            return;
        }
        out.push_back(0xFF);
        rest -= 0xFF;
        for (;;) {
            const size_t w = std::min<size_t>(rest, 0xFFFF);
            out.push_back(static_cast<uint8_t>(w));
            out.push_back(static_cast<uint8_t>(w >> 8));
            rest -= w;
            // A word of 0xFFFF tells the decoder to read another, so a rest of exactly 0xFFFF is
            // followed by a word of 0.
            if (w != 0xFFFF)
                break;
        }
    }
    // A match of length (3 or more) and distance (1 to 0xFFFF); its last byte's low bits are
    // left for the literal run that may follow.
    void match(size_t length, size_t distance) {
        const size_t d1 = distance - 1;
        // The two-byte form. It stops at length 14 because 15 would give an opcode of 0xF0 or
        // more, which after a match means another form. Length 5 at distance 40 has d1 = 39 and
        // becomes 57 10.
        if (length <= 14 && d1 < 0x200) {
            out.push_back(static_cast<uint8_t>((length << 4) | (d1 & 15)));
            out.push_back(static_cast<uint8_t>((d1 >> 4) << 3));
        } else if (length <= 18 && d1 < 0x2000) {
            out.push_back(static_cast<uint8_t>(0x10 | (length - 3)));
            out.push_back(static_cast<uint8_t>(d1 & 0xFF));
            out.push_back(static_cast<uint8_t>((d1 >> 8) << 3));
        } else if (length >= 19 && length <= 34 && d1 < 0x1000) {
            const size_t l = length - 19;
            // The opcode depends on what came before: after a match the plain 0x00 to 0x0F would
            // be read as a literal run.
            out.push_back(static_cast<uint8_t>((afterMatch ? 0xF0 : 0x00) | (l & 15)));
            out.push_back(static_cast<uint8_t>(d1 & 0xFF));
            out.push_back(static_cast<uint8_t>(((d1 >> 8) << 3) | (l >= 16 ? 0x80 : 0)));
        } else if (length < 0x100) {
            // The only form here that stores the distance and not d1, as the decoder adds nothing
            // to it. Length and distance must fit: the low three bits of the length are in the
            // opcode, the rest in the last byte.
            out.push_back(static_cast<uint8_t>(0x20 | (length & 7)));
            out.push_back(static_cast<uint8_t>(distance & 0xFF));
            out.push_back(static_cast<uint8_t>(distance >> 8));
            out.push_back(static_cast<uint8_t>(length & 0xF8));
        } else {
            const size_t l = length - 0x100;
            out.push_back(static_cast<uint8_t>(0x28 | (l & 7)));
            out.push_back(static_cast<uint8_t>(d1 & 0xFF));
            out.push_back(static_cast<uint8_t>(d1 >> 8));
            out.push_back(static_cast<uint8_t>((l >> 3) & 0xFF));
            out.push_back(static_cast<uint8_t>((l >> 11) << 3));
        }
        lastMatchByte = out.size() - 1;
        afterMatch = true;
    }
};

}  // namespace

// A greedy search for the longest earlier copy at each position, with hash chains. Bytes without a
// match wait from literalStart on and are written just before the next match or at the end. With
// LiteralOnly the output's size depends only on n, which the page map's writer relies on.
Bytes compressR2007(const uint8_t* in, size_t n, PageCompression mode) {
    Encoder e;
    if (n == 0)
        return {};
    // The limits follow from the format: lengths below 3 have no opcode, the longest form adds a
    // 16-bit value to 0x100, and the short 0x20 form holds a distance of 16 bits.
    constexpr size_t kMinMatch = 3, kMaxMatch = 0x100 + 0xFFFF, kWindow = 0xFFFF;
    constexpr size_t kHashSize = 1 << 15;
    // head gives the latest position for a hash and prev the one before it with the same hash, -1
    // for none, so a chain leads from near to far.
    std::vector<int64_t> head(kHashSize, -1), prev(n, -1);
    auto hash = [&](size_t p) {
        return ((in[p] << 10) ^ (in[p + 1] << 5) ^ in[p + 2]) & (kHashSize - 1);
    };
    size_t pos = 0, literalStart = 0;
    auto insert = [&](size_t p) {
        // The hash reads three bytes, so the last two positions are not entered.
        if (p + 2 < n) {
            const size_t h = hash(p);
            prev[p] = head[h];
            head[h] = static_cast<int64_t>(p);
        }
    };
    while (pos < n) {
        size_t bestLen = 0, bestDist = 0;
        // No match before the first literal byte: a stream opens with a literal run.
        if (mode == PageCompression::Matches && pos > 0 && pos + kMinMatch <= n) {
            int64_t cand = head[hash(pos)];
            // At most 64 candidates are tried, which bounds the time on data that repeats much.
            // The search also stops at the first candidate beyond the window, as those after it
            // are further away still.
            int chain = 64;
            while (cand >= 0 && chain-- > 0 && pos - static_cast<size_t>(cand) <= kWindow) {
                const size_t c = static_cast<size_t>(cand);
                size_t l = 0;
                const size_t limit = std::min(n - pos, kMaxMatch);
                // Different bytes can share a hash, so the comparison starts at the first byte.
                // The copy may run on past pos: the decoder reproduces such overlaps.
                while (l < limit && in[c + l] == in[pos + l])
                    ++l;
                // Only a longer match replaces the best one, so of equal lengths the nearest is
                // kept, which may fit a shorter form.
                if (l > bestLen) {
                    bestLen = l;
                    bestDist = pos - c;
                    if (l == limit)
                        break;
                }
                cand = prev[c];
            }
        }
        // A match directly after the stream's opening needs a literal run before it.
        if (bestLen >= kMinMatch && (e.started || pos > literalStart)) {
            e.literal(in + literalStart, pos - literalStart);
            e.match(bestLen, bestDist);
            // The positions inside the match are entered too, so that later matches can start
            // there.
            for (size_t k = 0; k < bestLen; ++k)
                insert(pos + k);
            pos += bestLen;
            literalStart = pos;
        } else {
            insert(pos);
            ++pos;
        }
    }
    e.literal(in + literalStart, n - literalStart);
    // The move is needed because out is a member of a local object, which the compiler would
    // otherwise copy.
    return std::move(e.out);
}

// ---- the container -----------------------------------------------------------------------

namespace {

// The file header's words.
enum HeaderWord : size_t {
    kHeaderSize, kFileSize, kPagesMapCrcCompressed, kPagesMapFactor, kPagesMapCrcSeed, kPagesMap2Offset,
    kPagesMap2Id, kPagesMapOffset, kPagesMapId, kHeader2Offset, kPagesMapSizeCompressed, kPagesMapSizeUncompressed,
    kPagesAmount, kPagesMaxId, kUnknown20, kUnknown40, kPagesMapCrcUncompressed, kUnknownF800, kUnknown4, kUnknown1,
    kSectionsAmount, kSectionsMapCrcUncompressed, kSectionsMapSizeCompressed, kSectionsMap2Id, kSectionsMapId,
    kSectionsMapSizeUncompressed, kSectionsMapCrcCompressed, kSectionsMapFactor, kSectionsMapCrcSeed, kStreamVersion,
    kCrcSeed, kCrcSeedEncoded, kRandomSeed, kHeaderCrc
};

constexpr size_t kCodedHeaderAt = 0x80;
constexpr size_t kCodedHeaderSize = 0x400;
constexpr size_t kHeaderBlocks = 3;
constexpr size_t kRecordHead = 0x20;
constexpr uint64_t kSystemFactor = 3;
constexpr int kSystemChecks = 16, kDataChecks = 4;
constexpr size_t kLargestPage = 0x10000;

// The coded size of a system page of c compressed bytes repeated factor times.
// The bytes of a page's entry in the section map.
constexpr size_t kPageEntry = 56;

// Must give the count rsEncodeInterleaved uses for the padded copies, with 239 data bytes per
// block. 66 compressed bytes are padded to 72, three copies make 216, and one block holds them.
size_t SystemBlocks(size_t c, uint64_t factor) { return (Align8(c) * factor + 238) / 239; }
// The same for data pages, with 251 data bytes per block and no copies. At least one block, as the
// encoder makes one even for no data.
size_t DataBlocks(size_t c) { return std::max<size_t>(1, (Align8(c) + 250) / 251); }

// Stops at the first zero character or at the end of the field, whichever comes first. Characters
// beyond ASCII become '?', so different names can come out the same.
std::string Utf16Name(const uint8_t* p, size_t bytes) {
    std::string s;
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        const uint16_t u = static_cast<uint16_t>(p[i] | (p[i + 1] << 8));
        if (u == 0)
            break;
        s += u < 0x80 ? static_cast<char>(u) : '?';
    }
    return s;
}

// A system page's data: decoded, its copies tried in turn until one's CRC checks, decompressed.
Bytes ReadSystemPage(std::string_view file, uint64_t offset, uint64_t compressed, uint64_t size, uint64_t crcCompressed,
                     uint64_t crcData, uint64_t factor, const std::string& where) {
    if (factor == 0 || factor > 16)
        Damaged(where + ": a correction factor of " + std::to_string(factor));
    // A system page is compressed even where that makes it larger (by its runs' opcodes).
    if (size > kLargestPage * 64 || compressed > size + size / 8 + 16 || (compressed == 0) != (size == 0))
        Damaged(where + ": sizes of " + std::to_string(compressed) + " compressed and " + std::to_string(size) +
                " bytes");
    const size_t blocks = SystemBlocks(compressed, factor);
    // The caller has made sure that the file reaches kR2007PagesAt, so the subtraction cannot
    // wrap. The offset is tested first, for the same reason in the second half.
    if (offset > file.size() - kR2007PagesAt || blocks * 255 > file.size() - kR2007PagesAt - offset)
        Damaged(where + " lies beyond the end of the file");
    const auto* p = reinterpret_cast<const uint8_t*>(file.data()) + kR2007PagesAt + offset;
    const Bytes data = rsDecodeInterleaved(p, blocks * 255, blocks, kSystemChecks, where);
    // The copies lie at multiples of 8 bytes, while the CRC and the decompression take only the
    // unpadded length.
    const size_t copy = Align8(compressed);
    for (uint64_t k = 0; k < factor; ++k) {
        const uint8_t* c = data.data() + k * copy;
        if (crc64(c, compressed) != crcCompressed)
            continue;
        // Always compressed; the program's earlier files kept a page raw when compression did
        // not make it smaller.
        Bytes out;
        try {
            out = decompressR2007(c, compressed, size, where);
        } catch (const Error&) {
            // Equal sizes leave open whether the page is compressed or raw. Decompression is tried
            // first, and if it fails the bytes are taken as they are; the CRC of the data then
            // decides whether that was right. With different sizes a raw page is impossible, so
            // the error goes on.
            if (compressed != size)
                throw;
            out.assign(c, c + compressed);
        }
        if (crc64(out.data(), out.size()) != crcData)
            Damaged(where + ": the CRC of its data does not match");
        return out;
    }
    Damaged(where + ": no copy of its data has the CRC its header gives");
}

// The coded bytes as they go into the file, with the sizes and CRCs the file header needs to find
// and check them. compressed is the length before padding.
struct SystemPage {
    Bytes coded;
    uint64_t compressed = 0, size = 0, crcCompressed = 0, crcData = 0;
};

// A system page is always compressed, as other readers take it (the page map with literal runs
// only, so that its size is known before the sizes it lists).
SystemPage MakeSystemPage(const Bytes& data, PageCompression mode) {
    SystemPage s;
    s.size = data.size();
    Bytes c = compressR2007(data.data(), data.size(), mode);
    // The stream is decoded at once and compared, so a fault in the encoder stops the writing and
    // does not end up in a file.
    if (decompressR2007(c.data(), c.size(), data.size(), "DWG: a system page") != data)
        throw Error(ErrorCode::FileWriteError,
                    "DWG: the compression of a system page does not give its bytes back; the file was not written");
    s.compressed = c.size();
    s.crcCompressed = crc64(c.data(), c.size());
    s.crcData = crc64(data.data(), data.size());
    Bytes pre;
    // The padding comes after the size and the CRC are taken, since the reader computes its CRC
    // over the unpadded bytes.
    c.resize(Align8(c.size()), 0);
    for (uint64_t k = 0; k < kSystemFactor; ++k)
        pre.insert(pre.end(), c.begin(), c.end());
    s.coded = rsEncodeInterleaved(pre.data(), pre.size(), kSystemChecks);
    // The coded bytes are padded too, so the next page starts at a multiple of 8. The reader works
    // out the number of blocks from the compressed size and ignores the rest.
    s.coded.resize(Align8(s.coded.size()), 0);
    return s;
}

}  // namespace

PagedFile readR2007Container(std::string_view bytes) {
    const auto* f = reinterpret_cast<const uint8_t*>(bytes.data());
    // The fixed fields and the coded header all lie before the first page, so this check covers
    // them.
    if (bytes.size() < kR2007PagesAt)
        Damaged("the R2007 file header is cut short");
    PagedFile out;
    out.version = Version::R2007;
    out.maintenance = f[0x0B];
    out.codePage = f[0x13] | (f[0x14] << 8);
    out.security = Le32(f + 0x18);
    if (out.security != 0)
        throw Error(ErrorCode::DecryptionFailed,
                    "DWG: the drawing (version AC1021) is protected by a password; protected drawings are not read");
    // The coded block: three interleaved blocks, their data the record repeated.
    const Bytes record = rsDecodeInterleaved(f + kCodedHeaderAt, kHeaderBlocks * 255, kHeaderBlocks, kSystemChecks,
                                             "the R2007 file header");
    std::array<uint64_t, kR2007HeaderWords> w{};
    bool found = false;
    for (size_t at = 0; !found && record.size() - at >= kRecordHead;) {
        const uint8_t* r = record.data() + at;
        // A negative size marks words stored without compression: -272 means 272 plain bytes. It
        // is widened before the sign is turned, as the smallest 32-bit value has no positive
        // counterpart.
        const int32_t stated = static_cast<int32_t>(Le32(r + 0x18));
        const size_t n = stated < 0 ? static_cast<size_t>(-static_cast<int64_t>(stated)) : static_cast<size_t>(stated);
        if (n == 0 || n > record.size() - at - kRecordHead)
            break;
        const uint8_t* data = r + kRecordHead;
        // The first CRC covers the record from byte 8 on, its size field included, and the second
        // the data alone. Only a copy that passes both is decoded.
        if (crc64(r + 8, kRecordHead - 8 + n) == Le64(r) && crc64(data, n) == Le64(r + 0x10)) {
            const Bytes words = stated < 0 ? Bytes(data, data + n)
                                           : decompressR2007(data, n, kR2007HeaderWords * 8, "the R2007 file header");
            if (words.size() != kR2007HeaderWords * 8)
                Damaged("the R2007 file header's data has " + std::to_string(words.size()) + " bytes, not 272");
            for (size_t k = 0; k < kR2007HeaderWords; ++k)
                w[k] = Le64(words.data() + 8 * k);
            // The last word is the CRC of the 33 before it, so it is left out of the range.
            if (crc64(words.data(), (kR2007HeaderWords - 1) * 8) != w[kHeaderCrc])
                Damaged("the CRC of the R2007 file header's data does not match");
            found = true;
        }
        at += Align8(kRecordHead + n);
    }
    if (!found)
        Damaged("no copy of the R2007 file header has the CRC it gives");
    // The page map: the pages' sizes and ids in file order.
    const Bytes pageMap = ReadSystemPage(bytes, w[kPagesMapOffset], w[kPagesMapSizeCompressed],
                                         w[kPagesMapSizeUncompressed], w[kPagesMapCrcCompressed],
                                         w[kPagesMapCrcUncompressed], w[kPagesMapFactor], "the R2007 page map");
    if (pageMap.size() % 16 != 0)
        Damaged("the R2007 page map's size (" + std::to_string(pageMap.size()) + ") is no multiple of 16");
    // Offsets count from kR2007PagesAt and are not stored in the map: they are the sum of the
    // sizes before.
    std::unordered_map<int64_t, std::pair<uint64_t, uint64_t>> pages;  // id: offset, size
    uint64_t offset = 0;
    const uint64_t room = bytes.size() - kR2007PagesAt;
    for (size_t k = 0; k < pageMap.size(); k += 16) {
        const uint64_t size = Le64(pageMap.data() + k);
        const int64_t id = static_cast<int64_t>(Le64(pageMap.data() + k + 8));
        // offset never passes room, so the subtraction cannot wrap and a huge stated size is
        // refused before it is added.
        if (size > room - offset)
            Damaged("the R2007 page " + std::to_string(id) + " lies beyond the end of the file");
        // Entries whose id is zero or negative are not pages to look up, but they still take up
        // room, so their size moves the offset on.
        if (id > 0 && !pages.emplace(id, std::make_pair(offset, size)).second)
            Damaged("the R2007 page map lists the page " + std::to_string(id) + " twice");
        offset += size;
    }
    const auto sm = pages.find(static_cast<int64_t>(w[kSectionsMapId]));
    if (sm == pages.end())
        Damaged("the R2007 page map lists no section map (page " + std::to_string(w[kSectionsMapId]) + ")");
    const Bytes smap = ReadSystemPage(bytes, sm->second.first, w[kSectionsMapSizeCompressed],
                                      w[kSectionsMapSizeUncompressed], w[kSectionsMapCrcCompressed],
                                      w[kSectionsMapCrcUncompressed], w[kSectionsMapFactor], "the R2007 section map");
    // Ids used by any section so far; a page may belong to one place only.
    std::set<int64_t> used;
    for (size_t k = 0; k < smap.size();) {
        if (smap.size() - k < 64)
            Damaged("the R2007 section map is cut short");
        const uint8_t* s = smap.data() + k;
        // The fixed part has eight words. Those at 24 and 40 are not read.
        const uint64_t dataSize = Le64(s), maxSize = Le64(s + 8), encrypted = Le64(s + 16), nameSize = Le64(s + 32),
                       compression = Le64(s + 48), pageCount = Le64(s + 56);
        k += 64;
        if (nameSize > smap.size() - k || nameSize % 2 != 0)
            Damaged("a section name of the R2007 section map runs past its end");
        PagedSection section;
        section.name = Utf16Name(smap.data() + k, nameSize);
        k += nameSize;
        const std::string where = "the R2007 section " + section.name;
        if (maxSize == 0 || maxSize > kLargestPage)
            Damaged(where + " has pages of " + std::to_string(maxSize) + " bytes");
        // Checked by division, so a huge count cannot wrap. It also makes the product in the next
        // check small enough, and keeps the page loop inside the map.
        if (pageCount > (smap.size() - k) / kPageEntry)
            Damaged(where + " counts " + std::to_string(pageCount) + " pages, more than the section map holds");
        if (dataSize > pageCount * maxSize)
            Damaged(where + "'s size (" + std::to_string(dataSize) + ") is larger than its pages");
        section.pageSize = static_cast<uint32_t>(maxSize);
        section.pageCount = static_cast<uint32_t>(pageCount);
        section.compressed = compression == 2;
        section.encrypted = static_cast<int32_t>(encrypted);
        // The data grows page by page: each page takes at least a coded block of the file of
        // its own, so nothing is allocated from the stated size alone.
        for (uint64_t i = 0; i < pageCount; ++i, k += kPageEntry) {
            // A page: its start in the section, its compressed size, its id, its sizes
            // decompressed and compressed, the CRC64s of the compressed data and of the data.
            const uint8_t* q = smap.data() + k;
            const uint64_t start = Le64(q), size = Le64(q + 24), comp = Le64(q + 32), crcComp = Le64(q + 40),
                           crcData = Le64(q + 48);
            const int64_t id = static_cast<int64_t>(Le64(q + 16));
            const std::string pw = where + ", page " + std::to_string(id);
            // Pages must follow one another without gaps, in the order of the section's data,
            // since they are simply appended.
            if (start != section.data.size())
                Damaged(pw + " starts at " + std::to_string(start) + ", not where the page before ends");
            if (size > maxSize || comp > size || size > dataSize - section.data.size() || (size == 0) != (comp == 0))
                Damaged(pw + " has sizes of " + std::to_string(comp) + " compressed and " + std::to_string(size) +
                        " bytes");
            const auto at = pages.find(id);
            if (at == pages.end())
                Damaged(pw + " is not in the page map");
            if (!used.insert(id).second)
                Damaged(pw + " belongs to two sections");
            // The number of blocks comes from the compressed size, not from the page's place in
            // the file, which is rounded up and may be longer.
            const size_t blocks = DataBlocks(comp);
            if (blocks * 255 > at->second.second)
                Damaged(pw + " is larger than its place in the file");
            const auto* p = f + kR2007PagesAt + at->second.first;
            const Bytes decoded = rsDecodeInterleaved(p, blocks * 255, blocks, kDataChecks, pw);
            // Checked after the correction and before decompression, as the decompressor should
            // see only what was written.
            if (crc64(decoded.data(), comp) != crcComp)
                Damaged(pw + ": the CRC of its compressed data does not match");
            // Equal sizes mean a raw page: the writer keeps the compressed form only when it is
            // smaller. The section's own compression flag is not consulted.
            const Bytes data = comp == size ? Bytes(decoded.begin(), decoded.begin() + static_cast<long>(comp))
                                            : decompressR2007(decoded.data(), comp, size, "DWG " + pw);
            if (crc64(data.data(), data.size()) != crcData)
                Damaged(pw + ": the CRC of its data does not match");
            section.data.insert(section.data.end(), data.begin(), data.end());
        }
        if (section.data.size() != dataSize)
            Damaged(where + "'s pages hold " + std::to_string(section.data.size()) + " bytes, not " +
                    std::to_string(dataSize));
        out.sections.push_back(std::move(section));
    }
    return out;
}

std::string writeR2007Container(const PagedFile& file, PageCompression mode) {
    Bytes pagesBytes;                                  // the pages from 0x480 on
    std::vector<std::pair<uint64_t, int64_t>> pageList;  // size, id
    int64_t nextId = 1;
    Bytes smap;
    // Appends a coded page and gives it the next id, from 1 on. The list and the bytes must grow
    // together, as the reader finds a page only by adding up the sizes in the list.
    auto place = [&](const Bytes& coded) {
        const int64_t id = nextId++;
        pageList.push_back({coded.size(), id});
        pagesBytes.insert(pagesBytes.end(), coded.begin(), coded.end());
        return id;
    };
    for (const PagedSection& s : file.sections) {
        // A page size of 0 takes the default, and larger ones are cut to the limit the reader
        // accepts. An empty section has no pages at all, only its description.
        const uint32_t pageSize = s.pageSize ? std::min<uint32_t>(s.pageSize, kLargestPage) : kR2007PageSize;
        const size_t count = (s.data.size() + pageSize - 1) / pageSize;
        // The order of these eight words is the layout the reader takes by offset, with the page
        // count last at 56.
        Put64(smap, s.data.size());
        Put64(smap, pageSize);
        Put64(smap, static_cast<uint64_t>(s.encrypted));
        Put64(smap, crc64(reinterpret_cast<const uint8_t*>(s.name.data()), s.name.size()) & 0xFFFFFFFF);
        // Two bytes per character and two for the closing zero: a name of 11 characters takes 24
        // bytes.
        Put64(smap, (s.name.size() + 1) * 2);
        Put64(smap, 0);
        Put64(smap, s.compressed ? 2 : 1);
        Put64(smap, count);
        for (char c : s.name) {
            smap.push_back(static_cast<uint8_t>(c));
            smap.push_back(0);
        }
        smap.push_back(0);
        smap.push_back(0);
        for (size_t i = 0; i < count; ++i) {
            const size_t start = i * pageSize;
            const size_t n = std::min<size_t>(pageSize, s.data.size() - start);
            const uint8_t* p = s.data.data() + start;
            Bytes c = s.compressed ? compressR2007(p, n, mode) : Bytes();
            // A page that does not get smaller is stored raw. This also keeps the sizes clear:
            // equal sizes can then only mean raw data, which is how the reader tells the two
            // apart.
            if (!s.compressed || c.size() >= n)
                c.assign(p, p + n);
            Bytes padded = c;
            padded.resize(Align8(c.size()), 0);
            Bytes coded = rsEncodeInterleaved(padded.data(), padded.size(), kDataChecks);
            coded.resize(Align8(coded.size()), 0);
            // Read back as the reader will before it is placed.
            const size_t blocks = DataBlocks(c.size());
            const Bytes back = rsDecodeInterleaved(coded.data(), coded.size(), blocks, kDataChecks, "DWG: a page");
            const Bytes data = c.size() == n ? Bytes(back.begin(), back.begin() + static_cast<long>(n))
                                             : decompressR2007(back.data(), c.size(), n, "DWG: a page");
            if (!std::equal(data.begin(), data.end(), p))
                throw Error(ErrorCode::FileWriteError, "DWG: the compression of a page of " + s.name +
                                                          " does not give its bytes back; the file was not written");
            const int64_t id = place(coded);
            // Seven words, the 56 bytes of kPageEntry. The compressed size stands in them twice;
            // this reader uses the second.
            Put64(smap, start);
            Put64(smap, c.size());
            Put64(smap, static_cast<uint64_t>(id));
            Put64(smap, n);
            Put64(smap, c.size());
            Put64(smap, crc64(c.data(), c.size()));
            Put64(smap, crc64(p, n));
        }
    }
    std::array<uint64_t, kR2007HeaderWords> w{};
    const SystemPage sections = MakeSystemPage(smap, mode);
    // Placed after the data pages, since the section map lists their ids and CRCs and so could not
    // be made earlier.
    const int64_t sectionsId = place(sections.coded);
    // The page map lists itself as well; in literal runs its size is known before it is made.
    const int64_t pageMapId = nextId++;
    const uint64_t pageMapOffset = pagesBytes.size();
    const size_t mapSize = (pageList.size() + 1) * 16;
    // Zeros of the right length stand in for the map, as a literal-only stream has the same size
    // whatever it holds. For four entries the map has 64 bytes, compressed 66, coded one block of
    // 255, padded to 256.
    const Bytes blank(mapSize, 0);
    const size_t mapCompressed = compressR2007(blank.data(), blank.size(), PageCompression::LiteralOnly).size();
    const size_t mapCoded = Align8(SystemBlocks(mapCompressed, kSystemFactor) * 255);
    pageList.push_back({mapCoded, pageMapId});
    Bytes map;
    for (const auto& [size, id] : pageList) {
        Put64(map, size);
        Put64(map, static_cast<uint64_t>(id));
    }
    const SystemPage pageMap = MakeSystemPage(map, PageCompression::LiteralOnly);
    // The map has already recorded its own size, so a different result would make it wrong about
    // itself.
    if (pageMap.coded.size() != mapCoded)
        throw Error(ErrorCode::FileWriteError, "DWG: the page map's coded size is not the one it lists");
    pagesBytes.insert(pagesBytes.end(), pageMap.coded.begin(), pageMap.coded.end());

    // Words not set here stay zero, as the array starts cleared.
    w[kHeaderSize] = 0x70;
    w[kFileSize] = kR2007PagesAt + pagesBytes.size();
    w[kPagesMapCrcCompressed] = pageMap.crcCompressed;
    w[kPagesMapFactor] = kSystemFactor;
    w[kPagesMapOffset] = pageMapOffset;
    w[kPagesMapId] = static_cast<uint64_t>(pageMapId);
    w[kPagesMapSizeCompressed] = pageMap.compressed;
    w[kPagesMapSizeUncompressed] = pageMap.size;
    w[kPagesAmount] = pageList.size();
    w[kPagesMaxId] = static_cast<uint64_t>(pageMapId);
    w[kUnknown20] = 0x20;
    w[kUnknown40] = 0x40;
    w[kPagesMapCrcUncompressed] = pageMap.crcData;
    w[kUnknownF800] = 0xF800;
    w[kUnknown4] = 4;
    w[kUnknown1] = 1;
    w[kSectionsAmount] = file.sections.size() + 1;
    w[kSectionsMapCrcUncompressed] = sections.crcData;
    w[kSectionsMapSizeCompressed] = sections.compressed;
    w[kSectionsMapId] = static_cast<uint64_t>(sectionsId);
    w[kSectionsMapSizeUncompressed] = sections.size;
    w[kSectionsMapCrcCompressed] = sections.crcCompressed;
    w[kSectionsMapFactor] = kSystemFactor;
    w[kStreamVersion] = 0x60100;
    Bytes words;
    // Stops before the last word, which is the CRC of what has been written so far.
    for (size_t k = 0; k + 1 < kR2007HeaderWords; ++k)
        Put64(words, w[k]);
    Put64(words, crc64(words.data(), words.size()));
    // The record: the words compressed (or stored, the size negative), repeated to fill the
    // three blocks' data.
    Bytes c = compressR2007(words.data(), words.size(), mode);
    const bool stored = c.size() >= words.size();
    if (stored)
        c = words;
    Bytes record(kRecordHead, 0);
    Set64(record.data() + 0x10, crc64(c.data(), c.size()));
    Set32(record.data() + 0x18, stored ? static_cast<uint32_t>(-static_cast<int32_t>(c.size()))
                                       : static_cast<uint32_t>(c.size()));
    record.insert(record.end(), c.begin(), c.end());
    // Done after the inner CRC and the size are in place, because this CRC covers both, and before
    // the padding, which the reader leaves out of its range.
    Set64(record.data(), crc64(record.data() + 8, record.size() - 8));
    record.resize(Align8(record.size()), 0);
    Bytes blocksData;
    // Only whole copies are written, and the rest of the 717 data bytes is zero. A stored record
    // takes 32 + 272 = 304 bytes, so at least two copies fit.
    while (blocksData.size() + record.size() <= kHeaderBlocks * 239)
        blocksData.insert(blocksData.end(), record.begin(), record.end());
    blocksData.resize(kHeaderBlocks * 239, 0);
    const Bytes codedHeader = rsEncodeInterleaved(blocksData.data(), blocksData.size(), kSystemChecks);

    // The bytes before the first page start as zeros, so the fields not written below read as 0.
    std::string out(kR2007PagesAt, '\0');
    auto* h = reinterpret_cast<uint8_t*>(out.data());
    std::memcpy(h, "AC1021", 6);
    h[0x0B] = static_cast<uint8_t>(file.maintenance);
    h[0x0C] = 3;
    h[0x11] = 0x1B;
    h[0x12] = static_cast<uint8_t>(file.maintenance);
    h[0x13] = static_cast<uint8_t>(file.codePage);
    h[0x14] = static_cast<uint8_t>(file.codePage >> 8);
    Set32(h + 0x18, file.security);
    Set32(h + 0x28, 0x80);
    std::memcpy(h + kCodedHeaderAt, codedHeader.data(), codedHeader.size());
    static_assert(kHeaderBlocks * 255 <= kCodedHeaderSize);
    // The pages follow directly at kR2007PagesAt, which the offsets in the maps and in the header
    // are counted from.
    out.append(reinterpret_cast<const char*>(pagesBytes.data()), pagesBytes.size());
    return out;
}

}  // namespace drawing::dwg
