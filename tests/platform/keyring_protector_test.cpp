/*
 * Checks sealing and opening of account bytes under keys that come from a key store. The fixture's
 * helpers call `transform` on one protector, which reads keys through `load_keys` and, when
 * sealing finds none, creates one through `store_key`. The store lives in memory and is shared
 * state: tests edit its keys, failure switches and call counters between calls, then judge the
 * protector by its blobs, error texts and counts. The session tests install the protector first
 * and then open a session, which keeps fetched keys until its end.
 */
#include "platform/keyring_protector.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace norva::platform {
namespace {

/// Keys in memory, with switches for the keyring's failures.
class MemoryKeyStore final : public AccountKeyStore {
  public:
    // The call is counted before the failure switch is looked at, so `loads` includes failed
    // attempts. The session test relies on that when it expects 2.
    std::expected<std::vector<AccountKey>, KeyStoreFailure> load_keys() override {
        ++loads;
        if (load_failure)
            return std::unexpected(*load_failure);
        std::vector<AccountKey> keys;
        // `copy_of` gives no value for a wrong length and is dereferenced unchecked here, so every
        // entry of `stored` must be exactly kAccountKeyBytes long.
        for (const auto& bytes : stored)
            keys.push_back(*AccountKey::copy_of(bytes));
        return keys;
    }
    // `stores` counts attempts, refused ones too. A refused call returns before `stored` is
    // touched, which lets a test tell a failed store from a completed one.
    std::expected<void, KeyStoreFailure> store_key(const AccountKey& key) override {
        ++stores;
        if (store_failure)
            return std::unexpected(*store_failure);
        // Appending keeps earlier keys in front, and the key in front is the one used for sealing.
        stored.emplace_back(key.data(), key.data() + kAccountKeyBytes);
        return {};
    }

    // Raw keys in the order `load_keys` hands them out. Tests change this directly to make keys
    // appear or vanish between two calls of the protector.
    std::vector<std::vector<std::uint8_t>> stored;
    // While set, each load fails with this value; `reset()` lets loads succeed again.
    std::optional<KeyStoreFailure> load_failure;
    std::optional<KeyStoreFailure> store_failure;
    int loads = 0;
    int stores = 0;
};

std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

const std::string kAccount = R"(["admin","correct horse"])";

class KeyringProtectorTest : public ::testing::Test {
  protected:
    ProtectionResult protect(std::span<const std::uint8_t> in) {
        return m_protector.transform(in, ProtectionDirection::Protect);
    }
    ProtectionResult unprotect(std::span<const std::uint8_t> in) {
        return m_protector.transform(in, ProtectionDirection::Unprotect);
    }
    // Copies the blob into a plain vector that tests can edit and compare. A failed seal is
    // recorded with EXPECT, since ASSERT cannot be used in a function that returns a value, and
    // the caller then gets an empty vector.
    std::vector<std::uint8_t> sealed(std::string_view text) {
        auto blob = protect(bytes(text));
        EXPECT_TRUE(blob.has_value());
        return blob ? std::vector<std::uint8_t>(blob->bytes().begin(), blob->bytes().end())
                    : std::vector<std::uint8_t>{};
    }

    // Must stay declared before `m_protector`, which is constructed from it: members are built in
    // declaration order and destroyed in reverse.
    MemoryKeyStore m_keys;
    KeyringProtector m_protector{m_keys};
};

TEST_F(KeyringProtectorTest, FirstProtectCreatesTheKeyAndLaterCallsReuseIt) {
    const auto first = sealed(kAccount);
    const auto second = sealed(kAccount);
    // Two seals but one store call: the second seal found the key that the first had stored.
    EXPECT_EQ(m_keys.stores, 1);
    ASSERT_EQ(m_keys.stored.size(), 1u);

    // A random nonce per blob: the same account never gives the same bytes twice.
    EXPECT_NE(first, second);
    for (const auto& blob : {first, second}) {
        EXPECT_EQ(blob.front(), KeyringProtector::kBlobFormat);
        // A search that ends at `blob.end()` means the account text appears nowhere in the blob.
        EXPECT_EQ(std::search(blob.begin(), blob.end(), kAccount.begin(), kAccount.end()),
                  blob.end());
        auto opened = unprotect(blob);
        ASSERT_TRUE(opened.has_value());
        EXPECT_EQ(opened->view(), kAccount);
    }
}

TEST_F(KeyringProtectorTest, DamagedOrForeignBlobsAreRefused) {
    const auto blob = sealed(kAccount);
    // With at least 42 bytes, cutting to 25 below really shortens the blob, and the flipped last
    // byte lies beyond those 25.
    ASSERT_GT(blob.size(), 41u);
    // Edits a fresh copy, so each case differs from the good blob in a single way.
    auto changed = [&](auto edit) {
        auto copy = blob;
        edit(copy);
        return copy;
    };
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"a flipped sealed byte", changed([](auto& b) { b.at(b.size() - 1) ^= 1; })},
        {"a flipped nonce byte", changed([](auto& b) { b.at(1) ^= 1; })},
        {"another format byte", changed([](auto& b) { b.at(0) = 2; })},
        {"cut short", changed([](auto& b) { b.resize(b.size() - 1); })},
        {"only the header", changed([](auto& b) { b.resize(25); })},
        {"plain text", bytes(kAccount)},
    };
    for (const auto& [name, input] : cases) {
        SCOPED_TRACE(name);
        auto result = unprotect(input);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), kKeyringUnavailableText);
    }

    // Sealed under another user's key.
    MemoryKeyStore other_keys;
    // This store starts empty and gets a random key of its own, so the foreign blob is well formed
    // and only the key is wrong.
    KeyringProtector other(other_keys);
    auto foreign = other.transform(bytes(kAccount), ProtectionDirection::Protect);
    ASSERT_TRUE(foreign.has_value());
    auto result = unprotect(foreign->bytes());
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), kKeyringUnavailableText);
}

// The stored keys go from [old] to [newer, old] and end as [newer]. Blobs sealed at the first two
// stages show which key sealed them once the old one is gone.
TEST_F(KeyringProtectorTest, SealsWithTheFirstKeyAndOpensWithAnyStoredOne) {
    const auto old_blob = sealed(kAccount);
    // A second key appears before the first (as after two processes raced to create one).
    auto newer = AccountKey::generate();
    ASSERT_TRUE(newer.has_value());
    // Put at the front, because sealing takes the first key; appended, it would leave the old key
    // in use and prove nothing.
    m_keys.stored.insert(
        m_keys.stored.begin(),
        std::vector<std::uint8_t>(newer->data(), newer->data() + kAccountKeyBytes));
    const auto new_blob = sealed("second");

    for (const auto& blob : {old_blob, new_blob})
        EXPECT_TRUE(unprotect(blob).has_value());
    // Only the first key opens the new blob.
    m_keys.stored.erase(m_keys.stored.begin() + 1);
    // With [newer] left, the new blob still opens and the old one does not, so each was sealed
    // under the key that was first at the time.
    EXPECT_TRUE(unprotect(new_blob).has_value());
    EXPECT_FALSE(unprotect(old_blob).has_value());
}

// One failing step of a seal and the text it must give; std::nullopt lets that step succeed.
struct FailureCase {
    const char* name;
    std::optional<KeyStoreFailure> load;
    std::optional<KeyStoreFailure> store;
    std::string_view text;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyringFailure : public KeyringProtectorTest,
                       public ::testing::WithParamInterface<FailureCase> {};

// In the last case the load succeeds with no keys, so a key is generated and the store refuses it.
// No blob may come back then: sealed under a key nobody kept, it could not be opened again.
TEST_P(KeyringFailure, GivesItsTextAndNoBlob) {
    const auto& c = GetParam();
    m_keys.load_failure = c.load;
    m_keys.store_failure = c.store;
    auto result = protect(bytes(kAccount));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), c.text);
    EXPECT_TRUE(m_keys.stored.empty());
}

INSTANTIATE_TEST_SUITE_P(
    , KeyringFailure,
    ::testing::Values(FailureCase{"LockedOrMissing", KeyStoreFailure::Unavailable, std::nullopt,
                                  kKeyringUnavailableText},
                      FailureCase{"KeyItemIsNotAKey", KeyStoreFailure::InvalidKey, std::nullopt,
                                  kKeyringInvalidBufferText},
                      FailureCase{"RefusesTheNewKey", std::nullopt, KeyStoreFailure::Unavailable,
                                  kKeyringUnavailableText}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(KeyringProtectorTest, OpeningWithoutAStoredKeyCreatesNone) {
    const auto blob = sealed(kAccount);
    m_keys.stored.clear();
    // Sealing above already raised the count to 1; from zero it shows only what opening does.
    m_keys.stores = 0;
    auto result = unprotect(blob);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), kKeyringUnavailableText);
    EXPECT_EQ(m_keys.stores, 0);

    // A load that fails must read the same to the caller as one that succeeds with no keys.
    m_keys.load_failure = KeyStoreFailure::Unavailable;
    EXPECT_EQ(unprotect(blob).error(), kKeyringUnavailableText);
}

// The loads add up as follows: the failed fetch is 1, the nested seal fetches the key as 2, the
// remaining calls in either session add none, and the call after both sessions makes 3.
TEST_F(KeyringProtectorTest, ASessionFetchesTheKeyOnceAndForgetsItAtItsEnd) {
    const auto blob = sealed(kAccount);
    // CredentialSession is given no protector, so the one under test has to be installed before a
    // session opens.
    ScopedCredentialProtector installed(m_protector);
    m_keys.loads = 0;
    {
        CredentialSession session;
        // A failed fetch is not kept: the next call of the session asks again.
        m_keys.load_failure = KeyStoreFailure::Unavailable;
        EXPECT_FALSE(unprotect(blob).has_value());
        m_keys.load_failure.reset();
        {
            CredentialSession nested;
            const auto resealed = sealed(kAccount);
            EXPECT_TRUE(unprotect(resealed).has_value());
        }
        EXPECT_TRUE(unprotect(blob).has_value()) << "the nested end keeps the outer session's key";
        EXPECT_EQ(m_keys.loads, 2);
    }
    // Past the session every call asks the store, and sees what it holds now.
    m_keys.stored.clear();
    // The blob opened a moment ago inside the session, so a key kept past its end would make this
    // succeed.
    EXPECT_FALSE(unprotect(blob).has_value());
    EXPECT_EQ(m_keys.loads, 3);
}

TEST_F(KeyringProtectorTest, ASessionThatCreatesTheKeySealsWithTheStoredOne) {
    ScopedCredentialProtector installed(m_protector);
    CredentialSession session;
    // A blob of our format, so the store is asked: it has no key yet, and the session keeps
    // that empty answer.
    std::vector<std::uint8_t> unknown(60, 0);
    unknown[0] = KeyringProtector::kBlobFormat;
    EXPECT_FALSE(unprotect(unknown).has_value());
    EXPECT_EQ(m_keys.loads, 1);
    // The new key has to replace the empty answer the session kept, or the open below would find
    // no key.
    const auto blob = sealed(kAccount);
    ASSERT_EQ(m_keys.stored.size(), 1u);
    EXPECT_TRUE(unprotect(blob).has_value());
    // Opened with the store's key alone, not with one the session kept beside it.
    KeyringProtector other(m_keys);
    EXPECT_TRUE(other.transform(blob, ProtectionDirection::Unprotect).has_value());
}

// A store that cannot tell more cheaply is asked for its keys: a missing or locked keyring
// is unusable, an unreadable key is left for the call to name; nothing is stored by asking.
TEST_F(KeyringProtectorTest, StatusFollowsWhetherTheKeysCanBeHad) {
    const std::vector<std::pair<std::optional<KeyStoreFailure>, ProtectorStatus>> cases{
        {std::nullopt, ProtectorStatus::Ready},
        {KeyStoreFailure::Unavailable, ProtectorStatus::Locked},
        {KeyStoreFailure::InvalidKey, ProtectorStatus::Ready},
    };
    for (const auto& [failure, status] : cases) {
        m_keys.load_failure = failure;
        EXPECT_EQ(m_protector.status(), status);
    }
    // The first case asks with an empty store and no failure, just where a seal would have created
    // a key.
    EXPECT_EQ(m_keys.stores, 0);
    EXPECT_TRUE(m_keys.stored.empty());
}

// One byte short, one byte long and empty are all refused, so an AccountKey made this way has its
// full length.
TEST(AccountKeyTest, CopiesOnlyWholeKeys) {
    const std::vector<std::uint8_t> exact(kAccountKeyBytes, 7);
    auto key = AccountKey::copy_of(exact);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(std::memcmp(key->data(), exact.data(), kAccountKeyBytes), 0);
    EXPECT_FALSE(AccountKey::copy_of(std::vector<std::uint8_t>(kAccountKeyBytes - 1, 7)));
    EXPECT_FALSE(AccountKey::copy_of(std::vector<std::uint8_t>(kAccountKeyBytes + 1, 7)));
    EXPECT_FALSE(AccountKey::copy_of({}));

    // A move hands over the key's memory and leaves the source null, so the bytes have a single
    // owner. Reading `key` afterwards is intended here.
    AccountKey moved = std::move(*key);
    EXPECT_EQ(key->data(), nullptr);
    EXPECT_NE(moved.data(), nullptr);
}

} // namespace
} // namespace norva::platform
