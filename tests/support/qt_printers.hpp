#pragma once

// How GoogleTest prints Qt's text types: without a printer it shows a failed comparison of two
// QStrings as the bytes of the objects (pointers that change every run) and not as the texts.
// Every test file of the window is compiled with this header first (tests/ui/CMakeLists.txt), so
// all of them print the same way. QString lives in the global namespace, where argument-dependent
// lookup finds these.

#include <QString>

#include <gtest/gtest.h>

#include <ostream>

/// The text as GoogleTest prints a std::string: quoted, in UTF-8, with escapes.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << ::testing::PrintToString(text.toStdString());
}
