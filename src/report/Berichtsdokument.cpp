#include "report/Berichtsdokument.h"

#include "report/Berichtsseite.h"
#include "report/Spannenlauf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>

#include <unordered_map>
#include <vector>

namespace vantrel {

namespace {

constexpr char16_t Zeilenmarke = u'\u00B6'; // ¶

// How many lines are written between two looks at the cancel flag.
constexpr int ZeilenJePruefung = 512;

// The formats of the report page. Each combination of open spans is read
// once from a tiny page with the very head and spans of the report page, as
// the HTML reader of the view reads it; so the document and the page look
// alike, down to the way nested spans and line breaks inherit.
class Formate {
public:
    // The look of text under one combination of spans, and of a line mark
    // there (the reader gives a line break not quite the text's format).
    struct Paar {
        QTextCharFormat text;
        QTextCharFormat zeilenende;
    };

    explicit Formate(const spannen::Plan& plan)
        : plan_(plan)
    {
        QTextDocument probe;
        probe.setHtml(BerichtKopf() + QLatin1Char('x') + BerichtFuss());
        absatz_ = probe.begin().blockFormat();
        rahmen_ = probe.rootFrame()->frameFormat();
        zustaende_.push_back({-1, 0, Paar{}, false});
    }

    const QTextBlockFormat& Absatz() const { return absatz_; }
    const QTextFrameFormat& Rahmen() const { return rahmen_; }

    // The state reached from `zustand` when a span with opening `oeffnung` opens.
    int Kind(int zustand, std::size_t oeffnung)
    {
        const quint64 schluessel = (quint64(quint32(zustand)) << 32) | quint64(oeffnung);
        auto it = kinder_.find(schluessel);
        if (it != kinder_.end())
            return it->second;
        const int neu = static_cast<int>(zustaende_.size());
        zustaende_.push_back({zustand, oeffnung, Paar{}, false});
        kinder_.emplace(schluessel, neu);
        return neu;
    }

    // The formats under the spans of `zustand` (state 0: no span open). The
    // reference holds until the next call of Kind().
    const Paar& Format(int zustand)
    {
        Zustand& z = zustaende_[static_cast<std::size_t>(zustand)];
        if (!z.bekannt) {
            z.formate = Lies(zustand);
            z.bekannt = true;
        }
        return z.formate;
    }

private:
    struct Zustand {
        int eltern;
        std::size_t oeffnung;
        Paar formate;
        bool bekannt;
    };

    Paar Lies(int zustand) const
    {
        std::vector<std::size_t> kette;
        for (int s = zustand; s > 0; s = zustaende_[static_cast<std::size_t>(s)].eltern)
            kette.push_back(zustaende_[static_cast<std::size_t>(s)].oeffnung);
        QString seite = BerichtKopf();
        for (auto it = kette.rbegin(); it != kette.rend(); ++it)
            seite += plan_.oeffnungsTexte[*it];
        seite += QLatin1StringView("x<br>");
        for (std::size_t i = 0; i < kette.size(); ++i)
            seite += QLatin1StringView("</span>");
        seite += BerichtFuss();
        QTextDocument probe;
        probe.setHtml(seite);
        QTextCursor c(&probe);
        Paar paar;
        c.setPosition(1);
        paar.text = c.charFormat();
        c.setPosition(2);
        paar.zeilenende = c.charFormat();
        return paar;
    }

    const spannen::Plan& plan_;
    QTextBlockFormat absatz_;
    QTextFrameFormat rahmen_;
    std::vector<Zustand> zustaende_;
    std::unordered_map<quint64, int> kinder_;
};

// Writes the document while the walk goes over the text.
struct DokumentSchreiber {
    QTextCursor& cursor;
    Formate& formate;
    const QChar* text;
    qsizetype laenge;
    const std::atomic<bool>* abbruch;
    // The HTML reader drops a line end right after the opening of the page's
    // body and one right before its end; so does the document.
    bool ohneErstesZeichen = false;
    bool ohneLetztesZeichen = false;
    QTextCharFormat letztes; // format of the last character written
    std::vector<int> zustand{0};
    int zeilenBisPruefung = ZeilenJePruefung;

    void Oeffne(std::size_t o) { zustand.push_back(formate.Kind(zustand.back(), o)); }
    void Schliesse() { zustand.pop_back(); }
    void Leer(std::size_t) {}

    void Text(qsizetype von, qsizetype bis)
    {
        if (von == 0 && ohneErstesZeichen)
            ++von;
        if (bis == laenge && ohneLetztesZeichen)
            --bis;
        if (von >= bis)
            return;
        const Formate::Paar& formatpaar = formate.Format(zustand.back());
        qsizetype lauf = von; // start of the pending run of plain characters
        for (qsizetype i = von; i < bis; ++i) {
            const char16_t c = text[i].unicode();
            if (c != Zeilenmarke && c != u'\n' && c != QChar::ParagraphSeparator)
                continue;
            if (i > lauf) {
                cursor.insertText(QString::fromRawData(text + lauf, i - lauf), formatpaar.text);
                letztes = formatpaar.text;
            }
            // A line mark is a line break of the page; a line end in the
            // text takes the look of the character before it, as the HTML
            // reader gives it.
            if (c == Zeilenmarke)
                letztes = formatpaar.zeilenende;
            cursor.insertBlock(formate.Absatz(), letztes);
            lauf = i + 1;
            if (--zeilenBisPruefung == 0) {
                zeilenBisPruefung = ZeilenJePruefung;
                spannen::PruefeAbbruch(abbruch);
            }
        }
        if (bis > lauf) {
            cursor.insertText(QString::fromRawData(text + lauf, bis - lauf), formatpaar.text);
            letztes = formatpaar.text;
        }
    }
};

} // namespace

std::unique_ptr<QTextDocument> ErzeugeBerichtsdokument(const GeparsterText& markup,
                                                       const std::atomic<bool>* abbruch)
{
    const spannen::Plan plan = spannen::Plane(markup, abbruch);
    Formate formate(plan);

    auto dokument = std::make_unique<QTextDocument>();
    dokument->setUndoRedoEnabled(false);
    dokument->rootFrame()->setFrameFormat(formate.Rahmen());
    {
        QTextCursor cursor(dokument.get());
        cursor.beginEditBlock();
        cursor.setBlockFormat(formate.Absatz());
        cursor.setBlockCharFormat(formate.Format(0).text);
        const QString& text = markup.plainText;
        const qsizetype n = text.size();
        DokumentSchreiber schreiber{cursor, formate, text.constData(), n, abbruch};
        const auto stilAn = [&](qsizetype stelle, bool anfang) {
            for (const auto& b : plan.bereiche)
                if ((anfang ? b.start : b.ende) == stelle)
                    return true;
            return false;
        };
        schreiber.letztes = formate.Format(0).text;
        schreiber.ohneErstesZeichen = n > 0 && text.front() == QLatin1Char('\n') && !stilAn(0, true);
        schreiber.ohneLetztesZeichen = n > 0 && text.back() == QLatin1Char('\n') && !stilAn(n, false);
        spannen::Durchlaufe(plan, schreiber, abbruch);
        cursor.endEditBlock();
    }
    return dokument;
}

} // namespace vantrel
