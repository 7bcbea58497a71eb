/*
 * Sets up a level in which combat messages are written down instead of acted on. SetUp points the
 * engine at the combat templates and empties the log, and TearDown restores the content directory
 * it saved. The recorder's handlers append to one process-wide list, whichever node they sit on,
 * and said() hands that list over and empties it, so a test reads only what came since its last
 * call.
 */
#include "tests/game/enemies/combat_fixture.h"

#include <cstdio>

#include "engine/core/paths.h"
#include "engine/core/scene_file.h"
#include "engine/physics/components.h"
#include "game/core/names.h"

namespace test {

namespace {
std::filesystem::path saved_content;
int allowance = 0;  // stands in for the spawner's value where the spawner is not linked in
struct NoRefs : engine::RefResolver {
    engine::NodeRef resolve_node(const engine::json&) override { return {}; }
};
}  // namespace

std::vector<CombatRecorder::Heard>& CombatRecorder::log() {
    static std::vector<Heard> h;
    return h;
}

void CombatRecorder::note(std::string what) {
    log().push_back({std::move(what), engine::game_time().time()});
}

void CombatRecorder::make_damage(float d) {
    char buf[48];
    // %g drops trailing zeros, so a hit of 5.0f is noted as "make_damage 5", the exact text that
    // tests compare with.
    std::snprintf(buf, sizeof buf, "make_damage %g", d);
    note(buf);
}

void CombatTest::SetUp() {
    RifleTest::SetUp();
    // The directory must be read before the next line replaces it. Clearing the template cache
    // afterwards makes the following lookups load from the combat data.
    saved_content = engine::content_dir();
    engine::set_content_dir(std::filesystem::path(QUELMORIA_TEST_DATA) / "combat");
    engine::clear_template_cache();
    // Registered only when nobody else has claimed the name. The registration outlives the test,
    // so later SetUps skip this block, and a value set by one test carries over to the next in the
    // same process.
    if (!engine::find_static_value("enemy_spawner.max_rockets")) {
        engine::StaticValueInfo v;
        v.name = "enemy_spawner.max_rockets";
        v.get = [] { return engine::json(allowance); };
        v.set = [](const engine::json& j, engine::RefResolver&) { allowance = j.get<int>(); };
        engine::add_static_value(std::move(v));
    }
    CombatRecorder::log().clear();
}

void CombatTest::TearDown() {
    engine::set_content_dir(saved_content);
    engine::clear_template_cache();
    RifleTest::TearDown();
}

void CombatTest::set_rocket_allowance(int n) {
    NoRefs none;
    // The lookup result is used unchecked, so this may run only after SetUp has made sure the
    // value exists. A plain integer holds no node references, hence the resolver that resolves
    // nothing.
    engine::find_static_value("enemy_spawner.max_rockets")->set(engine::json(n), none);
}

std::vector<std::string> CombatTest::said() {
    std::vector<std::string> out;
    for (const auto& h : CombatRecorder::log()) out.push_back(h.what);
    CombatRecorder::log().clear();
    return out;
}

engine::SceneNode* CombatTest::recording_player(glm::vec3 at, bool body) {
    auto* p = world.create_node("Player");
    p->set_tag(game::tags::Player);
    p->transform().set_position(at);
    if (body) p->add_script<engine::BoxCollider>()->size = {1, 2, 1};
    p->add_script<CombatRecorder>();
    return p;
}

engine::SceneNode* CombatTest::tagged_recorder(const std::string& name, const char* tag) {
    auto* n = world.create_node(name);
    n->set_tag(tag);
    n->add_script<CombatRecorder>();
    return n;
}

int CombatTest::count_named(const std::string& name) const {
    int n = 0;
    // Looks at root nodes only, so a match parented under another node is not counted. Nodes
    // already marked destroyed are left out even while they are still listed.
    for (engine::SceneNode* r : world.roots())
        if (r->name() == name && !r->destroyed()) ++n;
    return n;
}

}  // namespace test

using test::CombatRecorder;
ENGINE_REGISTER(CombatRecorder, engine::NodeScript) {
    r.method<&CombatRecorder::make_damage>("make_damage");
    r.method<&CombatRecorder::die_with_air_strike>("die_with_air_strike");
    r.method<&CombatRecorder::damage>("damage");
    r.method<&CombatRecorder::explode>("explode");
    r.method<&CombatRecorder::play_request_air_support>("play_request_air_support");
    r.method<&CombatRecorder::play_under_heavy_fire>("play_under_heavy_fire");
}
