/*
 * Checks how a list of records is labelled so that records sharing a name can be told apart. A
 * name that is unique in the list stays as it is; twins get a middle dot and their detail
 * appended. Names are matched without regard to case or outer spaces, but each label keeps its own
 * spelling.
 */
#include "base/record_names.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norva {
namespace {

struct LabelCase {
    const char* name;
    // Name and detail pairs; the label at the same index belongs to each.
    std::vector<NamedRecord> records;
    std::vector<std::string> labels;
};

class DistinctRecordLabels : public testing::TestWithParam<LabelCase> {};

TEST_P(DistinctRecordLabels, NameTwinsByTheirDetail) {
    EXPECT_EQ(distinct_record_labels(GetParam().records), GetParam().labels);
}

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores. In the row with a blank detail, two labels stay identical because neither has
// anything to add.
INSTANTIATE_TEST_SUITE_P(
    Cases, DistinctRecordLabels,
    testing::Values(
        LabelCase{"unique_names_stay_plain",
                  {{"web-01", "10.0.0.11"}, {"web-02", "10.0.0.12"}},
                  {"web-01", "web-02"}},
        LabelCase{"twins_show_their_addresses_others_stay_plain",
                  {{"web-01", "10.0.0.11"}, {"db", "10.0.0.5"}, {"web-01", "10.0.0.21"}},
                  {"web-01 \u00B7 10.0.0.11", "db", "web-01 \u00B7 10.0.0.21"}},
        // Hidden records are left out of the list, so the visible twin is the only one.
        LabelCase{"a_twin_left_out_leaves_the_other_plain",
                  {{"web-01", "10.0.0.21"}, {"db", "10.0.0.5"}},
                  {"web-01", "db"}},
        LabelCase{"names_differing_in_case_or_spaces_are_twins",
                  {{"Web-01", "10.0.0.11"}, {" web-01 ", "10.0.0.21"}, {"WÉB", "a"}, {"wéb", "b"}},
                  {"Web-01 \u00B7 10.0.0.11", " web-01  \u00B7 10.0.0.21", "WÉB \u00B7 a",
                   "wéb \u00B7 b"}},
        LabelCase{"three_of_a_name_all_show_it",
                  {{"n", "1"}, {"n", "2"}, {"n", "3"}},
                  {"n \u00B7 1", "n \u00B7 2", "n \u00B7 3"}},
        // A server named by its address, or one without an address, has nothing to add.
        LabelCase{"a_blank_detail_or_the_name_itself_adds_nothing",
                  {{"10.0.0.1", "10.0.0.1"}, {"10.0.0.1", " "}, {"10.0.0.1", "10.0.0.2"}},
                  {"10.0.0.1", "10.0.0.1", "10.0.0.1 \u00B7 10.0.0.2"}},
        LabelCase{"an_empty_list_gives_no_labels", {}, {}}),
    [](const testing::TestParamInfo<LabelCase>& tested) { return std::string(tested.param.name); });

} // namespace
} // namespace norva
