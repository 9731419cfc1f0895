// Benchmark of the movie writer: 300 frames of 1280 x 720 (a moving gradient) added with
// Motion-JPEG at the default quality, and the movie finished into a temporary file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/movie_writer.h"

namespace {

// Each iteration writes one complete movie: it resets the writer, begins the file, paints and adds
// the frames one after another, and finishes. One RGB buffer is painted over for every frame, and
// the clock is stopped while that happens, so painting stays out of the measured time.
constexpr int kWidth = 1280, kHeight = 720, kFrames = 300;

void BM_MovieThreeHundredMotionJpegFrames(benchmark::State& state) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "bench_movie.mov").string();
    std::vector<uint8_t> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
    for (auto _ : state) {
        QtMovie_Reset();
        if (!QtMovie_BeginFile(path, kWidth, kHeight, 30, 1)) {
            state.SkipWithError("the movie could not be begun");
            break;
        }
        for (int f = 0; f < kFrames; ++f) {
            state.PauseTiming();
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    // Rows are packed without padding, three bytes a pixel: pixel (2, 1) starts at
                    // byte (1 * 1280 + 2) * 3 = 3846.
                    uint8_t* p = &rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
                    // The casts wrap modulo 256: x = 250 in frame 10 gives 4.
                    p[0] = static_cast<uint8_t>(x + f);
                    p[1] = static_cast<uint8_t>(y + 2 * f);
                    p[2] = static_cast<uint8_t>((x ^ y) + f);
                }
            state.ResumeTiming();
            benchmark::DoNotOptimize(QtMovie_AddFrame(MovieImage{kWidth, kHeight, 0, rgb.data()}));
        }
        benchmark::DoNotOptimize(QtMovie_Finish());
    }
    // Counting frames makes the reported rate frames per second, not movies.
    state.SetItemsProcessed(state.iterations() * kFrames);
    std::remove(path.c_str());
}
BENCHMARK(BM_MovieThreeHundredMotionJpegFrames)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
