/*
 * Checks the mapping between world space, the 0 to 1 viewport and screen pixels in both
 * directions, and how the main camera and the drawing order are picked. MakeCamera puts a camera
 * on a new scene object with a 1600 by 900 surface, so the expected numbers follow from that
 * aspect. Projected points carry their depth along the view axis in z, which is how the tests tell
 * in front from behind. The forward mapping is checked against hand-worked values; rays,
 * unprojection and matrices are then held against the forward mapping.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "support/TestWorld.hpp"

using namespace sv;

namespace {

class CameraTest : public svtest::TestWorld {
  protected:
    Camera& MakeCamera(const std::string& name = "cam", const Vector3& pos = Vector3(0),
                       const Vector3& euler = Vector3(0)) {
        auto& obj = world().Create(name);
        obj.transform().SetPosition(pos);
        obj.transform().SetEulerAngles(euler);
        auto& cam = obj.AddComponent<Camera>();
        cam.pixelWidth = 1600;
        cam.pixelHeight = 900;
        return cam;
    }
};

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, ViewportProjectionSpansZeroToOneAcrossTheView) {
    auto& cam = MakeCamera("cam", Vector3(1, 2, 3));
    cam.fieldOfView = 90;  // tan(45) = 1: the view edge at depth d is d up and d * aspect across
    const float aspect = 1600.0f / 900.0f;
    struct Case {
        Vector3 local;  // relative to the camera, which looks along +z
        Vector3 viewport;
    };
    // At depth 10 the view is 10 up and 10 * aspect across from its centre. So x = 5 * aspect is
    // half way to the edge and lands at 0.5 + 0.5 * 0.5 = 0.75. Behind the camera the divide by a
    // negative depth flips the sign, which gives 0.25.
    const Case cases[] = {
        {{0, 0, 10}, {0.5f, 0.5f, 10}},
        {{-10 * aspect, -10, 10}, {0, 0, 10}},
        {{10 * aspect, 10, 10}, {1, 1, 10}},
        {{5 * aspect, 0, 10}, {0.75f, 0.5f, 10}},
        {{0, 20, 10}, {0.5f, 1.5f, 10}},              // above the view
        {{0, 0, -10}, {0.5f, 0.5f, -10}},             // straight behind: x and y alone cannot tell
        {{5 * aspect, 5, -10}, {0.25f, 0.25f, -10}},  // behind: mirrored
    };
    for (const Case& k : cases) {
        const Vector3 v = cam.ProjectToViewport(Vector3(1, 2, 3) + k.local);
        ExpectNear(v, k.viewport);
    }
}

TEST_F(CameraTest, ProjectionFollowsTheCameraTurn) {
    auto& cam = MakeCamera("cam", Vector3(0), Vector3(0, 90, 0));  // looking along +x
    const Vector3 ahead = cam.ProjectToViewport(Vector3(10, 0, 0));
    ExpectNear(ahead, Vector3(0.5f, 0.5f, 10));
    const Vector3 left = cam.ProjectToViewport(Vector3(10, 0, 5));  // +z is to the left now
    EXPECT_LT(left.x, 0.5f);
    EXPECT_LT(cam.ProjectToViewport(Vector3(-10, 0, 0)).z, 0.0f) << "behind";
}

TEST_F(CameraTest, PointAtTheCameraGivesNoNaN) {
    auto& cam = MakeCamera();
    // The point lies beside the camera at depth zero, where the perspective divide has nothing to
    // divide by. NaN needs its own check: comparisons with NaN are false, so the range check below
    // would pass on it.
    const Vector3 v = cam.ProjectToViewport(Vector3(1, 0, 0));
    EXPECT_FALSE(std::isnan(v.x));
    EXPECT_FALSE(v.x >= 0 && v.x <= 1);
}

TEST_F(CameraTest, RayThroughAViewportPointHitsWhatProjectsThere) {
    auto& cam = MakeCamera("cam", Vector3(3, 1, -2), Vector3(10, 30, 0));
    cam.fieldOfView = 50;
    const Vector2 points[] = {{0.5f, 0.5f}, {0, 0}, {1, 1}, {0.2f, 0.9f}};
    for (Vector2 p : points) {
        const Ray ray = cam.RayThroughViewport(p);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5);
        const Vector3 on = ray.GetPoint(25);
        const Vector3 back = cam.ProjectToViewport(on);
        EXPECT_NEAR(back.x, p.x, 1e-4);
        EXPECT_NEAR(back.y, p.y, 1e-4);
        EXPECT_NEAR(cam.ProjectToViewport(ray.origin).z, cam.nearClipPlane, 1e-4)
            << "starts on the near plane";
        // The 7 is depth along the view axis, not distance along the ray, so off-centre points lie
        // further than 7 from the camera. With a unit direction, the length of the cross product
        // is the distance of w from the ray's line.
        const Vector3 w = cam.UnprojectViewport(Vector3(p, 7));
        EXPECT_NEAR(cam.ProjectToViewport(w).z, 7, 1e-4);
        EXPECT_NEAR(glm::length(glm::cross(w - ray.origin, ray.direction)), 0, 1e-3) << "on the ray";
    }
    EXPECT_NEAR(glm::dot(cam.RayThroughViewport(Vector2(0.5f)).direction, cam.transform().forward()), 1,
                1e-6);
}

TEST_F(CameraTest, ScreenPointsArePixelsOfTheSurface) {
    auto& cam = MakeCamera();
    const Vector3 world(2, -1, 8);
    const Vector3 v = cam.ProjectToViewport(world);
    const Vector3 s = cam.ProjectToScreen(world);
    ExpectNear(s, Vector3(v.x * 1600, v.y * 900, v.z), 1e-2f);
    // 400 / 1600 = 0.25 and 675 / 900 = 0.75, so both rays must agree; y is not flipped between
    // pixels and viewport.
    const Ray a = cam.RayThroughScreen(Vector2(400, 675));
    const Ray b = cam.RayThroughViewport(Vector2(0.25f, 0.75f));
    ExpectNear(a.direction, b.direction);
    ExpectNear(cam.UnprojectScreen(s), world, 1e-3f);
    EXPECT_FLOAT_EQ(cam.aspect(), 16.0f / 9.0f);
}

TEST_F(CameraTest, OrthographicViewIsFlat) {
    auto& cam = MakeCamera();
    cam.orthographic = true;
    cam.orthographicSize = 5;
    // orthographicSize is half the view height, so y = 5 sits on the top edge at depth 100 and at
    // depth 1 alike.
    ExpectNear(cam.ProjectToViewport(Vector3(0, 5, 100)), Vector3(0.5f, 1, 100));
    ExpectNear(cam.ProjectToViewport(Vector3(0, 5, 1)), Vector3(0.5f, 1, 1));
    const Ray r = cam.RayThroughViewport(Vector2(0, 0));
    ExpectNear(r.direction, math::kForward);
    ExpectNear(r.origin, Vector3(-5 * cam.aspect(), -5, cam.nearClipPlane));
}

TEST_F(CameraTest, MatricesAgreeWithTheViewport) {
    auto& cam = MakeCamera("cam", Vector3(1, 2, 3), Vector3(0, 45, 0));
    const Vector3 world(4, 3, 9);
    const Vector4 clip = cam.projectionMatrix() * cam.worldToCameraMatrix() * Vector4(world, 1);
    const Vector3 ndc = Vector3(clip) / clip.w;
    const Vector3 v = cam.ProjectToViewport(world);
    EXPECT_NEAR(ndc.x * 0.5f + 0.5f, v.x, 1e-4);
    EXPECT_NEAR(ndc.y * 0.5f + 0.5f, v.y, 1e-4);
    EXPECT_NEAR(clip.w, v.z, 1e-4) << "depth";
}

TEST_F(CameraTest, MainCameraIsTheFirstActiveTaggedOne) {
    EXPECT_EQ(Camera::Main(), nullptr);
    auto& weapon = MakeCamera("weapon");
    auto& a = MakeCamera("a");
    auto& b = MakeCamera("b");
    a.object().SetTag("MainCamera");
    b.object().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &a);
    a.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &b);
    b.object().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    a.SetEnabled(true);
    Destroy(a.object());
    Frames(1);
    EXPECT_EQ(Camera::Main(), nullptr);
    weapon.depth = 1;
    auto& back = MakeCamera("back");
    back.depth = -1;
    // The list leaves out the inactive b and the destroyed a, and goes by rising depth: back at -1
    // comes before weapon at 1 although it was created later.
    auto order = engine->System<RenderSystem>().Cameras();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], &back);
    EXPECT_EQ(order[1], &weapon);
}

}  // namespace
