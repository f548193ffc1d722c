#pragma once

#include <QByteArray>
#include <QObject>
#include <chrono>
#include <utility>

class QSocketNotifier;

// One connected local stream socket, driven by the event loop without Qt Network. What arrives is
// collected until the owner takes it; what is written goes out at once as far as the socket takes
// it, the rest when the socket is writable again, whole and in order. However the connection ends
// (the peer closes or breaks it, a write fails, the owner ends it), `gesloten` follows exactly
// once and always from the event loop, never from inside a call of the owner, whose handler may
// then tear down whatever it likes; deleteLater() from within either signal is safe.
class Kanaal : public QObject {
    Q_OBJECT
public:
    // Takes `fd`, a connected stream socket, over: it becomes non-blocking and close-on-exec and
    // is closed with this object at the latest.
    explicit Kanaal(int fd, QObject* ouder = nullptr);
    ~Kanaal() override;

    // Whether the connection still stands.
    bool open() const { return fd_ >= 0; }

    // Everything that arrived since the last call.
    QByteArray leesAlles() { return std::exchange(in_, {}); }
    // Sends `data` after what waits already. False when the connection has ended, now or before.
    bool schrijf(const QByteArray& data);
    // Bytes written but not yet taken by the socket.
    qsizetype wachtend() const { return uit_.size() - uitBegin_; }

    // Ends the connection at once; what waits is dropped.
    void breekAf();
    // Sends what waits, for `hoeLang` at most, then ends the connection so the peer sees its end.
    // Blocks meanwhile.
    void sluit(std::chrono::milliseconds hoeLang);

Q_SIGNALS:
    // Something arrived: leesAlles() holds it.
    void gelezen();
    // The connection ended.
    void gesloten();

private:
    void leesBinnen();
    // Takes what the socket holds, `hoeveel` bytes at most; true when the connection ended.
    bool haalBinnen(qsizetype hoeveel);
    // Sends from the waiting bytes until the socket takes no more; false when the connection broke.
    bool stuurDoor();
    void eindig();

    int fd_ = -1;
    QSocketNotifier* lezer_ = nullptr;
    QSocketNotifier* schrijver_ = nullptr;
    QByteArray in_;
    QByteArray uit_;
    qsizetype uitBegin_ = 0; // what of uit_ went out already
    bool gemeld_ = false;    // gesloten was emitted or is on its way
};
