// The installed reader of equation-list names, and the default that knows none.
#include "calc/equation_names.h"

namespace {
const EquationNames gNone;
const EquationNames* gNames = nullptr;
} // namespace

const EquationNames& ExprEval_EquationNames() { return gNames ? *gNames : gNone; }

const EquationNames* ExprEval_InstallEquationNames(const EquationNames* names) {
    const EquationNames* before = gNames;
    gNames = names;
    return before;
}
