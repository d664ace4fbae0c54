// Decoding every picture and image list of the three windows from their
// stored forms, as the windows do at start-up.
#include <benchmark/benchmark.h>

#include "assets/Assets.h"

namespace {

void DecodeAllWindowPictures(benchmark::State& state)
{
    for (auto _ : state) {
        for (int i = 0; i < nuv::kAssetPictureCount; ++i) {
            nuv::TPicture picture;
            nuv::LoadAssetPicture(nuv::TAssetPicture(i), picture);
            benchmark::DoNotOptimize(picture.Width());
        }
        for (nuv::TAssetImageList which : {nuv::alBoxes, nuv::alDigits}) {
            nuv::TImageList list(nullptr);
            nuv::LoadAssetImageList(which, list);
            benchmark::DoNotOptimize(list.Count());
        }
    }
}
BENCHMARK(DecodeAllWindowPictures)->Unit(benchmark::kMillisecond);

void DecodeOnePicture(benchmark::State& state)
{
    auto which = nuv::TAssetPicture(state.range(0));
    state.SetLabel(nuv::AssetPictureName(which));
    for (auto _ : state) {
        nuv::TPicture picture;
        nuv::LoadAssetPicture(which, picture);
        benchmark::DoNotOptimize(picture.Width());
    }
}
BENCHMARK(DecodeOnePicture)->DenseRange(0, nuv::kAssetPictureCount - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
