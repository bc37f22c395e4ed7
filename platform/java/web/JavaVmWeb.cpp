// A web page has no Java. The page's own stand-in of the native SDK (web/native-standin.js, on
// unless the page is opened with ?native=none) takes the Java side's place behind the same
// bridge: start() finds it, the bridge class's static calls go to it, and the callback proxies
// it answers live here, keyed by a number, until their answer has come.
#include "platform/java/JavaVm.h"

#include <emscripten/emscripten.h>

#include <charconv>
#include <cstdint>
#include <map>
#include <string>

#include "platform/core/web/PageBridge.h"

namespace platform {
namespace {

constexpr const char* kNoJava = "there is no Java in a web page";
constexpr std::string_view kBridgeClass = "com.veltis.mini_game.JSBridge";

std::map<std::intptr_t, ProxyFunction>& proxies() {
    static std::map<std::intptr_t, ProxyFunction> all;
    return all;
}

// The value of a "-Dname=value" option, or `fallback`.
std::string option(const JavaVmOptions& o, std::string_view name, std::string fallback) {
    const std::string prefix = "-D" + std::string(name) + "=";
    for (const std::string& s : o.options)
        if (s.rfind(prefix, 0) == 0) return s.substr(prefix.size());
    return fallback;
}

int number(const std::string& text, int fallback) {
    int value = fallback;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

bool isBridge(const JavaObject& cls) { return cls.ref() != nullptr; }

JavaVm* pageVm = nullptr;

}  // namespace

JavaObject::~JavaObject() = default;

// The source gives up its reference, so two objects do not hold the same one. The self check
// matters because a self-move would otherwise end by nulling the object's own ref_.
JavaObject& JavaObject::operator=(JavaObject&& o) noexcept {
    if (this != &o) {
        ref_ = o.ref_;
        o.ref_ = nullptr;
    }
    return *this;
}

bool JavaObject::callVoid(std::string_view, std::string_view, const std::vector<JavaArg>&, std::string& problem) const {
    problem = kNoJava;
    return false;
}

// A call with a callback hands the stand-in the proxy's number; one without calls it plainly.
bool JavaClass::callStaticVoid(std::string_view method, std::string_view, const std::vector<JavaArg>& args,
                               std::string& problem) const {
    if (!isBridge(cls_)) {
        problem = kNoJava;
        return false;
    }
    const std::string name(method);
    const JavaObject* const* proxy = args.empty() ? nullptr : std::get_if<const JavaObject*>(&args[0].value);
    if (proxy && *proxy)
        ridgeline_page_native_request(name.c_str(), static_cast<int>(reinterpret_cast<std::intptr_t>((*proxy)->ref())));
    else
        ridgeline_page_native_call(name.c_str());
    return true;
}

std::optional<int> JavaClass::callStaticInt(std::string_view method, std::string_view, const std::vector<JavaArg>&,
                                            std::string& problem) const {
    if (!isBridge(cls_) || method != "jumpLeisureSubject") {
        problem = isBridge(cls_) ? "the page's stand-in has no " + std::string(method) : kNoJava;
        return std::nullopt;
    }
    ridgeline_page_native_call("jumpLeisureSubject");
    return ridgeline_page_native_channel();
}

std::optional<std::string> JavaClass::callStaticString(std::string_view, std::string_view,
                                                       const std::vector<JavaArg>&, std::string& problem) const {
    problem = kNoJava;
    return std::nullopt;
}

// Empty, but complete: the unique_ptr in the constructor below can delete an Impl only where its
// type is defined.
struct JavaVm::Impl {};

JavaVm::JavaVm(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

JavaVm* JavaVm::running() { return pageVm; }

std::vector<std::filesystem::path> JavaVm::libraryCandidates() { return {}; }

std::filesystem::path JavaVm::ownClasses() { return {}; }

// The stand-in answers as the options ask, as the Java side reads its system properties.
JavaVm* JavaVm::start(const JavaVmOptions& options, std::string& problem) {
    if (pageVm) return pageVm;
    if (!ridgeline_page_native_present()) {
        problem = "the page has no stand-in of the native SDK (opened with ?native=none)";
        return nullptr;
    }
    const std::string answer = option(options, "ridgeline.sdk.answer", "1");
    ridgeline_page_native_configure(answer == "none" ? 0 : 1, number(answer, 1),
                                    number(option(options, "ridgeline.sdk.channel", "0"), 0),
                                    number(option(options, "ridgeline.sdk.delayMs", "100"), 100));
    pageVm = new JavaVm(std::make_unique<Impl>());
    return pageVm;
}

std::optional<JavaClass> JavaVm::findClass(std::string_view name, std::string& problem) const {
    if (name != kBridgeClass) {
        problem = "the page's stand-in has no class " + std::string(name);
        return std::nullopt;
    }
    static int handle = 0;
    return JavaClass(JavaObject(&handle));
}

JavaObject JavaVm::makeProxy(std::string_view, ProxyFunction fn, std::string&) const {
    static std::intptr_t next = 0;
    proxies()[++next] = std::move(fn);
    return JavaObject(reinterpret_cast<void*>(next));
}

void JavaVm::collectGarbage() const {}

}  // namespace platform

// The stand-in answers the request of proxy `id` (once: the proxy goes with its answer).
extern "C" EMSCRIPTEN_KEEPALIVE void ridgeline_page_native_answer(int id, int code) {
    auto& all = platform::proxies();
    const auto it = all.find(id);
    if (it == all.end()) return;
    const platform::ProxyFunction fn = std::move(it->second);
    all.erase(it);
    fn(platform::ProxyCall{"onResult", {static_cast<std::int64_t>(code)}});
}
