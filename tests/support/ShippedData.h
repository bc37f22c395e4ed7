// What the shipped assets say about the shop and the levels, read from the files themselves, so
// that tests follow the prices and rewards as the designers change them.
#pragma once

#include <map>

namespace shipped {

// The shop's price of each gun by weapon id (the start menu's scene, its ShopItem offers).
std::map<int, int> ShopPrices();
// The coins a win of level `level` brings.
int LevelReward(int level);

}  // namespace shipped
