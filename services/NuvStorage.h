#pragma once
// TNuvStorage: finds named entries in a storage file, a plain run of
// entries, each a 28-byte header followed by its data. After a lookup with
// ErrorCode 0, Stream stands at the entry's first data byte and ResSize is
// its length. A file that may not be written (access rights, read-only file
// system) is opened for reading only. Failures leave a code and raise nothing:
//   open:   1 cannot open (not a missing file), 2 cannot create
//   lookup: 3 broken entry chain, 4 no open file, 5 not found / empty file,
//           7 cannot seek to the start
#include <cstdint>
#include <memory>
#include <string>

#include "platform/classes/Component.h"
#include "platform/rtl/FileStream.h"

namespace nuv {

#pragma pack(push, 1)
struct TResHeader {
    int32_t NextOffset;  // absolute offset of the next entry
    uint8_t ResNameLength;
    char ResName[23];
};
#pragma pack(pop)
static_assert(sizeof(TResHeader) == 28);

class TNuvStorage : public TComponent {
public:
    explicit TNuvStorage(TComponent* AOwner);
    ~TNuvStorage() override;

    const std::string& StoragePath() const { return FStoragePath; }
    // Closes the present file and opens (or creates empty) the new one.
    void SetStoragePath(const std::string& Value);
    int32_t ResSize() const { return FResSize; }
    TFileStream* Stream() const { return FStream.get(); }

    void OpenStorage();
    void LocateResource(const std::string& Name);

    uint8_t ErrorCode = 0;

private:
    std::unique_ptr<TFileStream> OpenExisting() const;
    bool ReadHeader();

    std::string FStoragePath;
    int32_t FResSize = 0;
    std::unique_ptr<TFileStream> FStream;
    TResHeader FHeader{};
};

}  // namespace nuv
