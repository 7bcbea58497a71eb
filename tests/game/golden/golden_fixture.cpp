/*
 * Supplies what the golden-shot tests share: a recorder that logs the messages sent to a node, and
 * a fixture that prepares the content folder, creates recorded nodes and launches bullets.
 * Messages reach the recorder through the registration at the end, and note() stores them with the
 * game time. All recorders write to one log, which gives a single order across nodes and is
 * emptied in SetUp().
 */
#include "tests/game/golden/golden_fixture.h"

#include "engine/core/journal.h"
#include "engine/core/paths.h"
#include "game/core/names.h"
#include "game/golden/bullet_manager.h"
#include "game/golden/golden_effect_controller.h"
#include "game/golden/guided_golden_shot.h"
#include "game/progress/singleton.h"

namespace test {

std::vector<GoldenRecorder::Entry>& GoldenRecorder::log() {
    static std::vector<Entry> entries;
    return entries;
}

std::vector<std::string> GoldenRecorder::names() {
    std::vector<std::string> out;
    for (const Entry& e : log()) out.push_back(e.what);
    return out;
}

// Returns the first entry whose whole text matches, arguments included, or null. The pointer is
// good until the log is next added to or cleared.
const GoldenRecorder::Entry* GoldenRecorder::find(const std::string& what) {
    for (const Entry& e : log())
        if (e.what == what) return &e;
    return nullptr;
}

void GoldenRecorder::note(const std::string& what) {
    log().push_back({what, engine::game_time().time()});
}

void GoldenTest::SetUp() {
    WorldTest::SetUp();
    engine::set_content_dir(QUELMORIA_TEST_DATA "/golden");
    // Templates cached from another content folder must go, or a test could get a node from the
    // wrong one.
    engine::clear_template_cache();
    engine::clear_records();
    GoldenRecorder::log().clear();
    // Process-wide state outlives the worlds of earlier tests.
    game::Singleton<game::bullet_manager>::set_mInstance(nullptr);
}

void GoldenTest::TearDown() {
    engine::set_content_dir({});
    engine::clear_template_cache();
}

engine::SceneNode* GoldenTest::tagged(const std::string& name, const std::string& tag,
                                      const glm::vec3& position) {
    engine::SceneNode* n = world.create_node(name);
    n->set_tag(tag);
    n->transform().set_position(position);
    // The recorder is what makes messages to this node show up in the log.
    n->add_script<GoldenRecorder>();
    return n;
}

engine::SceneNode* GoldenTest::launch(const glm::vec3& from, const glm::vec3& hit_point,
                                      engine::SceneNode* target, int score) {
    // The quaternion takes w first, so this is no rotation.
    engine::SceneNode* bullet =
        engine::instantiate(engine::TemplateRef{"golden_bullet"}, from, glm::quat(1, 0, 0, 0));
    if (!bullet) return nullptr;
    world.send(bullet, game::msg::set_final_target, hit_point);
    // Without a target an empty reference is sent. The three messages go out before any frame
    // runs, so the bullet has its data when it starts to fly.
    world.send(bullet, game::msg::set_final_gb, target ? target->ref() : engine::NodeRef());
    world.send(bullet, game::msg::set_final_score, score);
    return bullet;
}

}  // namespace test

using test::GoldenRecorder;
// The names given here are the ones messages are sent by; a method left out could not be reached
// that way.
ENGINE_REGISTER(GoldenRecorder, engine::NodeScript) {
    r.method<&GoldenRecorder::bullet_hit_score>("bullet_hit_score");
    r.method<&GoldenRecorder::check_again_remaining_targets>("check_again_remaining_targets");
    r.method<&GoldenRecorder::play_golden_shot>("play_golden_shot");
    r.method<&GoldenRecorder::zoom_pressed>("zoom_pressed");
    r.method<&GoldenRecorder::shoot_pressed>("shoot_pressed");
}
