// Draws the program's own environment-map pictures: the six faces of a studio cube (+x, -x,
// +y, -y, +z, -z), each a soft colour of its own with a tiled grid; one studio room drawn in
// each single-picture layout (a vertical cross, a mirror ball, an angular map and a
// latitude-longitude map); and a studio backdrop picture for backgrounds. All 24-bit TGA files.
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

uint8_t Byte(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }

struct Rgb {
    double r, g, b;
};

bool WriteTga(const std::string& path, int width, int height, const std::vector<Rgb>& pixels) {
    std::vector<uint8_t> data(18 + static_cast<size_t>(width) * height * 3, 0);
    data[2] = 2;  // uncompressed true colour
    data[12] = width & 0xFF;
    data[13] = width >> 8;
    data[14] = height & 0xFF;
    data[15] = height >> 8;
    data[16] = 24;
    data[17] = 0x20;  // top row first
    size_t at = 18;
    for (const Rgb& p : pixels) {
        data[at++] = Byte(p.b);
        data[at++] = Byte(p.g);
        data[at++] = Byte(p.r);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

struct Dir {
    double x, y, z;
};

Dir Unit(Dir d) {
    const double l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return l > 0 ? Dir{d.x / l, d.y / l, d.z / l} : Dir{0, 0, 1};
}

// The studio room seen in a direction (z up): a bright ceiling, a warm wall band, a dark floor,
// a grid every 15 degrees and two soft boxes of light.
Rgb Room(Dir d) {
    d = Unit(d);
    const double pi = 3.14159265358979323846;
    const double elevation = std::asin(std::clamp(d.z, -1.0, 1.0));
    const double azimuth = std::atan2(d.y, d.x);
    const double h = elevation / (pi / 2);  // -1 floor .. 1 ceiling
    Rgb c = h >= 0 ? Rgb{0.80 + 0.15 * h, 0.74 + 0.20 * h, 0.66 + 0.32 * h}
                   : Rgb{0.45 + 0.25 * h, 0.40 + 0.22 * h, 0.38 + 0.16 * h};
    const double step = pi / 12;
    const double ea = std::fabs(std::remainder(elevation, step)), aa = std::fabs(std::remainder(azimuth, step));
    if (ea < 0.012 || aa * std::cos(elevation) < 0.012)
        c = {c.r * 0.7, c.g * 0.7, c.b * 0.7};
    for (const Dir box : {Dir{0.6, -0.5, 0.62}, Dir{-0.7, 0.4, 0.59}}) {
        const Dir b = Unit(box);
        const double cosine = d.x * b.x + d.y * b.y + d.z * b.z;
        if (cosine > 0.95) {
            const double k = std::min(1.0, (cosine - 0.95) / 0.02);
            c = {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k};
        }
    }
    return c;
}

// The face axes of the cross as the renderer reads it: +x, -x, +y, -y, +z, -z, the +z cell
// upside down; and the cells (column, row) in face order.
struct CrossFace {
    Dir axis, up, right;
};
constexpr CrossFace kCrossFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, -1, 0}, {0, 0, -1}, {1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};
constexpr int kCrossCell[6][2] = {{2, 1}, {0, 1}, {1, 0}, {1, 2}, {1, 3}, {1, 1}};

// One picture of the room in a layout; outside the layout's picture area stays black.
enum class Layout { Cross, Sphere, Angular, LatLong };

std::vector<Rgb> DrawLayout(Layout layout, int width, int height) {
    const double pi = 3.14159265358979323846;
    std::vector<Rgb> out(static_cast<size_t>(width) * height, Rgb{0, 0, 0});
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const double u = (col + 0.5) / width, v = (row + 0.5) / height;
            Rgb& p = out[static_cast<size_t>(row) * width + col];
            switch (layout) {
            case Layout::LatLong: {
                const double lon = (2 * u - 1) * pi, lat = (0.5 - v) * pi;
                p = Room({std::cos(lat) * std::sin(lon), std::sin(lat), -std::cos(lat) * std::cos(lon)});
                break;
            }
            case Layout::Angular: {
                const double x = 2 * u - 1, y = 1 - 2 * v, r = std::sqrt(x * x + y * y);
                if (r > 1)
                    break;
                const double theta = r * pi, s = r > 0 ? std::sin(theta) / r : 0;
                p = Room({x * s, y * s, -std::cos(theta)});
                break;
            }
            case Layout::Sphere: {
                const double nx = 2 * u - 1, ny = 1 - 2 * v, rr = nx * nx + ny * ny;
                if (rr > 1)
                    break;
                const double nz = std::sqrt(1 - rr);
                p = Room({2 * nz * nx, 2 * nz * ny, 2 * nz * nz - 1});
                break;
            }
            case Layout::Cross: {
                const int cellW = width / 3, cellH = height / 4;
                const int cx = col / cellW, cy = row / cellH;
                for (int f = 0; f < 6; ++f) {
                    if (kCrossCell[f][0] != cx || kCrossCell[f][1] != cy)
                        continue;
                    const double x = 2 * ((col - cx * cellW + 0.5) / cellW) - 1;
                    const double y = 1 - 2 * ((row - cy * cellH + 0.5) / cellH);
                    const CrossFace& face = kCrossFaces[f];
                    p = Room({face.axis.x + x * face.right.x + y * face.up.x,
                              face.axis.y + x * face.right.y + y * face.up.y,
                              face.axis.z + x * face.right.z + y * face.up.z});
                }
                break;
            }
            }
        }
    }
    return out;
}

// A photographer's backdrop: a pale wall that bends into the floor, lit from above, darker
// towards the corners.
std::vector<Rgb> DrawBackdrop(int width, int height) {
    std::vector<Rgb> out(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const double x = (col + 0.5) / width - 0.5, y = (row + 0.5) / height;
            const double bend = 1.0 / (1.0 + std::exp(-(y - 0.62) * 18.0));  // wall 0 .. floor 1
            const double light = 0.92 - 0.25 * y * (1 - bend) - 0.12 * bend - 0.35 * x * x;
            out[static_cast<size_t>(row) * width + col] = {light * 0.97, light * 0.98, light};
        }
    }
    return out;
}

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
    const std::string folder = argv[1];
    const struct {
        const char* name;
        Layout layout;
        int width, height;
    } pictures[] = {{"EnvStudioCross", Layout::Cross, 192, 256},
                    {"EnvStudioSphere", Layout::Sphere, 256, 256},
                    {"EnvStudioAngular", Layout::Angular, 256, 256},
                    {"EnvStudioLatLong", Layout::LatLong, 512, 256}};
    for (const auto& p : pictures) {
        const std::string path = folder + "/" + p.name + ".tga";
        if (!WriteTga(path, p.width, p.height, DrawLayout(p.layout, p.width, p.height))) {
            std::fprintf(stderr, "make_env_maps: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    const std::string backdrop = folder + "/StudioBackdrop.tga";
    if (!WriteTga(backdrop, 320, 240, DrawBackdrop(320, 240))) {
        std::fprintf(stderr, "make_env_maps: cannot write %s\n", backdrop.c_str());
        return 1;
    }
    return 0;
}
