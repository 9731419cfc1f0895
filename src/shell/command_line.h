// The command line of the program: its arguments, and the table of the files it names, which
// the run function opens after start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// At most this many files are taken from the command line.
constexpr int kMaxCmdLineFiles = 20;
// The longest path taken as a file.
constexpr size_t kMaxFilePath = 4096;

// One file of the command line: the folder (ending with '/') and the name with its extension.
struct CmdLineFileEntry {
    std::string folder;
    std::string name;
    bool IsValid() const { return !folder.empty() && !name.empty(); }
};

// The files named on the command line, in order; emptied once they are opened.
extern std::vector<CmdLineFileEntry> gCmdLineFiles;

// Keeps the program's arguments (without the program's own name).
void CommandLine_Set(const std::vector<std::string>& args);
const std::vector<std::string>& CommandLine_Args();

// Collects up to 20 arguments that name existing regular files or, written as a path, no file
// at all (the open that takes a missing one says so), made absolute; the first argument that
// is neither (a switch, a folder) ends the collection.
void ParseCommandLineFiles(const std::vector<std::string>& args);
// The entry of one argument; true when it names an existing regular file, or a path to nothing.
bool ParseFileArgument(const std::string& arg, CmdLineFileEntry* entry);
// Makes the path absolute and splits it into folder and name; answers the full path.
std::string SplitFileSpec(const std::string& path, CmdLineFileEntry* entry);
// True when the path is at most kMaxFilePath long and names an existing regular file.
bool IsPlainFile(const std::string& path);
// Empties the file table.
void CmdLine_FreeFiles();

// True when an argument is the switch "HIDE" (a whole argument, any case: "hideout.zd" is a
// file).
bool IGESX_HasHideArg();
