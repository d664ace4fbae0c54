/*
 * Tests the Reg* functions and TRegistry against a scratch hive. The cases cover key and value
 * names that ignore ASCII case, a separate tree per root key, size queries and short buffers, and
 * path, handle and access checks. They also cover enumeration and tree deletion, typed reads, and
 * how OpenKey moves the current key.
 */
#include "platform/system/Registry.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <vector>

#include "support/ScratchDir.h"

using namespace nuv;

namespace {

struct RegistryFixture : ::testing::Test {
    nuv::testing::TScratchHive hive;

    // Copies the four bytes of value unchanged, so -5 becomes the DWORD 0xFFFFFFFB.
    static DWORD Dword(int32_t value)
    {
        DWORD bits = 0;
        std::memcpy(&bits, &value, 4);
        return bits;
    }
};

}  // namespace

TEST_F(RegistryFixture, KeysAndValuesCompareWithoutRegardToAsciiCase)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SoftWare\\NuvBrikko", 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD{REG_CREATED_NEW_KEY});
    DWORD twelve = Dword(12);
    ASSERT_EQ(RegSetValueExA(key, "Scores", 0, REG_DWORD, reinterpret_cast<BYTE*>(&twelve), 4), ERROR_SUCCESS);
    RegCloseKey(key);

    HKEY again = nullptr;
    // Both path segments differ from the stored names only in ASCII case, yet the same key opens.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\nuvbrikko", 0, KEY_READ, &again), ERROR_SUCCESS);
    DWORD type = 0, value = 0, size = 4;
    ASSERT_EQ(RegQueryValueExA(again, "sCoReS", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD{REG_DWORD});
    EXPECT_EQ(value, 12u);
    // Another root key holds another tree.
    HKEY other = nullptr;
    // The same path under HKEY_CURRENT_USER is not found, since each root key has its own tree.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SoftWare\\NuvBrikko", 0, KEY_READ, &other), ERROR_FILE_NOT_FOUND);
    RegCloseKey(again);
}

TEST_F(RegistryFixture, QueryReportsSizesAndRefusesShortBuffers)
{
    const char text[] = "Player";
    // Seven bytes: the six letters of "Player" and its terminating NUL.
    ASSERT_EQ(RegSetValueExA(HKEY_CURRENT_USER, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), 7),
              ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    // With no data buffer the call only reports the size.
    EXPECT_EQ(RegQueryValueExA(HKEY_CURRENT_USER, "Name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 7u);
    char small[3];
    size = sizeof small;
    // A 3-byte buffer is too small, so the call fails with ERROR_MORE_DATA and still sets size to
    // the 7 bytes needed.
    EXPECT_EQ(RegQueryValueExA(HKEY_CURRENT_USER, "Name", nullptr, &type, reinterpret_cast<BYTE*>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(RegQueryValueExA(HKEY_CURRENT_USER, "Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

// A reader is told a value's size, or that it does not fit its buffer,
// without the value being loaded (SQLite's memory high-water mark stays far
// below the value's size), whether the large value was written through this
// connection or found in the file when it opened. A value a hand-made file
// holds as text, not as a blob, is measured in bytes all the same.
TEST_F(RegistryFixture, AHugeValueIsNotLoadedToBeToldItDoesNotFit)
{
    // 16 << 20 = 16,777,216 bytes.
    constexpr DWORD kHuge = 16 << 20;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Big", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "Huge", 0, REG_SZ, std::vector<BYTE>(kHuge, 'x').data(), kHuge), ERROR_SUCCESS);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(hive.Path().c_str(), &db), SQLITE_OK);
    // A second connection adds Text straight to the tables, beside the value written through the
    // API.
    EXPECT_EQ(sqlite3_exec(db,
                           "INSERT INTO reg_values(key, name, type, data)"
                           " SELECT id, 'Text', 1, 'h\xc3\xa9llo' FROM keys WHERE name = 'Big'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    // Without memory figures, the high-water check below would prove nothing.
    ASSERT_GT(sqlite3_memory_used(), 0) << "SQLite keeps no memory figures";

    // Releasing the hive and reopening the key at the end of each pass is what makes the second
    // pass read a freshly opened file.
    for (const char* hiveIs : {"written here", "opened"}) {
        SCOPED_TRACE(hiveIs);
        BYTE buffer[256];
        DWORD type = 0, size = sizeof buffer;
        ASSERT_EQ(RegQueryValueExA(key, "Text", nullptr, &type, buffer, &size), ERROR_SUCCESS);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size), "h\xc3\xa9llo");
        size = 5;
        // A five-byte buffer is one short of the six bytes, so size comes back as 6.
        EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, nullptr, buffer, &size), ERROR_MORE_DATA);
        EXPECT_EQ(size, 6u);

        // base is taken before the mark is reset, so the later difference is the peak growth
        // during the queries below.
        const sqlite3_int64 base = sqlite3_memory_used();
        sqlite3_memory_highwater(1);
        size = sizeof buffer;
        EXPECT_EQ(RegQueryValueExA(key, "Huge", nullptr, &type, buffer, &size), ERROR_MORE_DATA);
        EXPECT_EQ(type, DWORD{REG_SZ});
        EXPECT_EQ(size, kHuge);
        size = 0;
        EXPECT_EQ(RegQueryValueExA(key, "Huge", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(size, kHuge);
        char name[8];
        DWORD length = sizeof name;
        size = sizeof buffer;
        EXPECT_EQ(RegEnumValueA(key, 0, name, &length, nullptr, &type, buffer, &size), ERROR_MORE_DATA);
        EXPECT_EQ(std::string(name), "Huge");
        EXPECT_EQ(size, kHuge);
        // Growth stays under 1 MiB, far below the 16 MiB value.
        EXPECT_LT(sqlite3_memory_highwater(0) - base, 1 << 20);

        RegCloseKey(key);
        THive::Release();
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Big", 0, KEY_READ, &key), ERROR_SUCCESS);
    }
    RegCloseKey(key);
}

TEST_F(RegistryFixture, HandlesPathsAndAccessAreChecked)
{
    HKEY key = nullptr;
    // Unlike TRegistry::OpenKey, the API refuses a leading backslash, and an empty segment on the
    // next line.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "\\Lead", 0, KEY_READ, &key), ERROR_BAD_PATHNAME);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "A\\\\B", 0, KEY_READ, &key), ERROR_BAD_PATHNAME);
    EXPECT_EQ(RegQueryValueExA(reinterpret_cast<HKEY>(uintptr_t{0x1234}), "x", nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_HANDLE);
    // An empty subkey opens the root key itself. Opened with KEY_READ, it refuses the write below.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "", 0, KEY_READ, &key), ERROR_SUCCESS);
    BYTE one = 1;
    EXPECT_EQ(RegSetValueExA(key, "x", 0, REG_BINARY, &one, 1), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryFixture, EnumeratesAndDeletesTrees)
{
    HKEY key = nullptr;
    // Creating the deep path also makes its missing parents, Top and Top\b.
    ASSERT_EQ(RegCreateKeyExA(HKEY_USERS, "Top\\b\\deep", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyExA(HKEY_USERS, "Top\\A", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyExA(HKEY_USERS, "Top", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    char name[16];
    std::vector<std::string> names;
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name;
        if (RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    // Only Top's direct children are listed, not b\deep.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "b"}));
    // "B" matches the stored "b" without regard to case, and the whole subtree, deep included,
    // goes.
    EXPECT_EQ(RegDeleteTreeA(key, "B"), ERROR_SUCCESS);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_USERS, "Top\\b\\deep", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryFixture, TypedReadsRaiseOnMissingValuesAndWrongTypesOrSizes)
{
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    // TRegistry takes a leading backslash as a path from the root key.
    ASSERT_TRUE(reg.OpenKey("\\SoftWare\\NuvBrikko", true));
    reg.WriteInteger("Int", -5);
    reg.WriteString("Text", "abc");
    reg.WriteExpandString("Expand", "%HOME%/x");
    reg.WriteFloat("Float", 2.5);
    reg.WriteCurrency("Money", 125000);
    BYTE four[4] = {1, 2, 3, 4};
    reg.WriteBinaryData("Four", four, 4);

    EXPECT_EQ(reg.ReadInteger("int"), -5);
    EXPECT_TRUE(reg.ReadBool("Int"));
    EXPECT_EQ(reg.ReadFloat("Float"), 2.5);
    EXPECT_EQ(reg.ReadCurrency("Money"), 125000);
    EXPECT_EQ(reg.ReadString("Expand"), "%HOME%/x");  // never expanded
    // A missing value reads as an empty string here, while ReadInteger below throws for it.
    EXPECT_EQ(reg.ReadString("Missing"), "");
    EXPECT_EQ(reg.GetDataType("Text"), rdString);
    EXPECT_EQ(reg.GetDataType("Expand"), rdExpandString);
    EXPECT_EQ(reg.GetDataType("Int"), rdInteger);
    EXPECT_EQ(reg.GetDataType("Four"), rdBinary);
    EXPECT_EQ(reg.GetDataType("Missing"), rdUnknown);

    EXPECT_THROW(reg.ReadInteger("Missing"), ERegistryException);
    EXPECT_THROW(reg.ReadInteger("Text"), ERegistryException);  // wrong size
    EXPECT_THROW(reg.ReadInteger("Four"), ERegistryException);  // right size, wrong type
    EXPECT_THROW(reg.ReadFloat("Four"), ERegistryException);  // binary of 4 bytes, not 8
    EXPECT_THROW(reg.ReadString("Int"), ERegistryException);
}

TEST_F(RegistryFixture, OpenKeyFollowsTheOpenKeyUnlessThePathIsAbsolute)
{
    TRegistry reg;
    // Each relative OpenKey goes below the key opened before it.
    ASSERT_TRUE(reg.OpenKey("One", true));
    ASSERT_TRUE(reg.OpenKey("Two", true));
    EXPECT_EQ(reg.CurrentPath(), "One\\Two");
    ASSERT_TRUE(reg.OpenKey("", false));  // a new handle to the same key
    EXPECT_EQ(reg.CurrentPath(), "One\\Two");
    // \Two is looked up from the root, where it does not exist, and the open is not asked to
    // create it.
    EXPECT_FALSE(reg.OpenKey("\\Two", false));
    EXPECT_EQ(reg.CurrentPath(), "One\\Two");  // a failed open keeps the open key
    ASSERT_TRUE(reg.OpenKey("\\One", false));
    EXPECT_EQ(reg.CurrentPath(), "One");
    reg.SetRootKey(HKEY_USERS);
    // Changing the root key leaves no current key.
    EXPECT_EQ(reg.CurrentKey(), nullptr);
}
