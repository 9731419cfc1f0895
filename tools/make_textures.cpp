// Draws the program's own texture pictures of the shipped material library from seeded noise:
// cobbles, slate, two woods, a brick wall and a checker, as 24-bit TGA files (256 x 256).
//   make_textures <textures folder>
// The same seeds always give the same pictures.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Turns picture positions into colours and stores the results as TGA files. main pairs each file
// name with a pattern function, and WriteTga calls that function once a pixel, with u running
// right and v running down. The irregular patterns draw on Hash, directly or through Noise and
// Fractal, which sums Noise. Nothing is kept between pixels, so a colour depends on u, v and the
// fixed seeds alone.
constexpr int kSize = 256;

struct Rgb {
    double r, g, b;
};

// A hash of a lattice point and a seed into [0, 1).
double Hash(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps on overflow, which keeps the result defined and repeatable.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeping 24 bits and dividing by 2^24 leaves the result below 1.
    return (h & 0xFFFFFF) / double(0x1000000);
}

// Smooth value noise that tiles with the given period.
double Noise(double x, double y, int period, uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    // The double modulo also brings negative indices into range: with period 4, -1 becomes 3 and 4
    // becomes 0, so opposite borders share lattice values.
    const auto at = [&](int i, int j) { return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed); };
    const auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    const double sx = smooth(fx), sy = smooth(fy);
    const double a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const double b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Several octaves of noise over the picture (u, v in [0, 1)), tiling.
double Fractal(double u, double v, int base, int octaves, uint32_t seed) {
    double sum = 0, weight = 0, amp = 1;
    int period = base;
    for (int o = 0; o < octaves; ++o, period *= 2, amp *= 0.5) {
        // Scaling by the octave's own period makes u from 0 to 1 cross whole lattice cells, which
        // the wrap in Noise needs to join the borders. The seed step gives each octave its own
        // lattice values.
        sum += amp * Noise(u * period, v * period, period, seed + static_cast<uint32_t>(o) * 101u);
        weight += amp;
    }
    // Dividing by the summed amplitudes (1.875 for four octaves) keeps the result in Noise's
    // range.
    return sum / weight;
}

Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    // Callers may pass weights outside 0 to 1; Cobble's edge / 0.12 goes well above 1 inside a
    // stone.
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

bool WriteTga(const std::string& path, const std::function<Rgb(double, double)>& pixel) {
    std::vector<uint8_t> data(18 + kSize * kSize * 3, 0);
    data[2] = 2;  // uncompressed true colour
    data[12] = kSize & 0xFF;
    data[13] = kSize >> 8;
    data[14] = kSize & 0xFF;
    data[15] = kSize >> 8;
    data[16] = 24;
    data[17] = 0x20;  // top row first
    size_t at = 18;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Sampling at pixel centres keeps u and v strictly between 0 and 1, so Brick's rows
            // and Checker's fields stay within 0 to 7.
            const Rgb c = pixel((x + 0.5) / kSize, (y + 0.5) / kSize);
            const auto byte = [](double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
            // TGA stores the channels as blue, green, red.
            data[at++] = byte(c.b);
            data[at++] = byte(c.g);
            data[at++] = byte(c.r);
        }
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose comes first so that the file is closed even after a short write; its result also
    // catches errors in flushing buffered data.
    return std::fclose(f) == 0 && ok;
}

// Cobbles: the nearest of seeded points in a tiling grid of cells, mortar where two are close.
Rgb Cobble(double u, double v) {
    constexpr int cells = 6;
    double best = 9, second = 9;
    int bestId = 0;
    // One extra ring of cells, hashed by wrapped index, lets stones cross the picture's border and
    // keep their tone.
    for (int j = -1; j <= cells; ++j) {
        for (int i = -1; i <= cells; ++i) {
            const int ci = (i + cells) % cells, cj = (j + cells) % cells;
            const double px = (i + 0.2 + 0.6 * Hash(ci, cj, 11)) / cells;
            const double py = (j + 0.2 + 0.6 * Hash(ci, cj, 12)) / cells;
            const double d = std::hypot(u - px, v - py);
            if (d < best) {
                second = best;
                best = d;
                bestId = cj * cells + ci;
            } else if (d < second) {
                second = d;
            }
        }
    }
    // Near zero where two points are equally close; in cell units, 0.03 gives a quarter stone and
    // 0.12 or more pure stone.
    const double edge = (second - best) * cells;
    const double tone = 0.45 + 0.25 * Hash(bestId, 0, 13) + 0.2 * Fractal(u, v, 8, 4, 14);
    const Rgb stone = {tone * 0.95, tone * 0.9, tone * 0.82};
    return Mix({0.25, 0.23, 0.2}, stone, edge / 0.12);
}

Rgb Slate(double u, double v) {
    const double layers = Fractal(u, v * 0.25, 4, 5, 21);
    // Six light and dark bands from top to bottom, bent by the noise.
    const double t = 0.5 + 0.5 * std::sin((v * 12 + layers * 6) * 3.14159265);
    return Mix({0.18, 0.2, 0.23}, {0.36, 0.38, 0.42}, 0.6 * t + 0.4 * Fractal(u, v, 16, 3, 22));
}

Rgb Wood(double u, double v, uint32_t seed, const Rgb& light, const Rgb& dark, double rings) {
    const double warp = Fractal(u, v, 4, 4, seed);
    const double r = std::fmod((u + warp * 0.35) * rings, 1.0);
    const double grain = Fractal(u * 0.5, v * 8, 8, 3, seed + 7);
    // Cubing keeps a ring light until near its end: r = 0.5 adds 0.1, r = 0.9 about 0.58.
    return Mix(light, dark, std::pow(r, 3) * 0.8 + grain * 0.3);
}

Rgb Brick(double u, double v) {
    constexpr int rows = 8, columns = 4;
    const int row = static_cast<int>(v * rows);
    const double shift = (row % 2) * 0.5 / columns;
    // Odd rows move by half a brick; the wrap gives a brick cut by the border one index, hence one
    // tone.
    const double bu = std::fmod(u + shift + 1.0, 1.0) * columns;
    const double bv = v * rows;
    const double mu = std::min(bu - std::floor(bu), std::ceil(bu) - bu);
    const double mv = std::min(bv - std::floor(bv), std::ceil(bv) - bv);
    // Bricks are 64 by 32 pixels, so these unequal limits give joints of similar width.
    if (mu < 0.04 || mv < 0.07)
        return {0.7, 0.68, 0.64};
    const double tone = 0.8 + 0.2 * Hash(static_cast<int>(bu), row, 31) + 0.1 * Fractal(u, v, 16, 3, 32);
    return {0.62 * tone, 0.28 * tone, 0.2 * tone};
}

Rgb Checker(double u, double v) {
    const bool dark = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 != 0;
    return dark ? Rgb{0.1, 0.1, 0.12} : Rgb{0.92, 0.92, 0.9};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_textures <textures folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    // An empty folder gets no slash, so the names stay relative to the current directory.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    struct Picture {
        const char* name;
        std::function<Rgb(double, double)> pixel;
    } pictures[] = {
        {"MasonryCobble.tga", Cobble},
        {"StoneSlate.tga", Slate},
        {"WoodPine.tga", [](double u, double v) { return Wood(u, v, 41, {0.86, 0.7, 0.46}, {0.6, 0.4, 0.2}, 7); }},
        {"WoodMaple.tga", [](double u, double v) { return Wood(u, v, 51, {0.93, 0.82, 0.64}, {0.74, 0.58, 0.38}, 11); }},
        {"MasonryBrick.tga", Brick},
        {"Checker.tga", Checker},
    };
    for (const Picture& p : pictures) {
        if (!WriteTga(folder + p.name, p.pixel)) {
            std::fprintf(stderr, "make_textures: cannot write %s%s\n", folder.c_str(), p.name);
            // The first failure ends the run; pictures already written stay.
            return 1;
        }
    }
    return 0;
}
