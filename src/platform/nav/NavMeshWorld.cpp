/*
 * Builds one navigation mesh from the enabled surfaces with Recast and moves the agents over it
 * with Detour's crowd. Surface changes only set dirty_; EnsureBuilt builds when a query, an agent
 * or a step next needs the mesh. A build gathers triangles, looks for finished data in memory and
 * then on disk, and runs Recast when both miss; UseData then makes the mesh, query and crowd and
 * puts the agents back. Animate lines the crowd up with the transforms, steps it and writes the
 * results back. An agent's crowdIndex_ is its slot in the current crowd, -1 without one, and must
 * not outlive that crowd.
 */
#include "platform/nav/NavMeshWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"

namespace cs {

namespace {

// The crowd's fixed capacity; an agent beyond it stays registered but gets no slot.
constexpr int kMaxAgents = 64;
// Detour's default query filter passes over polygons without any flag, so walkable ones need at
// least this bit.
constexpr unsigned short kWalkableFlag = 1;
// Half sizes of the box searched around a target: 2 to each side and 4 up and down, so a point 3
// above a level floor still finds it.
const float kSearchExtents[3] = {2.0f, 4.0f, 2.0f};

/// Triangle soup handed to Recast, every normal facing out of its solid (floor normals up).
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;

    // Returns the new vertex's index, counted in vertices: the first call leaves 3 floats and
    // gives 3 / 3 - 1 = 0. Equal points are not merged.
    int Add(const Vector3& v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        return static_cast<int>(verts.size() / 3) - 1;
    }
    /// Adds the triangle wound so that Recast's normal points along outward.
    void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward) {
        const Vector3 n = Vector3::Cross(b - a, c - a);
        // Swapping two corners turns the normal round. For a default floor of 100 by 50, b - a is
        // (100, 0, 0) and c - a is (100, 0, 50), so the cross product's y is -5000; against an
        // upward outward it is negative, and b and c change places.
        const bool flip = Vector3::Dot(n, outward) < 0.0f;
        const int ia = Add(a), ib = Add(b), ic = Add(c);
        tris.insert(tris.end(), {ia, flip ? ic : ib, flip ? ib : ic});
    }
    // The corners must follow the rim, in either direction, because the split runs along the
    // diagonal from a to c.
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& outward) {
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }
};

void AddFloor(const NavMeshSurface& s, Geometry& g) {
    // A surface without a rectangle can still give floor through its colliders.
    if (s.size.x <= 0.0f || s.size.z <= 0.0f) return;
    Transform* t = s.transform();
    const float hx = s.size.x * 0.5f, hz = s.size.z * 0.5f;
    const Vector3 a = t->TransformPoint(s.center + Vector3(-hx, 0, -hz));
    const Vector3 b = t->TransformPoint(s.center + Vector3(hx, 0, -hz));
    const Vector3 c = t->TransformPoint(s.center + Vector3(hx, 0, hz));
    const Vector3 d = t->TransformPoint(s.center + Vector3(-hx, 0, hz));
    g.Quad(a, b, c, d, Vector3::up());
}

void AddBox(const BoxCollider& box, Geometry& g) {
    Transform* t = box.transform();
    const Vector3 h = box.size() * 0.5f;
    const Vector3 c = box.center();
    // The bits of a corner's index choose its side: bit 0 for x, bit 1 for y, bit 2 for z. Corner
    // 5 is thus +x, -y, +z.
    Vector3 p[8];
    for (int i = 0; i < 8; ++i)
        p[i] = t->TransformPoint(c + Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
    const Vector3 centre = t->TransformPoint(c);
    // Each face lists its corners round the rim as Quad needs; 0, 1, 3, 2 are those with bit 2
    // clear, the -z side.
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        // The way from the box's centre to the face's middle points outward even when the
        // transform mirrors the box, so the table's winding does not matter.
        const Vector3 mid = (p[f[0]] + p[f[1]] + p[f[2]] + p[f[3]]) * 0.25f;
        g.Quad(p[f[0]], p[f[1]], p[f[2]], p[f[3]], mid - centre);
    }
}

void AddMesh(const MeshCollider& mesh, Geometry& g) {
    Transform* t = mesh.transform();
    const auto& v = mesh.vertices();
    const auto& idx = mesh.triangles();
    const int n = static_cast<int>(v.size());
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        // A triangle with an index outside the vertex list is left out, and the loop's bound drops
        // an incomplete last one.
        if (idx[i] < 0 || idx[i + 1] < 0 || idx[i + 2] < 0 || idx[i] >= n || idx[i + 1] >= n || idx[i + 2] >= n) continue;
        const Vector3 a = t->TransformPoint(v[idx[i]]), b = t->TransformPoint(v[idx[i + 1]]), c = t->TransformPoint(v[idx[i + 2]]);
        // No outward direction is known for a mesh, so its winding decides: a face whose normal
        // points down is not floor but still blocks.
        const int ia = g.Add(a), ib = g.Add(b), ic = g.Add(c);  // the mesh's own winding
        g.tris.insert(g.tris.end(), {ia, ib, ic});
    }
}

/// Owns Recast's intermediate results for one build.
struct RecastBuild {
    // False turns off Recast's logging and timers.
    rcContext ctx{false};
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // The free functions accept null, so a build that stopped halfway is released in the same way
    // as a full one.
    ~RecastBuild() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(contours);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Cells along each side of the build grid at most (the court needs a few hundred).
constexpr float kMaxGridCells = 4096.0f;

/// Nav mesh data already built, by everything the build reads: worlds that load the same court again
/// (a new game, a second world) take a copy instead of running Recast once more.
class BuiltMeshes {
public:
    // Lookups compare the whole input, not a hash, so two different courts cannot be taken for
    // each other.
    struct Input {
        std::vector<float> verts;
        std::vector<int> tris;
        std::vector<unsigned char> config;  ///< the rcConfig and the agent's size, byte for byte
        bool operator==(const Input&) const = default;
    };
    static Input Key(const Geometry& g, const rcConfig& cfg, const NavMeshSurface& first) {
        Input in{g.verts, g.tris, {}};
        // The config holds the radius and climb only as whole cells, while the finished data also
        // stores them unrounded. With cells of 0.25, radii of 1.2 and 1.25 both become 5 cells,
        // yet they need separate entries.
        const float agent[] = {first.agentHeight, first.agentRadius, first.maxClimb};
        const auto* c = reinterpret_cast<const unsigned char*>(&cfg);
        const auto* a = reinterpret_cast<const unsigned char*>(agent);
        in.config.assign(c, c + sizeof cfg);
        in.config.insert(in.config.end(), a, a + sizeof agent);
        return in;
    }
    /// A copy of the data built for in, allocated as Detour frees it; null when none is kept.
    static unsigned char* Find(const Input& in, int& size) {
        std::lock_guard<std::mutex> hold(lock());
        for (const Entry& e : entries())
            if (e.input == in) {
                size = static_cast<int>(e.data.size());
                // Every caller gets its own buffer, because the mesh made from it takes it over
                // and frees it. A failed allocation returns null, which Build treats as a miss.
                auto* copy = static_cast<unsigned char*>(dtAlloc(e.data.size(), DT_ALLOC_PERM));
                if (copy) std::memcpy(copy, e.data.data(), e.data.size());
                return copy;
            }
        return nullptr;
    }
    static void Keep(Input in, const unsigned char* data, int size) {
        std::lock_guard<std::mutex> hold(lock());
        auto& all = entries();
        // The entry added first goes when the list is full; a hit does not renew an entry's place.
        if (all.size() >= kKept) all.erase(all.begin());
        all.push_back({std::move(in), std::vector<unsigned char>(data, data + size)});
    }

private:
    static constexpr size_t kKept = 4;
    struct Entry {
        Input input;
        std::vector<unsigned char> data;
    };
    // Shared by all worlds in the process, so it is touched only while lock() is held.
    static std::vector<Entry>& entries() {
        static std::vector<Entry> e;
        return e;
    }
    static std::mutex& lock() {
        static std::mutex m;
        return m;
    }
};

/// Nav mesh data kept on disk between runs, in files named by a hash of everything the build reads.
/// A file holds its whole input beside the data and a checksum of both: a file of another input (a
/// changed court, a hash collision), a truncated or damaged one is ignored and written again.
class DiskMeshes {
public:
    static void SetFolder(std::string folder) {
        std::lock_guard<std::mutex> hold(lock());
        // PathFor simply appends the file name, so the folder must end in a slash. An empty folder
        // stays empty, which turns the disk cache off.
        if (!folder.empty() && folder.back() != '/') folder += '/';
        Folder() = std::move(folder);
    }
    static std::string GetFolder() {
        std::lock_guard<std::mutex> hold(lock());
        return Folder();
    }
    /// The data kept for in (allocated as Detour frees it), or null.
    static unsigned char* Find(const BuiltMeshes::Input& in, int& size) {
        const std::string path = PathFor(in);
        if (path.empty()) return nullptr;
        std::ifstream file(path, std::ios::binary);
        if (!file) return nullptr;
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The header is made again from the wanted input and compared byte by byte, so a matching
        // file name alone is not enough.
        const std::vector<unsigned char> head = Header(in);
        constexpr size_t kTail = sizeof(uint64_t);
        // Demands at least one byte of data between the header and the 8-byte checksum, which also
        // keeps the length computed below from wrapping round.
        if (bytes.size() <= head.size() + kTail || !std::equal(head.begin(), head.end(), bytes.begin())) return nullptr;
        uint64_t sum = 0;
        std::memcpy(&sum, bytes.data() + bytes.size() - kTail, kTail);
        // The checksum covers the header and the data, everything before itself.
        if (sum != Hash(bytes.data(), bytes.size() - kTail, kSeed)) return nullptr;
        const size_t length = bytes.size() - head.size() - kTail;
        auto* data = static_cast<unsigned char*>(dtAlloc(length, DT_ALLOC_PERM));
        if (!data) return nullptr;
        std::memcpy(data, bytes.data() + head.size(), length);
        size = static_cast<int>(length);
        return data;
    }
    /// Writes the file beside a temporary name and renames it, so a reader never sees half of it.
    static void Keep(const BuiltMeshes::Input& in, const unsigned char* data, int size) {
        const std::string path = PathFor(in);
        if (path.empty()) return;
        // The error-code overloads do not throw on a file system error; if the folder cannot be
        // made, opening the file fails and the mesh is just not kept.
        std::error_code ec;
        // Only inside a data folder that still exists: the cache folder is made, never its parents.
        std::filesystem::create_directory(std::filesystem::path(path).parent_path(), ec);
        std::vector<unsigned char> bytes = Header(in);
        bytes.insert(bytes.end(), data, data + size);
        // Taken before the sum itself is appended, over the same range that Find checks.
        const uint64_t sum = Hash(bytes.data(), bytes.size(), kSeed);
        const auto* s = reinterpret_cast<const unsigned char*>(&sum);
        bytes.insert(bytes.end(), s, s + sizeof sum);
        const std::string temporary = path + ".part";
        {
            // The inner block closes the file, and so flushes it, before the rename.
            std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
            if (!file) return;
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!file) {
                // Closed first, since some platforms refuse to remove an open file.
                file.close();
                std::filesystem::remove(temporary, ec);
                return;
            }
        }
        std::filesystem::rename(temporary, path, ec);
        // A failed rename leaves no temporary file behind where it can be removed; the caller is
        // not told, as the cache is only a saving of time.
        if (ec) std::filesystem::remove(temporary, ec);
    }

private:
    static constexpr uint64_t kSeed = 1469598103934665603ull;  // FNV-1a's offset basis
    // Part of the header, so a raised number makes files of the older layout miss.
    static constexpr uint32_t kFormat = 1;

    // Mixes in one byte at a time, so the order of bytes counts; the unsigned product wraps round
    // at 64 bits.
    static uint64_t Hash(const void* bytes, size_t n, uint64_t h) {
        const auto* b = static_cast<const unsigned char*>(bytes);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
        return h;
    }
    template <class T>
    static void Append(std::vector<unsigned char>& out, const std::vector<T>& v) {
        // The count goes before the elements, so that a value moving from the end of one list to
        // the start of the next changes the header.
        const uint64_t n = v.size();
        const auto* c = reinterpret_cast<const unsigned char*>(&n);
        out.insert(out.end(), c, c + sizeof n);
        const auto* b = reinterpret_cast<const unsigned char*>(v.data());
        out.insert(out.end(), b, b + v.size() * sizeof(T));
    }
    /// The file's start: its format, Detour's data version and the whole input.
    static std::vector<unsigned char> Header(const BuiltMeshes::Input& in) {
        std::vector<unsigned char> out = {'C', 'S', 'N', 'A', 'V'};
        // A new Detour data version or a changed rcConfig size makes old files miss. Numbers are
        // written as they lie in memory, so files from a machine with another byte order miss too.
        const uint32_t versions[] = {kFormat, static_cast<uint32_t>(DT_NAVMESH_VERSION), static_cast<uint32_t>(sizeof(rcConfig))};
        const auto* v = reinterpret_cast<const unsigned char*>(versions);
        out.insert(out.end(), v, v + sizeof versions);
        Append(out, in.verts);
        Append(out, in.tris);
        Append(out, in.config);
        return out;
    }
    static std::string PathFor(const BuiltMeshes::Input& in) {
        const std::string folder = GetFolder();
        if (folder.empty()) return {};
        const std::vector<unsigned char> head = Header(in);
        // The name takes 8 + 16 + 4 characters and the closing zero, 29 in all.
        char name[40];
        std::snprintf(name, sizeof name, "navmesh-%016llx.bin",
                      static_cast<unsigned long long>(Hash(head.data(), head.size(), kSeed)));
        return folder + name;
    }
    // Callers hold lock() while they use this reference; PathFor therefore takes a copy through
    // GetFolder.
    static std::string& Folder() {
        static std::string f;
        return f;
    }
    static std::mutex& lock() {
        static std::mutex m;
        return m;
    }
};

/// Recast's settings for the geometry; false when its grid would be too large (or not finite).
bool MakeConfig(const NavMeshSurface& s, const Geometry& g, rcConfig& cfg) {
    // Zeroed because the caches compare the config's bytes, including fields that are not set
    // here.
    cfg = rcConfig{};
    // The lower limit also keeps the divisions below from dividing by zero when content gives 0.
    cfg.cs = std::max(s.cellSize, 0.05f);
    cfg.ch = std::max(s.cellHeight, 0.05f);
    cfg.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up and climb rounds down, so rounding never lets an agent through or
    // over more than it can manage. The defaults give 7 / 0.2 = 35, 0.4 / 0.2 = 2 and 1.25 / 0.25
    // = 5 cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Both areas are counted in cells: at a cell size of 0.25, 64 cells are 4 square units and 400
    // are 25.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(g.verts.data(), static_cast<int>(g.verts.size() / 3), cfg.bmin, cfg.bmax);
    // A level floor alone has bounds of no height, so room for an agent standing on the highest
    // point is added.
    cfg.bmax[1] += s.agentHeight;
    for (int axis : {0, 2}) {
        // A default floor of 100 by 50 takes 400 by 200 cells; at 0.25 a cell, the limit is 1024
        // units a side. The test comes before rcCalcGridSize, which turns the sizes into whole
        // numbers.
        const float cells = (cfg.bmax[axis] - cfg.bmin[axis]) / cfg.cs;
        if (!(cells <= kMaxGridCells)) return false;  // also false for NaN
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return true;
}

// Each stage works on the result of the one before, so their order is fixed. The first failure
// returns at once and leaves the partial results to RecastBuild's destructor.
bool RunRecast(RecastBuild& r, rcConfig& cfg, const Geometry& g) {
    const int nv = static_cast<int>(g.verts.size() / 3), nt = static_cast<int>(g.tris.size() / 3);
    // Zero means not walkable. Marking sets only triangles within the slope limit; the steeper
    // ones are still rasterized and act as obstacles.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    r.solid = rcAllocHeightfield();
    if (!r.solid || !rcCreateHeightfield(&r.ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    rcMarkWalkableTriangles(&r.ctx, cfg.walkableSlopeAngle, g.verts.data(), nv, g.tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&r.ctx, g.verts.data(), nv, g.tris.data(), areas.data(), nt, *r.solid, cfg.walkableClimb))
        return false;
    // The filters refine the walkable spans in turn: low steps within the climb become walkable,
    // then ledges with too great a drop and places with too little headroom are taken out.
    rcFilterLowHangingWalkableObstacles(&r.ctx, cfg.walkableClimb, *r.solid);
    rcFilterLedgeSpans(&r.ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
    rcFilterWalkableLowHeightSpans(&r.ctx, cfg.walkableHeight, *r.solid);
    r.chf = rcAllocCompactHeightfield();
    if (!r.chf || !rcBuildCompactHeightfield(&r.ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.chf)) return false;
    // Shrinks the floor by the agent's radius, so a path for the agent's centre keeps its body
    // clear of walls and edges. It must happen before the regions are formed.
    if (!rcErodeWalkableArea(&r.ctx, cfg.walkableRadius, *r.chf)) return false;
    // rcBuildRegions grows its regions from this distance field.
    if (!rcBuildDistanceField(&r.ctx, *r.chf)) return false;
    if (!rcBuildRegions(&r.ctx, *r.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
    r.contours = rcAllocContourSet();
    if (!r.contours || !rcBuildContours(&r.ctx, *r.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.contours)) return false;
    r.pmesh = rcAllocPolyMesh();
    if (!r.pmesh || !rcBuildPolyMesh(&r.ctx, *r.contours, cfg.maxVertsPerPoly, *r.pmesh)) return false;
    r.dmesh = rcAllocPolyMeshDetail();
    if (!r.dmesh || !rcBuildPolyMeshDetail(&r.ctx, *r.pmesh, *r.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *r.dmesh))
        return false;
    // Recast leaves the flags to the caller; without them the default filter would find no polygon
    // at all.
    for (int i = 0; i < r.pmesh->npolys; ++i)
        r.pmesh->flags[i] = r.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    // A run that succeeds but leaves no polygon counts as a failure.
    return r.pmesh->npolys > 0;
}

// Fills the crowd's avoidance slots 0 to 3 with rising sampling effort. PushParameters picks a
// slot by the agent's quality less one, so the order here must follow the enum.
void SetAvoidanceLevels(dtCrowd* crowd) {
    struct Level {
        unsigned char divs, rings, depth;
    };
    const Level levels[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    dtObstacleAvoidanceParams p;
    // Starts from the crowd's own defaults, so the fields not set below keep their values.
    std::memcpy(&p, crowd->getObstacleAvoidanceParams(0), sizeof(p));
    for (int i = 0; i < 4; ++i) {
        p.velBias = 0.5f;
        p.adaptiveDivs = levels[i].divs;
        p.adaptiveRings = levels[i].rings;
        p.adaptiveDepth = levels[i].depth;
        crowd->setObstacleAvoidanceParams(i, &p);
    }
}

Vector3 V(const float* f) { return {f[0], f[1], f[2]}; }

}  // namespace

NavMeshWorld::NavMeshWorld() {
    surfaces_.reserve(8);
    agents_.reserve(kMaxAgents);
}

NavMeshWorld::~NavMeshWorld() { Clear(); }

void NavMeshWorld::Clear() {
    // The crowd and the query point into the mesh, so they go first. All three calls accept null,
    // which lets this run after a half-finished setup.
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(navMesh_);
    crowd_ = nullptr;
    query_ = nullptr;
    navMesh_ = nullptr;
    // The agents stay registered, but their slots belonged to the crowd just freed; UseData hands
    // out new ones.
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
}

void NavMeshWorld::SurfaceEnabled(NavMeshSurface* s) {
    if (std::find(surfaces_.begin(), surfaces_.end(), s) == surfaces_.end()) surfaces_.push_back(s);
    // The old mesh stays in use until EnsureBuilt next runs, so several surfaces enabled together
    // cost one build.
    dirty_ = true;
}

void NavMeshWorld::SurfaceDisabled(NavMeshSurface* s) {
    std::erase(surfaces_, s);
    dirty_ = true;
}

bool NavMeshWorld::EnsureBuilt() {
    if (dirty_) {
        // Cleared before the build, so a failed one is not tried again every frame but only after
        // a surface changes.
        dirty_ = false;
        Build();
    }
    return navMesh_ != nullptr;
}

namespace {
/// Runs Recast over the geometry and makes Detour's data for it; false (with the log's line) when
/// the floor gives none.
bool BuildData(const Geometry& g, rcConfig& cfg, const NavMeshSurface& first, unsigned char*& data, int& size);
}  // namespace

void NavMeshWorld::SetDiskCacheFolder(std::string folder) { DiskMeshes::SetFolder(std::move(folder)); }
std::string NavMeshWorld::DiskCacheFolder() { return DiskMeshes::GetFolder(); }

bool NavMeshWorld::Build() {
    // The old mesh goes first, so with no surface or after a failure there is none, and agents
    // hold no slot.
    Clear();
    if (surfaces_.empty()) return false;
    Geometry g;
    std::vector<BoxCollider*> boxes;
    std::vector<MeshCollider*> meshes;
    float maxRadius = 0.0f;
    for (NavMeshSurface* s : surfaces_) {
        AddFloor(*s, g);
        // The largest radius among all surfaces sizes the crowd, while the mesh itself uses the
        // first surface's agent.
        maxRadius = std::max(maxRadius, s->agentRadius);
        if (!s->useColliders) continue;
        boxes.clear();
        meshes.clear();
        s->gameObject()->GetComponentsInChildren(boxes);
        s->gameObject()->GetComponentsInChildren(meshes);
        // Triggers and inactive colliders neither carry nor block an agent, so they stay out of
        // the mesh.
        for (BoxCollider* b : boxes)
            if (b->isActiveAndEnabled() && !b->isTrigger()) AddBox(*b, g);
        for (MeshCollider* m : meshes)
            if (m->isActiveAndEnabled() && !m->isTrigger()) AddMesh(*m, g);
    }
    if (g.tris.empty()) return false;
    // The surface enabled longest sets the agent size, slope and cell sizes for the whole mesh;
    // the others add only geometry.
    const NavMeshSurface& first = *surfaces_.front();
    rcConfig cfg;
    if (!MakeConfig(first, g, cfg)) {
        Log::Error("NavMesh: the walkable area is too large for a nav mesh (at most 4096 cells a side)");
        return false;
    }
    BuiltMeshes::Input key = BuiltMeshes::Key(g, cfg, first);
    int size = 0;
    unsigned char* data = BuiltMeshes::Find(key, size);
    if (!data) {
        data = DiskMeshes::Find(key, size);
        if (!data) {
            if (!BuildData(g, cfg, first, data, size)) return false;
            // Data found on disk skips this but is still kept in memory below, so the next build
            // with the same input needs no file.
            DiskMeshes::Keep(key, data, size);
        }
        // Has to copy the data before UseData, which takes the buffer over and may free it.
        BuiltMeshes::Keep(std::move(key), data, size);
    }
    return UseData(data, size, maxRadius);
}

namespace {
bool BuildData(const Geometry& g, rcConfig& cfg, const NavMeshSurface& first, unsigned char*& data, int& size) {
    RecastBuild r;
    if (!RunRecast(r, cfg, g)) {
        Log::Error("NavMesh: the walkable floor gave no nav mesh");
        return false;
    }
    dtNavMeshCreateParams p{};
    // These arrays still belong to r. dtCreateNavMeshData copies them into one new buffer, so r
    // may free them on return.
    p.verts = r.pmesh->verts;
    p.vertCount = r.pmesh->nverts;
    p.polys = r.pmesh->polys;
    p.polyAreas = r.pmesh->areas;
    p.polyFlags = r.pmesh->flags;
    p.polyCount = r.pmesh->npolys;
    p.nvp = r.pmesh->nvp;
    p.detailMeshes = r.dmesh->meshes;
    p.detailVerts = r.dmesh->verts;
    p.detailVertsCount = r.dmesh->nverts;
    p.detailTris = r.dmesh->tris;
    p.detailTriCount = r.dmesh->ntris;
    // World units here, unlike the cell counts in cfg.
    p.walkableHeight = first.agentHeight;
    p.walkableRadius = first.agentRadius;
    p.walkableClimb = first.maxClimb;
    rcVcopy(p.bmin, r.pmesh->bmin);
    rcVcopy(p.bmax, r.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        Log::Error("NavMesh: the nav mesh data could not be made");
        return false;
    }
    return true;
}
}  // namespace

bool NavMeshWorld::UseData(unsigned char* data, int size, float maxRadius) {
    navMesh_ = dtAllocNavMesh();
    if (!navMesh_ || dtStatusFailed(navMesh_->init(data, size, DT_TILE_FREE_DATA))) {
        // The mesh owns the buffer only once init has succeeded, so here it must still be freed by
        // hand.
        dtFree(data);
        Clear();
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    crowd_ = dtAllocCrowd();
    // The crowd's largest agent radius is twice the surfaces' largest, at least 4: a radius of
    // 1.25 gives 2.5 and so 4. After any failure everything is dropped, so a mesh is never left
    // without its query and crowd.
    if (!query_ || dtStatusFailed(query_->init(navMesh_, 2048)) || !crowd_ ||
        !crowd_->init(kMaxAgents, std::max(maxRadius * 2.0f, 4.0f), navMesh_)) {
        Clear();
        return false;
    }
    SetAvoidanceLevels(crowd_);
    // Every registered agent joins the new crowd, and those under way ask for their destination
    // again, so a rebuild does not end their walk.
    for (NavMeshAgent* a : agents_) {
        AddToCrowd(a);
        if (a->moving_) RequestMove(a, a->destination_);
    }
    return true;
}

bool NavMeshWorld::SamplePosition(const Vector3& position, Vector3& hit, float maxDistance) {
    if (!EnsureBuilt()) return false;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    const float pos[3] = {position.x, position.y, position.z};
    // The search succeeds with a zero ref when the box holds no polygon, so both are tested.
    if (dtStatusFailed(query_->findNearestPoly(pos, ext, &filter, &ref, nearest)) || !ref) return false;
    hit = V(nearest);
    // The search box reaches further at its corners than maxDistance. With 2, a point off by 1.5
    // in both x and z lies in the box but 2.12 away, so it is refused; hit has been written even
    // then.
    return Vector3::Distance(hit, position) <= maxDistance;
}

// ---------------------------------------------------------------- agents

void NavMeshWorld::AgentEnabled(NavMeshAgent* a) {
    if (std::find(agents_.begin(), agents_.end(), a) == agents_.end()) agents_.push_back(a);
    // The agent is listed first, so a build started here may already have given it a slot; the
    // index test prevents a second one.
    if (EnsureBuilt() && a->crowdIndex_ < 0) AddToCrowd(a);
}

void NavMeshWorld::AgentDisabled(NavMeshAgent* a) {
    if (crowd_ && a->crowdIndex_ >= 0) crowd_->removeAgent(a->crowdIndex_);
    a->crowdIndex_ = -1;
    std::erase(agents_, a);
}

void NavMeshWorld::AddToCrowd(NavMeshAgent* a) {
    if (!crowd_) return;
    const Vector3 p = a->transform()->position();
    const float pos[3] = {p.x, p.y, p.z};
    dtCrowdAgentParams params{};
    params.radius = a->radius_;
    params.height = a->height_;
    // A radius and height are enough to claim a slot; PushParameters sends the full set straight
    // after.
    a->crowdIndex_ = crowd_->addAgent(pos, &params);
    if (a->crowdIndex_ < 0) {
        Log::Error("NavMeshAgent " + a->gameObject()->name() + ": too many agents");
        return;
    }
    PushParameters(a);
    // Makes the starting place count as written, so the first step sees no move by game code.
    a->lastWritten_ = p;
    a->asideThisStep_ = false;
}

void NavMeshWorld::PushParameters(NavMeshAgent* a) {
    if (!crowd_ || a->crowdIndex_ < 0) return;
    dtCrowdAgentParams p{};
    p.radius = a->radius_;
    p.height = a->height_;
    p.maxAcceleration = a->acceleration_;
    // A speed of 0 halts a stopped agent without dropping its target.
    p.maxSpeed = a->stopped_ ? 0.0f : a->speed_;
    // The ranges grow with the agent: a radius of 0.5 looks 6 units round for neighbours and 15
    // along its path for shortcuts.
    p.collisionQueryRange = a->radius_ * 12.0f;
    p.pathOptimizationRange = a->radius_ * 30.0f;
    const int quality = static_cast<int>(a->avoidance_);
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Without avoidance the agent is not kept apart by separation either.
    if (quality > 0) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // Quality 1 uses slot 0 and quality 4 slot 3. Quality 0 is clamped to slot 0, which goes
    // unused because its flag is not set.
    p.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(quality - 1, 0, 3));
    p.separationWeight = 2.0f;
    crowd_->updateAgentParameters(a->crowdIndex_, &p);
}

namespace {
/// The nav-mesh polygon nearest p and the point on it; false when none is within the search box.
bool NearestPoly(const dtNavMeshQuery& query, const Vector3& p, dtPolyRef& ref, float nearest[3]) {
    dtQueryFilter filter;
    ref = 0;
    const float pos[3] = {p.x, p.y, p.z};
    return !dtStatusFailed(query.findNearestPoly(pos, kSearchExtents, &filter, &ref, nearest)) && ref;
}
}  // namespace

bool NavMeshWorld::RequestMove(NavMeshAgent* a, const Vector3& target) {
    if (!crowd_ || a->crowdIndex_ < 0) return false;
    dtPolyRef ref;
    float nearest[3];
    if (!NearestPoly(*query_, target, ref, nearest)) return false;
    // Only files the request; the path is worked out during later crowd steps, which is why an
    // agent can be pending.
    return crowd_->requestMoveTarget(a->crowdIndex_, ref, nearest);
}

bool NavMeshWorld::Place(NavMeshAgent* a, const Vector3& position) {
    if (!crowd_ || a->crowdIndex_ < 0) return false;
    dtPolyRef ref;
    float nearest[3];
    if (!NearestPoly(*query_, position, ref, nearest)) return false;
    // What addAgent does for a new agent, in place: keeps the slot and its parameters.
    dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
    // The old path led from the old place, so the corridor starts again as the single polygon
    // under the agent.
    ag->corridor.reset(ref, nearest);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    ag->nneis = 0;
    // The agent starts from rest at its new place instead of carrying its old speed along.
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
    dtVcopy(ag->npos, nearest);
    ag->desiredSpeed = 0;
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    // The reset threw the path away, so an agent under way asks for a new one from here.
    if (a->moving_) RequestMove(a, a->destination_);
    return true;
}

void NavMeshWorld::Stop(NavMeshAgent* a) {
    if (!crowd_ || a->crowdIndex_ < 0) return;
    crowd_->resetMoveTarget(a->crowdIndex_);
    dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
    // Dropping the target alone would let the agent glide on while it slows down.
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
}

Vector3 NavMeshWorld::AgentPosition(const NavMeshAgent* a) const {
    return crowd_ && a->crowdIndex_ >= 0 ? V(crowd_->getAgent(a->crowdIndex_)->npos) : a->transform()->position();
}

Vector3 NavMeshWorld::AgentVelocity(const NavMeshAgent* a) const {
    return crowd_ && a->crowdIndex_ >= 0 ? V(crowd_->getAgent(a->crowdIndex_)->vel) : Vector3::zero();
}

int NavMeshWorld::AgentTargetState(const NavMeshAgent* a) const {
    return crowd_ && a->crowdIndex_ >= 0 ? static_cast<int>(crowd_->getAgent(a->crowdIndex_)->targetState)
                                            : static_cast<int>(DT_CROWDAGENT_TARGET_NONE);
}

bool NavMeshWorld::AgentPartial(const NavMeshAgent* a) const {
    return crowd_ && a->crowdIndex_ >= 0 && crowd_->getAgent(a->crowdIndex_)->partial;
}

// Adds up the way through the next corners the crowd keeps, which may not reach the path's end.
// From (0, 0, 0) by (3, 0, 0) to (3, 0, 4) gives 3 + 4 = 7. If the last corner is not the end and
// the target is (3, 0, 10), a straight 6 is added for 13, an estimate that ignores later bends.
float NavMeshWorld::AgentRemaining(const NavMeshAgent* a) const {
    if (!crowd_ || a->crowdIndex_ < 0) return 0.0f;
    const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
    Vector3 from = V(ag->npos);
    float sum = 0.0f;
    bool reachedEnd = false;
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vector3 c = V(&ag->cornerVerts[i * 3]);
        sum += Vector3::Distance(from, c);
        from = c;
        if (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) reachedEnd = true;
    }
    if (!reachedEnd) sum += Vector3::Distance(from, V(ag->targetPos));
    return sum;
}

namespace {
/// Stopped, and its object moved by the game alone: the crowd would steer it nowhere, and what the
/// crowd's step did to it (a push out of another agent, a slowing velocity) the game's next move took
/// back. Such an agent stands out of the crowd's step, still met and avoided by the others where it
/// stands.
bool StandsForTheGame(const NavMeshAgent& a) { return !a.updatePosition && a.isStopped(); }
}  // namespace

void NavMeshWorld::Animate(float dt) {
    // A mesh exists only together with its crowd, so crowd_ needs no test after EnsureBuilt.
    if (agents_.empty() || !EnsureBuilt() || dt <= 0.0f) return;
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        // Game code moved the object (or the agent does not drive it): continue from there.
        const Vector3 p = a->transform()->position();
        // An agent that drives its object is compared with what it last wrote, any other with its
        // place in the crowd.
        const Vector3 ref = a->updatePosition ? a->lastWritten_ : AgentPosition(a);
        const Vector3 d = p - ref;
        // The limit is a squared distance, so moves up to 0.001 are ignored. Height is left out,
        // as the mesh's surface need not lie exactly at the object's height.
        if (d.x * d.x + d.z * d.z > 1e-6f) Place(a, p);
        a->lastWritten_ = p;
        if (StandsForTheGame(*a)) StandAside(a);
    }
    crowd_->update(dt, nullptr);
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        // Standing aside lasts for one step, so a change of the stopped or updatePosition setting
        // counts from the next. Skipping StepAgent leaves the object's position and rotation to
        // the game.
        if (a->asideThisStep_) {
            a->asideThisStep_ = false;
            crowd_->getEditableAgent(a->crowdIndex_)->state = DT_CROWDAGENT_STATE_WALKING;  // its path kept
            continue;
        }
        StepAgent(a, dt);
    }
}

void NavMeshWorld::StandAside(NavMeshAgent* a) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
    // Animate puts the state back to walking afterwards, so an agent in another state must not be
    // taken aside.
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) return;
    // Detour's step passes over an agent in this state, and its neighbour grid still holds it.
    ag->state = DT_CROWDAGENT_STATE_INVALID;
    a->asideThisStep_ = true;
    // Neighbours steer by this agent's velocity, so it has to read as standing still.
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
}

void NavMeshWorld::StepAgent(NavMeshAgent* a, float dt) {
    const int state = AgentTargetState(a);
    // Clearing moving_ makes this happen once; failed_ then keeps pathStatus at invalid.
    if (a->moving_ && state == DT_CROWDAGENT_TARGET_FAILED) {
        a->moving_ = false;
        a->failed_ = true;
        Stop(a);
    } else if (a->moving_ && state == DT_CROWDAGENT_TARGET_VALID &&
               AgentRemaining(a) <= std::max(a->stoppingDistance, 0.05f)) {
        // Arrival is judged only with a valid path, as the corners may be out of date while one is
        // pending. The lower limit of 0.05 lets an agent with a stopping distance of 0 arrive
        // although it rarely hits the exact point.
        a->moving_ = false;
        Stop(a);
    }
    Transform* t = a->transform();
    // Runs for agents at rest too, since the crowd may push them out of one another.
    if (a->updatePosition) {
        const Vector3 p = AgentPosition(a);
        t->SetPosition(p);
        // Read back from the transform, not taken from p, so that rounding on the way through a
        // parent does not look like a move by game code.
        a->lastWritten_ = t->position();
    }
    if (a->updateRotation) {
        Vector3 v = AgentVelocity(a);
        // Turns only about the vertical axis, so the object does not tip on slopes.
        v.y = 0;
        // The limit is a squared speed, so below 0.1 units a second the agent keeps its facing; so
        // small a velocity has no steady direction.
        if (v.sqrMagnitude() > 0.01f) {
            const Quaternion want = Quaternion::LookRotation(v.normalized());
            // At 120 degrees a second and a step of 0.02 seconds, the object turns by at most 2.4
            // degrees.
            t->SetRotation(Quaternion::RotateTowards(t->rotation(), want, a->angularSpeed * dt));
        }
    }
}

}  // namespace cs
