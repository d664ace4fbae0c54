// nuvpack: writes a storage file of named entries, each a 28-byte header
// (little-endian offset of the next entry, name length, 23 name bytes)
// followed by the entry's data.
//
//   nuvpack OUTPUT [NAME=]FILE...      (NAME defaults to FILE's base name)
#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rtl/LittleEndian.h"

namespace {

constexpr size_t kHeaderSize = 28;
constexpr size_t kMaxName = 23;

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> Pack(int argc, char** argv)
{
    std::vector<uint8_t> out;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        size_t eq = arg.find('=');
        std::string path = eq == std::string::npos ? arg : arg.substr(eq + 1);
        std::string name = eq == std::string::npos ? path.substr(path.find_last_of('/') + 1) : arg.substr(0, eq);
        if (name.empty() || name.size() > kMaxName)
            throw std::runtime_error("entry name must have 1 to 23 characters: " + name);
        std::vector<uint8_t> data = ReadFile(path);
        uint64_t next = out.size() + kHeaderSize + data.size();
        if (next > INT32_MAX)
            throw std::runtime_error("storage file too large");
        nuv::AppendLE(out, int32_t(next));
        out.push_back(uint8_t(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        out.insert(out.end(), kHeaderSize - 5 - name.size(), 0);
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: nuvpack OUTPUT [NAME=]FILE...\n";
        return 2;
    }
    try {
        std::vector<uint8_t> bytes = Pack(argc, argv);
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out)
            throw std::runtime_error(std::string("cannot write ") + argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "nuvpack: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
