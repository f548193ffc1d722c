#pragma once

#include <QString>
#include <optional>

namespace Vingerafdruk {

// The SHA-256 of a file's whole content as 64 lower-case hexadecimal digits,
// read through a memory mapping; nothing when the file cannot be read (then
// `fout` says why).
std::optional<QString> sha256(const QString& pad, QString* fout = nullptr);

} // namespace Vingerafdruk
