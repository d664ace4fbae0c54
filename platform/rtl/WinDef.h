#pragma once
// The plain types the system functions are declared with.
#include <cstdint>

namespace nuv {

using BOOL = int;
constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;
using UINT = unsigned int;
using DWORD = uint32_t;
using LPCSTR = const char*;

}  // namespace nuv
