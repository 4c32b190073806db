#pragma once

#include "ui/areas/import_area_double.hpp"

#include <QObject>
#include <QVariantList>

#include <utility>

namespace norva::test {

/// The import dialog's rows as the Import area hands them over: by column, so a row that only
/// changes its target keeps its delegate (the double's `put` replaces every row).
class ImportProbe : public QObject {
    Q_OBJECT
  public:
    ImportProbe(ui::ImportAreaDouble& area, QObject* parent) : QObject(parent), m_area(area) {}

    /// Mapping rows from [header, examples, target] triples, columns numbered in order.
    Q_INVOKABLE void set_mapping_rows(const QVariantList& rows) {
        QList<ui::ImportColumnRow> out;
        for (const QVariant& value : rows) {
            const QVariantList fields = value.toList();
            out.append({.examples = fields.value(1).toString(),
                        .header = fields.value(0).toString(),
                        .column = static_cast<int>(out.size()),
                        .target = fields.value(2).toInt()});
        }
        m_area.import_mapping_rows()->update_by_key(std::move(out), &ui::ImportColumnRow::column);
    }

  private:
    ui::ImportAreaDouble& m_area;
};

} // namespace norva::test
