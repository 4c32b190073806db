// The import dialog's check of a loaded servers table: its problems and preview, the refusal
// that writes nothing, the import of the valid rows alone, the mapping kept per header row and
// the confirmation of the pending services an import made.
#include "import_actions_fixture.hpp"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norva::ui {
namespace {

using namespace test_import;

// A row of each kind the check refuses, between rows it accepts; the blank row is dropped by
// the reader but still counts in the file's row numbers.
const std::string kBadRows = "Name,IP,Ports,Tags\n"
                             "web-1,10.0.0.1,443,web\n"
                             "bad-address,10.0.0.999,22,\n"
                             "bad-port,10.0.0.7,70000,\n"
                             "bad-tag,10.0.0.9,22," +
                             std::string(49, 't') +
                             "\n"
                             ",,,\n"
                             ",10.0.0.11,22,\n"
                             "web-1-again,10.0.0.1,443,\n";

// Runs over the fixture's store in memory with no check runner, so the tests read problems and
// preview as soon as open_and_load() returns, with no wait for a check. The helpers flatten the
// controller's lists into strings, so that one comparison covers content, order and count
// together.
class ImportCheck : public ImportActions {
  protected:
    QStringList problem_sentences() const {
        QStringList out;
        for (const ImportProblemRow& row : controller->import_problem_rows_list())
            out.append(row.sentence);
        return out;
    }
    // Each entry is the file's row number, the mark and, only where there is one, the note in
    // brackets: "2 New" or "5 Refused", but "4 Updates existing (exists: ...)".
    QStringList preview_marks() const {
        QStringList out;
        for (const ImportPreviewRow& row : controller->import_preview_rows_list())
            out.append(QString::number(row.row) + " " + row.mark +
                       (row.note.isEmpty() ? QString() : " (" + row.note + ")"));
        return out;
    }
    std::vector<std::string> stored_names() {
        std::vector<std::string> names;
        for (const ServerRecord& server : stored_servers())
            names.push_back(server.name);
        return names;
    }
    // Loads the stored preferences first and changes one field, so the others are saved back as
    // they were. Call it before the table is loaded, as the check made on loading is what has to
    // see the policy. A failed ASSERT here leaves only this helper, not the test that called it.
    void set_policy(DuplicatePolicy policy) {
        Preferences preferences = load_settings(workspace.store());
        preferences.import_duplicate_policy = policy;
        ASSERT_TRUE(save_settings(workspace.store(), preferences).has_value());
    }
};

TEST_F(ImportCheck, EveryProblemIsListedAtOnceAndTheRefusalWritesNothing) {
    open_and_load(false, kBadRows);
    // Row numbers count the header as row 1, so web-1 is row 2 and the first bad address row 3.
    // One fault in each of three different columns shows that the check goes on after the first
    // refusal.
    EXPECT_EQ(problem_sentences(),
              (QStringList{
                  "Row 3, IP: \"10.0.0.999\" - Enter a valid IPv4 or IPv6 address",
                  "Row 4, Ports: \"70000\" - Ports must be numbers from 1 to 65535, separated by "
                  "commas",
                  QString::fromStdString("Row 5, Tags: \"" + std::string(49, 't') +
                                         "\" - Tags must be 48 characters or fewer"),
              }));
    const QList<ImportProblemRow> rows = import().import_problem_rows_list();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ((QStringList{QString::number(rows[1].row), rows[1].column, rows[1].value}),
              (QStringList{"4", "Ports", "70000"}));
    // The file has eight lines; without the header and the blank one, six rows are judged. Rows 3,
    // 4 and 5 are refused, which leaves rows 2, 7 and 8 as the valid three.
    EXPECT_EQ(import().import_refusal_text(), "3 of 6 rows cannot be imported");
    EXPECT_EQ(import().import_skip_text(), "Import the 3 valid rows and skip 3");

    run_import();
    EXPECT_TRUE(stored_servers().empty());
    EXPECT_TRUE(import().import_status().startsWith("3 of 6 rows cannot be imported. Nothing was "
                                                    "imported"))
        << import().import_status().toStdString();
    EXPECT_EQ(import().import_view(), "problems") << "the dialog shows what stops it";
    EXPECT_TRUE(import().show_import());
    EXPECT_TRUE(import().import_loaded());

    // Works on the table still loaded from the refused run, with no second read of the file, which
    // is why the dialog had to stay open and loaded above.
    run_import_skipping();
    // Row 7 has no name and is stored under its address. Row 8 repeats the address of row 2 and is
    // still added, since the duplicate policy is left as the store has it; hence 3 added and none
    // skipped as duplicates.
    EXPECT_EQ(stored_names(), (std::vector<std::string>{"web-1", "10.0.0.11", "web-1-again"}));
    EXPECT_EQ(window.status_text(), "Imported 3 rows: 3 added, 0 updated, 0 skipped as "
                                    "duplicates, 3 skipped as invalid");
    EXPECT_FALSE(window.status_is_error());
    EXPECT_FALSE(import().show_import());
    EXPECT_TRUE(import().import_problem_rows_list().isEmpty()) << "the table is forgotten";
}

// The write checks the table again: a row that became refused after the check was shown (its
// column now takes numbers) stops the import as the shown check would have, and is listed.
TEST_F(ImportCheck, ARowRefusedOnlyWhenWrittenIsShownAsTheCheckShowsIt) {
    const Result<std::int64_t> rack =
        save_custom_column(workspace.store(), std::nullopt, "Rack", "text", "");
    ASSERT_TRUE(rack) << error_message(rack.error());
    open_and_load(false, "Name,IP,Rack\nweb,10.0.0.1,four\nweb-2,10.0.0.2,4\n");
    // indexOf() gives -1 for a label that is not offered, and target 0 means the column is not
    // imported, so the assertion below rules out both before the number is used.
    const int rack_target =
        static_cast<int>(import().import_target_labels().indexOf("Existing: Rack"));
    ASSERT_GT(rack_target, 0);
    import().set_import_column_target(2, rack_target);
    // While Rack is a text column, "four" is a fine value. This empty refusal is the baseline: the
    // one that follows can come only from the change of type.
    EXPECT_EQ(import().import_refusal_text(), QString());
    // Passing the id changes the same column instead of adding another. It goes straight to the
    // store, so the dialog still holds a check made under the old type when Import is pressed.
    ASSERT_TRUE(save_custom_column(workspace.store(), *rack, "Rack", "number", ""));

    run_import();
    // The second row's "4" is a valid number, yet it is not stored either: one refused row stops
    // the whole write.
    EXPECT_TRUE(stored_servers().empty());
    EXPECT_TRUE(import().import_status().startsWith("1 of 2 rows cannot be imported. Nothing was "
                                                    "imported"))
        << import().import_status().toStdString();
    const QStringList problems = problem_sentences();
    ASSERT_EQ(problems.size(), 1) << problems.join("; ").toStdString();
    EXPECT_TRUE(problems[0].startsWith("Row 2, Rack: \"four\" - ")) << problems[0].toStdString();
    EXPECT_EQ(import().import_view(), "problems");
    EXPECT_TRUE(import().show_import());
    EXPECT_TRUE(import().import_loaded());
}

TEST_F(ImportCheck, TheOfferToSkipNeedsBothRefusedAndValidRows) {
    struct Case {
        const char* name;
        std::string csv;
        QString refusal;
        QString skip;
    };
    // The skip text is expected only when both counts are above zero. With one row of three valid
    // it also has to use the singular, "the 1 valid row", just as "1 of 1 row" does in the
    // refusal.
    const std::vector<Case> cases = {
        {"every row passes", "Name,IP\na,10.0.0.1\n", "", ""},
        {"nothing would be left", "Name,IP\na,nowhere\n", "1 of 1 row cannot be imported", ""},
        {"one valid row", "Name,IP\na,10.0.0.1\nb,nowhere\nc,x\n", "2 of 3 rows cannot be imported",
         "Import the 1 valid row and skip 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_and_load(false, c.csv);
        EXPECT_EQ(import().import_refusal_text(), c.refusal);
        EXPECT_EQ(import().import_skip_text(), c.skip);
    }
    // Sites are never written in part.
    open_and_load(true, "Name,URL\nshop,not a url\nblog,https://blog.example\n");
    // One site is bad and one is good, a mix for which a servers table would get the offer. The
    // skipping import is then called directly all the same, to show that it starts no write even
    // without the offer.
    EXPECT_EQ(import().import_skip_text(), QString());
    import().run_import_skipping_invalid();
    EXPECT_FALSE(import().import_running());
    EXPECT_TRUE(list_sites(workspace.store(), false).value().empty());
}

TEST_F(ImportCheck, ThePreviewMarksWhatTheDuplicatePolicyMakesOfEachRow) {
    const Result<std::int64_t> stored =
        save_server(workspace.store(), std::nullopt,
                    ServerInput{"stored", {"core"}, "10.0.0.5", "22", "Production", "Active", ""},
                    std::nullopt);
    ASSERT_TRUE(stored) << error_message(stored.error());
    const std::string csv = "Name,IP,Ports\n"
                            "a,10.0.0.1,22\n"
                            ",10.0.0.2,22\n"
                            "b,10.0.0.5,22\n"
                            "c,10.0.0.1,22\n"
                            "d,nowhere,22\n";
    struct Case {
        DuplicatePolicy policy;
        QStringList marks;
    };
    const std::vector<Case> cases = {
        // A second server with a known address is said as such, and where it comes from.
        {DuplicatePolicy::CreateNew,
         {"2 New", "3 New, default name", "4 New duplicate (exists: stored · 10.0.0.5)",
          "5 New duplicate (same address as row 2)", "6 Refused"}},
        {DuplicatePolicy::SkipExisting,
         {"2 New", "3 New, default name", "4 Skipped as duplicate (exists: stored · 10.0.0.5)",
          "5 Skipped as duplicate (same address as row 2)", "6 Refused"}},
        {DuplicatePolicy::UpdateExisting,
         {"2 New", "3 New, default name", "4 Updates existing (exists: stored · 10.0.0.5)",
          "5 Updates existing (same address as row 2)", "6 Refused"}},
    };
    // Nothing is imported in this loop, so each policy judges the same table against the same
    // single stored server. The policy of the last case, UpdateExisting, stays in force for the
    // checks after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.policy));
        set_policy(c.policy);
        open_and_load(false, csv);
        EXPECT_EQ(preview_marks(), c.marks);
    }
    // A row as it will be stored: its empty cells take the dialog's defaults.
    const ImportPreviewRow named = import().import_preview_rows_list().at(1);
    // Index 1 is row 3 of the file, as index 0 is row 2. The nameless row takes its address as
    // name, while its ports "22" come from the file and not from the default.
    EXPECT_EQ(
        (QStringList{named.name, named.ip_address, named.ports, named.environment, named.status,
                     named.tags, named.fate}),
        (QStringList{"10.0.0.2", "10.0.0.2", "22", "Production", "Active", "imported", "add"}));
    EXPECT_EQ(named.sentence, "Row 3, New, default name: 10.0.0.2, 10.0.0.2, ports 22, "
                              "Production, Active, tags imported");
    // What a row repeats is said before its cells, for a screen reader too.
    const ImportPreviewRow repeated = import().import_preview_rows_list().at(3);
    // The fate is "update" because of the policy left by the loop, even though the address is
    // repeated only within the file and no stored server has it yet.
    EXPECT_EQ(repeated.fate, "update");
    EXPECT_EQ(repeated.sentence, "Row 5, Updates existing, same address as row 2: c, 10.0.0.1, "
                                 "ports 22, Production, Active, tags imported");
}

TEST_F(ImportCheck, TheCheckFollowsTheMappingAndTheDefaultsAsTheyChange) {
    open_and_load(false, "Name,IP,Ports\na,10.0.0.1,\nb,10.0.0.2,8080\n");
    EXPECT_TRUE(import().import_problem_rows_list().isEmpty()) << "an empty cell takes 443";
    import().set_server_default_ports(QStringLiteral("99999"));
    // Only row a has an empty ports cell and takes the default, and 99999 is above 65535. Row b
    // brings its own 8080 and stays valid, hence 1 of 2.
    EXPECT_EQ(import().import_refusal_text(), "1 of 2 rows cannot be imported");
    import().set_import_view(QStringLiteral("problems"));
    import().set_server_default_ports(QStringLiteral("22"));
    EXPECT_EQ(import().import_refusal_text(), QString());
    // The view was set to "problems" just before the default was mended; once the list is empty
    // the dialog has to go back to the columns by itself.
    EXPECT_EQ(import().import_view(), "columns") << "no problems left to show";
    ASSERT_EQ(import().import_preview_rows_list().size(), 2);
    EXPECT_EQ(import().import_preview_rows_list().at(0).ports, "22");

    // A mapping the import refuses whole has no rows to judge: Import says why.
    import().set_import_column_target(1, 0);
    // Target 0 drops the IP column. Both lists are empty then, rather than holding two refused
    // rows, so an empty problem list alone does not mean that the table can be imported.
    EXPECT_TRUE(import().import_preview_rows_list().isEmpty());
    EXPECT_TRUE(import().import_problem_rows_list().isEmpty());
    import().refresh_import_preview();
    EXPECT_EQ(import().import_preview_rows_list().size(), 2);
}

TEST_F(ImportCheck, ACommittedMappingIsOfferedForTheSameHeadersAndAutoMatchProposesAfresh) {
    open_and_load(false, kServersCsv);
    EXPECT_FALSE(import().import_mapping_recalled());
    import().set_import_column_target(3, 8); // Tags into the suggested custom column Notes
    run_import();
    ASSERT_EQ(stored_servers().size(), 2u);

    // The same headers, spelt differently; the new column now exists and is offered as itself.
    open_and_load(false, " name ,ip,PORTS,tags\nweb-3,10.0.0.3,22,x\n");
    // Header rows are matched without regard to case or surrounding spaces: " name " and "PORTS"
    // stand for the Name and Ports of the first file.
    EXPECT_TRUE(import().import_mapping_recalled());
    EXPECT_EQ(shown_targets(), (std::vector<int>{1, 2, 3, 8}));
    EXPECT_EQ(import().import_target_labels().value(8), "Existing: Notes");

    import().refresh_import_preview();
    // Auto match sets the kept mapping aside and proposes from the headers again, so the Tags
    // column goes from 8, the Notes column, back to 7.
    EXPECT_FALSE(import().import_mapping_recalled());
    EXPECT_EQ(shown_targets(), (std::vector<int>{1, 2, 3, 7}));

    // Other headers, or a mapping that was refused, offer nothing.
    open_and_load(false, "Name,IP,Ports,Labels\nweb-4,10.0.0.4,22,x\n");
    // A single different header, Labels for Tags, is enough: the mapping is kept for the header
    // row as a whole, not column by column.
    EXPECT_FALSE(import().import_mapping_recalled());
    open_and_load(false, "Host,Address\nh,10.0.0.9\n");
    import().set_import_column_target(1, 0);
    // With Address set to 0 no column gives the IP, so this run is refused. Loading the same
    // headers again shows that only a committed import leaves a mapping behind.
    run_import();
    open_and_load(false, "Host,Address\nh,10.0.0.9\n");
    EXPECT_FALSE(import().import_mapping_recalled());
}

TEST_F(ImportCheck, ASiteMappingIsRememberedToo) {
    const std::string csv = "Title,Link,Notes\nShop,https://shop.example,main shop\n";
    open_and_load(true, csv);
    import().set_import_column_target(0, 1); // Name
    import().set_import_column_target(1, 2); // URL
    import().set_import_column_target(2, 5); // Purpose
    run_import();
    ASSERT_EQ(list_sites(workspace.store(), false).value().size(), 1u);
    open_and_load(true, csv);
    EXPECT_TRUE(import().import_mapping_recalled());
    EXPECT_EQ(shown_targets(), (std::vector<int>{1, 2, 5}));
    // The very same file is loaded as servers, so the headers match exactly and only the kind of
    // table differs.
    open_and_load(false, csv);
    EXPECT_FALSE(import().import_mapping_recalled()) << "a servers table keeps its own";
}

TEST_F(ImportCheck, ThePendingServicesOfAnImportAreConfirmedAllAtOnce) {
    ASSERT_TRUE(inventory.refresh().has_value());
    EXPECT_EQ(inventory.pending_service_count(), 0);
    // web-1 makes its port and SSH; web-2 its two ports and SSH.
    open_and_load(false, kServersCsv);
    run_import();
    ASSERT_TRUE(inventory.refresh().has_value());
    // web-1 gives 443 and SSH, web-2 gives 80, 443 and SSH: 2 + 3 = 5. The count was read as 0
    // before the import, so all five come from it.
    EXPECT_EQ(inventory.pending_service_count(), 5);

    inventory.confirm_all_pending_services();
    EXPECT_EQ(window.status_text(), "Confirmed 5 pending services");
    EXPECT_FALSE(window.status_is_error());
    // Read before any refresh, so the controller has to update its own count; the refresh after it
    // then compares that with the store.
    EXPECT_EQ(inventory.pending_service_count(), 0) << "the page shows it at once";
    ASSERT_TRUE(inventory.refresh().has_value());
    EXPECT_EQ(inventory.pending_service_count(), 0) << "and so does the store read again";
    inventory.confirm_all_pending_services();
    EXPECT_EQ(window.status_text(), "Confirmed 0 pending services");
}

} // namespace
} // namespace norva::ui
