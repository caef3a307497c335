// Writes the help pages that ship in the data folder's Help/Internal/ at
// build time: every command with its description, the default bindings
// read from the shipped settings file, and one page per menu naming its
// commands. Names and descriptions come from the command table, so the
// pages say what the program says.
// Usage: WriteHelpPages <shipped vantodata.vnp> <"Vanto Data" folder>
#include "qsShortcutKeys.h"
#include "scenecore/CommandCatalogue.h"
#include "scenecore/CommandIds.h"

#include <QFile>
#include <QKeySequence>
#include <QRegularExpression>
#include <QString>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

using C = Command;

// The commands of each menu-bar menu in menu order, each option command
// after its entry; a sub-menu's id heads the commands of that sub-menu.
const Command kFilePage[] = { C::NewScene, C::OpenScene, C::FileFormatSettings, C::LoadIntoScene, C::RevertToAutosaved,
    C::SaveScene, C::SaveSceneAs, C::ExportScene, C::SaveSelectedObjects, C::SaveIncremental, C::SaveIncrementalOptions,
    C::SaveScreenshot, C::Exit };
const Command kEditPage[]
    = { C::Undo, C::Redo, C::Repeat, C::UndoSelection, C::RedoSelection, C::Copy, C::Paste, C::Delete };
const Command kCreatePage[] = { C::Cube, C::CubeOptions, C::Cylinder, C::CylinderOptions, C::Sphere, C::SphereOptions,
    C::Cone, C::ConeOptions, C::Torus, C::TorusOptions, C::Grid, C::GridOptions, C::Circle, C::CircleOptions, C::Arc,
    C::ArcOptions, C::LatheObject, C::LatheOptions, C::ExtrusionObject, C::ExtrusionObjectOptions,
    C::PathExtrusionObject, C::PathExtrusionOptions, C::EdgeTool, C::EdgeToolOptions, C::PolygonTool,
    C::PolygonToolOptions, C::SurfaceTool, C::SurfaceToolOptions, C::TopologyTool, C::TopologyToolOptions, C::Array,
    C::Duplicate, C::CombineObjects, C::Instance, C::DeInstantiateInstance };
const Command kModifyPage[] = { C::Bevel, C::BevelOptions, C::BooleanOptions, C::Break, C::Bridge, C::Cut,
    C::CutOptions, C::Extrude, C::ExtrudeOptions, C::FillHole, C::Flatten, C::FlattenOptions, C::InsetScale,
    C::InsetOptions, C::LocalMove, C::LocalMoveOptions, C::LocalScale, C::LocalScaleOptions, C::Merge, C::MergeOptions,
    C::Orient, C::PaintDisplacement, C::BrushEditor, C::Shell, C::ShellOptions, C::Slide, C::SlideOptions, C::Smooth,
    C::SmoothOptions, C::SpinEdge, C::SplitLoop, C::Triangulate, C::UnifyNormals, C::ReverseNormals, C::Append,
    C::AppendPolygon, C::AppendEdges, C::Boolean, C::BooleanSubtract, C::BooleanCombine, C::BooleanIntersect,
    C::Mirroring, C::MirrorGeometry, C::MirrorGeometryOptions, C::InstanceMirrorToggle, C::InstanceMirrorOptions,
    C::CalculateSymmetry, C::SymmetryOptions, C::SymmetryModeToggle, C::RestoreSymmetry };
const Command kSubdivisionPage[] = { C::Subdivide, C::Unsubdivide, C::ToggleCurrentSubdivision,
    C::ClearHigherSubdivision, C::RefineControlMesh, C::CreaseEdges, C::UncreaseEdges };
const Command kSelectionPage[] = { C::GroupSelection, C::SelectAffectedGroups, C::SelectNextGroup,
    C::ManipulatorOptions, C::SoftSelectionToggle, C::SoftSelectionOptions, C::SelectAll, C::Deselect,
    C::DeselectInactive, C::InvertSelection, C::ExpandSelection, C::GrowSelection, C::ShrinkSelection, C::SelectPath,
    C::SelectLoop, C::SelectRing, C::SelectSpecialGeometry, C::SelectSpecialOptions, C::ManipulatorEditModeToggle,
    C::RecenterObjectAxis, C::SetObjectAxis, C::OrientSelectionToWorld, C::ConstrainToXYPlane, C::ConstrainToYZPlane,
    C::ConstrainToXZPlane, C::ConstrainFree, C::SelectionMode, C::VertexSelectionMode, C::EdgeSelectionMode,
    C::FaceSelectionMode, C::ObjectSelectionMode, C::MultiSelectionMode, C::ConvertSelectionTo, C::ConvertToVertices,
    C::ConvertToEdges, C::ConvertToFaces, C::ManipulatorTool, C::MoveManipulatorTool, C::ScaleManipulatorTool,
    C::RotateManipulatorTool, C::UniversalManipulatorTool, C::SnapManipulatorTool, C::SnapManipulatorToolOptions,
    C::NoManipulatorTool, C::MultiManipulatorTool, C::SelectionStyle, C::PaintStyleSelection, C::AreaStyleSelection,
    C::AreaSelectionOptions, C::LassoStyleSelection, C::Snapping, C::ComponentSnapping, C::SurfaceSnapping,
    C::GridSnapping, C::NoSnapping, C::SelectBy, C::SelectAllWithSameMaterial, C::SelectAllCreasedEdges,
    C::SelectAllUVSeams, C::OrientManipulator, C::OrientManipulatorToNormal, C::OrientManipulatorToObject,
    C::OrientManipulatorToWorld, C::AutoOrientManipulator, C::AutoOrientManipStandard, C::AutoOrientManipToNormal,
    C::AutoOrientManipToObject, C::AutoOrientManipToWorld, C::AutoOrientManipOff, C::EnableManipRepositioningToggle };
const Command kUVsMaterialsPage[] = { C::MaterialEditor, C::RecreateUVsOptions, C::UnwrapUVsUsingLSCM,
    C::LiveUVUnwrappingToggle, C::MarkUVSeams, C::UnmarkUVSeams, C::MarkUVSeamsToggle, C::PinUVVertices,
    C::UnpinUVVertices, C::PinUVVerticesToggle, C::MoveAndSew, C::MirrorUVs, C::FlipUVs, C::ArrangeUVsInBounds,
    C::ScaleUVsToBounds, C::ScaleUVsProportionally, C::ExportUVsToImage, C::ExportUVsToImageOptions,
    C::GenerateNormalMap, C::NormalMapOptions, C::GenerateDisplacementMap, C::DisplacementMapOptions, C::RecreateUVs,
    C::RecreateUVsUsingXYZCoords, C::RecreateUVsPerFace, C::RecreateUVsUsingPlanarRegions,
    C::RecreateUVsPlanarRegionsOptions, C::RecreateUVsUsingLSCMUnwrapping, C::RecreateUVsUsingNeighbors, C::NudgeUVs,
    C::NudgeUVsUPlus, C::NudgeUVsOptions, C::NudgeUVsUMinus, C::NudgeUVsVPlus, C::NudgeUVsVMinus,
    C::NudgeUVsRotationPlus, C::NudgeUVsRotationMinus };
const Command kDisplayPage[] = { C::AddLight, C::LightOptions, C::UseSceneLightsToggle, C::LockSceneLightingToCamera,
    C::MakeSceneLightsDefault, C::FrameSelection, C::FocusSelection, C::HideSelection, C::HideUnselected, C::ShowAll,
    C::UnselectedToWireframe, C::UnselectedToGhostShading, C::WalkthroughModeToggle, C::ShowWorkGridsToggle,
    C::ShowManipulatorToggle, C::ShowViewportImagesToggle, C::ShowLightsToggle, C::ShowUVSeamsToggle,
    C::ShowButtonsToggle, C::NextButtonPage, C::SetViewportImage, C::SelectViewportImage, C::DeleteViewportImage,
    C::RenderExternal, C::RenderExternalOptions, C::ObjectDisplayMode, C::WireframeMode, C::FlatShadeMode,
    C::SmoothShadeMode, C::FastShadeMode, C::GhostedShadeMode, C::ShowWireframe, C::HideWireframe, C::ShowTextures,
    C::HideTextures, C::ShowNormals, C::HideNormals, C::ViewportLayout, C::SingleViewLayout, C::HorizontalSplitLayout,
    C::VerticalSplitLayout, C::ThreeViewLayoutRight, C::ThreeViewLayoutLeft, C::FourViewLayout, C::ViewportCamera,
    C::FreePerspectiveView, C::FreeOrthographicView, C::TopOrthographicView, C::FrontOrthographicView,
    C::LeftOrthographicView, C::RightOrthographicView, C::BackOrthographicView, C::BottomOrthographicView, C::UV2DView,
    C::UV3DView };
const Command kEditorsOptionsPage[] = { C::SceneEditor, C::SceneInfo, C::ObjectProperties, C::ToolProperties,
    C::CreateProperties, C::NumericalEditor, C::MaterialEditor, C::BrushEditor, C::GeneralSettings,
    C::SubdivisionSettings, C::DisplaySettings, C::ColorSettings, C::ButtonSettings, C::KeyboardSettings,
    C::MouseSettings, C::SaveAllSettings, C::LoadAllSettings };
const Command kHelpPage[] = { C::ContextHelp, C::Tutorials, C::OnlineManual, C::AboutDialog };

struct MenuPage {
    Command menu;
    const char* file;
    const Command* commands;
    int count;
};

template <int N> constexpr MenuPage menuPage(Command menu, const char* file, const Command (&commands)[N])
{
    return { menu, file, commands, N };
}

const MenuPage kMenuPages[] = {
    menuPage(C::File, "menu_file.html", kFilePage),
    menuPage(C::Edit, "menu_edit.html", kEditPage),
    menuPage(C::Create, "menu_create.html", kCreatePage),
    menuPage(C::Modify, "menu_modify.html", kModifyPage),
    menuPage(C::Subdivision, "menu_subdivision.html", kSubdivisionPage),
    menuPage(C::Selection, "menu_selection.html", kSelectionPage),
    menuPage(C::UVsMaterials, "menu_uvs_materials.html", kUVsMaterialsPage),
    menuPage(C::Display, "menu_display.html", kDisplayPage),
    menuPage(C::EditorsOptions, "menu_editors_options.html", kEditorsOptionsPage),
    menuPage(C::Help, "menu_help.html", kHelpPage),
};

// The sub-menus, which head their commands on a page.
const Command kSubMenus[] = { C::Append, C::Boolean, C::Mirroring, C::SelectionMode, C::ConvertSelectionTo,
    C::ManipulatorTool, C::SelectionStyle, C::Snapping, C::SelectBy, C::OrientManipulator, C::AutoOrientManipulator,
    C::RecreateUVs, C::NudgeUVs, C::ObjectDisplayMode, C::ViewportLayout, C::ViewportCamera };

bool isSubMenu(Command command)
{
    for (Command subMenu : kSubMenus)
        if (subMenu == command)
            return true;
    return false;
}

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

// The command under the title it has where it is listed.
QString commandRow(const char* title, int id)
{
    return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>\n")
        .arg(escaped(title), escaped(commandDescription(id)));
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

QString menuPageHtml(const MenuPage& page)
{
    QString html = pageHead(escaped(commandName(commandNumber(page.menu)))) + QStringLiteral("<table>\n");
    for (int i = 0; i < page.count; ++i) {
        const int id = commandNumber(page.commands[i]);
        if (isSubMenu(page.commands[i]))
            html += QStringLiteral("</table>\n<h2>%1</h2>\n<table>\n").arg(escaped(commandName(id)));
        else
            html += commandRow(commandMenuLabel(id), id);
    }
    return html + QStringLiteral("</table>\n</body>\n</html>\n");
}

QString commandsPageHtml()
{
    QString html = pageHead(QStringLiteral("Commands")) + QStringLiteral("<table>\n");
    // The regular commands, the ones the context help explains.
    for (int id = 0; isBasicCommandId(id); ++id)
        if (*commandName(id))
            html += commandRow(commandName(id), id);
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
QString keyRow(const SettingsItem& item)
{
    const int command = item.name.section(QLatin1Char(' '), 1).toInt();
    const int key = item.value.section(QLatin1Char(' '), 0, 0).toInt();
    const int modifiers = item.value.section(QLatin1Char(' '), 1, 1).toInt();
    const QString keyText
        = QKeySequence(key | int(qtModifiersFromIndex(modifiers))).toString(QKeySequence::PortableText);
    return QStringLiteral("<tr><td>%1</td><td><b>%2</b></td><td>%3</td></tr>\n")
        .arg(keyText.toHtmlEscaped(), escaped(commandName(command)), escaped(commandDescription(command)));
}

// "AltLMB" = "9013": the mouse button with its modifiers and what it runs.
QString mouseRow(const SettingsItem& item)
{
    const int command = item.value.toInt();
    if (command < 0)
        return QString();
    return QStringLiteral("<tr><td>%1</td><td><b>%2</b></td><td>%3</td></tr>\n")
        .arg(item.name.toHtmlEscaped(), escaped(commandName(command)), escaped(commandDescription(command)));
}

bool bindingsPageHtml(const QString& settingsPath, QString& html)
{
    QFile file(settingsPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString settings = QString::fromUtf8(file.readAll());
    std::vector<SettingsItem> keys;
    std::vector<SettingsItem> mouse;
    if (!readGroup(settings, commandNumber(C::KeyboardSettings), keys)
        || !readGroup(settings, commandNumber(C::MouseSettings), mouse))
        return false;
    html = pageHead(QStringLiteral("Default bindings"))
        + QStringLiteral("<p>The keys and mouse buttons as they ship; Editors/Options changes them, and a key "
                         "pressed while the pointer is over a menu entry becomes that command's key.</p>\n"
                         "<h2>Keys</h2>\n<table>\n");
    for (const SettingsItem& item : keys)
        html += keyRow(item);
    html += QStringLiteral("</table>\n<h2>Mouse</h2>\n<p>LMB, MMB and RMB are the left, middle and right buttons; "
                           "a leading D is a double click.</p>\n<table>\n");
    for (const SettingsItem& item : mouse)
        html += mouseRow(item);
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <vantodata.vnp> <\"Vanto Data\" folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/Help/Internal/");
    QString bindings;
    if (!bindingsPageHtml(QString::fromLocal8Bit(argv[1]), bindings)) {
        std::fprintf(stderr, "%s holds no keyboard and mouse groups\n", argv[1]);
        return 1;
    }
    bool written = writePage(folder + QStringLiteral("bindings.html"), bindings)
        && writePage(folder + QStringLiteral("commands.html"), commandsPageHtml());
    for (const MenuPage& page : kMenuPages)
        written = written && writePage(folder + QString::fromUtf8(page.file), menuPageHtml(page));
    if (!written) {
        std::fprintf(stderr, "could not write the help pages into %s\n", qPrintable(folder));
        return 1;
    }
    return 0;
}
