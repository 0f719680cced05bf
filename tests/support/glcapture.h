// Real GL for the tests: a context of the tests' own (glcontext.h), display lists compiled
// around library calls, and their replay captured with transform feedback, which
// returns every emitted vertex exactly as given (position, normal, texture coordinate) together
// with the texture bound when it was drawn.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>

#include <functional>
#include <string>
#include <vector>

struct CapturedVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
    float texture;  // id of the bound texture (made by maketexture), 0 for none
};

struct Capture {
    std::vector<CapturedVertex> vertices;  // three per triangle, in emission order
    long long triangles = 0;               // triangles the replay generated
    GLenum error = GL_NO_ERROR;            // first GL error of compile or replay
};

// Makes the process's GL context current; false with the reason when there is no display or GL.
bool glready(std::string& why);
// A display list holding what calls emits, compiled as the program compiles its models.
GLuint compilelist(const std::function<void()>& calls);
// Replays list with texture bound beforehand and captures what it draws.
Capture replay(GLuint list, GLuint bound = 0);
// A 1x1 texture under the given name whose texel tells the name back to the capture.
void maketexture(GLuint id);
// The first GL error pending, GL_NO_ERROR when none.
GLenum glerror();
