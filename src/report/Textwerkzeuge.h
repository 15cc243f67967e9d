// The help text on the canvas gestures and two conversions of report markup
// outside the report page: to plain text and to coloured HTML spans.
#pragma once

#include <QString>

namespace vantrel {

// The help text on the mouse and key actions, twelve lines in report markup.
QString HilfetextSteuerung();

// The plain form of a text in report markup: the heading, underline, italic
// and colour-end tags and every colour tag "[COLOR_START:r, g, b]" removed,
// every "¶" a line end.
QString EntferneTextTags(const QString& text);

// The same for a text area: sets its whole text to the plain form.
template <typename Textfeld>
void EntferneTextTags(Textfeld& feld, const QString& text)
{
    feld.setPlainText(EntferneTextTags(text));
}

// Shows the help text without its tags in a text area.
template <typename Textfeld>
void ZeigeInteraktiveSteuerung(Textfeld& feld)
{
    EntferneTextTags(feld, HilfetextSteuerung());
}

// The text with every colour tag turned into the opening of a span with that
// colour and every "[/COLOR_END]" into "</span>". Only a colour of three whole
// numbers 0 to 255 ("[COLOR_START:255, 0, 0]") makes a span; any other colour
// tag stays in the text as it is, so nothing but the colour reaches the span.
QString ErsetzeColorTags(const QString& text);

} // namespace vantrel
