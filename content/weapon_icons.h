#pragma once
// The weapon bar's icons: one side view per weapon of the evolution, each its own silhouette, in
// a colour that runs from green to purple along the tiers, on a dark outline.
#include <memory>

namespace platform {
class Texture;
}

namespace content {

// The icon of weapon `tier` (0 … 13; out of range is clamped), shared per tier.
std::shared_ptr<platform::Texture> WeaponIcon(int tier);

}  // namespace content
