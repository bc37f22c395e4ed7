/*
 * Reads shop prices and level rewards out of the game's JSON assets. Each call parses its file
 * again and keeps nothing; a missing file or required key throws.
 */
#include "support/ShippedData.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace shipped {

namespace fs = std::filesystem;

std::map<int, int> ShopPrices() {
    std::ifstream in(fs::path(RIDGELINE_SOURCE_ASSETS) / "scenes" / "main.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    std::map<int, int> prices;
    // A std::function, because the lambda has to call itself by name to descend into children.
    const std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "ShopItem") prices[c.at("index").get<int>()] = c.at("price").get<int>();
        for (const auto& child : o.value("children", nlohmann::json::array())) walk(child);
    };
    for (const auto& o : scene.at("objects")) walk(o);
    return prices;
}

int LevelReward(int level) {
    std::ifstream in(fs::path(RIDGELINE_SOURCE_ASSETS) / "levels" / ("Level" + std::to_string(level) + ".json"));
    const nlohmann::json file = nlohmann::json::parse(in);
    // Only the first component is consulted, so the reward must stay at index 0.
    return file.at("object").at("components").at(0).at("reward").get<int>();
}

}  // namespace shipped
