// A line edit bound to one int or float of the core: typed into, dragged
// with any mouse button, or stepped with the wheel.
#pragma once

#include <QLineEdit>

// The speed of the latest press in any number field (left 1, right 2,
// middle 0.5): every field's drags and wheel notches follow it until the
// next press, so one right-button drag speeds up the wheel everywhere.
extern float numberFieldDragFactor;

class qsNumberField : public QLineEdit {
    Q_OBJECT

public:
    // Float, stepping 0.005 a unit of drag or wheel.
    qsNumberField(float* value, QWidget* parent);
    // Float with the given step, without a parent.
    qsNumberField(float* value, double step);
    // Int, stepping 1.
    qsNumberField(int* value, QWidget* parent);

    // Each turns clamping at its end on.
    void setMinimum(double limit);
    void setMaximum(double limit);
    // Linear stepping: each step adds step x the drag factor.
    void setStep(double step);
    // Logarithmic stepping: each step multiplies a magnitude by rate + 1;
    // results smaller than threshold become 0.
    void setLogStep(double rate, double threshold);
    // The value is a length, shown and typed through the length units.
    void setUsesUnits(bool usesUnits);

    // Clamps, rounds magnitudes below 1e-6 to 0, truncates for an int,
    // stores, then emits valueWasChanged. The text is left as it is.
    // A value that is not finite is not stored and emits nothing.
    void setValue(double value);
    // The bound value, 0 without one.
    double value() const;
    // Shows the bound value with the user's decimal separator; nothing without
    // one. While the user types, the text they are editing stays when the value
    // is the one their text gave, or when their own edit caused this refresh.
    void updateText();
    // Reads the text into the bound value, a number written with the user's
    // decimal separator or a point. Text that does not read (a grouping
    // separator among them) shows in the refused colour until it reads or
    // editing ends, and while typing puts back the value from before the
    // edit began, so that a readable start of it leaves nothing behind.
    void parseText();
    // Whether the text as it stands was read into the value.
    bool textTaken() const { return taken; }

signals:
    void valueWasChanged();
    void focusLeft();

public slots:
    void onTextEdited(const QString& text);
    // Return or leaving the field: the text shows the value kept, so a
    // clamped or truncated entry shows what was stored and a refused one
    // the value from before the edit.
    void onEditingFinished();

protected:
    // A press never places the cursor: it selects all and starts a drag.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // One step per event, whatever the delta's size.
    void wheelEvent(QWheelEvent* event) override;

private:
    qsNumberField(float* floatValue, int* intValue, double step, QWidget* parent);
    // The drag start value moved by steps steps at the current drag factor;
    // in log mode a result inside the threshold is 0.
    double steppedValue(int steps) const;
    void showSteppedValue(int steps);
    void showTaken(bool isTaken);
    // Stores a value the typing gave, keeping the text being typed.
    void applyTypedValue(double number);

    float* boundFloat = nullptr;
    int* boundInt = nullptr;
    bool logarithmic = false;
    double step;
    double logThreshold = 0.01;
    double minimum = 0;
    double maximum = 0;
    double dragStartValue = 0;
    bool hasMinimum = false;
    bool hasMaximum = false;
    bool usesUnits = false;
    // From the first keystroke until editing finishes or the value is
    // shown anew, with the value the edit began from and the one the typed
    // text last gave.
    bool typing = false;
    double valueBeforeEdit = 0;
    double typedValue = 0;
    bool applyingTypedValue = false;
    bool taken = true;
};
