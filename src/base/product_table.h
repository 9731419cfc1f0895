// The product edition table: the product this program is built as.
#pragma once

#include <cstddef>
#include <cstdint>

// One product of the edition table.
class ProductRecord {
public:
    constexpr ProductRecord(int16_t code, const char* stem) : code_(code), stem_(stem) {}
    int16_t GetCode() const { return code_; }
    // Copies the file-extension stem ("zd") into the buffer (at most size - 1 characters,
    // terminated; nothing for a null buffer or size 0) and returns the buffer.
    char* GetStem(char* buffer, size_t size) const;
    const char* Stem() const { return stem_; }

private:
    int16_t code_;
    const char* stem_;
};

class ProductTable {
public:
    // The record of the product this program is (code 13).
    static const ProductRecord& Current();
};
