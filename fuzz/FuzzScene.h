// The scene core the scene-file fuzz targets read into.
#pragma once

class SceneController;

// Started on the first call, in the scratch documents folder, and kept for
// the whole process: building it costs more than most reads.
SceneController& startedFuzzScene();
