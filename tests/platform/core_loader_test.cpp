// Scene and template files: what loads, and how a bad file is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "support/Recorder.h"

using namespace platform;
using testsupport::journal;
using testsupport::Recorder;

namespace {

// Feeds texts and fixture files to the engine's loader, then checks either the one-line refusal or
// the objects built from the result. Resource names such as "templates/Pair" are looked up below
// this assets directory. compileText takes a flag that says whether the text is a scene or a
// template, and a template that compiled can be instantiated many times. Recorder components write
// their hooks and operations to a journal shared by the tests, so a test clears it before it reads
// what ran and in which order.
EngineConfig fixtureConfig() {
    EngineConfig c;
    c.assetsDir = std::string(RIDGELINE_TEST_DATA) + "/core";
    return c;
}

}  // namespace

TEST(Loader, RefusesBadFilesWithOneLineNamingPathAndExpectation) {
    struct Case {
        const char* name;
        const char* text;
        const char* path;      // JSON path the line must name
        const char* expected;  // fragment of what was expected
    };
    // A reference is "#id" or "#id/Type". The short form works while only one component on the
    // object fits, and the ambiguous case shows it refused when two do. Two cases guard "layer" in
    // different ways: 40 fits an int but not the range 0 to 31, while 4294967296 is 2^32 and would
    // become a valid 0 if it were cut to 32 bits before the check.
    const Case cases[] = {
        {"malformed", R"({"object": {"name": "x",})", "object", "malformed JSON"},
        {"unknown type", R"({"object": {"components": [{"type": "Nope"}]}})", "object.components[0].type",
         "unknown component type \"Nope\""},
        {"unknown field", R"({"object": {"components": [{"type": "Recorder", "colour": 1}]}})",
         "object.components[0].colour", "unknown field of Recorder"},
        {"wrong kind", R"({"object": {"components": [{"type": "Recorder", "label": 3}]}})",
         "object.components[0].label", "expected a string, got 3"},
        {"wrong list item", R"({"object": {"components": [{"type": "Recorder", "numbers": [1, "x"]}]}})",
         "object.components[0].numbers[1]", "expected a number"},
        {"dangling reference", R"({"object": {"components": [{"type": "Recorder", "other": "#ghost"}]}})",
         "object.components[0].other", "no object with id \"ghost\""},
        {"wrong component type",
         R"({"object": {"id": "o", "components": [{"type": "EarlyBird"}, {"type": "Recorder", "other": "#o/EarlyBird"}]}})",
         "object.components[1].other", "not the kind of component"},
        {"object without the component",
         R"({"object": {"id": "o", "components": [{"type": "Recorder", "other": "#o/EarlyBird"}]}})",
         "object.components[0].other", "object \"o\" has no EarlyBird"},
        {"missing resource", R"({"object": {"children": [{"template": "templates/Missing"}]}})",
         "object.children[0].template", "missing resource"},
        {"resource outside assets", R"({"object": {"children": [{"template": "../secrets"}]}})",
         "object.children[0].template", "not a resource path"},
        {"broken referenced template", R"({"object": {"children": [{"template": "templates/UsesBroken"}]}})",
         "object.children[0].template", "Broken.json: object.components[0].label"},
        {"unknown operation",
         R"({"object": {"id": "o", "components": [{"type": "Recorder", "action": {"target": "#o/Recorder", "op": "Pong"}}]}})",
         "object.components[0].action.op", "Recorder has no operation \"Pong\""},
        {"number operation without its arg",
         R"({"object": {"id": "o", "components": [{"type": "Recorder", "action": {"target": "#o", "op": "Note"}}]}})",
         "object.components[0].action", "Recorder.Note takes a number: add \"arg\""},
        {"arg for an operation without one",
         R"({"object": {"id": "o", "components": [{"type": "Recorder", "action": {"target": "#o", "op": "Ping", "arg": 1}}]}})",
         "object.components[0].action.arg", "Recorder.Ping takes no argument"},
        {"arg that is no number",
         R"({"object": {"id": "o", "components": [{"type": "Recorder", "action": {"target": "#o", "op": "Note", "arg": "x"}}]}})",
         "object.components[0].action.arg", "expected a number"},
        {"whole-number operation without its arg",
         R"({"object": {"id": "o", "components": [{"type": "Recorder", "action": {"target": "#o", "op": "Pick"}}]}})",
         "object.components[0].action", "Recorder.Pick takes a number: add \"arg\""},
        {"fraction for a whole-number operation",
         R"({"object": {"id": "o", "components": [{"type": "Recorder", "action": {"target": "#o", "op": "Pick", "arg": 1.5}}]}})",
         "object.components[0].action.arg", "expected a whole number"},
        {"text for a whole-number operation",
         R"({"object": {"id": "o", "components": [{"type": "Recorder", "action": {"target": "#o", "op": "Pick", "arg": "2"}}]}})",
         "object.components[0].action.arg", "expected a whole number"},
        {"whole number past the operation's range",
         R"({"object": {"id": "o", "components": [{"type": "Recorder", "action": {"target": "#o", "op": "Pick", "arg": 4}}]}})",
         "object.components[0].action.arg", "Recorder.Pick takes a whole number from 0 to 3, got 4"},
        {"whole number below the operation's range",
         R"({"object": {"id": "o", "components": [{"type": "Recorder", "action": {"target": "#o", "op": "Pick", "arg": -1}}]}})",
         "object.components[0].action.arg", "from 0 to 3, got -1"},
        {"unknown key in a binding",
         R"({"object": {"id": "o", "components": [{"type": "Recorder", "action": {"target": "#o", "op": "Ping", "args": 1}}]}})",
         "object.components[0].action", "expected {\"target\""},
        {"ambiguous reference",
         R"({"object": {"id": "o", "components": [{"type": "Recorder"}, {"type": "Recorder", "other": "#o"}]}})",
         "object.components[1].other", "more than one matching component"},
        {"duplicate id", R"({"object": {"id": "o", "children": [{"id": "o"}]}})", "object.children[0].id",
         "duplicate id"},
        {"unknown object key", R"({"object": {"nmae": "typo"}})", "object.nmae", "unknown object key"},
        {"layer out of range", R"({"object": {"layer": 40}})", "object.layer", "from 0 to 31"},
        {"bad vector", R"({"object": {"position": [1, 2]}})", "object.position", "[x, y, z]"},
        {"int out of range", R"({"object": {"layer": 4294967296}})", "object.layer", "32-bit range"},
        {"top-level shape", R"({"objects": []})", "objects", "unknown key"},
    };
    // One engine serves all cases, so the check after the loop also proves that no refused file
    // left objects behind.
    Engine engine(fixtureConfig());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // The false marks the text as a template, which holds "object". That is why the last case,
        // with "objects" as in a scene, is refused as an unknown key.
        auto t = engine.loader().compileText(c.text, "fixture.json", false, &error);
        if (std::string(c.path).empty()) {
            EXPECT_TRUE(t) << error;
            continue;
        }
        EXPECT_FALSE(t);
        // rfind from position 0 can match only at the very start, so the line has to begin with
        // the file, then the JSON path, for instance "fixture.json: object.layer: ". A path found
        // further along would not pass.
        EXPECT_EQ(error.rfind(std::string("fixture.json: ") + c.path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // A line break would split one refusal over several log lines.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // Nothing was built by any of them.
    EXPECT_TRUE(engine.scene().objects().empty());
}

// Whatever the parser refuses, and nesting past the limits, is one line with the place in the
// file; nothing is thrown past the loader and nothing overflows the stack.
TEST(Loader, RefusesWhatTheParserRejectsAndDeepNestingAtTheirPlace) {
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    // An object whose children nest `depth` levels below it.
    auto chain = [&](int depth) {
        // chain(2) gives {"object": {"children": [{"children": [{}]}]}}: two levels of children
        // below the root, the innermost empty.
        return R"({"object": )" + repeat(R"({"children": [)", depth) + "{}" + repeat("]}", depth) + "}";
    };
    struct Case {
        const char* name;
        // Has to be a std::string: the case with a NUL byte would be cut off at that byte if it
        // were held as a plain C string.
        std::string text;
        std::string path;      // JSON path the line must name; empty: the file loads
        const char* expected;  // fragment of the reason
    };
    // Two limits meet in this table. JSON depth counts every list and object: the file is level 1,
    // "object" level 2 and the first list of "position" level 3, so level 257 is the 255th list,
    // whose path has 254 times "[0]". Each child takes two levels, one for the list and one for
    // the object, so in chain(5000) level 257 is the "children" list of the 127th child. Object
    // depth has its own limit of 64 with the root included: chain(63) loads and chain(64) does
    // not, though its JSON is only 130 levels deep.
    const Case cases[] = {
        {"number too large", R"({"object": {"position": [1e309, 0, 8]}})", "object.position[0]",
         "too large for a double"},
        {"negative number too large", R"({"object": {"components": [{"type": "Recorder", "numbers": [1, -1e400]}]}})",
         "object.components[0].numbers[1]", "too large for a double"},
        {"whole number too large", R"({"object": {"layer": 1)" + std::string(400, '0') + "}}", "object.layer",
         "too large for a double"},
        {"bad UTF-8", "{\"object\": {\"name\": \"\xff\"}}", "object.name", "malformed JSON"},
        {"after the end", R"({"object": {}} x)", "$", "malformed JSON"},
        // The parser would stop at a NUL and never read what follows it.
        {"NUL and junk after the end", std::string(R"({"object": {}})") + '\0' + " junk {{{", "$",
         "a NUL byte at line 1, column 14"},
        {"repeated key", R"({"object": {"components": [{"type": "Recorder", "label": "a", "label": "b"}]}})",
         "object.components[0].label", "the key \"label\" appears twice"},
        {"repeated top key", R"({"object": {}, "object": {"name": "x"}})", "object", "appears twice"},
        {"empty", "", "$", "malformed JSON"},
        {"lists nested too deep", R"({"object": {"position": )" + repeat("[", 300) + repeat("]", 300) + "}}",
         "object.position" + repeat("[0]", kMaxJsonDepth - 2), "nested deeper than 256 levels"},
        {"children nested too deep", chain(64), "object" + repeat(".children[0]", 64), "nested deeper than 64 levels"},
        {"children nested thousands deep", chain(5000), "object" + repeat(".children[0]", 127) + ".children",
         "nested deeper than 256 levels"},
        {"children nested to the limit", chain(63), "", ""},
    };
    Engine engine(fixtureConfig());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto t = engine.loader().compileText(c.text, "fixture.json", false, &error);
        // The case that must load pins the limit from the other side; without it a loader that
        // refused too early would pass.
        if (c.path.empty()) {
            EXPECT_TRUE(t) << error;
            continue;
        }
        EXPECT_FALSE(t);
        EXPECT_EQ(error.rfind("fixture.json: " + c.path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// Templates that place templates, file within file, stop at a limit with a line.
TEST(Loader, RefusesTemplatesNestedDeeperThanTheLimit) {
    // The process id keeps test programs running side by side out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ridgeline-nesting-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "templates");
    // templates/T0 places T1, which places T2, ... up to T19, which is empty.
    for (int i = 0; i < 20; ++i) {
        std::string name = "T";  // built in steps: GCC 12 warns falsely on "T" + std::string
        name += std::to_string(i);
        name += ".json";
        // The stream closes at the end of each round, so every file is complete on disk before the
        // engine reads it.
        std::ofstream out(dir / "templates" / name);
        if (i == 19)
            out << R"({"object": {}})";
        else
            out << R"({"object": {"children": [{"template": "templates/T)" << i + 1 << "\"}]}}";
    }
    EngineConfig config;
    config.assetsDir = dir;
    Engine engine(config);
    std::string error;
    // T0 leads through twenty files, T0 to T19, four more than the limit allows.
    EXPECT_FALSE(engine.loader().loadTemplate("templates/T0", &error));
    EXPECT_NE(error.find("templates nested deeper than 16 files"), std::string::npos) << error;
    // The line opens with the file that was asked for and the place in it where the chain begins;
    // the limit that was hit, files further down, follows in the same line.
    EXPECT_EQ(error.rfind((dir / "templates" / "T0.json").string() + ": object.children[0].template: ", 0), 0u) << error;
    // Empties the cache so that T4 is read afresh and the result does not depend on what the
    // refused load left there.
    engine.loader().clearCache();
    // T4 to T19 are exactly 16 files, so this is the deepest chain that still loads.
    EXPECT_TRUE(engine.loader().loadTemplate("templates/T4", &error)) << error;
    std::filesystem::remove_all(dir);
}

// A variant is its base with its own values laid over: fields replace, components merge by type
// (the n-th of a type into the n-th), children by id or name, new children go where they are
// listed; references inside the base keep pointing at the base's objects.
TEST(Loader, VariantsLayTheirValuesOverTheirBase) {
    Engine engine(fixtureConfig());
    struct Case {
        const char* resource;
        std::vector<std::string> labels;    // the root's Recorders
        std::vector<float> numbers;         // of the first
        std::vector<std::string> children;  // names, in order
        const char* newChildLabel;          // the Recorder on "New", or ""
    };
    // Read the rows as steps. The second changes both labels and adds two children, yet keeps the
    // numbers of the base. The third sets the numbers to {7}, which replaces the whole list and
    // does not give {1, 2, 7}, and it reaches into "New", a child that its own base added.
    const Case cases[] = {
        {"templates/Base", {"base", "base2"}, {1, 2}, {"A", "B"}, ""},
        {"templates/Variant", {"variant", "variant2"}, {1, 2}, {"A", "New", "B", "Last"}, ""},
        {"templates/VariantOfVariant", {"variant", "variant2"}, {7}, {"A", "New", "B", "Last"}, "added"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        auto t = engine.loadTemplate(c.resource);
        ASSERT_TRUE(t);
        SceneObject* root = engine.instantiate(*t);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->tag(), "Enemy") << "what the variant leaves alone is the base's";
        std::vector<std::string> labels;
        // Walks the components in their order on the object, so the labels also prove that the
        // n-th Recorder of a variant met the n-th of its base.
        for (const auto& comp : root->components())
            if (auto* r = dynamic_cast<Recorder*>(comp.get())) labels.push_back(r->label);
        EXPECT_EQ(labels, c.labels);
        auto* first = root->getComponent<Recorder>();
        EXPECT_EQ(first->numbers, c.numbers);
        std::vector<std::string> children;
        for (std::size_t i = 0; i < root->transform().childCount(); ++i)
            children.push_back(root->transform().child(i).object().name());
        EXPECT_EQ(children, c.children);
        // The base's reference still finds the base's child, however the variant moved it.
        SceneObject* a = root->transform().find("A") ? &root->transform().find("A")->object() : nullptr;
        ASSERT_TRUE(a);
        ASSERT_TRUE(first->other);
        // Compares addresses, not names: the reference must lead to the child of this very
        // instance.
        EXPECT_EQ(&first->other->object(), a);
        // The other direction: the child's reference to the root must reach the merged root.
        EXPECT_EQ(a->getComponent<Recorder>()->point.get(), &root->transform());
        // Only the two variants have more than two children, so the positions are checked for them
        // alone.
        if (c.children.size() > 2) {
            EXPECT_EQ(a->transform().localPosition(), (Vec3{1, 0, 0}));
            EXPECT_EQ(root->transform().find("B")->localPosition(), (Vec3{0, 2, 0}));
        }
        Transform* added = root->transform().find("New");
        // No "New" child and a "New" child without a Recorder both end as an empty label here. The
        // first row expects that because the base has no such child; the order of names above
        // tells the cases apart.
        auto* addedRecorder = added ? added->object().getComponent<Recorder>() : nullptr;
        EXPECT_EQ(addedRecorder ? addedRecorder->label : std::string(), c.newChildLabel);
    }
}

// A variant's errors name the variant and its base.
TEST(Loader, RefusesBadVariantsNamingBothFiles) {
    Engine engine(fixtureConfig());
    const std::string templates = std::string(RIDGELINE_TEST_DATA) + "/core/templates/";
    // The start shared by errors found after the base was laid under the variant. From then on a
    // value may come from either file, so both are named. When the base itself can't be loaded,
    // the line starts with "fixture.json: base: " instead and carries the base's own error inside
    // it.
    const std::string overBase = "fixture.json (a variant of " + templates + "Base.json): ";
    struct Case {
        const char* name;
        const char* text;
        std::string starts;  // the line's start: file(s) and JSON path
        std::string says;    // and a fragment of the rest
    };
    // The wrong "label" in the first case is reported at its place in the variant. In the case
    // with "templates/Broken" the variant is empty and the wrong value sits in the base, yet the
    // line has the same form. An id of the base can't be changed, since references inside the base
    // look for it.
    const Case cases[] = {
        {"wrong value over the base", R"({"base": "templates/Base", "object": {"components": [{"type": "Recorder", "label": 3}]}})",
         overBase + "object.components[0].label: ", "expected a string"},
        {"unknown field over the base", R"({"base": "templates/Base", "object": {"children": [{"id": "a", "colour": 1}]}})",
         overBase + "object.children[0].colour: ", "unknown object key"},
        {"another id", R"({"base": "templates/Base", "object": {"id": "other"}})", overBase + "object.id: ",
         "keeps its base's ids"},
        {"component without a type", R"({"base": "templates/Base", "object": {"components": [{"label": "x"}]}})",
         overBase + "object.components[0]: ", "a \"type\""},
        {"missing base", R"({"base": "templates/Missing", "object": {}})", "fixture.json: base: ",
         "cannot load the base template \"templates/Missing\" (" + templates + "Missing.json: $: missing resource"},
        // What is wrong may come from either file; the line names both.
        {"wrong value left in the base", R"({"base": "templates/Broken", "object": {}})",
         "fixture.json (a variant of " + templates + "Broken.json): object.components[0].label: ", "expected a string"},
        {"base outside the assets", R"({"base": "../secrets", "object": {}})", "fixture.json: base: ", "not a resource path"},
        {"base not a path", R"({"base": 3, "object": {}})", "fixture.json: base: ", "expected the base template's path"},
        {"own base", R"({"base": "templates/OwnBase", "object": {}})", "fixture.json: base: ",
         "OwnBase.json: base: the variant is its own base"},
        {"unknown key", R"({"base": "templates/Base", "objects": []})", "fixture.json: objects: ", "a variant file holds"},
        // A base that is no template file: never read as one.
        {"base a list", R"({"base": "templates/BaseList", "object": {}})", "fixture.json (a variant of " + templates + "BaseList.json): base: ",
         "the base \"templates/BaseList\" is not a template (a file holding \"object\"), got a list"},
        {"base a number", R"({"base": "templates/BaseNumber", "object": {}})", "fixture.json (a variant of " + templates + "BaseNumber.json): base: ",
         "is not a template"},
        {"base a text", R"({"base": "templates/BaseText", "object": {}})", "fixture.json (a variant of " + templates + "BaseText.json): base: ",
         "is not a template"},
        {"base an empty object", R"({"base": "templates/BaseEmpty", "object": {}})", "fixture.json (a variant of " + templates + "BaseEmpty.json): base: ",
         "is not a template"},
        {"base a scene", R"({"base": "scenes/one", "object": {"name": "x"}})", "fixture.json (a variant of ", "\"scenes/one\" is not a template"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(engine.loader().compileText(c.text, "fixture.json", false, &error));
        // Only the start is compared here, and the reason separately, so the text between them is
        // free to change.
        EXPECT_EQ(error.rfind(c.starts, 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// Files that each place the next four times multiply: a load stops at a cap with a line, as
// file depth does, before it takes the memory.
TEST(Loader, RefusesAFileThatBuildsTooManyObjects) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ridgeline-fanout-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "templates");
    // F12 is one object; F11 five; F(i) builds 1 + 4 x F(i+1): F6 5461 objects, F5 21845.
    for (int i = 0; i <= 12; ++i) {
        std::string name = "F";  // built in steps: GCC 12 warns falsely on "F" + std::string
        name += std::to_string(i);
        std::ofstream file(dir / "templates" / (name + ".json"));
        if (i == 12) {
            file << R"({"object": {}})";
            continue;
        }
        // One entry for the next file, written four times into the list of children below; this is
        // where the factor of four comes from.
        const std::string place = R"({"template": "templates/F)" + std::to_string(i + 1) + R"("})";
        file << R"({"object": {"children": [)" << place << ", " << place << ", " << place << ", " << place << "]}}";
    }
    EngineConfig config;
    config.assetsDir = dir;
    Engine engine(config);
    std::string error;
    // 5461 objects stay under the cap of 20000, so this load must pass and shows that the fixture
    // files themselves are good.
    auto f6 = engine.loader().loadTemplate("templates/F6", &error);
    ASSERT_TRUE(f6) << error;
    EXPECT_EQ(f6->objectCount(), 5461u);
    // F5 is itself one object, and three times F6 brings it to 1 + 3 x 5461 = 16384. The fourth
    // would make 21845, so the refusal falls on children[3]. F0 fails at the same place, because
    // F5 is the first file on the way back up that passes the cap. Its chain of 13 files is within
    // the limit of 16, so the depth check does not step in first.
    for (const char* resource : {"templates/F5", "templates/F0"}) {
        SCOPED_TRACE(resource);
        EXPECT_FALSE(engine.loader().loadTemplate(resource, &error));
        EXPECT_NE(error.find("F5.json: object.children[3]: the file builds more than 20000 objects in all"),
                  std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    EXPECT_TRUE(engine.scene().objects().empty());
    std::filesystem::remove_all(dir);
}

TEST(Loader, InstantiatesTemplatesWithFieldsAndReferencesInsideTheFile) {
    Engine engine(fixtureConfig());
    // The journal is shared, so entries from earlier tests would otherwise stand in front of the
    // ones compared below.
    journal().clear();
    auto t = engine.loadTemplate("templates/Pair");
    ASSERT_TRUE(t);
    // The pose given here is for the root of this instance; the second one, made without a pose,
    // keeps the z of 3 stored in the file.
    SceneObject* root = engine.instantiate(*t, {10, 0, 0}, euler(0, 90, 0));
    ASSERT_TRUE(root);
    auto* first = root->getComponent<Recorder>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->label, "first");
    EXPECT_EQ(first->numbers, (std::vector<float>{1, 2.5f}));
    ASSERT_TRUE(first->other);
    EXPECT_EQ(first->other->label, "second");
    EXPECT_EQ(first->other->point.get(), &root->transform());
    // A world position: x comes from the root placed at 10, y from the child's own offset of 1.
    const Vec3 p = first->other->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 1, 1e-5);
    // Creation hooks ran after every field of the file was set.
    EXPECT_EQ(journal(), (std::vector<std::string>{"first.create", "first.enable", "second.create", "second.enable"}));

    // As stored.
    SceneObject* stored = engine.instantiate(*t);
    EXPECT_NEAR(stored->transform().position().z, 3, 1e-5);
    // References are resolved anew for each instance; sharing them would tie the second pair to
    // the objects of the first.
    EXPECT_NE(stored->getComponent<Recorder>()->other.get(), first->other.get());
}

TEST(Loader, ScenesLoadAtTheEndOfTheFrameAndKeepMarkedObjects) {
    Engine engine(fixtureConfig());
    journal().clear();
    // loadSceneNow takes effect before it returns, while loadScene below only books the change for
    // the end of the frame.
    ASSERT_TRUE(engine.loadSceneNow("one"));
    // The early type woke first; the template instance sits where the scene put it.
    ASSERT_FALSE(journal().empty());
    EXPECT_EQ(journal().front(), "early.create");
    SceneObject* pair = engine.scene().findByName("PlacedPair");
    ASSERT_TRUE(pair);
    EXPECT_NEAR(pair->transform().position().x, 5, 1e-5);
    EXPECT_EQ(pair->getComponent<Recorder>()->label, "first");

    SceneObject* keeper = engine.scene().findByName("Keeper");
    keeper->keepAcrossScenes();
    // A Ref turns false when its object is destroyed; a raw pointer would dangle after the step
    // and could not be asked.
    Ref<SceneObject> a(engine.scene().findByName("A"));
    engine.loadScene("two");
    EXPECT_TRUE(a);  // not before the end of the frame
    engine.step();
    EXPECT_FALSE(a);
    EXPECT_TRUE(engine.scene().findByName("B"));
    // The same address as before, so the object was carried over and not built again.
    EXPECT_EQ(engine.scene().findByName("Keeper"), keeper);
    EXPECT_EQ(engine.currentSceneName(), "two");
}

TEST(Loader, AMissingSceneIsRefusedAndTheCurrentOneStays) {
    Engine engine(fixtureConfig());
    ASSERT_TRUE(engine.loadSceneNow("two"));
    // Starts after the first load, so the line found below can only come from the refused one.
    CaptureLog log(engine.log());
    EXPECT_FALSE(engine.loadSceneNow("nowhere"));
    EXPECT_TRUE(log.contains("nowhere.json: $: missing resource"));
    // "B" belongs to scene two: the missing file is noticed before the current scene is taken
    // down.
    EXPECT_TRUE(engine.scene().findByName("B"));
}

TEST(Loader, OperationsBoundInFilesCallTheirTarget) {
    Engine engine(fixtureConfig());
    journal().clear();
    std::string error;
    auto t = engine.loader().compileText(
        R"({"object": {"id": "o", "components": [{"type": "Recorder", "label": "button",
            "action": {"target": "#target/Recorder", "op": "Ping"}}], "children": [
            {"id": "target", "components": [{"type": "Recorder", "label": "target"}]}]}})",
        "ops.json", false, &error);
    ASSERT_TRUE(t) << error;
    SceneObject* root = engine.instantiate(*t);
    auto* button = root->getComponent<Recorder>();
    // Calling the binding runs the operation and answers whether it reached its target, so both
    // the answer and the journal are checked.
    EXPECT_TRUE(button->action());
    EXPECT_EQ(journal().back(), "target.Ping");
    // Once the target is gone the binding answers false instead of calling freed memory.
    engine.destroy(root->transform().child(0).object());
    engine.step();
    EXPECT_FALSE(button->action());
}

TEST(Loader, ABindingGivesItsNumberToAnOperationThatTakesOne) {
    Engine engine(fixtureConfig());
    journal().clear();
    std::string error;
    auto t = engine.loader().compileText(
        R"({"object": {"id": "o", "components": [{"type": "Recorder", "label": "knob",
            "action": {"target": "#o/Recorder", "op": "Note", "arg": 12.5}}]}})",
        "ops.json", false, &error);
    ASSERT_TRUE(t) << error;
    auto* knob = engine.instantiate(*t)->getComponent<Recorder>();
    EXPECT_TRUE(knob->action());
    // The entry shows a float with six decimals. Pick below writes its number without decimals, so
    // the two kinds of operation can be told apart in the journal.
    EXPECT_EQ(journal().back(), "knob.Note 12.500000");
    // A whole number reaches its operation as given, the range's ends included.
    for (int pick : {0, 3}) {
        auto w = engine.loader().compileText(
            R"({"object": {"id": "o", "components": [{"type": "Recorder", "label": "row",
                "action": {"target": "#o/Recorder", "op": "Pick", "arg": )" + std::to_string(pick) + "}}]}}",
            "ops.json", false, &error);
        ASSERT_TRUE(w) << error;
        EXPECT_TRUE(engine.instantiate(*w)->getComponent<Recorder>()->action());
        EXPECT_EQ(journal().back(), "row.Pick " + std::to_string(pick));
    }
    // A delayed call by name has no number to give: refused with a line, nothing runs.
    CaptureLog log(engine.log());
    // Removes the "knob.Note" entry written above, which the search at the end would otherwise
    // find.
    journal().clear();
    // A delay of 0 still waits for a frame, so the step has to come before the log is checked.
    knob->invoke("Note", 0);
    engine.step();
    EXPECT_TRUE(log.contains("Recorder.Note takes a number"));
    for (const std::string& entry : journal()) EXPECT_EQ(entry.find("Note"), std::string::npos) << entry;
}
