#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

// What the send panel needs of Brimvel's session with the learning website.
class Website {
public:
    // One reply of the website's JSON interface.
    struct Antwoord {
        bool ok = false;                 // HTTP status 200-299
        int status = 0;                  // the HTTP status code
        std::optional<QJsonObject> data; // the body, only when it is a JSON object
    };

    virtual ~Website() = default;
    // One request; nothing when no reply came.
    virtual QCoro::Task<std::optional<Antwoord>> api(QString method, QString pad,
                                                     std::optional<QJsonObject> body) = 0;
    // Opens the login window; `daarna` runs once after a login it saw.
    virtual void inloggen(std::function<void()> daarna) = 0;

    static constexpr const char* extensiePad = "/api/leerkracht/extensie";
};
