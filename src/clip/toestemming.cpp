#include "clip/toestemming.h"

#include "basis/taal.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace Toestemming {

QUrl hulpAdres() {
    // Beside the executable in the application folder, in a system-wide
    // installation's documentation, or in the source tree of a build; the web
    // page before the Markdown it is made from, which a browser shows as plain text.
    const QString map = QCoreApplication::applicationDirPath();
    QStringList plekken;
    for (const QString& waar : {map, map + "/..", map + "/../..", QStringLiteral("/usr/share/doc/brimvel")})
        plekken << waar + "/README.html" << waar + "/README.md";
    plekken << QStringLiteral(BRIMVEL_BRON "/README.md");
    QString gevonden = plekken.last();
    for (const QString& p : plekken)
        if (QFileInfo(p).isFile()) {
            gevonden = QFileInfo(p).canonicalFilePath();
            break;
        }
    QUrl url = QUrl::fromLocalFile(gevonden);
    url.setFragment("clipping-and-the-screen");
    return url;
}

QMessageBox* maakMelding() {
    auto* melding = new QMessageBox;
    melding->setAttribute(Qt::WA_DeleteOnClose);
    melding->setIcon(QMessageBox::Warning);
    melding->setWindowTitle(Taal::t("naam"));
    melding->setText(Taal::t("naam"));
    melding->setInformativeText(Taal::t("schermopname"));
    // Above the overlays, which float over everything else.
    melding->setWindowFlag(Qt::WindowStaysOnTopHint);
    QPushButton* open = melding->addButton(Taal::t("openInstellingen"), QMessageBox::AcceptRole);
    QPushButton* annuleer = melding->addButton(Taal::t("annuleer"), QMessageBox::RejectRole);
    melding->setDefaultButton(open);
    melding->setEscapeButton(annuleer);
    QObject::connect(open, &QPushButton::clicked, [] { QDesktopServices::openUrl(hulpAdres()); });
    return melding;
}

void vraag() {
    QMessageBox* melding = maakMelding();
    melding->show();
    melding->raise();
    melding->activateWindow();
    melding->exec();
}

} // namespace Toestemming
