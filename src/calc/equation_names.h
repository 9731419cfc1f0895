// How the evaluator reads the names of the document's equation list ("Width*2"): the list lives
// in the model above the foundation, so the program installs its reader at start-up; until then
// no name is an equation.
#pragma once

#include <string>

class EquationNames {
public:
    virtual ~EquationNames() = default;
    // When name (compared case-sensitively and whole) is a record of the current equation
    // list: true with *inches set to its value (kept in inches) and the use reported to the
    // equations table. The default knows no names.
    virtual bool Use(const std::string& /*name*/, double* /*inches*/) const { return false; }
};

// The installed reader (the default while none is).
const EquationNames& ExprEval_EquationNames();
// Installs a reader (null restores the default); the caller keeps it alive while installed.
// Answers the one installed before.
const EquationNames* ExprEval_InstallEquationNames(const EquationNames* names);
