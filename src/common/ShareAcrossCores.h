#pragma once

#include <cstddef>
#include <functional>

namespace tavrion {

// Runs task(0) .. task(count - 1) on the calling thread and one helper per further core, each
// taking the next task not yet taken; returns when all have run. Tasks must not throw and must
// not touch what another task writes.
void ShareAcrossCores(std::size_t count, const std::function<void(std::size_t)>& task);

} // namespace tavrion
