#include "assetgen.h"
#include "draw.h"

namespace ag {

void RegisterMachinePictures(Registry& r) { (void)r; }

}  // namespace ag
