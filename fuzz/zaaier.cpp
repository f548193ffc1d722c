// A small stand-in for libFuzzer where clang is not at hand: runs the corpus, then mutations
// of it from a fixed seed, for a bounded time. Takes the same arguments that matter here:
//   ZAAIER [-max_total_time=S] [-runs=N] [-seed=N] DIR...   (the first DIR only receives nothing)
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    long seconden = 10;
    long long rondes = -1;
    unsigned long long zaad = 1;
    std::vector<std::string> korpus;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-max_total_time=", 0) == 0)
            seconden = std::stol(arg.substr(16));
        else if (arg.rfind("-runs=", 0) == 0)
            rondes = std::stoll(arg.substr(6));
        else if (arg.rfind("-seed=", 0) == 0)
            zaad = std::stoull(arg.substr(6));
        else if (arg[0] != '-')
            korpus.push_back(arg);
    }
    std::vector<std::vector<uint8_t>> zaden;
    for (const std::string& map : korpus) {
        std::error_code fout;
        for (const auto& e : std::filesystem::directory_iterator(map, fout)) {
            std::ifstream f(e.path(), std::ios::binary);
            zaden.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        }
    }
    if (zaden.empty()) zaden.emplace_back();
    for (const auto& z : zaden)
        LLVMFuzzerTestOneInput(z.data(), z.size());

    std::mt19937_64 toeval(zaad);
    const auto einde = std::chrono::steady_clock::now() + std::chrono::seconds(seconden);
    long long n = 0;
    while ((rondes < 0 || n < rondes) && std::chrono::steady_clock::now() < einde) {
        std::vector<uint8_t> x = zaden[toeval() % zaden.size()];
        for (int stappen = 1 + int(toeval() % 8); stappen > 0; --stappen) {
            switch (toeval() % 5) {
            case 0: // flip a bit
                if (!x.empty()) x[toeval() % x.size()] ^= uint8_t(1u << (toeval() % 8));
                break;
            case 1: // a random byte
                if (!x.empty()) x[toeval() % x.size()] = uint8_t(toeval());
                break;
            case 2: // insert
                x.insert(x.begin() + long(toeval() % (x.size() + 1)), uint8_t(toeval()));
                break;
            case 3: // erase
                if (!x.empty()) x.erase(x.begin() + long(toeval() % x.size()));
                break;
            default: { // splice in a piece of another seed
                const auto& y = zaden[toeval() % zaden.size()];
                if (y.empty()) break;
                const size_t van = toeval() % y.size(), lengte = 1 + toeval() % (y.size() - van);
                x.insert(x.begin() + long(toeval() % (x.size() + 1)), y.begin() + long(van),
                         y.begin() + long(van + lengte));
            }
            }
        }
        LLVMFuzzerTestOneInput(x.data(), x.size());
        ++n;
    }
    std::printf("zaaier: %lld inputs in %ld s, clean\n", n, seconden);
    return 0;
}
