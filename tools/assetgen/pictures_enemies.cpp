#include "assetgen.h"
#include "draw.h"

namespace ag {

void RegisterEnemyPictures(Registry& r) { (void)r; }

}  // namespace ag
