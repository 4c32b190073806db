// What the record panel's own actions do to the open entry, the panel and the status line.

#include "ui/inventory/inventory_controller.hpp"

#include "inventory_test_fixture.hpp"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace norva::test {
namespace {

constexpr int kServersPage = 0;
constexpr int kServicesPage = 4;
constexpr int kDomainsPage = 5;

class RecordPanel : public InventoryShell {};

// A blank record is only ever shown in the add form: whatever empties the panel while it views
// an entry closes it, so it never views an entry that does not exist. A reference from another
// page still opens its entry.
TEST_F(RecordPanel, WhatEmptiesTheOpenPanelClosesIt) {
    struct Case {
        const char* name;
        std::function<void(RecordPanel&)> action;
        int page;
    };
    const std::int64_t db = add_server("db-1", "10.0.0.9");
    const std::vector<Case> cases = {
        {"back from the Servers page",
         [](RecordPanel& t) {
             t.window.navigate(kServersPage);
             t.window.navigate(kServicesPage);
         },
         kServicesPage},
        {"a server's services",
         [db](RecordPanel& t) { t.shell.servers().show_server_services(db); }, kServicesPage},
        {"to the Domains page", [](RecordPanel& t) { t.window.navigate(kDomainsPage); },
         kDomainsPage},
        {"the hidden list", [](RecordPanel& t) { t.inventory.choose_hidden_inventory(true); },
         kServicesPage},
    };
    const std::int64_t api = add_entry(0, service("api"), {db});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.navigate(kServicesPage);
        inventory.set_show_hidden_inventory(false);
        shell.relationships().open_resource(QStringLiteral("service"), api);
        ASSERT_TRUE(inventory.inventory_panel_open());
        ASSERT_EQ(inventory.record_id(), api);

        c.action(*this);
        EXPECT_EQ(window.current_page(), c.page);
        EXPECT_EQ(inventory.record_id(), 0);
        EXPECT_FALSE(inventory.inventory_panel_open());
        expect_no_error();
    }
}

/// The names of the listed entries of the kind shown, active or hidden.
QStringList listed(RecordPanel& t, bool hidden) {
    t.inventory.choose_hidden_inventory(hidden);
    return t.first_cells();
}

// "Hide record" asks first; the answer hides the entry, closes the question and the panel, and
// the entry waits in "Hidden records", from where Restore brings it back.
TEST_F(RecordPanel, HidingTheOpenEntryMovesItToTheHiddenRecords) {
    struct Case {
        const char* name;
        int page;
        std::int32_t kind;
        Details details;
        QString said;
    };
    const std::vector<Case> cases = {
        {"a service", kServicesPage, 0, service("api"), QStringLiteral("Service hidden")},
        {"a domain", kDomainsPage, 1, domain("example.org"), QStringLiteral("Domain hidden")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t kept =
            add_entry(c.kind, c.kind == 0 ? service("kept") : domain("kept.org"));
        const std::int64_t id = add_entry(c.kind, c.details);
        window.navigate(c.page);
        shell.relationships().open_resource(QString::fromUtf8(inventory_resource_type(c.kind)), id);
        inventory.set_pending_hide_inventory_id(id);

        inventory.hide_inventory_entry(id, true);
        EXPECT_EQ(window.status_text(), c.said);
        expect_no_error();
        EXPECT_EQ(inventory.pending_hide_inventory_id(), 0) << "the question is answered";
        EXPECT_FALSE(inventory.inventory_panel_open());
        EXPECT_EQ(inventory.record_id(), 0);
        EXPECT_EQ(inventory.record_kind(), c.kind);
        EXPECT_EQ(first_cells(),
                  QStringList{QString::fromStdString(c.kind == 0 ? "kept" : "kept.org")});
        EXPECT_EQ(listed(*this, true), QStringList{QString::fromStdString(c.details.name)});

        inventory.hide_inventory_entry(id, false);
        expect_no_error();
        EXPECT_EQ(listed(*this, false).size(), 2) << "restored";
        run_sql("DELETE FROM operational_inventory WHERE id IN (" + std::to_string(id) + ", " +
                std::to_string(kept) + ")");
    }
}

// The question names the stored entry with its address, whatever the form shows unsaved; a
// domain without a target is named alone.
TEST_F(RecordPanel, TheHideQuestionNamesTheStoredEntry) {
    const std::int64_t api = add_entry(0, service("api"));
    window.navigate(kServicesPage);
    shell.relationships().open_resource(QStringLiteral("service"), api);
    inventory.set_record_name(QStringLiteral("typed, not saved"));
    inventory.set_pending_hide_inventory_id(api);
    EXPECT_EQ(inventory.pending_hide_inventory_name(),
              QStringLiteral("api \u00B7 app.example.org"));
    inventory.set_pending_hide_inventory_id(0);
    EXPECT_EQ(inventory.pending_hide_inventory_name(), QString());

    const std::int64_t zone = add_entry(1, domain("example.org"));
    window.navigate(kDomainsPage);
    shell.relationships().open_resource(QStringLiteral("domain"), zone);
    inventory.set_pending_hide_inventory_id(zone);
    EXPECT_EQ(inventory.pending_hide_inventory_name(), QStringLiteral("example.org"));
}

// A hide the store refuses keeps the question and the panel as they were.
TEST_F(RecordPanel, ARefusedHideKeepsTheQuestionOpen) {
    const std::int64_t api = add_entry(0, service("api"));
    window.navigate(kServicesPage);
    shell.relationships().open_resource(QStringLiteral("service"), api);
    inventory.set_pending_hide_inventory_id(api);
    run_sql("DELETE FROM operational_inventory WHERE id = " + std::to_string(api));

    inventory.hide_inventory_entry(api, true);
    EXPECT_TRUE(window.status_is_error());
    EXPECT_EQ(window.status_text(), QStringLiteral("Inventory record no longer exists"));
    EXPECT_EQ(inventory.pending_hide_inventory_id(), api);
    EXPECT_TRUE(inventory.inventory_panel_open());
    EXPECT_EQ(inventory.record_id(), api);
}

// Marking the open entry checked confirms a pending service, stamps it and its responsibility
// data today and shows it again, checked.
TEST_F(RecordPanel, MarkingCheckedShowsTheEntryCheckedNow) {
    Details pending = service("web - SSH", "22", "SSH", "10.0.0.4");
    pending.pending_confirmation = true;
    const std::int64_t web = add_entry(0, pending);
    window.navigate(kServicesPage);
    shell.relationships().open_resource(QStringLiteral("service"), web);
    ASSERT_TRUE(inventory.record_pending_confirmation());
    ASSERT_EQ(inventory.inventory_responsibility().verification, QStringLiteral("Not checked"));

    inventory.mark_checked();
    EXPECT_EQ(window.status_text(), QStringLiteral("Inventory marked as checked"));
    expect_no_error();
    EXPECT_EQ(inventory.record_id(), web);
    EXPECT_TRUE(inventory.inventory_panel_open());
    EXPECT_FALSE(inventory.record_pending_confirmation());
    EXPECT_EQ(inventory.record_verified_at(),
              QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate));
    EXPECT_TRUE(inventory.inventory_responsibility().verification.startsWith("Checked "))
        << inventory.inventory_responsibility().verification.toStdString();
}

// What cannot be checked is refused with the store's reason, and the panel stays as it was.
TEST_F(RecordPanel, MarkingCheckedRefusesWhatIsNotAnActiveEntry) {
    struct Case {
        const char* name;
        std::function<void(RecordPanel&, std::int64_t)> before;
    };
    const std::vector<Case> cases = {
        {"hidden meanwhile",
         [](RecordPanel& t, std::int64_t id) {
             ASSERT_TRUE(set_inventory_hidden(t.workspace.store(), id, true));
         }},
        {"removed meanwhile",
         [](RecordPanel& t, std::int64_t id) {
             t.run_sql("DELETE FROM operational_inventory WHERE id = " + std::to_string(id));
         }},
        {"no entry open",
         [](RecordPanel& t, std::int64_t) { t.inventory.inventory_panel_reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t id = add_entry(0, service("api"));
        window.navigate(kServicesPage);
        inventory.open_inventory_entry(id);
        c.before(*this, id);
        const RecordShown before = record_shown(inventory);

        inventory.mark_checked();
        EXPECT_TRUE(window.status_is_error());
        EXPECT_EQ(window.status_text(),
                  QStringLiteral("Inventory record is hidden or no longer exists"));
        EXPECT_EQ(record_shown(inventory), before);
    }
}

// A keyring that cannot be used is said when the panel shows a service, before anything is
// typed; the fields stay usable, and once the keyring is back the unlock reads what is stored
// and the note goes.
TEST_F(RecordPanel, TheAccountSectionSaysUpFrontWhenTheKeyringCannotBeUsed) {
    const std::int64_t api =
        add_entry(0, service("api"), {}, std::vector<std::string>{"root", "pw"});
    window.navigate(kServicesPage);
    credentials.fake.status_now = platform::ProtectorStatus::Locked;
    const int sealed = credentials.fake.calls;

    inventory.open_inventory_entry(api);
    inventory.set_inventory_panel_open(true);
    EXPECT_TRUE(inventory.credential_storage_problem().startsWith(
        QStringLiteral("The desktop keyring is locked")))
        << inventory.credential_storage_problem().toStdString();
    EXPECT_TRUE(inventory.credential_storage_available()) << "the fields stay usable";
    EXPECT_EQ(credentials.fake.calls, sealed) << "asking opened nothing";

    credentials.fake.status_now = platform::ProtectorStatus::NoService;
    inventory.set_inventory_panel_open(false);
    inventory.set_inventory_panel_open(true);
    EXPECT_TRUE(
        inventory.credential_storage_problem().startsWith(QStringLiteral("No desktop keyring")));

    credentials.fake.status_now = platform::ProtectorStatus::Ready;
    inventory.unlock_credentials();
    EXPECT_EQ(inventory.account_secret(), QStringLiteral("pw"));
    EXPECT_EQ(inventory.credential_storage_problem(), QString());
}

} // namespace
} // namespace norva::test
