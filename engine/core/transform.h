#pragma once
// Position, rotation and scale of a node relative to its parent, and their world values.
// Left-handed, y up, z forward; Euler angles in degrees, applied z, then x, then y.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class SceneNode;

glm::quat quat_from_euler(const glm::vec3& degrees);
glm::vec3 euler_from_quat(const glm::quat& q);  // each angle in [0, 360)

class Transform {
  public:
    explicit Transform(SceneNode& node) : node_(node) {}

    glm::vec3 local_position() const { return local_position_; }
    // A set that changes nothing leaves the version alone, so what follows the transform
    // (physics bodies, cached world values) does no work for a node that holds still.
    void set_local_position(const glm::vec3& p) {
        if (p == local_position_) return;
        local_position_ = p;
        touch();
    }
    glm::quat local_rotation() const { return local_rotation_; }
    void set_local_rotation(const glm::quat& q) {
        const glm::quat n = glm::normalize(q);
        if (n == local_rotation_) return;
        local_rotation_ = n;
        touch();
    }
    glm::vec3 local_euler() const { return euler_from_quat(local_rotation_); }
    void set_local_euler(const glm::vec3& e) { set_local_rotation(quat_from_euler(e)); }
    glm::vec3 local_scale() const { return local_scale_; }
    void set_local_scale(const glm::vec3& s) {
        if (s == local_scale_) return;
        local_scale_ = s;
        touch();
    }

    glm::vec3 position() const;
    void set_position(const glm::vec3& p);
    glm::quat rotation() const;
    void set_rotation(const glm::quat& q);
    glm::vec3 euler() const { return euler_from_quat(rotation()); }
    void set_euler(const glm::vec3& e) { set_rotation(quat_from_euler(e)); }
    glm::vec3 lossy_scale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 local_matrix() const;
    glm::mat4 world_matrix() const;
    glm::vec3 transform_point(const glm::vec3& p) const;
    glm::vec3 inverse_transform_point(const glm::vec3& p) const;
    glm::vec3 transform_direction(const glm::vec3& d) const { return rotation() * d; }

    void translate(const glm::vec3& world_delta) { set_position(position() + world_delta); }
    // Rotates about the node's own axes by Euler degrees.
    void rotate_local(const glm::vec3& degrees);
    void look_at(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));

    // Grows by one on every change of this node's or an ancestor's transform.
    uint64_t version() const;

  private:
    void touch();
    SceneNode& node_;
    glm::vec3 local_position_{0};
    glm::quat local_rotation_{1, 0, 0, 0};
    glm::vec3 local_scale_{1};
    uint64_t own_version_ = 0;
};

}  // namespace engine
