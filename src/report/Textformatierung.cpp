/*
 * Turns report markup into plain text plus a list of style ranges over that text. Each call builds
 * its own six-entry tag table. At every "[" the parser tries the entries in table order and keeps
 * one stack of open start positions per tag; a closing tag pops its stack and emits a StilBereich.
 * A colour tag's text up to the next "]" goes to ParseColor, which reads each number with
 * LeseZahl. An optional cancel flag is polled at least every PruefIntervall characters and ends
 * the pass with BerichtAbgebrochen; a finished pass logs its duration to lcBericht.
 */
#include "report/Textformatierung.h"

#include <QElapsedTimer>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace vantrel {

// QtInfoMsg: the timing line is off unless a logging rule switches it on.
Q_LOGGING_CATEGORY(lcBericht, "vantrel.bericht", QtInfoMsg)

namespace {

// Shared by the colour entry's start tag and by the parser, which skips exactly this many
// characters to reach the colour text, so the two always agree.
const QString FarbPraefix = QStringLiteral("[COLOR_START:");

// How often the loops look at the cancel flag (every so many characters).
constexpr qsizetype PruefIntervall = 4096;

// A null flag means the pass cannot be cancelled; a relaxed load suffices because only the flag's
// own value is read and no other data depends on it.
inline void PruefeAbbruch(const std::atomic<bool>* abbruch)
{
    if (abbruch && abbruch->load(std::memory_order_relaxed))
        throw BerichtAbgebrochen();
}

// Whole number towards zero, held to the range of a 64-bit integer.
std::int64_t AufGanzzahl(double wert)
{
    // NaN has no integer value and reads as 0. The two bounds below lie just under 2^63 (about
    // 9.223e18), so the cast after them only sees values an int64 can hold. Example: 1e19 gives
    // the largest int64, and -3.7 gives -3.
    if (std::isnan(wert))
        return 0;
    if (wert >= 9.2e18)
        return std::numeric_limits<std::int64_t>::max();
    if (wert <= -9.2e18)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::trunc(wert));
}

// Value of one hexadecimal digit in either letter case, or -1 for any other character, which
// LeseZahl takes as the end of the hex digits.
int HexWert(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Whether `text` begins with the ASCII `tag`, letter case ignored as in
// QString's case-insensitive comparison (case folding).
bool BeginntMit(QStringView text, const QString& tag)
{
    const qsizetype n = tag.size();
    if (text.size() < n)
        return false;
    const QChar* t = tag.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t a = text[i].unicode();
        const char16_t b = t[i].unicode();
        // Equal code units match at once; only differing ones go through the case test.
        if (a == b)
            continue;
        // The tags are ASCII, so lowering A–Z is all the folding the tag side needs.
        const char16_t bk = (b >= u'A' && b <= u'Z') ? char16_t(b + 32) : b;
        // ASCII text characters are lowered the same way. Any other character is compared by its
        // Unicode case folding, so a non-ASCII letter whose folded form is the tag's ASCII letter
        // still matches.
        if (a < 128) {
            const char16_t ak = (a >= u'A' && a <= u'Z') ? char16_t(a + 32) : a;
            if (ak != bk)
                return false;
        } else if (QChar(a).toCaseFolded().unicode() != bk) {
            return false;
        }
    }
    return true;
}

// Only ASCII 0–9 count, so the digits later copied into a std::string for std::from_chars are
// single bytes.
bool IstZiffer(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

} // namespace

// The entry order is the order VerarbeiteTextformatierung tries tags in, and the first match wins.
// Only the colour entry sets color, which is how the parser tells it apart.
std::shared_ptr<const Tagtabelle> ErzeugeTagtabelle()
{
    auto t = std::make_shared<Tagtabelle>();
    // Builds a bold heading entry for one level and pixel size, e.g. level 2 gives "[TITEL_2]" …
    // "[/TITEL_2]" at 14.
    auto titel = [](int stufe, int groesse) {
        TagDefinition d;
        d.startTag = QStringLiteral("[TITEL_%1]").arg(stufe);
        d.endTag = QStringLiteral("[/TITEL_%1]").arg(stufe);
        d.bold = true;
        d.size = groesse;
        return d;
    };
    (*t)[0] = titel(1, 16);
    (*t)[1] = titel(2, 14);
    (*t)[2] = titel(3, 12);
    (*t)[3].startTag = QStringLiteral("[UNDERLINE_START]");
    (*t)[3].endTag = QStringLiteral("[/UNDERLINE_END]");
    (*t)[3].underline = true;
    (*t)[4].startTag = QStringLiteral("[ITALIC_START]");
    (*t)[4].endTag = QStringLiteral("[/ITALIC_END]");
    (*t)[4].italic = true;
    (*t)[5].startTag = FarbPraefix;
    (*t)[5].endTag = QStringLiteral("[/COLOR_END]");
    (*t)[5].color = true;
    // Returned shared and const so that style ranges can share ownership of the table without
    // being able to change it.
    return t;
}

GeparsterText VerarbeiteTextformatierung(const QString& markup, const std::atomic<bool>* abbruch)
{
    QElapsedTimer uhr;
    uhr.start();

    // A fresh table per parse, so ranges from different parses never share one.
    const std::shared_ptr<const Tagtabelle> tabelle = ErzeugeTagtabelle();
    // Aliasing shared_ptrs: each points at one entry but owns the whole table, so any StilBereich
    // that holds one keeps the table alive after this call returns.
    std::array<std::shared_ptr<const TagDefinition>, 6> definition;
    for (int r = 0; r < 6; ++r)
        definition[r] = std::shared_ptr<const TagDefinition>(tabelle, &(*tabelle)[r]);

    // Every closing tag closes the youngest open range of its own tag, so one
    // stack per tag holds the open list.
    struct Offen {
        qint64 start;
        Farbe color;
    };
    // Index r matches table entry r. A range still open when the text ends produces no
    // StilBereich, since the stacks are dropped on return.
    std::array<std::vector<Offen>, 6> offen;

    GeparsterText ergebnis;
    QString& plain = ergebnis.plainText;
    // Tags are only ever removed, so the plain text is never longer than the markup and one
    // reservation covers it.
    plain.reserve(markup.size());
    // A rough guess: each range needs an opening and a closing "[", so at most half the brackets
    // can yield ranges.
    ergebnis.styles.reserve(static_cast<std::size_t>(markup.count(QLatin1Char('[')) / 2));

    const QChar* d = markup.constData();
    const qsizetype n = markup.size();
    qsizetype pos = 0;
    Farbe aktuelleFarbe; // black
    // Index of the first "]" at or behind the last place searched, -1 for none.
    qsizetype klammer = -2; // not searched yet
    // Position at which the cancel flag is next polled; starting at 0 makes the first poll happen
    // before any work.
    qsizetype naechstePruefung = 0;

    while (pos < n) {
        if (pos >= naechstePruefung) {
            PruefeAbbruch(abbruch);
            naechstePruefung = pos + PruefIntervall;
        }
        if (d[pos] != QLatin1Char('[')) {
            // Copy the run of plain characters up to the next "[" at once.
            const qsizetype grenze = std::min(n - pos, PruefIntervall);
            const qsizetype klammerAuf = QStringView(d + pos, grenze).indexOf(QLatin1Char('['));
            const qsizetype ende = klammerAuf < 0 ? pos + grenze : pos + klammerAuf;
            plain.append(d + pos, ende - pos);
            pos = ende;
            continue;
        }

        const QStringView rest(d + pos, n - pos);
        bool getroffen = false;
        // For each entry the start tag is tried before its end tag, and the first match over all
        // six ends the search.
        for (int r = 0; r < 6; ++r) {
            const TagDefinition& def = (*tabelle)[r];
            if (BeginntMit(rest, def.startTag)) {
                // Opening tag.
                if (def.color.has_value()) {
                    // The "]" position is cached: a new search runs only when none has been made
                    // yet or the cached "]" lies before this tag. A result of -1 means no "]"
                    // follows an earlier position, so none can follow this one and the search is
                    // not repeated. Many unclosed colour tags therefore do not rescan the rest of
                    // the text.
                    if (klammer == -2 || (klammer >= 0 && klammer < pos))
                        klammer = markup.indexOf(QLatin1Char(']'), pos);
                    // The prefix holds no "]", so a found bracket lies beyond it and the colour
                    // text in between may be empty. Example: "[COLOR_START:255,0,0]x" hands
                    // "255,0,0" to ParseColor and resumes at "x".
                    if (klammer > pos) {
                        const qsizetype textStart = pos + FarbPraefix.size();
                        aktuelleFarbe = ParseColor(
                            QString(d + textStart, klammer - textStart));
                        pos = klammer + 1;
                    } else {
                        // With no "]" later, only the prefix is skipped. The range opens with the
                        // colour of the previous colour tag, or black if there was none.
                        pos += def.startTag.size();
                    }
                    // The colour is stored with the opening, so nested colour ranges each close
                    // with their own colour even after aktuelleFarbe has moved on.
                    offen[r].push_back({plain.size(), aktuelleFarbe});
                } else {
                    pos += def.startTag.size();
                    offen[r].push_back({plain.size(), Farbe{}});
                }
                getroffen = true;
                break;
            }
            if (BeginntMit(rest, def.endTag)) {
                // Closing tag: closes the youngest open range of this tag, if any.
                if (!offen[r].empty()) {
                    // Start and length are counted in the plain text built so far. Example:
                    // "a[ITALIC_START]bc[/ITALIC_END]" gives plain "abc" and a range with start 1
                    // and length 2; a closing tag right after its opening gives length 0.
                    const Offen o = offen[r].back();
                    offen[r].pop_back();
                    StilBereich s;
                    s.start = o.start;
                    s.length = plain.size() - o.start;
                    s.properties = definition[r];
                    s.color = def.color.has_value() ? o.color : Farbe{};
                    ergebnis.styles.push_back(std::move(s));
                }
                // A closing tag is removed from the text even when no opening of its tag is open;
                // it then produces no range.
                pos += def.endTag.size();
                getroffen = true;
                break;
            }
        }
        // A "[" that starts no tag stays in the plain text as an ordinary character.
        if (!getroffen) {
            plain.append(d[pos]);
            ++pos;
        }
    }

    // Nanoseconds divided by 1e6 give milliseconds, printed with two decimals; a cancelled pass
    // has already thrown before this line.
    const double ms = static_cast<double>(uhr.nsecsElapsed()) / 1.0e6;
    qCDebug(lcBericht).noquote() << QStringLiteral("Textformatierung vorbereitet in ")
                                        + QString::number(ms, 'f', 2) + QStringLiteral(" ms");
    return ergebnis;
}

// Reads only a leading number and ignores whatever follows it; ParseColor trims blanks before
// calling it.
double LeseZahl(QStringView text)
{
    const qsizetype n = text.size();
    // "&H" or "&h" starts hex digits, read up to the first non-hex character. Example: "&HFF"
    // gives 255, "&H1G" gives 1, and "&H" alone gives 0.
    if (n >= 2 && text[0] == QLatin1Char('&') && (text[1] == QLatin1Char('H') || text[1] == QLatin1Char('h'))) {
        double wert = 0.0;
        for (qsizetype i = 2; i < n; ++i) {
            const int h = HexWert(text[i]);
            if (h < 0)
                break;
            wert = wert * 16.0 + h;
        }
        return wert;
    }

    // Decimal: [sign] digits [. digits] [e [sign] digits]
    qsizetype i = 0;
    // Scans the longest decimal prefix: i ends just past it, and ziffern counts the digits on both
    // sides of the point.
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    qsizetype ziffern = 0;
    while (i < n && IstZiffer(text[i])) {
        ++i;
        ++ziffern;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        qsizetype j = i + 1;
        qsizetype bruch = 0;
        while (j < n && IstZiffer(text[j])) {
            ++j;
            ++bruch;
        }
        // The point belongs to the number only next to at least one digit, so "5." and ".5" are
        // read but a lone "." is not.
        if (bruch > 0 || ziffern > 0) {
            i = j;
            ziffern += bruch;
        }
    }
    // Text with no digit at all, such as "", "-" or "abc", reads as 0.
    if (ziffern == 0)
        return 0.0;
    // An exponent counts only with at least one digit after it, so "2e" and "2e+" both read as 2.
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
            ++j;
        if (j < n && IstZiffer(text[j])) {
            while (j < n && IstZiffer(text[j]))
                ++j;
            i = j;
        }
    }
    // Only the scanned prefix is copied, and it is all ASCII, so narrowing each code unit to char
    // loses nothing.
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(i));
    for (qsizetype k = 0; k < i; ++k)
        ascii.push_back(static_cast<char>(text[k].unicode()));
    const char* anfang = ascii.data();
    // std::from_chars does not accept a leading "+", so it is skipped here.
    if (!ascii.empty() && ascii.front() == '+')
        ++anfang;
    double wert = 0.0;
    const auto [ende, fehler] = std::from_chars(anfang, ascii.data() + ascii.size(), wert);
    (void)ende;
    // Example: "1e400" gives +infinity and "-1e400" gives -infinity, while "1e-400" gives 0
    // because a "-" follows the "e".
    if (fehler == std::errc::result_out_of_range) {
        // Too large or too small for a double: its sign and size still tell.
        const bool negativ = ascii.front() == '-';
        const auto e = ascii.find_first_of("eE");
        const bool winzig = e != std::string::npos && ascii.find('-', e) != std::string::npos;
        if (winzig)
            return 0.0;
        return negativ ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    // Any other error from std::from_chars reads as 0.
    if (fehler != std::errc())
        return 0.0;
    return wert;
}

// The comma form is tried first, but only with exactly three parts; any other count falls through
// to the "#" form and then to black. Both forms give alpha 255.
Farbe ParseColor(const QString& farbtext)
{
    // Any exception raised while parsing ends in black instead of leaving the call.
    try {
        if (farbtext.contains(QLatin1Char(','))) {
            const QStringList teile = farbtext.split(QLatin1Char(','), Qt::KeepEmptyParts);
            if (teile.size() == 3) {
                int kanal[3];
                for (int k = 0; k < 3; ++k) {
                    // Each part is trimmed, read, cut towards zero and held to 0..255. Example:
                    // "300, -5, 12.9" gives (255, 0, 12).
                    std::int64_t v = AufGanzzahl(LeseZahl(QStringView(teile[k]).trimmed()));
                    if (v < 0)
                        v = 0;
                    if (v > 255)
                        v = 255;
                    kanal[k] = static_cast<int>(v);
                }
                return Farbe{kanal[0], kanal[1], kanal[2], 255};
            }
        }
        if (farbtext.startsWith(QLatin1Char('#'))) {
            const QStringView hex = QStringView(farbtext).mid(1);
            // Anything but exactly six characters after "#" gives black, e.g. "#fff".
            if (hex.size() != 6)
                return Farbe{};
            int kanal[3];
            for (int k = 0; k < 3; ++k) {
                // Each channel reads its two characters as "&H" digits, so a non-hex character
                // cuts the channel short: "#1G0000" gives red 1 and "#G00000" gives red 0.
                const QString paar = QStringLiteral("&H") + hex.mid(2 * k, 2).toString();
                kanal[k] = static_cast<int>(AufGanzzahl(LeseZahl(paar)));
            }
            return Farbe{kanal[0], kanal[1], kanal[2], 255};
        }
    } catch (...) {
    }
    return Farbe{};
}

} // namespace vantrel
