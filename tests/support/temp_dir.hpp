#pragma once

#include <filesystem>
#include <string>

namespace norva::test {

/// A fresh folder under the system's temporary directory, removed with everything in it when
/// the object goes out of scope.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

  private:
    std::filesystem::path m_path;
};

/// Write `bytes` to `path`, creating or replacing the file.
void write_file(const std::filesystem::path& path, const std::string& bytes);
/// The whole content of `path`.
std::string read_file(const std::filesystem::path& path);

} // namespace norva::test
