#include "platform/vooraf.h"

#include "platform/systeemvak.h"

#include <fontconfig/fontconfig.h>

LettertypenVooraf::LettertypenVooraf() : Vooraf([] { FcInit(); }) {}

TrayHostVooraf::TrayHostVooraf() : Vooraf([] { gezien_ = vraagTrayHost(); }) {
    lopende_ = this;
}

TrayHostVooraf::~TrayHostVooraf() {
    wacht();
    lopende_ = nullptr;
}

std::optional<bool> TrayHostVooraf::antwoord() {
    if (!lopende_) return std::nullopt;
    lopende_->wacht();
    // Taken once: a later question, when a tray host may have come or gone, asks afresh.
    lopende_ = nullptr;
    return gezien_;
}
