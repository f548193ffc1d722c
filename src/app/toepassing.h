#pragma once

// The windowed application, in a module of its own that the program loads only when no Brimvel
// runs yet (see main.cpp). Its entry has C linkage, so the program finds it by this name.
#define BRIMVEL_TOEPASSING_START "brimvelToepassing"

extern "C" {
// Does what main() of a whole Brimvel does, with the same arguments and exit code.
__attribute__((visibility("default"))) int brimvelToepassing(int argc, char** argv);
}
