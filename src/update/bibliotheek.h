#pragma once

#include <QString>

// A system library opened the first time the updater needs it rather than at every start:
// reading the symbols of libarchive and OpenSSL's crypto takes a few milliseconds, and most starts
// neither unpack nor check anything.
class Bibliotheek {
public:
    // `bestand`: the library's file name with its ABI version, as the build found it.
    explicit Bibliotheek(const char* bestand);

    // The function `naam`, of type F; nullptr when the library or the function is missing.
    template <typename F> F* functie(const char* naam) const { return reinterpret_cast<F*>(zoek(naam)); }
    // Why the library could not be opened; empty when it was.
    const QString& fout() const { return fout_; }

private:
    void* zoek(const char* naam) const;

    void* handvat_ = nullptr;
    QString fout_;
};
