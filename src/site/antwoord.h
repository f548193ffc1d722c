#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <optional>

// One reply of the website's JSON interface as the request bridge hands it over.
struct Antwoord {
    bool ok = false;                 // HTTP status 200-299
    int status = 0;                  // the HTTP status code
    std::optional<QJsonObject> data; // the body, only when it is a JSON object

    // The reply from what the script in the hidden page returned: an object with "ok",
    // "status" and "data" (the body as JSON text). Nothing when that is not an object.
    static std::optional<Antwoord> uitResultaat(const QJsonValue& resultaat);

    // Whether the website says a teacher is logged in: "ingelogd" is the boolean true.
    bool ingelogd() const;
};
