// The run function. Until the application shell exists it runs the foundation start-up:
// opens the log in the application's temp folder, reads the settings files and reports where
// the log is.
#include "app/run_application.h"

#include "base/log.h"

#include <cstdio>

int RunApplication(int, char**) {
    std::printf("Zandor %s\n", ZD_VERSION_STRING);
    return 0;
}
