// Building the mouse binding editor and reading its choices into the mouse
// table.
#include "qtMouseWindow.h"

#include "qsPresetFiles.h"
#include "qsPresetRow.h"
#include "qsStringConversion.h"
#include "qtCoreCall.h"
#include "prefs/InputBindings.h"
#include "scenecore/CommandCatalogue.h"
#include "scenecore/SettingsServices.h"
#include "scenecore/WindowServices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>

#include <algorithm>

namespace {

// Applied to every combo by addBindingCombo, so the rows of all six tabs have the same height.
constexpr int kComboHeight = 18;
constexpr int kComboMinimumWidth = 40;
// The row below the eight label rows 1 to 8. newTabPage gives it all the vertical stretch, so the
// rows above stay packed at the top of the page.
constexpr int kSpareRow = 9;

// Row labels of a button tab, grid rows 1 to 8; "%1" is the button.
const char* const kButtonRowLabels[8] = { "%1", "Alt %1", "Ctrl %1", "Shift %1", "Ctrl Shift %1", "Alt Shift %1",
    "Ctrl Alt %1", "Double Click" };

// Mouse table entries of each button tab, in the rows above.
const int kLeftEntries[8] = { 0, 1, 3, 2, 6, 4, 5, 7 };
// Each button has eight consecutive entries, but the table orders the modifiers differently from
// the rows: the Ctrl row is offset 3 and the Shift row offset 2. Ctrl with the middle button is
// therefore 8 + 3 = 11. A reordered label needs the same move in all five arrays.
const int kMiddleEntries[8] = { 8, 9, 11, 10, 14, 12, 13, 15 };
const int kRightEntries[8] = { 16, 17, 19, 18, 22, 20, 21, 23 };
// The X buttons start at 42, just after the wheel entries 28 to 41. Entries 24 to 27 appear in
// none of these tables, so comboOf answers null for them.
const int kX1Entries[8] = { 42, 43, 45, 44, 48, 46, 47, 49 };
const int kX2Entries[8] = { 50, 51, 53, 52, 56, 54, 55, 57 };

// One line of the scroll tab: a modifier label and the two mouse table entries its combos edit. In
// each row wheelDown is wheelUp + 7, for instance 31 and 38 for Ctrl.
struct ScrollRow {
    const char* label;
    int wheelUp;
    int wheelDown;
};
const ScrollRow kScrollRows[] = { { "  -  ", 28, 35 }, { "Alt", 29, 36 }, { "Ctrl", 31, 38 }, { "Shift", 30, 37 },
    { "Ctrl Shift", 34, 41 }, { "Alt Shift", 32, 39 }, { "Ctrl Alt", 33, 40 } };

// The values double as tab indices: onValueChanged compares them with the tab widget's current
// index, so they must follow the order in which build() adds the pages.
enum MouseTab { kLeftTab, kMiddleTab, kRightTab, kScrollTab, kX1Tab, kX2Tab };

// Adds an empty page and returns its grid; callers get the page back through the grid's
// parentWidget().
QGridLayout* newTabPage(QTabWidget& tabs, const char* title)
{
    auto* page = new QWidget(&tabs);
    auto* grid = new QGridLayout(page);
    grid->setColumnStretch(1, 100);
    grid->setRowStretch(kSpareRow, 100);
    grid->setRowMinimumHeight(kSpareRow, 0);
    tabs.addTab(page, QString::fromLatin1(title));
    return grid;
}

} // namespace

qtMouseWindow::qtMouseWindow(QMainWindow* mainWindow, const String& name, WindowServices& services)
    : qsWindow(mainWindow, name, services.settings())
    , settings(services.settings())
{
}

void qtMouseWindow::open()
{
    // The widgets are built once and kept; later openings only refresh what the combos show.
    if (!tabWidget)
        build();
    qsWindow::open();
    updateCombos();
}

// The blank first item stands for no command; the mouse-only actions come
// first, newest id on top, then the regular commands by name.
void qtMouseWindow::fillFunctionList()
{
    for (int id = kRegularCommands.first; id <= kRegularCommands.last; ++id)
        if (*commandName(id) != '\0')
            functionNames.append(QString::fromUtf8(commandName(id)));
    // Sorted while the list holds nothing but regular commands; sorting after the prepends would
    // mix the headings and blanks in among the names.
    std::sort(functionNames.begin(), functionNames.end());
    // From here the list grows at its front, so it is written back to front. It ends up as blank,
    // mouse-only heading, mouse actions, blank, general heading, sorted commands.
    functionNames.prepend(QStringLiteral("   - general functions - "));
    functionNames.prepend(QString());
    for (int id = kMouseActions.first; id <= kMouseActions.last; ++id)
        if (*commandName(id) != '\0')
            functionNames.prepend(QString::fromUtf8(commandName(id)));
    functionNames.prepend(QStringLiteral("   - mouse-only functions - "));
    functionNames.prepend(QString());
}

// The function list has to come first, because every combo copies it when it is made. The tabs
// follow in MouseTab order.
void qtMouseWindow::build()
{
    fillFunctionList();
    QGridLayout* grid = setupGridLayout(false);
    QWidget* body = grid->parentWidget();
    grid->setContentsMargins(0, 0, 0, 0);
    tabWidget = new QTabWidget(body);
    buildButtonTab(kLeftTab, "Left", "LMB", kLeftEntries);
    buildButtonTab(kMiddleTab, "Middle", "MMB", kMiddleEntries);
    buildButtonTab(kRightTab, "Right", "RMB", kRightEntries);
    buildScrollTab(kScrollTab);
    buildButtonTab(kX1Tab, "X1", "X1", kX1Entries);
    buildButtonTab(kX2Tab, "X2", "X2", kX2Entries);

    presets = new qsPresetRow(body, settings);
    connect(presets, &qsPresetRow::loadClicked, this, &qtMouseWindow::onLoadButton);
    connect(presets, &qsPresetRow::saveClicked, this, &qtMouseWindow::onSaveButton);
    connect(presets, &qsPresetRow::presetAnswered, this, &qtMouseWindow::onPresetAnswered);
    grid->addWidget(tabWidget, 1, 0);
    grid->addWidget(presets, 2, 0);

    updateCombos();
    presets->refill(presetFolder());
    // Connected to activated, which Qt emits only for a user's choice. The setCurrentIndex calls
    // in updateCombos therefore never write back into the mouse table.
    for (const BindingCombo& binding : combos)
        connect(binding.combo, QOverload<int>::of(&QComboBox::activated), this, &qtMouseWindow::onValueChanged);
}

// Tabs are built in their index order, so the new page is the tab's.
void qtMouseWindow::buildButtonTab(int tab, const char* title, const char* button, const int (&entries)[8])
{
    QGridLayout* grid = newTabPage(*tabWidget, title);
    QWidget* page = grid->parentWidget();
    for (int row = 0; row < 8; ++row) {
        QString label = QString::fromLatin1(kButtonRowLabels[row]);
        // "Ctrl %1" with "RMB" becomes "Ctrl RMB"; "Double Click" has no placeholder and stays as
        // it is.
        label.replace(QStringLiteral("%1"), QString::fromLatin1(button));
        grid->addWidget(new QLabel(label, page), row + 1, 0, Qt::AlignRight);
        grid->addWidget(addBindingCombo(page, tab, entries[row]), row + 1, 1);
    }
}

// Row 0 holds the column headings and the seven modifier rows fill 1 to 7. There is no double
// click row, so this tab has fourteen combos.
void qtMouseWindow::buildScrollTab(int tab)
{
    QGridLayout* grid = newTabPage(*tabWidget, "Scroll");
    QWidget* page = grid->parentWidget();
    grid->setColumnStretch(2, 100);
    grid->setRowMinimumHeight(0, 16);
    grid->addWidget(new QLabel(page), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("  Wheel Up"), page), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("  Wheel Down"), page), 0, 2);
    int row = 1;
    for (const ScrollRow& scroll : kScrollRows) {
        grid->addWidget(new QLabel(QString::fromLatin1(scroll.label), page), row, 0, Qt::AlignRight);
        grid->addWidget(addBindingCombo(page, tab, scroll.wheelUp), row, 1);
        grid->addWidget(addBindingCombo(page, tab, scroll.wheelDown), row, 2);
        ++row;
    }
}

// Makes a combo owned by the page and records it with its entry and tab. That record is what
// updateCombos, onValueChanged and comboOf walk, so a combo made any other way would be neither
// filled nor read.
QComboBox* qtMouseWindow::addBindingCombo(QWidget* page, int tab, int entry)
{
    auto* combo = new QComboBox(page);
    combo->addItems(functionNames);
    combo->setFrame(true);
    combo->setFixedHeight(kComboHeight);
    combo->setMinimumWidth(kComboMinimumWidth);
    combos.append(BindingCombo { combo, entry, tab });
    return combo;
}

QComboBox* qtMouseWindow::comboOf(int entry) const
{
    for (const BindingCombo& binding : combos)
        if (binding.entry == entry)
            return binding.combo;
    return nullptr;
}

// A command whose name is not listed (an id the list leaves out) selects no
// item, but the entry keeps its id until a combo of its tab is changed.
void qtMouseWindow::updateCombos()
{
    // An id with an empty name matches the blank first item, since findText returns the first
    // match.
    const int* table = settings.bindings().mouse;
    for (const BindingCombo& binding : combos)
        binding.combo->setCurrentIndex(binding.combo->findText(
            QString::fromUtf8(commandName(table[binding.entry])), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// Only the current tab's combos are read, so an entry of another tab that
// no combo can show keeps its id.
void qtMouseWindow::onValueChanged()
{
    int* table = settings.bindings().mouse;
    // The slot is not told which combo changed, so it writes back the whole visible tab: eight
    // entries on a button tab, fourteen on the scroll tab.
    const int tab = tabWidget->currentIndex();
    for (const BindingCombo& binding : combos)
        if (binding.tab == tab)
            table[binding.entry] = commandIdByName(binding.combo->currentText().toUtf8().constData());
}

// The window's own name is the sub-folder. It is appended without a separator, so presetsFolder()
// has to end in one.
String qtMouseWindow::presetFolder() const
{
    return settings.presetsFolder().concat(name()).concat("/");
}

void qtMouseWindow::onLoadButton()
{
    {
        // The scope closes before the combos are refreshed, so it covers the settings call alone.
        CoreCallScope call;
        settings.loadSettings(SettingsFileKind::Mouse);
    }
    updateCombos();
}

void qtMouseWindow::onSaveButton()
{
    {
        CoreCallScope call;
        settings.saveSettings(SettingsFileKind::Mouse);
    }
    // Lists the folder again, so that a file just saved there can be chosen.
    presets->refill(presetFolder());
}

void qtMouseWindow::onPresetAnswered(const QString& chosen)
{
    // An empty answer reads no file, but the combos and the preset list are still refreshed below.
    if (!chosen.isEmpty()) {
        CoreCallScope call;
        settings.readSettingsFile(SettingsFileKind::Mouse, presetFilePath(presetFolder(), chosen));
    }
    updateCombos();
    presets->refill(presetFolder());
}
