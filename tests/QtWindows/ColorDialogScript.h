// Clicks a colour button as a user does and answers the colour dialog it
// opens from inside that dialog's event loop.
#pragma once

#include <QColor>

class qsColorButton;

// Accepts the dialog with the answer, or cancels it when the answer is an
// invalid colour; returns the colour the dialog opened with.
QColor answerColorDialog(qsColorButton& button, const QColor& answer);
