/*
 * Asks the World in on_create to destroy the node, and registers seconds as a script field.
 */
#include "engine/core/destroy_after.h"

#include "engine/core/world.h"

namespace engine {

void DestroyAfter::on_create() {
    node().world().destroy(&node(), seconds);
}

}  // namespace engine

using engine::DestroyAfter;
ENGINE_REGISTER(DestroyAfter, engine::NodeScript) {
    r.field("seconds", &DestroyAfter::seconds);
}
