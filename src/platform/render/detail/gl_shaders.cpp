// GL shaders: kept short on purpose, so Mesa's software rasteriser stays fast.
#include "platform/render/detail/gl_shaders.h"

#include <vector>

namespace platform::detail {

// Lighting, fog and shadow coordinates are worked out per vertex: each is affine over
// a triangle (or near enough), and llvmpipe pays for every per-pixel instruction.
const char* const kLitVertex = R"(#version 330 core
invariant gl_Position;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
uniform mat4 uView;
uniform mat4 uLightViewProj;
uniform vec2 uTiling;
uniform float uWorldScale;
uniform vec3 uLightDir;
uniform vec3 uFog;
out vec4 vSurface;  // uv, lambert, fog
out vec3 vShadow;   // shadow-map coordinates (the light's projection is orthographic)
void main() {
    vec4 w = aModel * vec4(aPos, 1.0);
    mat3 m3 = mat3(aModel);
    // Rotation x scale: dividing by the squared scale gives the inverse-transpose without an inverse.
    vec3 s2 = vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2]));
    vec3 n = normalize(m3 * (aNormal / s2));
    vec2 uv = aUV;
    if (uWorldScale > 0.0) {
        // One texture repeat per uWorldScale metres on each face of a scaled primitive.
        vec3 s = sqrt(s2);
        vec3 an = abs(aNormal);
        vec2 face = an.x > 0.5 ? s.zy : (an.y > 0.5 ? s.xz : s.xy);
        uv *= face / uWorldScale;
    }
    vec4 shadow = uLightViewProj * vec4(w.xyz + n * 0.06, 1.0);
    vShadow = shadow.xyz * 0.5 + 0.5;
    // Fog by view depth: affine over the triangle, so exact per pixel after interpolation.
    float depth = -(uView * w).z;
    float fog = uFog.z > 0.5 ? clamp((depth - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) : 0.0;
    vSurface = vec4(uv * uTiling, max(dot(n, -uLightDir), 0.0), fog);
    gl_Position = uViewProj * w;
}
)";

// No branches: outside the shadow map the border depth (1.0) reads as lit.
const char* const kLitFragment = R"(#version 330 core
in vec4 vSurface;
in vec3 vShadow;
out vec4 fragColor;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform vec3 uFogColor;
void main() {
    vec4 base = texture(uTex, vSurface.xy) * uColor;
    float lit = texture(uShadowMap, vShadow);
    float direct = vSurface.z * (1.0 - uShadowStrength * (1.0 - lit));
    vec3 c = base.rgb * (uAmbient + uLightColor * direct) + uEmissive;
    fragColor = vec4(mix(c, uFogColor, vSurface.w), base.a);
}
)";

// Reads only position and the per-instance matrix, at the same locations as the lit vertex shader
// (the mat4 fills locations 3 to 6), so vertex arrays set up for one layout serve both. The
// position is not moved here, while the lit shader looks up its shadow from a point 0.06 along the
// normal. That gap keeps a surface from shadowing itself, so a change to one side affects the
// other.
const char* const kDepthVertex = R"(#version 330 core
invariant gl_Position;
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() {
    vec4 w = aModel * vec4(aPos, 1.0);
    gl_Position = uLightViewProj * w;
}
)";

// Writes no colour: the depth that rasterisation takes from gl_Position is the whole result.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// The view ray is linear in screen position before the divide, so it is made per vertex.
const char* const kSkyVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
out vec3 vRay;
void main() {
    vec4 p = uInvViewProj * vec4(aPos, 1.0, 1.0);
    vRay = p.xyz - uCamPos * p.w;
    gl_Position = vec4(aPos, 1.0, 1.0);
}
)";

// Interpolation does not keep the ray at unit length, so the up component is divided by the length
// for each pixel. Rays below the horizon clamp to 0 and show the plain horizon colour. The curve t
// * (2 - t) climbs fast near the horizon and flattens at the zenith: t = 0.5 already gives 0.75 of
// the top colour.
const char* const kSkyFragment = R"(#version 330 core
in vec3 vRay;
out vec4 fragColor;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
void main() {
    float t = clamp(vRay.y * inversesqrt(dot(vRay, vRay)), 0.0, 1.0);
    fragColor = vec4(mix(uSkyHorizon, uSkyTop, t * (2.0 - t)), 1.0);
}
)";

const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPosSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner * 2.0;
    vColor = aColor;
    vec3 p = aPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aPosSize.w;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Fades by one minus the squared distance from the centre: halfway out, alpha keeps 0.75. Beyond
// the disc the value would turn negative, hence the clamp. Only alpha is faded and rgb is not
// multiplied by it, so the blend function has to use source alpha for the soft edge to show.
const char* const kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float falloff = clamp(1.0 - dot(vCorner, vCorner), 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * falloff);
}
)";

// The reduced-resolution scene stretched over the window: one fetch, nothing else, so
// llvmpipe can take its fast textured-copy path.
const char* const kUpscaleVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
out vec2 vUV;
void main() {
    vUV = aPos * 0.5 + 0.5;
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

// Any smoothing comes from the filter set on the texture bound to uScene, not from this shader.
const char* const kUpscaleFragment = R"(#version 330 core
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uScene;
void main() {
    fragColor = texture(uScene, vUV);
}
)";

namespace {
// Returns a shader the caller must delete, or 0 after deleting it here. `error` may be null, and
// is left untouched on success.
GLuint compile(GLenum kind, const char* source, const char* label, std::string* error) {
    const GLuint s = glCreateShader(kind);
    // The null length array tells GL that the source ends at its terminating zero.
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte is kept, so log.data() is still a valid empty string when the
        // driver reports no log.
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        if (error) *error = std::string(label) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

// Compiles both stages, then links them; each failure path frees what was made so far, so a 0
// result leaves nothing to clean up. On success the caller owns the program. The label tells
// failures apart: "sky" gives "sky vertex shader: ..." or "sky program: ...".
GLuint buildProgram(const char* vertex, const char* fragment, const char* label, std::string* error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex, label, error);
    if (!vs) return 0;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, label, error);
    if (!fs) {
        // The vertex stage did compile, so it has to be released here.
        glDeleteShader(vs);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion and go away with the program, so this covers
    // both link outcomes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        // A longer log is cut to 1023 characters plus the terminator.
        char log[1024] = {0};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string(label) + " program: " + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace platform::detail
