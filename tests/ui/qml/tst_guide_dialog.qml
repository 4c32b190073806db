import QtQuick
import QtTest
import Norva
import NorvaTest

// The first-run guide over the real window: its card, its two ways in and
// its ways out.
TestCase {
    id: test_case
    name: "GuideDialog"
    when: windowShown

    WindowFixture { id: fixture; test_case: test_case }

    function init() {
        fixture.reset_state()
    }

    function open_guide(window) {
        App.put("show_guide", true)
        const guide = fixture.find(window, "guide").item
        verify(guide)
        tryVerify(() => guide.opened)
        return guide
    }

    function part(guide, name) {
        const item = findChild(guide, name)
        verify(item, "no element " + name)
        return item
    }

    function test_card_geometry_data() {
        return [
            { tag: "1000 x 640", w: 1000, h: 640, card: [120, 130, 760, 380] },
            { tag: "1280 x 800", w: 1280, h: 800, card: [260, 210, 760, 380] },
        ]
    }

    function test_card_geometry(data) {
        const window = fixture.open_window(data.w, data.h)
        const guide = open_guide(window)
        const card = part(guide, "panel")
        compare([card.x, card.y, card.width, card.height], data.card)
        const in_card = name => part(guide, name).mapToItem(card, 0, 0).y
        compare(in_card("header_row"), 24)
        compare(in_card("scroll_area"), 78)
        compare(part(guide, "scroll_area").height, 222)
        compare(in_card("action_row"), 316)
        compare(part(guide, "close_button").width, 90)
        tryVerify(() => part(guide, "close_button").has_focus)
        // The buttons share the row's spare width equally, beyond their labels.
        const add = part(guide, "add_first_server")
        const import_button = part(guide, "import_table")
        compare(import_button.x + import_button.width, card.width - 48)
        compare(import_button.x - add.width, 12)
        fuzzyCompare(add.width - add.implicitWidth, import_button.width - import_button.implicitWidth, 0.01)
    }

    // Three short paragraphs in a tall scroll area spread over it, each text at
    // the top of its share.
    function test_paragraphs_share_the_spare_height() {
        const window = fixture.open_window(1280, 800)
        const guide = open_guide(window)
        const area = part(guide, "scroll_area")
        const texts = Array.from(findChild(area, "paragraphs").children)
        compare(texts.length, 3)
        tryVerify(() => texts[2].y > texts[1].y && texts[1].y > 0, 1000, "the column is laid out")
        const spares = texts.map(t => t.height - t.implicitHeight)
        verify(spares[0] > 0, "no spare height at 1280 x 800")
        fuzzyCompare(spares[1], spares[0], 0.01)
        fuzzyCompare(spares[2], spares[0], 0.01)
        fuzzyCompare(texts[2].y + texts[2].height, area.height, 0.5)
        compare(area.contentHeight, area.height)
    }

    function test_text_sizes_follow_the_step_data() {
        return [{ tag: "small", step: 1, title: 21, body: 12 }, { tag: "large", step: 3, title: 24, body: 15 }]
    }

    function test_text_sizes_follow_the_step(data) {
        App.font_size_step = data.step
        const window = fixture.open_window()
        const guide = open_guide(window)
        compare(part(guide, "title").font.pixelSize, data.title)
        compare(TestAccess.name(part(guide, "close_button")), "Close guide")
    }

    // The guide's ways in and out are the Guide area's actions; what they do to
    // the window is the controller's (tests/ui/guide).
    function test_buttons_call_their_actions_data() {
        return [
            { tag: "add first server", button: "add_first_server", call: "add_first_server" },
            { tag: "import a table", button: "import_table", call: "import_table" },
            { tag: "close", button: "close_button", call: "close_guide" },
        ]
    }

    function test_buttons_call_their_actions(data) {
        const window = fixture.open_window()
        const guide = open_guide(window)
        mouseClick(part(guide, data.button))
        compare(Guide.calls, [[data.call]])
        compare(TestShell.navigations, [], "no navigation of its own")
    }

    function test_escape_closes_clicks_beside_do_not() {
        const window = fixture.open_window()
        const guide = open_guide(window)
        mouseClick(part(guide, "backdrop"), 10, 10)
        compare(Guide.calls, [])
        keyClick(Qt.Key_Escape)
        compare(Guide.calls, [["close_guide"]])
        // Closing returns the focus to the header's Guide button.
        App.put("show_guide", false)
        verify(fixture.find(window, "guide_button").has_focus)
    }

    function test_the_header_button_opens_it() {
        const window = fixture.open_window()
        mouseClick(fixture.find(window, "guide_button"))
        compare(Guide.calls, [["open_guide"]])
    }
}
