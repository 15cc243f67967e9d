#include "report/Textwerkzeuge.h"

#include <QRegularExpression>
#include <QStringList>

namespace vantrel {

QString HilfetextSteuerung()
{
    static const QStringList zeilen = {
        QStringLiteral("[TITEL_1]Steuerung:[/TITEL_1]"),
        QStringLiteral("[TITEL_2]Mausaktionen:[/TITEL_2]"),
        QStringLiteral("  ▪ [TITEL_3]Linksklick:[/TITEL_3] Knoten auswählen oder Verbindung erstellen"),
        QStringLiteral("  ▪ [TITEL_3]Rechtsklick:[/TITEL_3] Kontextmenü anzeigen"),
        QStringLiteral("  ▪ [TITEL_3]Mausrad:[/TITEL_3] Vergrössern (nach oben) oder Verkleinern (nach unten)"),
        QStringLiteral("[TITEL_2]Maus + Tastenkombinationen:[/TITEL_2]"),
        QStringLiteral("  ▪ [TITEL_3]Linksklick + Ziehen:[/TITEL_3] Knoten verschieben"),
        QStringLiteral("    - Mit [TITEL_3]Umschalttaste (Shift):[/TITEL_3] Nur entlang der Z-Achse"),
        QStringLiteral("    - Mit [TITEL_3]Strg-Taste (Ctrl):[/TITEL_3] Nur entlang der X-Achse"),
        QStringLiteral("[TITEL_2]Tastenkombinationen:[/TITEL_2]"),
        QStringLiteral("  ▪ [TITEL_3]Leertaste:[/TITEL_3] Zoom zurücksetzen und Modell zentrieren"),
        QStringLiteral("  ▪ [TITEL_3]Strg + Mausrad:[/TITEL_3] Schnellere Zoomanpassung"),
    };
    return zeilen.join(QLatin1Char('\n'));
}

QString EntferneTextTags(const QString& text)
{
    static const QStringList tags = {
        QStringLiteral("[TITEL_1]"),         QStringLiteral("[/TITEL_1]"),
        QStringLiteral("[TITEL_2]"),         QStringLiteral("[/TITEL_2]"),
        QStringLiteral("[TITEL_3]"),         QStringLiteral("[/TITEL_3]"),
        QStringLiteral("[UNDERLINE_START]"), QStringLiteral("[/UNDERLINE_END]"),
        QStringLiteral("[ITALIC_START]"),    QStringLiteral("[/ITALIC_END]"),
        QStringLiteral("[/COLOR_END]"),
    };
    static const QRegularExpression farbTag(QStringLiteral("\\[COLOR_START:\\d+,\\s*\\d+,\\s*\\d+\\]"));

    QString ergebnis = text;
    for (const QString& tag : tags)
        ergebnis.replace(tag, QString());
    ergebnis.replace(farbTag, QString());
    ergebnis.replace(QChar(0x00B6), QStringLiteral("\n"));
    return ergebnis;
}

QString ErsetzeColorTags(const QString& text)
{
    static const QString praefix = QStringLiteral("[COLOR_START:");
    QString ergebnis = text;
    qsizetype suche = 0; // no colour tag stands before this place
    for (;;) {
        const qsizetype anfang = ergebnis.indexOf(praefix, suche);
        if (anfang < 0)
            break;
        const qsizetype klammer = ergebnis.indexOf(QLatin1Char(']'), anfang + praefix.size());
        if (klammer < 0)
            break;
        const QString farbtext = ergebnis.mid(anfang + praefix.size(), klammer - anfang - praefix.size());
        const QString oeffnung = QStringLiteral("<span style=\"color:rgb(");
        ergebnis.replace(anfang, klammer - anfang + 1, oeffnung + farbtext + QStringLiteral(")\">"));
        // A colour text may itself hold the prefix; it is found again there.
        suche = anfang + oeffnung.size();
    }
    ergebnis.replace(QStringLiteral("[/COLOR_END]"), QStringLiteral("</span>"));
    return ergebnis;
}

} // namespace vantrel
