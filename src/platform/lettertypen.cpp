/*
 * Runs FcInit on a thread from construction; wacht joins that thread once.
 */
#include "platform/lettertypen.h"

#include <fontconfig/fontconfig.h>

LettertypenVooraf::LettertypenVooraf() : draad_([] { FcInit(); }) {}

void LettertypenVooraf::wacht() {
    if (draad_.joinable()) draad_.join();
}
