/*
 * Finds the fetcher through its node's tag and puts its account_name_is in front of the suffix of
 * each event sent. Callers must test find_fetcher's result for null first, because send_event
 * takes a reference.
 */
#include "game/promo/analytics_support.h"

#include "engine/service/analytics.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/promo/Get_Data_From_Server.h"

namespace game::promo {

Get_Data_From_Server* find_fetcher() {
    engine::SceneNode* services = tagged(tags::ads_obj);
    return services ? services->get_script<Get_Data_From_Server>() : nullptr;
}

void send_event(const Get_Data_From_Server& fetcher, const std::string& suffix,
                const std::string& parameter, int value) {
    engine::service::analytics().custom_event(fetcher.account_name_is + suffix,
                                              {{parameter, value}});
}

}  // namespace game::promo
