#include "solver/Berichtzeile.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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

namespace {

// True when |v| lies exactly halfway between two numbers of d decimals
// (2 * |v| * 10^d an odd integer); see FormatiereMitDezimalstellen.
bool IstGenauHalb(double betrag, int d)
{
    if (betrag == 0.0)
        return false;
    int exponent = 0;
    const double bruch = std::frexp(betrag, &exponent);
    const auto mantisse = static_cast<std::uint64_t>(std::ldexp(bruch, 64));
    return (exponent - 64) + std::countr_zero(mantisse) + d + 1 == 0;
}

// The digits of |v| rounded to d decimals ("ganz.bruch", "ganz" for d = 0),
// as std::to_chars gives them, found by scaling: p = |v| * 10^d is rounded to
// the nearest integer. Below 2^40 the scaled value is off the exact one by
// at most 2^-13, so wherever p is farther than 2^-12 from a halfway point it
// rounds as the exact value does. Returns the end of the digits, or nullptr
// where this does not hold (then std::to_chars decides).
char* SkalierteZiffern(char* ziel, double betrag, int d)
{
    static constexpr double zehnHoch[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (d < 0 || d > 15)
        return nullptr;
    const double p = betrag * zehnHoch[d];
    if (!(p < 0x1p40))
        return nullptr;
    const double unten = std::floor(p);
    const double rest = p - unten;
    if (std::fabs(rest - 0.5) <= 0x1p-12)
        return nullptr;
    std::uint64_t r = static_cast<std::uint64_t>(unten) + (rest > 0.5 ? 1 : 0);

    char rueckwaerts[24];
    int k = 0;
    do {
        rueckwaerts[k++] = static_cast<char>('0' + r % 10);
        r /= 10;
    } while (r != 0);
    while (k < d + 1)
        rueckwaerts[k++] = '0';
    char* z = ziel;
    for (int i = k - 1; i >= d; --i)
        *z++ = rueckwaerts[i];
    if (d > 0) {
        *z++ = '.';
        for (int i = d - 1; i >= 0; --i)
            *z++ = rueckwaerts[i];
    }
    return z;
}

// The text of FormatiereMitDezimalstellen written into `text` (room for 48
// characters), for the common cases: returns the length, or -1 where the
// number has to take FormatiereMitDezimalstellen itself (not finite, very
// large, or exactly halfway at the last decimal).
int Zahltext(char16_t* text, double wert, std::int64_t dezimalstellen)
{
    if (!std::isfinite(wert))
        return -1;
    const int d = dezimalstellen < 0 ? 0 : static_cast<int>(std::min<std::int64_t>(dezimalstellen, 17));
    const double betrag = std::fabs(wert);
    if (betrag >= 1e15 || IstGenauHalb(betrag, d))
        return -1;
    char ziffern[40];
    const char* ende = SkalierteZiffern(ziffern, betrag, d);
    if (!ende) {
        const auto [e, fehler] = std::to_chars(ziffern, ziffern + sizeof ziffern, betrag, std::chars_format::fixed, d);
        if (fehler != std::errc())
            return -1;
        ende = e;
    }
    const char* punkt = std::find(static_cast<const char*>(ziffern), ende, '.');
    const char* bruchEnde = ende;
    if (punkt != ende)
        while (bruchEnde > punkt + 1 && bruchEnde[-1] == '0')
            --bruchEnde;

    int n = 0;
    if (wert < 0)
        text[n++] = u'-';
    const int ganz = static_cast<int>(punkt - ziffern);
    for (int i = 0; i < ganz; ++i) {
        if (i > 0 && (ganz - i) % 3 == 0)
            text[n++] = u'\'';
        text[n++] = static_cast<char16_t>(ziffern[i]);
    }
    text[n++] = u'.';
    if (punkt == ende || bruchEnde == punkt + 1) {
        text[n++] = u'0';
    } else {
        for (const char* c = punkt + 1; c < bruchEnde; ++c)
            text[n++] = static_cast<char16_t>(*c);
    }
    return n;
}

} // namespace

void AnfuegenTeil(QString& ziel, Zahlwert zahl)
{
    ziel.append(Zahlstueck(zahl).ansicht());
}

Zahlstueck::Zahlstueck(Zahlwert zahl)
    : laenge_(Zahltext(text_, zahl.wert, zahl.stellen))
{
    if (laenge_ < 0)
        lang_ = FormatiereMitDezimalstellen(zahl.wert, zahl.stellen);
}

namespace {

// The decimal digits of n written from `ziel` on with `ziffer0` for 0 and
// `minus` for the sign, as QString::number(n) spells it; returns the length.
int Dezimal(char16_t* ziel, std::int64_t n, char16_t ziffer0, char16_t minus)
{
    std::uint64_t betrag = n < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    char16_t rueckwaerts[20];
    int k = 0;
    do {
        rueckwaerts[k++] = static_cast<char16_t>(ziffer0 + betrag % 10);
        betrag /= 10;
    } while (betrag != 0);
    int laenge = 0;
    if (n < 0)
        ziel[laenge++] = minus;
    while (k > 0)
        ziel[laenge++] = rueckwaerts[--k];
    return laenge;
}

} // namespace

Namensstueck StabNameTeil(const Modell& m, const Stab& stab, Id id)
{
    Namensstueck s;
    if (stab.name) {
        s.lang_ = m.HoleStabName(stab, id);
        return s;
    }
    // "S" and the number in subscript digits.
    s.text_[0] = u'S';
    s.laenge_ = 1 + Dezimal(s.text_ + 1, id + 1, u'₀', u'₋');
    return s;
}

Namensstueck KnotenNameTeil(const Modell& m, const Knoten* knoten, Id id)
{
    Namensstueck s;
    if ((knoten && knoten->name) || m.isRömisch) {
        s.lang_ = m.HoleKnotenName(knoten, id);
        return s;
    }
    s.laenge_ = Dezimal(s.text_, id + 1, u'0', u'-');
    return s;
}

namespace berichtzeile_detail {

void SchreibeStuecke(QString& ziel, int einrueckung, bool zeilenende, std::initializer_list<QStringView> stuecke)
{
    const qsizetype leer = einrueckung > 0 ? einrueckung : 0;
    qsizetype laenge = leer + (zeilenende ? 1 : 0);
    for (QStringView s : stuecke)
        laenge += s.size();
    if (laenge == 0)
        return;
    const qsizetype alt = ziel.size();
    ziel.resize(alt + laenge);
    char16_t* p = reinterpret_cast<char16_t*>(ziel.data()) + alt;
    std::fill_n(p, leer, u' ');
    p += leer;
    for (QStringView s : stuecke) {
        if (s.isEmpty())
            continue; // an empty text may have no data at all
        std::memcpy(p, s.utf16(), static_cast<std::size_t>(s.size()) * sizeof(char16_t));
        p += s.size();
    }
    if (zeilenende)
        *p = u'\n';
}

} // namespace berichtzeile_detail

QString Zahl(const Modell& m, double wert)
{
    return FormatiereMitDezimalstellen(wert, m.Dezimalstellen);
}

} // namespace vantrel
