// The update manifest and its archives, served from a folder.
#include "downloads.h"

#include <httplib.h>

#include <fstream>
#include <sstream>

namespace proefsite {

void downloadRoutes(httplib::Server& server, const std::string& map) {
    // `[^/]+` keeps slashes out of the name, and the check below rules out "." and "..", so only
    // files directly in `map` are served. A stream that was never opened, or failed to open,
    // answers 404.
    server.Get("/downloads/([^/]+)", [map](const httplib::Request& req, httplib::Response& res) {
        const std::string naam = req.matches[1];
        std::ifstream bestand;
        if (naam != "." && naam != "..") bestand.open(map + "/" + naam, std::ios::binary);
        if (!bestand) {
            res.status = 404;
            return;
        }
        std::ostringstream inhoud;
        inhoud << bestand.rdbuf();
        // Any name not ending in ".json" is sent as a zip.
        res.set_content(inhoud.str(), naam.ends_with(".json") ? "application/json" : "application/zip");
    });
}

} // namespace proefsite
