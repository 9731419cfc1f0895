// Shader sections of spec files: the texture-name rules shared with the document records, the
// creation of a shader whose prototype this renderer lacks, and the nesting limit of held shaders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class qenShader;

// Held shaders nest at most this deep in a section or a record; deeper ones are not read.
constexpr int kShaderNestingLimit = 16;

// The stored form of a texture name: its last component ('\' and '/' both separate).
std::string SHADER_StripTextureFolder(const char* value);
// The full path of a stored texture name: only its last component counts (leading and trailing
// blanks dropped); the file of that name in the textures folder, or the path it would have
// there. False for an empty name, "." or "..", or a name over 63 characters (refused, never cut).
bool SHADER_ResolveTextureFile(const char* value, std::string* path);
// True for the argument names that hold texture files ("file name", any case).
bool SHADER_IsFileNameArg(const char* name);

// Creates the wrapper's shader; a prototype the renderer lacks gives an opaque shader that keeps
// every argument it is given (reported once per class and prototype until the next
// SHADER_ForgetUnknownPrototypes). 1 when the wrapper holds a shader.
int16_t SHADER_CreateOrOpaque(qenShader& shader, int16_t classNumber, const char* prototype);
// Starts a new round of reports (at the start of a document read).
void SHADER_ForgetUnknownPrototypes();
// The argument's data type also for opaque shaders; 0 when it has none.
uint32_t SHADER_ArgTypeOf(const qenShader& shader, const char* name);
