// Crease bits of edges, undone by trading them back.
#include "scenecore/URchangeCreases.h"

#include "core/Edge.h"
#include "shapes/Shape.h"

// Each edge must be listed once. With two entries for one edge, a redo would set the new bit from
// the first and then the old bit from the second.
URchangeCreases::URchangeCreases(const Array<Edge*>& edges, const Array<Shape*>& shapeList)
{
    shapes.assign(shapeList);
    for (Edge* edge : edges)
        creases.append({ edge, edge->hasFlag(kCrease) });
}

bool URchangeCreases::execute()
{
    Array<EdgeCrease> changed;
    for (const EdgeCrease& stored : creases)
        if (stored.edge->hasFlag(kCrease) != stored.creased)
            changed.append(stored);
    creases = changed;
    return creases.count > 0;
}

bool URchangeCreases::undo()
{
    for (EdgeCrease& stored : creases) {
        const bool live = stored.edge->hasFlag(kCrease);
        stored.edge->setFlag(kCrease, stored.creased);
        stored.creased = live;
    }
    // Runs once all the bits are traded, so that no level is built from a half-restored set of
    // creases.
    for (Shape* shape : shapes)
        shape->rebuildLevels();
    return true;
}
