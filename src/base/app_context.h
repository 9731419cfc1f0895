// The global run-time context of the program: one instance, created at start-up, reached
// through gAppContext.
#pragma once

#include <cstdint>

// Only the last error code is here so far; the other fields come with the rest of the context.
class AppContext {
public:
    int16_t errorCode = 0;  // last error code; -100 after a failed allocation
};

// The context while it exists; null before it is created and after it is destroyed.
extern AppContext* gAppContext;
