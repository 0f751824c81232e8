#include "assetgen.h"
#include "draw.h"

namespace ag {

void RegisterCorePictures(Registry& r) { (void)r; }

}  // namespace ag
