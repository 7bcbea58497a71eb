#pragma once
// Records of what the game handed to the outside world (sounds played, analytics events,
// links opened), by channel, for the automation driver and tests.
#include <string_view>
#include <vector>

#include "engine/core/codec.h"

namespace engine {

void record(std::string_view channel, json entry);
const std::vector<json>& recorded(std::string_view channel);
void clear_records();

}  // namespace engine
