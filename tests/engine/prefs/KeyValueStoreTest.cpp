/*
 * Runs one set of tests against both the in-memory and the SQLite store, so that callers can swap
 * one for the other. Each test gets a new store, made by the current parameter's factory in the
 * fixture's temp directory. Together the tests fix the shared contract: a key holds one entry of
 * one type, and reading it as the other type gives `nullopt`.
 */
#include <functional>
#include <memory>

#include "engine/prefs/MemoryStore.h"
#include "engine/prefs/SqliteStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

// The behaviour every store shares, run against each implementation.
namespace ll::test {
namespace {

struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<KeyValueStore>(const std::filesystem::path& dir)> make;
};

const StoreKind kStoreKinds[] = {
    {"Memory", [](const std::filesystem::path&) { return std::make_unique<MemoryStore>(); }},
    {"Sqlite", [](const std::filesystem::path& dir) { return SqliteStore::Open(dir / "store.sqlite"); }},
};

class KeyValueStoreTest : public PrefsFixture, public ::testing::WithParamInterface<StoreKind> {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can use `store` without a
  // null check.
  void SetUp() override {
    store = GetParam().make(dir.path());
    ASSERT_NE(store, nullptr);
  }
  // Destroyed before the base fixture's members, so a SQLite file is closed before its folder is
  // removed.
  std::unique_ptr<KeyValueStore> store;
};

TEST_P(KeyValueStoreTest, AFreshStoreHasNoEntries) {
  EXPECT_FALSE(store->HasKey("Gold"));
  EXPECT_EQ(store->GetInt("Gold"), std::nullopt);
  EXPECT_EQ(store->GetString("Goalkeeper"), std::nullopt);
}

TEST_P(KeyValueStoreTest, IntegersKeepTheirWholeRange) {
  // The smallest value is written as a subtraction because 2147483648 does not fit in an `int`
  // literal.
  const std::int32_t values[] = {0, 7, -1, 2147483647, -2147483647 - 1};
  for (std::int32_t value : values) {
    store->SetInt("Gold", value);
    EXPECT_EQ(store->GetInt("Gold"), value);
  }
  EXPECT_TRUE(store->HasKey("Gold"));
}

TEST_P(KeyValueStoreTest, StringsComeBackByteForByte) {
  // The explicit length 3 keeps the zero byte, where the plain constructor would stop at "a". The
  // empty string must come back as a present value, not as `nullopt`.
  const std::string values[] = {"True", "", "false", std::string("a\0b", 3), "Ümlaut ☂", std::string(5000, 'x')};
  for (const std::string& value : values) {
    store->SetString("Goalkeeper", value);
    EXPECT_EQ(store->GetString("Goalkeeper"), value);
  }
}

// `HasKey` ignores the type, so it stays true where the mismatched getter gives nothing.
TEST_P(KeyValueStoreTest, AnEntryOfTheOtherTypeReadsAsAbsent) {
  store->SetString("Gold", "12");
  store->SetInt("Clown", 1);
  EXPECT_EQ(store->GetInt("Gold"), std::nullopt);
  EXPECT_EQ(store->GetString("Clown"), std::nullopt);
  EXPECT_TRUE(store->HasKey("Gold"));
  EXPECT_TRUE(store->HasKey("Clown"));
}

TEST_P(KeyValueStoreTest, ASetOverwritesWhateverTypeWasThere) {
  store->SetString("LevelProgression", "two");
  store->SetInt("LevelProgression", 2);
  EXPECT_EQ(store->GetInt("LevelProgression"), 2);
  EXPECT_EQ(store->GetString("LevelProgression"), std::nullopt);
}

TEST_P(KeyValueStoreTest, KeysAreCaseSensitiveAndExact) {
  store->SetString("Goalkeeper", "True");
  EXPECT_FALSE(store->HasKey("goalkeeper"));
  EXPECT_FALSE(store->HasKey("Goalkeeper "));
  // A prefix of a stored key must not match either.
  EXPECT_FALSE(store->HasKey("Goal"));
  EXPECT_TRUE(store->HasKey("Goalkeeper"));
}

INSTANTIATE_TEST_SUITE_P(Stores, KeyValueStoreTest, ::testing::ValuesIn(kStoreKinds),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace ll::test
