// The baseline of a durable step: one small write to a file in DIR and one fdatasync.
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/fsync_once.probe";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        return 1;
    }
    const char line[] = "one small durable write\n";
    const bool ok = pwrite(fd, line, sizeof line - 1, 0) == sizeof line - 1 && fdatasync(fd) == 0;
    close(fd);
    if (!ok) {
        std::perror(path.c_str());
    }
    return ok ? 0 : 1;
}
