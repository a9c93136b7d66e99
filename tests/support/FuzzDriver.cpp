// Runs a fuzz target without libFuzzer: every seed file given on the command line, then
// seeded random inputs and random mutations of the seeds. Deterministic, so a failure repeats.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <vector>

// The fuzz target defines this under the name libFuzzer calls, so the same target links with
// either driver.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each argument is a folder, walked to its full depth; one that does not exist is passed over,
// which may leave no seeds at all.
std::vector<Bytes> ReadSeeds(int argc, char** argv) {
    std::vector<Bytes> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path root = argv[i];
        if (!std::filesystem::exists(root))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream file(entry.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(file),
                               std::istreambuf_iterator<char>());
        }
    }
    return seeds;
}

// Takes the input by value, so the stored seed stays as read. Each edit works on the result of the
// one before.
Bytes Mutate(Bytes input, std::mt19937& random) {
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < edits; ++i) {
        // An empty input has no valid remainder to take; position 0 still lets the insert case
        // grow it.
        const std::size_t at = input.empty() ? 0 : random() % input.size();
        switch (random() % 4) {
        case 0: // change a byte
            if (!input.empty())
                input[at] = static_cast<std::uint8_t>(random());
            break;
        case 1: // insert a byte
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(at),
                         static_cast<std::uint8_t>(random()));
            break;
        case 2: // cut the tail
            // The position is below the size of a non-empty input, so at least one byte goes, and
            // position 0 empties it.
            input.resize(at);
            break;
        default: // repeat a stretch, to grow past limits
            input.insert(input.end(), input.begin() + static_cast<std::ptrdiff_t>(at), input.end());
        }
    }
    return input;
}

Bytes RandomInput(std::mt19937& random) {
    // Lengths run from 0 to 4095, so the empty input can come up too.
    Bytes input(random() % 4096);
    for (auto& b : input)
        b = static_cast<std::uint8_t>(random());
    return input;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<Bytes> seeds = ReadSeeds(argc, argv);
    std::mt19937 random(20261215);
    for (const Bytes& seed : seeds)
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
    constexpr int Rounds = 3000;
    for (int round = 0; round < Rounds; ++round) {
        // With seeds, rounds 0, 4, 8 and so on are purely random, 750 of the 3000, and the rest
        // mutate a seed. Without seeds all are random, which also keeps the remainder by
        // seeds.size() from dividing by zero.
        const Bytes input = seeds.empty() || round % 4 == 0
                                ? RandomInput(random)
                                : Mutate(seeds[random() % seeds.size()], random);
        // The return value is not looked at, so a target reports a failure by ending the process.
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::cout << seeds.size() << " seeds and " << Rounds << " generated inputs ran\n";
    return 0;
}
