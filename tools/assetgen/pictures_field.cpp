#include "assetgen.h"
#include "draw.h"

namespace ag {

void RegisterFieldPictures(Registry& r) { (void)r; }

}  // namespace ag
