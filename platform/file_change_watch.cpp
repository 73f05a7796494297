#include "platform/file_change_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <mutex>
#include <unordered_map>

namespace {

// What may change the bytes a reader sees: a write or a cut, and a writer's
// close (which also covers one that wrote through a shared mapping of its
// own, which raises no write notice). A new time, mode or link count, a
// move or a removal leave the file's bytes as they are: a file replaced by
// a rename is another file, and the open one is still whole.
constexpr std::uint32_t kContentChanges = IN_MODIFY | IN_CLOSE_WRITE;

struct WWatched {
  int Users = 0;
  std::uint64_t Events = 0;
};

struct WQueue {
  std::mutex Lock;
  int Fd = -1;
  std::unordered_map<int, WWatched> Watches;
};

WQueue& Queue() {
  static WQueue* queue = new WQueue; // outlives every static watch
  return *queue;
}

// Counts what the queue holds against its watches. The caller holds the
// lock.
void DrainLocked(WQueue& q) {
  if (q.Fd < 0) return;
  alignas(struct inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(q.Fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    for (std::size_t at = 0; at + sizeof(struct inotify_event) <= static_cast<std::size_t>(got);) {
      const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
      if (event->mask & IN_Q_OVERFLOW) {
        // Notices were lost: any file may have changed.
        for (auto& [wd, watched] : q.Watches) ++watched.Events;
      } else if (event->mask & kContentChanges) {
        if (const auto found = q.Watches.find(event->wd); found != q.Watches.end()) ++found->second.Events;
      }
      at += sizeof(struct inotify_event) + event->len;
    }
  }
}

} // namespace

bool WFileChangeWatch::WatchDescriptor(int fd) {
  if (fd < 0) return false;
  // The descriptor's own file, even once its name names another.
  return Begin("/proc/self/fd/" + std::to_string(fd));
}

bool WFileChangeWatch::WatchPath(const std::string& path) { return Begin(path); }

bool WFileChangeWatch::Begin(const std::string& path) {
  Stop();
  WQueue& q = Queue();
  const std::lock_guard<std::mutex> hold(q.Lock);
  if (q.Fd < 0) q.Fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (q.Fd < 0) return false;
  // Notices of the same file from before this watch are not its changes.
  DrainLocked(q);
  const int wd = ::inotify_add_watch(q.Fd, path.c_str(), kContentChanges);
  if (wd < 0) return false;
  // A file watched twice shares one watch of the queue.
  WWatched& watched = q.Watches[wd];
  ++watched.Users;
  wd_ = wd;
  eventsAtStart_ = watched.Events;
  return true;
}

bool WFileChangeWatch::Changed() {
  if (wd_ < 0) return false;
  WQueue& q = Queue();
  const std::lock_guard<std::mutex> hold(q.Lock);
  DrainLocked(q);
  const auto found = q.Watches.find(wd_);
  return found != q.Watches.end() && found->second.Events != eventsAtStart_;
}

void WFileChangeWatch::Stop() {
  if (wd_ < 0) return;
  WQueue& q = Queue();
  const std::lock_guard<std::mutex> hold(q.Lock);
  const auto found = q.Watches.find(wd_);
  if (found != q.Watches.end() && --found->second.Users <= 0) {
    (void)::inotify_rm_watch(q.Fd, wd_);
    q.Watches.erase(found);
  }
  wd_ = -1;
}

int FileChangeQueueFd() {
  WQueue& q = Queue();
  const std::lock_guard<std::mutex> hold(q.Lock);
  return q.Fd;
}

void DrainFileChangeQueue() {
  WQueue& q = Queue();
  const std::lock_guard<std::mutex> hold(q.Lock);
  DrainLocked(q);
}
