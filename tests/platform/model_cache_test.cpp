// The model cache: a model read back from it is the model as parsed, down to every vertex and
// key; a cache file that is damaged, meant for other bytes or unwritable costs one line and the
// model is parsed again; a changed model file is never answered from the old one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/ModelCache.h"
#include "platform/render/ModelLoader.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(RIDGELINE_TEST_DATA) / "models" / "Fixture.glb";
// A shipped soldier: skinned, a dozen clips, textures.
const fs::path kSoldier = fs::path(RIDGELINE_SOURCE_ASSETS) / "models" / "Soldier.glb";

// A file that cannot be opened gives an empty vector, not an error, so a caller that depends on
// the contents has to check for that itself.
std::vector<std::uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Compares the raw memory of the elements, which is stricter than ==: 0.0 and -0.0 differ, and a
// NaN equals itself if its bits are the same.
template <class T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// Compares field by field and without tolerance, since a cached model must be exact. The size
// checks are ASSERTs because the loops index both sides; they only leave this function, so the
// calling test goes on after a mismatch. The `file` label is not compared.
void expectSame(const ModelAsset& a, const ModelAsset& b) {
    ASSERT_EQ(a.nodes.size(), b.nodes.size());
    for (std::size_t i = 0; i < a.nodes.size(); ++i) {
        const ModelNode &x = a.nodes[i], &y = b.nodes[i];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.parent, y.parent);
        EXPECT_EQ(x.children, y.children);
        EXPECT_EQ(x.translation, y.translation);
        EXPECT_EQ(x.rotation, y.rotation);
        EXPECT_EQ(x.scale, y.scale);
        EXPECT_EQ(x.mesh, y.mesh);
        EXPECT_EQ(x.skin, y.skin);
    }
    ASSERT_EQ(a.meshes.size(), b.meshes.size());
    for (std::size_t i = 0; i < a.meshes.size(); ++i) {
        EXPECT_EQ(a.meshes[i].name, b.meshes[i].name);
        ASSERT_EQ(a.meshes[i].primitives.size(), b.meshes[i].primitives.size());
        for (std::size_t p = 0; p < a.meshes[i].primitives.size(); ++p) {
            const ModelPrimitive &x = a.meshes[i].primitives[p], &y = b.meshes[i].primitives[p];
            EXPECT_TRUE(sameBytes(x.vertices, y.vertices)) << a.meshes[i].name;
            EXPECT_EQ(x.indices, y.indices);
            EXPECT_EQ(x.material, y.material);
        }
    }
    ASSERT_EQ(a.materials.size(), b.materials.size());
    for (std::size_t i = 0; i < a.materials.size(); ++i) {
        EXPECT_EQ(a.materials[i].name, b.materials[i].name);
        EXPECT_EQ(a.materials[i].baseColor, b.materials[i].baseColor);
        EXPECT_EQ(a.materials[i].baseColorTexture, b.materials[i].baseColorTexture);
        EXPECT_EQ(a.materials[i].metallic, b.materials[i].metallic);
        EXPECT_EQ(a.materials[i].roughness, b.materials[i].roughness);
    }
    ASSERT_EQ(a.textures.size(), b.textures.size());
    for (std::size_t i = 0; i < a.textures.size(); ++i) {
        EXPECT_EQ(a.textures[i].width, b.textures[i].width);
        EXPECT_EQ(a.textures[i].height, b.textures[i].height);
        EXPECT_EQ(a.textures[i].rgba, b.textures[i].rgba);
    }
    ASSERT_EQ(a.skins.size(), b.skins.size());
    for (std::size_t i = 0; i < a.skins.size(); ++i) {
        EXPECT_EQ(a.skins[i].joints, b.skins[i].joints);
        EXPECT_TRUE(sameBytes(a.skins[i].inverseBind, b.skins[i].inverseBind));
    }
    ASSERT_EQ(a.clips.size(), b.clips.size());
    for (std::size_t i = 0; i < a.clips.size(); ++i) {
        const ModelClip &x = a.clips[i], &y = b.clips[i];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.duration, y.duration);
        EXPECT_EQ(x.nodeChannels, y.nodeChannels);
        ASSERT_EQ(x.channels.size(), y.channels.size());
        for (std::size_t c = 0; c < x.channels.size(); ++c) {
            EXPECT_EQ(x.channels[c].node, y.channels[c].node);
            EXPECT_EQ(x.channels[c].path, y.channels[c].path);
            EXPECT_EQ(x.channels[c].interpolation, y.channels[c].interpolation);
            EXPECT_EQ(x.channels[c].times, y.channels[c].times);
            EXPECT_TRUE(sameBytes(x.channels[c].values, y.channels[c].values));
        }
    }
}

class ModelCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        // The folder is only named here, not created: writing the first cache file has to do that.
        dir_ = fs::temp_directory_path() / ("ridgeline-model-cache-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code a failed clean-up is ignored instead of throwing out of TearDown.
        fs::remove_all(dir_, ec);
    }
    ModelCache cache(const fs::path& dir) {
        // Every line the cache reports lands in lines_, where the tests count them. The callback
        // holds `this`, so a cache must not outlive its fixture.
        return ModelCache(dir, [this](const std::string& line) { lines_.push_back(line); });
    }
    // With a null cache the file is simply parsed, which gives the tests their reference model. A
    // failed load is recorded but still returns null, so callers check the result before using it.
    std::shared_ptr<const ModelAsset> load(const fs::path& file, const ModelCache* cache) {
        std::string error;
        auto m = loadModelFile(file, file.filename().string(), {}, &error, cache);
        EXPECT_TRUE(m) << error;
        return m;
    }
    fs::path fileFor(const fs::path& model, const ModelCache& c) const {
        // The default options must match those that load() passes, because they are part of the
        // key; with others this would name a file that load() never writes.
        return c.fileOf(ModelCache::keyOf(bytesOf(model), {}));
    }

    fs::path dir_;
    std::vector<std::string> lines_;
};

// Takes each model through three states: parsed without a cache, parsed and kept, and read back.
// The kept file is read once directly and once through the loader.
TEST_F(ModelCacheTest, AModelReadBackIsTheModelAsParsed) {
    const ModelCache c = cache(dir_);
    for (const fs::path& model : {kFixture, kSoldier}) {
        SCOPED_TRACE(model.filename().string());
        const auto parsed = load(model, nullptr);
        ASSERT_TRUE(parsed);
        // The load without a cache must leave nothing behind, or the next load would not be the
        // one that writes the file.
        EXPECT_FALSE(fs::exists(fileFor(model, c)));
        const auto first = load(model, &c);
        ASSERT_TRUE(fs::exists(fileFor(model, c))) << "the first load keeps it";
        // Reading directly proves that the file itself is good; through the loader, a rejected
        // file would be hidden by a fresh parse. The label comes back as `file`, so it is the
        // caller's and not a name stored at writing.
        const auto kept = c.read(ModelCache::keyOf(bytesOf(model), {}), "label");
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->file, "label");
        expectSame(*parsed, *kept);
        const auto again = load(model, &c);
        ASSERT_TRUE(again);
        expectSame(*parsed, *again);
    }
    // Neither a missing cache file nor a successful read is worth a line; only trouble is
    // reported.
    EXPECT_TRUE(lines_.empty());
}

TEST_F(ModelCacheTest, TheKeyFollowsTheFileBytesAndTheLoadOptions) {
    std::vector<std::uint8_t> bytes = bytesOf(kFixture);
    const std::uint64_t key = ModelCache::keyOf(bytes, {});
    // The bytes are read from disk a second time, so the key depends on their content and not on
    // the buffer that holds them.
    EXPECT_EQ(ModelCache::keyOf(bytesOf(kFixture), {}), key);
    ModelLoadOptions decoding;
    decoding.decodeTextures = true;
    EXPECT_NE(ModelCache::keyOf(bytes, decoding), key);
    ModelLoadOptions smaller;
    smaller.limits.maxVertices = 10;
    EXPECT_NE(ModelCache::keyOf(bytes, smaller), key);
    // First, middle and last byte: a key made from only the head or the tail of the file would
    // miss one of them. Flipping a single bit guarantees that the byte really changes.
    for (const std::size_t at : {std::size_t{0}, bytes.size() / 2, bytes.size() - 1}) {
        std::vector<std::uint8_t> changed = bytes;
        changed[at] ^= 0x01;
        EXPECT_NE(ModelCache::keyOf(changed, {}), key) << "a byte changed at " << at;
    }
    // The added byte is a zero, which a sum over the contents alone could overlook.
    bytes.push_back(0);
    EXPECT_NE(ModelCache::keyOf(bytes, {}), key) << "a byte more";
}

// Each case spoils a freshly written cache file in one way and expects the same outcome: one line
// naming the file and the reason, a correct model from a new parse, and a good file in place of
// the bad one.
TEST_F(ModelCacheTest, ADamagedCacheFileCostsOneLineAndTheModelIsParsedAgain) {
    const ModelCache c = cache(dir_);
    const auto parsed = load(kFixture, nullptr);
    ASSERT_TRUE(parsed);
    const fs::path kept = fileFor(kFixture, c);
    using Bytes = std::vector<std::uint8_t>;
    // A file the cache wrote itself for an asset with a node naming a mesh it lacks.
    auto inconsistent = [&](Bytes& b) {
        ModelAsset broken = *parsed;
        // The cache writes this asset itself, so its header and checksum are in order and only a
        // check of the indices can refuse it. The bytes are then read back into b, so that the
        // loop stores them again unchanged.
        broken.nodes.back().mesh = 99;
        c.write(ModelCache::keyOf(bytesOf(kFixture), {}), broken);
        b = bytesOf(kept);
    };
    const struct {
        const char* what;
        // Changes the bytes of a good cache file in place, and may also shorten, extend or empty
        // them.
        std::function<void(Bytes&)> damage;
        const char* said;
    } cases[] = {
        {"cut short", [](Bytes& b) { b.resize(b.size() / 2); }, "cut short"},
        {"one byte more", [](Bytes& b) { b.push_back(7); }, "too long"},
        {"a payload byte flipped", [](Bytes& b) { b[b.size() - 5] ^= 0x40; }, "checksum"},
        {"not ours", [](Bytes& b) { b[0] = 'X'; }, "not a model cache file"},
        {"another model's file", [](Bytes& b) { b[16] ^= 0x01; }, "another model file"},
        {"empty", [](Bytes& b) { b.clear(); }, "not a size"},
        {"indices out of range", inconsistent, "no such mesh"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        lines_.clear();
        // Starts every case from an empty folder, so the load below has to write a good file and
        // no damage carries over from the case before.
        fs::remove_all(dir_);
        ASSERT_TRUE(load(kFixture, &c));
        Bytes bytes = bytesOf(kept);
        ASSERT_FALSE(bytes.empty());
        k.damage(bytes);
        {
            // The inner block closes the stream, so all bytes are on disk before the next load
            // opens the file. Truncating matters for the shorter cases, where the old tail would
            // otherwise remain.
            std::ofstream out(kept, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        const auto again = load(kFixture, &c);
        ASSERT_TRUE(again);
        expectSame(*parsed, *again);
        // Exactly one line: the rejected read reports, while the parse and the rewriting that
        // follow stay silent. It is an ASSERT because lines_[0] is used next.
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_NE(lines_[0].find(kept.string()), std::string::npos) << lines_[0];
        EXPECT_NE(lines_[0].find(k.said), std::string::npos) << lines_[0];
        // Written anew: the next load reads it without a word.
        lines_.clear();
        // Read directly from the cache, since load() would also succeed by parsing if the damaged
        // file were still there.
        ASSERT_TRUE(c.read(ModelCache::keyOf(bytesOf(kFixture), {}), "Fixture.glb"));
        EXPECT_TRUE(lines_.empty());
    }
}

TEST_F(ModelCacheTest, AFolderThatCannotBeWrittenCostsOneLine) {
    fs::create_directories(dir_);
    // A regular file stands where the cache wants its folder, so creating the folder fails
    // whatever rights the user has; removing write permission would not stop root. The temporary
    // stream is closed at the end of the statement.
    std::ofstream(dir_ / "models") << "a file where the folder would go";
    const ModelCache c = cache(dir_ / "models");
    const auto parsed = load(kFixture, nullptr);
    const auto loaded = load(kFixture, &c);
    ASSERT_TRUE(loaded);
    expectSame(*parsed, *loaded);
    // The read that finds nothing is silent and the failed write reports once. The model is
    // returned all the same, because keeping it is only a saving for the next load.
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("cannot write"), std::string::npos) << lines_[0];
}

}  // namespace
}  // namespace platform
