/*
 * Chooses which advertising network serves each banner, interstitial and rewarded video, and falls
 * back to the publisher's own promotion when no network can serve a banner or interstitial.
 * Start-up reads the settings, adds one adapter per network in use, passes on the stored consent
 * and builds three ranked lists; a ranking fetched later may replace the ranks and rebuild the
 * lists. Show calls pick a ready adapter from the matching list, by fixed order or by weighted
 * chance. Failed banners come back through a callback that tries the next network. Initialization
 * has to succeed before any network can be picked, since the lists are empty until then.
 */
#include "game/ads/Advertisements.h"

#include <algorithm>

#include "engine/core/file_reader.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/service/http.h"
#include "engine/service/reachability.h"
#include "game/ads/AdNetworkAdapter.h"
#include "game/ads/AdScreenLog.h"
#include "game/ads/ads_removed.h"
#include "game/core/names.h"

namespace game {

namespace {

constexpr const char* kNodeName = "VizorAdsScripts";

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool starts_with(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

// The number a list is filtered and sorted by. In order mediation a smaller value goes first, in
// percent mediation a larger one does, and 0 means the network is left out in both.
int ranking_key(const Advertiser& a, SupportedAdTypes type, MediationKind kind) {
    const AdTypeRanking& r = a.ranking(type);
    return kind == MediationKind::OrderMediation ? r.orderAndroid : r.weightAndroid;
}

// Finds the manager in the live world and otherwise creates it on a node that survives scene
// loads, so callers need no manager placed in a scene. The new one is not yet initialized.
Advertisements* Advertisements::Instance() {
    if (Advertisements* live = engine::world().find_script<Advertisements>()) return live;
    engine::SceneNode* node = engine::world().create_node(kNodeName);
    engine::world().keep_across_loads(node);
    return node->add_script<Advertisements>();
}

void Advertisements::on_create() {
    instance = this;
    go = node().ref();
}

void Advertisements::on_destroy() {
    // Only the script that is still registered clears the pointer, so destroying an older manager
    // does not wipe out a newer one.
    if (instance == this) instance = nullptr;
}

// The log gets the line in every case, the screen only on request. An empty screen_text means that
// both show the same words.
void Advertisements::write_line(const std::string& text, bool screen,
                                const std::string& screen_text) {
    engine::log_info(text);
    if (screen) AdScreenLog::Write(node(), screen_text.empty() ? text : screen_text);
}

// ---- Start-up ---------------------------------------------------------------------------

void Advertisements::Initialize() {
    if (initialized) return;
    const engine::FileText file =
        engine::read_content_file(kSettingsFile, engine::file_cap::settings);
    std::string error = file.message();
    std::optional<AdMediationSettings> settings;
    if (file.ok()) settings = parse_ad_settings(file.text, file.shown_name(), error);
    // On a failed read or parse, initialized stays false, so a later call tries again. Until one
    // succeeds the ranked lists are empty and no network can be picked.
    if (!settings) {
        engine::log_error("The ads are not configured (" + error +
                          "): only the publisher's own promotion is shown");
        return;
    }
    Initialize(*settings);
}

void Advertisements::Initialize(const AdMediationSettings& settings) {
    if (initialized) return;
    // The mediation kinds are copied into fields of their own because a downloaded ranking may
    // replace them, while adSettings keeps the values read at start-up.
    adSettings = settings;
    bannerMediation = settings.bannerMediation;
    interstitialMediation = settings.interstitialMediation;
    rewardedMediation = settings.rewardedMediation;
    debug = settings.debugMode;
    canShowAdNetworkBanner = settings.canShowBanner;
    initialized = true;

    allAdvertisers.clear();
    // Walking the ids in ascending order fixes the order of allAdvertisers, which later decides
    // between networks of equal rank. If a network is entered twice in the settings, the first
    // entry counts.
    for (int id = 0; id < kAdNetworkCount; ++id) {
        const auto network = static_cast<AdNetworkId>(id);
        const auto entry =
            std::find_if(settings.advertiserSettings.begin(), settings.advertiserSettings.end(),
                         [&](const NetworkEntry& e) { return e.advertiser == network; });
        if (entry == settings.advertiserSettings.end() || !entry->useSDK) continue;
        auto* adapter = node().add_script<AdNetworkAdapter>();
        adapter->advertiser = network;
        Advertiser a;
        a.advertiserScript = adapter;
        a.advertiser = network;
        if (const NetworkRanking* ranking = settings.ranking_of(network)) {
            a.mediationSettings = *ranking;
            a.advertiser = ranking->advertiser;
        } else {
            // The settings should rank every network in use; one without a ranking stays
            // out of every list (all its orders and weights are 0) and says so once.
            a.mediationSettings.advertiser = network;
            engine::log_warning(std::string(kSettingsFile) + ": network " + enum_name(network) +
                                " is in use but has no ranking");
        }
        a.platformSettings = settings.platform_ids_of(network);
        allAdvertisers.push_back(std::move(a));
    }

    if (debug) {
        AdScreenLog::Write(node(), "User GDPR consent is set to: " +
                                       enum_name(GetConsent(keys::UserConsent.name)));
        AdScreenLog::Write(node(), "User CCPA consent is set to: " +
                                       enum_name(GetConsent(keys::CcpaConsent.name)));
    }
    // Adapters are set up once all of them exist and before any list is built, so no pick can
    // reach an adapter that has not been given its consent values and ids.
    for (const Advertiser& a : allAdvertisers)
        a.advertiserScript->SetUp(GetConsent(keys::UserConsent.name),
                                  GetConsent(keys::CcpaConsent.name), a.platformSettings);
    // The built-in ranking takes effect first and the download starts after it, so ads can be
    // picked while the file is still on its way.
    ApplySettings();
    LoadFile();
}

// Rebuilds the three lists from allAdvertisers and the current mediation kinds. The lists hold
// copies, so a change to a ranking or a kind has no effect on picks until this runs again. Running
// it repeatedly is harmless, as each list is cleared first.
void Advertisements::ApplySettings() {
    if (debug) {
        write_line("Banner mediation type: " + enum_name(bannerMediation), true);
        write_line("Interstitial mediation type: " + enum_name(interstitialMediation), true);
        write_line("Rewarded mediation type: " + enum_name(rewardedMediation), true);
    }
    const auto rank = [&](std::vector<Advertiser>& list, SupportedAdTypes type,
                          MediationKind kind) {
        list.clear();
        // For networks A, B and C with orders 2, 0 and 1 the list becomes C, A: B is dropped for
        // its zero. With weights 30, 0 and 70 in percent mediation the result is C, A as well, now
        // because 70 is the larger.
        for (const Advertiser& a : allAdvertisers)
            if (ranking_key(a, type, kind) != 0) list.push_back(a);
        // Stable, so equal keys keep the network order.
        std::stable_sort(list.begin(), list.end(), [&](const Advertiser& x, const Advertiser& y) {
            const int kx = ranking_key(x, type, kind);
            const int ky = ranking_key(y, type, kind);
            return kind == MediationKind::OrderMediation ? kx < ky : kx > ky;
        });
    };
    rank(bannerAdvertisers, SupportedAdTypes::Banner, bannerMediation);
    rank(interstitialAdvertisers, SupportedAdTypes::Interstitial, interstitialMediation);
    rank(rewardedAdvertisers, SupportedAdTypes::Rewarded, rewardedMediation);
}

// ---- The external ranking file --------------------------------------------------------------

void Advertisements::LoadFile() {
    const std::string& url = adSettings.externalFileUrl;
    // An empty address, or one that starts with neither prefix, means there is no external
    // ranking, and the built-in one stays without a message.
    if (url.empty() || !(starts_with(url, "http") || starts_with(url, "file"))) return;
    start_task(&Advertisements::load_external_file);
}

// Runs as a task over several frames: get the text, parse it, then apply it. Each failure leaves
// before UpdateSettings, so the ranking in use is replaced only by a file that parsed as a whole.
engine::Task Advertisements::load_external_file() {
    const std::string url = adSettings.externalFileUrl;
    if (debug) write_line("URL: " + url, true);
    std::string text, error;
    if (starts_with(url, "file://")) {
        // A local address names a file inside the content folder; it arrives after
        // start-up, as a download would.
        co_await engine::next_frame();
        const engine::FileText file =
            engine::read_file(engine::content_dir(), url.substr(7), engine::file_cap::settings);
        if (file.ok())
            text = file.text;
        else
            error = file.message();
    } else {
        // The request is polled once per frame, so the game keeps running while it is pending. It
        // lives in the task, which reads the answer only after done() is true.
        engine::service::HttpRequest request(url);
        while (!request.done()) co_await engine::next_frame();
        if (request.answer().ok)
            text = request.answer().body;
        else
            error = request.answer().error;
    }
    if (!error.empty()) {
        if (debug) write_line("Could not download config file " + error, true);
        engine::log_warning(url + ": " + error + "; the built-in ranking stays");
        co_return;
    }
    std::string fault;
    const std::optional<MediationOverride> file = parse_mediation_override(text, url, fault);
    if (!file) {
        if (debug) write_line("File was not in correct format", true);
        engine::log_warning(fault + "; the built-in ranking stays");
        co_return;
    }
    engine::log_info(enum_name(file->interstitialMediation));
    UpdateSettings(*file);
}

// Takes all three mediation kinds from the file, but rankings only for networks already in use:
// one without an adapter is ignored, and one the file leaves out keeps its old ranking. If the
// file ranks a network twice, the later entry wins. ApplySettings has to follow, or the lists
// would still hold the old copies.
void Advertisements::UpdateSettings(const MediationOverride& adOrder) {
    bannerMediation = adOrder.bannerMediation;
    interstitialMediation = adOrder.interstitialMediation;
    rewardedMediation = adOrder.rewardedMediation;
    for (const NetworkRanking& ranking : adOrder.advertisers)
        for (Advertiser& a : allAdvertisers)
            if (a.mediationSettings.advertiser == ranking.advertiser) a.mediationSettings = ranking;
    if (debug) write_line("File Config Loaded", true);
    ApplySettings();
}

// ---- Consent and removal --------------------------------------------------------------------

void Advertisements::SetUserConsent(bool accept) {
    // The choice is stored first because UpdateUserConsent reads it back from the preferences.
    // Before initialization storing is enough, as Initialize passes the stored values to each
    // adapter.
    engine::prefs().set(keys::UserConsent,
                        static_cast<int>(accept ? UserConsent::Accept : UserConsent::Deny));
    if (initialized) UpdateUserConsent();
}

void Advertisements::SetCCPAConsent(bool accept) {
    engine::prefs().set(keys::CcpaConsent,
                        static_cast<int>(accept ? UserConsent::Accept : UserConsent::Deny));
    if (initialized) UpdateUserConsent();
}

// Sends both consents on every change, since an adapter takes them as a pair.
void Advertisements::UpdateUserConsent() {
    for (const Advertiser& a : allAdvertisers)
        a.advertiserScript->SetConsent(GetConsent(keys::UserConsent.name),
                                       GetConsent(keys::CcpaConsent.name));
}

// Unset is returned only while neither consent has been stored. Once one of them is, the other
// reads as the enum value numbered 0 until it gets an answer of its own.
UserConsent Advertisements::GetConsent(const std::string& fileName) const {
    if (!UserConsentWasSet()) return UserConsent::Unset;
    return static_cast<UserConsent>(engine::prefs().get_int(fileName, 0));
}

bool Advertisements::UserConsentWasSet() const {
    return engine::prefs().has(keys::UserConsent) || engine::prefs().has(keys::CcpaConsent);
}

void Advertisements::RemoveAds(bool remove) {
    ads::set_ads_removed(remove);
    // Removing ads also takes down a banner that is already showing. Turning ads back on shows
    // nothing by itself; the next show call does that.
    if (remove) HideBanner();
}

bool Advertisements::CanShowAds() const {
    return !ads::ads_removed();
}

bool Advertisements::is_internet_avail() const {
    return engine::service::reachability().online();
}

// ---- Picks ----------------------------------------------------------------------------------

bool Advertisements::is_ready(const Advertiser& a, SupportedAdTypes type) const {
    // A banner has to be both loaded and untried in the current round, which is what moves the
    // retry chain on to another network. The other two formats keep no such mark.
    const AdNetworkAdapter* s = a.advertiserScript;
    switch (type) {
        case SupportedAdTypes::Rewarded:
            return s->RewardedReady();
        case SupportedAdTypes::Interstitial:
            return s->InterstitialReady();
        case SupportedAdTypes::Banner:
            return s->BannerReady() && !s->BannerTried();
        default:
            return false;
    }
}

// The pointer leads into the list itself, so it must not be kept past the next ApplySettings,
// which rebuilds that list. Null means the network is not ranked for this ad type.
const Advertiser* Advertisements::first_of(const std::vector<Advertiser>& list,
                                           AdNetworkId network) const {
    for (const Advertiser& a : list)
        if (a.advertiser == network) return &a;
    return nullptr;
}

// The list is already sorted by order, so the first ready network is the best ranked one.
AdNetworkAdapter* Advertisements::UseOrder(const std::vector<Advertiser>& advertisers,
                                           SupportedAdTypes adType) const {
    for (const Advertiser& a : advertisers)
        if (is_ready(a, adType)) return a.advertiserScript;
    return nullptr;
}

// Draws one ready network with a chance in proportion to its weight. With weights 50, 30 and 20
// and the second not ready, the running totals are 50 and 70 and the draw is 0 to 69: 0 to 49
// picks the first, 50 to 69 the third. Networks that are not ready take no share, so the others'
// chances grow.
AdNetworkAdapter* Advertisements::UsePercent(const std::vector<Advertiser>& advertisers,
                                             SupportedAdTypes adType) {
    struct Kept {
        const Advertiser* advertiser;
        long long cumulative;
    };
    std::vector<Kept> kept;
    long long total = 0;
    for (const Advertiser& a : advertisers) {
        if (!is_ready(a, adType)) continue;
        total += ranking_key(a, adType, MediationKind::PercentMediation);
        kept.push_back({&a, total});
    }
    // Weights are 32-bit each, so the sum of at most ten stays far below this bound.
    const int bound = static_cast<int>(std::min<long long>(total, 0x7fffffff));
    // The upper bound is excluded, so the draw stays below the last running total and some entry
    // matches. When nothing is ready the total is 0, no draw is made and the result is null.
    const int r = bound > 0 ? engine::random().range_int_exclusive(0, bound) : 0;
    if (debug)
        for (const Kept& k : kept)
            write_line(
                enum_name(k.advertiser->advertiser) + " weight " + std::to_string(k.cumulative),
                true);
    for (const Kept& k : kept) {
        // The comparison is strict because draws start at 0: with a first total of 50, a draw of
        // 50 already belongs to the next network.
        if (k.cumulative > r) {
            if (debug)
                write_line("SHOW AD FROM: " + enum_name(k.advertiser->advertiser) + " weight " +
                               std::to_string(r),
                           true);
            return k.advertiser->advertiserScript;
        }
    }
    return nullptr;
}

AdNetworkAdapter* Advertisements::GetInterstitialAdvertiser() {
    return interstitialMediation == MediationKind::PercentMediation
               ? UsePercent(interstitialAdvertisers, SupportedAdTypes::Interstitial)
               : UseOrder(interstitialAdvertisers, SupportedAdTypes::Interstitial);
}

// ---- Interstitials --------------------------------------------------------------------------

void Advertisements::ShowInterstitial(std::function<void()> onClosed) {
    ShowInterstitial([onClosed = std::move(onClosed)](const std::string&) {
        if (onClosed) onClosed();
    });
}

void Advertisements::ShowInterstitial(std::function<void(const std::string&)> onClosed) {
    // onClosed travels only with an adapter's show call. When ads are removed, when the promotion
    // is raised instead, or when there is no pick, this returns without running it, so callers
    // must not wait for it.
    if (!CanShowAds()) return;
    // The publisher's own interstitial stands in only when no network is ready and the device is
    // online. Offline with nothing ready, the pick below is null and nothing is shown.
    if (!IsInterstitialAvailable() && is_internet_avail()) {
        show_custom_inst();
        return;
    }
    AdNetworkAdapter* pick = GetInterstitialAdvertiser();
    if (!pick) return;
    if (debug) write_line("Interstitial loaded from " + pick->text_form(), true);
    pick->ShowInterstitialAd(std::move(onClosed));
}

void Advertisements::ShowInterstitial(AdNetworkId advertiser, std::function<void()> onClosed) {
    if (!CanShowAds()) return;
    if (!IsInterstitialAvailable() && is_internet_avail()) {
        show_custom_inst();
        return;
    }
    // The named network is a preference, not a demand: if it is unranked or not ready, the normal
    // mediation chooses. Only one branch runs, so the callback is moved once.
    const Advertiser* a = first_of(interstitialAdvertisers, advertiser);
    if (a && a->advertiserScript->InterstitialReady())
        a->advertiserScript->ShowInterstitialAd(std::move(onClosed));
    else
        ShowInterstitial(std::move(onClosed));
}

bool Advertisements::IsInterstitialAvailable() const {
    // Removed ads make this false even when a network has an interstitial loaded.
    if (!CanShowAds()) return false;
    return std::any_of(interstitialAdvertisers.begin(), interstitialAdvertisers.end(),
                       [](const Advertiser& a) { return a.advertiserScript->InterstitialReady(); });
}

// ---- Rewarded videos ------------------------------------------------------------------------

void Advertisements::ShowRewardedVideo(std::function<void(bool)> CompleteMethod) {
    ShowRewardedVideo([done = std::move(CompleteMethod)](bool completed, const std::string&) {
        if (done) done(completed);
    });
}

void Advertisements::ShowRewardedVideo(
    std::function<void(bool, const std::string&)> CompleteMethod) {
    // Ad removal is not checked here or in IsRewardVideoAvailable, so rewarded videos stay on
    // offer after ads are removed. Without a ready network the method returns and the callback is
    // not run.
    AdNetworkAdapter* pick = rewardedMediation == MediationKind::PercentMediation
                                 ? UsePercent(rewardedAdvertisers, SupportedAdTypes::Rewarded)
                                 : UseOrder(rewardedAdvertisers, SupportedAdTypes::Rewarded);
    if (!pick) return;
    if (debug) write_line("Rewarded video loaded from " + pick->text_form(), true);
    pick->ShowRewarded(std::move(CompleteMethod));
}

void Advertisements::ShowRewardedVideo(
    AdNetworkId advertiser, std::function<void(bool, const std::string&)> CompleteMethod) {
    const Advertiser* a = first_of(rewardedAdvertisers, advertiser);
    const std::string name = enum_name(advertiser);
    // The named network goes first if it is ranked and ready; otherwise the same callback goes to
    // the general pick, whose answer may then carry another network's name.
    if (a && a->advertiserScript->RewardedReady()) {
        if (debug) write_line("Rewarded Video from " + name + " is available", true);
        a->advertiserScript->ShowRewarded(std::move(CompleteMethod));
        return;
    }
    if (debug) write_line("Rewarded Video from " + name + " is NOT available", true);
    ShowRewardedVideo(std::move(CompleteMethod));
}

bool Advertisements::IsRewardVideoAvailable() const {
    return std::any_of(rewardedAdvertisers.begin(), rewardedAdvertisers.end(),
                       [](const Advertiser& a) { return a.advertiserScript->RewardedReady(); });
}

// ---- Banners --------------------------------------------------------------------------------

void Advertisements::ShowBanner(BannerPosition position, BannerType bannerType) {
    if (!CanShowAds()) return;
    // Clearing the marks opens a new round in which each ranked network may be tried again.
    // Without it, networks tried for an earlier banner would be passed over.
    for (const Advertiser& a : bannerAdvertisers) a.advertiserScript->ClearBannerTried();
    hideBanners = false;
    // The network given here is a placeholder: LoadBanner reads it only when a specific advertiser
    // is asked for.
    LoadBanner(position, bannerType, false, AdNetworkId::Admob);
}

void Advertisements::ShowBanner(AdNetworkId advertiser, BannerPosition position,
                                BannerType bannerType) {
    if (!CanShowAds()) return;
    for (const Advertiser& a : bannerAdvertisers) a.advertiserScript->ClearBannerTried();
    LoadBanner(position, bannerType, true, advertiser);
}

void Advertisements::LoadBanner(BannerPosition position, BannerType bannerType,
                                bool specificAdvertiser, AdNetworkId advertiser) {
    // The answer may arrive after the manager is destroyed, so the callback holds a reference it
    // can test instead of a bare this.
    const engine::ScriptRef<Advertisements> self(this);
    const auto result = [self](bool shown, BannerPosition p, BannerType t) {
        if (Advertisements* manager = self.get()) manager->BannerDisplayedResult(shown, p, t);
    };
    // A named network is asked without a readiness test; being ranked for banners is enough. If it
    // fails, its mark is set and the retry goes through the general pick below.
    if (specificAdvertiser) {
        const Advertiser* a = first_of(bannerAdvertisers, advertiser);
        if (a && canShowAdNetworkBanner) {
            if (debug)
                write_line("Specific banner loaded from " + a->advertiserScript->text_form(), true);
            a->advertiserScript->ShowBannerAd(position, bannerType, result);
            return;
        }
        if (debug)
            write_line(
                (a ? a->advertiserScript->text_form() : std::string()) + " has no banner ads",
                true);
    }
    // The retry chain ends here. With A, B and C ready in order mediation, a failure of A leads to
    // B, then to C; after C all three are marked, the pick is null and the publisher's own banner
    // takes over.
    AdNetworkAdapter* pick = bannerMediation == MediationKind::PercentMediation
                                 ? UsePercent(bannerAdvertisers, SupportedAdTypes::Banner)
                                 : UseOrder(bannerAdvertisers, SupportedAdTypes::Banner);
    if (pick && canShowAdNetworkBanner) {
        if (debug) write_line("Banner loaded from " + pick->text_form(), true);
        pick->ShowBannerAd(position, bannerType, result);
        return;
    }
    // Also reached, whatever the pick, when canShowAdNetworkBanner is off. isBannerOnScreen speaks
    // of network banners only, so it is false while the own banner is requested.
    show_custom_banner();
    isBannerOnScreen = false;
    if (debug) write_line("No Banners Available", true);
}

void Advertisements::BannerDisplayedResult(bool succesfullyDisplayed, BannerPosition position,
                                           BannerType bannerType) {
    if (succesfullyDisplayed) {
        // The publisher's banner may be up from an earlier round, so it is hidden once a network's
        // banner is showing.
        hide_custom_banner();
        isBannerOnScreen = true;
        if (debug) write_line("Banner is on screen", true);
        return;
    }
    if (debug)
        write_line("Banner failed to load -> trying another advertiser", true,
                   std::string("Banner failed to load -> trying another advertiser hideBanners=") +
                       (hideBanners ? "True" : "False"));
    // A failure asks for another network only while banners are still wanted. After HideBanner the
    // chain stops here, so a late failure cannot bring up a new banner.
    if (!hideBanners) {
        LoadBanner(position, bannerType, false, AdNetworkId::Admob);
    } else {
        write_line("Stop Loading Banners", true);
    }
}

void Advertisements::HideBanner() {
    hide_custom_banner();
    if (debug) write_line("Hide Banners", true, "Hide banners");
    // Set before the adapters are called, so a failure reported during hiding does not start
    // another load.
    hideBanners = true;
    // Goes through every network in use, not just the ranked ones: a new ranking may have dropped
    // a network from the banner list while its banner is still up.
    for (const Advertiser& a : allAdvertisers) a.advertiserScript->HideBannerAd();
    isBannerOnScreen = false;
}

bool Advertisements::IsBannerAvailable() const {
    if (!CanShowAds()) return false;
    // Tried marks are not considered, so a network that failed in the current round still counts
    // if its service reports a banner ready.
    return std::any_of(bannerAdvertisers.begin(), bannerAdvertisers.end(),
                       [](const Advertiser& a) { return a.advertiserScript->BannerReady(); });
}

// ---- Promotion hooks ------------------------------------------------------------------------

void Advertisements::show_custom_inst() {
    // Like the two banner hooks below, this only raises an event; what appears on screen is up to
    // the listeners, and with none attached nothing is shown.
    On_Show_Custom_Interstitial.raise();
}

void Advertisements::show_custom_banner() {
    On_Show_Custom_Banner.raise();
}

void Advertisements::hide_custom_banner() {
    On_Hide_Custom_Banner.raise();
}

void Advertisements::DisplayAdvertisers(const std::vector<Advertiser>& advertisers) const {
    for (const Advertiser& a : advertisers)
        engine::log_info(enum_name(a.advertiser) + " banner order " +
                         std::to_string(a.mediationSettings.bannerSettings.orderAndroid) +
                         " interstitial order " +
                         std::to_string(a.mediationSettings.interstitialSettings.orderAndroid) +
                         " rewarded order " +
                         std::to_string(a.mediationSettings.rewardedSettings.orderAndroid));
}

}  // namespace game

using game::Advertisements;
// Exposes the state and the operations by name. ShowBanner and ShowInterstitial are bound to
// separately named methods, so a call by name does not reach the overloads above directly.
ENGINE_REGISTER(Advertisements, engine::NodeScript) {
    r.field("bannerMediation", &Advertisements::bannerMediation);
    r.field("interstitialMediation", &Advertisements::interstitialMediation);
    r.field("rewardedMediation", &Advertisements::rewardedMediation);
    r.field("isBannerOnScreen", &Advertisements::isBannerOnScreen);
    r.field("hideBanners", &Advertisements::hideBanners);
    r.field("debug", &Advertisements::debug);
    r.field("canShowAdNetworkBanner", &Advertisements::canShowAdNetworkBanner);
    r.field("initialized", &Advertisements::initialized);
    // Initialize has two overloads, so the cast is needed to select the one without arguments,
    // which reads the settings file.
    r.method<static_cast<void (Advertisements::*)()>(&Advertisements::Initialize)>("Initialize");
    r.method<&Advertisements::SetUserConsent>("SetUserConsent");
    r.method<&Advertisements::SetCCPAConsent>("SetCCPAConsent");
    r.method<&Advertisements::UpdateUserConsent>("UpdateUserConsent");
    r.method<&Advertisements::UserConsentWasSet>("UserConsentWasSet");
    r.method<&Advertisements::RemoveAds>("RemoveAds");
    r.method<&Advertisements::CanShowAds>("CanShowAds");
    r.method<&Advertisements::show_banner_bottom>("ShowBanner");
    r.method<&Advertisements::HideBanner>("HideBanner");
    r.method<&Advertisements::show_interstitial_any>("ShowInterstitial");
    r.method<&Advertisements::IsInterstitialAvailable>("IsInterstitialAvailable");
    r.method<&Advertisements::IsRewardVideoAvailable>("IsRewardVideoAvailable");
    r.method<&Advertisements::IsBannerAvailable>("IsBannerAvailable");
    r.method<&Advertisements::IsBannerOnScreen>("IsBannerOnScreen");
    r.method<&Advertisements::is_internet_avail>("is_internet_avail");
    r.method<&Advertisements::show_custom_inst>("show_custom_inst");
    r.method<&Advertisements::show_custom_banner>("show_custom_banner");
    r.method<&Advertisements::hide_custom_banner>("hide_custom_banner");
    r.method<&Advertisements::ApplySettings>("ApplySettings");
    r.method<&Advertisements::LoadFile>("LoadFile");
}
