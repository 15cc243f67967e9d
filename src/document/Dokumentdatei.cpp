#include "document/Dokumentdatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <exception>
#include <string>

namespace vantrel {

namespace {

const QString kZeilenende = QStringLiteral("\n");

QString knotenKopf() { return QString::fromUtf8(kKnotenKopfzeile); }
QString stabKopf() { return QString::fromUtf8(kStabKopfzeile); }
QString einstellungenKopf() { return QString::fromUtf8(kEinstellungenKopfzeile); }

bool istZeilenumbruch(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// A text field of a node or member line: a "," or a line break would split the
// line, so each becomes a blank.
QString feldText(const QString& text)
{
    QString t = text;
    for (QChar& c : t)
        if (c == QLatin1Char(',') || istZeilenumbruch(c))
            c = QLatin1Char(' ');
    return t;
}

// A force name also may not carry the separators of the forces field.
QString kraftNameText(const QString& text)
{
    QString t = text;
    for (QChar& c : t)
        if (c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('|') || istZeilenumbruch(c))
            c = QLatin1Char(' ');
    return t;
}

QString ganzzahltext(std::int64_t wert)
{
    return QString::number(wert);
}

// A finite number in a field that must hold one; none when the field holds
// no number or one beyond the range of a double.
std::optional<double> endlicheZahl(const QString& feld)
{
    const std::optional<double> wert = LeseZahlfeld(feld);
    if (!wert || !std::isfinite(*wert))
        return std::nullopt;
    return wert;
}

// A whole-number id from a field read by the number rule: truncated toward
// zero; none when the field holds no finite number or the id (and the id
// after it) would not fit a signed 64-bit integer.
std::optional<Id> ganzeId(const QString& feld)
{
    const std::optional<double> wert = endlicheZahl(feld);
    if (!wert)
        return std::nullopt;
    const double t = std::trunc(*wert);
    // 2^63 is exact as a double; every double below it converts without overflow
    // and leaves room for the counter one above it.
    if (t < -9223372036854775808.0 || t >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<Id>(t);
}

bool beginntMit(const QString& text, const QString& anfang)
{
    return text.left(anfang.size()).compare(anfang, Qt::CaseInsensitive) == 0;
}

bool gleich(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// --- reading lines ---------------------------------------------------------

// A coordinate of a node the canvas can place.
std::optional<double> koordinate(const QString& feld)
{
    const std::optional<double> wert = endlicheZahl(feld);
    if (!wert || std::abs(*wert) > Modell::WEITESTE_KOORDINATE)
        return std::nullopt;
    return wert;
}

// Each line or load entry that holds something but cannot be read is passed
// over and counted in `uebersprungen`, and so is a line that a later line
// with the same id replaces; blank lines and entries, header lines and the
// lines that open a section are not counted.
std::vector<Kraft> leseKraefte(const QString& feld, std::int64_t& uebersprungen)
{
    std::vector<Kraft> kraefte;
    if (feld.isEmpty())
        return kraefte;
    const QStringList eintraege = feld.split(QLatin1Char(';'));
    for (const QString& eintrag : eintraege) {
        if (eintrag.trimmed().isEmpty())
            continue;
        const QStringList teile = eintrag.split(QLatin1Char('|'));
        if (teile.size() < 4) {
            ++uebersprungen;
            continue;
        }
        const std::optional<Id> id = ganzeId(teile[0]);
        const std::optional<double> betrag = endlicheZahl(teile[1]);
        const std::optional<double> winkel = endlicheZahl(teile[2]);
        // A load that no number can describe is left out; the others stay.
        if (!id || !betrag || !winkel) {
            ++uebersprungen;
            continue;
        }
        Kraft k;
        k.id = *id;
        k.magnitude = *betrag;
        k.angle = *winkel;
        k.name = teile[3];
        kraefte.push_back(std::move(k));
    }
    return kraefte;
}

void leseKnotenzeile(const QString& zeile, const QString& getrimmt, KnotenTabelle& knoten,
                     std::int64_t& uebersprungen)
{
    if (beginntMit(getrimmt, QStringLiteral("Knoten-ID")))
        return;
    const QStringList felder = zeile.split(QLatin1Char(','));
    if (felder.size() < 4) {
        ++uebersprungen;
        return;
    }
    const std::optional<Id> id = ganzeId(felder[0]);
    const std::optional<double> x = koordinate(felder[1]);
    const std::optional<double> z = koordinate(felder[2]);
    if (!id || !x || !z) {
        ++uebersprungen;
        return;
    }
    Knoten k;
    k.x = *x;
    k.z = *z;
    k.support = felder[3];
    k.name = felder.size() >= 6 ? felder[5] : QString();
    if (felder.size() >= 5)
        k.forces = leseKraefte(felder[4], uebersprungen);
    // The later line replaces the earlier one, which is lost.
    if (knoten.contains(*id))
        ++uebersprungen;
    knoten.insert(*id, std::move(k));
}

void leseStabzeile(const QString& zeile, const QString& getrimmt, const KnotenTabelle& knoten, StabTabelle& staebe,
                   std::int64_t& uebersprungen)
{
    if (beginntMit(getrimmt, QStringLiteral("Stab-ID")))
        return;
    const QStringList felder = zeile.split(QLatin1Char(','));
    if (felder.size() < 5) {
        ++uebersprungen;
        return;
    }
    const std::optional<Id> id = ganzeId(felder[0]);
    const std::optional<Id> k1 = ganzeId(felder[1]);
    const std::optional<Id> k2 = ganzeId(felder[2]);
    // A member whose end nodes the document does not hold cannot be drawn.
    if (!id || !k1 || !k2 || !knoten.contains(*k1) || !knoten.contains(*k2)) {
        ++uebersprungen;
        return;
    }
    Stab s;
    s.node1 = *k1;
    s.node2 = *k2;
    // Length and angle are computed anew from the end nodes after the read.
    s.length = LeseZahl(felder[3]);
    s.angle = LeseZahl(felder[4]);
    s.name = felder.size() >= 6 ? felder[5] : QString();
    // The later line replaces the earlier one, which is lost.
    if (staebe.contains(*id))
        ++uebersprungen;
    staebe.insert(*id, std::move(s));
}

// The only setting is the grid size; any other line of the section (another
// key, a "Raster" line without a usable value) is passed over and counted.
void leseEinstellung(const QString& zeile, std::optional<std::int64_t>& raster, std::int64_t& uebersprungen)
{
    const QStringList felder = zeile.split(QLatin1Char(','));
    if (felder.size() < 2 || !gleich(felder[0].trimmed(), QStringLiteral("Raster"))) {
        ++uebersprungen;
        return;
    }
    // A grid cell of less than 1 cm (or no number at all) would make every
    // length zero or meaningless: such a value leaves the grid size as it is.
    const std::optional<Id> wert = ganzeId(felder[1]);
    if (wert && *wert >= 1)
        raster = *wert;
    else
        ++uebersprungen;
}

void zeigeFehler(Modell& m, const QString& praefix, const QString& grund)
{
    m.ui().ZeigeMeldung(praefix + grund);
}

const QString kImportFehler = QStringLiteral("Fehler beim Importieren der Datei: ");
const QString kExportFehler = QStringLiteral("Fehler beim Exportieren der Datei: ");

} // namespace

QString DateiFilter()
{
    return QString::fromUtf8(kDateiTypName) + QStringLiteral(" (*") + QString::fromUtf8(kDateiEndung)
        + QLatin1Char(')');
}

// ---------------------------------------------------------------------------
// Texts and numbers

bool KraftNameErlaubt(const QString& name)
{
    for (QChar c : name)
        if (c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('|') || istZeilenumbruch(c))
            return false;
    return true;
}

QString Dezimaltext(double wert)
{
    if (!std::isfinite(wert))
        return QStringLiteral("0");
    QString t = QString::number(wert, 'f', 14);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t;
}

namespace {

// One number by the number rule at the start of `text`: blanks, an optional
// sign, digits with an optional "." and fraction, an optional exponent.
struct GelesenerZahlanfang {
    double wert = 0.0;
    qsizetype ende = 0; // where the number stops
    bool zahl = false;  // false: the text does not start with a number
};

GelesenerZahlanfang leseZahlanfang(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negativ = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negativ = text[i] == QLatin1Char('-');
        ++i;
    }
    auto istZiffer = [&](qsizetype p) { return p < n && text[p] >= QLatin1Char('0') && text[p] <= QLatin1Char('9'); };

    std::string zahl;
    // Decimal exponent of the leading digit, to tell an overflow from an underflow.
    long long stellen = 0;
    bool ziffernGesehen = false;
    bool nichtNullGesehen = false;
    while (istZiffer(i)) {
        const char c = static_cast<char>(text[i].unicode());
        zahl.push_back(c);
        ziffernGesehen = true;
        if (c != '0')
            nichtNullGesehen = true;
        if (nichtNullGesehen)
            ++stellen;
        ++i;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        zahl.push_back('.');
        ++i;
        while (istZiffer(i)) {
            const char c = static_cast<char>(text[i].unicode());
            zahl.push_back(c);
            ziffernGesehen = true;
            if (!nichtNullGesehen) {
                if (c != '0')
                    nichtNullGesehen = true;
                else
                    --stellen;
            }
            ++i;
        }
    }
    GelesenerZahlanfang g;
    if (!ziffernGesehen)
        return g;
    g.zahl = true;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        bool expNegativ = false;
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+'))) {
            expNegativ = text[j] == QLatin1Char('-');
            ++j;
        }
        if (istZiffer(j)) {
            long long exponent = 0;
            while (istZiffer(j)) {
                const char c = static_cast<char>(text[j].unicode());
                if (exponent < 100000)
                    exponent = exponent * 10 + (c - '0');
                ++j;
            }
            if (exponent >= 100000)
                exponent = 100000;
            zahl.push_back('e');
            if (expNegativ)
                zahl.push_back('-');
            zahl += std::to_string(exponent);
            stellen += expNegativ ? -exponent : exponent;
            i = j;
        }
    }
    g.ende = i;
    // Zero, whatever its exponent.
    if (!nichtNullGesehen)
        return g;
    double wert = 0.0;
    const auto [ende, fehler] = std::from_chars(zahl.data(), zahl.data() + zahl.size(), wert, std::chars_format::general);
    (void)ende;
    if (fehler == std::errc::result_out_of_range)
        wert = stellen > 0 ? HUGE_VAL : 0.0;
    else if (fehler != std::errc())
        wert = 0.0;
    g.wert = negativ ? -wert : wert;
    return g;
}

} // namespace

double LeseZahl(const QString& text)
{
    return leseZahlanfang(text).wert;
}

std::optional<double> LeseZahlfeld(const QString& text)
{
    const QString t = text.trimmed();
    const GelesenerZahlanfang g = leseZahlanfang(t);
    if (!g.zahl || g.ende != t.size())
        return std::nullopt;
    return g.wert;
}

// ---------------------------------------------------------------------------
// Writer

QString DokumentText(const Modell& m)
{
    QString text;
    text += knotenKopf() + kZeilenende;
    if (m.node) {
        for (const auto& [id, k] : *m.node) {
            QString kraefte;
            for (const Kraft& f : k.forces) {
                if (!kraefte.isEmpty())
                    kraefte += QLatin1Char(';');
                kraefte += ganzzahltext(f.id.value_or(-1)) + QLatin1Char('|') + Dezimaltext(f.magnitude)
                    + QLatin1Char('|') + Dezimaltext(f.angle) + QLatin1Char('|') + kraftNameText(f.name);
            }
            text += ganzzahltext(id) + QLatin1Char(',') + Dezimaltext(k.x) + QLatin1Char(',') + Dezimaltext(k.z)
                + QLatin1Char(',') + feldText(k.support) + QLatin1Char(',') + kraefte + QLatin1Char(',')
                + feldText(k.name.value_or(QString())) + kZeilenende;
        }
    }
    text += kZeilenende + stabKopf() + kZeilenende;
    if (m.beams) {
        for (const auto& [id, s] : *m.beams) {
            text += ganzzahltext(id) + QLatin1Char(',') + ganzzahltext(s.node1) + QLatin1Char(',')
                + ganzzahltext(s.node2) + QLatin1Char(',') + Dezimaltext(s.length) + QLatin1Char(',')
                + Dezimaltext(s.angle) + QLatin1Char(',') + feldText(s.name.value_or(QString())) + kZeilenende;
        }
    }
    text += kZeilenende + einstellungenKopf() + kZeilenende;
    text += QStringLiteral("Raster,") + ganzzahltext(m.Raster) + kZeilenende;
    return text;
}

namespace {

// The file content of a document text: its Base64 line and a line end.
QByteArray Inhalt(const QString& text)
{
    QByteArray inhalt = text.toUtf8().toBase64();
    inhalt += kZeilenende.toUtf8();
    return inhalt;
}

} // namespace

QByteArray DokumentInhalt(const Modell& m)
{
    return Inhalt(DokumentText(m));
}

bool DateiExportieren(Modell& m, const QString& pfad)
{
    QString text;
    try {
        text = DokumentText(m);
        const QByteArray inhalt = Inhalt(text);
        // The old file stays until the new one is complete on disk and takes
        // its place. Only where the folder lets no new file be made beside it
        // while the file itself may be written is the file written over in
        // place, with the whole content ready in memory before it is opened.
        QSaveFile datei(QDir::fromNativeSeparators(pfad));
        datei.setDirectWriteFallback(true);
        if (!datei.open(QIODevice::WriteOnly)) {
            zeigeFehler(m, kExportFehler, datei.errorString());
            return false;
        }
        if (datei.write(inhalt) != inhalt.size()) {
            const QString grund = datei.errorString();
            datei.cancelWriting();
            zeigeFehler(m, kExportFehler, grund);
            return false;
        }
        if (!datei.commit()) {
            zeigeFehler(m, kExportFehler, datei.errorString());
            return false;
        }
    } catch (const std::exception& e) {
        zeigeFehler(m, kExportFehler, QString::fromLocal8Bit(e.what()));
        return false;
    }
    // The file now holds this truss: nothing of it is unsaved.
    m.GesicherterStand = std::move(text);
    m.ui().ZeigeMeldung(QStringLiteral("Export erfolgreich abgeschlossen."));
    return true;
}

// ---------------------------------------------------------------------------
// Reader

std::optional<GelesenesDokument> LeseDokumentText(const QString& rohtext, QString* grund)
{
    QString text = rohtext;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList zeilen = text.split(QLatin1Char('\n'));

    // A document starts with the node header line; anything else is another kind of file.
    bool kopfGefunden = false;
    for (const QString& zeile : zeilen) {
        const QString t = zeile.trimmed();
        if (t.isEmpty())
            continue;
        kopfGefunden = beginntMit(t, QStringLiteral("Knoten-ID"));
        break;
    }
    if (!kopfGefunden) {
        if (grund)
            *grund = QStringLiteral("Die Datei ist keine Vantra-Fachwerkdatei.");
        return std::nullopt;
    }

    enum class Abschnitt { Knoten, Staebe, Einstellungen };
    Abschnitt abschnitt = Abschnitt::Knoten;
    GelesenesDokument dok;
    const QString stabKopfzeile = stabKopf();
    const QString einstellungen = einstellungenKopf();
    for (const QString& zeile : zeilen) {
        const QString getrimmt = zeile.trimmed();
        if (getrimmt.isEmpty())
            continue;
        if (gleich(getrimmt, stabKopfzeile)) {
            abschnitt = Abschnitt::Staebe;
            continue;
        }
        if (gleich(getrimmt, einstellungen)) {
            abschnitt = Abschnitt::Einstellungen;
            continue;
        }
        switch (abschnitt) {
        case Abschnitt::Knoten:
            leseKnotenzeile(zeile, getrimmt, dok.node, dok.uebersprungen);
            break;
        case Abschnitt::Staebe:
            leseStabzeile(zeile, getrimmt, dok.node, dok.beams, dok.uebersprungen);
            break;
        case Abschnitt::Einstellungen:
            leseEinstellung(zeile, dok.raster, dok.uebersprungen);
            break;
        }
    }
    return dok;
}

std::optional<GelesenesDokument> LeseDokumentInhalt(const QByteArray& inhalt, QString* grund)
{
    // A byte-order mark before the line is no part of the data, and neither
    // is any CR or LF: the line end after the line, and the line ends of
    // Base64 that a tool has wrapped into lines of 64 or 76 characters.
    QByteArrayView roh(inhalt);
    if (roh.startsWith("\xEF\xBB\xBF"))
        roh = roh.sliced(3);
    QByteArray base64;
    base64.reserve(roh.size());
    for (char c : roh)
        if (c != '\n' && c != '\r')
            base64.append(c);

    auto dekodiert = QByteArray::fromBase64Encoding(
        base64, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // Strict: only the canonical form (complete groups, "=" padding) is a document.
    if (dekodiert.decodingStatus != QByteArray::Base64DecodingStatus::Ok || dekodiert.decoded.toBase64() != base64) {
        if (grund)
            *grund = QStringLiteral("Der Inhalt ist nicht gültig Base64-kodiert.");
        return std::nullopt;
    }

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(dekodiert.decoded);
    if (utf8.hasError()) {
        if (grund)
            *grund = QStringLiteral("Der Inhalt ist kein gültiger UTF-8-Text.");
        return std::nullopt;
    }
    return LeseDokumentText(text, grund);
}

void UebernimmDokument(Modell& m, GelesenesDokument dokument)
{
    m.node = std::move(dokument.node);
    m.beams = std::move(dokument.beams);
    m.nextNodeID = 0;
    m.nextBeamID = 0;
    m.GlobaleKraftNummer = 0;
    m.selectedNodeID = -1;
    if (dokument.raster)
        m.Raster = *dokument.raster;
    // Undo records name elements of the previous truss by id.
    m.UndoListe.clear();
    m.RedoListe.clear();

    m.ui().RasterMenueAktualisieren();
    m.ZeichneZoomZurücksetzenUndZentrieren();
    m.AktualisierenAlleElemente();
    m.ui().AktualisiereKomponentenListe();
    // The truss on screen is now the document's: nothing of it is unsaved.
    MerkeGesichertenStand(m);
}

void DateiImportieren(Modell& m, const QString& pfad)
{
    const QString datei = QDir::fromNativeSeparators(pfad);
    if (datei.isEmpty() || !QFileInfo::exists(datei)) {
        m.ui().ZeigeMeldung(QStringLiteral("Die angegebene Datei existiert nicht."));
        return;
    }

    std::optional<GelesenesDokument> dokument;
    try {
        QFile f(datei);
        if (!f.open(QIODevice::ReadOnly)) {
            zeigeFehler(m, kImportFehler, f.errorString());
            return;
        }
        const QByteArray inhalt = f.readAll();
        if (f.error() != QFileDevice::NoError) {
            zeigeFehler(m, kImportFehler, f.errorString());
            return;
        }
        f.close();

        QString grund;
        dokument = LeseDokumentInhalt(inhalt, &grund);
        if (!dokument) {
            zeigeFehler(m, kImportFehler, grund);
            return;
        }
    } catch (const std::exception& e) {
        // Nothing of the model has changed yet.
        zeigeFehler(m, kImportFehler, QString::fromLocal8Bit(e.what()));
        return;
    }
    const std::int64_t uebersprungen = dokument->uebersprungen;
    UebernimmDokument(m, std::move(*dokument));
    // Saved now, the file would lose what was passed over: the user hears of it.
    if (uebersprungen > 0)
        m.ui().ZeigeMeldung(UebersprungenText(uebersprungen));
}

QString UebersprungenText(std::int64_t anzahl)
{
    if (anzahl == 1)
        return QStringLiteral("Eine Zeile oder ein Eintrag des Dokuments konnte nicht gelesen werden "
                              "und wurde übersprungen.");
    return QString::number(anzahl)
        + QStringLiteral(" Zeilen oder Einträge des Dokuments konnten nicht gelesen werden und wurden übersprungen.");
}

// ---------------------------------------------------------------------------
// Unsaved changes

void MerkeGesichertenStand(Modell& m)
{
    m.GesicherterStand = DokumentText(m);
}

bool IstGeaendert(const Modell& m)
{
    if (m.GesicherterStand)
        return DokumentText(m) != *m.GesicherterStand;
    // A window that has read or saved nothing started with the empty truss.
    static const QString leer = DokumentText(Modell());
    return DokumentText(m) != leer;
}

Bestaetigung FrageVorDemErsetzenText()
{
    Bestaetigung frage;
    frage.message = QStringLiteral("Möchten Sie die Änderungen am Fachwerk speichern?");
    frage.explanation = QStringLiteral("Das Dokument, das geöffnet wird, ersetzt das aktuelle Fachwerk. "
                                       "Nicht gespeicherte Änderungen gehen verloren.");
    frage.actionCaption = QStringLiteral("Speichern");
    frage.alternativeCaption = QStringLiteral("Verwerfen");
    frage.cancelCaption = QStringLiteral("Abbrechen");
    frage.cancelVisible = true;
    frage.symbol = Bestaetigung::Symbol::Vorsicht;
    return frage;
}

bool FrageVorDemErsetzen(Modell& m, const std::function<QString()>& speicherOrt)
{
    if (!IstGeaendert(m))
        return true;
    switch (m.ui().ZeigeFrage(FrageVorDemErsetzenText())) {
    case Bestaetigung::Antwort::Aktion: {
        const QString pfad = speicherOrt ? speicherOrt() : QString();
        // A save that was cancelled or failed keeps the truss on screen.
        if (pfad.isEmpty())
            return false;
        return DateiExportieren(m, pfad);
    }
    case Bestaetigung::Antwort::Alternative:
        return true;
    case Bestaetigung::Antwort::Abbrechen:
        break;
    }
    return false;
}

void DokumentGeoeffnet(Modell& m, const QString& pfad)
{
    if (pfad.isEmpty() || !QFileInfo::exists(QDir::fromNativeSeparators(pfad)))
        return;
    DateiImportieren(m, pfad);
    m.AktualisierenAlleElemente();
    m.ui().AktualisiereKomponentenListe();
    m.ZeichneZoomZurücksetzenUndZentrieren();
}

} // namespace vantrel
