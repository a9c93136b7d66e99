/*
 * Spreads numbered tasks over threads through one shared atomic counter: each fetch hands out a
 * different index, so faster threads simply take more.
 */
#include "common/ShareAcrossCores.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace tavrion {

void ShareAcrossCores(std::size_t count, const std::function<void(std::size_t)>& task) {
    std::atomic<std::size_t> next{0};
    const auto takeTasks = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            task(i);
    };
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t workers = std::min(cores, count);
    const std::size_t helpers = workers > 0 ? workers - 1 : 0;
    // Declared after the counter and the lambda, so it is destroyed first: the jthreads join while
    // what they refer to still exists.
    std::vector<std::jthread> threads;
    for (std::size_t h = 0; h < helpers; ++h) {
        try {
            threads.emplace_back(takeTasks);
        } catch (const std::system_error&) {
            break; // no thread to spare: the calling thread takes the rest
        }
    }
    takeTasks();
}

} // namespace tavrion
