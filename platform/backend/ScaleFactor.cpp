#include "platform/backend/ScaleFactor.h"

#include <algorithm>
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

// A decimal number and nothing else: strtod would
// also take "288abc", "inf" or hex, which no desktop writes for a resolution.
// Plain string scanning: a string stream would bring up the C++ locale,
// half a megabyte of library pages, for one line.
std::string_view Trimmed(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<double> Decimal(std::string_view text)
{
    double value = 0;
    double unit = 1;
    bool digits = false;
    bool point = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            if (point)
                value += (c - '0') * (unit /= 10);
            else
                value = value * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    return digits ? std::optional<double>(value) : std::nullopt;
}

// Xft.dpi's line, when the resources hold one.
std::optional<std::string_view> XftDpiLine(const std::string& resources)
{
    constexpr std::string_view name = "Xft.dpi:";
    std::string_view rest = resources;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (line.starts_with(name))
            return line.substr(name.size());
    }
    return std::nullopt;
}

// A value shown in a complaint: one short line whatever it holds.
std::string Shown(std::string_view value)
{
    std::string shown(value.substr(0, 32));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    if (value.size() > shown.size())
        shown += "...";
    return shown;
}

TScaleChoice Refused(const char* name, const std::string& value)
{
    return {1, std::string(name) + "=\"" + Shown(value) + "\" is not a scale of 1, 2 or 3; running at 1"};
}

}  // namespace

TScaleChoice ChooseScale(const char* scaleVar, const std::string& xResources, const char* gdkScale)
{
    if (scaleVar && *scaleVar) {
        if (auto f = Factor(scaleVar))
            return {*f, ""};
        return Refused("NUVBRIKKO_SCALE", scaleVar);
    }
    std::string problem;
    if (auto line = XftDpiLine(xResources)) {
        const std::string_view value = Trimmed(*line);
        auto dpi = Decimal(value);
        if (dpi && *dpi >= kLowestDpi && *dpi <= kHighestDpi)
            return {*dpi >= 288 ? 3 : *dpi >= 192 ? 2 : 1, ""};
        // A resolution no screen has is a mistake, not a wish for scale 3.
        problem = "Xft.dpi \"" + Shown(value) + "\" is not a resolution from " + std::to_string(kLowestDpi) + " to " +
                  std::to_string(kHighestDpi) + "; ignored";
    }
    if (gdkScale && *gdkScale) {
        if (auto f = Factor(gdkScale))
            return {*f, problem};
        TScaleChoice refused = Refused("GDK_SCALE", gdkScale);
        if (!problem.empty())
            refused.Problem = problem + "; " + refused.Problem;
        return refused;
    }
    return {1, problem};
}

int LargestScaleThatFits(int asked, TPoint window, TPoint area)
{
    int factor = std::max(asked, 1);
    while (factor > 1 && (window.X * factor > area.X || window.Y * factor > area.Y))
        --factor;
    return factor;
}

}  // namespace nuv
