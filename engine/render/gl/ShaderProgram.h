#pragma once

#include <string>

namespace engine {

/// A linked GLSL ES 3.00 program. Needs a current GL context for its whole life (create, use and
/// destroy it on the thread that owns the context).
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links, or links from the binary ProgramCache kept of the same sources; false with
    /// the driver's message in `error` when compiling or linking fails. Call once.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    /// Whether Build linked from a kept binary.
    bool fromCache() const { return m_fromCache; }
    void Use() const;
    /// Location of a uniform (-1 when the program has none of that name, which GL ignores).
    int Uniform(const char* name) const;
    unsigned id() const { return m_program; }

private:
    unsigned m_program = 0;
    bool m_fromCache = false;
};

}  // namespace engine
