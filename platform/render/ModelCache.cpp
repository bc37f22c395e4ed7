// The model cache's files: a header (what, for which key, how long, its checksum), then the
// asset's lists in a fixed order. Written beside its final name and renamed into place, so a
// reader sees a whole file or none.
#include "platform/render/ModelCache.h"

#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>
#include <type_traits>

#include "platform/core/KeptFiles.h"
#include "platform/render/ModelLoader.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Keeps converted models as checksummed binary files and reads them back. write() passes the asset
// through save() into an Out buffer, puts a Header in front and moves the finished file into
// place. read() checks header, length and checksum, then has restore() rebuild the lists through
// In and modelProblem() test their indices. save() and restore() must name the same fields in the
// same order, so a change to them, or to a struct they store, needs a new kFormat. keyOf() ties a
// file to its source bytes and load options.
constexpr std::array<char, 8> kMagic = {'R', 'L', 'M', 'O', 'D', 'E', 'L', 'S'};
// Part of every key: a change to how models load or are stored makes older files miss.
constexpr std::uint32_t kFormat = 1;
// 256 MiB. read() refuses a longer file before it sets memory aside for the payload.
constexpr std::uintmax_t kLargestFile = 256u << 20;

// Written and read as raw bytes, 40 in all. reserved fills the gap before the 8-byte key, so the
// struct has no padding with undefined content. size and checksum cover the payload after the
// header, not the header itself.
struct Header {
    std::array<char, 8> magic = kMagic;
    std::uint32_t format = kFormat;
    std::uint32_t reserved = 0;
    std::uint64_t key = 0;
    std::uint64_t size = 0;
    std::uint64_t checksum = 0;
};

// A quick 64-bit hash, eight bytes at a time: the key reads every byte of every model file at
// each start, so it must cost far less than the parse it saves.
class Hash {
public:
    // Takes whole 8-byte words, then one last word made of the 0 to 7 bytes left over. With n = 11
    // that is one full word and a tail of three bytes padded with zeros.
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            mix(w);
        }
        std::uint64_t tail = 0;
        if (n > i) std::memcpy(&tail, p + i, n - i);
        // The length goes into the top byte, which the tail leaves free on a little-endian
        // machine. Without it, two bytes and the same two bytes followed by a zero would hash
        // alike. An empty input still mixes one word.
        mix(tail ^ (static_cast<std::uint64_t>(n) << 56));
    }
    template <class T>
    void add(const T& v) {
        // Hashes the object's bytes as they lie in memory, so T must have no padding; the calls
        // here pass plain integers.
        bytes(&v, sizeof v);
    }
    std::uint64_t value() const { return value_; }

private:
    void mix(std::uint64_t w) {
        // Multiplying by an odd constant and folding the high bits down can both be undone, so two
        // different states stay different after taking in the same word.
        value_ = (value_ ^ w) * 0x9e3779b97f4a7c15ull;
        value_ ^= value_ >> 29;
    }
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

std::string hex(std::uint64_t v) {
    static const char digits[] = "0123456789abcdef";
    std::string s(16, '0');
    // Fills from the last digit backwards and keeps leading zeros, so names have one length: 0x1f
    // becomes 000000000000001f.
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = digits[v & 0xf];
    return s;
}

class Out {
public:
    template <class T>
    void pod(const T& v) {
        // Values are stored in the machine's own layout and byte order, so a type that holds
        // pointers or owns memory must not come through here; it needs its parts written one by
        // one, as save() does.
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
        bytes_.insert(bytes_.end(), p, p + sizeof v);
    }
    template <class T>
    void pods(const std::vector<T>& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        // The element count goes first, in 64 bits; In::pods() needs it to size the list before it
        // copies.
        pod(static_cast<std::uint64_t>(v.size()));
        const auto* p = reinterpret_cast<const std::uint8_t*>(v.data());
        bytes_.insert(bytes_.end(), p, p + v.size() * sizeof(T));
    }
    void str(const std::string& s) {
        pod(static_cast<std::uint64_t>(s.size()));
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// Reads what Out wrote; any count past the end of the bytes makes it fail, never read beyond.
class In {
public:
    // Keeps pointers into the vector, which must outlive this reader and not be resized meanwhile.
    explicit In(const std::vector<std::uint8_t>& bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    template <class T>
    bool pod(T& v) {
        if (static_cast<std::size_t>(end_ - p_) < sizeof v) return fail();
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        return true;
    }
    template <class T>
    bool pods(std::vector<T>& v) {
        std::uint64_t n = 0;
        // Dividing the bytes left, instead of multiplying the count, means a huge count cannot
        // overflow and slip through. With 10 bytes left and 4-byte elements at most 2 fit, so a
        // count of 3 fails before the resize.
        if (!pod(n) || n > static_cast<std::size_t>(end_ - p_) / sizeof(T)) return fail();
        v.resize(static_cast<std::size_t>(n));
        if (!v.empty()) std::memcpy(v.data(), p_, v.size() * sizeof(T));  // an empty list's data() may be null
        p_ += v.size() * sizeof(T);
        return true;
    }
    bool str(std::string& s) {
        std::uint64_t n = 0;
        if (!pod(n) || n > static_cast<std::size_t>(end_ - p_)) return fail();
        s.assign(reinterpret_cast<const char*>(p_), static_cast<std::size_t>(n));
        p_ += n;
        return true;
    }
    // A list's length, at most one entry per remaining byte (every entry takes some).
    bool count(std::size_t& n) {
        std::uint64_t v = 0;
        if (!pod(v) || v > static_cast<std::size_t>(end_ - p_)) return fail();
        n = static_cast<std::size_t>(v);
        return true;
    }
    bool ok() const { return ok_; }
    bool atEnd() const { return p_ == end_; }

private:
    bool fail() {
        ok_ = false;
        // Moving to the end makes each later read of a value or count fail as well, so one bad
        // count cannot be followed by reads from the wrong place.
        p_ = end_;
        return false;
    }
    const std::uint8_t* p_;
    const std::uint8_t* end_;
    bool ok_ = true;
};

// Each list is its length followed by its entries, and nested lists follow the same pattern. The
// asset's file label is left out, since read() sets it from its own argument.
void save(Out& o, const ModelAsset& a) {
    o.pod(static_cast<std::uint64_t>(a.nodes.size()));
    for (const ModelNode& n : a.nodes) {
        o.str(n.name);
        o.pod(n.parent);
        o.pods(n.children);
        o.pod(n.translation);
        o.pod(n.rotation);
        o.pod(n.scale);
        o.pod(n.mesh);
        o.pod(n.skin);
    }
    o.pod(static_cast<std::uint64_t>(a.meshes.size()));
    for (const ModelMesh& m : a.meshes) {
        o.str(m.name);
        o.pod(static_cast<std::uint64_t>(m.primitives.size()));
        for (const ModelPrimitive& p : m.primitives) {
            o.pods(p.vertices);
            o.pods(p.indices);
            o.pod(p.material);
        }
    }
    o.pod(static_cast<std::uint64_t>(a.materials.size()));
    for (const ModelMaterial& m : a.materials) {
        o.str(m.name);
        o.pod(m.baseColor);
        o.pod(m.baseColorTexture);
        o.pod(m.metallic);
        o.pod(m.roughness);
    }
    o.pod(static_cast<std::uint64_t>(a.textures.size()));
    for (const ModelTexture& t : a.textures) {
        o.pod(t.width);
        o.pod(t.height);
        o.pods(t.rgba);
    }
    o.pod(static_cast<std::uint64_t>(a.skins.size()));
    for (const ModelSkin& s : a.skins) {
        o.str(s.name);
        o.pods(s.joints);
        o.pods(s.inverseBind);
    }
    o.pod(static_cast<std::uint64_t>(a.clips.size()));
    for (const ModelClip& c : a.clips) {
        o.str(c.name);
        o.pod(c.duration);
        o.pod(static_cast<std::uint64_t>(c.channels.size()));
        for (const ModelChannel& ch : c.channels) {
            o.pod(ch.node);
            o.pod(ch.path);
            o.pod(ch.interpolation);
            o.pods(ch.times);
            o.pods(ch.values);
        }
        o.pods(c.nodeChannels);
    }
}

bool restore(In& in, ModelAsset& a) {
    // One variable serves for each length in turn. Inner lists overwrite it, which does no harm
    // because the loops run over the resized vectors and not up to n.
    std::size_t n = 0;
    if (!in.count(n)) return false;
    a.nodes.resize(n);
    for (ModelNode& node : a.nodes)
        if (!(in.str(node.name) && in.pod(node.parent) && in.pods(node.children) && in.pod(node.translation) &&
              in.pod(node.rotation) && in.pod(node.scale) && in.pod(node.mesh) && in.pod(node.skin)))
            return false;
    if (!in.count(n)) return false;
    a.meshes.resize(n);
    for (ModelMesh& m : a.meshes) {
        if (!in.str(m.name) || !in.count(n)) return false;
        m.primitives.resize(n);
        for (ModelPrimitive& p : m.primitives)
            if (!(in.pods(p.vertices) && in.pods(p.indices) && in.pod(p.material))) return false;
    }
    if (!in.count(n)) return false;
    a.materials.resize(n);
    for (ModelMaterial& m : a.materials)
        if (!(in.str(m.name) && in.pod(m.baseColor) && in.pod(m.baseColorTexture) && in.pod(m.metallic) &&
              in.pod(m.roughness)))
            return false;
    if (!in.count(n)) return false;
    a.textures.resize(n);
    for (ModelTexture& t : a.textures)
        if (!(in.pod(t.width) && in.pod(t.height) && in.pods(t.rgba))) return false;
    if (!in.count(n)) return false;
    a.skins.resize(n);
    for (ModelSkin& s : a.skins)
        if (!(in.str(s.name) && in.pods(s.joints) && in.pods(s.inverseBind))) return false;
    if (!in.count(n)) return false;
    a.clips.resize(n);
    for (ModelClip& c : a.clips) {
        if (!in.str(c.name) || !in.pod(c.duration) || !in.count(n)) return false;
        c.channels.resize(n);
        for (ModelChannel& ch : c.channels)
            if (!(in.pod(ch.node) && in.pod(ch.path) && in.pod(ch.interpolation) && in.pods(ch.times) &&
                  in.pods(ch.values)))
                return false;
        if (!in.pods(c.nodeChannels)) return false;
    }
    // Bytes left over mean that the writer and this reader disagree about the layout, so they
    // count as a failure even though each read succeeded.
    return in.ok() && in.atEnd();
}

// The sign is tested before the cast, which would turn -1 into a huge number.
bool within(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

}  // namespace

ModelCache::ModelCache(fs::path dir, std::function<void(const std::string&)> log)
    : dir_(std::move(dir)), log_(std::move(log)) {}

std::uint64_t ModelCache::keyOf(const std::vector<std::uint8_t>& fileBytes, const ModelLoadOptions& options) {
    Hash h;
    // With the format in the key, a new format also gets a new file name, and older files are not
    // even opened.
    h.add(kFormat);
    const ModelLimits& l = options.limits;
    // The caps belong to the key because a hit skips the loader and its checks: a model kept under
    // a generous cap must not turn up in a run with a lower one. Each value is widened to 64 bits,
    // so it takes the same number of bytes in the hash.
    for (const std::uint64_t v : {std::uint64_t{options.decodeTextures}, std::uint64_t{l.maxFileBytes}, std::uint64_t{l.maxVertices},
                                  std::uint64_t{l.maxIndices}, static_cast<std::uint64_t>(l.maxTextureSide),
                                  std::uint64_t{l.maxNodes}, std::uint64_t{l.maxKeys}})
        h.add(v);
    h.bytes(fileBytes.data(), fileBytes.size());
    return h.value();
}

fs::path ModelCache::fileOf(std::uint64_t key) const { return dir_ / ("model-" + hex(key) + ".bin"); }

std::shared_ptr<const ModelAsset> ModelCache::read(std::uint64_t key, const std::string& label) const {
    const fs::path file = fileOf(key);
    std::error_code ec;
    // No file is an ordinary miss and gives no log line, unlike the cases below.
    if (!fs::is_regular_file(file, ec)) return nullptr;
    auto damaged = [&](const std::string& why) -> std::shared_ptr<const ModelAsset> {
        log_("model cache: " + file.string() + " is damaged (" + why + "); reading " + label + " again");
        return nullptr;
    };
    const std::uintmax_t length = fs::file_size(file, ec);
    if (ec) return damaged(ec.message());
    if (length < sizeof(Header) || length > kLargestFile) return damaged("not a size a cached model has");
    std::ifstream stream(file, std::ios::binary);
    Header header;
    if (!stream.read(reinterpret_cast<char*>(&header), sizeof header)) return damaged("cut short");
    if (header.magic != kMagic) return damaged("not a model cache file");
    if (header.format != kFormat || header.key != key) return damaged("made for another model file");
    // The length on disk must match exactly: a file of 1040 bytes has to announce 1000. This comes
    // before the payload is allocated, so the header's number cannot ask for more than the file
    // holds.
    if (header.size != length - sizeof header) return damaged("cut short or too long");
    std::vector<std::uint8_t> payload(static_cast<std::size_t>(header.size));
    if (!stream.read(reinterpret_cast<char*>(payload.data()), static_cast<std::streamsize>(payload.size())))
        return damaged("cut short");
    Hash sum;
    sum.bytes(payload.data(), payload.size());
    // Compared before restore() runs, so bytes changed on disk are not parsed at all.
    if (sum.value() != header.checksum) return damaged("its checksum does not match");
    auto asset = std::make_shared<ModelAsset>();
    In in(payload);
    if (!restore(in, *asset)) return damaged("its lists do not read back");
    // A matching checksum shows that the bytes are those written, not that the indices inside fit
    // their lists.
    if (const std::string problem = modelProblem(*asset); !problem.empty()) return damaged(problem);
    // Model files with the same bytes and options share one cache file, so the label has to come
    // from the caller.
    asset->file = label;
    return asset;
}

void ModelCache::write(std::uint64_t key, const ModelAsset& asset) const {
    const fs::path file = fileOf(key);
    // The process id keeps two runs that write the same model from sharing a part file. It lies in
    // the same folder as the final name, so the rename stays within one file system.
    const fs::path temp = file.string() + ".part-" + std::to_string(::getpid());
    auto fail = [&](const std::string& why) {
        // The part file may not exist yet when this runs, so an error from removing it is ignored.
        std::error_code ignored;
        fs::remove(temp, ignored);
        log_("model cache: cannot write " + file.string() + " (" + why + "); the next run reads the model again");
    };
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) return fail(ec.message());
    Out out;
    save(out, asset);
    Header header;
    header.key = key;
    header.size = out.bytes().size();
    Hash sum;
    sum.bytes(out.bytes().data(), out.bytes().size());
    header.checksum = sum.value();
    {
        std::ofstream stream(temp, std::ios::binary | std::ios::trunc);
        if (!stream) return fail("cannot create " + temp.filename().string());
        stream.write(reinterpret_cast<const char*>(&header), sizeof header);
        stream.write(reinterpret_cast<const char*>(out.bytes().data()), static_cast<std::streamsize>(out.bytes().size()));
        // Closed before the test because buffered bytes may reach the disk only now, and a full
        // disk would otherwise go unnoticed until after the rename.
        stream.close();
        if (!stream) return fail("the write did not complete");
    }
    fs::rename(temp, file, ec);
    if (ec) return fail(ec.message());
    keptFilesChanged();
}

std::string modelProblem(const ModelAsset& a) {
    for (std::size_t i = 0; i < a.nodes.size(); ++i) {
        const ModelNode& n = a.nodes[i];
        const std::string where = "node " + std::to_string(i);
        // Passing i as the size demands a parent with a lower index: node 3 may have parent 0 to
        // 2, or -1 for a root. A walk in index order therefore meets each parent before its
        // children, and a cycle cannot occur.
        if (n.parent != -1 && !within(n.parent, i)) return where + ": its parent does not come before it";
        for (const int c : n.children)
            if (!within(c, a.nodes.size()) || static_cast<std::size_t>(c) <= i) return where + ": a child out of place";
        if (n.mesh != -1 && !within(n.mesh, a.meshes.size())) return where + ": no such mesh";
        if (n.skin != -1 && !within(n.skin, a.skins.size())) return where + ": no such skin";
    }
    for (const ModelMesh& m : a.meshes)
        for (const ModelPrimitive& p : m.primitives) {
            if (p.material != -1 && !within(p.material, a.materials.size())) return m.name + ": no such material";
            // Indices are taken three at a time, one triangle each.
            if (p.indices.size() % 3 != 0) return m.name + ": not whole triangles";
            for (const std::uint32_t v : p.indices)
                if (v >= p.vertices.size()) return m.name + ": an index past its vertices";
        }
    // Must follow the first loop, which has shown that the mesh and skin numbers used as
    // subscripts here are in range. All the joints of a vertex are tested, whatever their weights.
    // A mesh shown without a skin is passed over.
    for (const ModelNode& n : a.nodes) {
        if (n.mesh == -1 || n.skin == -1) continue;
        const std::size_t joints = a.skins[static_cast<std::size_t>(n.skin)].joints.size();
        for (const ModelPrimitive& p : a.meshes[static_cast<std::size_t>(n.mesh)].primitives)
            for (const ModelVertex& v : p.vertices)
                for (const std::uint8_t j : v.joints)
                    if (j >= joints) return n.name + ": a vertex follows a joint its skin lacks";
    }
    for (const ModelMaterial& m : a.materials)
        if (m.baseColorTexture != -1 && !within(m.baseColorTexture, a.textures.size())) return m.name + ": no such texture";
    // A texture may come without pixels; if it has some, there must be four bytes for each, so 16
    // by 8 needs 512.
    for (const ModelTexture& t : a.textures)
        if (t.width < 0 || t.height < 0 ||
            (!t.rgba.empty() && t.rgba.size() != static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4))
            return "a texture whose pixels do not fill it";
    for (const ModelSkin& s : a.skins) {
        if (s.joints.size() > ModelSkin::kMaxJoints || s.inverseBind.size() != s.joints.size())
            return s.name + ": joints and their matrices do not match";
        for (const int j : s.joints)
            if (!within(j, a.nodes.size())) return s.name + ": no such joint";
    }
    for (const ModelClip& c : a.clips) {
        // The enum values came from disk as raw bytes and may match no enumerator, so they are
        // compared as ints. An enumerator added after Scale or Step would be refused until these
        // bounds move.
        for (const ModelChannel& ch : c.channels) {
            if (!within(ch.node, a.nodes.size())) return c.name + ": a channel of no node";
            if (static_cast<int>(ch.path) < 0 || static_cast<int>(ch.path) > static_cast<int>(ChannelPath::Scale) ||
                static_cast<int>(ch.interpolation) < 0 || static_cast<int>(ch.interpolation) > static_cast<int>(Interpolation::Step))
                return c.name + ": a channel of no known kind";
            if (ch.times.empty() || ch.times.size() != ch.values.size()) return c.name + ": keys and values do not match";
        }
        // The table may be absent; otherwise it has one entry for each node, and -1 in an entry
        // stands for no channel.
        if (!c.nodeChannels.empty() && c.nodeChannels.size() != a.nodes.size()) return c.name + ": its channel table does not fit";
        for (const auto& entry : c.nodeChannels)
            for (const int k : entry)
                if (k != -1 && !within(k, c.channels.size())) return c.name + ": its channel table names no channel";
    }
    return {};
}

}  // namespace platform
