// brimvel-onderteken: signs an application folder and packs it for release.
//
//   brimvel-onderteken sleutel PRIVE.pem             the public key of a private key (64 hex digits)
//   brimvel-onderteken teken PRIVE.pem MAP           writes MAP/Contents/Signature
//   brimvel-onderteken controleer PUBLIEK MAP        exit 0 when MAP is signed by that public key
//   brimvel-onderteken inpakken MAP ZIP              the folder in a zip archive, under its own name
//   brimvel-onderteken lijst ZIP VERSIE ORIGIN UIT   the manifest for ZIP, served at ORIGIN/downloads/

#include "pakket.h"
#include "update/handtekening.h"
#include "update/vingerafdruk.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

namespace {

int gebruik() {
    std::fputs("gebruik: brimvel-onderteken sleutel PRIVE.pem\n"
               "         brimvel-onderteken teken PRIVE.pem MAP\n"
               "         brimvel-onderteken controleer PUBLIEK MAP\n"
               "         brimvel-onderteken inpakken MAP ZIP\n"
               "         brimvel-onderteken lijst ZIP VERSIE ORIGIN UIT\n",
               stderr);
    return 2;
}

int fout(const QString& tekst) {
    std::fprintf(stderr, "brimvel-onderteken: %s\n", qPrintable(tekst));
    return 1;
}

std::optional<QByteArray> lees(const QString& pad) {
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    if (a.isEmpty()) return gebruik();
    const QString opdracht = a[0];

    if (opdracht == "sleutel" && a.size() == 2) {
        const auto pem = lees(a[1]);
        const auto publiek = pem ? Handtekening::publiekVan(*pem) : std::nullopt;
        if (!publiek) return fout("geen Ed25519-sleutel: " + a[1]);
        std::printf("%s\n", publiek->toHex().constData());
        return 0;
    }
    if (opdracht == "teken" && a.size() == 3) {
        const auto pem = lees(a[1]);
        if (!pem) return fout("kan " + a[1] + " niet lezen");
        QString reden;
        return Handtekening::teken(a[2], *pem, &reden) ? 0 : fout(reden);
    }
    if (opdracht == "controleer" && a.size() == 3)
        return Handtekening::klopt(a[2], QByteArray::fromHex(a[1].toLatin1())) ? 0 : fout("niet ondertekend");
    if (opdracht == "inpakken" && a.size() == 3) {
        QString reden;
        return Pakket::inpakken(a[1], a[2], &reden) ? 0 : fout(reden);
    }
    if (opdracht == "lijst" && a.size() == 5) {
        QString reden;
        const auto sha = Vingerafdruk::sha256(a[1], &reden);
        if (!sha) return fout(reden);
        QString origin = a[3];
        if (origin.endsWith(u'/')) origin.chop(1);
        QSaveFile uit(a[4]);
        if (!uit.open(QIODevice::WriteOnly) ||
            uit.write(Pakket::lijst(a[2], origin + "/downloads/" + QFileInfo(a[1]).fileName(), *sha)) < 0 ||
            !uit.commit())
            return fout(uit.errorString());
        return 0;
    }
    return gebruik();
}
