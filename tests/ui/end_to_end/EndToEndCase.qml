import QtQuick
import QtTest

// The test case of an end-to-end test, with the look-ups several of them
// make in the live window.
TestCase {
    // An element among the visual children of `item`, where findChild cannot
    // reach: the delegates of repeaters.
    function visual(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i) {
            const found = visual(kids[i], name)
            if (found)
                return found
        }
        return null
    }

    // The choice named `box` on `page` set to the entry that reads `label`,
    // which it then shows.
    function choose(page, box, label) {
        const choice = visual(page, box)
        for (let i = 0; i < choice.count; ++i)
            if (choice.textAt(i) === label) {
                choice.activated(i)
                compare(choice.shown_text, label)
                return
            }
        fail("no choice " + label + " in " + box)
    }
}
