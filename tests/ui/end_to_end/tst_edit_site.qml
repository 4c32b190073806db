import QtQuick
import QtTest
import Norva
import NorvaTest

// A stored site opened from its row's Edit action, changed in the editor and
// saved: the store holds the new texts, the grid shows them, and the editor
// keeps the site, so a second save updates the same record.
Item {
    id: root
    width: 100
    height: 100

    LiveWindow {
        id: live
        test_case: test_case
    }

    TestCase {
        id: test_case
        name: "EditSite"
        when: windowShown

        function row_named(name) {
            const view = live.find("sites_grid_body")
            view.forceLayout()
            for (let i = 0; i < view.count; ++i) {
                const row = view.itemAtIndex(i)
                if (row && findChild(row, "name_cell").text === name)
                    return row
            }
            fail("no site row " + name)
            return null
        }

        function test_edit_and_save() {
            verify(TestStore.add_site("Docs", "https://docs.example.com"))
            verify(TestStore.add_site("Status page", "https://status.example.com"))
            live.open()
            live.show_page("nav_sites")
            compare(live.site_names(), ["Docs", "Status page"])

            const edit = findChild(row_named("Status page"), "edit_action")
            verify(edit && edit.item, "the row has an Edit action")
            // The action column lies past the window's right edge: the button is
            // pressed as the keyboard and assistive technology press it.
            edit.item.activate()
            const editor = live.find("site_editor")
            verify(editor.item, "the editor opens")
            compare(live.find("name_field", editor.item).text, "Status page")

            live.type_into(live.find("name_field", editor.item), "Public status")
            live.type_into(live.find("purpose_field", editor.item), "What customers see")
            mouseClick(live.find("save_button", editor.item))
            compare(App.status_is_error, false, App.status_text)
            compare(App.status_text, "Site saved")
            compare(TestStore.sites(), ["Docs|https://docs.example.com|Production|Active|",
                                        "Public status|https://status.example.com|Production|Active|"])
            compare(live.site_names(), ["Docs", "Public status"])

            // Still the same record: a second save updates it, adding nothing.
            live.type_into(live.find("url_field", editor.item), "https://status.example.org")
            mouseClick(live.find("save_button", editor.item))
            compare(App.status_text, "Site saved")
            compare(TestStore.sites(), ["Docs|https://docs.example.com|Production|Active|",
                                        "Public status|https://status.example.org|Production|Active|"])
        }
    }
}
