// Equation records and the equations table in native documents.
#include "constraints/equation_record.h"

#include <algorithm>
#include <cstdio>

#include "document/document_stream.h"
#include "document/ent_data_stream.h"

namespace {

std::vector<std::pair<std::string, std::string>> gReferences;

constexpr size_t kMaxName = 254;
constexpr size_t kMaxExpression = 256;
constexpr size_t kMaxTableText = 6144;

// A text stored as a 16-bit length (terminator included) and that many characters.
bool ReadCountedText(DocumentStream* s, uint8_t type, size_t keep, std::string* out) {
    const int16_t n = STRM_ReadShort(s, type);
    if (s->LastReadFailed())
        return false;
    out->clear();
    if (n <= 0)
        return true;
    if (n > StreamBytesLeft(s))
        return false;
    std::vector<char> area(static_cast<size_t>(n) + 1, 0);
    if (STRM_ReadChars(s, type, area.data(), n) < 0)
        return false;
    out->assign(area.data(), std::min(std::char_traits<char>::length(area.data()), keep));
    return true;
}

}  // namespace

int16_t Equation::Read(DocumentStream* s, uint8_t t) {
    if (!s)
        return 0;
    const long start = std::ftell(s->GetFile());
    const int32_t length = STRM_ReadBlockLength(s, t);
    const int16_t version = STRM_ReadShort(s, t);
    if (s->LastReadFailed())
        return 0;
    if (version != 1) {
        const long end = start + length;
        const long here = std::ftell(s->GetFile());
        if (length < 0 || end < here || end - here > StreamBytesLeft(s) ||
            std::fseek(s->GetFile(), end, SEEK_SET) != 0)
            return 0;
        return 100;
    }
    owner = STRM_ReadLong(s, t);
    type = STRM_ReadShort(s, t);
    kind = STRM_ReadShort(s, t);
    value = STRM_ReadDouble(s, t);
    extraShort = STRM_ReadShort(s, t);
    unitFlag = STRM_ReadBool(s, t);
    flag2 = STRM_ReadBool(s, t);
    if (s->LastReadFailed() || !ReadCountedText(s, t, kMaxName, &name) ||
        !ReadCountedText(s, t, kMaxExpression, &expression))
        return 0;
    return 101;
}

int16_t EquationList::Read(DocumentStream* s, uint8_t type, EntData* /*firstEntity*/) {
    if (!s)
        return 0;
    const int16_t count = STRM_ReadShort(s, type);
    if (s->LastReadFailed())
        return 0;
    // The records are read to pass over them; this program keeps none.
    for (int16_t i = 0; i < count; ++i) {
        Equation record;
        if (record.Read(s, type) == 0)
            return 0;
    }
    return 101;
}

int16_t Equations_WriteEmpty(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) {
    STRM_WriteShort(s, type, 0);
    return 101;
}

void Equations_AddReference(const std::string& equation, const std::string& referenced) {
    // Behind the last pair of the same name: the pairs of one name keep their order.
    auto at = std::upper_bound(gReferences.begin(), gReferences.end(), equation,
                               [](const std::string& key, const auto& pair) { return key < pair.first; });
    gReferences.insert(at, {equation, referenced});
}

const std::vector<std::pair<std::string, std::string>>& Equations_References() { return gReferences; }

void Equations_ResetTable() { gReferences.clear(); }

int16_t Equations_Write(DocumentStream* s, uint8_t type) {
    if (!s)
        return 0;
    STRM_WriteShort(s, type, 1);
    const size_t count = std::min<size_t>(gReferences.size(), INT16_MAX);
    STRM_WriteShort(s, type, static_cast<int16_t>(count));
    for (size_t i = 0; i < count; ++i) {
        STRM_WriteStdString(s, type, gReferences[i].first);
        STRM_WriteStdString(s, type, gReferences[i].second);
    }
    return 1;
}

int16_t Equations_Read(DocumentStream* s, uint8_t type) {
    if (!s)
        return 0;
    const int16_t format = STRM_ReadShort(s, type);
    if (s->LastReadFailed())
        return 0;
    if (format < 1)
        return 1;
    const int16_t count = STRM_ReadShort(s, type);
    if (s->LastReadFailed() || count > StreamBytesLeft(s))
        return 0;
    for (int16_t i = 0; i < count; ++i) {
        std::string name = STRM_ReadStdString(s, type);
        std::string referenced = STRM_ReadStdString(s, type);
        if (s->LastReadFailed())
            return 0;
        name.resize(std::min(name.size(), kMaxTableText));
        referenced.resize(std::min(referenced.size(), kMaxTableText));
        Equations_AddReference(name, referenced);
    }
    return 1;
}
