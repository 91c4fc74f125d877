// Every shader the drawer builds compiles for both profiles the window runs on, checked by the
// reference GLSL compiler, so a shader that breaks on phones (or desktops) never lands.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/gl/GlShaders.hpp"
#include "support/RunCommand.hpp"
#include "support/TestWorld.hpp"

namespace {
using sv::gl::GlProfile;

struct Compiled {
    bool ok;
    std::string log;
};

// Writes the source to a file and runs the compiler on it. glslangValidator takes the shader stage
// from the file extension, so stage has to be one it knows, such as "vert" or "frag". Exit status
// 0 counts as success, and 2>&1 puts the messages into the log whichever stream they use.
Compiled Validate(const std::filesystem::path& dir, const std::string& name, const std::string& stage,
                  const std::string& source) {
    const auto file = dir / (name + "." + stage);
    {
        // The inner scope closes the stream, so the text has been written out before the compiler
        // opens the file.
        std::ofstream f(file);
        f << source;
    }
    const auto run = svtest::RunCommand("glslangValidator " + file.string() + " 2>&1");
    return {run.status == 0, run.out};
}

bool HaveValidator() {
    return svtest::RunCommand("command -v glslangValidator >/dev/null 2>&1").status == 0;
}

TEST(Shaders, EveryProgramCompilesForDesktopAndForPhones) {
    // Without this stop a missing tool would look like every shader failing.
    ASSERT_TRUE(HaveValidator()) << "glslangValidator is missing (scripts/setup installs glslang-tools)";
    const auto dir = svtest::MakeTempFolder("sv-shaders");
    const std::pair<GlProfile, const char*> profiles[] = {{GlProfile::Core33, "core"}, {GlProfile::Es30, "es"}};
    size_t programs = 0;
    for (const auto& s : sv::gl::DrawerShaders()) {
        ++programs;
        for (const auto& [profile, tag] : profiles) {
            const std::string base = std::string(s.name) + "-" + tag;
            const Compiled v = Validate(dir, base, "vert", sv::gl::WithPrelude(profile, s.vertex));
            const Compiled f = Validate(dir, base, "frag", sv::gl::WithPrelude(profile, s.fragment));
            EXPECT_TRUE(v.ok) << s.name << " vertex shader, " << tag << ":\n" << v.log;
            EXPECT_TRUE(f.ok) << s.name << " fragment shader, " << tag << ":\n" << f.log;
        }
    }
    // Guards against an empty list, for which the loop would check nothing and pass.
    EXPECT_GE(programs, 4u);
    std::filesystem::remove_all(dir);
}

// The check has teeth: what desktop GLSL forgives, ES refuses (no implicit int to float).
TEST(Shaders, ThePhoneProfileIsStricterThanTheDesktopOne) {
    ASSERT_TRUE(HaveValidator()) << "glslangValidator is missing (scripts/setup installs glslang-tools)";
    const auto dir = svtest::MakeTempFolder("sv-shaders-strict");
    const char* body = "out vec4 colour;\nvoid main() { float x = 1; colour = vec4(x); }\n";
    EXPECT_TRUE(Validate(dir, "lenient", "frag", sv::gl::WithPrelude(GlProfile::Core33, body)).ok);
    const Compiled es = Validate(dir, "strict", "frag", sv::gl::WithPrelude(GlProfile::Es30, body));
    EXPECT_FALSE(es.ok);
    // A failed run alone could have other causes; the ERROR text shows that the compiler itself
    // complained. The same body passes under Core33, so the difference comes from the profile.
    EXPECT_NE(es.log.find("ERROR"), std::string::npos) << es.log;
    std::filesystem::remove_all(dir);
}

}  // namespace
