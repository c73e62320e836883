#include "VisibleText.h"

#include <algorithm>

namespace {
bool isControl(QChar c) {
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Copies only a text that has something to replace: lists show their entries
// through it at every paint.
template <class Keep>
QString replaceControls(const QString& text, Keep keep) {
    const auto first = std::find_if(text.cbegin(), text.cend(), [&](QChar c) { return isControl(c) && !keep(c); });
    if (first == text.cend()) return text;
    QString out = text;
    for (auto i = out.begin() + (first - text.cbegin()); i != out.end(); ++i)
        if (isControl(*i) && !keep(*i)) *i = QLatin1Char('?');
    return out;
}
}  // namespace

QString VisibleText(const QString& outside) {
    return replaceControls(outside, [](QChar) { return false; });
}

QString VisibleLines(const QString& text) {
    return replaceControls(text, [](QChar c) { return c == u'\r' || c == u'\n' || c == u'\t'; });
}
