/*
 * Builds TStream's raising, sizing and copying helpers on the virtual Read, Write and Seek, and
 * the two memory streams on two shared helpers: ReadFrom copies from the position toward the end
 * and advances it, and SeekIn turns an origin and offset into an absolute position.
 */
#include "platform/rtl/Stream.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/SysUtils.h"

namespace nuv {

namespace {

// The memory streams' reading and seeking over size bytes at data.
int64_t ReadFrom(const uint8_t* data, int64_t size, int64_t& position, void* buffer, int64_t count)
{
    // A position past the end, which seeking can reach, reads nothing.
    if (count <= 0 || position >= size)
        return 0;
    int64_t n = std::min(count, size - position);
    std::memcpy(buffer, data + position, static_cast<size_t>(n));
    position += n;
    return n;
}

int64_t SeekIn(int64_t size, int64_t& position, int64_t offset, TSeekOrigin origin)
{
    // Only a position below 0 raises, and past the end is allowed: size 10 with offset -3 from
    // soEnd gives 7.
    int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? position : size;
    if (base + offset < 0)
        throw EStreamError("Invalid stream position");
    position = base + offset;
    return position;
}

}  // namespace

void TStream::ReadBuffer(void* buffer, int64_t count)
{
    if (count != 0 && Read(buffer, count) != count)
        throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int64_t count)
{
    if (count != 0 && Write(buffer, count) != count)
        throw EWriteError("Stream write error");
}

int64_t TStream::Size()
{
    // Measured by seeking to the end and then back to the saved position.
    int64_t position = Seek(0, soCurrent);
    int64_t size = Seek(0, soEnd);
    Seek(position, soBeginning);
    return size;
}

void TStream::SetSize(int64_t) { throw EStreamError("Stream size cannot be changed"); }

int64_t TStream::CopyFrom(TStream& source, int64_t count)
{
    // Count 0 rewinds source and copies all of it; a short read raises EReadError through
    // ReadBuffer.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    // At most 64 KiB moves at a time: 200000 bytes go as three full chunks and one of 3392.
    std::vector<uint8_t> chunk(static_cast<size_t>(std::min<int64_t>(count, 64 * 1024)));
    int64_t left = count;
    while (left > 0) {
        int64_t n = std::min<int64_t>(left, static_cast<int64_t>(chunk.size()));
        source.ReadBuffer(chunk.data(), n);
        WriteBuffer(chunk.data(), n);
        left -= n;
    }
    return count;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count) { return ReadFrom(FData.data(), Size(), FPosition, buffer, count); }

int64_t TMemoryStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    // A write beyond the end grows the vector, and resize zero-fills any gap left by a seek.
    if (FPosition + count > Size())
        FData.resize(static_cast<size_t>(FPosition + count));
    std::memcpy(FData.data() + FPosition, buffer, static_cast<size_t>(count));
    FPosition += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) { return SeekIn(Size(), FPosition, offset, origin); }

void TMemoryStream::SetSize(int64_t size)
{
    FData.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
    // Shrinking pulls the position back to the new end; growing leaves it where it was.
    FPosition = std::min(FPosition, Size());
}

void TMemoryStream::Clear()
{
    FData.clear();
    FPosition = 0;
}

int64_t TReadOnlyMemoryStream::Read(void* buffer, int64_t count)
{
    return ReadFrom(FData, FSize, FPosition, buffer, count);
}

int64_t TReadOnlyMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    return SeekIn(FSize, FPosition, offset, origin);
}

}  // namespace nuv
