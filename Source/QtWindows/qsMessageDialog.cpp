// The message box's layout, its answers and the mapping of its result.
#include "qsMessageDialog.h"

#include "qsComIDButton.h"
#include "qsStringConversion.h"
#include "qsWrappedLabel.h"
#include "scenecore/VantoApplicationWindow.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int kMessageMargin = 20;
// Room the window manager's frame takes beside the box.
constexpr int kMessageFrameAllowance = 20;

// About sixty characters a line reads well; a narrow screen gets less, so
// that the box with its margins and frame still fits.
int messageLineWidth(const QWidget* parent, const QFontMetrics& metrics)
{
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int screenRoom
        = screen ? screen->availableGeometry().width() - 2 * kMessageMargin - kMessageFrameAllowance : 1 << 16;
    return std::max(std::min(60 * metrics.averageCharWidth(), screenRoom), metrics.averageCharWidth());
}

} // namespace

qsMessageDialog::qsMessageDialog(
    QWidget* parent, const String& caption, const String& text, const StringArray& choiceLabels)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(qStringFromString(caption));
    QGridLayout* grid = new QGridLayout(this);
    grid->setContentsMargins(kMessageMargin, kMessageMargin, kMessageMargin, kMessageMargin);
    grid->setSpacing(10);
    setMinimumWidth(250);

    auto* label = new qsWrappedLabel(qStringFromString(text), messageLineWidth(parent, fontMetrics()), this);
    // A window manager keeps the box to whole steps of its size increment,
    // which a fractional scale makes two device pixels: the box may come out
    // a pixel smaller than asked, and the label then takes it from the margin
    // rather than break its lines anew in the height of fewer.
    label->setMinimumSize(label->sizeHint());
    grid->addWidget(label, 0, 0, Qt::AlignCenter);
    grid->setRowMinimumHeight(1, 7);

    QWidget* buttons = new QWidget(this);
    QGridLayout* buttonGrid = new QGridLayout(buttons);
    buttonGrid->setContentsMargins(0, 0, 0, 0);
    buttonGrid->setSpacing(3);
    for (int i = 0; i < choiceLabels.count; ++i) {
        qsComIDButton* button = new qsComIDButton(qStringFromString(choiceLabels.items[i]), buttons, i);
        connect(button, &qsComIDButton::clicked, this, &qsMessageDialog::buttonClicked);
        buttonGrid->addWidget(button, 0, i);
    }
    grid->addWidget(buttons, 2, 0, Qt::AlignCenter);
    setModal(true);
}

void qsMessageDialog::buttonClicked(int choice)
{
    done(choice);
}

void qsMessageDialog::reject()
{
    done(kNoChoice);
}

int runMessageBox(QWidget* parent, const String& text, bool okOnly)
{
    StringArray labels;
    if (okOnly) {
        labels.append(String("OK"));
    } else {
        labels.append(String("Yes"));
        labels.append(String("No"));
        labels.append(String("Cancel"));
    }
    qsMessageDialog dialog(parent, String("Vanto"), text, labels);
    // The size its lines were laid out for: adjustSize would hold the box to
    // two thirds of the screen, narrower than those lines on a small or
    // scaled screen.
    dialog.ensurePolished();
    dialog.resize(dialog.sizeHint());
    const int choice = dialog.exec();
    if (okOnly)
        return kAnswerYes;
    if (choice == 0)
        return kAnswerYes;
    return choice == 1 ? kAnswerNo : kAnswerCancel;
}
