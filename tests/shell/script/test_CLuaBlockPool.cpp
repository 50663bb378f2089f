// The main Lua state's allocator: blocks of every size keep what they hold across
// resizes, a freed block is the next one of its size, chunks are reused, and a state
// lives and collects on it as on malloc.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include <lua.hpp>

#include "LuaEngineFixture.h"
#include "script/CLuaBlockPool.h"

#if defined(__SANITIZE_ADDRESS__)
// RZ_TEST_LUA_POOL_ASAN is set either by GCC's address-sanitizer macro or by Clang's __has_feature
// check, and it gates both the sanitizer header and the poisoning test below.
#define RZ_TEST_LUA_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RZ_TEST_LUA_POOL_ASAN 1
#endif
#endif
#ifdef RZ_TEST_LUA_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Calls the static allocator with the pool as its user data, in the (ptr, osize, nsize) shape a
// Lua state uses, so each test drives the same entry point a state does.
void* PoolAlloc(CLuaBlockPool& pool, void* ptr, size_t osize, size_t nsize) {
    return CLuaBlockPool::Allocate(&pool, ptr, osize, nsize);
}

// Writes a pattern that differs at each offset (seed, seed+1, … wrapping at 256), so a block whose
// bytes were copied shifted or partly lost fails PoolHolds.
void PoolFill(void* p, size_t n, unsigned char seed) {
    for (size_t i = 0; i < n; ++i) static_cast<unsigned char*>(p)[i] = static_cast<unsigned char>(seed + i);
}

// Checks the first n bytes against PoolFill's pattern for the same seed; n of 0 always passes.
bool PoolHolds(const void* p, size_t n, unsigned char seed) {
    for (size_t i = 0; i < n; ++i)
        if (static_cast<const unsigned char*>(p)[i] != static_cast<unsigned char>(seed + i)) return false;
    return true;
}

// The cases resize within one rounded class, across classes, across the kMaxSmall boundary both
// ways, from kMaxSmall down to one byte, and to the same size.
TEST(CLuaBlockPoolTest, ResizesKeepTheBytesBothSizesShare) {
    const size_t kSmall = CLuaBlockPool::kMaxSmall;
    struct Case {
        size_t from, to;
    } cases[] = {
        {1, 15},
        {16, 17},
        {17, 16},
        {40, 400},
        {400, 40},
        {kSmall, kSmall + 1},
        {kSmall + 1, kSmall},
        {8, 4000},
        {4000, 8},
        {4000, 9000},
        {9000, 4000},
        {kSmall, 1},
        {24, 24},
    };
    CLuaBlockPool pool;
    for (const Case& c : cases) {
        void* p = PoolAlloc(pool, nullptr, 0, c.from);
        ASSERT_NE(nullptr, p) << c.from;
        // Every returned address must be a multiple of kGranule, whatever size was asked for.
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(p) % CLuaBlockPool::kGranule) << c.from;
        PoolFill(p, c.from, static_cast<unsigned char>(c.from));
        void* q = PoolAlloc(pool, p, c.from, c.to);
        ASSERT_NE(nullptr, q) << c.from << " -> " << c.to;
        // Only the smaller of the two sizes must survive. For example, 4000 -> 8 keeps 8 bytes and
        // 8 -> 4000 also keeps 8 bytes.
        EXPECT_TRUE(PoolHolds(q, c.from < c.to ? c.from : c.to, static_cast<unsigned char>(c.from)))
            << c.from << " -> " << c.to;
        PoolFill(q, c.to, 7);  // the whole new size is the caller's
        // Freeing is a call with nsize 0, and it must return null.
        EXPECT_EQ(nullptr, PoolAlloc(pool, q, c.to, 0));
    }
    // A zero-size request with no old pointer must also return null, with nothing allocated.
    EXPECT_EQ(nullptr, PoolAlloc(pool, nullptr, 0, 0));
}

TEST(CLuaBlockPoolTest, AFreedBlockIsTheNextOfItsSize) {
    CLuaBlockPool pool;
    void* a = PoolAlloc(pool, nullptr, 0, 40);
    void* b = PoolAlloc(pool, nullptr, 0, 40);
    void* c = PoolAlloc(pool, nullptr, 0, 100);
    PoolAlloc(pool, a, 40, 0);
    PoolAlloc(pool, b, 40, 0);
    // Another size in the same rounded class takes the block freed last.
    EXPECT_EQ(b, PoolAlloc(pool, nullptr, 0, 33));
    EXPECT_EQ(a, PoolAlloc(pool, nullptr, 0, 48));
    // Another class does not.
    PoolAlloc(pool, c, 100, 0);
    // c's block is free, but a 40-byte request must not take it. A 112-byte request, which shares
    // c's class with 100, does.
    void* d = PoolAlloc(pool, nullptr, 0, 40);
    EXPECT_NE(c, d);
    EXPECT_EQ(c, PoolAlloc(pool, nullptr, 0, 112));
}

TEST(CLuaBlockPoolTest, BlocksAcrossChunksAreDistinctAndChunksAreReused) {
    // Enough blocks of each of a few sizes to fill several chunks, every block holding
    // its own bytes while the others are written.
    const size_t sizes[] = {16, 48, 200, CLuaBlockPool::kMaxSmall};
    CLuaBlockPool pool;
    std::vector<std::pair<void*, size_t>> blocks;
    // The second round runs after every block of the first has been freed, so it allocates from
    // chunks the pool already holds.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3000; ++i) {
            // Over 3000 allocations the four sizes cycle, 750 blocks of each.
            const size_t n = sizes[i % 4];
            void* p = PoolAlloc(pool, nullptr, 0, n);
            ASSERT_NE(nullptr, p);
            PoolFill(p, n, static_cast<unsigned char>(i));
            blocks.emplace_back(p, n);
        }
        std::set<void*> seen;
        for (size_t i = 0; i < blocks.size(); ++i) {
            // A live address handed out twice fails the insert into the set.
            EXPECT_TRUE(seen.insert(blocks[i].first).second);
            // Blocks are cleared each round, so index i matches the seed i the block was filled
            // with.
            EXPECT_TRUE(PoolHolds(blocks[i].first, blocks[i].second, static_cast<unsigned char>(i))) << i;
        }
        const size_t nChunkBytes = pool.GetChunkBytes();
        // More than two chunks' worth of bytes shows that the load really spans several chunks.
        EXPECT_GT(nChunkBytes, 2 * CLuaBlockPool::kChunkSize);
        for (const auto& block : blocks) PoolAlloc(pool, block.first, block.second, 0);
        blocks.clear();
        if (round == 1) {
            // In the second round, freeing every block must leave the chunk byte count where that
            // round's allocations left it.
            EXPECT_EQ(nChunkBytes, pool.GetChunkBytes());
        }
    }
}

TEST(CLuaBlockPoolTest, AStateRunsAndCollectsOnThePool) {
    CLuaBlockPool pool;
    // Every allocation and free of this state goes through the pool, so lua_close has to run
    // before the pool is destroyed.
    lua_State* L = lua_newstate(CLuaBlockPool::Allocate, &pool);
    ASSERT_NE(nullptr, L);
    luaL_openlibs(L);
    // The script makes 20000 tables with closures and keeps every hundredth one, which is 200
    // tables. It then checks that a full collection lowers the count, and builds a 5001-byte
    // string.
    const char kScript[] = R"(
      local kept = {}
      for i = 1, 20000 do
        local t = { i, tostring(i), name = 'n' .. i, f = function() return i end }
        if i % 100 == 0 then kept[#kept + 1] = t end
      end
      local before = collectgarbage('count')
      collectgarbage()
      local after = collectgarbage('count')
      local sum = 0
      for _, t in ipairs(kept) do sum = sum + t.f() + tonumber(t[2]) end
      return sum, after < before, #table.concat({string.rep('x', 5000), 'y'})
    )";
    ASSERT_EQ(0, luaL_dostring(L, kScript)) << lua_tostring(L, -1);
    // The kept tables are i = 100, 200, …, 20000, and each adds f() = i plus tonumber(t[2]) = i.
    // That gives 2 × 100 × (1 + … + 200) = 4,020,000.
    EXPECT_EQ(2 * 100 * (200 * 201 / 2), lua_tointeger(L, -3));
    EXPECT_TRUE(lua_toboolean(L, -2));
    EXPECT_EQ(5001, lua_tointeger(L, -1));
    lua_close(L);
}

#ifdef RZ_TEST_LUA_POOL_ASAN
TEST(CLuaBlockPoolTest, OnlyTheBytesLuaHoldsAreAddressable) {
    CLuaBlockPool pool;
    char* p = static_cast<char*>(PoolAlloc(pool, nullptr, 0, 40));
    char* q = static_cast<char*>(PoolAlloc(pool, nullptr, 0, 40));
    EXPECT_FALSE(__asan_region_is_poisoned(p, 40));
    // The byte just past the 40 requested is already poisoned, even though the block's class is
    // larger.
    EXPECT_TRUE(__asan_address_is_poisoned(p + 40));
    // A write running past the block meets poison before the next block.
    EXPECT_TRUE(q < p || q >= p + 48) << "blocks of 40 bytes sit at least 48 apart";
    // The whole gap from p's end up to q is expected to be poisoned; when q lies below p, only 8
    // bytes past p's end are checked.
    EXPECT_TRUE(__asan_region_is_poisoned(p + 40, static_cast<size_t>(q > p ? q - p - 40 : 8)) != nullptr);
    // A resize within the class moves the end; a freed block is not addressable.
    EXPECT_EQ(p, PoolAlloc(pool, p, 40, 44));
    EXPECT_FALSE(__asan_region_is_poisoned(p, 44));
    EXPECT_TRUE(__asan_address_is_poisoned(p + 44));
    PoolAlloc(pool, p, 44, 0);
    EXPECT_TRUE(__asan_address_is_poisoned(p));
    EXPECT_TRUE(__asan_address_is_poisoned(p + 20));
    PoolAlloc(pool, q, 40, 0);
}
#endif

class CLuaBlockPoolStackTest : public rztest::LuaEngineFixture {};

TEST_F(CLuaBlockPoolStackTest, TheMainStateAllocatesThroughThePool) {
    void* ud = nullptr;
    // lua_getallocf returns the allocator and writes its user data, which must be a pool instance
    // rather than null.
    EXPECT_EQ(&CLuaBlockPool::Allocate, lua_getallocf(L, &ud));
    EXPECT_NE(nullptr, ud);
}

}  // namespace
