// The whole-table check of a server import, its plan, and the two ways it treats bad rows.
#include "import/delimited_reader.hpp"
#include "import/server_import.hpp"
#include "inventory/inventory.hpp"
#include "servers/servers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace norva {
namespace {

using Kind = ServerImportTarget::Kind;

std::string message_of(const AppError& e) {
    return e.is<errors::InvalidImport>() ? e.as<errors::InvalidImport>().text : error_message(e);
}

ServerImportTarget fixed(Kind kind) {
    return {kind, 0, {}};
}

constexpr std::string_view kHeader = "Name,IP,Ports,Tags,Cores,Notes\n";

class ServerImportCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto opened = open_memory_store();
        ASSERT_TRUE(opened);
        m_store.emplace(std::move(*opened));
        m_cores = save_custom_column(*m_store, std::nullopt, "Cores", "number", "").value();
        m_mapping = {fixed(Kind::Name),
                     fixed(Kind::IpAddress),
                     fixed(Kind::Ports),
                     fixed(Kind::Tags),
                     ServerImportTarget::existing(m_cores),
                     ServerImportTarget::new_column("Notes")};
        m_defaults.environment = "Production";
        m_defaults.status = "Active";
    }

    /// The table a CSV file with `rows` beneath the fixture's header reads as.
    static ImportTable table(std::string_view rows) {
        return parse_delimited(std::string(kHeader) + std::string(rows), ',').value();
    }
    ServerImportPlan plan(std::string_view rows) {
        return plan_server_import(*m_store, table(rows), m_mapping, m_defaults).value();
    }
    std::vector<std::string> stored_names() {
        std::vector<std::string> names;
        const std::vector<ServerRecord> servers = list_servers(*m_store, false).value();
        for (const auto& s : servers)
            names.push_back(s.name);
        return names;
    }
    std::int64_t count(std::string_view sql) { return m_store->db().query_int(sql).value(); }
    /// The services the Services page counts as waiting for confirmation: visible, flagged.
    std::int64_t pending_services() {
        const std::vector<InventoryEntry> entries = list_inventory(*m_store).value();
        return std::ranges::count_if(entries, [](const InventoryEntry& entry) {
            return entry.kind == 0 && !entry.hidden && entry.details.pending_confirmation;
        });
    }
    /// A fresh store holding the Cores column and one active server "old" at 10.0.0.1, imported
    /// into under `policy`.
    void start_over_with_old_server(DuplicatePolicy policy) {
        m_store.emplace(open_memory_store().value());
        m_cores = save_custom_column(*m_store, std::nullopt, "Cores", "number", "").value();
        m_mapping[4] = ServerImportTarget::existing(m_cores);
        ASSERT_TRUE(save_server(*m_store, std::nullopt,
                                {"old", {"t"}, "10.0.0.1", "22", "Production", "Active", ""},
                                std::nullopt));
        m_defaults.import_duplicate_policy = policy;
    }

    std::optional<Store> m_store;
    std::int64_t m_cores = 0;
    std::vector<ServerImportTarget> m_mapping;
    ServerImportDefaults m_defaults;
};

TEST_F(ServerImportCheckTest, NamesEveryBadCellWithItsRowColumnValueAndReason) {
    const std::string long_name(161, 'n');
    const std::string long_tag(49, 't');
    const std::string long_note(2049, 'x');
    struct Case {
        std::string row;
        std::vector<ImportProblem> problems; // for file row 3
    };
    const std::vector<Case> cases{
        {"web,10.0.0.999,22,,,", {{3, "IP", "10.0.0.999", "Enter a valid IPv4 or IPv6 address"}}},
        {"web,10.0.0.2,70000,,,",
         {{3, "Ports", "70000", "Ports must be numbers from 1 to 65535, separated by commas"}}},
        {long_name + ",10.0.0.2,22,,,",
         {{3, "Name", long_name, "Server name must be 160 characters or fewer"}}},
        {"web,10.0.0.2,22," + long_tag + ",,",
         {{3, "Tags", long_tag, "Tags must be 48 characters or fewer"}}},
        {"web,10.0.0.2,22,,many,", {{3, "Cores", "many", "many is not a valid number value"}}},
        {"web,10.0.0.2,22,,," + long_note,
         {{3, "Notes", long_note, "Custom values must be 2,048 characters or fewer"}}},
        // Every bad cell of a row, in column order, though the validator stops at the first.
        {"web,nowhere,0,,4x,",
         {{3, "IP", "nowhere", "Enter a valid IPv4 or IPv6 address"},
          {3, "Ports", "0", "Ports must be numbers from 1 to 65535, separated by commas"},
          {3, "Cores", "4x", "4x is not a valid number value"}}},
        // Text that would show as another: "evil.exe" turned around reads "exe.live".
        {"web\xE2\x80\xAE"
         "exe.live,10.0.0.2,22,,,",
         {{3, "Name",
           "web\xE2\x80\xAE"
           "exe.live",
           "Server name must not contain characters that change the text direction"}}},
        {"web,10.0.0.2,22,\xE2\x81\xA7prod\xE2\x81\xA9,,",
         {{3, "Tags", "\xE2\x81\xA7prod\xE2\x81\xA9",
           "Tags must not contain characters that change the text direction"}}},
        // An unmapped field's bad default is named as the default.
        {"web,10.0.0.2,,,,", {{3, "Default ports", "", "Enter at least one port"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.substr(0, 40));
        const ServerImportPlan p = plan("ok,10.0.0.1,22,,,\n" + c.row + "\nok2,10.0.0.3,22,,,\n");
        EXPECT_EQ(p.problems, c.problems);
        EXPECT_EQ(p.refused, (std::vector<bool>{false, true, false}));
        EXPECT_EQ(p.expected, (ImportCounts{2, 0, 0, 1}));
    }
}

TEST_F(ServerImportCheckTest, RowNumbersCountTheBlankRowsTheReaderDropped) {
    const ImportTable t = table("a,10.0.0.1,22,,,\n,,,,,\n\nb,10.0.0.x,22,,,\n");
    const ServerImportPlan p = plan_server_import(*m_store, t, m_mapping, m_defaults).value();
    ASSERT_EQ(p.problems.size(), 1u);
    EXPECT_EQ(p.problems[0].row, 5u);
    EXPECT_EQ(p.preview[1].row, 5u);
    // The import that stops at the first bad row names the same row.
    auto stopped = import_servers(*m_store, t, m_mapping, m_defaults);
    ASSERT_FALSE(stopped);
    EXPECT_EQ(message_of(stopped.error()), "Row 5: Enter a valid IPv4 or IPv6 address");
}

TEST_F(ServerImportCheckTest, RefusingByDefaultWritesNothingAndSkippingWritesExactlyTheValidRows) {
    const ImportTable t = table("a,10.0.0.1,22,,1,n\n"
                                "b,10.0.0.300,22,,2,n\n"
                                "c,10.0.0.3,22,,two,n\n"
                                "d,10.0.0.4,22,,4,n\n");
    auto refused = import_servers(*m_store, t, m_mapping, m_defaults, InvalidRows::RefuseAll);
    ASSERT_FALSE(refused);
    EXPECT_EQ(message_of(refused.error()), "2 of 4 rows cannot be imported");
    EXPECT_TRUE(stored_names().empty());
    EXPECT_EQ(count("SELECT count(*) FROM server_custom_columns WHERE name = 'Notes'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory"), 0);

    auto skipped = import_servers(*m_store, t, m_mapping, m_defaults, InvalidRows::Skip);
    ASSERT_TRUE(skipped) << message_of(skipped.error());
    EXPECT_EQ(*skipped, (ImportCounts{2, 0, 0, 2}));
    EXPECT_EQ(stored_names(), (std::vector<std::string>{"a", "d"}));
    EXPECT_EQ(count("SELECT count(*) FROM server_custom_values"), 4); // Cores and Notes of a, d
    EXPECT_EQ(import_counts_text(*skipped), "Imported 2 rows: 2 added, 0 updated, "
                                            "0 skipped as duplicates, 2 skipped as invalid");
}

TEST_F(ServerImportCheckTest, PlanGivesEachRowTheFateTheImportThenGivesIt) {
    struct Case {
        DuplicatePolicy policy;
        std::vector<RowFate> fates;
    };
    using F = RowFate;
    const std::vector<Case> cases{
        {DuplicatePolicy::CreateNew, {F::Add, F::Add, F::Add, F::Add, F::Refuse}},
        {DuplicatePolicy::SkipExisting,
         {F::SkipDuplicate, F::Add, F::SkipDuplicate, F::Add, F::Refuse}},
        {DuplicatePolicy::UpdateExisting, {F::Update, F::Add, F::Update, F::Add, F::Refuse}},
    };
    // Row 1 matches a stored server (by address, as typed differently); row 3 repeats row 2's
    // address inside the file; row 4 has no name; row 5 is bad and claims no address.
    const std::string rows = "a, 10.0.0.1 ,22,,,\n"
                             "b,10.0.0.2,22,,,\n"
                             "c,10.0.0.2,22,,,\n"
                             ",10.0.0.5,22,,,\n"
                             "e,10.0.0.6,99999,,,\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.policy));
        ASSERT_NO_FATAL_FAILURE(start_over_with_old_server(c.policy));
        const ServerImportPlan p = plan(rows);
        std::vector<RowFate> fates;
        for (const auto& planned : p.preview)
            fates.push_back(planned.fate);
        EXPECT_EQ(fates, c.fates);
        EXPECT_TRUE(p.preview[3].default_name);
        EXPECT_EQ(p.preview[3].server.name, "10.0.0.5");
        EXPECT_FALSE(p.preview[1].default_name);
        auto done = import_servers(*m_store, table(rows), m_mapping, m_defaults, InvalidRows::Skip);
        ASSERT_TRUE(done) << message_of(done.error());
        EXPECT_EQ(*done, p.expected);
    }
}

TEST_F(ServerImportCheckTest, PreviewShowsRowsAsStoredAfterDefaults) {
    m_defaults.tags = "imported, lab";
    m_defaults.ports = "443";
    const ServerImportPlan p = plan(" web ,10.0.0.1,,,  8 , note \n");
    ASSERT_EQ(p.preview.size(), 1u);
    const ServerInput& s = p.preview[0].server;
    EXPECT_EQ(s.name, "web");
    EXPECT_EQ(s.ports, "443");
    EXPECT_EQ(s.tags, (std::vector<std::string>{"imported", "lab"}));
    EXPECT_EQ(s.environment, "Production");
    EXPECT_EQ(p.preview[0].custom_values, (std::vector<std::string>{"8", "note"}));
    EXPECT_EQ(p.custom_columns, (std::vector<std::string>{"Cores", "Notes"}));
    EXPECT_TRUE(stored_names().empty());
}

TEST_F(ServerImportCheckTest, ConfirmingAllPendingServicesConfirmsEachOnceAndOnlyVisibleOnes) {
    ASSERT_TRUE(import_servers(*m_store, table("a,10.0.0.1,\"22, 443\",,,\nb,10.0.0.2,80,,,\n"),
                               m_mapping, m_defaults, InvalidRows::RefuseAll));
    // a: 22 and 443; b: 80 and SSH.
    EXPECT_EQ(pending_services(), 4);
    const std::int64_t hidden = count("SELECT min(id) FROM operational_inventory WHERE kind = 0");
    ASSERT_TRUE(set_inventory_hidden(*m_store, hidden, true));
    EXPECT_EQ(confirm_pending_services(*m_store).value(), 3u);
    EXPECT_EQ(pending_services(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory WHERE verified_at IS NOT NULL"), 3);
    EXPECT_EQ(count("SELECT count(*) FROM resource_history WHERE summary = 'Information checked'"),
              3);
    EXPECT_EQ(confirm_pending_services(*m_store).value(), 0u);
    ASSERT_TRUE(set_inventory_hidden(*m_store, hidden, false));
    EXPECT_EQ(pending_services(), 1);
}

// A row's custom values are checked against their columns only when the row is written: a row
// the policy skips writes none, so a value its column would refuse never refuses the file,
// in the plan as in the write. The cell's length is read with the row, whatever its fate.
TEST_F(ServerImportCheckTest, ARowSkippedAsADuplicateHasItsCustomValuesCheckedOnlyForLength) {
    struct Case {
        const char* name;
        DuplicatePolicy policy;
        std::string cores;
        bool refused;
        ImportCounts written; // with RefuseAll; nothing when refused
    };
    const std::vector<Case> cases{
        {"skipped, a number its column refuses",
         DuplicatePolicy::SkipExisting,
         "many",
         false,
         {0, 0, 1, 0}},
        {"updated, a number its column refuses", DuplicatePolicy::UpdateExisting, "many", true, {}},
        {"added, a number its column refuses", DuplicatePolicy::CreateNew, "many", true, {}},
        {"skipped, a value too long for any column",
         DuplicatePolicy::SkipExisting,
         std::string(2049, '7'),
         true,
         {}},
        {"skipped, a number its column takes",
         DuplicatePolicy::SkipExisting,
         "4",
         false,
         {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(start_over_with_old_server(c.policy));
        const std::string rows = "a,10.0.0.1,22,," + c.cores + ",\n";
        const ServerImportPlan p = plan(rows);
        EXPECT_EQ(p.refused, std::vector<bool>{c.refused});
        auto done =
            import_servers(*m_store, table(rows), m_mapping, m_defaults, InvalidRows::RefuseAll);
        ASSERT_EQ(done.has_value(), !c.refused) << (done ? "" : message_of(done.error()));
        if (done) {
            EXPECT_EQ(*done, c.written);
        }
    }
}

// Under every policy the preview names the active server that holds a row's address, and the
// earlier rows of the file a row repeats by address or by name, so two rows that would be
// listed alike can be told apart before anything is written.
TEST_F(ServerImportCheckTest, PreviewNamesTheServerOrTheEarlierRowEachRowRepeats) {
    ASSERT_TRUE(save_server(*m_store, std::nullopt,
                            {"web-01", {"t"}, "10.0.0.11", "22", "Production", "Active", ""},
                            std::nullopt));
    // Row 2 takes an active server's address (written otherwise), row 3 is new, row 4
    // repeats row 3's address, row 5 repeats row 3's name in other letters, row 6 is refused
    // and claims nothing, row 7 repeats the refused row's address and name.
    const std::string rows = "web-01, 10.0.0.11 ,22,,,\n"
                             "db-01,10.0.0.20,22,,,\n"
                             "db-02,10.0.0.20,22,,,\n"
                             "DB-01,10.0.0.30,22,,,\n"
                             "bad,10.0.0.40,70000,,,\n"
                             "bad,10.0.0.40,22,,,\n";
    struct Expected {
        std::optional<ServerLabel> existing;
        std::size_t same_address_row;
        std::size_t same_name_row;
    };
    const std::vector<Expected> expected{
        {ServerLabel{"web-01", "10.0.0.11"}, 0, 0},
        {std::nullopt, 0, 0},
        {std::nullopt, 3, 0},
        {std::nullopt, 0, 3},
        {std::nullopt, 0, 0},
        {std::nullopt, 0, 0},
    };
    for (const DuplicatePolicy policy : {DuplicatePolicy::CreateNew, DuplicatePolicy::SkipExisting,
                                         DuplicatePolicy::UpdateExisting}) {
        SCOPED_TRACE(static_cast<int>(policy));
        m_defaults.import_duplicate_policy = policy;
        const ServerImportPlan p = plan(rows);
        ASSERT_EQ(p.preview.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(p.preview[i].row);
            EXPECT_EQ(p.preview[i].existing, expected[i].existing);
            EXPECT_EQ(p.preview[i].same_address_row, expected[i].same_address_row);
            EXPECT_EQ(p.preview[i].same_name_row, expected[i].same_name_row);
        }
    }
}

} // namespace
} // namespace norva
