// The program variables behind the preference items that the scene model
// reads: drawing sizes and colours, subdivision limits, UV layout, texture
// size, the options of new lights and the depth of the undo histories. The
// preference catalogue binds its items to these fields, so readers take the
// value at each use and an edited preference applies at the next draw or edit.
#pragma once

struct CoreSettings {
    // Drawing of faces, edges and vertices.
    bool triangulateQuads = false; // quads go through the face tessellator
    float normalsLength = 0.3f;
    float selectionHighlighting[3] = {1, 0, 0};
    float selectedVertexSize = 4;
    float vertexSize = 3;
    float selectedEdgeWidth = 2;
    float edgeWidth = 1;
    float faceAlpha = 0.4f;
    float edgeAlpha = 0.25f;
    bool showSubdivisionCages = false;
    bool showSelectionSubdivisionCages = false;

    // Colours of shapes, instances and elements (RGB).
    float shapeWireframe[3] = {0.01f, 0.1f, 0.1f};
    float selectedShapeWireframe[3] = {87.0f / 255, 158.0f / 255, 230.0f / 255};
    float selectedInstanceWireframe[3] = {0.7f, 0.2f, 0.3f};
    float vertexModeWireframe[3] = {0.1f, 0, 0.3f};
    float faceModeWireframe[3] = {0.01f, 0.1f, 0.1f};
    float multiModeWireframe[3] = {0.2f, 0.3f, 0.4f};
    float unselectedEdges[3] = {87.0f / 255, 158.0f / 255, 230.0f / 255};
    float unselectedCreasedEdges[3] = {0, 0.7f, 0.9f};
    float selectedEdges[3] = {0.75f, 0.25f, 0};
    float selectedCreasedEdges[3] = {0.9f, 0.7f, 0.2f};
    float unselectedVertices[3] = {0.1f, 0, 0.6f};
    float selectedVertices[3] = {0.8f, 0, 0};
    float selectedFaces[3] = {0.67f, 0.75f, 0.1f};
    float softSelectionNear[3] = {1, 1, 1};
    float softSelectionFar[3] = {0.2f, 0.2f, 0.2f};
    // UV proxies (RGBA).
    float uvSeamEdges[4] = {87.0f / 255, 158.0f / 255, 230.0f / 255, 1};
    float uvPinnedVertices[4] = {87.0f / 255, 158.0f / 255, 230.0f / 255, 1};

    // Subdivision.
    int smoothShadeAtSubdivisionLevel = 0; // 0 keeps flat shading flat on every level
    int maxSubdivisionLevel = 10;
    bool propagateDisplacementToLowerSubdivisions = true;
    bool propagateDisplacementToBase = false;
    // Above this many faces the display and the displacement brush redraw
    // the fast way; one variable behind the items of two settings groups.
    int optimizedFaceDrawLimit = 20000;

    // UV creation.
    float layoutSpacing = 0.01f;
    float degreeTolerance = 5;

    // Choice index of "128", "512", "1024", "2048".
    int textureResolution = 1;

    // Options of new lights.
    int lightType = 2; // 0 point, 1 spot, 2 directional
    float lightDiffuse[4] = {0.5f, 0.5f, 0.5f, 1};
    float lightAmbient[4] = {0.7f, 0.7f, 0.7f, 1};
    float lightSpecular[4] = {1, 1, 1, 1};
    float lightConstantFalloff = 0;
    float lightLinearFalloff = 0.05f;
    float lightQuadraticFalloff = 0.01f;
    float lightSpotCutoff = 45;
    float lightSpotExponent = 0.5f;
    bool showLights = true;

    // Steps every undo history keeps; read at each recording, so a changed
    // preference applies to the next edit.
    int undoLevelLimit = 10;
};

// The one set of values, holding the defaults until the settings change them.
CoreSettings& coreSettings();
