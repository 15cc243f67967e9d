#include "report/Berichtsseite.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <stdexcept>
#include <vector>

namespace vantrel {

namespace {

constexpr qsizetype PruefIntervall = 4096;
constexpr char16_t Zeilenmarke = u'\u00B6'; // ¶

inline void PruefeAbbruch(const std::atomic<bool>* abbruch)
{
    if (abbruch && abbruch->load(std::memory_order_relaxed))
        throw BerichtAbgebrochen();
}

inline bool IstSonderzeichen(char16_t c)
{
    return c == u'&' || c == u'<' || c == u'>' || c == Zeilenmarke;
}

// Appends text[von, bis) escaped for HTML, "¶" as a line break.
void SchreibeText(QString& aus, const QChar* text, qsizetype von, qsizetype bis,
                  const std::atomic<bool>* abbruch)
{
    qsizetype lauf = von; // start of the pending run of plain characters
    qsizetype naechstePruefung = von + PruefIntervall;
    for (qsizetype i = von; i < bis; ++i) {
        if (i >= naechstePruefung) {
            PruefeAbbruch(abbruch);
            naechstePruefung = i + PruefIntervall;
        }
        const char16_t c = text[i].unicode();
        if (!IstSonderzeichen(c))
            continue;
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
    SchreibeText(aus, text.constData(), 0, text.size(), nullptr);
    return aus;
}

} // namespace

const QString& BerichtKopf()
{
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
    if (def.color.has_value())
        stil += QLatin1StringView("color:rgb(") + QString::number(bereich.color.r) + QLatin1Char(',')
            + QString::number(bereich.color.g) + QLatin1Char(',') + QString::number(bereich.color.b)
            + QLatin1StringView(");");
    return stil;
}

QString FormatStilZuHTML(const GeparsterText& markup, const std::atomic<bool>* abbruch)
{
    const QString& text = markup.plainText;
    const qsizetype n = text.size();

    // The ranges that lie in the text. Their opening tags are few different
    // texts, each made once.
    struct Bereich {
        qsizetype start;
        qsizetype ende;
        std::size_t index;  // place in the list
        std::size_t oeffnung; // index into `oeffnungsTexte`
    };
    std::vector<Bereich> bereiche;
    bereiche.reserve(markup.styles.size());
    std::vector<QString> oeffnungsTexte;
    std::map<std::tuple<const TagDefinition*, int, int, int>, std::size_t> oeffnungsIndex;
    qsizetype tagZeichen = 0;
    std::size_t k = 0;
    for (const StilBereich& s : markup.styles) {
        if (!s.properties)
            throw std::invalid_argument("Stilbereich ohne Tag-Definition");
        const bool farbig = s.properties->color.has_value();
        const auto schluessel = std::make_tuple(s.properties.get(), farbig ? s.color.r : 0,
                                                farbig ? s.color.g : 0, farbig ? s.color.b : 0);
        auto it = oeffnungsIndex.find(schluessel);
        if (it == oeffnungsIndex.end()) {
            oeffnungsTexte.push_back(QLatin1StringView("<span style=\"") + StilText(s) + QLatin1StringView("\">"));
            it = oeffnungsIndex.emplace(schluessel, oeffnungsTexte.size() - 1).first;
        }
        if (s.start >= 0 && s.start <= n && s.length >= 0) {
            const qsizetype ende = std::min<qint64>(s.start + s.length, n);
            bereiche.push_back({static_cast<qsizetype>(s.start), ende, k, it->second});
            tagZeichen += oeffnungsTexte[it->second].size() + 7;
        }
        ++k;
        if ((k & 0xFFF) == 0)
            PruefeAbbruch(abbruch);
    }

    // Openings: by start; of ranges sharing a start the one ending later opens
    // first (it encloses the other), equal ranges in list order. Ranges of
    // length 0 become empty spans behind the openings at their place.
    std::vector<std::size_t> oeffnungen, leere, enden;
    for (std::size_t i = 0; i < bereiche.size(); ++i) {
        if (bereiche[i].ende > bereiche[i].start) {
            oeffnungen.push_back(i);
            enden.push_back(i);
        } else {
            leere.push_back(i);
        }
    }
    std::sort(oeffnungen.begin(), oeffnungen.end(), [&](std::size_t a, std::size_t b) {
        const Bereich& x = bereiche[a];
        const Bereich& y = bereiche[b];
        if (x.start != y.start)
            return x.start < y.start;
        if (x.ende != y.ende)
            return x.ende > y.ende;
        return x.index < y.index;
    });
    std::stable_sort(leere.begin(), leere.end(),
                     [&](std::size_t a, std::size_t b) { return bereiche[a].start < bereiche[b].start; });
    std::stable_sort(enden.begin(), enden.end(),
                     [&](std::size_t a, std::size_t b) { return bereiche[a].ende < bereiche[b].ende; });

    // Room for the whole page: text, escapes, spans and a margin for spans
    // opened again around overlaps.
    qsizetype escapes = 0;
    for (const char* zeichen : {"&", "<", ">"})
        escapes += 4 * text.count(QLatin1Char(*zeichen));
    escapes += 3 * text.count(QChar(Zeilenmarke));
    QString aus;
    aus.reserve(BerichtKopf().size() + n + escapes + tagZeichen + tagZeichen / 16 + BerichtFuss().size());
    aus.append(BerichtKopf());

    // Spans open at the current position, innermost last.
    std::vector<std::size_t> stapel;
    std::vector<std::size_t> stapelPlatz(bereiche.size(), 0);
    std::vector<char> schliesst(bereiche.size(), 0);
    std::vector<std::size_t> wiederOeffnen;

    std::size_t oi = 0, li = 0, ei = 0;
    const QChar* zeichen = text.constData();
    qsizetype pos = 0;
    for (;;) {
        // Close every range ending here. A span opened inside one of them that
        // goes on is closed with it and opened again right after.
        if (ei < enden.size() && bereiche[enden[ei]].ende == pos) {
            std::size_t tiefster = stapel.size();
            while (ei < enden.size() && bereiche[enden[ei]].ende == pos) {
                const std::size_t b = enden[ei++];
                schliesst[b] = 1;
                tiefster = std::min(tiefster, stapelPlatz[b]);
            }
            wiederOeffnen.clear();
            for (std::size_t p = tiefster; p < stapel.size(); ++p) {
                aus.append(QLatin1StringView("</span>"));
                if (!schliesst[stapel[p]])
                    wiederOeffnen.push_back(stapel[p]);
            }
            stapel.resize(tiefster);
            for (std::size_t b : wiederOeffnen) {
                stapelPlatz[b] = stapel.size();
                stapel.push_back(b);
                aus.append(oeffnungsTexte[bereiche[b].oeffnung]);
            }
        }
        while (oi < oeffnungen.size() && bereiche[oeffnungen[oi]].start == pos) {
            const std::size_t b = oeffnungen[oi++];
            stapelPlatz[b] = stapel.size();
            stapel.push_back(b);
            aus.append(oeffnungsTexte[bereiche[b].oeffnung]);
        }
        while (li < leere.size() && bereiche[leere[li]].start == pos) {
            aus.append(oeffnungsTexte[bereiche[leere[li++]].oeffnung]);
            aus.append(QLatin1StringView("</span>"));
        }
        if (pos >= n)
            break;

        // Plain text up to the next place where a span opens or closes.
        qsizetype naechste = n;
        if (oi < oeffnungen.size())
            naechste = std::min(naechste, bereiche[oeffnungen[oi]].start);
        if (li < leere.size())
            naechste = std::min(naechste, bereiche[leere[li]].start);
        if (ei < enden.size())
            naechste = std::min(naechste, bereiche[enden[ei]].ende);
        naechste = std::max(naechste, pos + 1);
        SchreibeText(aus, zeichen, pos, naechste, abbruch);
        pos = naechste;
        PruefeAbbruch(abbruch);
    }

    aus.append(BerichtFuss());
    return aus;
}

QString NormalisiereBericht(QString text)
{
    // A normalised text is only scanned, never copied.
    if (text.contains(QLatin1Char('\t')))
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (text.contains(QLatin1Char('\r')))
        text.replace(QLatin1StringView("\r\n"), QString(QChar(Zeilenmarke)));
    return text;
}

QString ErzeugeBerichtsseite(const QString& bericht, const std::atomic<bool>* abbruch)
{
    const GeparsterText markup = VerarbeiteTextformatierung(NormalisiereBericht(bericht), abbruch);
    return FormatStilZuHTML(markup, abbruch);
}

} // namespace vantrel
