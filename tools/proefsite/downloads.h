#pragma once

#include <string>

namespace httplib {
class Server;
}

namespace proefsite {

// GET /downloads/NAME: the file NAME of folder `map` (the update manifest and its archives).
void downloadRoutes(httplib::Server& server, const std::string& map);

} // namespace proefsite
