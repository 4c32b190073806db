/*
 * Writes tables of made-up servers to disk as input for import benchmarks: plain CSV, CSV with a
 * fixed set of eight columns, and XLSX. The three functions are independent of each other; each
 * names its file after the shape of the table, replaces a file of that name and returns the path.
 * The content follows from the arguments alone, so timings of different runs compare the same
 * data. The workbook is put together in memory as XML parts and zipped at the end, so a large one
 * needs memory for all its text at once.
 */
#include "generated_tables.hpp"

#include <zip.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace norva::bench {

// The first three columns are always written, even when `columns` is smaller. The filler width is
// not part of the file name, so a call that differs only in it replaces the earlier file.
std::filesystem::path write_csv(const std::filesystem::path& dir, int rows, int columns,
                                int filler_width) {
    auto path =
        dir / ("generated-" + std::to_string(rows) + "x" + std::to_string(columns) + ".csv");
    std::ofstream out(path, std::ios::binary);
    out << "Name,IP Address,Ports";
    for (int c = 3; c < columns; ++c)
        out << ",Field " << c;
    out << "\n";
    std::string filler(static_cast<std::size_t>(filler_width), 'x');
    // The row number is spread over the last three parts of the address: row 70000 gets
    // 10.1.17.112. Addresses repeat only after 16,777,216 rows.
    for (int r = 0; r < rows; ++r) {
        out << "server-" << r << ",10." << (r / 65536) % 256 << "." << (r / 256) % 256 << "."
            << r % 256 << ",22";
        for (int c = 3; c < columns; ++c)
            out << "," << filler;
        out << "\n";
    }
    return path;
}

std::filesystem::path write_template_csv(const std::filesystem::path& dir, int rows) {
    auto path = dir / ("template-" + std::to_string(rows) + ".csv");
    std::ofstream out(path, std::ios::binary);
    out << "Name,IP Address,Ports,Environment,Status,Purpose,Tags,Notes\n";
    // The tags contain a comma and so must be quoted, which gives the reader a quoted field in
    // every row. The rack numbers go round from 0 to 39.
    for (int r = 0; r < rows; ++r)
        out << "server-" << r << ",10." << (r / 65536) % 256 << "." << (r / 256) % 256 << "."
            << r % 256 << ",22,production,active,Web server " << r << ",\"web, linux\",Rack "
            << r % 40 << "\n";
    return path;
}

std::filesystem::path write_xlsx(const std::filesystem::path& dir, int rows, int columns,
                                 XlsxStrings strings_kind, int random_width) {
    const bool inline_strings = strings_kind == XlsxStrings::Inline;
    // Both the way of storing strings and the random width go into the name, so these variants can
    // lie side by side in one folder.
    auto path =
        dir / ("generated-" + std::to_string(rows) + "x" + std::to_string(columns) +
               (inline_strings ? "-inline" : "") +
               (random_width > 0 ? "-random" + std::to_string(random_width) : "") + ".xlsx");
    // A fixed start value gives the same letters in every run. It must not be zero, because the
    // shifts and XORs below would then yield zero for ever.
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    // The state is captured by reference, so each cell continues the sequence. A copy would fill
    // every cell with the same text. Random letters compress far less well than the numbered
    // values, so they make a larger archive.
    auto random_text = [&state, random_width] {
        std::string text(static_cast<std::size_t>(random_width), 'a');
        for (char& ch : text) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            ch = static_cast<char>('a' + state % 26);
        }
        return text;
    };
    std::vector<std::string> strings;
    std::string sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://"
                        "schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    // Turns a column index counted from 0 into its letters. There is no letter for zero, hence the
    // subtraction before each division: 0 gives A, 25 gives Z, and 27 becomes 28, which yields B
    // and then A, so AB.
    auto column_name = [](int c) {
        std::string name;
        for (++c; c > 0; c = (c - 1) / 26)
            name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
        return name;
    };
    // Row 0 is the header, so the loop runs to `rows` inclusive and writes that many data rows
    // after it. The sheet counts rows from 1, hence `r + 1` in the references.
    for (int r = 0; r <= rows; ++r) {
        sheet += "<row r=\"" + std::to_string(r + 1) + "\">";
        for (int c = 0; c < columns; ++c) {
            // The texts go into the XML without escaping. That works because they hold only
            // letters, digits, spaces, dots and hyphens; a text with & or < would break the part.
            std::string text;
            if (r == 0)
                text = c == 0   ? "Name"
                       : c == 1 ? "IP Address"
                       : c == 2 ? "Ports"
                                : "Field " + std::to_string(c);
            else if (c == 0)
                text = "server-" + std::to_string(r);
            else if (c == 1)
                text = "10.1." + std::to_string(r / 256 % 256) + "." + std::to_string(r % 256);
            else if (c == 2)
                text = "22";
            else if (random_width > 0)
                text = random_text();
            else
                text = "value " + std::to_string(r * columns + c);
            // An inline cell carries its own text and adds nothing to `strings`, so the shared
            // part then ends up as an empty table.
            if (inline_strings) {
                sheet += "<c r=\"" + column_name(c) + std::to_string(r + 1) +
                         "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
                continue;
            }
            // The cell stores the position its text is about to take, so the size must be read
            // before the text is added. Equal texts are not merged: the "22" of each row gets its
            // own entry, and a table of 2 rows and 3 columns has 9 with the header.
            sheet += "<c r=\"" + column_name(c) + std::to_string(r + 1) + "\" t=\"s\"><v>" +
                     std::to_string(strings.size()) + "</v></c>";
            strings.push_back(std::move(text));
        }
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    std::string shared = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"http://schemas."
                         "openxmlformats.org/spreadsheetml/2006/main\">";
    for (const auto& text : strings)
        shared += "<si><t>" + text + "</t></si>";
    shared += "</sst>";
    // Writers without a shared string table (openpyxl, so pandas) also name the sheet by an
    // absolute path.
    const std::string sheet_target =
        inline_strings ? "/xl/worksheets/sheet1.xml" : "worksheets/sheet1.xml";
    // The parts refer to each other: the package names the workbook, the workbook names its sheet
    // by the id rId1, and the workbook's relationships turn that id into a path. Renaming a part
    // means changing its path here, in the content types and in the relationships.
    const std::vector<std::pair<std::string, std::string>> parts{
        {"[Content_Types].xml",
         "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
         "content-types\"><Default Extension=\"rels\" ContentType=\"application/"
         "vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
         "ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+"
         "xml\"/><Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/><Override PartName="
         "\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-"
         "officedocument.spreadsheetml.sharedStrings+xml\"/></Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
         "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas."
         "openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/"
         "workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/"
         "spreadsheetml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/"
         "2006/relationships\"><sheets><sheet name=\"Servers\" sheetId=\"1\" r:id=\"rId1\"/>"
         "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         std::string(
             "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
             "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas."
             "openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"") +
             sheet_target +
             "\"/><Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/"
             "officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
             "</Relationships>"},
        {"xl/worksheets/sheet1.xml", std::move(sheet)},
        {"xl/sharedStrings.xml", std::move(shared)},
    };
    int error = 0;
    // Truncating starts an empty archive even when the file exists, so no parts of an earlier one
    // remain.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // The loop must bind by reference: libzip reads the contents only at the close, when a copy
    // made for one pass would be gone. The 0 passed with each buffer leaves freeing it to `parts`.
    for (const auto& [name, content] : parts) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
    }
    zip_close(archive); // reads the buffers, which `parts` still holds
    return path;
}

} // namespace norva::bench
