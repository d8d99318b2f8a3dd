/*
 * Makes one hidden OpenGL 4.5 core context per process for the drawing tests. The first Get builds
 * it through GLFW and GLEW and keeps the last GLFW or GLEW error text. Every Get makes the context
 * current on the calling thread, or ends the program when no context could be made. TakeError
 * reads and clears the GL error queue between checks.
 */
#include "support/GlTestContext.h"
#include "engine/platform/window/GraphicsDriver.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

static std::string& LastGlfwError()
{
    // Kept as a function-local static so the captureless error callback can reach it.
    static std::string text;
    return text;
}

GlTestContext& GlTestContext::Get()
{
    static GlTestContext context;
    if (!context.Ready())
    {
        // Every caller goes on to call OpenGL, which without a context would crash the whole
        // program; it ends here instead, saying why.
        ADD_FAILURE() << "No OpenGL 4.5 core context: " << LastGlfwError();
        std::fprintf(stderr,
                     "No OpenGL 4.5 core context (%s): the tests that draw need an X display with "
                     "OpenGL 4.5; run them under xvfb-run, as scripts/test.sh does.\n",
                     LastGlfwError().c_str());
        std::exit(EXIT_FAILURE);
    }
    glfwMakeContextCurrent(context.window);
    return context;
}

GlTestContext::GlTestContext()
{
    // Set before glfwInit so that a failure inside init is recorded too.
    glfwSetErrorCallback([](int code, const char* description) {
        LastGlfwError() = "GLFW error " + std::to_string(code) + ": " + description;
    });
    if (glfwInit() != GLFW_TRUE)
        return;
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 5);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    window = glfwCreateWindow(1920, 1080, "Duskvane tests", nullptr, nullptr);
    if (window == nullptr)
        return;
    glfwMakeContextCurrent(window);
    glewExperimental = GL_TRUE;
    const GLenum status = glewInit();
    if (status != GLEW_OK)
    {
        // GLEW's error goes into the same text, so Get reports it in the same way.
        LastGlfwError() = std::string("GLEW: ") + reinterpret_cast<const char*>(glewGetErrorString(status));
        glfwDestroyWindow(window);
        window = nullptr;
        return;
    }
    KeepGraphicsDriverLoaded();
    // GLEW's probing may leave an error behind in a core context.
    while (glGetError() != GL_NO_ERROR)
    {
    }
}

GlTestContext::~GlTestContext()
{
    if (window != nullptr)
        glfwDestroyWindow(window);
    glfwTerminate();
}

unsigned int GlTestContext::TakeError()
{
    const GLenum first = glGetError();
    // GL can hold several error flags at once; draining them all means the next call sees only new
    // errors.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    return first;
}
