#include "assetgen.h"
#include "draw.h"

namespace ag {

void RegisterScenePictures(Registry& r) { (void)r; }

}  // namespace ag
