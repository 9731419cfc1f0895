// The real program under xvfb-run (see real_program.h).
#include "common/ui/real_program.h"

#include <cstdint>
#include <fstream>
#include <iterator>

#include "platform/plat/services.h"

namespace zdtest::ui {

namespace fs = std::filesystem;

// Splits the dump into a header of big-endian 32-bit words, a table of 12-byte colour entries and
// the pixel rows. A file that cannot be opened leaves the buffer empty, so it ends in the null
// picture like a short one.
plat::Image ReadXwd(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    // The highest header word read below is number 19, bytes 76 to 79, so this keeps every card()
    // call inside the buffer.
    if (d.size() < 100)
        return plat::Image();
    auto card = [&](size_t i) {
        return static_cast<uint32_t>(d[i * 4] << 24 | d[i * 4 + 1] << 16 | d[i * 4 + 2] << 8 |
                                     d[i * 4 + 3]);
    };
    const uint32_t headerSize = card(0), width = card(4), height = card(5), byteOrder = card(7);
    const uint32_t bitsPerPixel = card(11), bytesPerLine = card(12), colours = card(19);
    const uint32_t masks[3] = {card(14), card(15), card(16)};
    // The pixels follow the colour table: a header of 107 bytes with 256 colours puts them at 107
    // + 3072 = 3179.
    const size_t start = headerSize + static_cast<size_t>(colours) * 12;
    // 32 bits a pixel, or 24 packed: the dump of a screen holding windows of several colormaps.
    const uint32_t step = bitsPerPixel / 8;
    if ((bitsPerPixel != 32 && bitsPerPixel != 24) || width == 0 || width > 4096 || height > 4096 ||
        d.size() < start + static_cast<size_t>(bytesPerLine) * height)
        return plat::Image();
    // Counts the zero bits below each mask: 0x00FF0000 gives 16. An empty mask stops at once and
    // keeps 0.
    int shifts[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c)
        for (uint32_t m = masks[c]; m && !(m & 1); m >>= 1)
            ++shifts[c];
    plat::Image image(static_cast<int>(width), static_cast<int>(height));
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* row = d.data() + start + static_cast<size_t>(y) * bytesPerLine;
        for (uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = row + x * step;
            uint32_t value = 0;
            // Byte order 0 puts the lowest byte first. Otherwise the first of three bytes moves up
            // by 16 bits and the last by none.
            for (uint32_t k = 0; k < step; ++k)
                value |= static_cast<uint32_t>(p[k]) << (8 * (byteOrder == 0 ? k : step - 1 - k));
            const int r = static_cast<int>((value & masks[0]) >> shifts[0]) & 0xFF;
            const int g = static_cast<int>((value & masks[1]) >> shifts[1]) & 0xFF;
            const int b = static_cast<int>((value & masks[2]) >> shifts[2]) & 0xFF;
            image.Row(static_cast<int>(y))[x] = plat::Argb(r, g, b);
        }
    }
    return image;
}

std::string MissingTool(std::initializer_list<const char*> tools) {
    // Each tool must be given as a path, since exists() does not search PATH.
    for (const char* tool : tools)
        if (!fs::exists(tool))
            return tool;
    return std::string();
}

int RunUnderXvfb(const std::string& script, const fs::path& out,
                 const std::vector<std::string>& scriptArgs, const std::string& program) {
    // The temporary stream closes at the end of this statement, so the script is wholly on disk
    // before bash reads it. The folder must exist already, as the stream makes none.
    std::ofstream(out / "drive.sh") << script;
    std::vector<std::string> args = {"-a", "-s", "-screen 0 1280x1024x24", "/bin/bash",
                                     (out / "drive.sh").string(), out.string()};
    args.insert(args.end(), scriptArgs.begin(), scriptArgs.end());
    // From here on the words form one env command at the end of the script's arguments. Dropping
    // the variable keeps a platform chosen for the tests from reaching the program.
    for (const char* word : {"/usr/bin/env", "-u", "QT_QPA_PLATFORM"})
        args.push_back(word);
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                             "ZD_SHARED_DATA_DIR", "XDG_RUNTIME_DIR", "TMPDIR"}) {
        const fs::path folder = out / "env" / name;
        fs::create_directories(folder);
        // Qt expects the runtime folder to be private to its owner; the other folders get the same
        // rights.
        fs::permissions(folder, fs::perms::owner_all);
        args.push_back(std::string(name) + "=" + folder.string());
    }
    args.push_back(program);
    plat::ProcessOptions options;
    options.wait = true;
    return plat::StartProcess("/usr/bin/xvfb-run", args, options);
}

}  // namespace zdtest::ui
