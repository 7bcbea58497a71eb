/*
 * Stands in for advertising networks. A network loads one ad per format through delayed posts,
 * draws against its fill chance, and on show() opens a panel that counts down in real time and
 * reports whether the countdown had run out. Settings sit in one checked JSON document held by the
 * service; networks look them up afresh, so a merged change takes effect at the next load or show.
 * Loads begin in set_up(), so a network has nothing to show before that call and the first load
 * delay. Answers travel through post(), which drops them once the service is gone.
 */
#include "platform/simulated_ads.h"

#include <cmath>

#include "engine/core/file_reader.h"
#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace platform {

namespace {

constexpr const char* kPanelTemplate = "ad_network_panel";
constexpr const char* kBannerTemplate = "ad_network_banner";
constexpr int kMaxDepth = 8;
constexpr size_t kMaxNetworks = 64;

// Set by the constructor and cleared by the destructor of the same object, so the driver's static
// can find the running service.
SimulatedAds* g_current = nullptr;

// Checks one network's settings object; an empty string when it is sound.
std::string check_network(const engine::json& j, const std::string& where) {
    if (!j.is_object()) return where + ": expected an object";
    // Unknown keys are refused instead of skipped, so a misspelt setting is reported with its
    // place.
    for (const auto& [key, v] : j.items()) {
        const std::string at = where + ", field '" + key + "'";
        if (key == "ready" || key == "auto_close") {
            if (!v.is_boolean()) return at + ": expected true or false";
        } else if (key == "fill") {
            // The range is tested in the negated form so that NaN, which fails both comparisons,
            // is refused as well.
            if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= 1))
                return at + ": expected a chance from 0 to 1";
        } else if (key == "load_delay" || key == "countdown") {
            if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= 60))
                return at + ": expected seconds from 0 to 60";
        } else if (key == "outcome") {
            if (!v.is_string() || (v != "completed" && v != "skipped" && v != "failed"))
                return at + ": expected completed, skipped or failed";
        } else {
            return at + ": not a setting of a simulated network";
        }
    }
    return {};
}

// Copies just the fields present in `j`, leaving the others as an earlier layer set them. The
// types must have passed check_network() first, because get<>() throws on a mismatch.
void overlay(SimulatedNetworkSettings& s, const engine::json& j) {
    if (!j.is_object()) return;
    if (j.contains("ready")) s.ready = j["ready"].get<bool>();
    if (j.contains("auto_close")) s.auto_close = j["auto_close"].get<bool>();
    if (j.contains("fill")) s.fill = j["fill"].get<float>();
    if (j.contains("load_delay")) s.load_delay = j["load_delay"].get<float>();
    if (j.contains("countdown")) s.countdown = j["countdown"].get<float>();
    if (j.contains("outcome")) s.outcome = j["outcome"].get<std::string>();
}

}  // namespace

// Stops at the first fault and returns a copy of the document when there is none. Pass `error` in
// empty: an empty "networks" object does not reset it, and old text would count as a fault.
std::optional<engine::json> check_ad_settings(const engine::json& doc, std::string& error) {
    if (!doc.is_object()) {
        error = "expected an object";
        return std::nullopt;
    }
    for (const auto& [key, v] : doc.items()) {
        if (key == "default") {
            error = check_network(v, "field 'default'");
        } else if (key == "networks") {
            if (!v.is_object() || v.size() > kMaxNetworks) {
                error = "field 'networks': expected an object of at most 64 networks";
            } else {
                for (const auto& [name, n] : v.items()) {
                    error = check_network(n, "network '" + name + "'");
                    // Leave at the first fault, since the check of the next sound network would
                    // overwrite the message with an empty string.
                    if (!error.empty()) break;
                }
            }
        } else {
            error = "field '" + key + "': expected 'default' or 'networks'";
        }
        if (!error.empty()) return std::nullopt;
    }
    return doc;
}

std::optional<engine::json> parse_ad_settings_text(const std::string& text, const std::string& file,
                                                   std::string& error) {
    // Depth is measured on the raw text, before the parser builds anything from it. The settings
    // form itself needs only three levels of objects.
    if (engine::json_nesting_depth(text) > kMaxDepth) {
        error = file + ": nesting deeper than " + std::to_string(kMaxDepth);
        return std::nullopt;
    }
    engine::json doc;
    try {
        doc = engine::json::parse(text);
    } catch (const engine::json::exception& e) {
        error = file + ": not valid JSON (" + e.what() + ")";
        return std::nullopt;
    }
    std::string fault;
    auto checked = check_ad_settings(doc, fault);
    if (!checked) error = file + ": " + fault;
    return checked;
}

// ---- One network ----------------------------------------------------------------------------

class SimulatedAds::Network : public engine::service::AdNetwork {
  public:
    Network(SimulatedAds& service, std::string name) : service_(service), name_(std::move(name)) {}

    void set_up(int consent, int ccpa_consent, const engine::json&) override {
        // Consent is stored ahead of the guard, so a repeated set_up() still updates it but does
        // not start the loads again.
        set_consent(consent, ccpa_consent);
        if (set_up_) return;
        set_up_ = true;
        for (int f = 0; f < 3; ++f) load(static_cast<engine::service::AdFormat>(f));
    }
    void set_consent(int consent, int ccpa_consent) override {
        consent_ = consent;
        ccpa_consent_ = ccpa_consent;
    }
    bool ready(engine::service::AdFormat format) const override {
        // Turning "ready" off hides a loaded ad without discarding it; turning it on again makes
        // the same ad available at once.
        return settings().ready && slot(format).loaded;
    }

    void show(engine::service::AdFormat format,
              std::function<void(engine::service::AdOutcome)> done) override {
        const SimulatedNetworkSettings s = settings();
        // Posts the outcome with no delay instead of calling `done` directly, so the caller hears
        // of it through the answer queue even when show() fails straight away. An empty `done` is
        // allowed.
        const auto answer = [this, done](engine::service::AdOutcome outcome) {
            service_.post(0, [done, outcome] {
                if (done) done(outcome);
            });
        };
        // Refused before the slot is touched, so a loaded ad survives a "failed" outcome and can
        // be shown once the setting changes.
        if (!ready(format) || s.outcome == "failed") {
            answer(engine::service::AdOutcome::Failed);
            return;
        }
        // A banner counts as completed as soon as its strip is open, and it does not use up the
        // loaded slot.
        if (format == engine::service::AdFormat::Banner) {
            if (!open_banner()) {
                answer(engine::service::AdOutcome::Failed);
                return;
            }
            answer(engine::service::AdOutcome::Completed);
            return;
        }
        // A shown ad is used up; the next one starts loading.
        slot(format).loaded = false;
        // Must follow the clearing of `loaded`, because load() returns at once for a slot that is
        // still full.
        load(format);
        engine::SceneNode* root = engine::instantiate(engine::TemplateRef{kPanelTemplate});
        simulated_ad_panel* panel = root ? root->get_script<simulated_ad_panel>() : nullptr;
        if (!panel) {
            // A template without the panel script would leave a screen that nothing closes, so its
            // node is removed before failing.
            if (root) engine::world().destroy(root);
            answer(engine::service::AdOutcome::Failed);
            return;
        }
        engine::world().keep_across_loads(root);
        // With a countdown of 5, "skipped" closes at 2.5 s, before the countdown ends, and so
        // reports Skipped; "completed" with auto_close closes at 5 s and reports Completed;
        // otherwise -1 leaves closing to the button.
        const float closes_itself =
            s.outcome == "skipped" ? s.countdown * 0.5f : (s.auto_close ? s.countdown : -1);
        engine::log_info(name_ + " shows " + engine::service::ad_format_name(format));
        panel->begin(name_, format, s.countdown, closes_itself, [answer](bool ran_out) {
            answer(ran_out ? engine::service::AdOutcome::Completed
                           : engine::service::AdOutcome::Skipped);
        });
    }

    void hide_banner() override {
        if (engine::SceneNode* banner = banner_.get()) engine::world().destroy(banner);
        banner_ = {};
    }

    // A load takes the delay; then with the fill chance an ad arrives, else it tries again.
    void load(engine::service::AdFormat format) {
        Slot& s = slot(format);
        // Keeps one load per slot: a request made while one is running or an ad is waiting does
        // nothing.
        if (s.loading || s.loaded) return;
        s.loading = true;
        service_.post(settings().load_delay, [this, format] {
            Slot& done = slot(format);
            done.loading = false;
            const SimulatedNetworkSettings st = settings();
            // With a fill of 0.25 a draw of 0.2 brings an ad and a draw of 0.25 does not. A
            // network that is not ready makes no draw.
            if (st.ready && service_.random().value01() < st.fill) {
                done.loaded = true;
            } else {
                // A network that has no ad asks again a little later, as SDKs do.
                service_.post(std::max(st.load_delay, 0.5f), [this, format] { load(format); });
            }
        });
    }

  private:
    struct Slot {
        bool loaded = false;
        bool loading = false;
    };
    SimulatedNetworkSettings settings() const { return service_.settings_of(name_); }
    Slot& slot(engine::service::AdFormat f) { return slots_[static_cast<int>(f)]; }
    const Slot& slot(engine::service::AdFormat f) const { return slots_[static_cast<int>(f)]; }

    bool open_banner() {
        // An open banner is reused, so asking twice does not stack two strips.
        if (banner_.get()) return true;
        engine::SceneNode* root = engine::instantiate(engine::TemplateRef{kBannerTemplate});
        auto* banner = root ? root->get_script<simulated_ad_banner>() : nullptr;
        if (!banner) {
            if (root) engine::world().destroy(root);
            return false;
        }
        engine::world().keep_across_loads(root);
        if (engine::Text* t = banner->network_text.get()) t->set_text(name_);
        banner_ = root->ref();
        return true;
    }

    SimulatedAds& service_;
    std::string name_;
    bool set_up_ = false;
    int consent_ = 0, ccpa_consent_ = 0;
    // Indexed by the numeric value of AdFormat; the loop in set_up() runs over the same three
    // values, so the two must change together.
    Slot slots_[3];
    engine::NodeRef banner_;
};

// ---- The service ----------------------------------------------------------------------------

SimulatedAds::SimulatedAds(std::filesystem::path settings_file) : doc_(engine::json::object()) {
    // Set before the early returns below, so a service running on defaults can still be reached
    // and given settings by the driver.
    g_current = this;
    if (settings_file.empty()) return;
    const engine::FileText file = engine::read_file(settings_file, engine::file_cap::settings);
    if (file.missing()) return;  // every network keeps the defaults
    if (!file.ok()) {
        engine::log_warning(file.message() + "; the simulated ad networks keep their defaults");
        return;
    }
    std::string error;
    const std::optional<engine::json> doc =
        parse_ad_settings_text(file.text, file.shown_name(), error);
    if (!doc) {
        engine::log_warning(error + "; the simulated ad networks keep their defaults");
        return;
    }
    doc_ = *doc;
}

SimulatedAds::~SimulatedAds() {
    // If a newer service has already taken the place, the older one's end must not clear it.
    if (g_current == this) g_current = nullptr;
}

SimulatedAds* SimulatedAds::current() {
    return g_current;
}

// The token expires with the service. Since the service owns its networks, this check also covers
// posted answers that captured a network's `this`.
void SimulatedAds::post(double seconds, std::function<void()> answer) {
    engine::service::answers().post_after(seconds, [alive = lifetime_.token(), answer] {
        if (!alive.expired()) answer();
    });
}

engine::service::AdNetwork* SimulatedAds::network(const std::string& name) {
    std::unique_ptr<Network>& n = networks_[name];
    // Created on first request and kept until the service ends. The map holds pointers, so the
    // address returned stays the same as more networks are added.
    if (!n) n = std::make_unique<Network>(*this, name);
    return n.get();
}

bool SimulatedAds::apply(const engine::json& doc, const std::string& source) {
    // Merged into a copy, so a refused document leaves the running one untouched. By the
    // merge-patch rules, fields left out keep their values and a null removes a field, which
    // brings back the layer beneath.
    engine::json merged = doc_;
    merged.merge_patch(doc);
    std::string error;
    if (!check_ad_settings(merged, error)) {
        engine::log_warning(source + ": " + error + "; the ad settings stay as they were");
        return false;
    }
    doc_ = std::move(merged);
    return true;
}

// Layers the built-in values, then "default", then the network's own entry. With a default
// countdown of 3 and {"outcome": "skipped"} for Unity, Unity gets 3 s and "skipped", while other
// networks keep the default outcome.
SimulatedNetworkSettings SimulatedAds::settings_of(const std::string& network) const {
    SimulatedNetworkSettings s;
    if (const auto d = doc_.find("default"); d != doc_.end()) overlay(s, *d);
    if (const auto n = doc_.find("networks"); n != doc_.end() && n->contains(network))
        overlay(s, (*n)[network]);
    return s;
}

namespace {
// The lambda runs during static initialisation to register the value; the bool exists only to
// trigger it. Reading gives a null document when no service runs, while writing then throws.
const bool registered_settings_static = [] {
    engine::StaticValueInfo info;
    info.name = "simulated_ads.settings";
    info.get = [] { return g_current ? g_current->settings() : engine::json(); };
    info.set = [](const engine::json& j, engine::RefResolver&) {
        if (!g_current) throw engine::FieldError("no simulated ad networks run");
        if (!g_current->apply(j, "simulated_ads.settings"))
            throw engine::FieldError("not a settings document of the simulated ad networks");
    };
    engine::add_static_value(std::move(info));
    return true;
}();
}  // namespace

// ---- The panels -----------------------------------------------------------------------------

void simulated_ad_panel::begin(const std::string& network, engine::service::AdFormat format,
                               float seconds, float closes_itself_after,
                               std::function<void(bool)> on_closed) {
    format_ = format;
    const double now = engine::game_time().real_time();
    ends_at_ = now + seconds;
    // A negative time means the panel does not close itself.
    closes_itself_at_ = closes_itself_after >= 0 ? now + closes_itself_after : -1;
    on_closed_ = std::move(on_closed);
    if (engine::Text* t = network_text.get()) t->set_text(network);
    if (engine::SceneNode* n = interstitial_label.get())
        n->set_active(format == engine::service::AdFormat::Interstitial);
    if (engine::SceneNode* n = rewarded_label.get())
        n->set_active(format == engine::service::AdFormat::Rewarded);
    // A rewarded video may be closed at any time, but pays only after its countdown.
    if (engine::SceneNode* b = close_button.get())
        b->set_active(format == engine::service::AdFormat::Rewarded);
    // Run one update now so the panel opens with the right number, and with its close button if
    // the countdown is zero.
    on_update();
}

bool simulated_ad_panel::countdown_ran_out() const {
    return engine::game_time().real_time() >= ends_at_;
}

void simulated_ad_panel::on_update() {
    if (finished_) return;
    const double now = engine::game_time().real_time();
    const double left = ends_at_ - now;
    // Rounded up, so 4.2 s left reads "5" and the text goes blank only when the time is over.
    if (engine::Text* t = countdown_text.get())
        t->set_text(left > 0 ? std::to_string(static_cast<int>(std::ceil(left))) : "");
    if (left <= 0) {
        if (engine::SceneNode* b = close_button.get()) b->set_active(true);
        if (engine::SceneNode* c = countdown.get()) c->set_active(false);
    }
    // Comes after the countdown step: under auto_close both times are equal, so the panel closes
    // in the update that finds the countdown over, and it counts as run out.
    if (closes_itself_at_ >= 0 && now >= closes_itself_at_) finish();
}

void simulated_ad_panel::close_pressed() {
    if (!finished_) finish();
}

void simulated_ad_panel::finish() {
    // Set before the callback so that a close press or update arriving during or after it cannot
    // report the ad twice.
    finished_ = true;
    const bool ran_out = countdown_ran_out();
    if (on_closed_) on_closed_(ran_out);
    on_closed_ = {};
    engine::world().destroy(&node());
}

}  // namespace platform

using platform::simulated_ad_banner;
using platform::simulated_ad_panel;
// These strings are the names the engine knows the members by, so they must stay in step with the
// panel's template.
ENGINE_REGISTER(simulated_ad_panel, engine::NodeScript) {
    r.field("network_text", &simulated_ad_panel::network_text);
    r.field("countdown_text", &simulated_ad_panel::countdown_text);
    r.field("countdown", &simulated_ad_panel::countdown);
    r.field("close_button", &simulated_ad_panel::close_button);
    r.field("interstitial_label", &simulated_ad_panel::interstitial_label);
    r.field("rewarded_label", &simulated_ad_panel::rewarded_label);
    r.method<&simulated_ad_panel::close_pressed>("close_pressed");
}

ENGINE_REGISTER(simulated_ad_banner, engine::NodeScript) {
    r.field("network_text", &simulated_ad_banner::network_text);
}
