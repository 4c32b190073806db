#pragma once

#include "asset_context/asset_context.hpp"
// window_records.hpp needs QObject declared before its gadgets.
#include <QObject>
#include <QString>

#include "ui/common/window_records.hpp"

namespace norva::ui {

/// "Not checked" for a resource never checked (or whose check was withdrawn); otherwise
/// "Checked" or, when the review is due, "Review due; last checked", then a blank and the
/// check's date-time as stored, then " by " and the checker when a name was recorded.
QString verification_text(const AssetContextRecord& record);

/// The form record of a resource's stored responsibility data. The "Checked by" input and
/// the check box start empty: the user fills them for the next save.
ui::ResponsibilityRecord responsibility_record_from_context(const AssetContextRecord& record);

/// What a form's responsibility section hands to the store when its resource is saved; the
/// store trims and validates it. The verification line is display only and is not sent.
norva::ResponsibilityRecord
responsibility_input_from_record(const ui::ResponsibilityRecord& record);

} // namespace norva::ui
