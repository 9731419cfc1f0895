// Equation records: the document window's equation list, the evaluation of one expression
// text into its value text, the legacy equation block of native documents (written empty,
// read and passed over) and the small hooks other commands call at fixed points.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DocumentStream;
class EntData;
class EquationNames;

// Kinds of equation records.
constexpr int16_t EQUATION_KIND_PLAIN = 2;    // a plain number: not converted from the unit
constexpr int16_t EQUATION_KIND_EQUATION = 5;
constexpr int16_t EQUATION_KIND_HALVED = 6;   // stored as half the evaluated value

constexpr size_t kEquationNameMax = 254;
constexpr size_t kEquationExpressionMax = 256;
// The working buffer an expression is re-evaluated in (Equation_Recalculate).
constexpr size_t kEquationBuffer = 512;

// One equation of a document.
struct Equation {
    Equation();
    std::string name;        // at most 254 characters
    std::string expression;  // at most 256 characters
    int32_t owner = 0;       // id of the entity it belongs to
    int16_t type = 0;        // 2 for an equation made in the equations palette
    int16_t kind = 0;        // EQUATION_KIND_*
    double value = 0.0;      // in inches for lengths
    int16_t extraShort = 0;
    int16_t unitFlag = 0;    // the document unit when made; a boolean in the legacy block
    int16_t flag2 = 0;

    // One legacy record: 101; 100 for another version (the record is passed over by its
    // length) and 0 for a damaged one. Texts are cut to their fields and the rest of the
    // record is passed over by its length.
    int16_t Read(DocumentStream* s, uint8_t type);
    // The record as Read reads it (version 1, in a block of its own); 101.
    int16_t Write(DocumentStream* s, uint8_t type) const;
};

// The equation list of one document window (made, made current and freed with the window).
class EquationList {
public:
    Equation* Append(std::unique_ptr<Equation> record);
    // The first record of the name, compared case-sensitively and whole; null when none.
    Equation* Find(const std::string& name) const;
    // The first record whose name equals text ignoring case (at most 255 characters compared).
    Equation* FindNoCase(const std::string& name) const;
    int32_t Count() const { return static_cast<int32_t>(records_.size()); }
    // Record i (0-based) in list order; null outside the list.
    Equation* At(int32_t i) const;
    // Takes the record out of the list and destroys it; false when it is not in the list.
    bool Remove(const Equation* record);

    // Reads the legacy block into the current window's list: each record's owner (the
    // reference number its entity was saved under) becomes the id of the entity read under that
    // number (FindEntityIdByRefNumber among the entities after firstEntity, all of them without
    // it; 0 when none was). 101, 0 for a damaged block (the records before the damage kept).
    static int16_t Read(DocumentStream* s, uint8_t type, EntData* firstEntity);

private:
    std::vector<std::unique_ptr<Equation>> records_;
};

// The equation list of the current document window; null without one. The window owns it.
EquationList* EquationList_Current();
void EquationList_MakeCurrent(EquationList* list);
// The evaluator's reader of equation-list names (installed by the program at start-up).
const EquationNames& Equations_NamesForEvaluator();

// The legacy block with no records; answers 101.
int16_t Equations_WriteEmpty(DocumentStream* s, uint8_t type, int16_t formatVersion);
// The legacy block with the current window's records (their owners the ids their entities are
// written under), empty without a list; answers 101.
int16_t Equations_WriteRecords(DocumentStream* s, uint8_t type, int16_t formatVersion);

// The id of the first entity after first (from the start of the document's list without it)
// whose saved reference number, the id it was read or copied under (EntData::SourceMark), is
// number; 0 when none.
int32_t FindEntityIdByRefNumber(int32_t number, EntData* first);

// Evaluates the expression in buffer (kEquationBuffer bytes, terminated) in the current
// document unit. On success the buffer holds the value with six decimals ("6.000000", always a
// '.') and the answer is the number of characters written; otherwise the buffer is unchanged
// and the answer 0 (the evaluator reports its own errors).
int32_t Equation_Recalculate(char* buffer);

// Hooks called at fixed points; none reads its arguments or changes anything.
// The equations palette while it lists an entity's equations, which on 0 takes its other branch.
int16_t Equations_ReturnZero(void* a, void* b, void* c);
// The constraint animation step after the links were updated.
void Sketch_NoOp6(EntData* entity);
// The refresh of overridden dimension texts, before the equations palette is refreshed.
void Sketch_NoOp8();
// Deleting a dimension's constraint records: 0.
int16_t Constraints_NoOp(EntData* entity);
