// What the scene tree's rows share: the tinted icons, the four buttons with
// their click wiring, the menus, and the recording of every change.
#include "qtSceneEditorWidget.h"

#include "qsMenuAction.h"
#include "qsStringConversion.h"
#include "qsToolButtons.h"
#include "qtCoreCall.h"
#include "scenecore/WindowServices.h"

#include <QCursor>
#include <QGridLayout>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>

namespace {

// In the order of IconIndex, because icon() loads file i into slot i. A new icon needs its place
// in both lists.
constexpr const char* kIconFiles[] = {
    "Icons/hidden.png",
    "Icons/shown.png",
    "Icons/locked.png",
    "Icons/unlocked.png",
    "Icons/wire.png",
    "Icons/flat.png",
    "Icons/smooth.png",
    "Icons/ghost.png",
    "Icons/layer.png",
    "Icons/hiding.png",
    "Icons/locking.png",
    "Icons/shading.png",
};

// Made at the first row, kept for the whole run.
QIcon* sharedIcons = nullptr;

// A file that cannot be loaded gives an empty icon rather than an error, so the button simply
// shows no picture.
QIcon tintedIcon(const QString& path, const QColor& color)
{
    QImage image;
    if (!image.load(path))
        return QIcon();
    image = image.convertToFormat(QImage::Format_ARGB32);
    tintImage(image, color);
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

// The plain ARGB32 format matters: it stores colour and alpha independently, so a black pixel of
// alpha 128 tinted with 200, 200, 200 becomes 200, 200, 200 at alpha 128. A premultiplied format
// would need the colour scaled by the alpha first.
void tintImage(QImage& image, const QColor& color)
{
    if (image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) > 0)
                line[x] = qRgba(color.red(), color.green(), color.blue(), qAlpha(line[x]));
    }
}

qtSceneEditorWidget::qtSceneEditorWidget(WindowServices& services, QWidget* parent)
    : QWidget(parent)
    , services(services)
{
}

const QIcon& qtSceneEditorWidget::icon(IconIndex index)
{
    // All icons are made together on the first call, so a later palette change does not recolour
    // them. The array is never replaced, which keeps the returned references valid.
    if (!sharedIcons) {
        sharedIcons = new QIcon[kIconCount];
        const QString folder = qStringFromString(services.preferencesFolder());
        const QColor text = palette().color(QPalette::Current, QPalette::Text);
        for (int i = 0; i < kIconCount; ++i)
            sharedIcons[i] = tintedIcon(folder + QLatin1String(kIconFiles[i]), text);
    }
    return sharedIcons[index];
}

// Meant to be called once per row, from the derived constructor, before any of the button
// accessors is used: until then they return null.
QGridLayout* qtSceneEditorWidget::buildButtons()
{
    auto* grid = new QGridLayout(this);
    grid->setSpacing(1);
    grid->setContentsMargins(1, 1, 1, 1);
    using Slot = void (qtSceneEditorWidget::*)();
    struct Wiring {
        Slot left, middle, right;
    };
    // One line per button in ButtonIndex order, since line i is wired to buttons[i]. The slots are
    // virtual, so a click reaches the derived row's version.
    const Wiring wiring[kButtonCount] = {
        { &qtSceneEditorWidget::layerButtonClicked, &qtSceneEditorWidget::layerButtonMiddleClicked,
            &qtSceneEditorWidget::layerButtonRightClicked },
        { &qtSceneEditorWidget::shadingButtonClicked, &qtSceneEditorWidget::shadingButtonMiddleClicked,
            &qtSceneEditorWidget::shadingButtonRightClicked },
        { &qtSceneEditorWidget::hidingButtonClicked, &qtSceneEditorWidget::hidingButtonMiddleClicked,
            &qtSceneEditorWidget::hidingButtonRightClicked },
        { &qtSceneEditorWidget::lockingButtonClicked, &qtSceneEditorWidget::lockingButtonMiddleClicked,
            &qtSceneEditorWidget::lockingButtonRightClicked },
    };
    for (int i = 0; i < kButtonCount; ++i) {
        auto* button = new QVantoPushButton(this);
        button->setFixedWidth(18);
        grid->addWidget(button, 0, i);
        connect(button, &QVantoPushButton::leftClicked, this, wiring[i].left);
        connect(button, &QVantoPushButton::middleClicked, this, wiring[i].middle);
        connect(button, &QVantoPushButton::rightClicked, this, wiring[i].right);
        buttons[i] = button;
    }
    return grid;
}

// The row is both the menu's parent and the connection's context, so menu and handler go away with
// the row.
QMenu* qtSceneEditorWidget::newMenu(const std::function<void(QAction*)>& chosen)
{
    auto* menu = new QMenu(this);
    // A sub-menu's choice also reaches its parent menu, so only the top
    // menu is connected.
    connect(menu, &QMenu::triggered, this, chosen);
    return menu;
}

// The id is what a handler later reads back from the chosen action to tell the entries apart.
qsMenuAction* qtSceneEditorWidget::addEntry(QMenu* menu, const char* text, int id)
{
    auto* action = new qsMenuAction(id, text, menu);
    menu->addAction(action);
    return action;
}

// popup() returns at once and the choice arrives later through triggered. The scene may change in
// between, which is one reason editScene checks the target again.
void qtSceneEditorWidget::popUp(QMenu* menu)
{
    menu->popup(QCursor::pos());
}

const Array<Shape*>& qtSceneEditorWidget::sceneShapes() const
{
    return services.sceneObjects();
}

void qtSceneEditorWidget::editScene(const std::function<void()>& change)
{
    // Comes before anything else because the changes use the row's object without checking it
    // themselves.
    if (!targetInScene())
        return;
    CoreCallScope call;
    // A copy: the change must not see the list it walks change under it.
    const Array<Shape*> shapes = sceneShapes();
    services.changeObjectState(shapes, change);
}
