// The evaluator's variable store: parameters, constants and macros that typed expressions
// may name, loaded from and saved to the user macros file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ExprVarStore {
public:
    static constexpr int kSlotCount = 200;
    static constexpr size_t kNameMax = 32;

    // Every slot free, then the constants "pi", "screenWd" and "screenHt".
    ExprVarStore();
    ExprVarStore(const ExprVarStore&) = delete;
    ExprVarStore& operator=(const ExprVarStore&) = delete;

    // Back to the state of a new store (tests).
    void Reset();

    // Names are compared ignoring case, whole, after being cut to kNameMax characters; the
    // first slot whose name matches is the variable. An empty name never matches and is never
    // stored. Each answers non-zero when done.
    // A new name takes the first free slot; an existing one changes only with replace and
    // when it is not a constant (its macro text is dropped: a macro becomes a parameter).
    int16_t SetParam(const char* name, double value, int16_t replace);
    // Only a new name; it is marked constant.
    int16_t SetConst(const char* name, double value);
    // A new name gets the value 0 and a copy of the text; an existing one, with replace, gets
    // the text whatever its kind (its value and constant mark stay).
    int16_t SetMacro(const char* name, const char* text, int16_t replace);
    // 1 when the name is a variable; *value gets its value, or for a macro the value of its
    // text evaluated now. A macro whose text does not evaluate counts as not found. Errors
    // raised while evaluating a macro's text are thrown to the evaluation that asked.
    int16_t Find(const char* name, double* value);

    // Reads variables from a settings file: macros, then constants, then parameters, each
    // entry evaluated in that order; entries that are empty or do not evaluate are skipped.
    // A null or empty file is the user macros file; null sections are "Params", "Macros" and
    // "Consts"; an empty section name is skipped.
    void Load(const char* file, const char* paramsSection, const char* macrosSection,
              const char* constsSection);
    // Writes every variable whose name does not begin with '$' to the user macros file:
    // constants under "Consts" and parameters under "Params" as numbers, macros under
    // "Macros" as their texts (the three sections are rewritten).
    void Save();

    // A scoped frame: PushFrame keeps the store as it stands; PopFrame drops every change made
    // since (variables defined inside go, replaced values come back). Frames nest; PopFrame
    // answers false when no frame is open.
    void PushFrame();
    bool PopFrame();
    int FrameDepth() const { return static_cast<int>(frames_.size()); }

    // Slot access for tests and listings.
    struct Slot {
        char name[kNameMax + 1] = {};
        double value = 0.0;
        std::optional<std::string> macro;
        int16_t isConst = 0;
    };
    const Slot& GetSlot(int index) const { return slots_[index]; }
    int CountUsed() const;

private:
    int FindSlot(const std::string& name) const;
    int FreeSlot() const;
    Slot slots_[kSlotCount];
    std::vector<std::vector<Slot>> frames_;
};

// The program's one store.
extern ExprVarStore gExprVarStore;

// The full path of the user macros file.
std::string ExprVars_UserMacrosPath();
// 0 for a null file; otherwise loads the file's sections into the store and answers 1.
int16_t ExprVars_Load(const char* file, const char* paramsSection, const char* macrosSection,
                      const char* constsSection);
// 0 for a null or empty name; otherwise defines or overwrites the parameter.
int16_t ExprVars_SetParam(const char* name, double value);
