// Equation records of native documents: the legacy equation block (written empty, read and
// passed over) and the equations table (which names each equation's expression uses).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class DocumentStream;
class EntData;

// One equation record as the legacy block stores it.
struct Equation {
    std::string name;        // at most 254 characters
    std::string expression;  // at most 256 characters
    int32_t owner = 0;
    int16_t type = 0;
    int16_t kind = 0;
    double value = 0.0;
    int16_t extraShort = 0;
    int16_t unitFlag = 0;
    int16_t flag2 = 0;

    // One legacy record: 101, or 100 for another version (the record is passed over by its
    // length) and 0 for a damaged one.
    int16_t Read(DocumentStream* s, uint8_t type);
};

class EquationList {
public:
    // Reads the legacy block; its records are not kept. 101, 0 for a damaged block.
    static int16_t Read(DocumentStream* s, uint8_t type, EntData* firstEntity);
};

// The legacy block with no records; answers 101.
int16_t Equations_WriteEmpty(DocumentStream* s, uint8_t type, int16_t formatVersion);

// The equations table: (equation name, referenced name) pairs, ordered by equation name and,
// within one name, in the order they were added.
void Equations_AddReference(const std::string& equation, const std::string& referenced);
const std::vector<std::pair<std::string, std::string>>& Equations_References();
void Equations_ResetTable();
// The table's block: format 1, the pair count, the pairs. Write answers 1; read answers 1 (the
// pairs added, also again when already present) or 0 for a damaged block.
int16_t Equations_Write(DocumentStream* s, uint8_t type);
int16_t Equations_Read(DocumentStream* s, uint8_t type);
