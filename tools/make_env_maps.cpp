// Draws the program's own environment-map pictures: the six faces of a studio cube (+x, -x,
// +y, -y, +z, -z), each a soft colour of its own with a tiled grid, as 24-bit TGA files.
//   make_env_maps <textures folder>
// The pictures are the same on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 128;

struct Face {
    const char* name;
    double r, g, b;  // the face's colour
};

// Each face in a colour of its own, so that a reflection shows which way it looks.
constexpr Face kFaces[6] = {
    {"EnvStudioPosX", 0.85, 0.45, 0.35}, {"EnvStudioNegX", 0.35, 0.70, 0.45}, {"EnvStudioPosY", 0.40, 0.55, 0.90},
    {"EnvStudioNegY", 0.90, 0.80, 0.40}, {"EnvStudioPosZ", 0.92, 0.94, 0.98}, {"EnvStudioNegZ", 0.30, 0.28, 0.32},
};

bool WriteFace(const std::string& path, const Face& face) {
    std::vector<uint8_t> data(18 + kSize * kSize * 3, 0);
    data[2] = 2;  // uncompressed true colour
    data[12] = kSize & 0xFF;
    data[13] = kSize >> 8;
    data[14] = kSize & 0xFF;
    data[15] = kSize >> 8;
    data[16] = 24;
    data[17] = 0x20;  // top row first
    size_t at = 18;
    const auto byte = [](double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // A grid of 8 x 8 cells with darker lines, brightest in the face's middle.
            const bool line = x % 16 == 0 || y % 16 == 0;
            const double dx = (x + 0.5) / kSize - 0.5, dy = (y + 0.5) / kSize - 0.5;
            const double shade = (line ? 0.55 : 1.0) * (1.0 - 0.5 * (dx * dx + dy * dy));
            data[at++] = byte(face.b * shade);
            data[at++] = byte(face.g * shade);
            data[at++] = byte(face.r * shade);
        }
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_env_maps <textures folder>\n");
        return 2;
    }
    for (const Face& face : kFaces) {
        const std::string path = std::string(argv[1]) + "/" + face.name + ".tga";
        if (!WriteFace(path, face)) {
            std::fprintf(stderr, "make_env_maps: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
