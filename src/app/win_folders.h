// Folders the system gives the program: the folder of the running executable.
#pragma once

#include <cstddef>
#include <string>

// The folder of the running executable with a trailing '/', found once from /proc/self/exe
// and kept for the run. With a buffer of size 2 or more it also copies at most size - 1
// characters into it (terminated) and returns the buffer; otherwise it returns the kept text.
const char* WINF_GetProgramDir(char* buffer = nullptr, size_t size = 0);

// Lets the caller (tests, a relocated tree) set the program folder; empty restores the
// executable's folder.
void WINF_SetProgramDir(const std::string& folder);
