// The Help menu: its items are defined in Help.ini ([MenuText] lists them in menu order, one
// section per item says what it opens): HTML help files, web addresses, documents, programs
// and the support e-mail. Item 128 is the About window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IniFile;

// One line of [MenuText]: an item (its key and text) or a separator.
struct HelpMenuEntry {
    bool separator = false;
    std::string key;
    std::string text;
};
// The lines of [MenuText] of Help.ini in file order ("UseThese" is the texts' switch, not a
// line; with it FALSE every text is empty).
std::vector<HelpMenuEntry> HelpMenu_Entries();
// The path of Help.ini.
std::string HelpMenu_IniPath();

// Runs Help item `item` (1 for the first item line); 128 shows the About window.
void DoHelpMenuCommand(int16_t item);
// Runs the item of that key: the first kind (chm, www, url, file, exe, item) that matches.
bool RunHelpMenuItem(const std::string& key);
// The kind test: the key "winType", else "Type", compared ignoring case.
bool HelpItem_IsOfType(const IniFile& file, const std::string& key, const char* kind);

// Every occurrence of `what` (scanned from the left, not rescanned) replaced by `with`.
std::string StrReplaceAll(const std::string& text, const std::string& what,
                          const std::string& with);
// Splits a command line into arguments: blanks separate, double quotes group.
std::vector<std::string> HelpItem_SplitCommandLine(const std::string& text);
// The version tag of "url" items: "zdv8_0_824".
std::string HelpMenu_VersionTag();

// The texts of one support e-mail.
struct SupportMailInfo {
    std::string address, subject, name, company, product, version;
    std::string os, cpu, totalMemory, availableMemory, video1, video2;
};
// The "mailto:" address of a support mail, subject and body percent-encoded.
std::string SupportMail_Compose(const SupportMailInfo& info);
// Percent-encodes everything but the unreserved characters.
std::string PercentEncode(const std::string& text);
