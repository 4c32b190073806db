/*
 * Picks the label a new record's editor starts with, from the store's options or, should reading
 * them fail, from the labels already shown, and joins a name with its detail by way of UTF-8.
 */
#include "ui/common/record_choices.hpp"

#include "base/record_names.hpp"
#include "ui/common/qt_text.hpp"

#include <algorithm>

namespace norva::ui {

QString default_choice_label(const std::vector<ResourceOption>& options, const char* fallback) {
    const auto marked = std::ranges::find_if(options, &ResourceOption::is_default);
    if (marked != options.end())
        return to_qstring(marked->label);
    if (!options.empty())
        return to_qstring(options.front().label);
    return QString::fromLatin1(fallback);
}

QString new_record_choice(Store& store, std::string_view kind, const QStringList& shown,
                          const char* fallback) {
    // A list read successfully but empty also ends here and gives `fallback`; `shown` counts only
    // when the read fails.
    if (auto options = list_resource_options(store, kind, false))
        return default_choice_label(*options, fallback);
    if (!shown.isEmpty())
        return shown.front();
    return QString::fromLatin1(fallback);
}

QString record_name_with_detail(const QString& name, const QString& detail) {
    return to_qstring(name_with_detail(to_utf8(name), to_utf8(detail)));
}

} // namespace norva::ui
