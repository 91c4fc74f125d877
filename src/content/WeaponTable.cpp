/*
 * Builds the weapon table from JSON text in two passes. Each entry is first read into a record and
 * checked by itself, in an order where the object name and kind of attack come early because later
 * checks depend on them. Then the table is checked as a whole: unique names, the numbers with a
 * fixed role, the grenade's place. The shotgun shell times are read last, and only then do the
 * shotguns get their reload times, so a record is not complete until the whole parse returns.
 */
#include "content/WeaponTable.hpp"

#include <nlohmann/json.hpp>
#include <set>

#include "content/DataCheck.hpp"
#include "platform/core/AtomicFile.hpp"

namespace content {
using nlohmann::json;

namespace {

// Matches the marker anywhere in the text and minds upper and lower case.
bool Has(const std::string& s, const char* marker) {
    return s.find(marker) != std::string::npos;
}

// The last line has no return after it: the function relies on Fail throwing.
AttackType ReadAttack(const Checker& c, const json& e) {
    const std::string a = c.String(e, "attack");
    if (a == "RayCast") return AttackType::RayCast;
    if (a == "Physics") return AttackType::Physics;
    if (a == "Throw") return AttackType::Throw;
    c.Fail("attack is \"" + a + "\", not one of RayCast, Physics, Throw");
}

// Needs r.object to be set already, since the name decides whether the shell table is required or
// forbidden.
void ReadReload(const Checker& c, const json& e, WeaponRecord& r) {
    const json& rl = c.Field(e, "reload");
    Checker rc(c.fileName(), c.where() + " reload");
    const std::string type = rc.String(rl, "type");
    if (type == "Default") {
        r.reloadType = ReloadType::Default;
        r.reloadTime = rc.Float(rl, "time", 0.1f, 20);
        r.emptyReloadTime = rc.Float(rl, "emptyTime", 0.1f, 20);
        // Equal times pass; only an empty reload quicker than a normal one is refused.
        if (r.emptyReloadTime < r.reloadTime) rc.Fail("emptyTime is shorter than time");
    } else if (type == "Sequential") {
        r.reloadType = ReloadType::Sequential;
        r.startTime = rc.Float(rl, "start", 0, 10);
        r.iterationTime = rc.Float(rl, "perRound", 0.05f, 5);
    } else if (type == "ShellTable") {
        // Timed by shotgunShellTimes; the times are filled in once the table is read.
        r.reloadType = ReloadType::Default;
        // Until ParseWeaponTable fills them in, both reload times of such a weapon still hold the
        // record's default of 1 s.
        r.shellTable = true;
    } else {
        rc.Fail("type is \"" + type + "\", not Default, Sequential or ShellTable");
    }
    const bool shotgun = Has(r.object, "Shotgun");
    if (shotgun && !r.shellTable) rc.Fail("a shotgun reloads shell by shell: its type is ShellTable");
    if (!shotgun && r.shellTable) rc.Fail("only a shotgun reloads by the shell table");
}

// The least a hit can deal, over the body zones and what the hit shows: the legs' penalty is
// the largest (15) and applies to rays up to 75 and to every bolt but one of exactly 100.
// Below 1 a hit would heal or show "-1".
void CheckZoneDamage(const Checker& c, const WeaponRecord& r) {
    // Projectile weapons keep their damage in r.projectile and leave r.damage at 0, which would
    // fail the check below.
    if (r.attack != AttackType::RayCast) return;
    // Stricter than the 1 to 500 allowed when the ammo is read: damage 16 leaves 1 and passes, 15
    // leaves 0 and is refused. The figure is for one ray, however many a shot has.
    const int least = r.damage - 15;
    if (least < 1)
        c.Fail("damage " + std::to_string(r.damage) + " deals " + std::to_string(least) +
               " on the legs; every body zone must take at least 1 (damage 16 or more)");
}

// Markers the object name must or must not carry for its kind of attack.
void CheckMarkers(const Checker& c, const WeaponRecord& r) {
    const bool grenade = Has(r.object, "Grenade");
    // Comparing the two truths catches both mistakes at once: a thrown weapon without the marker,
    // and the marker on a weapon that is not thrown.
    if (grenade != (r.attack == AttackType::Throw))
        c.Fail("a thrown weapon, and only a thrown weapon, is named with \"Grenade\"");
    // This rule runs one way only; a name with "Launcher" on another kind of attack is not refused
    // here.
    if (r.attack == AttackType::Physics && !Has(r.object, "Launcher"))
        c.Fail("a weapon firing projectiles must be a launcher (its name contains \"Launcher\")");
    if (r.number < WeaponTable::kPistols && r.group != "Backup")
        c.Fail("weapons 0 to 2 are the backup pistols");
    if (r.number >= WeaponTable::kPistols && r.group == "Backup")
        c.Fail("only weapons 0 to 2 go in the backup group");
}

// Reads one entry, where index is its place in the list. The steps are ordered: the object name
// and attack must be in the record before the reload, marker and damage checks look at them.
WeaponRecord ReadWeapon(const std::string& file, const json& e, int index) {
    Checker c(file, "weapon " + std::to_string(index));
    WeaponRecord r;
    // The entry in place 4 must say number 4, which rules out gaps and repeats and lets
    // WeaponTable::Number use the number as an index.
    if (c.Int(e, "number", 0, 99) != index) c.Fail("numbers must run in order from 0");
    r.number = index;
    r.object = c.String(e, "object");
    // From here on messages can carry the object name as well as the number.
    Checker n(file, "weapon " + std::to_string(index) + " (" + r.object + ")");
    r.displayName = n.String(e, "display");
    r.group = n.String(e, "group");
    r.attack = ReadAttack(n, e);
    // Only the block that fits the attack is read; the fields of the other keep the record's
    // defaults, such as damage 0 and 1 ray for a projectile weapon.
    if (r.attack == AttackType::RayCast) {
        const json& ammo = n.Field(e, "ammo");
        Checker ac(file, n.where() + " ammo");
        r.damage = ac.Int(ammo, "damage", 1, 500);
        r.variance = ac.Float(ammo, "variance", 0, 45);
        r.rays = ac.Int(ammo, "rays", 1, 20);
    } else {
        const json& p = n.Field(e, "projectile");
        Checker pc(file, n.where() + " projectile");
        r.projectile.damage = pc.Int(p, "damage", 1, 1000);
        r.projectile.radius = pc.Float(p, "radius", 0.5f, 30);
        r.projectile.power = pc.Float(p, "power", 0, 10000);
        r.projectile.speed = pc.Float(p, "speed", 1, 500);
        // A fired projectile gets a lifetime and a thrown one a fuse; the one not read stays 0.
        if (r.attack == AttackType::Physics)
            r.projectile.lifetime = pc.Float(p, "lifetime", 0.5f, 60);
        else
            r.projectile.fuse = pc.Float(p, "fuse", 0.2f, 20);
    }
    r.delay = n.Float(e, "delay", 0.02f, 10);
    r.impulse = n.Float(e, "impulse", 0, 1000);
    r.range = n.Float(e, "range", 0, 2000);
    // The same field is a length for rays and a time for throws, so the wide range above is
    // narrowed for each: 0.5 is refused for a ray but allowed for a throw.
    if (r.attack == AttackType::RayCast && r.range < 1) n.Fail("range is too short for a ray");
    if (r.attack == AttackType::Throw && r.range > 5)
        n.Fail("range of a thrown weapon is its release time, at most 5 s");
    r.magazine = n.Int(e, "magazine", 1, 500);
    r.reserve = n.Int(e, "reserve", 0, 2000);
    r.maxReserve = n.Int(e, "maxReserve", 0, 2000);
    if (r.reserve > r.maxReserve) n.Fail("reserve is larger than maxReserve");
    ReadReload(n, e, r);
    r.volume = n.Float(e, "volume", 0, 1);
    ReadWeaponFeel(file, n.where(), e, r);
    CheckMarkers(n, r);
    CheckZoneDamage(n, r);
    if (Has(r.object, "CrossBow") && r.attack != AttackType::RayCast) n.Fail("the crossbow aims with a ray");
    return r;
}

}  // namespace

// Searches in number order for an exact match. The pointer leads into the weapons vector, so it
// does not outlive the table or a change that moves its records.
const WeaponRecord* WeaponTable::Named(const std::string& object) const {
    for (const WeaponRecord& w : weapons)
        if (w.object == object) return &w;
    return nullptr;
}

WeaponTable ParseWeaponTable(const std::string& text, const std::string& file) {
    const json doc = ParseTableDocument(text, file, "sarvorak-weapons", "a weapon table");
    Checker top(file, "top level");
    // At least 14 entries, because the role checks below look up number 13; with fewer, the lookup
    // would throw an error that names neither file nor weapon.
    const json& list = top.Array(doc, "weapons", 14, 100);
    WeaponTable table;
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        WeaponRecord r = ReadWeapon(file, list[i], static_cast<int>(i));
        if (!names.insert(r.object).second)
            Checker(file, "weapon " + std::to_string(i)).Fail("object name " + r.object + " is used twice");
        // The record is moved only after its name has been copied into the set.
        table.weapons.push_back(std::move(r));
    }
    // The match gives some numbers and names a fixed role.
    const struct {
        int number;
        const char* needs;
        const char* role;
    } roles[] = {{6, "Scar", "the Scar rifle"},
                 {8, "Carbine", "the carbine"},
                 {9, "AK", "the AK rifle"},
                 {13, "SRS-A1", "the SRS-A1 sniper"}};
    // Roles are checked on the display name, while the checks after this loop go by the object
    // name.
    for (const auto& role : roles) {
        const WeaponRecord& w = table.Number(role.number);
        if (!Has(w.displayName, role.needs))
            Checker(file, "weapon " + std::to_string(role.number)).Fail(std::string("must be ") + role.role);
    }
    // Without its first letter the marker fits both "Sniper" and "sniper". FillSkins looks for the
    // same piece of the object name to decide on scope skins.
    if (!Has(table.Number(13).object, "niper"))
        Checker(file, "weapon 13").Fail("the SRS-A1 must carry a sniper marker");
    if (!table.Named("Launcher_M90")) top.Fail("no weapon is named Launcher_M90");
    if (!table.Named("Grenade")) top.Fail("no weapon is named Grenade");
    // As object names are unique, this also means that Named("Grenade") finds the last record.
    if (table.weapons.back().object != "Grenade") top.Fail("the grenade must be the last weapon");
    const json& shells = top.Array(doc, "shotgunShellTimes", 1, 50);
    for (size_t i = 0; i < shells.size(); ++i) {
        // The type is tested first, so a text or null is reported with its place and never
        // converted. 0 is refused, 20 is accepted.
        if (!shells[i].is_number() || !(shells[i].get<double>() > 0 && shells[i].get<double>() <= 20))
            top.Fail("shotgunShellTimes entry " + std::to_string(i) + " is " + WrittenValue(shells[i]) +
                     ", not seconds above 0 and at most 20");
        table.shotgunShellTimes.push_back(shells[i].get<float>());
    }
    // Has to follow the reading of the shell times, which both values are taken from.
    for (WeaponRecord& w : table.weapons) {
        if (!w.shellTable) continue;
        // Also keeps the index below within the list: a magazine of 8 needs at least 8 times.
        if (static_cast<int>(table.shotgunShellTimes.size()) < w.magazine)
            top.Fail("shotgunShellTimes needs one entry per shell of " + w.object + "'s magazine");
        // Before its first reload: one shell missing, and the whole magazine.
        w.reloadTime = table.shotgunShellTimes.front();
        // Times are stored by missing shells minus one, so a magazine of 8 takes entry 7. A
        // magazine is at least 1, so the index cannot go below 0.
        w.emptyReloadTime = table.shotgunShellTimes[static_cast<size_t>(w.magazine - 1)];
    }
    return table;
}

WeaponTable LoadWeaponTable(const std::filesystem::path& file) {
    return LoadTableFile<WeaponTable>(file, &ParseWeaponTable);
}

}  // namespace content
