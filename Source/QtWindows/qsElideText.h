// Shortening a text in its middle so that it fits a width (dock titles).
#pragma once

class QFontMetrics;
class QRect;
class QString;

// The text unchanged when its width (knownWidth, or measured when negative)
// is at most the rectangle's width. Otherwise the middle character goes,
// then characters alternately from the end of the left half and the start
// of the right half, with "..." between, down to the lone marker; the first
// candidate strictly narrower than the rectangle wins. When none does, and
// for texts under three characters, the text comes back whole.
QString elideText(const QString& text, const QRect& rect, const QFontMetrics& metrics, int knownWidth = -1);
