#pragma once
// A private directory for one test's files, removed with everything in it;
// and a hive of the test's own, pointed to by NUVBRIKKO_REGISTRY.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/system/Hive.h"

namespace nuv::testing {

class TScratchDir {
public:
    TScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "nuvtest.XXXXXX").string();
        FPath = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TScratchDir() { std::filesystem::remove_all(FPath); }
    std::string File(const std::string& name) const { return FPath + "/" + name; }
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each test that touches the registry gets a fresh hive file.
class TScratchHive {
public:
    TScratchHive() : FPath(FDir.File("registry.sqlite3")) { Point(FPath); }
    ~TScratchHive()
    {
        THive::Release();
        ::unsetenv("NUVBRIKKO_REGISTRY");
    }
    static void Point(const std::string& path) { ::setenv("NUVBRIKKO_REGISTRY", path.c_str(), 1); }
    const std::string& Path() const { return FPath; }
    const TScratchDir& Dir() const { return FDir; }

private:
    TScratchDir FDir;
    std::string FPath;
};

}  // namespace nuv::testing
