// The Sites page after a sites import over a store on disk, where its lists are read off the
// window's thread: the rows change in place, so the row the user is on stays theirs.
#include "import_actions_fixture.hpp"

#include "sites/sites.hpp"

#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace norva::ui {
namespace {

using namespace test_import;

class ImportSitesPage : public ImportActions {
  protected:
    ImportSitesPage() : ImportActions(std::make_unique<ImportCheckRunner>()) {}
    ~ImportSitesPage() override { QThreadPool::globalInstance()->waitForDone(10000); }

    void add_site(const std::string& name) {
        SiteInput input;
        input.name = name;
        input.url = "https://" + name + ".example";
        input.environment = "Production";
        input.status = "Active";
        ASSERT_TRUE(norva::save_site(workspace.store(), std::nullopt, input).has_value());
    }

    QString name_at(const QModelIndex& index) const {
        return sites_page.site_rows()->row<SiteRow>(index.row()).name;
    }
};

TEST_F(ImportSitesPage, TheRowTheUserIsOnStaysTheirsThroughTheRefreshAfterAnImport) {
    add_site("beta");
    add_site("delta");
    ASSERT_TRUE(sites_page.refresh().has_value());
    RowListModel& rows = *sites_page.site_rows();
    ASSERT_EQ(rows.count(), 2);
    // What a view holds for the row with focus: it follows the row wherever it goes.
    const int delta_at = name_at(rows.index(0)) == "delta" ? 0 : 1;
    const QPersistentModelIndex focused(rows.index(delta_at));
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy removals(&rows, &QAbstractItemModel::rowsRemoved);

    open_and_load(true, "Name,URL\n"
                        "alpha,https://alpha.example\n"
                        "charlie,https://charlie.example\n"
                        "echo,https://echo.example\n");
    run_import();
    ASSERT_EQ(window.status_text(), "Imported 3 sites");
    ASSERT_FALSE(window.status_is_error());

    ASSERT_EQ(rows.count(), 5) << "the page shows the imported sites";
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removals.count(), 0);
    ASSERT_TRUE(focused.isValid());
    EXPECT_EQ(name_at(focused), "delta");
    QStringList names;
    for (const SiteRow& row : sites_page.site_rows_list())
        names.append(row.name);
    std::ranges::sort(names);
    EXPECT_EQ(names, (QStringList{"alpha", "beta", "charlie", "delta", "echo"}));
}

} // namespace
} // namespace norva::ui
