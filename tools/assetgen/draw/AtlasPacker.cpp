#include "draw/AtlasPacker.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace gen {

void AtlasPacker::Add(std::string name, Bitmap bitmap, std::optional<std::array<int, 4>> border) {
    // The first family to draw a name owns it; a later picture of the same name would only waste space
    // and leave the atlas index with two entries for one name.
    for (const Entry& e : entries_) {
        if (e.name == name) return;
    }
    entries_.push_back({std::move(name), std::move(bitmap), border, {}});
}

void AtlasPacker::AddAlias(std::string alias, const std::string& existing) {
    aliases_.emplace_back(std::move(alias), existing);
}

void AtlasPacker::AssignPages(const std::function<std::string(const std::string& name)>& pageOf) {
    for (Entry& e : entries_) e.page = pageOf(e.name);
}

namespace {

constexpr int kGap = 2;

// Skyline packing, bottom-left rule: each cell (tallest first) goes where its top edge is lowest, so
// short cells fill the room beside and under tall neighbours instead of leaving a shelf's height
// empty. Returns the height used; `places` gets each cell's corner.
int PackSkyline(const std::vector<std::pair<int, int>>& sizes, const std::vector<size_t>& order, int width,
                std::vector<std::pair<int, int>>& places) {
    struct Segment {
        int x, y, w;
    };
    std::vector<Segment> skyline{{0, 0, width}};
    int used = 0;
    for (size_t i : order) {
        const int w = sizes[i].first + kGap, h = sizes[i].second + kGap;
        int bestY = INT32_MAX, bestX = 0;
        size_t bestAt = 0;
        for (size_t s = 0; s < skyline.size(); ++s) {
            const int x = skyline[s].x;
            if (x + w - kGap > width) break;
            int y = 0, covered = 0;
            for (size_t t = s; t < skyline.size() && covered < w; ++t) {
                y = std::max(y, skyline[t].y);
                covered = skyline[t].x + skyline[t].w - x;
            }
            if (covered < w && x + w <= width) continue;
            if (y < bestY) bestY = y, bestX = x, bestAt = s;
        }
        if (bestY == INT32_MAX) return INT32_MAX;  // wider than the page
        places[i] = {bestX, bestY};
        used = std::max(used, bestY + h - kGap);
        // The new segment covers [bestX, bestX + w); segments it hides are cut or dropped.
        const int right = std::min(width, bestX + w);
        std::vector<Segment> next(skyline.begin(), skyline.begin() + static_cast<long>(bestAt));
        next.push_back({bestX, bestY + h, right - bestX});
        for (size_t t = bestAt; t < skyline.size(); ++t) {
            const int end = skyline[t].x + skyline[t].w;
            if (end <= right) continue;
            const int start = std::max(skyline[t].x, right);
            next.push_back({start, skyline[t].y, end - start});
        }
        skyline = std::move(next);
    }
    return used;
}

}  // namespace

bool AtlasPacker::WritePage(const std::filesystem::path& folder, const std::string& file,
                            const std::vector<size_t>& members,
                            std::vector<std::pair<int, int>>& places) const {
    std::vector<size_t> order = members;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return entries_[a].bitmap.Height() > entries_[b].bitmap.Height();
    });
    std::vector<std::pair<int, int>> sizes(entries_.size());
    for (size_t i : members) sizes[i] = {entries_[i].bitmap.Width(), entries_[i].bitmap.Height()};
    // The narrowest width (down from the full one) that gives the smallest texture.
    int width = width_, height = 0;
    size_t best = SIZE_MAX;
    for (int w = width_; w >= 256; w /= 2) {
        std::vector<std::pair<int, int>> trial(entries_.size());
        const int h = PackSkyline(sizes, order, w, trial);
        if (h == INT32_MAX) break;
        const size_t bytes = static_cast<size_t>(w) * ((std::max(4, h) + 3) / 4 * 4);
        if (bytes <= best) best = bytes, width = w, height = h;
    }
    PackSkyline(sizes, order, width, places);
    // Only as tall as the cells need (SDL has no power-of-two rule), rounded to a multiple of 4.
    height = std::max(4, (height + 3) / 4 * 4);
    Bitmap atlas(width, height);
    for (size_t i : members) atlas.Blit(entries_[i].bitmap, places[i].first, places[i].second);
    // The raw copy is written after the PNG, so it is never older than the PNG it was made with.
    return atlas.SavePng(folder / (file + ".png")) && atlas.SaveRaw(folder / (file + ".rgba"));
}

bool AtlasPacker::Write(const std::filesystem::path& folder, const std::string& name) const {
    std::vector<std::string> pages{""};  // the main texture first, then pages in order of first use
    for (const Entry& e : entries_)
        if (std::find(pages.begin(), pages.end(), e.page) == pages.end()) pages.push_back(e.page);
    std::vector<std::pair<int, int>> places(entries_.size());
    for (const std::string& page : pages) {
        std::vector<size_t> members;
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].page == page) members.push_back(i);
        if (!WritePage(folder, page.empty() ? name : name + "-" + page, members, places)) return false;
    }
    std::string json = "{\"sprites\": {\n";
    // Every name with the entry it draws: the entries themselves, then the aliases.
    std::vector<std::pair<std::string, size_t>> names;
    for (size_t i = 0; i < entries_.size(); ++i) names.emplace_back(entries_[i].name, i);
    for (const auto& [alias, existing] : aliases_)
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].name == existing) names.emplace_back(alias, i);
    for (size_t n = 0; n < names.size(); ++n) {
        const size_t i = names[n].second;
        const Entry& e = entries_[i];
        json += "  \"" + names[n].first + "\": {\"x\": " + std::to_string(places[i].first) +
                ", \"y\": " + std::to_string(places[i].second) +
                ", \"w\": " + std::to_string(e.bitmap.Width()) +
                ", \"h\": " + std::to_string(e.bitmap.Height());
        if (e.border) {
            const auto& b = *e.border;
            json += ", \"border\": [" + std::to_string(b[0]) + ", " + std::to_string(b[1]) + ", " +
                    std::to_string(b[2]) + ", " + std::to_string(b[3]) + "]";
        }
        if (!e.page.empty()) json += ", \"page\": \"" + e.page + "\"";
        json += n + 1 < names.size() ? "},\n" : "}\n";
    }
    json += "}}\n";
    std::ofstream out(folder / (name + ".json"), std::ios::binary);
    out << json;
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s.json\n", name.c_str());
        return false;
    }
    return true;
}

}  // namespace gen
