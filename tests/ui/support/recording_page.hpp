#pragma once

#include "ui/common/page_controller.hpp"

#include <functional>
#include <string>
#include <vector>

namespace norva::test {

/// A page controller that notes what navigation and the workspace switches asked of it, for
/// the pages whose own controllers are not under test.
class RecordingPage final : public ui::PageController {
  public:
    /// `note` receives each call as "enter 4", "open 5 12", "reset 4" or "switched".
    explicit RecordingPage(std::function<void(std::string)> note) : m_note(std::move(note)) {}

    void enter_page(int page) override { m_note("enter " + std::to_string(page)); }
    Status open_record(int page, std::int64_t id) override {
        m_note("open " + std::to_string(page) + " " + std::to_string(id));
        return {};
    }
    void reset_panel(int page) override { m_note("reset " + std::to_string(page)); }
    void workspace_switched() override { m_note("switched"); }

  private:
    std::function<void(std::string)> m_note;
};

} // namespace norva::test
