#pragma once
// What the four analytics scripts share: the fetcher on the services node, whose folder code
// begins every event name, and the one way an event is sent.
#include <map>
#include <string>

#include "engine/core/node_ref.h"

namespace game {

class Get_Data_From_Server;

namespace promo {

// The fetcher on the node tagged "ads_obj", or null.
Get_Data_From_Server* find_fetcher();
// Sends the product's folder code + `suffix` with one whole-number parameter.
void send_event(const Get_Data_From_Server& fetcher, const std::string& suffix,
                const std::string& parameter, int value);

}  // namespace promo
}  // namespace game
