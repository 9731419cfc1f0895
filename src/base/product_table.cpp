// The product edition table.
#include "base/product_table.h"

#include "base/text_utils.h"

namespace {

constexpr int16_t kThisProductCode = 13;
constexpr int16_t kOtherProductCode = 12;
constexpr uint32_t kThisProductFeatures =
    kFeatureBit4 | kFeatureBit16 | kFeatureBit128 | kFeatureBit512;

struct Table {
    int32_t current = -1;
    ProductRecord slots[ProductTable::kSlots];
};

Table& TheTable() {
    static Table table;
    return table;
}

const char* CopyText(const char* text, char* buffer, size_t size) {
    if (!buffer || size == 0 || !text)
        return text;
    StrCopyN(buffer, text, static_cast<uint32_t>(size));
    return buffer;
}

}  // namespace

const ProductRecord gThisProduct("Zandor", "zd", kThisProductCode, -1, kThisProductFeatures);
const ProductRecord gOtherProduct("Zandor Draft", "zdd", kOtherProductCode, -1, kFeatureBit4);

void ProductRecord::Init(const char* name, const char* stem, int16_t code, int16_t code2) {
    name_ = name;
    stem_ = stem;
    code_ = code;
    code2_ = code2;
    features_ = 0;
}

const char* ProductRecord::GetName(char* buffer, size_t size) const {
    return CopyText(name_, buffer, size);
}

const char* ProductRecord::GetStem(char* buffer, size_t size) const {
    return CopyText(stem_, buffer, size);
}

bool ProductTable::Add(const ProductRecord& record) {
    Table& t = TheTable();
    if (t.current + 1 >= kSlots)
        return false;
    ++t.current;
    t.slots[t.current].Assign(record);
    return true;
}

const ProductRecord& ProductTable::Current() {
    static const ProductRecord kEmpty;
    const Table& t = TheTable();
    return t.current < 0 ? kEmpty : t.slots[t.current];
}

bool ProductTable::IsEmpty() { return TheTable().current < 0; }

bool ProductTable::IsProduct(const ProductRecord& record) {
    return !IsEmpty() && Current().IsSameProduct(record);
}

bool ProductTable::HasFeature(uint32_t mask) { return !IsEmpty() && Current().HasFeature(mask); }

bool ProductTable::SetFeatures(uint32_t bits) {
    Table& t = TheTable();
    if (t.current >= 0)
        t.slots[t.current].SetFeature(bits);
    return true;
}

bool ProductTable::ClearFeatures(uint32_t bits) {
    Table& t = TheTable();
    if (t.current >= 0)
        t.slots[t.current].ClearFeature(bits);
    return true;
}

bool ProductTable::SetFeatureBit2(bool on) {
    return on ? SetFeatures(kFeatureHistory) : ClearFeatures(kFeatureHistory);
}

const char* ProductTable::StemOrDefault() {
    const char* stem = Current().Stem();
    return stem ? stem : gThisProduct.Stem();
}

namespace {
bool gOptionA = false;
bool gOptionB = false;
}  // namespace

bool ProductTable::HasOptionA() { return gOptionA; }
bool ProductTable::HasOptionB() { return gOptionB; }
void ProductTable::SetOptionsForTest(bool a, bool b) {
    gOptionA = a;
    gOptionB = b;
}

void ProductTable::Reset() {
    TheTable() = Table();
    gOptionA = gOptionB = false;
}
