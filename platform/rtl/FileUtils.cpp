/*
 * Finds the program's path and splits and converts file names.
 */
#include "platform/rtl/FileUtils.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

namespace nuv {

std::string ParamStr(int index)
{
    // Only index 0 is answered. readlink does not end the string, so its count gives the length,
    // and a failure gives "".
    if (index != 0)
        return {};
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

std::string ExtractFilePath(const std::string& FileName)
{
    // Either separator counts: "a\\b/c.txt" gives "a\\b/".
    size_t slash = FileName.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : FileName.substr(0, slash + 1);
}

std::string NativePath(std::string FileName)
{
    std::replace(FileName.begin(), FileName.end(), '\\', PathDelim);
    return FileName;
}

}  // namespace nuv
