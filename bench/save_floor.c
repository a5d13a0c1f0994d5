/* The floor of a save: what a save's journal and backup cost in plain system calls and
 * nothing else. A file of SIZE bytes in DIR is opened and locked; with a backup due its whole
 * bytes are read and written to an unnamed file, synced and linked as NAME~; otherwise only the
 * span is read. The journal (span's old and new bytes) is written and synced, the directory
 * synced, the span written in one pwrite and synced, the journal removed, all closed.
 *
 * save_floor DIR SIZE OFFSET LENGTH SAVES prints the median and quartiles of first saves (the
 * backup made, none there before) and later saves (no backup due). measure_save_calls --dir
 * prints the saved game's size and span, for the same save here. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int fail(const char* what) {
    perror(what);
    return -1;
}

static int lock_whole(int fd) {
    struct flock lock;
    memset(&lock, 0, sizeof lock);
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_SETLK, &lock);
}

static int write_backup(int dir, int fd, unsigned char* whole, long size) {
    char proc[64];
    int tmp;
    if (pread(fd, whole, (size_t)size, 0) != size) return fail("pread whole");
    tmp = openat(dir, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, 0644);
    if (tmp < 0) return fail("open unnamed");
    if (pwrite(tmp, whole, (size_t)size, 0) != size || fdatasync(tmp) != 0) return fail("backup");
    snprintf(proc, sizeof proc, "/proc/self/fd/%d", tmp);
    if (linkat(AT_FDCWD, proc, dir, "DEMO.SAV~", AT_SYMLINK_FOLLOW) != 0) return fail("linkat");
    return close(tmp);
}

/* One save; value is the byte written at the span's end. */
static int save(int backup, long size, long offset, long length, unsigned char value,
                unsigned char* buf) {
    unsigned char* old = buf + size;
    unsigned char* record = old + length;
    int dir, fd, journal;
    fd = open("DEMO.SAV", O_RDWR | O_CLOEXEC);
    if (fd < 0 || lock_whole(fd) != 0) return fail("open and lock");
    dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    journal = openat(dir, "DEMO.SAV~journal", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (dir < 0 || journal < 0) return fail("open journal");
    if (backup) {
        if (write_backup(dir, fd, buf, size) != 0) return -1;
        memcpy(old, buf + offset, (size_t)length);
    } else if (pread(fd, old, (size_t)length, offset) != length) {
        return fail("pread span");
    }
    memcpy(record, old, (size_t)length);
    memcpy(record + length, old, (size_t)length);
    record[2 * length - 1] = value;
    if (pwrite(journal, record, (size_t)(2 * length), 0) != 2 * length || fdatasync(journal) != 0 ||
        fsync(dir) != 0)
        return fail("journal");
    if (pwrite(fd, record + length, (size_t)length, offset) != length || fdatasync(fd) != 0)
        return fail("span");
    if (unlinkat(dir, "DEMO.SAV~journal", 0) != 0) return fail("unlink journal");
    return close(journal) | close(dir) | close(fd);
}

static int by_value(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

static double micros_since(const struct timespec* start) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)(now.tv_sec - start->tv_sec) * 1e6 +
           (double)(now.tv_nsec - start->tv_nsec) / 1e3;
}

int main(int argc, char** argv) {
    long size, offset, length;
    int saves, backup, k, out;
    unsigned char* buf;
    double* us;
    if (argc != 6) {
        fprintf(stderr, "usage: save_floor DIR SIZE OFFSET LENGTH SAVES\n");
        return 2;
    }
    size = atol(argv[2]);
    offset = atol(argv[3]);
    length = atol(argv[4]);
    saves = atoi(argv[5]);
    if (size <= 0 || offset < 0 || length <= 0 || offset + length > size || saves < 1 ||
        chdir(argv[1]) != 0)
        return 2;
    buf = calloc((size_t)(size + 3 * length), 1);
    us = calloc((size_t)saves, sizeof *us);
    if (!buf || !us) return 1;
    for (backup = 1; backup >= 0; --backup) {
        out = open("DEMO.SAV", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0 || pwrite(out, buf, (size_t)size, 0) != size || close(out) != 0) return 1;
        for (k = 0; k < saves; ++k) {
            struct timespec start;
            unlink("DEMO.SAV~");
            out = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (out >= 0) syncfs(out), close(out);
            clock_gettime(CLOCK_MONOTONIC, &start);
            if (save(backup, size, offset, length, (unsigned char)(k % 2), buf) != 0) return 1;
            us[k] = micros_since(&start);
        }
        qsort(us, (size_t)saves, sizeof *us, by_value);
        printf("floor save in %s (%s): median %.1f us, quartiles %.1f to %.1f us, over %d saves\n",
               argv[1], backup ? "first save, backup made" : "later save, no backup due",
               us[(saves - 1) / 2], us[(saves - 1) / 4], us[3 * (saves - 1) / 4], saves);
    }
    unlink("DEMO.SAV");
    unlink("DEMO.SAV~");
    free(buf);
    free(us);
    return 0;
}
