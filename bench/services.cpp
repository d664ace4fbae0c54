// The services' hot paths: a storage lookup, a registry read, a durable
// registry write.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/system/Hive.h"
#include "platform/system/Registry.h"
#include "services/NuvStorage.h"

namespace {

// The temporary directory is made once, by mkdtemp from a template under the system temp path. The
// static initializer runs only on the first call, so every benchmark and the cleanup in main share
// one path.
std::string ScratchDir()
{
    static std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "nuvbench.XXXXXX").string();
        return std::string(::mkdtemp(pattern.data()));
    }();
    return dir;
}

// The game's four sounds, about 10 kB each; the last one is looked up.
std::string FourEntryStorage()
{
    std::string path = ScratchDir() + "/NUVBRK.dat";
    std::ofstream out(path, std::ios::binary);
    int32_t offset = 0;
    // Each entry is 10,028 bytes. Its first 4 bytes hold the running end offset in host byte order
    // (10,028, then 20,056, and so on), byte 4 holds the name's length, the name starts at byte 5,
    // and the rest is zero.
    for (const char* name : {"Fall.wav", "ClearLine.wav", "OverFlow.wav", "TheBest.wav"}) {
        std::vector<char> entry(28 + 10000, 0);
        offset += static_cast<int32_t>(entry.size());
        std::memcpy(entry.data(), &offset, 4);
        entry[4] = static_cast<char>(std::strlen(name));
        std::memcpy(&entry[5], name, std::strlen(name));
        out.write(entry.data(), static_cast<std::streamsize>(entry.size()));
    }
    return path;
}

void BM_StorageLookup(benchmark::State& state)
{
    nuv::TNuvStorage storage(nullptr);
    storage.SetStoragePath(FourEntryStorage());
    for (auto _ : state) {
        // The looked-up name differs in case from the stored "TheBest.wav".
        storage.LocateResource("thebest.wav");
        benchmark::DoNotOptimize(storage.ResSize());
    }
    // Success is checked once, through ErrorCode, after all the lookups.
    if (storage.ErrorCode != 0)
        state.SkipWithError("lookup failed");
}
BENCHMARK(BM_StorageLookup);

struct THiveScope {
    // Points the registry store at the scratch directory before any TRegistry is made. The
    // destructor calls THive::Release when the benchmark ends.
    THiveScope() { ::setenv("NUVBRIKKO_REGISTRY", (ScratchDir() + "/registry.sqlite3").c_str(), 1); }
    ~THiveScope() { nuv::THive::Release(); }
};

void BM_RegistryRead(benchmark::State& state)
{
    THiveScope scope;
    nuv::TRegistry reg;
    reg.SetRootKey(nuv::HKEY_LOCAL_MACHINE);
    reg.OpenKey("SoftWare\\NuvBrikko", true);
    // The value is written once before the loop, so every read finds it.
    reg.WriteInteger("Scores", 12);
    for (auto _ : state)
        benchmark::DoNotOptimize(reg.ReadInteger("Scores"));
}
BENCHMARK(BM_RegistryRead);

// Each write is its own transaction, synced to disk before it returns.
void BM_RegistryWrite(benchmark::State& state)
{
    THiveScope scope;
    nuv::TRegistry reg;
    reg.SetRootKey(nuv::HKEY_LOCAL_MACHINE);
    reg.OpenKey("SoftWare\\NuvBrikko", true);
    int32_t score = 0;
    for (auto _ : state)
        reg.WriteInteger("Scores", ++score);
}
BENCHMARK(BM_RegistryWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // If no benchmark ran, ScratchDir creates the directory here, just before it is removed.
    std::filesystem::remove_all(ScratchDir());
    return 0;
}
