// Thousands of damaged documents through the reader: it never crashes or hangs,
// and the model is either replaced by a sound truss or left exactly as it was.
#include "FakeOberflaeche.h"
#include "document/Dokumentdatei.h"
#include "model/Modell.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace vantrel;

namespace {

// Builds a node at (x, z); the defaults leave it with an empty support string and no name.
Knoten knoten(double x, double z, const QString& support = {}, std::optional<QString> name = std::nullopt)
{
    Knoten k;
    k.x = x;
    k.z = z;
    k.support = support;
    k.name = std::move(name);
    return k;
}

// Builds a force: betrag goes to magnitude and winkel to angle, unchanged.
Kraft kraft(Id id, double betrag, double winkel, const QString& name = {})
{
    Kraft f;
    f.id = id;
    f.magnitude = betrag;
    f.angle = winkel;
    f.name = name;
    return f;
}

Stab stab(Id a, Id b, const QString& name = {})
{
    Stab s;
    s.node1 = a;
    s.node2 = b;
    s.name = name;
    return s;
}

// The truss that every damaged document tries to replace.
void fuelleAusgangstruss(Modell& m)
{
    // Both containers are engaged before anything is inserted into them, since the inserts go
    // through the optionals.
    m.node.emplace();
    m.beams.emplace();
    m.node->insert(0, knoten(0, 0, QStringLiteral("festlager_unten"), QStringLiteral("A")));
    m.node->insert(1, knoten(80, -40));
    m.node->insert(2, knoten(160, 0, QStringLiteral("loslager_unten")));
    m.node->at(1).forces.push_back(kraft(0, 10, 270, QStringLiteral("Last")));
    m.beams->insert(0, stab(0, 1));
    m.beams->insert(1, stab(1, 2));
    m.beams->insert(2, stab(0, 2, QStringLiteral("U")));
    m.Raster = 50;
    m.AktualisierenAlleElemente();
    // A selected node and an undo entry differ from what pruefeGesund demands of an installed
    // truss (selection -1, empty undo list), so an accepted import has to reset them and a refused
    // one has to keep them.
    m.selectedNodeID = 1;
    UndoEintrag e;
    e.typ = QStringLiteral("KnotenHinzufügen");
    e.nodeID = 2;
    m.UndoListe.push_back(e);
}

// Node ids are inserted out of order and with a gap (0, 1, 4, 3), beam id 5 comes before 3, and
// force ids jump from 1 to 5, so the written text carries non-contiguous ids and negative and
// fractional numbers.
QByteArray beispieltext()
{
    Modell m;
    m.node.emplace();
    m.beams.emplace();
    m.node->insert(0, knoten(0, 0, QStringLiteral("festlager_unten"), QStringLiteral("Auflager")));
    m.node->insert(1, knoten(-12.5, -80.25));
    m.node->insert(4, knoten(120.75, 40, QStringLiteral("loslager_links")));
    m.node->insert(3, knoten(240, -0.125));
    m.node->at(1).forces.push_back(kraft(0, 10, 90, QStringLiteral("Wind")));
    m.node->at(1).forces.push_back(kraft(1, 2.5, 180));
    m.node->at(3).forces.push_back(kraft(5, 7.25, 0.5, QStringLiteral("Schnee")));
    m.beams->insert(0, stab(0, 1, QStringLiteral("O1")));
    m.beams->insert(1, stab(1, 4));
    m.beams->insert(2, stab(4, 3));
    m.beams->insert(5, stab(0, 4));
    m.beams->insert(3, stab(1, 3));
    m.Raster = 25;
    m.AktualisierenAlleElemente();
    // The seed comes from the writer itself, so before any damage it is a document the reader is
    // expected to accept.
    return DokumentText(m).toUtf8();
}

// Holds the written text plus counters, selection, raster, undo depth, zoom and horizontal offset;
// a refused import must leave every one of these equal.
struct Schnappschuss {
    QString text;
    Id nextNodeID, nextBeamID, kraftNummer, selected;
    std::int64_t raster;
    std::size_t undo;
    double zoom, offsetX;

    static Schnappschuss von(const Modell& m)
    {
        return {DokumentText(m), m.nextNodeID, m.nextBeamID, m.GlobaleKraftNummer, m.selectedNodeID,
                m.Raster,        m.UndoListe.size(), m.ZoomFactor, m.OffsetX};
    }
    // The defaulted comparison is member-wise, so zoom and offsetX must compare exactly equal as
    // doubles.
    bool operator==(const Schnappschuss&) const = default;
};

// Fragments spliced in by the mutator: separators and line endings, numbers at or beyond the
// double and 64-bit limits, header words of the format, and raw non-ASCII bytes.
const char* const kBausteine[] = {
    ",", ";", "|", "\n", "\r", "\r\n", " ", "\t", "-", "+", ".", "e", "E", "0", "9", "||", "|||", ";;", ",,,",
    "1e400", "-1e400", "9223372036854775807", "-9223372036854775808", "9.3e18", "9.2e18", "nan", "inf",
    "Stab-ID,Knoten1-ID,Knoten2-ID,Länge,Winkel,Name", "STAB-ID", "Einstellungen", "Raster,", "Raster,0",
    "Raster,1e999", "Raster,7.5", "Knoten-ID", "\xff", "\xc3", "\xc3\xa4", "\xe2\x80\xa8", "ä", "5,0,0,,,",
    "0,1,2,3,4", "1|2|3|4", "0,0,4,0,0,", "99,99,99,0,0,",
};

// A single mt19937 seeded once drives every choice, so the same seed replays the same damage in
// every run and a failing run number can be reproduced.
class Mutierer {
public:
    explicit Mutierer(std::uint32_t saat) : rng_(saat) {}

    // Draws a uniform index in 0..n-1, for example 0, 1 or 2 for n = 3. The guard matters because
    // for n = 0 the bound n - 1 would wrap to the largest size_t.
    std::size_t zahl(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    // Returns true with probability prozent/100; muenze(75) is true when zahl(100) lands in 0..74.
    bool muenze(int prozent) { return zahl(100) < static_cast<std::size_t>(prozent); }

    void mutiere(QByteArray& d)
    {
        // Each document receives one to six damage steps.
        const std::size_t schritte = 1 + zahl(6);
        for (std::size_t s = 0; s < schritte; ++s) {
            // pos can equal the size, so an insertion may append at the end and truncate(pos) may
            // leave the data unchanged.
            const std::size_t pos = zahl(static_cast<std::size_t>(d.size()) + 1);
            // zahl(8) yields 0..7; cases 1 and 2 share the insertion, so insertion is twice as
            // likely as any other step, and 7 falls to the default.
            switch (zahl(8)) {
            case 0: // one byte changed to anything
                if (!d.isEmpty())
                    d[static_cast<qsizetype>(zahl(d.size()))] = static_cast<char>(zahl(256));
                break;
            case 1: // a piece of the format or a troublesome number inserted
            case 2: {
                const char* b = kBausteine[zahl(std::size(kBausteine))];
                d.insert(static_cast<qsizetype>(pos), b);
                break;
            }
            case 3: // a range deleted
                if (!d.isEmpty())
                    d.remove(static_cast<qsizetype>(zahl(d.size())), static_cast<qsizetype>(1 + zahl(20)));
                break;
            case 4: { // a range repeated
                if (d.isEmpty())
                    break;
                const qsizetype von = static_cast<qsizetype>(zahl(d.size()));
                // mid stops at the end of the data, so the repeated piece can be shorter than
                // requested.
                const QByteArray stueck = d.mid(von, static_cast<qsizetype>(1 + zahl(60)));
                d.insert(static_cast<qsizetype>(pos), stueck);
                break;
            }
            case 5: // cut off
                d.truncate(static_cast<qsizetype>(pos));
                break;
            case 6: { // two lines swapped
                QList<QByteArray> zeilen = d.split('\n');
                if (zeilen.size() > 1) {
                    // The two indices are drawn independently and may be equal, which leaves the
                    // text unchanged.
                    std::swap(zeilen[static_cast<qsizetype>(zahl(zeilen.size()))],
                              zeilen[static_cast<qsizetype>(zahl(zeilen.size()))]);
                    d = zeilen.join('\n');
                }
                break;
            }
            default: // a digit changed
                if (!d.isEmpty())
                    d[static_cast<qsizetype>(zahl(d.size()))] = static_cast<char>('0' + zahl(10));
                break;
            }
        }
    }

private:
    std::mt19937 rng_;
};

// What a truss that the reader installs must satisfy.
void pruefeGesund(const Modell& m, const ::testing::Message& fall)
{
    // A failing ASSERT here returns only from this helper, so the caller has to check
    // HasFatalFailure afterwards.
    ASSERT_TRUE(m.node.has_value()) << fall;
    ASSERT_TRUE(m.beams.has_value()) << fall;
    // Starting at -1 means an empty truss must report 0 for the next node id, the next beam id and
    // the force counter.
    Id maxKnoten = -1, maxStab = -1, maxKraft = -1;
    for (const auto& [id, k] : *m.node) {
        ASSERT_TRUE(std::isfinite(k.x) && std::isfinite(k.z)) << fall;
        ASSERT_FALSE(k.istDrehpunkt.value_or(false)) << fall;
        ASSERT_EQ(k.reactionX, 0.0) << fall;
        maxKnoten = std::max(maxKnoten, id);
        for (const Kraft& f : k.forces) {
            ASSERT_TRUE(f.id.has_value()) << fall;
            ASSERT_TRUE(std::isfinite(f.magnitude) && std::isfinite(f.angle)) << fall;
            maxKraft = std::max(maxKraft, *f.id);
        }
        for (Id s : k.connections)
            ASSERT_TRUE(m.beams->contains(s)) << fall;
    }
    for (const auto& [id, s] : *m.beams) {
        const Knoten* a = m.node->find(s.node1);
        const Knoten* b = m.node->find(s.node2);
        ASSERT_TRUE(a && b) << fall;
        // Each beam must appear in the connection list of its first node.
        ASSERT_NE(std::find(a->connections.begin(), a->connections.end(), id), a->connections.end()) << fall;
        ASSERT_FALSE(s.force.has_value()) << fall;
        maxStab = std::max(maxStab, id);
    }
    // Each counter must be exactly one past the largest id in use; for nodes 0, 1, 4 and 3 that
    // gives 5.
    ASSERT_EQ(m.nextNodeID, maxKnoten + 1) << fall;
    ASSERT_EQ(m.nextBeamID, maxStab + 1) << fall;
    ASSERT_EQ(m.GlobaleKraftNummer, maxKraft + 1) << fall;
    ASSERT_GE(m.Raster, 1) << fall;
    ASSERT_EQ(m.selectedNodeID, -1) << fall;
    ASSERT_TRUE(m.UndoListe.empty() && m.RedoListe.empty()) << fall;
    ASSERT_EQ(m.ZoomFactor, 1.0) << fall;
    ASSERT_TRUE(std::isfinite(m.OffsetX) && std::isfinite(m.OffsetY)) << fall;

    // What was read is written and read again unchanged.
    const QString text = DokumentText(m);
    // Writing and then rereading must succeed with nothing skipped and reproduce the same text.
    auto wieder = LeseDokumentText(text);
    ASSERT_TRUE(wieder.has_value()) << fall;
    // The writer writes nothing the reader has to pass over.
    ASSERT_EQ(wieder->uebersprungen, 0) << fall;
    Modell m2;
    UebernimmDokument(m2, std::move(*wieder));
    ASSERT_EQ(DokumentText(m2), text) << fall;
}

} // namespace

TEST(DokumentFuzz, DamagedDocumentsReplaceTheTrussSoundlyOrLeaveItUnchanged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One path serves every run; each run overwrites the file before importing it.
    const QString pfad = dir.filePath(QStringLiteral("f.vtrl"));

    Modell leer;
    // The seeds are the writer's output for a varied truss, the writer's output for an empty
    // model, and a hand-written text with irregular fields.
    const QByteArray saaten[] = {
        beispieltext(),
        DokumentText(leer).toUtf8(),
        QByteArray("Knoten-ID\n0,0,0,,,\n1,40,0,,1|1|0|;2|3|4|x,\nStab-ID,Knoten1-ID,Knoten2-ID,Länge,Winkel,Name\n"
                   "0,0,1,0,0,\n7,1,0,,,\nEinstellungen\nRaster,10\n"),
    };

    Mutierer zufall(20261217u);
    const int durchlaeufe = 6000;
    int ersetzt = 0, abgelehnt = 0;
    for (int i = 0; i < durchlaeufe; ++i) {
        // A fresh fake interface and model per run tie the messages and refresh count to this
        // import alone.
        test::FakeOberflaeche ui;
        Modell m(&ui);
        fuelleAusgangstruss(m);
        const Schnappschuss vorher = Schnappschuss::von(m);

        QByteArray text = saaten[zufall.zahl(std::size(saaten))];
        QByteArray inhalt;
        // In three runs out of four the text is damaged and the Base64 container stays decodable;
        // otherwise the encoded container itself is damaged.
        if (zufall.muenze(75)) {
            // Damage inside the document text, then a clean container.
            zufall.mutiere(text);
            inhalt = text.toBase64() + "\n";
        } else {
            // Damage to the container itself.
            inhalt = text.toBase64() + "\n";
            zufall.mutiere(inhalt);
        }
        {
            QFile f(pfad);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(inhalt);
        }

        DateiImportieren(m, pfad);
        // The message gives the run number and the container bytes; constData output stops at the
        // first zero byte.
        const ::testing::Message fall = ::testing::Message() << "run " << i << ": " << inhalt.constData();
        // A read that passed lines over says so once, after the truss is replaced.
        const bool gelesen = ui.meldungen.empty()
            || (ui.meldungen.size() == 1 && ui.meldungen[0].endsWith(QStringLiteral(" übersprungen.")));
        if (!gelesen) {
            ++abgelehnt;
            ASSERT_EQ(ui.meldungen.size(), 1u) << fall;
            ASSERT_TRUE(ui.meldungen[0].startsWith(QStringLiteral("Fehler beim Importieren der Datei: "))) << fall;
            ASSERT_EQ(ui.listRefreshes, 0) << fall;
            ASSERT_TRUE(Schnappschuss::von(m) == vorher) << fall;
        } else {
            ++ersetzt;
            ASSERT_EQ(ui.listRefreshes, 1) << fall;
            pruefeGesund(m, fall);
            // Stops the test at the first unsound truss instead of continuing through the
            // remaining runs.
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
    // Both roads were taken often.
    EXPECT_GT(ersetzt, durchlaeufe / 5);
    EXPECT_GT(abgelehnt, durchlaeufe / 10);
    std::printf("%d documents read, %d refused\n", ersetzt, abgelehnt);
}
