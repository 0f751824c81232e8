#include "assetgen.h"

namespace ag {

void WriteSoundEffects(const std::string& soundsDir) { (void)soundsDir; }

}  // namespace ag
