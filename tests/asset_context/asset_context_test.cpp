/*
 * Pins down how a responsibility record is checked, normalised, stored and read back. The
 * validation tests change one field or two of an acceptable record and compare the refusal text,
 * so the order and limits of the checks show in which message comes out. The store tests run on a
 * database in memory: a record is saved inside a transaction and read back singly or through the
 * list. Effects outside the asset_context row, in resource_history and operational_inventory, are
 * read with direct SQL.
 */
#include "asset_context/asset_context.hpp"

#include "base/json_records.hpp"
#include "db/store.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norva {
namespace {

// Owner, backup contact, environment and source share this wording, so a case shows that a text
// was refused but not which one.
constexpr const char* kSingleLine =
    "Contact, environment and source must be single-line text of at most 512 characters";
constexpr const char* kState = "Select a documentation availability";
constexpr const char* kCheckedBy = "Checked by must be single-line text of at most 160 characters";
constexpr const char* kScheme = "Documentation must begin with https:// or http://";
constexpr const char* kUrl = "Use a documentation URL without embedded credentials or spaces";
constexpr const char* kAccepted = "";

/// The refusal text of a failed check, "" when it passed.
template <typename T> std::string refusal(const std::expected<T, AppError>& result) {
    if (result)
        return kAccepted;
    const AppError& error = result.error();
    // Another kind of error gets a prefix, so it cannot pass for an expected refusal even if its
    // message reads the same.
    if (!error.is<errors::InvalidImport>())
        return "(other error) " + error_message(error);
    return error.as<errors::InvalidImport>().text;
}

// The starting record is acceptable as it stands. The cases about a leftover checker rely on
// checked being false by default, and the link cases rely on state 3, in which the link is
// examined and kept.
ResponsibilityRecord filled_record() {
    ResponsibilityRecord r;
    r.owner = "Ana Ops";
    r.backup_contact = "Ben";
    r.environment = "Production";
    r.documentation = "https://wiki.example.com/web";
    r.documentation_state = 3;
    r.source = "ticket 42";
    return r;
}

TEST(AssetContextValidation, ChecksEachFieldInTurn) {
    struct Case {
        const char* name;
        void (*change)(ResponsibilityRecord&);
        const char* message;
    };
    // Owner is trimmed before it is counted: two blanks, 512 letters, a tab and a blank make 516
    // characters, yet the record passes. Control characters inside a text are refused whatever
    // their length in bytes: tab and DEL take one, the C1 control U+009F takes the two bytes C2
    // 9F.
    const std::vector<Case> cases = {
        {"filled record", [](ResponsibilityRecord&) {}, kAccepted},
        {"owner of 512", [](ResponsibilityRecord& r) { r.owner = std::string(512, 'o'); },
         kAccepted},
        {"owner of 513", [](ResponsibilityRecord& r) { r.owner = std::string(513, 'o'); },
         kSingleLine},
        {"owner of 512 inside blanks",
         [](ResponsibilityRecord& r) { r.owner = "  " + std::string(512, 'o') + "\t "; },
         kAccepted},
        {"512 two-byte characters",
         [](ResponsibilityRecord& r) {
             // 512 characters of two bytes are 1024 bytes, so a limit counted in bytes would
             // refuse this record.
             r.owner.clear();
             for (int i = 0; i < 512; ++i)
                 r.owner += "\xC3\xB8";
         },
         kAccepted},
        {"line break in owner", [](ResponsibilityRecord& r) { r.owner = "Ana\nOps"; }, kSingleLine},
        {"tab in backup", [](ResponsibilityRecord& r) { r.backup_contact = "a\tb"; }, kSingleLine},
        {"DEL in environment", [](ResponsibilityRecord& r) { r.environment = "pr\x7Fod"; },
         kSingleLine},
        {"C1 control in source", [](ResponsibilityRecord& r) { r.source = "x\xC2\x9Fy"; },
         kSingleLine},
        {"state 4", [](ResponsibilityRecord& r) { r.documentation_state = 4; }, kState},
        {"state -1", [](ResponsibilityRecord& r) { r.documentation_state = -1; }, kState},
        {"contact failure comes before the state",
         [](ResponsibilityRecord& r) {
             // Source and state are both wrong, so the expected message fixes the order: the
             // single-line texts are judged before the state.
             r.source = "a\nb";
             r.documentation_state = 9;
         },
         kSingleLine},
        {"state 3 with ftp link",
         [](ResponsibilityRecord& r) { r.documentation = "ftp://files.example.com"; }, kScheme},
        {"state 3 with empty link", [](ResponsibilityRecord& r) { r.documentation = "   "; },
         kScheme},
        {"state 3 with credentials in host",
         [](ResponsibilityRecord& r) { r.documentation = "https://me:pw@wiki.example.com/"; },
         kUrl},
        {"state 3 with @ in the path",
         [](ResponsibilityRecord& r) { r.documentation = "https://wiki.example.com/@team"; },
         kAccepted},
        {"state 2 ignores a bad link",
         [](ResponsibilityRecord& r) {
             r.documentation_state = 2;
             r.documentation = "not a link";
         },
         kAccepted},
        {"checker of 160",
         [](ResponsibilityRecord& r) {
             r.checked = true;
             r.checked_by = std::string(160, 'c');
         },
         kAccepted},
        {"checker of 161",
         [](ResponsibilityRecord& r) {
             r.checked = true;
             r.checked_by = std::string(161, 'c');
         },
         kCheckedBy},
        {"checker counted before trimming",
         [](ResponsibilityRecord& r) {
             // 160 letters and a blank make 161 characters, refused although trimming would bring
             // them back to 160. The owner, in contrast, is trimmed first.
             r.checked = true;
             r.checked_by = std::string(160, 'c') + " ";
         },
         kCheckedBy},
        {"line break in checker",
         [](ResponsibilityRecord& r) {
             // The break stands at the end, where trimming would remove it, so the raw name has to
             // be searched.
             r.checked = true;
             r.checked_by = "Ana\r\n";
         },
         kCheckedBy},
        // Without the check the name is not stored, so a leftover cannot block the save.
        {"unchecked leftover checker of 161",
         [](ResponsibilityRecord& r) { r.checked_by = std::string(161, 'c'); }, kAccepted},
        {"unchecked leftover checker with a line break",
         [](ResponsibilityRecord& r) { r.checked_by = "Ana\nOps"; }, kAccepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResponsibilityRecord record = filled_record();
        c.change(record);
        EXPECT_EQ(refusal(validate_asset_context(record)), c.message);
    }
}

TEST(AssetContextValidation, NormalisesTextsAndDropsUnusedLinks) {
    ResponsibilityRecord record = filled_record();
    record.owner = "  Ana Ops ";
    // U+3000 and U+00A0 count as blanks, so trimming has to know more than ASCII whitespace.
    record.source = "\u3000colleague\u00A0";
    // The link is trimmed before its own check, since validate_documentation_url refuses a leading
    // blank when given one directly.
    record.documentation = " https://wiki.example.com/web ";
    auto context = validate_asset_context(record);
    ASSERT_TRUE(context);
    EXPECT_EQ(*context, (AssetContext{"Ana Ops", "Ben", "Production",
                                      "https://wiki.example.com/web", 3, "colleague"}));

    // The record still holds a valid link, so its absence from the result can only come from the
    // state. Dropping it is not an error.
    for (const std::int32_t state : {0, 1, 2}) {
        SCOPED_TRACE(state);
        record.documentation_state = state;
        auto without_link = validate_asset_context(record);
        ASSERT_TRUE(without_link);
        EXPECT_EQ(without_link->documentation, "");
        EXPECT_EQ(without_link->documentation_state, state);
    }
}

TEST(DocumentationUrl, AcceptsOnlyPlainHttpLinks) {
    struct Case {
        std::string url;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"https://wiki.example.com", kAccepted},
        {"http://wiki.example.com/a?b=c#d", kAccepted},
        {"https://wiki.example.com?q=a@b", kAccepted},
        {"https://wiki.example.com#a@b", kAccepted},
        {"HTTPS://wiki.example.com", kScheme},
        {"Https://wiki.example.com", kScheme},
        {" https://wiki.example.com", kScheme},
        {"ftp://wiki.example.com", kScheme},
        {"https:/wiki.example.com", kScheme},
        {"", kScheme},
        {"https://", kUrl},
        {"https:///path", kUrl},
        {"https://?q", kUrl},
        {"https://user@wiki.example.com", kUrl},
        {"https://wiki.example.com/a b", kUrl},
        {"https://wiki.example.com/a\u00A0b", kUrl},
        {"https://wiki.example.com/a\u2028b", kUrl},
        {"https://wiki.example.com/a\tb", kUrl},
        {"https://wiki.example.com/a\xC2\x85"
         "b",
         kUrl},
        {"https://wiki.example.com/a\\b", kUrl},
        {"https://wiki.example.com/" + std::string(2048 - 25, 'a'), kAccepted},
        {"https://wiki.example.com/" + std::string(2048 - 24, 'a'), kUrl},
        // Bytes, not characters: 1012 two-byte characters exceed 2048 bytes.
        {"https://wiki.example.com/" +
             [] {
                 // 25 bytes of prefix and 1012 * 2 make 2049, one over the limit, although the
                 // text has only 1037 characters.
                 std::string s;
                 for (int i = 0; i < 1012; ++i)
                     s += "\xC3\xA9";
                 return s;
             }(),
         kUrl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.substr(0, 60));
        EXPECT_EQ(refusal(validate_documentation_url(c.url)), c.message);
    }
}

TEST(AssetContextText, ContactsLineAndSearchText) {
    struct Case {
        AssetContext context;
        const char* contacts;
    };
    // A missing owner is spelled out as not recorded, whereas a missing backup or environment
    // vanishes together with its separator.
    const std::vector<Case> cases = {
        {{}, "Contact: Not recorded"},
        {{"Ana", "", "", "", 0, ""}, "Contact: Ana"},
        {{"", "Ben", "", "", 0, ""}, "Contact: Not recorded | Backup: Ben"},
        {{"Ana", "", "Staging", "", 0, ""}, "Contact: Ana | Staging"},
        {{"Ana", "Ben", "Staging", "", 0, ""}, "Contact: Ana | Backup: Ben | Staging"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contacts);
        EXPECT_EQ(format_context_contacts(c.context), c.contacts);
    }

    // The search text is the contacts line, the source and the link, joined by single spaces and
    // lowercased, letters outside ASCII included.
    const AssetContext context{"ÅSA Öberg", "",         "PROD", "https://Wiki.Example.com/X",
                               3,           "Ticket ÄB"};
    EXPECT_EQ(build_context_search_text(context),
              "contact: åsa öberg | prod ticket äb https://wiki.example.com/x");
    // With source and link empty both joining spaces remain, hence the two blanks at the end.
    EXPECT_EQ(build_context_search_text(AssetContext{}), "contact: not recorded  ");
}

// GoogleTest builds a new fixture object for every test, so each one has its own store in memory
// and no rows or ids carry over.
class AssetContextStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto store = open_memory_store();
        // A fatal failure in SetUp makes GoogleTest skip the test body, which keeps store() and
        // db() from dereferencing an empty optional.
        ASSERT_TRUE(store) << error_message(store.error());
        m_store.emplace(std::move(*store));
    }

    Store& store() { return *m_store; }
    sql::Db& db() { return m_store->db(); }

    std::int64_t add_server() {
        EXPECT_TRUE(db().run("INSERT INTO server_records (name, purpose, ip_address, ports, tags) "
                             "VALUES ('db01', 'database', '10.0.0.9', '5432', '')"));
        return db().last_insert_rowid();
    }

    // The check date is a fixed day in the past, so a test can tell whether it was left alone,
    // replaced by today or cleared.
    std::int64_t add_service() {
        Details details;
        details.name = "Billing";
        EXPECT_TRUE(db().run("INSERT INTO operational_inventory (kind, data, verified_at) "
                             "VALUES (0, ?1, '2020-01-01')",
                             serialize_details(details)));
        return db().last_insert_rowid();
    }

    // Commits only after the save succeeded; a refusal or read error is handed back for the test
    // to inspect.
    Status save(std::string_view type, std::int64_t id, const ResponsibilityRecord& record) {
        auto tx = sql::Transaction::begin(db());
        if (!tx)
            return fail(tx.error());
        NORVA_CHECK(save_asset_context(db(), type, id, record));
        return tx->commit();
    }

    AssetContextRecord load(std::string_view type, std::int64_t id) {
        auto record = load_asset_context(store(), type, id);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failure is recorded
        // and an empty record returned.
        EXPECT_TRUE(record) << error_message(record.error());
        return record.value_or(AssetContextRecord{});
    }

    // Oldest first, so that back() is the latest entry. The LIKE filter leaves out history about
    // other events of the asset.
    std::vector<std::string> context_history(std::string_view type, std::int64_t id) {
        std::vector<std::string> summaries;
        auto stmt = db().prepare("SELECT summary FROM resource_history WHERE resource_type = ?1 "
                                 "AND resource_id = ?2 AND summary LIKE 'Maintenance context%' "
                                 "ORDER BY id");
        EXPECT_TRUE(stmt);
        stmt->bind_all(type, id);
        while (stmt->step().value_or(false))
            summaries.push_back(stmt->text(0));
        return summaries;
    }

    // Returns nothing for NULL, which is how a withdrawn check appears; the row itself must exist.
    std::optional<std::string> inventory_verified_at(std::int64_t id) {
        auto stmt = db().prepare("SELECT verified_at FROM operational_inventory WHERE id = ?1");
        EXPECT_TRUE(stmt);
        stmt->bind_all(id);
        EXPECT_TRUE(stmt->step().value_or(false));
        return stmt->optional_text(0);
    }

    // Counts the modifier, such as -10 days, from now and not from the old stamp. The ASSERT
    // leaves only this helper, not the calling test.
    void set_verified_at(std::string_view type, std::int64_t id, const char* modifier) {
        ASSERT_TRUE(db().run("UPDATE asset_context SET verified_at = datetime('now', ?3) "
                             "WHERE resource_type = ?1 AND resource_id = ?2",
                             type, id, modifier));
    }

  private:
    std::optional<Store> m_store;
};

TEST_F(AssetContextStoreTest, MissingRowReadsEmptyAndNotDue) {
    const std::int64_t server = add_server();
    // A missing row is no error and loads as a default record. Only the list shows the difference,
    // having no entry for the key.
    EXPECT_EQ(load("server", server), AssetContextRecord{});
    auto all = list_asset_contexts(store());
    ASSERT_TRUE(all);
    EXPECT_FALSE(all->contains(AssetContextKey{"server", server}));
}

TEST_F(AssetContextStoreTest, ReviewFallsDueAfterNinetyDays) {
    // SQLite computes the shifted time itself, so the stamps have its own format and UTC clock.
    // The function chosen decides between a date-time and a bare date.
    const auto now_shifted = [this](const char* function, const char* modifier) {
        const std::string sql = std::string("SELECT ") + function + "('now', ?1)";
        return std::optional<std::string>(db().query_text(sql, modifier).value_or(""));
    };
    struct Case {
        const char* name;
        std::optional<std::string> verified_at;
        bool due;
    };
    // 90 days are 129600 minutes, so 129601 lies one minute past the limit. A missing stamp and
    // one that cannot be read as a time both count as due, so bad data leads to a review.
    const std::vector<Case> cases = {
        {"checked 89 days ago", now_shifted("datetime", "-89 days"), false},
        {"checked 91 days ago", now_shifted("datetime", "-91 days"), true},
        {"checked 90 days and a minute ago", now_shifted("datetime", "-129601 minutes"), true},
        {"carried over as a date 30 days ago", now_shifted("date", "-30 days"), false},
        {"never checked", std::nullopt, true},
        {"unreadable stamp", "last spring", true},
    };
    std::int64_t id = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        // Only key and stamp are given; the other columns keep their defaults, which load() must
        // be able to read.
        ASSERT_TRUE(db().run("INSERT INTO asset_context (resource_type, resource_id, verified_at) "
                             "VALUES ('business', ?1, ?2)",
                             id, c.verified_at));
        EXPECT_EQ(load("business", id).review_due, c.due);
        auto all = list_asset_contexts(store());
        ASSERT_TRUE(all);
        ASSERT_TRUE(all->contains(AssetContextKey{"business", id}));
        EXPECT_EQ(all->at(AssetContextKey{"business", id}).review_due, c.due);
    }
}

TEST_F(AssetContextStoreTest, CheckedSaveStampsTimeNameAndInventoryDate) {
    const std::int64_t service = add_service();
    ResponsibilityRecord record = filled_record();
    record.checked = true;
    record.checked_by = "  Ana  ";
    ASSERT_TRUE(save("service", service, record));

    const AssetContextRecord stored = load("service", service);
    EXPECT_EQ(stored.context, *validate_asset_context(record));
    EXPECT_EQ(stored.verified_by, "Ana");
    ASSERT_TRUE(stored.verified_at);
    // Stamped as a UTC date-time of this moment (allowing a slow second to pass).
    EXPECT_TRUE(db().query_bool("SELECT datetime(?1) = ?1 AND abs(strftime('%s', 'now') - "
                                "strftime('%s', ?1)) <= 2",
                                *stored.verified_at)
                    .value_or(false))
        << *stored.verified_at;
    EXPECT_FALSE(stored.review_due);
    EXPECT_EQ(inventory_verified_at(service), db().query_text("SELECT date('now')").value_or(""));

    // Checking again without a change still counts as a check.
    ASSERT_TRUE(save("service", service, record));
    EXPECT_EQ(
        context_history("service", service),
        (std::vector<std::string>{"Maintenance context checked", "Maintenance context checked"}));
}

TEST_F(AssetContextStoreTest, UnchangedUncheckedSaveKeepsTheCheck) {
    const std::int64_t server = add_server();
    ResponsibilityRecord record = filled_record();
    record.checked = true;
    record.checked_by = "Ana";
    ASSERT_TRUE(save("server", server, record));
    // Both saves may fall into the same second, where a fresh stamp would equal the old one. Ten
    // days back, a restamp shows in the comparison.
    set_verified_at("server", server, "-10 days");
    const AssetContextRecord before = load("server", server);

    record.checked = false;
    record.checked_by = "someone else";
    record.owner = " Ana Ops "; // trims to the stored text: no change
    ASSERT_TRUE(save("server", server, record));
    EXPECT_EQ(load("server", server), before);
    EXPECT_EQ(context_history("server", server).size(), 1u);
}

TEST_F(AssetContextStoreTest, ChangeWithoutCheckWithdrawsIt) {
    const std::int64_t service = add_service();
    ResponsibilityRecord record = filled_record();
    record.checked = true;
    record.checked_by = "Ana";
    ASSERT_TRUE(save("service", service, record));

    record.checked = false;
    record.documentation_state = 1; // the link goes away
    ASSERT_TRUE(save("service", service, record));

    const AssetContextRecord stored = load("service", service);
    EXPECT_EQ(stored.context.documentation, "");
    EXPECT_EQ(stored.context.documentation_state, 1);
    // The check applied to the old data, so a change without a new check clears name and stamp,
    // which makes the review due, and clears the inventory's date with them.
    EXPECT_EQ(stored.verified_by, "");
    EXPECT_FALSE(stored.verified_at);
    EXPECT_TRUE(stored.review_due);
    EXPECT_FALSE(inventory_verified_at(service));
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(context_history("service", service).empty());
    EXPECT_EQ(context_history("service", service).back(),
              "Maintenance context updated; check required");
}

TEST_F(AssetContextStoreTest, FirstUncheckedSaveOfAnEmptyContextWritesNoHistory) {
    const std::int64_t service = add_service();
    // No row exists yet, and a missing row reads as an empty context, so saving an empty one
    // changes nothing.
    ASSERT_TRUE(save("service", service, ResponsibilityRecord{}));
    EXPECT_TRUE(context_history("service", service).empty());
    // The inventory's own check date is left alone when nothing changed.
    EXPECT_EQ(inventory_verified_at(service), "2020-01-01");
}

TEST_F(AssetContextStoreTest, NoRecordOrRefusedRecordWritesNothing) {
    const std::int64_t server = add_server();
    ASSERT_TRUE(save_asset_context(db(), "server", server, std::nullopt));
    ResponsibilityRecord refused = filled_record();
    // A check causes a write even without other changes, so the refusal must come before anything
    // is stored.
    refused.checked = true;
    refused.owner = "two\nlines";
    EXPECT_EQ(refusal(save("server", server, refused)), kSingleLine);

    // A failed query gives -1, which cannot be mistaken for zero rows.
    EXPECT_EQ(db().query_int("SELECT count(*) FROM asset_context WHERE resource_type = 'server' "
                             "AND resource_id = ?1",
                             server)
                  .value_or(-1),
              0);
    EXPECT_TRUE(context_history("server", server).empty());
}

TEST_F(AssetContextStoreTest, UnreadableStoredDataIsAJsonFailure) {
    const std::int64_t server = add_server();
    // This is well-formed JSON with an unknown key. The reader refuses it; ignoring the key would
    // lose its value at the next save.
    ASSERT_TRUE(db().run("INSERT INTO asset_context (resource_type, resource_id, data) "
                         "VALUES ('server', ?1, '{\"owner\":\"a\",\"colour\":\"red\"}')",
                         server));
    auto loaded = load_asset_context(store(), "server", server);
    ASSERT_FALSE(loaded);
    EXPECT_TRUE(loaded.error().is<errors::Json>());
    // A single unreadable row fails the whole list, not just its own entry.
    auto listed = list_asset_contexts(store());
    ASSERT_FALSE(listed);
    EXPECT_TRUE(listed.error().is<errors::Json>());

    // The new record is valid, so the error comes from reading the stored row. That has to happen
    // before the write, or the unreadable text would be overwritten.
    const Status saved = save("server", server, filled_record());
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().is<errors::Json>());
    EXPECT_EQ(db().query_text("SELECT data FROM asset_context WHERE resource_id = ?1", server)
                  .value_or(""),
              "{\"owner\":\"a\",\"colour\":\"red\"}");
}

TEST_F(AssetContextStoreTest, ListKeysEveryRowByTypeAndId) {
    // The two ids come from different tables and may be the same number, so the type in the key
    // has to keep the entries apart.
    const std::int64_t server = add_server();
    const std::int64_t service = add_service();
    ResponsibilityRecord record = filled_record();
    ASSERT_TRUE(save("server", server, record));
    record.owner = "Service owner";
    ASSERT_TRUE(save("service", service, record));

    auto all = list_asset_contexts(store());
    ASSERT_TRUE(all);
    ASSERT_TRUE(all->contains(AssetContextKey{"server", server}));
    ASSERT_TRUE(all->contains(AssetContextKey{"service", service}));
    EXPECT_EQ(all->at(AssetContextKey{"server", server}).context.owner, "Ana Ops");
    EXPECT_EQ(all->at(AssetContextKey{"service", service}).context.owner, "Service owner");
    EXPECT_EQ(all->at(AssetContextKey{"service", service}), load("service", service));
}

} // namespace
} // namespace norva
