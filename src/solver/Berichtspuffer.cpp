#include "solver/Berichtspuffer.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vantrel {

namespace {

constexpr std::uintptr_t GrosseSeite = std::uintptr_t{2} << 20;

// Asks for huge pages for the reserved room of `text` (only advice: nothing
// changes if the system refuses).
void BitteUmGrosseSeiten([[maybe_unused]] QString& text)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const std::uintptr_t bytes = static_cast<std::uintptr_t>(text.capacity()) * sizeof(QChar);
    const auto anfang = reinterpret_cast<std::uintptr_t>(text.data());
    const std::uintptr_t a = (anfang + GrosseSeite - 1) & ~(GrosseSeite - 1);
    const std::uintptr_t e = (anfang + bytes) & ~(GrosseSeite - 1);
    if (e > a && e - a >= 4 * GrosseSeite)
        (void)madvise(reinterpret_cast<void*>(a), e - a, MADV_HUGEPAGE);
#endif
}

} // namespace

void BereiteBerichtVor(QString& text, qsizetype zeichen)
{
    text = QString();
    // The room is only a help: without it the report grows as it is written.
    try {
        text.reserve(zeichen);
    } catch (const std::bad_alloc&) {
        text = QString();
        return;
    }
    BitteUmGrosseSeiten(text);
}

} // namespace vantrel
