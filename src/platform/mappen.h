#pragma once

#include <QString>

// The application's folders under the XDG base directories.
namespace Mappen {

// $XDG_DATA_HOME/Brimvel: the diagnostic log lives here.
QString data();
// $XDG_CACHE_HOME/Brimvel/update: the updater's working folder.
QString updateCache();

} // namespace Mappen
