// The number field: storing with limits, showing, parsing, and stepping by
// drag and wheel on a linear or a signed logarithmic scale.
#include "qsNumberField.h"

#include "prefs/LengthUnits.h"
#include "qsStringConversion.h"
#include "qsValueFields.h"
#include "tools/DragValueTracker.h"

#include <QLocale>
#include <QMouseEvent>
#include <QWheelEvent>

#include <climits>
#include <cmath>

// Edits one bound float or int through typing, dragging and the wheel, all of which store through
// setValue. That clamps, stores and emits valueWasChanged, whose receivers may call updateText on
// this same field before setValue returns. The typing state lets updateText tell such an echo from
// a real change, so the text under the cursor is not rewritten. Drags and wheel turns end typing
// first, then compute from dragStartValue. The drag factor is shared by all fields and keeps its
// value after the button is released.
float numberFieldDragFactor = 1.0f;

namespace {

constexpr double kZeroMagnitude = 0.000001f;

float dragFactorOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return 2.0f;
    case Qt::MiddleButton:
        return 0.5f;
    default:
        return 1.0f;
    }
}

// Position p of the scale is threshold x base^(factor x p) for p > 0, its
// negative for p < 0, and 0 at p = 0; the start sits at the whole number of
// powers of base between threshold and its magnitude. A start inside the
// threshold sits at 0: counted from the threshold it would lie on the
// negative side, and a step up would turn a small positive value negative.
double logarithmicStep(double start, int steps, double base, double threshold, double factor)
{
    double position = 0;
    if (std::fabs(start) >= threshold) {
        // Truncation drops the part beyond a whole power. With threshold 0.01, base 2 and factor
        // 1, a start of 0.09 lies 3.17 powers up and sits at 3; one step up gives 0.01 x 2^4 =
        // 0.16, three down give 0, four down give -0.02.
        const double powers = std::trunc(std::log10(std::fabs(threshold / start)) / std::log10(base));
        position = start > 0 ? -powers : powers;
    }
    position += steps;
    if (position == 0)
        return 0;
    const double magnitude = threshold * std::pow(base, factor * std::fabs(position));
    return position > 0 ? magnitude : -magnitude;
}

// The readers and writers of numbers and lengths know the point alone: the
// user reads and types their own decimal separator, and a point always.
QChar userDecimalSeparator()
{
    return QLocale().decimalPoint();
}

String withDecimalPoint(const QString& typed)
{
    // Where the separator is a comma, "1,5" becomes "1.5", and a typed "1.5" passes unchanged.
    QString text = typed.trimmed();
    if (userDecimalSeparator() != QLatin1Char('.'))
        text.replace(userDecimalSeparator(), QLatin1Char('.'));
    return stringFromQString(text);
}

QString withUserDecimalSeparator(QString text)
{
    if (userDecimalSeparator() != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), userDecimalSeparator());
    return text;
}

bool readNumber(const String& text, double& number)
{
    double read = 0;
    // Infinities and NaN are refused too, and number keeps its old value on failure.
    if (!text.parseDouble(&read) || !std::isfinite(read))
        return false;
    number = read;
    return true;
}

int truncatedToInt(double value)
{
    // Converting a double outside the int range is undefined in C++, so the ends are caught first.
    // Inside it the fraction is cut towards zero: 3.9 gives 3, -3.9 gives -3.
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

qsNumberField::qsNumberField(float* floatValue, int* intValue, double step, QWidget* parent)
    : QLineEdit(parent)
    , boundFloat(floatValue)
    , boundInt(intValue)
    , step(step)
{
    setValueFieldSize(this);
    setMouseTracking(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    // textEdited fires for the user's edits only, not for setText, so updateText does not start
    // typing or parse its own output.
    connect(this, &QLineEdit::textEdited, this, &qsNumberField::onTextEdited);
    connect(this, &QLineEdit::editingFinished, this, &qsNumberField::onEditingFinished);
}

qsNumberField::qsNumberField(float* value, QWidget* parent)
    : qsNumberField(value, nullptr, 0.005, parent)
{
}

qsNumberField::qsNumberField(float* value, double step)
    : qsNumberField(value, nullptr, step, nullptr)
{
}

qsNumberField::qsNumberField(int* value, QWidget* parent)
    : qsNumberField(nullptr, value, 1.0, parent)
{
}

void qsNumberField::setMinimum(double limit)
{
    minimum = limit;
    hasMinimum = true;
}

void qsNumberField::setMaximum(double limit)
{
    maximum = limit;
    hasMaximum = true;
}

void qsNumberField::setStep(double newStep)
{
    logarithmic = false;
    step = newStep;
}

void qsNumberField::setLogStep(double rate, double threshold)
{
    logarithmic = true;
    // In logarithmic mode step holds the base of the powers, not an amount to add. Rate and
    // threshold must be above 0: a base of 1 has logarithm 0, by which logarithmicStep divides.
    step = rate + 1;
    logThreshold = threshold;
}

void qsNumberField::setUsesUnits(bool units)
{
    usesUnits = units;
}

void qsNumberField::setValue(double value)
{
    if (!std::isfinite(value))
        return;
    if (hasMinimum && value < minimum)
        value = minimum;
    if (hasMaximum && value > maximum)
        value = maximum;
    if (std::fabs(value) < kZeroMagnitude)
        value = 0;
    if (boundInt)
        *boundInt = truncatedToInt(value);
    else if (boundFloat)
        *boundFloat = static_cast<float>(value);
    // Emitted even when the stored value is the same as before, so receivers must not take it as
    // proof of a difference.
    emit valueWasChanged();
}

double qsNumberField::value() const
{
    if (boundInt)
        return *boundInt;
    if (boundFloat)
        return *boundFloat;
    return 0;
}

void qsNumberField::updateText()
{
    if (!boundInt && !boundFloat)
        return;
    if (typing && (applyingTypedValue || value() == typedValue))
        return;
    typing = false;
    showTaken(true);
    double shown = value();
    // Repeated here because other code can write the bound variable without going through
    // setValue.
    if (std::fabs(shown) < kZeroMagnitude)
        shown = 0;
    if (usesUnits)
        setText(withUserDecimalSeparator(qStringFromString(lengthUnits.format(shown))));
    else if (boundInt)
        setText(QString::asprintf("%i", *boundInt));
    else
        setText(withUserDecimalSeparator(QString::asprintf("%g", shown)));
}

void qsNumberField::parseText()
{
    if (!boundInt && !boundFloat)
        return;
    const String typed = withDecimalPoint(text());
    double number = 0;
    const bool read = usesUnits ? parseLength(typed.c_str(), number) : readNumber(typed, number);
    showTaken(read);
    // Suppose the value was 4 and the user types "7", which stores 7, then a character that makes
    // the text unreadable: 4 is stored again. The comparison avoids a needless signal when nothing
    // had changed.
    if (read)
        applyTypedValue(number);
    else if (typing && value() != valueBeforeEdit)
        applyTypedValue(valueBeforeEdit);
}

void qsNumberField::applyTypedValue(double number)
{
    // The flag covers the signal inside setValue: a receiver that refreshes the window reaches
    // updateText, which then leaves the text alone.
    applyingTypedValue = true;
    setValue(number);
    applyingTypedValue = false;
    // Read back rather than copied from number, since clamping or truncation may have altered it.
    // With a maximum of 10, typing 25 stores 10 and remembers 10, so later refreshes keep "25" on
    // show until editing ends.
    typedValue = value();
}

void qsNumberField::onTextEdited(const QString&)
{
    // Only the first keystroke records the value to return to; later ones would record a
    // half-typed number.
    if (!typing) {
        valueBeforeEdit = value();
        typedValue = valueBeforeEdit;
    }
    typing = true;
    parseText();
}

void qsNumberField::onEditingFinished()
{
    // Cleared before updateText, which would otherwise keep the typed text instead of showing the
    // stored value.
    typing = false;
    updateText();
    emit focusLeft();
}

// A refused text keeps the colour of a warning until it reads or the value
// is shown anew; the field's palette otherwise follows the window's.
void qsNumberField::showTaken(bool isTaken)
{
    if (taken == isTaken)
        return;
    taken = isTaken;
    if (taken) {
        setPalette(QPalette());
        return;
    }
    QPalette refused = palette();
    refused.setColor(QPalette::Text, QColor(200, 0, 0));
    setPalette(refused);
}

double qsNumberField::steppedValue(int steps) const
{
    double stepped = dragStartValue;
    // Zero steps skip the scale, so dragging back to the start restores the exact value instead of
    // its nearest lower power.
    if (steps != 0 && logarithmic)
        stepped = logarithmicStep(dragStartValue, steps, step, logThreshold, numberFieldDragFactor);
    else if (steps != 0)
        stepped = dragStartValue + steps * numberFieldDragFactor * step;
    return logarithmic && std::fabs(stepped) < logThreshold ? 0 : stepped;
}

void qsNumberField::showSteppedValue(int steps)
{
    setValue(steppedValue(steps));
    updateText();
}

void qsNumberField::mousePressEvent(QMouseEvent* event)
{
    typing = false;
    numberFieldTracker.begin(event->x(), event->y());
    // Moves are computed from this fixed value, not from the previous move, so rounding and
    // clamping do not add up along a drag.
    dragStartValue = value();
    selectAll();
    numberFieldDragFactor = dragFactorOf(event->button());
    event->accept();
}

void qsNumberField::mouseMoveEvent(QMouseEvent* event)
{
    showSteppedValue(numberFieldTracker.valueAt(event->x(), event->y()));
    event->accept();
}

void qsNumberField::mouseReleaseEvent(QMouseEvent* event)
{
    // Restarts the drag from the value reached, so moves with another button still held continue
    // from here.
    dragStartValue = value();
    numberFieldTracker.begin(event->x(), event->y());
    selectAll();
    event->accept();
}

void qsNumberField::wheelEvent(QWheelEvent* event)
{
    typing = false;
    dragStartValue = value();
    const QPoint angle = event->angleDelta();
    // A sideways turn counts only when there is no vertical one.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    showSteppedValue(delta < 0 ? -1 : 1);
    selectAll();
    event->accept();
    setFocus(Qt::OtherFocusReason);
}
