#include "platform/backend/ScaleFactor.h"

#include <cstdlib>
#include <optional>
#include <sstream>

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
std::optional<double> XftDpi(const std::string& resources)
{
    std::istringstream lines(resources);
    std::string line;
    const std::string name = "Xft.dpi:";
    while (std::getline(lines, line)) {
        if (line.compare(0, name.size(), name) != 0)
            continue;
        const char* value = line.c_str() + name.size();
        char* end = nullptr;
        double dpi = std::strtod(value, &end);
        if (end != value && dpi > 0 && dpi < 100000)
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
