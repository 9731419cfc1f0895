// The program's fonts: the metric-compatible Liberation faces that stand in for the Windows
// faces the program names, their registration and their font files.
#pragma once

#include <string>
#include <vector>

namespace plat {

// The family that stands in for a Windows face name: "MS Sans Serif", "Arial", "Helvetica",
// "MS Shell Dlg", "Tahoma", "System" and the empty name -> "Liberation Sans"; "Courier New",
// "Courier", "Fixedsys", "Terminal", "Lucida Console" -> "Liberation Mono"; "Times New Roman",
// "Times", "MS Serif" -> "Liberation Serif"; any other name stays as it is.
std::string MapFaceName(const std::string& face);

// The folder holding the Liberation font files: data/fonts beside the program, else the
// system's fonts-liberation2 (or fonts-liberation) folder; empty when none has them.
std::string PinnedFontFolder();

// Registers the Liberation Sans, Mono and Serif files (all four styles) with the GUI
// application, so text metrics do not depend on the machine's font configuration. Answers
// whether Sans and Mono were found. Registering again does nothing.
bool RegisterPinnedFonts();

// Registers the program's own font files (every .ttf and .otf of the folder) with the GUI
// application, each file once; answers how many files of the folder are registered.
int RegisterFontFiles(const std::string& folder);
// Takes the files RegisterFontFiles registered out of the GUI application again.
void UnregisterFontFiles();

// A font family of the system (and the program's own), as the font lists show it.
struct FontFamily {
    std::string name;
    bool scalable = false;  // outlines (TrueType, OpenType), not bitmaps
    bool fixedPitch = false;
};
// The families of the font database by name, each once ("Name [foundry]" taken as "Name"),
// with "Arial", "Courier New" and "Times New Roman" added where the faces that stand in for
// them are installed; sorted. Asked of the database alone: no face is loaded.
std::vector<FontFamily> FontFamilies();

// The font file of a family and style: the pinned files first, then fontconfig's best match.
// Empty when there is none.
std::string FontFilePath(const std::string& family, bool bold, bool italic);

}  // namespace plat
