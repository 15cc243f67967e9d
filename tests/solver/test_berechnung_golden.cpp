// Whole calculation runs on a table of trusses, compared with digests of the
// report text and of every result recorded from a known-good build: the
// report text (character by character), member forces, zero-force marks,
// angles, reactions (bit for bit), node colours, pivot marks, and every
// message and question shown. Any change to the output of a run, however
// small, shows up here.
#include "solver/Berechnung.h"

#include "FakeOberflaeche.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <bit>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace vantrel;

namespace {

// A truss in metres (40 world units per metre at the default grid), z downward.
struct Bau {
    // ui is declared before m because members are initialised in declaration order, so the fake
    // exists by the time m is built with its address.
    test::FakeOberflaeche ui;
    Modell m{&ui};
    // Counter for load ids: each last() call takes the next value, starting at 0, across the whole
    // truss.
    Id kraftId = 0;
    // Member ids run 0, 1, 2, … in the order of the s() calls; s() returns the id it used.
    Id stabId = 0;

    Bau()
    {
        // The node and member tables are optional (the digest checks has_value), so both are set
        // to empty tables before k(), s() and last() dereference them.
        m.node = KnotenTabelle{};
        m.beams = StabTabelle{};
    }
    Id k(double x, double z, const char* lager = "")
    {
        // Node ids follow call order (0, 1, 2, …) because nodes are only ever added, so builders
        // can name nodes by plain numbers.
        const Id id = static_cast<Id>(m.node->size());
        Knoten kn;
        // Metres become world units here, e.g. x = 2.5 m gives 100.
        kn.x = x * 40.0;
        kn.z = z * 40.0;
        // Free nodes pass "" and so get an empty support name.
        kn.support = QString::fromUtf8(lager);
        m.node->insert(id, kn);
        return id;
    }
    Id s(Id a, Id b)
    {
        Stab st;
        st.node1 = a;
        st.node2 = b;
        m.beams->insert(stabId, st);
        return stabId++;
    }
    void last(Id knoten, double betrag, double winkel)
    {
        Kraft f;
        f.id = kraftId++;
        f.magnitude = betrag;
        f.angle = winkel;
        // The node must already exist: at() is used, not insertion.
        m.node->at(knoten).forces.push_back(f);
    }
};

// n-panel Pratt truss with panel width 2 m and height h; `last(i)` is the load
// at bottom node i.
void Pratt(Bau& b, int n, double h, const std::function<double(int)>& last)
{
    // u holds bottom nodes 0..n; o holds top nodes at indices 1..n-1 only, so o[0] and o[n] stay
    // -1 and are never read.
    std::vector<Id> u, o(static_cast<std::size_t>(n + 1), -1);
    for (int i = 0; i <= n; ++i)
        u.push_back(b.k(i * 2.0, 0.0, i == 0 ? "festlager_unten" : (i == n ? "loslager_unten" : "")));
    for (int i = 1; i < n; ++i)
        o[static_cast<std::size_t>(i)] = b.k(i * 2.0, -h);
    auto U = [&](int i) { return u[static_cast<std::size_t>(i)]; };
    auto O = [&](int i) { return o[static_cast<std::size_t>(i)]; };
    for (int i = 0; i < n; ++i)
        b.s(U(i), U(i + 1));
    // The top chord has n-2 members; for n = 30 that is 28.
    for (int i = 1; i + 1 < n; ++i)
        b.s(O(i), O(i + 1));
    b.s(U(0), O(1));
    b.s(O(n - 1), U(n));
    for (int i = 1; i < n; ++i)
        b.s(O(i), U(i));
    // The diagonals fall towards the middle from both sides: O(i)–U(i+1) on the left, O(i)–U(i-1)
    // on the right, n-2 in all. Together with n bottom, n-2 top, 2 end and n-1 vertical members
    // this gives 4n-3 members on 2n nodes, the same as 2k-3 (for n = 30: 117 members, 60 nodes).
    for (int i = 1; i < n / 2; ++i)
        b.s(O(i), U(i + 1));
    for (int i = n / 2 + 1; i < n; ++i)
        b.s(O(i), U(i - 1));
    // Every inner bottom node gets a load at 90°, the same angle system as members, so it points
    // along +z (downward).
    for (int i = 1; i < n; ++i)
        b.last(U(i), last(i), 90.0);
}

// Same layout as Pratt with 3 m panels, but the diagonals run from bottom node i to top node i±1,
// and the loads sit on the top nodes. Needs n ≥ 2 for U(2).
void Howe(Bau& b, int n, double h)
{
    std::vector<Id> u, o(static_cast<std::size_t>(n + 1), -1);
    for (int i = 0; i <= n; ++i)
        u.push_back(b.k(i * 3.0, 0.0, i == 0 ? "festlager_unten" : (i == n ? "loslager_unten" : "")));
    for (int i = 1; i < n; ++i)
        o[static_cast<std::size_t>(i)] = b.k(i * 3.0, -h);
    auto U = [&](int i) { return u[static_cast<std::size_t>(i)]; };
    auto O = [&](int i) { return o[static_cast<std::size_t>(i)]; };
    for (int i = 0; i < n; ++i)
        b.s(U(i), U(i + 1));
    for (int i = 1; i + 1 < n; ++i)
        b.s(O(i), O(i + 1));
    b.s(U(0), O(1));
    b.s(O(n - 1), U(n));
    for (int i = 1; i < n; ++i)
        b.s(O(i), U(i));
    for (int i = 1; i < n / 2; ++i)
        b.s(U(i), O(i + 1));
    for (int i = n / 2 + 1; i < n; ++i)
        b.s(U(i), O(i - 1));
    for (int i = 1; i < n; ++i)
        b.last(O(i), 5.0, 90.0);
    // An extra inclined load of 7.5 at 135° on bottom node 2.
    b.last(U(2), 7.5, 135.0);
}

// n+1 bottom nodes 4 m apart and n top nodes midway, 3 m up. The roller is on the left and the
// fixed support on the right, the other way round from Pratt. This gives 4n-1 members on 2n+1
// nodes, equal to 2k-3. For n = 5 the three loads land on three different nodes.
void Warren(Bau& b, int n)
{
    std::vector<Id> u, o;
    for (int i = 0; i <= n; ++i)
        u.push_back(b.k(i * 4.0, 0.0, i == 0 ? "loslager_unten" : (i == n ? "festlager_unten" : "")));
    for (int i = 0; i < n; ++i)
        o.push_back(b.k(i * 4.0 + 2.0, -3.0));
    for (int i = 0; i < n; ++i)
        b.s(u[i], u[i + 1]);
    for (int i = 0; i + 1 < n; ++i)
        b.s(o[i], o[i + 1]);
    // Two diagonals per panel join each top node to both bottom nodes beneath it, forming the
    // triangles.
    for (int i = 0; i < n; ++i) {
        b.s(u[i], o[i]);
        b.s(o[i], u[i + 1]);
    }
    b.last(o[1], 20.0, 90.0);
    b.last(u[2], 12.0, 60.0);
    // A horizontal load (angle 0) on the last top node.
    b.last(o[n - 1], 8.0, 0.0);
}

// Cantilever with two rows of 4 nodes, the lower row 2 m below. Both supports are on the left
// column. Nodes are created in pairs, so o[i] gets id 2i and u[i] gets id 2i+1. This gives 13
// members on 8 nodes, equal to 2·8-3.
void Kragarm(Bau& b)
{
    const int n = 3;
    std::vector<Id> o, u;
    for (int i = 0; i <= n; ++i) {
        o.push_back(b.k(i * 2.0, 0.0, i == 0 ? "festlager_links" : ""));
        u.push_back(b.k(i * 2.0, 2.0, i == 0 ? "loslager_links" : ""));
    }
    for (int i = 0; i < n; ++i) {
        b.s(o[i], o[i + 1]);
        b.s(u[i], u[i + 1]);
        // One diagonal per panel, from the upper node to the next lower node.
        b.s(o[i], u[i + 1]);
    }
    for (int i = 0; i <= n; ++i)
        b.s(o[i], u[i]);
    b.last(o[n], 15.0, 90.0);
    b.last(u[n], 4.0, 180.0);
    b.last(o[2], 6.0, 45.0);
}

// Roof truss with 6 panels of 2 m. The top nodes are 1, 2, 3, 2, 1 m high. It has 21 members on 12
// nodes, equal to 2k-3.
void Dachbinder(Bau& b)
{
    const int n = 6;
    std::vector<Id> u, o(n + 1, -1);
    for (int i = 0; i <= n; ++i)
        u.push_back(b.k(i * 2.0, 0.0, i == 0 ? "festlager_unten" : (i == n ? "loslager_unten" : "")));
    // hoehe(i) rises to 3 at the middle node and falls again: i = 1..5 gives 1, 2, 3, 2, 1.
    auto hoehe = [](int i) { return (i <= 3 ? i : 6 - i) * 1.0; };
    for (int i = 1; i < n; ++i)
        o[i] = b.k(i * 2.0, -hoehe(i));
    for (int i = 0; i < n; ++i)
        b.s(u[i], u[i + 1]);
    b.s(u[0], o[1]);
    for (int i = 1; i + 1 < n; ++i)
        b.s(o[i], o[i + 1]);
    b.s(o[n - 1], u[n]);
    for (int i = 1; i < n; ++i)
        b.s(o[i], u[i]);
    // Four diagonals, two per half, all ending at a bottom node next to or at the middle bottom
    // node u[3].
    b.s(o[1], u[2]);
    b.s(o[2], u[3]);
    b.s(o[4], u[3]);
    b.s(o[5], u[4]);
    for (int i = 1; i < n; ++i)
        b.last(o[i], 6.0, 90.0);
    // o[2] carries a horizontal load on top of its vertical 6 kN.
    b.last(o[2], 3.0, 180.0);
}

// The roller support r is 1.5 m higher than the fixed support a. There are 5 nodes and 7 members,
// so 2k-3 = 7.
void LagerVerschiedenHoch(Bau& b)
{
    const Id a = b.k(0.0, 0.0, "festlager_unten");
    const Id c = b.k(2.0, -2.0);
    const Id d = b.k(4.0, -2.5);
    const Id e = b.k(3.0, 0.0);
    const Id r = b.k(6.0, -1.5, "loslager_unten");
    b.s(a, c);
    b.s(c, d);
    b.s(d, r);
    b.s(a, e);
    b.s(e, r);
    b.s(c, e);
    b.s(d, e);
    b.last(c, 10.0, 90.0);
    b.last(d, 6.0, 180.0);
    b.last(e, 4.0, 315.0);
}

void SchraegeRolle(Bau& b)
{
    // Fixed support at (4, 2) and roller at the origin. Node ids follow creation order, so fest is
    // 0 and rolle is 3. There are 4 nodes and 5 members, so 2·4-3 = 5.
    const Id fest = b.k(4.0, 2.0, "festlager_unten");
    const Id oben = b.k(2.0, -2.0);
    const Id mitte = b.k(1.0, 1.0);
    const Id rolle = b.k(0.0, 0.0, "loslager_links");
    b.s(fest, rolle);
    b.s(rolle, oben);
    b.s(oben, fest);
    b.s(mitte, rolle);
    b.s(mitte, fest);
    b.last(oben, 12.0, 120.0);
    // A 5 kN load at 270°, pointing opposite to the downward 90°.
    b.last(mitte, 5.0, 270.0);
}

void AlleRichtungen(Bau& b)
{
    // With n = 6 the Pratt truss has 12 nodes and places 5 zero loads with ids 0..4. They are
    // cleared below, but kraftId keeps counting, so the new loads get ids 5..15.
    Pratt(b, 6, 2.5, [](int) { return 0.0; });
    for (auto& [id, k] : *b.m.node)
        k.forces.clear();
    // The angles include a negative one and one above 360, so the run must handle directions
    // outside 0..360 as given.
    const double winkel[] = {0, 30, 45, 90, 135, 180, 225, 270, 315, -60, 400};
    int kn = 1;
    for (double w : winkel) {
        // kn runs 1..11, so with 12 nodes the loads go on nodes 1..11 with magnitudes 4..14, e.g.
        // node 3 gets 6 at 45°.
        b.last(kn % static_cast<int>(b.m.node->size()), 3.0 + kn, w);
        kn += 1;
    }
}

// Two fixed supports and a loaded node with three members: nothing solves.
void Unloesbar(Bau& b)
{
    // Node ids 0..3 follow the call order, which the plain numbers in s() and last() rely on.
    b.k(0, 0, "festlager_unten");
    b.k(6, 0, "festlager_unten");
    b.k(3, -3);
    b.k(3, 0);
    b.s(0, 2);
    b.s(2, 1);
    b.s(0, 3);
    b.s(3, 1);
    b.s(2, 3);
    b.last(2, 10, 90);
}

// A node that its single horizontal member cannot hold.
void Ungleichgewicht(Bau& b)
{
    // Node 2, the roller, is not joined to any member.
    b.k(0, 0, "festlager_unten");
    b.k(2, 0);
    b.k(10, 0, "loslager_unten");
    b.s(0, 1);
    b.last(1, 10, 90);
}

void HebelarmNull(Bau& b)
{
    // Both supports lie on the vertical line x = 0, 2 m apart, and the third node is 3 m to the
    // right. There are 3 members on 3 nodes.
    b.k(0, 2, "festlager_unten");
    b.k(0, 0, "loslager_unten");
    b.k(3, 1);
    b.s(0, 1);
    b.s(1, 2);
    b.s(2, 0);
    b.last(2, 10, 90);
}

// Digest of everything a run leaves behind apart from the report text.
QByteArray ErgebnisDigest(const Bau& b)
{
    // All values go into one SHA-256 stream in a fixed order, so a value moved from one field to
    // another also changes the digest.
    QCryptographicHash h(QCryptographicHash::Sha256);
    auto zahl = [&h](double v) {
        // Raw bits are hashed, so 0.0 and -0.0, or two NaNs with different bits, give different
        // digests.
        const auto bits = std::bit_cast<std::uint64_t>(v);
        h.addData(QByteArrayView(reinterpret_cast<const char*>(&bits), sizeof bits));
    };
    // Integers go in as 8 raw bytes in the machine's byte order.
    auto ganz = [&h](std::int64_t v) { h.addData(QByteArrayView(reinterpret_cast<const char*>(&v), sizeof v)); };
    auto text = [&h, &ganz](const QString& t) {
        // A length prefix keeps ("ab", "c") apart from ("a", "bc").
        ganz(t.size());
        // The text goes in as UTF-16 code units, 2 bytes each.
        h.addData(QByteArrayView(reinterpret_cast<const char*>(t.utf16()), t.size() * 2));
    };
    auto optZahl = [&](const std::optional<double>& v) {
        // A presence flag comes first, so an empty optional and a present value hash differently.
        ganz(v.has_value());
        if (v)
            zahl(*v);
    };
    const Modell& m = b.m;
    ganz(m.node.has_value());
    if (m.node)
        for (const auto& [id, k] : *m.node) {
            ganz(id);
            zahl(k.reactionX);
            zahl(k.reactionZ);
            // Three states: 0 unset, 1 false, 2 true.
            ganz(k.istDrehpunkt ? (*k.istDrehpunkt ? 2 : 1) : 0);
            ganz(k.color.has_value());
            if (k.color)
                ganz(k.color->r * 16777216LL + k.color->g * 65536LL + k.color->b * 256LL + k.color->a);
        }
    ganz(m.beams.has_value());
    if (m.beams)
        for (const auto& [id, s] : *m.beams) {
            ganz(id);
            optZahl(s.force);
            ganz(s.isNullBeam ? (*s.isNullBeam ? 2 : 1) : 0);
            optZahl(s.angle1);
            optZahl(s.angle2);
            // An empty berechnetAnKnoten hashes as -2.
            ganz(s.berechnetAnKnoten.value_or(-2));
        }
    ganz(m.DrehpunktWechselVersuche);
    for (const QString& t : b.ui.meldungen)
        text(t);
    // -1 separates messages from questions, so moving a text from one list to the other changes
    // the digest.
    ganz(-1);
    for (const Bestaetigung& f : b.ui.fragen) {
        text(f.message);
        text(f.explanation);
        text(f.actionCaption);
        text(f.cancelCaption);
        ganz(f.cancelVisible);
    }
    ganz(b.ui.berichtUebergaben);
    ganz(b.ui.canvasRefreshes);
    text(m.inputText);
    // The digest keeps the first 32 hex characters, i.e. 128 of the 256 bits.
    return h.result().toHex().left(32);
}

QByteArray TextDigest(const QString& t)
{
    // Same truncation as ErgebnisDigest, but with no length prefix; the report length is checked
    // separately through laenge.
    return QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char*>(t.utf16()), t.size() * 2),
                                    QCryptographicHash::Sha256)
        .toHex()
        .left(32);
}

struct Fall {
    const char* name;
    // Applied to a fresh Bau before the run.
    std::function<void(Bau&)> bau;
    qsizetype laenge;       // characters of the report
    const char* text;       // digest of the report
    const char* ergebnis;   // digest of everything else
};

const Fall faelle[] = {
    {"Pratt30", [](Bau& b) { Pratt(b, 30, 2.0, [](int) { return 10.0; }); }, 330130, "39f38972d70b9095fe9d503c441f9c1e", "cc573dc90997afd453523f6f9ccaf648"},
    {"Pratt600", [](Bau& b) { Pratt(b, 600, 2.0, [](int i) { return 10.0 + (i % 13); }); }, 6962902, "001d8a64c7718b1432e740451668a2aa",
     "8160c20f34f1cc522478e0c58e4d4142"},
    {"Pratt30Fuenf", [](Bau& b) {
         // Names on node 3 and member 4 bring custom names into the report.
         Pratt(b, 30, 2.0, [](int i) { return 10.0 + i / 7.0; });
         b.m.Dezimalstellen = 5;
         b.m.node->at(3).name = QStringLiteral("Mitte");
         b.m.beams->at(4).name = QStringLiteral("Gurt");
     }, 337083, "4d9acdae83fda29bc07db1138ec10ebe", "630f10977fa64af10303890b39d0a7d6"},
    {"Pratt30OhneNullstab", [](Bau& b) {
         // Loads grow with i, e.g. 12345.678 at i = 1 and about 358025 at i = 29.
         Pratt(b, 30, 1.5, [](int i) { return 12345.678 * i; });
         b.m.NullStabPrüfung = false;
     }, 342971, "790e9f42360bf41e7083ec737a07b582", "2e238230a3cbdaa8d7fc0888feafa435"},
    {"Pratt12Null", [](Bau& b) {
         Pratt(b, 12, 3.0, [](int i) { return 10.0 + i; });
         b.m.Dezimalstellen = 0;
         // A non-default Raster while the nodes are still placed at 40 units per metre.
         b.m.Raster = 50;
     }, 124554, "b5977a52df33360962d52e9f34688ee1", "021d90163498a07935b18eb9ca66d31d"},
    {"Pratt8Zwoelf", [](Bau& b) {
         // Loads that do not divide evenly, e.g. i = 1 gives 250000 and i = 2 gives 200000,
         // printed with 12 decimals.
         Pratt(b, 8, 2.0, [](int i) { return 1e6 / (3.0 + i); });
         b.m.Dezimalstellen = 12;
     }, 85747, "bb77427f3b0c92e11c3dc22d89c49e9a", "9dc0b8dd13bc660dd7db44c69f905924"},
    {"Howe6", [](Bau& b) { Howe(b, 6, 3.0); }, 58377, "228d0130bb25a2834c3295e100552c87", "ba6bd058334cb85d810d6edc9a66c81d"},
    {"Warren5", [](Bau& b) { Warren(b, 5); }, 53390, "d9e9df1712a1f147298e665c2c33af8c", "be395f8378d632269449589f5e6c05a5"},
    {"Kragarm", [](Bau& b) { Kragarm(b); }, 36723, "f5b1e5243125b14bffe089d71aa001b6", "9170b6757b0cb547586e72b6c22bf705"},
    {"Dachbinder", [](Bau& b) { Dachbinder(b); }, 53821, "f0970859d2c16bf58eabdce941b496f3", "23da4b52d9a4614a9bb0045d449f4498"},
    {"LagerVerschiedenHoch", [](Bau& b) { LagerVerschiedenHoch(b); }, 21533, "c4995e5acdd996c5f74afcb3767ffe24", "6bac2dc65c439e2469b6dcbeee16aabf"},
    {"SchraegeRolle", [](Bau& b) { SchraegeRolle(b); }, 15848, "6de6ac745f62c7b83da858635fea7363", "cb500528d395afe492bfcefff40cfcf1"},
    {"AlleRichtungen", [](Bau& b) { AlleRichtungen(b); }, 64799, "eab05a6d8a7f963e4c526322e7ad7dfa", "9177564bfb3c086905eeafb5e4b9f533"},
    {"Unloesbar", [](Bau& b) { Unloesbar(b); }, 6928, "c0527dd2b9af38a47654c2e338000f73", "d62fd2866ab6c885269f302a2ddd065a"},
    {"UnloesbarOhneNullstab", [](Bau& b) {
         Unloesbar(b);
         b.m.NullStabPrüfung = false;
     }, 1863, "3fb683413a604d060bb0912378d8eff4", "abb023ebca549c5bd63783278a6b2e87"},
    {"UngleichgewichtAbgelehnt", [](Bau& b) { Ungleichgewicht(b); }, 4570, "8b13ae8b490b8a0f45dd3b7e3329e414", "86da8183796b84aa75f4bc585f633a69"},
    {"UngleichgewichtWechsel", [](Bau& b) {
         Ungleichgewicht(b);
         // Differs from the previous case only by one queued true answer in the fake UI.
         b.ui.antworten = {true};
     }, 4566, "e67d455d2c72eb1a3d668d968978c557", "6bb249501ea690490d7d4e66f052edc2"},
    {"HebelarmNull", [](Bau& b) { HebelarmNull(b); }, 10575, "79006f1985f65f66efb49d9fe39c3cb1", "3c2056a51a5eee96de70a2a932c52d68"},
    {"OhneLast", [](Bau& b) {
         // Two supports and one member with no load; the report is only 46 characters long.
         b.k(0, 0, "festlager_unten");
         b.k(2, 0, "loslager_unten");
         b.s(0, 1);
     }, 46, "2d423ffc5bd892f83f4f5b28a8e3a9eb", "1010126e547372cca59c3f5fc4106ba5"},
};

// googletest prints the case name through this instead of the struct's raw bytes.
void PrintTo(const Fall& f, std::ostream* os)
{
    *os << f.name;
}

class Golden : public ::testing::TestWithParam<Fall> {};

TEST_P(Golden, BerichtUndErgebnisseUnveraendert)
{
    const Fall& f = GetParam();
    Bau b;
    f.bau(b);
    // The whole calculation runs once on the built model; the checks then read the report and
    // everything recorded in b.
    BerechneAlles(b.m);
    const QByteArray text = TextDigest(b.m.Ausgabestring);
    const QByteArray ergebnis = ErgebnisDigest(b);
    // The length is checked on its own, so a failure shows how far the report grew or shrank, not
    // only that a digest differs.
    EXPECT_EQ(b.m.Ausgabestring.size(), f.laenge);
    EXPECT_EQ(text.toStdString(), std::string(f.text));
    EXPECT_EQ(ergebnis.toStdString(), std::string(f.ergebnis));
    // On any failure a table row with the new values is printed, ready to paste once a change in
    // output is intended.
    if (::testing::Test::HasFailure())
        std::printf("    {\"%s\", ..., %lld, \"%s\", \"%s\"},\n", f.name, static_cast<long long>(b.m.Ausgabestring.size()),
                    text.constData(), ergebnis.constData());
}

TEST(Golden, ZweiterLaufGleich)
{
    // A run on the result of a run gives the same report and results (the
    // pivot marked beforehand, so that neither run has to mark it).
    Bau a;
    Pratt(a, 10, 2.0, [](int i) { return 3.0 * i; });
    // Node 10 of a 10-panel Pratt truss is U(10), the right-hand roller.
    a.m.node->at(10).istDrehpunkt = true;
    BerechneAlles(a.m);
    const QString erster = a.m.Ausgabestring;
    const QByteArray ergebnis = ErgebnisDigest(a);
    // The counters are reset so that the second run's counts must equal the first run's for the
    // digests to match.
    a.ui.berichtUebergaben = 0;
    a.ui.canvasRefreshes = 0;
    BerechneAlles(a.m);
    EXPECT_EQ(a.m.Ausgabestring, erster);
    EXPECT_EQ(ErgebnisDigest(a), ergebnis);
}

TEST(Golden, TabUndZeilenumbruchTiefImBericht)
{
    // A member name with a tab and a CR LF, written far into a long report.
    Bau b;
    Pratt(b, 30, 2.0, [](int) { return 10.0; });
    // Member 80 in Pratt 30 is a vertical: ids 0..29 are the bottom chord, 30..57 the top chord,
    // 58 and 59 the end diagonals, and 60 + (i-1) the vertical at i, so 80 joins O(21) and U(21).
    b.m.beams->at(80).name = QStringLiteral("Gurt\tA\r\nB");
    BerechneAlles(b.m);
    const QString& t = b.m.Ausgabestring;
    // In the report the tab appears as a space and CR LF as ¶, placed beyond character 100000.
    EXPECT_GT(t.indexOf(QStringLiteral("Gurt A¶B")), 100000);
    EXPECT_FALSE(t.contains(QLatin1Char('\t')));
    EXPECT_FALSE(t.contains(QLatin1Char('\r')));
    // After the run, inputText holds the same text as the report.
    EXPECT_EQ(b.m.inputText, t);
}

INSTANTIATE_TEST_SUITE_P(Fachwerke, Golden, ::testing::ValuesIn(faelle),
                         [](const ::testing::TestParamInfo<Fall>& info) { return std::string(info.param.name); });

} // namespace
