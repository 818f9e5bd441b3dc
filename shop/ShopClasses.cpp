#include "shop/ShopClasses.h"

#include "platform/ClassRegistry.h"

namespace cs {

void registerShopClasses()
{
}

void resetShopRunWideValues()
{
}

}  // namespace cs
