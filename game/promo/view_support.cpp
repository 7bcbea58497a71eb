/*
 * Supplies the promotion views with reachability, catalogue copying, random draws and debug
 * errors, mostly by passing the call to an engine service. Only the copying has rules of its own:
 * it filters the fetcher's entries and keeps their slot numbers.
 */
#include "game/promo/view_support.h"

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/fx/effects_random.h"
#include "engine/service/reachability.h"
#include "game/promo/Get_Data_From_Server.h"
#include "game/promo/catalogue_text.h"

namespace game::promo {

bool reachable() {
    return engine::service::reachability().online();
}

void copy_native_entries(const Get_Data_From_Server& fetcher,
                         std::vector<engine::PictureRef>& images, std::vector<std::string>& names,
                         std::vector<std::string>& links) {
    const std::string& own = engine::device().application_id;
    // Slots count from 1, so the last one, total_native_ads, is included.
    for (int i = 1; i <= fetcher.total_native_ads; ++i) {
        const engine::PictureRef picture = slot_of(fetcher.native_images, i);
        // A skipped slot keeps what the view already had there, and later entries do not move up
        // to fill it.
        if (!picture) continue;
        const std::string link = slot_of(fetcher.native_links, i);
        if (!links_elsewhere(link, own)) continue;
        put_slot(images, i, picture);
        put_slot(links, i, link);
        put_slot(names, i, slot_of(fetcher.native_names, i));
    }
}

int view_draw(int a, int b) {
    return engine::fx::effects_random().range_int(a, b);
}

void debug_error(const std::string& text) {
    if (engine::device().debug_build) engine::log_error(text);
}

}  // namespace game::promo
