#include "solver/Berichtspuffer.h"

#include <cstdint>
#include <system_error>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vantrel {

namespace {

// Below this many characters the allocator reuses freed memory by itself.
constexpr qsizetype GrosserBericht = qsizetype{4} << 20;

constexpr std::uintptr_t GrosseSeite = std::uintptr_t{2} << 20;

// The memory of the report before the current one, while nobody else holds it.
thread_local QString vorrat;

// The report room of the run in progress on this thread, if any.
thread_local Berichtsraum* aktiverRaum = nullptr;

// The whole huge pages inside the reserved room of `text`: [anfang, ende).
std::pair<std::uintptr_t, std::uintptr_t> GrosseSeiten(QString& text)
{
    const std::uintptr_t bytes = static_cast<std::uintptr_t>(text.capacity()) * sizeof(QChar);
    const auto anfang = reinterpret_cast<std::uintptr_t>(text.data());
    const std::uintptr_t a = (anfang + GrosseSeite - 1) & ~(GrosseSeite - 1);
    const std::uintptr_t e = (anfang + bytes) & ~(GrosseSeite - 1);
    return {a, e > a ? e : a};
}

// Asks for huge pages for the reserved room of `text` (only advice: nothing
// changes if the system refuses).
void BitteUmGrosseSeiten([[maybe_unused]] QString& text)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const auto [a, e] = GrosseSeiten(text);
    if (e - a >= 4 * GrosseSeite)
        (void)madvise(reinterpret_cast<void*>(a), e - a, MADV_HUGEPAGE);
#endif
}

} // namespace

bool BereiteBerichtVor(QString& text, qsizetype zeichen)
{
    text.clear();
    QString alt = std::exchange(vorrat, QString());
    // Only memory that no other text shares, and not far larger than needed.
    if (zeichen >= GrosserBericht && alt.isDetached() && alt.capacity() >= zeichen && alt.capacity() / 2 <= zeichen) {
        text = std::move(alt);
        text.truncate(0); // keeps the memory
        return false;
    }
    alt = QString();
    text.reserve(zeichen);
    BitteUmGrosseSeiten(text);
    return true;
}

void GibBerichtZurueck(QString&& alt)
{
    if (alt.capacity() >= GrosserBericht)
        vorrat = std::move(alt);
}

Berichtsraum::Berichtsraum(QString& text, qsizetype zeichen)
    : aeusserer_(aktiverRaum)
{
    if (aeusserer_)
        aeusserer_->Anhalten();
    aktiverRaum = this;
    const bool frisch = BereiteBerichtVor(text, zeichen);
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    if (!frisch || zeichen < GrosserBericht)
        return;
    const auto [a, e] = GrosseSeiten(text);
    if (e - a < 4 * GrosseSeite)
        return;
    // Faults the pages in ahead of the writing, one huge page at a time. The
    // kernel only maps zeroed pages where none are yet; a page the run has
    // written already is left as it is. Stops at the first refusal (an older
    // system without this advice).
    try {
        helfer_ = std::thread([this, a, e] {
            for (std::uintptr_t p = a; p < e && !halt_.load(std::memory_order_relaxed); p += GrosseSeite)
                if (madvise(reinterpret_cast<void*>(p), GrosseSeite, MADV_POPULATE_WRITE) != 0)
                    break;
        });
    } catch (const std::system_error&) {
        // No thread to be had: the run faults its pages in itself.
    }
#else
    (void)frisch;
#endif
}

Berichtsraum::~Berichtsraum()
{
    Anhalten();
    aktiverRaum = aeusserer_;
}

void Berichtsraum::Anhalten()
{
    halt_.store(true, std::memory_order_relaxed);
    if (helfer_.joinable())
        helfer_.join();
}

} // namespace vantrel
