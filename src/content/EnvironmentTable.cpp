/*
 * Reads the arena descriptions from a JSON table into an EnvironmentTable, refusing the whole
 * table at the first bad value. ParseEnvironmentTable walks the five entries and fills one
 * Environment at a time, with helpers for colours, look and boxes. Order matters within an entry:
 * halfSize sets the limits for positions and sizes, and boxes and ramps must be loaded before the
 * spawn and drop points, which are tested against them. Values are copied out of the document, so
 * the table does not depend on it afterwards.
 */
#include "content/EnvironmentTable.hpp"

#include "content/DataCheck.hpp"
#include "content/battle/ArenaTextures.hpp"
#include "platform/core/AtomicFile.hpp"

namespace content {
using nlohmann::json;

namespace {
// These lists are the accepted spellings, compared exactly, including upper and lower case. A new
// name in the data has to be added here first.
const char* kMaterials[] = {"Wood", "Sand", "Stone", "Metal"};
const char* kGroundTags[] = {"Dirt", "Wood", "Concrete", "Metal"};
const char* kKinds[] = {"wall", "platform", "cover", "ramp", "decor"};
const char* kShapes[] = {"box", "cylinder", "sphere"};

// Taking the array by reference lets the compiler deduce N, so a list can grow without a count to
// update.
template <size_t N>
void OneOf(const Checker& c, const std::string& value, const char* (&allowed)[N], const char* what) {
    for (const char* a : allowed)
        if (value == a) return;
    c.Fail(std::string(what) + " '" + value + "' is not one of the known names");
}

sv::Color ReadColor(const Checker& c, const json& e, const char* key) {
    // Vec3 with limit 1 accepts -1..1, and the next test cuts that to 0..1: [0.2, -0.1, 0.5]
    // passes the first and fails the second. Alpha is not read from the data but set to 1.
    const sv::Vector3 v = c.Vec3(e, key, 1.0f);
    if (v.x < 0 || v.y < 0 || v.z < 0) c.Fail(std::string(key) + " must lie in 0..1");
    return {v.x, v.y, v.z, 1.0f};
}

void CheckTexture(const Checker& c, const std::string& name, const char* key) {
    if (!IsArenaTexture(name))
        c.Fail(std::string(key) + " '" + name + "' is not one of the arena textures (" + ArenaTextureList() +
               ")");
}

// False for a value that is not an object, so it can be asked of anything. A key holding null is
// present, and the typed getter then refuses it.
bool Has(const json& e, const char* key) {
    return e.is_object() && e.contains(key);
}

// An optional object of optional fields: each one present is checked, the others keep their defaults.
void ReadLook(const Checker& c, const json& e, ArenaLook& look) {
    if (Has(e, "theme")) look.theme = c.String(e, "theme");
    auto color = [](const Checker& at, const json& obj, const char* key, sv::Color& out) {
        if (Has(obj, key)) out = ReadColor(at, obj, key);
    };
    // Gives a pointer into e, or null when the block is absent, which skips its fields. A block of
    // the wrong type is an error rather than being treated as absent.
    auto block = [&](const char* key) -> const json* {
        if (!Has(e, key)) return nullptr;
        const json& b = e[key];
        if (!b.is_object()) c.Fail(std::string(key) + " must be an object, not " + WrittenValue(b));
        return &b;
    };
    if (const json* sky = block("sky")) {
        // A narrower Checker per block, so a message reads "environment 2 sky" rather than naming
        // just the environment.
        const Checker sc(c.fileName(), c.where() + " sky");
        color(sc, *sky, "top", look.skyTop);
        color(sc, *sky, "horizon", look.skyHorizon);
        color(sc, *sky, "ground", look.skyGround);
    }
    if (const json* sun = block("sun")) {
        const Checker sc(c.fileName(), c.where() + " sun");
        if (Has(*sun, "pitch")) look.sunPitch = sc.Float(*sun, "pitch", 1, 90);
        if (Has(*sun, "yaw")) look.sunYaw = sc.Float(*sun, "yaw", -360, 360);
        color(sc, *sun, "color", look.sunColor);
        if (Has(*sun, "intensity")) look.sunIntensity = sc.Float(*sun, "intensity", 0, 4);
        if (Has(*sun, "discSize")) look.sunDiscSize = sc.Float(*sun, "discSize", 0, 0.2f);
    }
    if (const json* amb = block("ambient")) {
        const Checker ac(c.fileName(), c.where() + " ambient");
        color(ac, *amb, "sky", look.ambientSky);
        color(ac, *amb, "ground", look.ambientGround);
    }
    if (const json* fog = block("fog")) {
        const Checker fc(c.fileName(), c.where() + " fog");
        color(fc, *fog, "color", look.fogColor);
        if (Has(*fog, "density")) look.fogDensity = fc.Float(*fog, "density", 0, 0.1f);
    }
}

ArenaBox ReadBox(const Checker& c, const json& e, bool ramp, float half) {
    ArenaBox b;
    b.name = c.String(e, "name");
    // The limits let boxes reach a little past the edge: with half 50, centres may lie within
    // -60..60 and each size may be up to 110.
    b.center = c.Vec3(e, "center", half + 10);
    b.size = c.Vec3(e, "size", 2 * half + 10);
    // Vec3 checks a symmetric range, so zero and negative sizes have to be refused separately.
    if (b.size.x <= 0 || b.size.y <= 0 || b.size.z <= 0) c.Fail("size must be positive");
    b.yaw = c.Float(e, "yaw", -360, 360);
    // Ramps slope; any other box may lie on its side (logs, wheels).
    if (ramp) b.pitch = c.Float(e, "pitch", -45, 45);
    else if (Has(e, "pitch"))
        b.pitch = c.Float(e, "pitch", -90, 90);
    b.material = c.String(e, "material");
    OneOf(c, b.material, kMaterials, "material");
    b.tag = c.String(e, "tag");
    OneOf(c, b.tag, kGroundTags, "tag");
    b.color = ReadColor(c, e, "color");
    // A ramp's kind comes from the list it stands in; a "kind" field in its entry is not read.
    b.kind = ramp ? "ramp" : c.String(e, "kind");
    OneOf(c, b.kind, kKinds, "kind");
    // "ramp" is a known kind and passes OneOf, so this test catches it in the boxes list, where
    // pitch is optional and has a wider range.
    if (!ramp && b.kind == "ramp") c.Fail("ramps belong in the ramps list, with their pitch");
    if (Has(e, "shape")) {
        b.shape = c.String(e, "shape");
        OneOf(c, b.shape, kShapes, "shape");
    }
    if (Has(e, "texture")) {
        b.texture = c.String(e, "texture");
        CheckTexture(c, b.texture, "texture");
    }
    if (Has(e, "emissive")) b.emissive = c.Bool(e, "emissive");
    return b;
}

bool InsideBox(const ArenaBox& b, const sv::Vector3& p) {
    // Points are on the ground; test the box's turned footprint.
    if (b.kind == "ramp" || b.pitch == 0) {
        // Turning the offset back by the yaw lets the footprint be compared along the box's own
        // axes. Take size 4 x 2 x 2 with yaw 90 and a point 1.5 along z from the centre: it
        // becomes 1.5 along local x, under the half size of 2, so it is inside. Unturned, 1.5
        // would exceed the z half size of 1. A ramp's slope is ignored here, and there is no lower
        // height bound, so a point beneath a raised box counts as inside.
        const sv::Vector3 local = glm::inverse(sv::math::Euler(0, b.yaw, 0)) * (p - b.center);
        return std::fabs(local.x) < b.size.x / 2 && std::fabs(local.z) < b.size.z / 2 &&
               p.y < b.center.y + b.size.y / 2;
    }
    // A box on its side: the ground under its turned bound.
    const sv::Quaternion q = sv::math::Euler(b.pitch, b.yaw, 0);
    // Adding the absolute values of the three turned half axes gives the half size of the upright
    // bound around the box. With size 1 x 4 x 1, pitch 90 and yaw 0, the long half axis of 2 turns
    // from y to z, so the extent is 0.5, 0.5, 2. With other angles the bound is larger than the
    // box, so points just beside it can be refused too.
    sv::Vector3 extent(0);
    for (int k = 0; k < 3; ++k) {
        sv::Vector3 axis(0);
        axis[k] = b.size[k] / 2;
        extent += glm::abs(q * axis);
    }
    return std::fabs(p.x - b.center.x) < extent.x && std::fabs(p.z - b.center.z) < extent.z &&
           p.y < b.center.y + extent.y;
}

void CheckPoint(const Checker& c, const Environment& env, const sv::Vector3& p) {
    // Stricter than the range check on the coordinates, which accepts a point exactly on the edge.
    if (std::fabs(p.x) >= env.halfSize || std::fabs(p.z) >= env.halfSize) c.Fail("lies outside the arena");
    // Boxes of kind "wall" are skipped; ramps are tested, since they share env.boxes. Shape plays
    // no part: cylinders and spheres are tested as their full box.
    for (const ArenaBox& b : env.boxes)
        if (b.kind != "wall" && InsideBox(b, p)) c.Fail("lies inside " + b.name);
}
}  // namespace

EnvironmentTable ParseEnvironmentTable(const std::string& text, const std::string& file) {
    const json doc = ParseTableDocument(text, file, "sarvorak-environments", "an environment table");
    Checker top(file, "top level");
    // Exactly five entries are required, no more and no fewer.
    const json& envs = top.Array(doc, "environments", 5, 5);
    EnvironmentTable table;
    for (size_t i = 0; i < envs.size(); ++i) {
        const json& e = envs[i];
        Checker c(file, "environment " + std::to_string(i + 1));
        Environment env;
        env.index = c.Int(e, "index", 1, 5);
        // Ties each index to its place in the list, so environment n ends up at environments[n -
        // 1].
        if (env.index != static_cast<int>(i) + 1) c.Fail("environments must be in order 1 to 5");
        env.name = c.String(e, "name");
        env.halfSize = c.Float(e, "halfSize", 10, 200);
        env.groundTag = c.String(e, "groundTag");
        OneOf(c, env.groundTag, kGroundTags, "groundTag");
        env.floorMaterial = c.String(e, "floorMaterial");
        OneOf(c, env.floorMaterial, kMaterials, "floorMaterial");
        env.floorColor = ReadColor(c, e, "floorColor");
        if (Has(e, "floorTexture")) {
            env.floorTexture = c.String(e, "floorTexture");
            CheckTexture(c, env.floorTexture, "floorTexture");
        }
        // Fields the entry leaves out keep the defaults of the fresh Environment.
        ReadLook(c, e, env.look);
        if (Has(e, "lamps")) {
            const json& lamps = c.Array(e, "lamps", 0, 16);
            for (size_t k = 0; k < lamps.size(); ++k) {
                // Lamps, boxes, ramps and points are numbered from 0 in messages, while
                // environments count from 1.
                Checker lc(file, c.where() + " lamp " + std::to_string(k));
                ArenaLamp l;
                l.position = lc.Vec3(lamps[k], "position", env.halfSize + 10);
                l.color = ReadColor(lc, lamps[k], "color");
                l.range = lc.Float(lamps[k], "range", 0.5f, 60);
                l.intensity = lc.Float(lamps[k], "intensity", 0, 8);
                env.lamps.push_back(l);
            }
        }
        const json& boxes = c.Array(e, "boxes", 4, 500);
        for (size_t b = 0; b < boxes.size(); ++b)
            env.boxes.push_back(ReadBox(Checker(file, c.where() + " box " + std::to_string(b)), boxes[b],
                                        false, env.halfSize));
        // The list must be present even when it is empty. Ramps are appended to the same vector as
        // the boxes, told apart by their kind.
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
        // For lists whose entries are bare [x, y, z] values, unlike player spawns, which are
        // objects with a yaw. The key is both the field to read and the label in messages. It
        // relies on env.boxes being complete when called.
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
    // The file's path becomes the name shown in the parser's messages.
    return LoadTableFile<EnvironmentTable>(file, &ParseEnvironmentTable);
}

}  // namespace content
