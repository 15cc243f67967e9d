/*
 * Caches prepared label texts for the scene. zeichne keys each QStaticText by a font prefix plus
 * the text, prepares it once and draws it raised by the font's ascent. stabText keeps one finished
 * label per member id and rebuilds it only when that member's inputs or the shared display options
 * differ from what was stored. Each cache is simply emptied once it grows past its limit.
 */
#include "drawing/TextSpeicher.h"

#include "drawing/Beschriftung.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cstring>

namespace vantrel {

namespace {

// More prepared texts than this and the store starts afresh.
constexpr qsizetype MaxTexte = 60000;

bool GleicheZahl(const std::optional<double>& a, const std::optional<double>& b)
{
    // Bitwise, so that a NaN force counts as unchanged.
    if (a.has_value() != b.has_value())
        return false;
    // With both values present the stored bytes are compared; with both absent, !a is already
    // true.
    return !a || std::memcmp(&*a, &*b, sizeof(double)) == 0;
}

} // namespace

void TextSpeicher::zeichne(QPainter& g, const QPointF& punkt, const QString& text)
{
    const QFont& schrift = g.font();
    // The key starts with the font's size, weight and family.
    if (praefix_.isEmpty() || !(schrift == letzteSchrift_)) {
        letzteSchrift_ = schrift;
        praefix_ = QString::number(schrift.pixelSize()) + (schrift.bold() ? u'B' : u'N') + schrift.family()
                   + QChar(u'\u0001');
    }
    QString schluessel;
    schluessel.reserve(praefix_.size() + text.size());
    schluessel.append(praefix_);
    schluessel.append(text);

    auto it = texte_.find(schluessel);
    if (it == texte_.end()) {
        // Emptying the whole store caps memory; the labels still in use are prepared again on the
        // next paint.
        if (texte_.size() >= MaxTexte)
            texte_.clear();
        Eintrag e;
        e.text.setText(text);
        e.text.setTextFormat(Qt::PlainText);
        e.text.setPerformanceHint(QStaticText::ModerateCaching);
        e.text.prepare(QTransform(), schrift);
        e.ascent = QFontMetricsF(schrift).ascent();
        it = texte_.insert(schluessel, e);
    }
    // QStaticText is placed by its top edge, so subtracting the ascent puts the baseline at punkt,
    // as drawText would.
    g.drawStaticText(QPointF(punkt.x(), punkt.y() - it->ascent), it->text);
}

const QString& TextSpeicher::stabText(const Modell& m, const Stab& stab, Id id, double laenge)
{
    const Anzeige jetzt{m.Raster,
                        m.Dezimalstellen,
                        m.StabWertAnzeigen,
                        m.StabDistanzAnzeigen,
                        m.StabDistanzAnzeigenUnberechnet,
                        m.EinheitenAnzeigen,
                        m.isDraggingNode};
    // Any change of an option drops every member label at once, because each label depends on
    // these settings.
    if (!(jetzt == anzeige_)) {
        anzeige_ = jetzt;
        stabTexte_.clear();
    }
    StabEintrag& e = stabTexte_[id];
    // The length is compared bytewise as well, so a NaN length does not force a rebuild on every
    // paint.
    if (e.text.isEmpty() || e.name != stab.name || !GleicheZahl(e.kraft, stab.force) || e.nullStab != stab.isNullBeam
        || std::memcmp(&e.laenge, &laenge, sizeof(double)) != 0) {
        // Clearing destroys the entry e refers to, so the label goes into a freshly created entry
        // instead.
        if (stabTexte_.size() > MaxTexte * 4) {
            stabTexte_.clear();
            return stabTexte_[id].text = StabBeschriftung(m, stab, id, laenge);
        }
        e.name = stab.name;
        e.kraft = stab.force;
        e.nullStab = stab.isNullBeam;
        e.laenge = laenge;
        e.text = StabBeschriftung(m, stab, id, laenge);
    }
    return e.text;
}

} // namespace vantrel
