#pragma once
// Names of assets that fields refer to. Scene files and the driver give them as text;
// the subsystem that owns the asset kind resolves the name when it is used.
#include <string>

namespace engine {

template <class Tag>
struct AssetName {
    std::string name;
    bool empty() const { return name.empty(); }
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const AssetName&) const = default;
};

struct TemplateTag {};
struct ClipTag {};
struct PictureTag {};
struct MaterialTag {};

// A node template: a file under content/templates (name without ".json").
using TemplateRef = AssetName<TemplateTag>;
// A sound clip: "sfx/shot" names content/sounds/sfx/shot.wav (or a generated one).
using ClipRef = AssetName<ClipTag>;
// A picture (texture) by name.
using PictureRef = AssetName<PictureTag>;

}  // namespace engine
