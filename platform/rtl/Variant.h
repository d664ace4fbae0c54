#pragma once
// Variant: a tagged value of one of the few kinds the registry values keep,
// with the conversions between them. A conversion that cannot be made raises
// EVariantError (or EConvertError when a string is not a number).
#include <cstdint>
#include <string>

#include "platform/rtl/SysUtils.h"

namespace nuv {

class EVariantError : public Exception { using Exception::Exception; };

// Days since 30 December 1899; the fraction is the time of day.
using TDateTime = double;

enum TVarType { varNull, varBoolean, varCurrency, varDate, varDouble, varInteger, varString };

class Variant {
public:
    Variant() = default;
    Variant(bool value) : FType(varBoolean), FInt(value ? 1 : 0) {}
    Variant(int32_t value) : FType(varInteger), FInt(value) {}
    Variant(double value) : FType(varDouble), FDouble(value) {}
    Variant(std::string value) : FType(varString), FString(std::move(value)) {}
    Variant(const char* value) : Variant(std::string(value)) {}
    static Variant Null() { return Variant(); }
    // Currency counts ten-thousandths: 12.5 is 125000.
    static Variant FromCurrency(int64_t tenThousandths);
    static Variant FromDateTime(TDateTime value);

    TVarType VarType() const { return FType; }
    bool IsNull() const { return FType == varNull; }

    bool AsBoolean() const;
    int32_t AsInteger() const;
    int64_t AsCurrency() const;
    double AsDouble() const;
    TDateTime AsDateTime() const { return AsDouble(); }
    std::string AsString() const;

    // Same kind and same value; Null equals only Null.
    bool operator==(const Variant& other) const;

private:
    [[noreturn]] void CastError(const char* target) const;

    TVarType FType = varNull;
    int64_t FInt = 0;  // Boolean, integer and currency
    double FDouble = 0;  // double and date-time
    std::string FString;
};

const char* VarTypeName(TVarType type);

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS"; raises EConvertError.
// The text of a value for showing it: Null reads as "".
inline std::string VarToStr(const Variant& value) { return value.IsNull() ? std::string() : value.AsString(); }

TDateTime StrToDateTime(const std::string& text);
std::string DateTimeToStr(TDateTime value);

}  // namespace nuv
