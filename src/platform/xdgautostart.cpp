/*
 * Keeps a desktop entry in an autostart folder. aan() reads whether the entry exists and is not
 * switched off. zet() writes it whole or removes it. werkBij() rewrites an enabled entry whose
 * Exec line is not this program's. The Exec value comes from opdracht(), which quotes the path and
 * then applies the string escapes of tekstWaarde().
 */
#include "platform/xdgautostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

XdgAutostart::XdgAutostart(QString map, QString naam, QString programma)
    : map_(std::move(map)), naam_(std::move(naam)), programma_(std::move(programma)) {}

QString XdgAutostart::pad() const {
    return map_ + "/" + naam_ + ".desktop";
}

bool XdgAutostart::aan() const {
    QFile f(pad());
    // A missing or unreadable entry counts as off.
    if (!f.open(QIODevice::ReadOnly)) return false;
    bool inGroep = false;
    while (!f.atEnd()) {
        // Only keys in the [Desktop Entry] group count; spaces are dropped and case ignored before
        // comparing, so "Hidden = True" also switches the entry off.
        QByteArray regel = f.readLine().trimmed();
        if (regel.startsWith('['))
            inGroep = regel == "[Desktop Entry]";
        else if (inGroep && regel.replace(' ', "").toLower() == "hidden=true")
            return false;
        // GNOME's own switch for an entry that stays in place.
        else if (inGroep && regel.replace(' ', "").toLower() == "x-gnome-autostart-enabled=false")
            return false;
    }
    return true;
}

bool XdgAutostart::werkBij(QString* fout) {
    // An entry that is off stays off: rewriting it would switch it back on.
    if (!aan()) return true;
    QFile f(pad());
    if (!f.open(QIODevice::ReadOnly)) return true;
    bool inGroep = false;
    // Compared byte for byte with the line zet() writes; any other Exec, even the same program
    // written differently, leads to a rewrite.
    const QByteArray exec = "Exec=" + opdracht(programma_).toUtf8();
    while (!f.atEnd()) {
        const QByteArray regel = f.readLine().trimmed();
        if (regel.startsWith('['))
            inGroep = regel == "[Desktop Entry]";
        else if (inGroep && regel == exec)
            return true;
    }
    // Closed before zet() replaces the same file.
    f.close();
    return zet(true, fout);
}

bool XdgAutostart::zet(bool aan, QString* fout) {
    const auto mislukt = [fout](const QString& reden) {
        if (fout) *fout = reden;
        return false;
    };
    if (!aan) {
        // Switching off with no entry there already succeeds.
        if (!QFile::exists(pad())) return true;
        QFile f(pad());
        return f.remove() || mislukt(f.errorString());
    }
    if (!QDir().mkpath(map_)) return mislukt(QStringLiteral("map niet te maken: ") + map_);
    QString naam = QCoreApplication::applicationName();
    if (naam.isEmpty()) naam = QStringLiteral("Brimvel");
    const QString inhoud = QStringLiteral("[Desktop Entry]\n"
                                          "Type=Application\n"
                                          "Name=") +
                           naam + QStringLiteral("\nIcon=brimvel\nExec=") + opdracht(programma_) +
                           // The desktop skips the entry once the program is gone (a removed package).
                           QStringLiteral("\nTryExec=") + tekstWaarde(programma_) +
                           QStringLiteral("\nX-GNOME-Autostart-enabled=true\n");
    // QSaveFile writes to a temporary file and replaces the entry only on commit(), so a failed
    // write leaves the old entry intact.
    QSaveFile f(pad());
    if (!f.open(QIODevice::WriteOnly)) return mislukt(f.errorString());
    f.write(inhoud.toUtf8());
    return f.commit() || mislukt(f.errorString());
}

QString XdgAutostart::tekstWaarde(const QString& tekst) {
    QString waarde;
    for (const QChar c : tekst) {
        if (c == u'\\')
            waarde += QStringLiteral("\\\\");
        else if (c == u'\n')
            waarde += QStringLiteral("\\n");
        else if (c == u'\t')
            waarde += QStringLiteral("\\t");
        else if (c == u'\r')
            waarde += QStringLiteral("\\r");
        else
            waarde += c;
    }
    return waarde;
}

QString XdgAutostart::opdracht(const QString& programma) {
    // First the argument quoting of Exec, then the escapes of any string value
    // on top of it (so a backslash in the path ends up as four); a lone percent
    // sign would be read as a field code.
    QString geciteerd = QStringLiteral("\"");
    // A path /a$b becomes "/a\$b" after quoting and "/a\\$b" once tekstWaarde doubles the
    // backslash.
    for (const QChar c : programma) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') geciteerd += u'\\';
        geciteerd += c;
    }
    geciteerd += u'"';
    // The doubling of percent signs comes after the escapes, so it is not undone by them.
    return tekstWaarde(geciteerd).replace(u'%', QStringLiteral("%%"));
}
