#pragma once
// Weak references to nodes and scripts: a slot index plus a generation, so a reference
// kept across frames reads as empty once its target has been destroyed.
#include <cstdint>

namespace engine {

class SceneNode;
class NodeScript;

class NodeRef {
  public:
    NodeRef() = default;
    NodeRef(const SceneNode* node);  // NOLINT: implicit on purpose: fields take a node as is
    NodeRef(std::nullptr_t) {}

    SceneNode* get() const;
    SceneNode* operator->() const { return get(); }
    SceneNode& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const NodeRef& other) const {
        return index_ == other.index_ && generation_ == other.generation_;
    }
    uint32_t index() const { return index_; }
    uint32_t generation() const { return generation_; }

  private:
    friend class World;
    NodeRef(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0 is never a live generation
};

// Reference to one script instance; empty once the script or its node is destroyed.
class ScriptRefBase {
  public:
    ScriptRefBase() = default;
    ScriptRefBase(const NodeScript* script);  // NOLINT
    NodeScript* get_base() const;
    explicit operator bool() const { return get_base() != nullptr; }
    bool operator==(const ScriptRefBase& o) const {
        return node_ == o.node_ && serial_ == o.serial_;
    }
    NodeRef node() const { return node_; }

  private:
    NodeRef node_;
    NodeScript* script_ = nullptr;
    uint64_t serial_ = 0;
};

template <class T>
class ScriptRef : public ScriptRefBase {
  public:
    ScriptRef() = default;
    ScriptRef(std::nullptr_t) {}
    ScriptRef(const T* script) : ScriptRefBase(script) {}  // NOLINT
    T* get() const { return static_cast<T*>(get_base()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
};

}  // namespace engine
