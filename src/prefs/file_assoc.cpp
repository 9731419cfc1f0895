// The registration of document types with the desktop: the package, the entry and the user's
// defaults written whole through a file beside each target renamed over it.
#include "prefs/file_assoc.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/alert_sink.h"
#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "base/log.h"
#include "platform/plat/folders.h"
#include "platform/plat/services.h"
#include "prefs/prefs_store.h"

namespace fs = std::filesystem;

namespace {

// Makes the desktop open the chosen document types with this program, or takes that registration
// out when no type is chosen. RegisterAssociations collects the keys that are switched on,
// FileAssoc_ReadTypes turns them into checked types, and FileAssoc_Register builds the package,
// entry and defaults texts, puts them in place through WriteWhole and then starts the cache tools.
// Failures travel back as a text, an empty one meaning success. The types hold plain values;
// escaping happens where a text is built.
std::string XmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Each character is looked at once, so the '&' of an inserted entity is not escaped again.
        // The apostrophe stays as it is because the attributes built here stand in double quotes.
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// A text as a value of a desktop entry's string key: '\' doubled, line ends escaped.
std::string DesktopValue(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

// Writes the text into the file as a whole (a file beside it renamed over it); the folder is
// made first. Empty, or why not.
std::string WriteWhole(const fs::path& file, const std::string& text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec || !fs::is_directory(file.parent_path()))
        return "The folder " + file.parent_path().string() + " cannot be made: " +
               (ec ? ec.message() : std::string("a file stands in its place"));
    // The temporary file lies in the target's own folder, so the rename stays within one file
    // system and replaces the target in one step; a reader finds the old text or the new one, not
    // a half.
    const fs::path temp = file.string() + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing brings a full disk to light before the stream is tested, and the end of the
        // block closes the file before it is renamed.
        out.flush();
        if (!out) {
            fs::remove(temp, ec);
            return "The file " + file.string() + " cannot be written.";
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        return "The file " + file.string() + " cannot be written: " + ec.message();
    }
    return std::string();
}

std::string RemoveFile(const fs::path& file) {
    std::error_code ec;
    // A file that does not exist is no error here, so taking out a registration twice succeeds.
    fs::remove(file, ec);
    return ec ? "The file " + file.string() + " cannot be removed: " + ec.message() : std::string();
}

std::string Package(const std::vector<FileAssocType>& types) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const FileAssocType& t : types) {
        out << "  <mime-type type=\"" << XmlEscaped(t.mimeType) << "\">\n";
        // Comment and magic are optional and left out when empty. FileAssoc_ReadTypes does not
        // check their characters, so the escaping is what keeps them from breaking the XML.
        if (!t.comment.empty())
            out << "    <comment>" << XmlEscaped(t.comment) << "</comment>\n";
        out << "    <glob pattern=\"" << XmlEscaped(t.glob) << "\"/>\n";
        if (!t.magic.empty())
            out << "    <magic priority=\"60\">\n      <match type=\"string\" offset=\"0\" value=\""
                << XmlEscaped(t.magic) << "\"/>\n    </magic>\n";
        out << "  </mime-type>\n";
    }
    out << "</mime-info>\n";
    return out.str();
}

std::string Entry(const std::vector<FileAssocType>& types, const std::string& program) {
    std::string mime;
    // A ';' follows the last type too: two types give "a/x;a/y;". FileAssoc_ReadTypes refuses a
    // ';' inside a type, which would split it here.
    for (const FileAssocType& t : types)
        mime += DesktopValue(t.mimeType) + ";";
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.4\n"
           "Name=Zandor\n"
           "Comment=Opens the document types registered in the preferences\n"
           "Exec=" + FileAssoc_ExecArgument(program) + " %f\n"
           "Icon=zandor\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "MimeType=" + mime + "\n";
}

// The user's mimeapps.list with the types' defaults set to the entry: the other lines kept in
// their order, the section made when missing.
std::string Defaults(const std::string& old, const std::vector<FileAssocType>& types) {
    std::vector<std::string> lines;
    {
        std::istringstream in(old);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    auto isSection = [](const std::string& l) { return !l.empty() && l.front() == '['; };
    auto given = [&](const std::string& key) {
        for (const FileAssocType& t : types)
            if (t.mimeType == key)
                return true;
        return false;
    };
    std::vector<std::string> out;
    bool inDefaults = false, sawDefaults = false;
    // Ours at the end of the section, before the blank lines that end it.
    auto addOurs = [&] {
        size_t blanks = 0;
        // For "a=b", "", "[Other]" the blank line is taken off, ours follow "a=b", and the blank
        // goes back before "[Other]". The section's header is not blank, so the loop stops there
        // at the latest.
        while (!out.empty() && out.back().empty()) {
            out.pop_back();
            ++blanks;
        }
        for (const FileAssocType& t : types)
            out.push_back(t.mimeType + "=" + kFileAssocDesktopName);
        out.insert(out.end(), blanks, std::string());
    };
    for (const std::string& line : lines) {
        if (isSection(line)) {
            // A new header ends the section before it, so ours have to go in before that header is
            // stored.
            if (inDefaults)
                addOurs();
            inDefaults = line == "[Default Applications]";
            sawDefaults = sawDefaults || inDefaults;
            out.push_back(line);
            continue;
        }
        if (inDefaults) {
            const size_t eq = line.find('=');
            if (eq != std::string::npos) {
                const std::string key = line.substr(0, eq);
                // The value must be exactly our entry's name for an unlisted type to go; a line
                // that names further programs after it stays.
                const std::string value = line.substr(eq + 1);
                // Ours are written anew below; a default of our entry for a type no longer
                // given goes.
                if (given(key) || value == kFileAssocDesktopName)
                    continue;
            }
        }
        out.push_back(line);
    }
    // The section was the last one in the file, so no header came to trigger the insertion.
    if (inDefaults)
        addOurs();
    if (!sawDefaults && !types.empty()) {
        if (!out.empty() && !out.back().empty())
            out.push_back(std::string());
        out.push_back("[Default Applications]");
        addOurs();
    }
    std::string text;
    for (const std::string& l : out)
        text += l + "\n";
    return text;
}

// Starts the tool on the folder; its end is waited for on a thread of its own, so that the
// program goes on at once and leaves no finished process behind.
bool StartTool(const char* tool, const std::string& folder) {
    const int pid = plat::StartProcess(tool, {folder}, plat::ProcessOptions{});
    if (pid <= 0)
        return false;
    // The pid is copied into the thread because this function returns without waiting for the
    // tool.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace

// All or nothing: one bad key empties the list and fails. With no keys the answer is true and an
// empty list, which FileAssoc_Register takes as the order to unregister.
bool FileAssoc_ReadTypes(const std::string& mappingFile, const std::vector<std::string>& keys,
                         std::vector<FileAssocType>* out, std::string* why) {
    out->clear();
    std::error_code ec;
    if (mappingFile.empty() || !fs::is_regular_file(mappingFile, ec)) {
        *why = "The list of document types " + mappingFile + " is missing.";
        return false;
    }
    IniFile ini(mappingFile, false);
    for (const std::string& key : keys) {
        FileAssocType t;
        t.key = key;
        t.glob = ini.GetString(key.c_str(), "Glob", std::string());
        t.mimeType = ini.GetString(key.c_str(), "MimeType", std::string());
        t.comment = ini.GetString(key.c_str(), "Comment", std::string());
        t.magic = ini.GetString(key.c_str(), "Magic", std::string());
        // A MIME type is "media/subtype" of plain characters: nothing a file or line could
        // take apart.
        bool sound = t.mimeType.find('/') != std::string::npos && !t.glob.empty();
        // A '=' would shift the key of a mimeapps.list line and a ';' would split the entry's
        // MimeType list. Where char is signed, the cast keeps bytes from 0x80 up from being
        // negative and so counting as control characters.
        for (char c : t.mimeType + t.glob)
            if (static_cast<unsigned char>(c) < 0x20 || c == '=' || c == ';' || c == '"' ||
                c == '<' || c == '>' || c == '&' || c == '[' || c == ']')
                sound = false;
        if (!sound) {
            *why = "The list of document types " + mappingFile + " has no sound entry for ." +
                   key + ".";
            out->clear();
            return false;
        }
        out->push_back(t);
    }
    return true;
}

FileAssocTargets FileAssoc_UserTargets() {
    FileAssocTargets t;
    t.dataHome = FILE_WithSlash(plat::UserDataFolder());
    // Only an absolute XDG_CONFIG_HOME counts; otherwise a HOME of "/home/u" gives
    // "/home/u/.config/". With neither, configHome stays empty and FileAssoc_Register refuses to
    // write.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        t.configHome = FILE_WithSlash(xdg);
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        t.configHome = FILE_WithSlash(home) + ".config/";
    t.program = plat::ExecutablePath();
    return t;
}

std::string FileAssoc_ExecArgument(const std::string& path) {
    bool quote = path.empty();
    for (char c : path)
        if (std::string(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string::npos)
            quote = true;
    std::string arg;
    if (!quote) {
        arg = path;
    } else {
        arg = "\"";
        // The path /opt/a$b becomes "/opt/a\$b" with its quotes, and DesktopValue then makes
        // "/opt/a\\$b" of it. A reader undoes the steps in reverse: the string rule leaves \$, the
        // quoting rule leaves $.
        for (char c : path) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                arg += '\\';
            arg += c;
        }
        arg += "\"";
    }
    // The key's value is a string: its own escape rule applies first when it is read.
    return DesktopValue(arg);
}

std::string FileAssoc_Register(const std::vector<FileAssocType>& types,
                               const FileAssocTargets& targets) {
    // A relative path would be taken from the current folder, so both folders must start with '/';
    // nothing has been written yet when this refuses.
    if (targets.dataHome.empty() || targets.dataHome.front() != '/' ||
        targets.configHome.empty() || targets.configHome.front() != '/')
        return "The user's data and configuration folders are not known.";
    if (targets.program.empty() || targets.program.front() != '/')
        return "The program's own path is not known.";
    const fs::path package = fs::path(targets.dataHome) / "mime" / "packages" / kFileAssocPackageName;
    const fs::path entry = fs::path(targets.dataHome) / "applications" / kFileAssocDesktopName;
    const fs::path defaults = fs::path(targets.configHome) / "mimeapps.list";
    std::string why;
    // The defaults come after the package and the entry, so mimeapps.list is not pointed at an
    // entry that could not be written.
    if (types.empty()) {
        why = RemoveFile(package);
        if (why.empty())
            why = RemoveFile(entry);
    } else {
        why = WriteWhole(package, Package(types));
        if (why.empty())
            why = WriteWhole(entry, Entry(types, targets.program));
    }
    if (why.empty()) {
        std::string old;
        std::error_code ec;
        if (fs::is_regular_file(defaults, ec)) {
            std::ifstream in(defaults, std::ios::binary);
            std::ostringstream all;
            all << in.rdbuf();
            old = all.str();
        }
        const std::string text = Defaults(old, types);
        // The file is left alone when the rebuilt text equals the old one, as with no types and no
        // list, where both are empty.
        if (text != old)
            why = WriteWhole(defaults, text);
    }
    if (!why.empty())
        return why;
    // The files are already in place here, so a tool that fails to start is reported but nothing
    // is taken back. Success means that the tool was started, not that it has finished.
    if (targets.runTools) {
        // Without the MIME cache the desktop does not know the types; the desktop cache only
        // speeds up the lookup of the entry.
        if (!StartTool("update-mime-database", (fs::path(targets.dataHome) / "mime").string()))
            return "The desktop's type database could not be updated: update-mime-database "
                   "did not start (Debian package shared-mime-info).";
        StartTool("update-desktop-database", (fs::path(targets.dataHome) / "applications").string());
    }
    return std::string();
}

void qenFileAssocPrefsGroup::RegisterAssociations() {
    std::vector<std::string> keys;
    for (const char* key : kTypes)
        if (GetType(key))
            keys.push_back(key);
    std::string mapping;
    FILE_GetFolderPath(mapping, 2, "FileAssoc.ini");
    std::vector<FileAssocType> types;
    std::string why;
    // A failed read skips the registration and keeps its own reason; after a good one the text is
    // FileAssoc_Register's answer.
    if (FileAssoc_ReadTypes(mapping, keys, &types, &why))
        why = FileAssoc_Register(types, FileAssoc_UserTargets());
    if (!why.empty()) {
        LOGGER_Message(why.c_str(), nullptr, -1);
        IStringRef title(5328);
        Alerts().RunBox(why.c_str(), title.HasText() ? title.Text() : "Associations", 1);
    }
}
