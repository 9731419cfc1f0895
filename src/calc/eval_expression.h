// Numeric expression evaluator: turns a typed text such as "2*(3+4.5)" into a value.
// This is the core arithmetic; unit words, variables and functions build on it.
#pragma once

// Evaluates the whole text as one expression: numbers (a comma counts as a decimal point),
// + - * /, parentheses and unary minus; leading and trailing white space is allowed.
// Returns non-zero on success with *value holding the result; 0 for a null text or a text
// that does not evaluate (then *value is unchanged and must not be used). Silent on error.
// When end is non-null it receives the position in text after the part read.
int EvalExpression(const char* text, const char** end, double* value);
