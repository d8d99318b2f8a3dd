/*
 * Builds a variant of a loaded program. It reads the program's vertex and fragment files again,
 * puts a line of definitions after each file's first line, and compiles and links the two stages
 * into a ShaderProgram of its own; DeleteShaderVariant releases it. The program is found by name
 * among the resource manager's loaded pairs. On any failure whatever was made is deleted and an
 * empty program is returned, so callers test the handle.
 */
#include "engine/renderer/ShaderVariant.h"
#include "engine/os/files/GameFolder.h"
#include "engine/platform/assets/ResourceManager.h"

#include <GL/glew.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace
{
bool ReadWhole(const std::string& path, std::string& text)
{
    // Read in binary so the text reaches the compiler as it lies in the file.
    std::ifstream file(GameFilePath(path), std::ios::binary);
    if (!file)
        return false;
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    return true;
}
}

std::string WithDefinitions(const std::string& source, const std::string& definitions)
{
    // With no newline the whole source counts as the first line. Example: "#version 330\nvoid
    // main(){}" with "#define A" gives "#version 330\n#define A\nvoid main(){}".
    const std::size_t lineEnd = source.find('\n');
    if (lineEnd == std::string::npos)
        return source + "\n" + definitions + "\n";
    return source.substr(0, lineEnd + 1) + definitions + "\n" + source.substr(lineEnd + 1);
}

ShaderProgram BuildShaderVariant(const ResourceManager& resources, const std::string& programName,
                                 const std::string& definitions)
{
    ShaderProgram variant;
    // Only the first pair with a matching name is tried; both branches leave the loop after it.
    for (const ShaderPairRecord& pair : resources.LoadedShaderPairs)
    {
        if (pair.name != programName)
            continue;
        std::string vertex;
        std::string fragment;
        if (!ReadWhole(pair.vertexPath, vertex) || !ReadWhole(pair.fragmentPath, fragment))
            break;
        // A linked variant serves even when validation, which depends on the state at hand, fails.
        if (variant.CompileShaderFromString(GL_VERTEX_SHADER, WithDefinitions(vertex, definitions)) &&
            variant.CompileShaderFromString(GL_FRAGMENT_SHADER, WithDefinitions(fragment, definitions)) &&
            (variant.CompileLinkValidate({}) || variant.linked))
            return variant;
        break;
    }
    // Reached when no pair matches or a read, compile or link fails.
    DeleteShaderVariant(variant);
    return {};
}

void DeleteShaderVariant(ShaderProgram& variant)
{
    if (variant.handle == 0)
        return;
    GLint attached = 0;
    // The shaders are taken from the program itself, and each attached one is deleted before the
    // program.
    glGetProgramiv(variant.handle, GL_ATTACHED_SHADERS, &attached);
    if (attached > 0)
    {
        std::vector<GLuint> shaders(static_cast<std::size_t>(attached));
        GLsizei returned = 0;
        glGetAttachedShaders(variant.handle, attached, &returned, shaders.data());
        for (GLsizei i = 0; i < returned; ++i)
            glDeleteShader(shaders[static_cast<std::size_t>(i)]);
    }
    glDeleteProgram(variant.handle);
    // Reset so the handle reads 0 afterwards.
    variant = ShaderProgram{};
}
