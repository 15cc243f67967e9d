#include "forceplan/Kraefteplan.h"

#include "model/Protokollkategorien.h"

#include <cmath>
#include <string_view>
#include <unordered_set>

namespace vantrel {

const Protokoll& StandardProtokoll()
{
    static const Protokoll protokoll = [](const QString& zeile) { qCDebug(lcKraefteplan).noquote() << zeile; };
    return protokoll;
}

namespace {

void Schreibe(const Protokoll& log, const QString& zeile)
{
    if (log)
        log(zeile);
}

// "0.0": one rounded decimal, "." as the mark, no grouping.
QString EineStelle(double wert)
{
    return QString::number(wert, 'f', 1);
}

} // namespace

// ---------------------------------------------------------------------------
// Interior-angle sum

double BerechneInnenwinkelSumme(const std::vector<Pfeil>& pfeile, const Protokoll& log)
{
    if (pfeile.size() < 3) {
        Schreibe(log, QStringLiteral("→ Zu wenig Punkte für Polygon."));
        return 0.0;
    }
    const std::size_t n = pfeile.size();
    Schreibe(log, QStringLiteral("→ Berechne Innenwinkel aus %1 Punkten").arg(n));
    const double grad = 180.0 / Modell::PI;
    int ecken = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Pfeil& vor = pfeile[i == 0 ? n - 1 : i - 1];
        const Pfeil& nach = pfeile[i + 1 == n ? 0 : i + 1];
        const Pfeil& p = pfeile[i];
        const double a1 = std::atan2(vor.startZ - p.startZ, vor.startX - p.startX) * grad;
        const double a2 = std::atan2(nach.startZ - p.startZ, nach.startX - p.startX) * grad;
        double d = std::abs(a2 - a1);
        if (d > 180.0)
            d = 360.0 - d;
        const bool zählt = d > 0.1 && d < 179.9;
        if (zählt)
            ++ecken;
        Schreibe(log, QStringLiteral("→ Ecke %1: %2° → %3")
                          .arg(i)
                          .arg(EineStelle(d), zählt ? QStringLiteral("gezählt") : QStringLiteral("ignoriert")));
    }
    const double summe = static_cast<double>(ecken - 2) * 180.0;
    Schreibe(log, QStringLiteral("→ InnenwinkelSumme (aus %1 Ecken): %2°").arg(ecken).arg(EineStelle(summe)));
    return summe;
}

// ---------------------------------------------------------------------------
// Cyclic order key
//
// Texts are ordered by their case-folded UTF-16 code units: two texts compare
// equal exactly when they differ in letter case only, and letters order
// alphabetically whatever their case. The rotations are compared as pieces of
// the folded names joined twice over, so no rotation text is built but the
// one returned.

namespace {

const QString Trenner = QStringLiteral("->");

// Index of the smallest rotation of the folded names; ties keep the earliest.
std::size_t KleinsteRotation(const std::vector<QString>& gefaltet)
{
    const std::size_t n = gefaltet.size();
    std::u16string doppelt;
    std::vector<std::size_t> anfang(n);
    std::size_t länge = 0;
    for (std::size_t i = 0; i < n; ++i)
        länge += static_cast<std::size_t>(gefaltet[i].size());
    länge += 2 * (n - 1);
    doppelt.reserve(2 * länge + 2);
    for (int runde = 0; runde < 2; ++runde) {
        for (std::size_t i = 0; i < n; ++i) {
            if (runde == 1 || i > 0)
                doppelt.append(u"->");
            if (runde == 0)
                anfang[i] = doppelt.size();
            doppelt.append(reinterpret_cast<const char16_t*>(gefaltet[i].utf16()),
                           static_cast<std::size_t>(gefaltet[i].size()));
        }
    }
    // doppelt = r0 "->" r0; rotation k starts at anfang[k] and is `länge` long.
    const std::u16string_view ansicht(doppelt);
    std::size_t beste = 0;
    for (std::size_t k = 1; k < n; ++k) {
        if (ansicht.substr(anfang[k], länge) < ansicht.substr(anfang[beste], länge))
            beste = k;
    }
    return beste;
}

QString VerbindeRotation(const QStringList& namen, std::size_t k)
{
    const auto n = static_cast<std::size_t>(namen.size());
    QString text;
    for (std::size_t j = 0; j < n; ++j) {
        if (j > 0)
            text += Trenner;
        text += namen[static_cast<qsizetype>((k + j) % n)];
    }
    return text;
}

} // namespace

QString ErzeugeZyklischenHash(const QStringList& namen)
{
    if (namen.size() < 2)
        return namen.join(Trenner);
    std::vector<QString> gefaltet;
    gefaltet.reserve(static_cast<std::size_t>(namen.size()));
    for (const QString& name : namen)
        gefaltet.push_back(name.toCaseFolded());
    return VerbindeRotation(namen, KleinsteRotation(gefaltet));
}

// ---------------------------------------------------------------------------
// Random arrow orders

void ErzeugeZufälligePermutationen(const std::vector<EingabePfeil>& pfeile,
                                   std::vector<std::vector<int>>& reihenfolgen,
                                   std::int64_t anzahl,
                                   std::mt19937_64& zufall,
                                   const std::function<bool()>& abbruch)
{
    const int n = static_cast<int>(pfeile.size());
    std::vector<QString> gefaltet;
    gefaltet.reserve(pfeile.size());
    for (const EingabePfeil& p : pfeile)
        gefaltet.push_back(p.name.toCaseFolded());

    // Names that differ pairwise (letter case ignored) and hold no "->" let a
    // rotation class be told by its sequence started at arrow 0: the key
    // text is then only built for the orders kept. Otherwise the key text
    // itself (folded) decides, as the names may join alike.
    bool schlicht = true;
    {
        std::unordered_set<std::u16string> gesehen;
        for (const QString& g : gefaltet) {
            if (g.contains(Trenner)
                || !gesehen.insert(std::u16string(reinterpret_cast<const char16_t*>(g.utf16()),
                                                  static_cast<std::size_t>(g.size())))
                        .second)
                schlicht = false;
        }
    }

    std::unordered_set<std::u16string> gesehen;
    std::vector<int> basis(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        basis[static_cast<std::size_t>(i)] = i;
    std::vector<QString> gefalteteReihe(static_cast<std::size_t>(n));
    std::u16string schlüssel;
    for (std::int64_t zug = 0; zug < anzahl; ++zug) {
        if (abbruch && abbruch())
            return;
        std::vector<int> reihe = basis;
        std::shuffle(reihe.begin(), reihe.end(), zufall);
        schlüssel.clear();
        if (n >= 2 && schlicht) {
            // The sequence rotated to start at arrow 0, one code unit per arrow.
            std::size_t null = 0;
            while (reihe[null] != 0)
                ++null;
            for (int j = 0; j < n; ++j)
                schlüssel.push_back(static_cast<char16_t>(reihe[(null + static_cast<std::size_t>(j)) % reihe.size()]));
        } else if (n >= 2) {
            for (int j = 0; j < n; ++j)
                gefalteteReihe[static_cast<std::size_t>(j)] = gefaltet[static_cast<std::size_t>(reihe[static_cast<std::size_t>(j)])];
            const std::size_t k = KleinsteRotation(gefalteteReihe);
            for (int j = 0; j < n; ++j) {
                if (j > 0)
                    schlüssel.append(u"->");
                const QString& g = gefalteteReihe[(k + static_cast<std::size_t>(j)) % gefalteteReihe.size()];
                schlüssel.append(reinterpret_cast<const char16_t*>(g.utf16()), static_cast<std::size_t>(g.size()));
            }
        } else if (n == 1) {
            schlüssel.assign(reinterpret_cast<const char16_t*>(gefaltet[0].utf16()),
                             static_cast<std::size_t>(gefaltet[0].size()));
        }
        if (!gesehen.insert(schlüssel).second)
            continue;
        reihenfolgen.push_back(std::move(reihe));
    }
}

// ---------------------------------------------------------------------------
// Maximum angle-sum filter

std::vector<Loesung> FiltereLösungenMitMaxInnenwinkel(const std::vector<Loesung>& lösungen, const Protokoll& log)
{
    if (lösungen.empty()) {
        Schreibe(log, QStringLiteral("→ Keine Lösungen vorhanden."));
        return lösungen;
    }
    // The largest sum found, also when every sum is zero or negative.
    double maximum = lösungen.front().innenwinkelSumme.value_or(0.0);
    for (const Loesung& l : lösungen) {
        const double summe = l.innenwinkelSumme.value_or(0.0);
        if (summe > maximum)
            maximum = summe;
    }
    Schreibe(log, QStringLiteral("→ Max. Innenwinkel-Summe: ") + EineStelle(maximum));
    std::vector<Loesung> ergebnis;
    for (const Loesung& l : lösungen) {
        if (std::abs(l.innenwinkelSumme.value_or(0.0) - maximum) < 1.0)
            ergebnis.push_back(l);
    }
    Schreibe(log, QStringLiteral("→ Gefiltert: %1 von %2 Lösungen.").arg(ergebnis.size()).arg(lösungen.size()));
    return ergebnis;
}

// ---------------------------------------------------------------------------
// Solution ordering

void SortiereLösungenNachInnenwinkel(std::vector<Loesung>& lösungen)
{
    std::vector<Loesung> arbeit;
    arbeit.reserve(lösungen.size());
    for (Loesung& l : lösungen) {
        if (l.innenwinkelSumme)
            arbeit.push_back(std::move(l));
    }
    const std::size_t n = arbeit.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        double maximum = *arbeit[i].innenwinkelSumme;
        std::size_t stelle = i;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (*arbeit[j].innenwinkelSumme > maximum) {
                maximum = *arbeit[j].innenwinkelSumme;
                stelle = j;
            }
        }
        if (stelle != i)
            std::swap(arbeit[i], arbeit[stelle]);
    }
    lösungen = std::move(arbeit);
}

// ---------------------------------------------------------------------------
// Crossing test

bool LinienSchneidenSich(QPointF p1, QPointF p2, QPointF p3, QPointF p4)
{
    const double rx = p2.x() - p1.x();
    const double ry = p2.y() - p1.y();
    const double sx = p4.x() - p3.x();
    const double sy = p4.y() - p3.y();
    const double d = rx * sy - ry * sx;
    if (std::abs(d) < 0.0001)
        return false;
    const double wx = p1.x() - p3.x();
    const double wy = p1.y() - p3.y();
    const double u = (rx * wy - ry * wx) / d;
    const double t = (sx * wy - sy * wx) / d;
    return t > 0.0 && t < 1.0 && u > 0.0 && u < 1.0;
}

namespace {

// Does any of the n arrows cross one that is not its neighbour (the first and
// the last count as neighbours)? `strecke(i, a, b)` gives arrow i's ends.
template <class Strecke>
bool KetteHatKreuzung(std::size_t n, const Strecke& strecke)
{
    if (n < 4)
        return false;
    QPointF a1, a2, b1, b2;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        strecke(i, a1, a2);
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            strecke(j, b1, b2);
            if (LinienSchneidenSich(a1, a2, b1, b2))
                return true;
        }
    }
    return false;
}

} // namespace

bool PolygonHatKreuzung(const std::vector<Pfeil>& pfeile)
{
    return KetteHatKreuzung(pfeile.size(), [&](std::size_t i, QPointF& a, QPointF& b) {
        a = QPointF(pfeile[i].startX, pfeile[i].startZ);
        b = QPointF(pfeile[i].endX, pfeile[i].endZ);
    });
}

bool LinienzugHatKreuzung(const std::vector<QPointF>& ecken)
{
    if (ecken.empty())
        return false;
    return KetteHatKreuzung(ecken.size() - 1, [&](std::size_t i, QPointF& a, QPointF& b) {
        a = ecken[i];
        b = ecken[i + 1];
    });
}

} // namespace vantrel
