/*
 * Draws a repeated text label turned by 30 degrees over the canvas and animates it. lolFknbr
 * renders one image four times the surface size in a single pass. OverlayBild instead renders a
 * pattern into muster_ once per surface size and text. It recolours a copy into gefaerbt_ only
 * when the colour changes, and on each zeichne shifts that copy by posY_ modulo the row spacing,
 * so moving or recolouring never redraws text. Timer1_Action moves and recolours the model's label
 * each tick and passes both to setze; BaueRuhendesOverlay sets a fixed black colour.
 */
#include "drawing/Overlay.h"

#include "drawing/Zeichenprimitive.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

constexpr double Spaltenabstand = 350.0;
constexpr double Zeilenabstand = 200.0;
constexpr double Drehung = 30.0; // degrees
constexpr int Rand = 175;        // room for the shift of one row period

QFont OverlaySchrift()
{
    QFont f;
    f.setPixelSize(14);
    f.setBold(true);
    return f;
}

bool GroesseGueltig(double w)
{
    // 0.25 is the smallest size whose fourfold image in lolFknbr is one pixel; 8192 bounds the
    // image size.
    return std::isfinite(w) && w >= 0.25 && w < 8192.0;
}

double Modulo(double wert, double teiler)
{
    // fmod keeps the sign of wert, so a negative remainder is moved up by one teiler: -30 modulo
    // 200 gives 170.
    double r = std::fmod(wert, teiler);
    if (r < 0)
        r += teiler;
    return r;
}

} // namespace

QString lolFake()
{
    return QStringLiteral("Vantrel");
}

std::optional<QImage> lolFknbr(double width, double height, const QString& text, QColor colour, double posY)
{
    if (!GroesseGueltig(width) || !GroesseGueltig(height) || !std::isfinite(posY))
        return std::nullopt;
    // Rows run from posY - 4H to posY + 4H, 200 apart, and columns from -4W to 4W, 350 apart, all
    // in the turned frame.
    const double W4 = 4 * width;
    const double H4 = 4 * height;
    QImage bild(static_cast<int>(W4), static_cast<int>(H4), QImage::Format_ARGB32_Premultiplied);
    if (bild.isNull())
        return std::nullopt;
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setPen(colour);
    p.setFont(OverlaySchrift());
    p.save();
    p.rotate(Drehung);
    const double bisY = posY + H4;
    for (double y = posY - H4; y <= bisY; y += Zeilenabstand)
        for (double x = -W4; x <= W4; x += Spaltenabstand)
            p.drawText(QPointF(x, y), text);
    p.restore();
    p.end();
    return bild;
}

void OverlayBild::setze(QColor farbe, double posY)
{
    vorhanden_ = true;
    farbe_ = farbe;
    // A non-finite offset becomes 0; the pattern is left alone, so setting is cheap.
    posY_ = std::isfinite(posY) ? posY : 0.0;
}

bool OverlayBild::baueMuster(int breite, int hoehe)
{
    const QString text = lolFake();
    // The text is fetched from lolFake on every call, so a changed text rebuilds the pattern just
    // like a changed size.
    if (!muster_.isNull() && musterFuer_ == QSize(breite, hoehe) && musterText_ == text)
        return true;
    // Dropping the coloured copy forces zeichne to recolour from the new pattern.
    gefaerbt_ = QImage();
    // The offset modulo 200 moves the image left by up to 200·sin 30° = 100 and down by up to
    // 200·cos 30° ≈ 173.2; the extra 101 columns and Rand rows absorb this.
    muster_ = QImage(breite + 101, hoehe + Rand, QImage::Format_ARGB32_Premultiplied);
    if (muster_.isNull())
        return false;
    muster_.fill(Qt::transparent);
    musterFuer_ = QSize(breite, hoehe);
    musterText_ = text;
    ++musterErzeugt_;

    const QFont schrift = OverlaySchrift();
    const QFontMetricsF fm(schrift);
    const double textBreite = fm.horizontalAdvance(text);

    QPainter p(&muster_);
    p.setPen(Qt::black);
    p.setFont(schrift);
    // Pixel (i, j) of the pattern is the point (i, j - Rand) of the picture at offset 0.
    p.translate(0, Rand);
    p.rotate(Drehung);

    // The region to cover, in the turned frame.
    const double c = std::cos(Drehung * Modell::PI / 180.0);
    const double s = std::sin(Drehung * Modell::PI / 180.0);
    const QPointF ecken[] = {{0.0, -double(Rand)},
                             {double(breite + 101), -double(Rand)},
                             {0.0, double(hoehe)},
                             {double(breite + 101), double(hoehe)}};
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const QPointF& e : ecken) {
        // The corners of the area to cover are turned back into the rotated frame. The box is then
        // widened by the text width on the left and by descent and ascent vertically, so texts
        // starting just outside still reach in.
        const double xr = e.x() * c + e.y() * s;
        const double yr = -e.x() * s + e.y() * c;
        minX = std::min(minX, xr);
        maxX = std::max(maxX, xr);
        minY = std::min(minY, yr);
        maxY = std::max(maxY, yr);
    }
    minX -= textBreite + 2;
    minY -= fm.descent() + 2;
    maxY += fm.ascent() + 2;

    // Columns and rows keep the phase of the full picture: columns at -4W + 350k,
    // rows at -4H + 200k.
    const double x0 = -4.0 * breite;
    const double y0 = -4.0 * hoehe;
    // Indices count from x0 and y0 so that the texts line up with lolFknbr's grid at posY 0; floor
    // and ceil include a partial cell on each side.
    const double jVon = std::floor((minX - x0) / Spaltenabstand);
    const double jBis = std::ceil((maxX - x0) / Spaltenabstand);
    const double kVon = std::floor((minY - y0) / Zeilenabstand);
    const double kBis = std::ceil((maxY - y0) / Zeilenabstand);
    for (double k = kVon; k <= kBis; ++k)
        for (double j = jVon; j <= jBis; ++j)
            p.drawText(QPointF(x0 + j * Spaltenabstand, y0 + k * Zeilenabstand), text);
    p.end();
    return true;
}

void OverlayBild::zeichne(QPainter& g, int breite, int hoehe)
{
    try {
        if (!vorhanden_ || !GroesseGueltig(breite) || !GroesseGueltig(hoehe))
            return;
        if (!baueMuster(breite, hoehe))
            return;
        // Recolouring happens only when the colour changed. SourceIn keeps the pattern's alpha and
        // replaces its colour with farbe_, so a translucent farbe_ also fades the text.
        if (gefaerbt_.isNull() || gefaerbtIn_ != farbe_) {
            gefaerbt_ = muster_.copy();
            QPainter p(&gefaerbt_);
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(gefaerbt_.rect(), farbe_);
            p.end();
            gefaerbtIn_ = farbe_;
        }
        // Rows repeat every 200 along the turned y axis, so only the offset modulo 200 matters:
        // posY 450 shifts by 50, that is (-25, 43.3) canvas pixels.
        const double schritt = Modulo(posY_, Zeilenabstand);
        const double c = std::cos(Drehung * Modell::PI / 180.0);
        const double s = std::sin(Drehung * Modell::PI / 180.0);
        const QPointF verschiebung(-schritt * s, schritt * c);
        g.save();
        // The clip keeps the margin rows and columns of the shifted image off the area outside
        // breite x hoehe.
        g.setClipRect(QRectF(0, 0, breite, hoehe), Qt::IntersectClip);
        g.drawImage(QPointF(verschiebung.x(), verschiebung.y() - Rand), gefaerbt_);
        g.restore();
    } catch (...) {
    }
}

void Timer1_Action(Modell& m, OverlayBild& bild, int canvasHoehe, QRandomGenerator& zufall)
{
    try {
        // The position moves 10 per tick and restarts at minus the height once beyond twice the
        // height; for height 500, 1010 becomes -500.
        m.watermarkPosY += 10;
        if (m.watermarkPosY > 2.0 * canvasHoehe)
            m.watermarkPosY = -static_cast<double>(canvasHoehe);
        int kanal[3];
        for (int& k : kanal)
            k = static_cast<int>(zufall.bounded(150, 256));
        if (std::abs(kanal[0] - kanal[1]) < 40 && std::abs(kanal[1] - kanal[2]) < 40) {
            const int welcher = static_cast<int>(zufall.bounded(1, 4));
            kanal[welcher - 1] = static_cast<int>(zufall.bounded(0, 101));
        }
        m.watermarkColor = Farbe{kanal[0], kanal[1], kanal[2], 255};
        bild.setze(ZuQColor(m.watermarkColor), m.watermarkPosY);
    } catch (...) {
    }
}

void BaueRuhendesOverlay(const Modell& m, OverlayBild& bild)
{
    bild.setze(ZuQColor(FarbeRGBT(0, 0, 0, 240)), m.watermarkPosY);
}

} // namespace vantrel
