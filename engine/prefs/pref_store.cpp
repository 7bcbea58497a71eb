#include "engine/prefs/pref_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/file_reader.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/world.h"

// File layout:
//   {"format": 1, "values": {"<key>": {"<kind>": <value>}, ...}}
// where <kind> is "int" (a JSON integer in int32 range), "float" (a JSON number, or one of the
// strings "nan", "inf", "-inf") or "string". A string that is not valid UTF-8, which JSON cannot
// hold, is written as {"bytes": "<hex>"} and read back as a string.

namespace engine {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr int kFormat = 1;
// Our files nest three levels deep; refuse pathological nesting early.
constexpr int kMaxDepth = 16;

using ValueMap = std::map<std::string, std::variant<int32_t, float, std::string>, std::less<>>;

std::string errno_text(int err) {
    return std::strerror(err);
}

bool same_bits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool fits_float(double d) {
    return std::isfinite(d) && std::fabs(d) <= FLT_MAX;
}

// Matches what nlohmann-json accepts when dumping: no overlong forms, no surrogates, nothing
// above U+10FFFF.
bool is_valid_utf8(std::string_view s) {
    static const uint32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (s.size() - i < len) return false;
        for (size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp < kMinForLength[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += len;
    }
    return true;
}

std::string to_hex(std::string_view bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

std::optional<std::string> from_hex(std::string_view hex) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = nibble(hex[i]);
        const int lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>((hi << 4) | lo);
    }
    return out;
}

// The shortest decimal that reads back as exactly `f` keeps the file readable ("0.1" rather
// than "0.100000001490116"). Each candidate is checked through the same double the reader will
// see, so the round trip is exact by construction.
json float_to_json(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    for (int digits = 1; digits <= 9; ++digits) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        const double d = std::strtod(buf, nullptr);
        if (fits_float(d) && same_bits(static_cast<float>(d), f)) return d;
    }
    return static_cast<double>(f);
}

std::string shown_name(std::string_view key) {
    constexpr size_t kMaxShown = 40;
    std::string shown(key.substr(0, kMaxShown));
    if (key.size() > kMaxShown) shown += "...";
    return json(shown).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string serialise(const ValueMap& values) {
    // One value per line so a person can read and diff the file.
    std::string out = "{\n  \"format\": " + std::to_string(kFormat) + ",\n  \"values\": {";
    bool first = true;
    for (const auto& [key, value] : values) {
        json entry;
        if (const auto* i = std::get_if<int32_t>(&value)) {
            entry["int"] = *i;
        } else if (const auto* f = std::get_if<float>(&value)) {
            entry["float"] = float_to_json(*f);
        } else {
            const auto& s = std::get<std::string>(value);
            if (is_valid_utf8(s)) {
                entry["string"] = s;
            } else {
                entry["bytes"] = to_hex(s);
            }
        }
        out += first ? "\n    " : ",\n    ";
        first = false;
        // Keys are stored as given; one that is not UTF-8 is written with replacement
        // characters rather than failing the whole save.
        out += json(key).dump(-1, ' ', false, json::error_handler_t::replace);
        out += ": ";
        out += entry.dump();
    }
    out += first ? "}\n}\n" : "\n  }\n}\n";
    return out;
}

enum class ReadStatus { Ok, Missing, Bad };

struct ReadResult {
    ReadStatus status = ReadStatus::Bad;
    ValueMap values;
    // For Bad: what is wrong, phrased to follow the file name ("is empty").
    std::string problem;
};

ReadStatus read_bytes(const fs::path& path, std::string& out, std::string& problem) {
    FileText file = read_file(path, file_cap::saved);
    problem = file.reason;
    out = std::move(file.text);
    if (file.missing()) return ReadStatus::Missing;
    return file.ok() ? ReadStatus::Ok : ReadStatus::Bad;
}

struct TooDeep {};

// Checks the whole structure; any value of the wrong type rejects the file, since a file we did
// not write in full cannot be trusted in part.
bool decode(const json& doc, ValueMap& values, std::string& problem) {
    if (!doc.is_object()) {
        problem = "is not a JSON object";
        return false;
    }
    const auto format = doc.find("format");
    if (format == doc.end() || !format->is_number_integer()) {
        problem = "has no format number";
        return false;
    }
    if (*format != kFormat) {
        problem = "has unsupported format " + format->dump();
        return false;
    }
    const auto list = doc.find("values");
    if (list == doc.end() || !list->is_object()) {
        problem = "has no \"values\" object";
        return false;
    }
    for (const auto& item : list->items()) {
        const std::string& key = item.key();
        const json& entry = item.value();
        auto bad = [&](std::string_view why) {
            problem = "has a bad value for " + shown_name(key) + " (" + std::string(why) + ")";
            return false;
        };
        if (!entry.is_object() || entry.size() != 1) return bad("not a one-member object");
        const std::string& tag = entry.begin().key();
        const json& v = entry.begin().value();
        if (tag == "int") {
            if (v.is_number_unsigned()) {
                if (v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) {
                    return bad("out of int range");
                }
            } else if (v.is_number_integer()) {
                const int64_t i = v.get<int64_t>();
                if (i < INT32_MIN || i > INT32_MAX) return bad("out of int range");
            } else {
                return bad("int is not an integer");
            }
            values.emplace(key, static_cast<int32_t>(v.get<int64_t>()));
        } else if (tag == "float") {
            float f;
            if (v.is_number()) {
                const double d = v.get<double>();
                if (!fits_float(d)) return bad("out of float range");
                f = static_cast<float>(d);
            } else if (v == "nan") {
                f = NAN;
            } else if (v == "inf") {
                f = INFINITY;
            } else if (v == "-inf") {
                f = -INFINITY;
            } else {
                return bad("float is not a number");
            }
            values.emplace(key, f);
        } else if (tag == "string") {
            if (!v.is_string()) return bad("string is not a string");
            values.emplace(key, v.get<std::string>());
        } else if (tag == "bytes") {
            std::optional<std::string> bytes;
            if (v.is_string()) bytes = from_hex(v.get_ref<const std::string&>());
            if (!bytes) return bad("bytes are not hex");
            values.emplace(key, std::move(*bytes));
        } else {
            return bad("unknown kind " + shown_name(tag));
        }
    }
    return true;
}

ReadResult read_store(const fs::path& path) {
    ReadResult result;
    std::string text;
    result.status = read_bytes(path, text, result.problem);
    if (result.status != ReadStatus::Ok) return result;
    result.status = ReadStatus::Bad;
    if (text.empty()) {
        result.problem = "is empty";
        return result;
    }
    json doc;
    try {
        doc = json::parse(text, [](int depth, json::parse_event_t, json&) {
            if (depth > kMaxDepth) throw TooDeep{};
            return true;
        });
    } catch (const json::parse_error& e) {
        result.problem = "is not valid JSON (error at byte " + std::to_string(e.byte) + ")";
        return result;
    } catch (const TooDeep&) {
        result.problem = "is nested too deeply";
        return result;
    } catch (const std::exception& e) {
        result.problem = std::string("cannot be parsed (") + e.what() + ")";
        return result;
    }
    try {
        if (!decode(doc, result.values, result.problem)) return result;
    } catch (const std::exception& e) {
        result.problem = std::string("cannot be decoded (") + e.what() + ")";
        return result;
    }
    result.status = ReadStatus::Ok;
    return result;
}

fs::path with_suffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    out += std::string(suffix);
    return out;
}

// Renames a bad file to "<path>.corrupt-<UTC time>[-N]" without replacing an earlier one.
// Returns the new name, or an empty path (and the reason) if the file stays where it is.
fs::path move_aside(const fs::path& path, std::string& failure) {
    char stamp[32] = "unknown";
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (::gmtime_r(&now, &utc) != nullptr) {
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    }
    const fs::path base = with_suffix(path, std::string(".corrupt-") + stamp);
    for (int n = 1; n < 1000; ++n) {
        const fs::path target = n == 1 ? base : with_suffix(base, "-" + std::to_string(n));
        // A hard link never replaces an existing name, which makes the choice race-free.
        if (::link(path.c_str(), target.c_str()) == 0) {
            ::unlink(path.c_str());
            return target;
        }
        if (errno == EEXIST) continue;
        // Filesystems without hard links: check, then rename.
        std::error_code ec;
        if (fs::exists(target, ec)) continue;
        if (::rename(path.c_str(), target.c_str()) == 0) return target;
        failure = errno_text(errno);
        return {};
    }
    failure = "too many earlier corrupt files";
    return {};
}

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A name beside `path` that no other writer, in this process or another, uses at the same time.
fs::path unique_temp_name(const fs::path& path) {
    static unsigned counter = 0;
    return with_suffix(path,
                       ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
}

// A writer killed mid-save leaves its temporary file behind; remove those whose process is gone.
// A live process's file is never touched, so this is safe beside another writer.
void remove_stale_temp_files(const fs::path& path) {
    std::error_code ec;
    fs::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    const std::string name = path.filename().string();
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string other = entry.path().filename().string();
        for (const std::string& prefix : {name + ".tmp-", name + ".bak.tmp-"}) {
            if (other.compare(0, prefix.size(), prefix) != 0) continue;
            const long pid = std::strtol(other.c_str() + prefix.size(), nullptr, 10);
            if (pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 &&
                errno == ESRCH) {
                ::unlink(entry.path().c_str());
            }
        }
    }
}

// Writes `data` to a new file `path` and flushes it to disk; returns 0 or the errno of the
// failure. O_EXCL: never writes through a name someone else created.
int write_file_synced(const fs::path& path, std::string_view data) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int err = 0;
    if (!write_all(fd, data)) err = errno ? errno : EIO;
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

int fsync_dir(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = 0;
    // Some filesystems cannot sync a directory; their renames are as durable as they get.
    if (::fsync(fd) != 0 && errno != EINVAL) err = errno;
    ::close(fd);
    return err;
}

// Makes `backup` a copy of `main` in one atomic step, so a reader always finds a complete
// backup. Returns 0, ENOENT if there is no main file, or the errno of the failure.
int replace_backup(const fs::path& main, const fs::path& backup) {
    const fs::path staged = unique_temp_name(backup);
    if (::link(main.c_str(), staged.c_str()) != 0) {
        if (errno == ENOENT) return ENOENT;
        // No hard links here: copy instead.
        std::string bytes, problem;
        if (read_bytes(main, bytes, problem) != ReadStatus::Ok) return EIO;
        if (const int err = write_file_synced(staged, bytes)) {
            ::unlink(staged.c_str());
            return err;
        }
    }
    if (::rename(staged.c_str(), backup.c_str()) != 0) {
        const int err = errno;
        ::unlink(staged.c_str());
        return err;
    }
    return 0;
}

}  // namespace

PrefStore::PrefStore() = default;

PrefStore::PrefStore(fs::path file) : file_(std::move(file)) {
    try {
        load();
    } catch (const std::exception& e) {
        // Only allocation failures can land here; keep the promise not to throw.
        values_.clear();
        log_warning("prefs: could not load " + file_.string() + " (" + e.what() +
                    "); starting with empty preferences");
    }
}

// Recovery order: the main file, then the backup, then an empty store. Whatever happens is
// reported in a single warning naming the file that was used.
void PrefStore::load() {
    remove_stale_temp_files(file_);
    const fs::path backup = with_suffix(file_, ".bak");
    ReadResult main = read_store(file_);
    if (main.status == ReadStatus::Ok) {
        values_ = std::move(main.values);
        main_file_good_ = true;
        return;
    }
    std::string message = "prefs: " + file_.string();
    if (main.status == ReadStatus::Missing) {
        message += " is missing";
    } else {
        message += " " + main.problem;
        std::string failure;
        const fs::path moved = move_aside(file_, failure);
        message += moved.empty() ? "; could not move it aside (" + failure + ")"
                                 : "; moved it to " + moved.string();
    }

    ReadResult saved = read_store(backup);
    if (saved.status == ReadStatus::Missing && main.status == ReadStatus::Missing) {
        // A first run: nothing to recover, nothing to report.
        return;
    }
    if (saved.status == ReadStatus::Ok) {
        values_ = std::move(saved.values);
        // The main file does not hold this state until the next save.
        dirty_ = true;
        message += "; loaded the backup " + backup.string();
    } else {
        if (saved.status == ReadStatus::Missing) {
            message += "; no backup " + backup.string();
        } else {
            std::string failure;
            const fs::path moved = move_aside(backup, failure);
            message += "; the backup " + saved.problem +
                       (moved.empty() ? " and could not be moved aside (" + failure + ")"
                                      : " and was moved to " + moved.string());
        }
        message += "; starting with empty preferences";
    }
    log_warning(message);
}

bool PrefStore::has_key(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<PrefStore::Kind> PrefStore::kind(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return static_cast<Kind>(it->second.index());
}

int32_t PrefStore::get_int(std::string_view key, int32_t def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : def;
}

float PrefStore::get_float(std::string_view key, float def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string PrefStore::get_string(std::string_view key, std::string_view def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
}

void PrefStore::set_int(std::string_view key, int32_t v) {
    set_value(key, v);
}
void PrefStore::set_float(std::string_view key, float v) {
    set_value(key, v);
}
void PrefStore::set_string(std::string_view key, std::string_view v) {
    set_value(key, std::string(v));
}

void PrefStore::set_value(std::string_view key, Value v) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(v));
        dirty_ = true;
        return;
    }
    // Floats compare by bits so that NaN, -0 and +0 count as the values they are.
    const bool same = it->second.index() == v.index() &&
                      (std::holds_alternative<float>(v)
                           ? same_bits(std::get<float>(it->second), std::get<float>(v))
                           : it->second == v);
    if (same) return;
    it->second = std::move(v);
    dirty_ = true;
}

bool PrefStore::dirty() const {
    return dirty_;
}

const fs::path& PrefStore::file() const {
    return file_;
}

std::vector<std::string> PrefStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& entry : values_) out.push_back(entry.first);
    return out;
}

// Order matters for crash safety. The new content is complete on disk (temporary file, fsync)
// before anything is renamed; the backup is replaced by a hard link to the current main file in
// one rename, so the main file never goes missing; then the temporary file is renamed over the
// main file. A kill at any point leaves the main file holding either the old or the new state.
bool PrefStore::save() {
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    auto fail = [&](std::string_view step, int err) {
        std::string why = std::string(step) + " (" + errno_text(err) + ")";
        if (why != save_error_) log_error("prefs: cannot save " + file_.string() + ": " + why);
        save_error_ = std::move(why);
        return false;
    };

    const std::string text = serialise(values_);
    fs::path dir = file_.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    fs::create_directories(dir, ec);

    const fs::path temp = unique_temp_name(file_);
    if (const int err = write_file_synced(temp, text)) {
        ::unlink(temp.c_str());
        return fail("writing a temporary file", err);
    }

    // Only a file known to be complete may replace the backup; one we have not seen is checked
    // first so a damaged main file never pushes out a good backup.
    if (!main_file_good_ && read_store(file_).status == ReadStatus::Ok) main_file_good_ = true;
    if (main_file_good_) {
        const fs::path backup = with_suffix(file_, ".bak");
        const int err = replace_backup(file_, backup);
        if (err != 0 && err != ENOENT) {
            // The save itself can still succeed; only the older copy is missing.
            log_warning("prefs: could not keep the backup " + backup.string() + " (" +
                        errno_text(err) + ")");
        }
    }

    if (::rename(temp.c_str(), file_.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return fail("renaming the temporary file over it", err);
    }
    main_file_good_ = true;
    if (const int err = fsync_dir(dir)) return fail("syncing directory " + dir.string(), err);
    dirty_ = false;
    if (!save_error_.empty()) {
        log_info("prefs: saved " + file_.string() + " again");
        save_error_.clear();
    }
    if (after_save_) after_save_();
    return true;
}

const std::string& PrefStore::save_error() const {
    return save_error_;
}

namespace {
// The store a World saves to: the one set with set_prefs, else an in-memory one of its own
// that outlives the use of another, so going back to it finds what it held.
struct PrefsSlot {
    PrefStore* chosen = nullptr;
    std::unique_ptr<PrefStore> memory;
};
}  // namespace

PrefStore& prefs() {
    PrefsSlot& slot = World::current().services().get<PrefsSlot>();
    if (slot.chosen) return *slot.chosen;
    if (!slot.memory) slot.memory = std::make_unique<PrefStore>();
    return *slot.memory;
}

void set_prefs(PrefStore* store) {
    World::current().services().get<PrefsSlot>().chosen = store;
}

fs::path default_data_dir() {
    fs::path base;
    // The XDG rules ignore relative values.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home == '\0') {
            const passwd* pw = ::getpwuid(::getuid());
            home = pw != nullptr ? pw->pw_dir : nullptr;
        }
        if (home == nullptr || *home == '\0') {
            log_warning("prefs: no home directory; keeping data in the current directory");
            home = ".";
        }
        base = fs::path(home) / ".local" / "share";
    }
    fs::path dir = base / "quelmoria";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) log_warning("prefs: cannot create " + dir.string() + " (" + ec.message() + ")");
    return dir;
}

}  // namespace engine
