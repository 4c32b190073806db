#pragma once

#include "base/app_error.hpp"
#include "topology/business_table.hpp"
#include "topology/connections_page.hpp"
#include "topology/connections_view.hpp"
#include "ui/areas/relationships_area.hpp"
#include "ui/common/page_controller.hpp"
#include "ui/common/workspace.hpp"
#include "ui/window/app_window_state.hpp"
#include "ui/window/navigation.hpp"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace norva::ui {

/// The Relationships area (QML `Relationships`): the Businesses page (the table, its search,
/// sort and hidden list, and the details panel) and the Connections page (the map, its
/// business filter and view actions, and the link editor). Owns the pages' inputs: the search
/// and sort, the chosen business (by id), the map's focus, hidden and collapsed keys and the
/// link editor's link. Every outcome goes to `connections_message`, never to the status line,
/// and each is reported (`connections_message_reported`), a repeat of the same words too.
///
/// The store reads of a rebuild are kept while the store writes nothing, so a keystroke in
/// the search or a change of the map's choices only builds rows from them. A record shown on
/// another page is opened through that page's controller (`open_record`).
class RelationshipsController final : public ui::RelationshipsArea, public PageController {
    Q_OBJECT

  public:
    /// `servers` and `inventory` are the controllers of the Servers and of the Services and
    /// Domains pages; all three must outlive this.
    RelationshipsController(ui::AppWindowState& window, Workspace& workspace,
                            Navigation& navigation, PageController& servers,
                            PageController& inventory, QObject* parent = nullptr);

    /// Rebuild both pages from the store and the area's inputs; a failure replaces nothing.
    [[nodiscard]] Status refresh();
    /// The map's focus and the keys it leaves out.
    [[nodiscard]] const ConnectionsViewKeys& view_keys() const { return m_view; }

    // The area's actions.

    /// Rebuild both pages; a failure goes to the message line.
    void connections_refresh() override;
    /// Keep the text as typed and rebuild the table from what the last rebuild read.
    void search_businesses(const QString& text) override;
    /// Sort the table by `key` (column × 2, + 1 descending). A key outside the three columns
    /// (negative, or 6 and above) changes nothing.
    void sort_businesses(int key) override;
    /// List the hidden businesses (true) or the active ones: the panel is emptied (business 0)
    /// and closed, then both pages are rebuilt.
    void choose_hidden_businesses(bool show) override;
    /// List the active businesses, rebuild, empty the panel for a new business and open it.
    void new_business() override;
    /// Make `id` the panel's business and empty its fields; for an id other than 0 load its
    /// name, tags, notes and responsibility data (a hidden business's too) and open the panel,
    /// and show its latest history entry ("<time> | <action> | <summary>"). A failed load
    /// leaves the fields empty and shows the failure.
    void open_business_details(qint64 id) override;
    /// Store the panel's business (a new one for id 0), make it the panel's business, reload
    /// it and rebuild; then "Business saved. ...". A refusal changes nothing else; a failed
    /// reload or rebuild shows its own error instead of the saved message.
    void save_business() override;
    /// Hide the panel's business, or restore it while hidden ones are listed. On success the
    /// panel holds no business, the pages are rebuilt and "Business hidden" or "Business
    /// restored" is said; "Select an existing business" when no business has the id. The
    /// panel closes whatever the outcome. A restore of the last hidden business listed takes
    /// the table back to the active businesses, and `restored_business_listed` tells the view
    /// to put the keyboard on its row.
    void archive_business() override;
    /// Narrow the map to business `business` (0 or below: all businesses) and rebuild it. The
    /// business is kept by id; one no longer active falls back to all, said in the message.
    void choose_business_filter(qint64 business) override;
    /// Apply a view action (see `apply_view_action`) and rebuild the map; an unknown code or
    /// a key that names no resource in canonical form changes nothing and rebuilds nothing.
    void view_action(int code, const QString& key) override;
    /// `business` opens the business on the Businesses page; `domain` and `service` the entry
    /// on its Inventory page (its panel opens when it could be opened); any other kind a
    /// server in the Servers page's editor, a server no longer active being said here. An
    /// empty kind or an id below 1 is no selection and does nothing.
    void open_resource(const QString& kind, qint64 id) override;
    /// Open the link editor on a new link: no link id, empty notes, the three choices kept.
    void add_link() override;
    /// Close the link editor; no link stays open (the notes and choices stay).
    void close_link_editor() override;
    /// Load link `id` into the editor (its ends' keys, its relation, "related_to" for a word
    /// not among the ten, its notes) and open it. A link gone ("Relationship no longer
    /// exists") or with an end no longer listed ("Source is hidden", "Target is hidden")
    /// leaves the editor open and empty (no link, no ends, no notes), the failure shown: Save
    /// and Remove never act on a link the user did not pick, nor Create on a previous one.
    void open_relationship_link(qint64 id) override;
    /// Check the three choices ("Choose a source resource", "Choose a target resource": no key
    /// or one no longer listed; "Choose a relationship type"), store the link between the
    /// resources under the chosen keys (the opened one, or a new one for id 0) and rebuild; on
    /// success no link is open and the notes are empty, the choices kept.
    void create_link() override;
    /// Remove the link open in the editor and rebuild; on success no link is open (the notes
    /// and choices stay). A failure changes nothing else.
    void delete_link() override;

    // What navigation asks of the pages.

    /// Entering either page closes the link editor (it belongs to the visit that opened it)
    /// and rebuilds both, a failure to the message line.
    void enter_page(int page) override;
    /// Open business `id` (of any state) in the panel, with the active businesses listed.
    [[nodiscard]] Status open_record(int page, std::int64_t id) override;
    /// Nothing of another store means anything here: every input and the link editor start
    /// afresh, the reads are dropped and both pages are rebuilt.
    void workspace_switched() override;

    /// Read what the pages show ahead, on a thread of its own, so that their first opening
    /// in a large workspace does not wait for it. Nothing is shown until a page is entered.
    void read_ahead();

  private:
    /// What the area's inputs ask of a rebuild.
    [[nodiscard]] ConnectionsPageInput page_input() const;
    /// The reads of the current store (kept while it writes nothing).
    [[nodiscard]] Result<const ConnectionsSources*> sources();
    /// The map's basis of `read`, the current reads: built again only for other reads.
    [[nodiscard]] const ConnectionsMapBasis& map_basis(const ConnectionsSources& read);
    /// Write the map, its choice lists and its summary. A chosen link end or business that
    /// `read` no longer lists is dropped (the business filter falls back to all), said in the
    /// message line.
    void install_map(const ConnectionsSources& read, const ConnectionsPage& page);
    /// Rebuild only the businesses table; a failure to the message line.
    void rebuild_business_rows();
    /// Rebuild only the map; a failure to the message line.
    void rebuild_map();
    /// `refresh`, a failure to the message line. True when both pages were rebuilt.
    bool refresh_or_report();
    /// Load the panel's fields for `id` (above 0) and its latest history entry.
    [[nodiscard]] Status load_business(std::int64_t id);
    /// Empty the panel's fields for business `id` (its responsibility data too).
    void blank_business(std::int64_t id);
    /// Leave no link open in the editor.
    void forget_link();
    /// Leave no link open and empty its ends, relation and notes.
    void clear_link_form();
    /// An opened link could not be shown: the editor stays open and empty, `error` shown.
    void fail_link_load(const AppError& error);
    /// Write `outcome` to the message line as the outcome of an action: heard even when the
    /// line already said the same.
    void say(const QString& outcome);
    void report(const AppError& error);
    /// The Businesses table's rows for the search and sort of `input`, from `read`.
    [[nodiscard]] QList<std::shared_ptr<const ui::GridRow>>
    listed_business_rows(const ConnectionsSources& read, const ConnectionsPageInput& input);

    ui::AppWindowState& m_window;
    Workspace& m_workspace;
    Navigation& m_navigation;
    PageController& m_servers;
    PageController& m_inventory;
    ConnectionsSourcesCache m_cache;
    ConnectionsViewKeys m_view;
    std::int64_t m_filter_business = 0;
    /// The reads the choice lists and the basis were last built from (see
    /// `ConnectionsSourcesCache::generation`).
    std::uint64_t m_choices_generation = 0;
    std::optional<ConnectionsMapBasis> m_basis;
    std::uint64_t m_basis_generation = 0;
    /// The Businesses table over the read of `m_business_generation`, with every business's
    /// row converted once and shared with the window's model: a keystroke only filters them.
    std::optional<BusinessTableIndex> m_business_index;
    QList<std::shared_ptr<const ui::GridRow>> m_business_window_rows;
    std::uint64_t m_business_generation = 0;
};

} // namespace norva::ui
