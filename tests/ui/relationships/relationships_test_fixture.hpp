#pragma once

#include "support/operations_fixture.hpp"
#include "support/recording_page.hpp"
#include "ui/common/page.hpp"
#include "ui/common/workspace.hpp"
#include "ui/relationships/relationships_controller.hpp"
#include "ui/window/app_window_state.hpp"
#include "ui/window/navigation.hpp"

#include <QStringList>

#include <string>
#include <vector>

namespace norva::test {

/// The Relationships area's controller over an in-memory store, with stand-ins for the
/// controllers of the Servers and Inventory pages that note what they were asked.
class RelationshipsFixture : public OperationsFixture {
  protected:
    Store& store() override { return workspace.store(); }

    /// The cards' keys, in map order.
    QStringList card_keys() const {
        QStringList keys;
        for (const ui::ConnectionNode& node : area.connections_nodes_list())
            keys.append(node.kind + ":" + QString::number(node.id));
        return keys;
    }
    /// The drawn links' descriptions, in map order.
    QStringList link_descriptions() const {
        QStringList out;
        for (const ui::ConnectionEdge& edge : area.connections_edges_list())
            out.append(edge.description);
        return out;
    }
    QStringList business_names() const {
        QStringList names;
        for (const ui::GridRow& row : area.business_rows_list())
            names.append(row.cells.value(0));
        return names;
    }
    /// The key of the link editor's choice that reads `label`; empty when none does.
    QString choice(const QString& label) const {
        for (const ui::ChoiceRow& row : area.link_resources_list())
            if (row.text == label)
                return row.key;
        return {};
    }
    /// The texts of a list of choices, in order.
    static QStringList texts(const QList<ui::ChoiceRow>& rows) {
        QStringList out;
        for (const ui::ChoiceRow& row : rows)
            out.append(row.text);
        return out;
    }
    void refresh() {
        const Status refreshed = area.refresh();
        ASSERT_TRUE(refreshed.has_value()) << error_message(refreshed.error());
    }

    ui::Workspace workspace{open_memory_store().value()};
    ui::AppWindowState window{nullptr};
    ui::Navigation navigation{window};
    std::vector<std::string> calls;
    RecordingPage servers{[this](std::string call) { calls.push_back("servers " + call); }};
    RecordingPage inventory{[this](std::string call) { calls.push_back("inventory " + call); }};
    ui::RelationshipsController area{window, workspace, navigation, servers, inventory};
};

} // namespace norva::test
