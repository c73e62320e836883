#include "VisibleText.h"

namespace {
template <class Keep>
QString replaceControls(const QString& text, Keep keep) {
    QString out = text;
    for (QChar& c : out) {
        const bool control = c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                             c == QChar::ParagraphSeparator;
        if (control && !keep(c)) c = QLatin1Char('?');
    }
    return out;
}
}  // namespace

QString VisibleText(const QString& outside) {
    return replaceControls(outside, [](QChar) { return false; });
}

QString VisibleLines(const QString& text) {
    return replaceControls(text, [](QChar c) { return c == u'\r' || c == u'\n' || c == u'\t'; });
}
