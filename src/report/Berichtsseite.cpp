/*
 * Turns a parsed report, plain text plus style ranges, into the HTML page the report view shows,
 * and supplies the fixed head, foot, progress and error pages. Plane keeps the ranges that lie in
 * the text, gives each distinct definition and colour one shared opening tag, and sorts the ranges
 * into opening, empty and end orders. spannen::Durchlaufe walks that plan and drives
 * SeitenSchreiber, which appends tags and escaped text to one string reserved up front.
 * ErzeugeBerichtsseite runs the whole pass: normalise, parse, build. The cancel flag is polled
 * while escaping text and while planning, and a set flag throws out of the pass.
 */
#include "report/Berichtsseite.h"

#include "report/Spannenlauf.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <stdexcept>
#include <vector>

namespace vantrel {

namespace {

// SchreibeText looks at the cancel flag once per this many characters.
constexpr qsizetype PruefIntervall = 4096;
constexpr char16_t Zeilenmarke = u'\u00B6'; // ¶

using spannen::PruefeAbbruch;

inline bool IstSonderzeichen(char16_t c)
{
    return c == u'&' || c == u'<' || c == u'>' || c == Zeilenmarke;
}

// Appends text[von, bis) escaped for HTML, "¶" as a line break.
void SchreibeText(QString& aus, const QChar* text, qsizetype von, qsizetype bis,
                  const std::atomic<bool>* abbruch)
{
    qsizetype lauf = von; // start of the pending run of plain characters
    // The first look comes only after 4096 characters, so a short run never checks here;
    // Durchlaufe checks after each run instead.
    qsizetype naechstePruefung = von + PruefIntervall;
    for (qsizetype i = von; i < bis; ++i) {
        if (i >= naechstePruefung) {
            PruefeAbbruch(abbruch);
            naechstePruefung = i + PruefIntervall;
        }
        const char16_t c = text[i].unicode();
        if (!IstSonderzeichen(c))
            continue;
        // The plain run before the special character goes out in one append before its
        // replacement.
        if (i > lauf)
            aus.append(text + lauf, i - lauf);
        switch (c) {
        case u'&':
            aus.append(QLatin1StringView("&amp;"));
            break;
        case u'<':
            aus.append(QLatin1StringView("&lt;"));
            break;
        case u'>':
            aus.append(QLatin1StringView("&gt;"));
            break;
        default:
            // Only the line mark reaches this branch, because IstSonderzeichen lets through just
            // four characters.
            aus.append(QLatin1StringView("<br>"));
            break;
        }
        lauf = i + 1;
    }
    if (bis > lauf)
        aus.append(text + lauf, bis - lauf);
}

QString Escape(const QString& text)
{
    QString aus;
    // Without a flag the message is escaped in full and never cancelled.
    SchreibeText(aus, text.constData(), 0, text.size(), nullptr);
    return aus;
}

} // namespace

const QString& BerichtKopf()
{
    // A function-local static is built on first use and shared afterwards. pre-wrap keeps the
    // text's blanks and line ends as written, and ErzeugeBerichtsdokument reads its paragraph and
    // frame formats from pages built on this same head.
    static const QString kopf = QStringLiteral(
        "<html><head><meta charset='utf-8'><style>body { font-family: -apple-system, sans-serif; "
        "font-size: 13px; line-height: 1.4; white-space: pre-wrap; }</style></head><body>");
    return kopf;
}

const QString& BerichtFuss()
{
    static const QString fuss = QStringLiteral("</body></html>");
    return fuss;
}

const QString& FortschrittsSeite()
{
    static const QString seite = QStringLiteral(
        "<html><head><meta charset='utf-8'><style>body { font-family: -apple-system, sans-serif; "
        "text-align:center; padding-top:50px; }.spinner { border: 8px solid #f3f3f3; border-top: 8px "
        "solid #3498db; border-radius: 50%; width: 60px; height: 60px; animation: spin 1s linear "
        "infinite; margin:auto; }@keyframes spin { 0% { transform: rotate(0deg); } 100% { transform: "
        "rotate(360deg); } }</style></head><body><div class='spinner'></div><p>Lösungsweg wird "
        "generiert…</p></body></html>");
    return seite;
}

QString FehlerSeite(const QString& meldung)
{
    return QStringLiteral("<html><head><meta charset='utf-8'><style>body { font-family: -apple-system, "
                          "sans-serif; font-size: 13px; }</style></head><body>"
                          "<p><b>Der Lösungsweg konnte nicht erstellt werden.</b></p><p>Fehler: ")
        + Escape(meldung) + QStringLiteral("</p></body></html>");
}

QString StilText(const StilBereich& bereich)
{
    if (!bereich.properties)
        throw std::invalid_argument("Stilbereich ohne Tag-Definition");
    const TagDefinition& def = *bereich.properties;
    QString stil;
    if (def.bold.value_or(false))
        stil += QLatin1StringView("font-weight:bold;");
    if (def.italic.value_or(false))
        stil += QLatin1StringView("font-style:italic;");
    if (def.underline.value_or(false))
        stil += QLatin1StringView("text-decoration:underline;");
    if (def.size.has_value())
        stil += QLatin1StringView("font-size:") + QString::number(*def.size) + QLatin1StringView("px;");
    // The definition only decides whether a colour is written. The numbers come from the range
    // itself, so one definition can yield several colours.
    if (def.color.has_value())
        stil += QLatin1StringView("color:rgb(") + QString::number(bereich.color.r) + QLatin1Char(',')
            + QString::number(bereich.color.g) + QLatin1Char(',') + QString::number(bereich.color.b)
            + QLatin1StringView(");");
    return stil;
}

namespace spannen {

Plan Plane(const GeparsterText& markup, const std::atomic<bool>* abbruch)
{
    Plan plan;
    const qsizetype n = markup.plainText.size();
    plan.laenge = n;

    // The ranges that lie in the text. Their opening tags are few different
    // texts, each made once.
    auto& bereiche = plan.bereiche;
    bereiche.reserve(markup.styles.size());
    // The key is the definition pointer plus the colour, which is zeroed when the definition sets
    // none. Two ranges of one colourless definition whose colours differ therefore still share one
    // opening text.
    std::map<std::tuple<const TagDefinition*, int, int, int>, std::size_t> oeffnungsIndex;
    std::size_t k = 0;
    for (const StilBereich& s : markup.styles) {
        if (!s.properties)
            throw std::invalid_argument("Stilbereich ohne Tag-Definition");
        const bool farbig = s.properties->color.has_value();
        const auto schluessel = std::make_tuple(s.properties.get(), farbig ? s.color.r : 0,
                                                farbig ? s.color.g : 0, farbig ? s.color.b : 0);
        auto it = oeffnungsIndex.find(schluessel);
        if (it == oeffnungsIndex.end()) {
            plan.oeffnungsTexte.push_back(QLatin1StringView("<span style=\"") + StilText(s)
                                          + QLatin1StringView("\">"));
            it = oeffnungsIndex.emplace(schluessel, plan.oeffnungsTexte.size() - 1).first;
        }
        // Ranges that start outside the text, or that have a negative length, are dropped. Their
        // end is clipped: start 8, length 5 in a text of 10 gives end 10. Because k still counts
        // them, index stays the place in the parse list.
        if (s.start >= 0 && s.start <= n && s.length >= 0) {
            const qsizetype ende = std::min<qint64>(s.start + s.length, n);
            bereiche.push_back({static_cast<qsizetype>(s.start), ende, k, it->second});
            // 7 is the length of "</span>".
            plan.tagZeichen += plan.oeffnungsTexte[it->second].size() + 7;
        }
        ++k;
        // The flag is checked once per 4096 ranges.
        if ((k & 0xFFF) == 0)
            PruefeAbbruch(abbruch);
    }

    // Openings: by start; of ranges sharing a start the one ending later opens
    // first (it encloses the other), equal ranges in list order. Ranges of
    // length 0 become empty spans behind the openings at their place.
    for (std::size_t i = 0; i < bereiche.size(); ++i) {
        // A range clipped to nothing, such as start 10 length 3 in a text of 10, also becomes an
        // empty span.
        if (bereiche[i].ende > bereiche[i].start) {
            plan.oeffnungen.push_back(i);
            plan.enden.push_back(i);
        } else {
            plan.leere.push_back(i);
        }
    }
    // Example: [2,9) sorts before [2,5), so the longer span opens first and encloses the shorter
    // one without being split.
    std::sort(plan.oeffnungen.begin(), plan.oeffnungen.end(), [&](std::size_t a, std::size_t b) {
        const Plan::Bereich& x = bereiche[a];
        const Plan::Bereich& y = bereiche[b];
        if (x.start != y.start)
            return x.start < y.start;
        if (x.ende != y.ende)
            return x.ende > y.ende;
        return x.index < y.index;
    });
    // stable_sort keeps list order among empty ranges at one place, because bereiche is already in
    // parse order.
    std::stable_sort(plan.leere.begin(), plan.leere.end(),
                     [&](std::size_t a, std::size_t b) { return bereiche[a].start < bereiche[b].start; });
    // Ties keep parse order. Durchlaufe closes every range ending at one place in a single step,
    // so the order among them does not change the output.
    std::stable_sort(plan.enden.begin(), plan.enden.end(),
                     [&](std::size_t a, std::size_t b) { return bereiche[a].ende < bereiche[b].ende; });
    return plan;
}

} // namespace spannen

namespace {

// Writes the page while the walk goes over the text.
struct SeitenSchreiber {
    QString& aus;
    const spannen::Plan& plan;
    const QChar* zeichen;
    const std::atomic<bool>* abbruch;

    void Oeffne(std::size_t o) { aus.append(plan.oeffnungsTexte[o]); }
    void Schliesse() { aus.append(QLatin1StringView("</span>")); }
    // An empty span is written as its opening tag followed at once by its close.
    void Leer(std::size_t o)
    {
        aus.append(plan.oeffnungsTexte[o]);
        aus.append(QLatin1StringView("</span>"));
    }
    void Text(qsizetype von, qsizetype bis) { SchreibeText(aus, zeichen, von, bis, abbruch); }
};

} // namespace

QString FormatStilZuHTML(const GeparsterText& markup, const std::atomic<bool>* abbruch)
{
    const QString& text = markup.plainText;
    const qsizetype n = text.size();
    const spannen::Plan plan = spannen::Plane(markup, abbruch);

    // Room for the whole page: text, escapes, spans and a margin for spans
    // opened again around overlaps.
    qsizetype escapes = 0;
    // Each "&", "<" or ">" is counted as four extra characters, enough for the longest escape
    // "&amp;". Each line mark becomes "<br>", three more.
    for (const char* zeichen : {"&", "<", ">"})
        escapes += 4 * text.count(QLatin1Char(*zeichen));
    escapes += 3 * text.count(QChar(Zeilenmarke));
    QString aus;
    // One sixteenth of the tag characters is spare room for spans reopened around overlaps. For
    // example, 16000 tag characters leave 1000 spare.
    aus.reserve(BerichtKopf().size() + n + escapes + plan.tagZeichen + plan.tagZeichen / 16
                + BerichtFuss().size());
    aus.append(BerichtKopf());

    SeitenSchreiber schreiber{aus, plan, text.constData(), abbruch};
    spannen::Durchlaufe(plan, schreiber, abbruch);

    aus.append(BerichtFuss());
    return aus;
}

QString NormalisiereBericht(QString text)
{
    // A normalised text is only scanned, never copied.
    if (text.contains(QLatin1Char('\t')))
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // Only CR LF pairs become a line mark; a lone CR is left in the text.
    if (text.contains(QLatin1Char('\r')))
        text.replace(QLatin1StringView("\r\n"), QString(QChar(Zeilenmarke)));
    return text;
}

QString ErzeugeBerichtsseite(const QString& bericht, const std::atomic<bool>* abbruch)
{
    // Normalising comes before parsing, so the parser's ranges index the text with tabs as blanks
    // and line marks in place of CR LF.
    const GeparsterText markup = VerarbeiteTextformatierung(NormalisiereBericht(bericht), abbruch);
    return FormatStilZuHTML(markup, abbruch);
}

} // namespace vantrel
