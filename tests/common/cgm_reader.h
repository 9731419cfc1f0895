// A small reader of binary CGM metafiles for the tests: walks the elements (short and long
// command forms, the filler after odd parameter lists, the zero no-op words) and refuses a
// file whose structure is broken.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cgmtest {

struct Element {
    int cls = 0, id = 0;
    std::vector<uint8_t> params;
    // A 16-bit signed parameter at a byte offset.
    int Int16(size_t at) const {
        if (at + 1 >= params.size())
            return INT32_MIN;
        return static_cast<int16_t>((params[at] << 8) | params[at + 1]);
    }
    bool Is(int c, int i) const { return cls == c && id == i; }
};

// The elements of a whole metafile, no-ops left out; false (and a reason) when the bytes do
// not walk cleanly from BEGIN METAFILE to END METAFILE.
inline bool Read(const std::string& bytes, std::vector<Element>* out, std::string* why) {
    out->clear();
    size_t at = 0;
    auto word = [&](uint16_t* w) {
        if (at + 2 > bytes.size())
            return false;
        *w = static_cast<uint16_t>((static_cast<uint8_t>(bytes[at]) << 8) |
                                   static_cast<uint8_t>(bytes[at + 1]));
        at += 2;
        return true;
    };
    while (at < bytes.size()) {
        uint16_t w = 0;
        if (!word(&w)) {
            *why = "a command cut short at byte " + std::to_string(at);
            return false;
        }
        Element e;
        e.cls = w >> 12;
        e.id = (w >> 5) & 0x7F;
        size_t length = w & 31;
        if (length == 31) {
            uint16_t w2 = 0;
            if (!word(&w2) || (w2 & 0x8000)) {
                *why = "a long form without its length, or partitioned";
                return false;
            }
            length = w2 & 0x7FFF;
        }
        if (at + length > bytes.size()) {
            *why = "parameters past the end";
            return false;
        }
        e.params.assign(bytes.begin() + static_cast<long>(at),
                        bytes.begin() + static_cast<long>(at + length));
        at += length;
        if (length % 2) {
            if (at >= bytes.size() || bytes[at] != 0) {
                *why = "no zero filler after an odd parameter list";
                return false;
            }
            ++at;
        }
        if (e.cls == 0 && e.id == 0 && length == 0)
            continue;
        out->push_back(std::move(e));
    }
    if (out->empty() || !out->front().Is(0, 1) || !out->back().Is(0, 2)) {
        *why = "not from BEGIN METAFILE to END METAFILE";
        return false;
    }
    return true;
}

inline int Count(const std::vector<Element>& elements, int cls, int id) {
    int n = 0;
    for (const Element& e : elements)
        n += e.Is(cls, id) ? 1 : 0;
    return n;
}

} // namespace cgmtest
