#pragma once
#include <QString>

// Text that came from outside the program (a server's reply, a document, a
// name it carries), fit to be put in a message or a cell: every control
// character, line breaks included, becomes "?", so that nothing it holds is
// invisible or breaks the lines of the program's own text. Where it is shown,
// it is shown as plain text, never as markup.
QString VisibleText(const QString& outside);

// The same for program text that is laid out in lines of its own (a message
// box's prompt): line breaks and tabs stay, every other control becomes "?".
QString VisibleLines(const QString& text);
