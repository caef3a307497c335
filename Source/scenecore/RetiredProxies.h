// The UV proxies the upkeep took out of the scene, and the image planes the
// views gave up, kept until no undo record can reach them any more.
#pragma once

#include "core/Array.h"

class Shape;

// A record built while a proxy was in the scene may still reach it (a point
// move in the UV view keeps its vertices, a selection step its elements), so
// a retired proxy goes back to its pool only once every record built before
// its retirement has left the histories. Whatever is still kept goes back
// when this dies, so it must outlive the histories.
class RetiredProxies {
public:
    RetiredProxies() = default;
    ~RetiredProxies();
    RetiredProxies(const RetiredProxies&) = delete;
    RetiredProxies& operator=(const RetiredProxies&) = delete;

    // Takes ownership of proxies already out of the scene; no record holds
    // them.
    void retire(const Array<Shape*>& proxies);
    // Recycles every proxy retired before the record of serial oldestHeld,
    // the oldest record any history still holds, was built.
    void release(int oldestHeld);
    int count() const { return retired.count; }

private:
    struct Retired {
        Shape* proxy = nullptr;
        int firstSafeSerial = 0; // records of this serial or later never saw the proxy
    };
    Array<Retired> retired;
};
