// Writes the help pages that ship in the data folder's Help/Internal/ at
// build time: every command with its description and default key, the
// default bindings read from the shipped settings file, and one page per
// menu naming its commands. Names, descriptions and menu entries come from the tables the
// program itself uses, so the pages say what the program says.
// Usage: WriteHelpPages <shipped vantodata.vnp> <"Vanto Data" folder>
#include "qsShortcutKeys.h"
#include "qtMenuTables.h"
#include "scenecore/CommandCatalogue.h"
#include "scenecore/CommandIds.h"

#include <QFile>
#include <QKeySequence>
#include <QRegularExpression>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

using C = Command;

struct MenuPage {
    Command menu;
    const char* file;
};

const MenuPage kMenuPages[] = {
    { C::File, "menu_file.html" },
    { C::Edit, "menu_edit.html" },
    { C::Create, "menu_create.html" },
    { C::Modify, "menu_modify.html" },
    { C::Subdivision, "menu_subdivision.html" },
    { C::Selection, "menu_selection.html" },
    { C::UVsMaterials, "menu_uvs_materials.html" },
    { C::Display, "menu_display.html" },
    { C::EditorsOptions, "menu_editors_options.html" },
    { C::Help, "menu_help.html" },
};

QString escaped(const char* text)
{
    return QString::fromUtf8(text).toHtmlEscaped();
}

QString pageHead(const QString& title)
{
    return QStringLiteral(
        "<html>\n<head><title>%1</title></head>\n<body>\n<p><a href=\"index.html\">Vanto Help</a></p>\n"
        "<h1>%1</h1>\n")
        .arg(title);
}

// The shipped key of each command that has one, as the key settings show it.
using DefaultKeys = std::map<int, QString>;

QString row(const QString& title, const QString& text, const QString& key = QString())
{
    return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td><td>%3</td></tr>\n").arg(title, text, key);
}

// The command under the title it has where it is listed, with its key.
QString commandRow(const char* title, int id, const DefaultKeys& keys)
{
    const auto key = keys.find(id);
    return row(escaped(title), escaped(commandDescription(id)), key == keys.end() ? QString() : key->second);
}

bool writePage(const QString& path, const QString& html)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << html;
    out.flush();
    return out.status() == QTextStream::Ok && file.error() == QFile::NoError;
}

// A menu's own entries, each option after its entry and a command listed
// once however many entries offer it, then each sub-menu under its own
// heading. The Custom Primitives menu lists files, not commands, so it is
// one row saying where its entries come from.
void appendMenuRows(const MenuContents& table, const DefaultKeys& keys, std::vector<Command>& listed, QString& html)
{
    auto commandOnce = [&](Command command) {
        if (command == C::None || std::find(listed.begin(), listed.end(), command) != listed.end())
            return;
        listed.push_back(command);
        html += commandRow(commandMenuLabel(commandNumber(command)), commandNumber(command), keys);
    };
    std::vector<const MenuContents*> subMenus;
    for (const MenuEntry& item : table.entries) {
        if (item.kind == MenuEntryKind::Separator)
            continue;
        const MenuContents* subMenu = item.kind == MenuEntryKind::SubMenu ? menuBarContentsOf(item.id) : nullptr;
        if (subMenu)
            subMenus.push_back(subMenu);
        else if (item.id == C::CustomPrimitives)
            html += row(
                escaped(commandMenuLabel(commandNumber(item.id))), escaped(commandDescription(commandNumber(item.id))));
        else
            commandOnce(item.id);
        commandOnce(item.option);
    }
    for (const MenuContents* subMenu : subMenus) {
        html += QStringLiteral("</table>\n<h2>%1</h2>\n<table>\n")
                    .arg(escaped(commandName(commandNumber(subMenu->menu))));
        appendMenuRows(*subMenu, keys, listed, html);
    }
}

QString menuPageHtml(Command menu, const DefaultKeys& keys)
{
    QString html = pageHead(escaped(commandName(commandNumber(menu))))
        + QStringLiteral("<p>%1</p>\n<table>\n").arg(escaped(commandDescription(commandNumber(menu))));
    std::vector<Command> listed;
    appendMenuRows(*menuBarContentsOf(menu), keys, listed, html);
    return html + QStringLiteral("</table>\n</body>\n</html>\n");
}

QString commandsPageHtml(const DefaultKeys& keys)
{
    QString html = pageHead(QStringLiteral("Commands")) + QStringLiteral("<table>\n");
    // The regular commands, the ones the context help explains.
    for (int id = 0; isBasicCommandId(id); ++id)
        if (*commandName(id))
            html += commandRow(commandName(id), id, keys);
    return html + QStringLiteral("</table>\n</body>\n</html>\n");
}

// The items of one preference group of the settings file, as name and value.
struct SettingsItem {
    QString name;
    QString value;
};

bool readGroup(const QString& settings, int groupId, std::vector<SettingsItem>& items)
{
    const QString opening = QStringLiteral("id=\"%1\">").arg(groupId);
    const int start = settings.indexOf(opening);
    const int end = settings.indexOf(QStringLiteral("</prefgrp>"), start);
    if (start < 0 || end < 0)
        return false;
    static const QRegularExpression item(QStringLiteral("<item [^>]*name=\"([^\"]*)\" val=\"([^\"]*)\""));
    auto matches = item.globalMatch(settings.mid(start, end - start));
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        items.push_back({ match.captured(1), match.captured(2) });
    }
    return true;
}

// "KeyCommand 68" = "90 1": key code and modifier index.
struct ShippedKey {
    int command;
    QString text;
};

ShippedKey shippedKey(const SettingsItem& item)
{
    const int key = item.value.section(QLatin1Char(' '), 0, 0).toInt();
    const int modifiers = item.value.section(QLatin1Char(' '), 1, 1).toInt();
    return { item.name.section(QLatin1Char(' '), 1).toInt(),
        QKeySequence(key | int(qtModifiersFromIndex(modifiers))).toString(QKeySequence::PortableText) };
}

struct ShippedBindings {
    std::vector<SettingsItem> keys;
    std::vector<SettingsItem> mouse;
};

bool readShippedBindings(const QString& settingsPath, ShippedBindings& bindings)
{
    QFile file(settingsPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString settings = QString::fromUtf8(file.readAll());
    return readGroup(settings, commandNumber(C::KeyboardSettings), bindings.keys)
        && readGroup(settings, commandNumber(C::MouseSettings), bindings.mouse);
}

// A command bound to several keys lists them all.
DefaultKeys defaultKeys(const ShippedBindings& bindings)
{
    DefaultKeys keys;
    for (const SettingsItem& item : bindings.keys) {
        const ShippedKey key = shippedKey(item);
        QString& text = keys[key.command];
        text += (text.isEmpty() ? QString() : QStringLiteral(", ")) + key.text.toHtmlEscaped();
    }
    return keys;
}

QString bindingRow(const QString& input, int command)
{
    return QStringLiteral("<tr><td>%1</td><td><b>%2</b></td><td>%3</td></tr>\n")
        .arg(input.toHtmlEscaped(), escaped(commandName(command)), escaped(commandDescription(command)));
}

QString bindingsPageHtml(const ShippedBindings& bindings)
{
    QString html = pageHead(QStringLiteral("Default bindings"))
        + QStringLiteral("<p>The keys and mouse buttons as they ship; Editors/Options changes them, and a key "
                         "pressed while the pointer is over a menu entry becomes that command's key.</p>\n"
                         "<h2>Keys</h2>\n<table>\n");
    for (const SettingsItem& item : bindings.keys) {
        const ShippedKey key = shippedKey(item);
        html += bindingRow(key.text, key.command);
    }
    html += QStringLiteral("</table>\n<h2>Mouse</h2>\n<p>LMB, MMB and RMB are the left, middle and right buttons; "
                           "a leading D is a double click.</p>\n<table>\n");
    // "AltLMB" = "9013": the mouse button with its modifiers and what it runs.
    for (const SettingsItem& item : bindings.mouse)
        if (item.value.toInt() >= 0)
            html += bindingRow(item.name, item.value.toInt());
    return html + QStringLiteral("</table>\n</body>\n</html>\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <vantodata.vnp> <\"Vanto Data\" folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/Help/Internal/");
    ShippedBindings bindings;
    if (!readShippedBindings(QString::fromLocal8Bit(argv[1]), bindings)) {
        std::fprintf(stderr, "%s holds no keyboard and mouse groups\n", argv[1]);
        return 1;
    }
    const DefaultKeys keys = defaultKeys(bindings);
    bool written = writePage(folder + QStringLiteral("bindings.html"), bindingsPageHtml(bindings))
        && writePage(folder + QStringLiteral("commands.html"), commandsPageHtml(keys));
    for (const MenuPage& page : kMenuPages)
        written = written && writePage(folder + QString::fromUtf8(page.file), menuPageHtml(page.menu, keys));
    if (!written) {
        std::fprintf(stderr, "could not write the help pages into %s\n", qPrintable(folder));
        return 1;
    }
    return 0;
}
