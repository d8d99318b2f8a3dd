/*
 * Builds an OpenGL program from shader stages. CompileLinkValidate reads each stage's file through
 * CompileShaderFromFile, which passes the text to CompileShaderFromString to compile it and attach
 * it to the program handle that EnsureHandle creates on first need. Once every stage is attached,
 * the program is linked, unless `linked` is already set, and then validated against the current
 * context. Each failure returns false and leaves its reason in `log`, with the driver's info log
 * added where there is one.
 */
#include "engine/platform/assets/ShaderProgram.h"
#include "engine/core/Assert.h"
#include "engine/os/files/GameFolder.h"

#include <GL/glew.h>

#include <fstream>
#include <sstream>

// Gives the heading for a compile log. CompileShaderFromString calls this only after checking the
// stage type, so the default case can only be GL_TESS_EVALUATION_SHADER.
static std::string StageName(std::uint32_t stage)
{
    switch (stage)
    {
    case GL_VERTEX_SHADER:
        return "Vertex";
    case GL_FRAGMENT_SHADER:
        return "Fragment";
    case GL_GEOMETRY_SHADER:
        return "Geometry";
    case GL_TESS_CONTROL_SHADER:
        return "Tessellation control";
    default:
        return "Tessellation evaluation";
    }
}

// The program object is created by the first stage that gets this far, and later stages reuse it;
// a 0 from glCreateProgram is reported through `log`.
bool ShaderProgram::EnsureHandle()
{
    if (handle == 0)
        handle = glCreateProgram();
    if (handle == 0)
    {
        log = "Cannot create program handle";
        return false;
    }
    return true;
}

static std::string ProgramInfoLog(GLuint program)
{
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    // The driver's length counts the terminating null, so the text is cut to the count actually
    // written.
    if (length < 1)
        return "";
    std::string text(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    glGetProgramInfoLog(program, length, &written, text.data());
    text.resize(static_cast<std::size_t>(written));
    return text;
}

bool ShaderProgram::CompileLinkValidate(std::vector<Stage> stages)
{
    // Clearing the path first keeps a link or validation failure from naming a file from an
    // earlier call.
    failedPath.clear();
    for (const Stage& stage : stages)
    {
        if (!CompileShaderFromFile(stage.first, stage.second))
        {
            failedPath = stage.second;
            return false;
        }
    }
    // The link runs at most once per program; a later call on a linked program only validates.
    if (!linked)
    {
        // With an empty stage list no handle exists, so there is nothing to link.
        if (handle == 0)
            return false;
        glLinkProgram(handle);
        GLint status = GL_FALSE;
        glGetProgramiv(handle, GL_LINK_STATUS, &status);
        if (status == GL_FALSE)
        {
            log = "Failed to link shader program\n" + ProgramInfoLog(handle);
            return false;
        }
        linked = true;
    }
    if (handle == 0)
        return false;
    glValidateProgram(handle);
    GLint status = GL_FALSE;
    glGetProgramiv(handle, GL_VALIDATE_STATUS, &status);
    if (status == GL_TRUE)
        return true;
    log = "Failed to validate shader program for current OpenGL context\n" + ProgramInfoLog(handle);
    return false;
}

bool ShaderProgram::CompileShaderFromFile(std::uint32_t stage, const std::string& path)
{
    std::ifstream file(GameFilePath(path), std::ios::binary);
    // The file is checked before EnsureHandle, so a missing first file leaves no program object
    // created.
    if (!file)
    {
        log = "File not found";
        return false;
    }
    if (!EnsureHandle())
        return false;
    std::ostringstream text;
    text << file.rdbuf();
    // bad() reports a read that failed partway through.
    if (file.bad())
    {
        log = "Error opening file " + path;
        return false;
    }
    return CompileShaderFromString(stage, text.str());
}

bool ShaderProgram::CompileShaderFromString(std::uint32_t stage, const std::string& source)
{
    if (!EnsureHandle())
        return false;
    if (stage != GL_FRAGMENT_SHADER && stage != GL_VERTEX_SHADER && stage != GL_GEOMETRY_SHADER &&
        stage != GL_TESS_EVALUATION_SHADER && stage != GL_TESS_CONTROL_SHADER)
    {
        log = "Incorrect shader type";
        return false;
    }
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_FALSE)
    {
        // The driver's words follow a heading naming the stage.
        log = StageName(stage) + " shader compilation failed\n";
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        if (length > 0)
        {
            std::string info(static_cast<std::size_t>(length), '\0');
            GLsizei written = 0;
            glGetShaderInfoLog(shader, length, &written, info.data());
            info.resize(static_cast<std::size_t>(written));
            log += info;
        }
        glDeleteShader(shader);
        return false;
    }
    glAttachShader(handle, shader);
    return true;
}

void ShaderProgram::SetUniform(const char* name, const Matrix3& matrix) const
{
    const GLint location = glGetUniformLocation(handle, name);
    // A negative location means the program has no active uniform by that name.
    if (location < 0)
    {
        std::string message;
        ComposeMessage(message, {"Uniform variable ", name, " doesn't exist"});
        Log(message);
        return;
    }
    glProgramUniformMatrix3fv(handle, location, 1, GL_FALSE, matrix.m);
}
