#include "app/startup.h"

namespace vrd {

int vrd_main(int, char**) { return 0; }

}  // namespace vrd
