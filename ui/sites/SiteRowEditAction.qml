import QtQuick
import Norva

// "Edit" of a sites-grid row: the servers grid's button, its place in the
// 116 px action area is the same; the row connects its click.
ServerRowEditAction {}
