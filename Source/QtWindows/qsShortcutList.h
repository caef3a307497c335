// The list and rows of the keyboard shortcut editor: the list hands every
// key to its owner instead of moving the selection, and a row shows its
// command with the bound key.
#pragma once

#include <QListWidget>
#include <QListWidgetItem>

class QKeyEvent;

class qsShortcutList : public QListWidget {
    Q_OBJECT

public:
    explicit qsShortcutList(QWidget* parent);

signals:
    void keyPressed(QKeyEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class qsShortcutItem : public QListWidgetItem {
public:
    // A row without a key, showing the name.
    qsShortcutItem(const QString& commandName, int commandId, QListWidget* list, int itemType = Type);

    int commandId() const { return id; }
    QString name() const { return commandName; }
    int key() const { return keyCode; }
    int modifierIndex() const { return modifiers; }

    // Store only; the owner calls updateText once both are set.
    void setKey(int key) { keyCode = key; }
    void setModifierIndex(int index) { modifiers = index; }
    void clearKey();
    // The name, or the name and "    <Ctrl+Shift+A>" when a key is set.
    void updateText();

    // Rows sort by command name.
    bool operator<(const QListWidgetItem& other) const override;

private:
    int id;
    QString commandName;
    // Meaningful only while a key is set.
    int modifiers = 0;
    int keyCode = -1;
    QString baseText;
};
