#include "assetgen.h"

namespace ag {

void WriteMusic(const std::string& soundsDir) { (void)soundsDir; }

}  // namespace ag
