// The run function: start-up, the run and shut-down of the program.
#pragma once

// Runs the program with its command line; returns the process exit code.
int RunApplication(int argc, char** argv);

// Reads the start-up template into the active model window (left unnamed and unmodified).
void LoadStartupTemplate();
// The menu states the run sets once the menus exist.
void InitMenuStates();
