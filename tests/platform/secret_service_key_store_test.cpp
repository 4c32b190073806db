// Against the real Secret Service: scripts/run-tests.sh runs the suite inside a private D-Bus
// session with an unlocked gnome-keyring. Anywhere else these tests skip, so they never touch
// a user's own keyring.

#include "platform/credential_protection.hpp"
#include "platform/keyring_protector.hpp"
#include "platform/secret_service_key_store.hpp"
#include "support/on_ci.hpp"

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace norva::platform {
namespace {

// The stored contract: items of this schema, one string attribute naming the profile.
const SecretSchema* stored_schema() {
    // The schema holds bare pointers into these two strings. They are static and declared before
    // it so that the pointers stay valid for as long as the schema is used.
    static const std::string name(kAccountKeySchema);
    static const std::string attribute(kAccountKeyAttribute);
    static const SecretSchema schema = [] {
        // Zeroing matters: libsecret reads the attribute list up to the first null name, so the
        // unused slots must be null.
        SecretSchema s{};
        s.name = name.c_str();
        s.attributes[0] = {attribute.c_str(), SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

// The table borrows both strings, as g_hash_table_new sets no functions to copy or free them.
// `profile` must therefore outlive the table, and the caller releases the table with
// g_hash_table_unref.
GHashTable* attributes_of(const std::string& profile) {
    GHashTable* table = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(table, const_cast<char*>(stored_schema()->attributes[0].name),
                        const_cast<char*>(profile.c_str()));
    return table;
}

/// Why the private keyring cannot be used, or nothing when it can.
std::string keyring_unusable() {
    // Asked before any call to the service, so that outside the test session not even a connection
    // to the user's keyring is made.
    const char* session = std::getenv("NORVA_IN_TEST_SESSION");
    if (!session || std::string(session) != "1")
        return "needs the private keyring session of scripts/run-tests.sh";
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (!service) {
        g_clear_error(&error);
        return "no Secret Service is reachable";
    }
    // The lookup can give null without an error when no default collection exists, so the pointer
    // is what decides below, not `error`.
    SecretCollection* collection = secret_collection_for_alias_sync(
        service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    g_clear_error(&error);
    // A locked collection counts as unusable: unlocking it would need a prompt that nobody answers
    // in a test run.
    const bool usable = collection && !secret_collection_get_locked(collection);
    if (collection)
        g_object_unref(collection);
    g_object_unref(service);
    return usable ? "" : "the keyring has no unlocked default collection";
}

class SecretServiceKeyring : public ::testing::Test {
  protected:
    void SetUp() override {
        // Static, so the keyring is examined once per process and each later test reuses the
        // answer.
        static const std::string unusable = keyring_unusable();
        if (!unusable.empty()) {
            // The suite's own session starts a keyring; on CI its absence is a broken setup.
            if (test::on_ci())
                FAIL() << unusable;
            // Both this and FAIL leave SetUp at once, with `m_profile` still empty; TearDown goes
            // by that.
            GTEST_SKIP() << unusable;
        }
        static std::atomic<int> counter{0};
        // Process id and counter keep tests and parallel runs apart: the second test to get here
        // in process 4242 uses "test-4242-2". Item counts start at zero because of this.
        m_profile = "test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a skipped or failed SetUp. An empty profile means
        // the keyring was found unusable, so it is left alone.
        if (m_profile.empty())
            return;
        GHashTable* attributes = attributes_of(m_profile);
        GError* error = nullptr;
        // Removes the items stored under this test's profile, so that nothing piles up in the
        // keyring between tests.
        secret_password_clearv_sync(stored_schema(), attributes, nullptr, &error);
        g_clear_error(&error);
        g_hash_table_unref(attributes);
    }

    // Counts the profile's items by asking libsecret directly, independent of the store under
    // test.
    int stored_items() const {
        GHashTable* attributes = attributes_of(m_profile);
        GError* error = nullptr;
        // SECRET_SEARCH_ALL is needed because a search otherwise stops at one match, and a key
        // stored twice would still count as 1.
        GList* items = secret_password_searchv_sync(stored_schema(), attributes, SECRET_SEARCH_ALL,
                                                    nullptr, &error);
        g_clear_error(&error);
        g_hash_table_unref(attributes);
        // No match and a failed search both give a null list, whose length is 0.
        const int count = static_cast<int>(g_list_length(items));
        // The list and a reference to each item belong to the caller, so both are released here.
        g_list_free_full(items, g_object_unref);
        return count;
    }

    std::string m_profile;
};

std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST_F(SecretServiceKeyring, RoundTripCreatesTheKeyItemOnce) {
    SecretServiceKeyStore keys(m_profile);
    KeyringProtector protector(keys);
    ASSERT_EQ(stored_items(), 0);
    // Opening before any key exists fails and creates none.
    EXPECT_EQ(protector
                  .transform(bytes("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"),
                             ProtectionDirection::Unprotect)
                  .error(),
              kKeyringUnavailableText);
    // Asked of the keyring itself, since the error text alone would not show whether a key had
    // been created on the way.
    EXPECT_EQ(stored_items(), 0);

    // In a raw string the backslash sequence stays six plain characters, so the account is pure
    // ASCII and has to come back unchanged.
    const std::string account = R"(["root","p\u00e4ss"])";
    auto first = protector.transform(bytes(account), ProtectionDirection::Protect);
    ASSERT_TRUE(first.has_value()) << first.error();
    auto second = protector.transform(bytes(account), ProtectionDirection::Protect);
    ASSERT_TRUE(second.has_value()) << second.error();
    // The second seal must find the item written by the first instead of adding another.
    EXPECT_EQ(stored_items(), 1);

    // Another process (a new store object) finds the same key.
    SecretServiceKeyStore again(m_profile);
    KeyringProtector reader(again);
    // Pointers, so that the list refers to the two blobs without copying them.
    for (const auto* blob : {&*first, &*second}) {
        auto opened = reader.transform(blob->bytes(), ProtectionDirection::Unprotect);
        ASSERT_TRUE(opened.has_value()) << opened.error();
        EXPECT_EQ(opened->view(), account);
    }
    // Goes past the protector to the store, which must read back the single item counted above as
    // one valid key.
    auto keys_now = again.load_keys();
    ASSERT_TRUE(keys_now.has_value());
    EXPECT_EQ(keys_now->size(), 1u);
}

TEST_F(SecretServiceKeyring, AnotherProfilesBlobAndGarbleAreRefused) {
    SecretServiceKeyStore keys(m_profile);
    KeyringProtector protector(keys);
    auto own = protector.transform(bytes("secret"), ProtectionDirection::Protect);
    ASSERT_TRUE(own.has_value()) << own.error();

    // A second profile in the same keyring: its key is within reach of the same service, so only
    // the profile attribute keeps the two apart.
    const std::string other_profile = m_profile + "-other";
    SecretServiceKeyStore other_keys(other_profile);
    KeyringProtector other(other_keys);
    auto foreign = other.transform(bytes("secret"), ProtectionDirection::Protect);
    ASSERT_TRUE(foreign.has_value()) << foreign.error();
    {
        GHashTable* attributes = attributes_of(other_profile);
        // TearDown clears `m_profile` alone, so this profile's item is removed here, ahead of the
        // assertions that could leave the test early. The blob already made is all that is still
        // needed.
        secret_password_clearv_sync(stored_schema(), attributes, nullptr, nullptr);
        g_hash_table_unref(attributes);
    }

    std::vector<std::uint8_t> garbled(own->bytes().begin(), own->bytes().end());
    // Flips one bit and keeps the length, so the refusal cannot come from the blob's size.
    garbled.at(garbled.size() / 2) ^= 0x40;
    for (const auto& blob :
         {std::vector<std::uint8_t>(foreign->bytes().begin(), foreign->bytes().end()), garbled}) {
        // The profile's own key exists by now, so both refusals come from the blobs and not from a
        // missing key.
        auto result = protector.transform(blob, ProtectionDirection::Unprotect);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), kKeyringUnavailableText);
    }
}

TEST_F(SecretServiceKeyring, ServiceInstalledForTheEntryPointsHonoursTheSizeLimits) {
    SecretServiceKeyStore keys(m_profile);
    KeyringProtector protector(keys);
    ScopedCredentialProtector scope(protector);

    // The smallest and the largest accepted input; one byte more is tried after the loop.
    for (std::size_t size : {std::size_t{1}, kMaxProtectedCredentialBytes}) {
        SCOPED_TRACE(size);
        auto blob = protect_credentials(std::vector<std::uint8_t>(size, 'a'));
        ASSERT_TRUE(blob.has_value()) << blob.error();
        if (blob->size() <= kMaxProtectedCredentialBytes) {
            auto opened = unprotect_credentials(blob->bytes());
            ASSERT_TRUE(opened.has_value()) << opened.error();
            EXPECT_EQ(opened->size(), size);
        } else {
            // The largest plain input seals into a blob above the limit, which the entry
            // point refuses to open, as it refuses every oversized input.
            EXPECT_EQ(unprotect_credentials(blob->bytes()).error(),
                      "Invalid protected credential size");
        }
    }
    EXPECT_EQ(
        protect_credentials(std::vector<std::uint8_t>(kMaxProtectedCredentialBytes + 1)).error(),
        "Invalid protected credential size");
    // Both sizes were sealed under one key, and the refused call added no item.
    EXPECT_EQ(stored_items(), 1);
}

// Ready before the first key exists (its collection is open) and after, and asking neither
// creates an item nor needs one.
TEST_F(SecretServiceKeyring, ProbeIsReadyWithAnOpenCollectionAndCreatesNothing) {
    SecretServiceKeyStore keys(m_profile);
    KeyringProtector protector(keys);
    // Asked of the store and then through the protector, which has to pass the store's answer on.
    EXPECT_EQ(keys.probe(), ProtectorStatus::Ready);
    EXPECT_EQ(protector.status(), ProtectorStatus::Ready);
    EXPECT_EQ(stored_items(), 0);
    ASSERT_TRUE(protector.transform(bytes("secret"), ProtectionDirection::Protect));
    // Asked again now that an item exists, because the answer must not depend on whether there is
    // a key yet.
    EXPECT_EQ(keys.probe(), ProtectorStatus::Ready);
    EXPECT_EQ(stored_items(), 1);
}

TEST(SecretServiceKeyringDeathTest, NoReachableServiceIsSaidUpFront) {
    // This style runs the test binary anew for the child, so no bus connection opened by earlier
    // tests is carried over and the address set below takes effect.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The environment changes in the child alone. Its exit status carries the verdict back, and
    // `_Exit` ends it without running exit handlers.
    EXPECT_EXIT(
        {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/norva-test-bus", 1);
            SecretServiceKeyStore keys("unreachable");
            KeyringProtector protector(keys);
            ScopedCredentialProtector scope(protector);
            const bool said = keys.probe() == ProtectorStatus::NoService &&
                              protector_status() == ProtectorStatus::NoService;
            std::_Exit(said ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// In a process of its own (re-executed), so the bus it cannot reach is the only one it knows.
TEST(SecretServiceKeyringDeathTest, NoReachableServiceMeansUnavailable) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Sealing is tried because it would have to create a key. With no service to hold one it must
    // fail with the text for an unavailable keyring and give no blob.
    EXPECT_EXIT(
        {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/norva-test-bus", 1);
            SecretServiceKeyStore keys("unreachable");
            KeyringProtector protector(keys);
            auto sealed = protector.transform(bytes("secret"), ProtectionDirection::Protect);
            const bool refused = !sealed && sealed.error() == kKeyringUnavailableText;
            std::_Exit(refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace norva::platform
