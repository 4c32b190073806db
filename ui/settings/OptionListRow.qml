import QtQuick
import Norva

// One row of the Projects or Operations list: 56 high on the panel's colour,
// with a divider at its foot. Its cells are OptionListCell elements.
Rectangle {
    id: row

    height: 56
    color: AppTheme.surface
    // A row of its table; the view names it by its record.
    Accessible.role: Accessible.Row

    Rectangle {
        y: 55
        width: row.width
        height: 1
        color: AppTheme.subtle_background
    }
}
