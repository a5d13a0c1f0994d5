/* The floor of a full-screen program's start: raw mode, one frame written, nothing else.
 * The frame is the bytes given as the one argument (measure_io passes the editor's own first
 * frame), so that its start-up is measured against a program that does only what no editor
 * can avoid. It waits for the terminal's hang-up, then restores the terminal's modes.
 *   start_floor FRAME
 */
#include <errno.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    struct termios saved;
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return 1;
    struct termios raw = saved;
    cfmakeraw(&raw);
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) return 1;
    const char* frame = argv[1];
    size_t left = strlen(frame);
    while (left > 0) {
        const ssize_t n = write(STDOUT_FILENO, frame, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        frame += n;
        left -= (size_t)n;
    }
    /* The terminal's answers to the frame's queries are read and dropped. */
    char input[256];
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, input, sizeof input);
        if (n == 0 || (n < 0 && errno != EINTR)) break;
    }
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    return 0;
}
