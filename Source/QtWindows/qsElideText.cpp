// Middle-eliding of texts measured with font metrics.
#include "qsElideText.h"

#include <QFontMetrics>
#include <QRect>
#include <QString>

namespace {

const QString kMarker = QStringLiteral("...");

} // namespace

QString elideText(const QString& text, const QRect& rect, const QFontMetrics& metrics, int knownWidth)
{
    const int textWidth = knownWidth >= 0 ? knownWidth : metrics.horizontalAdvance(text);
    const int available = rect.width();
    if (textWidth <= available)
        return text;

    // For "abcdef" the middle is 3, so "d" goes and leaves "abc" and "ef"; the first two
    // candidates are "ab...ef" and "ab...f".
    const int middle = text.length() / 2;
    QString left = text.left(middle);
    QString right = text.mid(middle + 1);
    // The right half is never the longer one, so it runs out first or together with the left. One
    // or two characters leave it empty and skip the loop.
    while (!left.isEmpty() && !right.isEmpty()) {
        left.chop(1);
        QString candidate = left + kMarker + right;
        if (metrics.horizontalAdvance(candidate) < available)
            return candidate;
        right.remove(0, 1);
        candidate = left + kMarker + right;
        if (metrics.horizontalAdvance(candidate) < available)
            return candidate;
    }
    return text;
}
