#include "platform/mapped_file_guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

namespace {

// The handler reads these without a lock: each slot's bounds are published
// with release stores and read with acquire loads; a slot is free when its
// end is 0.
struct GuardSlot {
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::uintptr_t> end{0};
  std::atomic<bool> lost{false};
};

// A TMG family holds some thirty tables and memo files open at once.
constexpr int kSlots = 512;
GuardSlot gSlots[kSlots];
struct sigaction gPrevious {};
std::once_flag gInstalled;
std::mutex gSlotLock;

std::uintptr_t PageSize() {
  static const std::uintptr_t size = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

// Gives the fault to whoever handled SIGBUS before us, or to the default
// action: returning re-runs the faulting read, which then ends the process
// as it would have without us.
void PassOn(int sig, siginfo_t* info, void* context) {
  if ((gPrevious.sa_flags & SA_SIGINFO) != 0 && gPrevious.sa_sigaction != nullptr) {
    gPrevious.sa_sigaction(sig, info, context);
    return;
  }
  if (gPrevious.sa_handler != SIG_DFL && gPrevious.sa_handler != SIG_IGN && gPrevious.sa_handler != nullptr) {
    gPrevious.sa_handler(sig);
    return;
  }
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(SIGBUS, &dfl, nullptr);
}

void OnBusError(int sig, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  const auto address = reinterpret_cast<std::uintptr_t>(info != nullptr ? info->si_addr : nullptr);
  // Only a page that lies beyond the file's end faults this way (BUS_ADRERR).
  if (info != nullptr && info->si_code == BUS_ADRERR) {
    for (GuardSlot& slot : gSlots) {
      const std::uintptr_t end = slot.end.load(std::memory_order_acquire);
      const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
      if (end == 0 || address < begin || address >= end) continue;
      // Every page from the faulting one to the view's end lies past the
      // file's end: zero pages go over all of them at once.
      const std::uintptr_t from = address / PageSize() * PageSize();
      void* zero = ::mmap(reinterpret_cast<void*>(from), end - from, PROT_READ,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
      if (zero != MAP_FAILED) {
        slot.lost.store(true, std::memory_order_release);
        errno = savedErrno;
        return;
      }
      break;
    }
  }
  errno = savedErrno;
  PassOn(sig, info, context);
}

void InstallHandler() {
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGBUS, &action, &gPrevious);
}

} // namespace

int GuardMappedView(void* start, std::size_t length) {
  if (start == nullptr || length == 0) return -1;
  std::call_once(gInstalled, InstallHandler);
  std::lock_guard<std::mutex> lock(gSlotLock);
  for (int i = 0; i < kSlots; ++i) {
    GuardSlot& slot = gSlots[i];
    if (slot.end.load(std::memory_order_relaxed) != 0) continue;
    // Rounded up to whole pages: the tail of the last page faults too.
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t end = (begin + length + PageSize() - 1) / PageSize() * PageSize();
    slot.lost.store(false, std::memory_order_relaxed);
    slot.begin.store(begin, std::memory_order_release);
    slot.end.store(end, std::memory_order_release);
    return i;
  }
  return -1;
}

void UnguardMappedView(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  std::lock_guard<std::mutex> lock(gSlotLock);
  gSlots[slot].end.store(0, std::memory_order_release);
  gSlots[slot].begin.store(0, std::memory_order_release);
  gSlots[slot].lost.store(false, std::memory_order_release);
}

bool MappedViewLostPages(int slot) {
  return slot >= 0 && slot < kSlots && gSlots[slot].lost.load(std::memory_order_acquire);
}

const std::atomic<bool>* MappedViewLostFlag(int slot) {
  return slot >= 0 && slot < kSlots ? &gSlots[slot].lost : nullptr;
}

bool BlankMappedView(void* start, std::size_t length) {
  if (start == nullptr || length == 0) return true;
  return ::mmap(start, length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED;
}
