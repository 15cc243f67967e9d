// The memory of the report text. A large report (tens of megabytes for a
// truss of thousands of nodes) is written into fresh memory, and touching
// fresh memory for the first time costs about as much as writing the text
// itself. So the room is reserved up front, huge pages are asked for where
// the system offers them, the pages are faulted in by a helper thread while
// the run writes, and the memory of a replaced report is kept for the next
// one when nobody else holds it any more.
#pragma once

#include <QString>

#include <atomic>
#include <thread>

namespace vantrel {

// Empties `text` and makes room for `zeichen` characters, reusing the memory
// of an earlier report where possible. Returns true when the room is fresh
// memory that nobody has touched yet.
bool BereiteBerichtVor(QString& text, qsizetype zeichen);

// Takes a report text that has just been replaced; its memory is kept for the
// next report when it is large and, by then, held by nobody else.
void GibBerichtZurueck(QString&& alt);

// The report room of one calculation run: prepared as by BereiteBerichtVor;
// fresh memory of a large report has its pages faulted in on a helper thread
// (their contents are not touched), stopped and joined when this ends. A run
// started inside a run (the pivot change) first stops the outer run's helper,
// since it empties the same text.
class Berichtsraum {
public:
    Berichtsraum(QString& text, qsizetype zeichen);
    ~Berichtsraum();
    Berichtsraum(const Berichtsraum&) = delete;
    Berichtsraum& operator=(const Berichtsraum&) = delete;

private:
    void Anhalten();

    Berichtsraum* aeusserer_;
    std::atomic<bool> halt_{false};
    std::thread helfer_;
};

} // namespace vantrel
