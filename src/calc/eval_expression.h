// Numeric expression evaluator: turns a typed text such as "2*(3+4.5)", "3' 4\"" or
// "if(w>2;w;2)" into a value in the current document unit, and defines store variables.
#pragma once

#include <cstdint>
#include <string>

class ExpressionReader;

// Evaluates a typed text.
// - text null: 0. All three null: saves the variable store to the user macros file and
//   answers 1 (the very first call of a run only does the first-call set-up and answers 0).
// - A text whose first non-white-space character is '@' defines a store variable:
//   "@name=expr" a parameter, "@name=#expr" a constant, "@name=@text" a macro.
// - Any other text is evaluated only when both end and value are given.
// Every ',' of the text counts as a decimal point. On success the result is non-zero and
// *value holds the value; on failure *value is left as it was. *end receives the position in
// the evaluator's working copy of the text where reading stopped; it stays valid until the
// next call. Errors raised by an evaluation ("Division by zero", an operand that cannot be
// read after an operator) are shown in the program's message box; the result is then 0.
int EvalExpression(const char* text, const char** end, double* value);

// The evaluator as the foundation's expression reader: what the program installs at start-up
// (Expressions_Install) so that settings files and angle texts take expressions.
const ExpressionReader& EvalExpression_Reader();

// Forgets the first-call set-up and the working copy (tests; the store has its own reset).
void EvalExpression_Reset();

// ---- the grammar, for the variable store and for tests ----------------------------------------
// These work on a writable text: a leading conditional is rewritten in place into its chosen
// branch. They throw ExprEvalError for a raised error; a text that does not parse answers 0.
struct ExprEvalError {
    std::string text;
};

// A whole expression: succeeds when the first character after it that is not a space is the
// end of the text or ')'. *end is left just after the parsed part, also when what follows is
// refused.
int ExprEval_Full(char* text, char** end, double* value);
// One precedence level, 0 (prefix operators) to 7 ("or").
int ExprEval_Level(char* text, char** end, double* value, int level);
// One operand without prefix operators, and its four kinds.
int ExprEval_Primary(char* text, char** end, double* value);
int ExprEval_TableName(char* text, char** end, double* value);
int ExprEval_Function(char* text, char** end, double* value);
int ExprEval_Variable(char* text, char** end, double* value);
int ExprEval_Number(char* text, char** end, double* value);
// Feet, inches and fractions: "3' 4\"", "1 1/2\"", "2ft 3in".
int ExprEval_Measurement(char* text, char** end, double* value);
// When text begins (after spaces) with "if(condition;then;else)", out receives the chosen
// branch followed by what stands after the closing ')'; false when nothing is rewritten.
bool ExprEval_IfRewrite(const char* text, std::string* out);

// One row of the unit-word table.
struct UnitWord {
    const char* word;
    int16_t unit;    // document unit code: 1 inch, 2 foot, 4 mm, 5 cm, 6 m, 8 yard, 9 dm, 10 point
    int32_t length;  // -1 until the first call measures the table
};
// The unit word standing at text (case ignored, followed by a follower character or the end),
// longest words first; null when none. Measures and sorts the table when that is not done yet.
const UnitWord* UnitWord_Find(const char* text);
// Sort order of the table: the longer word first.
int UnitWord_Compare(const UnitWord* a, const UnitWord* b);
