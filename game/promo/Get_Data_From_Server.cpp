/*
 * Downloads the promotion catalogue and the player's country, and keeps links and pictures in slot
 * lists that other scripts read through the get_ methods. on_create builds the addresses and sizes
 * the lists; the first on_enable then starts the tasks, which wait for their requests frame by
 * frame and fill slots from 1 up. The tasks share the address strings and the static counters. A
 * picture's address is its folder string with a number appended, so reassign_string has to restore
 * the folder before the next number is added.
 */
#include "game/promo/Get_Data_From_Server.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene_render/pictures.h"
#include "engine/service/http.h"
#include "game/core/names.h"
#include "game/promo/catalogue_text.h"
#include "game/promo/promo_settings.h"

namespace game {
namespace {

constexpr int kMaxPictureSide = 2048;

// A downloaded picture as a texture named by its address, or nothing (with the reason).
engine::PictureRef publish(const std::string& url, const engine::service::HttpAnswer& answer,
                           std::string& error) {
    if (!answer.ok) {
        error = answer.error;
        return {};
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(answer.body.data());
    if (!engine::publish_encoded_picture(url, bytes, answer.body.size(), kMaxPictureSide)) {
        error = url + ": the answer is not a picture this game can show";
        return {};
    }
    return engine::PictureRef{url};
}

// Drops a value whose slot lies outside the list: with 6 entries, k may be 0 to 5. The downloads
// rely on this, as a server's answer does not resize the lists.
template <class T>
void put(std::vector<T>& v, int k, T value) {
    if (k >= 0 && static_cast<size_t>(k) < v.size()) v[static_cast<size_t>(k)] = std::move(value);
}

}  // namespace

std::string Get_Data_From_Server::geo_ip_address() {
    return promo::promo_settings().geo_ip_server + "json/";
}

// Rebuilds the folder and list addresses from the chosen screen, account and settings, which also
// removes a picture number appended earlier. An unknown screen type or account leaves the strings
// concerned as they were.
void Get_Data_From_Server::reassign_string() {
    const promo::PromoSettings& s = promo::promo_settings();
    const bool known_screen =
        screen_type_is == screen_type::landscape || screen_type_is == screen_type::potrait;
    const bool known_account = account_nature_is == account_type::local_account ||
                               account_nature_is == account_type::global_account;
    if (known_screen && known_account) {
        const std::string& server =
            account_nature_is == account_type::local_account ? s.local_server : s.global_server;
        // Nothing is put between server and folder, so the setting has to bring its own closing
        // slash. Landscape on the local account gives the local server followed by "inst/", with
        // the links in "inst/inst_links.html".
        const std::string folder =
            server + (screen_type_is == screen_type::landscape ? "inst/" : "potrait/inst/");
        inst_images_account_string = folder;
        inst_links_account_string = folder + "inst_links.html";
    }
    if (account_is >= 0 && account_is < kAccounts) {
        account_name_is = s.product_codes[static_cast<size_t>(account_is)];
        // The native ads choose their server by account number, not by account_nature_is: numbers
        // below kFirstGlobalAccount use the local one. A product code "abc" leads to the folder
        // "abc/native/" and the list "native_links_abc.html" in it.
        const std::string& server =
            account_is < kFirstGlobalAccount ? s.local_server : s.global_server;
        const std::string folder = server + account_name_is + "/native/";
        native_images_account_string = folder;
        native_links_account_string = folder + "native_links_" + account_name_is + ".html";
    }
}

void Get_Data_From_Server::on_create() {
    opening_sequence();
}

// A script runs tasks only once live, which follows its created hook in the same call; the
// downloads begin there, once per run.
void Get_Data_From_Server::on_enable() {
    if (downloads_begun_) return;
    downloads_begun_ = true;
    begin_downloads();
}

// The tag set here is the one by which Custom_Interstitial finds Ads_Count_Analytics, so that
// script belongs on this same node. The node is kept across scene loads, and the lists with it.
void Get_Data_From_Server::opening_sequence() {
    node().set_tag(tags::ads_obj);
    reassign_string();
    engine::world().keep_across_loads(&node());

    // Slots count from 1, so n items need n + 1 entries: 5 gives 6. A negative count gives one
    // entry, where the bare cast would ask for a huge list.
    const auto slots = [](int n) { return static_cast<size_t>(n < 0 ? 1 : n + 1); };
    Inst_images.assign(slots(how_many_inst_games_have_to_fetch), {});
    inst_links.assign(slots(how_many_inst_games_have_to_fetch), {});
    top_new_games_links.assign(slots(total_inst_ads), {});
    native_images.assign(slots(total_native_ads), {});
    native_links.assign(slots(total_native_ads), {});
    native_names.assign(slots(total_native_ads), {});
}

void Get_Data_From_Server::begin_downloads() {
    start_task(&Get_Data_From_Server::country_download);
    start_task(&Get_Data_From_Server::native_links_download);
    start_task(&Get_Data_From_Server::top_new_games_download);

    // Drawn before inst_links_download starts, because that task takes its starting position in
    // the list from this number.
    inst_random_no = engine::random().range_int(1, total_inst_ads);
    // Turns the folder into a file address: a draw of 3 gives "inst/3.jpg" in the landscape
    // folder.
    inst_images_account_string += std::to_string(inst_random_no) + ".jpg";
    start_task(&Get_Data_From_Server::inst_links_download);
    start_task(&Get_Data_From_Server::inst_picture_download, inst_images_account_string);

    // The native pictures start from number 1 instead of a draw, and each goes into the slot of
    // its own number.
    native_random_no = 1;
    native_images_account_string += std::to_string(native_random_no) + ".jpg";
    start_task(&Get_Data_From_Server::native_pictures_download);
}

// Cuts off downloads still waiting. Enabling the script again does not run begin_downloads a
// second time, so their slots stay as they are.
void Get_Data_From_Server::on_disable() {
    stop_all_tasks();
}

void Get_Data_From_Server::on_destroy() {
    stop_all_tasks();
}

// A failed request stores a fixed default country. An answer in which no country is found leaves
// the preference unchanged.
engine::Task Get_Data_From_Server::country_download() {
    engine::service::HttpRequest request(geo_ip_address());
    while (!request.done()) co_await engine::next_frame();
    if (!request.answer().ok) {
        engine::prefs().set(keys::which_country, "Pakistan");
        co_return;
    }
    if (const auto country = promo::country_of_geo_ip(request.answer().body))
        engine::prefs().set(keys::which_country, *country);
}

// Fills the link slots starting at the drawn number and wrapping at total_inst_ads. With a draw of
// 4, 5 ads in total and 3 wanted, slots 1, 2 and 3 get the fourth, fifth and first link. This is
// the order in which check_more_inst_images asks for pictures, so link and picture of a slot
// match.
engine::Task Get_Data_From_Server::inst_links_download() {
    engine::service::HttpRequest request(inst_links_account_string);
    while (!request.done()) co_await engine::next_frame();
    if (!request.answer().ok) co_return;
    const std::vector<std::string> list = promo::cut(request.answer().body, promo::kListSeparators);
    int index = inst_random_no - 1;
    while (dummy_inst_var < how_many_inst_games_have_to_fetch) {
        if (index >= total_inst_ads) index = 0;
        // A list shorter than expected ends the filling, and the remaining slots stay empty.
        if (index < 0 || static_cast<size_t>(index) >= list.size()) break;
        ++dummy_inst_var;
        put(inst_links, dummy_inst_var, list[static_cast<size_t>(index)]);
        ++index;
    }
}

// The address is taken by value because the task outlives the call, and check_more_inst_images
// rebuilds the member string meanwhile.
engine::Task Get_Data_From_Server::inst_picture_download(std::string url) {
    engine::service::HttpRequest request(url);
    while (!request.done()) co_await engine::next_frame();
    std::string error;
    const engine::PictureRef picture = publish(url, request.answer(), error);
    if (!picture) {
        engine::log_info(error);
        co_return;
    }
    // Raised only for a picture that can be shown, so the counter names the newest filled slot,
    // the one Custom_Interstitial displays.
    ++inst_counter;
    put(Inst_images, inst_counter, picture);
}

// Asks for one further picture per call, until inst_counter reaches the wanted number. The address
// is reset first; otherwise "4.jpg" would be appended to an address already ending in "3.jpg".
// After the last number it starts over: with 5 ads, 5 is followed by 1.
void Get_Data_From_Server::check_more_inst_images() {
    reassign_string();
    if (inst_counter >= how_many_inst_games_have_to_fetch) return;
    if (inst_random_no >= total_inst_ads) inst_random_no = 0;
    ++inst_random_no;
    inst_images_account_string += std::to_string(inst_random_no) + ".jpg";
    start_task(&Get_Data_From_Server::inst_picture_download, inst_images_account_string);
}

// Reads the same address as inst_links_download but keeps the server's order, without the
// rotation, for get_me_random_inst_link to draw from.
engine::Task Get_Data_From_Server::top_new_games_download() {
    engine::service::HttpRequest request(inst_links_account_string);
    while (!request.done()) co_await engine::next_frame();
    if (!request.answer().ok) co_return;
    const std::vector<std::string> list = promo::cut(request.answer().body, ",");
    for (size_t i = 0; static_cast<int>(i) < total_inst_ads && i < list.size(); ++i)
        put(top_new_games_links, static_cast<int>(i) + 1, list[i]);
}

// The answer holds the links first and then the names. With total_native_ads at 2 and four
// entries, the first two go to native_links slots 1 and 2, the last two to native_names slots 1
// and 2. If there are no more than n entries, the names stay empty.
engine::Task Get_Data_From_Server::native_links_download() {
    engine::service::HttpRequest request(native_links_account_string);
    while (!request.done()) co_await engine::next_frame();
    if (!request.answer().ok) co_return;
    const std::vector<std::string> list = promo::cut(request.answer().body, promo::kListSeparators);
    // A negative total counts as 0; cast directly, it would become a huge limit.
    const size_t n = static_cast<size_t>(std::max(total_native_ads, 0));
    for (size_t i = 0; i < n && i < list.size(); ++i)
        put(native_links, static_cast<int>(i) + 1, list[i]);
    if (list.size() > n)
        for (size_t i = n; i < 2 * n && i < list.size(); ++i)
            put(native_names, static_cast<int>(i - n) + 1, list[i]);
}

// Fetches the pictures one after another in a single task, since each step changes the address and
// number that the next one uses. A failure is logged and the loop goes on with the next number.
engine::Task Get_Data_From_Server::native_pictures_download() {
    constexpr int kRequests = 5;
    for (int step = 0; step < kRequests; ++step) {
        // Copied because reassign_string can rebuild the member while the request is waiting, and
        // publish still needs the address that was asked for.
        const std::string url = native_images_account_string;
        engine::service::HttpRequest request(url);
        while (!request.done()) co_await engine::next_frame();
        std::string error;
        const engine::PictureRef picture = publish(url, request.answer(), error);
        if (picture) {
            put(native_images, native_random_no, picture);
            ++native_counter;
        } else {
            engine::log_info(error);
        }
        // Leaves before the number moves on, so native_random_no stays at the last picture
        // requested.
        if (step == kRequests - 1) break;
        reassign_string();
        // With 3 native ads the five requests ask for 1, 2, 3, 1 and 2, so slots 1 and 2 are
        // fetched twice.
        if (native_random_no == total_native_ads) native_random_no = 0;
        ++native_random_no;
        native_images_account_string += std::to_string(native_random_no) + ".jpg";
    }
}

// Use the same k for get_inst_image to get the matching picture. The link is empty until the list
// has arrived.
std::string Get_Data_From_Server::get_inst_link(int k) const {
    return slot_of(inst_links, k);
}

engine::PictureRef Get_Data_From_Server::get_inst_image(int k) const {
    return slot_of(Inst_images, k);
}

// Draws from the whole list whatever pictures have been fetched, so the result is empty while the
// download is pending or if the list had no entry for that slot.
std::string Get_Data_From_Server::get_me_random_inst_link() const {
    return slot_of(top_new_games_links, engine::random().range_int(1, total_inst_ads));
}

}  // namespace game

using game::Get_Data_From_Server;
ENGINE_REGISTER(Get_Data_From_Server, engine::NodeScript) {
    r.field("screen_type_is", &Get_Data_From_Server::screen_type_is);
    r.field("account_nature_is", &Get_Data_From_Server::account_nature_is);
    r.field("account_is", &Get_Data_From_Server::account_is);
    r.field("how_many_inst_games_have_to_fetch",
            &Get_Data_From_Server::how_many_inst_games_have_to_fetch);
    r.field("total_inst_ads", &Get_Data_From_Server::total_inst_ads);
    r.field("total_native_ads", &Get_Data_From_Server::total_native_ads);
    r.field("how_many_native_games_have_to_fetch",
            &Get_Data_From_Server::how_many_native_games_have_to_fetch);
    r.field("inst_images_account_string", &Get_Data_From_Server::inst_images_account_string);
    r.field("inst_links_account_string", &Get_Data_From_Server::inst_links_account_string);
    r.field("native_images_account_string", &Get_Data_From_Server::native_images_account_string);
    r.field("native_links_account_string", &Get_Data_From_Server::native_links_account_string);
    r.field("account_name_is", &Get_Data_From_Server::account_name_is);
    r.field("Inst_images", &Get_Data_From_Server::Inst_images);
    r.field("inst_links", &Get_Data_From_Server::inst_links);
    r.field("top_new_games_links", &Get_Data_From_Server::top_new_games_links);
    r.field("native_images", &Get_Data_From_Server::native_images);
    r.field("native_links", &Get_Data_From_Server::native_links);
    r.field("native_names", &Get_Data_From_Server::native_names);
    r.field("dummy_inst_var", &Get_Data_From_Server::dummy_inst_var);
    // These four are static members shared by all instances, hence static_value and not field.
    r.static_value("inst_random_no", &Get_Data_From_Server::inst_random_no);
    r.static_value("inst_counter", &Get_Data_From_Server::inst_counter);
    r.static_value("native_random_no", &Get_Data_From_Server::native_random_no);
    r.static_value("native_counter", &Get_Data_From_Server::native_counter);
    r.method<&Get_Data_From_Server::reassign_string>("reassign_string");
    r.method<&Get_Data_From_Server::get_inst_link>("get_inst_link");
    r.method<&Get_Data_From_Server::get_inst_image>("get_inst_image");
    r.method<&Get_Data_From_Server::get_me_random_inst_link>("get_me_random_inst_link");
    r.method<&Get_Data_From_Server::check_more_inst_images>("check_more_inst_images");
    r.method<&Get_Data_From_Server::country_download>("country_download");
    r.method<&Get_Data_From_Server::inst_links_download>("inst_links_download");
    r.method<&Get_Data_From_Server::top_new_games_download>("top_new_games_download");
    r.method<&Get_Data_From_Server::native_links_download>("native_links_download");
    r.method<&Get_Data_From_Server::native_pictures_download>("native_pictures_download");
}
