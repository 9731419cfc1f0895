// The run function: start-up, the run and shut-down of the program.
#pragma once

// Runs the program with its command line; returns the process exit code.
int RunApplication(int argc, char** argv);
