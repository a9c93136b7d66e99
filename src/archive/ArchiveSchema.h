#pragma once

#include "archive/ArchiveAddress.h"

namespace soci {
class session;
}

namespace tavrion {

// The newest layout of the archive this program writes.
int CurrentSchemaVersion();

// The layout version the archive holds; 0 for one that has no tables yet.
int SchemaVersion(soci::session& db, ArchiveAddress::Engine engine);
// Throws ArchiveError when `found` is the layout of a program newer than this one.
void RequireKnownLayout(int found);

// Brings the archive up to `target` (the current version by default), one step at a time, each
// in its own transaction. Steps only ever add: an archive is never taken back. An archive
// newer than this program throws ArchiveError rather than be written in a layout it does not
// know.
void MigrateSchema(soci::session& db, ArchiveAddress::Engine engine, int target = 0);

} // namespace tavrion
