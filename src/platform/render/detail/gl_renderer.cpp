// GlRenderer: shadow pass, instanced lit pass, sky, particle billboards.
#include "platform/render/detail/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/detail/gl_shaders.h"
#include "platform/render/frame_plan.h"
#include "platform/render/frame_signature.h"
#include "platform/render/procedural_textures.h"

namespace platform::detail {

namespace {

// The weak source does not keep the mesh alive; once it expires, collectGarbage() deletes the GL
// objects.
struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
};

struct GpuTexture {
    std::weak_ptr<const Texture> source;
    GLuint id = 0;
};

// init() fills this by position, so the order of the members must match the list of names there.
struct LitUniforms {
    GLint viewProj, view, lightViewProj, tiling, worldScale, tex, shadowMap, color, emissive, lightDir, lightColor, ambient,
        shadowStrength, fogColor, fog;
};

// Gives -1 for a name the linked program does not use, and GL ignores uniform writes to -1.
GLint loc(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace

// Holds the GL objects and the state kept between frames. init() creates the fixed ones, while
// meshes, textures and the scene target appear when a draw first needs them.
struct GlRenderer::Impl {
    GLuint lit = 0, depth = 0, sky = 0, particle = 0, upscale = 0;
    LitUniforms u{};
    GLint depthLightViewProj = -1;
    GLint skyInvViewProj = -1, skyCamPos = -1, skyTop = -1, skyHorizon = -1;
    GLint pViewProj = -1, pRight = -1, pUp = -1;

    GLuint instanceVbo = 0;
    // In bytes, like particleCapacity; it only grows, so a busy frame leaves room for later ones.
    GLsizeiptr instanceCapacity = 0;
    GLuint skyVao = 0, skyVbo = 0;
    GLuint particleVao = 0, quadVbo = 0, particleVbo = 0;
    GLsizeiptr particleCapacity = 0;

    int shadowSize = 0;
    bool shadowFiltered = true;
    GLuint shadowFbo = 0, shadowTex = 0;
    std::string rendererName;  // GL_RENDERER

    // The reduced-resolution scene target (made on first use, remade on size change).
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;  // colour is a texture, depth a renderbuffer
    // Both 0 while there is no target.
    int sceneWidth = 0, sceneHeight = 0;
    // The scene target holds the last frame's 3D picture, so a still frame is only shown again.
    bool sceneKept = false;
    // Tells draw() whether a frame repeats the last one. It must be made to forget whenever
    // something outside the plan changes the picture, as a new shadow map does.
    FrameSignature signature;

    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    TexturePtr white = makeWhite();
    // A member rather than a local, so its allocation is reused from frame to frame.
    std::vector<glm::mat4> instanceData;
    std::vector<std::size_t> litStart, shadowStart;  // each batch's first instance in instanceData
    std::uint64_t frames = 0;

    // Needs the GL context still current. Names left at 0 by an init() that stopped early are
    // ignored by the delete calls.
    ~Impl() {
        for (auto& [id, m] : meshes) release(m);
        for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
        const GLuint buffers[] = {instanceVbo, skyVbo, quadVbo, particleVbo};
        glDeleteBuffers(4, buffers);
        const GLuint arrays[] = {skyVao, particleVao};
        glDeleteVertexArrays(2, arrays);
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowTex);
        releaseSceneTarget();
        for (GLuint p : {lit, depth, sky, particle, upscale}) glDeleteProgram(p);
    }

    void releaseSceneTarget() {
        glDeleteFramebuffers(1, &sceneFbo);
        glDeleteTextures(1, &sceneColor);
        glDeleteRenderbuffers(1, &sceneDepth);
        // The zeroed name is what makes makeSceneTarget() build a new target, and without a target
        // there is no kept picture.
        sceneFbo = sceneColor = sceneDepth = 0;
        sceneWidth = sceneHeight = 0;
        sceneKept = false;
    }

    // Makes the offscreen colour + depth target of that size; false when the driver refuses it.
    bool makeSceneTarget(int w, int h) {
        // A target of the right size is used again as it is, with its contents; another size means
        // new storage.
        if (sceneFbo && (w != sceneWidth || h != sceneHeight)) releaseSceneTarget();
        if (!sceneFbo) {
            glGenFramebuffers(1, &sceneFbo);
            glGenTextures(1, &sceneColor);
            glBindTexture(GL_TEXTURE_2D, sceneColor);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            // Linear filtering smooths the stretch to the window, and clamping stops the opposite
            // edge from bleeding in at the borders.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glGenRenderbuffers(1, &sceneDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
            // A renderbuffer suffices because the depth is only tested, not sampled later.
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            glBindRenderbuffer(GL_RENDERBUFFER, 0);
            glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
            sceneWidth = w;
            sceneHeight = h;
            const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            if (!complete) {
                // Nothing half-made is kept, so a later call starts again from scratch; this frame
                // draw() renders straight to the window.
                releaseSceneTarget();
                return false;
            }
        }
        return true;
    }

    // The shadow map: a depth texture compared in the sampler; filtered, the hardware's 2x2 PCF
    // (soft edges, four taps), else a single tap.
    bool makeShadowMap(int size, bool filtered) {
        // Remembered so setShadowMap() can tell when a request changes nothing.
        shadowSize = size;
        shadowFiltered = filtered;
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        // Gives the same texture name new storage, so the map can be resized without new GL
        // objects.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filtered ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtered ? GL_LINEAR : GL_NEAREST);
        // Beyond the map's edges the border depth (far) reads as lit.
        const float border[] = {1.0f, 1.0f, 1.0f, 1.0f};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        // A lookup yields 1 where the tested depth is no farther than the stored one. The border's
        // depth of 1 therefore passes for anything up to the far plane.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        // The framebuffer has depth only; with no colour attachment, colour drawing and reading
        // are switched off.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        signature.forget();  // the kept picture was shaded with the old map
        return status == GL_FRAMEBUFFER_COMPLETE;
    }

    // Leaves the names in the struct, so the entry has to be erased or dropped right after.
    static void release(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }

    // Uploads a mesh the first time its id is seen; later calls are a lookup. The reference
    // survives further insertions, since an unordered_map does not move its elements.
    GpuMesh& meshFor(const MeshPtr& mesh) {
        auto [it, fresh] = meshes.try_emplace(mesh->id());
        GpuMesh& g = it->second;
        if (!fresh) return g;
        g.source = mesh;
        const MeshData& d = mesh->data();
        std::vector<float> interleaved;
        // Eight floats a vertex: position 3, normal 3, uv 2, so a stride of 32 bytes. Normals and
        // uvs must be at least as many as the positions, because the loop indexes them together.
        interleaved.reserve(d.positions.size() * 8);
        for (std::size_t i = 0; i < d.positions.size(); ++i) {
            const glm::vec3 p = d.positions[i], n = d.normals[i];
            const glm::vec2 t = d.uvs[i];
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
        }
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        // Attributes 3 to 6 take the four columns of the instance matrix and advance once per
        // instance. Their pointers are set in drawInstanced(), as the offset differs for each
        // batch.
        for (GLuint a = 3; a < 7; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glGenBuffers(1, &g.ebo);
        // The index buffer binding is stored in the vertex array, so it has to be made while that
        // array is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint32_t)), d.indices.data(),
                     GL_STATIC_DRAW);
        g.indexCount = static_cast<GLsizei>(d.indices.size());
        glBindVertexArray(0);
        return g;
    }

    // A material without a texture gets the white one, so the sampler has something to read.
    // Uploading binds to the active texture unit, so the caller must have unit 0 active or the
    // shadow map would be displaced.
    GLuint textureFor(const TexturePtr& tex) {
        const TexturePtr& t = tex ? tex : white;
        auto [it, fresh] = textures.try_emplace(t->id());
        GpuTexture& g = it->second;
        if (!fresh) return g.id;
        g.source = t;
        glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        // Expects four bytes a pixel, width times height of them.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
        glGenerateMipmap(GL_TEXTURE_2D);
        // Picks one mip level and filters inside it, which costs fewer samples than blending two
        // levels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        return g.id;
    }

    // Drops GPU copies of meshes and textures nobody holds any more.
    void collectGarbage() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            // erase() returns the next entry, so the iterator advances only in the other branch.
            if (it->second.source.expired()) {
                release(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            // The white texture is held by this struct, so its entry does not expire.
            if (it->second.source.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // One upload of every instance matrix of the frame; returns each batch's first index.
    void uploadInstances(const FramePlan& plan, std::vector<std::size_t>& litStart, std::vector<std::size_t>& shadowStart) {
        // Appends to both index lists, so they must come in empty. Shadow batches go first: with
        // shadow batches of 3 and 2 instances and a lit batch of 4, shadowStart is {0, 3} and
        // litStart is {5}.
        instanceData.clear();
        for (const ShadowBatch& b : plan.shadowBatches) {
            shadowStart.push_back(instanceData.size());
            instanceData.insert(instanceData.end(), b.instances.begin(), b.instances.end());
        }
        for (const InstanceBatch& b : plan.batches) {
            litStart.push_back(instanceData.size());
            instanceData.insert(instanceData.end(), b.instances.begin(), b.instances.end());
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const auto bytes = static_cast<GLsizeiptr>(instanceData.size() * sizeof(glm::mat4));
        // Doubling leaves headroom: 100 matrices need 6400 bytes and reserve 12800, so a slowly
        // growing scene does not enlarge the buffer each frame.
        if (bytes > instanceCapacity) instanceCapacity = bytes * 2;
        // Fresh storage spares the driver from waiting on draws that still read the previous
        // contents.
        glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);  // orphan
        if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instanceData.data());
    }

    void drawInstanced(const MeshPtr& mesh, std::size_t first, std::size_t count) {
        // Has to come before the bindings below, because a first upload binds its own buffers and
        // unbinds the vertex array.
        GpuMesh& g = meshFor(mesh);
        glBindVertexArray(g.vao);
        // An attribute pointer captures the buffer bound at that moment. The batch's start goes
        // into the byte offset: first 5, column 2 reads from 5 * 64 + 2 * 16 = 352.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                                  reinterpret_cast<void*>(first * sizeof(glm::mat4) + c * sizeof(glm::vec4)));
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    }

    // Leaves the shadow framebuffer bound; the caller binds its target again.
    void shadowPass(const FramePlan& plan, const std::vector<std::size_t>& start) {
        // The viewport becomes the map's as well, so the caller resets both. The clear needs depth
        // writes on, which draw() sees to beforehand.
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Pushes the stored depth slightly away from the light, so lit surfaces do not shadow
        // themselves in stripes.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        glUseProgram(depth);
        glUniformMatrix4fv(depthLightViewProj, 1, GL_FALSE, glm::value_ptr(plan.lightViewProjection));
        for (std::size_t i = 0; i < plan.shadowBatches.size(); ++i)
            drawInstanced(plan.shadowBatches[i].mesh, start[i], plan.shadowBatches[i].instances.size());
        // Off again, or the lit pass would have its own depths shifted too.
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    void litPass(const FramePlan& plan, const std::vector<std::size_t>& start) {
        const EnvironmentSettings& env = plan.environment;
        glUseProgram(lit);
        glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(plan.viewProjection));
        glUniformMatrix4fv(u.view, 1, GL_FALSE, glm::value_ptr(plan.view));
        glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, glm::value_ptr(plan.lightViewProjection));
        glUniform3fv(u.lightDir, 1, glm::value_ptr(plan.lightDirection));
        glUniform3fv(u.lightColor, 1, glm::value_ptr(plan.lightColor));
        glUniform3fv(u.ambient, 1, glm::value_ptr(plan.ambient));
        // Without shadows this frame the strength goes to 0, so the (stale) map changes nothing.
        glUniform1f(u.shadowStrength, plan.shadows ? plan.shadowStrength : 0.0f);
        glUniform3f(u.fogColor, env.fogColor.r, env.fogColor.g, env.fogColor.b);
        glUniform3f(u.fog, env.fogStart, env.fogEnd, env.fog ? 1.0f : 0.0f);
        // Samplers take texture unit numbers, not texture names: unit 0 for the material, unit 1
        // for the shadow map.
        glUniform1i(u.tex, 0);
        glUniform1i(u.shadowMap, 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        // Back to unit 0 before the loop, where textureFor() and the bind after it act on the
        // active unit.
        glActiveTexture(GL_TEXTURE0);
        for (std::size_t i = 0; i < plan.batches.size(); ++i) {
            const InstanceBatch& b = plan.batches[i];
            // The batch's material must not be null.
            const Material& m = *b.material;
            const Color c = m.color(), e = m.emissive();
            glUniform4f(u.color, c.r, c.g, c.b, c.a);
            glUniform3f(u.emissive, e.r, e.g, e.b);
            glUniform2f(u.tiling, m.tiling().x, m.tiling().y);
            glUniform1f(u.worldScale, m.worldScale());
            glBindTexture(GL_TEXTURE_2D, textureFor(m.mainTexture()));
            drawInstanced(b.mesh, start[i], b.instances.size());
        }
    }

    void skyPass(const FramePlan& plan) {
        const EnvironmentSettings& env = plan.environment;
        // Cleared pixels hold depth 1, and a sky fragment at exactly that depth passes LEQUAL but
        // would fail LESS.
        glDepthFunc(GL_LEQUAL);
        // Depth writes stay off from here through the particles; drawScene() turns them back on.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);  // the screen triangle winds the GL way, not the game's
        glUseProgram(sky);
        const glm::mat4 inv = glm::inverse(plan.viewProjection);
        glUniformMatrix4fv(skyInvViewProj, 1, GL_FALSE, glm::value_ptr(inv));
        glUniform3fv(skyCamPos, 1, glm::value_ptr(plan.cameraPosition));
        glUniform3f(skyTop, env.skyTop.r, env.skyTop.g, env.skyTop.b);
        glUniform3f(skyHorizon, env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b);
        glBindVertexArray(skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthFunc(GL_LESS);
    }

    // Shadow map, lit pass, sky and particles into that framebuffer (0: the window's) of that size.
    void drawScene(const FramePlan& plan, GLuint target, int targetWidth, int targetHeight) {
        litStart.clear();
        shadowStart.clear();
        // Both passes read from this single upload, so it must precede them.
        uploadInstances(plan, litStart, shadowStart);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // +z-forward world seen through a z-flipped view: fronts wind clockwise
        glDisable(GL_BLEND);
        // Drawn before the target is bound, since it leaves its own framebuffer and viewport
        // behind and the lit pass samples its result.
        if (plan.shadows) shadowPass(plan, shadowStart);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, targetWidth, targetHeight);
        // The sky fills every pixel the scene leaves, so only depth needs clearing.
        glClear(GL_DEPTH_BUFFER_BIT);
        // Solid geometry first, so the sky is shaded only where nothing covers it; particles last,
        // because they blend with what is already there.
        litPass(plan, litStart);
        skyPass(plan);
        particlePass(plan);
        // A later depth clear would do nothing with writes masked off. The other resets return to
        // GL's defaults for whatever draws next.
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glBindVertexArray(0);
        glUseProgram(0);
    }

    void particlePass(const FramePlan& plan) {
        // With no particles the buffer and blend state are left untouched.
        if (plan.additive.empty() && plan.alpha.empty()) return;
        glUseProgram(particle);
        glUniformMatrix4fv(pViewProj, 1, GL_FALSE, glm::value_ptr(plan.viewProjection));
        glUniform3fv(pRight, 1, glm::value_ptr(plan.cameraRight));
        glUniform3fv(pUp, 1, glm::value_ptr(plan.cameraUp));
        // Billboards are seen from either side, and without depth writes they do not cut holes in
        // one another while solid geometry still hides them.
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        const auto bytes = static_cast<GLsizeiptr>((plan.additive.size() + plan.alpha.size()) * sizeof(Billboard));
        // Same growth rule as the instance buffer, counted over both kinds together.
        if (bytes > particleCapacity) particleCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, particleCapacity, nullptr, GL_STREAM_DRAW);
        // Alpha particles fill the front of the buffer and additive ones follow directly, matching
        // the two ranges drawn below.
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(plan.alpha.size() * sizeof(Billboard)), plan.alpha.data());
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(plan.alpha.size() * sizeof(Billboard)),
                        static_cast<GLsizeiptr>(plan.additive.size() * sizeof(Billboard)), plan.additive.data());
        // Moves the per-instance pointers to the range's first billboard and draws a four-vertex
        // strip for each. It relies on particleVbo being bound and on a Billboard starting with
        // two vec4s.
        auto drawRange = [&](std::size_t first, std::size_t count) {
            if (count == 0) return;
            const std::size_t base = first * sizeof(Billboard);
            glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), reinterpret_cast<void*>(base));
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), reinterpret_cast<void*>(base + sizeof(glm::vec4)));
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
        };
        // Alpha blending dims what lies behind it, while additive blending only adds light.
        // Drawing the additive ones second keeps their glow from being dimmed.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        drawRange(0, plan.alpha.size());
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        drawRange(plan.alpha.size(), plan.additive.size());
        glDisable(GL_BLEND);
    }
};

// Makes no GL objects yet; init() has to succeed, with a context current, before draw().
GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
GlRenderer::~GlRenderer() = default;

// Programs, uniform locations, fixed geometry and then the shadow map. It returns false at the
// first failure and leaves what was made to the destructor.
bool GlRenderer::init(int shadowMapSize, std::string* error) {
    Impl& g = *impl_;
    g.lit = buildProgram(kLitVertex, kLitFragment, "lit", error);
    // Each program is built only if the one before succeeded, so `error` keeps the first failure
    // and checking the last program covers all five.
    g.depth = g.lit ? buildProgram(kDepthVertex, kDepthFragment, "shadow", error) : 0;
    g.sky = g.depth ? buildProgram(kSkyVertex, kSkyFragment, "sky", error) : 0;
    g.particle = g.sky ? buildProgram(kParticleVertex, kParticleFragment, "particle", error) : 0;
    g.upscale = g.particle ? buildProgram(kUpscaleVertex, kUpscaleFragment, "upscale", error) : 0;
    if (!g.upscale) return false;

    const GLuint p = g.lit;
    // Positional: a name added or moved here needs the same change in LitUniforms.
    g.u = {loc(p, "uViewProj"), loc(p, "uView"), loc(p, "uLightViewProj"), loc(p, "uTiling"), loc(p, "uWorldScale"),
           loc(p, "uTex"), loc(p, "uShadowMap"), loc(p, "uColor"), loc(p, "uEmissive"), loc(p, "uLightDir"),
           loc(p, "uLightColor"), loc(p, "uAmbient"), loc(p, "uShadowStrength"), loc(p, "uFogColor"),
           loc(p, "uFog")};
    g.depthLightViewProj = loc(g.depth, "uLightViewProj");
    g.skyInvViewProj = loc(g.sky, "uInvViewProj");
    g.skyCamPos = loc(g.sky, "uCamPos");
    g.skyTop = loc(g.sky, "uSkyTop");
    g.skyHorizon = loc(g.sky, "uSkyHorizon");
    g.pViewProj = loc(g.particle, "uViewProj");
    g.pRight = loc(g.particle, "uRight");
    g.pUp = loc(g.particle, "uUp");

    // Only the name is made here; uploadInstances() allocates the storage.
    glGenBuffers(1, &g.instanceVbo);

    // The sky: one triangle covering the screen.
    const float tri[] = {-1, -1, 3, -1, -1, 3};
    // The long edge from (3, -1) to (-1, 3) passes through (1, 1), so the whole clip square is
    // covered without a diagonal seam. The upscale step in draw() uses the same triangle.
    glGenVertexArrays(1, &g.skyVao);
    glBindVertexArray(g.skyVao);
    glGenBuffers(1, &g.skyVbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.skyVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof tri, tri, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    // Particles: a unit quad plus per-instance position/size and colour.
    const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &g.particleVao);
    glBindVertexArray(g.particleVao);
    glGenBuffers(1, &g.quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &g.particleVbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.particleVbo);
    // Position with size, and colour, step once per particle while the quad's corners step per
    // vertex. drawRange sets their pointers.
    for (GLuint a = 1; a < 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);

    const GLubyte* name = glGetString(GL_RENDERER);
    // glGetString() can return null, which must not reach the string's assignment.
    g.rendererName = name ? reinterpret_cast<const char*>(name) : "";
    glGenTextures(1, &g.shadowTex);
    glGenFramebuffers(1, &g.shadowFbo);
    // A size of zero or less falls back to 1024, so a map exists even when shadows start switched
    // off.
    if (!g.makeShadowMap(shadowMapSize > 0 ? shadowMapSize : 1024, true)) {
        if (error) *error = "shadow framebuffer incomplete";
        return false;
    }
    return true;
}

// Rebuilds the map only when size or filtering changes, since a rebuild also discards the kept
// still picture. False means the new framebuffer is incomplete.
bool GlRenderer::setShadowMap(int size, bool filtered) {
    Impl& g = *impl_;
    if (size <= 0) return true;  // shadows off: the map is kept but not drawn
    if (size == g.shadowSize && filtered == g.shadowFiltered) return true;
    return g.makeShadowMap(size, filtered);
}

const std::string& GlRenderer::rendererName() const { return impl_->rendererName; }

// Takes the window's size and a scale for the 3D part alone. At scale 1 a changed frame goes
// straight to the window, the first repeat of it goes to the scene target, and further repeats
// only copy that target.
void GlRenderer::draw(const FramePlan& plan, int width, int height, float scale) {
    Impl& g = *impl_;
    const EnvironmentSettings& env = plan.environment;
    // Clears obey the scissor box and the depth mask, so state left from earlier drawing would
    // make them partial or void.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1.0f);
    // Without a camera the window just gets the horizon colour. The kept picture and the frame
    // counter stay as they were.
    if (!plan.hasCamera) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }

    // The scene's own resolution: below full size it goes to the offscreen target. A still
    // frame goes there too (at any size), so the next still frame only shows it again.
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    // Rounded, and at least 1 so a tiny window still has a valid target: 1280 x 720 at 0.75 gives
    // 960 x 540.
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    const bool still = g.signature.sameAsLast(plan, w, h);
    // An equal plan is not enough: the last picture must have gone to the target, and at this
    // size.
    const bool reuse = still && g.sceneKept && g.sceneWidth == w && g.sceneHeight == h;
    const bool offscreen = w < width || h < height || still;
    if (!reuse) {
        // If the target cannot be made, the scene is drawn at full size into the window instead.
        const bool toTarget = offscreen && g.makeSceneTarget(w, h);
        g.drawScene(plan, toTarget ? g.sceneFbo : 0, toTarget ? w : width, toTarget ? h : height);
        // Cleared after drawing straight to the window, so an older picture in the target is not
        // shown by mistake.
        g.sceneKept = toTarget;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, width, height);
    // True both for a reused picture and for one just drawn into the target; otherwise the window
    // already has the scene.
    if (g.sceneKept) {
        // Stretch (or copy) the scene over the window; the UI is then drawn on top at full size.
        glUseProgram(g.upscale);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, g.sceneColor);
        glBindVertexArray(g.skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glUseProgram(0);
    }
    // Checking the caches now and then is enough: 600 frames are about 10 seconds at 60 a second.
    if (++g.frames % 600 == 0) g.collectGarbage();
}

}  // namespace platform::detail
