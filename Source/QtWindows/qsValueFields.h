// The small controls bound to one flag, index or text of the core: each
// writes its variable first and then signals, and shows the variable again
// only when its owner calls the update operation.
#pragma once

#include "core/String.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

// 15 high and 40 to 90 wide, the size of every value line edit.
void setValueFieldSize(QLineEdit* edit);

class qsCheckField : public QCheckBox {
    Q_OBJECT

public:
    // A null flag leaves the box unbound: it checks and unchecks silently.
    qsCheckField(const QString& label, bool* flag, QWidget* parent);

    void updateFromValue();
    // Writes the flag, then shows it; the toolkit's own state change then
    // finds the flag equal and stays silent.
    void setValue(int value);

signals:
    void boolStateChanged();

public slots:
    // Checked and unchecked write a changed flag and signal; the partial
    // state changes nothing.
    void onStateChanged(int state);

private:
    bool* boundFlag;
};

// Binds the current index; owners connect the toolkit's activated(int) to
// hear the user's choice.
class qsComboBox : public QComboBox {
    Q_OBJECT

public:
    qsComboBox(QWidget* parent, int* index);

    void setBoundValue(int* index);
    void updateFromValue();
    // The toolkit's width, at least 90, and 18 high.
    QSize sizeHint() const override;

public slots:
    // Stores the index, -1 when the combo became empty.
    void valueChanged(int index);

private:
    int* boundIndex;
};

// Makes the first item with exactly that text current; nothing changes
// when none has it.
void selectComboItemByText(QComboBox* combo, const String& text);

// A read-only line in the window's colour; owners set its text.
class qsTextField : public QLineEdit {
    Q_OBJECT

public:
    explicit qsTextField(QWidget* parent);
};

// A line edit bound to a text, written back when editing finishes.
class qsStringField : public QLineEdit {
    Q_OBJECT

public:
    qsStringField(String* text, QWidget* parent);

    void updateText();

signals:
    void vantoStringEdited();

public slots:
    void onEditingFinished();

private:
    String* boundText;
};
