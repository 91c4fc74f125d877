#include "content/EnvironmentTable.hpp"

#include "content/DataCheck.hpp"
#include "platform/core/AtomicFile.hpp"

namespace content {
using nlohmann::json;

namespace {
const char* kMaterials[] = {"Wood", "Sand", "Stone", "Metal"};
const char* kGroundTags[] = {"Dirt", "Wood", "Concrete", "Metal"};

template <size_t N>
void OneOf(const Checker& c, const std::string& value, const char* (&allowed)[N], const char* what) {
    for (const char* a : allowed)
        if (value == a) return;
    c.Fail(std::string(what) + " '" + value + "' is not one of the known names");
}

sv::Color ReadColor(const Checker& c, const json& e, const char* key) {
    const sv::Vector3 v = c.Vec3(e, key, 1.0f);
    if (v.x < 0 || v.y < 0 || v.z < 0) c.Fail(std::string(key) + " must lie in 0..1");
    return {v.x, v.y, v.z, 1.0f};
}

ArenaBox ReadBox(const Checker& c, const json& e, bool ramp, float half) {
    ArenaBox b;
    b.name = c.String(e, "name");
    b.center = c.Vec3(e, "center", half + 10);
    b.size = c.Vec3(e, "size", 2 * half + 10);
    if (b.size.x <= 0 || b.size.y <= 0 || b.size.z <= 0) c.Fail("size must be positive");
    b.yaw = c.Float(e, "yaw", -360, 360);
    if (ramp) b.pitch = c.Float(e, "pitch", -45, 45);
    b.material = c.String(e, "material");
    OneOf(c, b.material, kMaterials, "material");
    b.tag = c.String(e, "tag");
    OneOf(c, b.tag, kGroundTags, "tag");
    b.color = ReadColor(c, e, "color");
    b.kind = ramp ? "ramp" : c.String(e, "kind");
    return b;
}

bool InsideBox(const ArenaBox& b, const sv::Vector3& p) {
    // Points are on the ground; test the box's turned footprint.
    const sv::Vector3 local = glm::inverse(sv::math::Euler(0, b.yaw, 0)) * (p - b.center);
    return std::fabs(local.x) < b.size.x / 2 && std::fabs(local.z) < b.size.z / 2 &&
           p.y < b.center.y + b.size.y / 2;
}

void CheckPoint(const Checker& c, const Environment& env, const sv::Vector3& p) {
    if (std::fabs(p.x) >= env.halfSize || std::fabs(p.z) >= env.halfSize) c.Fail("lies outside the arena");
    for (const ArenaBox& b : env.boxes)
        if (b.kind != "wall" && InsideBox(b, p)) c.Fail("lies inside " + b.name);
}
}  // namespace

EnvironmentTable ParseEnvironmentTable(const std::string& text, const std::string& file) {
    const json doc = ParseTableDocument(text, file, "sarvorak-environments", "an environment table");
    Checker top(file, "top level");
    const json& envs = top.Array(doc, "environments", 5, 5);
    EnvironmentTable table;
    for (size_t i = 0; i < envs.size(); ++i) {
        const json& e = envs[i];
        Checker c(file, "environment " + std::to_string(i + 1));
        Environment env;
        env.index = c.Int(e, "index", 1, 5);
        if (env.index != static_cast<int>(i) + 1) c.Fail("environments must be in order 1 to 5");
        env.name = c.String(e, "name");
        env.halfSize = c.Float(e, "halfSize", 10, 200);
        env.groundTag = c.String(e, "groundTag");
        OneOf(c, env.groundTag, kGroundTags, "groundTag");
        env.floorMaterial = c.String(e, "floorMaterial");
        OneOf(c, env.floorMaterial, kMaterials, "floorMaterial");
        env.floorColor = ReadColor(c, e, "floorColor");
        const json& boxes = c.Array(e, "boxes", 4, 500);
        for (size_t b = 0; b < boxes.size(); ++b)
            env.boxes.push_back(ReadBox(Checker(file, c.where() + " box " + std::to_string(b)), boxes[b],
                                        false, env.halfSize));
        const json& ramps = c.Array(e, "ramps", 0, 100);
        for (size_t r = 0; r < ramps.size(); ++r)
            env.boxes.push_back(ReadBox(Checker(file, c.where() + " ramp " + std::to_string(r)), ramps[r],
                                        true, env.halfSize));
        const json& ps = c.Array(e, "playerSpawns", 20, 200);
        for (size_t k = 0; k < ps.size(); ++k) {
            Checker pc(file, c.where() + " player spawn " + std::to_string(k));
            SpawnPoint sp{pc.Vec3(ps[k], "position", env.halfSize), pc.Float(ps[k], "yaw", -360, 360)};
            CheckPoint(pc, env, sp.position);
            env.playerSpawns.push_back(sp);
        }
        auto readPoints = [&](const char* key, size_t minCount, std::vector<sv::Vector3>& out) {
            const json& arr = c.Array(e, key, minCount, 200);
            for (size_t k = 0; k < arr.size(); ++k) {
                Checker pc(file, c.where() + " " + key + " " + std::to_string(k));
                const sv::Vector3 p = pc.Vec3Value(arr[k], "point", env.halfSize);
                CheckPoint(pc, env, p);
                out.push_back(p);
            }
        };
        readPoints("enemySpawns", 3, env.enemySpawns);
        readPoints("supplyDrops", 1, env.supplyDrops);
        table.environments.push_back(std::move(env));
    }
    return table;
}

EnvironmentTable LoadEnvironmentTable(const std::filesystem::path& file) {
    return LoadTableFile<EnvironmentTable>(file, &ParseEnvironmentTable);
}

}  // namespace content
