#pragma once
// File names. The units build paths with the backslash separator of the
// platform they were written for; NativePath turns those into '/', so a
// doubled separator ("dir/\\NUVBRK.dat") still names the file in dir.
#include <string>

namespace nuv {

constexpr char PathDelim = '/';

// ParamStr(0) is the full path of the running program.
std::string ParamStr(int index);
// The folder part of a file name, ending in a separator ("" when none).
std::string ExtractFilePath(const std::string& FileName);
std::string NativePath(std::string FileName);

}  // namespace nuv
