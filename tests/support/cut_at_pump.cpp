#include "tests/support/cut_at_pump.h"

#include <unistd.h>

#include <utility>

namespace qmtest {

CutAtPumpHost::CutAtPumpHost(std::string file, int at, off_t size) : File(std::move(file)), At(at), Size(size) {}

void CutAtPumpHost::PumpMessages() {
  if (++Pumps == At) Cut = ::truncate(File.c_str(), Size) == 0;
}

} // namespace qmtest
