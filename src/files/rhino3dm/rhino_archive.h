// The chunk layer of Rhino 3DM files read from memory: the start section, chunks with 4-byte
// lengths before version 50 and 8-byte lengths from 50 on, short chunks, the CRC32 that closes
// chunks of the CRC kind, and the values inside them (integers, doubles, UUIDs, UTF-16LE strings
// turned into UTF-8, zlib-compressed buffers). Every length is checked against the chunk that
// holds it and the end of the file before a byte is read or anything is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rhino3dm {

// Type codes.
inline constexpr uint32_t kShortBit = 0x80000000u;    // the length field holds a value
inline constexpr uint32_t kCrcBit = 0x00008000u;      // the last 4 data bytes are a CRC32
inline constexpr uint32_t kCommentBlock = 0x00000001u;
inline constexpr uint32_t kEndOfFile = 0x00007FFFu;
inline constexpr uint32_t kEndOfTable = 0xFFFFFFFFu;
inline constexpr uint32_t kAnonymousChunk = 0x40008000u;
inline constexpr uint32_t kMaterialTable = 0x10000010u;
inline constexpr uint32_t kLayerTable = 0x10000011u;
inline constexpr uint32_t kLightTable = 0x10000012u;
inline constexpr uint32_t kObjectTable = 0x10000013u;
inline constexpr uint32_t kPropertiesTable = 0x10000014u;
inline constexpr uint32_t kSettingsTable = 0x10000015u;
inline constexpr uint32_t kBitmapTable = 0x10000016u;
inline constexpr uint32_t kUserTable = 0x10000017u;
inline constexpr uint32_t kGroupTable = 0x10000018u;
inline constexpr uint32_t kPropertiesOpenNurbsVersion = 0xA0000026u;
inline constexpr uint32_t kSettingsUnits = 0x20008031u;
inline constexpr uint32_t kLayerRecord = 0x20008050u;
inline constexpr uint32_t kGroupRecord = 0x20008073u;
inline constexpr uint32_t kUserTableUuid = 0x20008080u;
inline constexpr uint32_t kObjectRecord = 0x20008070u;
inline constexpr uint32_t kObjectRecordType = 0x82000071u;
inline constexpr uint32_t kObjectRecordAttributes = 0x02008072u;
inline constexpr uint32_t kObjectRecordEnd = 0x8200007Fu;
inline constexpr uint32_t kClass = 0x00027FFAu;
inline constexpr uint32_t kClassUuid = 0x0002FFFBu;
inline constexpr uint32_t kClassData = 0x0002FFFCu;
inline constexpr uint32_t kClassEnd = 0x80027FFFu;

// A 16-byte UUID in the file's order: a 32-bit, two 16-bit fields (little-endian) and 8 bytes.
struct Uuid {
    uint8_t bytes[16] = {};
    bool operator==(const Uuid& o) const;
    // "4ED7D4DD-E947-11D3-BFE5-0010830122F0".
    std::string Text() const;
    // From the text form; a zero UUID for a malformed text.
    static Uuid FromText(const char* text);
};

struct ChunkHeader {
    uint32_t typecode = 0;
    int64_t value = 0;   // a short chunk's value, else the length of its data
};

// UTF-16LE code units into UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const uint16_t* units, size_t count);

class Archive {
public:
    explicit Archive(std::vector<uint8_t> bytes);

    // The 32-byte start section ("3D Geometry File Format " and the version right-aligned in 8
    // characters) and the comment block after it. Versions 2, 3, 4, 50, 60, 70 and 80 are read;
    // any other (1 included) is refused.
    bool ReadStartSection(int32_t* version, std::string* comments);
    int32_t Version() const { return version_; }
    // Sets the version without a start section (for reading chunks cut out of a file).
    void SetVersion(int32_t version) { version_ = version; }

    // The header of the next chunk without moving; false when none fits where the reader is.
    bool PeekChunk(ChunkHeader* header);
    // Reads a chunk header. A long chunk is opened (its data must lie inside the chunk that holds
    // it and inside the file; a CRC chunk has at least its 4 CRC bytes); a short one is not.
    bool BeginChunk(ChunkHeader* header);
    // Closes the innermost chunk: the bytes not read are skipped (with checkRest they are read
    // into its CRC first); the CRC of a CRC chunk is compared when all of its data was read.
    bool EndChunk(bool checkRest = false);
    // Whether the innermost chunk has no data left to read.
    bool AtChunkEnd() const { return pos_ >= Limit(); }
    size_t Depth() const { return stack_.size(); }
    // Closes every open chunk down to depth without checks (after a failure).
    void Unwind(size_t depth);
    // Skips a whole chunk (header and data) at the read position; false when it does not fit.
    bool SkipChunk();
    bool AtEndOfFile() const { return stack_.empty() && pos_ >= bytes_.size(); }
    size_t Position() const { return pos_; }
    size_t Remaining() const { return Limit() - pos_; }

    bool ReadBytes(void* out, size_t count);
    bool ReadByte(uint8_t* out);
    bool ReadInt16(int16_t* out);
    bool ReadInt32(int32_t* out);
    bool ReadUInt32(uint32_t* out);
    bool ReadInt64(int64_t* out);
    bool ReadDouble(double* out);
    bool ReadDoubles(double* out, size_t count);
    bool ReadUuid(Uuid* out);
    // The one-byte version of a chunk written with one: major in the high, minor in the low nibble.
    bool ReadChunkVersion(int32_t* major, int32_t* minor);
    // A wide string: its count of UTF-16 units (the closing zero included), then the units.
    bool ReadString(std::string* out);
    // A count of items of itemSize bytes that must fit in what is left of the chunk.
    bool ReadCount(int32_t* count, size_t itemSize);
    // A compressed buffer: its size (4 bytes in every version; nothing follows a size of 0),
    // the CRC32 of the inflated bytes, the method (0 stored, 1 zlib in an anonymous chunk).
    // Refused when it is larger than maxSize, when it does not inflate to exactly its size or
    // its CRC differs.
    bool ReadCompressedBuffer(std::vector<uint8_t>* out, size_t maxSize);

    // Why the last operation failed ("" after none).
    const std::string& Error() const { return error_; }
    void ClearError() { error_.clear(); }

private:
    struct Open {
        uint32_t typecode;
        size_t dataEnd;   // end of the data (before the CRC)
        size_t end;       // end of the chunk
        uint32_t crc;
        bool hasCrc;
    };
    size_t Limit() const { return stack_.empty() ? bytes_.size() : stack_.back().dataEnd; }
    bool Fail(const std::string& why);
    bool ReadHeader(ChunkHeader* header, size_t* headerSize);

    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
    int32_t version_ = 0;
    std::vector<Open> stack_;
    std::string error_;
};

}  // namespace rhino3dm
