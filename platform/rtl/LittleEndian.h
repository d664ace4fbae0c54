#pragma once
// Little-endian fields of the file formats, whatever the host's byte order.
// Reads and in-place writes check that the field lies wholly inside the
// bytes given and raise EReadError / EWriteError where it does not: a
// format's own length checks come first, this is the net under them.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/rtl/SysUtils.h"

namespace nuv {

namespace le_detail {

// The unsigned integer as wide as T, which carries T's bits.
template <typename T>
using TBitsOf = std::conditional_t<sizeof(T) == 1, uint8_t,
    std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;

template <typename T>
concept Field = (std::is_integral_v<T> || std::is_floating_point_v<T>) && !std::is_same_v<T, bool>
    && sizeof(T) == sizeof(TBitsOf<T>);

constexpr bool Fits(size_t size, size_t offset, size_t width) { return offset <= size && size - offset >= width; }

template <Field T>
void Store(uint8_t* at, T value)
{
    auto bits = std::bit_cast<TBitsOf<T>>(value);
    for (size_t i = 0; i < sizeof(T); ++i)
        at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

}  // namespace le_detail

// The field of type T that starts `offset` bytes into `bytes`.
template <le_detail::Field T>
T GetLE(std::span<const uint8_t> bytes, size_t offset = 0)
{
    if (!le_detail::Fits(bytes.size(), offset, sizeof(T)))
        throw EReadError("Field lies beyond the end of the data");
    le_detail::TBitsOf<T> bits = 0;
    for (size_t i = sizeof(T); i-- > 0;)
        bits = static_cast<le_detail::TBitsOf<T>>(bits << 8 | bytes[offset + i]);
    return std::bit_cast<T>(bits);
}

// Writes value as the field that starts `offset` bytes into `bytes`.
template <le_detail::Field T>
void PutLE(std::span<uint8_t> bytes, size_t offset, T value)
{
    if (!le_detail::Fits(bytes.size(), offset, sizeof(T)))
        throw EWriteError("Field lies beyond the end of the data");
    le_detail::Store(bytes.data() + offset, value);
}

// Adds value as a field at the end of out.
template <le_detail::Field T>
void AppendLE(std::vector<uint8_t>& out, T value)
{
    uint8_t field[sizeof(T)];
    le_detail::Store(field, value);
    out.insert(out.end(), field, field + sizeof(T));
}

}  // namespace nuv
