/*
 * Turns the text of two JSON files into typed records, and writes platform ids back out as JSON.
 * Each parse starts in parse_document, which limits size and nesting before the parser runs, then
 * walks down through small reader functions that wrap one object at a time in Fields. A value of
 * the wrong kind throws a Fault that carries its place, and the two public parse functions catch
 * it, so a caller gets either a whole record or an error line. Optional keys that are absent leave
 * the record's default in place.
 */
#include "game/ads/ad_types.h"

#include <limits>

namespace game {

namespace {

constexpr size_t kMaxFileBytes = 256 * 1024;
constexpr int kMaxDepth = 16;
constexpr size_t kMaxListEntries = 256;

// Thrown inside this namespace and turned into the `error` text by the two public parse functions.
// It has no standard exception base, so a handler for std::exception would not catch it.
struct Fault {
    std::string message;
};

// Reads the fields of one JSON object, naming the place of a fault ("advertisers 2,
// field 'bannerSettings'") in what it throws.
class Fields {
  public:
    // Keeps a reference to `j`, so the JSON value must outlive this object; the place text is held
    // as a copy.
    Fields(const engine::json& j, std::string where) : j_(j), where_(std::move(where)) {
        if (!j.is_object()) throw Fault{where_ + ": expected an object"};
    }

    // Null means the key is absent. A key written with the value null is still found, so it fails
    // the caller's type check instead of counting as left out.
    const engine::json* find(const char* key) const {
        const auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    const engine::json& need(const char* key) const {
        const engine::json* v = find(key);
        if (!v) throw Fault{at(key) + " is missing"};
        return *v;
    }
    // Places grow as readers nest, because callers pass this text on as the next `where`: "f.json,
    // advertisers 2, field 'bannerSettings', field 'orderAndroid'".
    std::string at(const char* key) const {
        return (where_.empty() ? "" : where_ + ", ") + "field '" + key + "'";
    }

    int integer(const char* key, const engine::json& v) const {
        // The range is tested in 64 bits before the narrowing cast, so 2147483648 is refused
        // instead of wrapping to a negative number. A value written as 3.0 is a float to the
        // parser and is refused too.
        if (!v.is_number_integer() || v.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
            v.get<int64_t>() > std::numeric_limits<int32_t>::max())
            throw Fault{at(key) + ": expected a 32-bit whole number"};
        return static_cast<int>(v.get<int64_t>());
    }
    // An absent optional key leaves `out` untouched, which is how the defaults in the records
    // survive.
    void read(const char* key, int& out, bool required = false) const {
        if (const engine::json* v = required ? &need(key) : find(key)) out = integer(key, *v);
    }
    void read(const char* key, bool& out) const {
        if (const engine::json* v = find(key)) {
            if (!v->is_boolean()) throw Fault{at(key) + ": expected true or false"};
            out = v->get<bool>();
        }
    }
    void read(const char* key, std::string& out) const {
        if (const engine::json* v = find(key)) {
            if (!v->is_string()) throw Fault{at(key) + ": expected a text"};
            out = v->get<std::string>();
        }
    }
    // An enumeration by number (as the files store it) or by name.
    template <class E>
    void read_enum(const char* key, E& out, bool required = false) const {
        const engine::json* v = required ? &need(key) : find(key);
        if (!v) return;
        // The position in the name list is cast straight to the enumeration, so the enumerators
        // must run from 0 without gaps and the names must be in the same order.
        const engine::EnumNameList names = enum_names(E{});
        if (v->is_string()) {
            // Names match by exact spelling. An unknown name leaves the loop and reaches the throw
            // at the end.
            for (size_t i = 0; i < names.count; ++i)
                if (v->get<std::string>() == names.names[i]) {
                    out = static_cast<E>(i);
                    return;
                }
        } else if (v->is_number_integer() && v->get<int64_t>() >= 0 &&
                   v->get<int64_t>() < static_cast<int64_t>(names.count)) {
            // With the three AdPlatform names, 2 gives Windows and 3 is a fault.
            out = static_cast<E>(v->get<int64_t>());
            return;
        }
        throw Fault{at(key) + ": expected 0 to " + std::to_string(names.count - 1)};
    }
    template <class T, class F>
    void read_list(const char* key, std::vector<T>& out, F&& read_one,
                   bool required = false) const {
        const engine::json* v = required ? &need(key) : find(key);
        if (!v) return;
        if (!v->is_array()) throw Fault{at(key) + ": expected a list"};
        if (v->size() > kMaxListEntries)
            throw Fault{at(key) + ": more than " + std::to_string(kMaxListEntries) + " entries"};
        // Replaces what the list held, and only after the kind and size checks. If a later entry
        // throws, the list stays half filled, which does no harm because the parse functions drop
        // the whole record.
        out.clear();
        // Entries are numbered from 0 in messages, so "advertisers 2" is the third one.
        for (size_t i = 0; i < v->size(); ++i)
            out.push_back(read_one(
                (*v)[i], (where_.empty() ? "" : where_ + ", ") + key + " " + std::to_string(i)));
    }

  private:
    const engine::json& j_;
    std::string where_;
};

NetworkUnitId read_unit(const engine::json& j, const std::string& where) {
    const Fields f(j, where);
    NetworkUnitId u;
    f.read("id", u.id);
    f.read("displayName", u.displayName);
    f.read("notRequired", u.notRequired);
    return u;
}

NetworkPlatformIds read_platform_ids(const engine::json& j, const std::string& where) {
    const Fields f(j, where);
    NetworkPlatformIds p;
    f.read_enum("platform", p.platform);
    f.read("enabled", p.enabled);
    f.read("appId", p.appId);
    if (const engine::json* v = f.find("idBanner")) p.idBanner = read_unit(*v, f.at("idBanner"));
    if (const engine::json* v = f.find("idInterstitial"))
        p.idInterstitial = read_unit(*v, f.at("idInterstitial"));
    if (const engine::json* v = f.find("idRewarded"))
        p.idRewarded = read_unit(*v, f.at("idRewarded"));
    f.read("hasBanner", p.hasBanner);
    f.read("hasInterstitial", p.hasInterstitial);
    f.read("hasRewarded", p.hasRewarded);
    f.read("directedForChildren", p.directedForChildren);
    return p;
}

NetworkEntry read_entry(const engine::json& j, const std::string& where) {
    const Fields f(j, where);
    NetworkEntry e;
    // Required even in the lenient settings file: the default is Admob, so an entry without this
    // key would otherwise pass as Admob's.
    f.read_enum("advertiser", e.advertiser, true);
    f.read("useSDK", e.useSDK);
    f.read_list("platformSettings", e.platformSettings, read_platform_ids);
    return e;
}

// The external file must give every key; the settings may leave values at 0.
AdTypeRanking read_type_ranking(const engine::json& j, const std::string& where, bool strict) {
    const Fields f(j, where);
    AdTypeRanking r;
    // Stored as given and not compared with the block it stands in; settings_for chooses by block,
    // not by this value.
    f.read_enum("adType", r.adType, strict);
    f.read("orderAndroid", r.orderAndroid, strict);
    f.read("orderiOS", r.orderiOS, strict);
    f.read("orderWindows", r.orderWindows, strict);
    f.read("weightAndroid", r.weightAndroid, strict);
    f.read("weightiOS", r.weightiOS, strict);
    f.read("weightWindows", r.weightWindows, strict);
    f.read("percentAndroid", r.percentAndroid, strict);
    f.read("percentiOS", r.percentiOS, strict);
    f.read("percentWindows", r.percentWindows, strict);
    // A negative weight would make the cumulative sums shrink and the draw meaningless.
    if (r.weightAndroid < 0) throw Fault{f.at("weightAndroid") + ": expected 0 or more"};
    return r;
}

NetworkRanking read_ranking(const engine::json& j, const std::string& where, bool strict) {
    const Fields f(j, where);
    NetworkRanking r;
    f.read_enum("advertiser", r.advertiser, true);
    // Optional in both files, even when `strict` is set.
    f.read("advertiserName", r.advertiserName);
    const auto type = [&](const char* key, AdTypeRanking& out) {
        // When not strict, a missing block keeps its zeros, which mean the network is not used for
        // that ad type.
        if (const engine::json* v = strict ? &f.need(key) : f.find(key))
            out = read_type_ranking(*v, f.at(key), strict);
    };
    type("bannerSettings", r.bannerSettings);
    type("interstitialSettings", r.interstitialSettings);
    type("rewardedSettings", r.rewardedSettings);
    return r;
}

engine::json parse_document(const std::string& text, const std::string& file) {
    if (text.empty()) throw Fault{file + ": the file is empty"};
    if (text.size() > kMaxFileBytes) throw Fault{file + ": the file is larger than 256 KiB"};
    // Depth is measured on the raw text, so a deeply nested file is refused before the parser
    // works through it.
    if (engine::json_nesting_depth(text) > kMaxDepth)
        throw Fault{file + ": nesting deeper than " + std::to_string(kMaxDepth)};
    try {
        return engine::json::parse(text);
    } catch (const engine::json::exception& e) {
        // Changes the library's exception into a Fault, so the public functions need to catch only
        // one type.
        throw Fault{file + ": not valid JSON (" + e.what() + ")"};
    }
}

}  // namespace

const AdTypeRanking& NetworkRanking::settings_for(SupportedAdTypes type) const {
    switch (type) {
        case SupportedAdTypes::Banner:
            return bannerSettings;
        case SupportedAdTypes::Interstitial:
            return interstitialSettings;
        // None lands here as well and gets the rewarded settings.
        default:
            return rewardedSettings;
    }
}

// The pointer points into mediationSettings, so changing that list can invalidate it. With
// duplicate entries for a network the first wins.
const NetworkRanking* AdMediationSettings::ranking_of(AdNetworkId network) const {
    for (const NetworkRanking& r : mediationSettings)
        if (r.advertiser == network) return &r;
    return nullptr;
}

// Returns a copy. The search ends at the first entry for the network even if its list is empty,
// and `useSDK` is not considered.
std::vector<NetworkPlatformIds> AdMediationSettings::platform_ids_of(AdNetworkId network) const {
    for (const NetworkEntry& e : advertiserSettings)
        if (e.advertiser == network) return e.platformSettings;
    return {};
}

// `error` is written only on failure; on success it keeps whatever the caller had in it.
std::optional<AdMediationSettings> parse_ad_settings(const std::string& text,
                                                     const std::string& file, std::string& error) {
    try {
        const engine::json doc = parse_document(text, file);
        const Fields f(doc, file);
        AdMediationSettings s;
        // The key must be present, but an empty list is accepted.
        f.read_list("advertiserSettings", s.advertiserSettings, read_entry, true);
        f.read_list(
            "mediationSettings", s.mediationSettings,
            [](const engine::json& j, const std::string& w) { return read_ranking(j, w, false); },
            true);
        f.read("debugMode", s.debugMode);
        f.read("canShowBanner", s.canShowBanner);
        f.read_enum("bannerMediation", s.bannerMediation);
        f.read_enum("interstitialMediation", s.interstitialMediation);
        f.read_enum("rewardedMediation", s.rewardedMediation);
        f.read("externalFileUrl", s.externalFileUrl);
        return s;
    } catch (const Fault& fault) {
        error = fault.message;
    }
    return std::nullopt;
}

// Unlike the settings, the mediation kinds are required and the rankings are read strictly, so a
// key left out is a fault and cannot quietly replace a ranking with a default of 0.
std::optional<MediationOverride> parse_mediation_override(const std::string& text,
                                                          const std::string& file,
                                                          std::string& error) {
    try {
        const engine::json doc = parse_document(text, file);
        const Fields f(doc, file);
        MediationOverride o;
        f.read_enum("bannerMediation", o.bannerMediation, true);
        f.read_enum("interstitialMediation", o.interstitialMediation, true);
        f.read_enum("rewardedMediation", o.rewardedMediation, true);
        f.read_list(
            "advertisers", o.advertisers,
            [](const engine::json& j, const std::string& w) { return read_ranking(j, w, true); },
            true);
        return o;
    } catch (const Fault& fault) {
        error = fault.message;
    }
    return std::nullopt;
}

// Uses the same keys as read_platform_ids and writes the platform as its number, a form read_enum
// accepts.
engine::json platform_ids_json(const std::vector<NetworkPlatformIds>& ids) {
    const auto unit = [](const NetworkUnitId& u) {
        return engine::json{
            {"id", u.id}, {"displayName", u.displayName}, {"notRequired", u.notRequired}};
    };
    // Starts as an array so that an empty list is written as [] and not as null.
    engine::json out = engine::json::array();
    for (const NetworkPlatformIds& p : ids)
        out.push_back({{"platform", static_cast<int>(p.platform)},
                       {"enabled", p.enabled},
                       {"appId", p.appId},
                       {"idBanner", unit(p.idBanner)},
                       {"idInterstitial", unit(p.idInterstitial)},
                       {"idRewarded", unit(p.idRewarded)},
                       {"hasBanner", p.hasBanner},
                       {"hasInterstitial", p.hasInterstitial},
                       {"hasRewarded", p.hasRewarded},
                       {"directedForChildren", p.directedForChildren}});
    return out;
}

}  // namespace game
