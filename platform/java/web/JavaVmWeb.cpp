// A web page has no Java: the bridge never starts, so the game plays on as on a desktop
// without a JVM (the native SDK stays the desktop's stand-in).
#include "platform/java/JavaVm.h"

namespace platform {
namespace {

// Each call here that reports a problem gives this text along with its failure value (false,
// nullopt, nullptr or an empty object), so a caller needs no special case for the web.
constexpr const char* kNoJava = "there is no Java in a web page";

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

bool JavaClass::callStaticVoid(std::string_view, std::string_view, const std::vector<JavaArg>&,
                               std::string& problem) const {
    problem = kNoJava;
    return false;
}

std::optional<int> JavaClass::callStaticInt(std::string_view, std::string_view, const std::vector<JavaArg>&,
                                            std::string& problem) const {
    problem = kNoJava;
    return std::nullopt;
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

// Null at every call, since start() makes no machine either; callers have to test the result.
JavaVm* JavaVm::running() { return nullptr; }

std::vector<std::filesystem::path> JavaVm::libraryCandidates() { return {}; }

std::filesystem::path JavaVm::ownClasses() { return {}; }

JavaVm* JavaVm::start(const JavaVmOptions&, std::string& problem) {
    problem = kNoJava;
    return nullptr;
}

std::optional<JavaClass> JavaVm::findClass(std::string_view, std::string& problem) const {
    problem = kNoJava;
    return std::nullopt;
}

// The function passed in is dropped uncalled, as nothing here could call back into it.
JavaObject JavaVm::makeProxy(std::string_view, ProxyFunction, std::string& problem) const {
    problem = kNoJava;
    return {};
}

void JavaVm::collectGarbage() const {}

}  // namespace platform
