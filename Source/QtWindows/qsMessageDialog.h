// The program's message box: a small modal dialog with a centred text and
// one command button per answer.
#pragma once

#include "core/StringArray.h"

#include <QDialog>

class qsMessageDialog : public QDialog {
    Q_OBJECT

public:
    // Button i carries choiceLabels[i]; clicking it ends the dialog with i.
    qsMessageDialog(QWidget* parent, const String& caption, const String& text, const StringArray& choiceLabels);

    // The result exec() gives when the box is left without a choice.
    static constexpr int kNoChoice = -1;

public slots:
    void buttonClicked(int choice);
    // The title bar's close button and Escape both end here. The toolkit
    // would answer 0, which is the first choice ("Yes"); leaving the box
    // must choose nothing.
    void reject() override;
};

// Runs the box modally over parent and maps its result: with okOnly one
// "OK" button answering 1 however the box is left; otherwise "Yes", "No",
// "Cancel" answering 1, 0, 2, and leaving the box answers 2.
int runMessageBox(QWidget* parent, const String& text, bool okOnly);
