// The polygon helpers of the force plan: interior-angle sum, cyclic key,
// random orders, the maximum filter, the ordering, the shuffle and the
// crossing test.
#include "forceplan/Kraefteplan.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <set>

// Lets gtest print QString values in failure messages as quoted UTF-8 text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vantrel;

namespace {

// A chain whose arrows start at the given points, each ending where the next
// starts (the last back at the first).
std::vector<Pfeil> Kette(const std::vector<QPointF>& punkte)
{
    // Arrow i runs from point i to point i+1, and the modulo sends the last arrow back to point 0,
    // so the chain always closes. For example, (0,0),(30,0),(0,40) gives the arrows 0→1, 1→2 and
    // 2→0. An empty list gives no arrows, since the loop never reaches the modulo. A single point
    // gives one arrow of length zero. Names stay empty.
    std::vector<Pfeil> pfeile;
    for (std::size_t i = 0; i < punkte.size(); ++i) {
        const QPointF a = punkte[i];
        const QPointF b = punkte[(i + 1) % punkte.size()];
        Pfeil p;
        p.startX = a.x();
        p.startZ = a.y();
        p.endX = b.x();
        p.endZ = b.y();
        pfeile.push_back(p);
    }
    return pfeile;
}

// Collects each line written to the returned Protokoll, so tests can compare the log text. The
// lambda captures this, so the Mitschrift must outlive every call that uses the log.
struct Mitschrift {
    QStringList zeilen;
    Protokoll log() { return [this](const QString& z) { zeilen.push_back(z); }; }
};

// --- interior-angle sum -------------------------------------------------------

TEST(Innenwinkel, DreieckZaehltDreiEcken)
{
    Mitschrift m;
    // The 3-4-5 triangle logs five lines: a header, one line per corner and the total over the
    // three counted corners.
    EXPECT_DOUBLE_EQ(BerechneInnenwinkelSumme(Kette({{0, 0}, {30, 0}, {0, 40}}), m.log()), 180.0);
    EXPECT_EQ(m.zeilen.size(), 5);
    EXPECT_EQ(m.zeilen.front(), QStringLiteral("→ Berechne Innenwinkel aus 3 Punkten"));
    EXPECT_EQ(m.zeilen.back(), QStringLiteral("→ InnenwinkelSumme (aus 3 Ecken): 180.0°"));
}

TEST(Innenwinkel, GeradeDurchlaufeneEckeWirdIgnoriert)
{
    Mitschrift m;
    // The corner at (10,0) lies on a straight run, so its 180° is logged as ignored and not added.
    // The other corners are about 26.57°, 90° and 63.43°, which makes 180. The log has a header,
    // four corner lines and the total, six in all.
    EXPECT_DOUBLE_EQ(BerechneInnenwinkelSumme(Kette({{0, 0}, {10, 0}, {20, 0}, {20, 10}}), m.log()), 180.0);
    ASSERT_EQ(m.zeilen.size(), 6);
    EXPECT_TRUE(m.zeilen[1].endsWith(QStringLiteral("° → gezählt")));
    EXPECT_EQ(m.zeilen[2], QStringLiteral("→ Ecke 1: 180.0° → ignoriert"));
    EXPECT_EQ(m.zeilen[3], QStringLiteral("→ Ecke 2: 90.0° → gezählt"));
    EXPECT_TRUE(m.zeilen[4].endsWith(QStringLiteral("° → gezählt")));
}

TEST(Innenwinkel, DreiPunkteAufEinerGeraden)
{
    Mitschrift m;
    // Both end corners fold back to 0° and the middle one is straight, so no corner is counted.
    // The expected values fit (counted corners − 2) × 180: zero corners give -360 here and three
    // give 180 above.
    EXPECT_DOUBLE_EQ(BerechneInnenwinkelSumme(Kette({{0, 0}, {10, 0}, {20, 0}}), m.log()), -360.0);
    EXPECT_EQ(m.zeilen.back(), QStringLiteral("→ InnenwinkelSumme (aus 0 Ecken): -360.0°"));
}

TEST(Innenwinkel, WenigerAlsDreiPfeile)
{
    for (std::size_t n : {0u, 1u, 2u}) {
        Mitschrift m;
        std::vector<QPointF> punkte;
        for (std::size_t i = 0; i < n; ++i)
            punkte.push_back(QPointF(10.0 * static_cast<double>(i), 5.0));
        // With fewer than three arrows the result is 0 and the log holds only the one warning
        // line, whatever the points are.
        EXPECT_DOUBLE_EQ(BerechneInnenwinkelSumme(Kette(punkte), m.log()), 0.0);
        EXPECT_EQ(m.zeilen, QStringList{QStringLiteral("→ Zu wenig Punkte für Polygon.")});
    }
}

TEST(Innenwinkel, VierEckeAuchKonkavOderGekreuzt)
{
    // The rectangle, the concave arrow head and the crossed bow tie all give 360, so the sum
    // follows the number of counted corners, not the shape.
    EXPECT_DOUBLE_EQ(BerechneInnenwinkelSumme(Kette({{0, 0}, {20, 0}, {20, 10}, {0, 10}}), {}), 360.0);
    EXPECT_DOUBLE_EQ(BerechneInnenwinkelSumme(Kette({{0, 0}, {10, 5}, {20, 0}, {10, 20}}), {}), 360.0);
    EXPECT_DOUBLE_EQ(BerechneInnenwinkelSumme(Kette({{0, 0}, {10, 0}, {0, 10}, {10, 10}}), {}), 360.0);
}

TEST(Innenwinkel, UmkehrungDrehungUndSpiegelungAendernNichts)
{
    std::vector<QPointF> p{{0, 0}, {30, 0}, {35, 20}, {10, 30}, {-5, 15}};
    // The pentagon gives 540. Reversing its direction, starting it at another corner or mirroring
    // it must leave that unchanged.
    const double summe = BerechneInnenwinkelSumme(Kette(p), {});
    EXPECT_DOUBLE_EQ(summe, 540.0);
    std::vector<QPointF> umgekehrt(p.rbegin(), p.rend());
    std::vector<QPointF> gedreht{p[2], p[3], p[4], p[0], p[1]};
    std::vector<QPointF> gespiegelt;
    for (QPointF q : p)
        gespiegelt.push_back(QPointF(q.x(), -q.y()));
    EXPECT_DOUBLE_EQ(BerechneInnenwinkelSumme(Kette(umgekehrt), {}), summe);
    EXPECT_DOUBLE_EQ(BerechneInnenwinkelSumme(Kette(gedreht), {}), summe);
    EXPECT_DOUBLE_EQ(BerechneInnenwinkelSumme(Kette(gespiegelt), {}), summe);
}

// --- cyclic key ------------------------------------------------------------------

TEST(ZyklischerSchluessel, Beispiele)
{
    struct Fall {
        QStringList namen;
        QString schlüssel;
    };
    // The key is the rotation that starts at the smallest name, joined by "->". Names compare
    // without case, so "a" comes before "B". Case-folded ties keep the given rotation, so {a,A}
    // and {A,a} differ. Reversed orders are different cycles: S₁,F₁,Lz₁ gives F₁->Lz₁->S₁, but
    // S₁,Lz₁,F₁ gives F₁->S₁->Lz₁. Names are joined as they stand, so the last two cases give one
    // key.
    const std::vector<Fall> fälle{
        {{}, QString()},
        {{QStringLiteral("A->B")}, QStringLiteral("A->B")},
        {{QString()}, QString()},
        {{QStringLiteral("S₁"), QStringLiteral("F₁")}, QStringLiteral("F₁->S₁")},
        {{QStringLiteral("F₁"), QStringLiteral("S₁")}, QStringLiteral("F₁->S₁")},
        {{QStringLiteral("S₁"), QStringLiteral("F₁"), QStringLiteral("Lz₁")}, QStringLiteral("F₁->Lz₁->S₁")},
        {{QStringLiteral("F₁"), QStringLiteral("Lz₁"), QStringLiteral("S₁")}, QStringLiteral("F₁->Lz₁->S₁")},
        {{QStringLiteral("Lz₁"), QStringLiteral("S₁"), QStringLiteral("F₁")}, QStringLiteral("F₁->Lz₁->S₁")},
        {{QStringLiteral("S₁"), QStringLiteral("Lz₁"), QStringLiteral("F₁")}, QStringLiteral("F₁->S₁->Lz₁")},
        {{QStringLiteral("X"), QStringLiteral("X")}, QStringLiteral("X->X")},
        {{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("X"), QStringLiteral("Y")},
         QStringLiteral("X->Y->X->Y")},
        {{QStringLiteral("a"), QStringLiteral("B")}, QStringLiteral("a->B")},
        {{QStringLiteral("B"), QStringLiteral("a")}, QStringLiteral("a->B")},
        {{QStringLiteral("a"), QStringLiteral("A")}, QStringLiteral("a->A")},
        {{QStringLiteral("A"), QStringLiteral("a")}, QStringLiteral("A->a")},
        {{QStringLiteral("A->B"), QStringLiteral("C")}, QStringLiteral("A->B->C")},
        {{QStringLiteral("A"), QStringLiteral("B->C")}, QStringLiteral("A->B->C")},
    };
    for (const Fall& f : fälle)
        EXPECT_EQ(ErzeugeZyklischenHash(f.namen), f.schlüssel) << f.namen.join(QLatin1Char('|')).toStdString();
}

// --- random orders ---------------------------------------------------------------

std::vector<EingabePfeil> Pfeile(const QStringList& namen)
{
    // Builds load arrows that carry only a name. Force and angle stay at their defaults, since the
    // order tests look at names alone.
    std::vector<EingabePfeil> pfeile;
    for (const QString& n : namen) {
        EingabePfeil p;
        p.name = n;
        p.typ = QStringLiteral("kraft");
        pfeile.push_back(p);
    }
    return pfeile;
}

QString Schlüssel(const std::vector<EingabePfeil>& pfeile, const std::vector<int>& reihe)
{
    // The cyclic key of the names in the given order. Two orders with equal keys, compared
    // case-folded, are the same cycle.
    QStringList namen;
    for (int k : reihe)
        namen.push_back(pfeile[static_cast<std::size_t>(k)].name);
    return ErzeugeZyklischenHash(namen);
}

TEST(Reihenfolgen, AnzahlNachPfeilen)
{
    struct Fall {
        QStringList namen;
        std::size_t anzahl;
    };
    const std::vector<Fall> fälle{
        {{}, 1},
        {{QStringLiteral("A")}, 1},
        {{QStringLiteral("A"), QStringLiteral("B")}, 1},
        {{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 2},
        {{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}, 6},
        {{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")}, 24},
        // equal names: A A B C has 3 classes (A A B C, A A C B, A B A C)
        {{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("C")}, 3},
    };
    // Orders of n distinct names are the (n−1)! cycles, for example 4! = 24 for five names. Zero
    // to two names give one order. Names that are equal without case collapse classes, so A a B C
    // gives 3. Seed 7 with 10000 draws reaches every class here. Each order holds every arrow and
    // has its own key.
    for (const Fall& f : fälle) {
        const auto pfeile = Pfeile(f.namen);
        std::mt19937_64 zufall(7);
        std::vector<std::vector<int>> reihen;
        ErzeugeZufälligePermutationen(pfeile, reihen, 10000, zufall);
        EXPECT_EQ(reihen.size(), f.anzahl) << f.namen.join(QLatin1Char(' ')).toStdString();
        std::set<QString> schlüssel;
        for (const auto& r : reihen) {
            EXPECT_EQ(r.size(), pfeile.size());
            EXPECT_TRUE(schlüssel.insert(Schlüssel(pfeile, r).toCaseFolded()).second);
        }
    }
}

TEST(Reihenfolgen, KeineZiehungLaesstDieListeUndEineZiehungErweitertSie)
{
    const auto pfeile = Pfeile({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    std::mt19937_64 zufall(1);
    std::vector<std::vector<int>> reihen{{0, 1, 2}};
    // A draw count of 0 or below adds nothing. The larger draw then leaves 3 entries: the given
    // one plus both cycles of three arrows.
    ErzeugeZufälligePermutationen(pfeile, reihen, 0, zufall);
    ErzeugeZufälligePermutationen(pfeile, reihen, -5, zufall);
    EXPECT_EQ(reihen.size(), 1u);
    ErzeugeZufälligePermutationen(pfeile, reihen, 10000, zufall);
    EXPECT_EQ(reihen.size(), 3u); // the earlier order is kept and not consulted
    EXPECT_EQ(reihen[0], (std::vector<int>{0, 1, 2}));
}

TEST(Reihenfolgen, GleicherSamenGleicheReihenfolgen)
{
    const auto pfeile = Pfeile({QStringLiteral("F₁"), QStringLiteral("Lx₁"), QStringLiteral("Lz₂"), QStringLiteral("S₁"),
                                QStringLiteral("S₂"), QStringLiteral("S₃"), QStringLiteral("S₄")});
    std::vector<std::vector<int>> a, b;
    std::mt19937_64 z1(42), z2(42);
    // Seven names have 6! = 720 cycles. The same seed must give the same list, and the bounds
    // accept draws that reach most but not all cycles.
    ErzeugeZufälligePermutationen(pfeile, a, 10000, z1);
    ErzeugeZufälligePermutationen(pfeile, b, 10000, z2);
    EXPECT_EQ(a, b);
    EXPECT_GT(a.size(), 600u);
    EXPECT_LE(a.size(), 720u);
}

// --- maximum filter --------------------------------------------------------------

std::vector<Loesung> MitSummen(const std::vector<std::optional<double>>& summen)
{
    // Each solution's id carries its index, so filtered or sorted results can be checked by id. A
    // nullopt stands for a solution without a sum.
    std::vector<Loesung> l;
    for (std::size_t i = 0; i < summen.size(); ++i) {
        Loesung s;
        s.id = QStringLiteral("Lösung %1").arg(i);
        s.innenwinkelSumme = summen[i];
        l.push_back(s);
    }
    return l;
}

QStringList Ids(const std::vector<Loesung>& l)
{
    QStringList ids;
    for (const Loesung& s : l)
        ids.push_back(s.id);
    return ids;
}

TEST(MaxFilter, BehaeltDieGroessteSumme)
{
    Mitschrift m;
    // Keeps every solution equal to the maximum of 540, in the given order, and logs the maximum
    // with one decimal and the kept count.
    const auto l = FiltereLösungenMitMaxInnenwinkel(MitSummen({540, 540, 360, 540}), m.log());
    EXPECT_EQ(Ids(l), (QStringList{QStringLiteral("Lösung 0"), QStringLiteral("Lösung 1"), QStringLiteral("Lösung 3")}));
    EXPECT_EQ(m.zeilen, (QStringList{QStringLiteral("→ Max. Innenwinkel-Summe: 540.0"),
                                     QStringLiteral("→ Gefiltert: 3 von 4 Lösungen.")}));
}

TEST(MaxFilter, EinGradAbstandFaelltHeraus)
{
    // With a maximum of 180, a gap of 0.5 keeps the solution and a gap of exactly 1 drops it.
    const auto l = FiltereLösungenMitMaxInnenwinkel(MitSummen({180, 179.5, 179}), {});
    EXPECT_EQ(Ids(l), (QStringList{QStringLiteral("Lösung 0"), QStringLiteral("Lösung 1")}));
}

TEST(MaxFilter, LeereListe)
{
    Mitschrift m;
    // An empty input returns empty and logs one line.
    EXPECT_TRUE(FiltereLösungenMitMaxInnenwinkel({}, m.log()).empty());
    EXPECT_EQ(m.zeilen, QStringList{QStringLiteral("→ Keine Lösungen vorhanden.")});
}

// Degenerate polygons only: the largest sum found is kept, not thrown away
// against a maximum of 0.
TEST(MaxFilter, NurNegativeSummenBleibenErhalten)
{
    Mitschrift m;
    // The maximum is -180, so both -180 solutions stay and -360 is dropped.
    const auto l = FiltereLösungenMitMaxInnenwinkel(MitSummen({-360, -180, -180}), m.log());
    EXPECT_EQ(Ids(l), (QStringList{QStringLiteral("Lösung 1"), QStringLiteral("Lösung 2")}));
    EXPECT_EQ(m.zeilen.front(), QStringLiteral("→ Max. Innenwinkel-Summe: -180.0"));
}

TEST(MaxFilter, OhneSummeZaehltNull)
{
    // A missing sum counts as 0: below 180 it is dropped, above -360 it is the maximum and the
    // only one kept.
    EXPECT_EQ(Ids(FiltereLösungenMitMaxInnenwinkel(MitSummen({std::nullopt, 180}), {})),
              QStringList{QStringLiteral("Lösung 1")});
    EXPECT_EQ(Ids(FiltereLösungenMitMaxInnenwinkel(MitSummen({std::nullopt, -360}), {})),
              QStringList{QStringLiteral("Lösung 0")});
}

// --- ordering --------------------------------------------------------------------

TEST(Sortierung, AuswahlsortierungMitIhrenTauschen)
{
    struct Fall {
        std::vector<std::optional<double>> summen;
        QStringList erwartet; // by index in the given list
    };
    // The expectations fit a descending selection sort that swaps the first strict maximum into
    // place and drops entries without a sum. For {180,180,360}, index 2 swaps with index 0, giving
    // 2,1,0, so equal sums lose their order. For {360,180,360}, index 0 already holds the first
    // 360 and indexes 1 and 2 swap, giving 0,2,1.
    const std::vector<Fall> fälle{
        {{180, 180, 360}, {QStringLiteral("Lösung 2"), QStringLiteral("Lösung 1"), QStringLiteral("Lösung 0")}},
        {{360, 180, 360}, {QStringLiteral("Lösung 0"), QStringLiteral("Lösung 2"), QStringLiteral("Lösung 1")}},
        {{180, std::nullopt, 360}, {QStringLiteral("Lösung 2"), QStringLiteral("Lösung 0")}},
        {{180, 180, 180}, {QStringLiteral("Lösung 0"), QStringLiteral("Lösung 1"), QStringLiteral("Lösung 2")}},
        {{180, 360}, {QStringLiteral("Lösung 1"), QStringLiteral("Lösung 0")}},
        {{std::nullopt}, {}},
        {{}, {}},
    };
    for (const Fall& f : fälle) {
        auto l = MitSummen(f.summen);
        SortiereLösungenNachInnenwinkel(l);
        EXPECT_EQ(Ids(l), f.erwartet);
    }
}

// --- shuffle ---------------------------------------------------------------------

TEST(Mischen, ZiehtNMinusEinsZahlenUndTauschtWieAngegeben)
{
    int gezogen = 0;
    std::vector<double> zahlen;
    // Returns the next prepared number and counts the draws.
    auto quelle = [&] { return zahlen[static_cast<std::size_t>(gezogen++)]; };

    std::vector<int> leer, eins{1};
    Shuffle(leer, std::function<double()>(quelle));
    Shuffle(eins, std::function<double()>(quelle));
    // Zero or one element needs no draw.
    EXPECT_EQ(gezogen, 0);

    for (double r : {0.49, 0.5}) {
        zahlen = {r};
        gezogen = 0;
        std::vector<int> zwei{1, 2};
        Shuffle(zwei, std::function<double()>(quelle));
        EXPECT_EQ(gezogen, 1);
        // The swaps fit j = i + floor(r·(n−i)) from position 0 upward with n−1 draws. For two
        // elements, 0.49·2 floors to 0 (no swap) and 0.5·2 to 1 (swap).
        EXPECT_EQ(zwei, r >= 0.5 ? (std::vector<int>{2, 1}) : (std::vector<int>{1, 2}));
    }

    zahlen = {0.7, 0.6};
    gezogen = 0;
    std::vector<int> drei{1, 2, 3};
    // Here 0.7·3 floors to 2, then 1 + floor(0.6·2) = 2.
    Shuffle(drei, std::function<double()>(quelle)); // swap 0 with 2, then 1 with 2
    EXPECT_EQ(gezogen, 2);
    EXPECT_EQ(drei, (std::vector<int>{3, 1, 2}));
}

// --- crossing test ---------------------------------------------------------------

TEST(Kreuzung, Strecken)
{
    struct Fall {
        QPointF p1, p2, p3, p4;
        bool kreuzt;
    };
    // Only a crossing inside both segments counts. Shared ends, touching, crossings of the
    // extended lines, collinear overlap, parallel segments and very short segments all give false.
    const std::vector<Fall> fälle{
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true},      // X crossing
        {{0, 0}, {10, 0}, {10, 0}, {10, 10}, false},     // shared end point
        {{0, 0}, {10, 0}, {5, 0}, {5, 10}, false},       // T contact
        {{0, 0}, {10, 0}, {20, -5}, {20, 5}, false},     // lines cross outside
        {{0, 0}, {10, 0}, {5, 0}, {15, 0}, false},       // collinear overlap
        {{0, 0}, {10, 0}, {0, 5}, {10, 5}, false},       // parallel
        {{0, 0}, {0.005, 0.005}, {0, 0.005}, {0.005, 0}, false}, // below the threshold
    };
    for (const Fall& f : fälle) {
        // Each case is also checked with the segment pair swapped and with x and y exchanged, a
        // mirror that turns the orientation round. The answer must depend on neither.
        EXPECT_EQ(LinienSchneidenSich(f.p1, f.p2, f.p3, f.p4), f.kreuzt);
        EXPECT_EQ(LinienSchneidenSich(f.p3, f.p4, f.p1, f.p2), f.kreuzt);
        auto t = [](QPointF p) { return QPointF(p.y(), p.x()); };
        EXPECT_EQ(LinienSchneidenSich(t(f.p1), t(f.p2), t(f.p3), t(f.p4)), f.kreuzt);
    }
}

TEST(Kreuzung, Polygone)
{
    // In the bow tie, arrows (10,0)→(0,10) and (10,10)→(0,0) cross at (5,5). The square, the
    // three-arrow chain and the empty chain have none.
    EXPECT_TRUE(PolygonHatKreuzung(Kette({{0, 0}, {10, 0}, {0, 10}, {10, 10}})));   // bow tie
    EXPECT_FALSE(PolygonHatKreuzung(Kette({{0, 0}, {10, 0}, {10, 10}, {0, 10}})));  // square
    EXPECT_FALSE(PolygonHatKreuzung(Kette({{0, 0}, {10, 0}, {0, 10}})));            // three arrows
    EXPECT_FALSE(PolygonHatKreuzung({}));
    // First and last arrow are neighbours: a last arrow overshooting the start
    // across the first one is not reported.
    auto kette = Kette({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // Moves the last arrow's end to (0,-0.5) and the first arrow's start to (-0.5,0), so these two
    // now cross near (0,0).
    kette.back().endX = 0.0;
    kette.back().endZ = -0.5;
    kette.front().startX = -0.5;
    EXPECT_FALSE(PolygonHatKreuzung(kette));
}

} // namespace
