// Any bytes read as an application folder's Info.plist, which comes from an archive that is not
// verified yet: it may refuse, never crash; what it accepts survives being written and read again.
#include "update/infoplist.h"

#include <cstddef>
#include <cstdint>

namespace {

void eis(bool waar) {
    if (!waar) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray xml(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto teksten = InfoPlist::lees(xml);
    if (!teksten) return 0;
    const QByteArray geschreven = InfoPlist::schrijf(*teksten);
    if (geschreven.isEmpty()) return 0; // texts the writer cannot put in XML
    const auto weer = InfoPlist::lees(geschreven);
    eis(weer.has_value());
    eis(*weer == *teksten);
    return 0;
}
