// Equation records, the window's equation list and the legacy equation block.
#include "constraints/equation_record.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "base/c_format.h"
#include "base/document_units.h"
#include "calc/equation_names.h"
#include "calc/eval_expression.h"
#include "constraints/equation_table.h"
#include "document/stream/document_stream.h"
#include "document/stream/ent_data_stream.h"

namespace {

EquationList* gCurrentList = nullptr;

// A text stored as a 16-bit length (terminator included) and that many characters, inside the
// record's block: a length running past the block is damage; the text is cut to keep.
bool ReadCountedText(DocumentStream* s, uint8_t type, int64_t end, size_t keep, std::string* out) {
    const int16_t n = STRM_ReadShort(s, type);
    if (s->LastReadFailed())
        return false;
    out->clear();
    if (n <= 0)
        return true;
    if (n > StreamBytesLeftBefore(s, end))
        return false;
    std::vector<char> area(static_cast<size_t>(n) + 1, 0);
    if (STRM_ReadChars(s, type, area.data(), n) < 0 || s->LastReadFailed())
        return false;
    out->assign(area.data(), std::min(std::char_traits<char>::length(area.data()), keep));
    return true;
}

class ListNames : public EquationNames {
public:
    bool Use(const std::string& name, double* inches) const override {
        const EquationList* list = EquationList_Current();
        const Equation* record = list ? list->Find(name) : nullptr;
        if (!record)
            return false;
        *inches = record->value;
        Equations_Lookup(name);
        return true;
    }
};

}  // namespace

Equation::Equation() : unitFlag(GetCurrentUnit()) {}

int16_t Equation::Read(DocumentStream* s, uint8_t t) {
    if (!s || !s->GetFile())
        return 0;
    const int64_t start = ftello(s->GetFile());
    const int32_t length = STRM_ReadBlockLength(s, t);
    if (s->LastReadFailed() || length <= 0)
        return 0;
    const int64_t end = start + length;
    const int16_t version = STRM_ReadShort(s, t);
    if (s->LastReadFailed() || ftello(s->GetFile()) > end)
        return 0;
    const auto skipToEnd = [&]() {
        const int64_t here = ftello(s->GetFile());
        if (here > end || end - here > StreamBytesLeft(s))
            return false;
        return here == end || STRM_Seek(s, t, end) == 0;
    };
    if (version != 1)
        return skipToEnd() ? 100 : 0;
    owner = STRM_ReadLong(s, t);
    type = STRM_ReadShort(s, t);
    kind = STRM_ReadShort(s, t);
    value = STRM_ReadDouble(s, t);
    extraShort = STRM_ReadShort(s, t);
    unitFlag = STRM_ReadBool(s, t);
    flag2 = STRM_ReadBool(s, t);
    if (s->LastReadFailed() || !ReadCountedText(s, t, end, kEquationNameMax, &name) ||
        !ReadCountedText(s, t, end, kEquationExpressionMax, &expression))
        return 0;
    return skipToEnd() ? 101 : 0;
}

Equation* EquationList::Append(std::unique_ptr<Equation> record) {
    records_.push_back(std::move(record));
    return records_.back().get();
}

Equation* EquationList::Find(const std::string& name) const {
    for (const auto& r : records_)
        if (r->name == name)
            return r.get();
    return nullptr;
}

Equation* EquationList::FindNoCase(const std::string& name) const {
    const std::string wanted = name.substr(0, 255);
    for (const auto& r : records_) {
        const std::string have = r->name.substr(0, 255);
        if (have.size() == wanted.size() &&
            std::equal(have.begin(), have.end(), wanted.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return r.get();
    }
    return nullptr;
}

Equation* EquationList::At(int32_t i) const {
    return i >= 0 && i < Count() ? records_[static_cast<size_t>(i)].get() : nullptr;
}

int16_t EquationList::Read(DocumentStream* s, uint8_t type, EntData* /*firstEntity*/) {
    if (!s)
        return 0;
    const int16_t count = STRM_ReadShort(s, type);
    if (s->LastReadFailed())
        return 0;
    // The records are read to pass over them: the document's equation list keeps none. Their
    // owners would be mapped to the entities read, which nothing here needs.
    for (int16_t i = 0; i < count; ++i) {
        Equation record;
        if (record.Read(s, type) == 0)
            return 0;
    }
    return 101;
}

EquationList* EquationList_Current() { return gCurrentList; }
void EquationList_MakeCurrent(EquationList* list) { gCurrentList = list; }

const EquationNames& Equations_NamesForEvaluator() {
    static const ListNames names;
    return names;
}

int16_t Equations_WriteEmpty(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) {
    STRM_WriteShort(s, type, 0);
    return 101;
}

int32_t Equation_Recalculate(char* buffer) {
    if (!buffer)
        return 0;
    buffer[kEquationBuffer - 1] = '\0';
    const char* end = nullptr;
    double v = 0.0;
    if (!EvalExpression(buffer, &end, &v))
        return 0;
    const std::string text = CFormat("%lf", v);
    if (text.size() >= kEquationBuffer)
        return 0;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int32_t>(text.size());
}

int16_t Equations_ReturnZero(void*, void*, void*) { return 0; }
void Sketch_NoOp6(EntData*) {}
void Sketch_NoOp8() {}
int16_t Constraints_NoOp(EntData*) { return 0; }
