// The global run-time context of the program.
#include "base/app_context.h"

AppContext* gAppContext = nullptr;
