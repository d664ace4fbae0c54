/*
 * Implements Variant's conversions: each As method switches on the stored kind, reading FInt,
 * FDouble or FString, and Null reaches CastError. Text is tried as an integer, a double, then a
 * date and time, as the target needs, and doubles are rounded under a range check. Calendar work
 * runs on day counts since 1970, shifted by the TDateTime epoch.
 */
#include "platform/rtl/Variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace nuv {

namespace {

// Currency is an integer count of ten-thousandths, so 1.25 is stored as 12500.
constexpr int64_t kCurrencyScale = 10000;

bool ParseDouble(const std::string& text, double& value)
{
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars refuses a leading plus, so it is skipped here; empty text, trailing characters,
    // infinity and NaN all fail.
    if (first != last && *first == '+')
        ++first;
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    return first != last && ec == std::errc() && ptr == last && std::isfinite(value);
}

// Whole numbers round half to even, so 2.5 gives 2 and 3.5 gives 4.
int64_t RoundToInt64(double value, double limit)
{
    double rounded = std::nearbyint(value);
    // The range is half-open: with limit 2^31, -2147483648 passes and 2147483648 raises
    // EVariantError.
    if (!std::isfinite(rounded) || rounded < -limit || rounded >= limit)
        throw EVariantError("Arithmetic overflow converting a variant");
    return static_cast<int64_t>(rounded);
}

// Days from 1970-01-01 to a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // Counts January and February with the previous year so a leap day falls at a year's end, then
    // works in 400-year eras of 146097 days; 1970-01-01 gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

// The TDateTime epoch as a day count since 1970 (-25569), subtracted and added to move between the
// two counts.
const int64_t kEpochDays = DaysFromCivil(1899, 12, 30);

bool ParseDate(const char* text, int& used, TDateTime& value)
{
    int y = 0, m = 0, d = 0;
    used = 0;
    // %n gives the characters consumed; requiring 10 refuses shorter fields such as a one-digit
    // month.
    if (std::sscanf(text, "%4d-%2d-%2d%n", &y, &m, &d, &used) != 3 || used != 10)
        return false;
    if (m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    // The round trip catches days beyond a month's end: day 31 of a 30-day month comes back as the
    // next month's first day and fails the comparison.
    int64_t days = DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
    int64_t back_y = 0;
    unsigned back_m = 0, back_d = 0;
    CivilFromDays(days, back_y, back_m, back_d);
    value = static_cast<double>(days - kEpochDays);
    return back_m == static_cast<unsigned>(m) && back_d == static_cast<unsigned>(d);
}

bool ParseTime(const char* text, int& used, double& fraction)
{
    int h = 0, n = 0, s = 0;
    used = 0;
    if (std::sscanf(text, "%2d:%2d:%2d%n", &h, &n, &s, &used) != 3 || used != 8)
        return false;
    if (h < 0 || h > 23 || n < 0 || n > 59 || s < 0 || s > 59)
        return false;
    // 12:00:00 gives 0.5.
    fraction = (h * 3600 + n * 60 + s) / 86400.0;
    return true;
}

}  // namespace

const char* VarTypeName(TVarType type)
{
    static const char* const names[] = {"Null", "Boolean", "Currency", "Date", "Double", "Integer", "String"};
    return names[type];
}

Variant Variant::FromCurrency(int64_t tenThousandths)
{
    Variant v;
    v.FType = varCurrency;
    v.FInt = tenThousandths;
    return v;
}

Variant Variant::FromDateTime(TDateTime value)
{
    Variant v;
    v.FType = varDate;
    v.FDouble = value;
    return v;
}

void Variant::CastError(const char* target) const
{
    throw EVariantError(std::string("Could not convert variant of type (") + VarTypeName(FType) +
                        ") into type (" + target + ")");
}

bool Variant::AsBoolean() const
{
    switch (FType) {
    case varBoolean:
    case varInteger:
    case varCurrency: return FInt != 0;
    case varDate:
    case varDouble: return FDouble != 0;
    case varString:
        // Text is true or false by name in any case, else by the number AsDouble reads from it,
        // nonzero being true.
        if (SameText(FString, "True"))
            return true;
        if (SameText(FString, "False"))
            return false;
        return AsDouble() != 0;
    default: CastError("Boolean");
    }
}

int32_t Variant::AsInteger() const
{
    constexpr double limit = 2147483648.0;
    switch (FType) {
    case varBoolean:
    case varInteger: return static_cast<int32_t>(FInt);
    // Scaled down before rounding: 25000 (2.5) gives 2 and 35000 (3.5) gives 4.
    case varCurrency: return static_cast<int32_t>(RoundToInt64(static_cast<double>(FInt) / kCurrencyScale, limit));
    case varDate:
    case varDouble: return static_cast<int32_t>(RoundToInt64(FDouble, limit));
    case varString: {
        int32_t value = 0;
        // Integer text is taken exactly first; only otherwise is it read as a double and rounded,
        // so '2.5' gives 2.
        if (TryStrToInt(FString, value))
            return value;
        double number = 0;
        if (ParseDouble(FString, number))
            return static_cast<int32_t>(RoundToInt64(number, limit));
        throw EConvertError("'" + FString + "' is not a valid integer value");
    }
    default: CastError("Integer");
    }
}

int64_t Variant::AsCurrency() const
{
    constexpr double limit = 9223372036854775808.0;
    switch (FType) {
    case varBoolean:
    // FInt holds an int32 value for these kinds, so scaling by 10000 stays within int64.
    case varInteger: return FInt * kCurrencyScale;
    case varCurrency: return FInt;
    case varDate:
    case varDouble: return RoundToInt64(FDouble * kCurrencyScale, limit);
    case varString: {
        double number = 0;
        if (!ParseDouble(FString, number))
            throw EConvertError("'" + FString + "' is not a valid currency value");
        return RoundToInt64(number * kCurrencyScale, limit);
    }
    default: CastError("Currency");
    }
}

double Variant::AsDouble() const
{
    switch (FType) {
    case varBoolean:
    case varInteger: return static_cast<double>(FInt);
    case varCurrency: return static_cast<double>(FInt) / kCurrencyScale;
    case varDate:
    case varDouble: return FDouble;
    case varString: {
        double number = 0;
        if (ParseDouble(FString, number))
            return number;
        // Text that is no number may still be a date or time, read as its TDateTime; that error is
        // replaced by one naming a floating point value.
        try {
            return StrToDateTime(FString);
        } catch (const EConvertError&) {
            throw EConvertError("'" + FString + "' is not a valid floating point value");
        }
    }
    default: CastError("Double");
    }
}

std::string Variant::AsString() const
{
    switch (FType) {
    case varBoolean: return FInt != 0 ? "True" : "False";
    case varInteger: return IntToStr(FInt);
    case varCurrency: {
        // Division truncates toward zero, so FInt -5000 gives a whole part of '0' and the minus is
        // added by hand. The fraction is printed as four digits with trailing zeros cut: 125000
        // gives '12.5'.
        std::string text = IntToStr(FInt / kCurrencyScale);
        int64_t fraction = std::llabs(FInt % kCurrencyScale);
        if (FInt < 0 && FInt > -kCurrencyScale)
            text = "-" + text;
        if (fraction != 0) {
            char digits[8];
            std::snprintf(digits, sizeof digits, ".%04lld", static_cast<long long>(fraction));
            text += digits;
            text.erase(text.find_last_not_of('0') + 1);
        }
        return text;
    }
    case varDate: return DateTimeToStr(FDouble);
    case varDouble: {
        char buffer[64];
        // to_chars writes the shortest text that reads back as the same double; on failure the
        // result is empty.
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, FDouble);
        return std::string(buffer, ec == std::errc() ? end : buffer);
    }
    case varString: return FString;
    default: CastError("String");
    }
}

bool Variant::operator==(const Variant& other) const
{
    // Kinds must match: Integer 1 is unequal to Double 1.0.
    if (FType != other.FType)
        return false;
    switch (FType) {
    case varNull: return true;
    case varDate:
    case varDouble: return FDouble == other.FDouble;
    case varString: return FString == other.FString;
    default: return FInt == other.FInt;
    }
}

TDateTime StrToDateTime(const std::string& text)
{
    TDateTime date = 0;
    double time = 0;
    int used = 0, more = 0;
    const char* s = text.c_str();
    bool ok = false;
    // The length chooses the form: 10 a date, 8 a time, 19 a date and time joined by one space.
    if (text.size() == 10)
        ok = ParseDate(s, used, date);
    else if (text.size() == 8)
        ok = ParseTime(s, used, time);
    else if (text.size() == 19 && text[10] == ' ')
        ok = ParseDate(s, used, date) && ParseTime(s + 11, more, time);
    if (!ok)
        throw EConvertError("'" + text + "' is not a valid date and time");
    // Before the epoch the fraction still counts forward from midnight.
    return date < 0 ? date - time : date + time;
}

std::string DateTimeToStr(TDateTime value)
{
    // NaN, infinities and magnitudes above 1e9 days raise EConvertError before any conversion.
    if (!std::isfinite(value) || std::fabs(value) > 1e9)
        throw EConvertError("Invalid date and time value");
    double whole = std::trunc(value);
    // The fraction becomes whole seconds from midnight, also for negative values: -1.25 prints as
    // the day before the epoch at 06:00:00. A fraction that rounds to a full day carries one day
    // away from zero.
    auto seconds = static_cast<int64_t>(std::llround(std::fabs(value - whole) * 86400.0));
    auto days = static_cast<int64_t>(whole);
    if (seconds >= 86400) {
        seconds -= 86400;
        days += value < 0 ? -1 : 1;
    }
    char buffer[48];
    // A whole day of zero with a time prints only the time, as the time-only form parses; with no
    // time it prints the epoch date.
    if (days == 0 && seconds != 0) {
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                      static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
        return buffer;
    }
    int64_t y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(days + kEpochDays, y, m, d);
    int n = std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
    if (seconds != 0)
        std::snprintf(buffer + n, sizeof buffer - static_cast<size_t>(n), " %02d:%02d:%02d",
                      static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                      static_cast<int>(seconds % 60));
    return buffer;
}

}  // namespace nuv
