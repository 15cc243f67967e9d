// A small truss built in code for the node solver tests, and helpers to
// compare report text with and without its markup tags.
#pragma once

#include "FakeOberflaeche.h"
#include "model/Modell.h"

#include <QRegularExpression>
#include <QStringList>

#include <optional>
#include <ostream>

// Readable QString output in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace vantrel::test {

struct TestFachwerk {
    FakeOberflaeche ui;
    Modell m{&ui};

    TestFachwerk()
    {
        m.node.emplace();
        m.beams.emplace();
    }

    Id knoten(Id id, double x, double z, const QString& support = QString())
    {
        Knoten k;
        k.x = x;
        k.z = z;
        k.support = support;
        m.node->insert(id, k);
        return id;
    }

    Id stab(Id id, Id a, Id b, std::optional<QString> name = std::nullopt)
    {
        Stab s;
        s.node1 = a;
        s.node2 = b;
        s.name = name;
        m.beams->insert(id, s);
        return id;
    }

    // A load at node `k`; `angle` is the direction from the node to the tail.
    void last(Id k, double magnitude, double angle, std::optional<Id> kraftId = std::nullopt, const QString& name = QString())
    {
        Kraft f;
        f.id = kraftId;
        f.magnitude = magnitude;
        f.angle = angle;
        f.name = name;
        m.node->at(k).forces.push_back(f);
    }

    // Connections, lengths and counters as after any edit.
    void aufbauen() { m.AktualisierenAlleElemente(); }

    Stab& s(Id id) { return m.beams->at(id); }
    Knoten& k(Id id) { return m.node->at(id); }
};

// The report text without its markup tags ("[FEHLER]" is text and stays).
inline QString OhneTags(const QString& text)
{
    static const QRegularExpression tag(QStringLiteral(
        R"(\[/?(TITEL_[123]|COLOR_START:[^\]]*|COLOR_END|UNDERLINE_START|UNDERLINE_END|ITALIC_START|ITALIC_END)\])"));
    QString ohne = text;
    ohne.remove(tag);
    return ohne;
}

// The lines of a text that ends with a line end (the last, empty piece dropped).
inline QStringList Zeilen(const QString& text)
{
    QStringList z = text.split(QLatin1Char('\n'));
    if (!z.isEmpty() && z.last().isEmpty())
        z.removeLast();
    return z;
}

// Colour tags of the member forces report.
inline const QString kStab1 = QStringLiteral("[COLOR_START:134, 62, 0][TITEL_3]");
inline const QString kStab2 = QStringLiteral("[COLOR_START:153,51,255][TITEL_3]");
inline const QString kA11 = QStringLiteral("[COLOR_START:255, 0, 0][TITEL_3]");
inline const QString kA12 = QStringLiteral("[COLOR_START:50, 205, 50][TITEL_3]");
inline const QString kA21 = QStringLiteral("[COLOR_START:255, 215, 0][TITEL_3]");
inline const QString kA22 = QStringLiteral("[COLOR_START:70, 130, 180][TITEL_3]");
inline const QString kR0 = QStringLiteral("[COLOR_START:100, 149, 237][TITEL_3]");
inline const QString kR1 = QStringLiteral("[COLOR_START:255, 140, 0][TITEL_3]");
inline const QString kDet = QStringLiteral("[COLOR_START:32, 178, 170][TITEL_3]");
inline const QString kEnde = QStringLiteral("[/TITEL_3][/COLOR_END]");

// `n` blanks.
inline QString B(int n)
{
    return QString(n, QLatin1Char(' '));
}

} // namespace vantrel::test
