/*
 * Turns a vertex and a fragment source into a usable GL program, from a cached binary when there
 * is one and by compiling and linking otherwise. The program id is the state the methods share: it
 * stays 0 until Build succeeds, and Use and Uniform work on it afterwards.
 */
#include "engine/render/gl/ShaderProgram.h"

#include <GLES3/gl3.h>

#include "engine/render/gl/ProgramCache.h"

#include <vector>

namespace engine {

namespace {

GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // A log length of 0 still gives one zero character, so data() can be read as an empty C
    // string.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (m_program != 0) glDeleteProgram(m_program);
}

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    m_program = ProgramCache::Load(vertexSource, fragmentSource);
    m_fromCache = m_program != 0;
    if (m_fromCache) return true;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (vs == 0) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fs == 0) {
        // The vertex shader has already compiled here, so it has to be released by hand on this
        // way out.
        glDeleteShader(vs);
        return false;
    }
    m_program = glCreateProgram();
    // The hint affects the next link, so it must come before glLinkProgram.
    if (!ProgramCache::folder().empty()) glProgramParameteri(m_program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    glLinkProgram(m_program);
    // GL only marks an attached shader for deletion; it lives on until the program lets go of it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) {
        ProgramCache::Save(m_program, vertexSource, fragmentSource);
        return true;
    }
    GLint length = 0;
    glGetProgramiv(m_program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetProgramInfoLog(m_program, length, nullptr, log.data());
    error = std::string("link: ") + log.data();
    glDeleteProgram(m_program);
    // Back to 0, so the destructor doesn't delete the same program twice.
    m_program = 0;
    return false;
}

void ShaderProgram::Use() const {
    glUseProgram(m_program);
}

int ShaderProgram::Uniform(const char* name) const {
    return glGetUniformLocation(m_program, name);
}

}  // namespace engine
