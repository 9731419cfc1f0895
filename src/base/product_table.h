// The product edition table: which product of the line this program runs as (name, file
// extension stem, code) and the feature bits that switch optional features on or off.
#pragma once

#include <cstddef>
#include <cstdint>

// Feature bits of the product records.
constexpr uint32_t kFeatureBit1 = 1;
constexpr uint32_t kFeatureHistory = 2;  // the model keeps its feature history between commands
constexpr uint32_t kFeatureBit4 = 4;
constexpr uint32_t kFeatureBit8 = 8;
constexpr uint32_t kFeatureBit16 = 16;
constexpr uint32_t kFeatureBit128 = 128;
constexpr uint32_t kFeatureBit256 = 256;
constexpr uint32_t kFeatureBit512 = 512;

// One product of the line: its code, a second code (-1, never read), its feature bits, its
// name and the stem of its native file extension (".zd"). The texts are constants, not owned.
class ProductRecord {
public:
    // The empty record: no name, no stem, code 0, second code -1, no feature bits.
    constexpr ProductRecord() = default;
    constexpr ProductRecord(const char* name, const char* stem, int16_t code, int16_t code2,
                            uint32_t features)
        : code_(code), code2_(code2), features_(features), name_(name), stem_(stem) {}

    // Stores the four values and clears the feature bits.
    void Init(const char* name, const char* stem, int16_t code, int16_t code2);
    // Copies the name (at most size - 1 characters, terminated) into the buffer and answers
    // the buffer; with a null buffer, a size of 0 or no name nothing is copied and the name
    // itself (possibly null) is answered.
    const char* GetName(char* buffer, size_t size) const;
    // The same for the stem.
    const char* GetStem(char* buffer, size_t size) const;
    const char* Name() const { return name_; }
    const char* Stem() const { return stem_; }
    int16_t GetCode() const { return code_; }
    int16_t GetSecondCode() const { return code2_; }
    uint32_t GetFeatures() const { return features_; }
    void SetFeature(uint32_t bits) { features_ |= bits; }
    void ClearFeature(uint32_t bits) { features_ &= ~bits; }
    // True when every bit of the mask is set.
    bool HasFeature(uint32_t mask) const { return (features_ & mask) == mask; }
    bool IsSameProduct(const ProductRecord& other) const { return code_ == other.code_; }
    void Assign(const ProductRecord& other) { *this = other; }

private:
    int16_t code_ = 0;
    int16_t code2_ = -1;
    uint32_t features_ = 0;
    const char* name_ = nullptr;
    const char* stem_ = nullptr;
};

// This program: product 13, "Zandor", stem "zd". The run function adds it to the table at
// start-up; the record itself never changes.
extern const ProductRecord gThisProduct;
// Another product of the line; this program never adds it (tests of IsProduct).
extern const ProductRecord gOtherProduct;

// The table of products added at start-up; the current record is the last one added. Every
// test answers false while the table is empty.
class ProductTable {
public:
    static constexpr int kSlots = 5;

    // Copies the record into the next slot and makes it current; false (table unchanged) when
    // all five slots are used.
    static bool Add(const ProductRecord& record);
    // The current record; while the table is empty an empty record (no name, no stem).
    static const ProductRecord& Current();
    static bool IsEmpty();
    static bool IsProduct(const ProductRecord& record);
    static bool HasFeature(uint32_t mask);
    // Set or clear bits of the table's current copy; nothing while the table is empty. Both
    // answer true.
    static bool SetFeatures(uint32_t bits);
    static bool ClearFeatures(uint32_t bits);
    static bool SetFeatureBit2(bool on);
    static bool HasFeatureBit1() { return HasFeature(kFeatureBit1); }
    static bool HasFeatureBit2() { return HasFeature(kFeatureHistory); }
    static bool HasFeatureBit4() { return HasFeature(kFeatureBit4); }
    static bool HasFeatureBit8() { return HasFeature(kFeatureBit8); }
    static bool HasFeatureBit128() { return HasFeature(kFeatureBit128); }
    static bool HasFeatureBit256() { return HasFeature(kFeatureBit256); }
    static bool HasFeatureBit512() { return HasFeature(kFeatureBit512); }
    // Two product options; both are off in this program whatever the table holds (only tests
    // switch them on, to see what the option changes).
    static bool HasOptionA();
    static bool HasOptionB();
    static void SetOptionsForTest(bool a, bool b);
    // The file-extension stem of the current product, or this program's while the table is
    // still empty (code that names files before the start-up, tests).
    static const char* StemOrDefault();

    // Empties the table (tests).
    static void Reset();
};
