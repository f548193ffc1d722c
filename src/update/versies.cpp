/*
 * Compares dotted version texts numerically. Each text is split on dots into 64-bit integers, and
 * the lists are compared position by position, the shorter one padded with zeros.
 */
#include "update/versies.h"

#include <QList>
#include <cstdint>
#include <limits>

namespace {

// Ordinary decimal parsing: an optional sign followed by ASCII digits, the
// whole piece, within 64 bits. Anything else counts as 0.
qint64 getal(QStringView stuk) {
    bool negatief = false;
    qsizetype i = 0;
    if (!stuk.isEmpty() && (stuk[0] == u'+' || stuk[0] == u'-')) {
        negatief = stuk[0] == u'-';
        i = 1;
    }
    if (i == stuk.size()) return 0;
    // The negative limit is one larger, since the lowest qint64 has no positive counterpart.
    // "-9223372036854775808" therefore parses to that minimum.
    const std::uint64_t grens = negatief ? std::uint64_t(std::numeric_limits<qint64>::max()) + 1
                                         : std::uint64_t(std::numeric_limits<qint64>::max());
    std::uint64_t waarde = 0;
    for (; i < stuk.size(); ++i) {
        const char16_t c = stuk[i].unicode();
        if (c < u'0' || c > u'9') return 0;
        const unsigned cijfer = c - u'0';
        // Checks before multiplying so the value never exceeds the limit. With the positive limit
        // 9223372036854775807, waarde 922337203685477580 and digit 8 give (limit-8)/10 =
        // 922337203685477579, so the piece counts as 0.
        if (waarde > (grens - cijfer) / 10) return 0;
        waarde = waarde * 10 + cijfer;
    }
    if (!negatief) return qint64(waarde);
    return waarde == grens ? std::numeric_limits<qint64>::min() : -qint64(waarde);
}

QList<qint64> getallen(QStringView tekst) {
    QList<qint64> uit;
    for (const QStringView stuk : tekst.split(u'.', Qt::SkipEmptyParts))
        uit.append(getal(stuk));
    return uit;
}

} // namespace

namespace Versies {

bool nieuwer(QStringView a, QStringView b) {
    const QList<qint64> x = getallen(a);
    const QList<qint64> y = getallen(b);
    for (qsizetype i = 0; i < qMax(x.size(), y.size()); ++i) {
        const qint64 p = i < x.size() ? x[i] : 0;
        const qint64 q = i < y.size() ? y[i] : 0;
        if (p != q) return p > q;
    }
    return false;
}

} // namespace Versies
