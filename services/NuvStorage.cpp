#include "services/NuvStorage.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/rtl/LittleEndian.h"
#include "platform/rtl/SysUtils.h"

namespace nuv {

namespace {

constexpr int64_t kHeaderSize = sizeof(TResHeader);
constexpr size_t kNameField = sizeof(TResHeader::ResName);

// Raised inside a lookup where the entry chain cannot be followed.
struct EBrokenChain {};

// An installed storage file is read-only for the player, or lies on a
// read-only file system: the sounds can still be read.
bool WriteRefused(int error) { return error == EACCES || error == EPERM || error == EROFS; }

}  // namespace

TNuvStorage::TNuvStorage(TComponent* AOwner) : TComponent(AOwner) {}

TNuvStorage::~TNuvStorage() = default;

void TNuvStorage::OpenStorage()
{
    ErrorCode = 0;
    FResSize = 0;
    try {
        FStream = OpenExisting();
        return;
    } catch (const EFOpenError&) {
        // Missing (or otherwise unopenable): try to create it below.
    } catch (const Exception&) {
        ErrorCode = 1;
        return;
    }
    try {
        FStream = std::make_unique<TFileStream>(FStoragePath, fmCreate | fmShareExclusive);
    } catch (const Exception&) {
        ErrorCode = 2;
    }
}

// Reading and writing, shared; reading only, still shared, when writing is
// refused. Any other failure, and a failed read-only open, raise as before.
std::unique_ptr<TFileStream> TNuvStorage::OpenExisting() const
{
    try {
        return std::make_unique<TFileStream>(FStoragePath, fmOpenReadWrite | fmShareDenyNone);
    } catch (const EFOpenError& e) {
        if (!WriteRefused(e.ErrorCode))
            throw;
    }
    return std::make_unique<TFileStream>(FStoragePath, fmOpenRead | fmShareDenyNone);
}

void TNuvStorage::SetStoragePath(const std::string& Value)
{
    FStream.reset();
    FStoragePath = Value;
    OpenStorage();
    if (ErrorCode != 0)
        FStream.reset();
}

// Reads the header at the stream's position; false at the very end of the
// file. A header cut short by the end of the file, or one whose link does
// not lead past itself (the search would go round for ever), is a broken
// chain. Ending on a failed read instead of asking for the file's size
// first keeps a lookup at one system call per entry.
bool TNuvStorage::ReadHeader()
{
    int64_t start = FStream->Position();
    uint8_t bytes[kHeaderSize];
    int64_t got = FStream->Read(bytes, kHeaderSize);
    if (got == 0)
        return false;
    if (got != kHeaderSize)
        throw EBrokenChain{};
    FHeader.NextOffset = GetLE<int32_t>(bytes);
    FHeader.ResNameLength = bytes[4];
    std::memcpy(FHeader.ResName, bytes + 5, kNameField);
    if (FHeader.NextOffset < start + kHeaderSize)
        throw EBrokenChain{};
    return true;
}

void TNuvStorage::LocateResource(const std::string& Name)
{
    ErrorCode = 0;
    if (!FStream) {
        ErrorCode = 4;
        return;
    }
    try {
        try {
            FStream->Seek(0, soBeginning);
        } catch (const Exception&) {
            ErrorCode = 7;
            return;
        }
        const std::string wanted = UpperCaseAscii(Name);
        // An empty file, and a link to the end of the file or past it, end
        // the search with "not found".
        while (ReadHeader()) {
            // A length above the field's 23 bytes is cut to the field.
            size_t length = std::min<size_t>(FHeader.ResNameLength, kNameField);
            if (length == wanted.size() && UpperCaseAscii(std::string(FHeader.ResName, length)) == wanted) {
                FResSize = static_cast<int32_t>(FHeader.NextOffset - FStream->Position());
                return;
            }
            FStream->Seek(FHeader.NextOffset, soBeginning);
        }
        ErrorCode = 5;
        if (FStream->Position() == 0)
            return;  // an empty file leaves ResSize as it was
    } catch (...) {
        // Every failure inside a lookup becomes a code, whatever raised it.
        ErrorCode = 3;
    }
    FResSize = 0;
}

}  // namespace nuv
