/*
 * Opens the release gate from the stored latch or, while that is 0, from the device's UTC day. The
 * day is parsed into the date fields and then compared, and passing both the date and the country
 * tests sets the latch.
 */
#include "game/ads/read_date.h"

#include <cstdio>
#include <string>

#include "engine/device/device.h"
#include "engine/prefs/pref_store.h"
#include "game/ads/ad_routines.h"
#include "game/core/names.h"

namespace game {

void read_date::Check_For_Release() {
    engine::PrefStore& prefs = engine::prefs();
    if (!prefs.has(keys::dev_rel)) prefs.set(keys::dev_rel, 0);
    if (prefs.get(keys::dev_rel) != 0) {
        dev_release = true;
        return;
    }
    const std::string today = engine::device().today_utc();
    int y = 0, m = 0, d = 0;
    // An unreadable day keeps the fields' old values; at 0 they compare as before the release.
    if (std::sscanf(today.c_str(), "%d-%d-%d", &y, &m, &d) == 3) {
        year = y;
        month = m;
        date = d;
    }
    compare_to_release();
}

void read_date::compare_to_release() {
    // The day counts only when year and month are equal: 2016-6-1 is not before 2016-5-28.
    const bool before = year < expected_year || (year == expected_year && month < expected_month) ||
                        (year == expected_year && month == expected_month && date < expected_date);
    if (before) {
        dev_release = false;
        return;
    }
    // Returns without storing anything, so the next check asks again.
    if (ads::country_gate_closed()) return;
    dev_release = true;
    engine::prefs().set(keys::dev_rel, 1);
}

}  // namespace game

using game::read_date;
ENGINE_REGISTER(read_date, engine::NodeScript) {
    r.static_value("dev_release", &read_date::dev_release);
    r.field("date", &read_date::date);
    r.field("month", &read_date::month);
    r.field("year", &read_date::year);
    r.field("expected_date", &read_date::expected_date);
    r.field("expected_month", &read_date::expected_month);
    r.field("expected_year", &read_date::expected_year);
    r.method<&read_date::Check_For_Release>("Check_For_Release");
    r.method<&read_date::compare_to_release>("compare_to_release");
}
