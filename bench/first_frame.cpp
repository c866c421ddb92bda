// From the launch of a process to its window's first frame on an X server:
// the program (pelmora2, as a user starts it) beside a plain Qt Widgets
// program of 16 sliders (plain_sliders), taken in turn so that the machine's
// changing load falls on both alike.
//
// A window's first frame is the first drawing into it that the X server
// reports through its DAMAGE extension: the moment the process's first
// pixels for that window reach the server, the same event for any X client,
// so that neither process carries anything of the benchmark's. Every
// top-level window is watched from its creation, before its process can draw
// into it (a Qt window draws only after the server has shown it).
//
// The program opens its two ports at start: both are pseudo-terminals made
// before the launch (PELMORA_COM1, PELMORA_COM2). It shows its main window
// and the About box over it; the main window's first frame is the one set
// against the plain window's, the About box's is given beside it.
//
// Run: DISPLAY=:N ./bench_first_frame [rounds] [another pelmora2 ...]
// Further executables of the program (another build) take their turns too.
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/uio.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "machine_load.h"

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// The DAMAGE extension, spoken directly: libxcb's own binding of it is a
// separate package, and two requests and one event are all this needs.
xcb_extension_t damageExtension = {"DAMAGE", 0};
constexpr uint8_t DamageQueryVersion = 0;
constexpr uint8_t DamageCreate = 1;
// One report when a window that has not been drawn into is drawn into.
constexpr uint8_t DamageReportNonEmpty = 3;

// A window first drawn into, and when the benchmark heard of it.
struct Drawing {
    xcb_window_t window = 0;
    Clock::time_point at;
};

// Watches every top-level window of the X server for its first drawing.
class FrameWatch {
public:
    ~FrameWatch()
    {
        if (connection_)
            xcb_disconnect(connection_);
    }

    bool open()
    {
        int screenNumber = 0;
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection_)) {
            std::fprintf(stderr, "no X server (DISPLAY=%s)\n", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
            return false;
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int n = 0; n < screenNumber; ++n)
            xcb_screen_next(&screens);
        root_ = screens.data->root;

        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection_, &damageExtension);
        if (!damage || !damage->present) {
            std::fprintf(stderr, "the X server has no DAMAGE extension\n");
            return false;
        }
        firstDamageEvent_ = damage->first_event;
        // A client names the version it speaks before its first other request.
        struct {
            uint8_t major, minor;
            uint16_t length;
            uint32_t majorVersion, minorVersion;
        } version{0, 0, 0, 1, 1};
        iovec parts[3];
        parts[2] = {&version, sizeof version};
        const xcb_protocol_request_t request{1, &damageExtension, DamageQueryVersion, 0};
        xcb_generic_error_t *error = nullptr;
        free(xcb_wait_for_reply(connection_, xcb_send_request(connection_, 0, parts + 2, &request), &error));
        if (error) {
            free(error);
            std::fprintf(stderr, "the X server refused the DAMAGE version\n");
            return false;
        }

        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &events);
        const char pidName[] = "_NET_WM_PID";
        xcb_intern_atom_reply_t *pid =
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, sizeof pidName - 1, pidName), nullptr);
        pidAtom_ = pid ? pid->atom : XCB_ATOM_NONE;
        free(pid);
        xcb_flush(connection_);
        return true;
    }

    // The next window drawn into for the first time, or nothing by the deadline.
    std::optional<Drawing> next(Clock::time_point deadline)
    {
        for (;;) {
            xcb_generic_event_t *event = xcb_poll_for_event(connection_);
            if (!event) {
                if (xcb_connection_has_error(connection_))
                    return std::nullopt;
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
                if (left <= 0)
                    return std::nullopt;
                pollfd socket{xcb_get_file_descriptor(connection_), POLLIN, 0};
                poll(&socket, 1, int(left));
                continue;
            }
            const Clock::time_point at = Clock::now();
            const uint8_t type = event->response_type & 0x7f;
            std::optional<Drawing> drawn;
            if (type == XCB_CREATE_NOTIFY) {
                const auto *created = reinterpret_cast<const xcb_create_notify_event_t *>(event);
                if (created->parent == root_)
                    watch(created->window);
            } else if (type == firstDamageEvent_) {
                // DamageNotify: its drawable follows the event's type, level and sequence number.
                uint32_t window = 0;
                std::memcpy(&window, reinterpret_cast<const uint8_t *>(event) + 4, sizeof window);
                drawn = Drawing{window, at};
            }
            free(event);
            if (drawn)
                return drawn;
        }
    }

    // Reads and drops what the server has sent.
    void drain()
    {
        xcb_flush(connection_);
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection_))
            free(event);
    }

    // A dialog names the window it belongs to; a main window names none.
    bool isDialog(xcb_window_t window) { return propertyLength(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW) > 0; }

    pid_t processOf(xcb_window_t window)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t pid = 0;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = pid_t(*static_cast<const uint32_t *>(xcb_get_property_value(reply)));
        free(reply);
        return pid;
    }

private:
    void watch(xcb_window_t window)
    {
        struct {
            uint8_t major, minor;
            uint16_t length;
            uint32_t damage, drawable;
            uint8_t level, unused[3];
        } create{0, 0, 0, xcb_generate_id(connection_), window, DamageReportNonEmpty, {}};
        iovec parts[3];
        parts[2] = {&create, sizeof create};
        const xcb_protocol_request_t request{1, &damageExtension, DamageCreate, 1};
        // A window gone before this arrives is refused; the refusal is dropped with the other events.
        xcb_send_request(connection_, 0, parts + 2, &request);
        xcb_flush(connection_);
    }

    int propertyLength(xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, property, type, 0, 1), nullptr);
        const int length = reply ? xcb_get_property_value_length(reply) : 0;
        free(reply);
        return length;
    }

    xcb_connection_t *connection_ = nullptr;
    xcb_window_t root_ = 0;
    uint8_t firstDamageEvent_ = 0;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
};

// Processor time of every thread of a process so far, from the scheduler's
// own count (nanoseconds, unlike the clock ticks of /proc/PID/stat).
double processorMs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *folder = opendir(tasks.c_str());
    if (!folder)
        return 0;
    double ns = 0;
    while (const dirent *task = readdir(folder)) {
        if (task->d_name[0] == '.')
            continue;
        if (FILE *file = std::fopen((tasks + "/" + task->d_name + "/schedstat").c_str(), "r")) {
            unsigned long long onCpu = 0;
            if (std::fscanf(file, "%llu", &onCpu) == 1)
                ns += double(onCpu);
            std::fclose(file);
        }
    }
    closedir(folder);
    return ns / 1e6;
}

// The master side of a pseudo-terminal, open for as long as it lives.
class PseudoTerminal {
public:
    PseudoTerminal() : master_(posix_openpt(O_RDWR | O_NOCTTY))
    {
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            slave_ = ptsname(master_);
    }
    ~PseudoTerminal()
    {
        if (master_ >= 0)
            close(master_);
    }
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    const std::string &slavePath() const { return slave_; }

    // Whether the bytes arrive by the deadline.
    bool heard(std::size_t bytes, Clock::time_point deadline) const
    {
        std::size_t got = 0;
        while (got < bytes) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd master{master_, POLLIN, 0};
            if (left <= 0 || poll(&master, 1, int(left)) <= 0)
                return false;
            char buffer[64];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            got += std::size_t(n);
        }
        return true;
    }

private:
    int master_;
    std::string slave_;
};

struct Frame {
    double wallMs = 0;
    double cpuMs = 0;
};

// One launch: its windows' first frames, and whether it went as it should.
struct Launch {
    std::optional<Frame> window;
    std::optional<Frame> about;
    bool portsHeard = false;
};

struct Program {
    std::string path;
    bool showsAbout; // the program does, the plain window does not
    std::vector<Launch> launches;
};

pid_t spawn(const std::string &path, const std::vector<std::string> &settings, Clock::time_point &launchedAt)
{
    std::vector<std::string> environment;
    for (char **entry = environ; *entry; ++entry) {
        const std::string setting = *entry;
        const bool replaced = std::any_of(settings.begin(), settings.end(), [&setting](const std::string &own) {
            return setting.compare(0, own.find('=') + 1, own, 0, own.find('=') + 1) == 0;
        });
        if (!replaced)
            environment.push_back(setting);
    }
    environment.insert(environment.end(), settings.begin(), settings.end());
    std::vector<char *> envp;
    for (std::string &setting : environment)
        envp.push_back(setting.data());
    envp.push_back(nullptr);
    std::string name = path;
    char *argv[] = {name.data(), nullptr};

    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    launchedAt = Clock::now();
    const int failed = posix_spawn(&pid, path.c_str(), &quiet, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    return failed ? 0 : pid;
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int wait = 0; wait < 200; ++wait) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

Launch launch(FrameWatch &frames, const Program &program)
{
    // Everything the launch needs is made before it.
    const PseudoTerminal port1, port2;
    std::vector<std::string> settings{"QT_QPA_PLATFORM=xcb"};
    if (program.showsAbout) {
        settings.push_back("PELMORA_COM1=" + port1.slavePath());
        settings.push_back("PELMORA_COM2=" + port2.slavePath());
    }
    frames.drain();

    Clock::time_point launchedAt;
    const pid_t pid = spawn(program.path, settings, launchedAt);
    Launch result;
    if (!pid)
        return result;
    const Clock::time_point deadline = launchedAt + std::chrono::seconds(10);
    while (!result.window || (program.showsAbout && !result.about)) {
        const std::optional<Drawing> drawn = frames.next(deadline);
        if (!drawn)
            break;
        const Frame frame{millisecondsSince(launchedAt, drawn->at), processorMs(pid)};
        if (frames.processOf(drawn->window) != pid)
            continue;
        std::optional<Frame> &first = frames.isDialog(drawn->window) ? result.about : result.window;
        if (!first)
            first = frame;
    }
    // The program says it is there on port 2 with three zero bytes.
    result.portsHeard = !program.showsAbout || port2.heard(3, Clock::now() + std::chrono::seconds(2));
    stop(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    frames.drain();
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void printFrames(const char *what, const std::vector<Frame> &frames)
{
    if (frames.empty())
        return;
    std::vector<double> wall, cpu;
    for (const Frame &frame : frames) {
        wall.push_back(frame.wallMs);
        cpu.push_back(frame.cpuMs);
    }
    std::printf("    %-12s wall %7.1f ms (%.1f to %.1f), processor (all threads) %6.1f ms (%.1f to %.1f)\n", what,
                median(wall), *std::min_element(wall.begin(), wall.end()), *std::max_element(wall.begin(), wall.end()),
                median(cpu), *std::min_element(cpu.begin(), cpu.end()), *std::max_element(cpu.begin(), cpu.end()));
}

} // namespace

int main(int argc, char *argv[])
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    std::vector<Program> programs{{PLAIN_SLIDERS_EXECUTABLE, false, {}}, {PELMORA_EXECUTABLE, true, {}}};
    for (int n = 2; n < argc; ++n)
        programs.push_back({argv[n], true, {}});

    FrameWatch frames;
    if (!frames.open())
        return 1;
    pelmora::bench::printMachineLoad();
    // The programs take turns at going first.
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t n = 0; n < programs.size(); ++n) {
            Program &program = programs[(n + std::size_t(round)) % programs.size()];
            program.launches.push_back(launch(frames, program));
        }
    }

    std::printf("first frame on X (DISPLAY %s), %d rounds, from the launch: median (least to most)\n",
                std::getenv("DISPLAY"), rounds);
    bool allShown = true;
    const Program &plain = programs.front();
    for (const Program &program : programs) {
        std::vector<Frame> windows, abouts;
        std::vector<double> ratios;
        int portsHeard = 0;
        for (std::size_t round = 0; round < program.launches.size(); ++round) {
            const Launch &launch = program.launches[round];
            allShown = allShown && launch.window && (!program.showsAbout || launch.about);
            portsHeard += launch.portsHeard ? 1 : 0;
            if (launch.window)
                windows.push_back(*launch.window);
            if (launch.about)
                abouts.push_back(*launch.about);
            if (launch.window && plain.launches[round].window)
                ratios.push_back(launch.window->wallMs / plain.launches[round].window->wallMs);
        }
        std::printf("  %s\n", program.path.c_str());
        printFrames(program.showsAbout ? "main window" : "window", windows);
        printFrames("About box", abouts);
        if (program.showsAbout && !ratios.empty()) {
            std::sort(ratios.begin(), ratios.end());
            std::printf("    main window against the plain window, wall, per round: median %.2f (%.2f to %.2f)\n",
                        median(ratios), ratios.front(), ratios.back());
            std::printf("    port 2 heard the start in %d of %zu launches\n", portsHeard, program.launches.size());
            allShown = allShown && portsHeard == int(program.launches.size());
        }
    }
    pelmora::bench::printMachineLoad();
    std::printf("every window shown: %s\n", allShown ? "yes" : "NO");
    return allShown ? 0 : 1;
}
