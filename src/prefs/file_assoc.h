// Registering document types with the desktop for one user: a shared-mime-info package with
// the types' file name patterns, a desktop entry that opens them with this program and the
// user's default applications for them (mimeapps.list), then the desktop's caches refreshed.
// Nothing is written outside the data and configuration folders given.
#pragma once

#include <string>
#include <vector>

// One document type of the mapping file (Environ/FileAssoc.ini).
struct FileAssocType {
    std::string key;       // "zd", ...
    std::string glob;      // "*.zd"
    std::string mimeType;  // "application/x-zandor-document"
    std::string comment;   // "Zandor document"
    std::string magic;     // the text the documents start with, or empty
};

// Reads the types of the keys from the mapping file, in the keys' order. False (with why) when
// the file cannot be read or a key has no section with a glob and a MIME type.
bool FileAssoc_ReadTypes(const std::string& mappingFile, const std::vector<std::string>& keys,
                         std::vector<FileAssocType>* out, std::string* why);

// Where a registration writes, and what it names.
struct FileAssocTargets {
    std::string dataHome;    // the user's data folder ($XDG_DATA_HOME), with a final '/'
    std::string configHome;  // the user's configuration folder ($XDG_CONFIG_HOME), with '/'
    std::string program;     // the absolute path of the program
    bool runTools = true;    // update-mime-database and update-desktop-database afterwards
};
// The user's folders and this program.
FileAssocTargets FileAssoc_UserTargets();

// The desktop entry's file name of the registration, and its package's.
inline constexpr char kFileAssocDesktopName[] = "zandor-documents.desktop";
inline constexpr char kFileAssocPackageName[] = "zandor-documents.xml";

// A path as one argument of a desktop entry's Exec key: quoted when it holds a blank or a
// reserved character, '"', '`', '$' and '\' escaped inside the quotes, and then every '\'
// doubled for the key's string value.
std::string FileAssoc_ExecArgument(const std::string& path);

// Writes the package (dataHome/mime/packages/), the entry (dataHome/applications/, Exec the
// program's quoted path and " %f", not shown in menus) and the defaults of the types in
// configHome/mimeapps.list (its other lines kept; a default of this entry for a type no longer
// given is taken out); with no type, the package and entry are removed. Then starts the tools
// (not waited for). Answers empty, or the first failure.
std::string FileAssoc_Register(const std::vector<FileAssocType>& types,
                               const FileAssocTargets& targets);
