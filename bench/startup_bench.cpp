// Start-up time of a program's window under the X server in $DISPLAY:
// milliseconds from exec to the main window being mapped, and to its first
// paint (the memo's white showing at its place). Runs the programs given,
// alternating, and prints each one's median and the ratio to the first.
//   startup_bench RUNS PROGRAM...

#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Start {
  double mapped, painted;
};

bool MemoIsWhite(xcb_connection_t* connection, xcb_window_t window) {
  // A pixel inside the memo, in window coordinates.
  auto* reply = xcb_get_image_reply(
      connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 200, 200, 1, 1, ~0u), nullptr);
  if (reply == nullptr) return false;
  const uint8_t* pixel = xcb_get_image_data(reply);
  const bool white = xcb_get_image_data_length(reply) >= 3 && pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255;
  free(reply);
  return white;
}

Start StartOnce(const std::string& program) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection);

  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  const Clock::time_point begin = Clock::now();
  pid_t child;
  posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ);

  Start start{};
  xcb_window_t window = 0;
  const Clock::time_point deadline = begin + std::chrono::seconds(10);
  while (window == 0 && Clock::now() < deadline) {
    xcb_generic_event_t* event = xcb_poll_for_event(connection);
    if (event == nullptr) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
      continue;
    }
    if ((event->response_type & ~0x80) == XCB_MAP_NOTIFY) {
      auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
      // The main window is the large one; Qt maps no other top-level.
      auto* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, map->window), nullptr);
      if (geometry != nullptr && geometry->width > 900) {
        window = map->window;
        start.mapped = Milliseconds(Clock::now() - begin);
      }
      free(geometry);
    }
    free(event);
  }
  while (window != 0 && !MemoIsWhite(connection, window) && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  start.painted = Milliseconds(Clock::now() - begin);
  if (Clock::now() >= deadline) start = {-1, -1};  // missed: the run is not counted

  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  xcb_disconnect(connection);
  return start;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: startup_bench RUNS PROGRAM...\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  const std::vector<std::string> programs(argv + 2, argv + argc);
  std::vector<std::vector<double>> mapped(programs.size()), painted(programs.size());
  for (int run = 0; run < runs + 1; ++run) {
    for (std::size_t p = 0; p < programs.size(); ++p) {
      const Start start = StartOnce(programs[p]);
      if (run == 0 || start.mapped < 0) continue;  // the first run warms the file cache
      mapped[p].push_back(start.mapped);
      painted[p].push_back(start.painted);
    }
  }
  for (std::size_t p = 0; p < programs.size(); ++p) {
    std::printf("%-40s mapped %7.1f ms  painted %7.1f ms  ratio to first: mapped %.2f painted %.2f\n",
                programs[p].c_str(), Median(mapped[p]), Median(painted[p]),
                Median(mapped[p]) / Median(mapped[0]), Median(painted[p]) / Median(painted[0]));
  }
}
