#include "ui/sites/sites_controller.hpp"

#include "sites/sites.hpp"
#include "tables/site_columns.hpp"
#include "ui/common/page.hpp"
#include "ui/common/qt_text.hpp"
#include "ui/common/record_choices.hpp"
#include "ui/grid/grid_page_writes.hpp"
#include "ui/servers/server_columns.hpp"
#include "ui/window/status_line.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace norva::ui {
namespace {

std::vector<float> site_widths_of(const ui::SitesArea& area) {
    std::vector<float> widths;
    for (double width : area.site_column_widths())
        widths.push_back(static_cast<float>(width));
    return widths;
}

void install_site_column_widths(ui::SitesArea& area, std::span<const float> widths) {
    area.set_site_column_widths(window_widths(widths));
    area.set_site_table_width(site_grid_width(widths));
}

} // namespace

SitesController::SitesController(ui::AppWindowState& window, Workspace& workspace, QObject* parent)
    : ui::SitesArea(parent), m_window(window), m_workspace(workspace) {
    // Records of another store are never reused; dropping them frees the memory at once.
    connect(&workspace, &Workspace::store_switched, this, [this] { m_snapshot = {}; });
    // Another page's write, an import or another program can add, change or hide a site.
    // Off the page the list waits: entering it brings it up to date.
    connect(&workspace, &Workspace::store_changed, this, [this] {
        if (m_window.current_page() == ui::Page::Sites)
            refresh_or_report();
    });
    clear_cell_refusal_on_close(m_window, this, true);
    // Sites may share a name; the question names the listed one that goes, by its URL too.
    connect(this, &ui::SitesArea::pending_hide_site_id_changed, this, [this] {
        set_pending_hide_site_name(ui::listed_record_name(site_rows_list(), pending_hide_site_id(),
                                                          &ui::SiteRow::name, &ui::SiteRow::url));
    });
}

Status SitesController::refresh() {
    return refresh_sites_page(*this, m_workspace.store(), m_list, m_snapshot, m_rows);
}

Status SitesController::refresh_from(SitesPageRead read) {
    m_snapshot = std::move(read.snapshot);
    NORVA_TRY(const StoreChangeMark mark, m_workspace.store().change_mark());
    const SiteListState& built = read.state;
    if (m_snapshot.mark != mark || built.search != m_list.search || built.sort != m_list.sort ||
        built.show_hidden != m_list.show_hidden)
        return refresh();
    install_sites_page(*this, read, m_rows);
    return {};
}

bool SitesController::refresh_or_report() {
    return ui::refresh_or_report(m_window, [this] { return refresh(); });
}

bool SitesController::refresh_view_or_report() {
    return ui::refresh_view_or_report(m_window, [this] { return refresh(); });
}

void SitesController::site_search_changed(const QString& text) {
    set_site_search_text(text);
    m_list.search = to_utf8(text);
    refresh_or_report();
}

void SitesController::sort_site_grid(int key) {
    m_list.sort = key >= 1 ? static_cast<std::uint32_t>(key) : 0;
    refresh_view_or_report();
}

void SitesController::choose_hidden_sites(bool show) {
    m_list.show_hidden = show;
    set_show_hidden_sites(show);
    refresh_or_report();
}

void SitesController::reset_site_form() {
    // A new site starts on the choice marked default, as a new server does; with no choice
    // at all the fields stay empty and the save says what is missing.
    const QString environment = new_record_choice(m_workspace.store(), "environment",
                                                  m_window.environment_choice_labels(), "");
    const QString status =
        new_record_choice(m_workspace.store(), "status", m_window.status_choice_labels(), "");
    set_editing_site_id(0);
    set_site_name(QString());
    set_site_url(QString());
    set_site_environment(environment);
    set_site_status(status);
    set_site_purpose(QString());
    set_site_tags(QString());
}

void SitesController::new_site() {
    reset_site_form();
    m_window.set_status_text(QString());
    // A new form is read from its title down: the place the last one was scrolled to means
    // nothing for it.
    set_site_editor_scroll_y(0);
    set_show_site_editor(true);
}

void SitesController::edit_site(qint64 id) {
    const auto row = std::ranges::find(m_rows, id, &SiteRowData::id);
    if (row == m_rows.end())
        return;
    set_show_site_editor(true);
    set_editing_site_id(row->id);
    set_site_name(to_qstring(row->name));
    set_site_url(to_qstring(row->url));
    set_site_environment(to_qstring(row->environment));
    set_site_status(to_qstring(row->status));
    set_site_purpose(to_qstring(row->purpose));
    set_site_tags(to_qstring(row->tags));
    m_window.set_status_text(QString());
}

void SitesController::save_site() {
    const qint64 id = editing_site_id();
    SiteInput input;
    input.name = to_utf8(site_name());
    input.url = to_utf8(site_url());
    input.environment = to_utf8(site_environment());
    input.status = to_utf8(site_status());
    input.purpose = to_utf8(site_purpose());
    // Every piece as typed, empty ones included: the store's validation decides about them.
    input.tags = split_on_commas(to_utf8(site_tags()));
    Result<std::int64_t> saved = norva::save_site(
        m_workspace.store(), id >= 1 ? std::optional<std::int64_t>(id) : std::nullopt, input);
    if (!saved) {
        show_status(m_window, saved.error());
        return;
    }
    set_editing_site_id(*saved);
    if (refresh_or_report())
        show_success(m_window, QStringLiteral("Site saved"));
}

void SitesController::hide_site(qint64 id) {
    if (!report_failure(m_window, norva::hide_site(m_workspace.store(), id)))
        return;
    set_pending_hide_site_id(0);
    // Only the form of the hidden site stops pointing at it; a draft of another site, or of a
    // new one, is the user's unsaved work and stays what it was.
    if (id != 0 && editing_site_id() == id)
        set_editing_site_id(0);
    if (refresh_or_report())
        show_success(m_window, QStringLiteral("Site hidden"));
}

void SitesController::restore_site(qint64 id) {
    if (!finish_grid_write(
            m_window, norva::restore_site(m_workspace.store(), id), [this] { return refresh(); },
            QStringLiteral("Site restored")))
        return;
    // The last hidden one listed restored leaves an empty list with nothing more to do in it:
    // the grid goes back to the active sites, where the restored one now is.
    if (!m_list.show_hidden || listed_site_count() > 0)
        return;
    m_list.show_hidden = false;
    set_show_hidden_sites(false);
    if (refresh_or_report())
        emit restored_site_listed(id);
}

void SitesController::resize_site_column(int column, double width) {
    clear_grid_status(m_window);
    std::vector<float> widths = site_widths_of(*this);
    if (set_site_column_width(widths, column, static_cast<float>(width)))
        install_site_column_widths(*this, widths);
}

void SitesController::fit_site_columns() {
    clear_grid_status(m_window);
    fit_columns_to_rows();
}

void SitesController::fit_columns_to_rows() {
    install_site_column_widths(*this, fit_site_column_widths(m_rows));
    set_site_grid_scroll_x(0);
}

void SitesController::open_site_cell_editor(qint64 row, int column, const QString& text) {
    // A hidden site takes no edit (its save would be refused): its cells only copy, and the
    // page says to restore it first.
    if (m_list.show_hidden)
        return;
    open_grid_cell_editor(m_window, true, row, column, text);
}

void SitesController::save_site_cell(qint64 row, int column, const QString& text) {
    const auto field = static_cast<std::size_t>(std::max(column, 0));
    finish_grid_cell_save(m_window,
                          norva::save_site_cell(m_workspace.store(), row, field, to_utf8(text)),
                          [this] { return refresh(); });
}

void SitesController::enter_page(int) {
    // What was written while the page was away; nothing is read when nothing was. Entering
    // the page empties the status line's text itself and leaves its flag.
    if (!refresh_or_report())
        return;
    if (m_window.site_fit_columns_on_open())
        fit_columns_to_rows();
}

void SitesController::workspace_switched() {
    // A hide confirmed after the switch would reach the site of the same id in the other store.
    set_pending_hide_site_id(0);
    reset_site_form();
    // Another store starts unsearched: a search typed for the other one would hide this
    // one's sites behind a text meant for records that are not here.
    m_list.search.clear();
    set_site_search_text(QString());
    refresh_or_report();
}

} // namespace norva::ui
