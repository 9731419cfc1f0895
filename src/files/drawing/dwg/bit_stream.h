// The bit codes of DWG files (R13 to R2018, with the version rules of the later ones where a
// code has them: R2007 and later keep texts as UTF-16 in a strings stream, R2010 and later
// code the object type in fewer bits): a reader over a run of bits and a writer that builds one. Both offer the same
// calls by code name, each taking a reference (the reader sets it, the writer writes it), so
// that one layout routine per object kind serves both directions. The reader never reads past
// its end: a code that needs more bits than are left raises Error DamagedFile naming the place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/drawing/drawing_types.h"
#include "files/drawing/group.h"
#include "files/drawing/header.h"

namespace drawing::dwg {

// A handle reference: its code (2 soft owner, 3 hard owner, 4 soft pointer, 5 hard pointer;
// 6 the object's handle + 1, 8 - 1, 0xA + offset, 0xC - offset) and its value.
struct HandleRef {
    uint8_t code = 0;
    Handle value = kNullHandle;
    // The handle it names, for an object of handle self: Error DamagedFile for a code the
    // description does not give or a relative handle outside the handles' range.
    Handle absolute(Handle self) const;
    bool operator==(const HandleRef&) const = default;
};

// A handle as errors and the exchange format write it (hexadecimal, upper case).
std::string hexHandle(Handle h);

// R2007 and later keep an object's texts in a stream of their own at the end of its data: the
// texts, then their size in bits (a word, with 0x8000 set when a second, higher word comes
// before it) and a bit that says whether there are texts. Where the texts lie in the bits
// [begin, end) of data: present false (begin = end = the flag bit) for an object without texts.
// Error DamagedFile, naming where, for a size that reaches before floor or a flag outside the run.
struct StringStream {
    bool present = false;
    size_t begin = 0, end = 0;  // the texts; end is where the size words start
    size_t dataEnd = 0;         // where the data before the texts ends
};
StringStream locateStringStream(const uint8_t* data, size_t size, size_t floor, size_t endBit,
                                const std::string& where);

// UTF-16LE code units and UTF-8 (an unpaired surrogate becomes U+FFFD).
std::string utf16ToUtf8(const std::vector<uint16_t>& units);
std::vector<uint16_t> utf8ToUtf16(std::string_view utf8);

// The 16-bit CRC of DWG files over a run of bytes, from a seed (0xC0C1 for the sections and
// objects, 0 for the file header).
uint16_t crc16(const uint8_t* data, size_t size, uint16_t seed);
inline constexpr uint16_t kCrcSeed = 0xC0C1;

class BitReader {
public:
    static constexpr bool kReading = true;
    // Over size bytes; where names the run in errors ("DWG header variables").
    BitReader(const uint8_t* data, size_t size, Version version, std::string where);
    // Over the bits [beginBit, endBit) of data (endBit at most 8 * size).
    BitReader(const uint8_t* data, size_t size, size_t beginBit, size_t endBit, Version version,
              std::string where);

    Version version() const { return version_; }
    size_t position() const { return pos_; }
    size_t end() const { return end_; }
    size_t bitsLeft() const { return end_ - pos_; }
    // Error DamagedFile when the position lies outside the run.
    void seek(size_t bit);
    // Error DamagedFile unless at least bits are left.
    void need(size_t bits, const char* what) const;
    // A count read from the file, checked against the bits left: each item takes at least
    // minBits, so a larger count cannot be true (Error DamagedFile naming what).
    size_t checkCount(int64_t count, size_t minBits, const char* what) const;
    [[noreturn]] void fail(const std::string& what) const;
    const std::string& where() const { return where_; }
    // The code page of the texts (a Windows code page number).
    void setCodePage(int codePage) { codePage_ = codePage; }
    int codePage() const { return codePage_; }
    // R2007 and later: the stream the texts are read from (null: this one).
    void setStrings(BitReader* strings) { strings_ = strings; }
    BitReader* strings() const { return strings_; }

    // ---- values -------------------------------------------------------------------------------
    bool readB();
    uint8_t readBB();
    uint8_t read3B();
    int16_t readBS();
    int32_t readBL();
    int64_t readBLL();
    double readBD();
    double readDD(double def);
    uint8_t readRC();
    int16_t readRS();
    int32_t readRL();
    double readRD();
    int64_t readMC();
    uint64_t readUMC();
    uint32_t readMS();
    HandleRef readH();
    // The bytes of a text as the file holds them, and the text in UTF-8.
    std::string readRawTV();
    // R2007 and later read a text as UTF-16 (a count of units, then the units) from the
    // strings stream; earlier versions in the code page.
    std::string readTV();
    std::string readTU();
    // The type of an object: R2010 and later in two bits and one or two bytes (0: the byte,
    // 1: the byte + 0x1F0, 2 and 3: a word), earlier a bit short.
    int16_t readOT();
    int16_t readObjectType() { return version_ >= Version::R2010 ? readOT() : readBS(); }
    double readBT();
    Vector3 readBE();
    int16_t readCMC();
    uint64_t readBits(int n);  // up to 64 bits, the first one highest

    // ---- the calls of the layout routines ----------------------------------------------------
    void B(bool& v) { v = readB(); }
    void BB(uint8_t& v) { v = readBB(); }
    void B3(uint8_t& v) { v = read3B(); }
    void BS(int16_t& v) { v = readBS(); }
    void BL(int32_t& v) { v = readBL(); }
    void BLL(int64_t& v) { v = readBLL(); }
    void BD(double& v) { v = readBD(); }
    void DD(double& v, double def) { v = readDD(def); }
    void RC(uint8_t& v) { v = readRC(); }
    void RS(int16_t& v) { v = readRS(); }
    void RL(int32_t& v) { v = readRL(); }
    void RD(double& v) { v = readRD(); }
    void RD2(Point2& p) { p.x = readRD(), p.y = readRD(); }
    void BD2(Point2& p) { p.x = readBD(), p.y = readBD(); }
    void BD3(Point3& p) { p.x = readBD(), p.y = readBD(), p.z = readBD(); }
    void RD3(Point3& p) { p.x = readRD(), p.y = readRD(), p.z = readRD(); }
    void MC(int64_t& v) { v = readMC(); }
    void UMC(uint64_t& v) { v = readUMC(); }
    void MS(uint32_t& v) { v = readMS(); }
    void H(HandleRef& v) { v = readH(); }
    void TV(std::string& v) { v = readTV(); }
    void T(std::string& v) { v = readTV(); }
    void BT(double& v) { v = readBT(); }
    void BE(Vector3& v) { v = readBE(); }
    void CMC(int16_t& v) { v = readCMC(); }
    // Byte runs of a known size (previews, string areas).
    void Bytes(drawing::Bytes& v, size_t n);

private:
    const uint8_t* data_;
    size_t pos_, end_;
    Version version_;
    int codePage_ = 1252;
    std::string where_;
    BitReader* strings_ = nullptr;
};

class BitWriter {
public:
    static constexpr bool kReading = false;
    explicit BitWriter(Version version) : version_(version) {}

    Version version() const { return version_; }
    size_t position() const { return bits_; }
    // The bytes written, the last one filled with zero bits.
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    void setCodePage(int codePage) { codePage_ = codePage; }
    int codePage() const { return codePage_; }
    // Appends the bits of another writer.
    void append(const BitWriter& other);
    // R2007 and later: the stream the texts are written to (null: this one).
    void setStrings(BitWriter* strings) { strings_ = strings; }
    BitWriter* strings() const { return strings_; }
    // Appends a strings stream as R2007 and later close an object's data with it: the texts,
    // their size in bits and the flag (a single zero bit for no texts).
    void appendStringStream(const BitWriter& strings);

    void writeBits(uint64_t value, int n);
    void writeB(bool v) { writeBits(v ? 1 : 0, 1); }
    void writeBB(uint8_t v) { writeBits(v & 3, 2); }
    void write3B(uint8_t v);
    void writeBS(int16_t v);
    void writeBL(int32_t v);
    void writeBLL(int64_t v);
    void writeBD(double v);
    void writeDD(double v, double def);
    void writeRC(uint8_t v) { writeBits(v, 8); }
    void writeRS(int16_t v);
    void writeRL(int32_t v);
    void writeRD(double v);
    void writeMC(int64_t v);
    void writeUMC(uint64_t v);
    void writeMS(uint32_t v);
    void writeH(const HandleRef& v);
    void writeRawTV(std::string_view bytes);
    void writeTV(std::string_view utf8);
    void writeTU(std::string_view utf8);
    void writeOT(int16_t type);
    void writeObjectType(int16_t type) { version_ >= Version::R2010 ? writeOT(type) : writeBS(type); }
    void writeBT(double v);
    void writeBE(const Vector3& v);
    // R13 to R2000 the index; R2004 and later the colour word too.
    void writeCMC(int16_t v);

    void B(bool& v) { writeB(v); }
    void BB(uint8_t& v) { writeBB(v); }
    void B3(uint8_t& v) { write3B(v); }
    void BS(int16_t& v) { writeBS(v); }
    void BL(int32_t& v) { writeBL(v); }
    void BLL(int64_t& v) { writeBLL(v); }
    void BD(double& v) { writeBD(v); }
    void DD(double& v, double def) { writeDD(v, def); }
    void RC(uint8_t& v) { writeRC(v); }
    void RS(int16_t& v) { writeRS(v); }
    void RL(int32_t& v) { writeRL(v); }
    void RD(double& v) { writeRD(v); }
    void RD2(Point2& p) { writeRD(p.x), writeRD(p.y); }
    void BD2(Point2& p) { writeBD(p.x), writeBD(p.y); }
    void BD3(Point3& p) { writeBD(p.x), writeBD(p.y), writeBD(p.z); }
    void RD3(Point3& p) { writeRD(p.x), writeRD(p.y), writeRD(p.z); }
    void MC(int64_t& v) { writeMC(v); }
    void UMC(uint64_t& v) { writeUMC(v); }
    void MS(uint32_t& v) { writeMS(v); }
    void H(HandleRef& v) { writeH(v); }
    void TV(std::string& v) { writeTV(v); }
    void T(std::string& v) { writeTV(v); }
    void BT(double& v) { writeBT(v); }
    void BE(Vector3& v) { writeBE(v); }
    void CMC(int16_t& v) { writeCMC(v); }
    void Bytes(drawing::Bytes& v, size_t n);

private:
    std::vector<uint8_t> bytes_;
    size_t bits_ = 0;
    Version version_;
    int codePage_ = 1252;
    BitWriter* strings_ = nullptr;
};

}  // namespace drawing::dwg
