// Equation records, the window's equation list and the legacy equation block.
#include "constraints/equation_record.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "base/c_format.h"
#include "base/document_units.h"
#include "calc/equation_names.h"
#include "calc/eval_expression.h"
#include "constraints/equation_table.h"
#include "document/stream/document_stream.h"
#include "document/ent_data.h"
#include "document/stream/ent_data_stream.h"
#include "document/document.h"
#include "document/ent_list.h"

namespace {

// Keeps the equations of a document window, moves them to and from the stream, and evaluates
// expression text. One global pointer names the current list; the block reader and writer and the
// evaluator's name lookup all go through it and cope with null. Reading a block makes each record,
// turns its saved owner number into a live entity id and appends it, so the entities must be in
// the document's list before the equations are read. The pointer does not own the list: it must be
// changed before that list is destroyed.
EquationList* gCurrentList = nullptr;

// A text stored as a 16-bit length (terminator included) and that many characters, inside the
// record's block: a length running past the block is damage; the text is cut to keep.
bool ReadCountedText(DocumentStream* s, uint8_t type, int64_t end, size_t keep, std::string* out) {
    // The count includes the terminator, so "abc" is stored as 4. Zero or less is an empty text
    // and no error.
    const int16_t n = STRM_ReadShort(s, type);
    if (s->LastReadFailed())
        return false;
    out->clear();
    if (n <= 0)
        return true;
    if (n > StreamBytesLeftBefore(s, end))
        return false;
    // The extra zero byte ends the text even when the stored characters carry no terminator, so
    // the length search below stays inside the buffer.
    std::vector<char> area(static_cast<size_t>(n) + 1, 0);
    if (STRM_ReadChars(s, type, area.data(), n) < 0 || s->LastReadFailed())
        return false;
    out->assign(area.data(), std::min(std::char_traits<char>::length(area.data()), keep));
    return true;
}

class ListNames : public EquationNames {
public:
    // Finds the name in whichever list is current at the time of the call, matching case. An
    // unknown name answers false and leaves inches untouched.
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

// A new record takes the current document unit; Read replaces it with the stored flag.
Equation::Equation() : unitFlag(GetCurrentUnit()) {}

int16_t Equation::Read(DocumentStream* s, uint8_t t) {
    if (!s || !s->GetFile())
        return 0;
    const int64_t start = ftello(s->GetFile());
    const int32_t length = STRM_ReadBlockLength(s, t);
    if (s->LastReadFailed() || length <= 0)
        return 0;
    // Counted from the position before the length field: a start of 200 and a length of 80 give an
    // end of 280.
    const int64_t end = start + length;
    const int16_t version = STRM_ReadShort(s, t);
    if (s->LastReadFailed() || ftello(s->GetFile()) > end)
        return 0;
    // Moves to the end of the block, and fails when reading already went past it or when the file
    // is shorter than the block claims. Both successful answers depend on it, so the next record
    // starts at the right place.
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

int16_t Equation::Write(DocumentStream* s, uint8_t t) const {
    if (!s)
        return 0;
    // Writes the terminator and counts it, as ReadCountedText expects. Cutting to the same limits
    // as the reader keeps the length small enough for 16 bits: a full name gives 255, a full
    // expression 257.
    auto text = [&](const std::string& value, size_t keep) {
        const std::string kept = value.substr(0, keep);
        const auto n = static_cast<int16_t>(kept.size() + 1);
        STRM_WriteShort(s, t, n);
        STRM_WriteChars(s, t, kept.c_str(), n);
    };
    const int64_t start = STRM_BeginBlock(s, t);
    STRM_WriteShort(s, t, 1);
    STRM_WriteLong(s, t, owner);
    STRM_WriteShort(s, t, type);
    STRM_WriteShort(s, t, kind);
    STRM_WriteDouble(s, t, value);
    STRM_WriteShort(s, t, extraShort);
    // Only zero or not zero is kept, so the unit number itself does not come back on reading.
    STRM_WriteBool(s, t, unitFlag != 0);
    STRM_WriteBool(s, t, flag2 != 0);
    text(name, kEquationNameMax);
    text(expression, kEquationExpressionMax);
    STRM_EndBlock(s, t, start);
    return 101;
}

// The list takes ownership. The returned pointer stays valid while the list grows, because the
// vector moves the unique_ptrs and not the records; it ends with Remove or with the list.
Equation* EquationList::Append(std::unique_ptr<Equation> record) {
    records_.push_back(std::move(record));
    return records_.back().get();
}

// With duplicate names the earliest record wins and later ones cannot be reached by name.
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
        // The sizes must be compared first, since std::equal gets no end for the second text and
        // would read past a shorter one. "Width" matches "WIDTH".
        if (have.size() == wanted.size() &&
            std::equal(have.begin(), have.end(), wanted.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return r.get();
    }
    return nullptr;
}

bool EquationList::Remove(const Equation* record) {
    for (auto it = records_.begin(); it != records_.end(); ++it)
        if (it->get() == record) {
            // Destroys the record, so the caller's pointer is dead afterwards. The erase also
            // invalidates the iterator, which is why the function returns at once.
            records_.erase(it);
            return true;
        }
    return false;
}

Equation* EquationList::At(int32_t i) const {
    return i >= 0 && i < Count() ? records_[static_cast<size_t>(i)].get() : nullptr;
}

int16_t EquationList::Read(DocumentStream* s, uint8_t type, EntData* firstEntity) {
    if (!s)
        return 0;
    const int16_t count = STRM_ReadShort(s, type);
    if (s->LastReadFailed())
        return 0;
    // Without a current list the records are still read, which moves the stream past the block,
    // and then dropped. With one they are added after those already there.
    EquationList* list = EquationList_Current();
    for (int16_t i = 0; i < count; ++i) {
        auto record = std::make_unique<Equation>();
        const int16_t read = record->Read(s, type);
        if (read == 0)
            return 0;
        if (read != 101)
            continue;  // a record of another version is passed over
        // The entity the record belongs to, under the id the read gave it.
        record->owner = FindEntityIdByRefNumber(record->owner, firstEntity);
        if (list)
            list->Append(std::move(record));
    }
    return 101;
}

int32_t FindEntityIdByRefNumber(int32_t number, EntData* first) {
    EntListClass* entities = DocEntities();
    if (entities == nullptr || number == 0)
        return 0;
    EntListElement* n = entities->GetFirst();
    if (first != nullptr) {
        // Finds first and then steps past it, so first itself is never a match. If first is not in
        // the list, the walk runs off the end and the answer is 0.
        while (n && n->GetEnt() != first)
            n = n->GetNext();
        if (n)
            n = n->GetNext();
    }
    for (; n; n = n->GetNext())
        if (EntData* e = n->GetEnt(); e && e->SourceMark == number)
            return e->GetId();
    return 0;
}

EquationList* EquationList_Current() { return gCurrentList; }
void EquationList_MakeCurrent(EquationList* list) { gCurrentList = list; }

const EquationNames& Equations_NamesForEvaluator() {
    // One shared object without state. It asks for the current list at each lookup, so it need not
    // be installed again when the window changes.
    static const ListNames names;
    return names;
}

int16_t Equations_WriteEmpty(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) {
    STRM_WriteShort(s, type, 0);
    return 101;
}

int16_t Equations_WriteRecords(DocumentStream* s, uint8_t type, int16_t formatVersion) {
    const EquationList* list = EquationList_Current();
    // The count is stored in 16 bits, so at most 32767 records are written. The loop uses the same
    // capped number, which keeps the count and the records in step.
    const int32_t count = list ? std::min<int32_t>(list->Count(), INT16_MAX) : 0;
    if (count == 0)
        return Equations_WriteEmpty(s, type, formatVersion);
    STRM_WriteShort(s, type, static_cast<int16_t>(count));
    for (int32_t i = 0; i < count; ++i)
        list->At(i)->Write(s, type);
    return 101;
}

int32_t Equation_Recalculate(char* buffer) {
    if (!buffer)
        return 0;
    // Forces a terminator into the last byte before evaluation, so the caller must really provide
    // kEquationBuffer bytes.
    buffer[kEquationBuffer - 1] = '\0';
    const char* end = nullptr;
    double v = 0.0;
    if (!EvalExpression(buffer, &end, &v))
        return 0;
    // Formatted into a separate string first, because the buffer is still the input until
    // evaluation has succeeded. A value of 6 becomes "6.000000" and the answer is 8, the
    // terminator not counted.
    const std::string text = CFormat("%lf", v);
    if (text.size() >= kEquationBuffer)
        return 0;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int32_t>(text.size());
}

int16_t Equations_ReturnZero(void*, void*, void*) { return 0; }
void Sketch_NoOp6(EntData*) {}
void Sketch_NoOp8() {}
// Constraints_DeleteWithEntity calls this after marking a dimension's records and ignores the
// answer.
int16_t Constraints_NoOp(EntData*) { return 0; }
