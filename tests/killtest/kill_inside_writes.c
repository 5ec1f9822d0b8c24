/* Preloaded into folio by scripts/killtest. Watches the writes that land in one folder (FOLIO_KILL_DIR):
 * logs every buffer written there (FOLIO_KILL_LOG, one hex line per write) so the test knows each whole
 * record the reader wrote, and, when FOLIO_KILL_AT=N and FOLIO_KILL_IN=write|fsync|rename are set, kills
 * the process with SIGKILL at the Nth such call: a write is cut after half its bytes, fsync and rename
 * die before they happen. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int calls;

static const char* env(const char* name) {
    const char* v = getenv(name);
    return v && *v ? v : NULL;
}

static int under_dir(const char* path) {
    const char* dir = env("FOLIO_KILL_DIR");
    return dir && path && strncmp(path, dir, strlen(dir)) == 0;
}

static int fd_under_dir(int fd) {
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return 0;
    path[n] = 0;
    return under_dir(path);
}

/* True when this call is the one to die in. */
static int dies_here(const char* kind) {
    const char* in = env("FOLIO_KILL_IN");
    const char* at = env("FOLIO_KILL_AT");
    if (!in || !at || strcmp(in, kind) != 0) return 0;
    return ++calls == atoi(at);
}

static void log_buffer(const void* buf, size_t count) {
    const char* log = env("FOLIO_KILL_LOG");
    if (!log) return;
    static ssize_t (*real_write)(int, const void*, size_t);
    if (!real_write) real_write = (ssize_t (*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    const int fd = open(log, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    static const char hex[] = "0123456789abcdef";
    char* line = malloc(count * 2 + 1);
    if (line) {
        for (size_t i = 0; i < count; ++i) {
            line[2 * i] = hex[((const unsigned char*)buf)[i] >> 4];
            line[2 * i + 1] = hex[((const unsigned char*)buf)[i] & 15];
        }
        line[count * 2] = '\n';
        real_write(fd, line, count * 2 + 1);
        free(line);
    }
    close(fd);
}

ssize_t write(int fd, const void* buf, size_t count) {
    static ssize_t (*real)(int, const void*, size_t);
    if (!real) real = (ssize_t (*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    if (fd > 2 && fd_under_dir(fd)) {
        if (dies_here("write")) {
            real(fd, buf, count / 2);
            kill(getpid(), SIGKILL);
        }
        log_buffer(buf, count);
    }
    return real(fd, buf, count);
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    if (fd_under_dir(fd) && dies_here("fsync")) kill(getpid(), SIGKILL);
    return real(fd);
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    if (under_dir(to) && dies_here("rename")) kill(getpid(), SIGKILL);
    return real(from, to);
}
