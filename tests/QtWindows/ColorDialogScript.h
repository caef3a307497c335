// Clicks a colour button as a user does and answers the colour dialog it
// opens, from inside the dialog's event loop.
#pragma once

#include <QColor>

class qsColorButton;

// Answers with the colour, or cancels when the colour is invalid; returns
// the colour the dialog opened with.
QColor answerColorDialog(qsColorButton& button, const QColor& answer);
