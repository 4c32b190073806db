#pragma once

#include "base/app_error.hpp"
#include "base/validation.hpp"
#include "db/sqlite.hpp"
#include "servers/server_services.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace norva {

/// The servers an import adds, held back from the rows that add them so that many are written
/// together. Each keeps the id its insert alone would have taken (one more than the highest,
/// in the order of the rows: nothing else adds a server during an import), so what is stored
/// does not depend on when they are written.
class NewServerRows {
  public:
    explicit NewServerRows(sql::Db& db) : m_db(db) {}

    /// Reads the id the next server would take; an import of `rows` rows holds its servers
    /// only if all their ids are known that way (none is past SQLite's largest).
    [[nodiscard]] Status load(std::size_t rows);
    [[nodiscard]] bool can_hold() const { return m_can_hold; }
    [[nodiscard]] bool empty() const { return m_held.empty(); }

    /// Holds a server (`tags` as stored) at `position`; returns the id it will be written with.
    std::int64_t hold(const ServerInput& server, const std::string& tags, std::int64_t position);

    /// Writes the held servers one insert each, with the connection's triggers firing: for a
    /// write the triggers must see after them (a row that updates a server).
    [[nodiscard]] Status write_each(ServerServiceSync& services);

    /// Writes the held servers with the connection's triggers off (the caller turned them off)
    /// and writes what their triggers would, in the same order: each server's endpoints from
    /// its ports, then each server's history entry. A statement that writes many rows copies
    /// the pages it changes once, where a trigger run per row copied them at every row.
    [[nodiscard]] Status write_all(ServerServiceSync& services);

  private:
    struct HeldServer {
        std::string name;
        std::string purpose;
        std::string tags;
        std::string ip_address;
        std::string ports;
        std::string environment;
        std::string status;
        std::int64_t position = 0;
    };

    /// Makes the pending services of the written servers, in the order they were held.
    [[nodiscard]] Status sync_services(ServerServiceSync& services);
    [[nodiscard]] std::int64_t first_id() const {
        return m_next_id - static_cast<std::int64_t>(m_held.size());
    }

    sql::Db& m_db;
    bool m_can_hold = false;
    std::int64_t m_next_id = 0;
    std::vector<HeldServer> m_held;
};

} // namespace norva
