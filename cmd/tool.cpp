#include "cmd/tool.h"

#include "support/log.h"

namespace tagwr {

int runTool(int, char**) {
  logOpen(defaultLogPath(), LogSettings{2, "", 0, false, kLettersNone});
  logMessage(kLogAlways, "\n# %s CMD Version %d.%d.%d (%s)", "Tagwright", 1, 27, 46, "1.21.91.359");
  logClose();
  return 0;
}

}  // namespace tagwr
