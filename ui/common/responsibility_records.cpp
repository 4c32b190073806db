/*
 * Carries responsibility data between the store's UTF-8 records and the form's QString record, in
 * both directions. The way out also builds the verification line; the way back leaves that line
 * behind and passes on the reviewer and check box as the form holds them.
 */
#include "ui/common/responsibility_records.hpp"

#include "ui/common/qt_text.hpp"

namespace norva::ui {

QString verification_text(const AssetContextRecord& record) {
    // Tested first: without a check time, neither `review_due` nor `verified_by` affects the text,
    // and the dereference below relies on it.
    if (!record.verified_at)
        return QStringLiteral("Not checked");
    QString text =
        record.review_due ? QStringLiteral("Review due; last checked") : QStringLiteral("Checked");
    text += QLatin1Char(' ') + to_qstring(*record.verified_at);
    if (!record.verified_by.empty())
        text += QStringLiteral(" by ") + to_qstring(record.verified_by);
    return text;
}

ui::ResponsibilityRecord responsibility_record_from_context(const AssetContextRecord& record) {
    const AssetContext& context = record.context;
    // The stored checker appears only inside `verification`; with `reviewer` empty and
    // `mark_checked` false, a form saved untouched does not pass an old check on as a new one.
    // Designated initialisers must keep the order in which the struct declares its fields.
    return ui::ResponsibilityRecord{.backup_contact = to_qstring(context.backup_contact),
                                    .documentation = to_qstring(context.documentation),
                                    .environment = to_qstring(context.environment),
                                    .owner = to_qstring(context.owner),
                                    .reviewer = QString(),
                                    .source = to_qstring(context.source),
                                    .verification = verification_text(record),
                                    .documentation_state = context.documentation_state,
                                    .mark_checked = false};
}

norva::ResponsibilityRecord
responsibility_input_from_record(const ui::ResponsibilityRecord& record) {
    // Two fields change name here: `reviewer` becomes `checked_by` and `mark_checked` becomes
    // `checked`.
    return norva::ResponsibilityRecord{.owner = to_utf8(record.owner),
                                       .backup_contact = to_utf8(record.backup_contact),
                                       .environment = to_utf8(record.environment),
                                       .documentation = to_utf8(record.documentation),
                                       .source = to_utf8(record.source),
                                       .checked_by = to_utf8(record.reviewer),
                                       .documentation_state = record.documentation_state,
                                       .checked = record.mark_checked};
}

} // namespace norva::ui
