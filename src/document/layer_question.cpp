// The layer question the interface installs.
#include "document/layer_question.h"

namespace {
// Answers with the installed question or a built-in fallback that picks no layer, so callers need
// no null check.
LayerQuestion gNone;
LayerQuestion* gInstalled = nullptr;
}  // namespace

LayerQuestion& LayerQuestions() { return gInstalled ? *gInstalled : gNone; }

LayerQuestion* LayerQuestions_Install(LayerQuestion* question) {
    LayerQuestion* before = gInstalled;
    gInstalled = question;
    return before;
}
