// Real GL for the tests: transform-feedback capture on the context of glcontext.h.
#include "glcontext.h"

#include "glcapture.h"

#include <cmath>

namespace {

constexpr GLsizeiptr capturebytes = 3 * 64000 * sizeof(CapturedVertex);

struct GlState {
    GLuint program = 0;
    GLuint buffer = 0;
    GLuint queries[2] = {0, 0};
    std::string failure;
};

const char* vertexshader = R"(#version 130
uniform sampler2D tex;
out vec3 position;
out vec3 normal;
out vec2 coord;
out float texture;
void main()
{
    position = gl_Vertex.xyz;
    normal = gl_Normal;
    coord = gl_MultiTexCoord0.xy;
    texture = textureLod(tex, vec2(0.5), 0.0).r * 255.0;
    gl_Position = vec4(0.0, 0.0, 0.0, 1.0);
}
)";

bool makeprogram(GlState& gl) {
    GLuint shader = glCreateShader(GL_VERTEX_SHADER);
    glShaderSource(shader, 1, &vertexshader, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1000] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        gl.failure = std::string("capture shader does not compile: ") + log;
        return false;
    }
    gl.program = glCreateProgram();
    glAttachShader(gl.program, shader);
    const char* varyings[] = {"position", "normal", "coord", "texture"};
    glTransformFeedbackVaryings(gl.program, 4, varyings, GL_INTERLEAVED_ATTRIBS);
    glLinkProgram(gl.program);
    glGetProgramiv(gl.program, GL_LINK_STATUS, &ok);
    if (!ok) {
        gl.failure = "capture program does not link";
        return false;
    }
    glUseProgram(gl.program);
    glUniform1i(glGetUniformLocation(gl.program, "tex"), 0);
    glUseProgram(0);
    glGenBuffers(1, &gl.buffer);
    glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, gl.buffer);
    glBufferData(GL_TRANSFORM_FEEDBACK_BUFFER, capturebytes, nullptr, GL_STREAM_READ);
    glGenQueries(2, gl.queries);
    return true;
}

GlState& state() {
    static GlState gl;
    static bool opened = openglcontext(gl.failure) && makeprogram(gl);
    (void)opened;
    return gl;
}

}  // namespace

bool glready(std::string& why) {
    GlState& gl = state();
    why = gl.failure;
    if (!gl.failure.empty()) return false;
    makeglcontextcurrent();
    return true;
}

GLenum glerror() {
    GLenum first = glGetError();
    while (glGetError() != GL_NO_ERROR) {}
    return first;
}

GLuint compilelist(const std::function<void()>& calls) {
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    calls();
    glEndList();
    return list;
}

Capture replay(GLuint list, GLuint bound) {
    GlState& gl = state();
    Capture capture;
    capture.error = glerror();
    glBindTexture(GL_TEXTURE_2D, bound);
    glUseProgram(gl.program);
    glEnable(GL_RASTERIZER_DISCARD);
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, gl.buffer);
    glBeginQuery(GL_PRIMITIVES_GENERATED, gl.queries[0]);
    glBeginQuery(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN, gl.queries[1]);
    glBeginTransformFeedback(GL_TRIANGLES);
    glCallList(list);
    glEndTransformFeedback();
    glEndQuery(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN);
    glEndQuery(GL_PRIMITIVES_GENERATED);
    glDisable(GL_RASTERIZER_DISCARD);
    glUseProgram(0);
    GLuint64 generated = 0, written = 0;
    glGetQueryObjectui64v(gl.queries[0], GL_QUERY_RESULT, &generated);
    glGetQueryObjectui64v(gl.queries[1], GL_QUERY_RESULT, &written);
    capture.triangles = static_cast<long long>(generated);
    capture.vertices.resize(written * 3);
    glGetBufferSubData(GL_TRANSFORM_FEEDBACK_BUFFER, 0,
                       static_cast<GLsizeiptr>(capture.vertices.size() * sizeof(CapturedVertex)),
                       capture.vertices.data());
    for (CapturedVertex& v : capture.vertices) v.texture = std::round(v.texture);
    if (capture.error == GL_NO_ERROR) capture.error = glerror();
    glBindTexture(GL_TEXTURE_2D, 0);
    return capture;
}

void maketexture(GLuint id) {
    const unsigned char texel[4] = {static_cast<unsigned char>(id), 0, 0, 255};
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glBindTexture(GL_TEXTURE_2D, 0);
}
