// Full conversion and layout of the largest picture, in each statement form.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "bitmapreader.h"
#include "bmpfixture.h"
#include "conversion.h"
#include "pixelbands.h"

namespace {

// Discards every message and listing, so a run times only the conversion; showListing hands the
// pages' data to DoNotOptimize so that building them is not optimised away.
class NullView final : public quillomat::ConversionView {
 public:
  void showMessage(const std::string&) override {}
  void clearListing() override {}
  void showListing(std::span<const std::string> pages) override { benchmark::DoNotOptimize(pages.data()); }
  void setListingEnabled(bool) override {}
};

// The fixed seed 1234 gives every run the same pixels, each set with chance 0.5, at 624 x 128, the
// largest size the checks let through.
quillomat::ConversionState randomLargestPicture(std::int64_t mode) {
  std::mt19937 random(1234);
  std::bernoulli_distribution set(0.5);
  quillomat::ConversionState state;
  state.Mode = mode;
  state.OutputSharp = makeMonochromeBmp(pixelGrid(624, 128, [&](auto, auto) { return set(random); }));
  // The decoded size must equal the header's, or the checks reject the file as damaged and the run
  // would time only the message.
  state.DecodedPicture = quillomat::PictureSize{624, 128};
  return state;
}

// Times the whole run: checks, row reading, band gathering, statements and layout.
void BM_DoShowGprint(benchmark::State& bench, std::int64_t mode) {
  auto state = randomLargestPicture(mode);
  NullView view;
  for (auto _ : bench) {
    quillomat::DoShowGprint(state, view);
    benchmark::ClobberMemory();
  }
  // Bytes processed are the iterations times the listing's length, read from the state that the
  // last run left.
  bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) *
                          static_cast<std::int64_t>(quillomat::ListingText(state).size()));
}

void BM_DoFormatGprint(benchmark::State& bench, std::int64_t mode) {
  auto state = randomLargestPicture(mode);
  NullView view;
  // One full run fills the statements first, so the loop times only the layout.
  quillomat::DoShowGprint(state, view);
  for (auto _ : bench) {
    quillomat::DoFormatGprint(state);
    benchmark::ClobberMemory();
  }
}

// Times the gathering of all bands alone, here 128 / 8 = 16 of them, after the rows have been read
// once.
void BM_GatherBands(benchmark::State& bench) {
  const auto state = randomLargestPicture(0);
  const auto layout = *quillomat::ReadHeaderLayout(state.OutputSharp);
  // The arrays start all zero, as ReadRows requires.
  quillomat::WorkArray packed{}, topDown{}, columns{};
  quillomat::ReadRows(state.OutputSharp, layout, packed, topDown);
  for (auto _ : bench) {
    for (std::int64_t band = 0; band < layout.BandCount; ++band) quillomat::GatherBand(topDown, layout, band, columns);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GatherBands)->Unit(benchmark::kMicrosecond);

// Each run named by its operation and statement form, as the pop-up names it.
void registerEachForm() {
  struct Form {
    const char* name;
    std::int64_t mode;
  };
  const Form forms[] = {{"GPRINT", quillomat::SyntaxGprint},
                        {"GC.GPRINT", quillomat::SyntaxCursorGprint},
                        {"DATA", quillomat::SyntaxData},
                        {"DEFB", quillomat::SyntaxDefb}};
  for (const Form& form : forms) {
    benchmark::RegisterBenchmark((std::string("DoShowGprint/") + form.name).c_str(), BM_DoShowGprint, form.mode)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("DoFormatGprint/") + form.name).c_str(), BM_DoFormatGprint, form.mode)
        ->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The runs are registered before the flags are read and the runs chosen, so their names can be
  // picked out by a filter.
  registerEachForm();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
