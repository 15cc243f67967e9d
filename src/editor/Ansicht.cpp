#include "editor/Ansicht.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

double WirksamerZoom(const Modell& m)
{
    const double z = m.ZoomFactor;
    return (z > 0.0 && std::isfinite(z)) ? z : 1.0;
}

Weltpunkt ZuWelt(const Modell& m, double px, double py)
{
    const double zoom = WirksamerZoom(m);
    return {(px - m.OffsetX) / zoom, (py - m.OffsetY) / zoom};
}

Weltpunkt ZuPixel(const Modell& m, double wx, double wz)
{
    const double zoom = WirksamerZoom(m);
    return {wx * zoom + m.OffsetX, wz * zoom + m.OffsetY};
}

bool KnotenGetroffen(const Knoten& k, Weltpunkt p)
{
    // Written so that a NaN on either side makes a comparison false: a miss.
    return std::fabs(k.x - p.x) <= FangRadius && std::fabs(k.z - p.z) <= FangRadius;
}

std::optional<Id> KnotenUnter(const Modell& m, double px, double py, std::optional<Id> ausser)
{
    if (!m.node)
        return std::nullopt;
    const Weltpunkt p = ZuWelt(m, px, py);
    for (const auto& [id, k] : *m.node) {
        if (ausser && id == *ausser)
            continue;
        if (KnotenGetroffen(k, p))
            return id;
    }
    return std::nullopt;
}

bool MausradZoom(Modell& m, int x, int y, int deltaY, bool steuerung)
{
    const double schritt = steuerung ? 1.0 : 0.1;
    // A zoom that something else left outside the bounds or not a number
    // starts again from the nearest bound (1 when it is not a number).
    double alt = m.ZoomFactor;
    if (std::isnan(alt))
        alt = 1.0;
    alt = std::clamp(alt, Modell::MinZoom, Modell::MaxZoom);

    double neu = alt;
    if (deltaY < 0)
        neu = std::min(alt + schritt, Modell::MaxZoom);
    else if (deltaY > 0)
        neu = std::max(alt - schritt, Modell::MinZoom);

    const double offsetX = static_cast<double>(x) - (static_cast<double>(x) - m.OffsetX) / alt * neu;
    const double offsetY = static_cast<double>(y) - (static_cast<double>(y) - m.OffsetY) / alt * neu;
    m.ZoomFactor = neu;
    if (std::isfinite(offsetX) && std::isfinite(offsetY)) {
        m.OffsetX = offsetX;
        m.OffsetY = offsetY;
    }
    m.ui().CanvasNeuZeichnen();
    return true;
}

bool LeertasteZentrieren(Modell& m, const QString& taste, int breite, int hoehe)
{
    if (taste != QStringLiteral(" "))
        return false;
    m.ZoomFactor = 1.0;
    double minX = 1e308, maxX = -1e308, minZ = 1e308, maxZ = -1e308;
    if (m.node)
        for (const auto& [id, k] : *m.node) {
            minX = std::min(minX, k.x);
            maxX = std::max(maxX, k.x);
            minZ = std::min(minZ, k.z);
            maxZ = std::max(maxZ, k.z);
        }
    const double offsetX = breite * 0.5 - (minX + maxX) * 0.5;
    const double offsetY = hoehe * 0.5 - (minZ + maxZ) * 0.5;
    // Nodes at an infinite position give no usable middle: the world origin
    // goes to the canvas middle instead.
    m.OffsetX = std::isfinite(offsetX) ? offsetX : breite * 0.5;
    m.OffsetY = std::isfinite(offsetY) ? offsetY : hoehe * 0.5;
    m.ui().CanvasNeuZeichnen();
    return true;
}

} // namespace vantrel
