import QtQuick

// Watches one action of an area's recording double the way SignalSpy watches a
// signal: `count`, `signalArguments` (one array of arguments per call, oldest
// first) and `clear()`. E.g. ActionSpy { area: Sites; action: "new_site" }.
QtObject {
    id: spy

    required property QtObject area
    required property string action
    property int count: 0
    property var signalArguments: []

    function clear() {
        count = 0
        signalArguments = []
    }

    property Connections watcher: Connections {
        target: spy.area
        function onCalled(call) {
            if (call[0] !== spy.action)
                return
            spy.signalArguments = spy.signalArguments.concat([Array.from(call).slice(1)])
            spy.count += 1
        }
    }
}
