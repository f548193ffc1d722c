/*
 * Manages the freedesktop autostart entry. pad names the user's file under the writable config
 * location, and geldend picks that file if it exists, else the first system-wide one. aan reads
 * the deciding entry and checks it with start. zet deletes the user's file, or writes a whole
 * entry through QSaveFile, adding Hidden=true when a system entry must be switched off. tekst
 * builds the entry, using execRegel to quote the executable for the Exec line.
 */
#include "platform/autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// A value of a desktop entry's string type: backslash, newline, tab and
// carriage return escaped.
QString tekstWaarde(const QString& s) {
    // Tab in "a\tb" becomes a backslash followed by t; any other character is copied as is.
    QString uit;
    for (QChar c : s) {
        if (c == '\\')
            uit += "\\\\";
        else if (c == '\n')
            uit += "\\n";
        else if (c == '\t')
            uit += "\\t";
        else if (c == '\r')
            uit += "\\r";
        else
            uit += c;
    }
    return uit;
}

// Reads the keys of the [Desktop Entry] group; other groups and comments are skipped.
QHash<QString, QString> sleutels(const QString& tekst) {
    QHash<QString, QString> uit;
    bool inGroep = false;
    // trimmed also drops the carriage return of CRLF lines.
    for (const QString& ruw : tekst.split('\n')) {
        const QString regel = ruw.trimmed();
        if (regel.isEmpty() || regel.startsWith('#')) continue;
        if (regel.startsWith('[')) {
            // Any other group header stops reading until [Desktop Entry] appears again; a repeated
            // key keeps its last value.
            inGroep = regel == "[Desktop Entry]";
            continue;
        }
        // Split at the first '=', so a value may itself contain '='.
        const qsizetype is = regel.indexOf('=');
        if (!inGroep || is < 0) continue;
        uit.insert(regel.left(is).trimmed(), regel.mid(is + 1).trimmed());
    }
    return uit;
}

QString lees(const QString& pad) {
    QFile f(pad);
    // An unreadable file gives empty text, which start treats as not starting.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

std::unique_ptr<Autostart> Autostart::maak() {
    return std::make_unique<XdgAutostart>("brimvel.desktop", QCoreApplication::applicationFilePath());
}

XdgAutostart::XdgAutostart(QString naam, QString programma)
    : naam_(std::move(naam)), programma_(std::move(programma)) {}

QString XdgAutostart::pad() const {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart/" + naam_;
}

QString XdgAutostart::geldend() const {
    // The user's entry decides even when it hides itself.
    if (QFileInfo::exists(pad())) return pad();
    const QString eigen = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (const QString& map : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        if (map == eigen) continue;
        const QString p = map + "/autostart/" + naam_;
        if (QFileInfo::exists(p)) return p;
    }
    return {};
}

bool XdgAutostart::aan() const {
    const QString p = geldend();
    return !p.isEmpty() && start(lees(p));
}

bool XdgAutostart::zet(bool aan, QString* fout) {
    auto mislukt = [fout](const QString& waarom) {
        if (fout) *fout = waarom;
        return false;
    };
    const QString doel = pad();
    // True when the deciding entry is a system-wide one, which cannot be deleted here.
    const bool systeem = [&] {
        const QString p = geldend();
        return !p.isEmpty() && p != doel;
    }();

    // A missing file already means off, so it counts as success.
    if (!aan && !systeem) {
        QFile f(doel);
        if (f.exists() && !f.remove()) return mislukt(f.errorString());
        return true;
    }
    // A system-wide entry stays in place; the user's own entry that hides it wins.
    const QString inhoud = tekst(programma_) + (aan ? "" : "Hidden=true\n");
    if (!QDir().mkpath(QFileInfo(doel).path()))
        return mislukt(QStringLiteral("Cannot create the folder %1").arg(QFileInfo(doel).path()));
    // Written beside the entry and renamed over it: a session never reads half an entry.
    QSaveFile f(doel);
    if (!f.open(QIODevice::WriteOnly)) return mislukt(f.errorString());
    f.write(inhoud.toUtf8());
    if (!f.commit()) return mislukt(f.errorString());
    return true;
}

QString XdgAutostart::tekst(const QString& programma) {
    // TryExec gets the plain path escaped only as a string, while Exec gets the quoted command.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Brimvel\n"
                          "Icon=brimvel\n"
                          "Exec=%1\n"
                          "TryExec=%2\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(execRegel({programma}), tekstWaarde(programma));
}

bool XdgAutostart::start(const QString& tekst) {
    const QHash<QString, QString> s = sleutels(tekst);
    if (s.isEmpty()) return false;
    // A missing key yields an empty string, which matches neither value.
    if (s.value("Hidden").compare("true", Qt::CaseInsensitive) == 0) return false;
    if (s.value("X-GNOME-Autostart-enabled").compare("false", Qt::CaseInsensitive) == 0) return false;
    return true;
}

QString XdgAutostart::execRegel(const QStringList& opdracht) {
    // Any of these forces the argument into double quotes.
    static const QString gereserveerd = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QStringList delen;
    for (const QString& arg : opdracht) {
        QString deel;
        // An empty argument is quoted so it still arrives as an argument.
        bool aanhalen = arg.isEmpty();
        for (QChar c : arg) {
            if (gereserveerd.contains(c)) aanhalen = true;
            // Inside quotes these four take a backslash.
            if (c == '"' || c == '`' || c == '$' || c == '\\') deel += '\\';
            // A percent sign would start a field code.
            deel += c == '%' ? QStringLiteral("%%") : QString(c);
        }
        // A backslash in a path ends up as four in the file: one added inside the quotes, then
        // both doubled by the string escaping.
        delen << (aanhalen ? '"' + deel + '"' : deel);
    }
    // The line is itself a string value, escaped once more.
    return tekstWaarde(delen.join(' '));
}
