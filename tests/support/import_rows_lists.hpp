#pragma once

#include "import/import_rows.hpp"

#include <string>
#include <vector>

namespace norva::test {

/// Every row of the table as lists of texts, for comparing with the rows a test expects.
inline std::vector<std::vector<std::string>> lists_of(const ImportRows& rows) {
    std::vector<std::vector<std::string>> lists;
    for (std::size_t r = 0; r < rows.size(); ++r)
        lists.push_back(rows.row(r));
    return lists;
}

} // namespace norva::test
