// How the foundation reads a number written as an expression ("2*(3+4.5)", "1/16", "3' 4\""):
// the settings reader and the angle reader hand such texts on to the installed reader. The
// program installs the expression evaluator at start-up; until then the default reads one
// plain number.
#pragma once

class ExpressionReader {
public:
    virtual ~ExpressionReader() = default;
    // Reads text: non-zero on success with *value set, and *end where reading stopped; on
    // failure *value is left as it was. The default takes one plain number ('.' or ',' as the
    // decimal point) with nothing but spaces around it.
    virtual int Evaluate(const char* text, const char** end, double* value) const;
};

// The installed reader (the default while none is).
const ExpressionReader& Expressions();
// Installs a reader (null restores the default); the caller keeps it alive while installed.
// Answers the one installed before.
const ExpressionReader* Expressions_Install(const ExpressionReader* reader);
