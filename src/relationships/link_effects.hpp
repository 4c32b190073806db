#pragma once

#include "base/app_error.hpp"
#include "db/sqlite.hpp"
#include "relationships/resource_links.hpp"

/// What some links mean for the inventory: an owning business, a parent domain, a hosting
/// server or a service relation.
namespace norva {

/// Carry the link's effect into the inventory (`apply`) or take it back. Runs inside the
/// caller's transaction; a refusal leaves rolling back to the caller. Taking back only undoes
/// what this link still decides (an owner or parent that was changed since is left alone).
[[nodiscard]] Status sync_link_into_inventory(sql::Db& db, const ResourceLink& link, bool apply);

} // namespace norva
