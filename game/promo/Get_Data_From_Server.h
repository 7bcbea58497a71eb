#pragma once
// The promotion catalogue fetcher on the services node (tag "ads_obj", kept across scene
// loads): downloads once per run, as interleaved step tasks with no retries, the promotion
// interstitial's pictures and links, the native entries (links, names, pictures) of this
// product, the top-new-games links and the player's country. Slot 0 of every array stays
// empty and any slot may still be empty when a view reads it.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/codec.h"
#include "engine/core/node.h"

namespace game {

class Get_Data_From_Server : public engine::NodeScript {
    ENGINE_SCRIPT(Get_Data_From_Server)
  public:
    enum class screen_type { landscape = 0, potrait = 1 };
    enum class account_type { local_account = 0, global_account = 1 };
    static constexpr int kAccounts = 37;  // product codes 0 to 36
    static constexpr int kFirstGlobalAccount = 11;

    screen_type screen_type_is = screen_type::landscape;
    account_type account_nature_is = account_type::local_account;
    int account_is = 0;
    int how_many_inst_games_have_to_fetch = 4;
    int total_inst_ads = 8;
    int total_native_ads = 5;
    int how_many_native_games_have_to_fetch = 5;  // kept for the scenes; nothing reads it
    std::string inst_images_account_string, inst_links_account_string;
    std::string native_images_account_string, native_links_account_string;
    std::string account_name_is;
    std::vector<engine::PictureRef> Inst_images;
    std::vector<std::string> inst_links;
    std::vector<std::string> top_new_games_links;
    std::vector<engine::PictureRef> native_images;
    std::vector<std::string> native_links, native_names;
    int dummy_inst_var = 0;

    static inline int inst_random_no = 0;
    static inline int inst_counter = 0;
    static inline int native_random_no = 0;
    static inline int native_counter = 0;

    void reassign_string();
    std::string get_inst_link(int k) const;
    engine::PictureRef get_inst_image(int k) const;
    std::string get_me_random_inst_link() const;
    void check_more_inst_images();

    // The address of the geo-IP answer.
    static std::string geo_ip_address();

    // Routines, started together by the opening sequence.
    engine::Task country_download();
    engine::Task inst_links_download();
    engine::Task inst_picture_download(std::string url);
    engine::Task top_new_games_download();
    engine::Task native_links_download();
    engine::Task native_pictures_download();

  protected:
    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

  private:
    void opening_sequence();
    void begin_downloads();
    bool downloads_begun_ = false;
};

ENGINE_ENUM_NAMES(Get_Data_From_Server::screen_type, "landscape", "potrait");
ENGINE_ENUM_NAMES(Get_Data_From_Server::account_type, "local_account", "global_account");

// Slot k of a catalogue array, or an empty value outside it.
template <class T>
T slot_of(const std::vector<T>& v, int k) {
    return k >= 0 && static_cast<size_t>(k) < v.size() ? v[static_cast<size_t>(k)] : T{};
}

}  // namespace game
