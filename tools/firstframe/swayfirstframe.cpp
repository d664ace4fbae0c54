// swayfirstframe PROGRAM [ARGS...]: firstframe for a Wayland program under
// sway (SWAYSOCK names its IPC socket). Starts PROGRAM and prints, in
// milliseconds from the start, when its first window was mapped, twice
// (as firstframe prints the map and the first drawing): a Wayland surface
// is mapped by the commit of its first buffer, so the map is the first
// frame. The moment is sway's "new" window event for the program's pid,
// read from its IPC, subscribed before the program starts. Then it ends
// the program.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
constexpr char kMagic[] = "i3-ipc";
constexpr uint32_t kSubscribe = 2;
constexpr uint32_t kWindowEvent = 0x80000003u;

double Since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

bool WriteAll(int fd, const void* data, size_t size)
{
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, void* data, size_t size)
{
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool Send(int fd, uint32_t type, const std::string& payload)
{
    char header[14];
    std::memcpy(header, kMagic, 6);
    const auto length = static_cast<uint32_t>(payload.size());
    std::memcpy(header + 6, &length, 4);
    std::memcpy(header + 10, &type, 4);
    return WriteAll(fd, header, sizeof header) && WriteAll(fd, payload.data(), payload.size());
}

// One message: its type and payload; false when the connection failed.
bool Receive(int fd, uint32_t& type, std::string& payload)
{
    char header[14];
    if (!ReadAll(fd, header, sizeof header) || std::memcmp(header, kMagic, 6) != 0)
        return false;
    uint32_t length = 0;
    std::memcpy(&length, header + 6, 4);
    std::memcpy(&type, header + 10, 4);
    payload.assign(length, '\0');
    return ReadAll(fd, payload.data(), length);
}

// The value of the first "key": NUMBER in the JSON text, or -1.
long Number(const std::string& json, const char* key)
{
    const std::string quoted = std::string("\"") + key + "\":";
    const size_t at = json.find(quoted);
    return at == std::string::npos ? -1 : std::strtol(json.c_str() + at + quoted.size(), nullptr, 10);
}

bool IsNew(const std::string& json)
{
    const size_t at = json.find("\"change\":");
    const size_t value = at == std::string::npos ? at : json.find('"', at + 9);
    return value != std::string::npos && json.compare(value, 5, "\"new\"") == 0;
}
}  // namespace

int main(int argc, char** argv)
{
    const char* path = std::getenv("SWAYSOCK");
    if (argc < 2 || !path) {
        std::fprintf(stderr, "usage: SWAYSOCK=... swayfirstframe PROGRAM [ARGS...]\n");
        return 2;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::fprintf(stderr, "swayfirstframe: cannot reach sway at %s\n", path);
        return 2;
    }
    uint32_t type = 0;
    std::string payload;
    if (!Send(fd, kSubscribe, "[\"window\"]") || !Receive(fd, type, payload) ||
        payload.find("true") == std::string::npos) {
        std::fprintf(stderr, "swayfirstframe: sway refused the subscription\n");
        return 2;
    }

    const auto t0 = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    double frameMs = -1;
    bool ended = false;
    int status = 0;
    pollfd pfd{fd, POLLIN, 0};
    while (frameMs < 0 && Since(t0) < 10000) {
        if (poll(&pfd, 1, 100) <= 0) {
            // A program that ends without a window has none to wait for.
            if (waitpid(child, &status, WNOHANG) == child) {
                ended = true;
                break;
            }
            continue;
        }
        if (!Receive(fd, type, payload))
            break;
        if (type == kWindowEvent && IsNew(payload) && Number(payload, "pid") == child)
            frameMs = Since(t0);
    }
    if (!ended) {
        kill(child, SIGTERM);
        waitpid(child, &status, 0);
    }
    close(fd);
    if (frameMs < 0) {
        std::fprintf(stderr, ended ? "swayfirstframe: the program ended without a window\n"
                                   : "swayfirstframe: no window within 10 s\n");
        return 1;
    }
    std::printf("%.1f %.1f\n", frameMs, frameMs);
    return 0;
}
