// The button page editor: the display manager's pages of on-screen buttons
// as a tree, a panel editing the selected page or button, buttons to add and
// move them, Delete to remove them, and the page set loaded and saved as a
// settings file or chosen from the presets. It keeps no copy of the pages:
// every edit goes straight into the display manager's records, through the
// settings services.
#pragma once

#include "qsWindow.h"

#include <functional>

class ButtonPage;
class WindowServices;
class OverlayButton;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class SettingsServices;
class qsCheckField;
class qsComboBox;
class qsFileField;
class qsNumberField;
class qsPresetRow;

class qtButtonEditor : public qsWindow {
    Q_OBJECT

public:
    // The widgets are built at the first opening.
    qtButtonEditor(QMainWindow* mainWindow, const String& name, WindowServices& services);

    void open() override;
    // Buttons are dragged in the views only while the editor is open.
    void closed() override;
    // Shows the rows the selection has, with its values.
    void refresh() override;
    QSize sizeHint() const override { return QSize(230, 360); }

    // Null before the first opening.
    QTreeWidget* tree() const { return pageTree; }
    qsComboBox* commandChoice() const { return commandCombo; }
    qsComboBox* anchorChoice() const { return anchorCombo; }
    qsCheckField* allowDraggingCheck() const { return allowDragging; }
    qsCheckField* persistentCheck() const { return persistent; }
    qsPresetRow* presetRow() const { return presets; }
    // The label and controls of one panel row, shown and hidden together.
    enum PanelRow { kCommandRow, kUpImageRow, kDownImageRow, kAnchorRow, kPersistentRow, kPositionRow,
        kAnchorPercentRow, kPanelRowCount };
    bool isRowShown(PanelRow row) const;
    OverlayButton* selectedButton() const { return chosenButton; }
    ButtonPage* selectedPage() const { return chosenPage; }

protected:
    // Delete removes the selected page or button; no key goes further.
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void insertBButtonPressed();
    void insertPButtonPressed();
    void treeSelectionChanged();
    void positionValueChanged();
    void anchorValueChanged();
    void anchorListChanged(int index);
    void buttonListChanged(int index);
    void moveUp();
    void moveDown();
    void upFileChosen();
    void downFileChosen();
    void treeNameChanged(QTreeWidgetItem* item, int column);
    void saveButtonPressed();
    void loadButtonPressed();
    void persistentCheckChanged();
    void allowDraggingChanged();
    void onPresetAnswered(const QString& chosen);

private:
    void build();
    QWidget* buildDetailsPanel();
    QWidget* buildButtonBar();
    void addPanelRow(PanelRow row, const char* label, QWidget* first, QWidget* second, bool spanning);
    void showRow(PanelRow row, bool shown);
    // Brings the tree to the pages and buttons, keeping the items, the
    // expanded pages and the selection of what is still there
    // (qtButtonEditorTree.cpp).
    void rebuildTree();
    QTreeWidgetItem* newPageItem(ButtonPage* page) const;
    QTreeWidgetItem* newButtonItem(OverlayButton* button) const;
    QTreeWidgetItem* itemOf(const OverlayButton* button) const;
    // The selection, forgotten once the pages no longer hold it (a load
    // from the menu replaces them behind the editor's back).
    OverlayButton* liveButton();
    ButtonPage* livePage();
    static ButtonPage* pageOf(const QTreeWidgetItem* item);
    static OverlayButton* buttonOf(const QTreeWidgetItem* item);
    bool isListed(const ButtonPage* page) const;
    // The page holding the button; null when none does.
    ButtonPage* pageHolding(const OverlayButton* button) const;
    void loadChosenImage(qsFileField* field, String& file, bool up);
    void fillPresetCombo();
    String presetFolder() const;
    // An edit of the pages or buttons, after which they are laid out again
    // and drawn.
    void editButtons(const std::function<void()>& edit);

    SettingsServices& settings;
    // The file types the buttons' image fields offer.
    const String imageFilter;
    QTreeWidget* pageTree = nullptr;
    qsComboBox* commandCombo = nullptr;
    qsComboBox* anchorCombo = nullptr;
    qsNumberField* positionX = nullptr;
    qsNumberField* positionY = nullptr;
    qsNumberField* percentX = nullptr;
    qsNumberField* percentY = nullptr;
    qsFileField* upImageField = nullptr;
    qsFileField* downImageField = nullptr;
    qsCheckField* allowDragging = nullptr;
    qsCheckField* persistent = nullptr;
    qsPresetRow* presets = nullptr;
    QWidget* panelRows[kPanelRowCount][3] = {};
    OverlayButton* chosenButton = nullptr;
    ButtonPage* chosenPage = nullptr;
    int editedX = 0;
    int editedY = 0;
    int editedPercentX = 0;
    int editedPercentY = 0;
    bool persistentFlag = false;
    int commandIndex = 0;
    int anchorIndex = 0;
    String upFileName;
    String downFileName;
};
