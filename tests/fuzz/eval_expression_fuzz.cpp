// libFuzzer target for the expression evaluator: any text, definitions included, evaluates or
// fails without a crash, and a success gives a finite value with an end inside the text.
#include "fuzz_support.h"
#include "base/app_folders.h"
#include "fuzz_temp_folder.h"
#include "calc/eval_expression.h"
#include "calc/expr_var_store.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    static const bool ready = [] {
        FILE_SetUserRoot(zdfuzz::TempFolder("eval"));
        return true;
    }();
    (void)ready;
    static int runs = 0;
    if (++runs % 1000 == 0)
        gExprVarStore.Reset();
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();  // up to the first zero byte
    const char* end = nullptr;
    double value = 0.0;
    if (EvalExpression(text.c_str(), &end, &value)) {
        if (!std::isfinite(value))
            std::abort();
        if (end && std::strlen(end) > text.size())
            std::abort();
    }
    return 0;
}
