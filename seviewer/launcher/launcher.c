/* qmse: the start of every self-viewing file. It carries the viewer and the
 * libraries it needs beyond what every Linux desktop has, compressed; unpacks
 * them once into the user's cache ($XDG_CACHE_HOME/quillomar/KEY, written
 * beside and renamed, checked at every start and redone when damaged) and
 * runs the viewer from there on this file. It needs nothing but the C
 * library: the decompressor is linked in. */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <fcntl.h>
#include <ftw.h>
#include <gnu/libc-version.h>
#include <limits.h>
#include <lzma.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <stddef.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "payload_key.h"

extern const unsigned char qm_payload[];
extern const unsigned char qm_payload_end[];
extern const unsigned char qm_index[];
extern const unsigned char qm_index_end[];

__asm__(".section .rodata\n"
        ".balign 16\n"
        ".globl qm_payload\nqm_payload:\n.incbin \"" QM_PAYLOAD_FILE "\"\n"
        ".globl qm_payload_end\nqm_payload_end:\n"
        ".globl qm_index\nqm_index:\n.incbin \"" QM_INDEX_FILE "\"\n"
        ".globl qm_index_end\nqm_index_end:\n"
        ".previous\n");

/* The launcher must start on a C library older than the one the viewer
 * needs, to say so: it binds no symbol of a version newer than the oldest
 * x86-64 C library's where a newer one would do. The C library's own start
 * file binds __libc_start_main at GLIBC_2.34, and stat and lstat are
 * functions of their own only since 2.33 (macros over __xstat before), so
 * that an older loader would refuse the file before main could say why. The
 * program's entry is therefore its own (linked with -nostartfiles): it binds
 * the first version of __libc_start_main and passes it the function that
 * runs the constructors, as start files did before 2.34 (the C library then
 * calls it, old or new); the two stats are the kernel's calls, whose
 * struct stat on x86-64 is the C library's. */
__asm__(".symver __libc_start_main,__libc_start_main@GLIBC_2.2.5");
extern void (*__init_array_start[])(int, char**, char**) __attribute__((visibility("hidden")));
extern void (*__init_array_end[])(int, char**, char**) __attribute__((visibility("hidden")));

__attribute__((used)) static void qm_run_constructors(int argc, char** argv, char** envp) {
  for (size_t i = 0; i < (size_t)(__init_array_end - __init_array_start); ++i) __init_array_start[i](argc, argv, envp);
}

/* As the x86-64 start file does: argc and argv from the stack, the loader's
 * exit function in rdx, the stack aligned to 16 bytes. */
__asm__(".text\n"
        ".globl _start\n"
        ".type _start,@function\n"
        "_start:\n"
        "  xor %ebp, %ebp\n"
        "  mov %rdx, %r9\n"
        "  pop %rsi\n"
        "  mov %rsp, %rdx\n"
        "  and $-16, %rsp\n"
        "  push %rax\n"
        "  push %rsp\n"
        "  xor %r8d, %r8d\n"
        "  lea qm_run_constructors(%rip), %rcx\n"
        "  lea main(%rip), %rdi\n"
        "  call *__libc_start_main@GOTPCREL(%rip)\n"
        "  hlt\n"
        ".size _start, . - _start\n"
        ".previous\n");

static int file_stat(int fd, struct stat* st) { return (int)syscall(SYS_fstat, fd, st); }
static int link_stat(const char* path, struct stat* st) { return (int)syscall(SYS_lstat, path, st); }

/* One carried file as the index lists it: "CRC32 SIZE MODE PATH". */
struct entry {
  uint32_t crc;
  uint64_t size;
  unsigned mode;
  char path[256];
};

static struct entry* entries;
static size_t entry_count;

static const char* const kDamaged =
    "This self-viewing file is damaged (it was cut short or changed on its way).\n"
    "Please ask the sender to send it again.";

/* snprintf that says whether all of it fit. */
static int format(char* out, size_t size, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int n = vsnprintf(out, size, fmt, ap);
  va_end(ap);
  return n >= 0 && (size_t)n < size;
}

static int has_display(void) {
  const char* d = getenv("DISPLAY");
  return d && *d;
}

/* Whether a local display (":N" or "unix:N") answers on its socket; a
 * display on another host is taken as it is. */
static int display_answers(void) {
  const char* d = getenv("DISPLAY");
  if (!strncmp(d, "unix:", 5)) d += 4;
  if (d[0] != ':') return 1;
  char* end;
  const long n = strtol(d + 1, &end, 10);
  if (end == d + 1 || n < 0) return 1;
  struct sockaddr_un addr;
  memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  for (int abstract = 1; abstract >= 0; --abstract) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 1;
    snprintf(addr.sun_path + abstract, sizeof addr.sun_path - 1, "/tmp/.X11-unix/X%ld", n);
    const socklen_t len = (socklen_t)(offsetof(struct sockaddr_un, sun_path) + abstract + strlen(addr.sun_path + abstract));
    const int ok = connect(fd, (struct sockaddr*)&addr, len) == 0;
    close(fd);
    if (ok) return 1;
  }
  return 0;
}

/* Finds a program on PATH; 0 when it is not there. */
static int find_on_path(const char* name, char* out, size_t outSize) {
  const char* path = getenv("PATH");
  if (!path || !*path) path = "/usr/local/bin:/usr/bin:/bin";
  while (*path) {
    const char* colon = strchr(path, ':');
    size_t len = colon ? (size_t)(colon - path) : strlen(path);
    if (len > 0 && snprintf(out, outSize, "%.*s/%s", (int)len, path, name) < (int)outSize &&
        access(out, X_OK) == 0)
      return 1;
    path += len;
    if (*path == ':') ++path;
  }
  return 0;
}

/* The message on the terminal, and where there is a display, in a window of
 * the first dialog program the desktop has (started with an argument list,
 * never through a shell). */
static int fail(const char* fmt, ...) {
  char text[2048];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  fprintf(stderr, "%s\n", text);
  if (!has_display()) return 1;
  static const char* const kTitle = "Self-Viewing GEDCOM file";
  char program[PATH_MAX];
  const char* argv[12];
  int n = 0;
  if (find_on_path("zenity", program, sizeof program)) {
    argv[n++] = "zenity"; argv[n++] = "--error"; argv[n++] = "--no-markup";
    argv[n++] = "--title"; argv[n++] = kTitle; argv[n++] = "--text"; argv[n++] = text;
  } else if (find_on_path("kdialog", program, sizeof program)) {
    argv[n++] = "kdialog"; argv[n++] = "--title"; argv[n++] = kTitle; argv[n++] = "--error"; argv[n++] = text;
  } else if (find_on_path("xmessage", program, sizeof program)) {
    argv[n++] = "xmessage"; argv[n++] = "-center"; argv[n++] = "-title"; argv[n++] = kTitle;
    argv[n++] = "-buttons"; argv[n++] = "OK"; argv[n++] = text;
  } else {
    return 1;
  }
  argv[n] = NULL;
  pid_t pid = fork();
  if (pid == 0) {
    execv(program, (char* const*)argv);
    _exit(127);
  }
  if (pid > 0)
    while (waitpid(pid, NULL, 0) < 0 && errno == EINTR) {
    }
  return 1;
}

static int parse_index(void) {
  const char* p = (const char*)qm_index;
  const char* end = (const char*)qm_index_end;
  size_t lines = 0;
  for (const char* q = p; q < end; ++q) lines += *q == '\n';
  entries = calloc(lines ? lines : 1, sizeof *entries);
  if (!entries) return 0;
  while (p < end) {
    const char* nl = memchr(p, '\n', (size_t)(end - p));
    if (!nl) return 0;
    char line[400];
    size_t len = (size_t)(nl - p);
    if (len >= sizeof line) return 0;
    memcpy(line, p, len);
    line[len] = 0;
    struct entry* e = &entries[entry_count];
    unsigned long long size;
    int used = 0;
    if (sscanf(line, "%8x %llu %o %n", &e->crc, &size, &e->mode, &used) != 3 || used <= 0) return 0;
    e->size = size;
    const char* path = line + used;
    /* Paths are relative and stay inside the folder. */
    if (!*path || *path == '/' || strstr(path, "..") || strlen(path) >= sizeof e->path) return 0;
    strcpy(e->path, path);
    ++entry_count;
    p = nl + 1;
  }
  return entry_count > 0;
}

/* Whether every carried file is in the folder whole: its size and CRC. */
static int folder_is_whole(const char* dir) {
  static unsigned char buffer[1 << 16];
  for (size_t i = 0; i < entry_count; ++i) {
    char path[PATH_MAX];
    snprintf(path, sizeof path, "%s/%s", dir, entries[i].path);
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return 0;
    struct stat st;
    if (file_stat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (uint64_t)st.st_size != entries[i].size) {
      close(fd);
      return 0;
    }
    uint32_t crc = 0;
    uint64_t seen = 0;
    for (;;) {
      ssize_t got = read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      crc = lzma_crc32(buffer, (size_t)got, crc);
      seen += (uint64_t)got;
    }
    close(fd);
    if (seen != entries[i].size || crc != entries[i].crc) return 0;
  }
  return 1;
}

static int make_parents(const char* dir, const char* relative) {
  char path[PATH_MAX];
  snprintf(path, sizeof path, "%s/%s", dir, relative);
  for (char* slash = path + strlen(dir) + 1; (slash = strchr(slash, '/')); ++slash) {
    *slash = 0;
    if (mkdir(path, 0700) != 0 && errno != EEXIST) return 0;
    *slash = '/';
  }
  return 1;
}

static int write_all(int fd, const unsigned char* data, size_t size) {
  while (size > 0) {
    ssize_t put = write(fd, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return 0;
    data += put;
    size -= (size_t)put;
  }
  return 1;
}

/* Where the expanded bytes go: the carried files in the index's order. */
struct writer {
  const char* dir;
  size_t current;
  uint64_t left;
  uint32_t crc;
  int fd;
  char* why;
  size_t whySize;
};

/* Opens the next file that has bytes to come, making the empty ones on the
 * way; fd stays -1 once every file is made. */
static int open_next(struct writer* w) {
  while (w->fd < 0 && w->current < entry_count) {
    const struct entry* e = &entries[w->current];
    char path[PATH_MAX];
    snprintf(path, sizeof path, "%s/%s", w->dir, e->path);
    if (!make_parents(w->dir, e->path) ||
        (w->fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, e->mode & 0700)) < 0) {
      snprintf(w->why, w->whySize, "%s: %s", path, strerror(errno));
      return 0;
    }
    w->left = e->size;
    w->crc = 0;
    if (w->left == 0) {
      close(w->fd);
      w->fd = -1;
      ++w->current;
    }
  }
  return 1;
}

static int feed(struct writer* w, const unsigned char* data, size_t size) {
  while (size > 0) {
    if (w->fd < 0 && !open_next(w)) return 0;
    if (w->fd < 0) return 0; /* more bytes than the index lists */
    size_t take = size < w->left ? size : (size_t)w->left;
    if (!write_all(w->fd, data, take)) {
      snprintf(w->why, w->whySize, "%s/%s: %s", w->dir, entries[w->current].path, strerror(errno));
      return 0;
    }
    w->crc = lzma_crc32(data, take, w->crc);
    data += take;
    size -= take;
    w->left -= take;
    if (w->left == 0) {
      const int closed = close(w->fd);
      w->fd = -1;
      if (closed != 0) {
        snprintf(w->why, w->whySize, "%s/%s: %s", w->dir, entries[w->current].path, strerror(errno));
        return 0;
      }
      if (w->crc != entries[w->current].crc) return 0;
      ++w->current;
    }
  }
  return 1;
}

/* Expands the payload into dir; 0 when the payload is damaged (why left
 * empty) or a write fails (why says which and why). */
static int unpack(const char* dir, char* why, size_t whySize) {
  why[0] = 0;
  lzma_stream s = LZMA_STREAM_INIT;
  if (lzma_stream_decoder(&s, UINT64_MAX, 0) != LZMA_OK) {
    snprintf(why, whySize, "out of memory");
    return 0;
  }
  static unsigned char out[1 << 16];
  s.next_in = qm_payload;
  s.avail_in = (size_t)(qm_payload_end - qm_payload);
  struct writer w = {dir, 0, 0, 0, -1, why, whySize};
  int ok = 1;
  lzma_ret ret = LZMA_OK;
  while (ok && ret == LZMA_OK) {
    s.next_out = out;
    s.avail_out = sizeof out;
    ret = lzma_code(&s, LZMA_FINISH);
    if (ret != LZMA_OK && ret != LZMA_STREAM_END) ok = 0;
    else ok = feed(&w, out, sizeof out - s.avail_out);
  }
  ok = ok && open_next(&w) && w.fd < 0 && w.current == entry_count;
  if (w.fd >= 0) close(w.fd);
  lzma_end(&s);
  return ok;
}

static int remove_one(const char* path, const struct stat* st, int type, struct FTW* ftw) {
  (void)st;
  (void)ftw;
  if (type == FTW_DP) rmdir(path);
  else unlink(path);
  return 0;
}

static void remove_tree(const char* path) { nftw(path, remove_one, 16, FTW_DEPTH | FTW_PHYS); }

/* Takes a damaged folder out of the way under a name of its own, then
 * removes it (another start may still be reading it). */
static void discard(const char* base, const char* dir) {
  char aside[PATH_MAX];
  if (format(aside, sizeof aside, "%s/.discard.%s.%ld", base, QM_PAYLOAD_KEY, (long)getpid()) &&
      rename(dir, aside) == 0)
    remove_tree(aside);
}

/* Removes what an earlier start left half made when it was ended while it
 * unpacked: ".KEY.PID.XXXXXX" and ".discard.KEY.PID" folders whose process
 * is gone. */
static void remove_leftovers(const char* base) {
  DIR* d = opendir(base);
  if (!d) return;
  const size_t keyLen = strlen(QM_PAYLOAD_KEY);
  struct dirent* e;
  while ((e = readdir(d))) {
    const char* n = e->d_name;
    const char* pid = NULL;
    if (n[0] == '.' && !strncmp(n + 1, QM_PAYLOAD_KEY, keyLen) && n[1 + keyLen] == '.') pid = n + 2 + keyLen;
    else if (!strncmp(n, ".discard.", 9) && !strncmp(n + 9, QM_PAYLOAD_KEY, keyLen) && n[9 + keyLen] == '.')
      pid = n + 10 + keyLen;
    if (!pid) continue;
    char* end;
    const long value = strtol(pid, &end, 10);
    if (end == pid || value <= 0 || (*end && *end != '.')) continue;
    if (kill((pid_t)value, 0) == 0 || errno != ESRCH) continue;
    char path[PATH_MAX];
    if (format(path, sizeof path, "%s/%s", base, n)) remove_tree(path);
  }
  closedir(d);
}

static int cache_base(char* out, size_t size) {
  const char* xdg = getenv("XDG_CACHE_HOME");
  const char* home = getenv("HOME");
  int n;
  if (xdg && xdg[0] == '/') n = snprintf(out, size, "%s/quillomar", xdg);
  else if (home && home[0] == '/') n = snprintf(out, size, "%s/.cache/quillomar", home);
  else return 0;
  return n > 0 && (size_t)n < size;
}

static int make_folder_path(const char* path) {
  char p[PATH_MAX];
  snprintf(p, sizeof p, "%s", path);
  for (char* slash = p + 1; (slash = strchr(slash, '/')); ++slash) {
    *slash = 0;
    if (mkdir(p, 0700) != 0 && errno != EEXIST) return 0;
    *slash = '/';
  }
  return mkdir(p, 0700) == 0 || errno == EEXIST;
}

static int version_below(const char* have, int major, int minor) {
  int a = 0, b = 0;
  if (sscanf(have, "%d.%d", &a, &b) < 1) return 0;
  return a < major || (a == major && b < minor);
}

int main(int argc, char** argv) {
  (void)argc;
  char self[PATH_MAX];
  ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
  if (len <= 0) return fail("This self-viewing file cannot find itself (%s).", strerror(errno));
  self[len] = 0;

  if (version_below(gnu_get_libc_version(), QM_GLIBC_MAJOR, QM_GLIBC_MINOR))
    return fail("This self-viewing file needs a newer Linux system (GNU C library %d.%d or later; "
                "this one has %s).",
                QM_GLIBC_MAJOR, QM_GLIBC_MINOR, gnu_get_libc_version());
  /* Options are the viewer's to answer or refuse, with no window. */
  int answersOnly = 0;
  for (int i = 1; argv[i]; ++i)
    if (argv[i][0] == '-') answersOnly = 1;
  if (!answersOnly && !has_display())
    return fail(getenv("WAYLAND_DISPLAY")
                    ? "This self-viewing file needs X11 or XWayland, and this desktop offers neither."
                    : "This self-viewing file shows a family history in a window: start it on a desktop.");
  if (!answersOnly && !display_answers()) {
    fprintf(stderr, "This self-viewing file cannot reach the display %s: start it on a desktop.\n", getenv("DISPLAY"));
    return 1;
  }
  if (!parse_index()) return fail("%s", kDamaged);

  char base[PATH_MAX], dir[PATH_MAX];
  if (!cache_base(base, sizeof base))
    return fail("This self-viewing file finds no folder to unpack into (HOME is not set).");
  char viewer[PATH_MAX], temp[PATH_MAX];
  if (!format(dir, sizeof dir, "%s/%s", base, QM_PAYLOAD_KEY) ||
      !format(viewer, sizeof viewer, "%s/%s", dir, QM_VIEWER) ||
      !format(temp, sizeof temp, "%s/.%s.%ld.XXXXXX", base, QM_PAYLOAD_KEY, (long)getpid()))
    return fail("This self-viewing file finds no folder to unpack into (its name is too long).");
  struct stat st;
  if (link_stat(dir, &st) == 0 && !(S_ISDIR(st.st_mode) && folder_is_whole(dir))) discard(base, dir);
  if (link_stat(dir, &st) != 0) {
    if (!make_folder_path(base))
      return fail("This self-viewing file cannot unpack into %s: %s", base, strerror(errno));
    remove_leftovers(base);
    if (!mkdtemp(temp)) return fail("This self-viewing file cannot unpack into %s: %s", base, strerror(errno));
    char why[PATH_MAX + 128];
    if (!unpack(temp, why, sizeof why)) {
      remove_tree(temp);
      if (why[0]) return fail("This self-viewing file cannot unpack its viewer:\n%s", why);
      return fail("%s", kDamaged);
    }
    if (rename(temp, dir) != 0) {
      /* Another start put it there first. */
      remove_tree(temp);
      if (!folder_is_whole(dir)) return fail("%s", kDamaged);
    }
  }

  setenv("QMSE_SELF_VIEWING_FILE", self, 1);
  /* The carried platform plugin and no other. */
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  unsetenv("QT_PLUGIN_PATH");
  /* Qt's own event loop: the GLib one is not carried. */
  setenv("QT_NO_GLIB", "1", 1);
  unsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
  execv(viewer, argv);
  return fail("This self-viewing file cannot start its viewer %s: %s", viewer, strerror(errno));
}
