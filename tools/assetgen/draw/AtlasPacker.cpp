#include "draw/AtlasPacker.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace gen {

void AtlasPacker::Add(std::string name, Bitmap bitmap, std::optional<std::array<int, 4>> border) {
    // The first family to draw a name owns it; a later picture of the same name would only waste space
    // and leave the atlas index with two entries for one name.
    for (const Entry& e : entries_) {
        if (e.name == name) return;
    }
    entries_.push_back({std::move(name), std::move(bitmap), border});
}

void AtlasPacker::AddAlias(std::string alias, const std::string& existing) {
    aliases_.emplace_back(std::move(alias), existing);
}

bool AtlasPacker::Write(const std::filesystem::path& folder, const std::string& name) const {
    constexpr int kGap = 2;
    std::vector<size_t> order(entries_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return entries_[a].bitmap.Height() > entries_[b].bitmap.Height();
    });
    struct Place {
        int x, y;
    };
    std::vector<Place> places(entries_.size());
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        const Bitmap& b = entries_[i].bitmap;
        if (x + b.Width() > width_) {
            x = 0;
            y += shelf + kGap;
            shelf = 0;
        }
        places[i] = {x, y};
        x += b.Width() + kGap;
        shelf = std::max(shelf, b.Height());
    }
    // Only as tall as the shelves need (SDL has no power-of-two rule), rounded to a multiple of 4.
    int height = std::max(4, (y + shelf + 3) / 4 * 4);
    Bitmap atlas(width_, height);
    std::string json = "{\"sprites\": {\n";
    // Every name with the entry it draws: the entries themselves, then the aliases.
    std::vector<std::pair<std::string, size_t>> names;
    for (size_t i = 0; i < entries_.size(); ++i) names.emplace_back(entries_[i].name, i);
    for (const auto& [alias, existing] : aliases_)
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].name == existing) names.emplace_back(alias, i);
    for (size_t i = 0; i < entries_.size(); ++i) atlas.Blit(entries_[i].bitmap, places[i].x, places[i].y);
    for (size_t n = 0; n < names.size(); ++n) {
        const size_t i = names[n].second;
        const Entry& e = entries_[i];
        json += "  \"" + names[n].first + "\": {\"x\": " + std::to_string(places[i].x) +
                ", \"y\": " + std::to_string(places[i].y) + ", \"w\": " + std::to_string(e.bitmap.Width()) +
                ", \"h\": " + std::to_string(e.bitmap.Height());
        if (e.border) {
            const auto& b = *e.border;
            json += ", \"border\": [" + std::to_string(b[0]) + ", " + std::to_string(b[1]) + ", " +
                    std::to_string(b[2]) + ", " + std::to_string(b[3]) + "]";
        }
        json += n + 1 < names.size() ? "},\n" : "}\n";
    }
    json += "}}\n";
    // The raw copy is written after the PNG, so it is never older than the PNG it was made with.
    if (!atlas.SavePng(folder / (name + ".png")) || !atlas.SaveRaw(folder / (name + ".rgba"))) return false;
    std::ofstream out(folder / (name + ".json"), std::ios::binary);
    out << json;
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s.json\n", name.c_str());
        return false;
    }
    return true;
}

}  // namespace gen
