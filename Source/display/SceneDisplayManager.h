// The scene manager that owns what the user looks through: the ten cameras,
// the six view layouts, the default lights, the UV background square, the
// colour-ID pick buffer and the GL select buffer. It renders every frame and
// answers picking questions. Bodies: SceneDisplayManager.cpp (construction,
// layouts and panes), SceneDisplayManagerSettings.cpp (start-up, shut-down,
// stored views, shading cycle),
// SceneDisplayManagerInput.cpp (presses, drags and releases),
// SceneDisplayManagerNavigation.cpp (rotate, zoom, pan, focus and framing),
// SceneDisplayManagerUvProxies.cpp (which proxies a UV pane shows),
// SceneRender.cpp (the frame), SceneDisplayManagerPicking.cpp (the pick
// buffer's front ends), SelectionPicking.cpp (GL selection mode),
// SceneDisplayManagerMaterials.cpp (materials onto the selection).
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"
#include "core/String.h"
#include "display/DefaultLightSet.h"
#include "display/OnScreenButtons.h"
#include "display/ReferenceImages.h"
#include "scenecore/SceneManager.h"

class CameraSet;
class ColorPickBuffer;
class Geometry;
class Image;
class Material;
class Shape;
class ViewLayouts;
struct DisplaySettings;
class Viewport;

// The three colours of the colour scheme that frame the panes, as RGB bytes.
struct PaneFrameColors {
    unsigned char frame[3] = { 102, 102, 102 };
    unsigned char activePane[3] = { 179, 179, 179 };
    unsigned char inactivePane[3] = { 128, 128, 128 };
};

class SceneDisplayManager : public SceneManager {
public:
    // The cameras and layouts (the single-pane layout current), the default
    // light, the UV background square and both pick buffers.
    SceneDisplayManager();
    ~SceneDisplayManager() override;

    // --- Scene-manager operations.
    // The field of view from the display settings, then the stored views
    // with their clipping planes fitted; custom lights are switched off.
    void initialize() override;
    void shutdown() override;
    void writeSettings() override;
    void readSettings() override;
    // Activates the pane under a press and starts border drags; navigation
    // presses come later through their commands. In Orlen style the middle
    // button zooms, the right one pans and any other ends the mode.
    bool mousePress(int x, int y, int button, int modifiers, int boundCommand, bool consumed) override;
    bool mouseDrag(int x, int y) override;
    bool mouseHover(int x, int y) override;
    bool mouseRelease(int x, int y) override;
    // Re-renders the pick buffer for the active pane and the selection mode.
    void onSceneChanged() override;
    // Brings the UV proxies in line with their sources (syncUvProxyVisibility).
    void commandExecuted(int commandId, int phase) override;

    // The selected faces, or when none is selected every face of the
    // selected objects, take the material (SceneDisplayManagerMaterials.cpp);
    // the shapes' levels and UV proxies follow. Records no undo step.
    void applyMaterialToSelection(Material* material);

    // --- Window, layouts and panes (SceneDisplayManager.cpp).
    // Stores the size and lays out the panes of the current layout; the
    // scene counts as changed, so the pick buffer is rendered anew.
    void resizeWindow(int width, int height);
    int windowWidth() const { return width; }
    // Framebuffer pixels per pixel of the rest of the interface (2 on a
    // screen scaled to double size; positive). Window sizes and positions
    // are in framebuffer pixels; what is sized in interface pixels (the
    // buttons, the manipulators, pick radii) is scaled by the ratio.
    void setPixelRatio(float ratio);
    float pixelRatio() const { return framebufferRatio; }
    // That many interface pixels in framebuffer pixels, rounded; a
    // positive count stays at least 1.
    int scaledPixels(int pixels) const;
    int windowHeight() const { return height; }
    // The current pane of the current layout.
    Viewport* activeViewport() const;
    // Whether a pane of the current layout shows a UV camera.
    bool anyPaneShowsUV() const;
    // While a pane shows UVs and the user works in 3-D space
    // (SceneDisplayManagerUvProxies.cpp): each proxy is shown only while it
    // or its source is selected, and a shown proxy that is not locked is
    // selected. When that shows none, the proxy shown last before (else the
    // first) stays shown, unselected. Nothing else, and no undo step.
    void syncUvProxyVisibility();
    const CameraSet& cameraSet() const { return *cameras; }
    const ViewLayouts& viewLayouts() const { return *layouts; }
    // 1 to 5 show that layout; 0 toggles the single pane, which takes the
    // camera of the pane under the mouse. The object manager's space follows
    // the new active pane.
    void setLayout(int number);
    // Layout 4 with the UV views beside the active camera, unless a pane
    // shows a UV camera already.
    void showUVViews();
    // The camera of the view id (0 .. 9, else Perspective) into the active pane.
    void setActiveViewCamera(int viewId);
    // Identity matrices and a 2-D projection in window pixels over the
    // active pane (inPane) or the whole window.
    void setupPixelProjection(bool inPane) const;
    // Identity matrices, then pane 0 of the current layout applied.
    void applyFirstPaneView() const;
    // The window point's world position at the depth of point, in the
    // active pane's view, or with the GL matrices as they are.
    bool unprojectInActiveViewport(Point3D& out, const Point3D& point, int x, int y) const;
    static bool unprojectAtPointDepth(Point3D& out, const Point3D& point, int x, int y);
    void mousePosition(int& x, int& y) const
    {
        x = mouseX;
        y = mouseY;
    }
    void setPaneFrameColors(const PaneFrameColors& colors) { frameColors = colors; }

    // --- View navigation (SceneDisplayManagerNavigation.cpp). The active
    // pane's camera moves; every move asks for a redraw.
    // Command::RotateView, Command::ZoomView and Command::PanView: a drag from the press point rotates,
    // zooms or pans until the release, about the navigation pivot.
    void beginRotateView(int x, int y);
    void beginZoomView(int x, int y);
    void beginPanView(int x, int y);
    // Command::OrlenStyleViewManipulation: the view follows the hovering mouse (rotating), the
    // middle button zooms and the right one pans, until another button.
    void startOrlenStyleNavigation();
    // Half a degree per pixel: vertical motion tilts about the screen's
    // horizontal, horizontal motion turns about the camera's initial up.
    void rotateViewDrag(int x, int y);
    // Dragging up or right zooms in, by the larger of the two motions.
    void zoomViewDrag(int x, int y);
    // The scene follows the cursor at the depth of the pivot.
    void panViewDrag(int x, int y);
    // Positive steps move away from the pivot (Camera::zoom), in
    // walkthrough mode by the walkthrough speed (Camera::walk).
    void zoomViewStep(double step);
    void zoomViewIn() { zoomViewStep(-15); }
    void zoomViewOut() { zoomViewStep(15); }
    // Every pane of the active pane's space centres the selected vertices
    // (with none, those of the visible shapes); fewer than two points do
    // nothing. The pivot becomes their centre.
    void focusSelection();
    // Focus, then fitViewToSelection.
    void frameSelection();
    // The eye backs off until the points' bounding sphere fills the field
    // of view; an orthographic view takes its radius as half-height. Points
    // that all coincide leave the view as it is.
    void fitViewToSelection();
    // Every pane's near and far planes around the scene bounds of its space
    // and its grid.
    void fitClipPlanesToScene();
    // The soft-selection radius of that many pixels at the pivot's distance.
    float pixelsToWorldDistance(float pixels) const;
    void toggleWalkthroughMode() { walkthrough = !walkthrough; }
    bool walkthroughMode() const { return walkthrough; }
    bool orlenStyleNavigation() const { return orlenStyle; }
    const Point3D& navigationPivot() const { return pivot; }

    // --- Frame rendering (SceneRender.cpp).
    // One frame into the back buffer of the current GL context: every pane
    // with its camera, lights, background, grid and shapes, the overlay
    // managers' 3-D and on-top passes in the active pane, then labels,
    // frames and the overlays' 2-D pass over the whole window.
    void renderScene(const Array<SceneManager*>& overlayManagers);
    // Whether the visible faces of the shown levels exceed "Optimized Face
    // Draw Limit"; navigation then draws every shape the quick way.
    bool exceedsFastDrawThreshold() const;
    // Clears every shape's fast-draw flag, asking for a redraw when any had it.
    void clearFastDraw();
    // The screenshot (FrameCapture.cpp): the views drawn at once, read back
    // into an RGBA image of the window's size, top row first.
    void readFrameBuffer(Image& image);

    // --- Lights (DefaultLightSet.h).
    DefaultLightSet& defaultLights() { return lights; }
    const DefaultLightSet& defaultLights() const { return lights; }

    // --- Shading and the commands of the views (SceneDisplayManagerSettings.cpp).
    // Steps the selected objects (or every selectable object of the space)
    // through flat, flat with edges, smooth, ... ghosted with edges,
    // wireframe, forward (direction > 0) or backward.
    void cycleShadingMode(int direction);
    // "Camera Field Of View" into the two perspective cameras.
    void applyFieldOfViewSetting();
    // Command::MakeSceneLightsDefault: copies of the scene's lights become
    // the default lights, locked to the camera as "Lock Lights To Camera"
    // says (DefaultLightSet::copySceneLights).
    void makeSceneLightsDefault();

    // The views' reference images.
    ReferenceImages& referenceImages() { return viewImages; }
    // The on-screen button pages.
    OnScreenButtons& onScreenButtons() { return buttons; }
    // Where the walkthrough toggle's button reads its state.
    const bool* walkthroughModeAddress() const { return &walkthrough; }

    // --- Picking (SceneDisplayManagerPicking.cpp, SelectionPicking.cpp).
    // With useGLSelection every element of the selection mode drawn inside
    // the rectangle (hidden ones behind others included) is appended to out.
    // Otherwise the pick buffer (re-rendered first with refreshBuffer): a
    // point appends element then shape when both were found; a rectangle
    // replaces out with a shape and an element per ID met.
    void pickElements(int x0, int y0, int x1, int y1, Array<Geometry*>& out, bool useGLSelection, bool refreshBuffer);
    void pickElementAt(int x, int y, Geometry*& outElement, Shape*& outShape) const;
    void pickElementsInRectangle(
        int x0, int y0, int x1, int y1, Array<Geometry*>& outElements, Array<Shape*>& outShapes) const;
    // ColorPickBuffer::findNearestElement, radius and snapSize given in
    // interface pixels.
    void findNearestElement(int x, int y, int radius, Geometry*& outElement, Shape*& outShape, int snapSize) const;
    // Renders the pick buffer; a null pane is the active pane.
    void renderColorPickBuffer(const Array<Shape*>& shapes, const Array<Shape*>& others, int kind, const Viewport* pane);
    void setPickBufferHalfResolution(bool on);
    // The objects the pick buffer's queries may answer with.
    Array<Shape*> pickBufferShapes() const;
    // GL selection-mode pick of the rectangle in the given selection mode
    // over the candidate shapes; the multi mode finds nothing this way.
    void pickWithGLSelection(int x0, int y0, int x1, int y1, Array<Geometry*>& out, int mode);
    // Draws the candidates under the name stack: kind, shape index, element index.
    static void loadPickNames(int kind, const Array<Shape*>& shapes);
    // Appends what each three-name hit record names; a negative count
    // (overflow) appends nothing.
    static void decodeSelectionHits(
        int hitCount, const unsigned int* buffer, const Array<Shape*>& shapes, Array<Geometry*>& out);
    // Names the select buffer must hold for the candidates in that kind.
    static int selectBufferSize(const Array<Shape*>& shapes, int kind);

private:
    // What a drag does until its release.
    enum DragMode { kDragRotate, kDragZoom, kDragPan, kDragBorders, kDragButton, kDragIdle };

    void beginNavigation(DragMode mode, int x, int y);
    // The world step of one pixel right and one pixel up at the pivot's
    // depth in the active pane; false when the view cannot be mapped.
    bool pixelSteps(Point3D& right, Point3D& up) const;
    // The points focusing and framing centre: the selected vertices, or
    // with none the vertices of the visible shapes.
    void navigationPoints(Array<Point3D>& out) const;
    // Switches the object manager's space to the camera's and carries the
    // selection over when the active pane's UV state changed.
    void followActivePaneSpace(bool wasUV);
    void createUvBackground();
    // The current shapes of the object manager, hidden left out, locked kept.
    void currentShapes(Array<Shape*>& out) const;
    // The selection mode's candidates and the rest as occluders.
    void pickCandidates(int mode, Array<Shape*>& candidates, Array<Shape*>* others) const;
    // Per pane (SceneRender.cpp).
    void renderPane(const Viewport& pane, bool active, const DisplaySettings& settings,
                    const Array<SceneManager*>& overlayManagers);
    void drawUvPaneBackground(const Viewport& pane, const Array<Shape*>& shapes, const DisplaySettings& settings);
    void drawLabelsAndFrames(const DisplaySettings& settings) const;

    CameraSet* cameras;
    ViewLayouts* layouts;
    ColorPickBuffer* pickBuffer;
    Array<unsigned int> selectBuffer;
    Shape* uvBackground = nullptr;
    // The square's own white material; a UV proxy may lend it another.
    Material* uvBackgroundMaterial = nullptr;
    PaneFrameColors frameColors;
    Array<float*> verticalBorders;
    Array<float*> horizontalBorders;
    int width = 0;
    int height = 0;
    float framebufferRatio = 1;
    int mouseX = 0;
    int mouseY = 0;
    int pressX = 0;
    int pressY = 0;
    DragMode dragMode = kDragIdle;
    Point3D pivot;
    bool orlenStyle = false;
    bool walkthrough = false;
    DefaultLightSet lights;
    OnScreenButtons buttons { *this };
    ReferenceImages viewImages { *this };
};
