/*
 * Fills the model's drawing colour table from "farben.csv" in a given folder. An existing file is
 * read, a missing one is first written with the default lines and then read back, and the built-in
 * defaults are used when no folder is given or the file cannot be read or written. Each line after
 * the header is "Name,R G B T", where the optional fourth value is a transparency that is turned
 * into alpha.
 */
#include "drawing/Farbdatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace vantrel {

QString FarbdateiKopfzeile()
{
    return QStringLiteral("Name,Red Green Blue Alpha");
}

QStringList FarbdateiStandardzeilen()
{
    return {
        QStringLiteral("Hintergrund,245 245 235 0"),
        QStringLiteral("Raster,210 200 180 0"),
        QStringLiteral("ZugStab,107 188 200 0"),
        QStringLiteral("DruckStab,255 106 97 0"),
        QStringLiteral("NeutralStab,160 154 150 0"),
        QStringLiteral("KnotenStandard,200 190 185 0"),
        QStringLiteral("KnotenRand,73 68 65 0"),
        QStringLiteral("KnotenAktiv,255 205 0 128"),
        QStringLiteral("KnotenDrehpunkt,180 100 255 100"),
        QStringLiteral("LagerFüllung,160 154 150 0"),
        QStringLiteral("LagerRand,73 68 65 0"),
        QStringLiteral("RolleFüllung,255 255 255 0"),
        QStringLiteral("RolleRand,73 68 65 0"),
        QStringLiteral("Pfeil,0 0 0 0"),
        QStringLiteral("Hilfslinie,218 210 205 0"),
        QStringLiteral("Winkelbogen,174 214 241 0"),
        QStringLiteral("ZoomBox,132 125 120 0"),
        QStringLiteral("KnotenUngleichgewicht,247 220 111 0"),
        QStringLiteral("KnotenGleichgewicht,214 239 152 0"),
    };
}

namespace {

// Text that is not a number, or is infinite or NaN, gives 0. Other values are truncated toward
// zero and clamped to 0..255: "300.7" gives 255, "12.9" gives 12 and "-4" gives 0.
int KanalWert(const QString& text)
{
    bool ok = false;
    const double wert = text.toDouble(&ok);
    if (!ok || !std::isfinite(wert))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(wert), 0.0, 255.0));
}

// The defaults go through the same line parser as the file, so both follow one rule.
Farbtabelle StandardTabelle()
{
    Farbtabelle t;
    for (const QString& zeile : FarbdateiStandardzeilen())
        if (auto eintrag = LeseFarbzeile(zeile))
            t.setze(eintrag->first, eintrag->second);
    return t;
}

// Returns false only when the file cannot be opened. The first line is always skipped as the
// header, whatever it holds, and lines that do not parse are ignored.
bool LeseDatei(const QString& pfad, Farbtabelle& tabelle)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return false;
    bool erste = true;
    while (!datei.atEnd()) {
        QString zeile = QString::fromUtf8(datei.readLine());
        while (zeile.endsWith(QLatin1Char('\n')) || zeile.endsWith(QLatin1Char('\r')))
            zeile.chop(1);
        if (erste) {
            erste = false;
            continue;
        }
        if (auto eintrag = LeseFarbzeile(zeile))
            tabelle.setze(eintrag->first, eintrag->second);
    }
    return true;
}

} // namespace

std::optional<std::pair<QString, Farbe>> LeseFarbzeile(const QString& zeile)
{
    // Fields after the second are ignored, and a line without a comma is rejected.
    const QStringList teile = zeile.split(QLatin1Char(','));
    if (teile.size() < 2)
        return std::nullopt;
    const QString name = teile.at(0).trimmed();
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    // The values are split on runs of blanks or tabs. Fewer than three values rejects the line.
    const QStringList werte = teile.at(1).trimmed().split(blanks, Qt::SkipEmptyParts);
    if (werte.size() < 3)
        return std::nullopt;
    Farbe f;
    f.r = KanalWert(werte.at(0));
    f.g = KanalWert(werte.at(1));
    f.b = KanalWert(werte.at(2));
    const int transparenz = werte.size() >= 4 ? KanalWert(werte.at(3)) : 0;
    // Alpha is 255 minus the transparency: "KnotenAktiv,255 205 0 128" gives alpha 127, and a line
    // without a fourth value is opaque.
    f.a = 255 - transparenz;
    return std::make_pair(name, f);
}

void LadeZeichenFarbenAus(Modell& m, const QString& ordner)
{
    m.ZeichenFarben = Farbtabelle{};
    // With no folder, the defaults are used and nothing is touched on disk.
    if (ordner.isEmpty()) {
        m.ZeichenFarben = StandardTabelle();
        return;
    }
    const QString pfad = QDir(ordner).filePath(QStringLiteral("farben.csv"));
    if (QFileInfo::exists(pfad)) {
        Farbtabelle tabelle;
        // A file that opens but holds no valid lines leaves an empty table. Defaults are used only
        // when the file cannot be opened.
        if (LeseDatei(pfad, tabelle))
            m.ZeichenFarben = std::move(tabelle);
        else
            m.ZeichenFarben = StandardTabelle();
        return;
    }

    // Missing: write it with the defaults, then read what was written.
    QByteArray inhalt = FarbdateiKopfzeile().toUtf8() + '\n';
    for (const QString& zeile : FarbdateiStandardzeilen())
        inhalt += zeile.toUtf8() + '\n';
    // The write counts only when all bytes are written and the commit succeeds.
    QSaveFile datei(pfad);
    const bool geschrieben = datei.open(QIODevice::WriteOnly) && datei.write(inhalt) == inhalt.size()
                             && datei.commit();
    Farbtabelle tabelle;
    // The table comes from reading the written file back, so it matches what is on disk. Any
    // failure falls back to the defaults.
    if (geschrieben && LeseDatei(pfad, tabelle))
        m.ZeichenFarben = std::move(tabelle);
    else
        m.ZeichenFarben = StandardTabelle();
}

} // namespace vantrel
