#include "drawing/TextSpeicher.h"

#include <QFontMetricsF>
#include <QPainter>

namespace vantrel {

namespace {

// More prepared texts than this and the store starts afresh.
constexpr qsizetype MaxTexte = 60000;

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
    g.drawStaticText(QPointF(punkt.x(), punkt.y() - it->ascent), it->text);
}

} // namespace vantrel
