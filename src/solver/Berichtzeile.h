// Small helpers for writing lines of the solution report: indentation, text,
// an optional arrow and the line end.
#pragma once

#include "model/Modell.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <initializer_list>

namespace vantrel {

// The line end of every report line.
inline constexpr QChar Zeilenende{u'\n'};
// The line that closes a step of the report.
inline const QString Schrittabschluss = QStringLiteral("└───────────────────────────────");

// `anzahl` blanks.
QString Leerzeichen(int anzahl);

// Appends `einrueckung` blanks, the text, the arrow (may be empty) and the
// line end to `ziel`.
void SchreibeZeile(QString& ziel, int einrueckung, QStringView text, QStringView pfeil = {});

// Arrow of a horizontal value: "→" above `toleranz`, "←" below -`toleranz`,
// empty otherwise. A tolerance of 0 gives the plain sign test.
QString PfeilHorizontal(double wert, double toleranz);
// Arrow of a vertical value (up positive): "↑", "↓" or empty, likewise.
QString PfeilVertikal(double wert, double toleranz);

// The number text of the report with the model's decimals.
QString Zahl(const Modell& m, double wert);

// A number of the report, written with `stellen` decimals when it is
// appended (see FormatiereMitDezimalstellen).
struct Zahlwert {
    double wert;
    std::int64_t stellen;
};

// The number with the model's decimals, as a piece for Anfuegen and Zeile.
inline Zahlwert ZahlTeil(const Modell& m, double wert)
{
    return {wert, m.Dezimalstellen};
}

// Appends `anzahl` blanks.
void AnfuegenLeerzeichen(QString& ziel, int anzahl);

// The text of a number while a line is put together.
class Zahlstueck {
public:
    explicit Zahlstueck(Zahlwert zahl);
    QStringView ansicht() const { return laenge_ >= 0 ? QStringView(text_, laenge_) : QStringView(lang_); }

private:
    char16_t text_[48];
    int laenge_ = -1;
    QString lang_; // the rare numbers the short form leaves to FormatiereMitDezimalstellen
};

// A display name as a piece of a line, the same text as HoleStabName or
// HoleKnotenName: the labels made from numbers are written in place, a name
// the user gave (and roman numerals) come from the model.
class Namensstueck {
public:
    QStringView ansicht() const { return laenge_ >= 0 ? QStringView(text_, laenge_) : QStringView(lang_); }

private:
    friend Namensstueck StabNameTeil(const Modell& m, const Stab& stab, Id id);
    friend Namensstueck KnotenNameTeil(const Modell& m, const Knoten* knoten, Id id);
    char16_t text_[24];
    int laenge_ = -1;
    QString lang_;
};

Namensstueck StabNameTeil(const Modell& m, const Stab& stab, Id id);
Namensstueck KnotenNameTeil(const Modell& m, const Knoten* knoten, Id id);

namespace berichtzeile_detail {

inline QStringView Stueck(QStringView text)
{
    return text;
}
inline QStringView Stueck(const QChar& zeichen)
{
    return QStringView(&zeichen, 1);
}
inline Zahlstueck Stueck(Zahlwert zahl)
{
    return Zahlstueck(zahl);
}

inline QStringView Sicht(QStringView text)
{
    return text;
}
inline QStringView Sicht(const Zahlstueck& zahl)
{
    return zahl.ansicht();
}
inline const Namensstueck& Stueck(const Namensstueck& name)
{
    return name;
}
inline QStringView Sicht(const Namensstueck& name)
{
    return name.ansicht();
}

// Appends `einrueckung` blanks, the pieces and, if asked, the line end, in
// one step. No piece may point into `ziel`.
void SchreibeStuecke(QString& ziel, int einrueckung, bool zeilenende, std::initializer_list<QStringView> stuecke);

template <typename... Stuecke>
void SchreibeAus(QString& ziel, int einrueckung, bool zeilenende, const Stuecke&... stuecke)
{
    SchreibeStuecke(ziel, einrueckung, zeilenende, {Sicht(stuecke)...});
}

} // namespace berichtzeile_detail

// Appending one piece: a text, one character or a number.
inline void AnfuegenTeil(QString& ziel, QStringView text)
{
    ziel.append(text);
}
inline void AnfuegenTeil(QString& ziel, QChar zeichen)
{
    ziel.append(zeichen);
}
void AnfuegenTeil(QString& ziel, Zahlwert zahl);

// Appends the pieces (texts, characters, numbers) one after the other,
// without building the text first. No piece may point into `ziel`.
template <typename... Teile>
void Anfuegen(QString& ziel, const Teile&... teile)
{
    berichtzeile_detail::SchreibeAus(ziel, 0, false, berichtzeile_detail::Stueck(teile)...);
}

// Appends `einrueckung` blanks, the pieces and the line end: the same line as
// SchreibeZeile with the text made of the pieces. No piece may point into
// `ziel`.
template <typename... Teile>
void Zeile(QString& ziel, int einrueckung, const Teile&... teile)
{
    berichtzeile_detail::SchreibeAus(ziel, einrueckung, true, berichtzeile_detail::Stueck(teile)...);
}

} // namespace vantrel
