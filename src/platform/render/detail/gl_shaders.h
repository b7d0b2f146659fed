// GL shader programs of the renderer (private to the GL backend).
#pragma once

#include <string>

#include <epoxy/gl.h>

namespace platform::detail {

// The GLSL sources.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUpscaleVertex;
extern const char* const kUpscaleFragment;

// Compiles and links a program; 0 with `error` set on failure.
GLuint buildProgram(const char* vertex, const char* fragment, const char* label, std::string* error);

}  // namespace platform::detail
