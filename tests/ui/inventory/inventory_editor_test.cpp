/*
 * These tests drive the real inventory controller through the shell, setting form fields and
 * invoking save, unlock and relation callbacks as the window does. They then compare three things:
 * the status line, what the form still holds, and what reached the store. The base fixture
 * supplies a store in a temporary folder, a fake keyring and a fake platform. Derived fixtures
 * start from an entry with a saved account or from three services with one open. Time passes only
 * when a test advances the fake timers, so the 30-second limit can be checked to the millisecond.
 */
#include "db/store.hpp"
#include "inventory/inventory.hpp"
#include "inventory/service_relations.hpp"
#include "record_shown.hpp"
#include "support/fake_credential_protector.hpp"
#include "support/fake_platform.hpp"
#include "support/temp_dir.hpp"
#include "ui/app/shell.hpp"
#include "ui/common/workspace.hpp"
#include "ui/inventory/inventory_controller.hpp"
#include "ui/inventory/inventory_editor.hpp"
#include "ui/inventory/inventory_models.hpp"
#include "ui/window/app_window_state.hpp"

#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace norva::test {
namespace {

using namespace std::chrono_literals;

// Outcomes are compared word for word with the status line, so a changed wording in the editor has
// to be changed here as well.
const QString kSaved = QStringLiteral("Inventory saved");
const QString kBothFields = QStringLiteral("Enter both username and password to replace the "
                                           "saved account");
const QString kTooLong = QStringLiteral("Username or password is too long");
const QString kRelocked =
    QStringLiteral("Credentials locked again: the account fields were cleared");

/// The real shell over a store on disk, with the fake keyring: the record editor's callbacks
/// run as the window invokes them.
class RecordEditorShell : public testing::Test {
  protected:
    // Inserts the row by plain SQL, past the inventory code. The failure check is an EXPECT
    // because ASSERT macros cannot be used in a function that returns a value.
    std::int64_t add_server(const std::string& name, const std::string& ip) {
        EXPECT_TRUE(db().run("INSERT INTO server_records (name, purpose, ip_address, ports) "
                             "VALUES (?1, 'web', ?2, '22')",
                             name, ip));
        return db().last_insert_rowid();
    }

    /// A service or domain saved straight through the store.
    std::int64_t add_entry(const std::string& name, std::int32_t kind = 0) {
        Details details;
        details.name = name;
        // The entry is created without an account. Tests that need one add it afterwards with
        // store_account, which works for services only.
        const Result<std::int64_t> id = save_inventory_record(workspace.store(), 0, kind, details,
                                                              {}, KeepCredentials{}, std::nullopt);
        EXPECT_TRUE(id.has_value());
        // A failed save is already recorded as a test failure above; the 0 merely lets the helper
        // return something.
        return id.value_or(0);
    }

    /// Open an entry in the record panel, as the page does.
    void open(std::int64_t id) {
        // The ASSERT below leaves only this helper, not the calling test, so after a failed
        // opening the caller runs on with the earlier record in the form.
        const Status opened = shell.inventory().open_entry(id);
        ASSERT_TRUE(opened.has_value()) << error_structured(opened.error());
    }

    // Kind 0 is a service and kind 1 a domain. The name is set after the blank record is shown, so
    // that it lands in the new form.
    void new_record(int kind, const QString& name) {
        ui::show_blank_record(inventory, kind);
        inventory.set_record_name(name);
    }

    static ui::ResponsibilityRecord responsibility(const QString& owner, const QString& reviewer,
                                                   bool checked) {
        ui::ResponsibilityRecord record;
        record.owner = owner;
        record.reviewer = reviewer;
        record.mark_checked = checked;
        return record;
    }

    // Replaces both texts but leaves the boxes for removing and showing the account as they are;
    // tests set those separately.
    void type_account(const QString& user, const QString& secret) {
        inventory.set_account_user_name(user);
        inventory.set_account_secret(secret);
    }

    void save() { inventory.save_inventory_entry(); }

    // Reads the list afresh from the store, so the answer reflects what was saved and not what the
    // form shows. It is empty when no listed entry has the id.
    std::optional<InventoryEntry> stored(std::int64_t id) {
        auto entries = list_inventory(workspace.store());
        for (InventoryEntry& entry : entries.value())
            if (entry.id == id)
                return entry;
        return std::nullopt;
    }

    // An entry without an account loads successfully with an empty user name, so callers can
    // compare with "" to prove that nothing is stored.
    AccessAccount stored_account(std::int64_t id) {
        Result<AccessAccount> account = load_credentials(workspace.store(), id);
        EXPECT_TRUE(account.has_value());
        return account ? std::move(*account) : AccessAccount{};
    }

    // Saves through the editor and not straight into the store, so the account takes the same path
    // as a user's. The status is asserted because the tests built on this mean nothing without a
    // stored account.
    void store_account(std::int64_t id, const QString& user, const QString& secret) {
        open(id);
        type_account(user, secret);
        save();
        ASSERT_EQ(window.status_text(), kSaved);
    }

    // A failed query yields -1, which no count can equal, so a broken statement fails the
    // comparison instead of passing as zero.
    std::int64_t count(const std::string& sql) { return db().query_int(sql).value_or(-1); }

    sql::Db& db() { return workspace.store().db(); }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The fake keyring is in place before the store opens, the folder outlives the
    // workspace whose files it holds, and the shell comes after the window, workspace and platform
    // it is given.
    FakeCredentialScope keyring;
    TempDir folder;
    ui::Workspace workspace{open_store_in(folder.path()).value()};
    ui::AppWindowState window{nullptr};
    FakePlatform platform;
    ui::Shell shell{window, workspace, platform.services()};
    ui::InventoryController& inventory = shell.inventory();
};

TEST_F(RecordEditorShell, SavesANewServiceWithItsHostsAccountAndResponsibility) {
    const std::int64_t web = add_server("web-01", "10.0.0.1");
    add_server("web-02", "10.0.0.2");
    const std::int64_t db_server = add_server("db-01", "10.0.0.3");
    new_record(0, QStringLiteral("Orders DB"));
    // The unselected server sits between two selected ones, so saving every choice or only the
    // first would show. Its id is web + 1 because it was inserted right after web-01: with ids 1,
    // 2 and 3, the entry must store 1 and 3.
    inventory.set_inventory_host_choices({{.label = "web-01", .id = web, .selected = true},
                                          {.label = "web-02", .id = web + 1, .selected = false},
                                          {.label = "db-01", .id = db_server, .selected = true}});
    inventory.set_inventory_responsibility(responsibility(QStringLiteral("Ana"), {}, false));
    // The secret holds a quote and ends in a backslash, characters that break text pasted
    // unescaped into JSON or a quoted string. It must come back unchanged.
    type_account(QStringLiteral("orders"), QStringLiteral("s3cr\"et\\"));

    save();

    EXPECT_EQ(window.status_text(), kSaved);
    EXPECT_FALSE(window.status_is_error());
    // A nonzero id shows that the blank record has become the stored entry. From here the form
    // tells only that an account exists; its texts must be gone from the fields.
    const RecordShown reopened = record_shown(inventory);
    ASSERT_NE(reopened.id, 0);
    EXPECT_EQ(reopened.name, QStringLiteral("Orders DB"));
    EXPECT_TRUE(reopened.has_credentials);
    EXPECT_EQ(inventory.inventory_responsibility().owner, QStringLiteral("Ana"));
    EXPECT_EQ(inventory.account_user_name(), QString());
    EXPECT_EQ(inventory.account_secret(), QString());

    const auto entry = stored(reopened.id);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->host_server_ids, (std::vector<std::int64_t>{web, db_server}));
    const AccessAccount account = stored_account(reopened.id);
    EXPECT_EQ(account.user_name, "orders");
    EXPECT_EQ(account.secret.view(), "s3cr\"et\\");
}

TEST_F(RecordEditorShell, NoPlainAccountReachesTheDatabaseFile) {
    new_record(0, QStringLiteral("Vault"));
    const std::string secret = "correct-horse-battery-staple";
    type_account(QStringLiteral("vault-admin-user"), QString::fromStdString(secret));
    save();
    ASSERT_EQ(window.status_text(), kSaved);
    // Brings logged writes into the database file first, so the search below looks at the saved
    // row where it finally rests.
    ASSERT_TRUE(workspace.store().fold_log_into_file());

    // Searches every regular file directly in the folder, not just the database, so a copy left in
    // a file beside it is caught too. The trace names the file in which a text was found.
    for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
        if (!file.is_regular_file())
            continue;
        const std::string bytes = read_file(file.path());
        SCOPED_TRACE(file.path().string());
        EXPECT_EQ(bytes.find(secret), std::string::npos);
        EXPECT_EQ(bytes.find("vault-admin-user"), std::string::npos);
    }
}

TEST_F(RecordEditorShell, SavingConfirmsAPendingService) {
    const std::int64_t id = add_entry("imported - SSH");
    // The flag is set behind the editor's back. Wrapping the value in json() stores a JSON
    // boolean; a bare 'true' would be stored as a string.
    ASSERT_TRUE(db().run("UPDATE operational_inventory SET data = json_set(data, "
                         "'$.pending_confirmation', json('true')) WHERE id = ?1",
                         id));
    open(id);
    ASSERT_TRUE(record_shown(inventory).pending_confirmation);

    save();

    EXPECT_EQ(window.status_text(), kSaved);
    EXPECT_FALSE(stored(id)->details.pending_confirmation);
    EXPECT_FALSE(record_shown(inventory).pending_confirmation);
}

/// What the account form holds at save time, and what the stored account is afterwards.
struct AccountCase {
    const char* name;
    int kind;
    // Whether the box for removing the saved account is ticked at save time.
    bool remove;
    QString user;
    QString secret;
    // The expected status line. Any value other than kSaved also makes the test check that the
    // form kept its texts.
    QString status;
    /// The stored user name afterwards; "" when no account is stored.
    std::string stored_user;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures;
// otherwise it would fall back to dumping the struct's bytes.
void PrintTo(const AccountCase& c, std::ostream* out) {
    *out << c.name;
}

class AccountFormOnSave : public RecordEditorShell,
                          public testing::WithParamInterface<AccountCase> {};

TEST_P(AccountFormOnSave, DecidesTheStoredAccount) {
    const AccountCase& c = GetParam();
    const std::int64_t id = add_entry(c.kind == 0 ? "entry" : "example.org", c.kind);
    // A service starts with a known account, so "old-user" afterwards proves that it was kept. A
    // domain gets none, so its cases expect an empty name.
    if (c.kind == 0)
        store_account(id, QStringLiteral("old-user"), QStringLiteral("old-secret"));
    // Opening again gives both kinds the same start: a form freshly filled from the store, with
    // nothing left from the setup.
    open(id);
    type_account(c.user, c.secret);
    inventory.set_remove_saved_account(c.remove);

    save();

    EXPECT_EQ(window.status_text(), c.status);
    EXPECT_EQ(stored_account(id).user_name, c.stored_user);
    if (c.status != kSaved) {
        // A refusal keeps everything typed, for the user to correct.
        EXPECT_EQ(inventory.account_user_name(), c.user);
        EXPECT_EQ(inventory.account_secret(), c.secret);
    }
}

// The longest texts a save accepts, 1024 bytes for the user name and 4096 for the secret. The
// cases below append one character to each to reach 1025 and 4097, which are refused.
const QString k1024 = QString(1024, QLatin1Char('u'));
const QString k4096 = QString(4096, QLatin1Char('p'));
// "ø" is two UTF-8 bytes: 513 of them pass the character count but not the byte count.
const QString kUser1026Bytes = QString(513, QChar(0x00F8));

// Together the cases fix the order of the decision for a service: a ticked removal wins over typed
// texts, two empty fields keep the account, one empty field is refused, and two filled ones
// replace it if they fit. A single space counts as filled. The names become part of the test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccountFormOnSave,
    testing::Values(
        AccountCase{"BlankFieldsKeep", 0, false, "", "", kSaved, "old-user"},
        AccountCase{"BothFilledReplace", 0, false, "new-user", "new", kSaved, "new-user"},
        AccountCase{"BlanksAreText", 0, false, " ", " ", kSaved, " "},
        AccountCase{"RemoveWinsOverTexts", 0, true, "new-user", "new", kSaved, ""},
        AccountCase{"OnlySecretRefused", 0, false, "", "new", kBothFields, "old-user"},
        AccountCase{"OnlyUserRefused", 0, false, "new-user", "", kBothFields, "old-user"},
        AccountCase{"LongestAccepted", 0, false, k1024, k4096, kSaved, std::string(1024, 'u')},
        AccountCase{"UserOneByteOver", 0, false, k1024 + "u", "p", kTooLong, "old-user"},
        AccountCase{"UserOverInBytes", 0, false, kUser1026Bytes, "p", kTooLong, "old-user"},
        AccountCase{"SecretOneByteOver", 0, false, "u", k4096 + "p", kTooLong, "old-user"},
        // A domain has no account: leftovers of the form neither block nor reach its save.
        AccountCase{"DomainIgnoresHalfForm", 1, false, "", "left over", kSaved, ""},
        AccountCase{"DomainIgnoresFullForm", 1, false, "user", "secret", kSaved, ""},
        AccountCase{"DomainIgnoresRemove", 1, true, "", "", kSaved, ""}),
    [](const testing::TestParamInfo<AccountCase>& param) { return param.param.name; });

TEST_F(RecordEditorShell, TurningTheRecordIntoADomainEmptiesTheAccountForm) {
    new_record(0, QStringLiteral("api"));
    type_account(QStringLiteral("user"), QStringLiteral("secret"));
    inventory.set_remove_saved_account(true);
    inventory.set_credentials_unlocked(true);

    // Changing the name alone must leave the account form as it is, even when the new name looks
    // like a host name; only the change of kind below empties it.
    inventory.set_record_name(QStringLiteral("api.example.com"));
    EXPECT_EQ(inventory.account_secret(), QStringLiteral("secret")) << "edits of a service keep it";

    inventory.set_record_kind(1);
    EXPECT_EQ(inventory.account_user_name(), QString());
    EXPECT_EQ(inventory.account_secret(), QString());
    EXPECT_FALSE(inventory.remove_saved_account());
    EXPECT_FALSE(inventory.credentials_unlocked());
}

// A domain is saved and then opened again. With the relations table out of the way the first step
// succeeds and the second fails, so the status must carry the error although one row was stored.
TEST_F(RecordEditorShell, AFailedReopenAfterTheSaveIsReportedInsteadOfSuccess) {
    new_record(1, QStringLiteral("example.org"));
    // The save writes no relation, the opening after it reads them.
    ASSERT_TRUE(db().exec("ALTER TABLE operational_relations RENAME TO moved_relations"));

    save();

    EXPECT_NE(window.status_text(), kSaved);
    EXPECT_TRUE(window.status_is_error());
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory"), 1) << "the save itself stands";
}

TEST_F(RecordEditorShell, ARefusedSaveStoresNothing) {
    // Spaces are not allowed in a domain's name, so the save is refused. The table stays empty and
    // the typed name remains in the form.
    new_record(1, QStringLiteral("not a host name"));
    save();
    EXPECT_TRUE(window.status_is_error());
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory"), 0);
    EXPECT_EQ(record_shown(inventory).name, QStringLiteral("not a host name"));
}

TEST_F(RecordEditorShell, ALeftoverCheckerNameBlocksNoSave) {
    new_record(1, QStringLiteral("example.org"));
    // The name is 161 characters, one over the limit. While the check is not marked it is ignored
    // and the save succeeds; with the mark set below, the same text is refused.
    inventory.set_inventory_responsibility(
        responsibility({}, QString(161, QLatin1Char('c')), false));
    save();
    EXPECT_EQ(window.status_text(), kSaved);

    inventory.set_inventory_responsibility(
        responsibility({}, QString(161, QLatin1Char('c')), true));
    save();
    EXPECT_EQ(window.status_text(), QStringLiteral("Checked by must be single-line text of at "
                                                   "most 160 characters"));
}

// Unlocking and the re-lock 30 seconds later.

class UnlockedAccount : public RecordEditorShell {
  protected:
    // Each test starts with the account stored and the record open, but still locked. The timers
    // are counted last, so the figure holds the standing ones and none from an unlock.
    void SetUp() override {
        m_id = add_entry("api");
        store_account(m_id, QStringLiteral("saved-user"), QStringLiteral("saved-secret"));
        open(m_id);
        m_idle_timers = platform.timers.pending();
    }
    void unlock() { inventory.unlock_credentials(); }
    std::int64_t m_id = 0;
    /// What runs before any unlock (the window's watch on the store): an unlock leaves nothing
    /// of its own behind once it is over.
    std::size_t m_idle_timers = 0;
};

TEST_F(UnlockedAccount, UnlockFillsTheFormForThirtySeconds) {
    unlock();
    EXPECT_EQ(window.status_text(), QStringLiteral("Credentials unlocked for 30 seconds"));
    EXPECT_EQ(inventory.account_user_name(), QStringLiteral("saved-user"));
    EXPECT_EQ(inventory.account_secret(), QStringLiteral("saved-secret"));
    // Ticks the box that shows the account in clear, so the end of the test can prove that the
    // re-lock unticks it as well.
    inventory.set_credentials_unlocked(true);

    // One millisecond short of the limit the texts must still be there; the next step completes
    // 30000 ms, and they must be gone.
    platform.timers.advance(29999ms);
    EXPECT_EQ(inventory.account_secret(), QStringLiteral("saved-secret"));
    platform.timers.advance(1ms);
    EXPECT_EQ(inventory.account_user_name(), QString());
    EXPECT_EQ(inventory.account_secret(), QString());
    EXPECT_FALSE(inventory.credentials_unlocked());
}

// The window's texts are overwritten where they lie before they are let go: a copy taken
// while they were shown (sharing their buffer, as the fields' texts do) reads zeros after.
TEST_F(UnlockedAccount, TheRelockOverwritesTheRevealedTextsBeforeReleasingThem) {
    unlock();
    // QString copies share one buffer until one of them is changed. Zeros written in place are
    // therefore visible through these copies, whereas assigning a new text to the field would
    // leave them readable.
    const QString user = inventory.account_user_name();
    const QString secret = inventory.account_secret();
    platform.timers.advance(30s);
    EXPECT_EQ(inventory.account_secret(), QString());
    for (const QString* text : {&user, &secret}) {
        // The lengths of "saved-user" and "saved-secret". They are checked because an empty text
        // would also pass the next line, with zero null characters out of zero.
        EXPECT_EQ(text->size(), text == &user ? 10 : 12);
        EXPECT_EQ(text->count(QChar(0)), text->size());
    }
}

TEST_F(UnlockedAccount, ASecondUnlockStartsTheThirtySecondsAfresh) {
    unlock();
    // The second unlock comes at 20 s and the next check at 40 s, when a surviving first timer
    // would have fired at 30 s. The last step reaches 50 s, which is 30 s after the second unlock.
    platform.timers.advance(20s);
    unlock();
    platform.timers.advance(20s);
    EXPECT_EQ(inventory.account_secret(), QStringLiteral("saved-secret"));
    platform.timers.advance(10s);
    EXPECT_EQ(inventory.account_secret(), QString());
}

// Whatever happened to the form since the unlock, the re-lock 30 seconds after it leaves
// nothing of the account: a half-cleared form would refuse the next save for a field the user
// never emptied, and a typed secret would outlive the 30 seconds the unlock promised.
TEST_F(UnlockedAccount, TheRelockClearsBothFieldsAndBothBoxesWhateverWasDoneSince) {
    struct Case {
        const char* name;
        // Null and empty differ here: {} gives a null QString and leaves the field alone, while ""
        // is empty but not null and clears it, as a user would by hand.
        QString user;   ///< typed after the unlock; null = left as unlocked
        QString secret; ///< likewise
        bool remove;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"left as unlocked", {}, {}, false, false},
        {"new secret typed", {}, "new-secret", false, false},
        {"both replaced and shown", "new-user", "new-secret", false, true},
        {"user cleared by hand", "", {}, false, false},
        {"remove ticked", {}, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unlocking fills both fields from the store again, so each case starts from the saved
        // account whatever the one before it did.
        unlock();
        if (!c.user.isNull())
            inventory.set_account_user_name(c.user);
        if (!c.secret.isNull())
            inventory.set_account_secret(c.secret);
        inventory.set_remove_saved_account(c.remove);
        inventory.set_credentials_unlocked(c.shown);

        platform.timers.advance(30s);

        EXPECT_EQ(inventory.account_user_name(), QString());
        EXPECT_EQ(inventory.account_secret(), QString());
        EXPECT_FALSE(inventory.remove_saved_account());
        EXPECT_FALSE(inventory.credentials_unlocked());
        EXPECT_EQ(window.status_text(), kRelocked);
        // Back to the idle count after every pass, so repeated unlocks do not pile up timers.
        EXPECT_EQ(platform.timers.pending(), m_idle_timers);
    }
}

TEST_F(UnlockedAccount, ASaveAfterTheRelockKeepsTheStoredAccount) {
    // Either leftover would change the account if it outlived the re-lock: the typed texts would
    // replace it and the ticked box would remove it. With both cleared, the save sees two empty
    // fields and keeps what is stored.
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "remove ticked" : "replacement typed");
        unlock();
        type_account(QStringLiteral("new-user"), QStringLiteral("new-secret"));
        inventory.set_remove_saved_account(remove);
        platform.timers.advance(30s);
        save();
        EXPECT_EQ(window.status_text(), kSaved);
        EXPECT_EQ(stored_account(m_id).user_name, "saved-user");
        EXPECT_EQ(stored_account(m_id).secret.view(), "saved-secret");
    }
}

// Shown in clear after the unlock, the account still goes 30 seconds after the unlock.
TEST_F(UnlockedAccount, ShowingTheAccountNeverPostponesTheRelock) {
    // Shown at 21 s, the account must last to 29.999 s and be gone at 30 s. If showing it
    // restarted the limit, it would stay until 51 s.
    for (const auto shown_at : {0s, 21s, 29s}) {
        SCOPED_TRACE(shown_at.count());
        unlock();
        platform.timers.advance(shown_at);
        inventory.set_credentials_unlocked(true);
        platform.timers.advance(30s - shown_at - 1ms);
        EXPECT_EQ(inventory.account_secret(), QStringLiteral("saved-secret"));
        platform.timers.advance(1ms);
        EXPECT_EQ(inventory.account_secret(), QString());
        EXPECT_FALSE(inventory.credentials_unlocked());
        EXPECT_EQ(platform.timers.pending(), m_idle_timers);
    }
}

// The unlock's notice is not left standing over a form it no longer describes.
TEST_F(UnlockedAccount, ForgettingTheUnlockedAccountTakesItsNoticeAlong) {
    unlock();
    // Opening another entry forgets the unlocked account before its time is up, and empties the
    // status line because it still shows the unlock's notice.
    open(add_entry("other"));
    EXPECT_EQ(inventory.account_secret(), QString());
    EXPECT_EQ(window.status_text(), QString());

    unlock();
    // Now a different message has replaced the notice, so the next opening must leave the status
    // line alone: only the unlock's own text may be taken back.
    window.set_status_text(QStringLiteral("Copied"));
    open(m_id);
    EXPECT_EQ(window.status_text(), QStringLiteral("Copied")) << "another message stays";
}

// Each keystroke hands the area a new text: the one it replaces is overwritten before it is
// let go, so no piece of a typed secret is freed readable.
TEST_F(UnlockedAccount, ATextTheFormGivesUpIsOverwritten) {
    // Typed key by key (each text on the heap, as a field's are)...
    inventory.set_account_secret(QString::fromLatin1("p"));
    // The copy shares the field's buffer, so it shows whether the next assignment overwrote the
    // old text. The texts come from fromLatin1 because QStringLiteral data is static and could not
    // be overwritten in place.
    const QString typed_piece = inventory.account_secret();
    inventory.set_account_secret(QString::fromLatin1("pa"));
    // ... and an unlocked user name edited by hand.
    unlock();
    const QString unlocked_user = inventory.account_user_name();
    inventory.set_account_user_name(QString::fromLatin1("saved-user2"));
    for (const QString* text : {&typed_piece, &unlocked_user}) {
        EXPECT_EQ(text->size(), text == &typed_piece ? 1 : 10);
        EXPECT_EQ(text->count(QChar(0)), text->size());
    }
    EXPECT_EQ(inventory.account_user_name(), QStringLiteral("saved-user2"));
}

TEST_F(UnlockedAccount, AFailedUnlockChangesNothing) {
    type_account(QStringLiteral("typed"), QStringLiteral("typed-secret"));
    // Makes the fake keyring fail its next operation, which is the one this unlock needs. What was
    // typed must survive, and no re-lock may be pending that would clear it later.
    keyring.fake.fail_next = true;
    unlock();
    EXPECT_TRUE(window.status_is_error());
    EXPECT_EQ(window.status_text(), QString::fromUtf8(FakeCredentialProtector::kLockedText));
    EXPECT_EQ(inventory.account_secret(), QStringLiteral("typed-secret"));
    EXPECT_EQ(platform.timers.pending(), m_idle_timers);
}

TEST_F(UnlockedAccount, AnEntryWithoutAccountUnlocksToEmptyFields) {
    const std::int64_t other = add_entry("other");
    open(other);
    // Having no account is not an error: the unlock succeeds, gives its usual notice and leaves
    // the fields empty.
    unlock();
    EXPECT_EQ(window.status_text(), QStringLiteral("Credentials unlocked for 30 seconds"));
    EXPECT_EQ(inventory.account_user_name(), QString());
}

// Relations of the open service.

class ServiceRelationsForm : public RecordEditorShell {
  protected:
    // The services are added in this order because the form offers the newest first: with web
    // open, the targets read db, then cache. The open service itself is not offered.
    void SetUp() override {
        m_cache = add_entry("cache");
        m_db = add_entry("db");
        m_web = add_entry("web");
        open(m_web);
    }

    // Each line is the row's title, a bar and its notes, so a relation without notes ends in "| ".
    QStringList lines() const {
        QStringList out;
        for (const ui::InventoryDetailRow& row :
             inventory.inventory_relation_rows()->rows<ui::InventoryDetailRow>())
            out.append(row.title + QStringLiteral(" | ") + row.detail);
        return out;
    }

    /// The labels of the offered targets, in order.
    QStringList target_labels() const {
        QStringList out;
        for (const ui::ChoiceRow& row : inventory.relation_targets_list())
            out.append(row.text);
        return out;
    }

    /// Choose `target` among the offered targets (by its label, its name) and add with the
    /// kind and notes.
    void add(std::int64_t target, int kind, const QString& notes) {
        const std::optional<InventoryEntry> entry = stored(target);
        ASSERT_TRUE(entry.has_value());
        const QList<ui::ChoiceRow> offered = inventory.relation_targets_list();
        // Looks the target up by label, so names must be distinct within a test. What is then
        // chosen is the offered row's id, as the form keeps its choice by id and not by position.
        const auto found = std::ranges::find(offered, QString::fromStdString(entry->details.name),
                                             &ui::ChoiceRow::text);
        ASSERT_NE(found, offered.end());
        inventory.set_relation_target_id(found->id);
        inventory.set_relation_kind_index(kind);
        inventory.set_relation_notes(notes);
        inventory.add_service_relation();
    }

    // Counts the links between services, which are kept in a table apart from the relations.
    // Adding a relation makes one link and removing it must take that link away.
    std::int64_t links() {
        return count("SELECT count(*) FROM resource_links WHERE source_type = 'service' "
                     "AND target_type = 'service'");
    }

    std::int64_t m_cache = 0, m_db = 0, m_web = 0;
};

// Adding (or giving new notes) says so, in place of whatever the line said before.
TEST_F(ServiceRelationsForm, AddListsTheRelationAndEmptiesOnlyTheNotes) {
    EXPECT_EQ(target_labels(), (QStringList{"db", "cache"}));
    // Puts an older message on the line, so that finding "Relation saved" later proves the add
    // wrote it.
    window.set_status_text(QStringLiteral("Inventory saved"));
    add(m_db, 0, QStringLiteral("reads orders"));

    EXPECT_EQ(lines(), (QStringList{"web \u2192 depends on \u2192 db | reads orders"}));
    EXPECT_EQ(inventory.relation_notes(), QString());
    EXPECT_EQ(inventory.relation_kind_index(), 0);
    EXPECT_EQ(inventory.relation_target_id(), m_db) << "the chosen service stays chosen";
    EXPECT_EQ(window.status_text(), QStringLiteral("Relation saved"));
    EXPECT_FALSE(window.status_is_error());
    EXPECT_EQ(links(), 1);

    window.set_status_text(QString());
    // The same target and kind with other notes updates the existing relation: the list still has
    // one line, now with the new notes.
    add(m_db, 0, QStringLiteral("reads and writes"));
    EXPECT_EQ(lines(), (QStringList{"web \u2192 depends on \u2192 db | reads and writes"}));
    EXPECT_EQ(window.status_text(), QStringLiteral("Relation saved"));
}

TEST_F(ServiceRelationsForm, ARelationStoredFromTheOtherServiceIsListedAndRemovable) {
    ASSERT_TRUE(add_service_relation(workspace.store(), m_db, m_web, 1, "nightly"));
    // The relation was stored past the form, so web is opened again to load it. Its title keeps
    // the stored direction, db to web, although web is the open service.
    open(m_web);
    EXPECT_EQ(lines(), (QStringList{"db \u2192 replicates to \u2192 web | nightly"}));

    window.set_status_text(QStringLiteral("Relation saved"));
    inventory.remove_service_relation(
        inventory.inventory_relation_rows()->row<ui::InventoryDetailRow>(0).id);
    EXPECT_EQ(lines(), QStringList());
    EXPECT_EQ(links(), 0);
    // The line no longer claims a relation that is gone.
    EXPECT_EQ(window.status_text(), QStringLiteral("Relation removed"));
    EXPECT_FALSE(window.status_is_error());
}

TEST_F(ServiceRelationsForm, RemovingARelationRemovesTheLinkItsAddingMade) {
    add(m_db, 2, QString());
    add(m_cache, 3, QString());
    ASSERT_EQ(links(), 2);
    // The first row is the relation to db, added first. Removing it must delete only its own link
    // and leave the one to cache.
    const qint64 first = inventory.inventory_relation_rows()->row<ui::InventoryDetailRow>(0).id;

    inventory.remove_service_relation(first);

    EXPECT_EQ(lines(), (QStringList{"web \u2192 balances to \u2192 cache | "}));
    EXPECT_EQ(count("SELECT count(*) FROM resource_links WHERE relation_type = 'fails_over_to'"),
              0);
    EXPECT_EQ(count("SELECT count(*) FROM resource_links WHERE relation_type = 'balances_to'"), 1);
}

TEST_F(ServiceRelationsForm, RemovingARelationOfOtherServicesDeletesNothing) {
    // This relation joins two services while a third, web, is open. A removal asked from web's
    // form must leave it in place and report no error.
    ASSERT_TRUE(add_service_relation(workspace.store(), m_db, m_cache, 0, ""));
    const std::int64_t foreign = db().last_insert_rowid();
    inventory.remove_service_relation(foreign);
    EXPECT_EQ(count("SELECT count(*) FROM operational_relations"), 1);
    EXPECT_FALSE(window.status_is_error());
}

TEST_F(ServiceRelationsForm, NotesOfAtMost2048CharactersAreAccepted) {
    add(m_db, 0, QString(2048, QLatin1Char('n')));
    EXPECT_FALSE(window.status_is_error());
    EXPECT_EQ(lines().size(), 1);

    // One character over the limit. The refused add leaves the list at one relation and keeps the
    // long notes for shortening.
    add(m_cache, 0, QString(2049, QLatin1Char('n')));
    EXPECT_EQ(window.status_text(), QStringLiteral("Choose another service and keep relation "
                                                   "notes to at most 2048 characters"));
    EXPECT_EQ(inventory.relation_notes().size(), 2049) << "a refusal keeps the notes";
    EXPECT_EQ(lines().size(), 1);
}

// Only a service the form offers is related, and none when nothing is chosen: never the
// first entry in place of a choice that is not (or no longer) there.
TEST_F(ServiceRelationsForm, TheTargetIsCheckedAgainstTheOfferedServices) {
    // In turn: nothing chosen, an id that matches nothing, the open service itself, and an id
    // beyond those in use. None is among the offered targets, so each add is refused without
    // storing a link.
    for (const std::int64_t id : {std::int64_t{0}, std::int64_t{-1}, m_web, m_web + 100}) {
        inventory.set_relation_target_id(id);
        inventory.add_service_relation();
        EXPECT_EQ(window.status_text(), QStringLiteral("Choose a related service")) << id;
        EXPECT_TRUE(window.status_is_error());
        EXPECT_EQ(links(), 0) << id;
    }
    inventory.set_relation_target_id(m_cache);
    inventory.add_service_relation();
    EXPECT_EQ(lines(), (QStringList{"web \u2192 depends on \u2192 cache | "}));
}

// The list changes under a chosen service: one added before it keeps the choice; the chosen
// one gone empties it (said), so Add asks again instead of taking its neighbour.
TEST_F(ServiceRelationsForm, TheChosenServiceIsKeptByIdWhileTheListChanges) {
    inventory.set_relation_target_id(m_db);
    // The new service takes the first place and moves db from the first to the second. A choice
    // kept by position would now point at api.
    add_entry("api");
    ASSERT_TRUE(shell.inventory().refresh().has_value());
    EXPECT_EQ(target_labels(), (QStringList{"api", "db", "cache"}));
    EXPECT_EQ(inventory.relation_target_id(), m_db);

    // Hiding db drops it from the offered targets at the next refresh. The choice falls back to 0,
    // meaning none, so the add below is refused.
    ASSERT_TRUE(set_inventory_hidden(workspace.store(), m_db, true));
    ASSERT_TRUE(shell.inventory().refresh().has_value());
    EXPECT_EQ(inventory.relation_target_id(), 0);
    EXPECT_EQ(window.status_text(),
              QStringLiteral("The chosen related service is no longer listed: choose it again"));
    inventory.add_service_relation();
    EXPECT_EQ(window.status_text(), QStringLiteral("Choose a related service"));
    EXPECT_EQ(links(), 0);
}

TEST_F(ServiceRelationsForm, AFailedRefreshAfterAChangeIsShown) {
    // Responsibility data the page cannot read: every rebuild after a change fails on it.
    ASSERT_TRUE(db().exec("INSERT INTO asset_context (resource_type, resource_id, data) VALUES "
                          "('service', " +
                          std::to_string(m_cache) + ", '{\"unknown\":1}')"));

    // The relation itself is stored, as the count of 1 shows; only rebuilding the page afterwards
    // fails, and that error must reach the status line.
    add(m_db, 0, QStringLiteral("n"));
    EXPECT_TRUE(window.status_is_error());
    const QString failed = window.status_text();
    EXPECT_FALSE(failed.isEmpty());
    EXPECT_EQ(count("SELECT count(*) FROM operational_relations"), 1);

    window.set_status_text(QString());
    // The id is read from the database because the failed rebuild leaves the form's list
    // unreliable. Clearing the status first proves that the removal reports the error anew.
    inventory.remove_service_relation(db().query_int("SELECT max(id) FROM "
                                                     "operational_relations")
                                          .value());
    EXPECT_EQ(window.status_text(), failed);
    EXPECT_EQ(count("SELECT count(*) FROM operational_relations"), 0);
}

} // namespace
} // namespace norva::test
