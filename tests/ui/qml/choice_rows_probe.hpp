#pragma once

#include "ui/common/gadget_rows.hpp"
#include "ui/common/row_list_model.hpp"
#include "ui/common/row_records.hpp"
#include "ui/common/work_records.hpp"

#include <QObject>
#include <QVariantList>

namespace norva::test {

/// Changes a list of choices the way the controllers do: row by row, by key (an insert, a
/// remove or a changed row), never as a whole, so a test sees what a drop-down meets while
/// its list changes under it.
class ChoiceRowsProbe : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    /// Make the rows of `model` (a list of ChoiceRow) the maps `rows` (of ChoiceRow's field
    /// names), by key.
    Q_INVOKABLE void update(ui::RowListModel* model, const QVariantList& rows) const {
        if (model)
            model->update_by_key(ui::gadget_rows<ui::ChoiceRow>(rows), &ui::ChoiceRow::update_key);
    }

    /// As `update`, for a scope list of the work editor (rows of WorkScopeChoice, by id), as
    /// the Work area changes it: a toggle or a list read again.
    Q_INVOKABLE void update_scope(ui::RowListModel* model, const QVariantList& rows) const {
        if (model)
            model->update_by_key(ui::gadget_rows<ui::WorkScopeChoice>(rows),
                                 &ui::WorkScopeChoice::id);
    }
};

} // namespace norva::test
