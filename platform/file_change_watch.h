#pragma once
// Notice of another program writing a file we read. A size and time compared
// by fstat miss a rewrite of the same length made within one tick of the
// file system's clock (a few milliseconds), or one whose time was set back;
// the kernel's notice of each write does not. Every watch of the process
// shares one inotify queue, so that a project of many tables takes one
// descriptor of the user's few, and the window can wait on that one
// descriptor for any change at all while nothing runs.
#include <cstdint>
#include <string>

class WFileChangeWatch {
public:
  WFileChangeWatch() = default;
  ~WFileChangeWatch() { Stop(); }
  WFileChangeWatch(const WFileChangeWatch&) = delete;
  WFileChangeWatch& operator=(const WFileChangeWatch&) = delete;

  // Watches the file open on `fd` (the file itself, whatever its name
  // comes to name), from now on: a write, a cut, or a close after writing
  // (a writer through a mapping of its own raises no write notice). A new
  // time or mode, a move or a removal leave its bytes as they were. False when
  // the system gives no watch (no inotify, its limit reached): the
  // caller's own checks are then all there is.
  bool WatchDescriptor(int fd);
  // The same for the file a path names now.
  bool WatchPath(const std::string& path);
  // Whether such a change came since the watch began. One read of the
  // shared queue, which never waits; false while there is no watch.
  bool Changed();
  // Ends the watch (also at destruction).
  void Stop();

private:
  bool Begin(const std::string& path);

  int wd_ = -1;
  std::uint64_t eventsAtStart_ = 0;
};

// The shared queue's descriptor, readable once a watched file changes (for
// the window's notifier); -1 before any watch was made.
int FileChangeQueueFd();
// Reads whatever the queue holds, so that a notifier waiting on it is not
// woken again for what was already seen.
void DrainFileChangeQueue();
