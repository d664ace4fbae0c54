// The display scale's settings: the X resources text (any bytes, as another
// program may have set them) and the two variables. The factor is always
// 1, 2 or 3, and a refusal is one line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/backend/ScaleFactor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first bytes up to a NUL are the variables, the rest the resources.
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t cut = input.find('\0');
    std::string vars = cut == std::string::npos ? "" : input.substr(0, cut);
    std::string resources = cut == std::string::npos ? input : input.substr(cut + 1);
    std::string scale = vars.substr(0, vars.size() / 2);
    std::string gdk = vars.substr(vars.size() / 2);
    for (const char* v : {static_cast<const char*>(nullptr), scale.c_str()}) {
        nuv::TScaleChoice c = nuv::ChooseScale(v, resources, gdk.empty() ? nullptr : gdk.c_str());
        if (c.Factor < 1 || c.Factor > 3 || c.Problem.find('\n') != std::string::npos)
            std::abort();
    }
    return 0;
}
