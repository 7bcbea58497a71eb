/*
 * Puts the box back at its drop point on request and keeps the counter text in step with the
 * number of drops.
 */
#include "engine/samples/demo_controller.h"

#include <string>

#include "engine/physics/components.h"

namespace engine {

void demo_controller::drop_box() {
    SceneNode* b = box.get();
    // A missing box ends the call before it counts as a drop.
    if (!b) return;
    b->transform().set_position(dropFrom);
    b->transform().set_euler({20, 30, 10});
    // Without clearing both velocities the box would carry its old fall and spin into the new
    // drop.
    if (auto* rb = b->get_script<Rigidbody>()) {
        rb->set_velocity(glm::vec3(0));
        rb->set_angular_velocity(glm::vec3(0));
    }
    ++drops;
    show();
}

void demo_controller::show() {
    if (Text* t = counter.get()) t->text = "Drops: " + std::to_string(drops);
}

}  // namespace engine

using engine::demo_controller;
ENGINE_REGISTER(demo_controller, engine::NodeScript) {
    r.field("box", &demo_controller::box);
    r.field("counter", &demo_controller::counter);
    r.field("dropFrom", &demo_controller::dropFrom);
    r.field("drops", &demo_controller::drops);
    r.method<&demo_controller::drop_box>("drop_box");
}
