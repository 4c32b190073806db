#pragma once

#include "db/options.hpp"
#include "db/store.hpp"

#include <QList>
#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

namespace norva::ui {

/// The label a new server or site starts with: the choice marked default, else the first
/// one, else `fallback` when there is no choice at all.
[[nodiscard]] QString default_choice_label(const std::vector<ResourceOption>& options,
                                           const char* fallback);

/// The choice a new record's editor starts with: `default_choice_label` over the store's
/// visible choices of `kind`; when the store cannot say, the first of the labels the editor
/// shows, and `fallback` when it shows none.
[[nodiscard]] QString new_record_choice(Store& store, std::string_view kind,
                                        const QStringList& shown, const char* fallback);

/// "<name> · <detail>" (the name alone without a detail): how the window names one record
/// where its name may be shared, as a hide confirmation names the record it hides.
[[nodiscard]] QString record_name_with_detail(const QString& name, const QString& detail);

/// `record_name_with_detail` of the row listed under `id`; empty when none is.
template <typename Row>
[[nodiscard]] QString listed_record_name(const QList<Row>& rows, qint64 id, QString Row::*name,
                                         QString Row::*detail) {
    for (const Row& row : rows)
        if (row.id == id)
            return record_name_with_detail(row.*name, row.*detail);
    return {};
}

} // namespace norva::ui
