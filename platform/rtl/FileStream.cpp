/*
 * Opens a file descriptor and turns the sharing mode into a flock taken without waiting. It then
 * reads and writes at a position it keeps itself, passing that position to pread and pwrite on
 * each transfer. Opening errors raise with the system's reason, while short reads and writes come
 * back as counts.
 */
#include "platform/rtl/FileStream.h"

#include "platform/rtl/FileUtils.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/rtl/SysUtils.h"

namespace nuv {

namespace {

int AccessFlags(uint16_t mode)
{
    // Only the low two bits choose access; the value 3 falls to read-only.
    switch (mode & 0x3) {
    case fmOpenWrite: return O_WRONLY;
    case fmOpenReadWrite: return O_RDWR;
    default: return O_RDONLY;
    }
}

// The advisory lock that stands for the sharing mode; 0 when others may
// read and write freely.
int LockFor(uint16_t share)
{
    switch (share) {
    // fmShareDenyWrite holds a shared lock, which keeps out exclusive opens but lets other
    // deny-write and plain opens in.
    case fmShareExclusive: return LOCK_EX;
    case fmShareDenyWrite: return LOCK_SH;
    default: return 0;
    }
}

std::string Reason(const std::string& what, const std::string& name, int error)
{
    return what + " \"" + name + "\": " + std::strerror(error);
}

}  // namespace

TFileStream::TFileStream(const std::string& FileName, uint16_t Mode) : FFileName(FileName)
{
    if (FileName.empty() || FileName.find('\0') != std::string::npos)
        throw EStreamError("Invalid file name \"" + FileName + "\"");
    // fmCreate fills the whole high byte, so a mode creates only when it carries all of those
    // bits.
    bool create = (Mode & fmCreate) == fmCreate;
    uint16_t share = Mode & 0x00F0;
    int flags = O_CLOEXEC | (create ? O_RDWR | O_CREAT | O_EXCL : AccessFlags(Mode));
    FHandle = ::open(NativePath(FileName).c_str(), flags, 0644);
    if (FHandle < 0) {
        int error = errno;
        if (create)
            throw EFCreateError(Reason("Cannot create file", FileName, error));
        throw EFOpenError(Reason("Cannot open file", FileName, error), error);
    }
    // A shared open still checks that no one holds the file exclusively.
    int lock = LockFor(share);
    // With no lock wanted, a shared lock is taken and at once released; it fails only while
    // another stream holds the file exclusively.
    int probe = lock != 0 ? lock : LOCK_SH;
    if (::flock(FHandle, probe | LOCK_NB) != 0 || (lock == 0 && ::flock(FHandle, LOCK_UN) != 0)) {
        // errno is saved before close, which may change it.
        int error = errno;
        ::close(FHandle);
        FHandle = -1;
        // A create that cannot get its lock removes the file it just made, so it leaves nothing
        // behind.
        if (create) {
            ::unlink(FileName.c_str());
            throw EFCreateError(Reason("Cannot create file", FileName, error));
        }
        throw EFOpenError(Reason("Cannot open file", FileName, error), error);
    }
}

TFileStream::~TFileStream()
{
    if (FHandle >= 0)
        ::close(FHandle);
}

int64_t TFileStream::Read(void* buffer, int64_t count)
{
    int64_t done = 0;
    auto* bytes = static_cast<uint8_t*>(buffer);
    // Loops over partial transfers and retries on EINTR; end of file or an error stops it, and the
    // bytes done so far are returned.
    while (done < count) {
        ssize_t n = ::pread(FHandle, bytes + done, static_cast<size_t>(count - done), FPosition + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    FPosition += done;
    return done;
}

int64_t TFileStream::Write(const void* buffer, int64_t count)
{
    int64_t done = 0;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    while (done < count) {
        ssize_t n = ::pwrite(FHandle, bytes + done, static_cast<size_t>(count - done), FPosition + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    FPosition += done;
    return done;
}

// The position is kept here and every transfer names it (pread/pwrite), so
// seeking costs no system call: a storage lookup seeks once per entry.
int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? FPosition : Size();
    // Overflow is checked before adding: base 10 with offset -11 raises, as does any sum past
    // INT64_MAX. A position past the end is allowed.
    if (offset > 0 ? base > INT64_MAX - offset : base + offset < 0)
        throw EStreamError("Invalid stream position in \"" + FFileName + "\"");
    FPosition = base + offset;
    return FPosition;
}

int64_t TFileStream::Size()
{
    struct stat info {};
    if (::fstat(FHandle, &info) != 0)
        throw EStreamError(Reason("Cannot read the size of", FFileName, errno));
    // Asked of the system on each call, so every soEnd seek costs an fstat.
    return info.st_size;
}

void TFileStream::SetSize(int64_t size)
{
    if (size < 0 || ::ftruncate(FHandle, static_cast<off_t>(size)) != 0)
        throw EStreamError(Reason("Cannot change the size of", FFileName, errno));
    // A position left past the new end is pulled back to it.
    if (Position() > size)
        Seek(size, soBeginning);
}

}  // namespace nuv
