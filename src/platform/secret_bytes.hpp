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

    /// Room for `size` bytes in all: appends up to it never move the bytes.
    void reserve(std::size_t size) {
        if (size > m_bytes.capacity())
            move_to_block_of(size);
    }
    /// Append one byte. Where the room runs out the bytes move to a larger block and the one
    /// given up is wiped first (a plain vector's growth would leave them readable there).
    void push_back(std::uint8_t byte) {
        if (m_bytes.size() == m_bytes.capacity())
            move_to_block_of(m_bytes.capacity() < 16 ? 16 : 2 * m_bytes.capacity());
        m_bytes.push_back(byte);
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
    void move_to_block_of(std::size_t capacity) {
        std::vector<std::uint8_t> larger;
        larger.reserve(capacity);
        larger.assign(m_bytes.begin(), m_bytes.end());
        clear();
        m_bytes.swap(larger);
    }

    std::vector<std::uint8_t> m_bytes;
};

} // namespace norva::platform
