/*
 * Runs the appearance popup inside a full shell and compares three places: the look the window
 * holds, the preferences in the store and the message the popup shows. A test changes the look
 * through the window's setters, then calls preview_changed() itself to mark that look as an
 * unsaved preview. From there apply_appearance() writes the look to the store, while
 * cancel_appearance() returns the window to what it held when open_appearance() was called.
 */
#include "servers/servers_test_fixture.hpp"

#include "db/settings.hpp"

#include <gtest/gtest.h>

namespace norva::ui {
namespace {

class AppearancePopup : public test::ServersShell {
  protected:
    AppearanceController& appearance() { return shell.appearance(); }
    // Loads from the store on every call, so a value that was only previewed on the window does
    // not show up here.
    Preferences stored() {
        return with_store([](Store& store) { return load_settings(store); });
    }
    /// Every later write of a preference is refused by the database.
    void refuse_setting_writes() {
        // Both triggers are needed, since a save may add a row or change one that exists. Reading
        // is unaffected, so stored() still works.
        run_sql("CREATE TRIGGER refuse_settings BEFORE INSERT ON app_settings "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                "CREATE TRIGGER refuse_setting_updates BEFORE UPDATE ON app_settings "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    }
};

TEST_F(AppearancePopup, CancelRestoresWhatWasInForceAtOpening) {
    // Theme 1 is set but not saved, so the state at opening differs from the store's 0. Only then
    // can the test tell a return to the opening state from a reload of saved preferences.
    window.set_theme_index(1);
    appearance().preview_changed(); // changed on the Settings page, unsaved
    appearance().open_appearance();
    EXPECT_TRUE(appearance().appearance_open());
    window.set_theme_index(4);
    window.set_font_size_step(3);
    window.set_table_density(0);
    appearance().cancel_appearance();
    EXPECT_FALSE(appearance().appearance_open());
    EXPECT_EQ(window.theme_index(), 1);
    EXPECT_EQ(window.font_size_step(), 2);
    EXPECT_EQ(window.table_density(), 1);
    // The preview was already pending when the popup opened, so cancelling the popup does not end
    // it.
    EXPECT_TRUE(appearance().appearance_preview_pending());
    EXPECT_EQ(stored().theme_index, 0) << "cancel saves nothing";
}

TEST_F(AppearancePopup, OpeningClearsTheMessageAndCancelPutsItBack) {
    appearance().open_appearance();
    appearance().apply_appearance();
    ASSERT_EQ(appearance().appearance_status(), QStringLiteral("Preferences saved"));
    appearance().open_appearance();
    EXPECT_EQ(appearance().appearance_status(), QString());
    appearance().preview_changed();
    appearance().cancel_appearance();
    // preview_changed() had emptied the message, so this text can only come from what was kept at
    // opening. The pending mark goes back too, to false this time.
    EXPECT_EQ(appearance().appearance_status(), QStringLiteral("Preferences saved"));
    EXPECT_FALSE(appearance().appearance_preview_pending());
}

TEST_F(AppearancePopup, ApplySavesCopiesTheOutcomeAndCloses) {
    appearance().open_appearance();
    window.set_theme_index(4);
    appearance().preview_changed();
    appearance().apply_appearance();
    EXPECT_EQ(stored().theme_index, 4);
    EXPECT_EQ(appearance().appearance_status(), QStringLiteral("Preferences saved"));
    EXPECT_FALSE(appearance().appearance_status_is_error());
    EXPECT_FALSE(appearance().appearance_preview_pending());
    EXPECT_FALSE(appearance().appearance_open());
}

TEST_F(AppearancePopup, AStoreSwitchEndsThePreviewAndItsOutcomeShows) {
    window.set_theme_index(2);
    appearance().preview_changed();
    ASSERT_TRUE(appearance().appearance_preview_pending());
    shell.workspace_controller().open_demo();
    EXPECT_FALSE(appearance().appearance_preview_pending())
        << "the footer would go on saying \"Preview only\" over the switch's outcome";
    EXPECT_EQ(window.theme_index(), stored().theme_index) << "and the preview's look goes too";
    EXPECT_FALSE(window.status_text().isEmpty());
    // A second preview is raised inside the demo. Without it the last check would hold even if
    // leaving the demo ended nothing.
    appearance().preview_changed();
    shell.workspace_controller().exit_demo();
    EXPECT_FALSE(appearance().appearance_preview_pending());
}

TEST_F(AppearancePopup, AFailedApplyKeepsThePopupAndThePreview) {
    refuse_setting_writes();
    appearance().open_appearance();
    window.set_theme_index(3);
    appearance().preview_changed();
    appearance().apply_appearance();
    EXPECT_TRUE(appearance().appearance_status_is_error());
    EXPECT_EQ(appearance().appearance_status(), window.status_text());
    // Needed beside the comparison above, which two empty texts would also pass.
    EXPECT_FALSE(appearance().appearance_status().isEmpty());
    EXPECT_TRUE(appearance().appearance_preview_pending());
    EXPECT_TRUE(appearance().appearance_open());
    EXPECT_EQ(window.theme_index(), 3) << "the preview stays on screen";
}

TEST_F(AppearancePopup, APickClearsAnEarlierMessage) {
    refuse_setting_writes();
    appearance().open_appearance();
    // No value was changed since opening, yet the refused write shows as an error: apply writes
    // even then.
    appearance().apply_appearance();
    ASSERT_TRUE(appearance().appearance_status_is_error());
    appearance().preview_changed();
    EXPECT_EQ(appearance().appearance_status(), QString());
    EXPECT_FALSE(appearance().appearance_status_is_error());
}

} // namespace
} // namespace norva::ui
