/*
 * Exercises ShaderProgram's build path and how the resource manager reports it.
 * CompileLinkValidate takes stage and path pairs and returns false on a missing file, a bad stage,
 * a compile error or a link error, replacing the log with a matching heading. A successful program
 * keeps linked set and uploads matrices by name. The ResourceManager tests copy or write shaders
 * under Resources/shaders, scan, then load: the committed "All" program must validate, and a
 * broken pair must show a message box naming the file and stage and leave no programs loaded.
 */
#include "engine/core/Coordinator.h"
#include "engine/platform/assets/AssetScan.h"
#include "engine/platform/assets/ResourceManager.h"
#include "engine/platform/assets/ShaderProgram.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "support/AssertCapture.h"
#include "support/GlTestContext.h"
#include "support/LogCapture.h"
#include "support/TempWorkingFolder.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{
// One mat3 uniform that shapes gl_Position, so uModel stays active for the upload check.
const char* FlatVertex = "#version 450 core\nuniform mat3 uModel;\n"
                         "void main() { gl_Position = vec4((uModel * vec3(1.0)).xy, 0.0, 1.0); }\n";
const char* FlatFragment = "#version 450 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
// Reads an input that no vertex stage writes, so it compiles but the pair fails to link.
const char* NeedsInputFragment = "#version 450 core\nin vec3 vMissing;\nout vec4 c;\n"
                                 "void main() { c = vec4(vMissing, 1.0); }\n";

std::string CommittedShaders()
{
    return std::string(DUSKVANE_SOURCE_DIR) + "/Resources/shaders";
}

class ShaderPrograms : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(GlTestContext::Get().Ready()); }
    TempWorkingFolder folder;
};
}

TEST_F(ShaderPrograms, FailuresReplaceTheLogAndReturnFalse)
{
    TempWorkingFolder::WriteText("flat.vert", FlatVertex);
    TempWorkingFolder::WriteText("flat.frag", FlatFragment);
    TempWorkingFolder::WriteText("broken.frag", "#version 450 core\nvoid main() { nonsense; }\n");
    TempWorkingFolder::WriteText("needs.frag", NeedsInputFragment);

    ShaderProgram missing;
    // A missing file fails before any program is created, so the handle stays 0.
    EXPECT_FALSE(missing.CompileLinkValidate({{GL_VERTEX_SHADER, "nowhere.vert"}}));
    EXPECT_EQ(missing.GetLog(), "File not found");
    EXPECT_EQ(missing.handle, 0u);

    ShaderProgram wrongStage;
    EXPECT_FALSE(wrongStage.CompileShaderFromString(GL_COMPUTE_SHADER, FlatFragment));
    EXPECT_EQ(wrongStage.GetLog(), "Incorrect shader type");

    ShaderProgram broken;
    EXPECT_FALSE(broken.CompileLinkValidate({{GL_VERTEX_SHADER, "flat.vert"}, {GL_FRAGMENT_SHADER, "broken.frag"}}));
    // The heading names the stage that failed, and the program says which file it was.
    const std::string heading = "Fragment shader compilation failed\n";
    EXPECT_EQ(broken.GetLog().substr(0, heading.size()), heading);
    EXPECT_GT(broken.GetLog().size(), heading.size()); // the driver's words follow
    // failedPath records which file's compile failed.
    EXPECT_EQ(broken.failedPath, "broken.frag");
    EXPECT_FALSE(broken.linked);

    ShaderProgram unlinkable;
    EXPECT_FALSE(unlinkable.CompileLinkValidate({{GL_VERTEX_SHADER, "flat.vert"}, {GL_FRAGMENT_SHADER, "needs.frag"}}));
    // rfind with a start of 0 is a starts-with check.
    EXPECT_EQ(unlinkable.GetLog().rfind("Failed to link shader program\n", 0), 0u);
    EXPECT_FALSE(unlinkable.linked);

    // Both failures created a program handle, which the test deletes; the missing case's handle is
    // 0.
    for (ShaderProgram* program : {&broken, &unlinkable})
        glDeleteProgram(program->handle);
}

TEST_F(ShaderPrograms, LinksOnceAndUploadsMatricesByName)
{
    TempWorkingFolder::WriteText("flat.vert", FlatVertex);
    TempWorkingFolder::WriteText("flat.frag", FlatFragment);
    ShaderProgram program;
    ASSERT_TRUE(program.CompileLinkValidate({{GL_VERTEX_SHADER, "flat.vert"}, {GL_FRAGMENT_SHADER, "flat.frag"}}))
        << program.GetLog();
    EXPECT_TRUE(program.linked);
    // Asked again, the stages are compiled and attached once more, but the program is not relinked.
    EXPECT_TRUE(program.CompileLinkValidate({{GL_VERTEX_SHADER, "flat.vert"}, {GL_FRAGMENT_SHADER, "flat.frag"}}));
    GLint attached = 0;
    glGetProgramiv(program.handle, GL_ATTACHED_SHADERS, &attached);
    // The two shaders attached by each call remain, 2 + 2.
    EXPECT_EQ(attached, 4);

    // Values 1 to 9 are all distinct, so a transposed or shifted upload would mismatch.
    Matrix3 matrix;
    for (int i = 0; i < 9; ++i)
        matrix.m[i] = static_cast<float>(i + 1);
    program.SetUniform("uModel", matrix);
    float readBack[9] = {};
    glGetUniformfv(program.handle, glGetUniformLocation(program.handle, "uModel"), readBack);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(readBack[i], matrix.m[i]) << i;

    LogCapture log;
    program.SetUniform("uNope", matrix);
    EXPECT_TRUE(log.Has("Uniform variable uNope doesn't exist"));
    // An unknown name is only logged and does not raise a GL error.
    EXPECT_EQ(GlTestContext::TakeError(), static_cast<unsigned>(GL_NO_ERROR));
    glDeleteProgram(program.handle);
}

TEST_F(ShaderPrograms, TheCommittedAllProgramCompilesLinksAndValidates)
{
    std::filesystem::create_directories("Resources/shaders");
    std::filesystem::copy(CommittedShaders() + "/All", "Resources/shaders/All");
    Coordinator coordinator;
    coordinator.SystemManager.RegisterSystem<sSoundSystem>();
    ScanAssets(coordinator.ResourceManager);
    coordinator.ResourceManager.InitSoundAndLoad(coordinator);

    const ShaderProgram all = coordinator.ResourceManager.GetShaderProgram("All");
    EXPECT_NE(all.handle, 0u);
    EXPECT_TRUE(all.linked);
    EXPECT_EQ(all.GetLog(), "");
    // Validation is checked against the GL state at this point.
    glValidateProgram(all.handle);
    GLint valid = GL_FALSE;
    glGetProgramiv(all.handle, GL_VALIDATE_STATUS, &valid);
    EXPECT_EQ(valid, GL_TRUE);
    coordinator.ResourceManager.ReleaseAll();
}

TEST_F(ShaderPrograms, ABrokenShaderPairEndsTheProgramNamingTheFileAndStage)
{
    const struct
    {
        const char* stage;
        std::string vertex;
        std::string fragment;
        const char* file;
    } cases[] = {
        {"Vertex", "#version 450 core\nvoid main() { oops }\n", FlatFragment, "Resources/shaders/Broken/Broken.vert"},
        {"Fragment", FlatVertex, "#version 450 core\nvoid main() { oops }\n", "Resources/shaders/Broken/Broken.frag"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stage);
        // Both files are rewritten for each case, so only the named stage is broken.
        TempWorkingFolder::WriteText("Resources/shaders/Broken/Broken.vert", c.vertex);
        TempWorkingFolder::WriteText("Resources/shaders/Broken/Broken.frag", c.fragment);
        Coordinator coordinator;
        coordinator.SystemManager.RegisterSystem<sSoundSystem>();
        ScanAssets(coordinator.ResourceManager);
        // Captures the text of the message box shown while loading.
        const std::string shown = BoxTextOf([&] { coordinator.ResourceManager.InitSoundAndLoad(coordinator); });
        const std::string heading = "Unable to compile/link/validate shader programs\nThe shader file " +
                                    std::string(c.file) + ":\n" + c.stage + " shader compilation failed\n";
        EXPECT_EQ(shown.substr(0, heading.size()), heading);
        EXPECT_GT(shown.size(), heading.size()); // the driver's log follows
        // A failed pair leaves no shader programs registered.
        EXPECT_TRUE(coordinator.ResourceManager.ShaderPrograms().empty());
    }
}
