#include "platform/secret_service_key_store.hpp"

#include "platform/secret_bytes.hpp"

#include <libsecret/secret.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace norva::platform {

namespace {

const SecretSchema* key_schema() {
    static const std::string name(kAccountKeySchema);
    static const std::string attribute(kAccountKeyAttribute);
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = name.c_str();
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {attribute.c_str(), SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct TableUnref {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
struct ValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
struct ListFree {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};

template <typename T> using GObjectPtr = std::unique_ptr<T, ObjectUnref>;

/// Drops the error: its text may name the keyring's state, and nothing here is logged.
class ErrorSlot {
  public:
    ~ErrorSlot() { g_clear_error(&m_error); }
    GError** out() { return &m_error; }

  private:
    GError* m_error = nullptr;
};

std::unique_ptr<GHashTable, TableUnref> key_attributes(const std::string& profile) {
    GHashTable* table = g_hash_table_new(g_str_hash, g_str_equal);
    // The table borrows both strings, which outlive it.
    g_hash_table_insert(table, const_cast<char*>(key_schema()->attributes[0].name),
                        const_cast<char*>(profile.c_str()));
    return std::unique_ptr<GHashTable, TableUnref>(table);
}

/// The shared connection to the Secret Service with an encrypted session for secrets.
SecretService* secret_service() {
    ErrorSlot error;
    // libsecret hands out one shared instance; this reference is dropped again by the caller.
    return secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, error.out());
}

std::string object_path(SecretItem* item) {
    const char* path = g_dbus_proxy_get_object_path(G_DBUS_PROXY(item));
    return path ? path : "";
}

} // namespace

SecretServiceKeyStore::SecretServiceKeyStore(std::string profile) : m_profile(std::move(profile)) {}

std::expected<std::vector<AccountKey>, KeyStoreFailure> SecretServiceKeyStore::load_keys() {
    GObjectPtr<SecretService> service(secret_service());
    if (!service)
        return std::unexpected(KeyStoreFailure::Unavailable);
    auto attributes = key_attributes(m_profile);
    ErrorSlot error;
    // No SECRET_SEARCH_UNLOCK: a locked item is reported, never unlocked with a prompt.
    std::unique_ptr<GList, ListFree> found(secret_service_search_sync(
        service.get(), key_schema(), attributes.get(),
        static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS), nullptr,
        error.out()));
    if (*error.out())
        return std::unexpected(KeyStoreFailure::Unavailable);

    std::vector<std::pair<std::string, SecretItem*>> items;
    for (GList* node = found.get(); node; node = node->next) {
        auto* item = static_cast<SecretItem*>(node->data);
        items.emplace_back(object_path(item), item);
    }
    // Every process sees the items in the same order, so all of them seal with the same key.
    std::ranges::sort(items, {}, &std::pair<std::string, SecretItem*>::first);

    std::vector<AccountKey> keys;
    bool locked = false;
    bool invalid = false;
    for (const auto& [path, item] : items) {
        std::unique_ptr<SecretValue, ValueUnref> value(
            secret_item_get_locked(item) ? nullptr : secret_item_get_secret(item));
        if (!value) {
            locked = true;
            continue;
        }
        gsize length = 0;
        const gchar* secret = secret_value_get(value.get(), &length);
        auto* bytes = reinterpret_cast<std::uint8_t*>(const_cast<gchar*>(secret));
        auto key = AccountKey::copy_of(std::span<const std::uint8_t>(bytes, length));
        // The item's copy of the key is wiped too; the item itself is released below.
        if (bytes)
            wipe(std::span<std::uint8_t>(bytes, length));
        if (key)
            keys.push_back(std::move(*key));
        else
            invalid = true;
    }
    // With a key that cannot be read right now, a new one must not be made beside it: blobs
    // sealed with the old one would stay closed for good.
    if (keys.empty() && locked)
        return std::unexpected(KeyStoreFailure::Unavailable);
    if (keys.empty() && invalid)
        return std::unexpected(KeyStoreFailure::InvalidKey);
    return keys;
}

ProtectorStatus SecretServiceKeyStore::probe() {
    GObjectPtr<SecretService> service(secret_service());
    if (!service)
        return ProtectorStatus::NoService;
    auto attributes = key_attributes(m_profile);
    ErrorSlot error;
    std::unique_ptr<GList, ListFree> found(secret_service_search_sync(
        service.get(), key_schema(), attributes.get(), SECRET_SEARCH_ALL, nullptr, error.out()));
    if (*error.out())
        return ProtectorStatus::Locked;
    if (found) {
        for (GList* node = found.get(); node; node = node->next)
            if (!secret_item_get_locked(static_cast<SecretItem*>(node->data)))
                return ProtectorStatus::Ready;
        return ProtectorStatus::Locked;
    }
    GObjectPtr<SecretCollection> collection(secret_collection_for_alias_sync(
        service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, error.out()));
    return collection && !secret_collection_get_locked(collection.get()) ? ProtectorStatus::Ready
                                                                         : ProtectorStatus::Locked;
}

std::expected<void, KeyStoreFailure> SecretServiceKeyStore::store_key(const AccountKey& key) {
    GObjectPtr<SecretService> service(secret_service());
    if (!service)
        return std::unexpected(KeyStoreFailure::Unavailable);
    ErrorSlot error;
    GObjectPtr<SecretCollection> collection(secret_collection_for_alias_sync(
        service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, error.out()));
    // No default collection would mean a prompt to create one, a locked one a prompt to
    // unlock it: neither is asked for.
    if (!collection || secret_collection_get_locked(collection.get()))
        return std::unexpected(KeyStoreFailure::Unavailable);

    // libsecret copies the key into its own non-pageable memory.
    std::unique_ptr<SecretValue, ValueUnref> value(secret_value_new(
        reinterpret_cast<const gchar*>(key.data()), kAccountKeyBytes, "application/octet-stream"));
    auto attributes = key_attributes(m_profile);
    const std::string label(kAccountKeyLabel);
    GObjectPtr<SecretItem> item(
        secret_item_create_sync(collection.get(), key_schema(), attributes.get(), label.c_str(),
                                value.get(), SECRET_ITEM_CREATE_NONE, nullptr, error.out()));
    if (!item)
        return std::unexpected(KeyStoreFailure::Unavailable);
    return {};
}

} // namespace norva::platform
