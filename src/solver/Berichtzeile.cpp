#include "solver/Berichtzeile.h"

#include <iterator>

namespace vantrel {

QString Leerzeichen(int anzahl)
{
    return anzahl > 0 ? QString(anzahl, QLatin1Char(' ')) : QString();
}

void AnfuegenLeerzeichen(QString& ziel, int anzahl)
{
    static constexpr char16_t leer[] = u"                                ";
    constexpr int vorrat = static_cast<int>(std::size(leer)) - 1;
    while (anzahl > 0) {
        const int n = anzahl < vorrat ? anzahl : vorrat;
        ziel.append(QStringView(leer, n));
        anzahl -= n;
    }
}

void SchreibeZeile(QString& ziel, int einrueckung, QStringView text, QStringView pfeil)
{
    AnfuegenLeerzeichen(ziel, einrueckung);
    ziel.append(text);
    ziel.append(pfeil);
    ziel.append(Zeilenende);
}

QString PfeilHorizontal(double wert, double toleranz)
{
    if (wert > toleranz)
        return QStringLiteral("→");
    if (wert < -toleranz)
        return QStringLiteral("←");
    return QString();
}

QString PfeilVertikal(double wert, double toleranz)
{
    if (wert > toleranz)
        return QStringLiteral("↑");
    if (wert < -toleranz)
        return QStringLiteral("↓");
    return QString();
}

void AnfuegenTeil(QString& ziel, Zahlwert zahl)
{
    ziel.append(FormatiereMitDezimalstellen(zahl.wert, zahl.stellen));
}

QString Zahl(const Modell& m, double wert)
{
    return FormatiereMitDezimalstellen(wert, m.Dezimalstellen);
}

} // namespace vantrel
