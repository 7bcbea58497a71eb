#pragma once
// What the promotion views share: copying the catalogue's native entries into a view's own
// arrays (never an entry that links to this app), and the debug-build error lines.
#include <string>
#include <vector>

#include "engine/core/assets.h"

namespace game {

class Get_Data_From_Server;

namespace promo {

// Whether the device has network reachability.
bool reachable();
// For each catalogue slot 1 to total_native_ads holding a picture whose link goes to
// another app: copies picture, link and name into the same slot of the view's arrays
// (grown to hold it).
void copy_native_entries(const Get_Data_From_Server& fetcher,
                         std::vector<engine::PictureRef>& images, std::vector<std::string>& names,
                         std::vector<std::string>& links);
// A whole number from a to b for what a view shows. The views draw from the presentation
// stream, so a banner rotating in a level never shifts the game's own draws.
int view_draw(int a, int b);
// Logs an error line in a debug build only.
void debug_error(const std::string& text);

template <class T>
void put_slot(std::vector<T>& v, int k, T value) {
    if (k < 0) return;
    if (v.size() <= static_cast<size_t>(k)) v.resize(static_cast<size_t>(k) + 1);
    v[static_cast<size_t>(k)] = std::move(value);
}

}  // namespace promo
}  // namespace game
