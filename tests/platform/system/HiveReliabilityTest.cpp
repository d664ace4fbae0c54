// The hive under other processes: concurrent writers, a writer killed in
// the middle, a file the process may not write, two copies making a new
// store at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/system/Hive.h"
#include "platform/system/Registry.h"
#include "services/NuvRegValue.h"
#include "support/ScratchDir.h"
#include "support/StatementHook.h"
#include "support/Unprivileged.h"

using namespace nuv;

namespace {

// Writes "<prefix><i>" = i for i in [0, count), reporting each committed
// write on fd (when given). Runs in a forked child; never returns.
[[noreturn]] void WriterProcess(const std::string& prefix, int count, int fd)
{
    THive::Release();  // the parent's connection is not ours
    TRegistry reg;
    // The key is made by whichever writer comes first; the other may find
    // the file held by the first one's writes past the busy timeout on a
    // starved machine, and tries again, as for a write below.
    bool ok = false;
    for (int attempt = 1; !ok && attempt <= 5; ++attempt) {
        ok = reg.OpenKey("\\Race", true);
        if (!ok)
            std::fprintf(stderr, "writer %s cannot open the key, attempt %d: %s\n", prefix.c_str(), attempt,
                         THive::LastFailure().c_str());
    }
    for (int i = 0; ok && i < count; ++i) {
        // A write refused because the other writer held the file past the
        // busy timeout (a starved machine) did not land and may be tried
        // again; what counts is that nothing acknowledged is ever lost.
        for (int attempt = 1;; ++attempt) {
            try {
                reg.WriteInteger(prefix + std::to_string(i), i);
                break;
            } catch (const Exception& e) {
                std::fprintf(stderr, "writer %s, value %d, attempt %d: %s\n", prefix.c_str(), i, attempt,
                             e.Message().c_str());
                if (attempt == 5) {
                    ok = false;
                    break;
                }
            }
        }
        if (ok && fd >= 0 && ::write(fd, &i, sizeof i) != sizeof i)
            ok = false;
    }
    ::_exit(ok ? 0 : 1);
}

int WaitFor(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

}  // namespace

TEST(HiveReliability, TwoWritersLoseNothing)
{
    nuv::testing::TScratchHive hive;
    pid_t a = ::fork();
    if (a == 0)
        WriterProcess("a", 1000, -1);
    pid_t b = ::fork();
    if (b == 0)
        WriterProcess("b", 1000, -1);
    EXPECT_EQ(WaitFor(a), 0);
    EXPECT_EQ(WaitFor(b), 0);

    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Race", false));
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(reg.ReadInteger("a" + std::to_string(i)), i);
        ASSERT_EQ(reg.ReadInteger("b" + std::to_string(i)), i);
    }
}

TEST(HiveReliability, AWriterKilledMidLoopKeepsEveryCommittedValue)
{
    nuv::testing::TScratchHive hive;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t writer = ::fork();
    if (writer == 0) {
        ::close(pipeFds[0]);
        WriterProcess("k", 1000000, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    int last = -1, next = 0;
    while (last < 200 && ::read(pipeFds[0], &next, sizeof next) == sizeof next)
        last = next;
    ::kill(writer, SIGKILL);
    WaitFor(writer);
    ::close(pipeFds[0]);
    ASSERT_GE(last, 200);

    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Race", false));
    for (int i = 0; i <= last; ++i)
        ASSERT_EQ(reg.ReadInteger("k" + std::to_string(i)), i);
}

// The hive file or its folder may not be written (a shared or locked-down
// account): what the file holds is read, a key that is there opens even when
// asked to be created, every write is refused as access denied, and nothing
// is written or made beside the file. The child that tries it owns the
// files; as root it becomes an unprivileged user, since root writes
// read-only files.
struct TReadOnlyCase {
    const char* Name;
    mode_t File, Folder;
    const char* Cause;
};

void PrintTo(const TReadOnlyCase& c, std::ostream* out) { *out << c.Name; }

class HiveReadOnly : public ::testing::TestWithParam<TReadOnlyCase> {};

TEST_P(HiveReadOnly, IsReadAndRefusesEveryWrite)
{
    const TReadOnlyCase& c = GetParam();
    nuv::testing::TScratchHive hive;
    {
        TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.OpenKey("SoftWare\\NuvBrikko\\Settings", true));
        reg.WriteString("Drop", "KP_0");
        ASSERT_TRUE(reg.OpenKey("\\SoftWare\\NuvBrikko", false));
        reg.WriteInteger("Scores", 12);
    }
    THive::Release();
    const std::string& folder = hive.Dir().Path();
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown(hive.Path().c_str(), 65534, 65534), 0);
    }
    ::chmod(hive.Path().c_str(), c.File);
    ::chmod(folder.c_str(), c.Folder);
    const std::vector<uint8_t> before = nuv::testing::ReadBytes(hive.Path());

    int result = nuv::testing::RunUnprivileged([&c] {
        std::string failed;
        const auto check = [&](bool ok, const char* what) { failed += ok ? "" : std::string(" ") + what + ";"; };
        TNuvRegProvider provider(nullptr);
        TNuvRegValue value(nullptr);
        int openErrors = 0, writeErrors = 0;
        provider.OnOpenError = [&] { ++openErrors; };
        value.OnSetDataError = [&] { ++writeErrors; };
        provider.SetOpened(true);
        provider.SetKeyName("SoftWare\\NuvBrikko");
        value.SetRegProvider(&provider);
        value.SetValueName("Scores");
        check(openErrors == 0 && provider.Opened(), "the provider did not open");
        check(VarToStr(value.Data()) == "12", "the stored score was not read");
        value.SetData(Variant(99));
        check(writeErrors == 1, "the write did not fail through the event");

        HKEY key = nullptr;
        DWORD disposition = 0;
        check(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SoftWare\\NuvBrikko\\Settings", 0, nullptr, 0, KEY_READ, nullptr,
                              &key, &disposition) == ERROR_SUCCESS &&
                  disposition == REG_OPENED_EXISTING_KEY,
              "a key that is there did not open");
        char drop[16] = {};
        DWORD size = sizeof drop;
        check(RegQueryValueExA(key, "Drop", nullptr, nullptr, reinterpret_cast<BYTE*>(drop), &size) == ERROR_SUCCESS &&
                  std::string(drop) == "KP_0",
              "a setting was not read");
        check(RegSetValueExA(key, "Drop", 0, REG_SZ, reinterpret_cast<const BYTE*>("A"), 2) == ERROR_ACCESS_DENIED,
              "a write was not refused");
        RegCloseKey(key);
        check(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SoftWare\\Other", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr) == ERROR_ACCESS_DENIED,
              "a new key was not refused");
        check(RegBeginUpdate() == ERROR_ACCESS_DENIED, "an update was not refused");
        LONG error = ERROR_SUCCESS;
        THive* opened = THive::Acquire(error);
        std::string cause = opened ? opened->ReadOnlyCause() : "(no hive: " + THive::LastFailure() + ")";
        check(cause == c.Cause, "the cause is not the one expected");
        std::fprintf(stderr, "read only because %s;%s\n", cause.c_str(), failed.c_str());
        return failed.empty() ? 0 : 1;
    });
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(result, 0) << "see the child's line above";
    EXPECT_EQ(nuv::testing::ReadBytes(hive.Path()), before);
    if (!(c.Folder & S_IWUSR)) {
        for (const char* beside : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(std::filesystem::exists(hive.Path() + beside)) << beside;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, HiveReadOnly,
                         ::testing::Values(TReadOnlyCase{"FileAndFolder", 0444, 0555, "the file may not be written"},
                                           TReadOnlyCase{"FolderOnly", 0644, 0555, "its folder may not be written"},
                                           TReadOnlyCase{"FileOnly", 0444, 0755, "the file may not be written"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Two copies make a new store at once. The first has made the schema and
// not yet committed it when the second looks at the file; the first commits
// while the second is halfway through its look (before its third statement,
// or before it waits for the write lock should it ask for that first). The
// second must not take the store being made for another program's database.
TEST(HiveReliability, AStoreBeingMadeIsNotTakenForAnotherProgramsDatabase)
{
    using nuv::testing::TStatementEvent;
    nuv::testing::TScratchHive hive;
    nuv::testing::TStatementHook hook;
    int made[2], go[2];
    ASSERT_EQ(::pipe(made), 0);
    ASSERT_EQ(::pipe(go), 0);
    pid_t maker = ::fork();
    if (maker == 0) {
        ::close(made[0]);
        ::close(go[1]);
        enum { making, held, committed } state = making;
        hook.Set([&](const TStatementEvent& e) {
            if (e.Kind != TStatementEvent::seStart)
                return;
            char c = 0;
            if (state == making && e.Sql == "COMMIT") {
                state = held;
                if (::write(made[1], "m", 1) != 1 || ::read(go[0], &c, 1) != 1)
                    ::_exit(2);
            } else if (state == held) {
                state = committed;  // the commit is done once another statement starts
                if (::write(made[1], "c", 1) != 1)
                    ::_exit(3);
            }
        });
        TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        bool ok = reg.OpenKey("SoftWare\\NuvBrikko", true);
        if (ok)
            reg.WriteInteger("First", 1);
        ::_exit(ok && state == committed ? 0 : 1);
    }
    ::close(made[1]);
    ::close(go[0]);
    char c = 0;
    ASSERT_EQ(::read(made[0], &c, 1), 1);
    ASSERT_EQ(c, 'm');

    bool released = false;
    int lookStatements = 0;
    hook.Set([&](const TStatementEvent& e) {
        bool look = e.ReadOnly && (e.Kind == TStatementEvent::seClose || ++lookStatements == 3);
        bool waitForLock = e.Kind == TStatementEvent::seStart && e.Sql.rfind("BEGIN IMMEDIATE", 0) == 0;
        if (released || !(look || waitForLock))
            return;
        released = true;
        char done = 0;
        if (::write(go[1], "g", 1) == 1)
            (void)::read(made[0], &done, 1);
    });
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    bool opened = reg.OpenKey("SoftWare\\NuvBrikko", true);
    hook.Set(nullptr);
    EXPECT_TRUE(opened) << THive::LastFailure();
    EXPECT_TRUE(released);
    ::close(go[1]);
    int status = WaitFor(maker);
    ::close(made[0]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    if (opened) {
        reg.WriteInteger("Second", 2);
        EXPECT_EQ(reg.ReadInteger("First"), 1);
        EXPECT_EQ(reg.ReadInteger("Second"), 2);
    }
}
