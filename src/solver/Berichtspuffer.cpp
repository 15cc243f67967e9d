#include "solver/Berichtspuffer.h"

#include <cstdint>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vantrel {

namespace {

// Below this many characters the allocator reuses freed memory by itself.
constexpr qsizetype GrosserBericht = qsizetype{4} << 20;

// The memory of the report before the current one, while nobody else holds it.
thread_local QString vorrat;

// Asks for huge pages for the reserved room of `text` (only advice: nothing
// changes if the system refuses).
void BitteUmGrosseSeiten([[maybe_unused]] QString& text)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t seite = std::uintptr_t{2} << 20;
    const std::uintptr_t bytes = static_cast<std::uintptr_t>(text.capacity()) * sizeof(QChar);
    if (bytes < 4 * seite)
        return;
    const auto anfang = reinterpret_cast<std::uintptr_t>(text.data());
    const std::uintptr_t a = (anfang + seite - 1) & ~(seite - 1);
    const std::uintptr_t e = (anfang + bytes) & ~(seite - 1);
    if (e > a)
        (void)madvise(reinterpret_cast<void*>(a), e - a, MADV_HUGEPAGE);
#endif
}

} // namespace

void BereiteBerichtVor(QString& text, qsizetype zeichen)
{
    text.clear();
    QString alt = std::exchange(vorrat, QString());
    // Only memory that no other text shares, and not far larger than needed.
    if (zeichen >= GrosserBericht && alt.isDetached() && alt.capacity() >= zeichen && alt.capacity() / 2 <= zeichen) {
        text = std::move(alt);
        text.truncate(0); // keeps the memory
        return;
    }
    alt = QString();
    text.reserve(zeichen);
    BitteUmGrosseSeiten(text);
}

void GibBerichtZurueck(QString&& alt)
{
    if (alt.capacity() >= GrosserBericht)
        vorrat = std::move(alt);
}

} // namespace vantrel
