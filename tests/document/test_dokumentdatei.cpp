// Document files: the exact bytes the writer makes, the reader's tolerance for
// hand-edited lines, its refusal of files that are no documents, and the steps
// after a read.
#include "FakeOberflaeche.h"
#include "document/Dokumentdatei.h"
#include "model/Modell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Readable failure output for texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vantrel;

namespace {

// Records the order of the notifications a read sends to the windows.
class ProtokollOberflaeche : public test::FakeOberflaeche {
public:
    // Names of the notifications in the order they arrive. Tests clear it after setting up the
    // model, so it holds only what the action under test sent.
    QStringList protokoll;
    // Only records the call; the other two overrides first call the fake's own handler so its
    // bookkeeping still runs.
    void RasterMenueAktualisieren() override { protokoll << QStringLiteral("raster"); }
    void CanvasNeuZeichnen() override
    {
        FakeOberflaeche::CanvasNeuZeichnen();
        protokoll << QStringLiteral("canvas");
    }
    void AktualisiereKomponentenListe() override
    {
        FakeOberflaeche::AktualisiereKomponentenListe();
        protokoll << QStringLiteral("liste");
    }
};

// The exact text the writer makes for a model with no nodes and no members and grid size 100:
// three section headers, a blank line before each later header, and the grid line. It is the
// expected empty document and also the content that the refusal tests encode.
const QString kLeererText = QStringLiteral(
    "Knoten-ID,X-Koordinate,Z-Koordinate,Lager,Kräfte,Name\n"
    "\n"
    "Stab-ID,Knoten1-ID,Knoten2-ID,Länge,Winkel,Name\n"
    "\n"
    "Einstellungen\n"
    "Raster,100\n");

// Builds a node record with no loads. An empty name (`std::nullopt`) and an empty QString are both
// written as an empty last field.
Knoten knoten(double x, double z, const QString& support = {}, std::optional<QString> name = std::nullopt)
{
    Knoten k;
    k.x = x;
    k.z = z;
    k.support = support;
    k.name = std::move(name);
    return k;
}

// Builds a load entry. A load without id is written with id -1 (see the writer test) and reads
// back as -1.
Kraft kraft(std::optional<Id> id, double betrag, double winkel, const QString& name = {})
{
    Kraft f;
    f.id = id;
    f.magnitude = betrag;
    f.angle = winkel;
    f.name = name;
    return f;
}

// Sets only the end nodes and the name; length and angle come from `AktualisierenAlleElemente`,
// never from here.
Stab stab(Id a, Id b, std::optional<QString> name = std::nullopt)
{
    Stab s;
    s.node1 = a;
    s.node2 = b;
    s.name = std::move(name);
    return s;
}

// A truss with names, supports, several loads per node (with and without
// names and ids), negative and fractional coordinates and a changed grid size.
void fuelleBeispiel(Modell& m)
{
    // The node and member tables must exist before anything is inserted into them.
    m.node.emplace();
    m.beams.emplace();
    // Ids are inserted out of order (3 before 2, and member 4 before 2). The expected writer text
    // keeps that order (nodes 0,1,3,2; members 0,1,4,2,3), so the tables keep insertion order
    // rather than sorting.
    m.node->insert(0, knoten(0, 0, QStringLiteral("festlager_unten"), QStringLiteral("A")));
    m.node->insert(1, knoten(-12.5, -80.25, QString(), QStringLiteral("Spitze_1")));
    m.node->insert(3, knoten(160, 0, QStringLiteral("loslager_unten")));
    // `0.1 + 0.2` is not exactly 0.3 as a double; the writer still writes "0.3", because
    // `Dezimaltext` rounds before writing.
    m.node->insert(2, knoten(80.125, 0.1 + 0.2));
    m.node->at(1).forces.push_back(kraft(0, 10, 270, QStringLiteral("Wind")));
    m.node->at(1).forces.push_back(kraft(1, 2.5, 180));
    // A load with a name but no id; the writer text shows it as "-1|5|90|ohneId".
    m.node->at(2).forces.push_back(kraft(std::nullopt, 5, 90, QStringLiteral("ohneId")));
    m.node->at(2).forces.push_back(kraft(7, 0.75, 359.5));
    m.beams->insert(0, stab(0, 1, QStringLiteral("Obergurt")));
    m.beams->insert(1, stab(1, 3));
    // An empty QString name, unlike the `std::nullopt` of members 1 to 3; both give an empty name
    // field.
    m.beams->insert(4, stab(0, 2, QString()));
    m.beams->insert(2, stab(2, 3));
    m.beams->insert(3, stab(1, 2));
    // 25 differs from the default 100, so the "Raster,25" line shows that the writer takes the
    // model's value.
    m.Raster = 25;
    // Must run after all inserts: it computes the member lengths and angles that appear in the
    // expected writer text.
    m.AktualisierenAlleElemente();
}

// An undo record with only its type set; tests use it to see whether a read clears or keeps the
// undo and redo lists.
UndoEintrag undo(const QString& typ)
{
    UndoEintrag e;
    e.typ = typ;
    return e;
}

// The file format in one place: the UTF-8 text as one Base64 line plus one newline. The writer
// test checks that `DokumentInhalt` gives exactly these bytes.
QByteArray alsDatei(const QString& text)
{
    return text.toUtf8().toBase64() + "\n";
}

class Dokumentdatei : public ::testing::Test {
protected:
    // Each test gets its own fresh folder, which is removed with the fixture.
    QTemporaryDir dir;
    ProtokollOberflaeche ui;
    // `ui` is declared before `m`, so it is built first and destroyed after the model that points
    // to it.
    Modell m{&ui};

    // Only joins the name onto the temporary folder; the file need not exist.
    QString pfad(const QString& name) const { return dir.filePath(name); }

    // Writes the bytes unchanged and returns the path. The default name makes repeated calls in
    // one test overwrite the same file.
    QString schreibeRoh(const QByteArray& inhalt, const QString& name = QStringLiteral("d.vtrl"))
    {
        QFile f(pfad(name));
        // EXPECT rather than ASSERT: gtest's ASSERT macros return from the function and need a
        // void return type, while this helper returns a path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        f.close();
        return pfad(name);
    }
    QString schreibeText(const QString& text, const QString& name = QStringLiteral("d.vtrl"))
    {
        return schreibeRoh(alsDatei(text), name);
    }
    // Gives an empty array when the file cannot be opened, so a missing file only matches an empty
    // expectation.
    static QByteArray lies(const QString& p)
    {
        QFile f(p);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }
    // Reads a document text into the model through a file.
    void importiere(const QString& text)
    {
        // Goes through the file path on purpose, so the Base64 decoding, the message handling and
        // the steps after a read all run, not only the line parser.
        DateiImportieren(m, schreibeText(text));
    }
    // The read passed `anzahl` lines or load entries over and said so once.
    void erwarteUebersprungen(std::int64_t anzahl)
    {
        // Exactly one message, and it must be the skip text for this count. A second message of
        // any kind, or a different count, fails.
        EXPECT_EQ(ui.meldungen, (std::vector<QString>{UebersprungenText(anzahl)}));
    }
    // Each caller's lines must already end in "\n". A blank line is put before the member and
    // settings headers. With no settings lines the grid keeps the model's old value, as the
    // empty-settings case of `GridSizeLine` shows.
    static QString mitKopf(const QString& knotenzeilen, const QString& stabzeilen = {}, const QString& einst = {})
    {
        return QStringLiteral("Knoten-ID,X-Koordinate,Z-Koordinate,Lager,Kräfte,Name\n") + knotenzeilen
            + QStringLiteral("\nStab-ID,Knoten1-ID,Knoten2-ID,Länge,Winkel,Name\n") + stabzeilen
            + QStringLiteral("\nEinstellungen\n") + einst;
    }
};

} // namespace

// ---------------------------------------------------------------------------
// Writer

TEST_F(Dokumentdatei, EmptyTrussIsExactlyTheEmptyDocument)
{
    // The writer's output must match these fixed bytes exactly, which pins the Base64 form and the
    // trailing newline.
    const QByteArray erwartet =
        "S25vdGVuLUlELFgtS29vcmRpbmF0ZSxaLUtvb3JkaW5hdGUsTGFnZXIsS3LDpGZ0ZSxOYW1lCgpTdGFiLUlELEtub3RlbjEtSUQsS25vdGVuMi1JRCxMw6RuZ2UsV2lua2VsLE5hbWUKCkVpbnN0ZWxsdW5nZW4KUmFzdGVyLDEwMAo=\n";
    // `DokumentText` gives the plain text, `DokumentInhalt` the bytes of the file; both are
    // checked.
    EXPECT_EQ(DokumentText(m), kLeererText);
    EXPECT_EQ(DokumentInhalt(m), erwartet);

    // Exporting must put exactly the `DokumentInhalt` bytes on disk and show a single success
    // message.
    DateiExportieren(m, pfad(QStringLiteral("leer.vtrl")));
    EXPECT_EQ(lies(pfad(QStringLiteral("leer.vtrl"))), erwartet);
    ASSERT_EQ(ui.meldungen.size(), 1u);
    EXPECT_EQ(ui.meldungen[0], QStringLiteral("Export erfolgreich abgeschlossen."));

    // Empty tables after a rebuild give the same bytes.
    m.AktualisierenAlleElemente();
    EXPECT_EQ(DokumentInhalt(m), erwartet);
}

TEST_F(Dokumentdatei, WriterLinesFieldsAndNumberTexts)
{
    // Covers names, supports, several loads per node, negative and fractional coordinates and grid
    // 25 in one exact comparison.
    fuelleBeispiel(m);
    // Each load is id|magnitude|angle|name, items are joined by ';', and the name piece is there
    // even when empty (trailing '|'). Member lengths and angles are recomputed and rounded to 14
    // decimal places. Member 0 runs from (0,0) to (-12.5,-80.25): sqrt(12.5² + 80.25²) = 81.2177
    // and atan2(-80.25, -12.5) = -98.85°. So the angle is atan2(dz, dx) in degrees.
    const QString erwartet = QStringLiteral(
        "Knoten-ID,X-Koordinate,Z-Koordinate,Lager,Kräfte,Name\n"
        "0,0,0,festlager_unten,,A\n"
        "1,-12.5,-80.25,,0|10|270|Wind;1|2.5|180|,Spitze_1\n"
        "3,160,0,loslager_unten,,\n"
        "2,80.125,0.3,,-1|5|90|ohneId;7|0.75|359.5|,\n"
        "\n"
        "Stab-ID,Knoten1-ID,Knoten2-ID,Länge,Winkel,Name\n"
        "0,0,1,81.21768588183241,-98.85343249437102,Obergurt\n"
        "1,1,3,190.25328512275419,24.94866800485277,\n"
        "4,0,2,80.12556162049661,0.21452297701853,\n"
        "2,2,3,79.87556337829487,-0.21519440413195,\n"
        "3,1,2,122.75053207623989,41.01138401611296,\n"
        "\n"
        "Einstellungen\n"
        "Raster,25\n");
    EXPECT_EQ(DokumentText(m), erwartet);
    EXPECT_EQ(DokumentInhalt(m), alsDatei(erwartet));
}

TEST(Dezimaltext, RoundsToFourteenDigitsWithoutTrailingZeros)
{
    // Each case pairs a double with the exact text expected.
    struct Fall {
        double wert;
        const char* text;
    };
    // Rounding is to 14 places after the point, with trailing zeros dropped: 2/3 gives
    // "0.66666666666667". -0, ±1e-20 and NaN all give "0" with no minus sign, and 1e20 is written
    // out in full with no exponent.
    const Fall faelle[] = {
        {0, "0"},
        {-0.0, "0"},
        {40, "40"},
        {-12.5, "-12.5"},
        {-80.25, "-80.25"},
        {0.5, "0.5"},
        {0.1 + 0.2, "0.3"},
        {1e-20, "0"},
        {-1e-20, "0"},
        {123456789.125, "123456789.125"},
        {1e20, "100000000000000000000"},
        {2.0 / 3.0, "0.66666666666667"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Dezimaltext(f.wert), QString::fromLatin1(f.text)) << f.wert;
}

TEST_F(Dokumentdatei, WriterKeepsTheFileStructureWhateverTheNames)
{
    // Names and supports full of the file's separators, to show the writer still gives one line
    // per record with the right number of fields.
    m.node.emplace();
    m.node->insert(0, knoten(0, 0, QStringLiteral("a,b"), QStringLiteral("x,y\nz")));
    m.node->at(0).forces.push_back(kraft(3, 1, 0, QStringLiteral("a,b;c|d\r\ne")));
    m.node->at(0).forces.push_back(kraft(4, 2, 0, QStringLiteral("Last;")));
    m.beams.emplace();
    m.beams->insert(0, stab(0, 0, QStringLiteral("s,t\r")));
    const QString text = DokumentText(m);
    // Each ',', ';', '|', '\r' and '\n' inside a text becomes one space, so "\r\n" turns into two
    // spaces ("d  e"). Without this the second load and the name would split into extra fields or
    // lines.
    EXPECT_TRUE(text.contains(QStringLiteral("\n0,0,0,a b,3|1|0|a b c d  e;4|2|0|Last ,x y z\n"))) << qPrintable(text);
    // A member from node 0 to itself has length 0 and angle 0, since atan2(0, 0) is 0.
    EXPECT_TRUE(text.contains(QStringLiteral("\n0,0,0,0,0,s t \n"))) << qPrintable(text);

    // And reads back with the two loads intact.
    auto dok = LeseDokumentText(text);
    // `LeseDokumentText` parses the text straight into a document object, without a model or a
    // file.
    ASSERT_TRUE(dok);
    ASSERT_EQ(dok->node.at(0).forces.size(), 2u);
    EXPECT_EQ(dok->node.at(0).forces[0].name, QStringLiteral("a b c d  e"));
    EXPECT_EQ(dok->node.at(0).forces[1].id, 4);
}

TEST(DateiTyp, DialogFilter)
{
    // The exact filter string passed to file dialogs.
    EXPECT_EQ(DateiFilter(), QStringLiteral("Vantra-Fachwerkdatei (*.vtrl)"));
}

TEST(KraftName, RefusesTheSeparatorsOfTheFile)
{
    // An empty name is allowed; letters with umlauts, blanks, parentheses and a decimal point are
    // allowed too.
    EXPECT_TRUE(KraftNameErlaubt(QString()));
    EXPECT_TRUE(KraftNameErlaubt(QStringLiteral("Wind von links (Böe) 2.5 kN")));
    // Each separator the writer would replace makes a name unacceptable, even when it is the whole
    // name.
    for (const char* name : {"a,b", "a;b", "a|b", "a\nb", "a\rb", ",", "|"})
        EXPECT_FALSE(KraftNameErlaubt(QString::fromLatin1(name))) << name;
}

TEST_F(Dokumentdatei, SavingReplacesTheOldFileWhole)
{
    // The old file is 5000 bytes, longer than the document, so any leftover tail would show in the
    // comparison.
    const QString p = schreibeRoh(QByteArray(5000, 'x'), QStringLiteral("alt.vtrl"));
    fuelleBeispiel(m);
    DateiExportieren(m, p);
    EXPECT_EQ(lies(p), DokumentInhalt(m));
    // A second save over the writer's own file must also give exactly the new bytes and add one
    // more success message.
    DateiExportieren(m, p);
    EXPECT_EQ(lies(p), DokumentInhalt(m));
    ASSERT_EQ(ui.meldungen.size(), 2u);
    EXPECT_EQ(ui.meldungen[1], QStringLiteral("Export erfolgreich abgeschlossen."));
}

TEST_F(Dokumentdatei, SavingThroughASymbolicLinkWritesTheTarget)
{
    // The link's target already has content, which the save must replace.
    const QString ziel = schreibeRoh("alt\n", QStringLiteral("ziel.vtrl"));
    const QString link = pfad(QStringLiteral("link.vtrl"));
    ASSERT_TRUE(QFile::link(ziel, link));
    DateiExportieren(m, link);
    EXPECT_EQ(lies(ziel), DokumentInhalt(m));
    // The link itself stays a link: the save writes through it instead of replacing it with a
    // regular file.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

TEST_F(Dokumentdatei, SavingWhereNoFileCanBeMadeReportsTheReason)
{
    fuelleBeispiel(m);
    const QString vorher = DokumentText(m);
    const QString prefix = QStringLiteral("Fehler beim Exportieren der Datei: ");

    // The folder "fehlt" does not exist, so no file can be created there.
    DateiExportieren(m, pfad(QStringLiteral("fehlt/struktur.vtrl")));
    ASSERT_EQ(ui.meldungen.size(), 1u);
    EXPECT_TRUE(ui.meldungen[0].startsWith(prefix));
    // The message is the fixed prefix followed by the system's reason text, so it must be longer
    // than the prefix.
    EXPECT_GT(ui.meldungen[0].size(), prefix.size()) << "the system's reason follows the prefix";

    // A directory in the way is left as it is.
    QDir(dir.path()).mkdir(QStringLiteral("ordner.vtrl"));
    // The path names an existing directory; opening it for writing fails.
    DateiExportieren(m, pfad(QStringLiteral("ordner.vtrl")));
    ASSERT_EQ(ui.meldungen.size(), 2u);
    EXPECT_TRUE(ui.meldungen[1].startsWith(prefix));
    EXPECT_TRUE(QFileInfo(pfad(QStringLiteral("ordner.vtrl"))).isDir());

    // A failed save leaves the model as it was.
    EXPECT_EQ(DokumentText(m), vorher);
    for (const QString& t : ui.meldungen)
        EXPECT_NE(t, QStringLiteral("Export erfolgreich abgeschlossen."));
}

// The folder of `ziel` may be read and passed but not written by the user
// who saves; `ziel` itself may be written. Runs the save as that user: as
// root in a child process that has become "nobody" (root writes anywhere),
// else in this process. Returns the messages shown.
QStringList SpeichereOhneOrdnerrecht(Modell& m, test::FakeOberflaeche& ui, const QString& ziel)
{
    // Not root: the folder rights already apply to this process, so the save runs here. The
    // messages are cleared first so that only this save's messages are returned.
    if (geteuid() != 0) {
        ui.meldungen.clear();
        DateiExportieren(m, ziel);
        return QStringList(ui.meldungen.begin(), ui.meldungen.end());
    }
    // The child sends its messages back through this pipe, because its changes to `ui` do not
    // reach the parent.
    int rohr[2];
    if (pipe(rohr) != 0)
        return {QStringLiteral("pipe")};
    // The child takes uid and gid 65534, the user the comment above names. The gid is changed
    // first, because after `setuid` the process may no longer change it. Exit code 2 reports that
    // the switch failed.
    const pid_t kind = fork();
    if (kind == 0) {
        close(rohr[0]);
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        ui.meldungen.clear();
        DateiExportieren(m, ziel);
        // Messages are joined with U+001F, and the parent splits on the same character.
        const QByteArray text = QStringList(ui.meldungen.begin(), ui.meldungen.end()).join(QChar(u'\x1f')).toUtf8();
        // A short or failed write ends with exit code 3, so the parent returns "child failed".
        const bool ok = write(rohr[1], text.constData(), static_cast<size_t>(text.size())) == text.size();
        close(rohr[1]);
        // `_exit` ends the child without running the exit handlers and static destructors of the
        // test program, which belong to the parent.
        _exit(ok ? 0 : 3);
    }
    // The parent closes its write end, so `read` returns 0 once the child has closed its own end.
    close(rohr[1]);
    QByteArray text;
    char puffer[512];
    // Reads until end of stream or an error.
    for (ssize_t n; (n = read(rohr[0], puffer, sizeof puffer)) > 0;)
        text.append(puffer, n);
    close(rohr[0]);
    int status = 0;
    waitpid(kind, &status, 0);
    // Any exit other than a normal exit with code 0 gives a one-item list that no test expects.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {QStringLiteral("child failed")};
    // `SkipEmptyParts` turns empty output into an empty list instead of a list with one empty
    // text.
    return QString::fromUtf8(text).split(QChar(u'\x1f'), Qt::SkipEmptyParts);
}

TEST_F(Dokumentdatei, SavingInAFolderWithoutWriteRightWritesTheFileInPlace)
{
    fuelleBeispiel(m);
    const QString p = schreibeRoh(QByteArray(5000, 'x'), QStringLiteral("alt.vtrl"));
    const QString gesperrt = schreibeRoh("bleibt\n", QStringLiteral("gesperrt.vtrl"));
    // The folder path in the file system's encoding, for the POSIX calls below.
    const QByteArray ordner = QFile::encodeName(dir.path());
    if (geteuid() == 0) {
        // Owned by root: "nobody" may pass the folder and write only alt.vtrl.
        ASSERT_EQ(chmod(ordner.constData(), 0755), 0);
        ASSERT_EQ(chown(QFile::encodeName(p).constData(), 65534, 65534), 0);
        ASSERT_EQ(chmod(QFile::encodeName(p).constData(), 0644), 0);
        ASSERT_EQ(chmod(QFile::encodeName(gesperrt).constData(), 0644), 0);
    } else {
        // As an ordinary user the folder loses its write right, and `gesperrt.vtrl` becomes
        // read-only.
        ASSERT_EQ(chmod(ordner.constData(), 0555), 0);
        ASSERT_EQ(chmod(QFile::encodeName(gesperrt).constData(), 0444), 0);
    }
    struct stat vorher {};
    // Records the inode, so the test can tell writing into the existing file apart from creating a
    // new file and renaming it over the old one. Only the second of these needs write right on the
    // folder.
    ASSERT_EQ(stat(QFile::encodeName(p).constData(), &vorher), 0);

    // The save succeeds even though no new file can be created next to the target.
    const QStringList gut = SpeichereOhneOrdnerrecht(m, ui, p);
    EXPECT_EQ(gut, QStringList{QStringLiteral("Export erfolgreich abgeschlossen.")});
    EXPECT_EQ(lies(p), DokumentInhalt(m));
    struct stat nachher {};
    ASSERT_EQ(stat(QFile::encodeName(p).constData(), &nachher), 0);
    EXPECT_EQ(nachher.st_ino, vorher.st_ino) << "written in place";

    // A file that may not be written either stays as it is.
    const QStringList schlecht = SpeichereOhneOrdnerrecht(m, ui, gesperrt);
    ASSERT_EQ(schlecht.size(), 1);
    EXPECT_TRUE(schlecht[0].startsWith(QStringLiteral("Fehler beim Exportieren der Datei: "))) << schlecht[0].toStdString();
    EXPECT_EQ(lies(gesperrt), QByteArray("bleibt\n"));

    // No temporary or backup file may be left in the folder, hidden ones included; only the two
    // files written by the test remain.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral("alt.vtrl"), QStringLiteral("gesperrt.vtrl")}));
    // Gives the folder its write right back so `QTemporaryDir` can remove it.
    chmod(ordner.constData(), 0700);
}

// ---------------------------------------------------------------------------
// Round trip

TEST_F(Dokumentdatei, RoundTripGivesTheSameBytes)
{
    fuelleBeispiel(m);
    // Export, import into a second model, then export again: both files must have identical bytes.
    const QString p = pfad(QStringLiteral("a.vtrl"));
    DateiExportieren(m, p);
    const QByteArray erste = lies(p);

    ProtokollOberflaeche ui2;
    Modell m2(&ui2);
    DateiImportieren(m2, p);
    // The writer's own output reads without a single skipped line or load.
    EXPECT_TRUE(ui2.meldungen.empty());
    DateiExportieren(m2, pfad(QStringLiteral("b.vtrl")));
    EXPECT_EQ(lies(pfad(QStringLiteral("b.vtrl"))), erste);

    // The records themselves came back.
    EXPECT_EQ(m2.Raster, 25);
    ASSERT_EQ(m2.node->size(), 4u);
    const Knoten& k1 = m2.node->at(1);
    EXPECT_EQ(k1.x, -12.5);
    EXPECT_EQ(k1.z, -80.25);
    EXPECT_EQ(k1.name, QStringLiteral("Spitze_1"));
    ASSERT_EQ(k1.forces.size(), 2u);
    EXPECT_EQ(k1.forces[0].name, QStringLiteral("Wind"));
    EXPECT_EQ(k1.forces[1].id, 1);
    EXPECT_EQ(k1.forces[1].magnitude, 2.5);
    EXPECT_EQ(k1.forces[1].name, QString());
    EXPECT_EQ(m2.node->at(0).support, QStringLiteral("festlager_unten"));
    // The load that had no id comes back with id -1, the value the writer put in its place.
    EXPECT_EQ(m2.node->at(2).forces[0].id, -1);
    EXPECT_EQ(m2.beams->at(0).name, QStringLiteral("Obergurt"));
    // Each counter is one above the highest id read: node 3 gives 4, member 4 gives 5, and load id
    // 7 gives 8.
    EXPECT_EQ(m2.nextNodeID, 4);
    EXPECT_EQ(m2.nextBeamID, 5);
    EXPECT_EQ(m2.GlobaleKraftNummer, 8);
    // Members come back in file order, not sorted by id.
    std::vector<Id> reihenfolge;
    for (const auto& [id, s] : *m2.beams)
        reihenfolge.push_back(id);
    EXPECT_EQ(reihenfolge, (std::vector<Id>{0, 1, 4, 2, 3}));
}

// ---------------------------------------------------------------------------
// Reader: lines

TEST_F(Dokumentdatei, FreeNodeLineAndLoads)
{
    // Node 3's load field splits on ';' into "", "" and "" (not loads), "||", "3|10|90", "x" (too
    // short) and "5|1|0|A|B" (read).
    importiere(mitKopf(QStringLiteral("0,40,-80,,,\n"
                                      "1,0,0,festlager_unten,3|10|90|Wind;4|2.5|180|Last,B\n"
                                      "2,0,0,,|||\n"
                                      "3,0,0,,||;3|10|90;x;5|1|0|A|B;;\n")));
    // "|||" (a load without id, magnitude or angle), "||", "3|10|90" and
    // "x"; the empty items are no loads.
    erwarteUebersprungen(4);
    // Bad load entries cost only those entries; all four node lines are still read.
    ASSERT_EQ(m.node->size(), 4u);

    const Knoten& k0 = m.node->at(0);
    EXPECT_EQ(k0.x, 40);
    EXPECT_EQ(k0.z, -80);
    EXPECT_EQ(k0.support, QString());
    EXPECT_EQ(k0.name, QString());
    EXPECT_TRUE(k0.forces.empty());

    const Knoten& k1 = m.node->at(1);
    ASSERT_EQ(k1.forces.size(), 2u);
    EXPECT_EQ(k1.forces[0].id, 3);
    EXPECT_EQ(k1.forces[0].magnitude, 10);
    EXPECT_EQ(k1.forces[0].angle, 90);
    EXPECT_EQ(k1.forces[0].name, QStringLiteral("Wind"));
    EXPECT_EQ(k1.forces[1].id, 4);
    EXPECT_EQ(k1.forces[1].magnitude, 2.5);
    EXPECT_EQ(k1.forces[1].angle, 180);
    EXPECT_EQ(k1.forces[1].name, QStringLiteral("Last"));
    EXPECT_EQ(k1.name, QStringLiteral("B"));

    // "|||" is four empty pieces: no number says which load it is.
    EXPECT_TRUE(m.node->at(2).forces.empty());

    // Short items are skipped; a fifth piece is ignored.
    const Knoten& k3 = m.node->at(3);
    ASSERT_EQ(k3.forces.size(), 1u);
    EXPECT_EQ(k3.forces[0].id, 5);
    EXPECT_EQ(k3.forces[0].name, QStringLiteral("A"));
}

TEST_F(Dokumentdatei, ShortLongAndPaddedNodeLines)
{
    // Missing trailing fields count as empty. Extra fields are ignored, and fields are taken by
    // position, so "2,1,5,3,,,Name,mehr" gives support "3" and an empty name.
    importiere(mitKopf(QStringLiteral("0,1,2, festlager_unten\n"        // four fields
                                      "1,1,2\n"                          // three: passed over
                                      "2,1,5,3,,,Name,mehr\n"            // decimal comma shifts fields
                                      "knoten-id irgendwas,1,2,,,\n"     // header in other case
                                      "4,7,8,,,\n"
                                      "4.5,9,9,,,spaeter\n")));         // 4.5 -> 4, later line wins
    erwarteUebersprungen(2); // the three fields, and the replaced line of node 4
    // Nodes 0, 2 and 4 remain.
    ASSERT_EQ(m.node->size(), 3u);
    // The support text is kept as written, leading blank included.
    EXPECT_EQ(m.node->at(0).support, QStringLiteral(" festlager_unten"));
    EXPECT_EQ(m.node->at(0).name, QString());
    EXPECT_FALSE(m.node->contains(1));
    EXPECT_EQ(m.node->at(2).x, 1);
    EXPECT_EQ(m.node->at(2).z, 5);
    EXPECT_EQ(m.node->at(2).support, QStringLiteral("3"));
    EXPECT_EQ(m.node->at(2).name, QString());
    EXPECT_EQ(m.node->at(4).x, 9);
    EXPECT_EQ(m.node->at(4).name, QStringLiteral("spaeter"));
}

TEST_F(Dokumentdatei, MemberLinesAndRecomputedGeometry)
{
    // The length and angle fields of a member line are ignored. Member 0 from (0,0) to (40,-40)
    // gets sqrt(40² + 40²) = sqrt(3200) ≈ 56.57 and atan2(-40, 40) = -45°.
    importiere(mitKopf(QStringLiteral("0,0,0,,,\n1,40,-40,,,\n"),
                       QStringLiteral("0,0,1,0,0,\n"
                                      "2.9,0.5,1.7,1,1\n"            // truncated ids, five fields
                                      "5,0,9,1,1,fehlt\n"           // end node 9 not read
                                      "6,0,1,1\n"                    // four fields
                                      "stab-id,0,1,1,1,\n"          // passed over
                                      "7,1,1,0,0,Schlaufe\n")));
    // The line to the unknown node 9 and the four-field line; the "stab-id" line is not counted.
    erwarteUebersprungen(2);
    ASSERT_EQ(m.beams->size(), 3u);
    EXPECT_DOUBLE_EQ(m.beams->at(0).length, std::sqrt(3200.0));
    EXPECT_DOUBLE_EQ(m.beams->at(0).angle, -45.0);
    // "2.9,0.5,1.7" becomes member 2 from node 0 to node 1: ids are cut toward zero, and five
    // fields are enough.
    EXPECT_EQ(m.beams->at(2).node1, 0);
    EXPECT_EQ(m.beams->at(2).node2, 1);
    EXPECT_EQ(m.beams->at(2).name, QString());
    EXPECT_FALSE(m.beams->contains(5));
    EXPECT_FALSE(m.beams->contains(6));
    // A member whose two ends are the same node is accepted.
    EXPECT_EQ(m.beams->at(7).name, QStringLiteral("Schlaufe"));
    // Node 0 lists the ids of the members read that touch it, in read order; member 7 touches only
    // node 1.
    EXPECT_EQ(m.node->at(0).connections, (std::vector<Id>{0, 2}));
}

TEST_F(Dokumentdatei, CountersFollowTheDocument)
{
    // A counter set beforehand is not kept; it is recomputed from the document.
    m.nextNodeID = 99;
    importiere(mitKopf(QStringLiteral("0,0,0,,0|1|0|,\n1,1,0,,,\n5,2,0,,7|1|0|,\n-2,3,0,,,\n"),
                       QStringLiteral("0,0,1,0,0,\n4,1,5,0,0,\n")));
    // The highest node id 5 gives 6, member 4 gives 5, and load id 7 gives 8. Node -2 shows that
    // negative ids are read.
    EXPECT_EQ(m.nextNodeID, 6);
    EXPECT_EQ(m.nextBeamID, 5);
    EXPECT_EQ(m.GlobaleKraftNummer, 8);
    EXPECT_TRUE(m.node->contains(-2));

    // A second import replaces the whole node table. With only -2 and -1, the next node id is -1 +
    // 1 = 0.
    importiere(mitKopf(QStringLiteral("-2,0,0,,,\n-1,1,0,,,\n")));
    EXPECT_EQ(m.node->size(), 2u);
    EXPECT_EQ(m.nextNodeID, 0);
}

TEST_F(Dokumentdatei, IdsThatAreNoNumbersOrTooLargeAreSkipped)
{
    // 1e400 is infinite, ±9.3e18 lies beyond the 64-bit range, and 9223372036854775807 becomes
    // 2^63 as a double, one past the largest int64. Infinite coordinates also make their lines
    // unreadable. 9.2e18 still fits.
    importiere(mitKopf(QStringLiteral("1e400,0,0,,,\n"
                                      "9.3e18,0,0,,,\n"
                                      "-9.3e18,0,0,,,\n"
                                      "9223372036854775807,0,0,,,\n"
                                      "1,1e999,0,,,\n"
                                      "2,0,-1e999,,,\n"
                                      "3,0,0,,1e400|1|0|;4|1e999|0|;5|1|0|gut,\n"
                                      "9.2e18,0,0,,,\n"),
                       QStringLiteral("1e400,3,3,0,0,\n0,3,1e400,0,0,\n1,3,3,0,0,\n")));
    erwarteUebersprungen(10); // six node lines, two loads, two member lines
    ASSERT_EQ(m.node->size(), 2u);
    ASSERT_TRUE(m.node->contains(3));
    ASSERT_EQ(m.node->at(3).forces.size(), 1u);
    EXPECT_EQ(m.node->at(3).forces[0].name, QStringLiteral("gut"));
    // The next node id follows the largest id read, even one near the top of the range.
    EXPECT_EQ(m.nextNodeID, static_cast<Id>(9.2e18) + 1);
    ASSERT_EQ(m.beams->size(), 1u);
    EXPECT_TRUE(m.beams->contains(1));
}

// A field that identifies or places something and holds no number makes its
// line or load entry unreadable: it is passed over and counted, never read as
// 0. A later line with an earlier line's id replaces it and counts the same
// way. Each case: the lines added to a small truss, the count in the
// message, and the truss a save would then write.
TEST_F(Dokumentdatei, FieldsThatHoldNoNumberMakeTheLineUnreadable)
{
    // One case per row. All cases run on the same fixture, and each import replaces the whole
    // truss.
    struct Fall {
        const char* name;
        const char* knoten; // after nodes 0 (0,0), 1 (40,0) and 2 (0,-40)
        const char* staebe; // after members 0 (0-1) and 1 (0-2)
        const char* einstellungen;
        std::int64_t uebersprungen;
        const char* knotenDanach; // node lines a save writes after the three
        const char* staebeDanach; // member lines after the two
        std::int64_t raster;
    };
    // Worked cases: " +40 " is 40 and "1e1" is 10, so member 5 from (0,0) to (40,10) has length
    // sqrt(1700) ≈ 41.231 and angle atan2(10, 40) ≈ 14.04°. Coordinates 1e308 and -2e12 are
    // refused, while 1e12 is still read.
    const Fall faelle[] = {
        {"Endknoten kein Zahlwert", "", "3,1,xyz,200,180,\n", "", 1, "", "", 100},
        {"Endknoten leer", "", "4,2,,100,90,\n", "", 1, "", "", 100},
        {"Stab-ID kein Zahlwert", "", "S3,1,2,0,0,\n", "", 1, "", "", 100},
        {"X kein Zahlwert", "3,abc,40,,,\n", "", "", 1, "", "", 100},
        {"Z leer", "3,40,,,,\n", "", "", 1, "", "", 100},
        {"Knoten-ID leer", ",40,40,,,\n", "", "", 1, "", "", 100},
        {"Zahl mit Resttext", "3,40x,40,,,\n3,40,1e,,,\n3,1.5.6,0,,,\n", "", "", 3, "", "", 100},
        {"Blanks, Plus und Exponent", "3, +40 ,1e1,,,\n", "5, 0 ,+3,,,\n", "", 0, "3,40,10,,,\n",
         "5,0,3,41.23105625617661,14.03624346792648,\n", 100},
        {"Kräfteeinträge ohne Zahlwert", "3,0,0,,3|1x|90|;4|5|abc|;|5|90|;6||90|;7|2.5|90|ok,\n", "", "", 4,
         "3,0,0,,7|2.5|90|ok,\n", "", 100},
        {"Knoten-ID doppelt", "1,80,0,,,B\n", "", "", 1, "", "", 100},
        {"Stab-ID doppelt", "", "1,1,2,0,0,\n", "", 1, "", "", 100},
        {"Koordinate weit draußen", "3,1e308,0,,,\n4,0,-2e12,,,\n5,1e12,0,,,\n", "", "", 2,
         "5,1000000000000,0,,,\n", "", 100},
        {"Raster kein Zahlwert", "", "", "Raster,12abc\nRaster,\n", 2, "", "", 100},
        {"Raster mit Blanks", "", "", "Raster, 250 \n", 0, "", "", 250},
    };
    const QString knoten = QStringLiteral("0,0,0,,,\n1,40,0,,,\n2,0,-40,,,\n");
    const QString staebe = QStringLiteral("0,0,1,40,0,\n1,0,2,40,-90,\n");
    // Grid and messages are reset per case, so each count and grid value belongs to that case
    // alone.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        m.Raster = 100;
        ui.meldungen.clear();
        importiere(mitKopf(knoten + QString::fromUtf8(f.knoten), staebe + QString::fromUtf8(f.staebe),
                           QString::fromUtf8(f.einstellungen)));
        if (f.uebersprungen == 0)
            EXPECT_TRUE(ui.meldungen.empty());
        else
            erwarteUebersprungen(f.uebersprungen);
        // The node and member lines of the truss as read, in table order.
        QString erwarteteKnoten = knoten;
        QString erwarteteStaebe = staebe;
        // The later line replaces node 1 at its place in the table, and member 0 to that node gets
        // its new length, 80.
        if (QString::fromUtf8(f.name) == QStringLiteral("Knoten-ID doppelt")) {
            erwarteteKnoten.replace(QStringLiteral("1,40,0,,,"), QStringLiteral("1,80,0,,,B"));
            erwarteteStaebe.replace(QStringLiteral("0,0,1,40,0,"), QStringLiteral("0,0,1,80,0,"));
        }
        // Member 1 now runs from (40,0) to (0,-40): length sqrt(3200) ≈ 56.57 and angle atan2(-40,
        // -40) = -135°.
        if (QString::fromUtf8(f.name) == QStringLiteral("Stab-ID doppelt"))
            erwarteteStaebe.replace(QStringLiteral("1,0,2,40,-90,"), QStringLiteral("1,1,2,56.5685424949238,-135,"));
        EXPECT_EQ(DokumentText(m),
                  mitKopf(erwarteteKnoten + QString::fromUtf8(f.knotenDanach),
                          erwarteteStaebe + QString::fromUtf8(f.staebeDanach),
                          QStringLiteral("Raster,") + QString::number(f.raster) + QStringLiteral("\n")));
    }
}

// The number rule for a field that must hold a number.
TEST(LeseZahlfeld, TheWholeFieldIsOneNumber)
{
    struct Fall {
        const char* text;
        std::optional<double> wert;
    };
    // Blanks and tabs around the number, a leading '+', "5." and ".5" are accepted. Text after the
    // number, hexadecimal, "nan", "inf" and a decimal comma are refused. 1e-400 is accepted and
    // gives 0.
    const Fall faelle[] = {
        {"12", 12},        {"-3.5", -3.5},   {"+2", 2},          {" 7 ", 7},        {"\t40\t", 40},
        {"5.", 5},         {".5", 0.5},      {"1e3", 1000},      {"2.5E-1", 0.25},  {"-0", 0},
        {"0e5", 0},        {"1e-400", 0},    {"", std::nullopt}, {" ", std::nullopt}, {"abc", std::nullopt},
        {"1e", std::nullopt}, {"3abc", std::nullopt}, {"1.5.6", std::nullopt}, {"-", std::nullopt},
        {".", std::nullopt}, {"--1", std::nullopt}, {"1 2", std::nullopt}, {"0x10", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"1,5", std::nullopt},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(LeseZahlfeld(QString::fromLatin1(f.text)), f.wert) << f.text;
    // An overflowing exponent gives infinity, not "no number"; refusing it is left to the range
    // checks that ids, coordinates and the grid apply.
    const std::optional<double> gross = LeseZahlfeld(QStringLiteral("1e400"));
    ASSERT_TRUE(gross.has_value());
    EXPECT_TRUE(std::isinf(*gross));
}

// ---------------------------------------------------------------------------
// Reader: sections and settings

TEST_F(Dokumentdatei, SectionHeaders)
{
    // CRLF line ends are accepted, and a line of only blanks and a tab is ignored. A lone '\r'
    // inside a line stays part of the name. A header is recognised without regard to case or
    // surrounding blanks, but not with an extra field. A section may come again after the
    // settings.
    importiere(QStringLiteral("Knoten-ID,X-Koordinate,Z-Koordinate,Lager,Kräfte,Name\r\n"
                              "0,0,0,,,\r\n"
                              "   \t \r\n"
                              "1,40,0,,,A\rB\r\n"
                              "Stab-ID,Knoten1-ID,Knoten2-ID,Länge,Winkel,Name,Extra\r\n" // no header: a node line
                              "  STAB-ID,KNOTEN1-ID,KNOTEN2-ID,LÄNGE,WINKEL,NAME  \r\n"
                              "0,0,1,0,0,\r\n"
                              "Einstellungen,x\r\n"                 // no header: a member line, passed over
                              "  einstellungen \r\n"
                              "0,0,1,0,0,\r\n"                      // settings: ignored
                              "Raster,50\r\n"
                              "Stab-ID,Knoten1-ID,Knoten2-ID,Länge,Winkel,Name\r\n"
                              "1,1,0,0,0,zurueck\r\n"
                              "2,5,0,,,\r\n"));                     // a node line read as member: no node 5
    // The load "Winkel" of the node line made of the long header, the member
    // line "Einstellungen,x", the node line among the settings and the member
    // to node 5.
    erwarteUebersprungen(4);
    ASSERT_EQ(m.node->size(), 2u);
    EXPECT_EQ(m.node->at(1).name, QStringLiteral("A\rB"));
    EXPECT_EQ(m.beams->size(), 2u);
    EXPECT_EQ(m.beams->at(1).name, QStringLiteral("zurueck"));
    EXPECT_EQ(m.Raster, 50);
}

// The Base64 text without a line end, with LF, with CRLF, and the CRLF variant of the document
// text must all read to the same document.
TEST_F(Dokumentdatei, SameListOfLinesWithAndWithoutCrLfAndFinalLineEnd)
{
    fuelleBeispiel(m);
    const QString text = DokumentText(m);
    const QByteArray lf = text.toUtf8().toBase64();
    QString crlfText = text;
    crlfText.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));

    for (const QByteArray& inhalt : {lf, lf + "\n", lf + "\r\n", crlfText.toUtf8().toBase64() + "\n"}) {
        // A model without windows, used only to read the file and write it back as text.
        Modell n;
        DateiImportieren(n, schreibeRoh(inhalt));
        EXPECT_EQ(DokumentText(n), text);
    }
}

TEST_F(Dokumentdatei, WrappedBase64IsRead)
{
    fuelleBeispiel(m);
    const QString text = DokumentText(m);
    const QByteArray b64 = text.toUtf8().toBase64();
    // Splits the single Base64 line into pieces of `breite` characters, each followed by `ende`.
    auto umbrochen = [&b64](qsizetype breite, const QByteArray& ende) {
        QByteArray t;
        for (qsizetype i = 0; i < b64.size(); i += breite)
            t += b64.mid(i, breite) + ende;
        return t;
    };
    // Breaks of CRLF, LF or a lone CR, lines of one character, no final break, blank lines around
    // the text, and a UTF-8 byte order mark in front are all accepted.
    const QByteArray faelle[] = {
        umbrochen(76, "\r\n"),
        umbrochen(64, "\n"),
        umbrochen(1, "\n"),
        umbrochen(60, "\r"),
        umbrochen(76, "\n").chopped(1),
        "\n\r\n" + b64.left(7) + "\r" + b64.mid(7, b64.size() - 8) + "\n" + b64.right(1) + "\n\n",
        "\xEF\xBB\xBF" + umbrochen(76, "\r\n"),
    };
    for (const QByteArray& inhalt : faelle) {
        test::FakeOberflaeche nui;
        Modell n(&nui);
        DateiImportieren(n, schreibeRoh(inhalt));
        EXPECT_TRUE(nui.meldungen.empty()) << inhalt.left(100).constData();
        EXPECT_EQ(DokumentText(n), text) << inhalt.left(100).constData();
    }

    // Any other character between the lines still refuses the file.
    for (const char* fremd : {" ", "\t", "\v", "-", "\r\n "}) {
        test::FakeOberflaeche nui;
        Modell n(&nui);
        DateiImportieren(n, schreibeRoh(b64.left(76) + fremd + b64.mid(76) + "\n"));
        ASSERT_EQ(nui.meldungen.size(), 1u) << fremd;
        EXPECT_EQ(nui.meldungen[0],
                  QStringLiteral("Fehler beim Importieren der Datei: Der Inhalt ist nicht gültig Base64-kodiert."));
    }
}

TEST_F(Dokumentdatei, GridSizeLine)
{
    struct Fall {
        const char* zeilen;
        std::int64_t raster;
        std::int64_t uebersprungen; // lines that could not be used
    };
    // The value is cut to a whole number (12.9 gives 12), and extra fields are ignored. The name
    // "Raster" matches without regard to case or surrounding blanks, and the last valid line wins.
    // Values below 1, text, infinity, values too large for 64 bits, a missing value and unknown
    // settings are counted, and the old grid stays.
    const Fall faelle[] = {
        {"Raster,30\n", 30, 0},
        {"Raster,12.9\n", 12, 0},
        {"Raster,250,999\n", 250, 0},
        {" raster ,200\n", 200, 0},
        {"Raster,50\nRaster,200\n", 200, 0},
        {"Raster,1\n", 1, 0},
        {"Raster,0.9\n", 77, 1},       // less than 1 cm: the old value stays
        {"Raster,0\n", 77, 1},
        {"Raster,-3.7\n", 77, 1},
        {"Raster,abc\n", 77, 1},
        {"Raster,1e999\n", 77, 1},
        {"Raster,9.9e18\n", 77, 1},
        {"Raster\n", 77, 1},
        {"Gitter,5\n", 77, 1},
        {"", 77, 0},
        {"Raster,40\nRaster,0\n", 40, 1},
    };
    for (const Fall& f : faelle) {
        m.Raster = 77;
        ui.meldungen.clear();
        importiere(mitKopf({}, {}, QString::fromLatin1(f.zeilen)));
        EXPECT_EQ(m.Raster, f.raster) << f.zeilen;
        if (f.uebersprungen == 0)
            EXPECT_TRUE(ui.meldungen.empty()) << f.zeilen;
        else
            erwarteUebersprungen(f.uebersprungen);
    }
}

TEST(LeseZahl, NumberRule)
{
    struct Fall {
        const char* text;
        double wert;
    };
    // The lenient rule: the longest leading number is read and the rest is ignored, so "1e" gives
    // 1, "3abc" gives 3 and "1.5.6" gives 1.5. No number at all gives 0, as do "nan" and "inf".
    const Fall faelle[] = {
        {"", 0},          {"12", 12},      {"-3.5", -3.5},  {"0.25", 0.25}, {" 7", 7},
        {"+2", 2},        {"5.", 5},       {".5", 0.5},     {"-.5", -0.5},  {"1e3", 1000},
        {"2.5E-1", 0.25}, {"1e", 1},       {"3abc", 3},     {"abc", 0},     {"--1", 0},
        {"-", 0},         {".", 0},        {"1.5.6", 1.5},  {"0x10", 0},    {"1e-400", 0},
        {"nan", 0},       {"inf", 0},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(LeseZahl(QString::fromLatin1(f.text)), f.wert) << f.text;
    // Overflow gives infinity, whether from a huge exponent or from 400 digits; a long tail of
    // zeros before a 1 underflows to 0.
    EXPECT_TRUE(std::isinf(LeseZahl(QStringLiteral("1e400"))));
    EXPECT_TRUE(std::isinf(LeseZahl(QStringLiteral("-1e99999999999999999999"))));
    EXPECT_TRUE(std::isinf(LeseZahl(QString(400, QLatin1Char('9')))));
    EXPECT_EQ(LeseZahl(QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("1")), 0.0);
}

// ---------------------------------------------------------------------------
// Reader: the whole operation

TEST_F(Dokumentdatei, StepsAfterAReadInOrder)
{
    // State a read must reset: selection, a member result, a reaction, zoom, and the undo and redo
    // lists. The report text is set too, to show that a read keeps it.
    fuelleBeispiel(m);
    m.selectedNodeID = 2;
    m.beams->at(0).force = 12.0;
    m.node->at(0).reactionX = 3.0;
    m.ZoomFactor = 2.5;
    m.UndoListe.push_back(undo(QStringLiteral("KnotenHinzufügen")));
    m.RedoListe.push_back(undo(QStringLiteral("StabHinzufügen")));
    m.Ausgabestring = QStringLiteral("Bericht");
    ui.protokoll.clear();

    importiere(mitKopf(QStringLiteral("0,120,-40,,,\n"), {}, QStringLiteral("Raster,30\n")));
    ASSERT_TRUE(ui.meldungen.empty());
    // The notifications after a read, in order: grid menu, canvas twice, component list.
    EXPECT_EQ(ui.protokoll, (QStringList{QStringLiteral("raster"), QStringLiteral("canvas"),
                                         QStringLiteral("canvas"), QStringLiteral("liste")}));
    EXPECT_EQ(m.Raster, 30);
    EXPECT_EQ(m.ZoomFactor, 1.0);
    // The offset depends on the nodes read. The desktop test below gives OffsetX 410 for nodes at
    // x 120 and 160, 20 less than here, matching a middle at 140 instead of 120.
    EXPECT_EQ(m.OffsetX, 430.0);
    EXPECT_EQ(m.OffsetY, 248.0);
    EXPECT_EQ(m.selectedNodeID, -1);
    EXPECT_TRUE(m.UndoListe.empty());
    EXPECT_TRUE(m.RedoListe.empty());
    ASSERT_EQ(m.node->size(), 1u);
    // The member table after the read is empty, not absent.
    EXPECT_TRUE(m.beams->empty());
    EXPECT_EQ(m.Ausgabestring, QStringLiteral("Bericht"));
}

TEST_F(Dokumentdatei, MissingFileChangesNothing)
{
    fuelleBeispiel(m);
    m.selectedNodeID = 1;
    m.UndoListe.push_back(undo(QStringLiteral("KnotenHinzufügen")));
    const QString vorher = DokumentText(m);
    ui.protokoll.clear();

    // A missing file gives one fixed message and changes nothing: no table, counter, selection or
    // undo entry changes, and no window is notified.
    DateiImportieren(m, pfad(QStringLiteral("gibtsnicht.vtrl")));
    ASSERT_EQ(ui.meldungen.size(), 1u);
    EXPECT_EQ(ui.meldungen[0], QStringLiteral("Die angegebene Datei existiert nicht."));
    EXPECT_EQ(DokumentText(m), vorher);
    EXPECT_EQ(m.nextNodeID, 4);
    EXPECT_EQ(m.selectedNodeID, 1);
    EXPECT_EQ(m.UndoListe.size(), 1u);
    EXPECT_TRUE(ui.protokoll.isEmpty());
}

TEST_F(Dokumentdatei, FilesThatAreNoDocumentsChangeNothing)
{
    const QString prefix = QStringLiteral("Fehler beim Importieren der Datei: ");
    const QString keinDokument = QStringLiteral("Die Datei ist keine Vantra-Fachwerkdatei.");
    const QString keinBase64 = QStringLiteral("Der Inhalt ist nicht gültig Base64-kodiert.");
    const QString keinUtf8 = QStringLiteral("Der Inhalt ist kein gültiger UTF-8-Text.");
    const QByteArray gut = alsDatei(kLeererText);
    struct Fall {
        QByteArray inhalt;
        QString grund;
    };
    // An empty file or a lone newline decodes to no text and counts as no document. The unencoded
    // text fails as Base64, and so do a cut last group, missing padding, and a blank, tab or '!'
    // inside. Valid Base64 that does not start with the node header is no document, even without a
    // final newline. Bytes that are not UTF-8 fail on their own.
    const Fall faelle[] = {
        {QByteArray(), keinDokument},
        {"\n", keinDokument},
        {kLeererText.toUtf8(), keinBase64},                     // the plain text
        {gut.left(gut.size() - 3) + "\n", keinBase64},          // last group cut
        {gut.left(gut.size() - 2) + "\n", keinBase64},          // padding missing
        {"QUJD QUJD\n", keinBase64},
        {"QUJD\nQUJD\n", keinDokument},                        // wrapped Base64 of "ABCABC"
        {"QUJD\n QUJD\n", keinBase64},
        {"QUJD\tQUJD\n", keinBase64},
        {"QUJD!\n", keinBase64},
        {QByteArray("Hallo Welt").toBase64() + "\n", keinDokument},
        {QByteArray("Stab-ID,Knoten1-ID,Knoten2-ID,Länge,Winkel,Name\n0,0,1,0,0,\n").toBase64(), keinDokument},
        {QByteArray("Knoten-ID\xff\xfe,1\n").toBase64() + "\n", keinUtf8},
        {QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16).toBase64() + "\n", keinUtf8},
    };

    fuelleBeispiel(m);
    m.selectedNodeID = 1;
    m.UndoListe.push_back(undo(QStringLiteral("KnotenHinzufügen")));
    const QString vorher = DokumentText(m);
    ui.protokoll.clear();
    // Each refusal gives exactly one message, prefix plus reason, and leaves the truss, grid,
    // counters, selection and undo list as they were.
    for (const Fall& f : faelle) {
        ui.meldungen.clear();
        DateiImportieren(m, schreibeRoh(f.inhalt));
        ASSERT_EQ(ui.meldungen.size(), 1u) << f.inhalt.constData();
        EXPECT_EQ(ui.meldungen[0], prefix + f.grund) << f.inhalt.constData();
        EXPECT_EQ(DokumentText(m), vorher);
        EXPECT_EQ(m.Raster, 25);
        EXPECT_EQ(m.nextNodeID, 4);
        EXPECT_EQ(m.GlobaleKraftNummer, 8);
        EXPECT_EQ(m.selectedNodeID, 1);
        EXPECT_EQ(m.UndoListe.size(), 1u);
    }
    // No refusal sends any notification to the windows.
    EXPECT_TRUE(ui.protokoll.isEmpty());

    // A file that cannot be opened gives the system's reason.
    ui.meldungen.clear();
    QDir(dir.path()).mkdir(QStringLiteral("ordner.vtrl"));
    // A directory cannot be read as a file; the message carries the system's reason after the
    // prefix.
    DateiImportieren(m, pfad(QStringLiteral("ordner.vtrl")));
    ASSERT_EQ(ui.meldungen.size(), 1u);
    EXPECT_TRUE(ui.meldungen[0].startsWith(prefix));
    EXPECT_GT(ui.meldungen[0].size(), prefix.size());
    EXPECT_EQ(DokumentText(m), vorher);
}

TEST_F(Dokumentdatei, AByteOrderMarkBeforeTheLineIsAccepted)
{
    // The UTF-8 byte order mark is dropped before decoding, and the file reads without any
    // message.
    DateiImportieren(m, schreibeRoh("\xEF\xBB\xBF" + alsDatei(mitKopf(QStringLiteral("0,1,2,,,\n")))));
    EXPECT_TRUE(ui.meldungen.empty());
    EXPECT_EQ(m.node->size(), 1u);
}

// ---------------------------------------------------------------------------
// Documents handed over by the desktop

TEST_F(Dokumentdatei, DesktopDocumentIsReadThenRebuiltListedAndCentred)
{
    // Two nodes at x 120 and 160, at the same z, with one member between them.
    const QString p = schreibeText(mitKopf(QStringLiteral("0,120,-40,,,\n1,160,-40,,,\n"),
                                           QStringLiteral("0,0,1,0,0,\n")));
    DokumentGeoeffnet(m, p);
    EXPECT_TRUE(ui.meldungen.empty());
    // The first four entries are the read's own notifications. The desktop path then adds canvas,
    // list and canvas for its rebuild, list update and centring.
    EXPECT_EQ(ui.protokoll, (QStringList{QStringLiteral("raster"), QStringLiteral("canvas"), QStringLiteral("canvas"),
                                         QStringLiteral("liste"), QStringLiteral("canvas"), QStringLiteral("liste"),
                                         QStringLiteral("canvas")}));
    EXPECT_EQ(m.node->size(), 2u);
    EXPECT_EQ(m.beams->size(), 1u);
    EXPECT_EQ(m.OffsetX, 410.0);
    EXPECT_EQ(m.OffsetY, 248.0);
}

TEST_F(Dokumentdatei, DesktopMissingFileOrNoPathDoesNothing)
{
    fuelleBeispiel(m);
    m.beams->at(0).force = 5.0;
    ui.protokoll.clear();
    // An empty path and a path to no file are both passed over silently: no message, no
    // notification, and the member result stays.
    DokumentGeoeffnet(m, QString());
    DokumentGeoeffnet(m, pfad(QStringLiteral("gibtsnicht.vtrl")));
    EXPECT_TRUE(ui.meldungen.empty());
    EXPECT_TRUE(ui.protokoll.isEmpty());
    EXPECT_EQ(m.beams->at(0).force, 5.0);
}

TEST_F(Dokumentdatei, DesktopFileThatIsNoDocumentKeepsTheTrussRebuiltAndCentred)
{
    fuelleBeispiel(m);
    m.beams->at(0).force = 5.0;
    m.ZoomFactor = 3.0;
    m.selectedNodeID = 1;
    const QString vorher = DokumentText(m);
    ui.protokoll.clear();

    // A file that is not a document gives the usual import error. Unlike a missing file, the truss
    // is still rebuilt: its results are cleared, zoom returns to 1, the selection becomes -1, and
    // the same three notifications follow as after a successful desktop read.
    DokumentGeoeffnet(m, schreibeRoh("kein Dokument\n"));
    ASSERT_EQ(ui.meldungen.size(), 1u);
    EXPECT_EQ(ui.meldungen[0],
              QStringLiteral("Fehler beim Importieren der Datei: Der Inhalt ist nicht gültig Base64-kodiert."));
    EXPECT_EQ(DokumentText(m), vorher);
    EXPECT_FALSE(m.beams->at(0).force.has_value());
    EXPECT_EQ(m.ZoomFactor, 1.0);
    EXPECT_EQ(m.selectedNodeID, -1);
    EXPECT_EQ(ui.protokoll, (QStringList{QStringLiteral("canvas"), QStringLiteral("liste"), QStringLiteral("canvas")}));
}
