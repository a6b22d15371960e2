// Drives a fuzz target without libFuzzer: every file of its corpus folder, every
// prefix of each (truncations), and a fixed number of seeded mutations (byte
// flips, inserts, cuts). Run under the sanitizers this finds the same reads past
// the end that the fuzzer would, deterministically, as an ordinary test.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

void RunOne(const Bytes& input) {
    // A copy of exactly the input's size, so that a read past its end is caught.
    std::vector<std::uint8_t> exact(input.begin(), input.end());
    LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
}

Bytes Mutate(Bytes input, std::mt19937& random) {
    int edits = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < edits; ++i) {
        std::size_t at = input.empty() ? 0 : random() % input.size();
        switch (random() % 4) {
            case 0:
                if (!input.empty()) input[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
                break;
            case 1:
                if (!input.empty()) input[at] = static_cast<std::uint8_t>(random());
                break;
            case 2:
                input.insert(input.begin() + static_cast<long>(at),
                             static_cast<std::uint8_t>(random()));
                break;
            default:
                if (!input.empty()) input.resize(at);
                break;
        }
    }
    return input;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Bytes> corpus{{}};
    if (argc > 1 && std::filesystem::is_directory(argv[1])) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
            std::ifstream file(entry.path(), std::ios::binary);
            corpus.emplace_back(std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>());
        }
    }
    for (const Bytes& input : corpus) {
        for (std::size_t length = 0; length <= input.size(); ++length) {
            RunOne(Bytes(input.begin(), input.begin() + static_cast<long>(length)));
        }
    }
    std::mt19937 random(20261218);
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20000;
    for (int i = 0; i < rounds; ++i) RunOne(Mutate(corpus[random() % corpus.size()], random));
    std::printf("%zu corpus inputs and %d mutations ran\n", corpus.size(), rounds);
    return 0;
}
