"""The area generator over small planted tables: what it refuses, and with which words, and
what a table it accepts turns into where that is not plain copying of the table."""

import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

GENERATOR = Path(__file__).resolve().parents[3] / "ui" / "window" / "generate_area.py"
sys.path.insert(0, str(GENERATOR.parent))
import generate_area  # noqa: E402  (found beside the templates it fills)


def generate(rows: str) -> dict:
    return generate_area.generate(rows, "planted_area.table", "PlantedArea", "Planted",
                                  "planted_area", "planted_area.table", [])


class Refusals(unittest.TestCase):
    # name, table rows, the refusal's words (with the line they name)
    CASES = [
        ("action named like a change signal",
         "property | search | string | read | | typed\naction | search_changed | string text | typed",
         "planted_area.table:2: action 'search_changed' has the name of the change signal of "
         "property 'search'"),
        ("action listed before its property",
         "action | sort_changed | int key | sorted\nproperty | sort | int | read | 0 | key",
         "planted_area.table:1: action 'sort_changed' has the name of the change signal"),
        ("signal named like a change signal",
         "property | shown | bool | write | | shown\nsignal | shown_changed | | shown",
         "planted_area.table:2: signal 'shown_changed'"),
        ("a pipe in a meaning, unescaped",
         "# the areas' state\n\nproperty | mode | int | read | 0 | one | two",
         "planted_area.table:3: a property row has 5 fields after 'property'"),
        ("a field missing",
         "action | reload | reload everything",
         "planted_area.table:1: an action row has 3 fields"),
        ("unknown kind", "propety | mode | int | read | 0 | mode",
         "planted_area.table:1: a row is a property, an action or a signal, not 'propety'"),
        ("listed twice",
         "property | mode | int | read | 0 | mode\naction | mode | | again",
         "planted_area.table:2: 'mode' listed twice (first on line 1)"),
        ("name QML takes for a handler", "action | onsave | | save",
         "planted_area.table:1: bad name 'onsave'"),
        ("unknown type", "property | at | date | read | | when",
         "planted_area.table:1: unknown type 'date'"),
        ("bad argument", "action | save | string | save", "bad argument 'string' of save"),
        ("rows written by QML", "property | items | rows PlantedRow | write | | rows",
         "planted_area.table:1: rows 'items' are written by the controller only"),
        ("neither read nor write", "property | n | int | readwrite | 0 | n",
         "property 'n' is neither read nor write"),
        ("starting value of a record", "property | r | record PlantedRow | read | {} | r",
         "no starting value allowed for type 'record PlantedRow'"),
        ("starting value of rows", "property | items | rows PlantedRow | read | 3 | rows",
         "planted_area.table:1: rows 'items' start empty"),
        ("a row type with an underscore", "property | items | rows Planted_Row | read | | rows",
         "bad type 'rows Planted_Row': 'rows' takes the name of a Q_GADGET"),
        ("rows without a row type", "property | items | rows | read | | rows",
         "bad type 'rows'"),
        ("an argument of an unknown type", "action | open | date at | open",
         "argument 'date at' of open has the unknown type 'date'"),
        ("a ',' too many", "action | open | int kind, | open", "bad argument '' of open"),
    ]

    # Starting values the compiler would refuse in the generated file, far from the table:
    # refused here with the line, and with what the type takes.
    BAD_STARTS = [
        ("string", "Active", 'a text in double quotes'),
        ("string", '"say "hi""', 'a text in double quotes'),
        ("strings", '"a", b', "texts in double quotes apart by ','"),
        ("int", "zero", "a whole number"),
        ("int", "1.5", "a whole number"),
        ("id", "0x10", "a whole number"),
        ("float", "1,5", "a number"),
        ("bool", "True", "true or false"),
        ("floats", "120 80", "numbers apart by ','"),
    ]
    GOOD_STARTS = [
        ("int", "-1"), ("float", "80.5"), ("float", "-3e2"), ("bool", "false"),
        ("string", '"443"'), ("string", '""'), ("strings", '"a, b", "c"'),
        ("floats", "180, 260,140"),
    ]

    def test_refusals(self):
        for name, rows, words in self.CASES:
            with self.subTest(name):
                with self.assertRaises(generate_area.TableError) as refused:
                    generate(rows)
                self.assertIn(words, str(refused.exception))

    def test_starting_values_the_type_cannot_take(self):
        for type_name, start, words in self.BAD_STARTS:
            with self.subTest(f"{type_name} {start}"):
                with self.assertRaises(generate_area.TableError) as refused:
                    generate(f"# the area\nproperty | p | {type_name} | read | {start} | p")
                self.assertIn(f"planted_area.table:2: starting value '{start}' is no {type_name}",
                              str(refused.exception))
                self.assertIn(words, str(refused.exception))
        for type_name, start in self.GOOD_STARTS:
            with self.subTest(f"{type_name} {start}"):
                generate(f"property | p | {type_name} | read | {start} | p")

    def test_accepted_look_alikes(self):
        # A change signal only clashes with a property that has one: lists of rows have none.
        for rows in ("property | preview | bool | read | | on\naction | theme_changed | string theme | picked",
                     "property | items | rows PlantedRow | read | | rows\naction | items_changed | | reload"):
            with self.subTest(rows):
                generate(rows)


class Output(unittest.TestCase):
    def test_escaped_pipe_is_part_of_the_meaning(self):
        files = generate(r"property | mode | int | read | 0 | one \| two")
        self.assertIn("/// one | two\n", files["planted_area.hpp"])

    def test_starting_values(self):
        files = generate('property | tags | strings | read | "a", "b" | tags\n'
                         'property | name | string | write | "P2" | name\n'
                         'property | weights | floats | read | 1.5, 2 | weights')
        header, source = files["planted_area.hpp"], files["planted_area.cpp"]
        self.assertIn('QStringList m_tags = {QStringLiteral("a"), QStringLiteral("b")};', header)
        self.assertIn('set_name(QString(QStringLiteral("P2")));', source)
        self.assertIn("QList<double> m_weights = {1.5, 2};", header)

    def test_area_of_actions_only_puts_nothing(self):
        files = generate("action | reload | | reload")
        self.assertIn("(void)name;", files["planted_area_double.cpp"])


class CommandLine(unittest.TestCase):
    def run_generator(self, table: Path, out: Path):
        return subprocess.run(
            [sys.executable, str(GENERATOR), "--table", str(table), "--table-name",
             "ui/planted/planted_area.table", "--class", "PlantedArea", "--qml-name", "Planted",
             "--file", "planted_area", "--output-dir", str(out)],
            capture_output=True, text=True, check=False)

    def test_refusal_writes_nothing_and_names_the_table(self):
        with tempfile.TemporaryDirectory() as scratch:
            table = Path(scratch) / "planted_area.table"
            table.write_text("property | mode | int\n", encoding="utf-8")
            result = self.run_generator(table, Path(scratch) / "out")
            self.assertEqual(result.returncode, 1)
            self.assertIn("ui/planted/planted_area.table:1:", result.stderr)
            self.assertFalse((Path(scratch) / "out" / "areas").exists())

    def test_unchanged_table_leaves_files_untouched(self):
        with tempfile.TemporaryDirectory() as scratch:
            table = Path(scratch) / "planted_area.table"
            table.write_text("property | mode | int | read | 0 | mode\n", encoding="utf-8")
            out = Path(scratch) / "out"
            self.assertEqual(self.run_generator(table, out).returncode, 0)
            header = out / "areas" / "planted_area.hpp"
            os.utime(header, (1, 1))
            self.assertEqual(self.run_generator(table, out).returncode, 0)
            self.assertEqual(header.stat().st_mtime, 1)
            table.write_text("property | mode | int | read | 1 | mode\n", encoding="utf-8")
            self.assertEqual(self.run_generator(table, out).returncode, 0)
            self.assertNotEqual(header.stat().st_mtime, 1)


if __name__ == "__main__":
    unittest.main()
