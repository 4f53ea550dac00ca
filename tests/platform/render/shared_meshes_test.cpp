// One mesh per shape: equal parameters give the very same mesh, any difference a mesh of its own.
#include "platform/render/shared_meshes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Meshes are compared by pointer, not by geometry, so two separate meshes with equal vertices
// would fail the `same` check.
TEST(SharedMeshes, EqualShapesShareOneMeshAndOthersGetTheirOwn) {
    struct Case {
        std::string what;
        std::function<std::shared_ptr<Mesh>()> a, same, other;
    };
    // Some `same` entries write out an argument that `a` leaves to its default, the rounded cube's
    // 3 and the cylinder's 24, so changing either default breaks the match here. The cylinder's
    // `other` swaps 0.34 and 0.11: the order of the parameters has to count too.
    const std::vector<Case> cases = {
        {"cube",
         [] {
             return SharedMeshes::Cube({1, 2, 3});
         },
         [] {
             return SharedMeshes::Cube({1, 2, 3});
         },
         [] {
             // A thousandth on one side is enough to get another mesh, so sizes must not be merged
             // by coarse rounding.
             return SharedMeshes::Cube({1, 2, 3.001f});
         }},
        {"rounded cube", [] { return SharedMeshes::RoundedCube(glm::vec3(1.2f), 0.2f); },
         [] { return SharedMeshes::RoundedCube(glm::vec3(1.2f), 0.2f, 3); },
         [] { return SharedMeshes::RoundedCube(glm::vec3(1.2f), 0.2f, 2); }},
        {"cylinder", [] { return SharedMeshes::Cylinder(0.34f, 0.11f); },
         [] { return SharedMeshes::Cylinder(0.34f, 0.11f, 24); },
         [] { return SharedMeshes::Cylinder(0.11f, 0.34f); }},
        {"sphere", [] { return SharedMeshes::Sphere(0.2f); }, [] { return SharedMeshes::Sphere(0.2f); },
         [] { return SharedMeshes::Sphere(0.2f, 12, 8); }},
        {"capsule", [] { return SharedMeshes::Capsule(0.3f, 0.9f); },
         [] { return SharedMeshes::Capsule(0.3f, 0.9f); },
         [] { return SharedMeshes::Capsule(0.3f, 0.9f, 24, 5); }},
        {"quad",
         [] {
             return SharedMeshes::Quad({1.1f, 1.1f});
         },
         [] {
             return SharedMeshes::Quad({1.1f, 1.1f});
         },
         [] {
             return SharedMeshes::Quad({1.1f, 1.2f});
         }},
        {"cone", [] { return SharedMeshes::Cone(0.07f, 0.26f, 12); },
         [] { return SharedMeshes::Cone(0.07f, 0.26f, 12); },
         [] { return SharedMeshes::Cone(0.07f, 0.26f); }},
        {"saw", [] { return SharedMeshes::SawDisc(14, 0.9f, 0.72f, 0.1f); },
         [] { return SharedMeshes::SawDisc(14, 0.9f, 0.72f, 0.1f); },
         [] { return SharedMeshes::SawDisc(12, 0.9f, 0.72f, 0.1f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Held until the end of the iteration: while this mesh lives, no other mesh can take its
        // address and make the pointer comparisons lie.
        const std::shared_ptr<Mesh> a = c.a();
        ASSERT_TRUE(a);
        EXPECT_GT(a->triangleCount(), 0);
        EXPECT_EQ(a, c.same());
        EXPECT_NE(a, c.other());
    }
    // Kinds are kept apart even where their parameters coincide.
    EXPECT_NE(SharedMeshes::Cylinder(0.5f, 1.0f, 24), SharedMeshes::Cone(0.5f, 1.0f, 24));
}

TEST(SharedMeshes, ANamedModelIsBuiltOnceAndKeptApartFromOtherNames) {
    int builds = 0;
    // Counts its own calls through the captured reference, which shows whether `Named` ran it or
    // returned a mesh it already had.
    auto make = [&] {
        ++builds;
        return Mesh::Cube();
    };
    // The name must be new to the process: if a mesh were already held under it, `make` would not
    // run and the count below would be 0.
    const auto first = SharedMeshes::Named("SharedMeshesTest.A", make);
    EXPECT_EQ(SharedMeshes::Named("SharedMeshesTest.A", make), first);
    EXPECT_EQ(builds, 1);
    // The same maker under another name runs again, so the name alone is the key.
    EXPECT_NE(SharedMeshes::Named("SharedMeshesTest.B", make), first);
    EXPECT_EQ(builds, 2);
}

}  // namespace
