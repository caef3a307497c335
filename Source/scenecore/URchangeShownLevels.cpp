// Shown levels traded back and forth.
#include "scenecore/URchangeShownLevels.h"

#include "shapes/Shape.h"

URchangeShownLevels::URchangeShownLevels(const Array<Shape*>& shapes)
{
    for (Shape* shape : shapes)
        shown.append({ shape, shape->currentLevel() });
}

bool URchangeShownLevels::undo()
{
    for (ShownLevel& stored : shown) {
        const int live = stored.shape->currentLevel();
        // Pushing displacement down is the step the user took, not part of
        // the level shown: stepping back down keeps every level as it is.
        if (stored.level < live)
            stored.shape->showLowerLevelAsGiven(stored.level);
        else
            stored.shape->setLevel(stored.level);
        stored.level = live;
    }
    return true;
}
