#pragma once
// The run-time library's error classes and the few string helpers the units use.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace nuv {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

class EConvertError : public Exception { using Exception::Exception; };
class EListError : public Exception { using Exception::Exception; };
class EInvalidOperation : public Exception { using Exception::Exception; };
class EInvalidGraphic : public Exception { using Exception::Exception; };
class EOutOfResources : public Exception { using Exception::Exception; };

// Raised where an operating-system service failed; carries its error code.
class EOSError : public Exception {
public:
    EOSError(const std::string& message, int code) : Exception(message), ErrorCode(code) {}
    int ErrorCode;
};

// Stream errors: the storage tells "cannot open" apart from the rest.
class EStreamError : public Exception { using Exception::Exception; };
// Carries the system's error number, so a caller can tell a refusal for
// access rights from a missing file.
class EFOpenError : public EStreamError {
public:
    explicit EFOpenError(const std::string& message, int code = 0) : EStreamError(message), ErrorCode(code) {}
    int ErrorCode;
};
class EFCreateError : public EStreamError { using EStreamError::EStreamError; };
class EReadError : public EStreamError { using EStreamError::EStreamError; };
class EWriteError : public EStreamError { using EStreamError::EStreamError; };

std::string IntToStr(int64_t value);
// Decimal, optional sign, surrounding blanks refused; raises EConvertError.
int32_t StrToInt(const std::string& text);
// The same without raising: false leaves value untouched.
bool TryStrToInt(const std::string& text, int32_t& value);
// ASCII-only case folding, as names in the registry and components compare.
std::string UpperCaseAscii(std::string text);
bool SameText(const std::string& a, const std::string& b);

}  // namespace nuv
