#pragma once
// A host that cuts a file at one pump of the work running, as another
// program writing over it would in the middle of a load, a sort or a build.
// It counts every pump, so a test can say how far the work had gone.
#include <string>
#include <sys/types.h>

#include "model/host.h"

namespace qmtest {

class CutAtPumpHost : public WHost {
public:
  // The file is cut to size at the pump numbered at (1 for the first).
  CutAtPumpHost(std::string file, int at, off_t size = 0);
  void PumpMessages() override;

  std::string File;
  int At;
  off_t Size;
  int Pumps = 0;
  // True once the cut was made.
  bool Cut = false;
};

} // namespace qmtest
