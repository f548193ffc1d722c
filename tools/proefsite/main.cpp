// brimvel-proefsite [--port N] [--config FILE] [--downloads DIR]
//
// Serves the stand-in website on 127.0.0.1. When it is ready it prints its origin
// ("http://127.0.0.1:PORT") as the only line on stdout; it serves until SIGTERM or SIGINT.
// Without --config it reads proefsite.json beside the executable. With --downloads it serves the
// files of DIR under /downloads/ (the update manifest and archives).

#include "proefsite.h"

#include <atomic>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <thread>

namespace {

int gebruik(const std::string& fout) {
    std::cerr << "brimvel-proefsite: " << fout << "\n"
              << "gebruik: brimvel-proefsite [--port N] [--config BESTAND] [--downloads MAP]\n";
    return 2;
}

std::string standaardConfig() {
    std::error_code fout;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", fout);
    return (fout ? std::filesystem::path("proefsite.json") : exe.parent_path() / "proefsite.json").string();
}

} // namespace

int main(int argc, char** argv) {
    int poort = 0;
    std::string config = standaardConfig();
    std::string downloads;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "--port" || arg == "--config" || arg == "--downloads") && i + 1 >= argc)
            return gebruik(std::string(arg) + " mist een waarde");
        if (arg == "--port") {
            const std::string_view waarde = argv[++i];
            const auto [eind, fout] = std::from_chars(waarde.data(), waarde.data() + waarde.size(), poort);
            if (fout != std::errc() || eind != waarde.data() + waarde.size() || poort < 0 || poort > 65535)
                return gebruik("ongeldige poort: " + std::string(waarde));
        } else if (arg == "--config") {
            config = argv[++i];
        } else if (arg == "--downloads") {
            downloads = argv[++i];
        } else {
            return gebruik("onbekend argument: " + std::string(arg));
        }
    }

    std::string fout;
    auto instellingen = proefsite::laadInstellingen(config, fout);
    if (!instellingen) {
        std::cerr << "brimvel-proefsite: " << fout << "\n";
        return 2;
    }

    // The signals are taken by one waiting thread; every thread started after this inherits
    // the blocked mask, so none of the server's threads is interrupted by them.
    sigset_t signalen;
    sigemptyset(&signalen);
    sigaddset(&signalen, SIGINT);
    sigaddset(&signalen, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signalen, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    proefsite::Proefsite site(std::move(*instellingen));
    if (!downloads.empty()) site.downloads(downloads);
    const int gebonden = site.bind(poort);
    if (gebonden < 0) {
        std::cerr << "brimvel-proefsite: kan niet luisteren op 127.0.0.1:" << poort << "\n";
        return 1;
    }

    std::atomic<bool> klaar = false;
    std::thread wachter([&] {
        const timespec even{0, 200'000'000};
        while (!klaar) {
            const int signaal = sigtimedwait(&signalen, nullptr, &even);
            if (signaal == SIGINT || signaal == SIGTERM) {
                site.stop();
                return;
            }
        }
    });

    std::cout << "http://127.0.0.1:" << gebonden << std::endl;
    const bool goed = site.luister();
    klaar = true;
    wachter.join();
    return goed ? 0 : 1;
}
