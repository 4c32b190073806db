#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace norva::platform {

/// Overwrite `bytes` with zeros in writes the compiler may not drop.
void wipe(std::span<std::uint8_t> bytes) noexcept;
void wipe(std::span<char> bytes) noexcept;

/// A byte buffer for plain secrets: its bytes are wiped when it is destroyed, moved from,
/// assigned over or cleared. Convert to a text only at the last moment, and wipe that too.
class SecretBytes {
  public:
    SecretBytes() = default;
    explicit SecretBytes(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    explicit SecretBytes(std::string_view text) : m_bytes(text.begin(), text.end()) {}
    SecretBytes(const std::uint8_t* data, std::size_t size) : m_bytes(data, data + size) {}
    ~SecretBytes() { clear(); }

    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    SecretBytes(SecretBytes&& other) noexcept : m_bytes(std::move(other.m_bytes)) { other.clear(); }
    SecretBytes& operator=(SecretBytes&& other) noexcept {
        if (this != &other) {
            clear();
            m_bytes = std::move(other.m_bytes);
            other.clear();
        }
        return *this;
    }

    /// Wipe the bytes and leave the buffer empty.
    void clear() noexcept {
        wipe(std::span<std::uint8_t>(m_bytes));
        m_bytes.clear();
    }

    [[nodiscard]] std::span<const std::uint8_t> bytes() const { return m_bytes; }
    [[nodiscard]] std::span<std::uint8_t> bytes() { return m_bytes; }
    [[nodiscard]] std::string_view view() const {
        return {reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size()};
    }
    [[nodiscard]] std::size_t size() const { return m_bytes.size(); }
    [[nodiscard]] bool empty() const { return m_bytes.empty(); }

  private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace norva::platform
