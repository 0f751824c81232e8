#include "assetgen.h"
#include "draw.h"

namespace ag {

void RegisterHeroPictures(Registry& r) { (void)r; }

}  // namespace ag
