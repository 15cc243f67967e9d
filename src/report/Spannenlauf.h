// The walk over a report's plain text and its style ranges that both the
// report page and the prepared text document of a large report follow, so
// that both nest the styles in the same way.
//
// The ranges become properly nested spans: a range that overlaps another is
// closed and opened again around the other's end, a range of length 0 gives
// an empty span, and of ranges sharing a start the one that ends later opens
// first.
#pragma once

#include "report/Textformatierung.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

namespace vantrel::spannen {

// The ranges of one text, ready for the walk.
struct Plan {
    struct Bereich {
        qsizetype start;
        qsizetype ende;
        std::size_t index;    // place in the list of the parse
        std::size_t oeffnung; // index into `oeffnungsTexte`
    };
    qsizetype laenge = 0;                 // length of the plain text
    std::vector<Bereich> bereiche;        // the ranges that lie in the text
    std::vector<QString> oeffnungsTexte;  // the few different opening tags "<span style=\"...\">"
    std::vector<std::size_t> oeffnungen;  // ranges of length > 0 in opening order
    std::vector<std::size_t> leere;       // ranges of length 0 by start
    std::vector<std::size_t> enden;       // ranges of length > 0 by end
    qsizetype tagZeichen = 0;             // characters of all opening and closing tags
};

// Builds the plan. Throws std::invalid_argument for a range without tag
// definition, BerichtAbgebrochen when `abbruch` becomes true.
Plan Plane(const GeparsterText& markup, const std::atomic<bool>* abbruch);

inline void PruefeAbbruch(const std::atomic<bool>* abbruch)
{
    if (abbruch && abbruch->load(std::memory_order_relaxed))
        throw BerichtAbgebrochen();
}

// Walks the text from start to end and tells `ziel`
//   Oeffne(o)       a span with opening text o opens (innermost from now on),
//   Schliesse()     the innermost span closes,
//   Leer(o)         an empty span with opening text o stands here,
//   Text(von, bis)  the plain text [von, bis) follows, all of it under the
//                   spans open now.
// Looks at `abbruch` at every place where spans change.
template <typename Ziel>
void Durchlaufe(const Plan& plan, Ziel& ziel, const std::atomic<bool>* abbruch)
{
    const auto& bereiche = plan.bereiche;
    const auto& oeffnungen = plan.oeffnungen;
    const auto& leere = plan.leere;
    const auto& enden = plan.enden;
    const qsizetype n = plan.laenge;

    // Spans open at the current position, innermost last.
    std::vector<std::size_t> stapel;
    std::vector<std::size_t> stapelPlatz(bereiche.size(), 0);
    std::vector<char> schliesst(bereiche.size(), 0);
    std::vector<std::size_t> wiederOeffnen;

    std::size_t oi = 0, li = 0, ei = 0;
    qsizetype pos = 0;
    for (;;) {
        // Close every range ending here. A span opened inside one of them that
        // goes on is closed with it and opened again right after.
        if (ei < enden.size() && bereiche[enden[ei]].ende == pos) {
            std::size_t tiefster = stapel.size();
            while (ei < enden.size() && bereiche[enden[ei]].ende == pos) {
                const std::size_t b = enden[ei++];
                schliesst[b] = 1;
                tiefster = std::min(tiefster, stapelPlatz[b]);
            }
            wiederOeffnen.clear();
            for (std::size_t p = tiefster; p < stapel.size(); ++p) {
                ziel.Schliesse();
                if (!schliesst[stapel[p]])
                    wiederOeffnen.push_back(stapel[p]);
            }
            stapel.resize(tiefster);
            for (std::size_t b : wiederOeffnen) {
                stapelPlatz[b] = stapel.size();
                stapel.push_back(b);
                ziel.Oeffne(bereiche[b].oeffnung);
            }
        }
        while (oi < oeffnungen.size() && bereiche[oeffnungen[oi]].start == pos) {
            const std::size_t b = oeffnungen[oi++];
            stapelPlatz[b] = stapel.size();
            stapel.push_back(b);
            ziel.Oeffne(bereiche[b].oeffnung);
        }
        while (li < leere.size() && bereiche[leere[li]].start == pos)
            ziel.Leer(bereiche[leere[li++]].oeffnung);
        if (pos >= n)
            break;

        // Plain text up to the next place where a span opens or closes.
        qsizetype naechste = n;
        if (oi < oeffnungen.size())
            naechste = std::min(naechste, bereiche[oeffnungen[oi]].start);
        if (li < leere.size())
            naechste = std::min(naechste, bereiche[leere[li]].start);
        if (ei < enden.size())
            naechste = std::min(naechste, bereiche[enden[ei]].ende);
        naechste = std::max(naechste, pos + 1);
        ziel.Text(pos, naechste);
        pos = naechste;
        PruefeAbbruch(abbruch);
    }
}

} // namespace vantrel::spannen
