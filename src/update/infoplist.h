#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

// The application folder's Contents/Info.plist: an XML property list whose
// top-level dictionary names the identifier, version and executable.
namespace InfoPlist {

// The text values of the top-level dictionary (values of other types are left
// out, so a caller sees them as "not a text"); nothing when the bytes are not
// a property list with a dictionary at its top.
std::optional<QHash<QString, QString>> lees(const QByteArray& xml);
// The same for a file; nothing when it cannot be read or is unreasonably large.
std::optional<QHash<QString, QString>> laad(const QString& pad);
// A property list with these text values, keys in sorted order.
QByteArray schrijf(const QHash<QString, QString>& teksten);

} // namespace InfoPlist
