// What the layout routines of the DWG objects share: the streams of an object (its data, whose
// reader or writer sends the texts of R2007 and later to the strings stream, and its handles)
// with the object's own handle, and the reading of flag bits.
#pragma once

#include <vector>

#include "files/drawing/dwg/bit_stream.h"
#include "files/drawing/dwg/objects.h"

namespace drawing::dwg {

// The two streams of an object: its data and its handles (from the object's size in bits on).
template <class IO> struct Ctx {
    IO& d;
    IO& h;
    Handle self;
    DecodedObject* out;  // the reader's record of what it placed; null when writing
    bool r2000() const { return d.version() >= Version::R2000; }
    bool r14() const { return d.version() == Version::R14; }
    bool r2004() const { return d.version() >= Version::R2004; }
    bool r2007() const { return d.version() >= Version::R2007; }
    bool r2010() const { return d.version() >= Version::R2010; }
    bool r2013() const { return d.version() >= Version::R2013; }
    bool r2018() const { return d.version() >= Version::R2018; }

    void ref(Handle& x, uint8_t code) {
        if constexpr (IO::kReading)
            x = h.readH().absolute(self);
        else
            h.writeH({code, x});
    }
    // A count of the data stream for a list that follows in the handle stream (at least 8 bits
    // an item), or of items of at least minBits in the data.
    size_t count(int32_t& n, size_t listSize, bool inHandles, size_t minBits = 8) {
        if constexpr (IO::kReading) {
            d.BL(n);
            return (inHandles ? h : d).checkCount(n, minBits, "list items");
        } else {
            n = static_cast<int32_t>(listSize);
            d.BL(n);
            return listSize;
        }
    }
    void refs(std::vector<Handle>& list, size_t n, uint8_t code) {
        if constexpr (IO::kReading)
            list.assign(n, kNullHandle);
        for (size_t i = 0; i < n && i < list.size(); ++i)
            ref(list[i], code);
    }
};

// A bit switch kept in a flag word.
template <class IO> void FlagBit(IO& io, int16_t& flags, int16_t bit) {
    bool b = flags & bit;
    io.B(b);
    if constexpr (IO::kReading)
        flags = static_cast<int16_t>(b ? (flags | bit) : (flags & ~bit));
}

// The extended data of an object: per application the size of its bytes, the application's
// handle and the bytes; a zero size ends it.
inline void WriteExtendedData(BitWriter& w, const std::vector<RawXData>* xdata) {
    if (xdata)
        for (const RawXData& x : *xdata) {
            w.writeBS(static_cast<int16_t>(static_cast<uint16_t>(x.bytes.size())));
            w.writeH({5, x.application});
            for (uint8_t b : x.bytes)
                w.writeRC(b);
        }
    w.writeBS(0);
}

// An object's bytes from its parts: the type, the size in bits (R2000 and later before the
// handle, earlier after the part that follows the type), the data and the handle stream.
// R2007 and later close the data with the strings stream (strings, when given); R2010 and later
// open the object with the size in bits of its handle stream (the bits from the data's end to
// the object's last byte) and give no size in bits after the type.
inline std::vector<uint8_t> FrameObject(Version version, const BitWriter& type, const BitWriter& afterSize,
                                        const BitWriter& body, const BitWriter& handles,
                                        const BitWriter* strings = nullptr) {
    BitWriter all(version);
    if (version >= Version::R2007) {
        BitWriter data(version);
        data.append(afterSize);
        data.append(body);
        data.appendStringStream(strings ? *strings : BitWriter(version));
        if (version >= Version::R2010) {
            // The handle stream takes the last byte's spare bits, so its size depends on the
            // length of the number that gives it.
            uint64_t bits = handles.position();
            for (int i = 0; i < 8; ++i) {
                BitWriter mc(version);
                mc.writeUMC(bits);
                const size_t front = mc.position() + type.position() + data.position();
                const uint64_t want = (front + handles.position() + 7) / 8 * 8 - front;
                if (want == bits)
                    break;
                bits = want;
            }
            all.writeUMC(bits);
            all.append(type);
            all.append(data);
        } else {
            all.append(type);
            all.writeRL(static_cast<int32_t>(type.position() + 32 + data.position()));
            all.append(data);
        }
        all.append(handles);
        return all.bytes();
    }
    all.append(type);
    size_t bitSize;
    if (version >= Version::R2000) {
        bitSize = type.position() + 32 + afterSize.position() + body.position();
        all.writeRL(static_cast<int32_t>(bitSize));
        all.append(afterSize);
    } else {
        all.append(afterSize);
        bitSize = all.position() + 32 + body.position();
        all.writeRL(static_cast<int32_t>(bitSize));
    }
    all.append(body);
    all.append(handles);
    return all.bytes();
}

}  // namespace drawing::dwg
