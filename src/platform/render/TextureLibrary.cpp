/*
 * Keeps named pictures in one process-wide table behind a mutex, beside the painters that can
 * still make missing ones. A finished picture goes in through Add, or over an old one of equal
 * size through Repaint; a painter waits until Find first wants its name, and its result then goes
 * through Add as well. Callers can spot changes by the version on a picture or the one for the
 * whole table.
 */
#include "platform/render/TextureLibrary.hpp"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace sv::textures {
namespace {
struct Library {
    std::mutex lock;
    // Entries are never removed, so a pointer handed out stays valid; a replaced name keeps
    // the old picture alive beside the new one.
    std::map<std::string, std::shared_ptr<TextureImage>, std::less<>> byName;
    std::vector<std::shared_ptr<TextureImage>> retired;
    struct Pending {
        int width = 0, height = 0;
        std::function<std::vector<uint8_t>()> paint;
    };
    std::map<std::string, Pending, std::less<>> painters;
    std::atomic<uint64_t> version = 1;  // read without the lock, once a sprite lookup
};
Library& Lib() {
    static Library lib;
    return lib;
}

// Mean per channel, scaled from bytes to 0..1: two pixels with red 255 and 0 sum to 255, and 255 /
// 2 / 255 gives 0.5. No pixels gives the default Color instead of a division by zero.
Color AverageOf(const std::vector<uint8_t>& rgba) {
    double sum[4] = {0, 0, 0, 0};
    const size_t pixels = rgba.size() / 4;
    for (size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 4; ++c) sum[c] += rgba[i * 4 + static_cast<size_t>(c)];
    if (pixels == 0) return Color();
    return Color(float(sum[0] / pixels / 255), float(sum[1] / pixels / 255), float(sum[2] / pixels / 255),
                 float(sum[3] / pixels / 255));
}
}  // namespace

void Add(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    auto t = std::make_shared<TextureImage>();
    t->width = width;
    t->height = height;
    // Averaged before the next line moves rgba away, and before the lock, so the pass over the
    // pixels holds nobody up.
    t->average = AverageOf(rgba);
    t->rgba = std::move(rgba);
    Library& lib = Lib();
    std::lock_guard g(lib.lock);
    auto& slot = lib.byName[std::move(name)];
    if (slot) {
        // Carries the name's count on, so a replacement differs from the picture before it: 4
        // becomes 5, while a new name starts at 0.
        t->version = slot->version + 1;
        lib.retired.push_back(slot);
    }
    slot = std::move(t);
    ++lib.version;
}

void Repaint(std::string_view name, int width, int height, const std::vector<uint8_t>& rgba) {
    Library& lib = Lib();
    {
        std::lock_guard g(lib.lock);
        auto it = lib.byName.find(name);
        if (it != lib.byName.end() && it->second->width == width && it->second->height == height &&
            it->second->rgba.size() == rgba.size()) {
            TextureImage& t = *it->second;
            t.rgba = rgba;  // same size: no reallocation
            t.average = AverageOf(rgba);
            ++t.version;
            ++lib.version;
            return;
        }
    }
    // The block above has released the lock by now; Add takes the same non-recursive mutex.
    Add(std::string(name), width, height, rgba);
}

void AddPainter(std::string name, int width, int height, std::function<std::vector<uint8_t>()> paint) {
    Library& lib = Lib();
    std::lock_guard g(lib.lock);
    lib.painters[std::move(name)] = {width, height, std::move(paint)};
}

bool Has(std::string_view name) {
    Library& lib = Lib();
    std::lock_guard g(lib.lock);
    return lib.byName.find(name) != lib.byName.end() || lib.painters.find(name) != lib.painters.end();
}

const TextureImage* Find(std::string_view name) {
    Library& lib = Lib();
    Library::Pending pending;
    {
        std::lock_guard g(lib.lock);
        if (auto it = lib.byName.find(name); it != lib.byName.end()) return it->second.get();
        auto p = lib.painters.find(name);
        if (p == lib.painters.end()) return nullptr;
        // Taken out before painting, so one registration runs at most once, and a painter that
        // asks for its own name gets nullptr instead of calling itself without end.
        pending = std::move(p->second);
        lib.painters.erase(p);
    }
    // Painted outside the lock: a painter may look up other pictures.
    std::vector<uint8_t> rgba = pending.paint ? pending.paint() : std::vector<uint8_t>();
    // A wrong byte count (2 x 3 pixels need 24) drops the result, and with the painter gone the
    // name stays unknown until it is added again.
    if (rgba.size() != size_t(pending.width) * size_t(pending.height) * 4) return nullptr;
    Add(std::string(name), pending.width, pending.height, std::move(rgba));
    std::lock_guard g(lib.lock);
    auto it = lib.byName.find(name);
    return it == lib.byName.end() ? nullptr : it->second.get();
}

uint64_t Version() {
    return Lib().version.load(std::memory_order_acquire);
}

}  // namespace sv::textures
