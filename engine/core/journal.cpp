/*
 * Keeps one process-wide map from channel name to its entries in arrival order, which record
 * appends to and clear_records empties.
 */
#include "engine/core/journal.h"

#include <map>
#include <string>

namespace engine {
namespace {
std::map<std::string, std::vector<json>, std::less<>>& channels() {
    static std::map<std::string, std::vector<json>, std::less<>> all;
    return all;
}
}  // namespace

void record(std::string_view channel, json entry) {
    auto& all = channels();
    auto it = all.find(channel);
    if (it == all.end()) it = all.emplace(std::string(channel), std::vector<json>{}).first;
    it->second.push_back(std::move(entry));
}

const std::vector<json>& recorded(std::string_view channel) {
    // An unknown channel reads as this shared empty list, so reading never creates a channel.
    static const std::vector<json> none;
    auto it = channels().find(channel);
    return it == channels().end() ? none : it->second;
}

void clear_records() {
    channels().clear();
}

}  // namespace engine
