/* Loaded before the C library (LD_PRELOAD), it answers the version of the
 * C library as QM_TEST_LIBC_VERSION says: a recipient's older or newer
 * system, as far as the program asks. */
#include <stdlib.h>

const char* gnu_get_libc_version(void) {
  const char* version = getenv("QM_TEST_LIBC_VERSION");
  return version ? version : "2.36";
}
