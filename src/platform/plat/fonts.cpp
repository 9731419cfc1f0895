// Face-name mapping, the pinned Liberation fonts and font-file lookup through fontconfig.
#include "platform/plat/fonts.h"

#include "platform/plat/qt_support.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

namespace plat {
namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string ProgramFolder() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0)
        return ".";
    std::string exe(buf, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

const char* const kStyles[4] = {"Regular", "Bold", "Italic", "BoldItalic"};

std::string PinnedFile(const std::string& folder, const std::string& kind, int style) {
    return folder + "/Liberation" + kind + "-" + kStyles[style] + ".ttf";
}

}  // namespace

std::string MapFaceName(const std::string& face) {
    const std::string f = Lower(face);
    if (f.empty() || f == "ms sans serif" || f == "arial" || f == "helvetica" ||
        f == "ms shell dlg" || f == "ms shell dlg 2" || f == "microsoft sans serif" ||
        f == "tahoma" || f == "system" || f == "segoe ui" || f == "verdana")
        return "Liberation Sans";
    if (f == "courier new" || f == "courier" || f == "fixedsys" || f == "terminal" ||
        f == "lucida console" || f == "consolas")
        return "Liberation Mono";
    if (f == "times new roman" || f == "times" || f == "ms serif")
        return "Liberation Serif";
    return face;
}

std::string PinnedFontFolder() {
    static std::string cached;
    static bool done = false;
    if (done)
        return cached;
    done = true;
    const std::string candidates[] = {ProgramFolder() + "/data/fonts",
                                      "/usr/share/fonts/truetype/liberation2",
                                      "/usr/share/fonts/truetype/liberation"};
    for (const std::string& c : candidates) {
        std::error_code ec;
        if (std::filesystem::exists(PinnedFile(c, "Sans", 0), ec) &&
            std::filesystem::exists(PinnedFile(c, "Mono", 0), ec)) {
            cached = c;
            break;
        }
    }
    return cached;
}

bool RegisterPinnedFonts() {
    static bool registered = false;
    static bool result = false;
    if (registered)
        return result;
    EnsureGuiApplication();
    const std::string folder = PinnedFontFolder();
    if (folder.empty()) {
        registered = true;
        return false;
    }
    bool sans = false, mono = false;
    for (const char* kind : {"Sans", "Mono", "Serif"}) {
        for (int style = 0; style < 4; ++style) {
            const int id = QFontDatabase::addApplicationFont(
                QString::fromStdString(PinnedFile(folder, kind, style)));
            if (id >= 0 && style == 0) {
                if (std::string(kind) == "Sans")
                    sans = true;
                if (std::string(kind) == "Mono")
                    mono = true;
            }
        }
    }
    registered = true;
    result = sans && mono;
    return result;
}

namespace {
// The program's own font files registered with the GUI application, by path, with their ids.
std::map<std::string, int>& OwnFontFiles() {
    static std::map<std::string, int> files;
    return files;
}
}  // namespace

int RegisterFontFiles(const std::string& folder) {
    std::map<std::string, int>& registered = OwnFontFiles();
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        return 0;
    EnsureGuiApplication();
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string ext = Lower(entry.path().extension().string());
        if (ext != ".ttf" && ext != ".otf")
            continue;
        const std::string path = entry.path().string();
        if (registered.count(path)) {
            ++count;
            continue;
        }
        const int id = QFontDatabase::addApplicationFont(QString::fromStdString(path));
        if (id >= 0) {
            registered.emplace(path, id);
            ++count;
        }
    }
    return count;
}

void UnregisterFontFiles() {
    std::map<std::string, int>& registered = OwnFontFiles();
    if (!registered.empty() && QGuiApplication::instance())
        for (const auto& [path, id] : registered)
            QFontDatabase::removeApplicationFont(id);
    registered.clear();
}

std::vector<FontFamily> FontFamilies() {
    EnsureGuiApplication();
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (QString name : QFontDatabase::families()) {
        const int bracket = static_cast<int>(name.indexOf(QLatin1String(" [")));
        if (bracket > 0)
            name = name.left(bracket);
        const std::string n = name.toStdString();
        if (seen.insert(n).second)
            names.push_back(n);
    }
    for (const char* alias : {"Arial", "Courier New", "Times New Roman"}) {
        if (seen.count(alias) == 0 && seen.count(MapFaceName(alias)))
            if (seen.insert(alias).second)
                names.push_back(alias);
    }
    std::sort(names.begin(), names.end());
    std::vector<FontFamily> out;
    out.reserve(names.size());
    for (const std::string& name : names) {
        const QString qname = QString::fromStdString(MapFaceName(name));
        out.push_back({name, QFontDatabase::isSmoothlyScalable(qname),
                       QFontDatabase::isFixedPitch(qname)});
    }
    return out;
}

std::string FontFilePath(const std::string& family, bool bold, bool italic) {
    const int style = (bold ? 1 : 0) + (italic ? 2 : 0);
    const std::string lf = Lower(family);
    const std::string folder = PinnedFontFolder();
    if (!folder.empty()) {
        const char* kind = lf == "liberation sans" ? "Sans"
                           : lf == "liberation mono" ? "Mono"
                           : lf == "liberation serif" ? "Serif"
                                                      : nullptr;
        if (kind) {
            const std::string path = PinnedFile(folder, kind, style);
            std::error_code ec;
            if (std::filesystem::exists(path, ec))
                return path;
        }
    }
    std::string out;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return out;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            out = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return out;
}

}  // namespace plat
