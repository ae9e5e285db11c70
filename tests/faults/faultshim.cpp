// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded with LD_PRELOAD into a copy of the program: counts the calls that
// change files under one folder (open for writing, write, sync, rename,
// truncate, remove, make a folder) and makes the n-th of them fail or kills
// the process at it, before the call reaches the file system.
//
//   FAULT_DIR   absolute folder whose files count (the data folder)
//   FAULT_AT    the call to fail, from 1; 0 or unset only counts
//   FAULT_MODE  eio, enospc or kill
//   FAULT_LOG   file that gets one line per counted call ("<n> <call> <path>")
//
// The program and SQLite reach these through libc, whose symbols this library
// puts itself in front of; every call not about a file under FAULT_DIR passes
// through untouched.

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// The data folder from FAULT_DIR with trailing slashes removed, so "/tmp/d/" compares as "/tmp/d";
// the loop stops at length 1, so "/" stays "/". An empty length means no folder was given and
// nothing is counted.
char g_dir[PATH_MAX];
size_t g_dirLength = 0;
// Counted calls are numbered from 1, so the default 0 never equals a count and the library only
// counts.
long g_at = 0;
// Any mode other than "enospc", "kill" included, leaves EIO here; with "kill" the process dies
// before this errno is used.
int g_error = EIO;
bool g_kill = false;
int g_log = -1;
// Atomic because SQLite and background work can make these calls from several threads; each
// increment hands out a number no other call gets.
std::atomic<long> g_count { 0 };
// Set once setUp has read the environment; later calls return at once.
std::atomic<bool> g_ready { false };

// RTLD_NEXT finds the next definition after this library in lookup order, the libc function that
// the wrapper below stands in front of.
template <class F> F real(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Called both from the constructor and from hit, because another library's constructor may make a
// wrapped call before this library's own constructor has run.
void setUp()
{
    if (g_ready.load())
        return;
    const char *dir = std::getenv("FAULT_DIR");
    if (dir && *dir) {
        std::snprintf(g_dir, sizeof g_dir, "%s", dir);
        g_dirLength = std::strlen(g_dir);
        while (g_dirLength > 1 && g_dir[g_dirLength - 1] == '/')
            g_dir[--g_dirLength] = '\0';
    }
    if (const char *at = std::getenv("FAULT_AT"))
        g_at = std::atol(at);
    if (const char *mode = std::getenv("FAULT_MODE")) {
        g_kill = std::strcmp(mode, "kill") == 0;
        g_error = std::strcmp(mode, "enospc") == 0 ? ENOSPC : EIO;
    }
    if (const char *log = std::getenv("FAULT_LOG"))
        g_log = static_cast<int>(syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    g_ready.store(true);
}

__attribute__((constructor)) void init()
{
    setUp();
}

// Relative paths are made absolute with the current directory; the text is compared as given, with
// no links resolved.
bool underDir(const char *path)
{
    if (!path || g_dirLength == 0)
        return false;
    char absolute[PATH_MAX];
    if (path[0] != '/') {
        if (!getcwd(absolute, sizeof absolute))
            return false;
        const size_t n = std::strlen(absolute);
        std::snprintf(absolute + n, sizeof absolute - n, "/%s", path);
        path = absolute;
    }
    // The character after the prefix must be '/' or the end, so with FAULT_DIR "/tmp/d" the path
    // "/tmp/d/a" counts but "/tmp/dx/a" does not.
    return std::strncmp(path, g_dir, g_dirLength) == 0 && (path[g_dirLength] == '/' || path[g_dirLength] == '\0');
}

// Reads the name the kernel keeps for the descriptor; readlink writes no terminator, hence size -
// 1 and the '\0' added after it.
bool pathOfFd(int fd, char *out, size_t size)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = syscall(SYS_readlinkat, AT_FDCWD, link, out, size - 1);
    if (n <= 0)
        return false;
    out[n] = '\0';
    return true;
}

bool fdUnderDir(int fd, char *path, size_t size)
{
    return pathOfFd(fd, path, size) && underDir(path);
}

// Fills out with the path that is logged; for an absolute path or AT_FDCWD that is the path
// exactly as passed, relative or not.
bool atUnderDir(int dirfd, const char *path, char *out, size_t size)
{
    if (!path)
        return false;
    if (path[0] == '/' || dirfd == AT_FDCWD) {
        std::snprintf(out, size, "%s", path);
        return underDir(path);
    }
    char dir[PATH_MAX];
    if (!pathOfFd(dirfd, dir, sizeof dir))
        return false;
    // A name too long for the buffer cannot be one of the test's files.
    const int length = std::snprintf(out, size, "%s/%s", dir, path);
    return length >= 0 && size_t(length) < size && underDir(out);
}

// True when the call is to fail (errno set); kills the process when asked.
bool hit(const char *call, const char *path)
{
    // The count rises for every call under the folder, whether or not it fails, so a run with
    // FAULT_AT 0 and FAULT_LOG set lists every number a later run can pick.
    setUp();
    const long n = ++g_count;
    if (g_log >= 0) {
        char line[PATH_MAX + 64];
        const int length = std::snprintf(line, sizeof line, "%ld %s %s\n", n, call, path);
        if (length > 0)
            [[maybe_unused]] const long written = syscall(SYS_write, g_log, line, size_t(length));
    }
    if (n != g_at)
        return false;
    if (g_kill)
        syscall(SYS_kill, getpid(), SIGKILL);
    errno = g_error;
    return true;
}

// O_RDONLY is zero, so an open counts only when it can write, create or truncate; opens for
// reading are never counted.
bool writesFile(int flags)
{
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
}

// The mode argument is only read when the flags say the caller passed one.
int modeOf(int flags, va_list args)
{
    return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, int) : 0;
}

} // namespace

extern "C" {

// Declares path_ in the calling function and returns ret from it when the call is chosen;
// otherwise the wrapper goes on to the real call.
#define FD_CALL(name, ret, fd)                                                                                         \
    char path_[PATH_MAX];                                                                                              \
    if (fdUnderDir(fd, path_, sizeof path_) && hit(name, path_))                                                       \
        return ret;

int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int mode = modeOf(flags, args);
    va_end(args);
    if (writesFile(flags) && underDir(path) && hit("open", path))
        return -1;
    // The mode is always forwarded; the real open ignores it unless a file is created.
    return real<int (*)(const char *, int, ...)>("open")(path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int mode = modeOf(flags, args);
    va_end(args);
    if (writesFile(flags) && underDir(path) && hit("open64", path))
        return -1;
    return real<int (*)(const char *, int, ...)>("open64")(path, flags, mode);
}

int openat(int dirfd, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int mode = modeOf(flags, args);
    va_end(args);
    char full[PATH_MAX];
    // A relative path is joined to the folder of dirfd before the check, so openat on a descriptor
    // for the data folder counts like open on the full path.
    if (writesFile(flags) && atUnderDir(dirfd, path, full, sizeof full) && hit("openat", full))
        return -1;
    return real<int (*)(int, const char *, int, ...)>("openat")(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int mode = modeOf(flags, args);
    va_end(args);
    char full[PATH_MAX];
    if (writesFile(flags) && atUnderDir(dirfd, path, full, sizeof full) && hit("openat64", full))
        return -1;
    return real<int (*)(int, const char *, int, ...)>("openat64")(dirfd, path, flags, mode);
}

int creat(const char *path, mode_t mode)
{
    if (underDir(path) && hit("creat", path))
        return -1;
    return real<int (*)(const char *, mode_t)>("creat")(path, mode);
}

ssize_t write(int fd, const void *buffer, size_t size)
{
    FD_CALL("write", -1, fd)
    return real<ssize_t (*)(int, const void *, size_t)>("write")(fd, buffer, size);
}

ssize_t pwrite(int fd, const void *buffer, size_t size, off_t offset)
{
    FD_CALL("pwrite", -1, fd)
    return real<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite")(fd, buffer, size, offset);
}

ssize_t pwrite64(int fd, const void *buffer, size_t size, off64_t offset)
{
    FD_CALL("pwrite64", -1, fd)
    return real<ssize_t (*)(int, const void *, size_t, off64_t)>("pwrite64")(fd, buffer, size, offset);
}

ssize_t writev(int fd, const struct iovec *vector, int count)
{
    FD_CALL("writev", -1, fd)
    return real<ssize_t (*)(int, const struct iovec *, int)>("writev")(fd, vector, count);
}

int fsync(int fd)
{
    FD_CALL("fsync", -1, fd)
    return real<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd)
{
    FD_CALL("fdatasync", -1, fd)
    return real<int (*)(int)>("fdatasync")(fd);
}

int ftruncate(int fd, off_t length)
{
    FD_CALL("ftruncate", -1, fd)
    return real<int (*)(int, off_t)>("ftruncate")(fd, length);
}

int ftruncate64(int fd, off64_t length)
{
    FD_CALL("ftruncate64", -1, fd)
    return real<int (*)(int, off64_t)>("ftruncate64")(fd, length);
}

int fallocate(int fd, int mode, off_t offset, off_t length)
{
    FD_CALL("fallocate", -1, fd)
    return real<int (*)(int, int, off_t, off_t)>("fallocate")(fd, mode, offset, length);
}

int posix_fallocate(int fd, off_t offset, off_t length)
{
    char path_[PATH_MAX];
    // posix_fallocate reports failure by returning the error number rather than -1 with errno.
    if (fdUnderDir(fd, path_, sizeof path_) && hit("posix_fallocate", path_))
        return g_error;
    return real<int (*)(int, off_t, off_t)>("posix_fallocate")(fd, offset, length);
}

int truncate(const char *path, off_t length)
{
    if (underDir(path) && hit("truncate", path))
        return -1;
    return real<int (*)(const char *, off_t)>("truncate")(path, length);
}

int rename(const char *from, const char *to)
{
    // A rename counts when either end is in the folder, so moving a file in or out both count; the
    // destination is what is logged.
    if ((underDir(from) || underDir(to)) && hit("rename", to))
        return -1;
    return real<int (*)(const char *, const char *)>("rename")(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    char a[PATH_MAX];
    char b[PATH_MAX];
    // Bitwise | rather than || so that both paths are resolved and b has been formed before it is
    // logged.
    const bool inside = atUnderDir(fromDir, from, a, sizeof a) | atUnderDir(toDir, to, b, sizeof b);
    if (inside && hit("renameat", b))
        return -1;
    return real<int (*)(int, const char *, int, const char *)>("renameat")(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
{
    char a[PATH_MAX];
    char b[PATH_MAX];
    const bool inside = atUnderDir(fromDir, from, a, sizeof a) | atUnderDir(toDir, to, b, sizeof b);
    if (inside && hit("renameat2", b))
        return -1;
    return real<int (*)(int, const char *, int, const char *, unsigned)>("renameat2")(fromDir, from, toDir, to, flags);
}

int link(const char *from, const char *to)
{
    // Only the new name is checked, since the link adds a file there and leaves the old one as it
    // is.
    if (underDir(to) && hit("link", to))
        return -1;
    return real<int (*)(const char *, const char *)>("link")(from, to);
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    char b[PATH_MAX];
    if (atUnderDir(toDir, to, b, sizeof b) && hit("linkat", b))
        return -1;
    return real<int (*)(int, const char *, int, const char *, int)>("linkat")(fromDir, from, toDir, to, flags);
}

int unlink(const char *path)
{
    if (underDir(path) && hit("unlink", path))
        return -1;
    return real<int (*)(const char *)>("unlink")(path);
}

int unlinkat(int dirfd, const char *path, int flags)
{
    char full[PATH_MAX];
    if (atUnderDir(dirfd, path, full, sizeof full) && hit("unlinkat", full))
        return -1;
    return real<int (*)(int, const char *, int)>("unlinkat")(dirfd, path, flags);
}

int remove(const char *path)
{
    if (underDir(path) && hit("remove", path))
        return -1;
    return real<int (*)(const char *)>("remove")(path);
}

int rmdir(const char *path)
{
    if (underDir(path) && hit("rmdir", path))
        return -1;
    return real<int (*)(const char *)>("rmdir")(path);
}

// Making a folder counts too, so a backup folder created on demand can be made to fail like any
// other write.
int mkdir(const char *path, mode_t mode)
{
    if (underDir(path) && hit("mkdir", path))
        return -1;
    return real<int (*)(const char *, mode_t)>("mkdir")(path, mode);
}

int mkdirat(int dirfd, const char *path, mode_t mode)
{
    char full[PATH_MAX];
    if (atUnderDir(dirfd, path, full, sizeof full) && hit("mkdirat", full))
        return -1;
    return real<int (*)(int, const char *, mode_t)>("mkdirat")(dirfd, path, mode);
}

} // extern "C"
