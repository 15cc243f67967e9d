// Document files (.vtrl): writer, reader and documents handed over by the desktop.
//
// A document file is one line of Base64 (standard alphabet, "=" padding)
// followed by a line end. Inside is the UTF-8 document text:
//
//   Knoten-ID,X-Koordinate,Z-Koordinate,Lager,Kräfte,Name
//   <id>,<x>,<z>,<support>,<forces>,<name>          one line per node
//   (empty line)
//   Stab-ID,Knoten1-ID,Knoten2-ID,Länge,Winkel,Name
//   <id>,<node1>,<node2>,<length>,<angle>,<name>    one line per member
//   (empty line)
//   Einstellungen
//   Raster,<grid size in cm>
//
// The forces field holds "<id>|<magnitude>|<angle>|<name>" entries joined by ";".
#pragma once

#include "model/Modell.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace vantrel {

// Writes the truss of the model to the file at `pfad`; reports through m.ui().
// The old file is replaced only when the new one has been written completely;
// a writable file in a folder that takes no new file is written over in place.
// True when the file was written; the truss then counts as saved.
bool DateiExportieren(Modell& m, const QString& pfad);
// Reads the document at `pfad` into the model (all or nothing); reports through m.ui().
// Lines and load entries that could not be read are passed over; afterwards one
// message tells how many (`UebersprungenText`).
void DateiImportieren(Modell& m, const QString& pfad);
// A document handed over by the desktop (file argument or file-open event):
// reads it, then rebuilds, refreshes the component list and resets the view.
// A missing file is passed over in silence.
void DokumentGeoeffnet(Modell& m, const QString& pfad);

// The message after a read that passed over `anzahl` (at least 1) lines or
// load entries.
QString UebersprungenText(std::int64_t anzahl);

// --- unsaved changes ----------------------------------------------------------

// True when the truss would give another document than the one last read or
// saved (in a window that has done neither: than the empty truss it started
// with). Every change that a save would keep counts: nodes, members,
// supports, loads, names and the grid size; a calculation, the view, the
// display options and the pivot mark (which no document holds) do not.
bool IstGeaendert(const Modell& m);
// Takes the truss as it is now as the one read or saved.
void MerkeGesichertenStand(Modell& m);
// The question before another document replaces a changed truss:
// "Speichern", "Verwerfen", "Abbrechen".
Bestaetigung FrageVorDemErsetzenText();
// Before another document replaces the truss: true when that may go on.
// An unchanged truss goes on without a question. A changed one asks
// (`FrageVorDemErsetzenText`): "Speichern" asks `speicherOrt` for the file
// (an empty text: the user cancelled) and saves there, and goes on only when
// the save went through; "Verwerfen" goes on; "Abbrechen" does not.
bool FrageVorDemErsetzen(Modell& m, const std::function<QString()>& speicherOrt);

// --- the document file type -------------------------------------------------

inline constexpr const char* kDateiTypName = "Vantra-Fachwerkdatei";
inline constexpr const char* kDateiEndung = ".vtrl";
inline constexpr const char* kMimeTyp = "application/x-vantra";
// The name the save dialog proposes.
inline constexpr const char* kVorgeschlagenerDateiname = "struktur.vtrl";
// Filter text for the open and save dialogs: "Vantra-Fachwerkdatei (*.vtrl)".
QString DateiFilter();

// --- the format, without files --------------------------------------------

// Header lines of the three sections.
inline constexpr const char* kKnotenKopfzeile = "Knoten-ID,X-Koordinate,Z-Koordinate,Lager,Kräfte,Name";
inline constexpr const char* kStabKopfzeile = "Stab-ID,Knoten1-ID,Knoten2-ID,Länge,Winkel,Name";
inline constexpr const char* kEinstellungenKopfzeile = "Einstellungen";

// False when the force name holds a character the document cannot carry
// (",", ";", "|", CR or LF). Where a name is entered, such names are refused.
bool KraftNameErlaubt(const QString& name);

// Decimal text of the document: at most 14 fraction digits, no trailing
// zeros, "." as decimal mark, no grouping, no exponent ("0.5", "-12.5", "40").
QString Dezimaltext(double wert);

// The number rule of the reader: the longest leading number (optional blanks,
// optional sign, digits, ".", digits, optional exponent) read with "." as the
// decimal mark; 0 for a text that does not start with a number. Never fails;
// may give an infinity for a number beyond the range of a double.
double LeseZahl(const QString& text);
// A field that identifies or places something (an id, an end node, a
// coordinate, a load's magnitude or angle, the grid size): its whole text,
// blanks at both ends aside, is one number by the number rule ("12",
// "-3.5", "+2", "1e3", " 7 "). Nothing for any other text: an empty field,
// letters, "1e", "3abc", "1.5.6". May give an infinity, like `LeseZahl`.
std::optional<double> LeseZahlfeld(const QString& text);

// The document text of the model's truss (UTF-8 text before encoding).
QString DokumentText(const Modell& m);
// The whole file content: the Base64 line of the document text and a line end.
QByteArray DokumentInhalt(const Modell& m);

// What a document holds, read into tables of its own.
struct GelesenesDokument {
    KnotenTabelle node;
    StabTabelle beams;
    std::optional<std::int64_t> raster; // the last valid "Raster" line, if any
    // Lines and load entries that held something but could not be read.
    std::int64_t uebersprungen = 0;
};

// Reads a document text. Fails (with a German reason in `grund`) when the text
// is not a document; otherwise every line it cannot use is passed over.
std::optional<GelesenesDokument> LeseDokumentText(const QString& text, QString* grund = nullptr);
// Decodes a file content strictly (Base64, UTF-8; CR and LF anywhere are
// skipped) and reads it.
std::optional<GelesenesDokument> LeseDokumentInhalt(const QByteArray& inhalt, QString* grund = nullptr);

// Puts a document that was read into the model, in place of its truss, and
// brings the grid-size menu, the view, the model and the component list up to date.
void UebernimmDokument(Modell& m, GelesenesDokument dokument);

} // namespace vantrel
