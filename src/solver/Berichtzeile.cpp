#include "solver/Berichtzeile.h"

namespace vantrel {

QString Leerzeichen(int anzahl)
{
    return anzahl > 0 ? QString(anzahl, QLatin1Char(' ')) : QString();
}

void SchreibeZeile(QString& ziel, int einrueckung, QStringView text, QStringView pfeil)
{
    if (einrueckung > 0)
        ziel.append(QString(einrueckung, QLatin1Char(' ')));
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

QString Zahl(const Modell& m, double wert)
{
    return FormatiereMitDezimalstellen(wert, m.Dezimalstellen);
}

} // namespace vantrel
