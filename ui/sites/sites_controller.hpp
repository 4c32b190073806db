#pragma once

#include "base/app_error.hpp"
#include "tables/list_state.hpp"
#include "tables/row_conversion.hpp"
#include "ui/areas/sites_area.hpp"
#include "ui/common/page_controller.hpp"
#include "ui/common/workspace.hpp"
#include "ui/sites/sites_refresh.hpp"
#include "ui/window/app_window_state.hpp"

#include <QString>

#include <vector>

namespace norva::ui {

/// The Sites area (QML `Sites`): the Sites page, its grid and the site editor. Owns the page's
/// list state (search, hidden list, sort), the editor's form and the records of its last read.
/// List changes store their part of the state (the search exactly as typed) and rebuild the
/// page; a failed rebuild goes to the status line, a successful one writes no status text.
/// The window (`App`) gives it the status line, the preferences and the choice lists.
class SitesController final : public ui::SitesArea, public PageController {
    Q_OBJECT

  public:
    SitesController(ui::AppWindowState& window, Workspace& workspace, QObject* parent = nullptr);

    /// Rebuild the page from the store and the list state (see refresh_sites_page). Also what
    /// an import of sites calls once it has stored them.
    [[nodiscard]] Status refresh();
    /// Show the page read and built elsewhere (see read_sites_page), its snapshot marked with
    /// the store's change mark from before its read. While the store and the list state have
    /// not changed since, its rows are shown as they are; otherwise the page is rebuilt as
    /// `refresh` does, from its records while the store has not changed.
    [[nodiscard]] Status refresh_from(SitesPageRead read);
    /// The list state the page is built from.
    [[nodiscard]] const SiteListState& list_state() const { return m_list; }

    // The area's actions.

    /// The search text, kept exactly as typed.
    void site_search_changed(const QString& text) override;
    /// The sort key, a negative one taken as 0 (not saved as a setting).
    void sort_site_grid(int key) override;
    /// List the hidden sites (true) or the active ones, mirrored in `show_hidden_sites`. The
    /// search and the editor stay; a failed rebuild is shown and the new choice stays.
    void choose_hidden_sites(bool show) override;
    /// Empty the editor for a new site and open it: id 0, empty name and URL, the environment
    /// and status a new site starts with (the choice marked default, else the first; empty when
    /// there is none), empty purpose and tags, an empty status text (its error flag kept), and
    /// the editor shown. Nothing is stored.
    void new_site() override;
    /// Open the listed site `id` in the editor with its stored texts and empty the status
    /// text. A site no longer listed changes nothing.
    void edit_site(qint64 id) override;
    /// Validate and store the editor's site (an id below 1 adds one at the end of the list),
    /// make the saved site the edited one, rebuild and report "Site saved". A refusal (a site
    /// hidden or gone meanwhile included) shows its message and changes nothing else; a failed
    /// rebuild shows its error (the site is saved all the same).
    void save_site() override;
    /// Hide the site, close the confirmation, turn the editor into a new-site form (its texts
    /// kept) when it shows that site, rebuild and report "Site hidden". Hiding a site that is
    /// already hidden or gone succeeds. A failure keeps the confirmation open.
    void hide_site(qint64 id) override;
    /// Show a hidden site again, rebuild and report "Site restored". When it was the last
    /// hidden one listed, the grid goes back to the active sites and `restored_site_listed` tells
    /// the view to put the keyboard on its row.
    void restore_site(qint64 id) override;
    /// Set one width on screen, clamped to 96..420 (a negative column counts as 0, a column
    /// past the last one changes nothing), and the grid's width.
    void resize_site_column(int column, double width) override;
    /// Fit the widths to the rows listed, set the grid's width and scroll it back to its left
    /// edge. Nothing is stored.
    void fit_site_columns() override;
    /// Open the edit-cell popup on a sites-grid cell (see open_grid_cell_editor). Nothing
    /// opens while the hidden sites are listed: a hidden site is restored before it is edited.
    void open_site_cell_editor(qint64 row, int column, const QString& text) override;
    /// Store the edited cell (a negative column counts as 0), close the popup, rebuild and
    /// report "Cell saved". A refusal shows the store's message and keeps the popup open.
    void save_site_cell(qint64 row, int column, const QString& text) override;

    // What navigation asks of the page.

    /// Entering the page rebuilds it from what was written meanwhile (while it shows, each
    /// write the workspace's watch sees does), then fits the columns when the preference says
    /// so.
    void enter_page(int page) override;
    /// Another store's site ids mean nothing here: the editor is emptied for a new site and
    /// the search too, then the page is rebuilt; a failed rebuild goes to the status line.
    void workspace_switched() override;

  private:
    /// Rebuild; a failure goes to the status line. True when the page was rebuilt.
    bool refresh_or_report();
    /// The same for a new order of the rows, which first empties the status line.
    bool refresh_view_or_report();
    /// Fit the widths to the rows listed and scroll to the left edge.
    void fit_columns_to_rows();
    /// The editor's form for a new site (id 0, blank texts, the starting choices).
    void reset_site_form();

    ui::AppWindowState& m_window;
    Workspace& m_workspace;
    SiteListState m_list;
    SitesSnapshot m_snapshot;
    /// The rows listed by the last rebuild, for fitting the columns and opening a site.
    std::vector<SiteRowData> m_rows;
};

} // namespace norva::ui
