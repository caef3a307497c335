// Check field, combo box, read-only text field and text field.
#include "qsValueFields.h"

#include "qsStringConversion.h"

// The height is fixed and the width only bounded, so a layout can stretch such a field from 40 up
// to 90 but no further.
void setValueFieldSize(QLineEdit* edit)
{
    edit->setFixedHeight(15);
    edit->setMinimumWidth(40);
    edit->setMaximumWidth(90);
}

qsCheckField::qsCheckField(const QString& label, bool* flag, QWidget* parent)
    : QCheckBox(label, parent)
    , boundFlag(flag)
{
    setFixedHeight(15);
    // The flag is not read here: the box starts unchecked until updateFromValue or setValue is
    // called.
    connect(this, &QCheckBox::stateChanged, this, &qsCheckField::onStateChanged);
}

void qsCheckField::updateFromValue()
{
    if (boundFlag)
        setChecked(*boundFlag);
}

void qsCheckField::setValue(int value)
{
    if (boundFlag)
        *boundFlag = value != 0;
    setChecked(value != 0);
}

void qsCheckField::onStateChanged(int state)
{
    if (!boundFlag || state == Qt::PartiallyChecked)
        return;
    const bool checked = state == Qt::Checked;
    // This comparison keeps updateFromValue silent. With the flag true, setChecked(true) arrives
    // here as Qt::Checked, matches the flag and emits nothing; a click makes the two differ, so it
    // is stored and signalled.
    if (*boundFlag == checked)
        return;
    *boundFlag = checked;
    emit boolStateChanged();
}

qsComboBox::qsComboBox(QWidget* parent, int* index)
    : QComboBox(parent)
    , boundIndex(index)
{
    setFixedHeight(18);
    setMinimumSize(40, 18);
    // The signal also fires for changes made by the program: adding the first item to an empty
    // combo makes index 0 current and stores 0 in the bound variable.
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &qsComboBox::valueChanged);
}

void qsComboBox::setBoundValue(int* index)
{
    // Only the pointer changes; the combo keeps showing its old item until updateFromValue runs.
    boundIndex = index;
}

void qsComboBox::updateFromValue()
{
    if (boundIndex)
        setCurrentIndex(*boundIndex);
}

QSize qsComboBox::sizeHint() const
{
    // A toolkit width of 70 becomes 90, while 130 stays 130.
    return QSize(qMax(QComboBox::sizeHint().width(), 90), 18);
}

void qsComboBox::valueChanged(int index)
{
    if (boundIndex)
        *boundIndex = index;
}

void selectComboItemByText(QComboBox* combo, const String& text)
{
    const int index = combo->findText(qStringFromString(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

qsTextField::qsTextField(QWidget* parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    setValueFieldSize(this);
    setBackgroundRole(QPalette::Window);
}

qsStringField::qsStringField(String* text, QWidget* parent)
    : QLineEdit(parent)
    , boundText(text)
{
    updateText();
    setValueFieldSize(this);
    connect(this, &QLineEdit::editingFinished, this, &qsStringField::onEditingFinished);
}

void qsStringField::updateText()
{
    if (boundText)
        setText(qStringFromString(*boundText));
}

void qsStringField::onEditingFinished()
{
    if (boundText)
        *boundText = stringFromQString(text());
    // Emitted after the write, so listeners read the new text; it also goes out when the text is
    // unchanged or nothing is bound.
    emit vantoStringEdited();
}
