#pragma once
// Persistent player preferences: a small typed key-value store kept in one JSON file.
//
// Saving never loses a write: the new content goes to a temporary file (a unique name, so two
// writers never share one) that is flushed and renamed over the old one, and the old file is
// kept as "<file>.bak" first. Only regular files are read: a FIFO or device at the file's name
// counts as damaged rather than blocking. Loading a damaged
// file falls back to the backup (or to an empty store), moves the damaged file aside as
// "<file>.corrupt-<timestamp>" and logs one warning; the constructor never throws.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/prefs/pref_key.h"

namespace engine {

class PrefStore {
  public:
    enum class Kind { Int, Float, String };

    // In-memory store: save() succeeds without writing anything.
    PrefStore();
    // Loads `file`; a missing file gives an empty store.
    explicit PrefStore(std::filesystem::path file);

    bool has_key(std::string_view key) const;
    std::optional<Kind> kind(std::string_view key) const;

    // A missing key or a key of another kind yields `def`.
    int32_t get_int(std::string_view key, int32_t def = 0) const;
    float get_float(std::string_view key, float def = 0.0f) const;
    std::string get_string(std::string_view key, std::string_view def = "") const;

    // A write replaces the key's kind as well as its value. Writing the value a key already
    // holds leaves the store clean.
    void set_int(std::string_view key, int32_t v);
    void set_float(std::string_view key, float v);
    void set_string(std::string_view key, std::string_view v);

    // The same through a typed key (pref_key.h): a read falls back to the key's own default.
    bool has(const PrefKey<int32_t>& k) const { return has_key(k.name); }
    bool has(const PrefKey<float>& k) const { return has_key(k.name); }
    bool has(const PrefKey<const char*>& k) const { return has_key(k.name); }
    int32_t get(const PrefKey<int32_t>& k) const { return get_int(k.name, k.fallback); }
    float get(const PrefKey<float>& k) const { return get_float(k.name, k.fallback); }
    std::string get(const PrefKey<const char*>& k) const { return get_string(k.name, k.fallback); }
    void set(const PrefKey<int32_t>& k, int32_t v) { set_int(k.name, v); }
    void set(const PrefKey<float>& k, float v) { set_float(k.name, v); }
    void set(const PrefKey<const char*>& k, std::string_view v) { set_string(k.name, v); }

    // True while there are changes that save() has not written.
    bool dirty() const;
    // Writes the file atomically; on failure keeps the store dirty and returns false. A failure
    // is logged as an error when it first happens or changes, and the next success is logged
    // once, so a save retried every frame does not flood the log.
    bool save();
    // Why the last save failed; empty when it succeeded or none was tried.
    const std::string& save_error() const;

    // Runs after every save that wrote the file (the browser build copies it to lasting
    // storage then).
    void set_after_save(std::function<void()> hook) { after_save_ = std::move(hook); }

    const std::filesystem::path& file() const;
    // All keys in sorted order.
    std::vector<std::string> keys() const;

  private:
    // Alternatives in the order of Kind, so index() is the kind.
    using Value = std::variant<int32_t, float, std::string>;

    void set_value(std::string_view key, Value v);
    void load();

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    std::string save_error_;
    // The main file on disk is known to hold a complete store (we read or wrote it), so it may
    // replace the backup on the next save.
    bool main_file_good_ = false;
    std::function<void()> after_save_;
};

// The store of the current World (see Services): the runtime sets it at start-up, and a
// World nobody set one for has its own in-memory store.
PrefStore& prefs();
// nullptr returns the current World to its in-memory store. The store must outlive its use.
void set_prefs(PrefStore* store);

// $XDG_DATA_HOME/quelmoria, else ~/.local/share/quelmoria; created if missing.
std::filesystem::path default_data_dir();

}  // namespace engine
