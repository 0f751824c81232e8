#include "assetgen.h"
#include "draw.h"

namespace ag {

void RegisterScenery(Registry& r) { (void)r; }

}  // namespace ag
