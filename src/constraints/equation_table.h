// The equations table: which names each equation's expression uses, recorded while an edited
// expression is evaluated, stored in native documents, and used to re-evaluate the dependants
// of a changed equation in dependency order or to report the reference cycles that forbid it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class DocumentStream;
struct Equation;

// The holder of the table: the model behind the equations palette's grid. It exists from the
// first time the palette is made (or a document whose table holds pairs is read) until the
// program shuts down; reading documents adds their pairs and nothing empties it in between.
class EquationTable {
public:
    // (equation name, referenced name) pairs, ordered byte-wise by equation name and, within
    // one name, in the order they were added.
    const std::vector<std::pair<std::string, std::string>>& References() const { return references_; }
    // Adds a pair behind the pairs of the same name (also when it is already there).
    void AddReference(const std::string& equation, const std::string& referenced);
    bool HasReference(const std::string& equation, const std::string& referenced) const;
    // The names an equation refers to, in table order.
    std::vector<std::string> ReferencesOf(const std::string& equation) const;

    // The edit of an expression: sets the recording name, removes that name's pairs and sets
    // the recording flag; StopReferences clears the flag.
    void StartReferences(const std::string& name);
    void StopReferences() { recording_ = false; }
    bool Recording() const { return recording_; }
    const std::string& RecordingName() const { return recordingName_; }

    // The record shown in a row: the rows are the records of the current window's equation
    // list that the row filter shows (all of them without one), in list order; null outside.
    Equation* GetRowEquation(int32_t row) const;
    int32_t RowCount() const;
    // The test of the equations palette's sketch and kind filters.
    using RowFilter = bool (*)(const Equation*);
    void SetRowFilter(RowFilter filter) { filter_ = filter; }

private:
    std::vector<std::pair<std::string, std::string>> references_;
    RowFilter filter_ = nullptr;
    bool recording_ = false;
    std::string recordingName_;
};

// The holder; null until it is made.
EquationTable* EquationTable_Get();
// Makes the holder when it does not exist (the equations palette's creation); answers it.
EquationTable* EquationTable_Create();
// Frees it (the palette destroyed at shut-down; tests).
void EquationTable_Destroy();
// What makes the holder when a document's table brings pairs: the equations palette installs
// the making of itself, hidden (its grid holds the table); without one the holder alone.
using EquationTableMaker = void (*)();
void EquationTable_InstallMaker(EquationTableMaker maker);

// Records that the equation being edited uses name: nothing without the holder or while the
// recording flag is clear, and nothing when the pair is already there.
void Equations_Lookup(const std::string& name);
// Depth-first search for a reference cycle from name. On one: appends to cycle the names of
// the path after the first, each followed by " , ", then the name met again, and answers true.
bool Equations_Expand(const std::string& name, std::string* cycle);
// Re-evaluates every equation that depends on name, each once, in dependency order.
void Equations_Evaluate(const std::string& name);
// After the equation name changed: reports every listed equation caught in or reaching a
// cycle in one message box (nothing is re-evaluated), else re-evaluates the dependants.
void Equations_Apply(const std::string& name);
// How many equations the re-evaluation evaluated since the start (a diagnostic count).
int64_t Equations_EvaluationCount();

// The table's block: format 1, the pair count (0 without the holder), the pairs. Write
// answers 1. Read answers 1, the pairs added (the holder made when it has pairs), or 0 for a
// damaged block; a format below 1 reads nothing more.
int16_t Equations_Write(DocumentStream* s, uint8_t type);
int16_t Equations_Read(DocumentStream* s, uint8_t type);
