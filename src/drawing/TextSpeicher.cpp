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
    // The key carries the font's size and weight; the family is the scene's one.
    QString schluessel;
    schluessel.reserve(text.size() + 2);
    schluessel.append(QChar(static_cast<char16_t>(0xE000 + (schrift.pixelSize() & 0x7FF))));
    schluessel.append(QChar(static_cast<char16_t>(schrift.bold() ? u'B' : u'N')));
    schluessel.append(schrift.family());
    schluessel.append(QChar(u'\u0001'));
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
