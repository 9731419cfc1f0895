// Program entry: decides whether this process becomes the running instance or hands its files
// to the one that runs, owns the window classes and the single-instance server for the whole
// run, and runs the run function once.
#pragma once

#include <string>

// The name of the single-instance lock and server in the per-user folder.
inline constexpr char kInstanceName[] = "zandor";
// How often the running instance looks for records of later starts.
constexpr unsigned kInstancePollMs = 100;

// The process entry; answers the exit code (the run function's, 0 for a hand-over).
int ProgramMain(int argc, char** argv);
