// What the hive does with the file it is pointed at: another program's
// database or a newer hive is refused byte for byte untouched; writes grouped
// in an update land together or not at all, and a failed one says why in
// words; the home folder comes from the password database when HOME is unset.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/system/Registry.h"
#include "support/FailingVfs.h"
#include "support/ScratchDir.h"

using namespace nuv;

namespace {

void RunSql(const std::string& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

LONG OpenStore(HKEY& key)
{
    return RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SoftWare\\NuvBrikko", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                           nullptr);
}

struct TForeignCase {
    const char* Name;
    const char* Sql;  // run on a fresh file (after a hive was made there, with MakeHive)
    bool MakeHive;
    const char* Why;
};

class HiveForeignFile : public ::testing::TestWithParam<TForeignCase> {};

TEST_P(HiveForeignFile, IsRefusedUntouchedWithAReason)
{
    nuv::testing::TScratchHive hive;
    const TForeignCase& c = GetParam();
    if (c.MakeHive) {
        HKEY key = nullptr;
        ASSERT_EQ(OpenStore(key), ERROR_SUCCESS);
        RegCloseKey(key);
        THive::Release();
    }
    RunSql(hive.Path(), c.Sql);
    std::vector<uint8_t> before = nuv::testing::ReadBytes(hive.Path());

    HKEY key = nullptr;
    EXPECT_EQ(OpenStore(key), ERROR_BADDB);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "", 0, KEY_READ, &key), ERROR_BADDB);
    EXPECT_NE(THive::LastFailure().find(c.Why), std::string::npos) << THive::LastFailure();
    THive::Release();
    EXPECT_EQ(nuv::testing::ReadBytes(hive.Path()), before);
    // A database in rollback mode gets no WAL beside it either.
    if (!c.MakeHive) {
        EXPECT_FALSE(std::filesystem::exists(hive.Path() + "-wal"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HiveForeignFile,
    ::testing::Values(
        TForeignCase{"OtherTables", "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES ('mine')", false,
                     "another program's database"},
        TForeignCase{"OtherApplicationId", "PRAGMA application_id = 42", false, "another program's database"},
        TForeignCase{"SameNamesOtherVersion", "CREATE TABLE keys(a); CREATE TABLE reg_values(b)", false,
                     "another program's database"},
        TForeignCase{"NewerHive", "PRAGMA user_version = 2", true, "newer NuvBrikko (schema 2)"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(HiveFile, ANotDatabaseFileIsRefusedUntouched)
{
    nuv::testing::TScratchHive hive;
    std::vector<uint8_t> text(4096, 'x');
    nuv::testing::WriteBytes(hive.Path(), text);
    HKEY key = nullptr;
    EXPECT_EQ(OpenStore(key), ERROR_BADDB);
    EXPECT_NE(THive::LastFailure().find("not a database"), std::string::npos) << THive::LastFailure();
    THive::Release();
    EXPECT_EQ(nuv::testing::ReadBytes(hive.Path()), text);
}

TEST(HiveFile, ADirectoryIsRefusedAsOne)
{
    nuv::testing::TScratchHive hive;
    nuv::testing::TScratchHive::Point(hive.Dir().Path());
    HKEY key = nullptr;
    EXPECT_EQ(OpenStore(key), ERROR_CANTOPEN);
    EXPECT_EQ(THive::LastFailure(), "it is a directory");
}

// An update whose commit cannot be written (SQLite then ends the transaction
// itself) fails with its cause in words, not with what the rollback after
// it met, and leaves the store as it was.
TEST(HiveFile, AFailedCommitSaysWhyAndStoresNothing)
{
    const struct {
        int Code;
        LONG Error;
        const char* Why;
    } cases[] = {
        {SQLITE_FULL, ERROR_DISK_FULL, "the disk is full"},
        {SQLITE_IOERR_WRITE, ERROR_REGISTRY_IO_FAILED, "an I/O error"},
    };
    for (const auto& c : cases) {
        nuv::testing::TFailingVfs disk;
        nuv::testing::TScratchHive hive;
        TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.OpenKey("SoftWare\\NuvBrikko", true));
        reg.WriteInteger("Scores", 5);

        disk.FailWrites(c.Code);
        ASSERT_EQ(RegBeginUpdate(), ERROR_SUCCESS);
        reg.WriteInteger("Scores", 9);
        reg.WriteString("PlayerName", "Ann");
        EXPECT_EQ(RegEndUpdate(true), c.Error) << c.Why;
        EXPECT_EQ(THive::LastFailure().rfind(c.Why, 0), 0u) << THive::LastFailure();

        disk.FailWrites(SQLITE_OK);
        EXPECT_EQ(reg.ReadInteger("Scores"), 5) << c.Why;
        EXPECT_FALSE(reg.ValueExists("PlayerName")) << c.Why;
    }
}

// A store made before files were marked as ours still opens.
TEST(HiveFile, AnUnmarkedHiveOfThisVersionOpens)
{
    nuv::testing::TScratchHive hive;
    HKEY key = nullptr;
    ASSERT_EQ(OpenStore(key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "Scores", 0, REG_DWORD, reinterpret_cast<const BYTE*>("\x07\0\0\0"), 4),
              ERROR_SUCCESS);
    RegCloseKey(key);
    THive::Release();
    RunSql(hive.Path(), "PRAGMA application_id = 0");
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("SoftWare\\NuvBrikko", false));
    EXPECT_EQ(reg.ReadInteger("Scores"), 7);
}

TEST(HiveFile, AnUpdateStoresAllItsWritesOrNone)
{
    nuv::testing::TScratchHive hive;
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("SoftWare\\NuvBrikko", true));
    reg.WriteInteger("Scores", 5);
    reg.WriteString("PlayerName", "Ann");

    ASSERT_EQ(RegBeginUpdate(), ERROR_SUCCESS);
    reg.WriteInteger("Scores", 9);
    ASSERT_EQ(RegBeginUpdate(), ERROR_SUCCESS);  // nested: only the outer one decides
    reg.WriteString("PlayerName", "");
    EXPECT_EQ(RegEndUpdate(true), ERROR_SUCCESS);
    EXPECT_EQ(RegEndUpdate(false), ERROR_SUCCESS);
    EXPECT_EQ(reg.ReadInteger("Scores"), 5);
    EXPECT_EQ(reg.ReadString("PlayerName"), "Ann");

    // A process that ends inside an update leaves nothing of it behind.
    pid_t child = ::fork();
    if (child == 0) {
        THive::Release();
        TRegistry own;
        own.SetRootKey(HKEY_LOCAL_MACHINE);
        if (!own.OpenKey("SoftWare\\NuvBrikko", false) || RegBeginUpdate() != ERROR_SUCCESS)
            ::_exit(1);
        own.WriteInteger("Scores", 11);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(reg.ReadInteger("Scores"), 5);

    ASSERT_EQ(RegBeginUpdate(), ERROR_SUCCESS);
    reg.WriteInteger("Scores", 9);
    reg.WriteString("PlayerName", "");
    EXPECT_EQ(RegEndUpdate(true), ERROR_SUCCESS);
    EXPECT_EQ(reg.ReadInteger("Scores"), 9);
    EXPECT_EQ(reg.ReadString("PlayerName"), "");
    EXPECT_EQ(RegEndUpdate(true), ERROR_INVALID_PARAMETER);  // no update open
}

// Restores the variables the store's path is made from.
class HivePath : public ::testing::Test {
protected:
    HivePath()
    {
        for (const char* name : {"NUVBRIKKO_REGISTRY", "XDG_CONFIG_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
    }
    ~HivePath() override
    {
        THive::Release();
        for (const auto& [name, value] : saved)
            value ? (void)::setenv(name.c_str(), value->c_str(), 1) : (void)::unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(HivePath, WithoutHomeTheFolderComesFromThePasswordDatabase)
{
    passwd* entry = ::getpwuid(::getuid());
    if (!entry || !entry->pw_dir || entry->pw_dir[0] != '/')
        GTEST_SKIP() << "this user has no home folder in the password database";
    EXPECT_EQ(THive::Path(), std::string(entry->pw_dir) + "/.config/nuvbrikko/registry.sqlite3");
    ::setenv("HOME", "", 1);
    EXPECT_EQ(THive::Path(), std::string(entry->pw_dir) + "/.config/nuvbrikko/registry.sqlite3");
}

// A user the password database does not know, without HOME: no file is
// made anywhere (the current folder least of all) and the reason is given.
TEST_F(HivePath, WithNoHomeAtAllNothingIsCreated)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to become a user without a password entry";
    nuv::testing::TScratchDir dir;
    pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(dir.Path().c_str()) != 0 || ::setgid(54321) != 0 || ::setuid(54321) != 0)
            ::_exit(10);
        HKEY key = nullptr;
        bool ok = THive::Path().empty() && OpenStore(key) == ERROR_CANTOPEN &&
                  THive::LastFailure().find("no home folder") != std::string::npos;
        ::_exit(ok ? 0 : 20);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

}  // namespace
