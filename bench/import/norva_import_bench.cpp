// Reads an import file the way the import dialog does and reports how long it took and how
// much memory it needed; with --servers it also imports the rows as servers into a fresh
// store. Without a file it generates its own files and runs on them.
#include "storage/import/read_import_file.hpp"
#include "storage/import/server_import.hpp"
#include "storage/import/import_targets.hpp"
#include "storage/store.hpp"

#include <sys/resource.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long peak_memory_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

int import_as_servers(const norva::ImportTable& table) {
    auto store = norva::open_memory_store();
    if (!store) {
        std::printf("cannot open a store: %s\n", norva::error_message(store.error()).c_str());
        return 1;
    }
    std::vector<norva::ServerImportTarget> mapping;
    auto columns = norva::list_custom_columns(*store);
    std::vector<norva::CustomColumn> none;
    for (const auto& header : table.headers) {
        std::size_t place = norva::match_import_header(header, none);
        using Kind = norva::ServerImportTarget::Kind;
        static constexpr Kind kFixed[] = {Kind::Skip,        Kind::Name,        Kind::IpAddress,
                                          Kind::Ports,       Kind::Environment, Kind::StatusField,
                                          Kind::Purpose,     Kind::Tags};
        if (place < 8)
            mapping.push_back({kFixed[place], 0, {}});
        else if (place < 18)
            mapping.push_back(norva::ServerImportTarget::new_column(
                norva::suggested_import_fields()[place - 8]));
        else
            mapping.push_back(norva::ServerImportTarget::new_column(header));
    }
    norva::ServerImportDefaults defaults;
    defaults.tags = "imported";
    defaults.ports = "443";
    defaults.environment = "Production";
    defaults.status = "Active";
    defaults.ip_address = "10.0.0.1";
    auto start = Clock::now();
    auto count = norva::import_servers(*store, table, mapping, defaults);
    double took = seconds_since(start);
    if (!count) {
        std::printf("import refused: %s\n", norva::error_message(count.error()).c_str());
        return 1;
    }
    std::printf("imported %llu servers in %.3f s (peak %ld MB)\n",
                static_cast<unsigned long long>(*count), took, peak_memory_mb());
    return 0;
}

int run(const std::filesystem::path& path, bool servers) {
    auto start = Clock::now();
    auto table = norva::read_import_file(path);
    double took = seconds_since(start);
    if (!table) {
        std::printf("%s: %s (%s)\n", path.string().c_str(),
                    norva::import_error_message(table.error()).c_str(),
                    table.error().detail.c_str());
        return 1;
    }
    std::printf("%s: %zu rows, %zu columns, read in %.3f s, peak %ld MB\n",
                path.string().c_str(), table->rows.size(), table->headers.size(), took,
                peak_memory_mb());
    return servers ? import_as_servers(*table) : 0;
}

/// A CSV of `rows` servers × `columns` columns (name, ip, ports, then fillers).
std::filesystem::path write_csv(const std::filesystem::path& dir, int rows, int columns,
                                int filler_width) {
    auto path = dir / ("generated-" + std::to_string(rows) + "x" + std::to_string(columns) + ".csv");
    std::ofstream out(path, std::ios::binary);
    out << "Name,IP Address,Ports";
    for (int c = 3; c < columns; ++c)
        out << ",Field " << c;
    out << "\n";
    std::string filler(static_cast<std::size_t>(filler_width), 'x');
    for (int r = 0; r < rows; ++r) {
        out << "server-" << r << ",10." << (r / 65536) % 256 << "." << (r / 256) % 256 << "."
            << r % 256 << ",22";
        for (int c = 3; c < columns; ++c)
            out << "," << filler;
        out << "\n";
    }
    return path;
}

/// A minimal xlsx workbook of `rows` × `columns` shared-string cells (name, address, ports,
/// then fillers), written with libzip.
std::filesystem::path write_xlsx(const std::filesystem::path& dir, int rows, int columns) {
    auto path = dir / ("generated-" + std::to_string(rows) + "x" + std::to_string(columns) + ".xlsx");
    std::vector<std::string> strings;
    std::string sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://"
                        "schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    auto column_name = [](int c) {
        std::string name;
        for (++c; c > 0; c = (c - 1) / 26)
            name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
        return name;
    };
    for (int r = 0; r <= rows; ++r) {
        sheet += "<row r=\"" + std::to_string(r + 1) + "\">";
        for (int c = 0; c < columns; ++c) {
            std::string text;
            if (r == 0)
                text = c == 0 ? "Name" : c == 1 ? "IP Address" : c == 2 ? "Ports" : "Field " + std::to_string(c);
            else if (c == 0)
                text = "server-" + std::to_string(r);
            else if (c == 1)
                text = "10.1." + std::to_string(r / 256 % 256) + "." + std::to_string(r % 256);
            else if (c == 2)
                text = "22";
            else
                text = "value " + std::to_string(r * columns + c);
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
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
         "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas."
         "openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/"
         "sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/"
         "officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
         "</Relationships>"},
        {"xl/worksheets/sheet1.xml", std::move(sheet)},
        {"xl/sharedStrings.xml", std::move(shared)},
    };
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, content] : parts) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
    }
    zip_close(archive); // reads the buffers, which `parts` still holds
    return path;
}

} // namespace

int main(int argc, char** argv) {
    bool servers = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--servers")
            servers = true;
        else
            files.emplace_back(arg);
    }
    if (!files.empty()) {
        int rc = 0;
        for (const auto& file : files)
            rc |= run(file, servers);
        return rc;
    }
    auto dir = std::filesystem::temp_directory_path() / "norva-import-bench";
    std::filesystem::create_directories(dir);
    int rc = run(write_csv(dir, 10000, 90, 20), false);
    rc |= run(write_xlsx(dir, 10000, 32), false);
    rc |= run(write_csv(dir, 4000, 32, 8), true);
    std::filesystem::remove_all(dir);
    return rc;
}
