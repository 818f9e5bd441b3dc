/*
 * Adds Shop and ListPage to the shared class registry and forwards the reset of run-wide values to
 * Shop.
 */
#include "shop/ShopClasses.h"

#include "platform/core/ClassRegistry.h"
#include "shop/ListPage.h"
#include "shop/Shop.h"

namespace cs {

void registerShopClasses()
{
    ClassRegistry& r = ClassRegistry::instance();
    r.add<Shop>();
    r.add<ListPage>();
}

void resetShopRunWideValues() { Shop::resetRunWideValues(); }

}  // namespace cs
