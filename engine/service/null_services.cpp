// Null forms of the analytics, link and share services: each drops what it is given and
// says so once in the log.
#include "engine/core/log.h"
#include "engine/service/analytics.h"
#include "engine/service/links.h"
#include "engine/service/share.h"

namespace engine::service {
namespace {

// The flag belongs to the calling object, so each null form warns once on its own account.
void warn_once(bool& warned, const char* what) {
    if (!warned) engine::log_warning(what);
    warned = true;
}

class NullAnalytics : public Analytics {
  public:
    void custom_event(const std::string&, const std::map<std::string, int>&) override {
        warn_once(warned_, "no analytics service is installed: events are dropped");
    }
    bool warned_ = false;
};

class NullLinks : public Links {
  public:
    bool open(const std::string&) override {
        warn_once(warned_, "no link opener is installed: links are not opened");
        return false;
    }
    bool warned_ = false;
};

class NullShare : public Share {
  public:
    void share(const std::string&, const std::string&, const std::string&) override {
        warn_once(warned_, "no share sheet is installed: nothing is shared");
    }
    bool warned_ = false;
};

// One owner per interface type, shared by the whole process rather than held per World; empty
// until something is installed.
template <class I>
std::unique_ptr<I>& slot() {
    static std::unique_ptr<I> installed;
    return installed;
}

// Returns the previous service, so the caller decides how long it lives: keep it to put it back
// later, or drop it to destroy it. Passing null empties the slot and brings the null form back.
template <class I>
std::unique_ptr<I> swap_in(std::unique_ptr<I> next) {
    std::unique_ptr<I> old = std::move(slot<I>());
    slot<I>() = std::move(next);
    return old;
}

}  // namespace

// The null form is static so that its warned_ flag lasts across calls. A reference kept from
// before an install may outlive its service, so ask again instead of storing it.
Analytics& analytics() {
    static NullAnalytics null_form;
    return slot<Analytics>() ? *slot<Analytics>() : null_form;
}
std::unique_ptr<Analytics> install_analytics(std::unique_ptr<Analytics> service) {
    return swap_in(std::move(service));
}

Links& links() {
    static NullLinks null_form;
    return slot<Links>() ? *slot<Links>() : null_form;
}
std::unique_ptr<Links> install_links(std::unique_ptr<Links> opener) {
    return swap_in(std::move(opener));
}

Share& share() {
    static NullShare null_form;
    return slot<Share>() ? *slot<Share>() : null_form;
}
// share() returns an object either way; this tells an installed sheet from the null form.
bool has_share() {
    return slot<Share>() != nullptr;
}
std::unique_ptr<Share> install_share(std::unique_ptr<Share> sheet) {
    return swap_in(std::move(sheet));
}

}  // namespace engine::service
