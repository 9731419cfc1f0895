// CalculationClass: a calculation record of the parts catalog kept in the document (type 38):
// a key text that identifies it, a data text with its contents and the entity's name. It has
// no geometry of its own and sits at the origin, drawn as a small mark there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "document/ent_data.h"

class CalculationClass : public EntData {
public:
    // An empty calculation (the document reader's, before its record is read).
    CalculationClass();
    // Copies of key and data, the name when given, one point at the origin.
    CalculationClass(const char* key, const char* data, const char* name);
    ~CalculationClass() override;

    // The record in a length block: format 1, then key and data, each as a 32-bit length
    // (terminator included, 0 for none) and its characters. Answers 101.
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    // 100 for a raw binary stream, a format of 0 or below, or a record that does not hold
    // together (a length past its block, a text without its terminator); the block's rest is
    // passed over. 101 otherwise.
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    // Kind 6 records the key, data and name texts and then the points.
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    // The mark of its point.
    void DrawGeometry(int16_t mode) override;

    // Restores a snapshot taken by UndoAction kind 6; 0 for another type or a damaged block.
    static int16_t RestoreUndoSnapshot(EntData* entity, void* data, int32_t size);

    std::optional<std::string> key;
    std::optional<std::string> data;
};

// The parts catalog's callbacks. Insert: with all three texts, a new calculation added to the
// document in one undo step; 1, else 0. Change: the first undeleted calculation of the
// document (in list order) whose key equals key (case-sensitive) gets the new data and name in
// one undo step; 1, else 0 (also without one, changing nothing).
int16_t Catalog_InsertCalculation(const char* key, const char* data, const char* name);
int16_t Catalog_ChangeCalculation(const char* key, const char* data, const char* name);
// The first undeleted calculation of the document (in list order) whose key equals key; null
// without one, without a document or for a null key.
CalculationClass* Calculation_FindByKey(const char* key);
