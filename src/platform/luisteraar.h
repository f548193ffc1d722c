#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

// Listens for local stream connections on a name, driven by the event loop without Qt Network.
// Each connection goes to the owner as a socket (non-blocking, close-on-exec), who checks who is
// at the other end and then wraps it in a Kanaal or closes it.
class Luisteraar : public QObject {
    Q_OBJECT
public:
    enum class Soort {
        abstract, // a name in the abstract namespace (Linux): no file, nothing left after a crash
        pad,      // a socket file only this user may use, removed again on closing
    };
    // Gets each accepted connection and owns it from then on.
    using Neem = std::function<void(int fd)>;

    explicit Luisteraar(QObject* ouder = nullptr);
    ~Luisteraar() override;

    // Starts listening on `naam`; false when the name is taken or cannot be bound, fout() then says
    // why. A file already at the path is left alone and makes this fail.
    bool luister(const QString& naam, Soort soort, Neem neem);
    const QString& fout() const { return fout_; }
    bool luistert() const { return fd_ >= 0; }

    // Stops listening and removes the socket file this created. Callers still waiting to be
    // accepted are turned away.
    void sluit();

private:
    void neemAan();

    int fd_ = -1;
    QString pad_; // the socket file to remove on closing
    QString fout_;
    Neem neem_;
    QSocketNotifier* wachter_ = nullptr;
};
