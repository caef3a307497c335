// Building the button page editor and its edits of the selected page or
// button. The tree is kept in qtButtonEditorTree.cpp.
#include "qtButtonEditor.h"

#include "qsComIDButton.h"
#include "qsFileField.h"
#include "qsNumberField.h"
#include "qsPresetFiles.h"
#include "qsPresetRow.h"
#include "qsStringConversion.h"
#include "qsStyleImages.h"
#include "qsValueFields.h"
#include "qtCoreCall.h"
#include "display/ButtonPage.h"
#include "display/OnScreenButtons.h"
#include "display/OverlayButton.h"
#include "scenecore/CommandCatalogue.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SettingsServices.h"
#include "scenecore/WindowServices.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int kDetailsPanelHeight = 150;
constexpr int kFieldMaximumWidth = 500;
constexpr int kAddButtonWidth = 75;
constexpr int kArrowButtonWidth = 20;

// The position of a name is the anchor type itself: refresh() puts a button's anchorType into the
// combo's index, and anchorListChanged() hands the chosen index to setAnchor(). "Center" stands at
// 12, so choosing it sets type 12. Sorting the names or inserting one in the middle would give
// buttons the wrong anchor.
const char* const kAnchorNames[] = { "Auto Left", "Auto Right", "Auto Top", "Auto Bottom", "Top Left",
    "Middle Left", "Bottom Left", "Top Right", "Middle Right", "Bottom Right", "Top Middle", "Bottom Middle",
    "Center", "Custom", "Auto Top Left", "Auto Top Right" };

// Off at every start and never saved: dragging is a deliberate editing mode.
bool buttonDraggingWanted = false;

// The automatic types are not one run of numbers: one group lies at the bottom of the range, up to
// kAnchorAutoBottom, and the two corner types are tested by themselves.
bool isAutomaticAnchor(int type)
{
    return type <= kAnchorAutoBottom || type == kAnchorAutoTopLeft || type == kAnchorAutoTopRight;
}

// The field works on the caller's int through the pointer, so that int must live as long as the
// field. The slots read the edited members, not the field.
qsNumberField* newIntField(int* value, QWidget* parent)
{
    auto* field = new qsNumberField(value, parent);
    field->setMaximumWidth(kFieldMaximumWidth);
    return field;
}

qsComIDButton* newArrowButton(StyleImage image, QWidget* parent)
{
    auto* arrow = new qsComIDButton(QString(), parent, -1);
    arrow->setFixedWidth(kArrowButtonWidth);
    arrow->setIcon(QIcon(styleImagePixmap(image)));
    arrow->setIconSize(QSize(9, 9));
    return arrow;
}

} // namespace

// The settings services are kept by reference and must outlive the editor.
qtButtonEditor::qtButtonEditor(QMainWindow* mainWindow, const String& name, WindowServices& services)
    : qsWindow(mainWindow, name, services.settings())
    , settings(services.settings())
    , imageFilter(services.imageFileFilter())
{
}

void qtButtonEditor::open()
{
    // A null pageTree is the mark of an editor not yet built; refresh() tests it as well.
    if (!pageTree)
        build();
    qsWindow::open();
    // closed() turns dragging off in the views but leaves the user's choice in
    // buttonDraggingWanted, so a later opening takes it up again.
    settings.onScreenButtons().allowDragging(buttonDraggingWanted);
}

void qtButtonEditor::closed()
{
    settings.onScreenButtons().allowDragging(false);
    qsWindow::closed();
}

// The order matters at the end: rebuildTree() finishes in treeSelectionChanged(), which calls
// refresh(), and with pageTree set that goes on to the panel's fields. The panel must therefore
// exist before the tree is filled, and the preset row before fillPresetCombo().
void qtButtonEditor::build()
{
    QGridLayout* grid = setupGridLayout(false);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    QWidget* body = grid->parentWidget();

    pageTree = new QTreeWidget(body);
    pageTree->setColumnCount(1);
    pageTree->setHeaderHidden(true);
    pageTree->setIndentation(14);
    pageTree->setObjectName(QStringLiteral("Draw Border"));
    pageTree->setSelectionMode(QAbstractItemView::SingleSelection);

    presets = new qsPresetRow(body, settings);
    connect(presets, &qsPresetRow::loadClicked, this, &qtButtonEditor::loadButtonPressed);
    connect(presets, &qsPresetRow::saveClicked, this, &qtButtonEditor::saveButtonPressed);
    connect(presets, &qsPresetRow::presetAnswered, this, &qtButtonEditor::onPresetAnswered);

    grid->addWidget(buildDetailsPanel(), 0, 0, 1, 3);
    grid->addWidget(buildButtonBar(), 1, 1);
    grid->addWidget(pageTree, 2, 0, 1, 3);
    grid->addWidget(presets, 3, 0, 1, 3);

    connect(pageTree, &QTreeWidget::itemChanged, this, &qtButtonEditor::treeNameChanged);
    connect(pageTree, &QTreeWidget::itemSelectionChanged, this, &qtButtonEditor::treeSelectionChanged);
    fillPresetCombo();
    rebuildTree();
    refresh();
}

QWidget* qtButtonEditor::buildDetailsPanel()
{
    auto* panel = new QWidget(this);
    panel->setFixedHeight(kDetailsPanelHeight);
    auto* grid = new QGridLayout(panel);

    commandCombo = new qsComboBox(panel, &commandIndex);
    QStringList commands;
    // Both ends of the range belong to it. Ids without a name are left out, so the list has no
    // blank entries.
    for (int id = kRegularCommands.first; id <= kRegularCommands.last; ++id)
        if (*commandName(id) != '\0')
            commands.append(QString::fromUtf8(commandName(id)));
    // Once sorted, an entry's index says nothing about its command id. That is why
    // buttonListChanged() looks the command up by its text and refresh() selects the entry by
    // text.
    std::sort(commands.begin(), commands.end());
    commandCombo->addItems(commands);
    anchorCombo = new qsComboBox(panel, &anchorIndex);
    for (const char* anchor : kAnchorNames)
        anchorCombo->addItem(QString::fromLatin1(anchor));

    const QString filter = qStringFromString(imageFilter);
    upImageField = new qsFileField(panel, &upFileName, filter, QString());
    downImageField = new qsFileField(panel, &downFileName, filter, QString());
    upImageField->setMaximumWidth(kFieldMaximumWidth);
    downImageField->setMaximumWidth(kFieldMaximumWidth);
    positionX = newIntField(&editedX, panel);
    positionY = newIntField(&editedY, panel);
    percentX = newIntField(&editedPercentX, panel);
    percentY = newIntField(&editedPercentY, panel);
    allowDragging = new qsCheckField(QStringLiteral("Allow Dragging"), &buttonDraggingWanted, panel);
    persistent = new qsCheckField(QString(), &persistentFlag, panel);

    grid->addWidget(allowDragging, 0, 0, 1, 3, Qt::AlignHCenter);
    // Row 1 stays empty, as a gap between the check box and the rows below.
    grid->setRowMinimumHeight(1, 10);
    addPanelRow(kCommandRow, "      Command ", commandCombo, nullptr, true);
    addPanelRow(kUpImageRow, "Up Image ", upImageField, nullptr, true);
    addPanelRow(kDownImageRow, "Down Image ", downImageField, nullptr, true);
    addPanelRow(kAnchorRow, "Anchor To ", anchorCombo, nullptr, true);
    addPanelRow(kPersistentRow, "Persistent", persistent, nullptr, true);
    addPanelRow(kPositionRow, "Position XY ", positionX, positionY, false);
    addPanelRow(kAnchorPercentRow, "Anchor % XY ", percentX, percentY, false);
    // The row after the last one takes the spare height: with seven panel rows the last is grid
    // row 8, and row 9 stretches. Without it the rows would spread over the fixed height of the
    // panel.
    grid->setRowStretch(2 + kPanelRowCount, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    // QComboBox sends activated for a choice by the user, not for an index set by the program, so
    // refresh() can set both combos without starting an edit.
    connect(anchorCombo, QOverload<int>::of(&QComboBox::activated), this, &qtButtonEditor::anchorListChanged);
    connect(commandCombo, QOverload<int>::of(&QComboBox::activated), this, &qtButtonEditor::buttonListChanged);
    connect(positionX, &qsNumberField::valueWasChanged, this, &qtButtonEditor::positionValueChanged);
    connect(positionY, &qsNumberField::valueWasChanged, this, &qtButtonEditor::positionValueChanged);
    connect(percentX, &qsNumberField::valueWasChanged, this, &qtButtonEditor::anchorValueChanged);
    connect(percentY, &qsNumberField::valueWasChanged, this, &qtButtonEditor::anchorValueChanged);
    connect(upImageField, &qsFileField::fileChosen, this, &qtButtonEditor::upFileChosen);
    connect(downImageField, &qsFileField::fileChosen, this, &qtButtonEditor::downFileChosen);
    connect(persistent, &qsCheckField::boolStateChanged, this, &qtButtonEditor::persistentCheckChanged);
    connect(allowDragging, &qsCheckField::boolStateChanged, this, &qtButtonEditor::allowDraggingChanged);
    return panel;
}

// Rows 2 to 8 of the panel, in the order of PanelRow.
void qtButtonEditor::addPanelRow(PanelRow row, const char* label, QWidget* first, QWidget* second, bool spanning)
{
    // The cast is unchecked: the first control must already be a child of a widget whose layout is
    // a QGridLayout, as the panel's is before the first call.
    auto* grid = static_cast<QGridLayout*>(first->parentWidget()->layout());
    const int gridRow = 2 + row;
    auto* caption = new QLabel(QString::fromLatin1(label), first->parentWidget());
    grid->addWidget(caption, gridRow, 0, Qt::AlignRight);
    grid->addWidget(first, gridRow, 1, 1, spanning ? 2 : 1);
    if (second)
        grid->addWidget(second, gridRow, 2);
    panelRows[row][0] = caption;
    panelRows[row][1] = first;
    // Null in a row with a single control; showRow() skips it.
    panelRows[row][2] = second;
}

QWidget* qtButtonEditor::buildButtonBar()
{
    auto* bar = new QWidget(this);
    auto* grid = new QGridLayout(bar);
    grid->setContentsMargins(4, 4, 4, 4);
    auto* addButton = new qsComIDButton(QStringLiteral("Add Button"), bar, -1);
    auto* addPage = new qsComIDButton(QStringLiteral("Add Page"), bar, -1);
    addButton->setFixedWidth(kAddButtonWidth);
    addPage->setFixedWidth(kAddButtonWidth);
    qsComIDButton* up = newArrowButton(StyleImage::UpChevron, bar);
    qsComIDButton* down = newArrowButton(StyleImage::DownChevron, bar);
    grid->addWidget(addButton, 0, 0);
    grid->addWidget(addPage, 0, 1);
    grid->addWidget(up, 0, 2);
    grid->addWidget(down, 0, 3);
    connect(addButton, &QPushButton::clicked, this, &qtButtonEditor::insertBButtonPressed);
    connect(addPage, &QPushButton::clicked, this, &qtButtonEditor::insertPButtonPressed);
    connect(up, &QPushButton::clicked, this, &qtButtonEditor::moveUp);
    connect(down, &QPushButton::clicked, this, &qtButtonEditor::moveDown);
    return bar;
}

void qtButtonEditor::showRow(PanelRow row, bool shown)
{
    for (QWidget* widget : panelRows[row])
        if (widget)
            widget->setVisible(shown);
}

bool qtButtonEditor::isRowShown(PanelRow row) const
{
    // isHidden() asks about the label's own state, where isVisible() would be false for each row
    // while the window is closed. Before the first opening the label is null and the answer is
    // false.
    return panelRows[row][0] && !panelRows[row][0]->isHidden();
}

void qtButtonEditor::refresh()
{
    qsWindow::refresh();
    if (!pageTree)
        return;
    // liveButton() and livePage() drop a selection that the pages no longer hold. Both must run
    // before chosenButton or chosenPage is read below, since a load may have replaced the records;
    // livePage() is called for that effect alone.
    const bool button = liveButton() != nullptr;
    livePage();
    showRow(kCommandRow, button);
    showRow(kUpImageRow, button);
    showRow(kDownImageRow, button);
    // A page has this row too: an anchor chosen there goes to each of its buttons.
    showRow(kAnchorRow, button || chosenPage);
    showRow(kPersistentRow, !button && chosenPage);
    if (button) {
        // The records are copied into the edited members first and the fields told afterwards,
        // because the fields show what those members hold.
        editedX = chosenButton->offsetX;
        editedY = chosenButton->offsetY;
        editedPercentX = chosenButton->anchorX;
        editedPercentY = chosenButton->anchorY;
        upFileName = chosenButton->upFile;
        downFileName = chosenButton->downFile;
        for (qsNumberField* field : { positionX, positionY, percentX, percentY })
            field->updateText();
        upImageField->updateText();
        downImageField->updateText();
        anchorIndex = chosenButton->anchorType;
        anchorCombo->updateFromValue();
        selectComboItemByText(commandCombo, String(commandName(chosenButton->commandId)));
    } else if (chosenPage) {
        persistentFlag = chosenPage->persistent;
        persistent->updateFromValue();
        if (!chosenPage->buttons.isEmpty()) {
            // A page has no anchor of its own here, so its first button's stands for it, even if
            // the others differ. For an empty page the combo keeps what it showed before.
            anchorIndex = chosenPage->buttons[0]->anchorType;
            anchorCombo->updateFromValue();
        }
    }
    // An automatic anchor hides the position, and the percentages appear for the custom anchor
    // alone. The test of button comes first because chosenButton may be null.
    showRow(kPositionRow, button && !isAutomaticAnchor(chosenButton->anchorType));
    showRow(kAnchorPercentRow, button && chosenButton->anchorType == kAnchorCustom);
}

// The callers' lambdas capture locals by reference and their results are used right after the
// call, so changeButtons() has to run the edit before it returns. The scope object lives until
// then and covers the whole edit.
void qtButtonEditor::editButtons(const std::function<void()>& edit)
{
    CoreCallScope call;
    settings.changeButtons(edit);
}

void qtButtonEditor::buttonListChanged(int)
{
    if (!liveButton())
        return;
    const QByteArray name = commandCombo->currentText().toUtf8();
    const int command = commandIdByName(name.constData());
    // A text that names no command leaves the button as it was.
    if (command < 0)
        return;
    editButtons([&] {
        chosenButton->commandId = command;
        // The up image follows the command: its file is the command's name with .png in the button
        // images folder.
        chosenButton->loadUpImage(settings.buttonImagesFolder().concat(name.constData()).concat(".png"));
        settings.onScreenButtons().bindStates();
    });
    // The item's text is set directly, without rebuilding the tree. This sets off
    // treeNameChanged(), which merely copies the page names again.
    if (QTreeWidgetItem* item = itemOf(chosenButton))
        item->setText(0, QString::fromUtf8(name));
}

// A path naming no file resolves to an empty name, and an unreadable image
// leaves the button's pictures as they are.
void qtButtonEditor::loadChosenImage(qsFileField* field, String& file, bool up)
{
    if (!liveButton())
        return;
    // file is the member behind the field, upFileName or downFileName, so the resolved name
    // replaces there what was typed or chosen.
    file = findExistingFile(stringFromQString(field->text()), settings.buttonImagesFolder());
    editButtons([&] {
        if (up) {
            chosenButton->upFile = file;
            chosenButton->loadUpImage(file);
        } else {
            chosenButton->downFile = file;
            chosenButton->loadDownImage(file);
        }
    });
}

void qtButtonEditor::upFileChosen()
{
    loadChosenImage(upImageField, upFileName, true);
}

void qtButtonEditor::downFileChosen()
{
    loadChosenImage(downImageField, downFileName, false);
}

void qtButtonEditor::anchorListChanged(int index)
{
    editButtons([&] {
        // A selected button goes first; with a page selected, the anchor is set on all its
        // buttons. With neither, the edit changes nothing.
        if (liveButton()) {
            chosenButton->setAnchor(index);
        } else if (livePage()) {
            for (OverlayButton* button : chosenPage->buttons)
                button->setAnchor(index);
        }
    });
    // The new anchor decides whether the position and percentage rows are shown.
    refresh();
}

// Either field leads here and both numbers are sent; the one not edited still holds what refresh()
// loaded. With 10 and 20 shown, typing 15 for X sets 15 and 20.
void qtButtonEditor::positionValueChanged()
{
    if (!liveButton())
        return;
    editButtons([this] { chosenButton->setPosition(editedX, editedY); });
}

void qtButtonEditor::anchorValueChanged()
{
    // The percentages count for a custom anchor alone, so a change arriving under another anchor
    // is dropped.
    if (!liveButton() || chosenButton->anchorType != kAnchorCustom)
        return;
    editButtons([this] { chosenButton->setAnchorOffsets(editedPercentX, editedPercentY); });
}

void qtButtonEditor::persistentCheckChanged()
{
    // Written straight to the page, without editButtons(), so no new layout or drawing follows.
    if (livePage())
        chosenPage->persistent = persistentFlag;
}

void qtButtonEditor::allowDraggingChanged()
{
    // The check box has already stored the choice in buttonDraggingWanted; the views get it only
    // while the editor is open.
    settings.onScreenButtons().allowDragging(buttonDraggingWanted && isOpen());
}

void qtButtonEditor::insertBButtonPressed()
{
    const String noFunction(commandName(commandNumber(Command::NoFunction)));
    auto* button = new OverlayButton(commandNumber(Command::NoFunction),
        settings.buttonImagesFolder().concat(noFunction).concat(".png"), 0, 0, 50, 50);
    // The new button takes over the anchor of the selected one, if there is one.
    if (liveButton())
        button->setAnchor(chosenButton->anchorType);
    // The button is handed over here: the editor keeps no pointer to it and learns of it again
    // through the rebuilt tree.
    editButtons([&] { settings.onScreenButtons().addButton(button, nullptr); });
    rebuildTree();
}

void qtButtonEditor::insertPButtonPressed()
{
    editButtons([this] { settings.onScreenButtons().addPage(new ButtonPage(String("New Button Page"))); });
    rebuildTree();
}

void qtButtonEditor::moveUp()
{
    editButtons([this] {
        // pageHolding() returns null for a null button, so this one test covers both no button
        // selected and a button no page holds.
        if (ButtonPage* page = pageHolding(liveButton())) {
            page->moveButtonUp(chosenButton);
        } else if (livePage()) {
            const int index = settings.onScreenButtons().pages().indexOf(chosenPage);
            // The first page gives swap(0, -1), and in moveDown() the last page gives an index one
            // past the end; the bounds are left to swap().
            settings.onScreenButtons().swap(index, index - 1);
        }
    });
    // The rebuild moves the existing items into the new order and keeps the selection, so repeated
    // clicks go on moving the same button or page.
    rebuildTree();
}

void qtButtonEditor::moveDown()
{
    editButtons([this] {
        if (ButtonPage* page = pageHolding(liveButton())) {
            page->moveButtonDown(chosenButton);
        } else if (livePage()) {
            const int index = settings.onScreenButtons().pages().indexOf(chosenPage);
            settings.onScreenButtons().swap(index, index + 1);
        }
    });
    rebuildTree();
}

void qtButtonEditor::keyPressEvent(QKeyEvent* event)
{
    // Repeats of a held key do not count, so holding Delete down removes one item and not a whole
    // row of them.
    const bool deleting = event->key() == Qt::Key_Delete && !event->isAutoRepeat();
    editButtons([&] {
        if (!deleting)
            return;
        if (ButtonPage* page = pageHolding(liveButton())) {
            page->removeButton(chosenButton);
            // The pointer is cleared at once, so that nothing reads the removed button before the
            // tree is rebuilt.
            chosenButton = nullptr;
        } else if (livePage()) {
            settings.onScreenButtons().replaceOrDelete(chosenPage, nullptr);
            // The call may leave the page in the list; the selection is dropped only when the page
            // is really gone.
            if (!isListed(chosenPage))
                chosenPage = nullptr;
        }
    });
    rebuildTree();
    // Accepting the event keeps Qt from passing the key on to the parent widget.
    event->accept();
}

// The changed item is ignored and each page's name is read again. Button items are passed over, as
// their text is the command's name and cannot be edited.
void qtButtonEditor::treeNameChanged(QTreeWidgetItem*, int)
{
    for (int i = 0; i < pageTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = pageTree->topLevelItem(i);
        // An item may still carry the address of a page that a load has deleted, so isListed()
        // must agree before the page is written to.
        if (ButtonPage* page = pageOf(item); isListed(page))
            page->name = stringFromQString(item->text(0));
    }
}

String qtButtonEditor::presetFolder() const
{
    // The name is joined on without a separator, so presetsFolder() must already end in one: "P/"
    // and a window named "N" give "P/N/".
    return settings.presetsFolder().concat(name()).concat("/");
}

void qtButtonEditor::fillPresetCombo()
{
    presets->refill(presetFolder());
}

void qtButtonEditor::loadButtonPressed()
{
    {
        // The inner block ends this scope before the tree is rebuilt, since rebuildTree() reaches
        // editButtons(), which opens a scope of its own.
        CoreCallScope call;
        settings.loadSettings(SettingsFileKind::Buttons);
    }
    rebuildTree();
    refresh();
}

void qtButtonEditor::saveButtonPressed()
{
    CoreCallScope call;
    settings.saveSettings(SettingsFileKind::Buttons);
}

void qtButtonEditor::onPresetAnswered(const QString& chosen)
{
    // An empty answer reads no file, but the tree, the panel and the preset list are still brought
    // up to date below.
    if (!chosen.isEmpty()) {
        CoreCallScope call;
        settings.readSettingsFile(SettingsFileKind::Buttons, presetFilePath(presetFolder(), chosen));
    }
    rebuildTree();
    refresh();
    fillPresetCombo();
}
