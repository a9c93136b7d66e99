#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrion {

// A PostgreSQL server's address as libpq takes it: a "postgresql://" URI (any letter case in
// the scheme) or a key/value string ("host=db dbname=runs"). Gives the URI that reaches the
// same server, or nothing when `text` is neither (an SQLite file's name, then). A password in
// any spelling (user:password@, a percent-encoded "password" key, password=, sslpassword) is
// refused, and no message repeats the address. Throws ArchiveError.
std::optional<std::string> PostgresUri(std::string_view text);

} // namespace tavrion
