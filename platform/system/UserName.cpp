#include "platform/system/UserName.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace nuv {

std::string AccountFullName()
{
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    // The comment field holds the full name first, then rooms and numbers.
    std::string full = found->pw_gecos ? found->pw_gecos : "";
    full = full.substr(0, full.find(','));
    if (full.find_first_not_of(' ') != std::string::npos)
        return full;
    return found->pw_name ? found->pw_name : "";
}

}  // namespace nuv
