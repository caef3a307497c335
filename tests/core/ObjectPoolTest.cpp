/*
 * Checks how pooled objects are handed out and taken back. Each type has its own free list, which
 * create() draws from and recycle() refills, so the object recycled last is the next one out. The
 * counts are compared with a value read beforehand where other tests may have used the same pool.
 */
#include "core/Edge.h"
#include "core/ObjectPool.h"
#include "core/Vertex.h"

#include <gtest/gtest.h>

namespace {

// A class of its own so that the pool starts empty in this test.
class PoolProbe : public Geometry {
public:
    void recycle() override { ObjectPool<PoolProbe>::release(this); }
    double payload = 0;
};

} // namespace

TEST(ObjectPool, FirstBlockHandsOutHighestAddressFirstAndReusesRecycled)
{
    ASSERT_EQ(ObjectPool<PoolProbe>::freeCount(), 0);
    PoolProbe* first = ObjectPool<PoolProbe>::create();
    EXPECT_TRUE(first->hasFlag(kPooled));
    // The first create() adds a whole block and takes one object from it.
    EXPECT_EQ(ObjectPool<PoolProbe>::freeCount(), ObjectPool<PoolProbe>::kBlockObjects - 1);

    PoolProbe* second = ObjectPool<PoolProbe>::create();
    EXPECT_EQ(reinterpret_cast<char*>(first) - reinterpret_cast<char*>(second), static_cast<long>(sizeof(PoolProbe)))
        << "objects come out from the highest address down";

    second->recycle();
    EXPECT_FALSE(second->hasFlag(kPooled));
    EXPECT_EQ(ObjectPool<PoolProbe>::create(), second) << "a recycled object comes back next";

    // The rest of the block needs no new block.
    for (int i = 0; i < ObjectPool<PoolProbe>::kBlockObjects - 2; ++i)
        ObjectPool<PoolProbe>::create();
    // first and second are still out, so kBlockObjects - 2 further calls use up the block.
    EXPECT_EQ(ObjectPool<PoolProbe>::freeCount(), 0);
}

TEST(ObjectPool, RecyclingTwiceAddsToTheFreeListOnce)
{
    Vertex* vertex = ObjectPool<Vertex>::create(1.0f, 2.0f, 3.0f);
    const int before = ObjectPool<Vertex>::freeCount();
    vertex->recycle();
    vertex->recycle();
    EXPECT_EQ(ObjectPool<Vertex>::freeCount(), before + 1);
    // Taking the vertex out again shows that the second recycle() left the list usable.
    EXPECT_EQ(ObjectPool<Vertex>::create(), vertex);
    vertex->recycle();
}

TEST(ObjectPool, ObjectOutsideAnyPoolIsReleasedButNotListed)
{
    Vertex vertex(0, 0, 0);
    // A non-null partner gives recycle() something to clear, which shows that the release ran
    // although the free count stays the same.
    vertex.mirrorPartner = &vertex;
    const int before = ObjectPool<Vertex>::freeCount();
    vertex.recycle();
    EXPECT_EQ(ObjectPool<Vertex>::freeCount(), before);
    EXPECT_EQ(vertex.mirrorPartner, nullptr);
}

TEST(ObjectPool, RecycledStorageComesBackAsAFreshElement)
{
    Vertex* a = ObjectPool<Vertex>::create(1.0f, 1.0f, 1.0f);
    Vertex* b = ObjectPool<Vertex>::create(2.0f, 2.0f, 2.0f);
    // Every field checked below gets a non-default value first, so leftovers from the old element
    // would show.
    a->setFlag(kSelected | kHidden | kCrease | kDiagonal);
    a->weight = 0.25f;
    a->mirrorPartner = b;
    a->recycle();
    Vertex* fresh = ObjectPool<Vertex>::create();
    ASSERT_EQ(fresh, a);
    EXPECT_EQ(fresh->flags, kPooled);
    EXPECT_EQ(fresh->weight, 1.0f);
    EXPECT_EQ(fresh->mirrorPartner, nullptr);
    EXPECT_EQ(fresh->normal[0], 0.0f);

    // a is usable again only because fresh occupies the same storage.
    Edge* edge = ObjectPool<Edge>::create(a, b);
    edge->setFlag(kDiagonal | kSelected);
    edge->recycle();
    Edge* again = ObjectPool<Edge>::create(b, a);
    EXPECT_FALSE(again->hasFlag(kDiagonal));
    EXPECT_FALSE(again->hasFlag(kSelected));
    again->recycle();
    fresh->recycle();
    b->recycle();
}
