// The button page editor's tree: one item per page, one child per button,
// kept in step with the display manager's lists after every edit, and the
// selection it gives the editor.
#include "qtButtonEditor.h"

#include "display/ButtonPage.h"
#include "display/OnScreenButtons.h"
#include "display/OverlayButton.h"
#include "scenecore/CommandCatalogue.h"
#include "scenecore/SettingsServices.h"

#include <QSet>
#include <QTreeWidget>

namespace {

constexpr int kRecordRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;
enum ItemKind { kPageItem, kButtonItem };

void* recordOf(const QTreeWidgetItem* item, ItemKind kind)
{
    if (!item || item->data(0, kKindRole).toInt() != kind)
        return nullptr;
    return item->data(0, kRecordRole).value<void*>();
}

QTreeWidgetItem* newRecordItem(void* record, ItemKind kind, const QString& text)
{
    auto* item = new QTreeWidgetItem(QStringList { text });
    item->setData(0, kRecordRole, QVariant::fromValue(record));
    item->setData(0, kKindRole, kind);
    return item;
}

} // namespace

ButtonPage* qtButtonEditor::pageOf(const QTreeWidgetItem* item)
{
    return static_cast<ButtonPage*>(recordOf(item, kPageItem));
}

OverlayButton* qtButtonEditor::buttonOf(const QTreeWidgetItem* item)
{
    return static_cast<OverlayButton*>(recordOf(item, kButtonItem));
}

bool qtButtonEditor::isListed(const ButtonPage* page) const
{
    return page && settings.onScreenButtons().pages().contains(const_cast<ButtonPage*>(page));
}

ButtonPage* qtButtonEditor::pageHolding(const OverlayButton* button) const
{
    if (!button)
        return nullptr;
    for (ButtonPage* page : settings.onScreenButtons().pages())
        if (page->buttons.contains(const_cast<OverlayButton*>(button)))
            return page;
    return nullptr;
}

OverlayButton* qtButtonEditor::liveButton()
{
    if (!pageHolding(chosenButton))
        chosenButton = nullptr;
    return chosenButton;
}

ButtonPage* qtButtonEditor::livePage()
{
    if (!isListed(chosenPage))
        chosenPage = nullptr;
    return chosenPage;
}

QTreeWidgetItem* qtButtonEditor::newPageItem(ButtonPage* page) const
{
    QTreeWidgetItem* item = newRecordItem(page, kPageItem, QString::fromUtf8(page->name.c_str()));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    for (OverlayButton* button : page->buttons)
        item->addChild(newButtonItem(button));
    return item;
}

QTreeWidgetItem* qtButtonEditor::newButtonItem(OverlayButton* button) const
{
    return newRecordItem(button, kButtonItem, QString::fromUtf8(commandName(button->commandId)));
}

QTreeWidgetItem* qtButtonEditor::itemOf(const OverlayButton* button) const
{
    for (int i = 0; i < pageTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* pageItem = pageTree->topLevelItem(i);
        for (int j = 0; j < pageItem->childCount(); ++j)
            if (buttonOf(pageItem->child(j)) == button)
                return pageItem->child(j);
    }
    return nullptr;
}

// Items of what is still there stay, with their texts and expansion; items
// of vanished pages and buttons go, and new ones are made. A page item that
// gains a button item is expanded so the new button shows.
void qtButtonEditor::rebuildTree()
{
    QList<QTreeWidgetItem*> remembered = pageTree->selectedItems();
    pageTree->blockSignals(true);
    pageTree->clearSelection();
    const Array<ButtonPage*>& pages = settings.onScreenButtons().pages();

    QHash<ButtonPage*, QTreeWidgetItem*> pageItems;
    for (int i = pageTree->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* item = pageTree->topLevelItem(i);
        ButtonPage* page = pageOf(item);
        if (isListed(page)) {
            pageItems.insert(page, item);
            continue;
        }
        for (QTreeWidgetItem* gone : remembered)
            if (gone == item || gone->parent() == item)
                remembered.removeAll(gone);
        delete item;
    }

    QSet<ButtonPage*> newPages;
    for (int index = 0; index < pages.count; ++index) {
        ButtonPage* page = pages[index];
        QTreeWidgetItem* item = pageItems.value(page);
        if (!item) {
            item = newPageItem(page);
            newPages.insert(page);
        }
        const int at = pageTree->indexOfTopLevelItem(item);
        if (at != index) {
            if (at >= 0)
                pageTree->takeTopLevelItem(at);
            pageTree->insertTopLevelItem(index, item);
        }
    }

    for (ButtonPage* page : pages) {
        if (newPages.contains(page))
            continue;
        QTreeWidgetItem* pageItem = pageItems.value(page);
        // Items are matched to records by address, and a page or button made
        // after another was deleted behind the editor's back can take its
        // address; the texts come from the records so such an item shows the
        // new one. Otherwise they are what the item already shows.
        pageItem->setText(0, QString::fromUtf8(page->name.c_str()));
        QHash<OverlayButton*, QTreeWidgetItem*> buttonItems;
        for (int j = pageItem->childCount() - 1; j >= 0; --j) {
            QTreeWidgetItem* child = pageItem->child(j);
            OverlayButton* button = buttonOf(child);
            if (page->buttons.contains(button)) {
                buttonItems.insert(button, child);
                continue;
            }
            remembered.removeAll(child);
            delete child;
        }
        bool gained = false;
        for (int j = 0; j < page->buttons.count; ++j) {
            OverlayButton* button = page->buttons[j];
            QTreeWidgetItem* child = buttonItems.value(button);
            if (!child) {
                child = newButtonItem(button);
                gained = true;
            } else {
                child->setText(0, QString::fromUtf8(commandName(button->commandId)));
            }
            const int at = pageItem->indexOfChild(child);
            if (at != j) {
                if (at >= 0)
                    pageItem->takeChild(at);
                pageItem->insertChild(j, child);
            }
        }
        if (gained)
            pageItem->setExpanded(true);
    }
    // Taking out and deleting items moves the tree's current item, which
    // may select a neighbour; only the remembered item may be selected.
    pageTree->clearSelection();
    pageTree->setCurrentItem(remembered.isEmpty() ? nullptr : remembered.first());
    pageTree->blockSignals(false);
    treeSelectionChanged();
}

void qtButtonEditor::treeSelectionChanged()
{
    chosenPage = nullptr;
    chosenButton = nullptr;
    // The page of the selection becomes the page shown.
    editButtons([this] {
        for (int i = 0; i < pageTree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* pageItem = pageTree->topLevelItem(i);
            ButtonPage* page = pageOf(pageItem);
            if (!isListed(page))
                continue;
            if (pageItem->isSelected()) {
                settings.onScreenButtons().setCurrent(page);
                chosenPage = page;
            }
            for (int j = 0; j < pageItem->childCount(); ++j) {
                QTreeWidgetItem* child = pageItem->child(j);
                OverlayButton* button = buttonOf(child);
                if (child->isSelected() && page->buttons.contains(button)) {
                    settings.onScreenButtons().setCurrent(page);
                    chosenButton = button;
                }
            }
        }
    });
    refresh();
}
