#pragma once
// TFileStream: a stream over an operating-system file. Sharing is advisory
// (flock): a file created with fmShareExclusive refuses a shared open by
// another stream until it is closed, which is as close as Linux gets.
#include <cstdint>
#include <string>

#include "platform/rtl/Stream.h"

namespace nuv {

// Open modes: one access mode plus one sharing mode, or fmCreate plus a
// sharing mode.
enum : uint16_t {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyNone = 0x0040,
    // Creates a new file for reading and writing; an existing file is never
    // replaced (the create fails instead).
    fmCreate = 0xFF00,
};

class TFileStream : public TStream {
public:
    // Raises EFOpenError when an existing file cannot be opened and
    // EFCreateError when a new one cannot be created; a name that no file
    // can have raises a plain EStreamError.
    TFileStream(const std::string& FileName, uint16_t Mode);
    ~TFileStream() override;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override;
    void SetSize(int64_t size) override;

    const std::string& FileName() const { return FFileName; }

private:
    std::string FFileName;
    int FHandle = -1;
    int64_t FPosition = 0;
};

}  // namespace nuv
