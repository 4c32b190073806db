#pragma once

#include "db/store.hpp"
#include "sites/sites.hpp"
#include "support/fake_platform.hpp"
#include "ui/app/shell.hpp"
#include "ui/common/workspace.hpp"
#include "ui/window/app_window_state.hpp"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norva::test {

/// The real controllers of a window over an in-memory store, with sites written straight
/// into the store and ways to make its statements fail.
class SitesShell : public testing::Test {
  protected:
    void run_sql(const std::string& sql) {
        const Status ran = workspace.store().db().exec(sql);
        ASSERT_TRUE(ran.has_value()) << sql << ": " << error_structured(ran.error());
    }

    std::int64_t add_site(const std::string& name, std::vector<std::string> tags = {"docs"}) {
        SiteInput input;
        input.name = name;
        input.url = "https://" + name + ".example";
        input.environment = "Production";
        input.status = "Active";
        input.tags = std::move(tags);
        Result<std::int64_t> id = norva::save_site(workspace.store(), std::nullopt, input);
        EXPECT_TRUE(id.has_value()) << error_structured(id.error());
        return id.value_or(0);
    }

    /// The stored site in either list, or nothing.
    std::optional<SiteRecord> stored(std::int64_t id) {
        for (bool hidden : {false, true}) {
            Result<std::vector<SiteRecord>> listed = list_sites(workspace.store(), hidden);
            for (SiteRecord& site : listed.value())
                if (site.id == id)
                    return site;
        }
        return std::nullopt;
    }

    std::size_t stored_count() {
        return list_sites(workspace.store(), false).value().size() +
               list_sites(workspace.store(), true).value().size();
    }

    void refresh() {
        const Status refreshed = shell.sites().refresh();
        ASSERT_TRUE(refreshed.has_value()) << error_structured(refreshed.error());
    }

    QStringList row_names() const {
        QStringList names;
        for (const ui::SiteRow& row : sites.site_rows_list())
            names.append(row.name);
        return names;
    }

    /// Every later change of a site is refused by the database.
    void refuse_site_updates() {
        run_sql("CREATE TRIGGER refuse_site_updates BEFORE UPDATE ON sites "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    }

    /// The form as the page leaves it after Edit on a row.
    void edit(std::int64_t id, const QString& name) {
        sites.set_editing_site_id(id);
        sites.set_site_name(name);
        sites.set_site_url(QStringLiteral("https://draft.example"));
        sites.set_site_environment(QStringLiteral("Test"));
        sites.set_site_status(QStringLiteral("Planned"));
        sites.set_site_purpose(QStringLiteral("draft purpose"));
        sites.set_site_tags(QStringLiteral("draft"));
    }

    /// The editor's save button with the form as it stands.
    void save_form() { sites.save_site(); }

    /// The form set to these values, then saved, as typing them and pressing the editor's save
    /// button does.
    void save_site(std::int64_t id, const QString& name, const QString& url,
                   const QString& environment, const QString& status, const QString& purpose,
                   const QString& tags) {
        sites.set_editing_site_id(id);
        sites.set_site_name(name);
        sites.set_site_url(url);
        sites.set_site_environment(environment);
        sites.set_site_status(status);
        sites.set_site_purpose(purpose);
        sites.set_site_tags(tags);
        sites.save_site();
    }

    ui::Workspace workspace{open_memory_store().value()};
    ui::AppWindowState window{nullptr};
    FakePlatform platform;
    ui::Shell shell{window, workspace, platform.services()};
    ui::SitesController& sites = shell.sites();
};

/// What the status line shows for a refused save of a site that is hidden or gone.
inline const QString kSiteGone = QStringLiteral("Site is hidden or no longer exists");

} // namespace norva::test
