// Reading and decoding every picture and image list of the three windows
// from their stored forms; and reading alone, which is what the windows do at
// start-up now that a JPEG is decoded when first drawn.
#include <benchmark/benchmark.h>

#include "assets/Assets.h"
#include "platform/graphics/JPEGImage.h"

namespace {

// The picture's pixels, decoded if they were not yet.
int Decode(nuv::TPicture& picture)
{
    if (auto* jpeg = dynamic_cast<nuv::TJPEGImage*>(picture.Graphic()))
        return jpeg->Bitmap().Width();
    return picture.Width();
}

void DecodeAllWindowPictures(benchmark::State& state)
{
    for (auto _ : state) {
        for (int i = 0; i < nuv::kAssetPictureCount; ++i) {
            nuv::TPicture picture;
            nuv::LoadAssetPicture(nuv::TAssetPicture(i), picture);
            benchmark::DoNotOptimize(Decode(picture));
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
        benchmark::DoNotOptimize(Decode(picture));
    }
}
BENCHMARK(DecodeOnePicture)->DenseRange(0, nuv::kAssetPictureCount - 1)->Unit(benchmark::kMicrosecond);

void ReadAllWindowPicturesUndecoded(benchmark::State& state)
{
    for (auto _ : state)
        for (int i = 0; i < nuv::kAssetPictureCount; ++i) {
            nuv::TPicture picture;
            nuv::LoadAssetPicture(nuv::TAssetPicture(i), picture);
            benchmark::DoNotOptimize(picture.Width());
        }
}
BENCHMARK(ReadAllWindowPicturesUndecoded)->Unit(benchmark::kMillisecond);

}  // namespace
