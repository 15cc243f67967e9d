/*
 * Prepares report markup for places that do not run the parser: a fixed help text on canvas
 * gestures, a pass that strips tags to plain text, and a pass that turns colour tags into HTML
 * spans. Unlike VerarbeiteTextformatierung, both passes match tag names with exact letter case.
 */
#include "report/Textwerkzeuge.h"

#include <QRegularExpression>
#include <QStringList>

namespace vantrel {

QString HilfetextSteuerung()
{
    // Built once on first use. The lines are joined with "\n", so the text has no line end after
    // its last line.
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
    // Replaced literally with case kept, so "[titel_1]" stays in the text although the parser
    // would read it as a tag.
    static const QStringList tags = {
        QStringLiteral("[TITEL_1]"),         QStringLiteral("[/TITEL_1]"),
        QStringLiteral("[TITEL_2]"),         QStringLiteral("[/TITEL_2]"),
        QStringLiteral("[TITEL_3]"),         QStringLiteral("[/TITEL_3]"),
        QStringLiteral("[UNDERLINE_START]"), QStringLiteral("[/UNDERLINE_END]"),
        QStringLiteral("[ITALIC_START]"),    QStringLiteral("[/ITALIC_END]"),
        QStringLiteral("[/COLOR_END]"),
    };
    // Removes only colour tags with three comma-separated numbers; a "#rrggbb" colour tag stays in
    // the text.
    static const QRegularExpression farbTag(QStringLiteral("\\[COLOR_START:\\d+,\\s*\\d+,\\s*\\d+\\]"));

    QString ergebnis = text;
    for (const QString& tag : tags)
        ergebnis.replace(tag, QString());
    ergebnis.replace(farbTag, QString());
    // "¶" becomes a line end only after all the tags are gone.
    ergebnis.replace(QChar(0x00B6), QStringLiteral("\n"));
    return ergebnis;
}

namespace {

// A colour text of a colour tag that may become a span: three whole numbers
// 0 to 255, separated by commas, blanks allowed after a comma.
bool IstFarbtext(const QString& farbtext)
{
    // \A and \z make the pattern cover the whole text, and each number has at most three digits.
    // The loop below then rejects values such as 256 or 999.
    static const QRegularExpression muster(
        QStringLiteral("\\A([0-9]{1,3}),\\s*([0-9]{1,3}),\\s*([0-9]{1,3})\\z"));
    const QRegularExpressionMatch treffer = muster.match(farbtext);
    if (!treffer.hasMatch())
        return false;
    for (int i = 1; i <= 3; ++i)
        if (treffer.capturedView(i).toInt() > 255)
            return false;
    return true;
}

} // namespace

QString ErsetzeColorTags(const QString& text)
{
    static const QString praefix = QStringLiteral("[COLOR_START:");
    QString ergebnis = text;
    // Every colour tag before this position has already been converted or rejected.
    qsizetype suche = 0; // no colour tag to convert stands before this place
    for (;;) {
        const qsizetype anfang = ergebnis.indexOf(praefix, suche);
        if (anfang < 0)
            break;
        const qsizetype klammer = ergebnis.indexOf(QLatin1Char(']'), anfang + praefix.size());
        if (klammer < 0)
            break;
        const QString farbtext = ergebnis.mid(anfang + praefix.size(), klammer - anfang - praefix.size());
        if (!IstFarbtext(farbtext)) {
            // Anything else than a colour stays text; a tag may start inside it.
            suche = anfang + 1;
            // Moving on by only one character lets a prefix that lies inside the rejected text
            // still be found. Example: in "[COLOR_START:x[COLOR_START:1,2,3]" the first tag is
            // rejected and the second becomes a span.
            continue;
        }
        // The colour text goes into the span as it was written, blanks after the commas included.
        const QString oeffnung = QStringLiteral("<span style=\"color:rgb(") + farbtext + QStringLiteral(")\">");
        ergebnis.replace(anfang, klammer - anfang + 1, oeffnung);
        // The search resumes after the inserted span so that the span's own text is not scanned
        // again.
        suche = anfang + oeffnung.size();
    }
    // All closing tags are replaced in one pass after the loop, whichever openings became spans.
    ergebnis.replace(QStringLiteral("[/COLOR_END]"), QStringLiteral("</span>"));
    return ergebnis;
}

} // namespace vantrel
