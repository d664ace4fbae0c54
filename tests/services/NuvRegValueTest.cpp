/*
 * Tests TNuvRegProvider, which opens a registry key, and TNuvRegValue, which reads and writes one
 * named value of that key through the provider, on a scratch hive. The fixture counts every error
 * event. LoadGameDesign replays the order in which a designed window sets these properties,
 * linking the provider only after the Loaded calls. Store writes values first to stand for
 * existing data. The tests then check the detected type, the conversion on each read and write,
 * and what stays cached when the key cannot be reached.
 */
#include "services/NuvRegValue.h"

#include <gtest/gtest.h>

#include "support/ScratchDir.h"

using namespace nuv;

namespace {

struct RegValueFixture : ::testing::Test {
    nuv::testing::TScratchHive hive;
    TComponent window{nullptr};
    TNuvRegProvider* provider = new TNuvRegProvider(&window);
    TNuvRegValue* value = new TNuvRegValue(&window);
    // Each counter rises by one per event fired, so a test can tell a silent fallback from a
    // reported failure.
    int openErrors = 0, getErrors = 0, setErrors = 0;

    void SetUp() override
    {
        provider->OnOpenError = [this] { ++openErrors; };
        value->OnGetDataError = [this] { ++getErrors; };
        value->OnSetDataError = [this] { ++setErrors; };
    }

    // What another program (or an earlier run) left in the hive.
    static void Store(const char* name, DWORD type, const void* data, DWORD size)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SoftWare\\NuvBrikko", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // The game's design: plain properties in stored order, references after
    // the window has loaded.
    void LoadGameDesign(TValueType designed = vtInteger)
    {
        window.SetLoading(true);
        provider->SetLoading(true);
        value->SetLoading(true);
        provider->SetOpened(true);
        provider->SetKeyName("SoftWare\\NuvBrikko");
        value->SetValueName("Scores");
        value->SetValueType(designed);
        provider->Loaded();
        value->Loaded();
        window.Loaded();
        value->SetRegProvider(provider);
    }
};

}  // namespace

TEST_F(RegValueFixture, ANewProviderTouchesNothing)
{
    EXPECT_FALSE(provider->Opened());
    EXPECT_TRUE(provider->CanCreate());
    EXPECT_EQ(provider->KeyName(), "");
    EXPECT_EQ(provider->RootKeyName(), rkHKEY_LOCAL_MACHINE);
    // Nothing has been opened yet, so the hive's backing file has not been created.
    EXPECT_FALSE(std::filesystem::exists(hive.Path()));
}

TEST_F(RegValueFixture, LoadingCreatesTheKeyAndDetectsTheStoredType)
{
    int32_t twelve = 12;
    Store("Scores", REG_DWORD, &twelve, 4);
    LoadGameDesign(vtString);
    EXPECT_TRUE(provider->Opened());
    // The stored REG_DWORD overrides the designed vtString, so the type comes from what the key
    // holds.
    EXPECT_EQ(value->ValueType(), vtInteger);
    EXPECT_EQ(value->Data(), Variant(12));
    EXPECT_EQ(getErrors, 0);
}

TEST_F(RegValueFixture, WithNothingStoredTheDesignedTypeIsLost)
{
    LoadGameDesign(vtInteger);
    EXPECT_EQ(value->ValueType(), vtUnknown);
    EXPECT_TRUE(value->Data().IsNull());
    EXPECT_EQ(getErrors, 0);
    // The key itself now exists.
    HKEY key = nullptr;
    // The key now exists and is found under a name in different letter case.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\nuvbrikko", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(RegValueFixture, ReadsAndWritesEveryKindThroughTheOpenKey)
{
    LoadGameDesign();
    // Each assignment is converted to Type on write and read back. "42" stores as the integer 42.
    // 12.5 as currency reads back as FromCurrency(125000), which is 12.5 × 10000. 3 becomes 3.0,
    // and 7 becomes "7".
    struct {
        TValueType Type;
        Variant Assigned;
        Variant ReadBack;
    } cases[] = {
        {vtInteger, Variant("42"), Variant(42)},
        {vtBool, Variant(true), Variant(true)},
        {vtCurrency, Variant(12.5), Variant::FromCurrency(125000)},
        {vtDateTime, Variant::FromDateTime(45000.5), Variant::FromDateTime(45000.5)},
        {vtFloat, Variant(3), Variant(3.0)},
        {vtString, Variant(7), Variant("7")},
    };
    for (const auto& c : cases) {
        value->SetValueType(c.Type);
        value->SetData(c.Assigned);
        EXPECT_EQ(value->Data(), c.ReadBack) << VarTypeName(c.ReadBack.VarType());
    }
    EXPECT_EQ(getErrors + setErrors, 0);
}

TEST_F(RegValueFixture, MissingValuesFailOnlyWhereAValueMustExist)
{
    LoadGameDesign();
    value->SetData(Variant(5));  // vtUnknown: kept in memory only
    // Switching to vtInteger rereads the missing value. The read fails, fires one get error and
    // keeps the cached 5. Under vtString a missing value reads as an empty string and fires no
    // event.
    value->SetValueType(vtInteger);
    EXPECT_EQ(value->Data(), Variant(5));
    EXPECT_EQ(getErrors, 1);
    value->SetValueType(vtString);
    EXPECT_EQ(value->Data(), Variant(""));
    EXPECT_EQ(getErrors, 1);
}

TEST_F(RegValueFixture, AFailedConversionLeavesTheStoreUnchanged)
{
    int32_t twelve = 12;
    Store("Scores", REG_DWORD, &twelve, 4);
    LoadGameDesign();
    // "abc" cannot be converted to an integer. A set error fires, and the stored 12 is still what
    // is read back.
    value->SetData(Variant("abc"));
    EXPECT_EQ(setErrors, 1);
    EXPECT_EQ(value->Data(), Variant(12));

    value->SetValueName("Other");  // nothing stored: the read fails and keeps "abc"
    value->SetValueType(vtInteger);
    value->SetData(Variant("abc"));
    EXPECT_EQ(value->Data(), Variant("abc"));
    EXPECT_EQ(getErrors, 1);
}

TEST_F(RegValueFixture, AClosedProviderKeepsAssignedValuesInMemory)
{
    LoadGameDesign();
    value->SetValueType(vtInteger);
    provider->SetOpened(false);
    value->SetData(Variant(99));
    EXPECT_EQ(value->Data(), Variant(99));
    // Reopening rereads the value. Nothing was written while the provider was closed, so the read
    // fails once and the 99 held in memory stays.
    provider->SetOpened(true);
    EXPECT_EQ(value->Data(), Variant(99));  // the failed read keeps the cache
    EXPECT_EQ(getErrors, 1);
    EXPECT_EQ(setErrors, 0);
}

TEST_F(RegValueFixture, AssigningANameWithoutProviderResetsTheType)
{
    value->SetValueType(vtInteger);
    value->SetValueName("Scores");
    // With no provider there is nothing to detect a type from, so naming a value resets the type
    // to vtUnknown and the data to null.
    EXPECT_EQ(value->ValueType(), vtUnknown);
    EXPECT_TRUE(value->Data().IsNull());
}

TEST_F(RegValueFixture, ReopeningOpensTheSameKeyNotOneBelowIt)
{
    LoadGameDesign();
    provider->SetOpened(true);
    value->SetValueType(vtString);
    value->SetData(Variant("Ann"));
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("SoftWare\\NuvBrikko", false));
    EXPECT_EQ(reg.ReadString("Scores"), "Ann");
    // A second relative OpenKey fails, which shows that reopening created no key of the same name
    // nested under the first.
    EXPECT_FALSE(reg.OpenKey("SoftWare\\NuvBrikko", false));  // nothing nested below
}

TEST_F(RegValueFixture, DestroyingTheProviderUnlinksItsValues)
{
    TComponent otherWindow(nullptr);
    auto* remote = new TNuvRegValue(&otherWindow);
    LoadGameDesign();
    remote->SetRegProvider(provider);
    delete provider;
    // Deleting the provider clears the link on every value that uses it, including one owned by
    // another component. Assigned data then stays in memory.
    EXPECT_EQ(value->RegProvider(), nullptr);
    EXPECT_EQ(remote->RegProvider(), nullptr);
    value->SetData(Variant(3));
    EXPECT_EQ(value->Data(), Variant(3));
}

TEST_F(RegValueFixture, ARefusedFirstOpenLeavesTheProviderClosed)
{
    nuv::testing::WriteBytes(hive.Path(), std::vector<uint8_t>(4096, 'x'));  // not a database
    provider->SetOpened(true);
    // The first open fails. It fires one open error, leaves Opened false, and leaves the file's
    // bytes as they were.
    EXPECT_FALSE(provider->Opened());
    EXPECT_EQ(openErrors, 1);
    provider->SetKeyName("SoftWare\\NuvBrikko");
    EXPECT_EQ(openErrors, 1);  // closed: nothing is opened
    EXPECT_EQ(nuv::testing::ReadBytes(hive.Path()), std::vector<uint8_t>(4096, 'x'));
}

TEST_F(RegValueFixture, AHiveThatStopsWorkingFailsThroughTheEvents)
{
    LoadGameDesign();
    value->SetValueType(vtInteger);
    value->SetData(Variant(7));
    std::string broken = hive.Dir().File("broken.sqlite3");
    nuv::testing::WriteBytes(broken, std::vector<uint8_t>(4096, 'x'));
    // The hive now points at a broken file, so later reads and writes fail. The read keeps the
    // cached 7, each failure fires exactly one event, and the broken file stays unchanged.
    nuv::testing::TScratchHive::Point(broken);
    EXPECT_EQ(value->Data(), Variant(7));
    value->SetData(Variant(8));
    EXPECT_EQ(getErrors, 1);
    EXPECT_EQ(setErrors, 1);
    EXPECT_EQ(nuv::testing::ReadBytes(broken), std::vector<uint8_t>(4096, 'x'));
}
