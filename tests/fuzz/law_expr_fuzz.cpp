// libFuzzer target for law expressions: any text parses or is refused without a crash, and a
// parsed law evaluates to finite points or reports that it could not.
#include "fuzz_support.h"
#include "kernel/curves/law_expr.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    if (size == 0)
        return 0;
    const LawKind kind = (data[0] & 1) ? LawKind::Surface : LawKind::Curve;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    auto law = LawExpr::Parse(text, kind);
    if (!law)
        return 0;
    if (law->Components() != 2 && law->Components() != 3)
        std::abort();
    const double samples[] = {0.0, 0.5, -1.0, 3.0};
    for (double a : samples) {
        double p[3];
        if (law->Eval(a, 1.0 - a, p)) {
            for (double c : p)
                if (!std::isfinite(c))
                    std::abort();
            if (law->Components() == 2 && p[2] != 0.0)
                std::abort();
        }
    }
    return 0;
}
