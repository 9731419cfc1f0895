// Program entry of Zandor.
#include "app/run_application.h"

int main(int argc, char** argv) { return RunApplication(argc, argv); }
