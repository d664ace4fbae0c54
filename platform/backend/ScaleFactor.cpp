#include "platform/backend/ScaleFactor.h"

#include <cstdlib>
#include <optional>
#include <string_view>

namespace nuv {
namespace {

// The factor a setting names, when it names 1, 2 or 3 exactly.
std::optional<int> Factor(const std::string& text)
{
    if (text == "1" || text == "2" || text == "3")
        return text[0] - '0';
    return std::nullopt;
}

// The resolution Xft.dpi gives, when the resources hold a number for it.
// Plain string scanning: a string stream would bring up the C++ locale,
// half a megabyte of library pages, for one line.
std::optional<double> XftDpi(const std::string& resources)
{
    constexpr std::string_view name = "Xft.dpi:";
    std::string_view rest = resources;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (!line.starts_with(name))
            continue;
        const std::string value(line.substr(name.size()));  // strtod reads up to a '\0'
        char* last = nullptr;
        double dpi = std::strtod(value.c_str(), &last);
        if (last != value.c_str() && dpi > 0 && dpi < 100000)
            return dpi;
    }
    return std::nullopt;
}

// The refusal stays one short line whatever the value holds.
TScaleChoice Refused(const char* name, const std::string& value)
{
    std::string shown = value.substr(0, 32);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    if (value.size() > shown.size())
        shown += "...";
    return {1, std::string(name) + "=\"" + shown + "\" is not a scale of 1, 2 or 3; running at 1"};
}

}  // namespace

TScaleChoice ChooseScale(const char* scaleVar, const std::string& xResources, const char* gdkScale)
{
    if (scaleVar && *scaleVar) {
        if (auto f = Factor(scaleVar))
            return {*f, ""};
        return Refused("NUVBRIKKO_SCALE", scaleVar);
    }
    if (auto dpi = XftDpi(xResources))
        return {*dpi >= 288 ? 3 : *dpi >= 192 ? 2 : 1, ""};
    if (gdkScale && *gdkScale) {
        if (auto f = Factor(gdkScale))
            return {*f, ""};
        return Refused("GDK_SCALE", gdkScale);
    }
    return {1, ""};
}

}  // namespace nuv
