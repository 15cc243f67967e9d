// The force plan search: snapshot of a node, input arrows, chains, closed
// polygons, the true member senses, limit, Stop, cancel and errors. The
// search on the window's thread is tested with the window.
#include "forceplan/KraeftePlanSuche.h"

#include "FakeOberflaeche.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vantrel;

namespace {

// A load whose arrow, at scale 1, runs by (dx, dz) in the plane of the force
// plan (x right, z down).
Kraft LastMitPfeil(double dx, double dz, const QString& name)
{
    Kraft f;
    f.magnitude = std::hypot(dx, dz);
    // the arrow runs along angle + 180 degrees, up positive
    f.angle = std::atan2(dz, -dx) * 180.0 / Modell::PI;
    f.name = name;
    return f;
}

KraeftePlanSchnappschuss Lasten(const std::vector<Kraft>& lasten, double scale = 1.0, double tol = 1.0)
{
    KraeftePlanSchnappschuss s;
    s.knotenId = 0;
    s.forces = lasten;
    s.scale = scale;
    s.tol = tol;
    return s;
}

SuchEinstellungen Einstellungen(bool ohneKreuzung = true, bool nurMax = true)
{
    SuchEinstellungen e;
    e.NurOhneKreuzung = ohneKreuzung;
    e.NurMaxWinkelLösungen = nurMax;
    e.seed = 12345;
    e.log = {};
    return e;
}

// Five loads around a pentagon-like closed chain; the first two run the same
// way, so orders in which they stand side by side lose a corner.
std::vector<Kraft> FuenfLasten()
{
    return {LastMitPfeil(10, 0, QStringLiteral("A")), LastMitPfeil(5, 0, QStringLiteral("B")),
            LastMitPfeil(-5, 12, QStringLiteral("C")), LastMitPfeil(-14, -2, QStringLiteral("D")),
            LastMitPfeil(4, -10, QStringLiteral("E"))};
}

QStringList Schlüssel(const std::vector<Loesung>& l)
{
    QStringList k;
    for (const Loesung& s : l)
        k.push_back(s.zyklischerSchlüssel);
    return k;
}

// --- snapshot -----------------------------------------------------------------

struct Knotenmodell {
    test::FakeOberflaeche ui;
    Modell m{&ui};
    Knotenmodell()
    {
        m.node.emplace();
        m.beams.emplace();
        Knoten k;
        k.connections = {4, 7, 9};
        k.reactionX = 0.0;
        k.reactionZ = 3.0;
        Kraft f;
        f.id = 0;
        f.magnitude = 2.0;
        f.angle = 90.0;
        k.forces.push_back(f);
        m.node->insert(1, k);
        m.node->insert(2, Knoten{});
        Stab a; // solved
        a.node1 = 1;
        a.node2 = 2;
        a.angle = 30.0;
        a.force = -4.0;
        m.beams->insert(4, a);
        Stab b; // not solved
        b.node1 = 2;
        b.node2 = 1;
        m.beams->insert(7, b);
        // 9 is not in the member table
    }
};

TEST(Schnappschuss, OhneKnotenNichts)
{
    Knotenmodell km;
    EXPECT_FALSE(ErstelleSchnappschuss(km.m, -1, 900, 1.0));
    EXPECT_FALSE(ErstelleSchnappschuss(km.m, 5, 900, 1.0));
    Modell leer;
    EXPECT_FALSE(ErstelleSchnappschuss(leer, 0, 900, 1.0));
    leer.node.emplace();
    EXPECT_FALSE(ErstelleSchnappschuss(leer, 0, 900, 1.0));
}

TEST(Schnappschuss, LiestKnotenStaebeUndLager)
{
    Knotenmodell km;
    km.m.ZeichenFarben.emplace();
    km.m.ZeichenFarben->setze(QStringLiteral("DruckStab"), Farbe{1, 2, 3, 255});
    const auto s = ErstelleSchnappschuss(km.m, 1, 900, 1.0);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->forces.size(), 1u);
    ASSERT_EQ(s->beams.size(), 1u); // only the solved member
    EXPECT_EQ(s->beams[0].id, 4);
    EXPECT_EQ(s->beams[0].name, QStringLiteral("S₅"));
    EXPECT_DOUBLE_EQ(s->beams[0].angle, 30.0);
    ASSERT_EQ(s->supports.size(), 2u);
    EXPECT_DOUBLE_EQ(s->supports[0].angle, 0.0);
    EXPECT_DOUBLE_EQ(s->supports[1].magnitude, 3.0);
    EXPECT_DOUBLE_EQ(s->supports[1].angle, 270.0);
    EXPECT_EQ(s->druckStab, (Farbe{1, 2, 3, 255}));
    EXPECT_EQ(s->zugStab, (Farbe{0, 0, 255, 255}));
    // every attached member gets its own id, solved or not
    EXPECT_EQ(km.m.beams->at(4).id, 4);
    EXPECT_EQ(km.m.beams->at(7).id, 7);
}

TEST(Schnappschuss, MassstabUndToleranz)
{
    Knotenmodell km;
    // all below 5 kN: largest value 5
    auto s = ErstelleSchnappschuss(km.m, 1, 900, 1.0);
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->scale, 90.0);
    EXPECT_DOUBLE_EQ(s->tol, 4.0 * 90.0 * 0.01); // 1 % of the longest arrow (4 kN)
    km.m.beams->at(4).force = -20.0;
    s = ErstelleSchnappschuss(km.m, 1, 900, 2.0);
    EXPECT_DOUBLE_EQ(s->scale, 45.0);
    EXPECT_DOUBLE_EQ(s->tol, 20.0 * 45.0 * 0.01);
    // The tolerance follows the drawing: the same share of the arrows at
    // every canvas width.
    const auto schmal = ErstelleSchnappschuss(km.m, 1, 200, 1.0);
    EXPECT_DOUBLE_EQ(schmal->tol / schmal->scale, s->tol / s->scale);
}

// The member's end at the node gives the true sense of its arrow: along the
// member's angle at its node1, against it at its node2.
TEST(Schnappschuss, WahrerSinnNachDemStabende)
{
    test::FakeOberflaeche ui;
    Modell m(&ui);
    m.node.emplace();
    m.beams.emplace();
    Knoten mitte;
    mitte.connections = {3, 5};
    m.node->insert(0, mitte);
    m.node->insert(1, Knoten{});
    m.node->insert(2, Knoten{});
    Stab weg; // 0 -> 1
    weg.node1 = 0;
    weg.node2 = 1;
    weg.force = 2.0;
    m.beams->insert(3, weg);
    Stab hin; // 2 -> 0
    hin.node1 = 2;
    hin.node2 = 0;
    hin.force = -2.0;
    m.beams->insert(5, hin);
    const auto s = ErstelleSchnappschuss(m, 0, 900, 1.0);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->beams.size(), 2u);
    EXPECT_FALSE(s->beams[0].amNode2);
    EXPECT_TRUE(s->beams[1].amNode2);
    const auto p = ErzeugeEingabePfeile(*s);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_FALSE(p[0].wahrUmgekehrt);
    EXPECT_TRUE(p[1].wahrUmgekehrt);
    // the other end of the first member sees it reversed
    m.node->at(1).connections = {3};
    EXPECT_TRUE(ErstelleSchnappschuss(m, 1, 900, 1.0)->beams[0].amNode2);
}

// --- input arrows -------------------------------------------------------------------

TEST(Eingabepfeile, Lasten)
{
    KraeftePlanSchnappschuss s;
    Kraft a;
    a.magnitude = 10.0;
    a.angle = 90.0;
    Kraft b;
    b.magnitude = -4.0;
    b.angle = 180.0;
    Kraft null;
    null.magnitude = 0.0;
    Kraft leerName; // a blank name and id 2
    leerName.magnitude = 1.0;
    leerName.name = QStringLiteral(" ");
    leerName.id = 2;
    Kraft mitLeerzeichen;
    mitLeerzeichen.magnitude = 1.0;
    mitLeerzeichen.name = QStringLiteral(" Wind ");
    s.forces = {a, null, b, leerName, mitLeerzeichen};
    const auto p = ErzeugeEingabePfeile(s);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].typ, QStringLiteral("kraft"));
    EXPECT_DOUBLE_EQ(p[0].kraft, -10.0);
    EXPECT_DOUBLE_EQ(p[0].angle, 90.0);
    EXPECT_EQ(p[0].name, QStringLiteral("F₀"));
    EXPECT_DOUBLE_EQ(p[1].kraft, -4.0);
    EXPECT_DOUBLE_EQ(p[1].angle, 180.0);
    EXPECT_EQ(p[1].name, QStringLiteral("F₁")); // the zero load does not count
    EXPECT_EQ(p[2].name, QStringLiteral("F₃"));
    EXPECT_EQ(p[3].name, QStringLiteral(" Wind "));
}

TEST(Eingabepfeile, LagerUndStaebeInDieserReihenfolge)
{
    KraeftePlanSchnappschuss s;
    s.supports = {Reaktion{-4.5, 0.0}, Reaktion{0.0, 270.0}};
    auto stab = [](Id id, std::optional<double> kraft, bool null = false) {
        StabEintrag e;
        e.id = id;
        e.force = kraft;
        e.isNullBeam = null;
        e.angle = -45.0;
        e.name = QStringLiteral("S") + Tiefgestellt(id + 1);
        return e;
    };
    s.beams = {stab(4, -12.5), stab(5, 0.0), stab(6, 0.0004, true), stab(9, 1e-9)};
    Kraft f;
    f.magnitude = 1.0;
    f.id = 0;
    s.forces = {f};
    const auto p = ErzeugeEingabePfeile(s);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].typ, QStringLiteral("kraft"));
    EXPECT_EQ(p[1].typ, QStringLiteral("lager"));
    EXPECT_DOUBLE_EQ(p[1].kraft, -4.5);
    EXPECT_EQ(p[1].name, QStringLiteral("Lx₁"));
    EXPECT_EQ(p[2].typ, QStringLiteral("stab"));
    EXPECT_DOUBLE_EQ(p[2].kraft, -12.5);
    EXPECT_DOUBLE_EQ(p[2].angle, -45.0);
    EXPECT_EQ(p[2].name, QStringLiteral("S₅"));
    EXPECT_EQ(p[3].name, QStringLiteral("S₁₀"));

    s.supports = {Reaktion{0.0, 0.0}, Reaktion{7.25, 270.0}, Reaktion{1.0, 45.0}};
    s.forces.clear();
    s.beams.clear();
    const auto l = ErzeugeEingabePfeile(s);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].name, QStringLiteral("Lz₂"));
    EXPECT_DOUBLE_EQ(l[0].kraft, 7.25);
    EXPECT_EQ(l[1].name, QStringLiteral("L₃"));
}

// --- chains and closed polygons -----------------------------------------------------

TEST(Kette, LastUndLagerLiegenRichtig)
{
    KraeftePlanSchnappschuss s;
    Kraft f;
    f.magnitude = 10.0;
    f.angle = 90.0; // acts downward
    f.id = 0;
    s.forces = {f};
    s.supports = {Reaktion{0.0, 0.0}, Reaktion{10.0, 270.0}};
    s.scale = 2.0;
    s.tol = 0.2;
    const auto e = SimuliereAllesOptimiert(s, Einstellungen());
    ASSERT_EQ(e.Lösungen.size(), 1u);
    const auto& k = e.Lösungen[0].pfeile;
    ASSERT_EQ(k.size(), 2u);
    const Pfeil& last = k[0].typ == QStringLiteral("kraft") ? k[0] : k[1];
    EXPECT_NEAR(last.endX - last.startX, 0.0, 1e-9);
    EXPECT_NEAR(last.endZ - last.startZ, 20.0, 1e-9); // downward in the plane
    EXPECT_EQ(last.farbe, (Farbe{128, 128, 128, 255}));
    EXPECT_DOUBLE_EQ(last.kraft, -10.0);
    EXPECT_DOUBLE_EQ(last.winkel, 90.0);
    EXPECT_DOUBLE_EQ(k[0].startX, 0.0);
    EXPECT_DOUBLE_EQ(k[1].startZ, k[0].endZ);
    EXPECT_EQ(e.Lösungen[0].innenwinkelSumme, 0.0);
    EXPECT_EQ(e.Lösungen[0].id, QStringLiteral("Lösung 0"));
    EXPECT_NEAR(e.Lösungen[0].rückkehrPunkt.y(), 0.0, 1e-9);
}

// A member under compression balanced by a load: forward when the load
// pushes the other way, reversed when it pushes the same way; the colour
// follows the force, not the sense.
TEST(Kette, StabsinnUndFarbe)
{
    for (double lastWinkel : {180.0, 0.0}) {
        KraeftePlanSchnappschuss s;
        Kraft f;
        f.magnitude = 5.0;
        f.angle = lastWinkel;
        f.id = 0;
        s.forces = {f};
        StabEintrag st;
        st.id = 0;
        st.force = -5.0;
        st.angle = 0.0;
        st.name = QStringLiteral("S₁");
        s.beams = {st};
        s.scale = 1.0;
        s.tol = 0.05;
        const auto e = SimuliereAllesOptimiert(s, Einstellungen());
        ASSERT_EQ(e.Lösungen.size(), 1u) << lastWinkel;
        const auto& k = e.Lösungen[0].pfeile;
        const Pfeil& stab = k[0].istStab() ? k[0] : k[1];
        const bool umgekehrt = lastWinkel == 0.0;
        EXPECT_EQ(stab.umgekehrt, umgekehrt);
        EXPECT_NEAR(stab.endX - stab.startX, umgekehrt ? 5.0 : -5.0, 1e-9);
        EXPECT_EQ(stab.farbe, s.druckStab);
        EXPECT_DOUBLE_EQ(stab.kraft, -5.0);
        EXPECT_DOUBLE_EQ(stab.winkel, 0.0);
    }
}

// Two equal parallel members close with either one reversed: the lower mask
// (the first member reversed) is stored, the other has the same key.
TEST(Geschlossen, NurDieNiedrigsteMaskeEinerReihenfolge)
{
    KraeftePlanSchnappschuss s;
    for (Id id : {0, 1}) {
        StabEintrag st;
        st.id = id;
        st.force = 3.0;
        st.angle = 60.0;
        st.name = QStringLiteral("S") + Tiefgestellt(id + 1);
        s.beams.push_back(st);
    }
    s.scale = 1.0;
    s.tol = 0.03;
    auto e = Einstellungen();
    e.reihenfolgen = std::vector<std::vector<int>>{{0, 1}};
    const auto r = SimuliereAllesOptimiert(s, e);
    ASSERT_EQ(r.Lösungen.size(), 1u);
    EXPECT_TRUE(r.Lösungen[0].pfeile[0].umgekehrt);
    EXPECT_FALSE(r.Lösungen[0].pfeile[1].umgekehrt);
    EXPECT_EQ(r.AnzahlGefundeneLösungen, 1);
}

// --- the true member senses ------------------------------------------------------

StabEintrag Stab(Id id, double kraft, double winkel, bool amNode2)
{
    StabEintrag st;
    st.id = id;
    st.force = kraft;
    st.angle = winkel;
    st.amNode2 = amNode2;
    st.name = QStringLiteral("S") + Tiefgestellt(id + 1);
    return st;
}

std::vector<bool> Sinne(const Loesung& l)
{
    std::vector<bool> um;
    for (const Pfeil& p : l.pfeile)
        um.push_back(p.umgekehrt);
    return um;
}

// Three members meet at their node2: their polygon closes with every arrow
// as its force acts on the node, and as its point mirror with every arrow
// the other way round. Each order shows the true one, in both its senses of
// travel around the node.
TEST(WahrerSinn, KnotenNurAusStaebenZeigtNichtDasSpiegelbild)
{
    for (double kraft : {5.0, -5.0}) {
        KraeftePlanSchnappschuss s;
        s.beams = {Stab(0, kraft, 0.0, true), Stab(1, kraft, 120.0, true), Stab(2, kraft, -120.0, true)};
        s.scale = 1.0;
        s.tol = 0.05;
        const auto r = SimuliereAllesOptimiert(s, Einstellungen(true, false));
        ASSERT_EQ(r.Lösungen.size(), 2u) << kraft;
        for (const Loesung& l : r.Lösungen) {
            EXPECT_EQ(Sinne(l), (std::vector<bool>{true, true, true})) << kraft;
            // tension pulls away from the node: against the member's angle
            // (node1 -> node2), which points at the node here
            const Pfeil& p = l.pfeile[0];
            const double rad = p.winkel * Modell::PI / 180.0;
            const double längs = (p.endX - p.startX) * std::cos(rad) + (p.endZ - p.startZ) * std::sin(rad);
            EXPECT_NEAR(längs, kraft > 0 ? -5.0 : 5.0, 1e-9);
        }
    }
}

// Two equal members on one line close also when both are turned round; the
// true senses come first whatever their mask.
TEST(WahrerSinn, GleicheStaebeAufEinerLinieWerdenNichtGetauscht)
{
    KraeftePlanSchnappschuss s;
    // 0 -> node <- 1 on the x axis, both in tension, and a load with its
    // reaction across them
    s.beams = {Stab(0, 4.0, 0.0, true), Stab(1, 4.0, 0.0, false)};
    s.forces = {LastMitPfeil(0, 3, QStringLiteral("F"))};
    s.supports = {Reaktion{0.0, 0.0}, Reaktion{3.0, 270.0}};
    s.scale = 1.0;
    s.tol = 0.04;
    auto e = Einstellungen(false, false);
    // F, S1, Lz, S2 and F, S2, Lz, S1 ...: every order
    const auto r = SimuliereAllesOptimiert(s, e);
    EXPECT_EQ(r.AnzahlGefundeneLösungen, 6);
    for (const Loesung& l : r.Lösungen) {
        for (const Pfeil& p : l.pfeile) {
            if (p.name == QStringLiteral("S₁")) {
                EXPECT_TRUE(p.umgekehrt) << l.zyklischerSchlüssel.toStdString();
            }
            if (p.name == QStringLiteral("S₂")) {
                EXPECT_FALSE(p.umgekehrt) << l.zyklischerSchlüssel.toStdString();
            }
        }
    }
}

// When the true polygon crosses itself and crossing polygons are to be
// avoided, the order shows none: the one with both members turned round
// would not cross, but reads their forces the wrong way round. A node out
// of balance, whose true senses do not close, keeps the mask order (see
// NurDieNiedrigsteMaskeEinerReihenfolge).
TEST(WahrerSinn, KreuztDasWahreVieleckBleibtDieReiheOhneLoesung)
{
    KraeftePlanSchnappschuss s;
    s.forces = {LastMitPfeil(-5, 9, QStringLiteral("A")), LastMitPfeil(-7, -1, QStringLiteral("B")),
                LastMitPfeil(12, -8, QStringLiteral("C"))};
    s.beams = {Stab(0, 10.0, 0.0, false), Stab(1, 10.0, 180.0, false)};
    s.scale = 1.0;
    s.tol = 0.1;
    // S1, S2, C, A, B
    auto e = Einstellungen(true, false);
    e.reihenfolgen = std::vector<std::vector<int>>{{3, 4, 2, 0, 1}};
    auto r = SimuliereAllesOptimiert(s, e);
    EXPECT_EQ(r.AnzahlGefundeneLösungen, 0);
    EXPECT_TRUE(r.SimulationBeendet);
    e.NurOhneKreuzung = false;
    r = SimuliereAllesOptimiert(s, e);
    ASSERT_EQ(r.Lösungen.size(), 1u);
    EXPECT_EQ(Sinne(r.Lösungen[0]), (std::vector<bool>{false, false, false, false, false}));
    EXPECT_TRUE(PolygonHatKreuzung(r.Lösungen[0].pfeile));
}

// The members' senses close within the tolerance, also when the true
// senses do not close: two members 45 degrees off the axes whose forces
// differ by 0.025, at a tolerance of 0.03, end 0.018 away on each axis. By
// 0.035 the chain is cut before it ends: after the stronger member it lies
// farther than the other member plus the tolerance.
TEST(Geschlossen, ToleranzAuchBeiDenStabsinnen)
{
    for (const auto& [zweite, anzahl] : {std::pair{3.025, 1}, std::pair{3.035, 0}}) {
        KraeftePlanSchnappschuss s;
        s.beams = {Stab(0, 3.0, 45.0, false), Stab(1, zweite, 45.0, false)};
        s.scale = 1.0;
        s.tol = 0.03;
        const auto r = SimuliereAllesOptimiert(s, Einstellungen());
        EXPECT_EQ(r.AnzahlGefundeneLösungen, anzahl) << zweite;
    }
}

TEST(Geschlossen, DrehungWirdVerworfenUmkehrungGespeichert)
{
    auto s = Lasten({LastMitPfeil(10, 0, QStringLiteral("A")), LastMitPfeil(-5, 8, QStringLiteral("B")),
                     LastMitPfeil(-5, -8, QStringLiteral("C"))});
    auto e = Einstellungen();
    e.reihenfolgen = std::vector<std::vector<int>>{{0, 1, 2}, {1, 2, 0}, {2, 1, 0}};
    const auto r = SimuliereAllesOptimiert(s, e);
    EXPECT_EQ(r.AnzahlGefundeneLösungen, 2);
    EXPECT_EQ(Schlüssel(r.Lösungen), (QStringList{QStringLiteral("A->B->C"), QStringLiteral("A->C->B")}));
    EXPECT_EQ(r.Lösungen[0].innenwinkelSumme, 180.0);
}

// Forces beyond the square root of the largest double: the distance that
// the pruning compares stays finite, so the closing chains are kept.
TEST(Geschlossen, RiesigeKraefteWerdenNichtAbgeschnitten)
{
    auto s = Lasten({LastMitPfeil(1e180, 0, QStringLiteral("A")), LastMitPfeil(-5e179, 8e179, QStringLiteral("B")),
                     LastMitPfeil(-5e179, -8e179, QStringLiteral("C"))},
                    1.0, 1e168);
    auto e = Einstellungen();
    e.reihenfolgen = std::vector<std::vector<int>>{{0, 1, 2}, {1, 2, 0}, {2, 1, 0}};
    const auto r = SimuliereAllesOptimiert(s, e);
    EXPECT_EQ(r.AnzahlGefundeneLösungen, 2);
    EXPECT_EQ(Schlüssel(r.Lösungen), (QStringList{QStringLiteral("A->B->C"), QStringLiteral("A->C->B")}));
}

TEST(Geschlossen, ToleranzJeAchse)
{
    // end at (1.0, 0): exactly the tolerance, turned down
    auto r = SimuliereAllesOptimiert(Lasten({LastMitPfeil(100, 0, QStringLiteral("A")),
                                              LastMitPfeil(-99, 0, QStringLiteral("B"))}),
                                      Einstellungen());
    EXPECT_EQ(r.AnzahlGefundeneLösungen, 0);
    // end at (0.9, -0.9): farther than the tolerance, yet within it on each axis
    r = SimuliereAllesOptimiert(Lasten({LastMitPfeil(100, 0, QStringLiteral("A")),
                                         LastMitPfeil(-99.1, -0.9, QStringLiteral("B"))}),
                                 Einstellungen());
    ASSERT_EQ(r.AnzahlGefundeneLösungen, 1);
    EXPECT_NEAR(r.Lösungen[0].rückkehrPunkt.x(), 0.9, 1e-9);
    EXPECT_NEAR(r.Lösungen[0].rückkehrPunkt.y(), -0.9, 1e-9);
}

// A chain cut short by the pruning is never a solution, even where its end
// lies within the tolerance of the origin.
TEST(Geschlossen, AbgeschnitteneKetteIstKeineLoesung)
{
    auto s = Lasten({LastMitPfeil(100, 0, QStringLiteral("A")), LastMitPfeil(-99.1, 0.9, QStringLiteral("B")),
                     LastMitPfeil(0.2, 0, QStringLiteral("C"))});
    auto e = Einstellungen();
    e.reihenfolgen = std::vector<std::vector<int>>{{0, 1, 2}};
    const auto r = SimuliereAllesOptimiert(s, e);
    EXPECT_EQ(r.AnzahlGefundeneLösungen, 0);
    EXPECT_TRUE(r.SimulationBeendet);
}

TEST(Geschlossen, KreuzungNurMitOption)
{
    // four loads whose only order laid here crosses itself (a bow tie)
    auto s = Lasten({LastMitPfeil(10, 0, QStringLiteral("A")), LastMitPfeil(-10, 10, QStringLiteral("B")),
                     LastMitPfeil(10, 0, QStringLiteral("C")), LastMitPfeil(-10, -10, QStringLiteral("D"))});
    auto e = Einstellungen(true);
    e.reihenfolgen = std::vector<std::vector<int>>{{0, 1, 2, 3}};
    EXPECT_EQ(SimuliereAllesOptimiert(s, e).AnzahlGefundeneLösungen, 0);
    e.NurOhneKreuzung = false;
    EXPECT_EQ(SimuliereAllesOptimiert(s, e).AnzahlGefundeneLösungen, 1);
}

// --- limit, filter, completion ---------------------------------------------------------

TEST(Abschluss, GrenzeSpeichertGenauSoVieleUndMeldetJede)
{
    auto e = Einstellungen(false, false);
    e.MaxAnzahlSimulationen = 10;
    int meldungen = 0;
    int fertig = 0;
    std::int64_t letzteAnzahl = 0;
    SuchRückrufe r;
    r.lösung = [&](std::uint64_t, const Loesung&, std::int64_t anzahl) {
        ++meldungen;
        letzteAnzahl = anzahl;
    };
    r.fertig = [&](std::uint64_t, const SuchErgebnis&) { ++fertig; };
    const auto ergebnis = SimuliereAllesOptimiert(Lasten(FuenfLasten()), e, r);
    EXPECT_EQ(ergebnis.Lösungen.size(), 10u);
    EXPECT_EQ(ergebnis.AnzahlGefundeneLösungen, 10);
    EXPECT_EQ(meldungen, 10);
    EXPECT_EQ(letzteAnzahl, 10);
    EXPECT_EQ(fertig, 1);
    EXPECT_TRUE(ergebnis.SimulationBeendet);
    EXPECT_FALSE(ergebnis.gestoppt);
    EXPECT_EQ(ergebnis.aktuelleLösungsID, 0);

    e.MaxAnzahlSimulationen = 0;
    EXPECT_EQ(SimuliereAllesOptimiert(Lasten(FuenfLasten()), e).AnzahlGefundeneLösungen, 0);
}

TEST(Abschluss, FilterBehaeltDieGroessteSummeUndDieAnzahlBleibt)
{
    // every order of five loads closes: 24 cyclic orders, those with A and B
    // side by side have one corner less
    const auto alle = SimuliereAllesOptimiert(Lasten(FuenfLasten()), Einstellungen(false, false));
    ASSERT_EQ(alle.AnzahlGefundeneLösungen, 24);
    int fünfEcken = 0;
    for (const Loesung& l : alle.Lösungen)
        fünfEcken += *l.innenwinkelSumme == 540.0;
    EXPECT_EQ(fünfEcken, 12);
    for (std::size_t i = 1; i < alle.Lösungen.size(); ++i)
        EXPECT_GE(*alle.Lösungen[i - 1].innenwinkelSumme, *alle.Lösungen[i].innenwinkelSumme);

    const auto gefiltert = SimuliereAllesOptimiert(Lasten(FuenfLasten()), Einstellungen(false, true));
    EXPECT_EQ(gefiltert.AnzahlGefundeneLösungen, 24);
    ASSERT_EQ(gefiltert.Lösungen.size(), 12u);
    for (const Loesung& l : gefiltert.Lösungen)
        EXPECT_EQ(l.innenwinkelSumme, 540.0);
}

// Arrows along one line close only as degenerate polygons (sum -360): they
// are still shown.
TEST(Abschluss, EntarteteVieleckeGehenNichtVerloren)
{
    const auto r = SimuliereAllesOptimiert(Lasten({LastMitPfeil(10, 0, QStringLiteral("A")),
                                                    LastMitPfeil(-4, 0, QStringLiteral("B")),
                                                    LastMitPfeil(-6, 0, QStringLiteral("C"))}),
                                            Einstellungen());
    EXPECT_EQ(r.AnzahlGefundeneLösungen, 2);
    ASSERT_EQ(r.Lösungen.size(), 2u);
    EXPECT_EQ(r.Lösungen[0].innenwinkelSumme, -360.0);
}

TEST(Abschluss, KnotenOhnePfeile)
{
    int fertig = 0;
    SuchRückrufe r;
    r.fertig = [&](std::uint64_t, const SuchErgebnis&) { ++fertig; };
    KraeftePlanSchnappschuss s;
    s.supports = {Reaktion{0.0, 0.0}, Reaktion{0.0, 270.0}};
    const auto e = SimuliereAllesOptimiert(s, Einstellungen(), r);
    EXPECT_TRUE(e.keinePfeile);
    EXPECT_TRUE(e.Lösungen.empty());
    EXPECT_TRUE(e.SimulationBeendet);
    EXPECT_EQ(e.aktuelleLösungsID, -1);
    EXPECT_EQ(fertig, 1);
}

TEST(Abschluss, ZuVielePfeileWerdenAbgelehnt)
{
    for (int stäbe : {MaxStabPfeile + 1, 70}) {
        KraeftePlanSchnappschuss s;
        for (int i = 0; i < stäbe; ++i) {
            StabEintrag st;
            st.id = i;
            st.force = 1.0 + i;
            st.angle = 7.0 * i;
            st.name = QStringLiteral("S") + Tiefgestellt(i + 1);
            s.beams.push_back(st);
        }
        s.scale = 1.0;
        s.tol = 0.1;
        QStringList log;
        auto e = Einstellungen();
        e.log = [&](const QString& z) { log.push_back(z); };
        const auto r = SimuliereAllesOptimiert(s, e);
        EXPECT_TRUE(r.meldung.startsWith(QStringLiteral("Zu viele Kräfte am Knoten: %1 Pfeile").arg(stäbe)))
            << r.meldung.toStdString();
        EXPECT_TRUE(log.contains(r.meldung));
        EXPECT_TRUE(r.SimulationBeendet);
        EXPECT_TRUE(r.Lösungen.empty());
    }
}

// --- Stop, cancel, errors -------------------------------------------------------------

TEST(Stopp, VorDemStartEndetOhneLoesung)
{
    SuchSignale sig;
    sig.stoppen = true;
    const auto r = SimuliereAllesOptimiert(Lasten(FuenfLasten()), Einstellungen(false, false), {}, &sig);
    EXPECT_EQ(r.AnzahlGefundeneLösungen, 0);
    EXPECT_TRUE(r.gestoppt);
    EXPECT_TRUE(r.SimulationBeendet);
}

TEST(Stopp, NachEinerLoesungEndetDortUndBehaeltSie)
{
    SuchSignale sig;
    SuchRückrufe r;
    r.lösung = [&](std::uint64_t, const Loesung&, std::int64_t anzahl) {
        if (anzahl == 3)
            sig.stoppen = true;
    };
    const auto e = SimuliereAllesOptimiert(Lasten(FuenfLasten()), Einstellungen(false, false), r, &sig);
    EXPECT_EQ(e.AnzahlGefundeneLösungen, 3);
    EXPECT_EQ(e.Lösungen.size(), 3u);
    EXPECT_TRUE(e.gestoppt);
}

TEST(Stopp, AbbruchLiefertNichtsBrauchbares)
{
    SuchSignale sig;
    sig.abbrechen = true;
    const auto e = SimuliereAllesOptimiert(Lasten(FuenfLasten()), Einstellungen(), {}, &sig);
    EXPECT_TRUE(e.abgebrochen);
    EXPECT_FALSE(e.SimulationBeendet);
    EXPECT_TRUE(e.Lösungen.empty());
}

TEST(Fehler, VerlassenDieSucheNicht)
{
    SuchRückrufe r;
    int fertig = 0;
    r.lösung = [](std::uint64_t, const Loesung&, std::int64_t) { throw std::runtime_error("kaputt"); };
    r.fertig = [&](std::uint64_t, const SuchErgebnis&) { ++fertig; };
    QStringList log;
    auto e = Einstellungen();
    e.log = [&](const QString& z) { log.push_back(z); };
    SuchErgebnis ergebnis;
    EXPECT_NO_THROW(ergebnis = SimuliereAllesOptimiert(Lasten(FuenfLasten()), e, r));
    EXPECT_EQ(ergebnis.meldung, QStringLiteral("Fehler: kaputt"));
    EXPECT_TRUE(log.contains(QStringLiteral("Fehler: kaputt")));
    EXPECT_TRUE(ergebnis.SimulationBeendet);
    EXPECT_EQ(fertig, 1);
}

// What was stored before an error is filtered and sorted as at every end.
TEST(Fehler, GefundenesWirdGefiltertUndSortiert)
{
    for (bool nurMax : {true, false}) {
        SuchRückrufe r;
        std::vector<double> summen;
        r.lösung = [&](std::uint64_t, const Loesung& l, std::int64_t anzahl) {
            summen.push_back(*l.innenwinkelSumme);
            if (anzahl == 8)
                throw std::runtime_error("kein Speicher");
        };
        const auto e = SimuliereAllesOptimiert(Lasten(FuenfLasten()), Einstellungen(false, nurMax), r);
        EXPECT_EQ(e.meldung, QStringLiteral("Fehler: kein Speicher"));
        EXPECT_EQ(e.AnzahlGefundeneLösungen, 8);
        ASSERT_EQ(summen.size(), 8u);
        const double grösste = *std::max_element(summen.begin(), summen.end());
        std::vector<double> erwartet;
        for (double summe : summen)
            if (!nurMax || summe == grösste)
                erwartet.push_back(summe);
        std::sort(erwartet.rbegin(), erwartet.rend());
        ASSERT_LT(erwartet.size(), nurMax ? 8u : 9u);
        std::vector<double> gezeigt;
        for (const Loesung& l : e.Lösungen)
            gezeigt.push_back(*l.innenwinkelSumme);
        EXPECT_EQ(gezeigt, erwartet) << nurMax;
        EXPECT_EQ(e.aktuelleLösungsID, 0);
    }
}

} // namespace
