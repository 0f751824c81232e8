#include "extras.h"

namespace ag {

void WriteShareFiles(const std::string& outDir) { (void)outDir; }

}  // namespace ag
