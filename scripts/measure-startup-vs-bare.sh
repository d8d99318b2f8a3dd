#!/usr/bin/env bash
# Launch to the first drawn frame: the game against a bare OpenGL program that opens a window of
# the same size and draws one full-screen textured quad, started in turns under one virtual X
# server (Mesa llvmpipe), so that both meet the same load. A small preloaded shim notes the wall
# clock of the buffer swap that first shows a drawn picture: the bare program's first swap, and
# the game's second (the game shows each frame just before it draws the next, so its first swap
# shows an empty buffer). Prints every run, then the medians and their ratio.
#   scripts/measure-startup-vs-bare.sh [build folder] [turns]   (default: build-release, 7 turns)
# The game is built there first (the program, its resources and assets).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-release}"
turns="${2:-7}"
cmake --build "$build" --parallel 4 --target duskvane resources assets >/dev/null
build="$(cd "$build" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/firstframe.c" <<'SHIM'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
typedef struct GLFWwindow GLFWwindow;
void glfwSwapBuffers(GLFWwindow* window)
{
    static void (*real)(GLFWwindow*) = 0;
    static int seen = 0;
    if (!real)
        real = (void (*)(GLFWwindow*))dlsym(RTLD_NEXT, "glfwSwapBuffers");
    real(window);
    const char* wanted = getenv("MEASURE_SWAP");
    if (++seen == (wanted ? atoi(wanted) : 1))
    {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        const char* launched = getenv("MEASURE_LAUNCH_NS");
        long long start = launched ? atoll(launched) : 0;
        long long ns = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
        fprintf(stderr, "FIRST_FRAME_MS %.1f\n", (ns - start) / 1e6);
    }
}
SHIM
cc -shared -fPIC -O2 -o "$work/firstframe.so" "$work/firstframe.c" -ldl

# The floor: a window, one program, one texture, one quad, then frames until SIGTERM.
cat >"$work/bare.c" <<'BARE'
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <signal.h>
#include <stdlib.h>
static volatile sig_atomic_t stop = 0;
static void Stop(int signal) { (void)signal; stop = 1; }
int main(void)
{
    signal(SIGTERM, Stop);
    if (!glfwInit())
        return 1;
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 5);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    GLFWwindow* window = glfwCreateWindow(1920, 1080, "bare", NULL, NULL);
    if (!window)
        return 1;
    glfwMakeContextCurrent(window);
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK)
        return 1;
    const char* vertex = "#version 450 core\n"
                         "const vec2 corners[4] = vec2[](vec2(-1,-1), vec2(1,-1), vec2(-1,1), vec2(1,1));\n"
                         "out vec2 uv;\n"
                         "void main() { uv = corners[gl_VertexID] * 0.5 + 0.5; gl_Position = vec4(corners[gl_VertexID], 0, 1); }\n";
    const char* fragment = "#version 450 core\n"
                           "in vec2 uv; out vec4 colour; uniform sampler2D picture;\n"
                           "void main() { colour = texture(picture, uv); }\n";
    GLuint program = glCreateProgram();
    GLuint shaders[2] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
    glShaderSource(shaders[0], 1, &vertex, NULL);
    glShaderSource(shaders[1], 1, &fragment, NULL);
    for (int i = 0; i < 2; ++i)
    {
        glCompileShader(shaders[i]);
        glAttachShader(program, shaders[i]);
    }
    glLinkProgram(program);
    unsigned char pixels[64 * 64 * 4];
    for (int i = 0; i < 64 * 64 * 4; ++i)
        pixels[i] = (unsigned char)(i * 7);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glUseProgram(program);
    while (!stop && !glfwWindowShouldClose(window))
    {
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glfwSwapBuffers(window);
        glfwPollEvents();
    }
    glfwTerminate();
    return 0;
}
BARE
cc -O2 -o "$work/bare" "$work/bare.c" -lglfw -lGLEW -lGL

mkdir -p "$work/home/Documents/Duskvane"
cat >"$work/run.sh" <<RUN
#!/usr/bin/env bash
set -u
# One launch: the command, which swap shows the first drawn picture, and the folder to start in.
launch() {
    local swap="\$1" folder="\$2"
    shift 2
    (
        cd "\$folder"
        export MEASURE_LAUNCH_NS=\$(date +%s%N) MEASURE_SWAP="\$swap"
        HOME="$work/home" LD_PRELOAD="$work/firstframe.so" "\$@" >"$work/out.txt" 2>&1 &
        pid=\$!
        for _ in \$(seq 1 100); do
            grep -q FIRST_FRAME_MS "$work/out.txt" 2>/dev/null && break
            sleep 0.05
        done
        sleep 0.3
        kill -TERM \$pid 2>/dev/null
        wait \$pid 2>/dev/null
    )
    grep -o 'FIRST_FRAME_MS [0-9.]*' "$work/out.txt" | cut -d' ' -f2
}
for i in \$(seq 1 $turns); do
    printf '{"PeformanceOutput": false}' >"$work/home/Documents/Duskvane/config.json"
    if [ \$((i % 2)) -eq 1 ]; then
        echo "game \$(launch 2 "$build" ./duskvane)"
        echo "bare \$(launch 1 "$work" ./bare)"
    else
        echo "bare \$(launch 1 "$work" ./bare)"
        echo "game \$(launch 2 "$build" ./duskvane)"
    fi
done
RUN
chmod +x "$work/run.sh"
xvfb-run -a -s "-screen 0 1920x1080x24" "$work/run.sh" | tee "$work/runs.txt"
median() { sort -n | awk '{v[NR]=$1} END {if (NR == 0) print 0; else if (NR % 2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }
game="$(awk '$1=="game" && $2!="" {print $2}' "$work/runs.txt" | median)"
bare="$(awk '$1=="bare" && $2!="" {print $2}' "$work/runs.txt" | median)"
echo "median launch to first drawn frame: game ${game} ms, bare ${bare} ms, ratio $(awk -v g="$game" -v b="$bare" 'BEGIN {if (b > 0) printf "%.2f", g / b; else print "n/a"}')"
