// The program brimvel. Most launches while Brimvel runs only pass something on (a plain launch
// brings it back, an option does an action), so this program first tries that, with nothing but
// the C and C++ runtime loaded, and ends when a running Brimvel took it. Only when none answered
// does it load the windowed application, a module beside it (toepassing.cpp), which then starts
// in this order:
// the command line, the display, the application object, listening for later launches, the
// updater, the toolbar, and once that is on screen everything else (AppDelegaat::start).
#include "app/startregels.h"
#include "app/toepassing.h"
#include "platform/overdracht.h"
#include "platform/weergave.h"

#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

// The folder this program lives in, with a slash.
std::string mijnMap() {
    char pad[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", pad, sizeof(pad) - 1);
    if (n <= 0) return {};
    const std::string s(pad, std::size_t(n));
    return s.substr(0, s.rfind('/') + 1);
}

// The module beside the program (in the build folder and in the application folder), else where
// an installation puts it, relative to the program. Its calls into Qt are bound when first made,
// so the start binds only those it makes. Qt comes with the module: loaded into a program that
// holds none of it, each of Qt's own lookups between its libraries searches fewer libraries.
using Start = int (*)(int, char**);
Start laadToepassing() {
    const std::string map = mijnMap();
    std::string fouten;
    for (const char* waar : {BRIMVEL_TOEPASSING_NAAM, BRIMVEL_TOEPASSING_GEINSTALLEERD}) {
        if (void* module = dlopen((map + waar).c_str(), RTLD_LAZY | RTLD_LOCAL)) {
            if (auto start = reinterpret_cast<Start>(dlsym(module, BRIMVEL_TOEPASSING_START))) return start;
        }
        const char* fout = dlerror();
        fouten += std::string("\n  ") + (fout ? fout : waar);
    }
    std::fprintf(stderr, "brimvel: cannot load the application:%s\n", fouten.c_str());
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    // Help, version and mistakes never reach a running Brimvel, nor does a launch without a
    // display it could run on; the application answers those itself.
    const auto regels = regelsVoorLopende(argc, argv);
    if (regels && kiesWeergave().fout == Weergave::Fout::geen &&
        Overdracht::meldBijLopende(Overdracht::standaardNaam(), *regels, Overdracht::bestandNaam()))
        return 0;

    const Start start = laadToepassing();
    return start ? start(argc, argv) : 1;
}
