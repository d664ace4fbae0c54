// The hive under other processes: concurrent writers, a writer killed in
// the middle, a file the process may not write, two copies making a new
// store at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>

#include "platform/system/Hive.h"
#include "platform/system/Registry.h"
#include "services/NuvRegValue.h"
#include "support/ScratchDir.h"
#include "support/StatementHook.h"

using namespace nuv;

namespace {

// Writes "<prefix><i>" = i for i in [0, count), reporting each committed
// write on fd (when given). Runs in a forked child; never returns.
[[noreturn]] void WriterProcess(const std::string& prefix, int count, int fd)
{
    THive::Release();  // the parent's connection is not ours
    TRegistry reg;
    bool ok = reg.OpenKey("\\Race", true);
    if (!ok)
        std::fprintf(stderr, "writer %s cannot open the key: %s\n", prefix.c_str(), THive::LastFailure().c_str());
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

// The child cannot write the hive file: as root it drops to an unprivileged
// user, since root writes read-only files. A WAL hive that cannot be
// written cannot be read either, so the provider's open fails through its
// event and the values live on in memory.
TEST(HiveReliability, AReadOnlyHiveFailsThroughTheEventsAndTheProgramGoesOn)
{
    nuv::testing::TScratchHive hive;
    {
        TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.OpenKey("SoftWare\\NuvBrikko", true));
        reg.WriteInteger("Scores", 12);
    }
    THive::Release();
    ::chmod(hive.Dir().Path().c_str(), 0755);
    ::chmod(hive.Path().c_str(), 0444);
    std::vector<uint8_t> before = nuv::testing::ReadBytes(hive.Path());

    pid_t child = ::fork();
    if (child == 0) {
        THive::Release();
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(10);
        TNuvRegProvider provider(nullptr);
        TNuvRegValue value(nullptr);
        int openErrors = 0;
        provider.OnOpenError = [&] { ++openErrors; };
        provider.SetOpened(true);
        provider.SetKeyName("SoftWare\\NuvBrikko");
        value.SetRegProvider(&provider);
        value.SetValueName("Scores");
        value.SetValueType(vtInteger);
        value.SetData(Variant(99));
        bool ok = openErrors == 1 && !provider.Opened() && value.Data() == Variant(99);
        ::_exit(ok ? 0 : 20);
    }
    int status = WaitFor(child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(nuv::testing::ReadBytes(hive.Path()), before);
}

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
